#pragma once
// The item's prices as one value: what was stored when the item was shown
// (its cost, sale price, mark-up and its sale-list rows) and what the edit
// has given since (a new cost from the box or the cost chain, a sale price
// the operator typed, a mark-up typed).  The sale price, the mark-up and
// every sale-list row follow from it by one rule, whatever the order in
// which the boxes were left; the windows show the result and the save
// stores it.  No widget and no text here: amounts only.
//
// The rule:
// - the sale price is the one typed, else, once the cost or the mark-up
//   moved, the cost with the mark-up; the mark-up is the one the typed
//   price gives over the cost;
// - once the cost moved, every sale row carries the new cost: a ticked row
//   that sold at the item's stored sale price takes the item's sale price
//   when the window's lists follow it; every other row keeps its price;
//   the row's mark-up is the one its price gives over the new cost (net of
//   VAT in a list whose prices include it), at the mark-up decimals;
// - without a new cost a row stays as it was stored.

#include <QString>
#include <optional>
#include <vector>

#include "platform/currency.h"
#include "pricing/utilidad.h"

class CamposArticulo;
struct EstadoArticulo;

namespace EstadoPrecios {

// One sale list's row of the item: its sale-class price.
struct Fila {
    QString lista;
    bool marcada = true;
    bool conIva = false;   // the list's prices include VAT
    Currency costo, precio, utilidad;
    bool operator==(const Fila&) const = default;
};

// The item's cost, sale price and mark-up.
struct Venta {
    Currency costo, precio, utilidad;
    bool operator==(const Venta&) const = default;
};

struct Reglas {
    Precios::DatosUtilidad datos;   // VAT and decimals of the arithmetic
    bool ventaConIva = false;       // the item's sale price is typed with VAT
    int decimalesUtilidad = 2;      // a mark-up is kept at these decimals
    bool siguenPrecioVenta = false; // the lists sold at the item's price follow it
};

// The rules for an item as its boxes stand: "Exento", "TasaIVA" (the
// "PIVA" setting where the item has no rate), the window's decimals, the
// sale price with VAT when the window types it so.  The lists do not
// follow the item's price unless the window asks for it.
Reglas ReglasDe(const CamposArticulo& c, const EstadoArticulo& e);

class Estado {
public:
    explicit Estado(Reglas reglas = {}) : r_(reglas) {}

    // The item as stored (shown): the edit starts again from it.
    void muestra(const Venta& guardada, std::vector<Fila> filas = {});

    // The operator's steps, in any order.
    void costo(const Currency& costo);            // the cost box or the cost chain
    void precioTecleado(const Currency& precio);  // the sale-class price typed
    void utilidad(const Currency& utilidad);      // the mark-up typed: a typed price gives way

    const Venta& guardada() const { return guardada_; }
    // The sale price typed in this edit, when one was.
    const std::optional<Currency>& tecleado() const { return tecleado_; }
    bool costoMovido() const { return costo_ != guardada_.costo; }

    // The item's cost, sale price and mark-up as the edit leaves them.
    Venta venta() const;
    // Every sale row as the edit leaves it, in the order shown.
    std::vector<Fila> filas() const;
    // One row as the edit leaves it.
    Fila fila(const Fila& guardada) const;

private:
    Currency utilidadDe(const Currency& costo, const Currency& precio, bool conIva) const;

    Reglas r_;
    Venta guardada_;
    std::vector<Fila> filas_;
    Currency costo_, utilidad_;
    bool utilidadTecleada_ = false;
    std::optional<Currency> tecleado_;
};

}  // namespace EstadoPrecios
