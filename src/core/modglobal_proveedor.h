#pragma once
// Supplier cost lists: an item joins its supplier's list, and a large cost
// change asks the operator first.

#include <QString>
#include <QStringList>

#include "platform/currency.h"

namespace ModGlobal {

// Puts the item into its supplier's cost list (V_MA_PRECIOS, list type
// "C"): the supplier's own list, else the list of an earlier row of the
// supplier, else a new list.  The item code and the supplier's item code
// come back in their 25-character form and the account trimmed.  True with
// `mensaje` "OK"; false with the reason in `mensaje` (left untouched when
// `soloListaPropia` is set and the supplier has no list of its own).
bool AgregaArticuloListaProveedor(QString& idArticulo, QString& costo, QString& cuentaProveedor,
                                  QString& idArticuloProveedor, QString& idMoneda, QString& mensaje,
                                  bool soloListaPropia);
// The statements that put the item there (a new list's header, then the
// item's row, each guarded so that it adds nothing already stored), for a
// caller that runs them in its own batch; empty, with `mensaje` as above,
// when nothing is to be written.
QStringList SentenciasArticuloListaProveedor(QString& idArticulo, QString& costo, QString& cuentaProveedor,
                                             QString& idArticuloProveedor, QString& idMoneda, QString& mensaje,
                                             bool soloListaPropia);

// Asks to confirm a new cost that differs from the previous one by more
// than "cfgVerificaCambioCosto" percent; No sets `cancelar`.
void VerificaCambioCosto(Currency& costoAnterior, QString& costoNuevo, bool& cancelar,
                         const QString& nota = QString());

}  // namespace ModGlobal
