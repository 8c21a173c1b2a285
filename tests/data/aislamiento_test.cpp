// The isolation level of a connection on each engine, kept across a reopening.
#include <gtest/gtest.h>

#include "data/ado.h"
#include "data/db_dll.h"
#include "engine_util.h"

namespace {

class Aislamiento : public ::testing::TestWithParam<Engine> {};

INSTANTIATE_TEST_SUITE_P(Motores, Aislamiento, dbtest::kMotores, dbtest::nombreMotor);

QString lee(AdoConnection& cn, const QString& sql)
{
    AdoRecordset rs;
    rs.Open(sql, &cn);
    return rs.EOF_() ? QString() : rs.Fields(0).Value().toString();
}

TEST_P(Aislamiento, ReadUncommittedWhereTheEngineHasIt)
{
    dbtest::BaseNueva b;
    dbtest::crearBase(GetParam(), QStringLiteral("AISLAMIENTO"), b);
    RETURN_IF_SKIPPED_OR_FAILED();
    DB_Dll db;
    dbtest::abrir(db, b);
    RETURN_IF_SKIPPED_OR_FAILED();
    // SQLite: the pragma (it matters between connections of one shared
    // cache); PostgreSQL takes the level and runs it read committed.
    const QString consulta = GetParam() == Engine::SQLite ? QStringLiteral("PRAGMA read_uncommitted")
                                                           : QStringLiteral("SHOW default_transaction_isolation");
    const QString uncommitted = GetParam() == Engine::SQLite ? QStringLiteral("1") : QStringLiteral("read uncommitted");
    const QString inicial = lee(db.gCnn(), consulta);
    EXPECT_NE(inicial, uncommitted);
    db.gCnn().setIsolationLevel(256);
    EXPECT_EQ(lee(db.gCnn(), consulta), uncommitted);
    db.gCnn().Close();
    EXPECT_TRUE(db.ReintentaConectar());
    EXPECT_EQ(db.gCnn().IsolationLevel(), 256);
    EXPECT_EQ(lee(db.gCnn(), consulta), uncommitted);
    db.gCnn().setIsolationLevel(4096);
    EXPECT_EQ(lee(db.gCnn(), consulta), GetParam() == Engine::SQLite ? QStringLiteral("0") : QStringLiteral("read committed"));
}

}  // namespace
