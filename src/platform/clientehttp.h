#pragma once
// The program's one HTTP client: a GET over libcurl with connect and total
// time-outs, certificates checked, http and https only (redirects too), no
// signals, and a cap on the size of the answer.  Error texts never carry the
// address (it may hold a key), nor the request's headers.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace ClienteHttp {

struct Respuesta {
    int status = 0;          // 0 when no answer arrived
    QString textoEstado;     // the reason of the status line ("Not Found"; "" on HTTP/2)
    QByteArray cuerpo;
    QString error;           // transfer error in Spanish ("" when an answer arrived)
    bool vencido = false;    // the answer did not come in time
    bool sinConexion = false;   // the server could not be found or reached
};

constexpr qsizetype kMaximoPorDefecto = 20 * 1024 * 1024;

// GET `direccion`.  A connection not made within `segundosConexion` or an
// answer not complete within `segundosTotal` ends with status 0, `vencido`
// and "No respondió el servicio en N segundos".
Respuesta Obtiene(const QString& direccion, int segundosConexion = 10, int segundosTotal = 30,
                  qsizetype maximo = kMaximoPorDefecto);

// A GET with headers of its own.
struct Pedido {
    QString direccion;
    // Sent in this order after the client's own; one given here replaces the
    // client's header of that name ("Accept").
    std::vector<std::pair<QByteArray, QByteArray>> cabeceras;
    // Off: a redirection is the answer itself (its status, 3xx).
    bool sigueRedirecciones = true;
    int segundosConexion = 10;
    int segundosTotal = 30;
    qsizetype maximo = kMaximoPorDefecto;
};
// A header whose name or value holds a line break, or whose name is empty,
// is refused with "Cabecera no valida en el pedido" before anything is sent.
Respuesta Obtiene(const Pedido& pedido);

// Time-outs of the outside web services (product information, item
// descriptions): Kestrum.INI [ProductInfo] SegundosConexion (10) and
// SegundosTotal (30); a value that is no positive number keeps the default.
struct Tiempos {
    int conexion = 10;
    int total = 30;
};
Tiempos TiemposServicios();

}  // namespace ClienteHttp
