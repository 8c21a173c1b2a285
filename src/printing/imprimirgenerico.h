#pragma once
// The one entry through which the item window shows the voucher behind a
// stock movement or a purchase invoice.

#include <QString>
#include <functional>

namespace ModImprimirGenerico {

// Prints or previews the voucher of type `TC` (trimmed in place) whose
// 13-character key `IdComprobante` holds point of sale (1-4), number (5-12)
// and letter (13).  `Cuenta` is the customer's or supplier's account,
// `FechaAsiento` the accounting date of a purchase invoice.  Voucher
// printing is not enabled in this build: the operator is told so.
void ImprimirComprobanteGenerico(QString& TC, QString& IdComprobante, QString& Cuenta, QString& FechaAsiento);

// What the entry runs; tests put a recorder here.
using Impresor = std::function<void(QString& TC, QString& IdComprobante, QString& Cuenta, QString& FechaAsiento)>;
Impresor& impresor();

}  // namespace ModImprimirGenerico
