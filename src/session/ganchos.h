#pragma once
// What the session start needs from parts of the program that are wired in
// elsewhere (configuration store, error log, statistics database, item
// window).  Each hook has a working default; the program replaces them at
// start-up.

#include <QString>
#include <functional>

namespace Ganchos {

// Value of a configuration key of the suite's database (key, default,
// group).  Default: a single blank, as for a missing key.
using Cfg = std::function<QString(const QString& clave, const QString& porDefecto,
                                  const QString& grupo)>;
Cfg& cfg();

// Records an error of the program (routine, description).  Default: the
// program's error log in the station folder ("errores.log") and the debug
// output.
using RegistraError = std::function<void(const QString& rutina, const QString& descripcion)>;
RegistraError& registraError();

// Opens the statistics database and sets ModGlobal::gTimeOut.  Default:
// ModGlobal::VerificaConexionVL.
std::function<void()>& verificaConexionVL();
// Configuration of the statistics database: read by key (a single blank
// when missing or unreadable) and written (key, value, group).  Default:
// its TA_CONFIGURACION table on ModGlobal::gDBVL.
std::function<QString(const QString& clave)>& cfgVL();
std::function<void(const QString& clave, const QString& valor, const QString& grupo)>& grabaCfgVL();
// Loads the most used settings after the connection.  Default: nothing.
std::function<void()>& cfgMasUsadas();

// Audit row of an action (voucher type, voucher id, complement, action type,
// text for the system-user column, account, error row).  Default: one row
// in V_MV_CPTEACCIONES on the main connection.
using RegistraAccion = std::function<void(const QString& tc, const QString& idComprobante,
                                          const QString& complemento, const QString& tipoAccion,
                                          const QString& systemUser, const QString& cuenta,
                                          bool esError)>;
RegistraAccion& registraAccionComprobante();

// The station allows "@Password" equal to the database name to stand for
// the user's stored password (a hand-over from the suite's launcher that
// skips the password).  Default: key "PermiteTraspasoClave" = "1" in the
// station's section of Kestrum.INI; off when missing.
std::function<bool()>& permiteTraspasoClave();

// The process command line as the suite writes it.  Default: the process
// arguments joined with blanks.
std::function<QString()>& lineaComando();

// The item window.  `interna`: an internal call (shown modally, returns
// when closed); otherwise shown without waiting.  Default: a plain main
// window that names the connected database; closing it ends the session.
struct LlamadaVentana {
    bool interna = false;
    bool borrador = false;
    bool llamadaPrecios = false;
    QString cod;
};
std::function<void(const LlamadaVentana&)>& ventanaArticulos();

// Restores every hook to its default (tests).
void restablece();

}  // namespace Ganchos
