#pragma once
// An HTTP server on loopback, on its own thread (a download waits for the
// answer): one answer per path, 404 for the rest.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace testsupport {

class ServidorHttp {
public:
    struct Respuesta {
        int status;
        QByteArray cuerpo;
        int demoraMs = 0;   // a slow server: the answer waits this long
    };
    explicit ServidorHttp(std::map<std::string, Respuesta> rutas);
    ~ServidorHttp();
    ServidorHttp(const ServidorHttp&) = delete;
    ServidorHttp& operator=(const ServidorHttp&) = delete;

    // "http://127.0.0.1:<port>/"
    QString base() const;
    // Requests answered so far.
    std::atomic<int> pedidos{0};

private:
    void atiende();
    std::map<std::string, Respuesta> rutas_;
    int fd_ = -1;
    int puerto_ = 0;
    std::atomic<bool> fin_{false};
    std::thread hilo_;
};

}  // namespace testsupport
