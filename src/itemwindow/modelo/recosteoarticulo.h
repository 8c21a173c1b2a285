#pragma once
// A stored item's cost worked again by the item window's recalculation
// after one of its cost fields was written: the row read into the window's
// boxes, the discount chain, insurance and policy run on them, and what
// changed written back; then its sale lists take the new cost and class-3
// price and each list's class-4 price from its own margin.  Everything on
// the session's connection, inside the caller's transaction; a refused
// statement throws.

#include <QString>
#include <vector>

#include "platform/currency.h"

class AdoConnection;

namespace Recosteo {

struct PrecioLista {
    QString idLista;        // as stored
    Currency precio4;       // from the list's margin
    Currency precioVenta;   // the list's price of the sale class after the write
};

struct Resultado {
    bool encontrado = false;
    Currency costo;
    Currency precio3;
    std::vector<PrecioLista> listas;
};

// The sale lists ("V") of `codigo` (stored form) re-priced for `costo` and
// `precio3`: each row's COSTO and PRECIO3, then PRECIO4 from its UTILIDAD
// and CONIVA (Null: 0 and no VAT).  `claseVenta` 1..8 names the price read
// back into precioVenta (0: none).
std::vector<PrecioLista> PreciosListasVenta(AdoConnection& cn, const QString& codigo, const Currency& costo,
                                            const Currency& precio3, int claseVenta, const QString& usuario);

// Re-costs the item `codigo` (stored form).  Not found: nothing written.
Resultado RecosteoArticulo(AdoConnection& cn, const QString& codigo, const QString& usuario, int claseVenta);

}  // namespace Recosteo
