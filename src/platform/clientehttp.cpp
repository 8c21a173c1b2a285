/*
 * Fetches an http or https address with libcurl, blocking the caller until the answer is complete
 * or the transfer fails. The short form of Obtiene fills a Pedido and hands it to the full one,
 * which checks the library and the headers before it creates a handle. During the transfer libcurl
 * calls back into escribe and cabecera, which write straight into the Respuesta being built. A
 * failure comes back as a message in the Respuesta, with flags for a timeout or a lost connection,
 * and never with a partial body.
 */
#include "platform/clientehttp.h"

#include <curl/curl.h>

#include "platform/ajustes.h"
#include "platform/bibliotecadiferida.h"

namespace ClienteHttp {

namespace {

struct Destino {
    QByteArray* cuerpo;
    qsizetype maximo;
};

// Any return other than the bytes offered makes libcurl stop with CURLE_WRITE_ERROR. With maximo
// 1000 and 900 bytes held, a chunk of 200 is refused whole; a body of exactly 1000 passes.
size_t escribe(char* datos, size_t tam, size_t n, void* p)
{
    auto* d = static_cast<Destino*>(p);
    const size_t total = tam * n;
    if (d->cuerpo->size() + qsizetype(total) > d->maximo)
        return 0;   // aborts the transfer
    d->cuerpo->append(datos, qsizetype(total));
    return total;
}

// Keeps the reason of the last status line: with redirects followed, the
// final answer's.
size_t cabecera(char* datos, size_t tam, size_t n, void* p)
{
    const size_t total = tam * n;
    const QByteArray linea = QByteArray(datos, qsizetype(total)).trimmed();
    // "HTTP/1.1 404 Not Found" leaves "Not Found"; a status line without a reason leaves an empty
    // text, replacing that of an earlier redirect.
    if (linea.startsWith("HTTP/")) {
        const QList<QByteArray> partes = linea.split(' ');
        QByteArray motivo;
        for (qsizetype i = 2; i < partes.size(); ++i)
            motivo += (i > 2 ? " " : "") + partes[i];
        *static_cast<QString*>(p) = QString::fromLatin1(motivo).trimmed();
    }
    return total;
}

// A line break would end the header early and start another, and a null would cut it short, since
// the list takes C strings.
bool cabeceraValida(const QByteArray& nombre, const QByteArray& valor)
{
    const auto corta = [](const QByteArray& t) { return t.contains('\r') || t.contains('\n') || t.contains('\0'); };
    return !nombre.trimmed().isEmpty() && !nombre.contains(':') && !corta(nombre) && !corta(valor);
}

struct IniciaCurl {
    IniciaCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// A missing, non-numeric, zero or negative setting gives `defecto`.
int segundos(const QString& clave, int defecto)
{
    bool ok = false;
    const int v = Ajustes::Lee(QStringLiteral("ProductInfo"), clave, QString()).toInt(&ok);
    return ok && v > 0 ? v : defecto;
}

}  // namespace

Respuesta Obtiene(const QString& direccion, int segundosConexion, int segundosTotal, qsizetype maximo)
{
    Pedido p;
    p.direccion = direccion;
    p.segundosConexion = segundosConexion;
    p.segundosTotal = segundosTotal;
    p.maximo = maximo;
    return Obtiene(p);
}

Respuesta Obtiene(const Pedido& pedido)
{
    Respuesta r;
    // Without libcurl no service can be asked: the caller shows why.
    if (const QString falta = BibliotecaDiferida::FaltaCurl(QStringLiteral("no se puede consultar el servicio"));
        !falta.isEmpty()) {
        r.error = falta;
        return r;
    }
    // Built once, on the first request that gets past the library check, so libcurl is not called
    // when it is missing.
    static IniciaCurl inicio;
    for (const auto& [nombre, valor] : pedido.cabeceras)
        if (!cabeceraValida(nombre, valor)) {
            r.error = QStringLiteral("Cabecera no valida en el pedido");
            return r;
        }
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = QStringLiteral("No se pudo iniciar la transferencia");
        return r;
    }
    // At least 1, because libcurl reads 0 as its own default for connecting and as no limit for
    // the total.
    const int segundosConexion = std::max(1, pedido.segundosConexion);
    const int segundosTotal = std::max(1, pedido.segundosTotal);
    Destino destino{&r.cuerpo, pedido.maximo};
    const QByteArray url = pedido.direccion.toUtf8();
    curl_slist* cabeceras = nullptr;
    // libcurl copies each string, but the list itself must live until the transfer ends.
    for (const auto& [nombre, valor] : pedido.cabeceras)
        cabeceras = curl_slist_append(cabeceras, (nombre.trimmed() + ": " + valor).constData());
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, pedido.sigueRedirecciones ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    if (cabeceras)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &cabecera);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.textoEstado);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(segundosConexion));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(segundosTotal));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &escribe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &destino);
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Stays 0 when no connection was made; the timeout message then quotes the connection limit
    // instead of the total.
    curl_off_t conectado = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &conectado);
    curl_easy_cleanup(c);
    curl_slist_free_all(cabeceras);
    // An HTTP error such as 404 also lands here: `error` stays empty and the caller must look at
    // `status`.
    if (rc == CURLE_OK) {
        r.status = int(status);
        return r;
    }
    r.cuerpo.clear();
    r.textoEstado.clear();
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
        r.vencido = true;
        r.error = QStringLiteral("No respondió el servicio en %1 segundos")
                      .arg(conectado > 0 ? segundosTotal : segundosConexion);
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        r.sinConexion = true;
        r.error = QStringLiteral("No se encontró el servidor del servicio");
        break;
    case CURLE_COULDNT_CONNECT:
        r.sinConexion = true;
        r.error = QStringLiteral("No se pudo conectar con el servicio");
        break;
    // Comes from escribe refusing a chunk that would pass `maximo`.
    case CURLE_WRITE_ERROR:
        r.error = QStringLiteral("La respuesta del servicio es demasiado grande");
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        r.error = QStringLiteral("La dirección del servicio no es válida");
        break;
    default:
        r.error = QStringLiteral("Falló la consulta al servicio: ") + QString::fromUtf8(curl_easy_strerror(rc));
    }
    return r;
}

Tiempos TiemposServicios()
{
    Tiempos t;
    t.conexion = segundos(QStringLiteral("SegundosConexion"), 10);
    t.total = segundos(QStringLiteral("SegundosTotal"), 30);
    return t;
}

}  // namespace ClienteHttp
