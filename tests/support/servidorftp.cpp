#include "servidorftp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace testsupport {

ServidorFtp::ServidorFtp(const QString& usuario, const QString& clave)
{
    QDir().mkpath(raiz());
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python)) {
        motivo_ = QStringLiteral("no /usr/bin/python3");
        return;
    }
    int puerto = 0;
    {
        QTcpServer libre;
        if (!libre.listen(QHostAddress::LocalHost, 0)) {
            motivo_ = QStringLiteral("no free port");
            return;
        }
        puerto = libre.serverPort();
    }
    proceso_ = std::make_unique<QProcess>();
    proceso_->setProgram(python);
    proceso_->setArguments({QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                            QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(puerto),
                            QStringLiteral("-u"), usuario, QStringLiteral("-P"), clave, QStringLiteral("-d"),
                            raiz(), QStringLiteral("-w"), QStringLiteral("-D")});
    proceso_->setStandardOutputFile(dir_.filePath(QStringLiteral("ftp.log")));
    proceso_->setStandardErrorFile(dir_.filePath(QStringLiteral("ftp.log")), QIODevice::Append);
    proceso_->start();
    if (!proceso_->waitForStarted(5000)) {
        motivo_ = QStringLiteral("pyftpdlib did not start");
        return;
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        if (proceso_->state() != QProcess::Running) {
            QFile log(dir_.filePath(QStringLiteral("ftp.log")));
            log.open(QIODevice::ReadOnly);
            motivo_ = QStringLiteral("pyftpdlib ended: ") + QString::fromUtf8(log.readAll()).right(300);
            return;
        }
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(puerto));
        if (s.waitForConnected(200)) {
            s.abort();
            puerto_ = puerto;
            return;
        }
        QThread::msleep(100);
    }
    motivo_ = QStringLiteral("pyftpdlib did not listen");
}

ServidorFtp::~ServidorFtp()
{
    if (proceso_ && proceso_->state() != QProcess::NotRunning) {
        proceso_->terminate();
        if (!proceso_->waitForFinished(5000)) {
            proceso_->kill();
            proceso_->waitForFinished(2000);
        }
    }
}

QStringList ServidorFtp::ordenes() const
{
    QFile log(dir_.filePath(QStringLiteral("ftp.log")));
    QStringList r;
    if (!log.open(QIODevice::ReadOnly))
        return r;
    const QString marca = QStringLiteral("] <- ");
    for (const QByteArray& l : log.readAll().split('\n')) {
        const QString linea = QString::fromUtf8(l);
        const qsizetype i = linea.indexOf(marca);
        if (i >= 0)
            r << linea.mid(i + marca.size()).trimmed();
    }
    return r;
}

}  // namespace testsupport
