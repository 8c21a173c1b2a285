#pragma once
// A private PostgreSQL 15 server for the tests of one test binary.
//
// The first test that asks for it starts it: a cluster in a temporary folder
// under /tmp (copied from a cached, freshly initialised template), listening on
// 127.0.0.1 on a free port, with its unix socket inside that folder and
// durability switched off for speed. It is stopped and its folder removed when
// the binary exits. Servers left behind by a killed test binary are swept away
// by the next one that starts a server.
//
// When the process runs as root, initdb/pg_ctl run as the `postgres` system
// user (they refuse to run as root); otherwise as the current user.
//
// Every database made by createDatabase() belongs to a login role of the same
// name whose password is that name; TCP connections need that password, the
// administrator connects through the unix socket.
//
// In a test:
//     PG_SERVER_OR_SKIP(pg);                 // skips, or fails when CI=true
//     const QString db = pg->createDatabase("articulos");
//     QSqlDatabase c = testsupport::openPg(db, "conn1");

#include <QSqlDatabase>
#include <QString>
#include <gtest/gtest.h>

#include "servidorlocal.h"

namespace testsupport {

class PgServer {
public:
    // The server of this test binary, started on the first call. nullptr when
    // it cannot be had: see missingBinaries() and lastError().
    static PgServer* instance();
    // True when instance() failed because PostgreSQL is not installed here.
    static bool missingBinaries();
    // Why instance() returned nullptr (or why the last start/stop failed).
    static QString lastError();
    // True when the environment says this is a CI run (CI=true or CI=1):
    // there a missing server is a failure, never a skip.
    static bool inCi();

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    // The folder of the unix socket (also usable as a libpq host).
    QString socketDir() const { return m_root; }
    bool isRunning() const { return m_running; }

    // Immediate stop: connections are cut as if the server had crashed.
    bool stop();
    // Starts again on the same data folder and port; waits until it accepts
    // connections.
    bool start();
    bool restart() { return stop() && start(); }

    // A fresh database owned by a new login role of the same name (password:
    // the name). The prefix is made of letters, digits and '_'; the name is
    // lower case. Returns an empty text on failure (see lastError()).
    QString createDatabase(const QString& prefix);
    // The same, as a copy of the database `templ` (made by createDatabase
    // and no longer in use); the new login is a member of templ's, so it
    // owns what it copied.
    QString createDatabaseFrom(const QString& prefix, const QString& templ);
    // Drops the database (cutting its connections) and its role.
    bool dropDatabase(const QString& name);

    // Runs one statement as superuser in the database (default "postgres").
    bool adminExec(const QString& sql, const QString& db = QString());

    // The server ends a session of `db` from inside it: a trigger `name`
    // (`when`: "AFTER INSERT ON tabla FOR EACH ROW ...", in the server's
    // own SQL) that ends its own backend the `vez`-th time it fires, as a
    // lost server would.  Gone with dropSessionEnd (or the database).
    bool endSessionAt(const QString& db, const QString& name, const QString& when, int vez = 1);
    bool dropSessionEnd(const QString& db, const QString& name);

    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

private:
    PgServer() = default;
    bool setUp();
    bool startOnce();
    QString logTail() const;

    QString m_root;     // temporary folder: socket, log, data/
    QString m_dataDir;  // m_root + "/data"
    int m_port = 0;
    bool m_running = false;
    int m_counter = 0;
};

// Opens a QPSQL connection named connName to the database db of the test
// server, over TCP on 127.0.0.1, as the role db (password db). The result is
// invalid when there is no server; check isOpen()/lastError().
QSqlDatabase openPg(const QString& db, const QString& connName);

}  // namespace testsupport

// Puts the test server into `var` (a PgServer*), or ends the current test:
// skipped with a clear message when PostgreSQL is not installed, failed when
// it is installed but does not start, and failed in CI in either case.
#define PG_SERVER_OR_SKIP(var)                                                                   \
    TESTSUPPORT_SERVIDOR_O_SALTA(::testsupport::PgServer, var, "PostgreSQL 15 test server not available: ", \
                                 "PostgreSQL 15 test server unavailable: ")
