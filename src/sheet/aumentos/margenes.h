#pragma once
// The mass increase's arithmetic: a percentage applied to an amount, a
// margin raised by points with the price rebuilt from the cost, and the
// two-decimal form of a stored price.  Amounts are currency values (four
// decimals, half to even).

#include <QString>
#include <map>
#include <utility>

#include "platform/currency.h"

namespace modAplicarAumento {

// valor + valor × porcentaje / 100 (as a currency value); valor itself for
// a percentage of 0.
Currency AplicaVariacion(const Currency& valor, double porcentaje);

// The item's VAT as the margin arithmetic needs it.
struct IvaArticulo {
    Currency tasa;          // 0: the setting "piva"
    bool exento = false;
};

// The new price of a row from its cost: with `aumento` above 0 the margin
// becomes the one `precio` gives over `costo` plus `aumento` points; the
// price is rebuilt from the cost and that margin.  `nuevaUtilidad` gets the
// margin used.
Currency AjustaMargen(const IvaArticulo& iva, const Currency& costo, const Currency& precio, Currency utilidad,
                      bool conIva, double aumento, Currency& nuevaUtilidad);
// The same with the item's VAT read by its code.
Currency AjustaMargen(const QString& IdArticulo, const Currency& costo, const Currency& precio,
                      const Currency& utilidad, bool conIva, double aumento, Currency& nuevaUtilidad);

// The margin of `precio` over `costo` (calculaUtilidad) or the price from
// `costo` and `utilidad`, with the item's VAT where `conIva`.
Currency Margen(const IvaArticulo& iva, const Currency& costo, const Currency& utilidad, const Currency& precio,
                bool calculaUtilidad, bool conIva);

// A price as it is stored: two decimals, half to even.
inline Currency DosDecimales(const Currency& c) { return c.round(2); }

// What runs not yet written will leave in the sale-list rows, so that a
// question can say how many rows a series of runs and the margin pass
// after them change: per item code and list id, the new sale price (of the
// column `columna`), margin and cost.
struct PrecioPrevisto {
    Currency precio, utilidad, costo;
};
struct Previstos {
    QString columna;   // "precio" + the sale class
    std::map<std::pair<QString, QString>, PrecioPrevisto> filas;
    void anota(const QString& articulo, const QString& lista, const PrecioPrevisto& p);
    const PrecioPrevisto* busca(const QString& articulo, const QString& lista) const;
};

}  // namespace modAplicarAumento
