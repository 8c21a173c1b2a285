#pragma once
// The process's own argument memory, which every local user can read
// (/proc/<pid>/cmdline).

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

}  // namespace Argumentos
