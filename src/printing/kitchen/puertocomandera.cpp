/*
 * Keeps one port object for all calls and makes writing to it blocking. Abre closes, opens and
 * then configures; Escribe hands over the bytes and drains them through vacia; Cierra drains once
 * more before it closes.
 */
#include "printing/kitchen/puertocomandera.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <stdexcept>

#include "platform/ajustes.h"

namespace PuertoComandera {

namespace {

constexpr int kEsperaMs = 5000;

QSerialPort& puerto()
{
    // Lives until the program ends, as the suite's hidden host form did.
    static QSerialPort* p = new QSerialPort(QCoreApplication::instance());
    return *p;
}

bool vacia(QSerialPort& p)
{
    // The 5 seconds apply to each wait, not to the whole write: a slow printer may take longer in
    // total as long as some bytes leave within each wait.
    while (p.bytesToWrite() > 0)
        if (!p.waitForBytesWritten(kEsperaMs))
            return false;
    return true;
}

}  // namespace

QString Dispositivo(int numero)
{
    return Ajustes::Lee(QStringLiteral("Comanderas"), QStringLiteral("COM") + QString::number(numero),
                        QStringLiteral("/dev/ttyS") + QString::number(numero - 1));
}

bool Abre(int numero, QString* error)
{
    QSerialPort& p = puerto();
    // An open QSerialPort refuses a second open, so the earlier one is closed first.
    Cierra();
    p.setPortName(Dispositivo(numero));
    if (!p.open(QIODevice::ReadWrite)) {
        if (error)
            *error = p.errorString();
        return false;
    }
    const bool ok = p.setBaudRate(QSerialPort::Baud9600) && p.setParity(QSerialPort::NoParity) &&
                    p.setDataBits(QSerialPort::Data8) && p.setStopBits(QSerialPort::OneStop) &&
                    p.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        if (error)
            *error = p.errorString();
        // Closed again so that Abierto() does not report a port with half-applied settings as
        // ready.
        p.close();
        return false;
    }
    return true;
}

void Escribe(const QByteArray& bytes)
{
    QSerialPort& p = puerto();
    if (!p.isOpen())
        throw std::runtime_error("El puerto de la comandera no está abierto");
    if (p.write(bytes) != bytes.size() || !vacia(p))
        throw std::runtime_error(p.errorString().toStdString());
}

void Cierra()
{
    QSerialPort& p = puerto();
    if (!p.isOpen())
        return;
    vacia(p);
    p.close();
}

bool Abierto() { return puerto().isOpen(); }

}  // namespace PuertoComandera
