// The demo catalogue's pictures: drawn, stored with their five thumbnails
// and pointed at by the items' rows of a fresh demo database.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "media/imagenesarticulo.h"
#include "media/imagenesdemo.h"
#include "platform/rutaimagen.h"

namespace {

// Runs the whole chain on one SQLite base: create the schema, load 20 items, make the pictures,
// then check each demo code both in its row and on disk. The order matters, since the pictures are
// made through the connection that loaded the items. The base file and the picture folder are
// removed before and after, so files from an aborted run cannot satisfy the checks.
TEST(ImagenesDemo, DemoItemsGetTheirPictureThumbnailsAndRow)
{
    const QString base = QStringLiteral("IMGDEMO");
    QFile::remove(ConnString::sqliteFileFor(base));
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(base, &error)) << error.toStdString();
    AdoConnection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(base));
    DemoData::Opciones op;
    op.articulos = 20;
    ASSERT_TRUE(DemoData::cargar(cn, op, &error)) << error.toStdString();

    const QString raiz = QStringLiteral("Imagenes\\PruebaDemo\\");
    const QString carpeta = RutaImagen::ResuelveRutaImagen(raiz);
    QDir(carpeta).removeRecursively();
    const QStringList codigos = ImagenesDemo::CodigosDemo();
    // The extra code must not be counted: with N demo codes, N + 1 go in, N come back, and error
    // stays empty.
    EXPECT_EQ(ImagenesDemo::Crea(cn, raiz, codigos + QStringList{"NO-EXISTE"}, &error), codigos.size());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    for (const QString& c : codigos) {
        AdoRecordset rs;
        cn.Execute("SELECT RutaImagen FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = '" + c + "'", nullptr, &rs);
        ASSERT_TRUE(rs.isOpen() && !rs.EOF_()) << c.toStdString();
        const QString ruta = rs.value(0).toString();
        EXPECT_TRUE(ruta.endsWith(c + ".jpg")) << ruta.toStdString();
        const QImage foto(carpeta + c + ".jpg");
        EXPECT_EQ(foto.size(), QSize(600, 720)) << c.toStdString();
        for (int n = 0; n < 5; ++n) {
            const QImage mini(carpeta + QStringLiteral("thumbs%1/").arg(n) + c + ".bmp");
            // An image that fails to load has width 0 and would pass the width limit below, so
            // this check is needed too.
            EXPECT_FALSE(mini.isNull()) << c.toStdString() << " " << n;
            EXPECT_LE(mini.width(), ImagenesArticulo::kMiniaturas[size_t(n)].width());
        }
    }
    cn.Close();
    QDir(carpeta).removeRecursively();
    QFile::remove(ConnString::sqliteFileFor(base));
}

}  // namespace
