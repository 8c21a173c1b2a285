/*
 * Keeps the card's cost, mark-ups, tax rate and eight class prices in agreement when one of them
 * changes. The functions hold no state: they read the boxes through CamposArticulo, take settings
 * and save flags from EstadoArticulo, and write formatted text back. A moved cost goes through
 * SigueCostoDerivado, which either rebuilds the sale class with SincronizaClaseVenta or keeps a
 * typed price and derives its mark-up. Net prices are worked out class by class in
 * CalculaPrecioSinIVA, which normally ends by rounding the price boxes.
 */
#include "itemcard/preciosficha.h"

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_negocio.h"
#include "data/modglobal_fecha.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/importetecleado.h"
#include "pricing/articulos_precios.h"
#include "pricing/costoventas.h"
#include "pricing/utilidad.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace PreciosFicha {

namespace {

QString importe(const Currency& v, const EstadoArticulo& e)
{
    return ModGlobal::FmtMoneda(Vb::CStr(v), Vb::CInt(double(e.mDecimales)), 0);
}

// The lenient reading, for amounts whose text is not judged here; prices that may be refused go
// through precioLeido.
Currency monto(const CamposArticulo& c, const QString& campo) { return Utilidades::TextoACur(c.texto(campo)); }

// A price box read as every typed amount is read; nothing when that
// reading refuses its text ("1.234" reads two ways): the box is left as
// typed, for its validation to refuse it, never read regionally behind
// the operator's back.
std::optional<Currency> precioLeido(const CamposArticulo& c, const QString& campo)
{
    const QString texto = c.texto(campo).trimmed();
    // An emptied box is a price of zero, not a refusal, so callers go on and write zeros from it.
    if (texto.isEmpty())
        return Currency();
    if (!ImporteTecleado::Rechazo(campo, texto).isEmpty())
        return std::nullopt;
    try {
        bool ok = false;
        const Currency v = Vb::typedAmount(texto, &ok);
        return ok ? std::optional<Currency>(v) : std::nullopt;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The save's check validates every box again: the prices are not derived
// once more then, they follow only what the operator changed (when the box
// was left).
bool GuardandoSinCambio(const EstadoArticulo& e) { return e.mGrabando && !e.mRevalidando; }

}  // namespace

// Class 2 is class 1 with the tax added, and either box fills the other. At a rate of 21 the
// factor is 1.21: 100 in PRECIO1 writes 121 in PRECIO2, and 121 in PRECIO2 writes 100 in PRECIO1.
// A changed rate rebuilds PRECIO2 from PRECIO1; other fields do nothing.
void CalculaClase2ConIVA(CamposArticulo& c, const EstadoArticulo& e, const QString& campo)
{
    if (GuardandoSinCambio(e))
        return;
    const bool desdeClase2 = igual(campo, u"PRECIO2"_s);
    if (!desdeClase2 && !igual(campo, u"PRECIO1"_s) && !igual(campo, u"TASAIVA"_s))
        return;
    const Currency precio = monto(c, desdeClase2 ? u"PRECIO2"_s : u"PRECIO1"_s);
    Currency tasa = Utilidades::TextoACur(ModGlobal::Cfg(u"PIVA"_s));
    // The item's own rate replaces the configured one only when above zero.
    if (const Currency propia = monto(c, u"TASAIVA"_s); propia > Currency())
        tasa = propia;
    // With no price or no rate the other box keeps its text instead of being zeroed.
    if (precio.isZero() || tasa.isZero())
        return;
    const Currency factor = (tasa / Currency(100) + Currency(1)).round(4);
    if (desdeClase2)
        c.escribe(u"PRECIO1"_s, importe(Currency::fromDouble(precio.toDouble() / factor.toDouble()), e));
    else
        c.escribe(u"PRECIO2"_s, importe((precio * factor).round(4), e));
}

// Returns whether the item has a sale class from 1 to 8, not whether anything was written: a plain
// save or an unrelated field also gives true. precioAlEntrar matters only when campo is the sale
// price itself.
bool SincronizaClaseVenta(CamposArticulo& c, const EstadoArticulo& e, const QString& campo,
                          const QString& precioAlEntrar)
{
    bool ok = false;
    const int clase = e.mClaseVenta.trimmed().toInt(&ok);
    if (!ok || clase < 1 || clase > 8)
        return false;
    if (GuardandoSinCambio(e))
        return true;
    const QString venta = u"PRECIO"_s + QString::number(clase);
    const Currency costo = monto(c, u"COSTO"_s);
    const Currency utilidad = monto(c, u"UTILIDAD"_s);
    // Without a mark-up the sale price is not rebuilt from the cost (it
    // would become the cost): the mark-up follows the price instead.
    const bool sinUtilidad = c.texto(u"UTILIDAD"_s).trimmed().isEmpty();
    // Only a blank mark-up counts as none. A typed 0 is a mark-up and takes the next branch, where
    // the price is rebuilt from the cost.
    if ((igual(campo, u"COSTO"_s) || igual(campo, u"tasaiva"_s)) && sinUtilidad) {
        // A zero price gives no mark-up to derive, so the box stays blank.
        if (!monto(c, venta).isZero())
            c.escribe(u"Utilidad"_s, importe(CalPorcUtilidad(c, e, costo, utilidad, monto(c, venta), true,
                                                             e.mMaestroArticuloConIva),
                                             e));
    } else if (igual(campo, u"COSTO"_s) || igual(campo, u"tasaiva"_s)) {
        // With a policy the recalculation has set the prices.  The price
        // a mark-up gives is rounded once, to the price step, as where the
        // mark-up is typed.
        if (c.texto(u"PoliticaPrecios"_s).trimmed().isEmpty())
            c.escribe(venta, importe(Precios::RedondeaAlPaso(CalPorcUtilidad(c, e, costo, utilidad, monto(c, venta),
                                                                             false, e.mMaestroArticuloConIva)),
                                     e));
    } else if (igual(campo, venta) && c.texto(venta) != precioAlEntrar) {
        // Reached only if the price text changed since the box was entered; merely passing through
        // the box leaves the mark-up alone.
        c.escribe(u"Utilidad"_s,
                  importe(CalPorcUtilidad(c, e, costo, utilidad, monto(c, venta), true, e.mMaestroArticuloConIva), e));
    }
    return true;
}

// Returns false, having written nothing, when there is no valid sale class, during a plain save,
// or under a price policy; costoDerivado then skips its remaining steps.
bool SigueCostoDerivado(CamposArticulo& c, const EstadoArticulo& e)
{
    bool ok = false;
    const int clase = e.mClaseVenta.trimmed().toInt(&ok);
    if (!ok || clase < 1 || clase > 8 || GuardandoSinCambio(e) || !c.texto(u"PoliticaPrecios"_s).trimmed().isEmpty())
        return false;
    const QString venta = u"PRECIO"_s + QString::number(clase);
    const auto tecleado = e.mPreciosTecleados.constFind(venta);
    const Currency precio = monto(c, venta);
    // A typed price holds only while the box still has that amount, compared as amounts and not as
    // text. Once something else has replaced it, the price follows the cost again. The empty entry
    // price is not looked at for COSTO.
    if (tecleado == e.mPreciosTecleados.constEnd() || tecleado->trimmed().isEmpty()
        || Utilidades::TextoACur(*tecleado) != precio)
        return SincronizaClaseVenta(c, e, u"COSTO"_s, QString());
    // The operator's price stays: the mark-up is the one it gives, as the
    // price state derives it.
    if (!precio.isZero()) {
        EstadoPrecios::Estado estado(Reglas(c, e));
        // The shown amounts must be loaded before the price is given as typed, since the mark-up
        // read next comes from that state.
        estado.muestra({monto(c, u"COSTO"_s), precio, monto(c, u"UTILIDAD"_s)});
        estado.precioTecleado(precio);
        c.escribe(u"Utilidad"_s, importe(estado.venta().utilidad, e));
    }
    return true;
}

EstadoPrecios::Reglas Reglas(const CamposArticulo& c, const EstadoArticulo& e)
{
    EstadoPrecios::Reglas r = EstadoPrecios::ReglasDe(c, e);
    r.siguenPrecioVenta = true;
    return r;
}

// An index below 1 returns the result untouched, before any rate is asked for. Otherwise the sale
// price is multiplied by the rate: 10 at a rate of 50 gives 500. Without a valid sale class only
// the rate text is filled.
ValorPesos ValorEnPesos(const CamposArticulo& c, const EstadoArticulo& e, int indice, const QString& moneda)
{
    ValorPesos r;
    if (indice < 1)
        return r;
    r.visible = true;
    // Each step that fails is passed over: its label keeps its text.
    const int decimales = Vb::CInt(double(e.mDecimales));
    Currency tasa;
    try {
        QString codigo = moneda;
        QString fecha = ModGlobal::FechaServidor().toString(u"dd/MM/yyyy"_s);
        tasa = ModGlobal::ObtieneCotizacion(codigo, fecha);
        r.cotizacion = u"Cotiz: "_s + ModGlobal::FmtMoneda(Vb::CStr(tasa), decimales, 1);
    } catch (const std::exception&) {
    }
    bool ok = false;
    const int clase = e.mClaseVenta.trimmed().toInt(&ok);
    if (ok && clase >= 1 && clase <= 8) {
        try {
            const Currency precio = monto(c, u"PRECIO"_s + QString::number(clase));
            r.precio = ModGlobal::FmtMoneda(Vb::CStr(precio * tasa), decimales, 1);
        } catch (const std::exception&) {
        }
    }
    return r;
}

// One entry for both directions: calUtilidad true gives the mark-up for a price, false the price
// for a mark-up. It adds the item's tax data to the shared pricing rule.
Currency CalPorcUtilidad(const CamposArticulo& c, const EstadoArticulo& e, const Currency& costo,
                         const Currency& utilidad, const Currency& precio, bool calUtilidad, bool conIva)
{
    // With no positive cost a mark-up cannot build a price, so the one passed in comes back.
    // SincronizaClaseVenta passes the current price and so keeps it; CalculaPrecioSinIVA passes
    // zero and gets zero.
    if (!calUtilidad && costo <= Currency())
        return precio;
    Precios::DatosUtilidad d;
    d.exento = c.valorCheck(u"Exento"_s) == 1;
    d.tasaIva = float(monto(c, u"TasaIVA"_s).toDouble());
    d.ivaDefecto = float(Utilidades::TextoACur(ModGlobal::Cfg(u"piva"_s)).toDouble());
    d.decimales = e.mDecimales;
    return Precios::CalPorcUtilidad(costo, utilidad, precio, calUtilidad, conIva, d);
}

// Works out one class from its mark-up (esUtilidad) or from its price, and writes the other box
// and the net label.
void CalculaPrecioSinIVA(CamposArticulo& c, const EstadoArticulo& e, const QString& campo, const QString& texto,
                         bool esUtilidad)
{
    // A blank or zero mark-up leaves the class price alone, and the rounding is not run either.
    if (esUtilidad && Utilidades::TextoACur(texto).isZero())
        return;
    const QString t = campo.trimmed();
    // The class is the digit at a fixed place in the name: position 6 in "PRECIO2", position 5 in
    // "Utl_P2". A name without a digit from 1 to 8 there ends the call.
    const QChar digito = t.size() > (esUtilidad ? 5 : 6) ? t.at(esUtilidad ? 5 : 6) : QChar();
    const int k = digito.isDigit() ? digito.digitValue() : 0;
    if (k < 1 || k > 8)
        return;
    const QString clase = QString::number(k);
    const bool exento = c.valorCheck(u"Exento"_s) == 1;
    const Currency costo = monto(c, u"Costo"_s);
    Currency tasa = monto(c, u"TasaIVA"_s);
    if (tasa.isZero())
        tasa = Utilidades::TextoACur(ModGlobal::Cfg(u"PIVA"_s));
    if (exento)
        tasa = Currency();
    const double factor = 1.0 + tasa.toDouble() / 100.0;
    const Currency impuestos = monto(c, u"Impuestos"_s);
    // Whether this class's price carries the tax: not if the cost already includes it or the item
    // is exempt; otherwise when the setting covers all classes, or for class 2 under its own
    // setting.
    const bool conIva = !e.mMaestroArticuloCostoConIVA && !exento
                     && (e.mMaestroArticuloConIva || (k == 2 && e.mClase2ConIvaNeto));
    auto pct = [](const Currency& a, const Currency& b) { return Currency::fromDouble((a * b).toDouble() / 100.0); };
    try {
        Currency neto;
        if (esUtilidad) {
            const Currency utilidad = monto(c, campo);
            Currency precio = CalPorcUtilidad(c, e, costo, utilidad, Currency(), false, false);
            neto = precio;
            if (conIva && impuestos > Currency()) {
                // Impuestos are taken out of the cost first because they bear no tax themselves,
                // though the mark-up on them does. Cost 120 with 20 of impuestos, mark-up 10 and
                // rate 21: base 100, price 110, mark-up on impuestos 2, tax 23.10 + 0.42, so 110 +
                // 23.52 + 2 + 20 = 155.52.
                const Currency base = costo - impuestos;
                precio = base + pct(utilidad, base);
                const Currency sobreImpuestos = pct(utilidad, impuestos);
                const Currency iva = pct(precio, tasa) + pct(sobreImpuestos, tasa);
                precio = precio + iva + sobreImpuestos + impuestos;
            } else if (conIva) {
                precio = CalPorcUtilidad(c, e, costo, utilidad, Currency(), false, true);
            }
            c.escribe(u"precio"_s + clase, importe(precio, e));
        } else {
            const std::optional<Currency> leido = precioLeido(c, campo);
            if (!leido) {
                // The refused text stays in its box, since the rounding skips what precioLeido
                // refuses; the other classes are still rounded.
                RedondeaPreciosVenta(c, e);
                return;
            }
            Currency precio = *leido;
            Currency utilidad;
            if (!precio.isZero()) {
                if (conIva && impuestos > Currency()) {
                    precio = precio - pct(precio - impuestos, tasa);
                    neto = precio;
                    if (costo > Currency())
                        utilidad = CalPorcUtilidad(c, e, costo, Currency(), precio, true, false);
                } else {
                    // With tax, 121 at a rate of 21 gives a net of 100. The mark-up below starts
                    // from the price as typed, with conIva passed on, not from this net.
                    neto = conIva ? Currency::fromDouble(precio.toDouble() / factor) : precio;
                    if (costo > Currency())
                        utilidad = CalPorcUtilidad(c, e, costo, Currency(), precio, true, conIva);
                }
            }
            // Under a price policy the mark-up box is not overwritten; the net label is still
            // refreshed.
            if (c.texto(u"PoliticaPrecios"_s).trimmed().isEmpty())
                c.escribe(u"Utl_P"_s + clase, importe(utilidad, e));
        }
        c.escribeEtiqueta(u"lblPrecioSinIVA"_s + clase, importe(neto, e));
    } catch (const std::exception&) {
        // A class whose amounts cannot be worked out keeps what it shows.
    }
    // Runs after a failed calculation too, and over every class. The net label was written before
    // it, from the price as it stood.
    RedondeaPreciosVenta(c, e);
}

// Goes by price, so without a policy the class mark-ups are refreshed along with the net labels.
void MuestraPreciosSinIVA(CamposArticulo& c, const EstadoArticulo& e)
{
    for (int k = 1; k <= 8; ++k) {
        const QString campo = u"Precio"_s + QString::number(k);
        CalculaPrecioSinIVA(c, e, campo, c.texto(campo), false);
    }
}

void RedondeaPreciosVenta(CamposArticulo& c, const EstadoArticulo& e)
{
    // A blank setting reads as 0, which matches no class, so none is left out of the rounding.
    const int lista = int(Vb::Val(e.mClaseListaProvRedondeo.trimmed()));
    for (int k = 1; k <= 8; ++k) {
        if (k == lista)
            continue;
        const QString campo = u"PRECIO"_s + QString::number(k);
        if (!c.existe(campo))
            continue;
        if (const std::optional<Currency> precio = precioLeido(c, campo)) {
            // In the window's amount form unless that form would cut it.
            const Currency redondeado = Articulos::RedondeaPrecio(*precio);
            const QString mostrado = importe(redondeado, e);
            // With two decimals, a rounded price of 10.125 would read back as another amount, so
            // it is written in full.
            c.escribe(campo, Utilidades::TextoACur(mostrado) == redondeado ? mostrado : Vb::CStr(redondeado));
        }
    }
}

}  // namespace PreciosFicha
