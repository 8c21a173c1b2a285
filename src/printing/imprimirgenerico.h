#pragma once
// The one entry through which the item window shows the voucher behind a
// stock movement or a purchase invoice.

#include <QString>
#include <functional>

#include "printing/vouchers/imprimircomprobante.h"

namespace ModImprimirGenerico {

// Prints or previews the voucher of type `TC` (trimmed in place) whose
// 13-character key `IdComprobante` holds point of sale (1-4), number (5-12)
// and letter (13).  `Cuenta` is the customer's or supplier's account,
// `FechaAsiento` the accounting date of a purchase invoice.  Receipts and
// payment orders get their print rows and formulas from the receipt
// builder, purchase invoices ("FCC") a selection on their account, every
// other voucher its rows from the voucher-row builder; then the voucher
// printer runs.
void ImprimirComprobanteGenerico(QString& TC, QString& IdComprobante, QString& Cuenta, QString& FechaAsiento);

// How the print data of a type is prepared.
enum class Preparacion { Recibo, OrdenDePago, CompraConCuenta, General };
Preparacion PreparacionDe(const QString& tc);

// What the entry hands the voucher printer for a (trimmed) type; the
// formulas of receipts and payment orders are added by the caller.
ModGlobal::ParametrosImpresion ArgumentosImpresion(const QString& TC, const QString& IdComprobante,
                                                   const QString& Cuenta, const QString& FechaAsiento);

// What the entry runs; tests put a recorder here.  The default (and an
// empty one) is the real entry.
using Impresor = std::function<void(QString& TC, QString& IdComprobante, QString& Cuenta, QString& FechaAsiento)>;
Impresor& impresor();

}  // namespace ModImprimirGenerico
