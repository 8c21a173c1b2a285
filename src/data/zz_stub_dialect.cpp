// Temporary pass-through dialect until the rewriter lands.
#include <QFile>
#include <QSqlError>
#include "data/schemacatalog.h"
#include "data/sqldialect.h"
namespace {
// Each text comes back as exactly one statement with its text unchanged; only the kind and the
// returns-rows flag are worked out, from how the text begins.
class PassThrough : public SqlDialect {
public:
    explicit PassThrough(Engine e) : e_(e) {}
    Engine engine() const override { return e_; }
    std::vector<SqlStatement> rewrite(const QString& t) const override {
        SqlStatement s; s.text = t; QString u = t.trimmed().toUpper();
        // The prefixes are tested on the trimmed upper-case copy, so "  begin transaction" counts
        // as Begin while the statement keeps its blanks and case. A text that matches none keeps
        // the kind SqlStatement starts with.
        if (u.startsWith("BEGIN TRAN")) s.kind = SqlStatement::Begin;
        else if (u.startsWith("COMMIT")) s.kind = SqlStatement::Commit;
        else if (u.startsWith("ROLLBACK")) s.kind = SqlStatement::Rollback;
        s.returnsRows = u.startsWith("SELECT");
        return {s};
    }
    bool prepareConnection(QSqlDatabase&, QString*) const override { return true; }
    int nativeCode(const QSqlError& e) const override {
        const QString t = e.text();
        // The first match wins and case matters; an error text that matches none falls to the
        // driver's own code, which reads as 0 when it is not a number.
        if (t.contains("UNIQUE") || t.contains("PRIMARY")) return 2627;
        if (t.contains("NOT NULL")) return 515;
        if (t.contains("syntax")) return 102;
        return e.nativeErrorCode().toInt();
    }
    Engine e_;
};
}
std::unique_ptr<SqlDialect> makeDialect(Engine e, const SchemaCatalog*) { return std::make_unique<PassThrough>(e); }
SchemaCatalog SchemaCatalog::fromDdl(const QString&) { return {}; }
const SchemaCatalog& SchemaCatalog::builtin() { static SchemaCatalog c; return c; }
QString SchemaCatalog::builtinDdl() { return {}; }
const SchemaCatalog::Table* SchemaCatalog::table(const QString&) const { return nullptr; }
const SchemaCatalog::Column* SchemaCatalog::column(const QString&, const QString&) const { return nullptr; }
