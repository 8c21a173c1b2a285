/*
 * Turns what an operator typed into an amount cell into either a refusal text or an accepted
 * value. Both public refusal checks and the cell reader end in one internal routine, which parses
 * the text first and then applies the range of the amount's kind. The callers differ only in how
 * the kind is found: from the column title, or given outright, as it can be after a sale grid's
 * title has been looked up. The field tests at the end use the same two name matchers and read no
 * value. No state is kept between calls.
 */
#include "item/importetecleado.h"

#include <stdexcept>

#include "platform/currency.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace ImporteTecleado {

namespace {

bool en(const QString& columna, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (columna.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Exactly one character may follow the prefix, so "PRECIO10" fails on its length. A character that
// is no digit gives -1 from digitValue, which is below every `desde` used here.
bool numerada(const QString& columna, const char* prefijo, int desde, int hasta)
{
    const QString p = QLatin1String(prefijo);
    if (!columna.startsWith(p, Qt::CaseInsensitive) || columna.size() != p.size() + 1)
        return false;
    const int n = columna.back().digitValue();
    return n >= desde && n <= hasta;
}

// `costo`: a price kind told as the item's cost.
QString rechazo(const QString& columna, const QString& valor, Clase clase, bool costo)
{
    const QString v = valor.trimmed();
    if (v.isEmpty())
        return {};
    const QString titulo = columna.trimmed();
    Currency importe;
    // Two failures arrive by different routes: text that is no number clears `ok`, while an amount
    // too large throws overflow_error and gets its own message.
    try {
        bool ok = false;
        importe = Vb::typedAmount(v, &ok);
        // This has to come before the general "not numeric" message, since an ambiguous text also
        // leaves `ok` false. The copies of `v` are needed because remove and replace change the
        // string they are called on.
        if (!ok && Vb::typedAmountAmbiguous(v))
            return u"El valor "_s + v + u" puede leerse de dos maneras: escriba "_s + QString(v).remove(u'.')
                   + u" o "_s + QString(v).replace(u'.', u',') + u"."_s;
        if (!ok)
            return u"Debe ingresar un valor numérico."_s;
    } catch (const std::overflow_error&) {
        return u"El valor ingresado en "_s + titulo + u" está fuera del rango permitido."_s;
    }
    const Currency cero;
    switch (clase) {
    case Clase::Precio:
        if (importe < cero)
            return (costo ? u"El costo"_s : u"El precio "_s + titulo) + u" quedaria en "_s
                   + Vb::formatNumber(importe, 2, true) + u"; no se grabo el cambio."_s;
        break;
    case Clase::Descuento:
        // Both ends are accepted: 0 and 100 pass, 100,01 does not.
        if (importe < cero || importe > Currency::fromInt64(100))
            return u"El descuento "_s + titulo + u" debe estar entre 0 y 100."_s;
        break;
    case Clase::Recargo:
        if (importe < cero || importe > Currency::fromInt64(1000))
            return u"El recargo "_s + titulo + u" debe estar entre 0 y 1000."_s;
        break;
    case Clase::Cantidad:
        // Unlike a price or a time, zero is refused here too.
        if (importe <= cero)
            return u"La cantidad debe ser mayor a 0."_s;
        break;
    case Clase::Tiempo:
        if (importe < cero)
            return u"El valor de "_s + titulo + u" no puede ser negativo."_s;
        break;
    case Clase::Numero:
        break;
    }
    return {};
}

}  // namespace

// The `precio` flag wins over the title. Without it, a title outside the numbered ranges, such as
// PRECIO9, falls through to a plain number with no range.
QString Rechazo(const QString& columna, const QString& valor, bool precio)
{
    const QString titulo = columna.trimmed();
    if (precio || numerada(titulo, "PRECIO", 1, 8))
        return rechazo(titulo, valor, Clase::Precio, false);
    if (en(titulo, {"COSTO"}))
        return rechazo(titulo, valor, Clase::Precio, true);
    if (numerada(titulo, "DTO", 1, 9))
        return rechazo(titulo, valor, Clase::Descuento, false);
    if (numerada(titulo, "REC", 1, 3))
        return rechazo(titulo, valor, Clase::Recargo, false);
    return rechazo(titulo, valor, Clase::Numero, false);
}

QString Rechazo(const QString& titulo, const QString& valor, Clase clase)
{
    return rechazo(titulo.trimmed(), valor, clase, false);
}

std::optional<QString> Celda(const QString& titulo, const QString& valor, Clase clase, QString& motivo,
                             const QString& noNumero)
{
    const QString v = valor.trimmed();
    motivo = rechazo(titulo.trimmed(), v, clase, false);
    if (!motivo.isEmpty()) {
        // The caller's own text replaces the refusal only when nothing numeric could be read. A
        // range refusal or the two-readings message stays, because it tells the operator more.
        if (!noNumero.isEmpty() && Vb::typedNumberText(v).isEmpty() && !Vb::typedAmountAmbiguous(v))
            motivo = noNumero;
        return std::nullopt;
    }
    return Vb::typedNumberText(v);
}

// Class names are compared before the fixed titles, so a class that shares its name with one of
// them counts as a price.
std::optional<Clase> ClaseCeldaVenta(const QString& titulo, const QStringList& nombresClase)
{
    const QString t = titulo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QString& nombre : nombresClase)
        if (!nombre.trimmed().isEmpty() && t.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return Clase::Precio;
    if (en(t, {"Precio9", "Precio10"}))
        return Clase::Precio;
    if (en(t, {"% Desc. 1", "% Desc. 2"}))
        return Clase::Descuento;
    if (en(t, {"MKTEORICO", "MK REAL", "CantidadOf2", "CantidadOf3", "Cant. 1", "Cant. 2"}))
        return Clase::Numero;
    return std::nullopt;
}

bool EsCampoImporte(const QString& campo)
{
    const QString c = campo.trimmed();
    return en(c, {"COSTO", "IMPUESTOS", "UTILIDAD", "TASAIVA", "PORCSEGURO"}) || numerada(c, "PRECIO", 1, 8)
           || numerada(c, "DTO", 1, 9) || numerada(c, "REC", 1, 3) || numerada(c, "UTL_P", 1, 8);
}

// A subset of the amount fields: COSTO, for one, takes an amount but not the percentage form.
bool AdmitePorcentaje(const QString& campo)
{
    const QString c = campo.trimmed();
    return en(c, {"IMPUESTOS"}) || numerada(c, "PRECIO", 1, 8);
}

}  // namespace ImporteTecleado
