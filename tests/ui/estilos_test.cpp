/*
 * Applies form styles to widgets built in memory and reads back the palettes, fonts and properties
 * they end up with. Most tests build a Ventana, call AplicaEstiloFormulario on its window and
 * compare colours as VB-style longs. The style comes either from the caller or, when the caller
 * passes -1, from INI values written beforehand, and the style in force stays in the global
 * gEstiloFormulario, so the order of calls inside a test matters. The fixture clears the INI
 * before and after each test. The moc include at the end is needed because BarraFalsa declares
 * Q_OBJECT in a .cpp.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "platform/sistema.h"
#include "ui/convenciones.h"
#include "ui/estilos.h"
#include "ui_fixture.h"

using namespace ModGlobal;
using Convenciones::RGB;

// A command bar as the routines see it: only its name and members.
class BarraFalsa : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Theme MEMBER tema)
public:
    explicit BarraFalsa(QWidget* p) : QWidget(p)
    {
        setObjectName(QStringLiteral("UtilVel1"));
        // A dynamic property, so code that does not know this C++ class can still read the
        // control's kind through QObject::property.
        setProperty("TipoVB", QStringLiteral("UtilVel"));
    }
    // Q_INVOKABLE makes the method callable by name through the meta-object. It just stores the
    // argument, so a test can see which bar style arrived.
    Q_INVOKABLE void ApplyColorStyle(int estilo) { aplicado = estilo; }
    // Both fields start at 0, a value no test expects in them, so a bar the theme skipped shows up
    // as a failure.
    int tema = 0;
    int aplicado = 0;
};

namespace {

// Reads the role from the widget's own palette and converts it to the same long that RGB() gives,
// so both sides of a comparison are plain numbers. Black is 0.
long color(const QWidget* w, QPalette::ColorRole r) { return Convenciones::aColorVB(w->palette().color(r)); }

// A window with one control of every kind the theme knows.
struct Ventana {
    // Parent of the controls below, which it deletes when it is destroyed. The pointers in this
    // struct own nothing and are valid as long as the Ventana lives.
    QWidget w;
    QLabel* lbl;
    QLabel* lblBlanca;
    QLabel* lbl14;
    QLabel* lblMarlett;
    QLineEdit* txtBlanco;
    QLineEdit* txtGris;
    QCheckBox* chkVentana;
    QCheckBox* chkTab;
    QGroupBox* marcoTab;
    QTabWidget* tab;
    QPushButton* aceptar;
    QPushButton* cancelar;
    QPushButton* otro;
    QComboBox* cbo;
    QTableWidget* grilla;
    BarraFalsa* barra;

    // The object name matters: style 1 gives "frmMDI" the dark main window treatment, while the
    // default name is treated as an ordinary form.
    explicit Ventana(const QString& nombre = QStringLiteral("FrmPrueba"))
    {
        w.setObjectName(nombre);
        w.resize(640, 400);
        // Fixed geometry instead of a layout, because the screenshot test samples pixels at known
        // coordinates.
        auto ubica = [](QWidget* c, int x, int y, int ancho = 120, int alto = 22) { c->setGeometry(x, y, ancho, alto); };
        lbl = new QLabel(QStringLiteral("Etiqueta"), &w);
        ubica(lbl, 10, 10);
        QFont f12 = lbl->font();
        f12.setPointSize(12);
        lbl->setFont(f12);
        lblBlanca = new QLabel(QStringLiteral("Blanca"), &w);
        ubica(lblBlanca, 140, 10);
        QPalette pb = lblBlanca->palette();
        // Changes just the text colour. The label does not fill its background, which makes it the
        // white-text transparent case.
        pb.setColor(QPalette::WindowText, Qt::white);
        lblBlanca->setPalette(pb);
        lbl14 = new QLabel(QStringLiteral("Grande"), &w);
        ubica(lbl14, 270, 10);
        QFont f14 = lbl14->font();
        f14.setPointSize(14);
        lbl14->setFont(f14);
        lblMarlett = new QLabel(QStringLiteral("a"), &w);
        ubica(lblMarlett, 400, 10);
        // QFont::family() returns the requested name, so the later check on "Marlett" holds even
        // on a machine without that font.
        QFont fm(QStringLiteral("Marlett"));
        fm.setPointSize(9);
        lblMarlett->setFont(fm);
        txtBlanco = new QLineEdit(QStringLiteral("blanco"), &w);
        ubica(txtBlanco, 10, 40);
        txtGris = new QLineEdit(QStringLiteral("gris"), &w);
        ubica(txtGris, 140, 40);
        QPalette pg = txtGris->palette();
        // Any base other than white would do: it separates this box, which gets recoloured, from
        // txtBlanco, which keeps its colours.
        pg.setColor(QPalette::Base, QColor(200, 200, 200));
        txtGris->setPalette(pg);
        chkVentana = new QCheckBox(QStringLiteral("En la ventana"), &w);
        ubica(chkVentana, 10, 70);
        tab = new QTabWidget(&w);
        ubica(tab, 10, 100, 300, 120);
        // Created without a parent because addTab hands the page to the tab widget.
        auto* pagina = new QWidget;
        tab->addTab(pagina, QStringLiteral("Hoja"));
        marcoTab = new QGroupBox(QStringLiteral("Marco"), pagina);
        ubica(marcoTab, 5, 5, 200, 70);
        chkTab = new QCheckBox(QStringLiteral("En la hoja"), marcoTab);
        ubica(chkTab, 10, 25);
        aceptar = new QPushButton(QStringLiteral("&Aceptar"), &w);
        ubica(aceptar, 10, 240);
        cancelar = new QPushButton(QStringLiteral("&Cancelar"), &w);
        ubica(cancelar, 140, 240);
        otro = new QPushButton(QStringLiteral("Opciones"), &w);
        ubica(otro, 270, 240);
        cbo = new QComboBox(&w);
        ubica(cbo, 10, 270);
        cbo->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
        grilla = new QTableWidget(3, 3, &w);
        ubica(grilla, 330, 100, 280, 120);
        barra = new BarraFalsa(&w);
        ubica(barra, 0, 360, 640, 40);
        // No pointer is kept to these three: they are here so that the theme meets their kinds
        // while it walks the window.
        ubica(new QRadioButton(QStringLiteral("Opcion"), &w), 10, 300);
        ubica(new QListWidget(&w), 150, 300, 100, 50);
        ubica(new QTreeWidget(&w), 270, 300, 150, 50);
    }
};

class Estilos : public ::testing::Test {
protected:
    // Opened once for the whole suite. The name given here becomes part of the INI section names.
    static void SetUpTestSuite() { uitest::abreBase(QStringLiteral("ESTILOS")); }
    static void TearDownTestSuite() { ModGlobal::liberarConexiones(); }
    void SetUp() override { uitest::borraIni(); }
    void TearDown() override { uitest::borraIni(); }
    // Builds the section through the production function, so the tests write where LeeEstiloIni
    // reads.
    static QString seccion(const char* sufijo) { return SeccionEstilo(QLatin1String(sufijo)); }
};

TEST_F(Estilos, WithoutIniSegoe9AndStyle4WithBarStyle5)
{
    // For a Windows user "ana" this is "ANA_ESTILOSStyles": upper-case user, underscore, base name
    // and suffix.
    EXPECT_EQ(seccion("Styles"), Sistema::UsuarioWindows().toUpper() + QStringLiteral("_ESTILOSStyles"));
    const EstiloIni e = LeeEstiloIni();
    EXPECT_EQ(e.fuente, "Segoe UI");
    EXPECT_EQ(e.puntos, 9);
    // True with no INI entry at all: the default 4 counts as a style, not as a missing one.
    EXPECT_TRUE(e.hayEstilo);
    EXPECT_EQ(e.estilo, 4);

    Ventana v;
    // -1 means that the caller names no style, so the INI or its default decides.
    AplicaEstiloFormulario(&v.w, true, -1);
    EXPECT_EQ(gEstiloFormulario, 4);
    EXPECT_EQ(v.barra->tema, 5);
    // The bar has its own numbering: form style 4 becomes bar style 5 through
    // ConvierteEstiloBarra.
    EXPECT_EQ(v.barra->aplicado, 5);
    EXPECT_EQ(color(&v.w, QPalette::Window), RGB(235, 236, 238));
    // Flat buttons of style 4 by their kind, with black text.
    EXPECT_EQ(color(v.aceptar, QPalette::Button), RGB(123, 187, 138));
    EXPECT_EQ(color(v.cancelar, QPalette::Button), RGB(206, 131, 132));
    EXPECT_EQ(color(v.otro, QPalette::Button), RGB(218, 221, 224));
    for (QPushButton* b : {v.aceptar, v.cancelar, v.otro}) {
        EXPECT_EQ(color(b, QPalette::ButtonText), 0);
        EXPECT_EQ(b->property("Style").toInt(), 1);
    }
    EXPECT_EQ(color(v.lbl, QPalette::WindowText), RGB(42, 44, 46));
    EXPECT_EQ(color(v.cbo, QPalette::Base), RGB(255, 255, 255));
    EXPECT_EQ(v.cbo->property("Appearance").toInt(), 0);
    // QTableWidget has no such properties of its own, so these are dynamic ones that the theme
    // sets on it.
    EXPECT_EQ(v.grilla->property("BackColorFixed").toLongLong(), RGB(218, 220, 222));
    EXPECT_EQ(v.grilla->property("GridColor").toLongLong(), RGB(210, 212, 214));
}

TEST_F(Estilos, IniStyleFontAndOverride)
{
    uitest::iniEstilo(seccion("Styles"), QStringLiteral("Styles"), QStringLiteral("7"));
    // Takes a family this machine really has, so the result does not depend on which fonts are
    // installed.
    const QString familia = QFontDatabase::families().value(0);
    ASSERT_FALSE(familia.isEmpty());
    // The blanks around the name check trimming: the label must end up with the bare family name.
    uitest::iniEstilo(seccion("Font"), QStringLiteral("Font"), QStringLiteral("  ") + familia + QStringLiteral(" "));
    uitest::iniEstilo(seccion("FontSize"), QStringLiteral("FontSize"), QStringLiteral("11"));

    Ventana v;
    AplicaEstiloFormulario(&v.w, true, -1);
    EXPECT_EQ(gEstiloFormulario, 7);
    EXPECT_EQ(v.barra->aplicado, 2);
    EXPECT_EQ(color(&v.w, QPalette::Window), RGB(244, 245, 247));
    // A 12-point label takes the INI font; 14 points and the symbol font stay.
    EXPECT_EQ(v.lbl->font().family(), familia);
    // The label started at 12 points, so 11 proves that the INI size was applied along with the
    // family.
    EXPECT_EQ(v.lbl->font().pointSizeF(), 11);
    EXPECT_EQ(v.lbl14->font().pointSizeF(), 14);
    EXPECT_EQ(v.lblMarlett->font().family(), "Marlett");
    EXPECT_EQ(v.lblMarlett->font().pointSizeF(), 9);

    // A style given by the caller replaces the INI's.
    Ventana v2;
    // The INI still says 7 here. 0 is a style in its own right and must not be taken for "none
    // given".
    AplicaEstiloFormulario(&v2.w, true, 0);
    EXPECT_EQ(gEstiloFormulario, 0);
    EXPECT_EQ(v2.barra->aplicado, 1);
    EXPECT_EQ(color(&v2.w, QPalette::Window), RGB(239, 245, 250));

    // A style the INI cannot give as a 16-bit number leaves the last one in
    // force; without the flat flag buttons only take the button text colour.
    uitest::iniEstilo(seccion("Styles"), QStringLiteral("Styles"), QStringLiteral("70000"));
    // 70000 does not fit in 16 bits, whose signed maximum is 32767. The 0 expected below was left
    // by the v2 call, so this block has to run after it.
    Ventana v3;
    AplicaEstiloFormulario(&v3.w, false, -1);
    EXPECT_EQ(gEstiloFormulario, 0);
    EXPECT_EQ(color(v3.otro, QPalette::ButtonText), RGB(28, 44, 60));
    // isNull tells a property that was never set from one set to 0; toInt would give 0 for both.
    EXPECT_TRUE(v3.aceptar->property("Style").isNull());
    EXPECT_TRUE(v3.txtBlanco->property("BorderStyle").isNull());
}

TEST_F(Estilos, Style1IsDarkOnlyOnTheMainWindowWhereOnlyBackgroundAndBarsChange)
{
    Ventana gris;
    AplicaEstiloFormulario(&gris.w, true, 1);
    EXPECT_EQ(color(&gris.w, QPalette::Window), RGB(205, 208, 211));
    EXPECT_EQ(color(gris.otro, QPalette::Button), RGB(218, 220, 222));

    Ventana mdi(QStringLiteral("frmMDI"));
    // Read before the style is applied, because the starting colours and font depend on the
    // platform and cannot be written as constants.
    const long antesBoton = color(mdi.aceptar, QPalette::Button);
    const long antesTexto = color(mdi.lbl, QPalette::WindowText);
    const QFont antesFuente = mdi.lbl->font();
    AplicaEstiloFormulario(&mdi.w, true, 1);
    EXPECT_EQ(color(&mdi.w, QPalette::Window), RGB(38, 40, 42));
    EXPECT_EQ(mdi.barra->aplicado, 2);
    EXPECT_EQ(color(mdi.aceptar, QPalette::Button), antesBoton);
    EXPECT_EQ(color(mdi.lbl, QPalette::WindowText), antesTexto);
    EXPECT_EQ(mdi.lbl->font(), antesFuente);
    EXPECT_TRUE(mdi.aceptar->property("Style").isNull());
}

TEST_F(Estilos, ButtonColoursOnTheDarkPaletteAndButtonKinds)
{
    // The form routine leaves the main window's buttons alone in style 1, so no window shows these
    // mixes; they are computed from the palette directly.
    const PaletaEstilo oscura = PaletaDeEstilo(1, true);
    const long acepta = MezclaColor(oscura.ColorFondoBoton, kAcentoAceptar, kMezclaAcento);
    const long cancela = MezclaColor(oscura.ColorFondoBoton, kAcentoCancelar, kMezclaAcento);
    EXPECT_EQ(acepta, RGB(54, 118, 69));
    EXPECT_EQ(cancela, RGB(137, 61, 64));
    EXPECT_TRUE(EsColorOscuro(acepta));
    EXPECT_TRUE(EsColorOscuro(cancela));
    EXPECT_FALSE(EsColorOscuro(RGB(123, 187, 138)));
    // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
    EXPECT_EQ(MezclaColor(RGB(0, 0, 0), RGB(1, 3, 5), 0.5f), RGB(0, 2, 2));

    struct Caso {
        const char* texto;
        bool def, cancel;
        // 1 is an accepting button, 2 a cancelling one and 0 any other. The flags win over the
        // caption, and the "&" of "&Grabar" does not get in the way.
        short esperado;
    } casos[] = {
        {"Cancelar", true, false, 1},   // Default comes first
        {"Aceptar", false, true, 2},    // Cancel comes before everything
        {"Desconectar", false, false, 1},
        {"&Grabar", false, false, 1},
        {"Salir", false, false, 2},
        {"Opciones", false, false, 0},
    };
    QWidget w;
    for (const Caso& c : casos) {
        QPushButton b(QString::fromLatin1(c.texto), &w);
        b.setDefault(c.def);
        // Set only when true, so the remaining cases also cover a button without the property.
        if (c.cancel)
            b.setProperty("Cancel", true);
        EXPECT_EQ(ClasificaBoton(&b), c.esperado) << c.texto;
    }
    // 0 and 4 have bar styles of their own; the other two values tried here, -1 and 5, fall back
    // to 2.
    EXPECT_EQ(ConvierteEstiloBarra(-1), 2);
    EXPECT_EQ(ConvierteEstiloBarra(0), 1);
    EXPECT_EQ(ConvierteEstiloBarra(4), 5);
    EXPECT_EQ(ConvierteEstiloBarra(5), 2);
}

TEST_F(Estilos, ContainersLabelsAndTextBoxes)
{
    Ventana v;
    const long textoGrisAntes = color(v.txtBlanco, QPalette::Text);
    AplicaEstiloFormulario(&v.w, true, 4);
    // Controls inside a tab take the application's button face instead of the style's window
    // background, which chkVentana gets.
    const long cara = Convenciones::aColorVB(QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(color(v.chkTab, QPalette::Window), cara);
    EXPECT_EQ(color(v.marcoTab, QPalette::Window), cara);
    EXPECT_EQ(color(v.marcoTab, QPalette::WindowText), RGB(88, 90, 92));
    EXPECT_EQ(color(v.chkVentana, QPalette::Window), RGB(235, 236, 238));
    // A white text box keeps its colours but still becomes flat.
    EXPECT_EQ(color(v.txtBlanco, QPalette::Base), RGB(255, 255, 255));
    EXPECT_EQ(color(v.txtBlanco, QPalette::Text), textoGrisAntes);
    EXPECT_EQ(v.txtBlanco->property("BorderStyle").toInt(), 1);
    EXPECT_EQ(color(v.txtGris, QPalette::Base), RGB(255, 255, 255));
    EXPECT_EQ(color(v.txtGris, QPalette::Text), RGB(42, 44, 46));
    // A white-text transparent label becomes white on black.
    EXPECT_TRUE(v.lblBlanca->autoFillBackground());
    EXPECT_EQ(color(v.lblBlanca, QPalette::Window), 0);
    EXPECT_EQ(color(v.lblBlanca, QPalette::WindowText), RGB(255, 255, 255));

    // The climb stops after 15 containers.
    QTabWidget raiz;
    QWidget* c = new QWidget;
    raiz.addTab(c, QStringLiteral("x"));
    // The page sits in the tab control's stack: tab <- stack <- page.
    for (int i = 0; i < 12; ++i)
        c = new QWidget(c);
    QCheckBox* cerca = new QCheckBox(c);   // 12 widgets, the page and the stack; the tab is the 15th
    EXPECT_TRUE(EstaDentroDeSSTab(cerca));
    // One more widget in the chain makes the tab the 16th container, just beyond the limit.
    QCheckBox* lejos = new QCheckBox(new QWidget(c));
    EXPECT_FALSE(EstaDentroDeSSTab(lejos));
}

TEST_F(Estilos, ScreenshotShowsThePalette)
{
    Ventana v;
    v.w.show();
    // Setting the variable keeps the pictures in a folder of choice; otherwise they go to a
    // scratch folder.
    const QString carpeta = qEnvironmentVariableIsSet("ARTICULOS_CAPTURAS")
        ? qEnvironmentVariable("ARTICULOS_CAPTURAS")
        : testsupport::scratchDir(QStringLiteral("capturas"));
    // QImage::save does not create folders, so the path has to exist first.
    QDir().mkpath(carpeta);
    const QImage antes = v.w.grab().toImage();
    ASSERT_TRUE(antes.save(carpeta + QStringLiteral("/estilo_antes.png")));
    AplicaEstiloFormulario(&v.w, true, 4);
    const QImage despues = v.w.grab().toImage();
    ASSERT_TRUE(despues.save(carpeta + QStringLiteral("/estilo_4.png")));
    // Background, and the middle of the accepting and cancelling buttons.
    EXPECT_EQ(despues.pixelColor(630, 300), QColor(235, 236, 238));
    // A point of the face left of the caption (the caption's letters may
    // cover the middle).  Fusion shades the face a little: compare the
    // dominant channel.
    const auto centro = [&](QWidget* b) {
        // For the accepting button this is x 16, near its left edge at 10, and half its height.
        return despues.pixelColor(QPoint(b->geometry().left() + 6, b->geometry().center().y()));
    };
    // The flat colours differ by 64 here (187 against 123) and by 75 on the cancelling button (206
    // against 131), so a margin of 30 leaves room for the shading.
    EXPECT_GT(centro(v.aceptar).green(), centro(v.aceptar).red() + 30);
    EXPECT_GT(centro(v.cancelar).red(), centro(v.cancelar).green() + 30);
    // Guards against a default background that already had the expected colour, which would make
    // the earlier check prove nothing.
    EXPECT_NE(antes.pixelColor(630, 300), despues.pixelColor(630, 300));
}

}  // namespace

#include "estilos_test.moc"
