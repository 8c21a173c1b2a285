/*
 * Runs a throwaway FTP server as a child process and follows it through its log file. The
 * constructor does the whole start: it picks a port, launches Python with pyftpdlib's own command
 * line or with the script below for the odd behaviours, and succeeds once the log shows that this
 * very process answers on the port. The port stays 0 until then, which is how callers tell success
 * from failure. The same log later yields the commands received, and the destructor ends the
 * process before the temporary folder goes.
 */
#include "servidorftp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace testsupport {

namespace {

// pyftpdlib's server with the handler of a bad-luck behaviour.
const char* const kGuion = R"PY(
import logging, socket, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

puerto, usuario, clave, raiz, conducta = sys.argv[1:6]

class SinFin:
    linea = b"type=file;size=1;modify=20240101000000; archivo.txt\r\n" * 2000
    def more(self):
        return self.linea

class Manejador(FTPHandler):
    def ftp_MLSD(self, path):
        if conducta == "listado":
            self.push_dtp_data(SinFin(), isproducer=True, cmd="MLSD")
            return path
        return FTPHandler.ftp_MLSD(self, path)

    def ftp_LIST(self, path):
        if conducta == "listado":
            self.push_dtp_data(SinFin(), isproducer=True, cmd="LIST")
            return path
        return FTPHandler.ftp_LIST(self, path)

    def ftp_RETR(self, file):
        if conducta == "detenida":
            # the data connection opens and carries nothing
            self.respond("150 File status okay. About to open data connection.")
            return file
        return FTPHandler.ftp_RETR(self, file)

    def ftp_SIZE(self, path):
        if conducta in ("sinsize", "tragona-sinsize"):
            self.respond("502 Command not implemented.")
            return
        return FTPHandler.ftp_SIZE(self, path)

    def ftp_STOR(self, file, mode="w"):
        if conducta == "subida":
            # the data is taken in, the transfer never answered
            self.respond("150 File status okay. About to open data connection.")
            return file
        return FTPHandler.ftp_STOR(self, file, mode)

class Lento(ThrottledDTPHandler):
    # a slow line: 256 KB a second each way, and a receive buffer of a
    # server's usual size (not one grown to megabytes on loopback)
    read_limit = 256 * 1024
    write_limit = 256 * 1024
    def __init__(self, sock, cmd_channel):
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 * 1024)
        ThrottledDTPHandler.__init__(self, sock, cmd_channel)

class Tragona(ThrottledDTPHandler):
    # about 1 MB a second, behind a receive buffer of megabytes: the
    # server's system takes in and acknowledges much more than the server
    # has read
    read_limit = 1024 * 1024
    write_limit = 1024 * 1024
    def __init__(self, sock, cmd_channel):
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4 * 1024 * 1024)
        ThrottledDTPHandler.__init__(self, sock, cmd_channel)

if conducta == "lenta":
    Manejador.dtp_handler = Lento
if conducta.startswith("tragona"):
    Manejador.dtp_handler = Tragona
if conducta == "tragona-unasesion":
    # one control connection a client: a second login is refused
    FTPServer.max_cons_per_ip = 1

logging.basicConfig(level=logging.DEBUG)
autorizador = DummyAuthorizer()
autorizador.add_user(usuario, clave, raiz, perm="elradfmwMT")
Manejador.authorizer = autorizador
FTPServer(("127.0.0.1", int(puerto)), Manejador).serve_forever()
)PY";

}  // namespace

// Blocks until the server answers or the tries run out; five tries of 20 seconds make 100. Each
// failure leaves puerto_ at 0 and a reason in motivo_.
ServidorFtp::ServidorFtp(const QString& usuario, const QString& clave, Conducta conducta)
{
    QDir().mkpath(raiz());
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python)) {
        motivo_ = QStringLiteral("no /usr/bin/python3");
        return;
    }
    // A free port can be taken by another test's server before this one
    // binds it: then this one ends, and the next try takes another port.
    for (int intento = 0; intento < 5; ++intento) {
        // A failed try leaves its reason here; clearing it makes the final text that of the last
        // try alone.
        motivo_.clear();
        int puerto = 0;
        {
            // Port 0 lets the system choose. The block closes this probe before the launch, as the
            // server could not bind the port while the probe still listened on it.
            QTcpServer libre;
            if (!libre.listen(QHostAddress::LocalHost, 0)) {
                motivo_ = QStringLiteral("no free port");
                return;
            }
            puerto = libre.serverPort();
        }
        proceso_ = std::make_unique<QProcess>();
        proceso_->setProgram(python);
        // The plain server needs -w for write rights and -D for the debug log that ordenes()
        // reads. The script gets its arguments in the order it unpacks sys.argv[1:6], and the
        // behaviour words must match those it compares. The greedy ones share a prefix, so
        // "tragona-sinsize" gets both the 1 MB a second handler and the refusal of SIZE. The last
        // word is the fallback: a new Conducta without its own branch would act as a stalled
        // upload.
        if (conducta == Conducta::Normal)
            proceso_->setArguments({QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                                    QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(puerto),
                                    QStringLiteral("-u"), usuario, QStringLiteral("-P"), clave, QStringLiteral("-d"),
                                    raiz(), QStringLiteral("-w"), QStringLiteral("-D")});
        else
            proceso_->setArguments({QStringLiteral("-c"), QString::fromUtf8(kGuion), QString::number(puerto), usuario,
                                    clave, raiz(),
                                    conducta == Conducta::ListadoSinFin      ? QStringLiteral("listado")
                                    : conducta == Conducta::DescargaDetenida ? QStringLiteral("detenida")
                                    : conducta == Conducta::SinSize          ? QStringLiteral("sinsize")
                                    : conducta == Conducta::Lenta            ? QStringLiteral("lenta")
                                    : conducta == Conducta::Tragona          ? QStringLiteral("tragona")
                                    : conducta == Conducta::TragonaSinSize   ? QStringLiteral("tragona-sinsize")
                                    : conducta == Conducta::TragonaUnaSesion ? QStringLiteral("tragona-unasesion")
                                                                             : QStringLiteral("subida")});
        // Standard output truncates the log and standard error is appended to it, so a try does
        // not see the lines of the one before. The file lies beside raiz(), not in it, so it stays
        // out of the listings.
        proceso_->setStandardOutputFile(dir_.filePath(QStringLiteral("ftp.log")));
        proceso_->setStandardErrorFile(dir_.filePath(QStringLiteral("ftp.log")), QIODevice::Append);
        proceso_->start();
        if (!proceso_->waitForStarted(5000)) {
            motivo_ = QStringLiteral("pyftpdlib did not start");
            continue;
        }
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            if (proceso_->state() != QProcess::Running) {
                QFile log(dir_.filePath(QStringLiteral("ftp.log")));
                log.open(QIODevice::ReadOnly);
                motivo_ = QStringLiteral("pyftpdlib ended: ") + QString::fromUtf8(log.readAll()).right(300);
                break;
            }
            // The port answers, and it is this server that answers: another
            // test's server may have taken the same free port first.
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(puerto));
            if (s.waitForConnected(200)) {
                // Read before abort(), which resets the socket's local port to 0; the log names
                // this session by that port.
                const quint16 propio = s.localPort();
                s.abort();
                const auto registro = [this] {
                    QFile log(dir_.filePath(QStringLiteral("ftp.log")));
                    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
                };
                // The space after the number matters: "pid=123 " is not found in "pid=1234 ".
                // While our pid is not in the log, the answer may come from another server, so the
                // loop goes round again.
                if (registro().contains(QStringLiteral("pid=%1 ").arg(proceso_->processId()).toUtf8())) {
                    // The server has let this knock go before any client
                    // comes: a server that takes one connection a client
                    // would otherwise refuse a first login while it still
                    // counts the knock.
                    const QByteArray cerrada =
                        QStringLiteral("127.0.0.1:%1-[] FTP session closed").arg(propio).toUtf8();
                    QElapsedTimer espera;
                    espera.start();
                    // After 10 seconds the server counts as started even if the closing line has
                    // not appeared.
                    while (!registro().contains(cerrada) && espera.elapsed() < 10000)
                        QThread::msleep(20);
                    puerto_ = puerto;
                    return;
                }
            }
            QThread::msleep(100);
        }
    }
    // Still empty when the last try used up its 20 seconds without noting a reason of its own.
    if (!motivo_.isEmpty())
        return;
    motivo_ = QStringLiteral("pyftpdlib did not listen");
}

// Asks the process to end and kills it after 5 seconds. This body runs before the members are
// destroyed, so the server is dealt with before dir_ removes its files. proceso_ is null when the
// constructor gave up before a launch.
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
