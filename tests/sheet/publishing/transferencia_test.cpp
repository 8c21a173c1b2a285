// The picture transfer to the store's web site against an FTP server on
// loopback: the list file, the remote folder and its defaults, the server
// cut at its "/", an empty list and a broken thumbnail made again.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "servidorftp.h"
#include "sheet/publishing/transferencia.h"
#include "tienda_fixture.h"

namespace {

// Sends thumbnails and category pictures to an FTP server that each test starts on loopback, and
// checks both ends: the list file and the shared QOLMySQL values here, the files under srv.raiz()
// there. A test starts its server, writes the port to the ini, chooses the remote folder with cfg
// and sets gServidorFTP before it calls a transfer. Those QOLMySQL values are globals that the
// transfers themselves may change, so a test sets again the ones it depends on.
const QString kUsuario = QStringLiteral("tienda");
const QString kClave = QStringLiteral("clave");

// Needs the suite's database but not the store's, so it does without the MariaDB server of the
// Tienda fixture. The local pictures live in a temporary folder of each test.
class Transferencia : public ::testing::Test {
protected:
    QTemporaryDir imagenes;

    void SetUp() override
    {
        tiendatest::abreCopiaSuite(QStringLiteral("TRANSFERENCIA"));
        testsupport::op().clear();
        ModGlobal::LiberaDisplay();
        ModGlobal::GrabaCfg(QStringLiteral("SHOPCART_CARPETAIMG"), imagenes.path());
        // QImage::save does not create folders, so thumbs3 has to exist before miniatura writes
        // into it.
        QDir(imagenes.path()).mkpath(QStringLiteral("thumbs3"));
        QOLMySQL::gUsuarioFTP = kUsuario;
        QOLMySQL::gPasswordFTP = kClave;
    }
    void TearDown() override
    {
        // The list file and the port would otherwise carry over into the next test; the
        // connections are closed last.
        ModGlobal::LiberaDisplay();
        QFile::remove(QOLMySQL::RutaListaArchivos());
        ini(QString());
        ModGlobal::liberarConexiones();
    }
    static void ini(const QString& puerto)
    {
        // A failed ASSERT here leaves only this helper: the test is marked as failed but its body
        // goes on.
        ASSERT_TRUE(ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("TiendaOnline"),
                                          QStringLiteral("PuertoFTP"), puerto));
    }
    // The default height makes a sound thumbnail; a height of 1 makes the broken one that has to
    // be made again.
    void miniatura(const QString& nombre, int alto = 240)
    {
        QImage i(200, alto, QImage::Format_RGB32);
        i.fill(Qt::red);
        ASSERT_TRUE(i.save(QDir(imagenes.path()).filePath("thumbs3/" + nombre), "BMP"));
    }
    static QStringList lista()
    {
        QStringList l;
        Cp1252::readLines(QOLMySQL::RutaListaArchivos(), &l);
        return l;
    }
    static void cfg(const char* clave, const QString& valor)
    {
        ModGlobal::GrabaCfg(QLatin1String(clave), valor, QString(), false, QStringLiteral("DATOS"), false);
    }
};

TEST_F(Transferencia, TheThumbnailsGoToTheRemoteFolderAndTheServerLosesItsPath)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    // The port is known only once the server is running, so it is written after the start and
    // before any transfer.
    ini(QString::number(srv.puerto()));
    miniatura(QStringLiteral("1.bmp"));
    miniatura(QStringLiteral("A12532026.bmp"));
    cfg("DIR_WEB_IMG_TMP", QStringLiteral("img/logos"));
    QOLMySQL::gServidorFTP = QStringLiteral("127.0.0.1/tienda");

    bool ok = false;
    // The blanks around the second name are cut before it is listed and sent.
    const SWFTPc::ResultadoFTP r = QOLMySQL::SubeMiniaturas({QStringLiteral("1.bmp"), QStringLiteral(" A12532026.bmp ")}, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.enviados, (QStringList{"1.bmp", "A12532026.bmp"}));
    EXPECT_EQ(lista(), (QStringList{"1.bmp", "A12532026.bmp"}));
    EXPECT_TRUE(QFile::exists(srv.raiz() + "/img/logos/A12532026.bmp"));
    // The cut server name is written back to the global, not just used for this one connection.
    EXPECT_EQ(QOLMySQL::gServidorFTP, "127.0.0.1");
    // The transfer itself points gRutaImagenes at thumbs3 under the shop's picture folder.
    EXPECT_EQ(QOLMySQL::gRutaImagenes, Utilidades::AgregaBarra(imagenes.path()) + "thumbs3");
    EXPECT_EQ(ModGlobal::gDisplay().titulo(), "Subiendo imagenes a la web");
    EXPECT_EQ(ModGlobal::gDisplay().linea(1), "Total a subir 2");

    // The item thumbnails go from the list their caller wrote.
    QOLMySQL::GrabaLinea(QOLMySQL::RutaListaArchivos(), QStringLiteral("1.bmp"), true);
    // With only blanks in DIR_WEB_IMG_TMP, the item thumbnails go to the folder in DIR_WEB_IMG.
    cfg("DIR_WEB_IMG_TMP", QStringLiteral("  "));
    cfg("DIR_WEB_IMG", QStringLiteral("catalogo/assets/images/"));
    const SWFTPc::ResultadoFTP a = QOLMySQL::SubeMiniaturasArticulos({QStringLiteral("1.bmp")}, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(a.enviados, QStringList{QStringLiteral("1.bmp")});
    EXPECT_TRUE(QFile::exists(srv.raiz() + "/catalogo/assets/images/1.bmp"));

    // A name that would leave its folder stays in it.
    miniatura(QStringLiteral(".._x.bmp"));
    // The slash turns into "_", so "../x.bmp" is looked up and listed as ".._x.bmp", the file made
    // just above.
    QOLMySQL::SubeMiniaturas({QStringLiteral("../x.bmp")}, ok);
    EXPECT_EQ(lista(), QStringList{QStringLiteral(".._x.bmp")});
}

// A password, a user or a remote folder may hold any character: ";" and
// "=" reach the server as typed.
TEST_F(Transferencia, ValuesWithSemicolonsAndEqualsSignsGoAsTyped)
{
    // These characters would break a job text joined with ";" and "=", so each value must arrive
    // whole for the login and the folder to work.
    const QString usuario = QStringLiteral("tienda;x=1"), clave = QStringLiteral("c;l=a%ve\"!");
    testsupport::ServidorFtp srv(usuario, clave);
    FTP_SERVER_OR_SKIP(srv);
    ini(QString::number(srv.puerto()));
    miniatura(QStringLiteral("1.bmp"));
    cfg("DIR_WEB_IMG_TMP", QStringLiteral("img;a=b"));
    QOLMySQL::gServidorFTP = QStringLiteral("127.0.0.1");
    QOLMySQL::gUsuarioFTP = usuario;
    QOLMySQL::gPasswordFTP = clave;
    bool ok = false;
    const SWFTPc::ResultadoFTP r = QOLMySQL::SubeMiniaturas({QStringLiteral("1.bmp")}, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.enviados, QStringList{QStringLiteral("1.bmp")});
    EXPECT_TRUE(QFile::exists(srv.raiz() + "/img;a=b/1.bmp"));
}

TEST_F(Transferencia, EachKindOfTransferHasItsDefaultFolder)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    ini(QString::number(srv.puerto()));
    QDir(imagenes.path()).mkpath(QStringLiteral("rubros"));
    QImage(20, 20, QImage::Format_RGB32).save(QDir(imagenes.path()).filePath("rubros/Rubro_1.bmp"), "BMP");
    miniatura(QStringLiteral("2.bmp"));
    // An empty tmp and a blank one differ for the categories. With "" and "img" the files go to
    // img; with " " and "img" the folder in dir is passed over and the default is used. Only when
    // both are empty does the first kind end at the default too.
    const struct {
        const char *tmp, *dir;
        bool rubros;
        const char* carpeta;
    } casos[] = {
        {" ", "", false, "dariduzovadav/assets/images"},
        {" ", "", true, "public_html/wp-content/uploads/QueltaShopCart"},
        {" ", "img", true, "public_html/wp-content/uploads/QueltaShopCart"},   // blanks: the default at once
        {"", "img", true, "img"},
        {"", "", true, "public_html/wp-content/uploads/QueltaShopCart"},
    };
    for (const auto& c : casos) {
        cfg("DIR_WEB_IMG_TMP", QLatin1String(c.tmp));
        cfg("DIR_WEB_IMG", QLatin1String(c.dir));
        QOLMySQL::gServidorFTP = QStringLiteral("127.0.0.1");
        // Set again in each round, because SubeMiniaturas moves it to thumbs3 while the categories
        // send from wherever it points.
        QOLMySQL::gRutaImagenes = QDir(imagenes.path()).filePath(QStringLiteral("rubros"));
        bool ok = false;
        const QString nombre = c.rubros ? QStringLiteral("Rubro_1.bmp") : QStringLiteral("2.bmp");
        if (c.rubros)
            QOLMySQL::SubeImagenesRubros({nombre}, ok);
        else
            QOLMySQL::SubeMiniaturas({nombre}, ok);
        EXPECT_TRUE(ok) << c.carpeta;
        EXPECT_TRUE(QFile::exists(srv.raiz() + "/" + c.carpeta + "/" + nombre)) << c.carpeta;
        if (c.rubros)   // the categories send from the folder as it was
            EXPECT_EQ(QOLMySQL::gRutaImagenes, QDir(imagenes.path()).filePath(QStringLiteral("rubros")));
        // Three rounds expect the same file in the same folder, so one left from an earlier round
        // would hide a failure. removeRecursively deletes the root as well, hence the mkpath after
        // it.
        QDir(srv.raiz()).removeRecursively();
        QDir().mkpath(srv.raiz());
    }
}

TEST_F(Transferencia, AnEmptyListStillCallsTheJobAndAMissingFileSendsNothing)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    ini(QString::number(srv.puerto()));
    QOLMySQL::gServidorFTP = QStringLiteral("127.0.0.1");
    // A list left by an earlier transfer: it has to be deleted even with nothing to send, or
    // viejo.bmp would still be in it.
    QOLMySQL::GrabaLinea(QOLMySQL::RutaListaArchivos(), QStringLiteral("viejo.bmp"), true);
    // Starts as true, so the false expected below can only come from the call.
    bool ok = true;
    const SWFTPc::ResultadoFTP r = QOLMySQL::SubeMiniaturas({}, ok);
    EXPECT_FALSE(QFile::exists(QOLMySQL::RutaListaArchivos()));
    EXPECT_EQ(ModGlobal::gDisplay().linea(1), "Total a subir 0");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(r.enviados.isEmpty());
    // The USER command shows that the server was contacted although the list was empty.
    EXPECT_TRUE(srv.ordenes().filter("USER").size() >= 1) << srv.ordenes().join('\n').toStdString();

    // The number of commands must not grow: with its only file missing, the transfer ends without
    // a word to the server.
    const int ordenes = srv.ordenes().size();
    QOLMySQL::SubeMiniaturas({QStringLiteral("no_existe.bmp")}, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(srv.ordenes().size(), ordenes);
}

TEST_F(Transferencia, AOnePixelThumbnailIsMadeAgainFromItsItemsPictureBeforeItGoes)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    ini(QString::number(srv.puerto()));
    QOLMySQL::gServidorFTP = QStringLiteral("127.0.0.1");
    // The picture store and the shop's folder are one here.
    cfg("RutaImagenes", imagenes.path());
    // The path goes into RutaImagen between double quotes, so they have to be taken off before the
    // picture can be opened.
    const QString foto = QDir(imagenes.path()).filePath(QStringLiteral("foto.jpg"));
    QImage grande(600, 480, QImage::Format_RGB32);
    grande.fill(Qt::blue);
    ASSERT_TRUE(grande.save(foto, "JPG"));
    ModGlobal::gDB().gCnn().Execute("UPDATE V_TARMENO SET RutaImagen = '\"" + foto + "\"' WHERE LTRIM(IDARTICULO) = '1'");
    // The name ties the thumbnail to its item: 1.bmp belongs to item 1, whose RutaImagen now names
    // the large picture.
    miniatura(QStringLiteral("1.bmp"), 1);

    bool ok = false;
    QOLMySQL::SubeMiniaturas({QStringLiteral("1.bmp")}, ok);
    EXPECT_TRUE(ok);
    // Reads the copy that reached the server, not the local one, so the thumbnail must have been
    // made again before it was sent. A height of 10 or more rules out the one-pixel file.
    const QImage enviada(srv.raiz() + "/dariduzovadav/assets/images/1.bmp");
    EXPECT_GE(enviada.height(), 10);
}

}  // namespace
