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

}  // namespace

Currency CalPorcUtilidad(const Currency& base, const Currency& utilidad, const Currency& final, bool calUtilidad,
                         bool ventaCIVA, const DatosUtilidad& datos)
{
    const bool conIva = ventaCIVA && !datos.exento;
    double factor = 1;
    if (conIva) {
        const float tasa = datos.tasaIva == 0 ? datos.ivaDefecto : datos.tasaIva;
        factor = double(tasa) / 100.0 + 1.0;
        if (factor == 0)
            throw std::domain_error("Division por cero");
    }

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
    const double k = utilidad.toDouble() / 100.0 + 1.0;
    double precio = base.toDouble() * k;
    if (conIva)
        precio *= factor;
    return porTexto(precio);
}

}  // namespace Precios
