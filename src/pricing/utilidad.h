#pragma once
// Mark-up and final price: a mark-up is a percentage over cost; the final
// price is cost x (1 + mark-up / 100), times the VAT factor when the price
// includes VAT.  One routine converts both ways for the item window's
// fields, its sale-price grid and the item roll-ups.

#include "platform/currency.h"

namespace Precios {

// What the conversion reads besides its amounts.
struct DatosUtilidad {
    bool exento = false;        // the item pays no VAT
    float tasaIva = 0;          // the item's own rate; 0 takes ivaDefecto
    float ivaDefecto = 0;       // the configured default rate
    float decimales = 0;        // decimals of prices (0: the regional currency digits)
    bool respetarMKUP = false;  // the mark-up has priority over the price
};

// With `calUtilidad`: the mark-up of `final` over `base` (a VAT-inclusive
// price is taken net without rounding, so that the mark-up gives it back).  With the mark-up
// respected and `utilidad` not 0 the answer is the price from base and
// mark-up instead, worked in exact amounts.  A base of 0 or less gives 100
// for a price above 0, else 0.  Without `calUtilidad`: the price from base
// and mark-up (the base itself for a mark-up of 0, without VAT).
// VAT applies only with `ventaCIVA` on an item that is not exempt.
// A VAT factor of 0 throws std::domain_error; a result out of the amount
// range std::overflow_error.
Currency CalPorcUtilidad(const Currency& base, const Currency& utilidad, const Currency& final, bool calUtilidad,
                         bool ventaCIVA, const DatosUtilidad& datos);

// The price from `base` and mark-up `utilidad` (VAT as above), a mark-up of
// 0 included: the base, with VAT where the price includes it.
Currency PrecioDeUtilidad(const Currency& base, const Currency& utilidad, bool ventaCIVA, const DatosUtilidad& datos);

}  // namespace Precios
