// Lost-connection recovery: silent attempts, the question and the
// reconnect window, on an embedded database whose file goes away and
// comes back, and on a PostgreSQL server that is stopped and started.
#include <gtest/gtest.h>

#include <QFile>

#include "data/db_dll.h"
#include "data/ventanareconexion.h"
#include "data/modglobal_db.h"
#include "dbtest_util.h"
#include "platform/programa.h"
#include "testsupport.h"

namespace {

// Plays out a lost connection on an SQLite file: perder() closes the connection and renames the
// file away, volver() renames it back. A test sets the failure counter, queues the operator's
// answers and hooks alIntentar to act at a chosen attempt. ControlPerdidaConexion answers 0 when
// the caller must deal with the error itself, 1 when the step can be repeated and 2 when the
// program is to close.
class ReconexionDB : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scripted operator is shared by the whole test program, so prompts and answers of an
        // earlier test must go before any are counted here.
        testsupport::op().clear();
        dbtest::abrirSqlite(db, QStringLiteral("RECONEXION"));
        file = ConnString::sqliteFileFor(QStringLiteral("RECONEXION"));
        escondido = file + QStringLiteral(".fuera");
        // A run that was cut short may have left the hidden copy behind. QFile::rename does not
        // overwrite, so perder() would fail on it.
        QFile::remove(escondido);
    }
    void TearDown() override
    {
        ::Reconexion::alIntentar() = nullptr;
        // The hook is global and its lambdas capture locals of the test, so it is cleared before
        // anything else. Tests that never call volver() end with the file still hidden, and it
        // goes back under its name here.
        if (QFile::exists(escondido))
            QFile::rename(escondido, file);
    }
    // The database goes away: every reconnect fails until it is back.
    void perder()
    {
        // Close comes before the rename: an open file can't be renamed on Windows, and elsewhere
        // the open handle would go on working under the new name.
        db.gCnn().Close();
        ASSERT_TRUE(QFile::rename(file, escondido));
    }
    void volver() { QFile::rename(escondido, file); }

    DB_Dll db;
    QString file, escondido;
};

}  // namespace

TEST_F(ReconexionDB, OtherErrorsAreNotHandledHere)
{
    // The connection is open and the error is about the statement, so the counter must stay at 0:
    // it counts lost connections only.
    int contador = 0;
    EXPECT_EQ(db.ControlPerdidaConexion(AdoErr::CommandText, contador, QStringLiteral("AbrirRecordset")), 0);
    EXPECT_EQ(contador, 0);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(ReconexionDB, SilentReconnectRepeatsTheStep)
{
    // One failure is already counted and the file is still in place, so the silent attempt
    // succeeds: 1 asks the caller to repeat, and the counter returns to 0 for the next loss.
    int contador = 1;
    db.gCnn().Close();
    EXPECT_EQ(db.ControlPerdidaConexion(AdoErr::ConnectionDead, contador, QStringLiteral("AbrirRecordset")), 1);
    EXPECT_EQ(contador, 0);
    EXPECT_TRUE(db.gCnn().isOpen());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(ReconexionDB, SilentObjectGivesUpQuietly)
{
    perder();
    db.SinMensajes = true;
    // Each failed silent attempt adds one: 0 to 1, then 1 to 2. At 2 they are used up, and where
    // other objects would ask the operator, one with SinMensajes just returns 0.
    int contador = 0;
    EXPECT_EQ(db.ControlPerdidaConexion(AdoErr::ConnectionDead, contador, QStringLiteral("X")), 0);
    EXPECT_EQ(db.ControlPerdidaConexion(AdoErr::ConnectionDead, contador, QStringLiteral("X")), 0);
    EXPECT_EQ(contador, 2);
    // No silent attempt is left: nothing changes.
    EXPECT_EQ(db.ControlPerdidaConexion(AdoErr::ConnectionDead, contador, QStringLiteral("X")), 0);
    EXPECT_EQ(contador, 2);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(::Reconexion::actual(), nullptr);
}

TEST_F(ReconexionDB, NoClosesTheProgramAndANestedFailureIsNotAsked)
{
    perder();
    // Starting at 2 skips the silent attempts and goes straight to the question.
    int contador = 2;
    // The callback runs while the question is still open and calls back into the same object with
    // a counter of its own. mPreguntando must make that inner call return 0, or a second question
    // would open on top of the first.
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        // A window event while the question is open.
        int otro = 2;
        EXPECT_EQ(db.ControlPerdidaConexion(AdoErr::ConnectionDead, otro, QStringLiteral("Y")), 0);
        return QVariant(int(Msg::No));
    });
    // Unspecified is handled as a lost connection too, here with the connection closed. Answering
    // No gives 2.
    EXPECT_EQ(db.ControlPerdidaConexion(AdoErr::Unspecified, contador, QStringLiteral("X")), 2);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Conexion a la base de datos"));
    EXPECT_TRUE(testsupport::op().prompts()[0].text.startsWith(QStringLiteral("SE PERDIO LA CONEXION CON EL SERVIDOR. (")));
    EXPECT_FALSE(db.mPreguntando);
}

TEST_F(ReconexionDB, WindowTriesUntilTheDatabaseIsBack)
{
    perder();
    int contador = 2;
    testsupport::op().pushAnswer(Msg::Yes);
    std::vector<int> progreso;
    std::vector<bool> reintentar;
    ::Reconexion::alIntentar() = [&](VentanaReconexion& w, int i) {
        // The hook runs before the attempt it announces: the file returns in the call for attempt
        // 3 and that same attempt succeeds, so no fourth value is recorded.
        progreso.push_back(w.progreso());
        reintentar.push_back(w.reintentarHabilitado());
        EXPECT_EQ(::Reconexion::actual(), &w);
        if (i == 3)
            volver();
    };
    EXPECT_EQ(db.ControlPerdidaConexion(AdoErr::ConnectionDead, contador, QStringLiteral("AbrirRecordset")), 1);
    EXPECT_EQ(contador, 0);
    // A series has ten attempts, so each one moves the bar by 10. The retry button stays disabled
    // while a series runs.
    EXPECT_EQ(progreso, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(reintentar, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(db.gCnn().isOpen());
    EXPECT_EQ(::Reconexion::actual(), nullptr);   // unloaded
}

TEST_F(ReconexionDB, CerrarSistemaEndsTheLoop)
{
    perder();
    testsupport::op().pushAnswer(Msg::Yes);
    int intentos = 0;
    ::Reconexion::alIntentar() = [&](VentanaReconexion& w, int) {
        ++intentos;
        // The button is pressed from inside the hook, so the loop has to notice it before a third
        // attempt. The result is 2, the same as answering No to the question.
        if (intentos == 2)
            w.pulsaCerrarSistema();
    };
    int contador = 2;
    EXPECT_EQ(db.ControlPerdidaConexion(AdoErr::ConnectionDead, contador, QStringLiteral("AbrirRecordset")), 2);
    EXPECT_EQ(intentos, 2);
}

TEST_F(ReconexionDB, ASecondSeriesFollowsWithTenAttempts)
{
    perder();
    std::vector<int> progreso;
    ::Reconexion::alIntentar() = [&](VentanaReconexion& w, int i) {
        progreso.push_back(w.progreso());
        // The attempt number starts again at 1 in each series, so the size of the list tells the
        // second series from the first.
        if (progreso.size() == 2 && i == 1)
            volver();
    };
    // without a window the operator is asked before each new series
    testsupport::op().pushAnswer(Msg::Yes);
    EXPECT_TRUE(db.BucleReconexion(1, QStringLiteral("X")));
    // The first series was given one attempt, which fills the bar at once (100). The next has ten,
    // so its first attempt shows 10.
    EXPECT_EQ(progreso, (std::vector<int>{100, 10}));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts()[0].text.contains(QStringLiteral("Seguir intentando")));
}

TEST_F(ReconexionDB, WithoutAWindowNoBetweenSeriesGivesUp)
{
    perder();
    testsupport::op().pushAnswer(Msg::No);
    int intentos = 0;
    ::Reconexion::alIntentar() = [&](VentanaReconexion&, int) { ++intentos; };
    // Both attempts of the only series fail, and No to the question that follows ends the loop
    // with false and the window unloaded.
    EXPECT_FALSE(db.BucleReconexion(2, QStringLiteral("X")));
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(::Reconexion::actual(), nullptr);
}

TEST_F(ReconexionDB, OpeningRecoversThroughTheWindow)
{
    perder();
    // AbrirRecordset keeps its failure count in this member, not in a counter of the caller.
    // Success must set it back to 0, or the next loss would have no silent attempts.
    db.mIntentosAsegurar = 2;   // no silent attempt left
    testsupport::op().pushAnswer(Msg::Yes);
    ::Reconexion::alIntentar() = [&](VentanaReconexion&, int i) {
        if (i == 2)
            volver();
    };
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT DESCRIPCION FROM TA_MONEDAS WHERE CODIGO = '   2'"), rs);
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.Fields(0).Value().toString(), QStringLiteral("DOLARES"));
    EXPECT_EQ(db.mIntentosAsegurar, 0);
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
}

#if __has_include("pgserver.h")
#include "pgserver.h"
using testsupport::PgServer;

// A PostgreSQL server stopped under an open connection: the look-up asks,
// the operator says yes, the server comes back, the look-up completes.
TEST(ReconexionPostgres, LookupCompletesAfterTheServerIsBack)
{
    PG_SERVER_OR_SKIP(server);
    auto& pg = *server;
    DB_Dll& db = ModGlobal::gDB();
    testsupport::op().clear();
    dbtest::abrirPlantilla(db, Engine::PostgreSQL, QStringLiteral("reconexion"));
    // A fatal failure inside a helper only leaves the helper, so the test has to check for it and
    // stop by itself.
    ASSERT_FALSE(HasFatalFailure());
    // run twice first: the look-up is then kept prepared on the server that goes away
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(db.DatosTabla(QStringLiteral("TA_MONEDAS"), QStringLiteral("   2"), QStringLiteral("Descripcion")),
                  QVariant(QStringLiteral("DOLARES")));

    pg.stop();
    testsupport::op().pushAnswer(Msg::Yes);
    ::Reconexion::alIntentar() = [&](VentanaReconexion&, int i) {
        if (i == 2)
            pg.start();
    };
    // A single call spans the whole outage. The statement prepared earlier died with the old
    // server session, so it has to be prepared again on the new connection for the value to
    // arrive.
    const QVariant v = db.DatosTabla(QStringLiteral("TA_MONEDAS"), QStringLiteral("   2"), QStringLiteral("Descripcion"));
    ::Reconexion::alIntentar() = nullptr;
    EXPECT_EQ(v, QVariant(QStringLiteral("DOLARES")));
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts().front().title, QStringLiteral("Conexion a la base de datos"));
    ModGlobal::liberarConexiones();
}
#endif
