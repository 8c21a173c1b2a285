// The end of the program with connections open: every end goes through
// Programa::Terminar, which must leave with the code it was given (a crash
// on the way out would turn it into a signal).
#include <gtest/gtest.h>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "dbtest_util.h"
#include "platform/programa.h"

namespace {

// Runs in the child process of the death test: the whole binary started
// again for this one test, the real end installed.
[[noreturn]] void terminaConConexiones(int code)
{
    Programa::setHandler(nullptr);
    dbtest::abrirSqlite(ModGlobal::gDB(), QStringLiteral("SALIDA"));
    ModGlobal::gDBVL();   // a second object, never opened
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT 1"), rs);
    Programa::Terminar(code);
}

TEST(Salida, TerminarWithOpenConnectionsEndsWithItsCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int code : {0, 3})
        EXPECT_EXIT(terminaConConexiones(code), ::testing::ExitedWithCode(code), "") << code;
}

}  // namespace
