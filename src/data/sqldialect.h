#pragma once
// T-SQL is the program's dialect.  One dialect object per engine turns a
// T-SQL text (a statement or a whole script) into the statements that the
// engine runs, one by one, in order.  The caller's text is never changed.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QSqlDatabase;
class QSqlError;
struct AdoError;
class SchemaCatalog;

enum class Engine { None, SQLite, PostgreSQL, SqlServer };

struct SqlStatement {
    enum Kind {
        Plain,      // run `text` with `params`
        Begin,      // BEGIN TRAN[SACTION]
        Commit,     // COMMIT [TRAN[SACTION]]
        Rollback,   // ROLLBACK [TRAN[SACTION]]
        Nothing,    // SET NOCOUNT and the like: nothing to run
        // RAISERROR('text', ...): the script fails there with that text
        // (the first of `params`, or the literal `text`).
        Raise,
        // IF @@ROWCOUNT = 0 RAISERROR('text', ...): the same, only when the
        // statement before it changed no row.
        RaiseIfNoRows,
    };
    Kind kind = Plain;
    QString text;
    QVariantList params;      // bound positionally to the "?" marks of text
    // A value the text uses in several places is bound once: the text then
    // names its parameters :p1, :p2... in the order of `params` (see
    // bindParams); likewise for the guard.
    bool namedParams = false;
    bool guardNamedParams = false;
    // IF [NOT] EXISTS (query) statement: when `guard` is not empty the
    // statement runs only when the guard query returns a row (no row when
    // guardNegated).  The guard query takes `guardParams`.
    QString guard;
    QVariantList guardParams;
    bool guardNegated = false;
    // IF ... BEGIN s1 s2 END [ELSE ...]: the statements after the first of
    // a block do not evaluate a guard of their own; they run when the last
    // guard evaluated held (`sharesGuard`), or did not hold (`elseBranch`,
    // the ELSE part, whose first statement also has sharesGuard set).
    bool sharesGuard = false;
    bool elseBranch = false;
    bool returnsRows = false;  // a SELECT (or a procedure returning rows)
    // The result columns that hold money computed by the statement (a sum,
    // money times a quantity...), which no table column names: from 0, or,
    // after a "*" in the list, from the end (-1 the last).
    std::vector<int> moneyColumns;
    // Where the engine may refuse a parameter it cannot type (PostgreSQL):
    // the text and the guard with their literals written in, run instead
    // when it does; made when asked for.  Empty when there is no literal.
    std::function<QString()> inlineTextOf;
    std::function<QString()> inlineGuardOf;
    bool hasInlineText() const { return bool(inlineTextOf); }
    QString inlineText() const { return inlineTextOf ? inlineTextOf() : QString(); }
    QString inlineGuard() const { return inlineGuardOf ? inlineGuardOf() : QString(); }
    // Where literals are written into the text, the text with
    // their places marked instead: one key for every value of a statement,
    // under which its result's field list is kept. Empty where the text
    // itself is that key (literals bound as parameters).
    QString shape;
};

class QSqlQuery;

// Binds a prepared statement's values: positionally, or by their names
// :p1, :p2... when `named` (QtSql numbers each place on its own, so a
// value used twice must be bound by name).
void bindParams(QSqlQuery& q, const QVariantList& params, bool named);

class SqlDialect {
public:
    virtual ~SqlDialect() = default;
    virtual Engine engine() const = 0;

    // T-SQL in, engine statements out.  Never throws: a text the rewriter
    // does not understand passes through unchanged, and the engine reports it.
    virtual std::vector<SqlStatement> rewrite(const QString& tsql) const = 0;

    // Called once on every new connection of this engine: functions,
    // collations and settings that make it behave as SQL Server does.
    virtual bool prepareConnection(QSqlDatabase& db, QString* error) const = 0;

    // The connection serves a window's scattered look-ups for as long as
    // the window is open (see AdoConnection::paraLecturasSueltas).
    virtual bool shortLivedLookups(QSqlDatabase&, QString*) const { return true; }

    // The schema script of db/ (SQL Server DDL) made ready for this engine.
    virtual std::vector<SqlStatement> rewriteDdl(const QString& ddl) const {
        return rewrite(ddl);
    }

    // Engine error -> the SQL Server native code the program tests
    // (2627 duplicate key, 515 NOT NULL, 547 foreign key, 8152 truncation,
    // 102 syntax, 208 unknown object, 207 unknown column, 11 network).
    virtual int nativeCode(const QSqlError& e) const = 0;

    // Whether the engine's error means that the link to the server is gone.
    virtual bool lostConnection(const QSqlError&) const { return false; }

    // Whether a failing statement inside a transaction must be fenced by a
    // savepoint so that the transaction goes on (PostgreSQL aborts it).
    virtual bool savepointPerStatement() const { return false; }

    // The connection's columns changed (DDL ran): rewrites that depended
    // on column types are made again.
    virtual void schemaChanged() const {}

    // Whether a window of rows is best asked as ORDER BY ... OFFSET s ROWS
    // FETCH NEXT n ROWS ONLY (the embedded and the tested server engine:
    // one pass over the order) rather than with TOP n ... NOT IN (TOP s).
    virtual bool pagesWithOffsetFetch() const
    {
        return engine() == Engine::SQLite || engine() == Engine::PostgreSQL;
    }
};

// Datetime values as the SQLite engine stores them and GETDATE() returns
// them: local time, "yyyy-MM-dd HH:mm:ss.zzz".  Reading accepts that form,
// ISO forms ("2024-03-05", "2024-03-05T10:00:00[.zzz]", "20240305") and,
// with a SQL Server style number (103 dd/mm/yyyy, 101 mm/dd/yyyy, 112,
// 120, 121...), that style; style 0 reads d/m/y for slashed dates.
QString sqlDateTimeText(const QDateTime& dt);
QDateTime sqlDateTimeFromText(QStringView text, int style = 0);

// The dialect for an engine; the catalogue tells column types where the
// meaning of an operator depends on them (may be null).
std::unique_ptr<SqlDialect> makeDialect(Engine engine,
                                        const SchemaCatalog* catalog = nullptr);
