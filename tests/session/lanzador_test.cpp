/*
 * Launches programs, pages and files through ModGlobal::MenuExes and its neighbours and checks
 * what reaches the other side. Sibling programs are small shell scripts placed in a scratch
 * folder, which write their arguments to a file that the test then waits for. Pages and files are
 * not really opened: they appear as prompts of the test operator. The fixture fills in the session
 * globals that go into the parameter string, and it restores PATH, which one test replaces.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include "imprime.h"

#include "core/modglobal_error.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "session/modglobal_sesion.h"
#include "session/estacion.h"
#include "session/lanzador.h"
#include "testsupport.h"

namespace {

// A sibling program that writes each of its arguments, one per line, into
// "<its path>.args".
void creaPrograma(const QString& ruta)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The arguments go to a temporary name first, and the rename makes the finished file appear in
    // one step, so the waiting test cannot read half of it. mv has its full path because a test
    // reduces PATH to the scratch folder.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.args.tmp\"\n"
            "/bin/mv \"$0.args.tmp\" \"$0.args\"\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// The launched program runs on its own, so the file is polled every 20 ms for up to 10 seconds. An
// empty string means it ran without arguments; the text at the end means it never reported.
QString esperaArgumentos(const QString& ruta)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QFile f(ruta + ".args");
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
        QThread::msleep(20);
    }
    return "(sin argumentos)";
}

class Lanzador : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter gives each test a folder of its own, so no .args file from another test is
        // picked up.
        carpeta = testsupport::scratchDir(QString("lanzador_%1").arg(++n));
        Estacion::setCarpetaProgramas(carpeta);
        // The session as the start-up leaves it.
        ModGlobal::gDB().gServidor = "SRV\\INST";
        ModGlobal::gDB().gDBName = "EMPRESA";
        ModGlobal::gUsuarioLogeado = "ANA";
        ModGlobal::gPasswordUsuario = "pw";
        ModGlobal::gCaja = "3";
        testsupport::op().clear();
        pathAnterior = qgetenv("PATH");
    }
    void TearDown() override
    {
        Estacion::setCarpetaProgramas({});
        ModGlobal::liberarConexiones();
        ModGlobal::gUsuarioLogeado.clear();
        ModGlobal::gPasswordUsuario.clear();
        ModGlobal::gCaja = "1";
        qputenv("PATH", pathAnterior);
        testsupport::op().clear();
    }
    // Takes copies because MenuExes works on references and may rewrite the parameter. In these
    // tests the pid is above 1 for a started program, 1 for an opened address or browser, and 0
    // when nothing was started.
    qint64 lanza(QString comando, QString parametro)
    {
        qint64 pid = -1;
        ModGlobal::MenuExes(comando, parametro, pid);
        return pid;
    }
    QString carpeta;
    QByteArray pathAnterior;
    static inline int n = 0;
};

TEST_F(Lanzador, SiblingProgramGetsTheParameterString)
{
    creaPrograma(carpeta + "/PROG");
    EXPECT_GT(lanza("SHELL:PROG", "1"), 1);
    // The whole string arrives as a single argument, hence one pair of brackets. @Password is
    // empty although the session holds "pw".
    EXPECT_EQ(esperaArgumentos(carpeta + "/PROG"),
              "[ ; @server=SRV\\INST; @dbname=EMPRESA; @usuario=ANA; @Password=; "
              "@ParametroAdicional=1; vlnq@ ; @UsuarioLogeado = ANA; @Caja=3;]\n");
}

TEST_F(Lanzador, ProgramNamesFoundWithoutCaseAndExtension)
{
    creaPrograma(carpeta + "/v_precios");
    QString parametro = "@IDARTICULO=   123";
    qint64 pid = 0;
    QString comando = "shell:V_PRECIOS.EXE";
    // Called directly, not through lanza, to see the changed parameter: the article number comes
    // back as the five characters "  123" without its prefix. With ABC, which is no number, the
    // text stays as it was.
    ModGlobal::MenuExes(comando, parametro, pid);
    EXPECT_GT(pid, 1);
    EXPECT_EQ(parametro, "  123");
    EXPECT_TRUE(esperaArgumentos(carpeta + "/v_precios").contains("@ParametroAdicional=  123;"));

    creaPrograma(carpeta + "/OTRO");
    EXPECT_GT(lanza("otro.exe", "@IDARTICULO=ABC"), 1);
    EXPECT_TRUE(esperaArgumentos(carpeta + "/OTRO").contains("@ParametroAdicional=@IDARTICULO=ABC;"));
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_F(Lanzador, MissingProgramGoesThroughTheErrorHandler)
{
    auto& op = testsupport::op();
    QFile log(ModGlobal::CarpetaLogErrores() + "VLERR.LOG");
    const qint64 antes = log.exists() ? log.size() : 0;
    // Retry leads to a second failure with the same message, and Ignore then to the final notice,
    // so there are three messages but two log entries.
    op.pushAnswer(Msg::Retry);
    op.pushAnswer(Msg::Ignore);
    EXPECT_EQ(lanza("SHELL:NOEXISTE", ""), 0);
    const auto m = op.messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_TRUE(m[0].contains("NOEXISTE") && m[0].contains("(53)")) << m[0].toStdString();
    EXPECT_EQ(m[1], m[0]);
    EXPECT_EQ(m[2], "Opcion no Implementada!\rComuniquese con su proveedor de sistemas");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(antes);
    const QString escrito = QString::fromLatin1(log.readAll());
    EXPECT_EQ(escrito.count("- MenuExes"), 2) << escrito.toStdString();

    // Retry after the program appears starts it.
    op.clear();
    // The program is created while the error prompt is being answered, so the first attempt fails
    // and the retry finds it.
    op.push([&](const OperatorPrompt&, ModalRequest*) {
        creaPrograma(carpeta + "/TARDE");
        return QVariant(int(Msg::Retry));
    });
    EXPECT_GT(lanza("SHELL:TARDE", ""), 1);
    // Abort ends without the notice.
    op.clear();
    op.pushAnswer(Msg::Abort);
    EXPECT_EQ(lanza("SHELL:NADA", ""), 0);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_TRUE(op.messages()[0].contains("NADA"));
}

TEST_F(Lanzador, LocalPagesOpenOnTheDatabaseServer)
{
    EXPECT_EQ(lanza("shell:http://localhost:5055/x", ""), 1);
    // Whatever follows a backslash or a slash in the server name is dropped, so both spellings
    // give SRV. The port, path and query are kept.
    ModGlobal::gDB().gServidor = "SRV/ABC";
    EXPECT_EQ(lanza("http://LOCALHOST:5055/y?a=1", ""), 1);
    const auto& p = testsupport::op().prompts();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, OperatorPrompt::OpenExternal);
    EXPECT_EQ(p[0].text, "http://SRV:5055/x");
    EXPECT_EQ(p[1].text, "http://SRV:5055/y?a=1");
}

TEST_F(Lanzador, BrowserCommands)
{
    // A Chromium-family browser on the PATH gets the arguments.
    creaPrograma(carpeta + "/chromium");
    qputenv("PATH", carpeta.toLocal8Bit());
    EXPECT_EQ(ModGlobal::RutaEdge(), carpeta + "/chromium");
    EXPECT_EQ(lanza("msedge https://host/p", ""), 1);
    EXPECT_EQ(esperaArgumentos(carpeta + "/chromium"), "[https://host/p]\n");
    // Without this, the wait below would return the arguments of the previous launch.
    QFile::remove(carpeta + "/chromium.args");
    EXPECT_EQ(lanza("msedge", ""), 1);
    EXPECT_EQ(esperaArgumentos(carpeta + "/chromium"), "");

    // Without one, the default browser opens the address.
    qputenv("PATH", testsupport::scratchDir("sin_navegador").toLocal8Bit());
    EXPECT_EQ(ModGlobal::RutaEdge(), "");
    // The --app= prefix is meant for the browser's command line, so only the address itself may
    // reach the default browser.
    EXPECT_EQ(lanza("SHELL:msedge --app=https://host/q", ""), 1);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "https://host/q");
    // With no browser found and no address to hand over, nothing can be opened, so the result is 0
    // and the operator is told.
    EXPECT_EQ(lanza("msedge", ""), 0);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "No se pudo abrir Microsoft Edge.\r\nmsedge");
}

TEST_F(Lanzador, BlankAddressAndFiles)
{
    ModGlobal::AbrirURL("   ");
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "URL vacia");
    testsupport::op().clear();
    // The blank in the folder name must not split the path: it has to arrive whole.
    ModGlobal::EjecutaPrograma(carpeta + "/Mis Documentos/a.pdf", true);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, carpeta + "/Mis Documentos/a.pdf");
}
}  // namespace
