#pragma once
// src/printing: voucher, receipt, kitchen and accounting print rows, the
// report engine and amounts in words.
//
// Any voucher previewed or printed from outside the item window: the
// program articulos-comprobante, which the suite's other programs start
// with their parameter string, the voucher's type and its number.

#include <QString>
#include <QStringList>

class DB_Dll;

namespace ProgramaComprobante {

// The 13-character key (point of sale, number, letter) of voucher `tc`
// written as "0001-00000001", "0001-00000001-X", "0001-00000001 X" or
// "000100000001X".  Without a letter it is taken from the stored voucher
// (V_MV_CPTE, C_MV_CPTE, then the accounting entries).  Empty when the
// text is no voucher number or no such voucher is stored.
QString Clave(DB_Dll& db, const QString& tc, const QString& numero);

// The account of the stored voucher (customer or supplier), empty when none.
QString Cuenta(DB_Dll& db, const QString& tc, const QString& clave);

// The program: arguments after its name are the suite's parameter string,
// the voucher's type and its number.  Connects with the parameter string,
// then prints the voucher through the generic print entry.  Returns the
// exit code: 0 printed, 1 with a message (missing arguments, unknown voucher).
int Main(const QStringList& argumentos);

}  // namespace ProgramaComprobante
