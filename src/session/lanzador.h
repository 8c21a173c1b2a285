#pragma once
// Starting sibling programs of the suite, files and web pages.  Programs
// start with argument lists, never through a shell.

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

#include "session/cadenaparametros.h"

namespace ModGlobal {

// Starts a suite command: "shell:PROG" (a sibling program beside this one,
// given the session's parameter string), a local page on port 5055 (opened
// on the database server), or a browser command "msedge ..." (central
// service modules included).  `pid`: the started process id, 1 for a page
// or browser, 0 when nothing started.
void MenuExes(QString& comando, QString& parametroAdicional, qint64& pid);
// "Opcion no Implementada!": a suite program that could not be started.
void AvisaOpcionNoImplementada();

// Opens a browser with the arguments that follow "msedge " in `texto`.
bool AbrirEnEdge(const QString& texto);
// Full path of a Chromium-family browser (Edge, Chrome, Chromium, Brave)
// found on the PATH, or empty.
QString RutaEdge();
// Opens a file, program or web address with its program.
void EjecutaPrograma(const QString& ruta, bool oculto);
// Opens a web address with the default browser.
void AbrirURL(const QString& url);

// Starts `programa` with `argumentos`, detached; the process id, or 0 with
// `error` set.  Windows-style paths (backslashes) are converted; a name
// without folder is looked for in the programs' folder, without regard to
// case and with or without ".exe".
qint64 IniciaPrograma(const QString& programa, const QStringList& argumentos, QString* error);
// The same with what its command line must not carry, such as a password:
// variables added to the program's environment, and a text it finds on its
// standard input (a pipe that ends after the text).
qint64 IniciaPrograma(const QString& programa, const QStringList& argumentos,
                      const CadenaParametros::Traspaso& traspaso, QString* error);

}  // namespace ModGlobal
