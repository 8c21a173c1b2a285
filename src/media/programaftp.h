#pragma once
// The FTP job as a program of its own (articulos-ftp): with a job string it
// runs the job and tells how it ended; with none it opens the interactive
// FTP window "frmMainFTP", which lives until the operator closes it.

#include <QString>
#include <QStringList>

namespace ProgramaFTP {

struct Salida {
    bool ventana = false;   // the interactive window is open: the program waits for it
    int codigo = 0;         // the program's exit code once the job ended
    QString resumen;        // one line for the standard output
};

// `argumentos` after the program's name: the job string, then optionally
// the local folder the commands file is read from (the program folder when
// absent).  Exit code 0 when the server answered, the job ran to its end
// and nothing failed (no error let pass with Ignore either), 1 otherwise;
// the line says what happened.
Salida Ejecuta(const QStringList& argumentos);

}  // namespace ProgramaFTP
