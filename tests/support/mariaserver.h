#pragma once
// A private MariaDB server for the tests of one test binary: the online
// store's database.
//
// The first test that asks for it starts it: a data folder in a temporary
// folder under /tmp (copied from a template made once per machine with
// mariadb-install-db), `mariadbd` listening on 127.0.0.1 on a free port with
// its socket inside that folder, binary log off and durability relaxed for
// speed. It is ready when `mariadb-admin ping` answers. It is stopped and
// its folder removed when the binary exits; servers left behind by a killed
// test binary are swept away by the next one that starts a server.
//
// Every database made by createDatabase() has a login of the same name whose
// password is that name, reachable over TCP; the administrator (root, no
// password) connects through the socket.
//
// In a test:
//     MARIA_SERVER_OR_SKIP(maria);          // skips, or fails when CI=true
//     const QString db = maria->createDatabase("tienda");
//     QSqlDatabase c = testsupport::openMaria(db, "conn1");

#include <QSqlDatabase>
#include <QString>
#include <gtest/gtest.h>

#include "servidorlocal.h"

namespace testsupport {

class MariaServer {
public:
    // The server of this test binary, started on the first call. nullptr when
    // it cannot be had: see missingBinaries() and lastError().
    static MariaServer* instance();
    // True when instance() failed because MariaDB (or Qt's MySQL driver) is
    // not installed here.
    static bool missingBinaries();
    // Why instance() returned nullptr (or why the last start/stop failed).
    static QString lastError();

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString socketPath() const { return m_root + QStringLiteral("/mysql.sock"); }
    QString folder() const { return m_root; }
    bool isRunning() const { return m_running; }

    // Stops the server (an orderly shutdown: what was committed stays) and
    // waits until it is gone; connections are cut.
    bool stop();
    // Starts again on the same data folder and port; waits until it answers.
    bool start();
    bool restart() { return stop() && start(); }

    // A fresh database (utf8mb4) with a login of the same name whose
    // password is the name. The prefix is made of letters, digits and '_';
    // the name is lower case. Empty on failure (see lastError()).
    QString createDatabase(const QString& prefix);
    bool dropDatabase(const QString& name);

    // Runs one statement as root in the database (none when empty).
    bool adminExec(const QString& sql, const QString& db = QString());
    // Runs a script as root in the database: statements end with ";" at the
    // end of a line; lines starting with "--" are comments.
    bool adminScript(const QString& script, const QString& db);

    ~MariaServer();
    MariaServer(const MariaServer&) = delete;
    MariaServer& operator=(const MariaServer&) = delete;

private:
    MariaServer() = default;
    bool setUp();
    bool startOnce();
    bool adminAll(const QStringList& statements, const QString& db);
    QString logTail() const;

    QString m_root;     // temporary folder: socket, pid, log, data/
    int m_port = 0;
    bool m_running = false;
    int m_counter = 0;
};

// Opens a QMYSQL connection named connName to the database db of the test
// server, over TCP on 127.0.0.1, as the login db (password db). The result
// is invalid when there is no server; check isOpen()/lastError().
QSqlDatabase openMaria(const QString& db, const QString& connName);

}  // namespace testsupport

// Puts the test server into `var` (a MariaServer*), or ends the current test:
// skipped with a clear message when MariaDB is not installed, failed when it
// is installed but does not start, and failed in CI in either case.
#define MARIA_SERVER_OR_SKIP(var) \
    TESTSUPPORT_SERVIDOR_O_SALTA(::testsupport::MariaServer, var, "", "MariaDB test server unavailable: ")
