/*
 * Judges the text typed into a sale-price grid cell and answers with a Veredicto, leaving the grid
 * itself to the caller. A default Veredicto accepts the value; a refusal carries the message to
 * show. The two offer-date checks mirror each other, each taking the typed end of the period and
 * the text of the other cell. Nothing is kept between calls, and the current time comes from the
 * caller.
 */
#include "item/reglasceldaventa.h"

#include "data/modglobal_fecha.h"
#include "platform/currency.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace ReglasCeldaVenta {

namespace {

const QString kDesdeMayor = u"Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo"_s;

// A refusal never asks for the offer end to be emptied.
Veredicto rechazo(const QString& mensaje) { return {true, mensaje, false}; }

}  // namespace

QString Incorrecto(const QString& columna) { return u"El valor del campo "_s + columna + u" es Incorrecto"_s; }

QString EnFila(const QString& nombre, bool grupo)
{
    if (nombre.trimmed().isEmpty())
        return {};
    // The leading space lets the text be appended directly to a message.
    return (grupo ? u" en el grupo "_s : u" en la lista "_s) + nombre.trimmed();
}

Veredicto Precio(const QString& columna, const QString& valor)
{
    // Empty passes before the number test; whether it may stay empty in the sale class is asked
    // separately, through PrecioVentaVaciado.
    if (valor.trimmed().isEmpty() || Utilidades::EsNumerico(valor))
        return {};
    return rechazo(Incorrecto(columna));
}

bool PrecioVentaVaciado(const QString& columna, const QString& valor, const QString& nombreClaseVenta)
{
    // The class name must not be blank, or a column without a title would match it.
    return valor.trimmed().isEmpty() && !nombreClaseVenta.trimmed().isEmpty()
           && columna.trimmed().compare(nombreClaseVenta.trimmed(), Qt::CaseInsensitive) == 0;
}

bool AvisoInsert(const QString& columna, const QString& nombreOferta, const QString& precioInsert,
                 const QString& hasta, const std::function<QDateTime()>& ahora)
{
    if (columna.trimmed().compare(nombreOferta.trimmed(), Qt::CaseInsensitive) != 0
        || !(Utilidades::TextoACur(precioInsert) > Currency()))
        return false;
    // A cell that reads as no date is no running offer.
    const QDateTime fin = ModGlobal::LeeFechaRegional(hasta.trimmed());
    // The time of day counts here, unlike in the date checks below, and an offer ending exactly
    // now is over.
    return fin.isValid() && fin > ahora();
}

QString MensajeMarkupVacio(const QString& columna)
{
    const QString c = columna.trimmed();
    // A column titled "utilidad" is therefore reported as MK REAL, giving the same text as
    // kMkRealVacio.
    const QString nombre = c.compare(u"UTILIDAD"_s, Qt::CaseInsensitive) == 0 ? u"MK REAL"_s : c;
    return u"El "_s + nombre + u" no puede quedar vacío; se conserva el valor anterior."_s;
}

Veredicto MarkupVacio(const QString& columna, const QString& valor)
{
    return valor.trimmed().isEmpty() ? rechazo(MensajeMarkupVacio(columna)) : Veredicto{};
}

Veredicto MkRealVacio(const QString& valor) { return MarkupVacio(u"MK REAL"_s, valor); }

Veredicto OfertaDesde(const QString& columna, const QString& valor, const QString& hasta)
{
    // The one case that sets vaciaHasta: the start is accepted as empty and the caller has to
    // clear the end.
    if (valor.trimmed().isEmpty())
        return {false, QString(), true};
    const QDateTime desde = ModGlobal::LeeFechaRegional(valor.trimmed());
    if (!desde.isValid())
        return rechazo(Incorrecto(columna));
    const QDateTime fin = ModGlobal::LeeFechaRegional(hasta.trimmed());
    // Only the days are compared, so a start at 18:00 and an end at 09:00 of the same day are
    // accepted.
    if (fin.isValid() && fin.date() < desde.date())
        return rechazo(kDesdeMayor);
    return {};
}

Veredicto OfertaHasta(const QString& columna, const QString& valor, const QString& desde)
{
    if (valor.trimmed().isEmpty()) {
        // Any text in the start cell makes the end due, even one that does not read as a date.
        if (!desde.trimmed().isEmpty())
            return rechazo(u"Debe informar la Fecha Hasta"_s);
        return {};
    }
    const QDateTime fin = ModGlobal::LeeFechaRegional(valor.trimmed());
    if (!fin.isValid())
        return rechazo(Incorrecto(columna));
    const QDateTime inicio = ModGlobal::LeeFechaRegional(desde.trimmed());
    if (inicio.isValid() && fin.date() < inicio.date())
        return rechazo(kDesdeMayor);
    return {};
}

Veredicto MkTeorico(const QString& valor)
{
    // Tested before the conversion, since an empty text would count as 0 and pass the range below.
    if (valor.trimmed().isEmpty())
        return MarkupVacio(u"MKTEORICO"_s, valor);
    const Currency mk = Utilidades::TextoACur(valor);
    // Both limits are included: 0 and 100 pass, 100.5 is refused.
    if (mk < Currency() || mk > Currency::fromDouble(100))
        return rechazo(u"El valor ingresado para el Mk Teórico debe ser entre 0 y 100."_s);
    return {};
}

}  // namespace ReglasCeldaVenta
