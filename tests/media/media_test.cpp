// The picture store, its folders and names, the download by barcode from a
// loopback HTTP server and the web search address.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <sys/stat.h>
#include <arpa/inet.h>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "media/descargaimagen.h"
#include "media/foto.h"
#include "media/imagenesarticulo.h"
#include "platform/rutaimagen.h"
#include "platform/sistema.h"
#include "servidorhttp.h"
#include "testsupport.h"

namespace {

using testsupport::ServidorHttp;

// Runs the picture code on real files in scratch folders and against loopback sockets, then
// compares what landed on disk with the path, result and message returned. The PNG bytes made in
// memory here serve both as source files and as server answers, while a second helper reports the
// format Qt finds in a stored file. The storing and downloading tests use differently named
// scratch folders, so their files do not mix. Messages shown to the user gather in a recorder
// reached through testsupport, which has to be emptied before a test counts them.
QByteArray png(int ancho, int alto)
{
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

// Qt confirms the format from the content and uses the suffix only as a hint, so PNG bytes in a
// file named .jpg give png. A file that cannot be read gives an empty array.
QByteArray formato(const QString& archivo) { return QImageReader(archivo).format(); }

TEST(RutaImagen, Resolucion)
{
    // cleanPath drops a trailing slash, so adding one here leaves exactly one whichever way the
    // program folder is reported.
    const QString prog = QDir::cleanPath(Sistema::CarpetaPrograma()) + QLatin1Char('/');
    // The two-letter input resolves to nothing at all, not to a folder below the program.
    EXPECT_EQ(RutaImagen::ResuelveRutaImagen(QStringLiteral("ab")), QString());
    EXPECT_EQ(RutaImagen::ResuelveRutaImagen(QStringLiteral("Imagenes\\ImagenesWeb\\")), prog + "Imagenes/ImagenesWeb/");
    // A last part without an extension is taken as a folder and gains the closing slash; logo.jpg
    // further down has one and stays a file path.
    EXPECT_EQ(RutaImagen::ResuelveRutaImagen(QStringLiteral("Imagenes")), prog + "Imagenes/");
    EXPECT_EQ(RutaImagen::ResuelveRutaImagen(QStringLiteral("/srv/fotos")), QStringLiteral("/srv/fotos/"));
    // The leading double backslash must survive as a double slash, or a network path would be hung
    // from the program folder.
    EXPECT_EQ(RutaImagen::ResuelveRutaImagen(QStringLiteral("\\\\srv\\fotos")), QStringLiteral("//srv/fotos/"));
    EXPECT_EQ(RutaImagen::ResuelveRutaImagen(QStringLiteral("fotos\\logo.jpg")), prog + "fotos/logo.jpg");
    EXPECT_EQ(RutaImagen::ResuelveRutaImagen(QStringLiteral("/srv/logo.jpg")), QStringLiteral("/srv/logo.jpg"));
}

TEST(RutaImagen, NombresQueNoSalenDeLaCarpeta)
{
    // Pairs of input and expected name. Dots in the stem become underscores, while a final .jpg or
    // .png is kept; .jpeg is dropped, and upper-case .JPG is treated as part of the stem. In
    // ../../etc/passwd the six leading characters become six underscores and the last slash a
    // seventh, so no separator is left to climb out with.
    const char* casos[][2] = {
        {"1234", "1234"},   {"12.5", "12_5"},   {"A.B.jpg", "A_B.jpg"}, {"X.jpeg", "X"},
        {"X.JPG", "X_JPG"}, {"foto.png", "foto.png"}, {"../x", "___x"},   {"a/b", "a_b"},
        {"../../etc/passwd", "______etc_passwd"},           {"..", "__"},
        {"a\\b:c", "a_b_c"},        {"  77  ", "77"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RutaImagen::NormalizaNombreImagen(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(ImagenesArticulo, GuardaMiniaturasYBorra)
{
    const QString dir = testsupport::scratchDir(QStringLiteral("almacen"));
    const QString raiz = dir + QStringLiteral("/fotos");
    const QString origen = dir + QStringLiteral("/origen.png");
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png(600, 400));
    // Closing flushes the buffered bytes; the store opens the file by name and would otherwise
    // find it incomplete.
    f.close();

    QString guardada;
    // The code is trimmed and its dot replaced, so "  A.1" is stored as A_1. The last argument
    // forces jpg although the source is a PNG.
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(raiz, origen, QStringLiteral("  A.1"), 0, guardada, true));
    EXPECT_EQ(guardada, raiz + QStringLiteral("/A_1.jpg"));
    EXPECT_EQ(formato(guardada), QByteArray("jpeg"));   // the extension tells the truth
    for (int n = 0; n < 5; ++n) {
        const QString m = raiz + QStringLiteral("/thumbs%1/A_1.bmp").arg(n);
        const QImage i(m);
        ASSERT_FALSE(i.isNull()) << m.toStdString();
        EXPECT_EQ(formato(m), QByteArray("bmp"));
        EXPECT_LE(i.width(), ImagenesArticulo::kMiniaturas[size_t(n)].width());
        EXPECT_LE(i.height(), ImagenesArticulo::kMiniaturas[size_t(n)].height());
    }
    // The limits in the loop would also accept a distorted or tiny thumbnail. This pins the
    // scaling: 600x400 halved is 300x200, with the 3:2 shape kept.
    EXPECT_EQ(QImage(raiz + QStringLiteral("/thumbs4/A_1.bmp")).size(), QSize(300, 200));

    // Kept as it is without forcing jpg.
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(raiz, origen, QStringLiteral("B"), 0, guardada, false));
    EXPECT_EQ(guardada, raiz + QStringLiteral("/B.png"));

    // "Quitar" asks; nothing goes until the save, and a cancel drops it.
    ImagenesArticulo::BorradoPendiente borrar;
    borrar.Solicita(raiz, QStringLiteral("A.1"));
    borrar.Descarta();
    // With the request dropped, applying must do nothing, which the next line confirms by finding
    // the picture still there.
    borrar.Aplica();
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("/A_1.jpg")));
    // The raw code is passed again, so deletion has to turn A.1 into A_1 just as saving did, or it
    // would miss the files.
    borrar.Solicita(raiz, QStringLiteral("A.1"));
    EXPECT_TRUE(borrar.Pendiente());
    borrar.Aplica();
    EXPECT_FALSE(QFile::exists(raiz + QStringLiteral("/A_1.jpg")));
    for (int n = 0; n < 5; ++n)
        EXPECT_FALSE(QFile::exists(raiz + QStringLiteral("/thumbs%1/A_1.bmp").arg(n)));
    // B lies in the same folder, which shows that the deletion is confined to one item's name.
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("/B.png")));

    // A file that is no picture: the message, nothing stored.
    testsupport::op().clear();
    // The name ends in .jpg on purpose: the refusal has to come from the content, not from the
    // extension.
    QFile t(dir + QStringLiteral("/texto.jpg"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("no soy una imagen");
    t.close();
    EXPECT_FALSE(ImagenesArticulo::GuardaImagenArticulo(raiz, t.fileName(), QStringLiteral("C"), 0, guardada, true));
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_TRUE(testsupport::op().messages()[0].startsWith(QStringLiteral("No se pudo cargar la imagen ")));
    EXPECT_FALSE(QFile::exists(raiz + QStringLiteral("/C.jpg")));
}

// A link planted at any name the store writes (the picture, the file it
// used to be written to first, a thumbnail) is replaced, never written
// through: its target keeps its content.
TEST(ImagenesArticulo, UnEnlacePlantadoNoSeSigue)
{
    const QString dir = testsupport::scratchDir(QStringLiteral("enlaces"));
    const QString raiz = dir + QStringLiteral("/fotos");
    const QString victima = dir + QStringLiteral("/victima.txt");
    // ASSERT_TRUE returns from the function it stands in, so the lambda has to return void, and a
    // failure ends the lambda, not the test. The file is closed, and so flushed, when f goes out
    // of scope.
    const auto escribe = [](const QString& ruta, const QByteArray& b) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    escribe(victima, "no me toques");
    const QString origen = dir + QStringLiteral("/origen.png");
    escribe(origen, png(300, 200));
    // A link can only be created in an existing folder, so the store's folders are made
    // beforehand; this call creates raiz too.
    QDir().mkpath(raiz + QStringLiteral("/thumbs0"));
    const QString enlaces[] = {raiz + QStringLiteral("/E.jpg.tmp"), raiz + QStringLiteral("/E.jpg"),
                               raiz + QStringLiteral("/thumbs0/E.bmp")};
    for (const QString& e : enlaces)
        ASSERT_TRUE(QFile::link(victima, e)) << e.toStdString();
    QString guardada;
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(raiz, origen, QStringLiteral("E"), 0, guardada, true));

    ServidorHttp srv({{"/UPC/7790001000017.png", {200, png(40, 30)}}});
    const QString carpeta = testsupport::scratchDir(QStringLiteral("enlaces2")) + QLatin1Char('/');
    for (const char* n : {"77.jpg.tmp", "77.jpg"})
        ASSERT_TRUE(QFile::link(victima, carpeta + QLatin1String(n)));
    EXPECT_TRUE(DescargaImagen::Descarga(srv.base(), QStringLiteral("7790001000017"), QStringLiteral("77"), carpeta).ok);

    // Read after both the local save and the download, so one comparison covers the links planted
    // for either.
    QFile v(victima);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("no me toques"));
    for (const QString& e : {raiz + QStringLiteral("/E.jpg"), raiz + QStringLiteral("/thumbs0/E.bmp"),
                             carpeta + QStringLiteral("77.jpg")}) {
        // Loading an image follows links, so the entry itself is tested first; the load then shows
        // that a real picture took its place.
        EXPECT_FALSE(QFileInfo(e).isSymLink()) << e.toStdString();
        EXPECT_FALSE(QImage(e).isNull()) << e.toStdString();
    }
}

// A FIFO picked as an item picture (the file dialog lists it): nothing is
// stored and the picture boxes are cleared, at once, with the reason.
TEST(ImagenesArticulo, UnaColaElegidaComoImagenNoBloquea)
{
    const QString dir = testsupport::scratchDir(QStringLiteral("cola_imagen"));
    const QString cola = dir + QStringLiteral("/foto.jpg");
    // mkfifo fails when the name already exists, so a queue left by an earlier run has to go
    // first.
    QFile::remove(cola);
    ASSERT_EQ(::mkfifo(QFile::encodeName(cola).constData(), 0600), 0);
    QString guardada;
    // Opening a FIFO for reading normally waits until a writer appears, and none ever does here. A
    // regression would therefore show up as a hung test, not as a failed check.
    EXPECT_FALSE(ImagenesArticulo::GuardaImagenArticulo(dir + QStringLiteral("/fotos"), cola, QStringLiteral("E"), 0,
                                                        guardada, true));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/fotos/E.jpg")));
    QLabel oculta, visible;
    // The label starts with a picture, so a null pixmap afterwards proves that it was cleared and
    // not merely never set.
    oculta.setPixmap(QPixmap::fromImage(QImage::fromData(png(4, 4))));
    Foto::AsignarFoto(cola, &oculta, &visible);
    EXPECT_TRUE(oculta.pixmap().isNull());
    EXPECT_EQ(oculta.toolTip(), QStringLiteral("No existe el archivo..."));
}

TEST(DescargaImagen, Direcciones)
{
    EXPECT_EQ(DescargaImagen::DireccionImagen(QStringLiteral("https://img.example"), QStringLiteral(" 7790001 ")),
              QStringLiteral("https://img.example/UPC/7790001.png"));
    // Slashes inside the barcode are percent-encoded, so a/../b remains a single path segment and
    // cannot leave /UPC/. The base already ends in a slash, and no second one may appear.
    EXPECT_EQ(DescargaImagen::DireccionImagen(QStringLiteral("https://img.example/"), QStringLiteral("a/../b")),
              QStringLiteral("https://img.example/UPC/a%2F..%2Fb.png"));
    // In the query, spaces become plus signs and the ampersand becomes %26; left bare, it would
    // end the q parameter after the A.
    EXPECT_EQ(DescargaImagen::DireccionBusqueda(QStringLiteral("https://www.google.com"), QStringLiteral(" A&B 1 L ")),
              QStringLiteral("https://www.google.com/search?q=A%26B+1+L"));
    EXPECT_EQ(DescargaImagen::DireccionBusqueda(QStringLiteral("https://buscar.example/"), QStringLiteral("LECHE ENTERA 1 L")),
              QStringLiteral("https://buscar.example/search?q=LECHE+ENTERA+1+L"));
    EXPECT_EQ(DescargaImagen::BuscadorWeb(), QStringLiteral("https://www.google.com"));
}

TEST(DescargaImagen, DesdeServidorLocal)
{
    // The second address answers 200 with HTML, so a good status alone must not be enough to
    // accept the body.
    ServidorHttp srv({{"/UPC/7790001000017.png", {200, png(40, 30)}},
                      {"/UPC/7790001000024.png", {200, "<html>no hay</html>"}}});
    const QString carpeta = testsupport::scratchDir(QStringLiteral("descargas")) + QLatin1Char('/');

    // Found: stored as the item's picture, written as JPEG.
    DescargaImagen::Resultado r =
        DescargaImagen::Descarga(srv.base(), QStringLiteral(" 7790001000017 "), QStringLiteral("  1234"), carpeta);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.mensaje, QStringLiteral("Imagen descargada con exito..."));
    EXPECT_EQ(r.ruta, carpeta + QStringLiteral("1234.jpg"));
    EXPECT_EQ(formato(r.ruta), QByteArray("jpeg"));
    EXPECT_EQ(QImage(r.ruta).size(), QSize(40, 30));

    // Not on the server.
    r = DescargaImagen::Descarga(srv.base(), QStringLiteral("7790001000031"), QStringLiteral("5"), carpeta);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, QStringLiteral("No se encontro la imagen para el Codigo 7790001000031"));
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("5.jpg")));

    // An answer that is no picture: a message, nothing stored.
    r = DescargaImagen::Descarga(srv.base(), QStringLiteral("7790001000024"), QStringLiteral("6"), carpeta);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, QStringLiteral("La respuesta del servidor no es una imagen para el Codigo 7790001000024"));
    // The folder still lists only the first download, so neither failed one left a picture or a
    // partial file under another visible name.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("1234.jpg")});

    // No barcode: no request at all.
    const int antes = srv.pedidos;
    r = DescargaImagen::Descarga(srv.base(), QStringLiteral("  "), QStringLiteral("6"), carpeta);
    EXPECT_EQ(r.mensaje, QStringLiteral("para descargar la imagen debe informar el codigo de barras..."));
    // An unchanged request counter proves that the blank barcode is turned down before the network
    // is touched.
    EXPECT_EQ(srv.pedidos, antes);
}

TEST(DescargaImagen, TiempoYEsquemas)
{
    // A server that accepts and never answers: the total time-out ends it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which makes bind choose a free one; getsockname
    // then writes the chosen port back into a.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // getsockname reads this as the size of the buffer, so it must be set before the call.
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::listen(fd, 4);
    const QString url = QStringLiteral("http://127.0.0.1:%1/UPC/1.png").arg(ntohs(a.sin_port));
    // accept is never called, but the kernel completes connections for a listening socket, so
    // connecting succeeds and only the wait for an answer can run out.
    const DescargaImagen::RespuestaHttp r = DescargaImagen::Obtiene(url, 1, 1);
    EXPECT_FALSE(r.error.isEmpty());
    // No response line ever arrived, so the status stays 0 and error carries the outcome.
    EXPECT_EQ(r.status, 0);
    ::close(fd);
    // Other schemes are refused.
    EXPECT_FALSE(DescargaImagen::Obtiene(QStringLiteral("file:///etc/passwd"), 1, 1).error.isEmpty());
}

}  // namespace
