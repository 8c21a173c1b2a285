/*
 * Derives an item's sale price, mark-up and sale rows from the stored values and the edits made
 * since. muestra sets the starting point and drops earlier edits; costo, precioTecleado and
 * utilidad only record a step. The results are computed afresh at each request and the stored
 * values are never overwritten, so no rounding builds up between steps.
 */
#include "item/estadoprecios.h"

#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/costoventas.h"

namespace EstadoPrecios {

Reglas ReglasDe(const CamposArticulo& c, const EstadoArticulo& e)
{
    Reglas r;
    r.datos.exento = c.valorCheck(QStringLiteral("Exento")) != 0;
    r.datos.tasaIva = float(Utilidades::TextoACur(c.texto(QStringLiteral("TasaIVA"))).toDouble());
    // A default rate of 0 counts as not set and the "PIVA" setting is read instead.
    r.datos.ivaDefecto = e.mPIVA != 0 ? e.mPIVA
                                      : float(Utilidades::TextoACur(ModGlobal::Cfg(QStringLiteral("PIVA"))).toDouble());
    r.datos.decimales = e.mDecimales;
    r.ventaConIva = e.mMaestroArticuloConIva;
    r.decimalesUtilidad = int(e.mDecimales);
    return r;
}

void Estado::muestra(const Venta& guardada, std::vector<Fila> filas)
{
    guardada_ = guardada;
    filas_ = std::move(filas);
    costo_ = guardada.costo;
    utilidad_ = guardada.utilidad;
    utilidadTecleada_ = false;
    tecleado_.reset();
}

// Entering the stored cost again makes costoMovido() false, and the rows return to their stored
// form.
void Estado::costo(const Currency& costo) { costo_ = costo; }

void Estado::precioTecleado(const Currency& precio) { tecleado_ = precio; }

// The flag is set even when the mark-up equals the stored one, so the price is still recomputed.
void Estado::utilidad(const Currency& utilidad)
{
    utilidad_ = utilidad;
    utilidadTecleada_ = true;
    tecleado_.reset();
}

// A mark-up as the windows show it: at its decimals, as every amount is
// written into a box or a cell; the rule every program's cost save uses.
Currency Estado::utilidadDe(const Currency& costo, const Currency& precio, bool conIva) const
{
    return Precios::UtilidadSobreCosto(costo, precio, conIva, {r_.datos, r_.decimalesUtilidad});
}

Venta Estado::venta() const
{
    Venta v{costo_, guardada_.precio, utilidad_};
    if (tecleado_) {
        v.precio = *tecleado_;
        // Without a cost or with a typed price of 0 the mark-up stays as it was.
        if (costo_ > Currency() && !tecleado_->isZero())
            v.utilidad = utilidadDe(costo_, *tecleado_, r_.ventaConIva);
    } else if (costoMovido() || utilidadTecleada_) {
        // If the arithmetic throws, or the cost is not above 0, v keeps the stored price it began
        // with.
        try {
            Precios::DatosUtilidad d = r_.datos;
            d.respetarMKUP = false;
            if (costo_ > Currency())
                v.precio = Precios::CalPorcUtilidad(costo_, utilidad_, Currency(), false, r_.ventaConIva, d);
        } catch (const std::exception&) {
        }
    }
    return v;
}

Fila Estado::fila(const Fila& guardada) const
{
    if (!costoMovido() || costo_ <= Currency())
        return guardada;
    Fila f = guardada;
    f.costo = costo_;
    // With a stored sale price of 150, a ticked row at 150 follows and one at 140 keeps its price.
    // The test above 0 stops unpriced rows from matching an unpriced item.
    if (r_.siguenPrecioVenta && f.marcada && guardada_.precio > Currency() && f.precio == guardada_.precio)
        f.precio = venta().precio;
    if (!f.precio.isZero())
        f.utilidad = utilidadDe(costo_, f.precio, f.conIva);
    return f;
}

std::vector<Fila> Estado::filas() const
{
    std::vector<Fila> r;
    r.reserve(filas_.size());
    for (const Fila& f : filas_)
        r.push_back(fila(f));
    return r;
}

}  // namespace EstadoPrecios
