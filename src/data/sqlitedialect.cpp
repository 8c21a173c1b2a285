// The SQLite dialect: the connection's set-up and its error codes; T-SQL
// is written for SQLite by sqliterules.cpp, and the collations and
// functions that give a SQLite connection SQL Server's text semantics are
// in sqlitefunciones.cpp.
//
// Storage choices (the DDL rewrite applies them):
// - char(n)/varchar(n)/text: CHAR(n)/VARCHAR(n)/TEXT COLLATE VLNOCASE (text
//   affinity; case ignored, trailing
//   blanks ignored), with CHECK(length(rtrim(col)) <= n) named vllen_<col>
//   so that an over-long value fails as SQL Server's truncation error;
//   char(n) values are padded to n by AFTER INSERT/UPDATE triggers
//   ("<table>__vlfix_i/_u"), so they read back as SQL Server returns them.
// - datetime: "DATETIME TEXT" COLLATE VLFECHA, stored as local time text
//   "yyyy-MM-dd HH:mm:ss.zzz" (the triggers bring ISO forms to it); the
//   collation compares the forms "2024-03-05", "2024-03-05T10:00:00" and the
//   stored one as the instants they name.  GETDATE() gives the same text.
// - money: NUMERIC(19,4) (numeric affinity, held as a double): exact to four
//   decimals once the reader rounds to four decimals.
// - bit: INTEGER 0/1.  int identity: INTEGER PRIMARY KEY AUTOINCREMENT when
//   it is (or can be) the key, else an INTEGER filled from the rowid.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <sqlite3.h>

#include "data/sqldialect.h"
#include "data/sqlitefunciones.h"
#include "data/tsqlengine.h"
#include "data/tsqlrewriter.h"

namespace {

class SqliteDialect : public tsql::CachedDialect {
public:
    using CachedDialect::CachedDialect;
    Engine engine() const override { return Engine::SQLite; }

    bool prepareConnection(QSqlDatabase& db, QString* error) const override
    {
        const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
        if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) {
            if (error)
                *error = QStringLiteral("La conexión no es de SQLite.");
            return false;
        }
        sqlite3* h = *static_cast<sqlite3* const*>(v.constData());
        if (!h) {
            if (error)
                *error = QStringLiteral("La base de datos SQLite no está abierta.");
            return false;
        }
        // A name in double quotes is a column, as on the server: a missing
        // one is an error, never the text of its own name.
        sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        const int rc = tsql::registraFuncionesSqlite(h);
        if (rc != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        QSqlQuery q(db);
        // Look-ups on a large catalogue read pages straight from the mapped
        // file (up to the library's limit: a 1,000,000-item catalogue is
        // past 1 GB, and what was added last lies at its end) and keep the
        // hot ones in a bigger cache.
        for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL",
                                   "PRAGMA synchronous = NORMAL", "PRAGMA mmap_size = 2147418112",
                                   "PRAGMA cache_size = -32768"}) {
            if (!q.exec(QString::fromLatin1(pragma))) {
                if (error)
                    *error = q.lastError().text();
                return false;
            }
        }
        return true;
    }

    // A new mapping of the file faults in every page a statement touches
    // the first time (a trigram search reading some thousand scattered
    // rows: several times the same read through the connection's own
    // cache); a connection that lives for one window seldom reads a page
    // twice, so it reads through its cache and maps nothing.
    bool shortLivedLookups(QSqlDatabase& db, QString* error) const override
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA mmap_size = 0")))
            return true;
        if (error)
            *error = q.lastError().text();
        return false;
    }

    int nativeCode(const QSqlError& e) const override
    {
        const QString msg = e.databaseText();
        const int code = e.nativeErrorCode().toInt();
        auto has = [&](const char* s) { return msg.contains(QLatin1String(s), Qt::CaseInsensitive); };
        if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE
            || has("UNIQUE constraint failed"))
            return 2627;
        if (code == SQLITE_CONSTRAINT_NOTNULL || has("NOT NULL constraint failed"))
            return 515;
        if (code == SQLITE_CONSTRAINT_FOREIGNKEY || has("FOREIGN KEY constraint failed"))
            return 547;
        if (has("CHECK constraint failed: vllen_"))
            return 8152;
        if (code == SQLITE_CONSTRAINT_CHECK || has("CHECK constraint failed"))
            return 547;
        if (has("Conversion failed"))
            return 241;
        if (has("no such table") || has("no such view"))
            return 208;
        if (has("no such column"))
            return 207;
        if (has("syntax error") || has("incomplete input") || has("unrecognized token"))
            return 102;
        // another connection held the file past the busy wait (a point
        // of sale's own till): SQL Server's lock time-out
        if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED || has("database is locked")
            || has("database table is locked"))
            return 1222;
        if ((code & 0xFF) == SQLITE_CANTOPEN || (code & 0xFF) == SQLITE_IOERR
            || (code & 0xFF) == SQLITE_NOTADB)
            return 11;
        return code;
    }
};

}  // namespace

namespace tsql {
std::unique_ptr<SqlDialect> makeSqliteDialect(const SchemaCatalog* catalog)
{
    return std::make_unique<SqliteDialect>(catalog);
}
}  // namespace tsql
