// Properties of the command bar with their limits and change reports, the
// Enabled and Visible properties of each tag, and the bar's part of the host
// window's design data.

#include "controls/toolbar/datosdiseno.h"
#include "controls/toolbar/modutilvelbar.h"
#include "controls/toolbar/utilvelmodelo.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace ColoresBarra;

void UtilVelModelo::reaplicaEstilo() { ApplyColorStyle(UserStyle()); }

// Stores the limited value, lays the buttons out, then reports the property by name. Most setters
// here keep this order, so whoever gets the report finds the new layout.
void UtilVelModelo::setGroupGap(float v)
{
    groupGap_ = v < 0 ? 0 : v;
    RelayoutItems();
    reporta("GroupGap");
}

// The name to report is passed in because the same value is known under two property names. The
// tag is kept trimmed and in capitals, the form in which the tags themselves are written.
void UtilVelModelo::setGroupBreakAfterTag(const QString& v, const char* nombre)
{
    groupBreakAfterTag_ = v.trimmed().toUpper();
    RelayoutItems();
    reporta(nombre);
}

void UtilVelModelo::setSoloTitulo(bool v)
{
    soloTitulo_ = v;
    RelayoutItems();
    reporta("SoloTitulo");
}

void UtilVelModelo::setShowCaptions(bool v, const char* nombre)
{
    showCaptions_ = v;
    RelayoutItems();
    reporta(nombre);
}

// Takes a loose value. One that aBooleano cannot read returns false and changes and reports
// nothing.
bool UtilVelModelo::setConTitulo(const QVariant& v)
{
    bool ok = false;
    const bool b = aBooleano(v, &ok);
    if (!ok)
        return false;
    setShowCaptions(b, "ConTitulo");
    return true;
}

void UtilVelModelo::setHorizontal(bool v, const char* nombre)
{
    horizontal_ = v;
    // Choosing a direction by hand ends the automatic choice, so that the layout that follows
    // keeps to the one given.
    autoOrientacion_ = false;
    RelayoutItems();
    reporta(nombre);
}

void UtilVelModelo::setAutoOrientacion(bool v)
{
    autoOrientacion_ = v;
    RelayoutItems();
    reporta("AutoOrientacion");
}

bool UtilVelModelo::setEnabled(const QVariant& v)
{
    bool ok = false;
    const bool b = aBooleano(v, &ok);
    if (!ok)
        return false;
    enabled_ = b;
    // A disabled bar has no button under the pointer. The index is cleared before the layout so
    // that no highlight is carried over.
    if (!b)
        hoverIndex_ = -1;
    RelayoutItems();
    reporta("Enabled");
    return true;
}

void UtilVelModelo::setItemHeight(float v)
{
    // The lower limit of 480 holds for this setter only; ReadProperties stores the height as it
    // finds it.
    itemHeight_ = v < 480 ? 480 : v;
    RelayoutItems();
    reporta("ItemHeight");
}

void UtilVelModelo::setItemGap(float v, const char* nombre)
{
    // Negative gaps are allowed, so buttons may overlap a little, down to -300: a value of -500 is
    // stored as -300.
    itemGap_ = v < -300 ? -300 : v;
    RelayoutItems();
    reporta(nombre);
}

void UtilVelModelo::setSeparacionBotones(float v)
{
    setButtonGap(v);
    reporta("SeparacionBotones");
}

void UtilVelModelo::setTopOffset(float v)
{
    topOffset_ = v;
    RelayoutItems();
    reporta("TopOffset");
}

// A second name for TopOffset. One call gives two reports, "TopOffset" and then "TopBotones".
void UtilVelModelo::setTopBotones(float v)
{
    setTopOffset(v);
    reporta("TopBotones");
}

void UtilVelModelo::setHorizontalStartPad(float v)
{
    horizontalStartPad_ = v < -300 ? -300 : v;
    RelayoutItems();
    reporta("HorizontalStartPad");
}

void UtilVelModelo::setHorizontalGap(float v)
{
    horizontalGap_ = v < -300 ? -300 : v;
    RelayoutItems();
    reporta("HorizontalGap");
}

// Zero and negative sizes are ignored here without a report, whereas setIconPx turns them into 42
// pixels.
void UtilVelModelo::setIconSize(float v)
{
    if (v <= 0)
        return;
    iconSize_ = v;
    iconPx_ = TwipsToPixels(v);
    // A positive size too small to make one pixel gives the usual 42 pixels.
    if (iconPx_ <= 0)
        iconPx_ = 42;
    RelayoutItems();
    reporta("IconSize");
}

void UtilVelModelo::setIconPx(int v)
{
    iconPx_ = v <= 0 ? 42 : v;
    // The size in twips is worked out from the limited pixel count, so the two fields describe the
    // same size.
    iconSize_ = PixelsToTwips(iconPx_);
    RelayoutItems();
    reporta("IconPx");
}

void UtilVelModelo::setTamanoIcono(int v)
{
    setIconPx(v);
    reporta("TamanoIcono");
}

void UtilVelModelo::setImageFolder(const QString& v)
{
    // The folder is stored with its closing slash, or empty. The icons are then looked up again,
    // since their files depend on it.
    imageFolder_ = FolderWithBackslash(v);
    RefreshIcons();
    reporta("ImageFolder");
}

void UtilVelModelo::setDebugMode(bool v)
{
    debugMode_ = v;
    reporta("DebugMode");
}

void UtilVelModelo::setContextUserName(const QString& v)
{
    contextUserName_ = v.trimmed();
    // The style depends on the context user and database, so a new name means choosing it again.
    // The name must be stored before this call.
    reaplicaEstilo();
    reporta("ContextUserName");
}

void UtilVelModelo::setContextDbName(const QString& v)
{
    contextDbName_ = v.trimmed();
    reaplicaEstilo();
    reporta("ContextDbName");
}

void UtilVelModelo::setEstiloVSCode(bool v)
{
    estiloVSCode_ = v;
    // The look is applied only when switching on, and it is given the present caption and icon
    // settings.
    if (v)
        AplicarEstiloVSCode(showCaptions_, iconPx_);
    RelayoutItems();
    reporta("EstiloVSCode");
}

void UtilVelModelo::setEstilo(int v)
{
    ApplyColorStyle(v);
    reporta("Estilo");
}

void UtilVelModelo::setTheme(int)
{
    // The number is not used: the bar takes the style of its context user
    // and database again.
    reaplicaEstilo();
    reporta("Theme");
}

void UtilVelModelo::setNormalBackColor(Color v)
{
    normalBackColor_ = v;
    // The bar's background is worked out again after the new colour is stored, and before the
    // layout.
    fondoBarra_ = BarBackColor();
    RelayoutItems();
    reporta("NormalBackColor");
}

void UtilVelModelo::setActiveBackColor(Color v)
{
    activeBackColor_ = v;
    RelayoutItems();
    reporta("ActiveBackColor");
}

void UtilVelModelo::setActiveBarColor(Color v)
{
    activeBarColor_ = v;
    RelayoutItems();
    reporta("ActiveBarColor");
}

void UtilVelModelo::setImpresoraCheckable(bool v)
{
    impresoraCheckable_ = v;
    // A button that cannot be checked is never left checked. setImpresoraChecked keeps the same
    // rule from the other side.
    if (!v)
        impresoraChecked_ = false;
    RelayoutItems();
    reporta("ImpresoraCheckable");
}

void UtilVelModelo::setImpresoraChecked(bool v)
{
    // Ignored without a report while the button is not checkable, so the caller must set
    // ImpresoraCheckable first.
    if (!impresoraCheckable_)
        return;
    impresoraChecked_ = v;
    RelayoutItems();
    reporta("ImpresoraChecked");
}

void UtilVelModelo::setCompartirCheckable(bool v)
{
    compartirCheckable_ = v;
    // Same rule as for the printer button: losing the ability to be checked also clears the mark.
    if (!v)
        compartirChecked_ = false;
    RelayoutItems();
    reporta("CompartirCheckable");
}

void UtilVelModelo::setCompartirChecked(bool v)
{
    // Needs CompartirCheckable to be on. InitProperties starts with it off, so on a new bar this
    // call does nothing until it is turned on.
    if (!compartirCheckable_)
        return;
    compartirChecked_ = v;
    RelayoutItems();
    reporta("CompartirChecked");
}

// ------------------------------------------------------------- design data

void UtilVelModelo::InitProperties()
{
    // Sets up a new bar. The fields are written directly and not through the setters, which would
    // lay out and report after each one. The room for the buttons is made first, and the default
    // buttons are loaded last, when the settings are in place.
    EnsureCapacity(18);
    itemHeight_ = 520;
    topOffset_ = 10;
    itemGap_ = 0;
    horizontalStartPad_ = 120;
    horizontalGap_ = 120;
    groupGap_ = 0;
    groupBreakAfterTag_.clear();
    iconPx_ = 42;
    // Derived from the 42 pixels of the line above; the two have to change together.
    iconSize_ = PixelsToTwips(42);
    showCaptions_ = true;
    soloTitulo_ = false;
    horizontal_ = false;
    autoOrientacion_ = true;
    activeIndex_ = hoverIndex_ = -1;
    theme_ = UserStyle();
    ApplyColorStyle(theme_);
    imageFolder_.clear();
    debugMode_ = false;
    estiloVSCode_ = false;
    enabled_ = true;
    impresoraCheckable_ = true;
    impresoraChecked_ = false;
    compartirCheckable_ = false;
    compartirChecked_ = false;
    LoadDefaultItems();
}

namespace {
// Tag names of the stored per-tag states: written, read, tag.
struct TagGuardado {
    const char *escrito, *leido, *tag;
};
// One row per tag. Its names get "Enabled" or "Visible" added to form the stored name. The
// CONSULTAR row alone is written and read under different names, which differ in the case of the
// first letter.
const TagGuardado kTagsGuardados[] = {
    {"Nuevo", "Nuevo", "NUEVO"},           {"Borrar", "Borrar", "BORRAR"},
    {"Reporte", "Reporte", "REPORTE"},     {"consultar", "Consultar", "CONSULTAR"},
    {"Planilla", "Planilla", "PLANILLA"},  {"Cancelar", "Cancelar", "CANCELAR"},
    {"Grabar", "Grabar", "GRABAR"},        {"Cerrar", "Cerrar", "CERRAR"},
    {"Cliente", "Cliente", "CLIENTE"},     {"Pedido", "Pedido", "PEDIDO"},
    {"Remito", "Remito", "REMITO"},        {"Cajero", "Cajero", "CAJERO"},
    {"Caja", "Caja", "CAJA"},              {"UnidadNegocio", "UnidadNegocio", "UNIDADNEGOCIO"},
    {"Importar", "Importar", "IMPORTAR"},  {"ProcesarIA", "ProcesarIA", "PROCESARIA"},
    {"Pantalla", "Pantalla", "PANTALLA"},  {"Impresora", "Impresora", "IMPRESORA"},
    {"Compartir", "Compartir", "COMPARTIR"}, {"Ajustes", "Ajustes", "AJUSTES"},
    {"Cambiar", "Cambiar", "CAMBIAR"},     {"Change", "Change", "CHANGE"},
    {"Caus", "Caus", "CAUS"},
};

QString s(const char* t) { return QString::fromLatin1(t); }
}  // namespace

void UtilVelModelo::WriteProperties(DatosDiseno& bag) const
{
    bag.WriteProperty("Enabled", enabled_, true);
    // A value with several property names is stored under each of them: this one also as
    // MostrarTitulo and ConTitulo, and the button gap under three names. A new alias needs a line
    // here and one in ReadProperties.
    bag.WriteProperty("ShowCaptions", showCaptions_, true);
    bag.WriteProperty("SoloTitulo", soloTitulo_, false);
    bag.WriteProperty("MostrarTitulo", showCaptions_, true);
    bag.WriteProperty("ConTitulo", showCaptions_, true);
    bag.WriteProperty("Horizontal", horizontal_, false);
    bag.WriteProperty("ModoHorizontal", horizontal_, false);
    bag.WriteProperty("AutoOrientacion", autoOrientacion_, true);
    bag.WriteProperty("ItemHeight", itemHeight_, 520.0f);
    bag.WriteProperty("ItemGap", itemGap_, 0.0f);
    bag.WriteProperty("ButtonGap", itemGap_, 0.0f);
    bag.WriteProperty("SeparacionBotones", itemGap_, 0.0f);
    bag.WriteProperty("TopOffset", topOffset_, 10.0f);
    bag.WriteProperty("TopBotones", topOffset_, 10.0f);
    bag.WriteProperty("HorizontalStartPad", horizontalStartPad_, 120.0f);
    bag.WriteProperty("HorizontalGap", horizontalGap_, 120.0f);
    bag.WriteProperty("GroupGap", groupGap_, 0.0f);
    bag.WriteProperty("GroupBreakAfterTag", groupBreakAfterTag_, QString());
    bag.WriteProperty("GroupBreakTag", groupBreakAfterTag_, QString());
    bag.WriteProperty("IconSize", iconSize_, 480.0f);
    // Pixel sizes and style numbers are handed over as 16-bit integers and colours as 32-bit ones,
    // with the default in the same type.
    bag.WriteProperty("IconPx", int16_t(iconPx_), int16_t(32));
    bag.WriteProperty("TamanoIcono", int16_t(iconPx_), int16_t(32));
    bag.WriteProperty("Estilo", int16_t(theme_), int16_t(2));
    bag.WriteProperty("Theme", int16_t(theme_), int16_t(2));
    bag.WriteProperty("NormalBackColor", int32_t(normalBackColor_), int32_t(Rgb(52, 52, 52)));
    bag.WriteProperty("ActiveBackColor", int32_t(activeBackColor_), int32_t(Rgb(64, 64, 64)));
    bag.WriteProperty("ActiveBarColor", int32_t(activeBarColor_), int32_t(Rgb(255, 255, 255)));
    bag.WriteProperty("ImageFolder", imageFolder_, QString());
    bag.WriteProperty("ContextUserName", contextUserName_, QString());
    bag.WriteProperty("ContextDbName", contextDbName_, QString());
    bag.WriteProperty("DebugMode", debugMode_, false);
    bag.WriteProperty("EstiloVSCode", estiloVSCode_, false);
    bag.WriteProperty("ImpresoraCheckable", impresoraCheckable_, true);
    bag.WriteProperty("ImpresoraChecked", impresoraChecked_, false);
    bag.WriteProperty("CompartirCheckable", compartirCheckable_, false);
    bag.WriteProperty("CompartirChecked", compartirChecked_, false);
    // For the tag NUEVO this writes "NuevoEnabled" and "NuevoVisible". No default is passed with
    // these, unlike the properties above.
    for (const TagGuardado& t : kTagsGuardados) {
        bag.WriteProperty(s(t.escrito) + "Enabled", ItemEnabled(s(t.tag)));
        bag.WriteProperty(s(t.escrito) + "Visible", ItemVisible(s(t.tag)));
    }
}

void UtilVelModelo::ReadProperties(const DatosDiseno& bag)
{
    // Each reader returns the given default when the name is not stored, and the alias chains
    // below build on that.
    const auto leeB = [&](const char* n, bool def) { return bag.ReadProperty(n, def).toBool(); };
    const auto leeF = [&](const char* n, double def) { return float(bag.ReadProperty(n, def).toDouble()); };
    const auto leeS = [&](const char* n, const QString& def) {
        return bag.ReadProperty(n, def).toString();
    };

    // Paired with EndUpdate near the end. A return added in between would leave the update open.
    BeginUpdate();
    enabled_ = leeB("Enabled", true);
    showCaptions_ = leeB("ShowCaptions", true);
    soloTitulo_ = leeB("SoloTitulo", false);
    // Each alias takes the value read so far as its default, so the last stored name wins.
    // ShowCaptions True, no MostrarTitulo and ConTitulo False give False.
    showCaptions_ = leeB("MostrarTitulo", showCaptions_);
    showCaptions_ = leeB("ConTitulo", showCaptions_);
    horizontal_ = leeB("Horizontal", false);
    horizontal_ = leeB("ModoHorizontal", horizontal_);
    autoOrientacion_ = leeB("AutoOrientacion", true);
    itemHeight_ = leeF("ItemHeight", 600);   // as stored, without the setter's limit

    // Three names have stored the gap over time; 32767 marks "not stored",
    // and an old stored 30 means no gap.
    const float a = leeF("ItemGap", 30);
    float b = leeF("ButtonGap", 32767);
    if (b == 32767)
        b = leeF("SeparacionBotones", 32767);
    // ButtonGap goes before SeparacionBotones, and both before ItemGap. ButtonGap 45 gives 45
    // whatever ItemGap says; ItemGap 12 alone gives 12; nothing stored leaves a at 30, which
    // becomes 0.
    float gap = b != 32767 ? b : (a == 30 ? 0 : a);
    itemGap_ = gap < -300 ? -300 : gap;

    topOffset_ = leeF("TopBotones", 10);
    // Read second, so a stored TopOffset wins over TopBotones.
    topOffset_ = leeF("TopOffset", topOffset_);
    horizontalStartPad_ = std::max(leeF("HorizontalStartPad", 120), -300.0f);
    horizontalGap_ = std::max(leeF("HorizontalGap", 120), -300.0f);
    groupGap_ = leeF("GroupGap", 0);
    QString corte = leeS("GroupBreakTag", QString());
    // The older reading is only the default: GroupBreakAfterTag wins when both are stored. The
    // text gets the same trimming and capitals as in the setter.
    groupBreakAfterTag_ = leeS("GroupBreakAfterTag", corte).trimmed().toUpper();

    iconSize_ = leeF("IconSize", 480);
    // Without a stored IconPx the pixels come from IconSize, and TamanoIcono wins over both. With
    // only IconSize 480, at 15 twips to the pixel, the result is 32 pixels, and the twips are then
    // worked out again from that.
    int px = bag.ReadProperty("IconPx", TwipsToPixels(iconSize_)).toInt();
    px = bag.ReadProperty("TamanoIcono", px).toInt();
    iconPx_ = px < 1 ? 42 : px;
    iconSize_ = PixelsToTwips(iconPx_);

    // The style comes from the INI file for the (not yet read) context
    // names; stored style numbers and colours are not read.
    reaplicaEstilo();

    // The icon folder always comes from the suite's INI file.
    const QString programa = ProgramFolder();
    QString base = ModUtilVelBar::LeeIni(QStringLiteral("Kestrum.ini"),
                                         QStringLiteral("DariduZovadav"),
                                         QStringLiteral("PathSistema"), programa)
                       .trimmed();
    // Without an entry in the INI file the program folder is the base.
    if (base.isEmpty())
        base = programa;
    // The folder is not checked here. ResolveImageFolder tests it when it is needed and looks
    // elsewhere if it does not exist.
    imageFolder_ = FolderWithBackslash(
        ModUtilVelBar::AgregaBarraFinal(Utilidades::RutaLocal(base)) + QStringLiteral("img_menu"));

    contextUserName_ = leeS("ContextUserName", QString());
    contextDbName_ = leeS("ContextDbName", QString());
    debugMode_ = leeB("DebugMode", false);
    estiloVSCode_ = leeB("EstiloVSCode", false);
    impresoraCheckable_ = leeB("ImpresoraCheckable", true);
    impresoraChecked_ = leeB("ImpresoraChecked", false);
    compartirCheckable_ = leeB("CompartirCheckable", false);
    compartirChecked_ = leeB("CompartirChecked", false);
    // Has to come after the caption and icon settings, which are its arguments, and after the
    // style chosen above, so that this look is applied last.
    if (estiloVSCode_)
        AplicarEstiloVSCode(showCaptions_, iconPx_);

    // The buttons must exist before the loop, because the present state of each one is the default
    // for its stored value.
    if (itemCount_ <= 0)
        LoadDefaultItems();
    for (const TagGuardado& t : kTagsGuardados) {
        const QString tag = s(t.tag);
        bool ok = false;
        // A tag that is not in the data keeps its state, since that state is the default. A stored
        // value that cannot be read as yes or no is skipped, for the same result.
        const bool en = aBooleano(bag.ReadProperty(s(t.leido) + "Enabled", ItemEnabled(tag)), &ok);
        if (ok)
            SetItemEnabled(tag, en);
        const bool vi = aBooleano(bag.ReadProperty(s(t.leido) + "Visible", ItemVisible(tag)), &ok);
        if (ok)
            SetItemVisible(tag, vi);
    }
    RelayoutItems();
    EndUpdate();
    // The icons are looked up once, after the update is closed, when the folder, the icon size and
    // the buttons are all final.
    RefreshIcons();
}

// ------------------------------------------------------ per-tag properties

const std::vector<UtilVelModelo::PropiedadTag>& UtilVelModelo::propiedadesTag()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. "Consulta" and "consultar" are two property names for the one tag CONSULTAR.
    static const std::vector<PropiedadTag> t = {
        {"Nuevo", "NUEVO"},           {"Borrar", "BORRAR"},
        {"Reporte", "REPORTE"},       {"Consulta", "CONSULTAR"},
        {"consultar", "CONSULTAR"},   {"Planilla", "PLANILLA"},
        {"Cancelar", "CANCELAR"},     {"Grabar", "GRABAR"},
        {"Cerrar", "CERRAR"},         {"Cliente", "CLIENTE"},
        {"Pedido", "PEDIDO"},         {"Remito", "REMITO"},
        {"Cajero", "CAJERO"},         {"Caja", "CAJA"},
        {"UnidadNegocio", "UNIDADNEGOCIO"}, {"Importar", "IMPORTAR"},
        {"ProcesarIA", "PROCESARIA"}, {"Pantalla", "PANTALLA"},
        {"Impresora", "IMPRESORA"},   {"Compartir", "COMPARTIR"},
        {"Ajustes", "AJUSTES"},       {"Cambiar", "CAMBIAR"},
        {"Change", "CHANGE"},         {"Caus", "CAUS"},
    };
    return t;
}

// Turns a loose value into yes or no. Because False is also a valid answer, callers must look at
// ok, which is false for text that is neither a known word nor a number and for types not listed.
bool UtilVelModelo::aBooleano(const QVariant& v, bool* ok)
{
    *ok = true;
    if (!v.isValid())
        return false;   // an empty value reads as False
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Float: case QMetaType::Double:
        // Any number other than zero is True, so both 1 and -1 count, and so does 0.5.
        return v.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // The words are accepted in English and Spanish, without regard to case or outer spaces.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0)
            return false;
        // Numeric text follows the rule for numbers: "0" is False and "-1" is True. If the
        // conversion throws, the value ends as not readable.
        if (Vb::IsNumeric(s)) {
            try {
                return Vb::CDbl(s) != 0.0;
            } catch (...) {
            }
        }
        break;
    }
    default:
        break;
    }
    *ok = false;
    return false;
}

bool UtilVelModelo::LeeTagEnabled(const QString& tag)
{
    // A property may be asked for before the bar has any buttons. The defaults are loaded first so
    // that there is a button to answer for the tag.
    if (itemCount_ <= 0)
        LoadDefaultItems();
    return ItemEnabled(tag);
}

bool UtilVelModelo::LeeTagVisible(const QString& tag)
{
    if (itemCount_ <= 0)
        LoadDefaultItems();
    return ItemVisible(tag);
}

// The property name and the tag are passed separately because they can differ: "Consulta" acts on
// the tag CONSULTAR and is reported as "ConsultaEnabled".
bool UtilVelModelo::FijaTagEnabled(const QString& propiedad, const QString& tag, const QVariant& v)
{
    if (itemCount_ <= 0)
        LoadDefaultItems();
    bool ok = false;
    const bool b = aBooleano(v, &ok);
    if (!ok)
        return false;
    SetItemEnabled(tag, b);
    // The text passed on lives in a temporary that ends with this statement, so reporta must not
    // keep the pointer.
    reporta(QString(propiedad + QLatin1String("Enabled")).toLatin1().constData());
    return true;
}

bool UtilVelModelo::FijaTagVisible(const QString& propiedad, const QString& tag, const QVariant& v)
{
    if (itemCount_ <= 0)
        LoadDefaultItems();
    bool ok = false;
    const bool b = aBooleano(v, &ok);
    if (!ok)
        return false;
    // Runs only for a value that could be read; a refused one leaves the button as it was and
    // sends no report.
    SetItemVisible(tag, b);
    reporta(QString(propiedad + QLatin1String("Visible")).toLatin1().constData());
    return true;
}
