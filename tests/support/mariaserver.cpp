/*
 * Runs one private MariaDB server for the test process and creates databases in it. instance()
 * checks the installed tools, then setUp makes a folder, copies a ready data folder into it and
 * starts mariadbd on a free port, trying again if the port is taken. Administration goes through
 * the Unix socket as root, while openMaria connects through the server's host and port. The server
 * is stopped and its folder given up for removal at exit. Failures leave their reason in the
 * shared s_error, which lastError returns.
 */
#include "mariaserver.h"

#include "servidorlocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <signal.h>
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
// Set on the first attempt, so a failed start is not repeated by each test that asks for the
// server.
bool s_tried = false;
// Tells a machine without MariaDB or its Qt driver from one where the server failed to start.
bool s_missing = false;
QString s_error;

bool asRoot() { return ::geteuid() == 0; }

QString tool(const char* name)
{
    // With a list of folders, findExecutable looks only there and not in PATH. The sbin folders
    // matter because PATH often leaves them out for ordinary users. The result is empty when the
    // tool is not found.
    return QStandardPaths::findExecutable(QLatin1String(name),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                           QStringLiteral("/sbin"), QStringLiteral("/usr/local/bin")});
}

// Removes the MYSQL_* variables, which could send the client tools to some other server.
local::Salida run(const QString& program, const QStringList& args, int timeoutMs = 120000)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("MYSQL_HOST"));
    env.remove(QStringLiteral("MYSQL_TCP_PORT"));
    env.remove(QStringLiteral("MYSQL_UNIX_PORT"));
    return local::corre(program, args, env, QString(), timeoutMs);
}

bool isMariadbd(pid_t pid) { return local::esProceso(pid, {"mariadbd", "mysqld"}); }

// Stops the server of a folder and waits for it to go: SIGTERM (an orderly
// shutdown) or, when `now`, SIGKILL. Plain system calls only: it also runs
// at exit, after Qt is gone.
void killServer(const fs::path& root, bool now)
{
    local::detiene(local::leePid(root / "mariadbd.pid"), {"mariadbd", "mysqld"}, now ? SIGKILL : SIGTERM, 30000);
}

// Stops the server of a test folder (one of a killed test binary, one
// that failed to start, or this binary's at exit).
void stopServer(const fs::path& root) { killServer(root, true); }

// Registered only once a server is up. The MariaServer object is not deleted after that, so its
// folder can still be read here.
void cleanupAtExit()
{
    if (s_server)
        local::quitaServidor(QFile::encodeName(s_server->folder()).toStdString(), stopServer);
}

QStringList installArgs(const QString& dataDir)
{
    // The "normal" method creates root without a password, which openAdmin depends on. The log
    // size must match the one startOnce passes.
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--auth-root-authentication-method=normal"),
                     QStringLiteral("--skip-test-db"), QStringLiteral("--skip-name-resolve"),
                     QStringLiteral("--datadir=") + dataDir, QLatin1String(kLogSize)};
    // mariadbd refuses to run as root unless told so by name.
    if (asRoot())
        args << QStringLiteral("--user=root");
    return args;
}

// The template data folder, made once per machine and user, copied for
// each server: much faster than mariadb-install-db in every test process.
QString templateData()
{
    return local::plantillaCompartida(
        QStringLiteral("/tmp/%1-%2").arg(QLatin1String(kTemplateName)).arg(::geteuid()),
        [](const QString& ruta) {
            // Accepts the template only if it is a real folder of this user that holds the `mysql`
            // system database. lstat does not follow links, so a symbolic link in its place is
            // refused.
            struct stat st {};
            return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && S_ISDIR(st.st_mode)
                && st.st_uid == ::geteuid() && QFileInfo(ruta + QStringLiteral("/mysql")).isDir();
        },
        [](const QString& data) {
            const local::Salida r = run(tool("mariadb-install-db"), installArgs(data));
            // Keeps the end of the output, where the failure usually shows. setUp sees that
            // s_error is filled and does not replace it with its general message.
            if (r.code != 0)
                s_error = QStringLiteral("mariadb-install-db failed: ") + r.output.right(2000);
            return r.code == 0;
        });
}

QSqlDatabase openAdmin(const QString& connName, const QString& db, const QString& socket)
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connName);
    c.setHostName(QStringLiteral("localhost"));
    c.setUserName(QStringLiteral("root"));
    c.setDatabaseName(db);
    // The socket is this server's own, so no other MariaDB on the machine can answer. The result
    // of open() is not returned; callers must check isOpen().
    c.setConnectOptions(QStringLiteral("UNIX_SOCKET=%1;MYSQL_OPT_CONNECT_TIMEOUT=10").arg(socket));
    c.open();
    return c;
}

}  // namespace

bool MariaServer::missingBinaries() { return s_missing; }
QString MariaServer::lastError() { return s_error; }

// The first call decides for the whole process: later ones return the same server, or null again
// after a failure.
MariaServer* MariaServer::instance()
{
    if (s_server || s_tried)
        return s_server;
    s_tried = true;
    // All requirements are checked before anything is created, so a machine without MariaDB is
    // left with no folder or process.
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
        local::quitaServidor(QFile::encodeName(server->m_root).toStdString(), stopServer);
        delete server;
        return nullptr;
    }
    s_server = server;
    std::atexit(cleanupAtExit);
    return s_server;
}

bool MariaServer::setUp()
{
    m_root = local::carpetaNueva(kRootPrefix, stopServer, &s_error);
    if (m_root.isEmpty())
        return false;
    const QString data = m_root + QStringLiteral("/data");
    const QString tmpl = templateData();
    if (tmpl.isEmpty()) {
        if (s_error.isEmpty())
            s_error = QStringLiteral("could not make the template data folder");
        return false;
    }
    QString error;
    if (!local::copiaCarpeta(tmpl, data, &error)) {
        s_error = QStringLiteral("could not copy the template data folder: ") + error;
        return false;
    }
    // From here on a killed test binary leaves a folder the next one sweeps.
    local::anotaDueno(m_root);
    // A port found free may be taken by another process before the server
    // binds it: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // A result of 0 means no port was found and uses up one of the five attempts.
        m_port = local::puertoLibre();
        if (!m_port)
            continue;
        if (startOnce())
            return true;
        const QString log = logTail();
        // Only a port conflict is worth another try; for any other reason the next attempt would
        // most likely fail the same way, perhaps after a full minute's wait.
        if (!log.contains(QLatin1String("already in use")) && !log.contains(QLatin1String("Bind on TCP/IP")))
            return false;
    }
    return false;
}

bool MariaServer::startOnce()
{
    // The log must speak of this attempt alone, since setUp searches it for a port conflict.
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
    // The server is detached and outlives the QProcess object, so the pid is what the wait below
    // uses to follow it.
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
        // Looking for the socket file first saves starting mariadb-admin while the server cannot
        // answer yet. Only a successful ping counts as running, since the socket file alone does
        // not prove that it serves connections.
        if (QFileInfo::exists(socketPath()) && run(tool("mariadb-admin"), ping, 10000).code == 0) {
            m_running = true;
            return true;
        }
        // A server that has already exited ends the wait at once instead of after 60 seconds.
        if (!isMariadbd(pid_t(pid)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Still alive but not answering in time: it is killed so that it does not go on holding the
    // port and the data folder.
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

// Asks for an orderly shutdown and keeps the folder, so a later start() finds the same databases
// on the same port. Stopping a stopped server succeeds.
bool MariaServer::stop()
{
    if (!m_running)
        return true;
    killServer(QFile::encodeName(m_root).toStdString(), false);
    // The state is read back from the process, so a server that did not go away stays marked as
    // running and the call returns false.
    m_running = isMariadbd(local::leePid(QFile::encodeName(m_root + QStringLiteral("/mariadbd.pid")).toStdString()));
    if (m_running)
        s_error = QStringLiteral("mariadbd did not stop");
    return !m_running;
}

bool MariaServer::start()
{
    if (m_running)
        return true;
    // Uses the port chosen in setUp and makes a single attempt, because clients may already hold
    // that port number.
    return startOnce();
}

bool MariaServer::adminExec(const QString& sql, const QString& db) { return adminAll({sql}, db); }

// A statement ends at a line whose last character is ";", which is removed. The lines "CREATE
// TABLE t (" and "a INT);" make one statement, while a ";" in the middle of a line does not split
// it. The last statement needs its ";" too, or it is not run. Blank lines and lines beginning with
// "--" are skipped.
bool MariaServer::adminScript(const QString& script, const QString& db)
{
    QStringList statements;
    QString statement;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("--")) || t.isEmpty())
            continue;
        statement += line + QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            statements << statement.trimmed().chopped(1);
            statement.clear();
        }
    }
    return adminAll(statements, db);
}

// Runs the statements in order on one connection, so session settings carry over from one to the
// next. It stops at the first failure and does not undo the statements before it.
bool MariaServer::adminAll(const QStringList& statements, const QString& db)
{
    const QString connName = QStringLiteral("testsupport_mariaadmin");
    bool ok = true;
    {
        // The inner block makes the connection and query objects go before removeDatabase, which
        // otherwise warns that the connection is still in use.
        QSqlDatabase c = openAdmin(connName, db, socketPath());
        if (!c.isOpen()) {
            s_error = QStringLiteral("admin connection failed: ") + c.lastError().text();
            ok = false;
        }
        for (const QString& sql : statements) {
            if (!ok)
                break;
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

QString MariaServer::createDatabase(const QString& prefix)
{
    // The counter makes each name new within this server: prefix "Ventas" gives "ventas_1", then
    // "ventas_2". Cutting the prefix to 40 characters leaves room for the number within the 64 a
    // database name may have. The user and its password are given the same name.
    const QString name = QStringLiteral("%1_%2").arg(prefix.toLower().left(40)).arg(++m_counter);
    if (!local::identificadorValido(name)) {
        s_error = QStringLiteral("invalid database prefix: ") + prefix;
        return QString();
    }
    // The name is a checked identifier: it holds no quote of either kind.
    if (!adminExec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(name))
        || !adminExec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%1'").arg(name))
        || !adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%1'@'%'").arg(name))) {
        // Whichever of the three statements failed, this removes what the earlier ones made; its
        // IF EXISTS clauses accept the parts that were not reached.
        dropDatabase(name);
        return QString();
    }
    return name;
}

bool MariaServer::dropDatabase(const QString& name)
{
    if (!local::identificadorValido(name)) {
        s_error = QStringLiteral("invalid database name: ") + name;
        return false;
    }
    // The user is dropped only if dropping the database succeeded.
    return adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name))
        && adminExec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(name));
}

MariaServer::~MariaServer() = default;

QSqlDatabase openMaria(const QString& db, const QString& connName)
{
    // Starts the server if this is its first use. Without one, the caller gets an invalid
    // QSqlDatabase, and MariaServer::lastError() has the reason.
    MariaServer* maria = MariaServer::instance();
    if (!maria)
        return QSqlDatabase();
    return local::abreComoDueno(QStringLiteral("QMYSQL"), connName, maria->host(), maria->port(), db,
                                QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
}

}  // namespace testsupport
