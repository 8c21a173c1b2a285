// One logical read: the statements inside share one read transaction on the
// embedded engine, the read ends however the block ends, and a write inside
// it is refused with a clear error (debug builds) or ends it first.
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/lectura.h"
#include "data/transaccion.h"
#include "engine_util.h"

namespace {

class LecturaUnica : public ::testing::TestWithParam<Engine> {
protected:
    void TearDown() override { AdoConnection::setRefuseWritesInRead(refusalInicial_); }
    const bool refusalInicial_ = AdoConnection::refuseWritesInRead();
};

INSTANTIATE_TEST_SUITE_P(Motores, LecturaUnica, dbtest::kMotores, dbtest::nombreMotor);

long cuenta(DB_Dll& db)
{
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM TMP_LECTURA"), &db.gCnn());
    return rs.EOF_() ? -1 : rs.Fields(0).Value().toLongLong();
}

void agrega(DB_Dll& db, int n)
{
    db.gCnn().Execute(QStringLiteral("INSERT INTO TMP_LECTURA (N) VALUES (%1)").arg(n));
}

TEST_P(LecturaUnica, OneSnapshotEndedOnEveryExitAndWritesInsideRefused)
{
    const bool sqlite = GetParam() == Engine::SQLite;
    dbtest::BaseNueva base;
    dbtest::crearBase(GetParam(), QStringLiteral("LECTURA"), base);
    RETURN_IF_SKIPPED_OR_FAILED();
    DB_Dll a;
    DB_Dll b;   // another station writing meanwhile
    dbtest::abrir(a, base);
    RETURN_IF_SKIPPED_OR_FAILED();
    dbtest::abrir(b, base);
    RETURN_IF_SKIPPED_OR_FAILED();
    a.gCnn().Execute(QStringLiteral("CREATE TABLE TMP_LECTURA (N int)"));
    agrega(a, 1);

    {
        const Lectura l(a);
        EXPECT_EQ(cuenta(a), 1);
        agrega(b, 2);
        // the embedded engine reads the whole block from one snapshot; the
        // server engine is left as it was, each statement by itself
        EXPECT_EQ(cuenta(a), sqlite ? 1 : 2);
        EXPECT_EQ(a.gCnn().readOpen(), sqlite);
        {
            const Lectura anidada(a);
            EXPECT_EQ(cuenta(a), sqlite ? 1 : 2);
        }
        EXPECT_EQ(a.gCnn().readOpen(), sqlite);   // the outer mark still holds it
    }
    EXPECT_FALSE(a.gCnn().readOpen());
    EXPECT_EQ(cuenta(a), 2);

    // an exception out of the block ends the read too
    try {
        const Lectura l(a);
        EXPECT_EQ(cuenta(a), 2);
        throw std::runtime_error("fallo");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(a.gCnn().readOpen());
    agrega(b, 3);
    EXPECT_EQ(cuenta(a), 3);

    // inside a write transaction the mark adds nothing
    {
        Transaccion tx(a.gCnn());
        {
            const Lectura l(a);
            EXPECT_FALSE(a.gCnn().readOpen());
            agrega(a, 4);
        }
        tx.Confirmar();
    }
    EXPECT_EQ(cuenta(b), 4);

    // a write inside a read: refused with a clear error, nothing written
    AdoConnection::setRefuseWritesInRead(true);
    {
        const Lectura l(a);
        EXPECT_EQ(cuenta(a), 4);
        if (sqlite) {
            try {
                agrega(a, 5);
                ADD_FAILURE() << "a write inside a read went through";
            } catch (const AdoException& e) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("No se puede escribir dentro de una lectura")))
                    << e.description().toStdString();
            }
            EXPECT_THROW(Transaccion tx(a.gCnn()), AdoException);
            EXPECT_EQ(a.gCnn().transactionDepth(), 0);
        } else {
            agrega(a, 5);   // nothing held on the server engine: nothing to refuse
        }
    }
    EXPECT_EQ(cuenta(b), sqlite ? 4 : 5);
    if (!sqlite)
        return;

    // not refused: the read ends first and the writes go on by themselves
    AdoConnection::setRefuseWritesInRead(false);
    {
        const Lectura l(a);
        EXPECT_EQ(cuenta(a), 4);
        agrega(a, 5);
        EXPECT_FALSE(a.gCnn().readOpen());
        Transaccion tx(a.gCnn());
        agrega(a, 6);
        tx.Confirmar();
    }
    EXPECT_EQ(cuenta(b), 6);
}

}  // namespace
