#pragma once
// Logic of the login dialog that needs no window: cue texts, the name of a
// connection, registering a connection, and the desktop shortcut.

#include <QString>
#include <functional>
#include <optional>

#include "session/basesregistradas.h"

namespace Acceso {

// Cue text of a box by its name ("TxtUserId", "TxtUserPassword",
// "TxtDbName", "TxtServidor"); empty for any other.
QString Cue(const QString& caja);
// True when the box's text is to be replaced by its cue: it equals the cue
// or is blank.
bool PideCue(const QString& caja, const QString& texto);
// The text of a box as a value: a cue left in the box counts as empty.
QString Valor(const QString& caja, const QString& texto);

// Server and database boxes filled from a registered connection.  `puerto`
// is the port the window remembers; a server with ":port" replaces it.
struct Casillas {
    QString servidor;
    QString dbName;
    QString puerto;
};
Casillas DesdeLinea(const LineaBaseRegistrada& linea, std::optional<int>& puerto);

struct DatosRegistro {
    QString servidor;
    QString dbName;
    QString usuario;
    QString password;
    QString puerto;     // text of the port box
};
enum class ResultadoRegistro { YaExiste, Registrada, SinConexion, Error };
// "Registrar": refuses a name already registered, tests the connection on
// a temporary connection of its own (the database's login first, then the
// typed user; the session's connection is not touched) and appends it to
// "BASES.TXT".  Shows its messages through the operator service.
// `puerto` receives the remembered port (1433 when the box holds no number).
ResultadoRegistro Registrar(const DatosRegistro& d, int* puerto = nullptr);

// The desktop shortcut: a ".desktop" file that starts this program with
// the typed server, database and user.
enum class ResultadoAcceso { Creado, YaExiste, Error };
ResultadoAcceso CrearAccesoDirecto(const QString& servidor, const QString& dbName,
                                   const QString& usuario);
// Where the shortcut goes (the user's desktop unless set) and what it runs.
void setCarpetaEscritorio(const QString& carpeta);   // empty: default
QString CarpetaEscritorio();
// Exec= value of a desktop entry for `programa` and one argument.
QString LineaExec(const QString& programa, const QString& argumento);

// Web address that the dialog shows and opens.
QString DireccionWeb();

}  // namespace Acceso
