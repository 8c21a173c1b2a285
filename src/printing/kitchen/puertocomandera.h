#pragma once
// The serial port of the kitchen printers: one for the whole program,
// created on first use, 9600 baud, no parity, 8 data bits, 1 stop bit.
// Port number n names the device of the station setting [Comanderas] "COMn"
// of Kestrum.INI, by default /dev/ttyS(n - 1).

#include <QByteArray>
#include <QString>

namespace PuertoComandera {

// The device of port number n.
QString Dispositivo(int numero);
// Opens port n (closing a port left open).  False with the reason when it
// cannot be opened.
bool Abre(int numero, QString* error);
// Writes the bytes and waits until they have left; throws
// std::runtime_error when they could not be written.
void Escribe(const QByteArray& bytes);
// Sends what is still pending, then closes.  Nothing happens when closed.
void Cierra();
bool Abierto();

}  // namespace PuertoComandera
