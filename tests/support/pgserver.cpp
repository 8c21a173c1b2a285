/*
 * Runs a throwaway PostgreSQL cluster for the tests of one process and hands out databases on it.
 * The first instance() call checks the tools, then setUp() makes a folder, fills its data
 * directory from a template copy or a direct initdb, writes the port and socket settings and
 * starts the server through pg_ctl; an exit handler removes it later. SQL administration goes
 * through adminExec(), which opens a superuser connection over the unix socket for each statement.
 * Failures leave their text in the shared s_error, which lastError() returns.
 */
#include "pgserver.h"

#include "servidorlocal.h"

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
// Compared with the trimmed content of PG_VERSION, so a template made by another major version is
// not accepted.
constexpr const char* kMajor = "15";
// setUp() writes this file into the data folder and the line appended by initCluster() pulls it
// in, so postgresql.conf itself is not edited for each server.
constexpr const char* kConfName = "articulos-test.conf";

// Set only once setUp() has succeeded, so the exit handler never meets a half-made server.
PgServer* s_server = nullptr;
// Set before the first attempt: a failure is remembered, and later calls return nullptr at once
// instead of trying again.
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
    // The PATH of a test run may lack the sbin folders, hence the second search. An empty result
    // makes instance() give up when running as root.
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
    // getpwnam() returns storage that later calls may overwrite, so the two ids are copied out at
    // once.
    const passwd* pw = ::getpwnam("postgres");
    if (!pw)
        return false;
    uid = pw->pw_uid;
    gid = pw->pw_gid;
    return true;
}

// Runs one PostgreSQL tool as the cluster's owner, with an argument list.
local::Salida runTool(const QString& tool, const QStringList& args, const QString& workDir, int timeoutMs = 90000)
{
    QString program = binDir() + QLatin1Char('/') + tool;
    QStringList argv = args;
    // Each prepend goes in front of the last, so the list is built backwards. Under root the
    // command becomes: runuser -u postgres -- <binDir>/initdb -D ...; the "--" keeps runuser from
    // reading the tool's own options.
    if (asRoot()) {
        argv.prepend(program);
        argv.prepend(QStringLiteral("--"));
        argv.prepend(QStringLiteral("postgres"));
        argv.prepend(QStringLiteral("-u"));
        program = runuserPath();
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks the other locale variables, and C.UTF-8 leaves messages untranslated.
    // setUp() depends on that when it looks for "already in use" in the log.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    // Inherited values could point the tools at some other cluster or port of the machine.
    env.remove(QStringLiteral("PGDATA"));
    env.remove(QStringLiteral("PGPORT"));
    env.remove(QStringLiteral("PGHOST"));
    return local::corre(program, argv, env, workDir, timeoutMs);
}

// Changes the one path given, not what lies below it. Without root there is nothing to do, as new
// files already belong to the user who runs the cluster.
bool chownTo(const QString& path)
{
    uid_t uid;
    gid_t gid;
    if (!asRoot())
        return true;
    return clusterOwner(uid, gid) && ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

// Stops the postmaster of a data folder as `pg_ctl -m immediate` would
// (SIGQUIT) and waits for it to go. Plain system calls only: it also runs
// at exit, after Qt is gone.
void killPostmaster(const fs::path& dataDir)
{
    local::detiene(local::leePid(dataDir / "postmaster.pid"), {"postgres", "postmaster"}, SIGQUIT, 5000);
}

// Stops the server of a test folder (one of a killed test binary, one
// that failed to start, or this binary's at exit).
void stopServer(const fs::path& root) { killPostmaster(root / "data"); }

void cleanupAtExit()
{
    if (s_server)
        local::quitaServidor(QFile::encodeName(s_server->socketDir()).toStdString(), stopServer);
}

// Adds the quotes without doubling any inside the name, so callers must first have checked it with
// identificadorValido().
QString quoteIdent(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QStringList initdbArgs(const QString& data)
{
    // Socket connections are let in without a password, which openAdmin() relies on since it sets
    // none; TCP logins must give theirs. -N skips the flush to disk at the end of initdb.
    return {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
            QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
            QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-N")};
}

// A fresh cluster in `data`, its configuration including the test's file.
bool initCluster(const QString& data, const QString& workDir)
{
    const local::Salida r = runTool(QStringLiteral("initdb"), initdbArgs(data), workDir);
    QFile conf(data + QStringLiteral("/postgresql.conf"));
    if (r.code != 0 || !conf.open(QIODevice::Append)) {
        s_error = QStringLiteral("initdb failed: ") + r.output;
        return false;
    }
    // A relative name is looked up beside postgresql.conf, so the line still works after the
    // cluster is copied elsewhere. A missing file is no error, and since the line comes last, its
    // settings override earlier ones.
    conf.write(QByteArray("\ninclude_if_exists = '") + kConfName + "'\n");
    return true;
}

// The template cluster, initialised once per machine and owner, copied for
// each server: much faster than initdb in every test process.
QString templateCluster()
{
    uid_t uid;
    gid_t gid;
    if (!clusterOwner(uid, gid))
        return QString();
    // The owner's uid is part of the name, so runs under different accounts do not share a
    // template: uid 1000 uses /tmp/articulos-pgtemplate-v1-1000.
    const QString tmpl = QStringLiteral("/tmp/%1-%2").arg(QLatin1String(kTemplateName)).arg(uid);
    return local::plantillaCompartida(
        tmpl,
        [&](const QString& ruta) {
            // lstat() looks at the entry itself, so a symbolic link fails the directory test even
            // when it leads to a good cluster.
            struct stat st {};
            if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
                return false;
            QFile v(ruta + QStringLiteral("/PG_VERSION"));
            return v.open(QIODevice::ReadOnly) && v.readAll().trimmed() == kMajor;
        },
        [](const QString& data) { return initCluster(data, QFileInfo(data).path()); },
        [](const QString& ruta) { return chownTo(ruta); });
}

QSqlDatabase openAdmin(const QString& connName, const QString& db, const QString& socketDir, int port)
{
    // libpq takes a host that starts with a slash as a socket folder; the port is still needed
    // because it is part of the socket's file name. The result may be closed, so the caller has to
    // test isOpen().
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

bool PgServer::inCi() { return local::enCi(); }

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
    // Checked before anything is created: under root, runTool() needs both the account and
    // runuser.
    if (asRoot() && (!clusterOwner(uid, gid) || runuserPath().isEmpty())) {
        s_missing = true;
        s_error = QStringLiteral("running as root needs the `postgres` system user and runuser");
        return nullptr;
    }
    auto* server = new PgServer;
    if (!server->setUp()) {
        // A failed start can leave a folder or a process behind. This goes before the delete
        // because it reads m_root.
        local::quitaServidor(QFile::encodeName(server->m_root).toStdString(), stopServer);
        delete server;
        return nullptr;
    }
    s_server = server;
    std::atexit(cleanupAtExit);
    return s_server;
}

bool PgServer::setUp()
{
    m_root = local::carpetaNueva(kRootPrefix, stopServer, &s_error);
    if (m_root.isEmpty())
        return false;
    m_dataDir = m_root + QStringLiteral("/data");
    // Under root the tools run as postgres, which must be able to create data/ and server.log in
    // this folder.
    if (!chownTo(m_root)) {
        s_error = QStringLiteral("could not give %1 to the postgres user").arg(m_root);
        return false;
    }

    const QString tmpl = templateCluster();
    // Without a usable template the cluster is initialised in place, which is slower but gives the
    // same configuration.
    if (!tmpl.isEmpty()) {
        QString error;
        if (!local::copiaCarpeta(tmpl, m_dataDir, &error)) {
            s_error = QStringLiteral("could not copy the template cluster: ") + error;
            return false;
        }
    } else if (!initCluster(m_dataDir, m_root)) {
        return false;
    }

    // From here on a killed test binary leaves a folder the next one sweeps.
    local::anotaDueno(m_root);

    // A port found free may be taken by another process before the server
    // binds it: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = local::puertoLibre();
        if (!m_port)
            continue;

        // Truncated on each attempt, so it holds just the port being tried now.
        QFile conf(m_dataDir + QLatin1Char('/') + QLatin1String(kConfName));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            s_error = QStringLiteral("could not write ") + conf.fileName();
            return false;
        }
        // The socket folder is m_root, the same path openAdmin() uses as host.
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
        // Another port helps only when the old one was taken; for other failures the loop ends at
        // once, with the reason left by startOnce().
        if (!logTail().contains(QLatin1String("already in use")))
            return false;
    }
    return false;
}

bool PgServer::startOnce()
{
    // -w makes pg_ctl wait until the server accepts connections, for at most 60 seconds. That is
    // below the 90 seconds of runTool(), so pg_ctl can report its own failure first.
    const local::Salida r = runTool(QStringLiteral("pg_ctl"),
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
    // The last 2000 bytes are enough for the error text and keep a long log out of test messages.
    return QString::fromLocal8Bit(all.right(2000));
}

bool PgServer::stop()
{
    if (!m_running)
        return true;
    // An immediate stop writes no shutdown checkpoint, so the next start replays the write-ahead
    // log before it accepts connections.
    const local::Salida r = runTool(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), m_dataDir, QStringLiteral("-m"), QStringLiteral("immediate"),
         QStringLiteral("-w"), QStringLiteral("stop")},
        m_root);
    // An error from pg_ctl still counts as stopped when postmaster.pid is gone, for instance
    // because the server had already ended by itself.
    m_running = r.code != 0 && QFileInfo::exists(m_dataDir + QStringLiteral("/postmaster.pid"));
    if (m_running)
        s_error = QStringLiteral("pg_ctl stop failed: ") + r.output;
    return !m_running;
}

bool PgServer::start()
{
    if (m_running)
        return true;
    // The configuration file is not rewritten, so the port stays the same and no other one is
    // tried if it is now taken.
    return startOnce();
}

bool PgServer::adminExec(const QString& sql, const QString& db)
{
    const QString connName = QStringLiteral("testsupport_pgadmin");
    bool ok = false;
    {
        // The handle and the query must be destroyed before removeDatabase(), or Qt warns that the
        // connection is still in use; the inner block sees to that. The fixed name can be used
        // again because each call removes it.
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

bool PgServer::endSessionAt(const QString& db, const QString& name, const QString& when, int vez)
{
    // A sequence does the counting because nextval() is not undone by a rollback. With vez = 2 the
    // first firing gets 1 and passes, the second gets 2 and ends the session, and the third gets 3
    // and passes. SECURITY DEFINER runs the function as the superuser who made it, and pg_sleep()
    // holds the backend there until the termination takes effect. The chain stops at the first
    // statement that fails.
    return adminExec(QStringLiteral("CREATE SEQUENCE %1_vez").arg(name), db)
        && adminExec(QStringLiteral("GRANT ALL ON SEQUENCE %1_vez TO PUBLIC").arg(name), db)
        && adminExec(QStringLiteral("CREATE FUNCTION %1_fin() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ "
                                    "BEGIN IF nextval('%1_vez') = %2 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                                    "PERFORM pg_sleep(5); END IF; RETURN NULL; END $$")
                         .arg(name)
                         .arg(vez),
                     db)
        && adminExec(QStringLiteral("CREATE TRIGGER %1 %2 EXECUTE FUNCTION %1_fin()").arg(name, when), db);
}

bool PgServer::dropSessionEnd(const QString& db, const QString& name)
{
    // The trigger depends on the function, so CASCADE removes both.
    return adminExec(QStringLiteral("DROP FUNCTION %1_fin() CASCADE").arg(name), db);
}

QString PgServer::createDatabase(const QString& prefix)
{
    // Fifty characters plus "_" and the counter stay under PostgreSQL's limit of 63 bytes for a
    // name. As the first call, prefix "Tienda" gives tienda_1; the counter also moves on after a
    // failure, so a name is not offered twice.
    const QString base = prefix.toLower().left(50);
    const QString name = QStringLiteral("%1_%2").arg(base).arg(++m_counter);
    if (!local::identificadorValido(name)) {
        s_error = QStringLiteral("invalid database prefix: ") + prefix;
        return QString();
    }
    // The name is a checked identifier: it holds no quote of either kind.
    if (!adminExec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(quoteIdent(name), name)))
        return QString();
    // FILE_COPY copies the template's files instead of logging each block. If this fails, the role
    // just made is dropped so that it does not stay without its database.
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
    if (!local::identificadorValido(name) || !local::identificadorValido(templ)) {
        s_error = QStringLiteral("invalid database name: ") + prefix + QLatin1Char(' ') + templ;
        return QString();
    }
    // Copied tables still belong to the role templ, and membership gives the new login the owner's
    // rights over them. That role must therefore outlive the copies.
    if (!adminExec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3")
                       .arg(quoteIdent(name), name, quoteIdent(templ))))
        return QString();
    // PostgreSQL refuses to copy a database while other sessions are connected to it, so
    // connections to templ must be closed first.
    if (!adminExec(QStringLiteral("CREATE DATABASE %1 OWNER %1 TEMPLATE %2 STRATEGY FILE_COPY")
                       .arg(quoteIdent(name), quoteIdent(templ)))) {
        adminExec(QStringLiteral("DROP ROLE %1").arg(quoteIdent(name)));
        return QString();
    }
    return name;
}

bool PgServer::dropDatabase(const QString& name)
{
    if (!local::identificadorValido(name)) {
        s_error = QStringLiteral("invalid database name: ") + name;
        return false;
    }
    // The database goes first, since a role that still owns one cannot be dropped. IF EXISTS lets
    // a name that is already gone count as success.
    return adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdent(name)))
        && adminExec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdent(name)));
}

PgServer::~PgServer() = default;

QSqlDatabase openPg(const QString& db, const QString& connName)
{
    // This may be the call that starts the server. Without one, the default-made QSqlDatabase is
    // invalid.
    PgServer* pg = PgServer::instance();
    if (!pg)
        return QSqlDatabase();
    return local::abreComoDueno(QStringLiteral("QPSQL"), connName, pg->host(), pg->port(), db,
                                QStringLiteral("connect_timeout=10"));
}

}  // namespace testsupport
