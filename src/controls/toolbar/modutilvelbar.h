#pragma once
// The command bar's own look-ups in the suite's INI file "Kestrum.INI": the
// user and database names that build section names, entries of the program's
// command line, a direct INI reader and the bar's colour style (1 to 5) for a
// user and a database.  The bar reads its settings through here without
// linking the rest of the program.  (AbreModuloCentral, the other routine of
// this namespace, belongs to the session library.)

#include <QString>
#include <cstdint>
#include <functional>

namespace ModUtilVelBar {

// Trimmed path with a trailing separator: nothing is added when it already
// ends in "\" or "/"; otherwise "/" (or "\" for a path written with
// backslashes only).  Blank gives "".
QString AgregaBarraFinal(const QString& path);

// "USERNAME", else the login name of the workstation, else "DEFAULT".
QString ObtieneUsuario();
// "@dbname" of the command line, else the first of "ZMK_DBNAME", "GDBNAME",
// "DBNAME", else "DEFAULT".
QString ObtieneBaseDatos();
// "COMPUTERNAME", else the host name.
QString ObtieneEquipo();

// Value of `name` on the program's command line: the first occurrence of
// the name (any case) must be followed by "="; the value runs to the next
// ";" (or the end), trimmed, surrounding double quotes removed.  "" when
// absent.  The command line carries the session's credentials: nothing of
// it is ever logged.
QString LeeParametro(const QString& name);
// The command line the look-ups read: the program's arguments joined with
// blanks.  Replaceable for tests; an empty function restores the real one.
void setLineaComandos(std::function<QString()> provider);
QString LineaComandos();

// A bare file name placed in the station folder; a name with a path is
// kept.  Blank gives "".
QString ArmaRutaIni(const QString& file);
// The entry's value; the default when the file name is blank or the entry
// is missing or empty.
QString LeeIni(const QString& file, const QString& section, const QString& key,
               const QString& def);

// The section's "Styles" as a stored style 0 to 99, else -1.  A value out
// of the 16-bit range throws std::overflow_error.
int16_t LeeEstiloSeccion(const QString& file, const QString& section);
// First section of the file whose name ends in "STYLES" (any case), or "".
QString BuscaSeccionStyles(const QString& file);
// The section that holds the style of this user and database (candidates
// user, computer|user, user_db, computer|user_db, db_db, each + "Styles"),
// else BuscaSeccionStyles.  May throw as LeeEstiloSeccion.
QString BuscaSeccionEstilo(const QString& file, const QString& user, const QString& db);
// Command-bar style 1 to 5 of a user and a database (blank: the current
// ones); never fails.
int16_t EstiloUsuario(const QString& user, const QString& db);
// Stored style 0-4 to bar style 1-5; any other value 2.
int16_t ConvierteEstilo(int stored);

}  // namespace ModUtilVelBar
