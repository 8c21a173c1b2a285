// The catalogue's pictures sent to an FTP server on loopback by the plain
// run: which file of each item goes, where, under which name, what the
// progress window is told, and the counts of the summary.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>

#include "media/ftp/cftp.h"
#include "servidorftp.h"
#include "sheet/publishing/imagenesftp.h"

namespace {

using ImagenesFtp::Resultado;

// The test server and the account given to the publisher both take these two values, so each login
// in the tests presents the same pair that the server was built with.
const QString kUsuario = QStringLiteral("imagenes");
const QString kClave = QStringLiteral("59307364");

// What the progress window was told, one entry a call.
class ProgresoAnotado : public ImagenesFtp::Progreso {
public:
    QStringList pasos;
    QList<int> barra;
    // True between Muestra and Oculta, so a final false together with mostrado at 1 shows that the
    // window was opened once and closed again.
    bool visible = false;
    int mostrado = 0;
    void Muestra() override
    {
        visible = true;
        ++mostrado;
    }
    void Lineas(const QString& paso, const QString& archivo) override
    {
        // A call with a file becomes one entry joined by a bar, such as "Subiendo 1 de 2|526.bmp";
        // a call without one keeps the step text alone.
        pasos << (archivo.isEmpty() ? paso : paso + "|" + archivo);
    }
    void Barra(int porcentaje) override { barra << porcentaje; }
    void Oculta() override { visible = false; }
};

// Runs the real FTP client against a local server, with pictures written to a temporary folder.
// Googletest builds a new fixture for each test, so the folder and the recorded progress start
// empty every time.
class PublicacionImagenes : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ProgresoAnotado progreso;

    // The trailing slash matters: file names are appended to this text directly.
    QString carpeta() const { return dir.path() + "/"; }
    void archivo(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = carpeta() + nombre;
        // QFile does not create missing folders, so names such as "thumbs4/526.bmp" need their
        // parent made first.
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    static ImagenesFtp::Cuenta cuenta(int puerto)
    {
        return {QStringLiteral("127.0.0.1"), kUsuario, kClave, QString::number(puerto)};
    }
    Resultado publica(const QStringList& codigos, int puerto, const QString& carpetaLocal)
    {
        // The client and the publisher are new on each call, while progreso belongs to the
        // fixture: a test that publishes twice finds the entries of both runs in it.
        cFTP ftp;
        ImagenesFtp::Publicacion p(ftp, progreso);
        // The two fixed codes, 77 and 3, give the remote folder /Clientes/77/3/imagenes that the
        // tests look in.
        return p.Publica(codigos, carpetaLocal, QStringLiteral("77"), QStringLiteral("3"), cuenta(puerto));
    }
    static QByteArray remoto(const testsupport::ServidorFtp& srv, const QString& ruta)
    {
        QFile f(srv.raiz() + ruta);
        // The marker tells a file that never arrived from one that arrived empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
    }
    static QStringList arbol(const testsupport::ServidorFtp& srv)
    {
        QStringList r;
        QDir raiz(srv.raiz());
        // Folders are not listed, only files. Hidden is needed for names that begin with a dot,
        // such as ".._x.jpg", which Unix systems treat as hidden.
        for (QDirIterator it(srv.raiz(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            r << "/" + raiz.relativeFilePath(it.next());
        // QDirIterator promises no order, and the tests compare whole lists.
        r.sort();
        return r;
    }
};

TEST_F(PublicacionImagenes, EachItemSendsItsMainPictureAndThenItsThumbnail)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    archivo("526.bmp", "bmp 526");
    archivo("526.jpg", "jpg 526");   // the bitmap wins
    archivo("thumbs4/526.bmp", "mini 526");
    archivo("527.jpg", "jpg 527");
    archivo("528.png", "png 528");   // not a main picture
    archivo("528.jpeg", "jpeg 528");

    // The leading blanks of the first code must be dropped for it to match 526.bmp.
    const Resultado r = publica({"   526", "527", "528"}, srv.puerto(), carpeta());

    EXPECT_EQ(r.fin, Resultado::Terminado);
    EXPECT_EQ(arbol(srv), (QStringList{"/Clientes/77/3/imagenes/526.bmp", "/Clientes/77/3/imagenes/527.jpg",
                                       "/Clientes/77/3/imagenes/thumbs4/526.bmp"}));
    EXPECT_EQ(remoto(srv, "/Clientes/77/3/imagenes/526.bmp"), "bmp 526");
    EXPECT_EQ(remoto(srv, "/Clientes/77/3/imagenes/thumbs4/526.bmp"), "mini 526");
    EXPECT_EQ(ImagenesFtp::Resumen(r), "Publicacion de imagenes finalizada.\r\nArticulos en el catalogo: 3\r\n"
                                       "Imagenes subidas OK: 2\r\nSin imagen local: 1\r\nCon error al subir: 0");
    // The total is 2 although three items were given, because 528 has no main picture. The
    // thumbnail of 526 gets no entry of its own.
    EXPECT_EQ(progreso.pasos, (QStringList{"Conectando al FTP...", "Conexion exitosa",
                                           "Contando articulos, por favor espere...", "Subiendo 1 de 2|526.bmp",
                                           "Subiendo 2 de 2|527.jpg"}));
    // After the initial 0, one of two pictures gives 50 and two of two give 100.
    EXPECT_EQ(progreso.barra, (QList<int>{0, 50, 100}));
    EXPECT_FALSE(progreso.visible);
    EXPECT_EQ(progreso.mostrado, 1);
    // Binary transfer keeps the picture's bytes as they are; text mode may convert line endings.
    EXPECT_TRUE(srv.ordenes().contains("TYPE I"));
    EXPECT_TRUE(srv.ordenes().contains("PASV") || srv.ordenes().contains("EPSV"));
}

TEST_F(PublicacionImagenes, ARefusedUploadCountsAsAnErrorAndItsThumbnailStaysHome)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    archivo("529.jpg", "jpg 529");
    archivo("thumbs4/529.bmp", "mini 529");
    archivo("530.jpg", "jpg 530");
    // A folder where the picture would go: the server refuses the file.
    ASSERT_TRUE(QDir().mkpath(srv.raiz() + "/Clientes/77/3/imagenes/529.jpg"));

    const Resultado r = publica({"529", "530"}, srv.puerto(), carpeta());

    EXPECT_EQ(r.fin, Resultado::Terminado);
    // The folder named 529.jpg does not appear, since arbol lists only files; a thumbnail sent for
    // 529 would.
    EXPECT_EQ(arbol(srv), QStringList{"/Clientes/77/3/imagenes/530.jpg"});
    // The outcomes add up to the items: 1 uploaded, 0 without a picture and 1 refused make 2.
    EXPECT_EQ((QList<int>{r.articulos, r.subidas, r.sinImagen, r.errores}), (QList<int>{2, 1, 0, 1}));
}

TEST_F(PublicacionImagenes, ItemCodesNeverLeaveThePictureFolders)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    archivo("fotos/.._x.jpg", "jpg x");
    // A decoy: taken as a path from fotos/, "../x" would reach this file. The slash becomes an
    // underscore instead, and the differing contents show which file was sent.
    archivo("x.jpg", "fuera de la carpeta");

    const Resultado r = publica({"../x"}, srv.puerto(), carpeta() + "fotos/");

    EXPECT_EQ(r.subidas, 1);
    EXPECT_EQ(arbol(srv), QStringList{"/Clientes/77/3/imagenes/.._x.jpg"});
    EXPECT_EQ(remoto(srv, "/Clientes/77/3/imagenes/.._x.jpg"), "jpg x");
}

TEST_F(PublicacionImagenes, WithoutPicturesTheFolderIsMadeAndNothingIsSent)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    archivo("528.png", "png 528");

    // The second pass gives an empty local folder, which must end like a folder without usable
    // pictures.
    for (const QString& local : {carpeta(), QString()}) {
        const Resultado r = publica({"528", "1"}, srv.puerto(), local);
        EXPECT_EQ(r.fin, Resultado::SinImagenes) << local.toStdString();
        EXPECT_EQ(r.articulos, 2);
    }
    EXPECT_TRUE(QFileInfo(srv.raiz() + "/Clientes/77/3/imagenes").isDir());
    EXPECT_TRUE(arbol(srv).isEmpty());
    EXPECT_FALSE(progreso.visible);
    EXPECT_EQ(progreso.pasos.last(), "Contando articulos, por favor espere...");
}

TEST_F(PublicacionImagenes, AServerThatIsDownEndsTheRunBeforeAnyCount)
{
    // Listening without a port number lets the system choose a free one; closing the socket then
    // leaves a port where nobody answers.
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    const int puerto = libre.serverPort();
    libre.close();
    archivo("1.jpg", "jpg 1");

    const Resultado r = publica({"1"}, puerto, carpeta());

    EXPECT_EQ(r.fin, Resultado::SinConexion);
    // Zero despite the one code passed, because counting comes after the connection.
    EXPECT_EQ(r.articulos, 0);
    EXPECT_EQ(progreso.pasos, QStringList{"Conectando al FTP..."});
    EXPECT_FALSE(progreso.visible);
}

TEST(PorcentajeImagenes,  TheBarGoesToTheNearestWholeNumberHalvesToEven)
{
    // Halves decide the rounding: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, 1/200 is 0.5
    // and gives 0. A total of zero gives 0 instead of dividing.
    struct Caso {
        int actual, total, esperado;
    } casos[] = {{1, 3, 33}, {2, 3, 67}, {3, 3, 100}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {1, 2, 50},
                 {1, 200, 0}, {3, 200, 2}, {0, 0, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(ImagenesFtp::Porcentaje(c.actual, c.total), c.esperado) << c.actual << "/" << c.total;
}

}  // namespace
