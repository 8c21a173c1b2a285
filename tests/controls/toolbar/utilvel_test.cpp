#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "controls/toolbar/datosdiseno.h"
#include "controls/toolbar/utilvel.h"
#include "entorno.h"
#include "testsupport.h"

namespace {

// A host window as the item windows use the bar: created from their design
// data, "CARGARAPIDA" after the group break, keys passed to KeyAnalisis and
// every command recorded.
class Anfitrion : public QWidget {
public:
    Anfitrion()
    {
        resize(640, 120);
        bar = new UtilVel(this);
        bar->setObjectName("UtilVel1");
        bar->setGeometry(0, 0, 640, 60);
        campo = new QLineEdit(this);
        campo->setGeometry(10, 80, 200, 24);
        bar->ReadProperties(UtilVelDiseno::DatosHost());
        bar->setProperty("GroupBreakAfterTag", "CERRAR");
        bar->setProperty("GroupGap", 460.0f);
        bar->AddItem("CARGARAPIDA", "Carga Rapida", "CARGA RAPIDA");
        QObject::connect(bar, &UtilVel::click, this, [this](QString& tag) {
            comandos << tag;
            if (lanzar)
                throw std::runtime_error("fallo del anfitrion");
        });
        QObject::connect(bar, &UtilVel::CheckClick, this,
                         [this](QString caption, bool v) { checks << QString("%1=%2").arg(caption).arg(v); });
    }
    QPoint centro(const char* tag) const
    {
        const QRect r = bar->modelo().elementos(bar->modelo().FindItem(tag)).caja.rect;
        return QPoint((r.left() + r.width() / 2) / 15, (r.top() + r.height() / 2) / 15);
    }
    UtilVel* bar;
    QLineEdit* campo;
    QStringList comandos, checks;
    bool lanzar = false;

protected:
    void keyPressEvent(QKeyEvent* e) override { bar->KeyAnalisis(e); }
};

}  // namespace

class VentanaBarra : public EntornoBarra {};

TEST_F(VentanaBarra, ClicksAndKeysReachTheHost)
{
    Anfitrion w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.centro("GRABAR"));
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.centro("CARGARAPIDA"));
    // Between the buttons: the bar's own surface.
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(w.centro("CERRAR").x() + 40, 10));
    EXPECT_EQ(w.comandos, (QStringList{"GRABAR", "CARGARAPIDA"}));

    w.comandos.clear();
    w.setFocus();
    QTest::keyClick(&w, Qt::Key_F2);
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_F6);   // PLANILLA is hidden
    QTest::keyClick(&w, Qt::Key_F1);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.comandos, (QStringList{"GRABAR", "CANCELAR", "CONSULTAR"}));

    // The per-tag properties by name, as the hosts switch them.
    w.comandos.clear();
    EXPECT_TRUE(w.bar->setProperty("GrabarEnabled", false));
    EXPECT_EQ(w.bar->property("GrabarEnabled").toBool(), false);
    QTest::keyClick(&w, Qt::Key_F2);
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.centro("GRABAR"));
    EXPECT_TRUE(w.comandos.isEmpty());
    w.bar->setProperty("PlanillaVisible", "True");
    QTest::keyClick(&w, Qt::Key_F6);
    EXPECT_EQ(w.comandos, QStringList{"PLANILLA"});
}

TEST_F(VentanaBarra, CheckableButtonsAndFailingHandlers)
{
    Anfitrion w;
    w.bar->SetItemVisible("IMPRESORA", true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.centro("IMPRESORA"));
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.centro("IMPRESORA"));
    EXPECT_EQ(w.checks, (QStringList{"Impresora=1", "Impresora=0"}));
    EXPECT_EQ(w.comandos, (QStringList{"IMPRESORA", "IMPRESORA"}));

    // A handler that throws does not take the event loop down.
    w.lanzar = true;
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.centro("NUEVO"));
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.centro("BORRAR"));
    EXPECT_EQ(w.comandos.size(), 4);
}

TEST_F(VentanaBarra, HoverAndFocus)
{
    Anfitrion w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    UtilVelModelo& m = w.bar->modelo();
    QTest::mouseMove(w.bar, w.centro("NUEVO"));
    EXPECT_EQ(m.HoverIndex(), 0);
    QTest::mouseMove(w.bar, w.centro("BORRAR"));
    EXPECT_EQ(m.HoverIndex(), 1);
    // A disabled button's caption still reports the pointer, and the bar
    // then hovers nothing.
    w.bar->SetItemEnabled("REPORTE", false);
    QTest::mouseMove(w.bar, w.centro("REPORTE"));
    EXPECT_EQ(m.HoverIndex(), -1);

    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.centro("CONSULTAR"));
    EXPECT_EQ(m.ActiveIndex(), 3);
    w.bar->setFocus();
    w.campo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m.ActiveIndex(), -1);
    EXPECT_EQ(m.HoverIndex(), -1);
}

TEST_F(VentanaBarra, StyleThroughTheMetaObject)
{
    Anfitrion w;
    QObject* bar = w.findChild<QObject*>("UtilVel1");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(bar, "ApplyColorStyle", Q_ARG(int, 4)));
    EXPECT_EQ(bar->property("Theme").toInt(), 4);
    EXPECT_EQ(w.bar->modelo().fondoBarra(), ColoresBarra::Rgb(135, 133, 150));
    std::vector<QString> avisos;
    QObject::connect(w.bar, &UtilVel::PropertyChanged, [&](const QString& n) { avisos.push_back(n); });
    EXPECT_TRUE(bar->setProperty("Theme", 3));
    EXPECT_EQ(bar->property("Theme").toInt(), 1);
    EXPECT_TRUE(bar->setProperty("TamanoIcono", 0));
    EXPECT_EQ(avisos, (std::vector<QString>{"Theme", "IconPx", "TamanoIcono"}));
}

TEST_F(VentanaBarra, GrabbedWindowShowsTheBar)
{
    Anfitrion w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QImage img = w.grab().toImage();
    const QString carpeta = QDir::temp().filePath("articulos-test-output");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(img.save(QDir(carpeta).filePath("utilvel.png")));

    const QColor fondo(96, 138, 204);
    UtilVelModelo& m = w.bar->modelo();
    EXPECT_EQ(m.VisibleItemCount(), 8);
    // The gap after CERRAR and the space right of the last button are the
    // bar's background; every caption is drawn in white on it.
    const int finCerrar = (5880 + 840) / 15, inicioCarga = 7300 / 15;
    EXPECT_EQ(img.pixelColor((finCerrar + inicioCarga) / 2, 20), fondo);
    EXPECT_EQ(img.pixelColor(630, 20), fondo);
    int blancos = 0;
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < 40; ++y)
            if (qGray(img.pixel(x, y)) > 230)
                ++blancos;
    EXPECT_GT(blancos, 100);
}

TEST_F(VentanaBarra, GrabbedStatesIconsBadgesAndMarks)
{
    // Icons of three tags, drawn as a white disc on transparency.
    const QString dir = testsupport::scratchDir("iconos_ventana");
    for (const char* tag : {"NUEVO", "BORRAR", "GRABAR"}) {
        QImage img(64, 64, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(4, 4, 56, 56);
        p.end();
        ASSERT_TRUE(img.save(QDir(dir).filePath(QString(tag) + ".png")));
    }
    QWidget w;
    w.resize(700, 110);
    auto* bar = new UtilVel(&w);
    bar->setGeometry(0, 0, 700, 110);
    bar->ReadProperties(UtilVelDiseno::DatosHost(true));
    bar->setProperty("TopOffset", 200.0f);
    bar->LoadIconsFromFolder(dir);
    bar->SetItemVisible("IMPRESORA", true);
    bar->SetItemChecked("IMPRESORA", true);
    bar->SetItemBadge("NUEVO", 150);
    bar->SetItemAttention("CERRAR", true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QImage img = w.grab().toImage();
    const QString carpeta = QDir::temp().filePath("articulos-test-output");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(img.save(QDir(carpeta).filePath("utilvel-estados.png")));

    const UtilVelModelo& m = bar->modelo();
    const auto centroPx = [](const QRect& r) {
        return QPoint((r.left() + r.width() / 2) / 15, (r.top() + r.height() / 2) / 15);
    };
    // The badge in its blue, the icon's white disc in the middle of the box,
    // the attention dot in its red.
    const auto& nuevo = m.elementos(m.FindItem("NUEVO"));
    const QRect insignia(nuevo.insignia.rect.topLeft() / 15, nuevo.insignia.rect.size() / 15);
    EXPECT_EQ(img.pixelColor(insignia.topLeft() + QPoint(1, 1)), QColor(0, 120, 215));
    EXPECT_EQ(img.pixelColor(centroPx(m.elementos(m.FindItem("GRABAR")).caja.rect)),
              QColor(255, 255, 255));
    const auto& cerrar = m.elementos(m.FindItem("CERRAR"));
    const QPoint punto((cerrar.caja.rect.left() + cerrar.caja.rect.width() - 98) / 15,
                       (cerrar.caja.rect.top() + 98) / 15);
    EXPECT_EQ(img.pixelColor(punto), QColor(220, 64, 64));
}

// A button added past the bar's end: the gaps narrow, the button between
// others first, until it shows whole; a bar with room keeps its gaps.
TEST_F(VentanaBarra, NarrowsItsGapsToShowEveryButton)
{
    Anfitrion w;
    const UtilVelModelo& m = w.bar->modelo();
    const auto derecha = [&](const char* tag) { return m.elementos(m.FindItem(tag)).caja.rect.right() + 1; };
    EXPECT_TRUE(w.bar->AjustaAlAncho());
    EXPECT_EQ(m.HorizontalGap(), 120.0f);
    EXPECT_EQ(m.GroupGap(), 460.0f);

    w.bar->AddItem("TALLES", "Talles / Colores", "TALLES / COLORES");
    const int sobra = derecha("TALLES") - 640 * 15;
    ASSERT_GT(sobra, 0);
    EXPECT_TRUE(w.bar->AjustaAlAncho());
    EXPECT_LE(derecha("TALLES"), 640 * 15);
    EXPECT_LT(m.HorizontalGap(), 120.0f);
    // the group gap only once the gaps between buttons are gone
    EXPECT_TRUE(m.GroupGap() == 460.0f || m.HorizontalGap() == 0.0f);
    EXPECT_GT(m.GroupGap(), 0.0f);
    // The narrowed gaps stay when the bar is laid out again on showing.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_LE(derecha("TALLES"), 640 * 15);

    // More than every gap can give: as far as it goes, and it says so.
    w.bar->AddItem("OTRO", "Un boton con un titulo muy largo", "OTRO");
    EXPECT_FALSE(w.bar->AjustaAlAncho());
    EXPECT_EQ(m.HorizontalGap(), 0.0f);
    EXPECT_EQ(m.GroupGap(), 0.0f);
}
