/*
 * Gives the tests' database servers their common groundwork: running tools, following processes
 * through /proc, and keeping abandoned folders from piling up in /tmp. A server's folder comes
 * from carpetaNueva, which first sweeps those whose owner is dead; anotaDueno marks a folder as
 * owned, and quitaServidor stops its server and deletes it. How to stop a server is left to the
 * caller's `mata`. A template folder is built once under a file lock, so that parallel test
 * binaries share it.
 */
#include "servidorlocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

namespace testsupport::local {

namespace fs = std::filesystem;

bool enCi()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return ci == "true" || ci == "1" || ci == "yes";
}

Salida corre(const QString& programa, const QStringList& args, const QProcessEnvironment& env,
             const QString& carpeta, int esperaMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!carpeta.isEmpty())
        p.setWorkingDirectory(carpeta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    Salida r;
    if (!p.waitForStarted(10000)) {
        r.output = QStringLiteral("could not run %1: %2").arg(programa, p.errorString());
        return r;
    }
    if (!p.waitForFinished(esperaMs)) {
        p.kill();
        p.waitForFinished(2000);
        r.output = QStringLiteral("%1 did not finish in time").arg(programa);
        return r;
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

pid_t leePid(const fs::path& archivo)
{
    std::ifstream in(archivo);
    long pid = 0;
    if (!(in >> pid))
        return 0;
    return static_cast<pid_t>(pid);
}

// EPERM means the process exists but belongs to another user. Zero and negative numbers are turned
// away because kill() takes them as process groups.
bool pidVivo(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

bool esProceso(pid_t pid, std::initializer_list<const char*> nombres)
{
    if (pid <= 0)
        return false;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto open = stat.find('(');
    // The line reads like "71 (postgres) S 1": the name runs from the first '(' to the last ')',
    // since a name may itself hold brackets, and the state letter stands two places after it. The
    // kernel cuts this name to 15 characters, so a longer entry in `nombres` would not match.
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
        return false;
    const std::string comm = stat.substr(open + 1, close - open - 1);
    const char state = stat[close + 2];
    if (state == 'Z' || state == 'X')
        return false;
    for (const char* n : nombres)
        if (comm == n)
            return true;
    return false;
}

void detiene(pid_t pid, std::initializer_list<const char*> nombres, int senal, int esperaMs)
{
    if (!pidVivo(pid) || !esProceso(pid, nombres))
        return;
    ::kill(pid, senal);
    // Polls every 20 ms, so 1000 gives up to 50 waits and a value under 20 goes straight to
    // SIGKILL. The name is checked again each time because the pid may pass to another program.
    for (int i = 0; i < esperaMs / 20 && esProceso(pid, nombres); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (esProceso(pid, nombres)) {
        ::kill(pid, SIGKILL);
        for (int i = 0; i < 250 && esProceso(pid, nombres); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void anotaDueno(const QString& carpeta)
{
    QFile owner(carpeta + QStringLiteral("/owner.pid"));
    if (owner.open(QIODevice::WriteOnly))
        owner.write(QByteArray::number(static_cast<qint64>(::getpid())) + '\n');
}

void barreHuerfanos(const char* prefijo, const std::function<void(const fs::path&)>& mata)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/tmp", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefijo, 0) != 0 || !entry.is_directory(ec))
            continue;
        const pid_t owner = leePid(entry.path() / "owner.pid");
        if (owner == 0) {
            // Being set up right now, or abandoned during set-up long ago.
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(entry.path(), ec);
            // A folder whose age cannot be read is left alone; another run may have just removed
            // it.
            if (ec || age < std::chrono::hours(1))
                continue;
        } else if (pidVivo(owner)) {
            continue;
        }
        mata(entry.path());
        fs::remove_all(entry.path(), ec);
    }
}

QString carpetaNueva(const char* prefijo, const std::function<void(const fs::path&)>& mata, QString* error)
{
    barreHuerfanos(prefijo, mata);
    QByteArray root("/tmp/");
    root += prefijo;
    root += "XXXXXX";
    if (::mkdtemp(root.data()))
        return QFile::decodeName(root);
    *error = QStringLiteral("could not create a folder under /tmp");
    return QString();
}

void quitaServidor(const std::string& carpeta, const std::function<void(const fs::path&)>& mata)
{
    if (carpeta.empty())
        return;
    mata(carpeta);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

QString plantillaCompartida(const QString& ruta, const std::function<bool(const QString&)>& usable,
                            const std::function<bool(const QString& destino)>& crea,
                            const std::function<bool(const QString&)>& prepara)
{
    const QString lockName = ruta + QStringLiteral(".lock");
    // O_NOFOLLOW refuses a symbolic link under the lock's name, and O_CLOEXEC keeps programs
    // started by `crea` from inheriting the descriptor and with it the lock.
    const int lock = ::open(QFile::encodeName(lockName).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return QString();
    if (prepara)
        prepara(lockName);   // still usable by this user when it fails
    ::flock(lock, LOCK_EX);
    QString result;
    // Checked under the lock, so a binary that had to wait finds what the first one built.
    // Something present but not usable is left as it is and the result is empty; the link test
    // below catches a dangling link, which exists() reports as absent.
    if (usable(ruta)) {
        result = ruta;
    } else if (!QFileInfo::exists(ruta) && !QFileInfo(ruta).isSymLink()) {
        // Built beside `ruta`, on the same file system, so that the rename is a single step and
        // `ruta` does not appear half filled.
        QByteArray build = QFile::encodeName(ruta + QStringLiteral("-build-XXXXXX"));
        if (::mkdtemp(build.data())) {
            const QString buildDir = QFile::decodeName(build);
            const QString data = buildDir + QStringLiteral("/data");
            if ((!prepara || prepara(buildDir)) && crea(data)
                && ::rename(QFile::encodeName(data).constData(), QFile::encodeName(ruta).constData()) == 0)
                result = ruta;
            // Also clears what a failed build left; after a good one `data` has already moved out.
            QDir(buildDir).removeRecursively();
        }
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return result;
}

// `a` must not exist yet as a folder, or cp puts the copy inside it.
bool copiaCarpeta(const QString& de, const QString& a, QString* error)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), de, a});
    if (cp.waitForFinished(60000) && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(cp.readAllStandardError());
    return false;
}

int puertoLibre()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// addDatabase replaces an earlier connection of the same name. The connection is returned even
// when open() failed.
QSqlDatabase abreComoDueno(const QString& driver, const QString& conexion, const QString& host, int puerto,
                           const QString& base, const QString& opciones)
{
    QSqlDatabase c = QSqlDatabase::addDatabase(driver, conexion);
    c.setHostName(host);
    c.setPort(puerto);
    c.setDatabaseName(base);
    c.setUserName(base);
    c.setPassword(base);
    c.setConnectOptions(opciones);
    c.open();
    return c;
}

// One leading letter or '_' and up to 62 more characters: "p_1" passes, "1p" and "P1" do not.
bool identificadorValido(const QString& nombre)
{
    static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return re.match(nombre).hasMatch();
}

}  // namespace testsupport::local
