#pragma once
// The common error dialog and its log, the start-up trace, and the writers
// of diagnostic rows (voucher actions and refused statements).

#include <QString>
#include <exception>

class Utilidades;

namespace ModGlobal {

// Shows "Ha ocurrido el Siguiente Error (<numero>) <descripcion>" with the
// style `botones` (default 18: stop icon, abort/retry/ignore) and appends
// one line to VLERR.LOG in the temporary folder.  Returns the answer (4
// retry, 5 ignore, anything else leave); 0 for error number 0 (nothing is
// shown nor logged).  Never throws.
int TratamientoError(long numero, const QString& descripcion, const QString& origen,
                     int botones = 18, const QString& rutina = QString());
// Only the log line of TratamientoError (no answer), for a failure that
// must not stop the operator.  Never throws.
void AnotaError(long numero, const QString& descripcion, const QString& rutina);
// The error number of a caught failure: the data layer's own number; 6 for
// an overflow, 11 for a division by zero, 13 for a type mismatch; else 5
// (invalid procedure call); never 0.
long NumeroError(const std::exception& e);
// Its text: the data layer's description, the runtime's Spanish wording for
// the three numbered cases, else the exception's own message.
QString DescripcionError(const std::exception& e);
// The folder TratamientoError writes into, with a trailing separator.
QString CarpetaLogErrores();
// The shared utility object; its log file is the component dialog's.
Utilidades& gUtil();
// Sets the log file of the shared utility object (program folder, else TEMP).
void InicializaLogErrores();

// Start-up trace: switched off.
inline void RegistraPerf(const QString& = QString(), float = 0, const QString& = QString()) {}
// Seconds since a timer value (seconds since midnight).
float SegundosDesde(float inicio);

// One audit row in V_MV_CPTEACCIONES.  An empty complement becomes "0".
void RegistraAccionComprobante(const QString& tc, const QString& idComprobante,
                               QString& idComplemento, bool alta, bool modificacion, bool baja,
                               const QString& descripcion, const QString& cuenta, bool error);
// One row in AUX_ERR for a statement the server refused.  An empty process
// becomes the executable name (also in the caller's variable).
void RegistraErrorSQL(const QString& sentencia, QString& proceso, long numeroNativo,
                      const QString& descripcion);

}  // namespace ModGlobal
