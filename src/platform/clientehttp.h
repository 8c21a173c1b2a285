#pragma once
// The program's one HTTP client: a GET over libcurl with connect and total
// time-outs, certificates checked, http and https only (redirects too), no
// signals, and a cap on the size of the answer.  Error texts never carry the
// address (it may hold a key).

#include <QByteArray>
#include <QString>

namespace ClienteHttp {

struct Respuesta {
    int status = 0;          // 0 when no answer arrived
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

// Time-outs of the outside web services (product information, item
// descriptions): Kestrum.INI [ProductInfo] SegundosConexion (10) and
// SegundosTotal (30); a value that is no positive number keeps the default.
struct Tiempos {
    int conexion = 10;
    int total = 30;
};
Tiempos TiemposServicios();

}  // namespace ClienteHttp
