#include "mariaserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// Every folder of a test server is /tmp/articulos-maria-XXXXXX; the
// template data folder sits beside them. Bump the version when the
// template's options change.
constexpr const char* kRootPrefix = "articulos-maria-";
constexpr const char* kTemplateName = "articulos-mariatemplate-v1";
// The redo log is made this size by the template and kept by every server.
constexpr const char* kLogSize = "--innodb-log-file-size=8M";

MariaServer* s_server = nullptr;
bool s_tried = false;
bool s_missing = false;
QString s_error;

bool asRoot() { return ::geteuid() == 0; }

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                           QStringLiteral("/sbin"), QStringLiteral("/usr/local/bin")});
}

struct RunResult {
    int code = -1;
    QString output;
};

RunResult run(const QString& program, const QStringList& args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("MYSQL_HOST"));
    env.remove(QStringLiteral("MYSQL_TCP_PORT"));
    env.remove(QStringLiteral("MYSQL_UNIX_PORT"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    RunResult r;
    if (!p.waitForStarted(10000)) {
        r.output = QStringLiteral("could not run %1: %2").arg(program, p.errorString());
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        r.output = QStringLiteral("%1 did not finish in time").arg(program);
        return r;
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

pid_t readPid(const fs::path& file)
{
    std::ifstream in(file);
    long pid = 0;
    if (!(in >> pid))
        return 0;
    return static_cast<pid_t>(pid);
}

// A live (not zombie) mariadbd. Started detached, it is nobody's child here,
// and in a container nothing may reap it.
bool isMariadbd(pid_t pid)
{
    if (pid <= 0)
        return false;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
        return false;
    const std::string comm = stat.substr(open + 1, close - open - 1);
    const char state = stat[close + 2];
    return (comm == "mariadbd" || comm == "mysqld") && state != 'Z' && state != 'X';
}

// Stops the server of a folder and waits for it to go: SIGTERM (an orderly
// shutdown) and, when that takes too long or `now`, SIGKILL. Plain system
// calls only: it also runs at exit, after Qt is gone.
void killServer(const fs::path& root, bool now)
{
    const pid_t pid = readPid(root / "mariadbd.pid");
    if (!isMariadbd(pid))
        return;
    ::kill(pid, now ? SIGKILL : SIGTERM);
    for (int i = 0; i < 1500 && isMariadbd(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (isMariadbd(pid)) {
        ::kill(pid, SIGKILL);
        for (int i = 0; i < 250 && isMariadbd(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool pidAlive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// Removes the servers whose test binary died without stopping them.
void sweepStale()
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/tmp", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kRootPrefix, 0) != 0 || !entry.is_directory(ec))
            continue;
        const pid_t owner = readPid(entry.path() / "owner.pid");
        if (owner == 0) {
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(entry.path(), ec);
            if (ec || age < std::chrono::hours(1))
                continue;
        } else if (pidAlive(owner)) {
            continue;
        }
        killServer(entry.path(), true);
        fs::remove_all(entry.path(), ec);
    }
}

void cleanupAtExit()
{
    if (!s_server)
        return;
    const fs::path root = QFile::encodeName(s_server->folder()).toStdString();
    killServer(root, true);
    std::error_code ec;
    fs::remove_all(root, ec);
}

bool validIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]{0,63}$"));
    return re.match(s).hasMatch();
}

QStringList installArgs(const QString& dataDir)
{
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--auth-root-authentication-method=normal"),
                     QStringLiteral("--skip-test-db"), QStringLiteral("--skip-name-resolve"),
                     QStringLiteral("--datadir=") + dataDir, QLatin1String(kLogSize)};
    if (asRoot())
        args << QStringLiteral("--user=root");
    return args;
}

// The template data folder, made once per machine and user, copied for
// each server: much faster than mariadb-install-db in every test process.
QString templateData()
{
    const QString tmpl = QStringLiteral("/tmp/%1-%2").arg(QLatin1String(kTemplateName)).arg(::geteuid());
    const QByteArray lockName = QFile::encodeName(tmpl + QStringLiteral(".lock"));
    const int lock = ::open(lockName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return QString();
    ::flock(lock, LOCK_EX);
    auto usable = [&] {
        struct stat st {};
        return ::lstat(QFile::encodeName(tmpl).constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && st.st_uid == ::geteuid() && QFileInfo(tmpl + QStringLiteral("/mysql")).isDir();
    };
    QString result;
    if (usable()) {
        result = tmpl;
    } else if (!QFileInfo::exists(tmpl) && !QFileInfo(tmpl).isSymLink()) {
        QByteArray build = QFile::encodeName(tmpl + QStringLiteral("-build-XXXXXX"));
        if (::mkdtemp(build.data())) {
            const QString buildDir = QFile::decodeName(build);
            const QString data = buildDir + QStringLiteral("/data");
            const RunResult r = run(tool("mariadb-install-db"), installArgs(data));
            if (r.code == 0 && ::rename(QFile::encodeName(data).constData(), QFile::encodeName(tmpl).constData()) == 0)
                result = tmpl;
            else
                s_error = QStringLiteral("mariadb-install-db failed: ") + r.output.right(2000);
            QDir(buildDir).removeRecursively();
        }
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return result;
}

QSqlDatabase openAdmin(const QString& connName, const QString& db, const QString& socket)
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connName);
    c.setHostName(QStringLiteral("localhost"));
    c.setUserName(QStringLiteral("root"));
    c.setDatabaseName(db);
    c.setConnectOptions(QStringLiteral("UNIX_SOCKET=%1;MYSQL_OPT_CONNECT_TIMEOUT=10").arg(socket));
    c.open();
    return c;
}

}  // namespace

bool MariaServer::missingBinaries() { return s_missing; }
QString MariaServer::lastError() { return s_error; }

MariaServer* MariaServer::instance()
{
    if (s_server || s_tried)
        return s_server;
    s_tried = true;
    for (const char* name : {"mariadbd", "mariadb-install-db", "mariadb-admin"}) {
        if (tool(name).isEmpty()) {
            s_missing = true;
            s_error = QStringLiteral("MariaDB no esta instalado (paquete mariadb-server)");
            return nullptr;
        }
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
        s_missing = true;
        s_error = QStringLiteral("No esta instalado el controlador MySQL de Qt (paquete libqt6sql6-mysql).");
        return nullptr;
    }
    auto* server = new MariaServer;
    if (!server->setUp()) {
        if (!server->m_root.isEmpty()) {
            const fs::path root = QFile::encodeName(server->m_root).toStdString();
            killServer(root, true);
            std::error_code ec;
            fs::remove_all(root, ec);
        }
        delete server;
        return nullptr;
    }
    s_server = server;
    std::atexit(cleanupAtExit);
    return s_server;
}

bool MariaServer::setUp()
{
    sweepStale();
    QByteArray root("/tmp/");
    root += kRootPrefix;
    root += "XXXXXX";
    if (!::mkdtemp(root.data())) {
        s_error = QStringLiteral("could not create a folder under /tmp");
        return false;
    }
    m_root = QFile::decodeName(root);
    const QString data = m_root + QStringLiteral("/data");
    const QString tmpl = templateData();
    if (tmpl.isEmpty()) {
        if (s_error.isEmpty())
            s_error = QStringLiteral("could not make the template data folder");
        return false;
    }
    const RunResult cp = run(QStringLiteral("cp"), {QStringLiteral("-a"), tmpl, data}, 60000);
    if (cp.code != 0) {
        s_error = QStringLiteral("could not copy the template data folder: ") + cp.output;
        return false;
    }
    // From here on a killed test binary leaves a folder the next one sweeps.
    {
        QFile owner(m_root + QStringLiteral("/owner.pid"));
        if (owner.open(QIODevice::WriteOnly))
            owner.write(QByteArray::number(static_cast<qint64>(::getpid())) + '\n');
    }
    // A port found free may be taken by another process before the server
    // binds it: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            continue;
        m_port = probe.serverPort();
        probe.close();
        if (startOnce())
            return true;
        const QString log = logTail();
        if (!log.contains(QLatin1String("already in use")) && !log.contains(QLatin1String("Bind on TCP/IP")))
            return false;
    }
    return false;
}

bool MariaServer::startOnce()
{
    QFile::remove(m_root + QStringLiteral("/server.log"));
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("--datadir=") + m_root + QStringLiteral("/data"),
                     QStringLiteral("--socket=") + socketPath(),
                     QStringLiteral("--port=%1").arg(m_port),
                     QStringLiteral("--bind-address=127.0.0.1"),
                     QStringLiteral("--pid-file=") + m_root + QStringLiteral("/mariadbd.pid"),
                     QStringLiteral("--log-error=") + m_root + QStringLiteral("/server.log"),
                     QStringLiteral("--tmpdir=") + m_root,
                     QStringLiteral("--skip-log-bin"),
                     QStringLiteral("--skip-name-resolve"),
                     QStringLiteral("--innodb-buffer-pool-size=32M"),
                     QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                     QLatin1String(kLogSize)};
    if (asRoot())
        args << QStringLiteral("--user=root");
    qint64 pid = 0;
    QProcess server;
    server.setProgram(tool("mariadbd"));
    server.setArguments(args);
    server.setWorkingDirectory(m_root);
    server.setStandardInputFile(QProcess::nullDevice());
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    if (!server.startDetached(&pid)) {
        s_error = QStringLiteral("could not start mariadbd");
        return false;
    }
    const QStringList ping{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socketPath(),
                           QStringLiteral("--user=root"), QStringLiteral("--connect-timeout=2"),
                           QStringLiteral("ping")};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (QFileInfo::exists(socketPath()) && run(tool("mariadb-admin"), ping, 10000).code == 0) {
            m_running = true;
            return true;
        }
        if (!isMariadbd(pid_t(pid)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (isMariadbd(pid_t(pid)))
        ::kill(pid_t(pid), SIGKILL);
    s_error = QStringLiteral("mariadbd did not start:\n") + logTail();
    return false;
}

QString MariaServer::logTail() const
{
    QFile f(m_root + QStringLiteral("/server.log"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll().right(2000));
}

bool MariaServer::stop()
{
    if (!m_running)
        return true;
    killServer(QFile::encodeName(m_root).toStdString(), false);
    m_running = isMariadbd(readPid(QFile::encodeName(m_root + QStringLiteral("/mariadbd.pid")).toStdString()));
    if (m_running)
        s_error = QStringLiteral("mariadbd did not stop");
    return !m_running;
}

bool MariaServer::start()
{
    if (m_running)
        return true;
    return startOnce();
}

bool MariaServer::adminExec(const QString& sql, const QString& db)
{
    const QString connName = QStringLiteral("testsupport_mariaadmin");
    bool ok = false;
    {
        QSqlDatabase c = openAdmin(connName, db, socketPath());
        if (!c.isOpen()) {
            s_error = QStringLiteral("admin connection failed: ") + c.lastError().text();
        } else {
            QSqlQuery q(c);
            ok = q.exec(sql);
            if (!ok)
                s_error = QStringLiteral("%1: %2").arg(sql, q.lastError().text());
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(connName);
    return ok;
}

bool MariaServer::adminScript(const QString& script, const QString& db)
{
    const QString connName = QStringLiteral("testsupport_mariascript");
    bool ok = true;
    {
        QSqlDatabase c = openAdmin(connName, db, socketPath());
        if (!c.isOpen()) {
            s_error = QStringLiteral("admin connection failed: ") + c.lastError().text();
            ok = false;
        }
        QString statement;
        const QStringList lines = script.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (!ok)
                break;
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1String("--")) || t.isEmpty())
                continue;
            statement += line + QLatin1Char('\n');
            if (!t.endsWith(QLatin1Char(';')))
                continue;
            QSqlQuery q(c);
            if (!q.exec(statement.trimmed().chopped(1))) {
                s_error = QStringLiteral("%1: %2").arg(statement, q.lastError().text());
                ok = false;
            }
            statement.clear();
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(connName);
    return ok;
}

QString MariaServer::createDatabase(const QString& prefix)
{
    const QString name = QStringLiteral("%1_%2").arg(prefix.toLower().left(40)).arg(++m_counter);
    if (!validIdentifier(name)) {
        s_error = QStringLiteral("invalid database prefix: ") + prefix;
        return QString();
    }
    // The name is a checked identifier: it holds no quote of either kind.
    if (!adminExec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(name))
        || !adminExec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%1'").arg(name))
        || !adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%1'@'%'").arg(name))) {
        dropDatabase(name);
        return QString();
    }
    return name;
}

bool MariaServer::dropDatabase(const QString& name)
{
    if (!validIdentifier(name)) {
        s_error = QStringLiteral("invalid database name: ") + name;
        return false;
    }
    return adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name))
        && adminExec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(name));
}

MariaServer::~MariaServer() = default;

QSqlDatabase openMaria(const QString& db, const QString& connName)
{
    MariaServer* maria = MariaServer::instance();
    if (!maria)
        return QSqlDatabase();
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connName);
    c.setHostName(maria->host());
    c.setPort(maria->port());
    c.setDatabaseName(db);
    c.setUserName(db);
    c.setPassword(db);
    c.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
    c.open();
    return c;
}

}  // namespace testsupport
