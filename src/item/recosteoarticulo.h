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

#include "item/camposarticulo.h"
#include "platform/currency.h"

class AdoConnection;
class AdoRecordset;
struct ConfigCargaArticulo;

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
// `precio3`: each row's PRECIO3, then the row as the pricing core builds it
// with the new cost and PRECIO4 from its UTILIDAD (Null: 0) and its list's
// VAT kind.  `claseVenta` 1..8 names the price read back into precioVenta
// (0: none).
std::vector<PrecioLista> PreciosListasVenta(AdoConnection& cn, const QString& codigo, const Currency& costo,
                                            const Currency& precio3, int claseVenta, const QString& usuario);

// The stored row of `codigo` (stored form) as the window's boxes hold it
// (each column's text, trimmed).  False when there is no such item.
bool LeeArticulo(AdoConnection& cn, const QString& codigo, CamposMapa& campos);

// The current row's columns `desde` to `hasta` - 1 (-1: the last) as boxes.
void CamposDeFila(AdoRecordset& rs, CamposMapa& campos, int desde = 0, int hasta = -1);

// What the recalculation left in the boxes: the cost, the insurance (class
// 3) and every written box whose amount changed (COSTO always), by column.
struct Recalculo {
    Currency costo;
    Currency precio3;
    std::vector<std::pair<QString, Currency>> cambios;
};

// The item window's recalculation on `campos` (a row read by LeeArticulo,
// perhaps with a component changed first), with the window's settings.
// Writes nothing.
Recalculo Recalcula(CamposMapa& campos, const ConfigCargaArticulo& config);

// Re-costs the item `codigo` (stored form).  Not found: nothing written.
Resultado RecosteoArticulo(AdoConnection& cn, const QString& codigo, const QString& usuario, int claseVenta);

}  // namespace Recosteo
