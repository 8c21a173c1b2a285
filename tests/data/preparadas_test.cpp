// A statement run again with other values reuses what the engine made of it
// the first time (the server engine keeps it prepared from its second run,
// with its literals bound).  What it answers must stay what the literals
// written in would answer: the rows, the types of numbers, a statement the
// server cannot prepare, a transaction around a refused statement, a table
// changed by another connection, an error of the statement itself.
#include <gtest/gtest.h>

#include "data/ado.h"
#include "dbtest_util.h"
#include "engine_util.h"
#include "plantilla.h"

namespace {

class Preparadas : public dbtest::PlantillaMotor {
protected:
    Preparadas() : PlantillaMotor(QStringLiteral("PREPARA")) {}
    QVariant valor(const QString& sql, int col = 0)
    {
        AdoRecordset rs;
        rs.Open(sql, &cn);
        if (rs.EOF_())
            return QStringLiteral("<ninguna>");
        return rs.Fields(col).Value();
    }
};

INSTANTIATE_TEST_SUITE_P(Motores, Preparadas, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(Preparadas, RepeatedStatementsAnswerAsTheirLiterals)
{
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO, Usuario) VALUES "
                              "('P1', 'uno', 1.5, 'prep'), ('P2', 'dos', 2.25, 'prep'), ('  P3', 'tres', 3, 'prep')"));
    // several rounds: the first runs written in, the next ones prepared
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        SCOPED_TRACE(vuelta);
        EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'P1'").toString(), "uno");
        EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'p2 '").toString(), "dos");
        EXPECT_EQ(valor("SELECT TOP 1 DESCRIPCION FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'P3'").toString(),
                  "tres");
        EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'P9'").toString(), "<ninguna>");
        // a number keeps its literal's type: integer division, exact decimals
        EXPECT_EQ(valor("SELECT 7 / 2 AS N").toInt(), 3);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE COSTO > 2.2 AND Usuario = 'prep'").toInt(), 2);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE COSTO = 2.25 AND Usuario = 'prep'").toInt(), 1);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE COSTO = 2 AND Usuario = 'prep'").toInt(), 0);
        // a text with nothing to tell its type, where the server refuses a
        // parameter: the written-in form answers every time
        EXPECT_EQ(valor("SELECT 'hola' AS A, 'x' + 'y' AS B").toString(), "hola");
        EXPECT_EQ(valor("SELECT 'hola' AS A, 'x' + 'y' AS B", 1).toString(), "xy");
    }
    if (GetParam() == Engine::PostgreSQL)   // the server kept them
        EXPECT_GE(valor("SELECT COUNT(*) FROM pg_prepared_statements").toInt(), 6);
}

TEST_P(Preparadas, ARefusedStatementLeavesTheTransactionGoing)
{
    cn.BeginTrans();
    for (int i = 0; i < 3; ++i) {
        cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('T%1', 'en curso')").arg(i));
        EXPECT_EQ(valor("SELECT 'dentro' AS A").toString(), "dentro");
    }
    cn.CommitTrans();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE DESCRIPCION = 'en curso'").toInt(), 3);
}

TEST_P(Preparadas, AnErrorOfTheStatementIsReportedAndTheWorkGoesOn)
{
    const QString alta = QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('%1', 'dup')");
    cn.Execute(alta.arg("D1"));
    cn.Execute(alta.arg("D2"));   // the same text, now kept
    cn.BeginTrans();
    cn.Execute(alta.arg("D3"));
    try {
        cn.Execute(alta.arg("D1"));
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const AdoException&) {
        ASSERT_FALSE(cn.Errors().empty());
        EXPECT_EQ(cn.Errors().front().nativeError, 2627);
    }
    cn.Execute(alta.arg("D4"));
    cn.CommitTrans();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE DESCRIPCION = 'dup'").toInt(), 4);
}

TEST_P(Preparadas, ATableChangedByAnotherConnectionShowsItsNewColumn)
{
    const QString sql = QStringLiteral("SELECT * FROM TMP_CAMBIA WHERE CODIGO = '%1'");
    cn.Execute(QStringLiteral("CREATE TABLE TMP_CAMBIA (CODIGO varchar(10) NOT NULL PRIMARY KEY, NOMBRE varchar(20))"));
    cn.Execute(QStringLiteral("INSERT INTO TMP_CAMBIA (CODIGO, NOMBRE) VALUES ('a', 'uno'), ('b', 'dos')"));
    for (const char* c : {"a", "b", "a"}) {
        AdoRecordset rs;
        rs.Open(sql.arg(QLatin1String(c)), &cn);
        EXPECT_EQ(rs.fieldCount(), 2);
    }
    {
        AdoConnection otra;
        otra.Open(testsupport::cadenaConexion(base));
        otra.Execute(QStringLiteral("ALTER TABLE TMP_CAMBIA ADD EXTRA int NULL"));
        otra.Execute(QStringLiteral("UPDATE TMP_CAMBIA SET EXTRA = 7"));
    }
    for (const char* c : {"b", "a"}) {
        AdoRecordset rs;
        rs.Open(sql.arg(QLatin1String(c)), &cn);
        ASSERT_EQ(rs.fieldCount(), 3) << c;
        EXPECT_EQ(rs.Fields(QStringLiteral("EXTRA")).Value().toInt(), 7);
    }
}

}  // namespace
