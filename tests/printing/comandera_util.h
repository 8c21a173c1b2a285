#pragma once
// A pseudo-terminal standing in for the kitchen printer's serial line, and
// the station's Comanderas.cfg written record by record.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "platform/archivoini.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "printing/kitchen/comanderas.h"
#include "testsupport.h"

namespace comandatest {

// openpty pair: the program opens the terminal side by its path (the
// station setting [Comanderas] COMn), the test reads the other side.
class Terminal {
public:
    Terminal()
    {
        char nombre[128] = {};
        if (::openpty(&maestro_, &esclavo_, nombre, nullptr, nullptr) != 0)
            return;
        termios t{};
        ::tcgetattr(esclavo_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(esclavo_, TCSANOW, &t);
        ::fcntl(maestro_, F_SETFL, ::fcntl(maestro_, F_GETFL) | O_NONBLOCK);
        ruta_ = QString::fromLocal8Bit(nombre);
    }
    ~Terminal()
    {
        if (maestro_ >= 0)
            ::close(maestro_);
        if (esclavo_ >= 0)
            ::close(esclavo_);
    }
    bool valido() const { return !ruta_.isEmpty(); }
    const QString& ruta() const { return ruta_; }
    // Everything that has arrived (waits briefly for stragglers).
    QByteArray lee()
    {
        QByteArray r;
        for (;;) {
            pollfd p{maestro_, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0 || !(p.revents & POLLIN))
                break;
            char buf[4096];
            const ssize_t n = ::read(maestro_, buf, sizeof buf);
            if (n <= 0)
                break;
            r.append(buf, n);
        }
        return r;
    }

private:
    int maestro_ = -1;
    int esclavo_ = -1;
    QString ruta_;
};

inline void fijaPuerto(const QString& com, const QString& ruta)
{
    ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("Comanderas"), com, ruta);
}

using Campos = QMap<RegistroComandera::Campo, QString>;

// One record: each field blank-filled to its width.
inline QByteArray registro(const Campos& campos)
{
    QByteArray r;
    for (int i = 0; i < RegistroComandera::Cantidad; ++i) {
        const auto c = RegistroComandera::Campo(i);
        r += Cp1252::encode(campos.value(c).leftJustified(RegistroComandera::Anchos[i], u' ', true));
    }
    return r;
}

inline QString archivoComanderas()
{
    return QDir(testsupport::stationDir()).filePath(QStringLiteral("Comanderas.cfg"));
}

inline void escribeComanderas(const QByteArray& bytes)
{
    QFile::remove(archivoComanderas());
    QFile f(archivoComanderas());
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// The date and time line replaced by "<fecha>".
inline QByteArray sinFecha(QByteArray b)
{
    static const QRegularExpression re(QStringLiteral("\\n\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d\\n"));
    QString s = QString::fromLatin1(b);
    s.replace(re, QStringLiteral("\n<fecha>\n"));
    return s.toLatin1();
}

}  // namespace comandatest
