#pragma once
// The sale-list price draft of one item and list ('V' rows of
// V_MA_PRECIOS_BORRADOR, one per item and list): found by item, type and
// list, or added, its columns set in the caller's order and stored.  Shared
// by every routine that leaves a sale price for review.

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "platform/currency.h"

class AdoConnection;

namespace RT_ARTICULOS {

// NOMBRE of the sale-list header whose trimmed IDLISTA is the trimmed
// `lista`; empty when there is none.
QString NombreListaVenta(const QString& lista);

// Writes the draft of `articulo` (stored form) and `lista` (4-character
// form) on `cn`: idLista, then `columnas` in their order, then
// desdetrigger 0, TipoLista "V" and the session user; `siNueva` only when
// the draft row is new.  Columns not named keep what the draft held (a new
// row: the table's defaults); a name marked "*" by a cost run keeps its
// mark, since the draft still carries the item's new cost.  A failure throws; nothing is repeated on
// other databases here.
void GrabaBorradorVenta(AdoConnection& cn, const QString& articulo, const QString& lista,
                        const std::vector<std::pair<QString, QVariant>>& columnas,
                        const std::vector<std::pair<QString, QVariant>>& siNueva = {});

// What a run (a mass increase, a composite re-priced after its cost)
// leaves for review in one sale list, and the sale row it is for as
// stored.
struct PrecioBorrador {
    QString columna;                    // the price's column ("precio4"); empty: no new price
    Currency precio;
    std::optional<Currency> utilidad;   // a mark-up the run itself set
    QVariant desde, hasta;              // the row's offer dates as stored
    QVariant descripcion;               // the row's DESCRIPCIONARTICULO
    QString nombre;                     // the list's name (empty: read from its header)
    // A cost run's change of the item itself ("precio1" a new supplier
    // price, "Costo" the cost it gives): the draft's name is then marked
    // with "*", and applying it writes them into the item first.
    std::vector<std::pair<QString, Currency>> costo;
};
// The draft carries what the run changed and nothing else: the price, and
// the mark-up only where the run set one (otherwise a mark-up an earlier
// save left in the draft, which went with an earlier price, is emptied),
// and a cost run's item columns.  No other price: applying the draft
// prices the list over the item's cost as stored then, with the mark-up
// that price gives.  What an earlier save left in a pending draft (a new
// cost, other prices, a cost run's mark) stays.  A new draft row also
// takes the row's offer dates and description as stored, since the dates
// always travel with a draft.
void GrabaPrecioBorrador(AdoConnection& cn, const QString& articulo, const QString& lista, const PrecioBorrador& p);

}  // namespace RT_ARTICULOS
