// The web-shop picture upload on a local database and a loopback FTP
// server: the settings it needs, the commands file it writes, the busy
// notice's lines and its cancel button.

#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

#include "../replication/replica_util.h"
#include "core/modglobal_archivos.h"
#include "media/modimagenesac.h"
#include "media/procesaftp.h"
#include "platform/archivoini.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "servidorftp.h"
#include "ui/dll_display.h"

namespace {

using namespace repltest;
using testsupport::ServidorFtp;

// Kept in the backslash form that the setting stores; SetUp turns the same value into a local
// path, so the upload and the test's own files meet in one folder.
const QString kCarpeta = QStringLiteral("Imagenes\\PruebaWeb\\");

// Each test gets its own loopback server, an emptied picture folder and settings that point at
// both. The helpers then compare three places: the local pictures, the commands file and the
// server's disk.
class SubirWeb : public Grupo {
protected:
    void SetUp() override
    {
        Grupo::SetUp();
        ASSERT_FALSE(local.nombre.isEmpty());
        srv = std::make_unique<ServidorFtp>("shop", "clave-web");
        ini("Servidor", "127.0.0.1");
        ini("Usuario", "shop");
        ini("Clave", Utilidades::Codifica("clave-web"));
        // The port comes from the running server, so the server has to be created before the
        // settings are written.
        ini("Puerto", QString::number(srv->puerto()));
        cfg("RutaImagenes", kCarpeta);
        cfg("FTP_CODIGOCTA", "cta9");
        // Values written with cfg count only after this reload, so a test that changes one calls
        // it again before uploading.
        ModGlobal::InicializaCacheCfg();
        carpeta = Utilidades::AgregaBarra(Utilidades::RutaLocal(ModGlobal::RutaCompleta(kCarpeta)));
        QDir(carpeta).removeRecursively();
        QDir().mkpath(carpeta);
        comandos = Utilidades::AgregaBarra(Sistema::CarpetaPrograma()) + "ComandosI.txt";
    }
    void TearDown() override
    {
        // The observer outlives the test, and a lambda left in it would refer to locals that are
        // gone.
        SWFTPc::observador() = {};
        for (const char* k : {"Servidor", "Usuario", "Clave", "Puerto"})
            ini(k, "");
        QDir(carpeta).removeRecursively();
        Grupo::TearDown();
    }
    static void ini(const QString& clave, const QString& v) { ArchivoIni().GrabaIni("Kestrum.INI", "TiendaWeb", clave, v); }
    // The content carries the name (5.jpg holds "JPG 5.jpg"), so a picture stored under the wrong
    // name shows up. A failed ASSERT here leaves only this helper, not the calling test.
    void foto(const QString& nombre)
    {
        QFile f(carpeta + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("JPG " + nombre.toUtf8());
    }
    // Looks on the server's disk under the fixed account cta9. The "<falta>" marker tells a
    // missing file from an empty one.
    QByteArray enTienda(const QString& nombre) const
    {
        QFile f(srv->raiz() + "/cta9/public_html/ac/public/assets/images/" + nombre);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
    }
    // Opened without the Text flag, so the CR LF line ends reach the comparison unchanged.
    QByteArray archivoComandos() const
    {
        QFile f(comandos);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
    }

    std::unique_ptr<ServidorFtp> srv;
    QString carpeta, comandos;
};

TEST_F(SubirWeb, NamesGoToTheShopsImageFolder)
{
    FTP_SERVER_OR_SKIP(*srv);
    foto("5.jpg");
    foto("7.jpg");
    QString total;
    // The notice is closed by the time the upload returns, so its line is copied while the
    // transfer is running.
    SWFTPc::observador() = [&](const QString&, const QString&, const QString&) {
        total = ModGlobal::gDisplay().linea(1);
    };
    // Starts as true, so the check below passes only if the call clears it.
    bool error = true;
    QString texto;
    ModImagenesAC::SubirImagenesWeb({"5.jpg", "  ", "7.jpg"}, error, texto);
    EXPECT_FALSE(error) << texto.toStdString();
    // The total counts the list as given, blank entry included: three entries, but two lines in
    // the commands file.
    EXPECT_EQ(total, "Total a subir 3");
    EXPECT_EQ(archivoComandos(), "5.jpg\r\n7.jpg\r\n");
    EXPECT_EQ(enTienda("5.jpg"), "JPG 5.jpg");
    EXPECT_EQ(enTienda("7.jpg"), "JPG 7.jpg");
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);   // the notice is closed
    EXPECT_TRUE(testsupport::op().messages().empty()) << testsupport::op().messages()[0].toStdString();
}

TEST_F(SubirWeb, MissingSettingsAndAMissingSingleFile)
{
    FTP_SERVER_OR_SKIP(*srv);
    bool error = false;
    QString texto;
    cfg("FTP_CODIGOCTA", "  ");
    ModGlobal::InicializaCacheCfg();
    ModImagenesAC::SubirImagenesWeb({"5.jpg"}, error, texto);
    EXPECT_TRUE(error);
    EXPECT_EQ(texto, "Falta configurar FTP_CODIGOCTA: no tiene informado el codigo de cuenta de queltavel.");

    // The account is valid again, leaving the server as the one missing setting.
    cfg("FTP_CODIGOCTA", "cta9");
    ini("Servidor", "");
    ModGlobal::InicializaCacheCfg();
    ModImagenesAC::SubirImagenesWeb({"5.jpg"}, error, texto);
    EXPECT_TRUE(error);
    EXPECT_EQ(texto, "No esta configurado el servidor FTP de la tienda web.");

    // One name whose file is missing: written, not sent, no error.
    ini("Servidor", "127.0.0.1");
    texto.clear();
    // The server name was restored without reloading the cache, so this call also shows that the
    // INI value is read afresh.
    ModImagenesAC::SubirImagenesWeb({"9.jpg"}, error, texto);
    EXPECT_FALSE(error);
    EXPECT_EQ(archivoComandos(), "9.jpg\r\n");
    EXPECT_FALSE(QDir(srv->raiz() + "/cta9").exists());

    // A blank picture folder setting: the default is stored and used.
    cfg("RutaImagenes", "");
    ModGlobal::InicializaCacheCfg();
    ModImagenesAC::SubirImagenesWeb({"9.jpg"}, error, texto);
    // Read from the table itself, which proves the default was stored and not just used for this
    // call.
    EXPECT_EQ(leeLocal("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RutaImagenes'").toString(),
              "Imagenes\\ImagenesWeb\\");
}

TEST_F(SubirWeb, CancelFromTheNoticeSendsNothing)
{
    FTP_SERVER_OR_SKIP(*srv);
    foto("5.jpg");
    foto("7.jpg");
    // The operator presses cancel as soon as the notice is up.
    QTimer t;
    // With a zero interval this runs on each pass of the event loop, also before the notice
    // exists, hence the checks on window and button.
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* v = ModGlobal::gDisplay().ventana(); v && v->CmdDisplayCancelar && v->CmdDisplayCancelar->isVisible())
            v->CmdDisplayCancelar->click();
    });
    t.start(0);
    bool error = true;
    QString texto;
    ModImagenesAC::SubirImagenesWeb({"5.jpg", "7.jpg"}, error, texto);
    t.stop();
    // Cancelling is not reported as an error.
    EXPECT_FALSE(error);
    EXPECT_EQ(enTienda("5.jpg"), "<falta>");
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);
}

// An account code that would plant a key in the job's string: with ";" and
// "=" it stops the upload before anything is written or sent; without them
// a key's name in it is only text, and the pictures go to the shop's server
// alone.
TEST_F(SubirWeb, AHostileAccountCodeSendsNothingAnywhere)
{
    FTP_SERVER_OR_SKIP(*srv);
    foto("5.jpg");
    QTcpServer proxy;
    // Port 0 lets the system pick a free one, so destino can only be built after listening.
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost, 0));
    const QString destino = "127.0.0.1:" + QString::number(proxy.serverPort());
    // An earlier test may have left this file behind, which would spoil the check that none is
    // written.
    QFile::remove(comandos);

    cfg("FTP_CODIGOCTA", "cta9;PROXY=" + destino + ";");
    ModGlobal::InicializaCacheCfg();
    bool error = false;
    QString texto;
    ModImagenesAC::SubirImagenesWeb({"5.jpg"}, error, texto);
    EXPECT_TRUE(error);
    EXPECT_TRUE(texto.contains("FTP_CODIGOCTA")) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(comandos));
    // Waits up to 200 ms; false means nobody connected to the second listener.
    EXPECT_FALSE(proxy.waitForNewConnection(200));
    EXPECT_TRUE(srv->ordenes().isEmpty()) << srv->ordenes().join(" | ").toStdString();
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);

    cfg("FTP_CODIGOCTA", "cta9PROXY:" + destino);
    ModGlobal::InicializaCacheCfg();
    ModImagenesAC::SubirImagenesWeb({"5.jpg"}, error, texto);
    EXPECT_FALSE(error) << texto.toStdString();
    EXPECT_FALSE(proxy.waitForNewConnection(200));
    // The whole account text becomes one folder name under the server's root, so enTienda, tied to
    // cta9, cannot be used here.
    QFile f(srv->raiz() + "/cta9PROXY:" + destino + "/public_html/ac/public/assets/images/5.jpg");
    EXPECT_TRUE(f.exists());
}

}  // namespace
