#pragma once
// A database of one engine for the rewriter tests: the test schema created
// through the dialect's DDL rewrite, and a small statement runner that
// follows the SqlStatement contract (guards, shared guards, transactions).
// PostgreSQL databases come from the test binary's shared server
// (testsupport::PgServer).

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "data/schemacatalog.h"
#include "data/sqldialect.h"
#include "pgserver.h"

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
            testsupport::PgServer* pg = testsupport::PgServer::instance();
            if (!pg)
                return QStringLiteral("no PostgreSQL: ") + testsupport::PgServer::lastError();
            const QString base = pg->createDatabase(QStringLiteral("rw"));
            if (base.isEmpty())
                return testsupport::PgServer::lastError();
            QSqlDatabase db = testsupport::openPg(base, name_);
            if (!db.isOpen())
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

inline std::vector<Engine> testEngines() { return {Engine::SQLite, Engine::PostgreSQL}; }

inline std::string engineName(const testing::TestParamInfo<Engine>& i)
{
    return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace rwtest
