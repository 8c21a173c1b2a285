/*
 * Serves canned HTTP answers from one background thread, one connection and one request at a time.
 * The constructor listens first and then starts the thread, which looks each path up, records it
 * with its headers under the mutex, waits if told to, answers and closes. Tests read the records
 * as copies taken under the same mutex.
 */
#include "servidorhttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

ServidorHttp::ServidorHttp(std::map<std::string, Respuesta> rutas) : rutas_(std::move(rutas))
{
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    puerto_ = ntohs(a.sin_port);
    ::listen(fd_, 8);
    hilo_ = std::thread([this] { atiende(); });
}

ServidorHttp::~ServidorHttp()
{
    // The flag cuts a held-back answer's wait short and is set before the shutdown, which wakes
    // the blocked accept() so that the thread can be joined.
    fin_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    hilo_.join();
}

QString ServidorHttp::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(puerto_);
}

std::vector<std::string> ServidorHttp::rutasPedidas() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return pedidas_;
}

std::vector<std::vector<std::string>> ServidorHttp::cabecerasPedidas() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return cabeceras_;
}

void ServidorHttp::atiende()
{
    while (!fin_) {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0)
            return;
        std::string pedido;
        char buf[2048];
        while (pedido.find("\r\n\r\n") == std::string::npos) {
            const ssize_t r = ::read(c, buf, sizeof buf);
            if (r <= 0)
                break;
            pedido.append(buf, size_t(r));
        }
        // Counted before any delay, so a test can see the number rise while its client still
        // waits.
        ++pedidos;
        const size_t i = pedido.find(' ');
        // For "GET /a?x=1 HTTP/1.1" i is 3 and the next space is at 10, so 6 characters from 4
        // give "/a?x=1".
        const std::string ruta = pedido.substr(i + 1, pedido.find(' ', i + 1) - i - 1);
        const auto it = rutas_.find(ruta);
        const Respuesta r = it == rutas_.end() ? Respuesta{404, "no"} : it->second;
        std::vector<std::string> lineas;
        const size_t fin = pedido.find("\r\n\r\n");
        // Each pass takes the text between two line ends; the last header ends at fin, which stops
        // the loop.
        for (size_t a = pedido.find("\r\n"); a != std::string::npos && a < fin;) {
            const size_t b = pedido.find("\r\n", a + 2);
            lineas.push_back(pedido.substr(a + 2, b - a - 2));
            a = b;
        }
        {
            std::lock_guard<std::mutex> l(mutex_);
            pedidas_.push_back(ruta);
            cabeceras_.push_back(std::move(lineas));
        }
        // Sleeps in 20 ms slices to notice fin_; a delay of 50 becomes three slices, 60 ms.
        for (int espera = 0; espera < r.demoraMs && !fin_; espera += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const QByteArray salida = QByteArray("HTTP/1.1 ") + QByteArray::number(r.status) + " "
                                + QByteArray::fromStdString(r.motivo) + "\r\n" + QByteArray::fromStdString(r.cabeceras)
                                + "Content-Length: " + QByteArray::number(r.cuerpo.size())
                                + "\r\nConnection: close\r\n\r\n" + r.cuerpo;
        ::send(c, salida.constData(), size_t(salida.size()), MSG_NOSIGNAL);
        ::close(c);
    }
}

}  // namespace testsupport
