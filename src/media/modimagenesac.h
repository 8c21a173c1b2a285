#pragma once
// Sends item pictures of the picture folder to the web shop: the names go
// to the commands file ComandosI.txt of the program folder and the FTP job
// uploads them into <FTP_CODIGOCTA>/public_html/ac/public/assets/images/ on
// the shop's server (Kestrum.INI [TiendaWeb] Servidor, Usuario, Clave
// encoded, and Puerto when it is not 21).

#include <QString>
#include <QStringList>

namespace ModImagenesAC {

// Writes the line and CR LF to the file, from scratch when `sobreescribe`,
// appended otherwise.  Failures are ignored.
void EscribeLineaArchivo(const QString& ruta, const QString& linea, bool sobreescribe);

// `error` is true on return when the upload did not start or when the job
// sent nothing or a file failed, the reason in `textoError` ("Falta
// configurar FTP_CODIGOCTA...", "No se pudo conectar al servidor FTP ...",
// "No se pudieron subir ..."); false after a cancel or when the single named
// file is missing.  Returns the number of pictures sent.
int SubirImagenesWeb(const QStringList& nombres, bool& error, QString& textoError);

}  // namespace ModImagenesAC
