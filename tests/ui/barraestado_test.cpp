/*
 * Checks what ArmaBarraEstado puts into a status bar: panel texts, panel widths in twips and the
 * register row it adds to V_TA_CAJAS when the code is not there yet. The Barra fixture opens one
 * database for the suite and gives a test its own window with seven panels; the test sets gCaja
 * and gUsuarioLogeado, makes the call and reads panels and table back. Those globals and the
 * connection outlive a test, so changes to them are put back. Two more tests open no database: one
 * covers icon, toolbar and status text helpers, the other reads pixels of a progress bar.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>

#include "core/modglobal.h"
#include "ui/barraestado.h"
#include "ui/convenciones.h"
#include "ui_fixture.h"

using namespace ModGlobal;

namespace {

// Whether a panel shows its whole text: the room inside its frame, less the
// indent a framed label keeps, holds the text.
bool textoEntero(const QLabel* l)
{
    // A negative indent means QLabel works it out itself: half the width of an "x" when the label
    // has a frame.
    const int sangria = l->indent() >= 0 ? l->indent() : l->fontMetrics().horizontalAdvance(u'x') / 2;
    return l->contentsRect().width() - l->margin() * 2 - sangria >= l->fontMetrics().horizontalAdvance(l->text());
}

class Barra : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::abreBase(QStringLiteral("BARRA")); }
    static void TearDownTestSuite() { ModGlobal::liberarConexiones(); }
    void SetUp() override
    {
        // With no stored register and an empty gCaja, a test starts as on a first run and sets up
        // by itself what it needs.
        gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_TA_CAJAS"));
        gCaja.clear();
        gUsuarioLogeado = QStringLiteral("ANA");
        w.setObjectName(QStringLiteral("frmTarmeno"));
        // At 15 twips per pixel, 1000 pixels give the 15000 twips the width checks count on.
        w.resize(1000, 400);
        b = new BarraEstado(&w);
        w.setStatusBar(b);
        // The order matters: AnchoPanel counts from 1 in the order of adding, so VERSION is 1,
        // SERVER 2 and MENSAJE 7.
        for (const char* k : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "", "MENSAJE"})
            b->AgregaPanel(QLatin1String(k));
        w.show();
    }
    void TearDown() override
    {
        gCaja = QStringLiteral("1");
        gUsuarioLogeado.clear();
    }
    QString panel(const char* k) const { return b->Panel(QLatin1String(k))->text(); }
    QMainWindow w;
    // Owned by the window, which deletes it; the fixture only keeps the pointer.
    BarraEstado* b = nullptr;
};

TEST_F(Barra, FirstCallBuildsTheBarAndCreatesTheMissingRegister)
{
    const qint64 ancho = b->AnchoTwips();
    ArmaBarraEstado(b, QStringLiteral("Publicar catalogo "));
    // An empty gCaja is replaced by "1". The code is stored right-aligned in four characters ("
    // 1"), but the panel shows it without the padding.
    EXPECT_EQ(gCaja, "1");
    EXPECT_EQ(uitest::filas(QStringLiteral("SELECT IDCajas, Descripcion FROM V_TA_CAJAS")),
              QStringList{QStringLiteral("   1|CAJA 1")});
    EXPECT_EQ(panel("CAJA"), "1 CAJA 1");
    EXPECT_EQ(panel("SERVER"), "Srv: sqlite");
    EXPECT_EQ(panel("USUARIO"), "Uid: ANA");
    EXPECT_EQ(panel("BASEDEDATOS"), "Db: BARRA");
    EXPECT_EQ(b->Panel(QStringLiteral("BASEDEDATOS"))->toolTip(), "Db: BARRA");
    EXPECT_EQ(b->Panel(QStringLiteral("CAJA"))->toolTip(), "1 CAJA 1");
    EXPECT_EQ(panel("MENSAJE"), "Publicar catalogo ");
    EXPECT_TRUE(panel("VERSION").startsWith(QLatin1String("V.")));
    // One of the three dots belongs to the "V." prefix, so the number itself has three parts.
    EXPECT_EQ(panel("VERSION").count(u'.'), 3);
    // Widths by share of the bar (twips).
    EXPECT_EQ(ancho, 15000);
    // Shares of 15000: 2250 is 15%, 1500 is 10%; further down, 750 is 5% for the version and 4500
    // is 30% for the message.
    EXPECT_EQ(b->AnchoPanel(2), 2250);
    EXPECT_EQ(b->AnchoPanel(6), 1500);
    // The version's text fits in its share: the version and the message
    // keep theirs.
    QLabel* version = b->Panel(QStringLiteral("VERSION"));
    EXPECT_TRUE(textoEntero(version)) << version->text().toStdString() << " in " << version->width() << " px";
    EXPECT_EQ(b->AnchoPanel(1), 750);
    EXPECT_EQ(b->AnchoPanel(7), 4500);

    // A second call only changes the message.
    gDB().gServidor = QStringLiteral("otro");
    // The server name is changed just for this call: were the panels filled again, SERVER would
    // read "Srv: otro".
    ArmaBarraEstado(b, QStringLiteral("Listo"));
    gDB().gServidor = QStringLiteral("sqlite");
    EXPECT_EQ(panel("MENSAJE"), "Listo");
    EXPECT_EQ(panel("SERVER"), "Srv: sqlite");
    EXPECT_EQ(uitest::filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_CAJAS")), QStringList{QStringLiteral("1")});
}

TEST_F(Barra, ANarrowBarWidensTheVersionOnlyAsMuchAsItsTextNeeds)
{
    w.resize(300, 400);   // 4500 twips: the version's share is 15 pixels
    ASSERT_EQ(b->AnchoTwips(), 4500);
    ArmaBarraEstado(b, QString());
    QLabel* version = b->Panel(QStringLiteral("VERSION"));
    EXPECT_GT(b->AnchoPanel(1), 225);
    // The label is then given the computed width by hand, so the check measures AnchoPanel's
    // answer and not whatever the layout has done so far.
    const int pixeles = int(b->AnchoPanel(1) / Convenciones::kTwipsPorPixel);
    version->resize(pixeles, version->height());
    EXPECT_TRUE(textoEntero(version)) << version->text().toStdString() << " in " << pixeles << " px";
    // one pixel less would cut it
    version->setFixedWidth(pixeles - 1);
    version->resize(pixeles - 1, version->height());
    EXPECT_FALSE(textoEntero(version)) << version->text().toStdString() << " in " << pixeles - 1 << " px";
    // what the version takes comes from the message's share
    EXPECT_EQ(b->AnchoPanel(1) + b->AnchoPanel(7), 225 + 1350);
    // The other panels do not pay for the widening: SERVER keeps 15% of 4500.
    EXPECT_EQ(b->AnchoPanel(2), 675);
}

TEST_F(Barra, EmptyUserShowsTheDatabaseUserAndADescriptionIsQuoted)
{
    gUsuarioLogeado.clear();
    // The apostrophe has to be escaped in the SQL for the row to be added at all. A code that is
    // not a number is padded on the right ("O'7 "), where "1" was padded on the left.
    gCaja = QStringLiteral("O'7");
    ArmaBarraEstado(b, QString());
    EXPECT_EQ(panel("USUARIO"), "Uid: BARRA");
    EXPECT_EQ(uitest::filas(QStringLiteral("SELECT IDCajas, Descripcion FROM V_TA_CAJAS")),
              QStringList{QStringLiteral("O'7 |CAJA O'7")});
    EXPECT_EQ(panel("CAJA"), "O'7 CAJA O'7");
}

TEST_F(Barra, ExistingRegisterIsReadNotAddedAgain)
{
    // Stored padded while gCaja is plain "5": the look-up must pad the code the same way, or it
    // would miss this row and add a second one.
    gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_TA_CAJAS (IDCajas, Descripcion) VALUES ('   5', 'Caja cinco')"));
    gCaja = QStringLiteral("5");
    ArmaBarraEstado(b, QString());
    EXPECT_EQ(panel("CAJA"), "5 Caja cinco");
    EXPECT_EQ(uitest::filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_CAJAS")), QStringList{QStringLiteral("1")});
}

TEST_F(Barra, WideBarHasNo16BitLimitAndMissingPanelsAreSkipped)
{
    QMainWindow ancha;
    auto* sb = new BarraEstado(&ancha);
    ancha.setStatusBar(sb);
    sb->AgregaPanel(QStringLiteral("VERSION"));
    sb->AgregaPanel(QStringLiteral("MENSAJE"));
    // 3000 pixels by 15 is more than the 32767 a signed 16-bit number can hold.
    ancha.resize(3000, 200);   // 45000 twips
    ancha.show();
    EXPECT_EQ(sb->AnchoTwips(), 45000);
    ArmaBarraEstado(sb, QStringLiteral("x"));
    EXPECT_EQ(sb->AnchoPanel(1), 2250);
    // The share goes by position, not by key: MENSAJE is second here and gets 15% of 45000 instead
    // of its usual 30%.
    EXPECT_EQ(sb->AnchoPanel(2), 6750);   // second position's share
    EXPECT_EQ(sb->Panel(QStringLiteral("MENSAJE"))->text(), "x");
}

TEST(IconoYEstado, SuiteIconStatusTextAndToolbarSetting)
{
    QWidget w;
    w.setObjectName(QStringLiteral("FrmDatosTarjeta"));
    auto* con = new QWidget(&w);
    con->setObjectName(QStringLiteral("TBarRep1"));
    // Having the property already is what marks a widget as a toolbar here; the second widget
    // lacks it and must not gain it.
    con->setProperty("StyleBar", 0);
    auto* sin = new QWidget(&w);
    sin->setObjectName(QStringLiteral("UtilVel1"));
    gFlatToolbars = 3;
    AplicaIconoYBarra(&w);
    // Set again before the checks, because the setting is global and other tests share it.
    gFlatToolbars = 1;
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_EQ(con->property("StyleBar").toInt(), 3);
    EXPECT_FALSE(sin->property("StyleBar").isValid());   // never created
    EXPECT_TRUE(IconoRecurso(QStringLiteral("OTRO")).isNull());

    // Neither this window nor the next is passed to MuestraEstado, which has to find them itself;
    // the tests give them the object names it goes by.
    QWidget splash;
    splash.setObjectName(QStringLiteral("FRMSPLASH"));
    auto* lbl = new QLabel(&splash);
    lbl->setObjectName(QStringLiteral("lblVersion"));
    lbl->hide();
    QWidget mdi;
    mdi.setObjectName(QStringLiteral("frmMdi"));
    auto* desc = new QLabel(&mdi);
    desc->setObjectName(QStringLiteral("LblDescBotonera"));
    // A text of blanks alone turns into "...", and the hidden version label is made visible.
    MuestraEstado(QStringLiteral("   "), false);
    EXPECT_EQ(splash.windowTitle(), "QUELTA GESTION - ...");
    EXPECT_EQ(lbl->text(), "...");
    EXPECT_FALSE(lbl->isHidden());
    EXPECT_EQ(desc->text(), "...");
    MuestraEstado(QStringLiteral(" Aplicando "), true);
    EXPECT_EQ(desc->text(), "Aplicando");
}

TEST(Progreso, LabelAndInvertedBar)
{
    CuadroImagen c;
    c.resize(200, 20);
    // Fixed colours make the pixel checks independent of the desktop theme.
    QPalette p = c.palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    c.setPalette(p);
    const long rojo = Convenciones::RGB(255, 0, 0);

    DibujaProgreso(&c, 0, rojo, QStringLiteral("Exportando"));
    const QImage cero = c.Imagen();
    EXPECT_EQ(cero.pixelColor(1, 1), QColor(Qt::white));   // no bar
    DibujaProgreso(&c, 100, rojo, QStringLiteral("x"));
    EXPECT_EQ(c.Imagen().pixelColor(199, 1), QColor(Qt::red));   // the whole width
    // 60% of 200 pixels puts the bar on columns 0 to 119, so column 10 is inside it and column 150
    // outside.
    DibujaProgreso(&c, 60, rojo, QStringLiteral("30 de 120"));
    const QImage img = c.Imagen();
    EXPECT_EQ(img.pixelColor(10, 1), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(150, 1), QColor(Qt::white));
    // The label's dark pixels under the bar come out inverted (cyan), the
    // ones beyond it stay dark.
    bool invertido = false, oscuro = false;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 20; ++y) {
            // Under a red bar the white ground turns red and black text turns to its opposite,
            // 0,255,255. The limits 100 and 155 leave room for smoothed letter edges.
            const QColor px = img.pixelColor(x, y);
            if (x < 120)
                invertido = invertido || (px.red() < 100 && px.green() > 155 && px.blue() > 155);
            else
                oscuro = oscuro || (px.red() < 100 && px.green() < 100);
        }
    EXPECT_TRUE(invertido);
    EXPECT_TRUE(oscuro);
    EXPECT_THROW(DibujaProgreso(nullptr, 1, rojo, QString()), std::exception);
}

}  // namespace
