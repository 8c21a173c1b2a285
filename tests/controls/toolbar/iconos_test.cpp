#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "controls/toolbar/datosdiseno.h"
#include "controls/toolbar/utilvelmodelo.h"
#include "entorno.h"
#include "testsupport.h"

namespace {

void png(const QString& dir, const QString& name, int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    ASSERT_TRUE(img.save(QDir(dir).filePath(name), "PNG"));
}

// The picture drawn on a button's icon surface: where (pixels of the
// surface) and its colour.
struct Dibujo {
    QRect rect;
    QRgb color = 0;
};
Dibujo dibujo(const UtilVelModelo& m, int i)
{
    for (const auto& t : m.elementos(i).icono.trazos)
        if (t.tipo == UtilVelModelo::Trazo::Imagen)
            return {t.rectPx, t.imagen.pixel(t.imagen.width() / 2, t.imagen.height() / 2)};
    return {};
}

}  // namespace

class IconosBarra : public EntornoBarra {
protected:
    void SetUp() override
    {
        EntornoBarra::SetUp();
        dir = testsupport::scratchDir(QString("iconos_%1").arg(++serie));
        png(dir, "GRABAR.png", 64, 64, Qt::blue);
        png(dir, "grabar_over.png", 64, 64, Qt::red);
        png(dir, "Nuevo.PNG", 32, 32, Qt::green);
        png(dir, "BORRAR.png", 100, 50, Qt::yellow);
        m.setTamano(12000, 900);
        m.ReadProperties(UtilVelDiseno::DatosHost(true));
        m.setImageFolder(dir);
    }
    inline static int serie = 0;
    QString dir;
    UtilVelModelo m;
};

TEST_F(IconosBarra, ScaledIntoTheIconSquareNeverEnlarged)
{
    ASSERT_EQ(m.IconPx(), 42);
    const QRgb azul = qRgb(0, 0, 255);
    struct Caso {
        const char* tag;
        QRect rect;
    } casos[] = {
        {"GRABAR", QRect(7, 0, 42, 42)},   // 64 x 64 in a 56 x 40 box
        {"NUEVO", QRect(12, 4, 32, 32)},   // file name matched without regard to case
        {"BORRAR", QRect(7, 9, 42, 21)},
    };
    for (const Caso& c : casos) {
        const int i = m.FindItem(c.tag);
        EXPECT_TRUE(m.boton(i).HasIcon) << c.tag;
        EXPECT_TRUE(m.elementos(i).icono.visible) << c.tag;
        EXPECT_EQ(dibujo(m, i).rect, c.rect) << c.tag;
        // With an icon the caption goes below the box.
        EXPECT_EQ(m.elementos(i).titulo.rect.top(), m.elementos(i).caja.rect.bottom() + 1 + 10);
    }
    EXPECT_EQ(dibujo(m, m.FindItem("GRABAR")).color, azul);
    EXPECT_FALSE(m.boton(m.FindItem("CERRAR")).HasIcon);
    EXPECT_TRUE(m.elementos(m.FindItem("CERRAR")).caja.imagen.isNull());
}

TEST_F(IconosBarra, StateFilesAndFallBacks)
{
    const int g = m.FindItem("GRABAR");
    EXPECT_EQ(QFileInfo(m.boton(g).IconFileOver).fileName(), "grabar_over.png");
    m.SetHoverItem(g);
    EXPECT_EQ(dibujo(m, g).color, qRgb(255, 0, 0));
    m.SetHoverItem(-1);
    EXPECT_EQ(dibujo(m, g).color, qRgb(0, 0, 255));
    // Disabled without a "_dis" file: the normal file.
    m.SetItemEnabled("GRABAR", false);
    EXPECT_EQ(m.IconFileForState(g), m.boton(g).IconFile);
    EXPECT_EQ(dibujo(m, g).color, qRgb(0, 0, 255));

    // Each scaled size is made once and reused.
    const int escaladas = m.cachedScaled();
    m.RelayoutItems();
    EXPECT_EQ(m.cachedScaled(), escaladas);

    // A file added while the bar lives is not seen; a damaged file gives
    // no picture.
    png(dir, "REPORTE.png", 20, 20, Qt::black);
    QFile roto(QDir(dir).filePath("CERRAR.png"));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("no es una imagen");
    roto.close();
    m.RefreshIcons();
    EXPECT_FALSE(m.boton(m.FindItem("REPORTE")).HasIcon);
    UtilVelModelo otra;
    otra.setTamano(12000, 900);
    otra.ReadProperties(UtilVelDiseno::DatosHost());
    otra.LoadIconsFromFolder(dir);
    EXPECT_TRUE(otra.boton(otra.FindItem("REPORTE")).HasIcon);
    EXPECT_TRUE(dibujo(otra, otra.FindItem("CERRAR")).rect.isNull());
}

TEST_F(IconosBarra, FolderSearch)
{
    // A folder that does not exist: the station folder's image folders.
    const QString estacion = Sistema::CarpetaPrograma();
    QDir(estacion).mkpath("Images/IMG_MENU");
    m.setImageFolder(estacion + "/no/existe");
    EXPECT_EQ(m.ResolveImageFolder(), estacion + "/Images/IMG_MENU/");
    QDir(estacion).mkpath("img_menu");
    EXPECT_EQ(m.ResolveImageFolder(), estacion + "/img_menu/");
    QDir(estacion + "/img_menu").removeRecursively();
    QDir(estacion + "/Images").removeRecursively();
    // None: the station folder itself.
    EXPECT_EQ(m.ResolveImageFolder(), estacion + "/");
    // Backslashes of a suite path are turned around.
    m.setImageFolder(QString(dir).replace('/', '\\'));
    EXPECT_EQ(m.ImageFolder(), dir + "/");
}

TEST_F(IconosBarra, RestoredBarTakesTheFolderFromTheIni)
{
    escribeIni(QString("[DariduZovadav]\r\nPathSistema=%1\r\n").arg(dir).toUtf8());
    QDir(dir).mkpath("img_menu");
    png(dir + "/img_menu", "CONSULTAR.png", 16, 16, Qt::cyan);
    DatosDiseno d = UtilVelDiseno::DatosHost();
    d.fija("ImageFolder", "/ignorada/");
    UtilVelModelo r;
    r.setTamano(12000, 900);
    r.ReadProperties(d);
    EXPECT_EQ(r.ImageFolder(), dir + "/img_menu/");
    EXPECT_TRUE(r.boton(r.FindItem("CONSULTAR")).HasIcon);
    EXPECT_FALSE(r.boton(r.FindItem("GRABAR")).HasIcon);
}
