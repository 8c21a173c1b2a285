#pragma once
// The scheduled publication: a pair of units of the user's systemd manager,
// `articulos-publicar-<name>.timer` and `.service` in
// $XDG_CONFIG_HOME/systemd/user (~/.config by default).  The timer starts
// the service one minute after the user's manager starts (at the user's
// first logon); systemd never starts a unit that is still running; a run
// is stopped after 72 hours, at a lower priority, without new privileges.
// The service runs articulos-publicar with the parameter string of an
// unattended publication of one catalogue, without a password: the
// program takes the station's stored login ([Publicar] of Kestrum.INI).
//
// No command passes through a shell: systemctl runs with an argument list,
// and every value written into ExecStart is escaped so that the unit runs
// exactly the parameter string.

#include <QString>
#include <QStringList>
#include <functional>

namespace TareaProgramada {

inline const QString kNombreInvalido =
    QStringLiteral("El nombre de la tarea solo admite letras, numeros, '-' y '_'.");

// 1 to 64 letters, digits, "-" or "_".
bool NombreValido(const QString& nombre);

inline const QString kCatalogoInvalido = QStringLiteral("El catalogo de la tarea debe ser un numero.");
// A catalogue number: 1 to 9 digits (blanks around allowed).
bool CatalogoValido(const QString& catalogo);

struct Datos {
    QString nombre;           // the task's name (NombreValido)
    QString catalogo;         // the catalogue number, as typed
    QString servidor, base, usuario;   // the suite's connection
    QString usuarioLogeado;   // who logs in (with the station's stored password)
    QString programa;         // absolute path of articulos-publicar
    QString carpetaEstacion;  // the station folder (ARTICULOS_HOME)
};

// " @server=S; @dbname=D;@usuario=U; @Password=; @ParametroAdicional=K|AUTOMATICO; " + the marker +
// " ; @UsuarioLogeado=L;".
QString Parametros(const Datos& d);
// One argument of ExecStart= as systemd reads it back: in double quotes,
// "\" and the quote escaped, line breaks and tabs as C escapes, "%" as
// "%%" and "$" as "$$".
QString ArgumentoExec(const QString& texto);
// A value of Environment= ("%" doubled, quoted; "$" is not expanded there).
QString ValorEntorno(const QString& texto);

QString NombreUnidad(const QString& nombre);   // "articulos-publicar-<name>"
QString TextoTimer(const Datos& d);
QString TextoServicio(const Datos& d);
// $XDG_CONFIG_HOME/systemd/user, or ~/.config/systemd/user.
QString CarpetaUnidades();

// Writes both files anew; false with `error` when a file cannot be written
// (the timer is only written once the service is).
bool Escribe(const Datos& d, QString* error);

// How a program ran: started at all, its exit status (-1 when it did not
// end normally) and what it wrote.
struct Salida {
    bool arranco = false;
    int codigo = -1;
    QString texto;
};
// Runs a program with its arguments (no shell) and waits for it while the
// window's events run.
using Ejecutor = std::function<Salida(const QString& programa, const QStringList& argumentos)>;
// The operator's message for a systemctl command that did not start or
// did not end well: which command, its status and its own words, and how
// to give the user a service manager of their own (lingering).
QString MensajeFallo(const QString& nombre, const QStringList& argumentos, const Salida& s, const QString& usuario);
// Replaceable (tests); the default runs the program.
Ejecutor& ejecutor();
// The two commands of a registration, each an argument list for systemctl.
QList<QStringList> Comandos(const QString& nombre);

}  // namespace TareaProgramada
