// The picture store on real files: the fit of the thumbnails, numbered
// pictures sharing one thumbnail set, the item's own file stored again,
// sources that are no picture, and the deletion of one picture number.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QThread>

#include "media/imagenesarticulo.h"
#include "platform/rutaimagen.h"
#include "platform/sistema.h"
#include "testsupport.h"

namespace {

QString escribePng(const QString& ruta, int ancho, int alto, QColor color = Qt::red)
{
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(color);
    EXPECT_TRUE(i.save(ruta, "PNG"));
    return ruta;
}

QByteArray bytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sizes of the five thumbnails read from the BMP files.
std::vector<QSize> miniaturas(const QString& raiz, const QString& nombre)
{
    std::vector<QSize> r;
    for (int n = 0; n < 5; ++n) {
        const QString f = raiz + QStringLiteral("/thumbs%1/").arg(n) + nombre + QStringLiteral(".bmp");
        EXPECT_EQ(QImageReader(f).format(), QByteArray("bmp")) << f.toStdString();
        r.push_back(QImage(f).size());
    }
    return r;
}

TEST(AlmacenImagenes, AjusteDeLasMiniaturas)
{
    struct Caso {
        QSize imagen;
        std::vector<QSize> esperadas;
    };
    const Caso casos[] = {
        {{400, 200}, {{20, 10}, {60, 30}, {100, 50}, {200, 100}, {300, 150}}},
        {{10, 10}, {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}}},
        // Single precision, halves to even: 13.67 -> 14 where a scaler of
        // integers gives 13.
        {{60, 41}, {{20, 14}, {60, 41}, {60, 41}, {60, 41}, {60, 41}}},
        {{1200, 1600}, {{18, 24}, {60, 80}, {90, 120}, {180, 240}, {270, 360}}},
    };
    const QString dir = testsupport::scratchDir(QStringLiteral("ajuste"));
    const QString raiz = dir + QStringLiteral("/fotos");
    int k = 0;
    for (const Caso& c : casos) {
        const QString codigo = QStringLiteral("K%1").arg(++k);
        const QString origen = escribePng(dir + QStringLiteral("/o%1.png").arg(k), c.imagen.width(), c.imagen.height());
        QString guardada;
        ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(raiz, origen, codigo, 0, guardada, true));
        EXPECT_EQ(miniaturas(raiz, codigo), c.esperadas) << c.imagen.width() << "x" << c.imagen.height();
    }
    float w = 0, h = 0;
    ImagenesArticulo::AjustaProporcion(100, 110, 20, 24, w, h);
    EXPECT_FLOAT_EQ(w, 20);
    EXPECT_FLOAT_EQ(h, 22);
    ImagenesArticulo::AjustaProporcion(50, 50, 0, 24, w, h);   // a box without size
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(AlmacenImagenes, PicturesOfOneItemShareItsThumbnails)
{
    testsupport::op().clear();
    const QString dir = testsupport::scratchDir(QStringLiteral("numeradas"));
    const QString raiz = dir + QStringLiteral("/fotos");
    QString guardada;
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(raiz, escribePng(dir + "/rojo.png", 80, 40, Qt::red), "A1", 0,
                                                       guardada, true));
    EXPECT_EQ(guardada, raiz + "/A1.jpg");
    // Picture 2 from a JPEG file: its bytes unchanged, the thumbnails now
    // show it.
    QImage azul(80, 40, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    ASSERT_TRUE(azul.save(dir + "/azul.jpg", "JPEG"));
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(raiz, dir + "/azul.jpg", "A1", 2, guardada, true));
    EXPECT_EQ(guardada, raiz + "/A1_2.jpg");
    EXPECT_EQ(bytes(raiz + "/A1_2.jpg"), bytes(dir + "/azul.jpg"));
    for (int n = 0; n < 5; ++n) {
        const QImage m(raiz + QStringLiteral("/thumbs%1/A1.bmp").arg(n));
        EXPECT_GT(QColor(m.pixel(m.width() / 2, m.height() / 2)).blue(), 200) << n;
        EXPECT_FALSE(QFile::exists(raiz + QStringLiteral("/thumbs%1/A1_2.bmp").arg(n)));
    }

    // The stored file as the source: not written again, thumbnails remade
    // from it (through the relative form of the path as well).
    const QString propio = raiz + "/A1_2.jpg";
    const QByteArray antes = bytes(propio);
    const QDateTime hora = QFileInfo(propio).lastModified();
    QFile::remove(raiz + "/thumbs3/A1.bmp");
    QThread::msleep(20);
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(raiz, propio, "A1", 2, guardada, true));
    EXPECT_EQ(bytes(propio), antes);
    EXPECT_EQ(QFileInfo(propio).lastModified(), hora);
    EXPECT_TRUE(QFile::exists(raiz + "/thumbs3/A1.bmp"));
    EXPECT_TRUE(testsupport::op().messages().empty());

    // A text file: refused with the message, nothing stored, nothing lost.
    QFile t(dir + "/texto.txt");
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("no es una imagen");
    t.close();
    EXPECT_FALSE(ImagenesArticulo::GuardaImagenArticulo(raiz, t.fileName(), "A1", 3, guardada, true));
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "No se pudo cargar la imagen " + t.fileName());
    EXPECT_FALSE(QFile::exists(raiz + "/A1_3.jpg"));

    // Deleting picture 3: its files, and the item's thumbnails.
    for (const char* e : {"jpg", "png", "gif"})
        escribePng(raiz + "/A1_3." + e, 4, 4);
    ImagenesArticulo::BorraImagenesArticulo(raiz, "A1", 3);
    for (const char* e : {"jpg", "png", "gif"})
        EXPECT_FALSE(QFile::exists(raiz + "/A1_3." + e)) << e;
    for (int n = 0; n < 5; ++n)
        EXPECT_FALSE(QFile::exists(raiz + QStringLiteral("/thumbs%1/A1.bmp").arg(n)));
    EXPECT_TRUE(QFile::exists(raiz + "/A1.jpg"));
    EXPECT_TRUE(QFile::exists(raiz + "/A1_2.jpg"));
}

// A root relative to the program folder: the stored path keeps that form,
// and storing it again is seen as the same file.
TEST(AlmacenImagenes, RelativeRootGivesARelativeStoredPath)
{
    const QString raiz = QStringLiteral("Imagenes\\PruebaAlmacen\\");
    const QString carpeta = RutaImagen::ResuelveRutaImagen(raiz);
    QDir(carpeta).removeRecursively();
    const QString dir = testsupport::scratchDir(QStringLiteral("relativa"));
    QString guardada;
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(raiz, escribePng(dir + "/o.png", 30, 30), "12.5", 0,
                                                       guardada, true));
    EXPECT_EQ(guardada, "Imagenes\\PruebaAlmacen\\12_5.jpg");
    const QDateTime hora = QFileInfo(carpeta + "12_5.jpg").lastModified();
    QThread::msleep(20);
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(raiz, guardada, "12.5", 0, guardada, true));
    EXPECT_EQ(QFileInfo(carpeta + "12_5.jpg").lastModified(), hora);
    EXPECT_EQ(miniaturas(carpeta.chopped(1), "12_5")[0], QSize(20, 20));
    QDir(carpeta).removeRecursively();
}

}  // namespace
