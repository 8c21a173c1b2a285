// The FTP batch job against real FTP servers on loopback: the parameter
// string, the commands file with its positions and retry, whole folders,
// one file, delete, unreachable servers; the web-shop upload; the
// interactive FTP window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <limits>
#include <sys/stat.h>
#include <vector>

#include "media/frmmainftp.h"
#include "media/frmmsg.h"
#include "media/frmnotificacionrecepcioon.h"
#include "media/modimagenesac.h"
#include "media/parametrosftp.h"
#include "media/procesaftp.h"
#include "media/programaftp.h"
#include "platform/archivoini.h"
#include "platform/secreto.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "servidorftp.h"
#include "testsupport.h"

namespace {

using testsupport::ServidorFtp;

const QString kUsuario = QStringLiteral("tienda");
const QString kClave = QStringLiteral("clave-1");

QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

void escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

// What a server's folder holds of an upload: the file under its own name,
// or the part that has arrived under its temporary name (-1: nothing).
qint64 llegado(const QString& carpeta, const QString& nombre)
{
    if (QFileInfo::exists(carpeta + "/" + nombre))
        return QFileInfo(carpeta + "/" + nombre).size();
    const QFileInfoList partes =
        QDir(carpeta).entryInfoList({"." + nombre + ".*.part"}, QDir::Files | QDir::Hidden);
    return partes.isEmpty() ? -1 : partes.first().size();
}

QStringList contenido(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The window the program opens without a job, logged in by the operator.
FrmMainFTP* ventanaConectada(const ServidorFtp& srv)
{
    if (!ProgramaFTP::Ejecuta({}).ventana)
        return nullptr;
    FrmMainFTP* w = FrmMainFTP::Abierta();
    w->Puerto = srv.puerto();
    for (QLineEdit* t : {w->txtServer, w->txtUser, w->txtPassword})
        t->clear();
    QTest::keyClicks(w->txtServer, "127.0.0.1");
    QTest::keyClicks(w->txtUser, kUsuario);
    QTest::keyClicks(w->txtPassword, kClave);
    QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
    return w->windowTitle().startsWith("Conectado a 127.0.0.1") ? w : nullptr;
}

TEST(ParametrosFTP, KeysAreFoundWherePairsBeginInAnyCase)
{
    const QString s = "download=no;server=h;usuario=u;password=p;archivo=comandosi.txt;dirweb=a/b;dirdestino=/x/;";
    struct Caso {
        QString cadena;
        const char* clave;
        std::optional<QString> valor;
    };
    const Caso casos[] = {
        {s, "DOWNLOAD", "no"},
        {s, "DIRWEB", "a/b"},
        {s, "PUERTO", ""},
        {"SERVER=h; PUERTO=2121;", "PUERTO", "2121"},
        // A key's name inside a value is text: it never poses as the key.
        {"PROXYPASS=k;", "PROXY", ""},
        {"DIRWEB=cta9PROXY:127.0.0.1:9/x/;", "PROXY", ""},
        {"PASSWORD=xSERVER=h;SERVER=real;", "SERVER", "real"},
        {"SERVER=h", "SERVER", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ParametrosFTP::Valor(c.cadena, c.clave), c.valor) << c.cadena.toStdString() << " " << c.clave;

    QString error;
    EXPECT_EQ(ParametrosFTP::ArmaSubida("h", "u", "p", "d/", "/l/", &error),
              "DOWNLOAD=NO;SERVER=h;USUARIO=u;PASSWORD=p;ARCHIVO=ComandosI.txt;DIRWEB=d/;DIRDESTINO=/l/;");
    EXPECT_EQ(ParametrosFTP::ArmaSubida("h", "u", "p", "d/", "/l/", &error, "2121"),
              "DOWNLOAD=NO;SERVER=h;USUARIO=u;PASSWORD=p;ARCHIVO=ComandosI.txt;DIRWEB=d/;DIRDESTINO=/l/;PUERTO=2121;");
    // A value the string cannot carry is refused, with the key named.
    for (const char* malo : {"cta9;PROXY=127.0.0.1:8080;", "a=b"}) {
        error.clear();
        EXPECT_EQ(ParametrosFTP::ArmaSubida("h", "u", "p", QString(malo) + "/x/", "/l/", &error), std::nullopt);
        EXPECT_TRUE(error.contains("DIRWEB")) << error.toStdString();
    }
}

class JobFtp : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        srv = std::make_unique<ServidorFtp>(kUsuario, kClave);
        local = testsupport::scratchDir("jobftp") + "/local/";
        QDir(local).removeRecursively();
        QDir().mkpath(local);
        titulos.clear();
        infos.clear();
        SWFTPc::observador() = [this](const QString&, const QString& t, const QString& i) {
            titulos << t;
            infos << i;
        };
        alterno("");
    }
    void TearDown() override
    {
        SWFTPc::observador() = {};
        alterno("");
        testsupport::op().clear();
    }
    static void alterno(const QString& host) { ArchivoIni().GrabaIni("Kestrum.INI", "FTP", "ServidorAlterno", host); }
    QString params(const QString& archivo, const QString& dirWeb, const QString& download = "NO",
                   const QString& servidor = "127.0.0.1", int puerto = 0) const
    {
        return "DOWNLOAD=" + download + ";SERVER=" + servidor + ";USUARIO=" + kUsuario + ";PASSWORD=" + kClave
               + ";PUERTO=" + QString::number(puerto ? puerto : srv->puerto()) + ";ARCHIVO=" + archivo
               + ";DIRWEB=" + dirWeb + ";DIRDESTINO=" + local + ";";
    }
    SWFTPc::ResultadoFTP corre(const QString& p, bool& falla)
    {
        QString carpeta = local;
        return SWFTPc::ProcesaFTP(p, falla, carpeta);
    }

    std::unique_ptr<ServidorFtp> srv;
    QString local;
    QStringList titulos, infos;
};

TEST_F(JobFtp, CommandsFileUploadsEachLineWithItsPosition)
{
    FTP_SERVER_OR_SKIP(*srv);
    escribe(local + "a.jpg", "AAA");
    escribe(local + "b.jpg", "BBBB");
    escribe(local + "ComandosI.txt", "a.jpg\r\n\r\nb.jpg\r\n");
    bool falla = false;
    // Lower case keys and values; DOWNLOAD=SI does not turn it into a download.
    const QString p = "download=si;server=127.0.0.1;usuario=" + kUsuario + ";password=" + kClave + ";puerto="
        + QString::number(srv->puerto()) + ";archivo=comandosi.txt;dirweb=a/b;dirdestino=" + local + ";";
    const SWFTPc::ResultadoFTP r = corre(p, falla);
    EXPECT_FALSE(falla);
    EXPECT_EQ(r.movidos, 2);
    EXPECT_EQ(r.fallidos, 0);
    EXPECT_EQ(lee(srv->raiz() + "/a/b/a.jpg"), "AAA");
    EXPECT_EQ(lee(srv->raiz() + "/a/b/b.jpg"), "BBBB");
    EXPECT_EQ(titulos, (QStringList{"Subiendo 1 de 3", "Subiendo 3 de 3"}));
    EXPECT_EQ(infos, (QStringList{"Subiendo a.jpg", "Subiendo b.jpg"}));
    EXPECT_TRUE(testsupport::op().messages().empty()) << (testsupport::op().messages().empty() ? std::string() : testsupport::op().messages()[0].toStdString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FrmNotificacionRecepcioon::Existe());   // closed at the end
}

TEST_F(JobFtp, MissingAndUnsafeLinesFailAndTheFlagSaysSo)
{
    FTP_SERVER_OR_SKIP(*srv);
    escribe(local + "a.jpg", "AAA");
    escribe(testsupport::scratchDir("jobftp") + "/secreto.txt", "no");
    escribe(local + "ComandosI.txt", "a.jpg\r\nfalta.jpg\r\n../secreto.txt\r\n");
    bool falla = false;
    const SWFTPc::ResultadoFTP r = corre(params("ComandosI.txt", ""), falla);
    // One line sent is not success when others failed.
    EXPECT_TRUE(falla);
    EXPECT_EQ(r.movidos, 1);
    EXPECT_EQ(r.fallidos, 2);
    EXPECT_EQ(lee(srv->raiz() + "/a.jpg"), "AAA");   // DIRWEB blank: the root
    EXPECT_TRUE(infos.contains("** FALLO  falta.jpg"));
    EXPECT_TRUE(infos.contains("** REINTENTANDO  falta.jpg"));
    EXPECT_TRUE(infos.contains("** FALLO  ../secreto.txt"));
    EXPECT_FALSE(QFile::exists(srv->raiz() + "/secreto.txt"));
}

// The server listens on 127.0.0.1 only: 127.0.0.9 refuses the connection.
TEST_F(JobFtp, AFailedConnectionTriesTheStationsSecondHostOnlyWhenSet)
{
    FTP_SERVER_OR_SKIP(*srv);
    escribe(local + "a.jpg", "AAA");
    escribe(local + "ComandosI.txt", "a.jpg\r\n");
    bool falla = false;
    SWFTPc::ResultadoFTP r = corre(params("ComandosI.txt", "x", "NO", "127.0.0.9"), falla);
    EXPECT_TRUE(falla);   // no second host: nothing sent, nothing shown
    EXPECT_EQ(r.movidos, 0);
    EXPECT_TRUE(testsupport::op().messages().empty());
    EXPECT_TRUE(titulos.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FrmNotificacionRecepcioon::Existe());
    EXPECT_FALSE(QFile::exists(srv->raiz() + "/x"));

    alterno("127.0.0.1");
    r = corre(params("ComandosI.txt", "x", "NO", "127.0.0.9"), falla);
    EXPECT_FALSE(falla);
    EXPECT_EQ(r.movidos, 1);
    EXPECT_EQ(lee(srv->raiz() + "/x/a.jpg"), "AAA");
}

TEST_F(JobFtp, WholeFoldersOneFileAndDelete)
{
    FTP_SERVER_OR_SKIP(*srv);
    escribe(local + "u1.txt", "1");
    escribe(local + "u2.txt", "22");
    bool falla = false;
    SWFTPc::ResultadoFTP r = corre(params("TODOS", "/carpeta"), falla);
    EXPECT_EQ(r.movidos, 2);
    EXPECT_EQ(lee(srv->raiz() + "/carpeta/u2.txt"), "22");

    // Down into a folder that does not exist yet: a plain folder.
    QDir(local).removeRecursively();
    r = corre(params("TODOS", "carpeta", "SI"), falla);
    EXPECT_EQ(r.movidos, 2);
    EXPECT_EQ(lee(local + "u1.txt"), "1");
    EXPECT_TRUE(QFileInfo(local).isWritable());

    escribe(local + "uno.txt", "uno");
    r = corre(params("uno.txt", "carpeta"), falla);
    EXPECT_EQ(r.movidos, 1);
    EXPECT_EQ(lee(srv->raiz() + "/carpeta/uno.txt"), "uno");
    r = corre(params("uno.txt", "carpeta", "BORRAR"), falla);
    EXPECT_EQ(r.movidos, 1);
    EXPECT_FALSE(QFile::exists(srv->raiz() + "/carpeta/uno.txt"));
}

TEST_F(JobFtp, ErrorsGoToTheAttentionBoxAndBlankOpensTheWindow)
{
    FTP_SERVER_OR_SKIP(*srv);
    auto& op = testsupport::op();
    // A value without its ";": the box, and Abort ends the job.
    op.pushAnswer(Msg::Abort);
    bool falla = false;
    corre("DOWNLOAD=NO;SERVER=127.0.0.1;ARCHIVO=ComandosI.txt;DIRWEB=x", falla);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_TRUE(op.messages()[0].startsWith("Error ")) << op.messages()[0].toStdString();
    EXPECT_TRUE(op.messages()[0].contains("\r\nDirWeb ")) << op.messages()[0].toStdString();
    EXPECT_EQ(op.prompts()[0].title, "Atencion");
    EXPECT_TRUE(falla);

    // A missing commands file: Retry after it is written sends it.
    op.clear();
    escribe(local + "a.jpg", "A");
    op.push([&](const OperatorPrompt& pr, ModalRequest*) -> QVariant {
        EXPECT_TRUE(pr.text.contains("Archivo:" + local + "ComandosI.txt")) << pr.text.toStdString();
        escribe(local + "ComandosI.txt", "a.jpg\r\n");
        return Msg::Retry;
    });
    corre(params("ComandosI.txt", "r"), falla);
    EXPECT_FALSE(falla);
    EXPECT_EQ(lee(srv->raiz() + "/r/a.jpg"), "A");

    // A FIFO or a file far too large in the commands file's place: the box
    // with the reason, at once; Abort ends the job with nothing sent.
    for (const bool cola : {true, false}) {
        op.clear();
        QFile::remove(local + "ComandosI.txt");
        if (cola) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(local + "ComandosI.txt").constData(), 0600), 0);
        } else {
            QFile g(local + "ComandosI.txt");
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write("a.jpg\r\n");
            ASSERT_TRUE(g.resize(qint64(2) << 30));
        }
        op.pushAnswer(Msg::Abort);
        corre(params("ComandosI.txt", "s"), falla);
        ASSERT_EQ(op.messages().size(), 1u);
        EXPECT_TRUE(op.messages()[0].contains(cola ? "no es un archivo comun" : "demasiado grande"))
            << op.messages()[0].toStdString();
        EXPECT_TRUE(falla);
        EXPECT_FALSE(QDir(srv->raiz() + "/s").exists() && QFile::exists(srv->raiz() + "/s/a.jpg"));
    }
    QFile::remove(local + "ComandosI.txt");

    // Blank: the interactive window, nothing moved, the flag true.
    QString carpeta;
    const SWFTPc::ResultadoFTP r = SWFTPc::ProcesaFTP("   ", falla, carpeta);
    EXPECT_TRUE(falla);
    EXPECT_EQ(r.movidos, 0);
    EXPECT_EQ(carpeta, Utilidades::AgregaBarra(Sistema::CarpetaPrograma()));
    ASSERT_TRUE(FrmMainFTP::Abierta());
    EXPECT_TRUE(FrmMainFTP::Abierta()->isVisible());
    // Another job closes it.
    corre(params("nada.txt", "r", "X"), falla);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!FrmMainFTP::Abierta() || !FrmMainFTP::Abierta()->isVisible());
}

// The program articulos-ftp, started as the picture upload or the
// publishing program would start it: the job string runs the job and the
// exit code says how it ended; without one it opens "frmMainFTP".
TEST_F(JobFtp, TheFtpProgramRunsAJobOrOpensTheWindow)
{
    FTP_SERVER_OR_SKIP(*srv);
    escribe(local + "a.jpg", "AAA");
    const auto programa = [](const QStringList& args, QString* salida) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ARTICULOS_HOME", testsupport::stationDir());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(ARTICULOS_FTP_PATH, args);
        if (!p.waitForFinished(60000))
            return -1;
        *salida = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString salida;
    EXPECT_EQ(programa({params("a.jpg", "prog")}, &salida), 0) << salida.toStdString();
    EXPECT_EQ(lee(srv->raiz() + "/prog/a.jpg"), "AAA");
    EXPECT_TRUE(salida.contains("Transferidos: 1. Fallidos: 0.")) << salida.toStdString();
    // Without a screen the job says how it ended and nothing about the platform's windows.
    EXPECT_FALSE(salida.contains("This plugin does not support")) << salida.toStdString();

    // The server down: the exit code and the reason.
    QTcpServer cerrado;
    ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost, 0));
    const int puerto = cerrado.serverPort();
    cerrado.close();
    EXPECT_EQ(programa({params("a.jpg", "prog", "NO", "127.0.0.1", puerto)}, &salida), 1);
    EXPECT_TRUE(salida.contains("No se pudo conectar al servidor FTP")) << salida.toStdString();
    // A wrong password: the server answered and refused the login.
    EXPECT_EQ(programa({params("a.jpg", "prog").replace(";PASSWORD=" + kClave + ";", ";PASSWORD=mala;")}, &salida), 1);
    EXPECT_TRUE(salida.contains("El servidor FTP rechazó el usuario o la contraseña")) << salida.toStdString();
    EXPECT_FALSE(salida.contains("No se pudo conectar")) << salida.toStdString();

    // While it works (here on a server that takes the connection and never
    // greets), its command line, readable by every local user, shows the
    // job without the password.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ARTICULOS_HOME", testsupport::stationDir());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        const QString job = params("a.jpg", "prog", "NO", "127.0.0.1", mudo.serverPort());
        p.start(ARTICULOS_FTP_PATH, {job});
        ASSERT_TRUE(p.waitForStarted(10000));
        EXPECT_TRUE(mudo.waitForNewConnection(20000));
        QFile linea(QStringLiteral("/proc/%1/cmdline").arg(p.processId()));
        ASSERT_TRUE(linea.open(QIODevice::ReadOnly));
        QString oculto = job;
        oculto.replace(";PASSWORD=" + kClave + ";", ";PASSWORD=" + QString(kClave.size(), u' ') + ";");
        EXPECT_EQ(linea.readAll(), QByteArray(ARTICULOS_FTP_PATH) + '\0' + oculto.toLocal8Bit() + '\0');
        p.kill();
        p.waitForFinished(10000);
    }

    // No job string: the interactive window, not connected yet.
    const ProgramaFTP::Salida s = ProgramaFTP::Ejecuta({});
    EXPECT_TRUE(s.ventana);
    FrmMainFTP* w = FrmMainFTP::Abierta();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), "frmMainFTP");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "No Conectado.");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FrmMainFTP::Abierta());
}

}  // namespace

namespace {

QTreeWidgetItem* fila(FrmMainFTP& w, const QString& nombre)
{
    for (int i = 0; i < w.lv->topLevelItemCount(); ++i)
        if (w.lv->topLevelItem(i)->text(0) == nombre)
            return w.lv->topLevelItem(i);
    return nullptr;
}

TEST(VentanaFtp, ConnectBrowseTransferRenameAndDelete)
{
    ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    auto& op = testsupport::op();
    op.clear();
    const QString antes[] = {FrmMainFTP::LeeAjuste("Server"), FrmMainFTP::LeeAjuste("User"),
                             FrmMainFTP::LeeAjuste("Password")};
    FrmMainFTP::GrabaAjuste("Server", "127.0.0.1");
    FrmMainFTP::GrabaAjuste("User", kUsuario);
    // A password an older version kept in the reversible encoding.
    FrmMainFTP::GrabaAjuste("Password", Utilidades::Codifica("mala"));
    {
        FrmMainFTP w;
        w.Puerto = srv.puerto();
        EXPECT_EQ(w.windowTitle(), "No Conectado.");
        EXPECT_EQ(w.txtPassword->text(), "mala");
        // ... is read once and kept encrypted from then on
        EXPECT_TRUE(Secreto::EsCifrado(FrmMainFTP::LeeAjuste("Password")));
        EXPECT_EQ(Secreto::Descifra(FrmMainFTP::LeeAjuste("Password")), "mala");
        w.cmdConnect->click();
        ASSERT_EQ(op.messages().size(), 1u);
        EXPECT_EQ(op.messages()[0], "No se pudo conectar");
        EXPECT_EQ(Secreto::Descifra(FrmMainFTP::LeeAjuste("Password")), "mala");   // untouched

        w.txtPassword->setText(kClave);
        w.cmdConnect->click();
        EXPECT_TRUE(w.windowTitle().startsWith("Conectado a 127.0.0.1 como " + kUsuario + " a la hora: "));
        // Never in clear, nor in a form that decodes without the station's
        // key; the file and its folder are this user's alone.
        const QString guardada = FrmMainFTP::LeeAjuste("Password");
        EXPECT_TRUE(Secreto::EsCifrado(guardada));
        EXPECT_FALSE(guardada.contains(kClave));
        EXPECT_NE(Utilidades::Decodifica(guardada), kClave);
        EXPECT_EQ(Secreto::Descifra(guardada), kClave);
        const QString archivo = QSettings(QStringLiteral("DARIDIzidiva"), QStringLiteral("DARIDIzidiva")).fileName();
        // (no permission of the group or of others: the 0x0077 bits)
        EXPECT_TRUE(QFileInfo::exists(archivo)) << archivo.toStdString();
        EXPECT_EQ(int(QFileInfo(archivo).permissions() & 0x0077), 0) << archivo.toStdString();
        EXPECT_EQ(int(QFileInfo(QFileInfo(archivo).absolutePath()).permissions() & 0x0077), 0);
        ASSERT_TRUE(fila(w, ".."));

        op.pushText(QString("sub"));
        w.cmdCreateDir->click();
        EXPECT_EQ(op.messages().back(), "El Directorio sub fue creado correctamente");
        ASSERT_TRUE(fila(w, "sub"));
        EXPECT_EQ(fila(w, "sub")->text(1), "< DIRECTORIO >");
        w.lv->setCurrentItem(fila(w, "sub"));
        w.lv_DblClick();
        EXPECT_EQ(w.TxtDir->text(), "/sub");

        const QString dir = testsupport::scratchDir("ventanaftp");
        escribe(dir + "/f.txt", "contenido");
        op.pushText(dir + "/f.txt");
        // the bar is full when the upload is told complete
        int valor = -2, maximo = -2;
        op.push([&](const OperatorPrompt&, ModalRequest*) -> QVariant {
            valor = w.pb->value();
            maximo = w.pb->maximum();
            return int(Msg::Ok);
        });
        w.cmdUpload->click();
        EXPECT_TRUE(op.messages().back().startsWith("Subida de archivos completa en "));
        EXPECT_EQ(maximo, 9);
        EXPECT_EQ(valor, 9);
        EXPECT_EQ(lee(srv.raiz() + "/sub/f.txt"), "contenido");
        ASSERT_TRUE(fila(w, "f.txt"));
        EXPECT_EQ(fila(w, "f.txt")->text(1), "9");
        EXPECT_EQ(fila(w, "f.txt")->text(3).size(), 27);   // nine flags of three characters

        w.lv->setCurrentItem(fila(w, "f.txt"));
        op.pushText(dir + "/bajado.txt");
        w.cmdDownload->click();
        EXPECT_TRUE(op.messages().back().startsWith("Bajada completada en "));
        EXPECT_EQ(lee(dir + "/bajado.txt"), "contenido");

        w.lv->setCurrentItem(fila(w, "f.txt"));
        op.pushText(QString("g.txt"));
        w.cmdRename->click();
        EXPECT_EQ(op.messages().back(), "Se ha renombrado al archivo correctamente");
        EXPECT_TRUE(QFile::exists(srv.raiz() + "/sub/g.txt"));
        w.grab().save(qEnvironmentVariable("ARTICULOS_PNG_DIR", dir) + "/60-frmmainftp.png");

        w.lv->setCurrentItem(fila(w, "g.txt"));
        op.pushAnswer(Msg::Yes);
        w.cmdDelete->click();
        EXPECT_EQ(op.messages().back(), "El Archivo g.txt fue eliminado correctamente.");
        EXPECT_FALSE(QFile::exists(srv.raiz() + "/sub/g.txt"));

        // ".." selected: delete does nothing; a double click goes up.
        const size_t n = op.prompts().size();
        w.lv->setCurrentItem(fila(w, ".."));
        w.cmdDelete->click();
        EXPECT_EQ(op.prompts().size(), n);
        w.lv_DblClick();
        EXPECT_EQ(w.TxtDir->text(), "/");
        w.lv->setCurrentItem(fila(w, "sub"));
        op.pushAnswer(Msg::Yes);
        w.cmdDelete->click();
        EXPECT_EQ(op.messages().back(), "El directorio sub fue eliminado correctamente");
        EXPECT_FALSE(QDir(srv.raiz() + "/sub").exists());
    }
    FrmMainFTP::GrabaAjuste("Server", antes[0]);
    FrmMainFTP::GrabaAjuste("User", antes[1]);
    FrmMainFTP::GrabaAjuste("Password", antes[2]);
    op.clear();
}

// The operator downloads from a server that stalls and cancels from the
// progress window; the window is usable again at once.
// Enter in a box of the FTP window presses no button: "Conectar" (the
// first button) only answers its own click.
TEST(VentanaFtp, EnterInABoxPressesNoButton)
{
    testsupport::op().clear();
    FrmMainFTP w;
    w.show();
    for (QLineEdit* caja : {w.txtServer, w.txtUser, w.txtPassword, w.TxtProxy}) {
        caja->setFocus();
        QTest::keyClicks(caja, QStringLiteral("x"));
        QTest::keyClick(caja, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_EQ(w.windowTitle(), "No Conectado.");
    EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().messages()[0].toStdString();
    for (QPushButton* b : w.findChildren<QPushButton*>())
        EXPECT_FALSE(b->autoDefault() || b->isDefault()) << b->text().toStdString();
}

TEST(VentanaFtp, AStalledDownloadIsCancelledFromTheProgressWindow)
{
    ServidorFtp srv(kUsuario, kClave, ServidorFtp::Conducta::DescargaDetenida);
    FTP_SERVER_OR_SKIP(srv);
    escribe(srv.raiz() + "/d.bin", QByteArray(1000, 'x'));
    auto& op = testsupport::op();
    op.clear();
    FrmMainFTP w;
    w.Puerto = srv.puerto();
    w.show();
    for (QLineEdit* t : {w.txtServer, w.txtUser, w.txtPassword})
        t->clear();
    QTest::keyClicks(w.txtServer, "127.0.0.1");
    QTest::keyClicks(w.txtUser, kUsuario);
    QTest::keyClicks(w.txtPassword, kClave);
    QTest::mouseClick(w.cmdConnect, Qt::LeftButton);
    QTreeWidgetItem* d = fila(w, "d.bin");
    ASSERT_TRUE(d) << (op.messages().empty() ? std::string() : op.messages().back().toStdString());
    QTest::mouseClick(w.lv->viewport(), Qt::LeftButton, {}, w.lv->visualItemRect(d).center());
    ASSERT_EQ(w.lv->currentItem(), d);

    const QString dir = testsupport::scratchDir("ventanaftp_detenida");
    op.pushText(dir + "/d.bin");
    FrmMsg* progreso = FrmMsg::Instancia();
    QTimer operador;
    QObject::connect(&operador, &QTimer::timeout, [&] {
        if (progreso->isVisible() && progreso->cmdCancelar->isVisible() && progreso->cmdCancelar->isEnabled()) {
            progreso->grab().save(testsupport::capturaPath(QStringLiteral("issue81-progreso-cancelar.png")));
            QTest::mouseClick(progreso->cmdCancelar, Qt::LeftButton);
        }
    });
    operador.start(100);
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(w.cmdDownload, Qt::LeftButton);
    operador.stop();
    EXPECT_LT(t.elapsed(), 15000);
    ASSERT_FALSE(op.messages().empty());
    EXPECT_EQ(op.messages().back(), "Transferencia cancelada por el operador: no se descargo el archivo d.bin.");
    EXPECT_FALSE(progreso->isVisible());
    EXPECT_FALSE(QFile::exists(dir + "/d.bin"));
    EXPECT_TRUE(fila(w, "d.bin"));   // the list was read again after it
    op.clear();
}

// The operator uploads a large file to a slow server from the FTP window
// the program opens without a job: the bar follows what the server has
// taken (never what is only handed to the network), "Cancelar" removes the
// part that arrived and the message says so; a refresh that cannot read
// the folder says so too.
TEST(VentanaFtp, ASlowUploadsBarFollowsTheServerAndACancelLeavesNoPart)
{
    ServidorFtp srv(kUsuario, kClave, ServidorFtp::Conducta::Lenta);
    FTP_SERVER_OR_SKIP(srv);
    const QString dir = testsupport::scratchDir("ventanaftp_lenta");
    const qint64 total = 4 * 1024 * 1024;   // some 16 seconds at 256 KB a second
    escribe(dir + "/grande.bin", QByteArray(total, 'x'));
    auto& op = testsupport::op();
    op.clear();
    FrmMainFTP* w = ventanaConectada(srv);
    ASSERT_TRUE(w);

    const QString enServidor = srv.raiz() + "/grande.bin";
    FrmMsg* progreso = FrmMsg::Instancia();
    qint64 adelanto = 0, barraAlCancelar = -1, llegadoAlCancelar = -1;
    int muestras = 0;
    QTimer operador;
    QObject::connect(&operador, &QTimer::timeout, [&] {
        const qint64 llegado = ::llegado(srv.raiz(), "grande.bin");
        if (w->pb->maximum() == total && w->pb->value() > 0) {
            ++muestras;
            adelanto = std::max<qint64>(adelanto, w->pb->value() - llegado);
        }
        // a fifth of the file has arrived: the operator cancels
        if (llegado >= total / 5 && barraAlCancelar < 0 && progreso->isVisible() && progreso->cmdCancelar->isEnabled()) {
            barraAlCancelar = w->pb->value();
            llegadoAlCancelar = llegado;
            QTest::mouseClick(progreso->cmdCancelar, Qt::LeftButton);
        }
    });
    operador.start(50);
    op.pushText(dir + "/grande.bin");
    QElapsedTimer duracion;
    duracion.start();
    QTest::mouseClick(w->cmdUpload, Qt::LeftButton);
    const qint64 msVentana = duracion.elapsed();
    operador.stop();
    ASSERT_GE(barraAlCancelar, 0) << "never cancelled";
    EXPECT_GT(muestras, 5);
    // What the server's network buffers hold is all the bar may be ahead by.
    EXPECT_LT(adelanto, 512 * 1024) << adelanto;
    EXPECT_LT(barraAlCancelar, total / 2) << barraAlCancelar << " with " << llegadoAlCancelar << " on the server";
    ASSERT_FALSE(op.messages().empty());
    EXPECT_EQ(op.messages().back(),
              "Transferencia cancelada por el operador: se borro del servidor el archivo incompleto grande.bin.");
    EXPECT_FALSE(QFile::exists(enServidor));
    EXPECT_TRUE(fila(*w, ".."));
    EXPECT_FALSE(fila(*w, "grande.bin"));

    // A folder gone behind the window's back: the refresh says so.
    ASSERT_TRUE(QDir().mkpath(srv.raiz() + "/sub"));
    QTest::mouseClick(w->cmdRefresh, Qt::LeftButton);
    QTreeWidgetItem* sub = fila(*w, "sub");
    ASSERT_TRUE(sub);
    const QPoint centro = w->lv->visualItemRect(sub).center();
    QTest::mouseClick(w->lv->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(w->lv->viewport(), Qt::LeftButton, {}, centro);
    ASSERT_EQ(w->TxtDir->text(), "/sub");
    ASSERT_TRUE(QDir(srv.raiz() + "/sub").removeRecursively());
    op.clear();
    QTest::mouseClick(w->cmdRefresh, Qt::LeftButton);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_TRUE(op.messages()[0].startsWith("No se pudo leer la carpeta /sub: ")) << op.messages()[0].toStdString();
    EXPECT_EQ(w->lv->topLevelItemCount(), 1);   // ".." to go back up
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    op.clear();
}

// How a bar followed an upload: sampled every few milliseconds against the
// bytes the server's folder holds.  A throttled server takes its data in
// bursts, so the bar's delay is measured against what the server held
// a second before.
struct MuestrasBarra {
    qint64 adelanto = std::numeric_limits<qint64>::min();   // the most the bar was ahead of the server
    qint64 atraso = 0;   // the most it was behind what the server held a second before
    int muestras = 0;
    bool aMitad = false;   // seen between a quarter and three quarters
    QElapsedTimer reloj;
    std::vector<std::pair<qint64, qint64>> llegados;   // (ms, bytes on the server)

    void toma(const QProgressBar& pb, qint64 total, const QString& carpeta)
    {
        const qint64 llegado = ::llegado(carpeta, "grande.bin");
        if (pb.maximum() != total || llegado <= 0 || llegado >= total)
            return;
        if (!reloj.isValid())
            reloj.start();
        const qint64 ahora = reloj.elapsed();
        llegados.emplace_back(ahora, llegado);
        ++muestras;
        adelanto = std::max<qint64>(adelanto, pb.value() - llegado);
        for (auto it = llegados.rbegin(); it != llegados.rend(); ++it)
            if (it->first <= ahora - 1000) {
                atraso = std::max<qint64>(atraso, it->second - pb.value());
                break;
            }
        aMitad = aMitad || (pb.value() >= total / 4 && pb.value() <= total * 3 / 4);
    }
};

// A server whose system takes in megabytes before the server has read
// them: the bar of the FTP window (the program opened without a job) and
// the batch job's notification window show no more than the server holds
// at every moment, follow it, and are full only with its last answer.
TEST(VentanaFtp, TheBarsFollowWhatTheServerHoldsNotWhatItsSystemAcknowledged)
{
    ServidorFtp srv(kUsuario, kClave, ServidorFtp::Conducta::Tragona);
    FTP_SERVER_OR_SKIP(srv);
    const QString dir = testsupport::scratchDir("ventanaftp_tragona");
    const qint64 total = 3 * 1024 * 1024;   // some 3 seconds at 1 MB a second
    QByteArray datos(total, '\0');
    for (qint64 i = 0; i < total; ++i)
        datos[i] = char(i * 7 % 251);
    escribe(dir + "/grande.bin", datos);
    auto& op = testsupport::op();
    op.clear();

    // The window, as the operator opens and uses it: its first upload.
    FrmMainFTP* w = ventanaConectada(srv);
    ASSERT_TRUE(w);
    MuestrasBarra ventana;
    QTimer operador;
    QObject::connect(&operador, &QTimer::timeout, [&] { ventana.toma(*w->pb, total, srv.raiz()); });
    operador.start(10);
    op.pushText(dir + "/grande.bin");
    QElapsedTimer duracion;
    duracion.start();
    QTest::mouseClick(w->cmdUpload, Qt::LeftButton);
    const qint64 msVentana = duracion.elapsed();
    operador.stop();
    ASSERT_FALSE(op.messages().empty());
    EXPECT_TRUE(op.messages().back().startsWith("Subida de archivos completa en ")) << op.messages().back().toStdString();
    EXPECT_EQ(lee(srv.raiz() + "/grande.bin"), datos);
    EXPECT_EQ(w->pb->value(), total);
    EXPECT_GT(ventana.muestras, 20);
    EXPECT_LE(ventana.adelanto, total / 50) << "the bar ran ahead of the server by " << ventana.adelanto;
    EXPECT_LE(ventana.atraso, total / 10) << ventana.atraso;
    EXPECT_TRUE(ventana.aMitad);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    op.clear();

    // The batch job (articulos-ftp with a job string): its notification
    // window's bar.
    MuestrasBarra trabajo;
    QTimer observador;
    QObject::connect(&observador, &QTimer::timeout, [&] {
        if (FrmNotificacionRecepcioon::Existe())
            trabajo.toma(*FrmNotificacionRecepcioon::Instancia()->pb, total, srv.raiz() + "/trabajo");
    });
    observador.start(10);
    duracion.restart();
    const ProgramaFTP::Salida s = ProgramaFTP::Ejecuta(
        {"DOWNLOAD=NO;SERVER=127.0.0.1;USUARIO=" + kUsuario + ";PASSWORD=" + kClave + ";PUERTO="
             + QString::number(srv.puerto()) + ";ARCHIVO=grande.bin;DIRWEB=trabajo;DIRDESTINO=" + dir + "/;",
         dir + "/"});
    const qint64 msTrabajo = duracion.elapsed();
    observador.stop();
    EXPECT_EQ(s.codigo, 0) << s.resumen.toStdString();
    EXPECT_EQ(lee(srv.raiz() + "/trabajo/grande.bin"), datos);
    EXPECT_GT(trabajo.muestras, 20);
    EXPECT_LE(trabajo.adelanto, total / 50) << "the bar ran ahead of the server by " << trabajo.adelanto;
    EXPECT_LE(trabajo.atraso, total / 10) << trabajo.atraso;
    EXPECT_TRUE(trabajo.aMitad);
    // A few questions a second, each upload's on one second login.
    const QStringList ordenes = srv.ordenes();
    for (const auto& [stor, ms] : {std::pair{QStringLiteral("STOR /\\.grande\\.bin\\..*"), msVentana},
                                   std::pair{QStringLiteral("STOR /trabajo/\\.grande\\.bin\\..*"), msTrabajo}}) {
        const QStringList durante =
            ordenes.mid(ordenes.indexOf(QRegularExpression(stor))).join('|').section("|QUIT", 0, 0).split('|');
        const qsizetype preguntas = durante.filter(QRegularExpression("^SIZE ")).size();
        EXPECT_EQ(durante.filter(QRegularExpression("^USER ")).size(), 1) << durante.join('|').toStdString();
        EXPECT_GE(preguntas, 5) << durante.join('|').toStdString();
        EXPECT_LE(preguntas, 6 * ms / 1000 + 2) << ms << " ms: " << durante.join('|').toStdString();
    }
    EXPECT_TRUE(op.messages().empty());
    op.clear();
}

// A server that refuses SIZE or a second login: the upload goes as before,
// whole, and its bar is full at the end; the server is not asked again.
TEST(VentanaFtp, AServerThatCannotBeAskedStillTakesTheUpload)
{
    const struct {
        const char* caso;
        ServidorFtp::Conducta conducta;
        int logins, tamanos;
    } casos[] = {
        {"sin SIZE", ServidorFtp::Conducta::TragonaSinSize, 2, 1},
        {"una sesion", ServidorFtp::Conducta::TragonaUnaSesion, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorFtp srv(kUsuario, kClave, c.conducta);
        FTP_SERVER_OR_SKIP(srv);
        const QString dir = testsupport::scratchDir("ventanaftp_sinsonda");
        const QByteArray datos(1024 * 1024, 'z');
        escribe(dir + "/uno.bin", datos);
        auto& op = testsupport::op();
        op.clear();
        FrmMainFTP* w = ventanaConectada(srv);
        ASSERT_TRUE(w);
        for (int vez = 0; vez < 2; ++vez) {
            op.pushText(dir + "/uno.bin");
            QTest::mouseClick(w->cmdUpload, Qt::LeftButton);
            ASSERT_FALSE(op.messages().empty());
            EXPECT_TRUE(op.messages().back().startsWith("Subida de archivos completa en "))
                << op.messages().back().toStdString();
            EXPECT_EQ(lee(srv.raiz() + "/uno.bin"), datos);
            EXPECT_EQ(w->pb->value(), datos.size());
        }
        const QStringList ordenes = srv.ordenes();
        EXPECT_EQ(ordenes.filter(QRegularExpression("^USER ")).size(), c.logins) << ordenes.join('|').toStdString();
        EXPECT_EQ(ordenes.filter(QRegularExpression("^SIZE ")).size(), c.tamanos) << ordenes.join('|').toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        op.clear();
    }
}

// A job whose upload stalls: "Cancelar" in the progress window ends the
// whole job; the next file is not tried, nothing is retried, and the job
// says that the part on the server was deleted.
TEST(TrabajoFtp, CancellingAStalledUploadEndsTheJob)
{
    ServidorFtp srv(kUsuario, kClave, ServidorFtp::Conducta::SubidaDetenida);
    FTP_SERVER_OR_SKIP(srv);
    const QString local = testsupport::scratchDir("trabajo_detenido") + "/";
    escribe(local + "a.jpg", "AAA");
    escribe(local + "b.jpg", "BBB");
    escribe(local + "ComandosI.txt", "a.jpg\r\nb.jpg\r\n");
    FrmMsg* progreso = FrmMsg::Instancia();
    int clics = 0;
    QTimer operador;
    QObject::connect(&operador, &QTimer::timeout, [&] {
        // the operator cancels once the upload has stalled, not while the
        // job is still logging in
        if (progreso->isVisible() && progreso->cmdCancelar->isVisible() && progreso->cmdCancelar->isEnabled()
            && !srv.ordenes().filter("STOR").isEmpty()) {
            ++clics;
            QTest::mouseClick(progreso->cmdCancelar, Qt::LeftButton);
        }
    });
    operador.start(100);
    QStringList infos;
    SWFTPc::observador() = [&](const QString&, const QString&, const QString& i) { infos << i; };
    QElapsedTimer t;
    t.start();
    // (as articulos-ftp runs it: the line it prints and its status)
    const ProgramaFTP::Salida s = ProgramaFTP::Ejecuta(
        {"DOWNLOAD=NO;SERVER=127.0.0.1;USUARIO=" + kUsuario + ";PASSWORD=" + kClave + ";PUERTO="
             + QString::number(srv.puerto()) + ";ARCHIVO=ComandosI.txt;DIRWEB=w;DIRDESTINO=" + local + ";",
         local});
    operador.stop();
    SWFTPc::observador() = {};
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(s.codigo, 1);
    // what became of the part that had arrived: deleted, or never kept
    const QString cancelada = "Transferidos: 0. Fallidos: 1. Transferencia cancelada por el operador: ";
    EXPECT_TRUE(s.resumen == cancelada + "se borro del servidor el archivo incompleto a.jpg."
                || s.resumen == cancelada + "el archivo a.jpg no quedo en el servidor.")
        << s.resumen.toStdString();
    EXPECT_TRUE(QDir(srv.raiz() + "/w").entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(infos, (QStringList{"Subiendo a.jpg", "** CANCELADO  a.jpg"}));
    EXPECT_EQ(srv.ordenes().filter("STOR").size(), 1);
    EXPECT_TRUE(testsupport::op().messages().empty());
}

}  // namespace

namespace {

// Esc in the FTP window while an upload runs (the keyboard in the window,
// the progress window beside it): the window asks, No by default; Yes
// ends the upload as "Cancelar" does, the part that arrived is deleted and
// the message says so, and the window (and the program) stay.  Closing the
// window during an upload asks the same, and closes it once the upload has
// ended.  The server never holds the file under its own name before it is
// whole.
TEST(VentanaFtp, EscOrClosingDuringAnUploadCancelsItAsCancelarDoes)
{
    ServidorFtp srv(kUsuario, kClave, ServidorFtp::Conducta::Lenta);
    FTP_SERVER_OR_SKIP(srv);
    const QString dir = testsupport::scratchDir("ventanaftp_esc");
    const qint64 total = 2 * 1024 * 1024;
    escribe(dir + "/grande.bin", QByteArray(total, 'e'));
    auto& op = testsupport::op();
    op.clear();
    FrmMainFTP* w = ventanaConectada(srv);
    ASSERT_TRUE(w) << (op.messages().empty() ? std::string() : op.messages().back().toStdString());
    QPointer<FrmMainFTP> guarda = w;

    for (const bool conEsc : {true, false}) {
        SCOPED_TRACE(conEsc ? "Esc" : "closing the window");
        op.clear();
        bool conSuNombre = false;   // the real name seen before the end
        int pedidos = 0;
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, [&] {
            conSuNombre = conSuNombre || QFileInfo::exists(srv.raiz() + "/grande.bin");
            if (pedidos > 0 || llegado(srv.raiz(), "grande.bin") < total / 4)
                return;
            ++pedidos;
            if (conEsc) {
                // First No (Enter on the question: its default button), then Yes.
                op.pushEnter();
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
                EXPECT_TRUE(w->ftp().EnCurso());
                op.pushAnswer(Msg::Yes);
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
            } else {
                op.pushAnswer(Msg::Yes);
                w->close();
            }
        });
        operador.start(50);
        op.pushText(dir + "/grande.bin");
        QTest::mouseClick(w->cmdUpload, Qt::LeftButton);
        operador.stop();
        ASSERT_EQ(pedidos, 1) << "never asked";
        ASSERT_TRUE(guarda);
        EXPECT_FALSE(conSuNombre);
        const auto& pr = op.prompts();
        const QString pregunta = "Hay una transferencia en curso. ¿Desea cancelarla?";
        ASSERT_GE(pr.size(), 3u);
        EXPECT_EQ(pr[1].text, pregunta);
        EXPECT_EQ(pr[1].defaultAnswer(), Msg::No);
        if (conEsc)
            EXPECT_EQ(pr[2].text, pregunta);
        EXPECT_EQ(op.messages().back(),
                  "Transferencia cancelada por el operador: se borro del servidor el archivo incompleto grande.bin.");
        EXPECT_EQ(contenido(srv.raiz()), QStringList());
        if (conEsc) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(FrmMainFTP::Abierta(), w);
        } else {
            QElapsedTimer t;
            t.start();
            while (guarda && t.elapsed() < 5000) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            EXPECT_FALSE(guarda);
            EXPECT_FALSE(FrmMainFTP::Abierta());
        }
    }
    op.clear();
}

// Esc in the FTP window with boxes typed and not kept: a question with No
// as its default, and the boxes stay; Yes closes.  With nothing typed Esc
// closes it as before.
TEST(VentanaFtp, EscAsksBeforeTypedSettingsAreDropped)
{
    auto& op = testsupport::op();
    op.clear();
    ASSERT_TRUE(ProgramaFTP::Ejecuta({}).ventana);
    QPointer<FrmMainFTP> w = FrmMainFTP::Abierta();
    ASSERT_TRUE(w);
    const QString servidor = w->txtServer->text(), usuario = w->txtUser->text();
    w->txtServer->setFocus();
    QTest::keyClicks(w->txtServer, "ftp.ejemplo.com");
    w->txtUser->setFocus();
    QTest::keyClicks(w->txtUser, "tienda");
    op.pushEnter();
    QTest::keyClick(w->txtUser, Qt::Key_Escape);
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].text, "Se perderan los datos de conexion escritos. ¿Desea cerrar la ventana?");
    EXPECT_EQ(op.prompts()[0].defaultAnswer(), Msg::No);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtServer->text(), servidor + "ftp.ejemplo.com");
    EXPECT_EQ(w->txtUser->text(), usuario + "tienda");
    EXPECT_EQ(w->focusWidget(), w->txtUser);

    op.pushAnswer(Msg::Yes);
    QTest::keyClick(w->txtUser, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);

    op.clear();
    ASSERT_TRUE(ProgramaFTP::Ejecuta({}).ventana);
    w = FrmMainFTP::Abierta();
    ASSERT_TRUE(w);
    QTest::keyClick(w->txtServer, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(op.prompts().empty());
}

// A line break or another control character in any value that goes into an
// FTP command is refused before anything is sent: in the job string (the
// program says which key and ends with 1), in the FTP window's boxes, and
// in the client itself.  An unknown DOWNLOAD and a name longer than a file
// name can be are refused the same way, in one line.
TEST_F(JobFtp, ValuesThatCannotGoToTheServerAreRefusedBeforeAnythingIsSent)
{
    FTP_SERVER_OR_SKIP(*srv);
    QDir().mkpath(srv->raiz() + "/prueba");
    escribe(srv->raiz() + "/prueba/ok.jpg", "OK");
    escribe(local + "a.jpg", "AAA");
    const auto programa = [](const QString& job, QString* salida) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ARTICULOS_HOME", testsupport::stationDir());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(ARTICULOS_FTP_PATH, {job});
        if (!p.waitForFinished(60000))
            return -1;
        *salida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    const QString bien = params("a.jpg", "prueba");
    const struct {
        QString de, a, clave;
    } casos[] = {
        {";USUARIO=" + kUsuario + ";", ";USUARIO=" + kUsuario + "\r\nPASS " + kClave + "\r\nDELE prueba/ok.jpg;",
         "USUARIO"},
        {";PASSWORD=" + kClave + ";", ";PASSWORD=" + kClave + "\r\nDELE prueba/ok.jpg;", "PASSWORD"},
        {";ARCHIVO=a.jpg;", ";ARCHIVO=a.jpg\r\nDELE prueba/ok.jpg;", "ARCHIVO"},
        {";DIRWEB=prueba;", ";DIRWEB=prueba\r\n;", "DIRWEB"},
        {";DIRWEB=prueba;", ";DIRWEB=prueba\nx;", "DIRWEB"},
        {";DIRWEB=prueba;", ";DIRWEB=prue\tba;", "DIRWEB"},
        {"SERVER=127.0.0.1;", "SERVER=127.0.0.1\r\n;", "SERVER"},
        {";USUARIO=" + kUsuario + ";", ";USUARIO=" + kUsuario + QChar(0x85) + ";", "USUARIO"},
        {";DIRDESTINO=", ";PROXY=127.0.0.1\r\nX: y;DIRDESTINO=", "PROXY"},
        {"DOWNLOAD=NO;", "DOWNLOAD=quizas;", "DOWNLOAD"},
        {";ARCHIVO=a.jpg;", ";ARCHIVO=" + QString(100000, 'a') + ";", "ARCHIVO"},
    };
    for (const auto& c : casos) {
        QString job = bien;
        job.replace(c.de, c.a);
        ASSERT_NE(job, bien);
        SCOPED_TRACE(job.left(120).toStdString());
        QString salida;
        EXPECT_EQ(programa(job, &salida), 1);
        const QStringList lineas = salida.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^(?!QStandardPaths)"));
        if (lineas.size() != 1) {
            ADD_FAILURE() << "not one line: " << salida.left(500).toStdString();
            continue;
        }
        EXPECT_TRUE(lineas[0].startsWith("El valor de " + c.clave + " ")) << lineas[0].toStdString();
        EXPECT_TRUE(lineas[0].endsWith("no se envio nada.")) << lineas[0].toStdString();
        EXPECT_EQ(srv->ordenes(), QStringList());
    }
    EXPECT_EQ(lee(srv->raiz() + "/prueba/ok.jpg"), "OK");
    EXPECT_EQ(contenido(srv->raiz()), QStringList{"prueba"});

    // The writers of the string refuse them too, naming the key.
    QString error;
    EXPECT_EQ(ParametrosFTP::ArmaSubida("h", "u\r\nDELE x", "p", "d/", "/l/", &error), std::nullopt);
    EXPECT_TRUE(error.startsWith("El valor de USUARIO contiene un salto de linea")) << error.toStdString();

    // The client: a login or a name holding one never reaches the server.
    cFTP f;
    EXPECT_FALSE(f.OpenConnection("127.0.0.1", kUsuario + "\r\nDELE prueba/ok.jpg", kClave, srv->puerto()));
    EXPECT_TRUE(f.ValorRechazado());
    EXPECT_EQ(srv->ordenes(), QStringList());
    ASSERT_TRUE(f.OpenConnection("127.0.0.1", kUsuario, kClave, srv->puerto())) << f.GetLastErrorMessage().toStdString();
    const qsizetype antes = srv->ordenes().size();
    QString l = local + "a.jpg", r = "a.jpg\r\nDELE prueba/ok.jpg";
    EXPECT_FALSE(f.FTPUploadFile(l, r));
    EXPECT_TRUE(f.ValorRechazado());
    EXPECT_TRUE(f.GetLastErrorMessage().endsWith("El nombre contiene un salto de linea u otro caracter de control, que "
                                                 "no puede ir en una orden FTP: no se envio nada."))
        << f.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(f.RenameFTPFile("prueba/ok.jpg", "x\nDELE prueba/ok.jpg"));
    EXPECT_FALSE(f.SetFTPDirectory("prueba\r\nDELE ok.jpg"));
    EXPECT_EQ(srv->ordenes().size(), antes);
    f.CloseConnection();
    EXPECT_EQ(lee(srv->raiz() + "/prueba/ok.jpg"), "OK");

    // The window: a user pasted with its line breaks.
    auto& op = testsupport::op();
    op.clear();
    ASSERT_TRUE(ProgramaFTP::Ejecuta({}).ventana);
    QPointer<FrmMainFTP> w = FrmMainFTP::Abierta();
    ASSERT_TRUE(w);
    w->Puerto = srv->puerto();
    for (QLineEdit* t : {w->txtServer, w->txtUser, w->txtPassword})
        t->clear();
    QTest::keyClicks(w->txtServer, "127.0.0.1");
    QTest::keyClicks(w->txtPassword, kClave);
    QApplication::clipboard()->setText(kUsuario + "\r\nPASS " + kClave + "\r\nDELE prueba/ok.jpg");
    w->txtUser->setFocus();
    QTest::keyClick(w->txtUser, Qt::Key_V, Qt::ControlModifier);
    const qsizetype previas = srv->ordenes().size();
    QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
    EXPECT_EQ(srv->ordenes().size(), previas) << w->txtUser->text().toStdString();
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_TRUE(op.messages()[0].startsWith("El usuario contiene un salto de linea")) << op.messages()[0].toStdString();
    EXPECT_EQ(lee(srv->raiz() + "/prueba/ok.jpg"), "OK");
    op.pushAnswer(Msg::Yes);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    op.clear();
}

// A DIRWEB the server will not enter sends nothing: before, the files went
// to the root folder and the job ended as a success.
TEST_F(JobFtp, ARemoteFolderThatCannotBeEnteredSendsNothing)
{
    FTP_SERVER_OR_SKIP(*srv);
    escribe(srv->raiz() + "/ocupado", "un archivo, no una carpeta");
    escribe(local + "a.jpg", "AAA");
    bool falla = false;
    const SWFTPc::ResultadoFTP r = corre(params("a.jpg", "ocupado"), falla);
    EXPECT_EQ(r.movidos, 0);
    EXPECT_TRUE(r.motivo.startsWith("No se pudo entrar en la carpeta /ocupado del servidor FTP (DIRWEB): "))
        << r.motivo.toStdString();
    EXPECT_EQ(contenido(srv->raiz()), QStringList{"ocupado"});
    EXPECT_TRUE(srv->ordenes().filter("STOR").isEmpty());
}

// articulos-ftp after an error box answered Abort or Ignore: the exit
// status is 1 and the line says what happened, never a bare count of
// nothing or a connection that did not fail.
TEST_F(JobFtp, TheProgramTellsAJobAbortedOrLetPastAfterAnError)
{
    FTP_SERVER_OR_SKIP(*srv);
    escribe(local + "a.jpg", "AAA");
    const QString sinPadre = testsupport::scratchDir("jobftp") + "/no/hay/";
    QDir(testsupport::scratchDir("jobftp") + "/no").removeRecursively();
    const struct {
        const char* caso;
        QString job;
        int respuesta;
        QString resumen;
    } casos[] = {
        {"commands file missing, Abort", params("ComandosI.txt", "c"), Msg::Abort,
         "Trabajo FTP anulado: El archivo " + local + "ComandosI.txt no existe o no es un archivo comun."},
        {"commands file missing, Ignore", params("ComandosI.txt", "c"), Msg::Ignore,
         "Transferidos: 0. Fallidos: 0. Error pasado por alto: El archivo " + local
             + "ComandosI.txt no existe o no es un archivo comun."},
        {"local folder without its parent, Abort", params("a.jpg", "d").replace(local, sinPadre), Msg::Abort,
         "Trabajo FTP anulado: No se pudo crear la carpeta " + sinPadre},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto& op = testsupport::op();
        op.clear();
        op.pushAnswer(c.respuesta);
        const ProgramaFTP::Salida s = ProgramaFTP::Ejecuta({c.job, local});
        EXPECT_EQ(op.messages().size(), 1u);
        EXPECT_EQ(s.codigo, 1);
        EXPECT_EQ(s.resumen.toStdString(), c.resumen.toStdString());
        EXPECT_TRUE(srv->ordenes().filter("STOR").isEmpty());
    }
    EXPECT_FALSE(QDir(sinPadre).exists());
}

// An upload goes under a temporary name and takes its own once whole: a
// job killed in the middle leaves no part under the file's name, and one
// that ends leaves only the file.
TEST_F(JobFtp, AnUploadTakesItsNameOnlyWhenWholeEvenWhenTheProgramIsKilled)
{
    ServidorFtp lento(kUsuario, kClave, ServidorFtp::Conducta::Lenta);
    FTP_SERVER_OR_SKIP(lento);
    const QByteArray datos(2 * 1024 * 1024, 'k');
    escribe(local + "k.bin", datos);
    const QString job = "DOWNLOAD=NO;SERVER=127.0.0.1;USUARIO=" + kUsuario + ";PASSWORD=" + kClave + ";PUERTO="
                      + QString::number(lento.puerto()) + ";ARCHIVO=k.bin;DIRWEB=m;DIRDESTINO=" + local + ";";
    ASSERT_TRUE(QDir().mkpath(lento.raiz() + "/m"));
    escribe(lento.raiz() + "/m/k.bin", "the old one");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ARTICULOS_HOME", testsupport::stationDir());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(ARTICULOS_FTP_PATH, {job});
    ASSERT_TRUE(p.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    // a quarter of it on the server: the program is killed
    for (;;) {
        const QFileInfoList l = QDir(lento.raiz() + "/m").entryInfoList({".k.bin.*.part"}, QDir::Files | QDir::Hidden);
        if ((!l.isEmpty() && l.first().size() > datos.size() / 4) || t.elapsed() > 30000)
            break;
        QThread::msleep(50);
    }
    EXPECT_EQ(lee(lento.raiz() + "/m/k.bin"), "the old one");
    p.kill();
    p.waitForFinished(10000);
    QThread::msleep(300);
    EXPECT_EQ(lee(lento.raiz() + "/m/k.bin"), "the old one");
    EXPECT_EQ(contenido(lento.raiz() + "/m").filter(QRegularExpression("^\\.k\\.bin\\.[0-9a-f]{6}\\.part$")).size(), 1)
        << contenido(lento.raiz() + "/m").join(' ').toStdString();

    // A whole run: the file under its name, the old one replaced, no part left.
    for (const QString& n : contenido(lento.raiz() + "/m"))
        if (n.endsWith(".part"))
            QFile::remove(lento.raiz() + "/m/" + n);
    bool falla = false;
    QString carpeta = local;
    const SWFTPc::ResultadoFTP r = SWFTPc::ProcesaFTP(job, falla, carpeta);
    EXPECT_EQ(r.movidos, 1);
    EXPECT_EQ(lee(lento.raiz() + "/m/k.bin"), datos);
    EXPECT_EQ(contenido(lento.raiz() + "/m"), QStringList{"k.bin"});
    const QStringList ordenes = lento.ordenes();
    const QStringList stor = ordenes.filter(QRegularExpression("^STOR "));
    ASSERT_EQ(stor.size(), 2);
    const QString temporal = stor.last().mid(5);
    EXPECT_TRUE(QRegularExpression("^/m/\\.k\\.bin\\.[0-9a-f]{6}\\.part$").match(temporal).hasMatch())
        << temporal.toStdString();
    EXPECT_EQ(ordenes.mid(ordenes.lastIndexOf(stor.last()) + 1).filter(QRegularExpression("^RN")),
              (QStringList{"RNFR " + temporal, "RNTO /m/k.bin"}));
}

}  // namespace
