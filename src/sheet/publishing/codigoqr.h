#pragma once
// The catalogue's QR code: the address at which the QR service draws a link
// as a PNG image, the local file it is fetched into, and the fetch.
//
// The service is the station setting Kestrum.INI [Catalogo] ServicioQR
// (scheme and host, default "https://api.qrserver.com"); [Catalogo]
// SegundosQR bounds the fetch (default 30 seconds).

#include <QString>
#include <QTime>

#include "sheet/publishing/enlacepublico.h"

namespace CodigoQR {

inline const QString kMedidaPorDefecto = QStringLiteral("300x300");

QString Servicio();
int SegundosEspera();

// The folder for the image: with TEMP set and not empty, the value of TMP;
// trimmed; when that leaves nothing, the system's temporary folder.  With a
// trailing separator.
QString CarpetaTemporal(const QString& temp, const QString& tmp);
// The same from the process's environment.
QString CarpetaTemporal();
// The folder, then the time as HHMMSS, then ".png".
QString NombreArchivo(const QString& carpeta, const QTime& hora);
// The size text of the first selected option; a blank one (or none) gives
// "300x300".
QString Medida(const QString& primeraSeleccionada);
// service + "/v1/create-qr-code/?size=" + size + "&data=" + the link
// percent-encoded, so that the link's own "&" and "?" stay inside it.
QString Direccion(const QString& servicio, const QString& medida, const QString& enlace);

// Fetches `direccion` and writes the answer to `archivo` when it is a PNG
// image (status 200 and an image that decodes); the file is written whole
// under a temporary name and then put in place, or not at all.  False for
// any other answer, a dead service or an unwritable folder; `motivo` says
// which (for the log, not for the operator).
bool Descarga(const QString& direccion, const QString& archivo, QString* motivo = nullptr,
              const EnlacePublico::Cliente& cliente = {});

}  // namespace CodigoQR
