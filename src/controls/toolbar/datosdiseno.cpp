/*
 * Keeps named values for a window's controls and builds the starting set for a command bar. A map
 * holds the values under lower-case names and a list holds the names in write order; the two
 * change together. WriteProperty compares with the default before it stores through fija, while
 * DatosHost calls fija directly, so its values are kept whatever a default would be.
 */
#include "controls/toolbar/datosdiseno.h"

namespace {
// Numbers compare by value whatever their stored type (16-bit 42 equals a
// float 42); texts and Booleans compare as they are.
bool iguales(const QVariant& a, const QVariant& b)
{
    // An unset value equals nothing, so WriteProperty called without a default stores whatever it
    // is given.
    if (!a.isValid() || !b.isValid())
        return false;
    const auto num = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::Short || t == QMetaType::Float ||
               t == QMetaType::Double || t == QMetaType::UInt || t == QMetaType::LongLong ||
               t == QMetaType::UShort;
    };
    if (num(a) && num(b))
        return a.toDouble() == b.toDouble();
    // Keeps Boolean true apart from the number 1, and the text "42" apart from the number 42.
    if (a.typeId() != b.typeId())
        return false;
    return a == b;
}
}  // namespace

void DatosDiseno::WriteProperty(const QString& name, const QVariant& value, const QVariant& def)
{
    const QString k = name.toLower();
    if (iguales(value, def)) {
        // A value back at its default must also lose what was stored earlier, or ReadProperty
        // would go on returning the old one. Written again later, the name goes to the end of the
        // order.
        if (valores_.remove(k) > 0)
            orden_.removeIf([&](const QString& n) { return n.toLower() == k; });
        return;
    }
    fija(name, value);
}

void DatosDiseno::fija(const QString& name, const QVariant& value)
{
    const QString k = name.toLower();
    // Only a new name joins the list: writing "itemheight" after "ItemHeight" replaces the value
    // but keeps the first spelling and place.
    if (!valores_.contains(k))
        orden_ << name;
    valores_.insert(k, value);
}

QVariant DatosDiseno::ReadProperty(const QString& name, const QVariant& def) const
{
    const auto it = valores_.constFind(name.toLower());
    return it == valores_.constEnd() ? def : it.value();
}

bool DatosDiseno::contiene(const QString& name) const { return valores_.contains(name.toLower()); }

QStringList DatosDiseno::nombres() const { return orden_; }

namespace UtilVelDiseno {

DatosDiseno DatosHost(bool iconos42)
{
    DatosDiseno d;
    d.fija(QStringLiteral("ItemHeight"), 600.0f);
    if (iconos42) {
        d.fija(QStringLiteral("IconSize"), 630.0f);
        d.fija(QStringLiteral("IconPx"), 42);
    }
    struct Estado {
        const char* nombre;
        bool enabled, visible;
    };
    static const Estado estados[] = {
        {"Nuevo", true, true},          {"Borrar", true, true},
        {"Reporte", true, true},        {"consultar", true, true},
        {"Planilla", true, false},      {"Cancelar", true, true},
        {"Grabar", true, true},         {"Cerrar", true, true},
        {"Cliente", true, false},       {"Pedido", true, false},
        {"Remito", true, false},        {"Cajero", true, false},
        {"Caja", false, false},         {"UnidadNegocio", true, false},
        {"Importar", true, false},      {"ProcesarIA", true, false},
        {"Pantalla", true, false},      {"Impresora", true, false},
        {"Compartir", true, false},     {"Ajustes", true, false},
        {"Cambiar", false, false},      {"Change", false, false},
        {"Caus", false, false},
    };
    // Each entry makes two values: "Planilla" gives PlanillaEnabled true and PlanillaVisible
    // false.
    for (const Estado& e : estados) {
        d.fija(QString::fromLatin1(e.nombre) + QStringLiteral("Enabled"), e.enabled);
        d.fija(QString::fromLatin1(e.nombre) + QStringLiteral("Visible"), e.visible);
    }
    return d;
}

}  // namespace UtilVelDiseno
