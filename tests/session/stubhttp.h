/*
 * Plays the central service for one test, on Qt signals in the test's own thread, so it answers
 * only while an event loop runs there. Bytes gather per connection until a request is complete; it
 * is then recorded in pedidos and answered with the front of respuestas.
 */
#pragma once
// HTTP server on loopback for the central service client's tests.

#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>
#include <memory>
#include <vector>

// HTTP server on loopback that records each request and answers from a queue.
class StubHttp : public QObject {
public:
    struct Pedido { QByteArray metodo, ruta, cuerpo; QMap<QByteArray, QByteArray> cabeceras; };
    // extra goes in among the headers as it is, so each line in it must end in \r\n. silencio
    // records the request but sends nothing.
    struct Respuesta { int status; QByteArray cuerpo; QByteArray extra; bool silencio = false; };

    StubHttp()
    {
        // Port 0 lets the system choose a free port, which base() reads back.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // A request may arrive in pieces, so each connection keeps its own buffer, owned
                // by the lambda.
                auto buf = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, this, [this, s, buf] {
                    buf->append(s->readAll());
                    atiende(s, *buf);
                });
            }
        });
    }
    QString base() const { return QString("http://127.0.0.1:%1").arg(server_.serverPort()); }
    std::vector<Pedido> pedidos;
    std::deque<Respuesta> respuestas;

private:
    void atiende(QTcpSocket* s, QByteArray& buf)
    {
        const qsizetype fin = buf.indexOf("\r\n\r\n");
        if (fin < 0)
            return;
        Pedido p;
        const QList<QByteArray> lineas = buf.left(fin).split('\n');
        const QList<QByteArray> primera = lineas[0].trimmed().split(' ');
        p.metodo = primera.value(0);
        p.ruta = primera.value(1);
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const qsizetype dos = lineas[i].indexOf(':');
            if (dos > 0)
                p.cabeceras[lineas[i].left(dos).trimmed().toLower()] = lineas[i].mid(dos + 1).trimmed();
        }
        // A missing Content-Length gives 0: the request is complete at the blank line.
        const int largo = p.cabeceras.value("content-length").toInt();
        // The 4 is the \r\n\r\n; with fin 100 and largo 20, it waits for 124 bytes.
        if (buf.size() < fin + 4 + largo)
            return;
        p.cuerpo = buf.mid(fin + 4, largo);
        buf.clear();
        pedidos.push_back(p);
        Respuesta r = respuestas.empty() ? Respuesta{500, "sin respuesta"} : respuestas.front();
        if (!respuestas.empty())
            respuestas.pop_front();
        if (r.silencio)
            return;
        s->write("HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Type: text/plain\r\n" + r.extra
                 + "Content-Length: " + QByteArray::number(r.cuerpo.size()) + "\r\nConnection: close\r\n\r\n"
                 + r.cuerpo);
        // Closes only after the pending reply is written.
        s->disconnectFromHost();
    }
    QTcpServer server_;
};
