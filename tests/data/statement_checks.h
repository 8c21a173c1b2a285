#pragma once
// What every text must satisfy on the statement path, whatever it holds:
// the tokens tile it, the statement ranges are sound, the rewrite comes
// back (no crash, no hang), carries no name the text did not have, and a
// rewrite served from the cache equals a fresh one.  Shared by the
// rewriter's table of malformed statements and the fuzz target.

#include <QString>

#include "data/schemacatalog.h"
#include "data/sqldialect.h"
#include "data/sqltokenizer.h"
#include "data/tsqlrewriter.h"

namespace revision {

// The first fault found, or an empty text.  `sqlite` and `postgres` are
// long-lived dialects (their caches filled by earlier texts).
// The schema with the items' trigram index and search table, as a database
// the program made or upgraded has them: the trigram and first-page
// rewrites are taken only where the catalogue shows those tables.
inline const SchemaCatalog& catalogoConIndice()
{
    static const SchemaCatalog c = SchemaCatalog::fromDdl(
        SchemaCatalog::builtinDdl()
        + QStringLiteral("\nCREATE TABLE VL_TRIGRAMAS_V_TARMENO (DESCRIPCION varchar(100) NULL, "
                         "IDARTICULO char(25) NOT NULL)\n"
                         "CREATE TABLE VL_BUSQUEDA_V_TARMENO (IDARTICULO char(25) NOT NULL, "
                         "DESCRIPCION varchar(100) NULL)\n"));
    return c;
}

inline QString revisa(const QString& src, SqlDialect& sqlite, SqlDialect& postgres,
                      const SchemaCatalog& catalogo = SchemaCatalog::builtin())
{
    using namespace sqltok;
    const Tokens toks = tokenize(src);
    qsizetype at = 0;
    for (const Token& t : toks) {
        if (t.pos != at || t.len <= 0 || t.end() > src.size())
            return QStringLiteral("tokens do not tile the text");
        at = t.end();
    }
    if (at != src.size())
        return QStringLiteral("tokens stop before the end of the text");

    int prev = 0;
    for (const Range& r : splitStatements(src, toks, 0, int(toks.size()))) {
        if (r.begin < prev || r.begin >= r.end || r.end > int(toks.size()))
            return QStringLiteral("statement ranges out of order or out of bounds");
        if (!toks[size_t(r.begin)].significant() || !toks[size_t(r.end - 1)].significant())
            return QStringLiteral("a statement range starts or ends on a blank");
        prev = r.end;
    }
    (void)splitScript(src);

    auto iguales = [](const std::vector<SqlStatement>& a, const std::vector<SqlStatement>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const SqlStatement& x = a[i];
            const SqlStatement& y = b[i];
            if (x.kind != y.kind || x.text != y.text || x.params != y.params || x.guard != y.guard
                || x.guardParams != y.guardParams || x.guardNegated != y.guardNegated
                || x.sharesGuard != y.sharesGuard || x.elseBranch != y.elseBranch
                || x.returnsRows != y.returnsRows || x.namedParams != y.namedParams
                || x.guardNamedParams != y.guardNamedParams)
                return false;
        }
        return true;
    };
    // (a text with a quoted name of its own, even an empty or unclosed
    // one, may give one back)
    const bool sinComillas = !src.contains(u'"') && !src.contains(u'[');
    for (Engine motor : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString nombre = motor == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
        const tsql::Keyed keyed = tsql::keyText(src, toks);
        const tsql::Rewritten fresco = tsql::rewrite(motor, &catalogo, src, toks, keyed);
        const auto esperado = tsql::instantiate(motor, fresco.statements, keyed.literals);
        if (sinComillas)
            for (const SqlStatement& s : esperado)
                if (s.text.contains(u"\"\"") || s.guard.contains(u"\"\""))
                    return nombre + QStringLiteral(": an empty quoted name appeared: ") + s.text;
        const auto obtenido = (motor == Engine::SQLite ? sqlite : postgres).rewrite(src);
        if (!iguales(esperado, obtenido))
            return nombre + QStringLiteral(": the cached rewrite differs from a fresh one");
    }
    return QString();
}

}  // namespace revision
