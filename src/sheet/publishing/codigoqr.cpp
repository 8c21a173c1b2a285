/*
 * Builds the address of a QR image and fetches that image into a local file. The address comes
 * from Direccion, fed with Servicio and Medida, and the file name from NombreArchivo, fed with
 * CarpetaTemporal. Descarga then takes both, checks the answer and writes it. The functions share
 * no state; the service and its time limit are read from the station settings on each call.
 */
#include "sheet/publishing/codigoqr.h"

#include <QImage>
#include <QSaveFile>
#include <QUrl>

#include "platform/ajustes.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace CodigoQR {

QString Servicio()
{
    return Ajustes::Lee(QStringLiteral("Catalogo"), QStringLiteral("ServicioQR"), QStringLiteral("https://api.qrserver.com"))
        .trimmed();
}

int SegundosEspera()
{
    const int s = Ajustes::Lee(QStringLiteral("Catalogo"), QStringLiteral("SegundosQR"), QStringLiteral("30")).trimmed().toInt();
    // A text that is not a number converts to 0, so "abc", "0" and "-5" all give 30.
    return s > 0 ? s : 30;
}

QString CarpetaTemporal(const QString& temp, const QString& tmp)
{
    QString carpeta = temp.isEmpty() ? QString() : tmp;
    carpeta = carpeta.trimmed();
    if (carpeta.isEmpty())
        carpeta = Sistema::CarpetaTemporal();
    return Utilidades::AgregaBarra(carpeta);
}

QString CarpetaTemporal()
{
    return CarpetaTemporal(qEnvironmentVariable("TEMP"), qEnvironmentVariable("TMP"));
}

QString NombreArchivo(const QString& carpeta, const QTime& hora)
{
    // The folder must already end in a separator, as CarpetaTemporal returns it. At 09:05:07 the
    // name is "090507.png".
    return carpeta + hora.toString(QStringLiteral("HHmmss")) + QStringLiteral(".png");
}

QString Medida(const QString& primeraSeleccionada)
{
    return primeraSeleccionada.trimmed().isEmpty() ? kMedidaPorDefecto : primeraSeleccionada;
}

QString Direccion(const QString& servicio, const QString& medida, const QString& enlace)
{
    QString base = servicio;
    // Trailing slashes go, or the path would start with "//v1".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/v1/create-qr-code/?size=") + medida + QStringLiteral("&data=")
         + QString::fromLatin1(QUrl::toPercentEncoding(enlace));
}

bool Descarga(const QString& direccion, const QString& archivo, QString* motivo, const EnlacePublico::Cliente& cliente)
{
    const auto falla = [motivo](const QString& texto) {
        if (motivo)
            *motivo = texto;
        return false;
    };
    ClienteHttp::Pedido p;
    p.direccion = direccion;
    p.segundosTotal = SegundosEspera();
    // Connecting may take at most 10 seconds and never more than the whole fetch: a limit of 30
    // gives 10, a limit of 5 gives 5.
    p.segundosConexion = std::min(10, p.segundosTotal);
    p.maximo = 10 * 1024 * 1024;
    // An empty client means the normal non-blocking request; a caller can pass its own in its
    // place.
    const ClienteHttp::Respuesta r = cliente ? cliente(p) : EnlacePublico::PideSinBloquear(p);
    // Status 0 means that no HTTP answer came, so the reason is the client's error text and not a
    // number.
    if (r.status != 200)
        return falla(r.status == 0 ? r.error : QStringLiteral("HTTP ") + QString::number(r.status));
    static const QByteArray kFirmaPng("\x89PNG\r\n\x1a\n", 8);
    // A service can answer 200 with an error page. The signature rejects that cheaply, and
    // decoding then rejects a damaged or cut image.
    if (!r.cuerpo.startsWith(kFirmaPng) || QImage::fromData(r.cuerpo, "PNG").isNull())
        return falla(QStringLiteral("La respuesta no es una imagen PNG."));
    // The target is replaced at commit; a failed open or a short write leaves an earlier file as
    // it was.
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(r.cuerpo) != r.cuerpo.size() || !f.commit())
        return falla(f.errorString());
    return true;
}

}  // namespace CodigoQR
