#pragma once
// The one error dialog of the program: "Ha ocurrido el Siguiente Error (n)
// <descripcion>" asked through the operator service, and its line in the
// error log (VLERR.LOG).  ModGlobal::TratamientoError, DB_Dll::TratamientoErrores
// and Utilidades::MuestraError call it with their own titles, buttons and
// log files.

#include <QString>

namespace DialogoError {

struct Error {
    long numero = 0;
    QString descripcion;
    QString rutina;       // written in the log line
    QString sentencia;    // the statement that failed, when there is one
    QString titulo;
    int botones = 18;     // critical icon, abort/retry/ignore
    QString archivoLog;   // empty: no log line
};

// The text shown: "Ha ocurrido el Siguiente Error (<numero>) <descripcion>"
// (description trimmed), then the statement after a blank line when given.
QString Mensaje(const Error& e);

// Shows the error and appends its log line; returns the answer (4 retry,
// 5 ignore, anything else leave).  Error number 0 shows and logs nothing
// and answers 0.  A dialog that cannot be shown answers 0 (the line is
// still written); ending the program from it (ProgramaTerminado) passes
// through.  A log file that cannot be written is skipped.
int Muestra(const Error& e);

}  // namespace DialogoError
