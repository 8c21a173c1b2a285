#pragma once
// Accounts of receipts and payment orders: the withholding and discount
// accounts configured for them, the withholding look-ups by payment
// medium, and the account checks by payment medium of the chart of
// accounts (ma_cuentas).

#include <QString>

namespace ast {

// The first row of TA_CUENTASIVA: VAT, gross-income and income-tax
// withholding accounts and the discount account of receipts (`recibo`
// true) or payment orders, each blank column falling back to its CFI_
// column (the discount account to "CuentaDesCuentosOtorgados" or
// "CuentaDesCuentosObtenidos").  An empty table gives three empty accounts
// and "CuentaDesCuentosObtenidos".  A failing read goes to the data-access
// error dialog (retry, ignore, leave).
void CuentaIVADF(QString& retIVA, QString& retIB, QString& retGanancias, QString& descuento, bool recibo);

// The account checks.  Each is true when the account exists and is of its
// kind by its payment medium, and writes the account's trimmed description
// when it exists.  Three-argument checks: (alternative code, description,
// account code); the cash check empties the description first and also
// accepts the withholding media RI, RG, RB, RO.  Four-argument checks:
// (alternative code, account code, unused, description); they search the
// alternative code first and write the found account's main code back.
// A database failure reaches the caller.
bool ValidaCuentaEF(const QString& alternativo, QString& descripcion, const QString& cuenta);
bool ValidaCuentaCH(const QString& alternativo, QString& descripcion, const QString& cuenta);
bool ValidaCuentaTJ(const QString& alternativo, QString& descripcion, const QString& cuenta);
bool ValidaCuentaBanco(const QString& alternativo, QString& cuenta, const QString& noUsado, QString& descripcion);
bool ValidaCuentaDB(const QString& alternativo, QString& cuenta, const QString& noUsado, QString& descripcion);
bool ValidaCuentaDC(const QString& alternativo, QString& cuenta, const QString& noUsado, QString& descripcion);

}  // namespace ast

namespace IMP_Recibos {

// The code when ma_cuentas has it with the payment medium RI (VAT), RG
// (income tax), RB (gross income) or RO (other withholdings); "" otherwise
// and for an empty code.
QString BuscaCuentaRI(const QString& cuenta);
QString BuscaCuentaRG(const QString& cuenta);
QString BuscaCuentaRB(const QString& cuenta);
QString BuscaCuentaRO(const QString& cuenta);

}  // namespace IMP_Recibos
