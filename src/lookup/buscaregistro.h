#pragma once
// Single-row look-ups that show no window: does a row (or an account)
// exist, and if so hand it back open in a recordset.

#include <QString>

class AdoRecordset;

namespace ModGlobal {

// A row of `Tabla` by one column and one value (Condicion empty) or by a
// free condition.  With `Rs` the rows are left open there for the caller;
// without it nothing stays open.  Errors go to the operator with Abort,
// Retry and Ignore ("Aviso al Operador").
bool BuscaRegistro(const QString& Tabla, const QString& Valor, const QString& Campo, AdoRecordset* Rs = nullptr,
                   int Tipodato = 8, const QString& Condicion = QString(), bool SoloLectura = true);

// The statement BuscaRegistro runs (before the restricted views).
QString SentenciaBuscaRegistro(const QString& Tabla, const QString& Valor, const QString& Campo, int Tipodato,
                               const QString& Condicion);

// A customer or supplier account by its code (then by its optional code,
// handing back the main code in `Codigo`); with `Sucursal` above 0 the
// account's branch row.  `Rs` receives the result of the last statement.
bool ExisteCliPro(const QString& Tabla, QString& Codigo, AdoRecordset& Rs, bool SoloLectura = true,
                  int Sucursal = 0);

// An account of the chart of accounts by its code or its optional code,
// each falling back to the other.  `PorCodigoOpcional` comes back true when
// only the optional code found it.
bool ExisteCuenta(QString& Codigo, AdoRecordset& Rs, bool SoloLectura, bool& PorCodigoOpcional);

}  // namespace ModGlobal
