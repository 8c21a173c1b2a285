// The statement runner: a script rewritten for the engine and run statement by statement, guards and savepoints included.
#include <QSqlError>
#include <QSqlQuery>

#include "data/ado.h"
#include "data/ado_interno.h"
#include "data/schemacatalog.h"
#include "data/sqltokenizer.h"

using adointerno::textoTruncado;

namespace {

bool esEscritura(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* k : {"INSERT", "UPDATE", "DELETE", "REPLACE", "CREATE", "DROP", "ALTER", "MERGE", "TRUNCATE"})
        if (t.startsWith(QLatin1String(k), Qt::CaseInsensitive)
            && (t.size() == qsizetype(qstrlen(k)) || !t[qstrlen(k)].isLetterOrNumber()))
            return true;
    return false;
}
}  // namespace

bool adointerno::esDml(const QString& text)
{
    for (const char* k : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"})
        if (text.startsWith(QLatin1String(k), Qt::CaseInsensitive))
            return true;
    return false;
}

bool AdoConnection::runOne(const SqlStatement& st, long* affected, AdoRecordset* rs)
{
    refuseNul(st);
    // A statement that may change the schema (DDL, PRAGMA...) makes every
    // kept statement and field list stale: they go before it runs.
    const bool isDml = adointerno::esDml(st.text);
    if (!isDml)
        dropPrepared();
    if (!isDml)
        catalogStale_ = true;
    // On an engine where a failed statement spoils the open transaction,
    // the statement runs under a savepoint of its own, its guard included:
    // a guard that fails leaves the transaction as usable as a failed
    // statement does, so the caller may go on past it.
    const bool savepoint = !directo_ && dialect_->savepointPerStatement() && txDepth_ > 0;
    if (savepoint) {
        QSqlQuery sp(db_);
        if (!sp.exec(QStringLiteral("SAVEPOINT vl_stmt")))
            raise(sp.lastError(), QStringLiteral("SAVEPOINT"));
    }
    if (!st.guard.isEmpty()) {
        // (a guard the server engine may refuse to prepare is asked with
        // its literals written in)
        const QString guardEnLinea = st.inlineGuard();
        const bool enLinea = !guardEnLinea.isEmpty();
        const QString& guard = enLinea ? guardEnLinea : st.guard;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        bool ok = q.prepare(guard);
        if (ok) {
            if (!enLinea)
                bindParams(q, st.guardParams, st.guardNamedParams);
            ok = q.exec();
        }
        if (!ok) {
            const QSqlError e = q.lastError();
            q.finish();
            endSavepoint(savepoint, &e);
            raise(e, guard);
        }
        const bool exists = q.next();
        q.finish();
        if (exists == st.guardNegated) {
            endSavepoint(savepoint, nullptr);
            return false;
        }
    }
    if (directo_)
        return directo_->run(st, affected, rs);
    QString enLinea;   // the text with its literals written in, when run so
    if (st.hasInlineText()) {
        if (runKept(st, affected, rs, savepoint))
            return true;
        enLinea = st.inlineText();
    }
    const QString& texto = enLinea.isEmpty() ? st.text : enLinea;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // numeric values as the server's decimal text: money reaches the
    // recordset's amounts without a binary fraction on the way
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = true;
    if (!enLinea.isEmpty() || st.params.isEmpty()) {
        ok = q.exec(texto);
    } else {
        ok = q.prepare(st.text);
        if (ok) {
            QVariantList valores = st.params;
            // bit columns are integers on the server engines
            for (QVariant& v : valores)
                if (v.typeId() == QMetaType::Bool)
                    v = QVariant(v.toBool() ? 1 : 0);
            bindParams(q, valores, st.namedParams);
            ok = q.exec();
        }
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        q.finish();
        endSavepoint(savepoint, &e);
        raise(e, texto);
    }
    if (q.isSelect()) {
        // The rows are read before the savepoint ends: a forward-only
        // result still pending on the server is lost by the next command.
        if (rs)
            rs->loadFrom(q, this, texto, st.moneyColumns, st.hasInlineText() ? st.text : st.shape);
        q.finish();
        endSavepoint(savepoint, nullptr);
        return true;
    }
    endSavepoint(savepoint, nullptr);
    if (affected) {
        const int n = q.numRowsAffected();
        *affected += n > 0 ? n : 0;
    }
    if (st.text.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        leeIdentidad(&q);
    return true;
}

void AdoConnection::endSavepoint(bool savepoint, const QSqlError* error)
{
    if (!savepoint || (error && dialect_ && dialect_->lostConnection(*error)))
        return;
    QSqlQuery sp(db_);
    sp.exec(error ? QStringLiteral("ROLLBACK TO SAVEPOINT vl_stmt") : QStringLiteral("RELEASE SAVEPOINT vl_stmt"));
}

void AdoConnection::leeIdentidad(QSqlQuery* q)
{
    QVariant id;
    if (spec_.engine == Engine::PostgreSQL || !q) {
        // Qt's lastInsertId() runs lastval(), whose error (no sequence
        // used yet in the session) would abort the open transaction.
        QSqlQuery iq(db_);
        if (iq.exec(QStringLiteral("SELECT tsql_lastval()")) && iq.next())
            id = iq.value(0);
        if (id.isNull())
            id = QVariant();
    } else {
        id = q->lastInsertId();
    }
    if (id.isValid())
        lastIdentity_ = id;
}

void AdoConnection::raiseText(const QString& texto)
{
    // SQL Server reports a RAISERROR of the script as its error 50000.
    errors_.push_back(AdoError{QStringLiteral("42000"), AdoErr::CommandText, texto, 50000, QStringLiteral("Articulos")});
    throw AdoException(AdoErr::CommandText, texto);
}

void AdoConnection::runStatements(const std::vector<SqlStatement>& stmts, long* affected, AdoRecordset* rs)
{
    int work = 0;
    bool explicitTx = false;
    for (const auto& s : stmts) {
        if (s.kind == SqlStatement::Plain)
            ++work;
        else if (s.kind == SqlStatement::Begin)
            explicitTx = true;
    }
    // A script of several statements that opens no transaction of its own
    // runs as one unit: it applies whole or not at all.
    if (readOpen_)
        for (const auto& s : stmts)
            if (s.kind == SqlStatement::Begin || (s.kind == SqlStatement::Plain && esEscritura(s.text))) {
                refuseWriteInRead(s.kind == SqlStatement::Begin ? QStringLiteral("BEGIN TRANSACTION") : s.text);
                break;
            }
    const bool implicitTx = txDepth_ == 0 && !readOpen_ && work > 1 && !explicitTx;
    long ultimas = -1;   // rows the last statement run changed (@@ROWCOUNT)
    if (implicitTx)
        beginInner();
    try {
        for (const auto& s : stmts) {
            switch (s.kind) {
            case SqlStatement::Nothing:
                break;
            case SqlStatement::Begin:
                beginInner();
                break;
            case SqlStatement::Commit:
                if (txDepth_ == 0) {
                    errors_.push_back(AdoError{QStringLiteral("25000"), AdoErr::CommandText,
                        QStringLiteral("La solicitud COMMIT TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."),
                        3902, {}});
                    throw AdoException(AdoErr::CommandText, errors_.back().description);
                }
                endInner(true);
                break;
            case SqlStatement::Rollback:
                if (txDepth_ == 0) {
                    errors_.push_back(AdoError{QStringLiteral("25000"), AdoErr::CommandText,
                        QStringLiteral("La solicitud ROLLBACK TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."),
                        3903, {}});
                    throw AdoException(AdoErr::CommandText, errors_.back().description);
                }
                endInner(false);
                break;
            case SqlStatement::Plain: {
                const long antes = affected ? *affected : 0;
                runOne(s, affected, rs);
                ultimas = affected ? *affected - antes : 0;
                break;
            }
            case SqlStatement::Raise:
            case SqlStatement::RaiseIfNoRows:
                if (s.kind == SqlStatement::Raise || ultimas == 0)
                    raiseText(s.params.isEmpty() ? sqltok::stringValue(s.text) : s.params.front().toString());
                break;
            }
        }
    } catch (...) {
        if (implicitTx && txDepth_ > 0)
            endInner(false);
        throw;
    }
    if (implicitTx)
        endInner(true);
}

void AdoConnection::Execute(const QString& tsql, long* recordsAffected, AdoRecordset* rs)
{
    ensureOpen();
    errors_.clear();
    if (recordsAffected)
        *recordsAffected = 0;
    if (catalogStale_)
        refreshCatalog();
    const auto stmts = dialect_->rewrite(tsql);
    long count = 0;
    try {
        runStatements(stmts, &count, rs);
    } catch (const AdoException& e) {
        // a value longer than its column: the message names the column
        if (errors_.empty() || errors_.back().nativeError != 8152)
            throw;
        AdoError& err = errors_.back();
        err.description = textoTruncado(tsql, catalog_ ? *catalog_ : SchemaCatalog::builtin(), err.description);
        throw AdoException(e.number(), err.description);
    }
    if (recordsAffected)
        *recordsAffected = count;
}
