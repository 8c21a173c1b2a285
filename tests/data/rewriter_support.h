#pragma once
// A database of one engine for the rewriter tests: the test schema created
// through the dialect's DDL rewrite, and a small statement runner that
// follows the SqlStatement contract (guards, shared guards, transactions).
// PostgreSQL runs only when ARTICULOS_TEST_PG is set: a private cluster is
// started in a temporary folder (as the postgres user when run as root).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "data/schemacatalog.h"
#include "data/sqldialect.h"

namespace rwtest {

inline QString fixturePath(const char* name)
{
    return QStringLiteral(ARTICULOS_SOURCE_DIR "/tests/data/fixtures/") + QLatin1String(name);
}

inline QString readFixture(const char* name)
{
    QFile f(fixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

struct RunResult {
    bool ok = true;
    QString error;
    int native = 0;
    std::vector<QStringList> rows;   // rows of the last statement returning rows
    QString joined() const
    {
        QStringList r;
        for (const QStringList& row : rows)
            r << row.join(u'|');
        return r.join(u';');
    }
};

// Private PostgreSQL cluster for the whole test binary.
class PgCluster {
public:
    static PgCluster* instance()
    {
        static std::unique_ptr<PgCluster> c;
        static bool tried = false;
        if (!tried) {
            tried = true;
            if (qEnvironmentVariableIsSet("ARTICULOS_TEST_PG")) {
                c = std::make_unique<PgCluster>();
                if (!c->start())
                    c.reset();
            }
        }
        return c.get();
    }
    ~PgCluster() { stop(); }
    int port() const { return port_; }
    QString socketDir() const { return dir_.path(); }
    QString error;

private:
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/vlpg-XXXXXX")};
    int port_ = 0;
    bool started_ = false;
    const QString bin_ = QStringLiteral("/usr/lib/postgresql/15/bin/");

    bool runAsPostgres(const QString& program, const QStringList& args)
    {
        QProcess p;
        if (geteuid() == 0) {
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                program}
                        + args);
        } else {
            p.start(program, args);
        }
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            error = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
            return false;
        }
        return true;
    }

    bool start()
    {
        if (!dir_.isValid())
            return false;
        if (geteuid() == 0) {
            QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("postgres"), dir_.path()});
        }
        const QString data = dir_.path() + QStringLiteral("/data");
        if (!runAsPostgres(bin_ + QStringLiteral("initdb"),
                           {QStringLiteral("-D"), data, QStringLiteral("-U"),
                            QStringLiteral("postgres"), QStringLiteral("--auth=trust"),
                            QStringLiteral("-E"), QStringLiteral("UTF8"),
                            QStringLiteral("--locale=C.UTF-8")}))
            return false;
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        if (!runAsPostgres(bin_ + QStringLiteral("pg_ctl"),
                           {QStringLiteral("-D"), data, QStringLiteral("-w"), QStringLiteral("-l"),
                            dir_.path() + QStringLiteral("/log"), QStringLiteral("-o"),
                            QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1")
                                .arg(port_)
                                .arg(dir_.path()),
                            QStringLiteral("start")}))
            return false;
        started_ = true;
        return true;
    }

    void stop()
    {
        if (!started_)
            return;
        runAsPostgres(bin_ + QStringLiteral("pg_ctl"),
                      {QStringLiteral("-D"), dir_.path() + QStringLiteral("/data"),
                       QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
        started_ = false;
    }
};

class EngineDb {
public:
    explicit EngineDb(Engine engine) : engine_(engine)
    {
        static int serial = 0;
        name_ = QStringLiteral("rw%1").arg(++serial);
    }
    ~EngineDb()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    // Opens a fresh database with the test schema.  Empty string on success.
    QString open()
    {
        catalog_ = std::make_unique<SchemaCatalog>(SchemaCatalog::fromDdl(readFixture("schema.sql")));
        dialect_ = makeDialect(engine_, catalog_.get());
        if (engine_ == Engine::SQLite) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db.setDatabaseName(dir_.filePath(QStringLiteral("test.db")));
            if (!db.open())
                return db.lastError().text();
        } else {
            PgCluster* pg = PgCluster::instance();
            if (!pg)
                return QStringLiteral("no PostgreSQL");
            {
                QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                               name_ + QStringLiteral("a"));
                admin.setHostName(QStringLiteral("127.0.0.1"));
                admin.setPort(pg->port());
                admin.setUserName(QStringLiteral("postgres"));
                admin.setDatabaseName(QStringLiteral("postgres"));
                if (!admin.open())
                    return admin.lastError().text();
                QSqlQuery q(admin);
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
                if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(name_)))
                    return q.lastError().text();
                admin.close();
            }
            QSqlDatabase::removeDatabase(name_ + QStringLiteral("a"));
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(pg->port());
            db.setUserName(QStringLiteral("postgres"));
            db.setDatabaseName(name_);
            if (!db.open())
                return db.lastError().text();
        }
        QSqlDatabase db = QSqlDatabase::database(name_);
        QString err;
        if (!dialect_->prepareConnection(db, &err))
            return err;
        for (const SqlStatement& s : dialect_->rewriteDdl(readFixture("schema.sql"))) {
            if (s.kind != SqlStatement::Plain)
                continue;
            QSqlQuery q(db);
            if (!q.exec(s.text))
                return q.lastError().text() + QStringLiteral("\n") + s.text;
        }
        return QString();
    }

    QSqlDatabase db() const { return QSqlDatabase::database(name_); }
    SqlDialect& dialect() { return *dialect_; }
    Engine engine() const { return engine_; }

    RunResult run(const QString& tsql)
    {
        RunResult r;
        QSqlDatabase d = db();
        bool lastGuard = true;
        for (const SqlStatement& s : dialect_->rewrite(tsql)) {
            switch (s.kind) {
            case SqlStatement::Nothing:
                continue;
            case SqlStatement::Begin:
                d.transaction();
                continue;
            case SqlStatement::Commit:
                d.commit();
                continue;
            case SqlStatement::Rollback:
                d.rollback();
                continue;
            case SqlStatement::Plain:
                break;
            }
            if (!s.guard.isEmpty()) {
                QSqlQuery g(d);
                g.prepare(s.guard);
                for (const QVariant& v : s.guardParams)
                    g.addBindValue(v);
                if (!g.exec()) {
                    fail(r, g.lastError(), s.guard);
                    return r;
                }
                lastGuard = g.next() != s.guardNegated;
                if (!lastGuard)
                    continue;
            } else if (s.sharesGuard && lastGuard == s.elseBranch) {
                continue;
            }
            QSqlQuery q(d);
            q.setForwardOnly(true);
            bool ok = s.params.isEmpty() ? q.exec(s.text) : q.prepare(s.text);
            if (ok && !s.params.isEmpty()) {
                for (const QVariant& v : s.params)
                    q.addBindValue(v);
                ok = q.exec();
            }
            if (!ok) {
                fail(r, q.lastError(), s.text);
                return r;
            }
            if (s.returnsRows) {
                r.rows.clear();
                while (q.next()) {
                    QStringList row;
                    for (int c = 0; c < q.record().count(); ++c)
                        row << (q.value(c).isNull() ? QStringLiteral("NULL")
                                                    : q.value(c).toString());
                    r.rows.push_back(row);
                }
            }
        }
        return r;
    }

private:
    Engine engine_;
    QString name_;
    QTemporaryDir dir_;
    std::unique_ptr<SchemaCatalog> catalog_;
    std::unique_ptr<SqlDialect> dialect_;

    void fail(RunResult& r, const QSqlError& e, const QString& text)
    {
        r.ok = false;
        r.error = e.text() + QStringLiteral(" [") + text + QStringLiteral("]");
        r.native = dialect_->nativeCode(e);
    }
};

inline std::vector<Engine> testEngines()
{
    std::vector<Engine> e{Engine::SQLite};
    if (qEnvironmentVariableIsSet("ARTICULOS_TEST_PG"))
        e.push_back(Engine::PostgreSQL);
    return e;
}

inline std::string engineName(const testing::TestParamInfo<Engine>& i)
{
    return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace rwtest
