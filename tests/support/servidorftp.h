#pragma once
// An FTP server on loopback for the tests: Debian's pyftpdlib on a free
// port, serving a temporary folder to one user with write rights, stopped
// when the object goes.  Its log holds every command it received.  A
// server of bad luck may list forever (any listing streams entries without
// end), stall (a download opens its data connection and sends nothing;
// an upload is taken in and never answered), know no SIZE, or be slow
// (its data connections carry 256 KB a second).  A greedy one carries
// about 1 MB a second behind a receive buffer of megabytes, so that its
// system acknowledges far more than it has written; it may also know no
// SIZE, or refuse a second login from the same client.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class ServidorFtp {
public:
    enum class Conducta { Normal, ListadoSinFin, DescargaDetenida, SubidaDetenida, SinSize, Lenta, Tragona, TragonaSinSize,
                          TragonaUnaSesion };
    ServidorFtp(const QString& usuario, const QString& clave, Conducta conducta = Conducta::Normal);
    ~ServidorFtp();
    ServidorFtp(const ServidorFtp&) = delete;
    ServidorFtp& operator=(const ServidorFtp&) = delete;

    // False (with the reason) when the server could not be started.
    bool enMarcha() const { return puerto_ > 0; }
    const QString& motivo() const { return motivo_; }
    int puerto() const { return puerto_; }
    // The folder served as "/".
    QString raiz() const { return dir_.path() + QStringLiteral("/raiz"); }
    // The commands received so far, in order ("MKD /a", "PASS ******").
    QStringList ordenes() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> proceso_;
    int puerto_ = 0;
    QString motivo_;
};

}  // namespace testsupport

// Skips the test when the server is missing, unless CI is set (then it fails).
#define FTP_SERVER_OR_SKIP(srv)                                                                  \
    do {                                                                                         \
        if (!(srv).enMarcha()) {                                                                 \
            if (qEnvironmentVariableIsSet("CI"))                                                 \
                FAIL() << (srv).motivo().toStdString();                                          \
            GTEST_SKIP() << (srv).motivo().toStdString();                                        \
        }                                                                                        \
    } while (0)
