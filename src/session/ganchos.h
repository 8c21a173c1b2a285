#pragma once
// What the session start takes from outside the process, so that tests can
// stand in for it: the station's hand-over setting, the command line and the
// item window.  Each hook has a working default.

#include <QString>
#include <functional>

namespace Ganchos {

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
