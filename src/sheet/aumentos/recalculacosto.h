#pragma once
// Sale prices from a new cost component of one item, on the session's
// database: left as sale-list price drafts for review, or written at once
// into the item and its sale lists.  Each call reads its settings afresh.
// An item whose sale price would come out at 0 or below is not written at
// all: the call hands back which item, list and value.  Failures throw to
// the caller with nothing of the item written (one transaction, inside the
// caller's when there is one).

#include <QString>
#include <optional>

#include "platform/currency.h"
#include "sheet/aumentos/costonuevo.h"

namespace modAplicarAumento {

// One draft per sale list of `IdArticulo` with what `NuevoValor` in
// `Componente` ("Precio1" to "Precio3") changes: the component, the cost
// (and freight or insurance) the item's chain gives, the list's new sale
// price; nothing else of the item or the list.  A list nothing changes for
// gets none.  The item, its live lists and its own draft are left alone.
// Nothing when markups are not kept ("RespetarMKUP") or the item does not
// exist.
std::optional<Rechazo> RecalculaBorradorCosto(const QString& IdArticulo, const QString& Componente,
                                              const Currency& NuevoValor);

// The stored components of `IdArticulo` carried into its cost, insurance
// and sale lists (class-4 prices only when markups are kept).
std::optional<Rechazo> RecalculaPreciosCosto(const QString& IdArticulo);

}  // namespace modAplicarAumento
