#pragma once
// The sale-list price draft of one item and list ('V' rows of
// V_MA_PRECIOS_BORRADOR, one per item and list): found by item, type and
// list, or added, its columns set in the caller's order and stored.  Shared
// by every routine that leaves a sale price for review.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class AdoConnection;

namespace RT_ARTICULOS {

// NOMBRE of the sale-list header whose trimmed IDLISTA is the trimmed
// `lista`; empty when there is none.
QString NombreListaVenta(const QString& lista);

// Writes the draft of `articulo` (stored form) and `lista` (4-character
// form) on `cn`: idLista, then `columnas` in their order, then
// desdetrigger 0, TipoLista "V" and the session user.  Columns not named
// keep what the draft held (a new row: the table's defaults).  A failure
// throws; nothing is repeated on other databases here.
void GrabaBorradorVenta(AdoConnection& cn, const QString& articulo, const QString& lista,
                        const std::vector<std::pair<QString, QVariant>>& columnas);

}  // namespace RT_ARTICULOS
