#pragma once
// The publishing program (articulos-publicar): its start, its run modes
// and how an unattended run ends.

#include <QString>
#include <functional>

class FrmSubirWeb;

namespace Publicar {

// The program's file name as the run-mode test reads it ("articulos-publicar",
// without folder or extension).  Default: the running executable's.
std::function<QString()>& nombreEjecutable();
// True when the running program is the catalogue uploader: its file name
// is "articulos-publicar", without regard to case.  Only then does the
// window connect by itself and read its modes from the command line.
bool EsCargador();

// An unattended start's string without a password (and none handed over
// in ARTICULOS_CLAVE) gets the station's stored login for the same user
// (Kestrum.INI [Publicar] Usuario and Clave, kept encoded), which the
// scheduled task's "&Aceptar" stores: the task's unit holds no password.
QString ConAccesoGuardado(const QString& linea);

// Starts the program with its parameter string (empty: the process's own
// command line): the suite's services, then the window "Publicar
// Catalogo", loaded and shown.  An unattended run ("|AUTOMATICO",
// "|Tablas") answers every message through publicar.log, and ends the
// program from the load instead.  Returns the window shown.
FrmSubirWeb* Main(const QString& lineaComando = QString());
// The window while it is open; nullptr otherwise.
FrmSubirWeb* actual();

// "|Tablas": every table of the online store sent on the connection of the
// store's row of V_TA_TPV (port 3306), without a window.  Writes the
// outcome to publicar.log and returns the exit code: 0 when every table
// went, 1 otherwise.
int EnviaTodasLasTablas();

// The end of an unattended publication: a line in publicar.log (the
// catalogue, `detalle`: the outcome and its failures), the session's end
// and the program's, with 0 when the catalogue was published whole, else 1.
[[noreturn]] void TerminaDesatendido(const QString& catalogo, bool publicado, const QString& detalle = QString());

}  // namespace Publicar
