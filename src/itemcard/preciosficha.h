#pragma once
// The item card's own price steps, over the fields and the state: they run
// after the field rules of the item core (ValidacionArticulo asks the card
// for them) and the window only binds their labels.

#include <QString>
#include <optional>

#include "item/estadoprecios.h"
#include "platform/currency.h"

class CamposArticulo;
struct EstadoArticulo;

namespace PreciosFicha {

// Class 2 as class 1 with VAT after `campo`: a class-2 price gives class 1
// (the price less VAT), a class-1 price or the VAT rate gives class 2; the
// item's rate, else the "PIVA" setting read now; nothing when the price or
// the rate is 0.
void CalculaClase2ConIVA(CamposArticulo& c, const EstadoArticulo& e, const QString& campo);

// The sale class ("ClasePrecioVenta") and the item's mark-up in step after
// `campo`: after the cost or the VAT rate, without a policy, the sale
// price from the cost and "UTILIDAD"; after the sale class's own price,
// changed since its box was entered (`precioAlEntrar`), "UTILIDAD" from
// the price.  False (nothing done) without a sale class from 1 to 8.
// Throws when the mark-up arithmetic fails.
bool SincronizaClaseVenta(CamposArticulo& c, const EstadoArticulo& e, const QString& campo,
                          const QString& precioAlEntrar);

// After the recalculation moved the cost (list price, discounts,
// surcharges, freight), without a policy: the sale class follows the cost
// and "UTILIDAD" as after a typed cost, but a sale price the operator typed
// since the item was shown (EstadoArticulo::mPreciosTecleados, by amount)
// keeps its value and moves "UTILIDAD".  False (nothing done) without a
// sale class from 1 to 8, with a policy (it has set the prices), or while
// the save checks the boxes again.  Throws as SincronizaClaseVenta.
bool SigueCostoDerivado(CamposArticulo& c, const EstadoArticulo& e);

// The price state's rules for the card: the item's VAT boxes (the
// "PIVA" setting read now where the item has no rate), the card's
// decimals, the sale price with VAT when typed with it; the sale lists
// sold at the item's price follow it.
EstadoPrecios::Reglas Reglas(const CamposArticulo& c, const EstadoArticulo& e);

// The peso equivalent of a price in another currency: the rate's text
// ("Cotiz: " and the rate) and the sale-class price times the rate, both
// with thousands grouped.  `indice` is the currency's position in its list
// (0 the local currency: nothing shown) and `moneda` its code.
struct ValorPesos {
    bool visible = false;
    // none: the label keeps its text
    std::optional<QString> cotizacion;
    std::optional<QString> precio;
};
ValorPesos ValorEnPesos(const CamposArticulo& c, const EstadoArticulo& e, int indice, const QString& moneda);

// The mark-up of `precio` over `costo` (`calUtilidad`) or the price from
// `costo` and `utilidad`, with VAT when `conIva` on an item that is not
// exempt (the item's rate, else "PIVA" read now): the item window's
// arithmetic.  A price from a cost of 0 or less is `precio` itself.
// Throws on a VAT factor of 0 or an amount out of range.
Currency CalPorcUtilidad(const CamposArticulo& c, const EstadoArticulo& e, const Currency& costo,
                         const Currency& utilidad, const Currency& precio, bool calUtilidad, bool conIva);

// One class (`campo` "precioK" or "Utl_PK"): from a typed mark-up its
// price, from a typed price its mark-up (not with a policy), and its net
// price in the label "lblPrecioSinIVA" + K; then the rounding.  Prices
// without VAT are their own net price.  Nothing is written for a value
// that cannot be worked out.
void CalculaPrecioSinIVA(CamposArticulo& c, const EstadoArticulo& e, const QString& campo, const QString& texto,
                         bool esUtilidad);
// Every class's net price and mark-up from the prices shown.
void MuestraPreciosSinIVA(CamposArticulo& c, const EstadoArticulo& e);
// The eight class prices by the price step, but the class of
// "CLASEPRECIOLISTAPROV".
void RedondeaPreciosVenta(CamposArticulo& c, const EstadoArticulo& e);

}  // namespace PreciosFicha
