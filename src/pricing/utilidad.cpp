#include "pricing/utilidad.h"

#include <cmath>
#include <stdexcept>

#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace Precios {

namespace {

// A double intermediate read as an amount through its general text, as the
// amounts of typed texts are read.  Nothing that is not a finite number
// ever becomes an amount.
Currency porTexto(double valor)
{
    if (!std::isfinite(valor))
        throw std::overflow_error("Desbordamiento");
    return Utilidades::TextoACur(Vb::CStr(valor));
}

Currency directo(double valor)
{
    if (!std::isfinite(valor))
        throw std::overflow_error("Desbordamiento");
    return Currency::fromDouble(valor);
}

// What a price with VAT is over its net price: 1 without VAT.
double factorIva(bool conIva, const DatosUtilidad& datos)
{
    if (!conIva)
        return 1;
    const float tasa = datos.tasaIva == 0 ? datos.ivaDefecto : datos.tasaIva;
    const double factor = double(tasa) / 100.0 + 1.0;
    if (factor == 0)
        throw std::domain_error("Division por cero");
    return factor;
}

}  // namespace

Currency CalPorcUtilidad(const Currency& base, const Currency& utilidad, const Currency& final, bool calUtilidad,
                         bool ventaCIVA, const DatosUtilidad& datos)
{
    const bool conIva = ventaCIVA && !datos.exento;
    const double factor = factorIva(conIva, datos);

    if (calUtilidad) {
        if (!utilidad.isZero() && datos.respetarMKUP) {
            const Currency q = base + directo((utilidad * base).toDouble() / 100.0);
            return conIva ? directo(q.toDouble() * factor) : q;
        }
        if (base > Currency()) {
            // A price with VAT is taken net as it is, never rounded first:
            // the mark-up then gives the price back.
            const double neto = final.toDouble() / factor;
            return porTexto((neto / base.toDouble() - 1.0) * 100.0);
        }
        return final > Currency() ? Currency(100) : Currency();
    }

    if (utilidad.isZero())
        return base;
    return PrecioDeUtilidad(base, utilidad, ventaCIVA, datos);
}

Currency PrecioDeUtilidad(const Currency& base, const Currency& utilidad, bool ventaCIVA, const DatosUtilidad& datos)
{
    const double factor = factorIva(ventaCIVA && !datos.exento, datos);
    return porTexto(base.toDouble() * (utilidad.toDouble() / 100.0 + 1.0) * factor);
}

}  // namespace Precios
