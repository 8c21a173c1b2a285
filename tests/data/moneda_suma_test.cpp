// Money the statement computes (sums, extremes, averages, amounts times a
// quantity, ISNULL and CASE over amounts) has no table column behind it,
// and still reaches callers as money: the field says Currency, Moneda() is
// the exact amount and Value() the double of that amount, on both engines.
#include <gtest/gtest.h>

#include "data/ado.h"
#include "dbtest_util.h"
#include "engine_util.h"
#include "plantilla.h"

namespace {

class MonedaCalculada : public dbtest::PlantillaMotor {
protected:
    MonedaCalculada() : PlantillaMotor(QStringLiteral("MONSUMA")) {}
    void alta(const QString& codigo, const QString& usuario, const char* costo, const char* precio)
    {
        cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario, COSTO, PRECIO1, "
                                  "cantidadpropuesta) VALUES ('%1', 'prueba', '%2', %3, %4, 3)")
                       .arg(codigo, usuario, QLatin1String(costo), QLatin1String(precio)));
    }
};

INSTANTIATE_TEST_SUITE_P(Motores, MonedaCalculada, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(MonedaCalculada, ComputedAmountsComeUpAsMoney)
{
    // 150 items at 0.1 and 0.2: binary fractions summed over and over
    cn.BeginTrans();
    for (int i = 0; i < 150; ++i)
        alta(QStringLiteral("S%1").arg(i), QStringLiteral("suma"), "0.2", "0.1");
    cn.CommitTrans();

    AdoRecordset rs;
    rs.Open(QStringLiteral(
                "SELECT SUM(PRECIO1), SUM(PRECIO1 + COSTO) AS TOTAL, SUM(PRECIO1 * 3) TRIPLE, "
                "SUM(PRECIO1 * cantidadpropuesta) AS PORCANT, MAX(COSTO) AS MAYOR, MIN(PRECIO1) AS MENOR, "
                "AVG(COSTO) AS PROMEDIO, ISNULL(SUM(PRECIO1), 0) AS CONCERO, "
                "SUM(CASE WHEN PRECIO1 > 0 THEN PRECIO1 ELSE 0 END) AS CONDICION, "
                "SUM(-(PRECIO1 - COSTO) / 2) AS MITAD, SUM(COSTO) - SUM(PRECIO1) AS PAGA, COUNT(*) AS CUANTOS "
                "FROM V_TARMENO WHERE Usuario = 'suma'"),
            &cn);
    ASSERT_EQ(rs.RecordCount(), 1);
    struct Want {
        int column;
        qint64 raw;   // ten-thousandths
    };
    const Want wants[] = {{0, 150000}, {1, 450000}, {2, 450000}, {3, 450000}, {4, 2000},
                          {5, 1000},   {6, 2000},   {7, 150000}, {8, 150000}, {9, 75000}, {10, 150000}};
    for (const Want& w : wants) {
        SCOPED_TRACE(rs.Fields(w.column).Name.toStdString() + " (column " + std::to_string(w.column) + ")");
        EXPECT_EQ(rs.Fields(w.column).Type, AdoType::Currency);
        EXPECT_EQ(rs.Fields(w.column).Moneda().raw(), w.raw);
        // the double callers read is the amount's own, not 15.000000000000002
        EXPECT_EQ(rs.Fields(w.column).Value().toDouble(), double(w.raw) / 10000.0);
    }
    // a count stays a number
    EXPECT_NE(rs.Fields(11).Type, AdoType::Currency);
    EXPECT_EQ(rs.Fields(11).Value().toInt(), 150);

    // row by row, and after "*": a money column under another name, an
    // amount times a number, and a text that only looks like one
    rs.Close();
    rs.Open(QStringLiteral("SELECT IDARTICULO, PRECIO1 AS P, PRECIO1 * 3 AS X3, 'x' + IDARTICULO AS T, * , "
                           "COSTO - PRECIO1 AS DIF FROM V_TARMENO WHERE IDARTICULO = 'S7'"),
            &cn);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(QStringLiteral("P")).Type, AdoType::Currency);
    EXPECT_EQ(rs.moneda(QStringLiteral("X3")).raw(), 3000);
    EXPECT_EQ(rs.value(QStringLiteral("X3")).toDouble(), 0.3);
    EXPECT_NE(rs.Fields(QStringLiteral("T")).Type, AdoType::Currency);
    EXPECT_EQ(rs.value(QStringLiteral("T")).toString().trimmed(), QStringLiteral("xS7"));
    EXPECT_EQ(rs.Fields(rs.fieldCount() - 1).Type, AdoType::Currency);
    EXPECT_EQ(rs.Fields(rs.fieldCount() - 1).Moneda().raw(), 1000);

    // a sum over no row is NULL, and says so
    rs.Close();
    rs.Open(QStringLiteral("SELECT SUM(PRECIO1) AS S FROM V_TARMENO WHERE Usuario = 'nadie'"), &cn);
    bool nulo = false;
    EXPECT_EQ(rs.moneda(QStringLiteral("S"), &nulo).raw(), 0);
    EXPECT_TRUE(nulo);
    EXPECT_TRUE(rs.value(QStringLiteral("S")).isNull());
}

// Large totals keep their four decimals: the server engine sums exactly
// far beyond what a double holds at four decimals; the embedded one holds
// money as a double, exact up to about 2 * 10^11.
TEST_P(MonedaCalculada, LargeTotalsKeepTheirDecimals)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    const char* a = pg ? "4938271605493.8274" : "61728394506.1728";
    const char* b = pg ? "4938271605493.8275" : "61728394506.1728";
    const qint64 total = pg ? 98765432109876549LL : 1234567890123456LL;
    alta(QStringLiteral("G1"), QStringLiteral("grande"), "0", a);
    alta(QStringLiteral("G2"), QStringLiteral("grande"), "0", b);
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT SUM(PRECIO1) AS S, SUM(PRECIO1 - COSTO) AS NETO FROM V_TARMENO "
                           "WHERE Usuario = 'grande'"),
            &cn);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.moneda(QStringLiteral("S")).raw(), total);
    EXPECT_EQ(rs.moneda(QStringLiteral("NETO")).raw(), total);
}

}  // namespace
