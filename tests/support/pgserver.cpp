#include "pgserver.h"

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
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// Every folder of a test server is /tmp/articulos-pg-XXXXXX; the cached
// template cluster sits beside them. Bump the version when the template's
// initdb options or configuration change.
constexpr const char* kRootPrefix = "articulos-pg-";
constexpr const char* kTemplateName = "articulos-pgtemplate-v1";
constexpr const char* kMajor = "15";
constexpr const char* kConfName = "articulos-test.conf";

PgServer* s_server = nullptr;
bool s_tried = false;
bool s_missing = false;
QString s_error;

QString binDir()
{
    const QByteArray env = qgetenv("ARTICULOS_PG_BINDIR");
    return env.isEmpty() ? QStringLiteral("/usr/lib/postgresql/15/bin") : QString::fromLocal8Bit(env);
}

bool asRoot() { return ::geteuid() == 0; }

QString runuserPath()
{
    QString p = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(QStringLiteral("runuser"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return p;
}

// The account that owns and runs the clusters: `postgres` under root,
// otherwise the current user.
bool clusterOwner(uid_t& uid, gid_t& gid)
{
    if (!asRoot()) {
        uid = ::geteuid();
        gid = ::getegid();
        return true;
    }
    const passwd* pw = ::getpwnam("postgres");
    if (!pw)
        return false;
    uid = pw->pw_uid;
    gid = pw->pw_gid;
    return true;
}

struct RunResult {
    int code = -1;
    QString output;
};

// Runs one PostgreSQL tool as the cluster's owner, with an argument list.
RunResult runTool(const QString& tool, const QStringList& args, const QString& workDir, int timeoutMs = 90000)
{
    QProcess p;
    QString program = binDir() + QLatin1Char('/') + tool;
    QStringList argv = args;
    if (asRoot()) {
        argv.prepend(program);
        argv.prepend(QStringLiteral("--"));
        argv.prepend(QStringLiteral("postgres"));
        argv.prepend(QStringLiteral("-u"));
        program = runuserPath();
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    env.remove(QStringLiteral("PGDATA"));
    env.remove(QStringLiteral("PGPORT"));
    env.remove(QStringLiteral("PGHOST"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, argv);
    RunResult r;
    if (!p.waitForStarted(10000)) {
        r.output = QStringLiteral("could not run %1: %2").arg(program, p.errorString());
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        r.output = QStringLiteral("%1 did not finish in time").arg(tool);
        return r;
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

bool chownTo(const QString& path)
{
    uid_t uid;
    gid_t gid;
    if (!asRoot())
        return true;
    return clusterOwner(uid, gid) && ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

bool pidAlive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

pid_t readPid(const fs::path& file)
{
    std::ifstream in(file);
    long pid = 0;
    if (!(in >> pid))
        return 0;
    return static_cast<pid_t>(pid);
}

// A live (not zombie) postgres process. The postmaster is nobody's child
// here once pg_ctl has exited, and in a container nothing may reap it.
bool isPostgres(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
        return false;
    const std::string comm = stat.substr(open + 1, close - open - 1);
    const char state = stat[close + 2];
    return (comm == "postgres" || comm == "postmaster") && state != 'Z' && state != 'X';
}

// Stops the postmaster of a data folder as `pg_ctl -m immediate` would
// (SIGQUIT) and waits for it to go. Plain system calls only: it also runs
// at exit, after Qt is gone.
void killPostmaster(const fs::path& dataDir)
{
    const pid_t pid = readPid(dataDir / "postmaster.pid");
    if (!pidAlive(pid) || !isPostgres(pid))
        return;
    ::kill(pid, SIGQUIT);
    for (int i = 0; i < 250 && pidAlive(pid) && isPostgres(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (pidAlive(pid) && isPostgres(pid))
        ::kill(pid, SIGKILL);
}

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
            // Being set up right now, or abandoned during set-up long ago.
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(entry.path(), ec);
            if (ec || age < std::chrono::hours(1))
                continue;
        } else if (pidAlive(owner)) {
            continue;
        }
        killPostmaster(entry.path() / "data");
        fs::remove_all(entry.path(), ec);
    }
}

void cleanupAtExit()
{
    if (!s_server)
        return;
    const fs::path root = QFile::encodeName(s_server->socketDir()).toStdString();
    killPostmaster(root / "data");
    std::error_code ec;
    fs::remove_all(root, ec);
}

bool validIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return re.match(s).hasMatch();
}

QString quoteIdent(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The template cluster, initialised once per machine and owner, copied for
// each server: much faster than initdb in every test process.
QString templateCluster()
{
    uid_t uid;
    gid_t gid;
    if (!clusterOwner(uid, gid))
        return QString();
    const QString tmpl = QStringLiteral("/tmp/%1-%2").arg(QLatin1String(kTemplateName)).arg(uid);
    const QByteArray lockName = QFile::encodeName(tmpl + QStringLiteral(".lock"));
    const int lock = ::open(lockName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return QString();
    if (asRoot() && ::fchown(lock, uid, gid) != 0) {
        // Still usable by root; a later run as the postgres user initialises
        // its clusters itself.
    }
    ::flock(lock, LOCK_EX);
    auto usable = [&] {
        struct stat st {};
        if (::lstat(QFile::encodeName(tmpl).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
            return false;
        QFile v(tmpl + QStringLiteral("/PG_VERSION"));
        return v.open(QIODevice::ReadOnly) && v.readAll().trimmed() == kMajor;
    };
    QString result;
    if (usable()) {
        result = tmpl;
    } else if (!QFileInfo::exists(tmpl) && !QFileInfo(tmpl).isSymLink()) {
        QByteArray build = QFile::encodeName(tmpl + QStringLiteral("-build-XXXXXX"));
        if (::mkdtemp(build.data()) && chownTo(QFile::decodeName(build))) {
            const QString buildDir = QFile::decodeName(build);
            const QString data = buildDir + QStringLiteral("/data");
            const RunResult r = runTool(QStringLiteral("initdb"),
                {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
                 QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                 QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                 QStringLiteral("-N")},
                buildDir);
            QFile conf(data + QStringLiteral("/postgresql.conf"));
            if (r.code == 0 && conf.open(QIODevice::Append)) {
                conf.write(QByteArray("\ninclude_if_exists = '") + kConfName + "'\n");
                conf.close();
                if (::rename(QFile::encodeName(data).constData(), QFile::encodeName(tmpl).constData()) == 0)
                    result = tmpl;
            } else {
                s_error = QStringLiteral("initdb failed: ") + r.output;
            }
            QDir(buildDir).removeRecursively();
        }
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return result;
}

QSqlDatabase openAdmin(const QString& connName, const QString& db, const QString& socketDir, int port)
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName);
    c.setHostName(socketDir);
    c.setPort(port);
    c.setUserName(QStringLiteral("postgres"));
    c.setDatabaseName(db.isEmpty() ? QStringLiteral("postgres") : db);
    c.setConnectOptions(QStringLiteral("connect_timeout=10"));
    c.open();
    return c;
}

}  // namespace

bool PgServer::missingBinaries() { return s_missing; }
QString PgServer::lastError() { return s_error; }

bool PgServer::inCi()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return ci == "true" || ci == "1" || ci == "yes";
}

PgServer* PgServer::instance()
{
    if (s_server || s_tried)
        return s_server;
    s_tried = true;
    for (const char* tool : {"initdb", "pg_ctl", "postgres"}) {
        const QFileInfo fi(binDir() + QLatin1Char('/') + QLatin1String(tool));
        if (!fi.isExecutable()) {
            s_missing = true;
            s_error = QStringLiteral("%1 not found (install the Debian package postgresql-15, "
                                     "or set ARTICULOS_PG_BINDIR)").arg(fi.filePath());
            return nullptr;
        }
    }
    uid_t uid;
    gid_t gid;
    if (asRoot() && (!clusterOwner(uid, gid) || runuserPath().isEmpty())) {
        s_missing = true;
        s_error = QStringLiteral("running as root needs the `postgres` system user and runuser");
        return nullptr;
    }
    auto* server = new PgServer;
    if (!server->setUp()) {
        if (!server->m_root.isEmpty()) {
            const fs::path root = QFile::encodeName(server->m_root).toStdString();
            killPostmaster(root / "data");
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

bool PgServer::setUp()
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
    m_dataDir = m_root + QStringLiteral("/data");
    if (!chownTo(m_root)) {
        s_error = QStringLiteral("could not give %1 to the postgres user").arg(m_root);
        return false;
    }

    const QString tmpl = templateCluster();
    RunResult r;
    if (!tmpl.isEmpty()) {
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), tmpl, m_dataDir});
        if (!cp.waitForFinished(60000) || cp.exitCode() != 0) {
            s_error = QStringLiteral("could not copy the template cluster: ")
                    + QString::fromLocal8Bit(cp.readAllStandardError());
            return false;
        }
    } else {
        r = runTool(QStringLiteral("initdb"),
            {QStringLiteral("-D"), m_dataDir, QStringLiteral("-U"), QStringLiteral("postgres"),
             QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
             QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
             QStringLiteral("-N")},
            m_root);
        QFile conf(m_dataDir + QStringLiteral("/postgresql.conf"));
        if (r.code != 0 || !conf.open(QIODevice::Append)) {
            s_error = QStringLiteral("initdb failed: ") + r.output;
            return false;
        }
        conf.write(QByteArray("\ninclude_if_exists = '") + kConfName + "'\n");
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

        QFile conf(m_dataDir + QLatin1Char('/') + QLatin1String(kConfName));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            s_error = QStringLiteral("could not write ") + conf.fileName();
            return false;
        }
        conf.write(QStringLiteral(
            "listen_addresses = '127.0.0.1'\n"
            "port = %1\n"
            "unix_socket_directories = '%2'\n"
            "fsync = off\n"
            // Left on: with synchronous_commit off an immediate stop loses
            // transactions already reported committed, which would break the
            // lost-connection tests. With fsync off a commit costs one write().
            "synchronous_commit = on\n"
            "full_page_writes = off\n"
            "shared_buffers = 16MB\n"
            "max_connections = 50\n")
            .arg(m_port).arg(m_root).toUtf8());
        conf.close();
        chownTo(conf.fileName());
        if (startOnce())
            return true;
        if (!logTail().contains(QLatin1String("already in use")))
            return false;
    }
    return false;
}

bool PgServer::startOnce()
{
    const RunResult r = runTool(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), m_dataDir, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
         QStringLiteral("-l"), m_root + QStringLiteral("/server.log"), QStringLiteral("start")},
        m_root);
    m_running = r.code == 0;
    if (!m_running)
        s_error = QStringLiteral("pg_ctl start failed: %1\n%2").arg(r.output, logTail());
    return m_running;
}

QString PgServer::logTail() const
{
    QFile f(m_root + QStringLiteral("/server.log"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray all = f.readAll();
    return QString::fromLocal8Bit(all.right(2000));
}

bool PgServer::stop()
{
    if (!m_running)
        return true;
    const RunResult r = runTool(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), m_dataDir, QStringLiteral("-m"), QStringLiteral("immediate"),
         QStringLiteral("-w"), QStringLiteral("stop")},
        m_root);
    m_running = r.code != 0 && QFileInfo::exists(m_dataDir + QStringLiteral("/postmaster.pid"));
    if (m_running)
        s_error = QStringLiteral("pg_ctl stop failed: ") + r.output;
    return !m_running;
}

bool PgServer::start()
{
    if (m_running)
        return true;
    return startOnce();
}

bool PgServer::adminExec(const QString& sql, const QString& db)
{
    const QString connName = QStringLiteral("testsupport_pgadmin");
    bool ok = false;
    {
        QSqlDatabase c = openAdmin(connName, db, m_root, m_port);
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

QString PgServer::createDatabase(const QString& prefix)
{
    const QString base = prefix.toLower().left(50);
    const QString name = QStringLiteral("%1_%2").arg(base).arg(++m_counter);
    if (!validIdentifier(name)) {
        s_error = QStringLiteral("invalid database prefix: ") + prefix;
        return QString();
    }
    // The name is a checked identifier: it holds no quote of either kind.
    if (!adminExec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(quoteIdent(name), name)))
        return QString();
    if (!adminExec(QStringLiteral("CREATE DATABASE %1 OWNER %1 STRATEGY FILE_COPY").arg(quoteIdent(name)))) {
        adminExec(QStringLiteral("DROP ROLE %1").arg(quoteIdent(name)));
        return QString();
    }
    return name;
}

QString PgServer::createDatabaseFrom(const QString& prefix, const QString& templ)
{
    const QString base = prefix.toLower().left(50);
    const QString name = QStringLiteral("%1_%2").arg(base).arg(++m_counter);
    if (!validIdentifier(name) || !validIdentifier(templ)) {
        s_error = QStringLiteral("invalid database name: ") + prefix + QLatin1Char(' ') + templ;
        return QString();
    }
    if (!adminExec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3")
                       .arg(quoteIdent(name), name, quoteIdent(templ))))
        return QString();
    if (!adminExec(QStringLiteral("CREATE DATABASE %1 OWNER %1 TEMPLATE %2 STRATEGY FILE_COPY")
                       .arg(quoteIdent(name), quoteIdent(templ)))) {
        adminExec(QStringLiteral("DROP ROLE %1").arg(quoteIdent(name)));
        return QString();
    }
    return name;
}

bool PgServer::dropDatabase(const QString& name)
{
    if (!validIdentifier(name)) {
        s_error = QStringLiteral("invalid database name: ") + name;
        return false;
    }
    return adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdent(name)))
        && adminExec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdent(name)));
}

PgServer::~PgServer() = default;

QSqlDatabase openPg(const QString& db, const QString& connName)
{
    PgServer* pg = PgServer::instance();
    if (!pg)
        return QSqlDatabase();
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName);
    c.setHostName(pg->host());
    c.setPort(pg->port());
    c.setDatabaseName(db);
    c.setUserName(db);
    c.setPassword(db);
    c.setConnectOptions(QStringLiteral("connect_timeout=10"));
    c.open();
    return c;
}

}  // namespace testsupport
