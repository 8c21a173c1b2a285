// A statement run again with other values reuses what the engine made of it
// the first time (the server engine keeps it prepared from its second run,
// with its literals bound).  What it answers must stay what the literals
// written in would answer: the rows, the types of numbers, a statement the
// server cannot prepare, a transaction around a refused statement, a table
// changed by another connection, an error of the statement itself.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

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

// Every row of a result read inside a transaction, the first time its text
// is seen (written in) and the next (prepared).
TEST_P(Preparadas, ResultsInsideATransactionKeepAllTheirRows)
{
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario) VALUES "
                              "('T1', 'uno', 'tx'), ('T2', 'dos', 'tx'), ('T3', 'tres', 'tx')"));
    cn.BeginTrans();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        AdoRecordset rs;
        cn.Execute(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE Usuario = 'tx' ORDER BY IDARTICULO"), nullptr,
                   &rs);
        QStringList filas;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            filas << rs.value(0).toString().trimmed();
        EXPECT_EQ(filas, (QStringList{"T1", "T2", "T3"})) << vuelta;
    }
    cn.RollbackTrans();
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

namespace {

// The server engine's values are kept as the text it sent and made when
// first read: each comes out as its QtSql driver reads it (type and value),
// numeric as a double, for every type the program stores, and NULL.
class ValoresServidor : public dbtest::PlantillaMotor {
protected:
    ValoresServidor() : PlantillaMotor(QStringLiteral("VALSERV")) {}
};

INSTANTIATE_TEST_SUITE_P(Motores, ValoresServidor, ::testing::Values(Engine::PostgreSQL), dbtest::nombreMotor);

TEST_P(ValoresServidor, ReadAsTheDriverReadsThem)
{
    const QString sql = QStringLiteral(
        "SELECT CAST('2024-03-05 10:30:00.12' AS datetime) A, CAST('2024-03-05' AS datetime) B, "
        "CAST('2024-02-29 23:59:59.997' AS datetime) C, CAST('2024-03-05 10:30:00.123' AS datetime) D, CAST(1.5 AS numeric(19,4)) E, "
        "CAST(-2.25 AS float) F, CAST(7 AS bigint) G, CAST(-7 AS bigint) H, CAST(12 AS int) I, "
        "CAST(3 AS smallint) J, CAST('ab ' AS char(5)) K, CAST('á ñ' AS varchar(10)) L, "
        "CAST(1 AS bit) M, 1.25 * 2 N, 'texto' O");
    // the same values twice, then a row of NULLs of the same types
    const QString nulos = QStringLiteral(
        "SELECT CAST(NULL AS datetime), CAST(NULL AS datetime), CAST(NULL AS datetime), CAST(NULL AS datetime), "
        "CAST(NULL AS numeric(19,4)), CAST(NULL AS float), CAST(NULL AS bigint), CAST(NULL AS bigint), "
        "CAST(NULL AS int), CAST(NULL AS smallint), CAST(NULL AS char(5)), CAST(NULL AS varchar(10)), "
        "CAST(NULL AS bit), CAST(NULL AS numeric), CAST(NULL AS varchar(5))");
    QSqlDatabase raw = testsupport::openPg(base.nombre, QStringLiteral("valores"));
    {
        ASSERT_TRUE(raw.isOpen());
        for (const QString& s : {sql, sql, nulos}) {
            const auto st = cn.dialect()->rewrite(s);
            ASSERT_EQ(st.size(), 1u);
            QSqlQuery q(raw);
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            ASSERT_TRUE(q.exec(st[0].hasInlineText() ? st[0].inlineText() : st[0].text))
                << q.lastError().text().toStdString();
            ASSERT_TRUE(q.next());
            AdoRecordset rs;
            rs.Open(s, &cn);
            ASSERT_EQ(rs.RecordCount(), 1);
            for (int i = 0; i < rs.fieldCount(); ++i) {
                QVariant esperado = q.value(i);
                if (q.record().field(i).metaType().id() == QMetaType::Double && esperado.typeId() == QMetaType::QString)
                    esperado = esperado.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(esperado.toDouble());
                const QVariant v = rs.Fields(i).Value();
                SCOPED_TRACE(rs.Fields(i).Name.toStdString() + ": " + esperado.toString().toStdString());
                EXPECT_EQ(v.typeId(), esperado.typeId()) << v.typeName() << " / " << esperado.typeName();
                EXPECT_EQ(v.isNull(), esperado.isNull());
                if (esperado.typeId() == QMetaType::QDateTime) {
                    EXPECT_EQ(v.toDateTime(), esperado.toDateTime());
                    EXPECT_EQ(v.toDateTime().timeSpec(), esperado.toDateTime().timeSpec());
                } else {
                    EXPECT_EQ(v, esperado);
                }
            }
        }
    }
    raw.close();
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("valores"));
}

}  // namespace

namespace {
class PreparadasServidor : public Preparadas {};
INSTANTIATE_TEST_SUITE_P(Motores, PreparadasServidor, ::testing::Values(Engine::PostgreSQL), dbtest::nombreMotor);
}  // namespace

// More distinct statements than the connection remembers, run in turn: the
// ones used most stay prepared on the server instead of pushing each other
// out before they come round again.
TEST_P(PreparadasServidor, MoreTextsThanRoomKeepTheMostUsed)
{
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('R1', 'uno')"));
    const auto texto = [](int i) {
        return QStringLiteral("SELECT DESCRIPCION AS D%1 FROM V_TARMENO WHERE IDARTICULO = 'R1'").arg(i);
    };
    for (int vuelta = 0; vuelta < 4; ++vuelta)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(valor(texto(i)).toString(), "uno") << i;
    EXPECT_GE(valor("SELECT COUNT(*) FROM pg_prepared_statements").toInt(), 32);
    // a few statements used all the time get in and stay
    for (int vuelta = 0; vuelta < 20; ++vuelta)
        for (int i = 0; i < 300; ++i)
            if (i % 30 == 0 || vuelta == 0)
                ASSERT_EQ(valor(texto(1000 + i % 60)).toString(), "uno");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE '%D1030%'").toInt(), 1);
}

// A statement with a LIKE is planned for its pattern on every run: the
// server's plan made once for every pattern guesses how many rows a text
// keeps (and walks and sorts every row its index gives for a rare one).
// It answers each pattern as written in, and is never kept prepared; the
// same statement without the LIKE is.
TEST_P(PreparadasServidor, ALikeIsPlannedForItsPatternEveryTime)
{
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES "
                              "('L1', 'ACEITE GIRASOL'), ('L2', 'ACEITE OLIVA'), ('L3', 'GIRASOL')"));
    const char* const patrones[] = {"%GIRASOL%", "%OLIVA%", "ACEITE%", "%x%", "GIRA%", "%SOL", "%", "%ACEITE G%"};
    const int esperados[] = {2, 1, 2, 0, 1, 2, 3, 1};
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (size_t i = 0; i < std::size(patrones); ++i) {
            SCOPED_TRACE(patrones[i]);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO LIKE 'L%' AND DESCRIPCION "
                                           "LIKE '%1'")
                                .arg(QLatin1String(patrones[i])))
                          .toInt(),
                      esperados[i]);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'L%1'").arg(i % 3 + 1))
                          .toInt(),
                      1);
        }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE '%~#%'").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE '%IDARTICULO = %'").toInt(), 1);
}
