// Money columns reach callers as exact amounts at four decimals, on every
// engine, through the recordset field's Moneda().
#include <gtest/gtest.h>

#include "data/ado.h"
#include "engine_util.h"
#include "plantilla.h"

namespace {

class MonedaExacta : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        base = testsupport::basePlantilla(GetParam(), QStringLiteral("MONEDA"), &error);
        ASSERT_FALSE(base.nombre.isEmpty()) << error.toStdString();
        cn.Open(testsupport::cadenaConexion(base));
    }
    // One item with the given amounts in COSTO and PRECIO1 (texts are T-SQL).
    void alta(const char* codigo, const char* costo, const char* precio)
    {
        cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO, PRECIO1) "
                                  "VALUES ('%1', 'prueba', %2, %3)")
                       .arg(QLatin1String(codigo), QLatin1String(costo), QLatin1String(precio)));
    }
    testsupport::BaseCopiada base;
    AdoConnection cn;
};

INSTANTIATE_TEST_SUITE_P(Motores, MonedaExacta, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(MonedaExacta, StoredAmountsReadBackExactlyAndNullIsTold)
{
    alta("ZM1", "0.1", "1234567.8901");
    alta("ZM2", "-98765.4321", "NULL");
    alta("ZM3", "0.00005", "99999999999.9999");
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT IDARTICULO, COSTO, PRECIO1, COSTO + 0.2 AS SUMA, COSTO * 3 AS TRIPLE "
                           "FROM V_TARMENO WHERE IDARTICULO LIKE 'ZM%' ORDER BY IDARTICULO"),
            &cn);
    ASSERT_EQ(rs.RecordCount(), 3);
    bool nulo = true;
    EXPECT_EQ(rs.moneda(QStringLiteral("COSTO"), &nulo).raw(), 1000);
    EXPECT_FALSE(nulo);
    EXPECT_EQ(rs.moneda(QStringLiteral("PRECIO1")).raw(), 12345678901LL);
    // computed money keeps four decimals: 0.1 + 0.2 is 0.3, not 0.30000000000000004
    EXPECT_EQ(rs.moneda(QStringLiteral("SUMA")).toString(), QStringLiteral("0.3"));
    EXPECT_EQ(rs.moneda(QStringLiteral("TRIPLE")).toString(), QStringLiteral("0.3"));
    // the value callers already read stays the double of the amount
    EXPECT_EQ(rs.value(QStringLiteral("PRECIO1")).toDouble(), 1234567.8901);

    rs.MoveNext();
    EXPECT_EQ(rs.moneda(QStringLiteral("COSTO")).toString(), QStringLiteral("-98765.4321"));
    EXPECT_EQ(rs.moneda(QStringLiteral("PRECIO1"), &nulo).raw(), 0);
    EXPECT_TRUE(nulo);
    EXPECT_TRUE(rs.value(QStringLiteral("PRECIO1")).isNull());

    rs.MoveNext();
    // half a ten-thousandth is rounded by the engine when stored
    EXPECT_LE(std::abs(rs.moneda(QStringLiteral("COSTO")).raw()), 1);
    EXPECT_EQ(rs.moneda(QStringLiteral("PRECIO1")).toString(), QStringLiteral("99999999999.9999"));
}

// Every amount a money column holds reads back whole: negatives, fewer
// decimals than four, zero and, on the server (the embedded engine keeps
// money as a double, exact below 10^11), the edges of the range.
TEST_P(MonedaExacta, AmountsAtTheEdgesOfTheRangeReadBackWhole)
{
    const bool servidor = GetParam() != Engine::SQLite;
    const struct {
        const char* codigo;
        const char* costo;
        long long raw;
        bool soloServidor;
    } casos[] = {
        {"ZE1", "922337203685477.5807", 9223372036854775807LL, true},
        {"ZE2", "-922337203685477.5808", -9223372036854775807LL - 1, true},
        {"ZE3", "99999999999999.9999", 999999999999999999LL, true},
        {"ZE4", "-0.0001", -1, false},
        {"ZE5", "0", 0, false},
        {"ZE6", "-12.5", -125000, false},
        {"ZE7", "100", 1000000, false},
        {"ZE8", "99999999999.9999", 999999999999999LL, false},
    };
    for (const auto& c : casos)
        if (servidor || !c.soloServidor)
            alta(c.codigo, c.costo, "0");
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO LIKE 'ZE%' ORDER BY IDARTICULO"), &cn);
    for (const auto& c : casos) {
        if (!servidor && c.soloServidor)
            continue;
        ASSERT_FALSE(rs.EOF_()) << c.costo;
        EXPECT_EQ(rs.moneda(QStringLiteral("COSTO")).raw(), c.raw) << c.costo;
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.EOF_());
}

TEST_P(MonedaExacta, AnAmountWrittenThroughTheRecordsetReadsBackTheSame)
{
    alta("ZM1", "1", "2");
    {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO = 'ZM1'"), &cn, 1, 3);
        ASSERT_EQ(rs.RecordCount(), 1);
        rs.Fields(QStringLiteral("COSTO")).setValue(Currency::fromString(QStringLiteral("1234567.8901")).toDouble());
        EXPECT_EQ(rs.moneda(QStringLiteral("COSTO")).raw(), 12345678901LL);   // while editing
        rs.Fields(QStringLiteral("PRECIO1")).setValue(QVariant());
        rs.Update();
        EXPECT_EQ(rs.moneda(QStringLiteral("COSTO")).raw(), 12345678901LL);
        bool nulo = false;
        rs.moneda(QStringLiteral("PRECIO1"), &nulo);
        EXPECT_TRUE(nulo);
        // a column that is no money converts as CCur does
        EXPECT_EQ(rs.moneda(QStringLiteral("IDARTICULO")).raw(), 0);
    }
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = 'ZM1'"), &cn);
    EXPECT_EQ(rs.moneda(QStringLiteral("COSTO")).toString(), QStringLiteral("1234567.8901"));
}

// Rows deleted or added through the recordset keep each later row's values
// and amounts with it (values are read from the engine when first asked).
TEST_P(MonedaExacta, DeletingAndAddingRowsKeepsEachRowsValues)
{
    alta("ZM1", "1.1", "NULL");
    alta("ZM2", "2.2", "20.02");
    alta("ZM3", "3.3", "30.03");
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, COSTO, PRECIO1 FROM V_TARMENO "
                           "WHERE IDARTICULO LIKE 'ZM%' ORDER BY IDARTICULO"),
            &cn, 1, 3);
    ASSERT_EQ(rs.RecordCount(), 3);
    rs.Delete();
    EXPECT_EQ(rs.value(QStringLiteral("IDARTICULO")).toString().trimmed(), QStringLiteral("ZM2"));
    EXPECT_EQ(rs.moneda(QStringLiteral("PRECIO1")).toString(), QStringLiteral("20.02"));
    rs.AddNew();
    rs.Fields(QStringLiteral("IDARTICULO")).setValue(QStringLiteral("ZM4"));
    rs.Fields(QStringLiteral("DESCRIPCION")).setValue(QStringLiteral("nuevo"));
    rs.Fields(QStringLiteral("COSTO")).setValue(4.4);
    rs.Update();
    EXPECT_EQ(rs.moneda(QStringLiteral("COSTO")).toString(), QStringLiteral("4.4"));
    bool nulo = false;
    rs.moneda(QStringLiteral("PRECIO1"), &nulo);
    EXPECT_TRUE(nulo);
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_EQ(rs.value(QStringLiteral("IDARTICULO")).toString().trimmed(), QStringLiteral("ZM3"));
    EXPECT_EQ(rs.moneda(QStringLiteral("COSTO")).toString(), QStringLiteral("3.3"));
    EXPECT_EQ(rs.value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("prueba"));
}

}  // namespace
