#pragma once
// An HTTP server on loopback, on its own thread (a download waits for the
// answer): one answer per path (the path with its query, as requested), 404
// for the rest.  An answer can be held back for a while, and the paths
// requested are kept in order with the headers of each request.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class ServidorHttp {
public:
    struct Respuesta {
        int status;
        QByteArray cuerpo;
        int demoraMs = 0;   // held back this long before answering
        std::string cabeceras;   // further header lines, each ended by CR LF
        std::string motivo = "X";   // the reason of the status line
    };
    explicit ServidorHttp(std::map<std::string, Respuesta> rutas);
    ~ServidorHttp();
    ServidorHttp(const ServidorHttp&) = delete;
    ServidorHttp& operator=(const ServidorHttp&) = delete;

    // "http://127.0.0.1:<port>/"
    QString base() const;
    // Requests answered so far.
    std::atomic<int> pedidos{0};
    // The paths requested so far, in order.
    std::vector<std::string> rutasPedidas() const;
    // The header lines of each request so far (without the request line),
    // in the order they came.
    std::vector<std::vector<std::string>> cabecerasPedidas() const;

private:
    void atiende();
    std::map<std::string, Respuesta> rutas_;
    int fd_ = -1;
    int puerto_ = 0;
    std::atomic<bool> fin_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> pedidas_;
    std::vector<std::vector<std::string>> cabeceras_;
    std::thread hilo_;
};

}  // namespace testsupport
