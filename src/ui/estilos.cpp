/*
 * Themes a window from the style number and font stored in the INI file. AplicaEstiloFormulario
 * reads them, settles the style in the shared gEstiloFormulario, picks a palette and then walks
 * the window's controls, sending each through a font step and a colour step chosen by its kind
 * name. Command bars are left out of that walk and get a bar style number in a second one. On the
 * main window only the background and the bars change. Steps run one by one through pasoEstilos,
 * so a failure in one control does not stop the others.
 */
#include "ui/estilos.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>
#include <cfenv>
#include <functional>
#include <optional>
#include <cmath>
#include <exception>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/componentes.h"
#include "platform/sistema.h"
#include "platform/vbconv.h"
#include "ui/barraestado.h"
#include "ui/convenciones.h"

namespace ModGlobal {

using Convenciones::RGB;

namespace {
const QString kIni = QStringLiteral("Kestrum.INI");

bool igualEstilos(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool esPrincipal(const QWidget* w) { return w && igualEstilos(w->objectName(), "FRMMDI"); }

// Colours travel as longs with red in the low byte, so they can be compared directly with kBlanco
// and with the palette fields.
long colorDe(const QWidget* w, QPalette::ColorRole rol) { return Convenciones::aColorVB(w->palette().color(rol)); }

void pone(QWidget* w, QPalette::ColorRole rol, long color)
{
    // Only the active and inactive groups change. The disabled group keeps its colours, so a
    // disabled control can still be told apart.
    QPalette p = w->palette();
    const QColor c = Convenciones::ColorVB(color);
    p.setColor(QPalette::Active, rol, c);
    p.setColor(QPalette::Inactive, rol, c);
    w->setPalette(p);
}

// Read from the application palette, not from a widget, so the result does not depend on what has
// already been themed.
long caraBoton() { return Convenciones::aColorVB(QApplication::palette().color(QPalette::Button)); }
constexpr long kBlanco = 0xFFFFFF;
constexpr long kNegro = 0;

// Widget palettes are honoured the same way on every platform under Fusion.
QStyle* fusion()
{
    // One instance serves every widget, because QWidget::setStyle does not take ownership. It must
    // outlive them all, hence the static that is not deleted. It is null if Qt has no such style,
    // which usaFusion checks.
    static QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"));
    return s;
}
void usaFusion(QWidget* w)
{
    // A widget already under Fusion is left alone, which spares it a needless repolish.
    QStyle* f = fusion();
    if (f && w->style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        w->setStyle(f);
}

// Runs one step; a failing step is skipped.
template <class F>
void pasoEstilos(F&& f)
{
    // What the step did before it threw stays done. Only exceptions derived from std::exception
    // are stopped here.
    try {
        f();
    } catch (const std::exception&) {
    }
}

// `suite` gives FuenteSuite(nombre, puntos), looked up once for all the
// controls of a window (its family does not depend on the size asked).
void fuente(QWidget* c, const QString& tipo, const QString& nombre, double puntos,
            const std::function<const QFont&()>& suite)
{
    // Kinds outside this list keep the font they have.
    static const char* const tipos[] = {"CommandButton", "Label", "TextBox", "CheckBox", "OptionButton", "ComboBox",
                                        "ListBox", "SSTab", "ListView", "MSFlexGrid", "Frame"};
    bool conocido = false;
    for (const char* t : tipos)
        conocido = conocido || igualEstilos(tipo, t);
    if (!conocido)
        return;
    // Marlett draws symbols with letter codes, so another family would turn its marks into
    // letters. Text above 12 points also keeps its font. A font sized in pixels reports -1 points
    // and therefore passes the size test.
    const QFont actual = c->font();
    if (actual.family().compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0 || actual.pointSizeF() > 12)
        return;
    QFont f = actual;
    if (!nombre.isEmpty() && puntos > 0) {
        f.setFamily(suite().family());
        f.setPointSizeF(suite().pointSizeF());
    } else if (!nombre.isEmpty()) {
        f.setFamily(suite().family());
    } else if (puntos > 0) {
        f.setPointSizeF(puntos);
    }
    // A control drawn smaller than the rest by design (a long note in a
    // tight frame) keeps its proportion to the size the style sets.
    if (const double escala = c->property("escalaLetra").toDouble(); puntos > 0 && escala > 0)
        f.setPointSizeF(f.pointSizeF() * escala);
    c->setFont(f);
}

// Tests the kind name against one branch after another; a kind with no branch keeps its colours.
// With `plano` some kinds also get flat-look properties.
void colores(QWidget* c, const QString& tipo, const PaletaEstilo& p, bool plano)
{
    if (igualEstilos(tipo, "Label")) {
        // These three labels keep the colours they were given.
        const QString n = c->objectName();
        if (igualEstilos(n, "LblDescAux") || igualEstilos(n, "LblTotal") || igualEstilos(n, "LblVuelto"))
            return;
        // White text marks a label meant to stand on a dark ground. Other labels take the theme's
        // text colour and let the background show through. A white label with its own fill gets
        // white or black text by the darkness of that fill, and one without a fill gets a black
        // ground so that the white stays readable.
        if (colorDe(c, QPalette::WindowText) != kBlanco) {
            pone(c, QPalette::WindowText, p.ColorTexto);
            c->setAutoFillBackground(false);
        } else if (c->autoFillBackground()) {
            pone(c, QPalette::WindowText, EsColorOscuro(colorDe(c, QPalette::Window)) ? kBlanco : kNegro);
        } else {
            pone(c, QPalette::Window, kNegro);
            c->setAutoFillBackground(true);
            pone(c, QPalette::WindowText, kBlanco);
        }
    } else if (igualEstilos(tipo, "Frame") || igualEstilos(tipo, "CheckBox") || igualEstilos(tipo, "OptionButton")) {
        // Inside a tab control the background must match the button-face colour given to the tab
        // itself below; elsewhere it matches the window.
        pone(c, QPalette::Window, EstaDentroDeSSTab(c) ? caraBoton() : p.ColorFondoVentana);
        c->setAutoFillBackground(true);
        pone(c, QPalette::WindowText, igualEstilos(tipo, "Frame") ? p.ColorTextoMarco : p.ColorTexto);
    } else if (igualEstilos(tipo, "TextBox")) {
        // A text box whose background is already pure white keeps both its colours; only other
        // backgrounds take the theme's.
        if (colorDe(c, QPalette::Base) != kBlanco) {
            pone(c, QPalette::Base, p.ColorFondoEntrada);
            pone(c, QPalette::Text, p.ColorTexto);
        }
        // The properties record the flat look for every text box. The frame is changed only on
        // widgets derived from QFrame, such as QTextEdit; QLineEdit is not one.
        if (plano) {
            c->setProperty("BorderStyle", 1);
            c->setProperty("Appearance", 0);
            if (auto* f = qobject_cast<QFrame*>(c))
                f->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
    } else if (igualEstilos(tipo, "ComboBox")) {
        // Both pairs are set because an editable combo box is drawn with Base and Text, while a
        // fixed list is drawn like a button.
        pone(c, QPalette::Base, p.ColorFondoEntrada);
        pone(c, QPalette::Button, p.ColorFondoEntrada);
        pone(c, QPalette::Text, p.ColorTexto);
        pone(c, QPalette::ButtonText, p.ColorTexto);
        if (plano)
            c->setProperty("Appearance", 0);
    } else if (igualEstilos(tipo, "ListBox") || igualEstilos(tipo, "ListView")) {
        pone(c, QPalette::Base, p.ColorFondoEntrada);
        pone(c, QPalette::Text, p.ColorTexto);
    } else if (igualEstilos(tipo, "CommandButton")) {
        if (plano) {
            c->setProperty("Style", 1);
            c->setProperty("Appearance", 0);
            // Accepting and cancelling buttons are tinted before the text colour is chosen, since
            // the tint can change which one is readable. In style 4 an accepting button goes from
            // (218, 221, 224) to (123, 187, 138), whose luminance of about 162 gives black text.
            long fondo = p.ColorFondoBoton;
            switch (ClasificaBoton(c)) {
            case 1: fondo = MezclaColor(p.ColorFondoBoton, kAcentoAceptar, kMezclaAcento); break;
            case 2: fondo = MezclaColor(p.ColorFondoBoton, kAcentoCancelar, kMezclaAcento); break;
            default: break;
            }
            pone(c, QPalette::Button, fondo);
            pone(c, QPalette::ButtonText, EsColorOscuro(fondo) ? kBlanco : kNegro);
        } else {
            pone(c, QPalette::ButtonText, p.ColorTextoBoton);
        }
    } else if (igualEstilos(tipo, "SSTab")) {
        pone(c, QPalette::Window, caraBoton());
        pone(c, QPalette::Button, caraBoton());
        pone(c, QPalette::WindowText, p.ColorTexto);
        pone(c, QPalette::ButtonText, p.ColorTexto);
    } else if (igualEstilos(tipo, "MSFlexGrid")) {
        pone(c, QPalette::Base, p.ColorFondoEntrada);
        pone(c, QPalette::Text, p.ColorTexto);
        pone(c, QPalette::Mid, p.ColorLineaGrilla);
        // The fixed-cell and grid-line colours have no palette role of their own, so they are left
        // as properties on the grid.
        c->setProperty("BackColorFixed", qlonglong(p.ColorFondoFijo));
        c->setProperty("ForeColorFixed", qlonglong(p.ColorTexto));
        c->setProperty("GridColor", qlonglong(p.ColorLineaGrilla));
        c->setProperty("GridColorFixed", qlonglong(p.ColorLineaGrillaFija));
        // The headers are widgets with palettes of their own, so they are coloured separately. The
        // cast is needed because the kind is only a name and may belong to a widget that is not a
        // QTableView.
        if (auto* t = qobject_cast<QTableView*>(c)) {
            for (QHeaderView* h : {t->horizontalHeader(), t->verticalHeader()}) {
                pone(h, QPalette::Button, p.ColorFondoFijo);
                pone(h, QPalette::Window, p.ColorFondoFijo);
                pone(h, QPalette::ButtonText, p.ColorTexto);
                pone(h, QPalette::Mid, p.ColorLineaGrillaFija);
            }
        }
    }
}

bool esBarra(const QString& tipo) { return igualEstilos(tipo, "UtilVelBar") || igualEstilos(tipo, "UtilVel"); }

// The command bar lives in a library of its own: reach it by name only.
void temaBarra(QWidget* barra, short estiloBarra)
{
    // The theme is set before the bar is told to apply it. invokeMethod matches argument types
    // exactly and returns false when no int version exists, so the short version is tried next.
    barra->setProperty("Theme", int(estiloBarra));
    if (!QMetaObject::invokeMethod(barra, "ApplyColorStyle", Qt::DirectConnection, Q_ARG(int, estiloBarra)))
        QMetaObject::invokeMethod(barra, "ApplyColorStyle", Qt::DirectConnection, Q_ARG(short, estiloBarra));
}
}  // namespace

// The values fill PaletaEstilo by position. All its fields are long, so reordering them there
// without reordering every row here would swap colours with no compile error.
PaletaEstilo PaletaDeEstilo(int estilo, bool ventanaPrincipal)
{
    switch (estilo) {
    case 0:
        return {RGB(239, 245, 250), RGB(214, 228, 240), RGB(255, 255, 255), RGB(34, 48, 62), RGB(78, 94, 110),
                RGB(216, 229, 242), RGB(28, 44, 60), RGB(210, 222, 234), RGB(184, 202, 218)};
    case 1:
        // Style 1 is the only one where the main window has a palette of its own.
        if (ventanaPrincipal)
            return {RGB(38, 40, 42), RGB(52, 54, 58), RGB(47, 50, 54), RGB(238, 238, 238), RGB(190, 194, 198),
                    RGB(64, 67, 72), RGB(245, 245, 245), RGB(70, 74, 80), RGB(88, 92, 98)};
        return {RGB(205, 208, 211), RGB(184, 188, 192), RGB(242, 243, 244), RGB(0, 0, 0), RGB(20, 20, 20),
                RGB(218, 220, 222), RGB(0, 0, 0), RGB(198, 202, 206), RGB(170, 176, 182)};
    case 2:
        return {RGB(242, 241, 225), RGB(220, 218, 200), RGB(255, 255, 244), RGB(58, 56, 46), RGB(95, 92, 76),
                RGB(224, 221, 205), RGB(54, 52, 42), RGB(212, 208, 188), RGB(188, 184, 164)};
    case 3:
        return {RGB(238, 238, 244), RGB(222, 222, 232), RGB(255, 255, 255), RGB(48, 48, 62), RGB(86, 86, 104),
                RGB(220, 220, 232), RGB(42, 42, 56), RGB(210, 210, 222), RGB(188, 188, 206)};
    case 4:
        return {RGB(235, 236, 238), RGB(218, 220, 222), RGB(255, 255, 255), RGB(42, 44, 46), RGB(88, 90, 92),
                RGB(218, 221, 224), RGB(36, 38, 40), RGB(210, 212, 214), RGB(188, 192, 196)};
    default:
        return {RGB(244, 245, 247), RGB(232, 235, 239), RGB(255, 255, 255), RGB(38, 42, 46), RGB(86, 90, 96),
                RGB(224, 229, 234), RGB(34, 38, 42), RGB(214, 219, 224), RGB(190, 198, 206)};
    }
}

short ConvierteEstiloBarra(short n) { return n >= 0 && n <= 4 ? short(n + 1) : short(2); }

short ClasificaBoton(const QWidget* boton)
{
    if (!boton)
        return 0;
    // Cancel is tested before Default, so a button with both properties counts as cancelling.
    // Either property outweighs the caption.
    if (boton->property("Cancel").toBool())
        return 2;
    const auto* pb = qobject_cast<const QPushButton*>(boton);
    if (boton->property("Default").toBool() || (pb && pb->isDefault()))
        return 1;
    const auto* ab = qobject_cast<const QAbstractButton*>(boton);
    const QString texto = (ab ? ab->text() : boton->property("Caption").toString()).toUpper();
    // The words match anywhere in the caption, and the accepting ones are tried first: "Guardar y
    // salir" gives 1 although it also holds a cancelling word.
    for (const char* w : {"ACEPTAR", "CARGAR", "GUARDAR", "GRABAR", "CONFIRMAR", "CONECTAR"})
        if (texto.contains(QLatin1String(w), Qt::CaseInsensitive))
            return 1;
    for (const char* w : {"CANCELAR", "BORRAR", "ELIMINAR", "SALIR", "CERRAR"})
        if (texto.contains(QLatin1String(w), Qt::CaseInsensitive))
            return 2;
    return 0;
}

bool EstaDentroDeSSTab(const QWidget* control)
{
    // The search starts at the parent, so a tab control is not inside itself. A window is tested
    // too before it ends the climb.
    const QWidget* c = control ? control->parentWidget() : nullptr;
    for (int i = 0; i < 15 && c; ++i, c = c->parentWidget()) {
        if (igualEstilos(Convenciones::TipoVB(c), "SSTab"))
            return true;
        if (c->isWindow())
            return false;
    }
    return false;
}

long MezclaColor(long base, long destino, float t)
{
    // nearbyint follows the current rounding mode, so the mode is fixed for the loop and then put
    // back for the rest of the thread. Halfway from 10 to 15 is 12.5 and gives 12; halfway from 11
    // to 16 is 13.5 and gives 14.
    const int prev = std::fegetround();
    std::fesetround(FE_TONEAREST);
    long out = 0;
    for (int canal = 0; canal < 3; ++canal) {
        const long b = (base >> (8 * canal)) & 255;
        const long d = (destino >> (8 * canal)) & 255;
        const double v = double(b) + double(t) * double(d - b);
        out |= (long(std::nearbyint(v)) & 255) << (8 * canal);
    }
    std::fesetround(prev);
    return out;
}

bool EsColorOscuro(long color)
{
    // Green weighs most and blue least: pure green reaches about 150 and counts as light, while
    // pure red reaches about 76 and counts as dark.
    const float r = float(color & 255), g = float((color >> 8) & 255), b = float((color >> 16) & 255);
    const float l = 0.299f * r + 0.587f * g + 0.114f * b;
    return l < 140.0f;
}

QString SeccionEstilo(const QString& sufijo)
{
    // The suffix is joined with no separator and keeps its case: user "user" on database "sales"
    // with "Font" gives "USER_SALESFont".
    return Sistema::UsuarioWindows().toUpper() + QLatin1Char('_') + gDB().gDBName.toUpper() + sufijo;
}

EstiloIni LeeEstiloIni()
{
    // Each value is read in its own step, so one that fails keeps its default and the others are
    // still read.
    EstiloIni e;
    const ArchivoIni& ini = Componentes::ini();
    pasoEstilos([&] {
        e.fuente = ini.LeeIni(kIni, SeccionEstilo(QStringLiteral("Font")), QStringLiteral("Font"),
                              QStringLiteral("Segoe UI")).trimmed();
    });
    pasoEstilos([&] {
        const QString t = ini.LeeIni(kIni, SeccionEstilo(QStringLiteral("FontSize")), QStringLiteral("FontSize"),
                                     QStringLiteral("9")).trimmed();
        // The number is tried in the regional format first; text that is refused there goes to
        // Val, which takes the leading number, as in "9 pt". Zero or a negative size becomes 0,
        // which means that control sizes are left alone.
        bool ok = false;
        double v = Vb::regionalToDouble(t, &ok);
        if (!ok)
            v = Vb::Val(t);
        e.puntos = v > 0 ? v : 0;
    });
    pasoEstilos([&] {
        const QString t = ini.LeeIni(kIni, SeccionEstilo(QStringLiteral("Styles")), QStringLiteral("Styles"),
                                     QStringLiteral("4"));
        e.estilo = Vb::CInt(Vb::Val(t));   // out of range: the style stays as it was
        // Set last, so a conversion that throws leaves it false and the caller keeps the style
        // already in force.
        e.hayEstilo = true;
    });
    return e;
}

QFont FuenteSuite(const QString& nombre, double puntos)
{
    // The system font is the starting point, so whatever is not replaced below, including the size
    // when `puntos` is 0, stays the system's.
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (const QString& fam : QFontDatabase::families())
        if (fam.compare(nombre, Qt::CaseInsensitive) == 0) {
            f.setFamily(fam);
            if (puntos > 0)
                f.setPointSizeF(puntos);
            return f;
        }
    // A font of close metrics stands in for it at its own size.
    for (const QString& sustituta : QFont::substitutes(nombre))
        if (QFontDatabase::families().contains(sustituta, Qt::CaseInsensitive)) {
            f.setFamily(sustituta);
            if (puntos > 0)
                f.setPointSizeF(puntos);
            return f;
        }
    // With 9 points asked, the system family is returned at 8. At 1 point or less the subtraction
    // would leave no valid size, so the system size stays.
    if (puntos > 1)
        f.setPointSizeF(puntos - 1);
    return f;
}

void AplicaEstiloFormulario(QWidget* ventana, bool plano, short estilo)
{
    if (!ventana)
        return;
    // Order decides the style: the value in force, then the INI's if it was read, then the
    // argument if it is not negative. The result stays in gEstiloFormulario for later windows.
    const EstiloIni ini = LeeEstiloIni();
    if (ini.hayEstilo)
        gEstiloFormulario = ini.estilo;
    if (estilo >= 0)
        gEstiloFormulario = estilo;
    const short estiloBarra = ConvierteEstiloBarra(gEstiloFormulario);
    const bool principal = esPrincipal(ventana);
    const PaletaEstilo p = PaletaDeEstilo(gEstiloFormulario, principal);

    // Pending events run here and may close the window.
    const QPointer<QWidget> vigente(ventana);
    pasoEstilos([] { MuestraEstado(QStringLiteral("Aplicando estilo liviano..."), true); });
    if (!vigente)
        return;
    pasoEstilos([&] {
        usaFusion(ventana);
        pone(ventana, QPalette::Window, p.ColorFondoVentana);
        ventana->setAutoFillBackground(true);
    });

    // Listed only after the status message has run pending events, because those may have
    // destroyed controls.
    const QList<QWidget*> controles = Convenciones::Controles(ventana);
    if (!principal) {
        // The family search runs at the first control that needs it and is reused for the rest; a
        // window with no such control skips it.
        std::optional<QFont> suite;
        const std::function<const QFont&()> fuenteSuite = [&]() -> const QFont& {
            if (!suite)
                suite = FuenteSuite(ini.fuente, ini.puntos);
            return *suite;
        };
        for (QWidget* c : controles) {
            const QString tipo = Convenciones::TipoVB(c);
            if (tipo.isEmpty() || esBarra(tipo))
                continue;
            // Font and colours are separate steps, so a control whose font fails is still
            // coloured.
            pasoEstilos([&] { fuente(c, tipo, ini.fuente, ini.puntos, fuenteSuite); });
            pasoEstilos([&] {
                usaFusion(c);
                colores(c, tipo, p, plano);
            });
        }
    }
    // Outside the test above, so the main window's bars are themed as well.
    for (QWidget* c : controles) {
        const QString tipo = Convenciones::TipoVB(c);
        if (esBarra(tipo))
            pasoEstilos([&] { temaBarra(c, estiloBarra); });
    }
}

}  // namespace ModGlobal
