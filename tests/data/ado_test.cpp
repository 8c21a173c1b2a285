#include <gtest/gtest.h>


#include "data/ado.h"
#include "data/connstring.h"
#include "engine_util.h"
#include "testsupport.h"

namespace {

QString sqliteConn(const QString& db)
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=%1;Pwd=%1;Connect Timeout=5;").arg(db);
}

class AdoEngine : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        dbtest::crearBase(GetParam(), QStringLiteral("ADOTEST"), base);
        RETURN_IF_SKIPPED_OR_FAILED();
        QString nombre = base.nombre;
        if (GetParam() == Engine::SQLite)
            nombre = nombre.toLower();   // any case finds the file
        cn.Open(dbtest::cadena(dbtest::BaseNueva{base.motor, base.servidor, nombre}));
        cn.Execute(QStringLiteral(
            "CREATE TABLE T_ART (IDARTICULO varchar(25) NOT NULL PRIMARY KEY, DESCRIPCION varchar(10) NOT NULL, "
            "COSTO float NULL)"));
    }
    dbtest::BaseNueva base;
    AdoConnection cn;
};

INSTANTIATE_TEST_SUITE_P(Motores, AdoEngine, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace

TEST(ConnString, ValuesAreQuotedSoASemicolonChangesNothingElse)
{
    const QString pwd = QStringLiteral("a;b\"c");
    const QString cs = QStringLiteral("Server=sqlite;Pwd=") + ConnString::quoteValue(pwd)
                     + QStringLiteral(";Database =DEMO;");
    EXPECT_EQ(ConnString::value(cs, QStringLiteral("pwd")), pwd);
    EXPECT_EQ(ConnString::value(cs, QStringLiteral("Database")), QStringLiteral("DEMO"));
    EXPECT_EQ(ConnString::quoteValue(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(ConnString, ServerTextSelectsTheEngine)
{
    struct Case { const char* server; Engine engine; bool supported; };
    const Case cases[] = {
        {"SQLITE", Engine::SQLite, true},
        {"pg~127.0.0.1~5433", Engine::PostgreSQL, true},
        {"SRV#1", Engine::None, false},
        {"SERVIDOR\\QUELTAVEL", Engine::SqlServer, true},
    };
    for (const auto& c : cases) {
        const ConnSpec s = ConnString::parse(QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =DEMO;").arg(c.server));
        EXPECT_EQ(s.engine, c.engine) << c.server;
        EXPECT_EQ(s.unsupported.isEmpty(), c.supported) << c.server;
    }
    const ConnSpec pg = ConnString::parse(QStringLiteral("Server=pg~db.local~6543;Database =X;"));
    EXPECT_EQ(pg.host, QStringLiteral("db.local"));
    EXPECT_EQ(pg.port, 6543);
    const ConnSpec ms = ConnString::parse(QStringLiteral("Server=HOST\\INST;Database =D;UId=u;Pwd=p}q;"));
    EXPECT_EQ(ms.instance, QStringLiteral("INST"));
    EXPECT_TRUE(ConnString::odbcConnectString(ms).contains(QStringLiteral("PWD={p}}q};")));
}

TEST(AdoConnectionOpen, MissingFileFailsWithAnErrorInTheList)
{
    AdoConnection cn;
    EXPECT_THROW(cn.Open(sqliteConn(QStringLiteral("NOEXISTE"))), AdoException);
    ASSERT_FALSE(cn.Errors().empty());
    EXPECT_FALSE(cn.isOpen());
    EXPECT_THROW(cn.Execute(QStringLiteral("SELECT 1")), AdoException);
}

TEST_P(AdoEngine, NativeErrorsMapToTheServerCodes)
{
    cn.Execute(QStringLiteral("INSERT INTO T_ART (IDARTICULO, DESCRIPCION) VALUES ('1', 'uno')"));
    struct Case { const char* sql; long native; };
    const Case cases[] = {
        {"INSERT INTO T_ART (IDARTICULO, DESCRIPCION) VALUES ('1', 'otro')", 2627},
        {"INSERT INTO T_ART (IDARTICULO) VALUES ('2')", 515},
        {"SELEC * FRM T_ART", 102},
    };
    for (const auto& c : cases) {
        try {
            cn.Execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const AdoException&) {
            ASSERT_FALSE(cn.Errors().empty()) << c.sql;
            EXPECT_EQ(cn.Errors().front().nativeError, c.native) << c.sql;
        }
    }
}

TEST_P(AdoEngine, AFailingScriptInsideATransactionLeavesNothing)
{
    cn.BeginTrans();
    EXPECT_THROW(cn.Execute(QStringLiteral(
                     "INSERT INTO T_ART (IDARTICULO, DESCRIPCION) VALUES ('A', 'a')\r"
                     "INSERT INTO T_ART (IDARTICULO, DESCRIPCION) VALUES ('B', 'b')\r"
                     "INSERT INTO T_ART (IDARTICULO, DESCRIPCION) VALUES ('A', 'dup')")),
                 AdoException);
    cn.RollbackTrans();
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM T_ART"), &cn);
    EXPECT_EQ(rs.Fields(QStringLiteral("n")).Value().toInt(), 0);
}

TEST_P(AdoEngine, RecordsetNavigatesAndUpdatesByKey)
{
    cn.Execute(QStringLiteral("INSERT INTO T_ART (IDARTICULO, DESCRIPCION, COSTO) VALUES ('1', 'uno', 1.5)"));
    cn.Execute(QStringLiteral("INSERT INTO T_ART (IDARTICULO, DESCRIPCION, COSTO) VALUES ('2', 'D''Angelo', 2)"));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM T_ART ORDER BY IDARTICULO"), &cn, 1, 3);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(QStringLiteral("descripcion")).Value().toString(), QStringLiteral("uno"));
    rs.MoveNext();
    EXPECT_EQ(rs.value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("D'Angelo"));
    rs.Fields(QStringLiteral("COSTO")).setValue(9.25);
    rs.Update();
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_THROW(rs.MoveNext(), AdoException);
    rs.AddNew();
    rs.Fields(QStringLiteral("IDARTICULO")).setValue(QStringLiteral("3"));
    rs.Fields(QStringLiteral("DESCRIPCION")).setValue(QStringLiteral("O'Neil"));
    rs.Update();
    rs.MoveFirst();
    rs.Delete();
    rs.Close();

    AdoRecordset check;
    check.Open(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, COSTO FROM T_ART ORDER BY IDARTICULO"), &cn);
    ASSERT_EQ(check.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(check.value(2).toDouble(), 9.25);
    check.MoveNext();
    EXPECT_EQ(check.value(1).toString(), QStringLiteral("O'Neil"));
    EXPECT_THROW(check.Fields(QStringLiteral("NOPE")), AdoException);
}

// Statements run again with other values reuse their prepared form and their
// field list: the rows, the errors and a later schema change must show as
// if each one were prepared afresh.
TEST_P(AdoEngine, RepeatedStatementsSeeTheirValuesErrorsAndSchemaChanges)
{
    const auto insert = [&](const char* id, const char* desc) {
        cn.Execute(QStringLiteral("INSERT INTO T_ART (IDARTICULO, DESCRIPCION) VALUES ('%1', '%2')").arg(id, desc));
    };
    const auto desc = [&](const char* id) {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM T_ART WHERE IDARTICULO = '%1'").arg(id), &cn);
        return rs.EOF_() ? QStringLiteral("-") : rs.Fields(QStringLiteral("DESCRIPCION")).Value().toString();
    };
    cn.BeginTrans();
    insert("A", "uno");
    insert("B", "dos");
    EXPECT_THROW(insert("A", "otra vez"), AdoException);   // duplicate: the kept statement fails
    insert("C", "tres");                                   // and still works afterwards
    EXPECT_EQ(desc("B"), "dos");
    cn.CommitTrans();   // no statement left running blocks the commit
    EXPECT_EQ(desc("A"), "uno");
    EXPECT_EQ(desc("C"), "tres");
    EXPECT_EQ(desc("Z"), "-");
    cn.Execute(QStringLiteral("ALTER TABLE T_ART ADD MARCA varchar(10) NULL"));
    cn.Execute(QStringLiteral("UPDATE T_ART SET MARCA = 'ARCOR' WHERE IDARTICULO = 'B'"));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM T_ART WHERE IDARTICULO = 'B'"), &cn);
    ASSERT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rs.Fields(QStringLiteral("MARCA")).Value().toString(), "ARCOR");
    cn.Close();   // kept statements go with the connection
    cn.Open(dbtest::cadena(base));
    EXPECT_EQ(desc("C"), "tres");
}
