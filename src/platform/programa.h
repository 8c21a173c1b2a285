#pragma once
// Every end of the program goes through Programa::Terminar, so that tests can
// replace it and check that the program would have ended.

#include <QString>
#include <functional>
#include <stdexcept>

// Thrown by Terminar when the installed handler returns (tests): unwinds the
// routine that asked to end the program.
struct ProgramaTerminado : std::runtime_error {
    int code;
    explicit ProgramaTerminado(int c)
        : std::runtime_error("programa terminado"), code(c) {}
};

namespace Programa {
// Ends the program at once with `code`.  The default handler releases what
// alTerminar registered, flushes the logs and leaves with `code`; a test handler may record the call and return,
// in which case ProgramaTerminado is thrown.
[[noreturn]] void Terminar(int code = 0);
// Routines the default end runs first, last registered first: the layers
// that keep connections and windows in program-wide objects release them
// here, while Qt is still whole.  The end then leaves without running the
// destructors of those objects.
void alTerminar(std::function<void()> liberar);
void setHandler(std::function<void(int)> handler);   // empty: default
int terminaciones();   // how many times Terminar was called (tests)

// Before the application starts: without a display (DISPLAY and
// WAYLAND_DISPLAY unset, no platform named) the program runs on Qt's
// offscreen platform and says so on standard error under its name.  On
// that platform Qt's notes on what it cannot do for a window are not shown.
void plataformaSinPantalla(const char* programa);

// Regional settings of the workstation: the system's locale, or es_AR when
// the system names none (C or POSIX).  Number formatting of the C library
// stays "C" so that no decimal comma reaches SQL or files.
void configuraRegion();

// The suite's fonts that this system lacks ("Segoe UI", "Tahoma", "MS Sans
// Serif", "Arial"...) are drawn with an installed font of close metrics
// (Open Sans, else Noto Sans), so the windows' captions fit their
// geometry.  Installed when the application starts; returns the family
// used, empty when none of them is installed.
QString fuentesDeLaSuite();

// Qt's own texts (file picker, print preview, standard buttons) in
// Spanish, from the system's Qt translations (Debian
// qt6-translations-l10n).  Installed when the application starts, in every
// program; false when the translations are not installed (Qt's dialogs then
// stay in English).
bool cargaTraducciones();

// Names of the running program as the suite knows it: the executable
// `articulos` is the item master "V_TARMENO2", whose process name (menu
// rights, access rows) is "V_TARMENO".
QString nombreEjecutable();   // "V_TARMENO2"
QString nombreProceso();      // "V_TARMENO"
QString titulo();          // application title shown in message boxes
}  // namespace Programa
