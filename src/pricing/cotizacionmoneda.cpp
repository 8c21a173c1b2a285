/*
 * Multiplies a rate by a quantity for display, checks a typed rate, and turns a list index into
 * its position; an overflow ends as a result, not as an exception.
 */
#include "pricing/cotizacionmoneda.h"

#include <stdexcept>

#include "core/modglobal_fmt.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace CotizacionMoneda {

QString Importe(const QString& cotizacion, const QString& cantidad)
{
    try {
        const Currency importe = Utilidades::TextoACur(cotizacion) * Utilidades::TextoACur(cantidad);
        return ModGlobal::FmtMoneda(Vb::CStr(importe), ModGlobal::DecimalesConfigurados, 0);
    } catch (const std::overflow_error&) {
        return {};
    }
}

QString RechazoCotizacion(const QString& cotizacion)
{
    const QString t = cotizacion.trimmed();
    // Tested first because unreadable text would be read as 0 and get the zero message instead.
    if (!Vb::IsNumeric(t))
        return kNoNumerica;
    try {
        if (Utilidades::TextoACur(t) == Currency())
            return kCero;
    } catch (const std::overflow_error&) {
        return kNoNumerica;
    }
    return {};
}

QString Posicion(int indice) { return QString::number(indice + 1); }

}  // namespace CotizacionMoneda
