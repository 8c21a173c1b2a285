/*
 * Builds the addresses for product pictures and web searches, and fetches an item's picture by bar
 * code to store it as a JPEG. The download checks its input, asks the server, decodes the reply
 * and only then writes to disk; each failure returns early with ok unset and a message for the
 * operator.
 */
#include "media/descargaimagen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

#include "platform/ajustes.h"
#include "platform/clientehttp.h"
#include "platform/archivoseguro.h"
#include "platform/rutaimagen.h"

namespace DescargaImagen {

QString ServidorImagenes() { return Ajustes::Lee(QStringLiteral("Imagenes"), QStringLiteral("Servidor"), QString()); }

QString BuscadorWeb()
{
    return Ajustes::Lee(QStringLiteral("Imagenes"), QStringLiteral("Buscador"), QStringLiteral("https://www.google.com"));
}

QString DireccionImagen(const QString& base, const QString& codigoBarra)
{
    // Exactly one slash joins the parts: "srv/img" and "srv/img/" both give "srv/img/UPC/779.png"
    // for code 779.
    QString b = base.trimmed();
    if (!b.isEmpty() && !b.endsWith(QLatin1Char('/')))
        b += QLatin1Char('/');
    return b + QStringLiteral("UPC/") + QString::fromLatin1(QUrl::toPercentEncoding(codigoBarra.trimmed()))
         + QStringLiteral(".png");
}

QString DireccionBusqueda(const QString& buscador, const QString& descripcion)
{
    QString b = buscador.trimmed();
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    // Blanks are left out of the encoding and then turned into "+"; a typed plus is already "%2B",
    // so the two stay distinct: "a + b" gives "a+%2B+b".
    const QByteArray q = QUrl::toPercentEncoding(descripcion.trimmed(), " ").replace(' ', '+');
    return b + QStringLiteral("/search?q=") + QString::fromLatin1(q);
}

RespuestaHttp Obtiene(const QString& direccion, int segundosConexion, int segundosTotal)
{
    return ClienteHttp::Obtiene(direccion, segundosConexion, segundosTotal);
}

Resultado Descarga(const QString& base, const QString& codigoBarra, const QString& idArticulo,
                   const QString& carpeta, const std::atomic<bool>* cancelada)
{
    Resultado res;
    const QString bc = codigoBarra.trimmed();
    if (bc.isEmpty()) {
        res.mensaje = QStringLiteral("para descargar la imagen debe informar el codigo de barras...");
        return res;
    }
    const QString noEncontrada = QStringLiteral("No se encontro la imagen para el Codigo ") + bc;
    if (base.trimmed().isEmpty() || carpeta.isEmpty()) {
        res.mensaje = noEncontrada;
        return res;
    }
    const RespuestaHttp r = Obtiene(DireccionImagen(base, bc));
    if (!r.error.isEmpty() || r.status != 200 || r.cuerpo.isEmpty()) {
        res.mensaje = noEncontrada;
        return res;
    }
    QImage imagen;
    // Decoding checks the content itself, so an error page sent with status 200 is refused.
    if (!imagen.loadFromData(r.cuerpo)) {
        res.mensaje = QStringLiteral("La respuesta del servidor no es una imagen para el Codigo ") + bc;
        return res;
    }
    // A cancel during the transfer takes effect here, before anything is written: ok stays unset
    // and the message empty.
    if (cancelada && cancelada->load())
        return res;
    const QString destino = carpeta + RutaImagen::NombreEnCarpeta(idArticulo.trimmed()) + QStringLiteral(".jpg");
    QDir().mkpath(carpeta);
    // Without an item id there is no file name, so this counts as a failed save.
    if (idArticulo.trimmed().isEmpty()
        || !ArchivoSeguro::guardaImagen(imagen.convertToFormat(QImage::Format_RGB32), destino, "JPEG", 92)) {
        res.mensaje = QStringLiteral("No se pudo guardar la imagen para el Codigo ") + bc;
        return res;
    }
    res.ok = true;
    res.ruta = destino;
    res.mensaje = QStringLiteral("Imagen descargada con exito...");
    return res;
}

}  // namespace DescargaImagen
