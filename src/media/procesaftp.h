#pragma once
// The unattended FTP job: one parameter string (see ParametrosFTP) says
// what to do: upload every file named in a commands file, upload or
// download a whole folder, upload, download or delete one file.  Progress
// goes to the notification window beside the panel; an empty string opens
// the interactive FTP window instead.  A failed first connection is tried
// again on the station's second server (Kestrum.INI [FTP] ServidorAlterno)
// when one is set.

#include <QString>
#include <QStringList>
#include <functional>

#include "media/parametrosftp.h"

namespace SWFTPc {

struct ResultadoFTP {
    int movidos = 0;    // files transferred or deleted
    int fallidos = 0;   // files that failed (after their retry) or were refused
    bool conectado = false;   // the server (or the second one) answered
    bool loginRechazado = false;   // not connected: the server refused the user or the password
    QStringList enviados;   // the names of the files uploaded, in order
    // Why the job was refused before anything was sent (a value holding a
    // control character, an unknown DOWNLOAD), why it stopped after
    // connecting (the remote folder could not be entered), the error the
    // operator answered with Abort ("Trabajo FTP anulado: ..."), or what
    // became of the file whose transfer the operator cancelled; "" when
    // the job ran to its end.
    QString motivo;
    // The errors the operator answered with Ignore, in order.
    QStringList pasados;
};

// Why the job's values cannot run ("" when they can): a value that goes to
// the server (SERVER, USUARIO, PASSWORD, ARCHIVO, DIRWEB, PROXY, PROXYPASS)
// holding a line break or another control character, a DOWNLOAD other than
// SI, NO, BORRAR or empty, an ARCHIVO longer than a file name can be.  The
// message names the key.
QString ValoresRechazados(const ParametrosFTP& p);

// `falla` is true on return unless the commands-file upload sent at least
// one file and none failed.  `carpetaLocal`, when empty, becomes the program
// folder; the commands file is read from it.  Run-time errors (a missing
// commands file, a port that is no number, a value without its ";", a local
// folder that cannot be made) go to the "Atencion" box: Retry repeats the
// step, Ignore goes on, Abort ends the job.
ResultadoFTP ProcesaFTP(const QString& parametros, bool& falla, QString& carpetaLocal);
// The same job from its values themselves: a program of this suite that
// holds them passes them so, and a password (any value) may hold any
// character, ";" and "=" included.
ResultadoFTP ProcesaFTP(const ParametrosFTP& parametros, bool& falla, QString& carpetaLocal);

// Told every caption, title and information line the job shows (a log or
// a test may follow the job); none by default.
std::function<void(const QString& caption, const QString& titulo, const QString& info)>& observador();

// Tells the operator how a job ended in the notification window beside the
// panel (caption "||FTP Subiendo||"), which rolls away after `segundos`.
void AvisaResultado(const QString& titulo, const QString& info, int segundos = 10);

// A name from a commands file or a server listing that keeps its local path
// inside the local folder: not blank, no "/", "\" nor "..".
bool NombreLocalSeguro(const QString& nombre);

}  // namespace SWFTPc
