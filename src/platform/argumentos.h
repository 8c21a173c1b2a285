#pragma once
// What the process was started with that every local user can read: its
// argument memory (/proc/<pid>/cmdline) and its environment memory
// (/proc/<pid>/environ); and a secret handed on standard input instead.

#include <QString>
#include <QStringList>
#include <optional>

namespace Argumentos {

// Once the parameter string is read: the value of the entry `nombre` (up to
// its ";", else to the end of its argument) is overwritten with blanks in
// the process's argument memory; every entry of that name, in any case.
// The name and the rest of the line stay as they were.  Returns how many
// values were blanked.
int OcultaValor(const char* nombre);

// The same for an option of a tool's own command line ("--clave"): the
// argument after it, or what follows "=" in "--clave=VALOR", becomes
// blanks; every occurrence before a "--".  Returns how many values were
// blanked.
int OcultaOpcion(const char* opcion);

// Blanks every argument after the program's name that is not an option's
// own text: what follows a "--", and every argument that neither begins
// with "-" nor is the value of the option before it (`conValor`: the
// options that take one, "--base").  For a command line that is refused
// because of them: one may be a secret.  Returns how many were blanked.
int OcultaSobrantes(const QStringList& conValor);

// One line of standard input, without its line end (LF or CR LF); at a
// terminal `pregunta` is asked on the error output and what is typed is not
// echoed.  Nothing when the input ends before any character.
std::optional<QString> LineaDeEntrada(const char* pregunta);

// The value of the environment variable `nombre`, taken out of the
// process: the bytes of its value in the environment memory become blanks
// and the variable is removed.  Empty when the variable is unset.
QString TomaDelEntorno(const char* nombre);

}  // namespace Argumentos
