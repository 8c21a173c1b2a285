// The statement builder, the transaction runner and the server date.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "data/modglobal_sentencias.h"
#include "data/sqlserverdialect.h"
#include "data/sqltokenizer.h"
#include "dbtest_util.h"
#include "engine_util.h"
#include "testsupport.h"

using namespace ModGlobal;

// The fields of the next statement collect in the global gCamposValores: AgregaCampoValor appends
// one, and ArmaSentencia turns the list into an INSERT or UPDATE added to the script. The steps
// below depend on each other, because the script keeps growing and each statement is checked at
// its fixed place in it.
TEST(ArmaSentencia, InsertAndUpdateShapes)
{
    // The script starts with one blank entry and each build adds a statement and another blank, so
    // the statements land at 1, 3 and 5. That is why the size is 3 after the first build.
    QStringList script{QString()};
    // A final true starts the list over, dropping whatever an earlier caller left in the global.
    // The mark "'" quotes the value and doubles its inner quotes, while "@" writes it bare, as
    // with 12.5.
    AgregaCampoValor(QStringLiteral("A"), QStringLiteral("O'Neil"), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("B"), 12.5, QStringLiteral("@"));
    AgregaCampoValor(QStringLiteral("C"), QStringLiteral("null"));            // a text
    // Nulo() becomes a bare Null under either mark, whereas the text "null" above stays a quoted
    // string. Mixing the two would turn a typed word into a missing value.
    AgregaCampoValor(QStringLiteral("D"), Nulo());                            // a real null
    AgregaCampoValor(QStringLiteral("E"), Nulo(), QStringLiteral("@"));
    QString cond;
    ArmaSentencia(gCamposValores, script, QStringLiteral("T"), false, cond);
    ASSERT_EQ(script.size(), 3);
    EXPECT_EQ(script[1].toStdString(), "INSERT INTO T (A,B,C,D,E) VALUES ('O''Neil',12.5,'null',Null,Null)");
    EXPECT_TRUE(script[2].isEmpty());
    // Building uses up the list but leaves one entry with a blank field name, not an empty list.
    // Code that tests for pending fields has to look at Campo as well as at the size.
    ASSERT_EQ(gCamposValores.size(), 1u);
    EXPECT_TRUE(gCamposValores[0].Campo.isEmpty());

    AgregaCampoValor(QStringLiteral("A"), 1, QStringLiteral("@"), true);
    cond = QStringLiteral("IDARTICULO = 'A1'");
    ArmaSentencia(gCamposValores, script, QStringLiteral("T"), true, cond);
    // The two blanks before WHERE come from joining a separator to a condition that was itself
    // given a leading blank. The next case passes a condition that already begins with WHERE and
    // gets a single blank.
    EXPECT_EQ(script[3].toStdString(), "UPDATE T SET A = 1  WHERE IDARTICULO = 'A1'");
    // The condition is changed in place: it comes back with " WHERE " in front, so a caller that
    // reuses the variable no longer holds what it passed.
    EXPECT_EQ(cond, QStringLiteral(" WHERE IDARTICULO = 'A1'"));

    AgregaCampoValor(QStringLiteral("A"), 1, QStringLiteral("@"), true);
    AgregaCampoValor(QStringLiteral("B"), QStringLiteral("x"));
    cond = QStringLiteral("WHERE IDARTICULO = 'A1'");
    // The last argument keeps the field list after the build, so the same two fields can feed
    // ArmaValues below without being added again.
    ArmaSentencia(gCamposValores, script, QStringLiteral("T"), true, cond, true);
    EXPECT_EQ(script[5].toStdString(), "UPDATE T SET A = 1,B = 'x' WHERE IDARTICULO = 'A1'");
    EXPECT_EQ(gCamposValores.size(), 2u);   // kept

    QString texto = QStringLiteral("INSERT INTO AUX ");
    // ArmaValues appends the column and value lists to the text it is given. With true it then
    // empties the list completely, unlike ArmaSentencia, which leaves a blank entry.
    ArmaValues(texto, gCamposValores, true);
    EXPECT_EQ(texto.toStdString(), "INSERT INTO AUX (A,B) VALUES (1,'x')");
    EXPECT_TRUE(gCamposValores.empty());
}

namespace {

// Fixture for tests that save through GActualizarDatoScript on a fresh copy of the template
// database. The connection object and the recorded operator prompts are shared by the whole
// process, so SetUp clears the prompts and TearDown releases the connections; a test that alters
// other global state has to put it back itself.
class Runner : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Tests count the prompts exactly, so those recorded by an earlier test must go before
        // anything here can add new ones.
        testsupport::op().clear();
        // The engine comes from motor() and not from GetParam(), because a TEST_F built on this
        // class has no parameter and GetParam() would abort it. If opening skips or fails, the
        // next line leaves before the connection is used.
        dbtest::abrirPlantilla(db, motor(), QStringLiteral("RUNNER"), &base);
        RETURN_IF_SKIPPED_OR_FAILED();
        db.gEsAdmin = true;
        dbtest::crearTablaPrueba(db.gCnn());
    }
    // Reads the first column without checking for an empty result, so the query must return a row,
    // as SELECT COUNT(*) does. It runs on the session under test and therefore sees what that
    // session sees.
    long contar(const QString& sql)
    {
        AdoRecordset rs;
        rs.Open(sql, &db.gCnn());
        return rs.Fields(0).Value().toLongLong();
    }
    // GoogleTest runs this even when SetUp skipped or failed, so the shared connections are
    // released in those cases too.
    void TearDown() override { liberarConexiones(); }
    virtual Engine motor() const { return GetParam(); }
    dbtest::BaseNueva base;
    DB_Dll& db = gDB();
};

INSTANTIATE_TEST_SUITE_P(Motores, Runner, dbtest::kMotores, dbtest::nombreMotor);

// The embedded engine only: its file is taken away.
class RunnerSqlite : public Runner {
protected:
    // SetUp calls this override, which lets the class be used with TEST_F, where no engine
    // parameter exists.
    Engine motor() const override { return Engine::SQLite; }
};

}  // namespace

TEST_P(Runner, BlankListRunsNothing)
{
    // The starting values are chosen to show what the call touches: error must change from true to
    // false, while 77 and "previo" must come back as they were.
    bool error = true;
    long nativo = 77;
    QString lote = QStringLiteral("previo"), mensaje = QStringLiteral("m");
    // An entry holding only blanks counts as empty, just like a zero-length one, so no transaction
    // text is produced for this list.
    GActualizarDatoScript(QStringList{QString(), QStringLiteral("   "), QString()}, error, nativo, false, false, lote,
                          mensaje, true);
    EXPECT_FALSE(error);
    EXPECT_EQ(nativo, 77);
    EXPECT_EQ(lote, QStringLiteral("previo"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(Runner, OneBatchOneTransaction)
{
    // Two builds give five entries, with the INSERTs at 1 and 3 and blanks at 0, 2 and 4. Both
    // statements must run in one transaction.
    QStringList script{QString()};
    QString cond;
    AgregaCampoValor(QStringLiteral("Codigo"), QStringLiteral("A1"), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("Descripcion"), QStringLiteral("O'Neil"));
    ArmaSentencia(gCamposValores, script, QStringLiteral("TMP_PRUEBA"), false, cond);
    AgregaCampoValor(QStringLiteral("Codigo"), QStringLiteral("A2"), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("Descripcion"), QStringLiteral("null"));
    ArmaSentencia(gCamposValores, script, QStringLiteral("TMP_PRUEBA"), false, cond);
    bool error = true;
    long nativo = -1;
    QString lote, mensaje;
    GActualizarDatoScript(script, error, nativo, false, false, lote, mensaje, true);
    EXPECT_FALSE(error) << mensaje.toStdString() << " / " << lote.toStdString();
    EXPECT_EQ(nativo, 0);
    // The batch text handed back is a header followed by each statement and a carriage return. The
    // blank entries add nothing, not even a separator, so script[1] and script[3] follow one
    // another directly.
    EXPECT_EQ(lote, QStringLiteral("BEGIN TRANSACTION \r\r\r") + script[1] + QStringLiteral("\r") + script[3]
                        + QStringLiteral("\r"));
    EXPECT_EQ(db.DatosTabla(QStringLiteral("TMP_PRUEBA"), QStringLiteral("A1"), QStringLiteral("Descripcion")),
              QVariant(QStringLiteral("O'Neil")));
    // The word "null" typed as a description must be read back as four characters of text, not as
    // a missing value.
    EXPECT_EQ(db.DatosTabla(QStringLiteral("TMP_PRUEBA"), QStringLiteral("A2"), QStringLiteral("Descripcion")),
              QVariant(QStringLiteral("null")));
    EXPECT_EQ(db.gCnn().transactionDepth(), 0);
}

TEST_P(Runner, DuplicateKeyLeavesNeitherRow)
{
    // With B2 already stored, the script's first INSERT succeeds and its second fails. The B1 row
    // is what shows whether the whole batch was undone.
    db.gCnn().Execute(QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo) VALUES ('B2')"));
    const QStringList script{QString(), QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo) VALUES ('B1')"), QString(),
                             QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo) VALUES ('B2')"), QString()};
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    GActualizarDatoScript(script, error, nativo, false, false, lote, mensaje, true);
    EXPECT_TRUE(error);
    // 2627 is SQL Server's number for a duplicate primary key. It is expected on each engine
    // tested, so callers can compare one number whatever the database.
    EXPECT_EQ(nativo, 2627) << mensaje.toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA WHERE Codigo = 'B1'")), 0);
    // The error row has to outlive the rollback that removes B1, so it cannot be written inside
    // the transaction that failed.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR WHERE Error = 2627")), 1);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Aviso al Operador!"));
    EXPECT_TRUE(testsupport::op().prompts()[0].text.startsWith(QStringLiteral("2627 : ")));
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("2627 : ")));
    // The runner hands the failure back through its arguments and leaves the connection's error
    // list empty, so a later check of that list does not see this old error.
    EXPECT_TRUE(db.gCnn().Errors().empty());
    EXPECT_EQ(db.gCnn().transactionDepth(), 0);

    // With the duplicate-key flag: the bare description, no box, no text in the row.
    testsupport::op().clear();
    // The same script can run again because the first attempt left no B1 behind: it fails once
    // more at B2, and only the way of reporting differs.
    GActualizarDatoScript(script, error, nativo, true, false, lote, mensaje, true);
    EXPECT_TRUE(error);
    EXPECT_FALSE(mensaje.startsWith(QStringLiteral("2627")));
    EXPECT_FALSE(mensaje.isEmpty());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(Runner, RefusedCommitIsAFailedBatch)
{
    // A deferred foreign key is checked by the commit itself.
    db.gCnn().Execute(QStringLiteral("CREATE TABLE PADRE (ID int PRIMARY KEY)"));
    db.gCnn().Execute(QStringLiteral(
        "CREATE TABLE HIJO (ID int PRIMARY KEY, P int REFERENCES PADRE(ID) DEFERRABLE INITIALLY DEFERRED)"));
    // No PADRE row has ID 99, yet the INSERT itself succeeds. The failure appears only at the
    // commit, so a runner that looked at statement errors alone would report success.
    const QStringList script{QStringLiteral("INSERT INTO HIJO (ID, P) VALUES (1, 99)")};
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    GActualizarDatoScript(script, error, nativo, false, false, lote, mensaje, true);
    EXPECT_TRUE(error);
    // SQLite leaves the transaction open when a commit is refused for a foreign key, so the runner
    // has to roll back itself. Without that, this count on the same connection would still see the
    // row.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM HIJO")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")), 1);
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
}

TEST_F(RunnerSqlite, ServerDateFallsBack)
{
    // The server does not answer: the configured operating date, else the
    // workstation's clock.
    db.SinMensajes = true;
    db.gCnn().Close();
    // The connection is closed first, so the next query has to open the database again and finds
    // no file under its name.
    QFile::rename(ConnString::sqliteFileFor(QStringLiteral("RUNNER")),
                  ConnString::sqliteFileFor(QStringLiteral("RUNNER")) + QStringLiteral(".x"));
    gUtilizarFechaDia = true;
    // The configuration reader is a replaceable function. This one checks that exactly the key
    // FECHAOPERHASTA of group DATOS is asked for and returns a date written day first.
    lectorCfg() = [](const QString& k, const QString& g) {
        EXPECT_EQ(k, QStringLiteral("FECHAOPERHASTA"));
        EXPECT_EQ(g, QStringLiteral("DATOS"));
        return QStringLiteral("05/03/2024");
    };
    // "05/03/2024" must be read as 5 March, not 3 May, and the result carries midnight as its
    // time.
    EXPECT_EQ(FechaServidor(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // A setting of one blank counts as not set, so the date falls through to the workstation's
    // clock.
    lectorCfg() = [](const QString&, const QString&) { return QStringLiteral(" "); };
    // One second of slack allows for a clock value cut to whole seconds: 10:00:05.700 may come
    // back as 10:00:05.000, which still passes against 10:00:04.700. The configured 2024 date
    // would fail the comparison.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_GE(FechaServidor(), antes);
    gUtilizarFechaDia = false;
    EXPECT_GE(FechaServidor(), antes);
    // The file gets its name back, and the silent mode of the shared connection object is switched
    // off, before the fixture releases the connections.
    QFile::rename(ConnString::sqliteFileFor(QStringLiteral("RUNNER")) + QStringLiteral(".x"),
                  ConnString::sqliteFileFor(QStringLiteral("RUNNER")));
    db.SinMensajes = false;
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(Runner, ServerDateHasWholeSeconds)
{
    const QDateTime d = FechaServidor();
    EXPECT_EQ(d.time().msec(), 0);
    // The difference can have either sign, hence the absolute value. Five seconds cover the cut
    // fraction and the round trip, but the server's clock and this machine's must roughly agree.
    EXPECT_LE(std::llabs(d.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_P(Runner, ShortTextColumnTakesTheCodeForm)
{
    // A short text column gets the code form that look-ups use
    // (FormateaCodigo in the column's width): numeric codes right-aligned,
    // other codes trimmed only.
    AdoRecordset rs;
    // The condition matches no row because only the column's description is needed:
    // AgregaCampoControl takes the width from the recordset's field.
    rs.Open(QStringLiteral("SELECT * FROM V_TARMENO WHERE 1 = 0"), &db.gCnn());
    // The expected literals are written for a width of 25, so a different column size has to stop
    // the test here. For example " 12 " is trimmed to two characters and gets 23 blanks in front.
    ASSERT_EQ(rs.Fields(QStringLiteral("IDARTICULO")).DefinedSize, 25);
    const struct {
        const char* valor;
        const char* literal;
    } casos[] = {
        {" 12 ", "'                       12'"},
        {"-5", "'                       -5'"},
        {" ab c ", "'ab c'"},
        {"12345678901234567890123456", "'12345678901234567890123456'"},
    };
    // The inner blank of "ab c" stays. The 26-digit code is wider than the column and is passed on
    // whole, not cut, so that it cannot turn into another article's code.
    for (const auto& c : casos) {
        QString campo = QStringLiteral("[IDARTICULO]");
        // The true starts the list over on each pass, which keeps its size at 1 although no
        // statement is built. The brackets around the field name are removed on the way in.
        AgregaCampoControl(rs, campo, QString::fromLatin1(c.valor), true);
        ASSERT_EQ(gCamposValores.size(), 1u);
        EXPECT_EQ(gCamposValores[0].Campo, QStringLiteral("IDARTICULO"));
        EXPECT_EQ(gCamposValores[0].Valor.toStdString(), c.literal) << c.valor;
    }
    rs.Close();
}

// A value holding NUL never changes what the statement does: the keyed
// UPDATE changes its one row (the embedded engine keeps the character) or
// fails with a message and changes nothing (PostgreSQL cannot store it).
TEST_P(Runner, ValueWithNulChangesOneRowOrFails)
{
    // The template's own rows are removed so that the counts below concern exactly the three rows
    // inserted here.
    db.gCnn().Execute(QStringLiteral("DELETE FROM V_TARMENO"));
    for (const char* id : {"10", "11", "12"})
        db.gCnn().Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('%1', 'igual')")
                              .arg(QLatin1String(id)));
    // The text after the NUL holds a quote and a comment mark. If either took effect, the WHERE
    // would be lost and all three rows would change, or the statement would be left broken.
    const QString conNulo = QStringLiteral("antes") + QChar(0) + QStringLiteral("' despues --");
    QStringList script{QString()};
    AgregaCampoValor(QStringLiteral("DESCRIPCION"), conNulo, QStringLiteral("'"), true);
    QString cond = QStringLiteral("IDARTICULO = '11'");
    ArmaSentencia(gCamposValores, script, QStringLiteral("V_TARMENO"), true, cond);
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    GActualizarDatoScript(script, error, nativo, false, false, lote, mensaje, true);
    // Rows 10 and 12 must be untouched on each engine, whether the update of row 11 was stored or
    // refused.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO <> '11' AND DESCRIPCION = 'igual'")),
              2);
    if (GetParam() == Engine::SQLite) {
        EXPECT_FALSE(error) << mensaje.toStdString();
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = '11'"), &db.gCnn());
        EXPECT_EQ(rs.Fields(0).Value().toString(), conNulo);
    } else {
        EXPECT_TRUE(error);
        EXPECT_TRUE(mensaje.contains(QStringLiteral("caracter nulo"))) << mensaje.toStdString();
        ASSERT_EQ(testsupport::op().prompts().size(), 1u);
        EXPECT_TRUE(testsupport::op().prompts()[0].text.contains(QStringLiteral("caracter nulo")));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE DESCRIPCION = 'igual'")), 3);
    }
    // Outside a value, a NUL fails on every engine instead of cutting the text.
    EXPECT_THROW(db.gCnn().Execute(QStringLiteral("DELETE FROM V_TARMENO") + QChar(0)
                                   + QStringLiteral(" WHERE IDARTICULO = '11'")),
                 AdoException);
    // Cut at the NUL, the statement would have been a plain DELETE of the whole table. Three rows
    // left show that it was not run in that form.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO")), 3);
}

// A closed connection is an entry of the error list: the runner never
// reports success for a save that wrote nothing.
TEST_P(Runner, ClosedConnectionIsAnErrorEntry)
{
    // Execute on the connection does not reopen it: it throws and records error 11.
    // EjecutaConsultaSQL, used further down, does reconnect, so the two calls differ after a lost
    // connection.
    db.gCnn().Close();
    EXPECT_THROW(db.gCnn().Execute(QStringLiteral("SELECT 1")), AdoException);
    ASSERT_EQ(db.gCnn().Errors().size(), 1u);
    EXPECT_EQ(db.gCnn().Errors()[0].nativeError, 11);
    // The entry is removed by hand so that the next part starts with no error pending.
    db.gCnn().Errors().clear();
    // A single statement (the exit time of the access row) reconnects and runs.
    QString s = QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo) VALUES ('S1')");
    long n = 0;
    db.gCnn().Close();
    db.EjecutaConsultaSQL(s, n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA WHERE Codigo = 'S1'")), 1);
}

#include "pgserver.h"

// The server restarts between two saves while the session is idle: the
// second save reconnects and is written.
TEST(RunnerPostgres, SaveAfterServerRestartIsWrittenOrSaysSo)
{
    testsupport::op().clear();
    PG_SERVER_OR_SKIP(pg);
    DB_Dll& db = gDB();
    dbtest::abrirPlantilla(db, Engine::PostgreSQL, QStringLiteral("REINICIO"));
    RETURN_IF_SKIPPED_OR_FAILED();
    db.gEsAdmin = true;
    dbtest::crearTablaPrueba(db.gCnn());
    // Saves one row and requires success. The outputs start as failure values, so a call that left
    // them untouched would be noticed.
    auto guarda = [&](const char* codigo) {
        const QStringList script{QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo) VALUES ('%1')").arg(QLatin1String(codigo))};
        bool error = true;
        long nativo = -1;
        QString lote, mensaje;
        GActualizarDatoScript(script, error, nativo, false, false, lote, mensaje, true);
        EXPECT_FALSE(error) << codigo << ": " << mensaje.toStdString();
        EXPECT_EQ(nativo, 0) << codigo;
    };
    guarda("P1");
    // The restart drops the session while nothing is running on it, so the program learns of the
    // loss only when the next save uses the connection.
    ASSERT_TRUE(pg->restart());
    guarda("P2");
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA"), &db.gCnn());
    // Exactly two rows: P2 was neither lost nor written twice by the retry after reconnecting.
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 2);
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // The server is down and the operator gives up: the save says so.
    ASSERT_TRUE(pg->stop());
    // With messages switched off nobody is asked to retry, so the save has to give up and report
    // the same error 11 as a closed connection.
    db.SinMensajes = true;
    const QStringList script{QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo) VALUES ('P3')")};
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    GActualizarDatoScript(script, error, nativo, false, false, lote, mensaje, true);
    db.SinMensajes = false;
    EXPECT_TRUE(error);
    EXPECT_EQ(nativo, 11);
    EXPECT_FALSE(mensaje.isEmpty());
    // The server is shared with other tests and has to be running again before this one ends.
    ASSERT_TRUE(pg->start());
    liberarConexiones();
}

// A database that keeps standard_conforming_strings off: a backslash in a
// typed value does not end the literal.
TEST(RunnerPostgres, BackslashNeverEndsALiteral)
{
    PG_SERVER_OR_SKIP(pg);
    QString error;
    const testsupport::BaseCopiada base = testsupport::basePlantilla(Engine::PostgreSQL, QStringLiteral("CONFORME"), &error);
    ASSERT_FALSE(base.nombre.isEmpty()) << error.toStdString();
    // PostgreSQL applies a database-level setting only to sessions opened later, so this must come
    // before the connection is opened.
    ASSERT_TRUE(pg->adminExec(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(base.nombre)));
    DB_Dll& db = gDB();
    dbtest::abrir(db, dbtest::BaseNueva{Engine::PostgreSQL, base.servidor, base.nombre});
    RETURN_IF_SKIPPED_OR_FAILED();
    db.gCnn().Execute(QStringLiteral("CREATE TABLE canary (a int)"));
    // With the setting off, a backslash before a quote escapes it. Doubling the quote alone gives
    // \'' where the second quote closes the literal and the DROP would run as a statement, so
    // SQLValue has to deal with the backslash too.
    const QString usuario = QStringLiteral("x\\'; DROP TABLE canary; --");
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS WHERE nombre = ") + DB_Dll::SQLValue(usuario), rs);
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral("canary")));
    db.gCnn().Execute(QStringLiteral("INSERT INTO TA_USUARIOS (nombre) VALUES (") + DB_Dll::SQLValue(usuario) + ")");
    rs.Close();
    db.AbrirRecordset(QStringLiteral("SELECT nombre FROM TA_USUARIOS WHERE nombre LIKE 'x%'"), rs);
    ASSERT_FALSE(rs.EOF_());
    // The value must come back character for character, which shows that the backslash was neither
    // lost nor doubled in storage.
    EXPECT_EQ(rs.Fields(0).Value().toString(), usuario);
    liberarConexiones();
}

// A value longer than its column is refused on every engine: the statement
// writes nothing, its error stays for the caller (never reported as done),
// and the message names the column.  Trailing blanks beyond the size are
// dropped, as SQL Server does.
TEST_P(Runner, AValueLongerThanItsColumnIsRefusedByName)
{
    const QString largo(101, u'x');
    struct Caso {
        QString sql;
        const char* columna;   // "" when the statement is accepted
        // Holds the Codigo whose row must exist once after an accepted statement. It is empty for
        // refused ones, where it is not read.
        const char* cuenta;    // rows that must exist afterwards (0 or 1)
    };
    // The order matters: the first case creates the T1 row that the third tries to update. In the
    // fourth only the second tuple is too long, yet T3 must not be stored either, because the
    // statement fails as a whole.
    const Caso casos[] = {
        {"INSERT INTO TMP_PRUEBA (Codigo, Descripcion) VALUES ('T1', 'corta')", "", "T1"},
        {"INSERT INTO TMP_PRUEBA (Codigo, Descripcion) VALUES ('T2', '" + QString(60, u'y') + "')", "Descripcion", ""},
        {"UPDATE TMP_PRUEBA SET Precio = 1, Descripcion = '" + QString(51, u'z') + "' WHERE Codigo = 'T1'",
         "Descripcion", ""},
        {"INSERT INTO TMP_PRUEBA (Codigo) VALUES ('T3'), ('CODIGO-MUY-LARGO')", "Codigo", ""},
        {"INSERT INTO TMP_PRUEBA (Codigo, Descripcion) VALUES ('T4', 'blancos" + QString(60, u' ') + "')", "", "T4"},
    };
    for (const Caso& c : casos) {
        QString sql = c.sql;
        db.EjecutaConsultaSQL(sql);
        const auto& errs = db.gCnn().Errors();
        if (!*c.columna) {
            // The list must be empty even right after a refused case, as T4 comes after T3, so an
            // old error may not be carried into the next statement.
            EXPECT_TRUE(errs.empty()) << sql.toStdString();
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA WHERE Codigo = '%1'").arg(c.cuenta)), 1);
            continue;
        }
        ASSERT_FALSE(errs.empty()) << sql.toStdString();
        // 8152 is SQL Server's number for data that would be truncated. The column name is
        // compared without regard to case because PostgreSQL folds unquoted names to lower case.
        EXPECT_EQ(errs.front().nativeError, 8152);
        EXPECT_TRUE(errs.front().description.contains(QLatin1String(c.columna), Qt::CaseInsensitive))
            << errs.front().description.toStdString();
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA WHERE Codigo IN ('T2', 'T3')")), 0);
    // Precio fits and comes first in the refused UPDATE, so a value of 1 here would mean that the
    // statement had been applied in part.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA WHERE Codigo = 'T1' AND Precio = 1")), 0);

    // through a save: rolled back, and the operator is told which column
    testsupport::op().clear();
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    GActualizarDatoScript({QString(), "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('T33', '" + largo + "')"},
                          error, nativo, false, false, lote, mensaje, true);
    EXPECT_TRUE(error);
    EXPECT_EQ(nativo, 8152);
    EXPECT_TRUE(mensaje.contains(QLatin1String("DESCRIPCION"))) << mensaje.toStdString();
    // The message also gives the length of the refused value, here 101 characters.
    EXPECT_TRUE(mensaje.contains(QLatin1String("101"))) << mensaje.toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'T33'"), 0);
    ASSERT_FALSE(testsupport::op().messages().empty());
    EXPECT_TRUE(testsupport::op().messages().back().contains(QLatin1String("DESCRIPCION")));
}

// A write of one row by its key that finds the row gone (another station
// deleted it) fails there with the caller's words, and the script with it:
// nothing before it stays.  A row matched and left with the same values
// counts as written.
TEST_P(Runner, AWriteOfOneRowThatChangesNoneFailsTheScript)
{
    AdoConnection& cn = db.gCnn();
    cn.Execute(QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo, Descripcion) VALUES ('A1', 'UNO')"));
    // The code holds a percent sign with a digit and a quote on purpose. The first looks like a
    // QString::arg marker and the second would end an SQL literal, so the message has to pass
    // through both unharmed.
    const QString aviso = FilaEscrita::ArticuloInexistente(QStringLiteral("10%5 D'A"));
    EXPECT_EQ(aviso, QStringLiteral("El articulo 10%5 D'A ya no existe: no se grabo el cambio."));
    FilaEscrita::Ejecuta(cn, QStringLiteral("UPDATE TMP_PRUEBA SET Descripcion = 'DOS' WHERE Codigo = 'A1'"), aviso);
    // Setting a column to itself matches one row and changes no value. It must pass, because the
    // check is about the row being found.
    FilaEscrita::Ejecuta(cn, QStringLiteral("UPDATE TMP_PRUEBA SET Descripcion = Descripcion WHERE Codigo = 'A1'"),
                         aviso);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA WHERE Descripcion = 'DOS'")), 1);
    try {
        FilaEscrita::Ejecuta(cn, QStringLiteral("UPDATE TMP_PRUEBA SET Descripcion = 'X' WHERE Codigo = 'ZZ'"), aviso);
        ADD_FAILURE() << "a write that changed no row went through";
    } catch (const AdoException& e) {
        EXPECT_EQ(e.description(), aviso);
        EXPECT_TRUE(FilaEscrita::Ausente(cn));
    }

    // inside a save's batch: rolled back whole, told in words alone
    testsupport::op().clear();
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    // Exige goes directly after the write it judges, since it looks at the row count of the
    // statement before it. The UPDATE of ZZ matches nothing, so B1 is rolled back and the change
    // to 'TRES' does not stay.
    GActualizarDatoScript({QString(), QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo) VALUES ('B1')"),
                           QStringLiteral("UPDATE TMP_PRUEBA SET Descripcion = 'X' WHERE Codigo = 'ZZ'"),
                           FilaEscrita::Exige(aviso),
                           QStringLiteral("UPDATE TMP_PRUEBA SET Descripcion = 'TRES' WHERE Codigo = 'A1'")},
                          error, nativo, false, false, lote, mensaje, true);
    EXPECT_TRUE(error);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA WHERE Codigo = 'B1' OR Descripcion = 'TRES'")), 0);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    // The operator sees only the caller's sentence, without the "number : " prefix that database
    // errors carry, as in "2627 : ".
    EXPECT_EQ(testsupport::op().messages()[0].trimmed(), aviso);
    EXPECT_EQ(db.gCnn().transactionDepth(), 0);
}

// The engine out of disk space: the clerk reads first, in Spanish, that
// nothing was stored, then the engine's own words.
TEST_F(RunnerSqlite, AFullDiskIsToldInSpanishFirst)
{
    AdoConnection& cn = db.gCnn();
    QSqlQuery q(cn.db());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
    const int paginas = q.value(0).toInt();
    q.finish();
    // The limit equals the current size, so the file cannot grow. SQLite keeps this limit per
    // connection, which is why it is set through the connection that does the inserts.
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas)));
    QString texto;
    try {
        // Free space inside existing pages still takes some rows, so the loop goes on until an
        // insert fails. If none did, texto would stay empty and the checks below would fail.
        for (int i = 0; i < 5000; ++i)
            cn.Execute(QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo, Descripcion) VALUES ('L%1', '%2')")
                           .arg(i)
                           .arg(QString(50, u'x')));
    } catch (const AdoException& e) {
        texto = e.description();
    }
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No hay lugar en el disco de la base de datos: no se grabo el cambio")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("database or disk is full"))) << texto.toStdString();
}

// SQL Server runs the script's statements as written, but the check of a
// write of one row is the runner's there too, so it judges the same count.
TEST(FilaEscrita, TheCheckIsTheRunnersOnSqlServerToo)
{
    const QString aviso = FilaEscrita::ArticuloInexistente(QStringLiteral("10%5"));
    // Only the rewriting is tested, so no server is needed. One text with three statements must
    // come out as three entries, in order, each with the kind that tells the runner how to handle
    // it.
    const auto st = makeSqlServerDialect()->rewrite(
        QStringLiteral("UPDATE T SET A = 1 WHERE K = 'x'\r\n") + FilaEscrita::Exige(aviso)
        + QStringLiteral("\r\nRAISERROR('otro', 16, 1)"));
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0].kind, SqlStatement::Plain);
    EXPECT_EQ(st[1].kind, SqlStatement::RaiseIfNoRows);
    // The warning is carried as an SQL literal, and reading it back must give the original text,
    // percent sign included.
    EXPECT_EQ(sqltok::stringValue(st[1].text), aviso);
    // An ordinary RAISERROR is also turned into a kind of its own, separate from the row check,
    // and keeps only its message.
    EXPECT_EQ(st[2].kind, SqlStatement::Raise);
    EXPECT_EQ(sqltok::stringValue(st[2].text), QStringLiteral("otro"));
}
