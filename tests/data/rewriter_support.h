#pragma once
// A database of one engine for the rewriter tests: a copy of the program's
// own database (its schema and demo slice) with the scratch tables of these
// tests beside it, and a small statement runner that follows the
// SqlStatement contract (guards, shared guards, transactions).
// PostgreSQL databases come from the test binary's shared server
// (testsupport::PgServer).

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

#include "data/connstring.h"
#include "data/schemacatalog.h"
#include "data/sqldialect.h"
#include "pgserver.h"
#include "plantilla.h"

namespace rwtest {

// The scratch tables of the rewriter tests, in SQL Server's DDL as the suite
// writes it: a short padded key, money, a bit with a default, a date with
// GETDATE(), identities as key and as plain column, an index and a view.
inline QString tablasPrueba()
{
    return QString::fromUtf8(
        "CREATE TABLE [dbo].[TMP_ARTICULOS] (\n"
        "    [CODIGO] [char] (10) NOT NULL,\n"
        "    [DESCRIPCION] [varchar] (40) NULL,\n"
        "    [PRECIO] [money] NULL,\n"
        "    [STOCK] [int] NULL,\n"
        "    [ACTIVO] [bit] NOT NULL CONSTRAINT [DF_TMP_ARTICULOS_ACTIVO] DEFAULT (1),\n"
        "    [ALTA] [datetime] NULL DEFAULT (getdate()),\n"
        "    [RUBRO] [char] (4) NULL,\n"
        "    CONSTRAINT [PK_TMP_ARTICULOS] PRIMARY KEY CLUSTERED ([CODIGO] ASC)\n"
        ") ON [PRIMARY]\n"
        "GO\n"
        "CREATE TABLE TMP_LOG (\n"
        "    Id int IDENTITY(1,1) NOT NULL PRIMARY KEY,\n"
        "    Texto varchar(100) NULL,\n"
        "    Fecha datetime NULL\n"
        ")\n"
        "GO\n"
        "CREATE TABLE TMP_RUBROS (\n"
        "    RUBRO char(4) NOT NULL,\n"
        "    NOMBRE varchar(30) NULL,\n"
        "    ORDEN int IDENTITY(1,1) NOT NULL,\n"
        "    CONSTRAINT PK_TMP_RUBROS PRIMARY KEY (RUBRO)\n"
        ")\n"
        "GO\n"
        "CREATE NONCLUSTERED INDEX IX_TMP_ARTICULOS_DESCRIPCION ON dbo.TMP_ARTICULOS (DESCRIPCION)\n"
        "GO\n"
        "CREATE VIEW TMP_ACTIVOS AS SELECT CODIGO, DESCRIPCION FROM TMP_ARTICULOS WITH (NOLOCK) WHERE ACTIVO = 1\n"
        "GO\n");
}

// The catalogue of such a database: the program's schema and the scratch tables.
inline QString esquemaCompleto() { return SchemaCatalog::builtinDdl() + QStringLiteral("\nGO\n") + tablasPrueba(); }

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

    // Opens a fresh copy of the program's database with the scratch tables.
    // Empty string on success.
    QString open()
    {
        catalog_ = std::make_unique<SchemaCatalog>(SchemaCatalog::fromDdl(esquemaCompleto()));
        dialect_ = makeDialect(engine_, catalog_.get());
        QString err;
        const testsupport::BaseCopiada copia = testsupport::basePlantilla(engine_, name_, &err);
        if (copia.nombre.isEmpty())
            return err;
        if (engine_ == Engine::SQLite) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db.setDatabaseName(ConnString::sqliteFileFor(copia.nombre));
            if (!db.open())
                return db.lastError().text();
        } else {
            QSqlDatabase db = testsupport::openPg(copia.nombre, name_);
            if (!db.isOpen())
                return db.lastError().text();
        }
        QSqlDatabase db = QSqlDatabase::database(name_);
        if (!dialect_->prepareConnection(db, &err))
            return err;
        for (const SqlStatement& s : dialect_->rewriteDdl(tablasPrueba())) {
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
        bool enTx = false;
        for (const SqlStatement& s : dialect_->rewrite(tsql)) {
            switch (s.kind) {
            case SqlStatement::Nothing:
                continue;
            case SqlStatement::Begin:
                d.transaction();
                enTx = true;
                continue;
            case SqlStatement::Commit:
                d.commit();
                enTx = false;
                continue;
            case SqlStatement::Rollback:
                d.rollback();
                enTx = false;
                continue;
            case SqlStatement::Plain:
                break;
            }
            if (!s.guard.isEmpty()) {
                QSqlQuery g(d);
                if (!s.inlineGuard().isEmpty()) {
                    g.prepare(s.inlineGuard());
                } else {
                    g.prepare(s.guard);
                    bindParams(g, s.guardParams, s.guardNamedParams);
                }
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
            // As the program does: the literals bound, and where the server
            // refuses them, written in (inside a transaction, after going
            // back to a savepoint).
            const bool enLinea = s.hasInlineText();
            if (enLinea && enTx)
                QSqlQuery(d).exec(QStringLiteral("SAVEPOINT rw"));
            bool ok = s.params.isEmpty() ? q.exec(s.text) : q.prepare(s.text);
            if (ok && !s.params.isEmpty()) {
                bindParams(q, s.params, s.namedParams);
                ok = q.exec();
            }
            if (!ok && enLinea) {
                if (enTx)
                    QSqlQuery(d).exec(QStringLiteral("ROLLBACK TO SAVEPOINT rw"));
                q = QSqlQuery(d);
                q.setForwardOnly(true);
                ok = q.exec(s.inlineText());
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
