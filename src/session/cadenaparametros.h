#pragma once
// The suite's parameter string: the text with which the programs of the suite
// start each other ("@server=...; @dbname=...; ...").  Readers find a name
// anywhere in the text without regard to case, take what follows it up to the
// next ";", drop every "=" and trim.

#include <QString>
#include <optional>
#include <QList>
#include <QPair>
#include <QStringList>

namespace CadenaParametros {

// Bare token that every writer puts between "@ParametroAdicional" and
// "@UsuarioLogeado": four lower-case letters and "@".
QString Marcador();
// Session password that stands for "the user's stored password".
QString PlaceholderClave();   // "~ ~"

struct Entrada {
    bool presente = false;   // the name occurs in the text
    bool cerrada = false;    // a ";" follows it
    QString valor;           // value up to the ";", without "=", trimmed
    QString resto;           // raw text after the name up to the end
};
// One entry by the common rule.  An entry without ";" after it has an empty
// `valor` (and its raw rest in `resto`).
Entrada Lee(const QString& linea, const QString& nombre);

// Value of an entry as the start-up entry reads it: empty when absent; an
// entry without ";" after it takes the rest of the line.
QString Valor(const QString& linea, const QString& nombre);
// A flag entry: true when its value is "1".
bool Bandera(const QString& linea, const QString& nombre);

// What the connection routine takes from the string.
struct Sesion {
    QString parametroAdicional;
    QString menu;
    QString servidor;          // without the Oracle marker "#"
    bool oracle = false;       // the server began with "#"
    QString dbName;
    QString usuario;
    QString usuarioLogeado;    // "@UsuarioLogeado", else the user
    bool hayPassword = false;  // "@Password" present
    QString password;          // value of "@Password"
    QString passwordUsuario;   // the session password (placeholder or value)
    QString caja;              // "1" when absent
};
// `permiteTraspasoClave`: a "@Password" equal to the database name stands
// for the user's stored password (placeholder).  Off, the value is kept as
// it is and checked like any password.
Sesion LeeSesion(const QString& linea, bool permiteTraspasoClave);

// The password a program hands to the programs it starts: one line on
// their standard input (a pipe, read to its end), with "-" in their
// environment under this name saying so; their command line carries
// "@Password=" empty.  A person may set the variable to the password itself.
// The reading takes it when the string's password is empty: the variable
// leaves the environment, its bytes blanked.
QString VariableClave();   // "ARTICULOS_CLAVE"
struct Traspaso {
    QList<QPair<QString, QString>> entorno;   // variables added to the child's environment
    QByteArray entrada;                       // what the child finds on its standard input
};
Traspaso TraspasoClave(const QString& password);
// The password as the variable gave it (taken out with
// Argumentos::TomaDelEntorno): "-" reads one line of standard input,
// nothing when the input holds none.
std::optional<QString> ClaveTraspasada(const QString& variable);
void TomaClaveDelEntorno(Sesion& s, bool permiteTraspasoClave);

// A value the string can carry and give back as it is: not empty, no ";",
// "=" or "@" (they end the entry, vanish or pose as another name), no line
// break, no blanks at its ends.  A database name must be one of these, or no
// string could open it.
bool ValorLegible(const QString& valor);

// Writers.
// Launcher of sibling programs.
QString ParaLanzador(const QString& servidor, const QString& dbName, const QString& usuario,
                     const QString& password, const QString& parametroAdicional,
                     const QString& caja);
// Arguments of the desktop shortcut made by the login dialog.
QString ParaAccesoDirecto(const QString& servidor, const QString& dbName, const QString& usuario);
// The station's last connection, from the suite's INI file.
QString DesdeIni(const QString& servidor, const QString& dbName, const QString& usuario,
                 const QString& password);

// The process command line: the arguments (without the program) joined back
// with blanks, as the suite's launcher wrote them.
QString DesdeArgumentos(const QStringList& argumentos);

}  // namespace CadenaParametros
