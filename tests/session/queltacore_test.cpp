/*
 * Exercises the client that trades the session's data for a ticket at the central service and
 * opens a module with that ticket. Every Central test runs on a SQLite database, a Kestrum.INI
 * pointing at the loopback StubHttp, and a scripted operator. A test first queues HTTP replies in
 * stub.respuestas and operator answers in testsupport::op(), both used in order. It then makes the
 * call and checks stub.pedidos, the recorded prompts and the rows of TA_CONFIGURACION.
 */
#include <gtest/gtest.h>

#include "imprime.h"

#include <deque>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "session/queltacore.h"
#include "stubhttp.h"
#include "plantilla.h"
#include "testsupport.h"

namespace {
using namespace ModQueltaCore;

// A session on an embedded database of the suite, its configuration empty, and the
// central service's settings in the station's Kestrum.INI.
class Central : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings left by an earlier run would otherwise mix with the four written here.
        QFile::remove(ArchivoIni::RutaArchivo("Kestrum.INI"));
        // The stub's port differs on each run, so its address has to be written anew. Requests to
        // another address are refused, as RefusedRequestsAndFailures checks.
        ajuste("Bases", stub.base());
        ajuste("Host", "central.invalid");
        ajuste("ConexionMs", "3000");
        ajuste("TotalMs", "5000");
        pathAnterior = qgetenv("PATH");
        // No browser can be found by name in this scratch folder, so opening a module ends as an
        // OpenExternal prompt that the tests can read.
        qputenv("PATH", testsupport::scratchDir("sin_navegador_central").toLocal8Bit());
        qputenv("COMPUTERNAME", "PC1");
        QString error;
        ASSERT_FALSE(testsupport::basePlantilla(Engine::SQLite, "EMPRESA", &error).nombre.isEmpty())
            << error.toStdString();
        {
            // The inner block destroys this handle, because Qt requires that none remain when
            // TearDown calls removeDatabase. The connection itself stays registered under its name
            // for later queries.
            QSqlDatabase db = testsupport::conexionSqlite("central_test", "EMPRESA", &error);
            ASSERT_TRUE(db.isOpen()) << error.toStdString();
            ASSERT_TRUE(QSqlQuery(db).exec("DELETE FROM TA_CONFIGURACION"));
        }
        DB_Dll& db = ModGlobal::gDB();
        // The server is called "sqlite" while the connection opens and SRV only afterwards, so
        // requests carry servidor=SRV although the session is on the embedded database.
        db.gServidor = "sqlite";
        db.gDBName = db.gUsuario = db.gUserPassWord = "EMPRESA";
        db.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
        db.gServidor = "SRV";
        ModGlobal::gUsuarioLogeado = "ANA";
        // The accented letter makes the password show its UTF-8 encoding in the request body: á
        // becomes %C3%A1.
        ModGlobal::gPasswordUsuario = QString::fromUtf8("páss");
        testsupport::op().clear();
    }
    void TearDown() override
    {
        // Both connections to the database are closed before its file is removed, since Windows
        // does not delete a file that is still open.
        ModGlobal::liberarConexiones();
        ModGlobal::gUsuarioLogeado.clear();
        ModGlobal::gPasswordUsuario.clear();
        QSqlDatabase::removeDatabase("central_test");
        QFile::remove(ConnString::sqliteFileFor("EMPRESA"));
        QFile::remove(ArchivoIni::RutaArchivo("Kestrum.INI"));
        qputenv("PATH", pathAnterior);
        qunsetenv("COMPUTERNAME");
        testsupport::op().clear();
    }
    // ASSERT_TRUE needs a function returning void. A failure here leaves only this helper, and the
    // caller continues.
    static void ajuste(const QString& clave, const QString& valor)
    {
        ASSERT_TRUE(ArchivoIni().GrabaIni("Kestrum.INI", "QueltaCore", clave, valor));
    }
    // Stored base ids: "VALOR" of each QUELTACORE_IDBASE row.
    static QStringList idsGuardados()
    {
        // Reads through the suite's own connection rather than the session's, so a row counts only
        // once it is committed.
        QSqlQuery q(QSqlDatabase::database("central_test"));
        q.exec("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'QUELTACORE_IDBASE'");
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    Peticion peticion(const QString& base)
    {
        // Filled by position: reordering the text fields of Peticion would still compile but send
        // values under the wrong names.
        return {base, "ventas/panel", "SRV", "EMPRESA", "EMPRESA", "EMPRESA", "ANA", "x", "", ""};
    }
    StubHttp stub;
    QByteArray pathAnterior;
};

TEST(CentralTexto, AddressesAndEncoding)
{
    // Escaping works on UTF-8 bytes: á gives two and € three. A space becomes %20 rather than +,
    // while ~ - . _ stay as they are.
    EXPECT_EQ(CodificaURL(QString::fromUtf8("á ~+/-._€Az9")), "%C3%A1%20~%2B%2F-._%E2%82%ACAz9");
    const QString url = "https://h:8080/ventas/panel?directo=1#a";
    // The base keeps scheme, host and port; the route loses its leading slash, the query and the
    // fragment. Without a scheme the base is empty.
    EXPECT_EQ(BaseURL(url), "https://h:8080");
    EXPECT_EQ(RutaURL(url), "ventas/panel");
    EXPECT_EQ(BaseURL("h/x"), "");
    // The switch matches in any letter case. A quoted address ends at its closing quote, an
    // unquoted one at the next space.
    EXPECT_EQ(URLDeApp("msedge --APP='https://h/x?directo=1' otra"), "https://h/x?directo=1");
    EXPECT_EQ(URLDeApp("msedge --app=\"https://h/y\""), "https://h/y");
    EXPECT_EQ(URLDeApp("msedge --app=https://h/z --kiosk"), "https://h/z");
    EXPECT_EQ(URLDeApp("msedge --app=  "), "");
    EXPECT_EQ(URLDeApp("msedge https://h/x"), "");
    // False means the command was not taken as a central module: the first has no --app, the
    // second no directo=1. A ticket that fails still returns true, as the missing base id test
    // shows.
    EXPECT_FALSE(ModUtilVelBar::AbreModuloCentral("msedge https://h/x", true));
    EXPECT_FALSE(ModUtilVelBar::AbreModuloCentral("msedge --app=https://h/x", true));
    // The hint depends on the status. With an empty reply the text ends at the hint, with no
    // "Respuesta QueltaCore:" section.
    const QString t = TextoErrorTicket(404, "u", "b", "m", "s", "d", "ANA", "");
    EXPECT_TRUE(t.startsWith("No se pudo obtener el ticket de QueltaCore.\r\n\r\nHTTP: 404\r\nURL llamada: u"));
    EXPECT_TRUE(t.endsWith("Pista: No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que "
                           "QueltaCore tenga publicado POST /api/vb6/auth-ticket."));
}

TEST_F(Central, TicketRequestAndModuleOpening)
{
    // The blanks and line end around the ticket are trimmed, and its + must reach the address as
    // %2B, because a bare + in a query can be read as a space.
    stub.respuestas.push_back({200, "  TICKET+1 \r\n"});
    EXPECT_TRUE(ModUtilVelBar::AbreModuloCentral(
        "msedge --app=" + stub.base() + "/ventas/panel?directo=1#a", true));
    ASSERT_EQ(stub.pedidos.size(), 1u);
    const auto& p = stub.pedidos[0];
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.ruta, "/api/vb6/auth-ticket");
    EXPECT_EQ(p.cabeceras.value("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(p.cabeceras.value("accept"), "text/plain");
    // TA_CONFIGURACION is empty at this point, so the body ends at nombreSesion with no
    // idBaseCentral. The %7C are the bars of V_TARMENO2|ANA|PC1.
    EXPECT_EQ(p.cuerpo, "servidor=SRV&baseDatos=EMPRESA&usuarioSql=EMPRESA&passwordSql=EMPRESA"
                        "&usuarioSistema=ANA&passwordSistema=p%C3%A1ss&modulo=ventas%2Fpanel"
                        "&nombreSesion=V_TARMENO2%7CANA%7CPC1");
    const auto& prompts = testsupport::op().prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, OperatorPrompt::OpenExternal);
    EXPECT_EQ(prompts[0].text, stub.base() + "/vb6/consume?t=TICKET%2B1");

    // The stored base id goes with the request.
    ASSERT_TRUE(QSqlQuery(QSqlDatabase::database("central_test"))
                    .exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'QUELTACORE_IDBASE', ' 9 ')"));
    // The id was stored as " 9 " and has to arrive trimmed, as the last field of the body.
    stub.respuestas.push_back({200, "T2"});
    EXPECT_TRUE(ModUtilVelBar::AbreModuloCentral("msedge --app=" + stub.base() + "/m?directo=1", true));
    ASSERT_EQ(stub.pedidos.size(), 2u);
    EXPECT_TRUE(stub.pedidos[1].cuerpo.endsWith("&idBaseCentral=9")) << stub.pedidos[1].cuerpo.toStdString();
}

TEST_F(Central, MissingBaseIdIsAskedOnceMoreThenReported)
{
    ajuste("Host", "127.0.0.1");   // the base is on the central host
    // The sequence is: ask (5), send, 428, ask again (7), send, 428, report. A third question or
    // request would break the counts below.
    stub.respuestas.push_back({428, "falta id"});
    stub.respuestas.push_back({428, "falta id"});
    testsupport::op().pushText(QString("5"));
    testsupport::op().pushText(QString(" 7 "));
    EXPECT_TRUE(ModUtilVelBar::AbreModuloCentral("msedge --app=" + stub.base() + "/m?directo=1", true));
    ASSERT_EQ(stub.pedidos.size(), 2u);
    EXPECT_TRUE(stub.pedidos[0].cuerpo.endsWith("&idBaseCentral=5"));
    EXPECT_TRUE(stub.pedidos[1].cuerpo.endsWith("&idBaseCentral=7"));
    EXPECT_EQ(idsGuardados(), QStringList{"7"});   // stored, then replaced
    const auto msgs = testsupport::op().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_TRUE(msgs[0].contains("HTTP: 428"));
    EXPECT_TRUE(msgs[0].contains("Pista: Falta configurar Cfg(\"QUELTACORE_IDBASE\") en este equipo"));
    EXPECT_TRUE(msgs[0].endsWith("Respuesta QueltaCore:\r\nfalta id"));
}

TEST_F(Central, RefusedRequestsAndFailures)
{
    bool need = false;
    QString err;
    // Long replies are cut to 500 characters.
    stub.respuestas.push_back({500, QByteArray(800, 'x')});
    // The base ends in a slash here, and the requested path must still begin with a single one.
    EXPECT_FALSE(AbreModulo(peticion(stub.base() + "/"), need, err));
    EXPECT_FALSE(need);
    // The line break just before the 500 characters proves that none of the other 300 were kept.
    EXPECT_TRUE(err.endsWith("\r\n" + QString(500, 'x')));
    EXPECT_EQ(stub.pedidos.back().ruta, "/api/vb6/auth-ticket");

    // A redirect is not followed: the credentials stay where they were sent.
    stub.respuestas.push_back({307, "", "Location: http://127.0.0.1:1/robar\r\n"});
    // The count of two is the earlier 500 plus this one; following the redirect would also change
    // the status reported.
    EXPECT_FALSE(AbreModulo(peticion(stub.base()), need, err));
    EXPECT_TRUE(err.contains("HTTP: 307"));
    EXPECT_EQ(stub.pedidos.size(), 2u);

    // No reply in time.
    ajuste("TotalMs", "400");
    // The stub records the request and leaves the socket open without answering, so the client's
    // own time limit has to end the wait.
    stub.respuestas.push_back({0, "", "", true});
    EXPECT_FALSE(AbreModulo(peticion(stub.base()), need, err));
    EXPECT_TRUE(err.startsWith("No se pudo solicitar el ticket a QueltaCore.\r\nURL: " + stub.base()
                               + "/api/vb6/auth-ticket\r\nModulo: ventas/panel\r\nBase: SRV / EMPRESA\r\n"
                                 "Detalle: Se agoto el tiempo"));

    // Nothing is sent to an address that is not the configured one, nor
    // with a value missing.
    const size_t antes = stub.pedidos.size();
    EXPECT_FALSE(AbreModulo(peticion("http://127.0.0.1:9"), need, err));
    EXPECT_TRUE(err.contains("no es la del servicio central configurado"));
    Peticion p = peticion(stub.base());
    // A value made only of spaces counts as missing.
    p.passwordSql = "  ";
    EXPECT_FALSE(AbreModulo(p, need, err));
    EXPECT_EQ(err, "Falta clave SQL.");
    EXPECT_EQ(stub.pedidos.size(), antes);

    // An empty ticket.
    stub.respuestas.push_back({200, "  "});
    // A 200 whose body is blank after trimming is a failure, not an empty ticket to open.
    EXPECT_FALSE(AbreModulo(peticion(stub.base()), need, err));
    EXPECT_EQ(err, "QueltaCore no devolvio ticket.");
}

TEST_F(Central, BaseIdAnswers)
{
    // An empty optional stands for an operator who gives no answer; inicio is how the resulting
    // message must begin.
    struct Caso { std::optional<QString> respuesta; const char* inicio; };
    const Caso casos[] = {
        {QString("0"), "El Id de base no es valido."},
        {QString("-3"), "El Id de base no es valido."},
        {QString("abc"), "El Id de base tiene que ser un numero.\r\nConsultale al administrador"},
        {std::nullopt, "No se configuro el Id de base.\r\n"},
    };
    for (const Caso& c : casos) {
        testsupport::op().clear();
        testsupport::op().pushText(c.respuesta);
        QString id = "previo";
        EXPECT_FALSE(PideIdBase(id));
        // A rejected answer must leave the caller's id as it was.
        EXPECT_EQ(id, "previo");
        ASSERT_EQ(testsupport::op().messages().size(), 1u);
        EXPECT_TRUE(testsupport::op().messages()[0].startsWith(c.inicio)) << testsupport::op().messages()[0].toStdString();
    }
    EXPECT_TRUE(idsGuardados().isEmpty());
    testsupport::op().pushText(QString("12"));
    QString id;
    EXPECT_TRUE(PideIdBase(id));
    EXPECT_EQ(id, "12");
    EXPECT_EQ(testsupport::op().prompts().back().title, "QueltaCore - Falta un dato de configuracion");
    EXPECT_EQ(idsGuardados(), QStringList{"12"});
    EXPECT_EQ(LeeIdBase(), "12");

    // A database that refuses the statements: nothing stored, the reason shown.
    testsupport::op().clear();
    // Dropping the table makes the save fail. It comes last because no later check could use the
    // table.
    ASSERT_TRUE(QSqlQuery(QSqlDatabase::database("central_test")).exec("DROP TABLE TA_CONFIGURACION"));
    testsupport::op().pushText(QString("13"));
    // The id still holds "12" from the accepted answer; cleared, it shows that a failed save hands
    // nothing back.
    id.clear();
    EXPECT_FALSE(PideIdBase(id));
    EXPECT_TRUE(id.isEmpty());
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_TRUE(testsupport::op().messages()[0].startsWith("No se pudo guardar el Id de base.\r\n"));
}
}  // namespace
