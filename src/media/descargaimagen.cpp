#include "media/descargaimagen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <curl/curl.h>

#include "platform/ajustes.h"
#include "platform/archivoseguro.h"
#include "platform/rutaimagen.h"

namespace DescargaImagen {

namespace {
constexpr qsizetype kMaximo = 20 * 1024 * 1024;   // no picture of the panel is larger

size_t escribe(char* datos, size_t tam, size_t n, void* destino)
{
    auto* cuerpo = static_cast<QByteArray*>(destino);
    const size_t total = tam * n;
    if (cuerpo->size() + qsizetype(total) > kMaximo)
        return 0;   // aborts the transfer
    cuerpo->append(datos, qsizetype(total));
    return total;
}

struct IniciaCurl {
    IniciaCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
}  // namespace

QString ServidorImagenes() { return Ajustes::Lee(QStringLiteral("Imagenes"), QStringLiteral("Servidor"), QString()); }

QString BuscadorWeb()
{
    return Ajustes::Lee(QStringLiteral("Imagenes"), QStringLiteral("Buscador"), QStringLiteral("https://www.google.com"));
}

QString DireccionImagen(const QString& base, const QString& codigoBarra)
{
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
    const QByteArray q = QUrl::toPercentEncoding(descripcion.trimmed(), " ").replace(' ', '+');
    return b + QStringLiteral("/search?q=") + QString::fromLatin1(q);
}

RespuestaHttp Obtiene(const QString& direccion, int segundosConexion, int segundosTotal)
{
    static IniciaCurl inicio;
    RespuestaHttp r;
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = QStringLiteral("No se pudo iniciar la transferencia");
        return r;
    }
    const QByteArray url = direccion.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(segundosConexion));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(segundosTotal));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &escribe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.cuerpo);
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    if (rc != CURLE_OK)
        r.error = QString::fromUtf8(curl_easy_strerror(rc));
    curl_easy_cleanup(c);
    return r;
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
    if (!imagen.loadFromData(r.cuerpo)) {
        res.mensaje = QStringLiteral("La respuesta del servidor no es una imagen para el Codigo ") + bc;
        return res;
    }
    if (cancelada && cancelada->load())
        return res;
    const QString destino = carpeta + RutaImagen::NombreEnCarpeta(idArticulo.trimmed()) + QStringLiteral(".jpg");
    QDir().mkpath(carpeta);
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
