// The first page of a search by a text anywhere in some columns:
//
//   SELECT TOP n list FROM table [alias]
//   WHERE ... AND (a LIKE '%x%' OR b LIKE '%x%') AND ...
//   ORDER BY c1 [ASC] [, c2 ...]
//
// where a, b, c1... are columns of the table's search table (a narrow copy
// kept by triggers, see EngineRules::searchTable).  Read as it stands, the
// engine fetches every row holding the text from the wide table to sort
// them before the first n are known.  Written by the engine's firstPage(),
// the candidates (every row the contains group can match) are sorted on
// the search table, the statement runs on the first 2n of them in that
// order, and on all of them when fewer than n survive its whole
// condition.  Anything of another shape is written as usual.
//
// Rows equal on every sort column are the statement's own ties: both ways
// of answering it break them by the table's key (the item code of the item
// table), so that a page cut inside a run of equal descriptions gives the
// same rows in the same order whichever way the text is answered.
#include "data/tsqlemitter.h"

namespace tsql {

namespace {

// The first page reads at most this many rows ahead of the statement's n.
constexpr long long kMaxPage = 100000;

}  // namespace

bool Emitter::firstPage(int select, int top, int count, int afterCount, int bodyEnd, Frag& out, Frag& ties)
{
    if (!cat_ || select != head_ || t_[select].depth != 0 || tables_.size() != 1)
        return false;
    if (!kw(top, "TOP") || t_[count].kind != Kind::Number || keyed_.literalOfToken[count] >= 0)
        return false;
    bool numberOk = false;
    const long long n = text(count).toLongLong(&numberOk);
    if (!numberOk || n < 1 || n > kMaxPage)
        return false;
    const int d = t_[select].depth;
    // FROM table [AS] [alias] WHERE condition ORDER BY keys: nothing else
    int from = -1, where = -1, order = -1;
    for (int k = afterCount; k >= 0 && k < bodyEnd; k = next(k, bodyEnd)) {
        if (t_[k].depth != d)
            continue;
        if (kw(k, "FROM") && from < 0)
            from = k;
        else if (kw(k, "WHERE") && from >= 0 && where < 0)
            where = k;
        else if (kw(k, "ORDER") && where >= 0 && order < 0)
            order = k;
        else if (kw(k, "INTO") || kw(k, "GROUP") || kw(k, "HAVING") || kw(k, "UNION") || kw(k, "EXCEPT")
                 || kw(k, "INTERSECT") || kw(k, "FOR") || kw(k, "OPTION") || kw(k, "OFFSET") || kw(k, "FETCH")
                 || kw(k, "COMPUTE") || kw(k, "WINDOW"))
            return false;
        else if ((from >= 0 && where < 0) && t_[k].kind == Kind::Comma)
            return false;
    }
    if (from < 0 || where < 0 || order < 0 || !kw(next(order, bodyEnd), "BY"))
        return false;
    const int tb = next(from, where);
    if (!isName(tb))
        return false;
    const int te = chainEnd(tb, where);
    const QString tableName = name(te - 1);
    const SchemaCatalog::Table* table = cat_->table(tableName);
    if (!table || table->isView)
        return false;
    int k = next(te - 1, where);
    QString alias;
    if (kw(k, "AS"))
        k = next(k, where);
    if (isName(k)) {
        alias = name(k);
        k = next(k, where);
    }
    if (k >= 0)   // hints, a join, anything more
        return false;
    const SchemaCatalog::Table* side = cat_->table(QStringLiteral("VL_BUSQUEDA_") + table->name);
    if (!side)
        return false;
    // a column of the table (bare or qualified) that its search table holds
    auto columnAt = [&](int b, int e) -> const SchemaCatalog::Column* {
        if (!isName(b) || chainEnd(b, e) != lastSig(b, e) + 1)
            return nullptr;
        QStringList parts;
        for (int j = b; j >= 0 && j < e; j = next(j, e))
            if (isName(j))
                parts << name(j);
        if (parts.size() == 2) {
            const QString& q = parts.front();
            if (!(alias.isEmpty() ? q.compare(table->name, Qt::CaseInsensitive) == 0
                                  : q.compare(alias, Qt::CaseInsensitive) == 0))
                return nullptr;
        } else if (parts.size() != 1) {
            return nullptr;
        }
        const SchemaCatalog::Column* c = table->column(parts.back());
        return c && side->column(c->name) ? c : nullptr;
    };
    EngineRules::FirstPage fp;
    // Whether every LIKE of the group is a text the index answers; the
    // others (one or two characters, wildcards, an ESCAPE) keep the shape
    // and are answered by the scan.
    bool indexed = true;
    // col LIKE 'pattern' [ESCAPE 'c'] on a text column of the search table
    auto containsLike = [&](int b, int e) -> bool {
        int l = lastSig(b, e);
        int like = l < 0 ? -1 : prev(l, b);
        bool escaped = false;
        if (kw(like, "ESCAPE") && t_[l].kind == Kind::String) {
            escaped = true;
            l = prev(like, b);
            like = l < 0 ? -1 : prev(l, b);
        }
        if (like < 0 || !kw(like, "LIKE") || t_[l].kind != Kind::String)
            return false;
        const SchemaCatalog::Column* c = columnAt(b, like);
        const int lit = keyed_.literalOfToken[l];
        if (!c || !c->isText() || lit < 0)
            return false;
        const QString sig = likeSignature(literalValue(l));
        pins_.push_back({lit, sig});
        if (escaped || (sig != QLatin1String("t") && sig != QLatin1String("u"))) {
            indexed = false;
            return true;
        }
        fp.ascii = fp.ascii && sig == QLatin1String("t");
        fp.likeColumns << c->name;
        Frag p;
        literal(l, p);
        fp.patterns.push_back(p);
        return true;
    };
    // the condition's terms joined by AND at its top level; one of them
    // is a contains LIKE or a parenthesised OR of them
    bool found = false;
    int termBegin = next(where, order);
    for (int j = termBegin; termBegin >= 0; j = next(j, order)) {
        if (j >= 0 && t_[j].depth == d && (kw(j, "OR") || kw(j, "BETWEEN") || kw(j, "NOT")))
            return false;
        if (j >= 0 && !(t_[j].depth == d && kw(j, "AND")))
            continue;
        const int termEnd = j < 0 ? order : j;
        const int last = lastSig(termBegin, termEnd);
        if (!found && last > termBegin && t_[termBegin].kind == Kind::LParen
            && matchParen(t_, termBegin, termEnd) == last) {
            // ( x LIKE .. OR y LIKE .. )
            bool all = true;
            int likes = 0;
            int pieceBegin = next(termBegin, last);
            for (int m = pieceBegin; pieceBegin >= 0 && all; m = next(m, last)) {
                if (m >= 0 && !(t_[m].depth == d + 1 && kw(m, "OR")))
                    continue;
                all = containsLike(pieceBegin, m < 0 ? last : m);
                ++likes;
                pieceBegin = m < 0 ? -1 : next(m, last);
                if (m >= 0 && pieceBegin < 0)
                    all = false;
            }
            if (all && likes > 0)
                found = true;
            else {
                fp.likeColumns.clear();
                fp.patterns.clear();
                fp.ascii = true;
                indexed = true;
            }
        } else if (!found && last >= termBegin && containsLike(termBegin, termEnd)) {
            found = true;
        }
        if (j < 0)
            break;
        termBegin = next(j, order);
        if (termBegin < 0)
            return false;
    }
    if (!found)
        return false;
    // ORDER BY columns of the search table, ascending
    const int by = next(order, bodyEnd);
    int itemBegin = next(by, bodyEnd);
    for (int j = itemBegin; itemBegin >= 0; j = next(j, bodyEnd)) {
        if (j >= 0 && !(t_[j].depth == d && t_[j].kind == Kind::Comma))
            continue;
        const int itemEnd = j < 0 ? bodyEnd : j;
        int last = lastSig(itemBegin, itemEnd);
        if (last < 0)
            return false;
        if (kw(last, "ASC"))
            last = prev(last, itemBegin);
        const SchemaCatalog::Column* c = last < itemBegin ? nullptr : columnAt(itemBegin, last + 1);
        if (!c)
            return false;
        fp.orderColumns << c->name;
        if (j < 0)
            break;
        itemBegin = next(j, bodyEnd);
        if (itemBegin < 0)
            return false;
    }
    if (fp.orderColumns.isEmpty())
        return false;
    // the key's columns the sort does not name break its ties, on both
    // ways of answering; a key the search table does not hold cannot
    for (const QString& k : table->primaryKey) {
        const SchemaCatalog::Column* c = table->column(k);
        if (!c || !side->column(c->name)) {
            fp.tieColumns.clear();
            break;
        }
        if (!fp.orderColumns.contains(c->name, Qt::CaseInsensitive))
            fp.tieColumns << c->name;
    }
    fp.qualifier = alias.isEmpty() ? table->name : alias;
    // (with the NULL order of the other keys, which the key's own column
    // never needs but an index read in the statement's order does)
    for (const QString& c : fp.tieColumns) {
        ties << ", " << rules_.quotedName(fp.qualifier) << "." << rules_.quotedName(c);
        if (!rules_.sortsNullsFirst())
            ties << " NULLS FIRST";
    }
    if (!indexed)
        return false;
    fp.table = table->name;
    fp.count = n;
    Frag list;
    int listEnd = -1;
    if (aliasedList(afterCount, from, list, listEnd))
        list << expr(listEnd, from);
    else
        list = expr(afterCount, from);
    fp.select << text(select) << list;
    fp.from = expr(from, where);
    // the condition as the scan reads it: the candidates come from the
    // search table
    plainContains_ = true;
    fp.condition = expr(next(where, order), order);
    plainContains_ = false;
    fp.order = expr(order, bodyEnd);
    return rules_.firstPage(out, fp, cat_);
}

}  // namespace tsql

namespace tsql {

// The candidates sorted by the statement's sort columns (their NULLs
// first, as the statement sorts them), then by the key's columns that
// break its ties, then by their key:
//   vl_pag_c  the candidates (the search table's rows the group can match)
//   vl_pag_r  the first 2n of them in that order
//   vl_pag_n  how many of those the whole condition keeps
// When at least n are kept, no row outside vl_pag_r can come before the
// n-th: every row the condition keeps is a candidate, and a candidate
// outside vl_pag_r sorts after each row inside it.  The statement then
// runs on vl_pag_r; otherwise on every candidate, as the plain index path
// does; its own order gets the same tie columns.  Where vl_pag_c holds only
// the candidates that can reach the first 2n (every other one sorts after
// each of them), "every candidate" is the engine's everyKey.
Frag EngineRules::firstPageText(const FirstPage& fp, const Frag& candidates,
                                const std::function<void(Frag&, const Frag&)>& keyIn, const Frag& before,
                                const Frag& everyKey) const
{
    QStringList cols;
    for (const QString& c : fp.orderColumns)
        cols << quotedName(c) + QStringLiteral(" NULLS FIRST");
    QString ties;
    for (const QString& c : fp.tieColumns) {
        cols << quotedName(c);
        ties += QStringLiteral(", ") + quotedName(fp.qualifier) + u'.' + quotedName(c);
    }
    const QString n = QString::number(fp.count);
    Frag out;
    out << "WITH " << before << "vl_pag_c AS MATERIALIZED (" << candidates << "), "
        << "vl_pag_r AS MATERIALIZED (SELECT vl_clave FROM vl_pag_c ORDER BY " << cols.join(QStringLiteral(", "))
        << ", vl_clave LIMIT " << QString::number(2 * fp.count) << "), ";
    Frag restricted, chosen;
    restricted << "SELECT vl_clave FROM vl_pag_r";
    chosen << "SELECT vl_clave FROM vl_pag_r WHERE (SELECT vl_n FROM vl_pag_n) >= " << n
           << " UNION ALL SELECT vl_clave FROM ";
    if (everyKey.text.isEmpty())
        chosen << "vl_pag_c";
    else
        chosen << "(" << everyKey << ")";
    chosen << " WHERE (SELECT vl_n FROM vl_pag_n) < " << n;
    out << "vl_pag_n AS MATERIALIZED (SELECT COUNT(*) AS vl_n " << fp.from << " WHERE (" << fp.condition << ") AND ";
    keyIn(out, restricted);
    out << ") " << fp.select << " " << fp.from << " WHERE (" << fp.condition << ") AND ";
    keyIn(out, chosen);
    out << " " << fp.order << ties << " LIMIT " << n;
    return out;
}

}  // namespace tsql
