/*
 * Checks how T-SQL text is rewritten for Oracle, first through a DB_Dll's own gConnString and then
 * through the shared connection of ModGlobal, and how the filter empties a statement. The
 * connection strings are only assigned; no test here opens a connection.
 */
#include <gtest/gtest.h>

#include "data/db_dll.h"
#include "data/modglobal_db.h"

namespace {

const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=X;Password=X;");
const QString kTop = QStringLiteral("SELECT TOP 1 ID FROM Control_Acceso WHERE [Usuario] = 'ANA' ORDER BY ID DESC");
// Oracle numbers rows before ORDER BY sorts them, so the sort goes inside and the ROWNUM limit
// outside; on one level the cut would come first.
const QString kTopOracle = QStringLiteral(
    "SELECT * FROM (SELECT ID FROM Control_Acceso WHERE \"Usuario\" = 'ANA' ORDER BY ID DESC) WHERE ROWNUM <= 1");

TEST(OracleMiembros, RewriteOnlyOnAnOracleConnection)
{
    DB_Dll db;
    db.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =X;UId=X;Pwd=X;");
    EXPECT_EQ(db.ORACLE_Dicc(kTop), kTop);
    db.gConnString = kOracle;
    EXPECT_EQ(db.ORACLE_Dicc(kTop), kTopOracle);
    EXPECT_EQ(db.ORACLE_Dicc(QStringLiteral("len")), QStringLiteral("LENGTH"));

    // The shared module's rewrite looks at the main connection.
    ModGlobal::gDB().gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=srv;");
    EXPECT_EQ(ModGlobal::ConvierteSqlOracle(kTop), kTop);
    // Lowercased on purpose: the provider must be recognised whatever its case.
    ModGlobal::gDB().gConnString = kOracle.toLower();
    EXPECT_EQ(ModGlobal::ConvierteSqlOracle(kTop), kTopOracle);
    ModGlobal::liberarConexiones();
}

TEST(OracleMiembros, FilterDropsWhatOracleHasNoUseFor)
{
    DB_Dll db;
    QString s = QStringLiteral("  set nocount on");
    // The filter also changes its argument, so both results are checked.
    EXPECT_EQ(db.FiltraSentenciaOracle(s), QString());
    EXPECT_TRUE(s.isEmpty());
    // A guarded insert keeps its guard: it is not dropped, nor run without it.
    const QString guardada = QStringLiteral("IF NOT EXISTS (SELECT 1 FROM T WHERE A = 1) INSERT INTO T (A) VALUES (1)");
    s = guardada;
    EXPECT_EQ(db.FiltraSentenciaOracle(s), guardada);
    EXPECT_EQ(s, guardada);
}

}  // namespace
