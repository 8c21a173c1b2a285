// Texts: LIKE (prefix ranges, trigram look-ups, PostgreSQL's operator), trimmed equality, texts compared as SQL Server does.
#include "data/tsqlemitter.h"

namespace tsql {

// LTRIM(RTRIM(col)) = 'v' (also RTRIM(LTRIM(col)) and LTRIM(col)) on a
// short char(n)/varchar(n) column: the function hides the column from
// its index.  A value it matches is 'v' behind at most n - len(v)
// blanks (the column holds at most n characters; its collation ignores
// case and trailing blanks), so the comparison gets those forms in
// front, as the engine writes them: the same rows, found through the
// index.
int Emitter::trimEquality(int i, int e, Frag& out)
{
    const bool outerL = kw(i, "LTRIM");
    if (!cat_ || i == trimDone_ || !(outerL || kw(i, "RTRIM")))
        return -1;
    const int p = prev(i, 0);
    if (p < 0 || !(t_[p].kind == Kind::LParen || kw(p, "WHERE") || kw(p, "AND") || kw(p, "OR")
                   || kw(p, "ON") || kw(p, "NOT") || kw(p, "HAVING")))
        return -1;
    const int open = next(i, e);
    if (open < 0 || t_[open].kind != Kind::LParen)
        return -1;
    const int close = matchParen(t_, open, e);
    if (close >= e)
        return -1;
    int cb = next(open, close);
    int ce = lastSig(open + 1, close) + 1;
    if (cb >= 0 && kw(cb, outerL ? "RTRIM" : "LTRIM")) {
        const int open2 = next(cb, close);
        if (open2 < 0 || t_[open2].kind != Kind::LParen)
            return -1;
        const int close2 = matchParen(t_, open2, close);
        if (close2 >= close || next(close2, close) >= 0)
            return -1;
        cb = next(open2, close2);
        ce = lastSig(open2 + 1, close2) + 1;
    } else if (!outerL) {
        return -1;   // RTRIM(col) alone is left as it is
    }
    if (!isName(cb) || chainEnd(cb, ce) != ce)
        return -1;
    const int eq = next(close, e);
    const int s = next(eq, e);
    if (!isOp(eq, u"=") || s < 0 || t_[s].kind != Kind::String)
        return -1;
    const int after = next(s, e);
    if (after >= 0 && (t_[after].kind == Kind::Op || t_[after].kind == Kind::Dot
                       || kw(after, "COLLATE")))
        return -1;
    if (rules_.trimmedFormsByLength() && keyed_.literalOfToken[s] < 0)
        return -1;
    const SchemaCatalog::Column* c = columnOf(cb, ce);
    if (!c || c->size < 1 || c->size > 50)
        return -1;
    const bool fixed = c->type == QLatin1String("char") || c->type == QLatin1String("nchar");
    const bool varying = c->type == QLatin1String("varchar") || c->type == QLatin1String("nvarchar");
    if (!fixed && !varying)
        return -1;
    Frag value;
    literal(s, value);
    const QString len = trimmedLengthSignature(literalValue(s));
    Frag forms;
    const bool ascii = !len.endsWith(u'+');
    if (!rules_.trimmedForms(forms, expr(cb, ce), value, c->size, fixed,
                             ascii ? len.toInt() : QStringView(len).chopped(1).toInt(), ascii))
        return -1;
    if (rules_.trimmedFormsByLength())
        pins_.push_back({keyed_.literalOfToken[s], len, Pin::TrimmedLength});
    out << "(" << forms;
    out << " AND ";
    trimDone_ = i;
    out << expr(i, s + 1);
    trimDone_ = -1;
    out << ")";
    return s + 1;
}

// col LIKE 'abc%' -> (col LIKE 'abc%' AND col >= lo AND col < hi); on
// PostgreSQL the LIKE part is the T-SQL operator ~#
int Emitter::likeRange(int i, int e, Frag& out)
{
    const int ce = chainEnd(i, e);
    const int l = next(ce - 1, e);
    if (!kw(l, "LIKE"))
        return -1;
    const int p = next(l, e);
    if (p < 0 || t_[p].kind != Kind::String)
        return -1;
    int esc = -1;
    int after = p + 1;
    int n = next(p, e);
    if (kw(n, "ESCAPE")) {
        esc = next(n, e);
        if (esc < 0 || t_[esc].kind != Kind::String)
            return -1;
        after = esc + 1;
        n = next(esc, e);
    }
    if (n >= 0 && t_[n].kind == Kind::Op)   // the pattern is an expression
        return -1;
    const int pp = prev(i, 0);
    if (pp >= 0 && t_[pp].kind == Kind::Dot)
        return -1;
    if (columnKind(i, ce) != ColKind::Text)
        return -1;
    const QString pattern = literalValue(p);
    const QString sig = likeSignature(pattern);
    const int lit = keyed_.literalOfToken[p];
    if (lit >= 0)
        pins_.push_back({lit, sig});
    if (sig == QLatin1String("t") || sig == QLatin1String("u"))
        return esc < 0 && !plainContains_ ? trigramLike(i, ce, p, after, sig == QLatin1String("t"), out) : -1;
    if (sig != QLatin1String("p"))
        return -1;
    Frag col = expr(i, ce);
    Frag pat, escape;
    literal(p, pat);
    if (esc >= 0)
        literal(esc, escape);
    const SchemaCatalog::Column* c = columnOf(i, ce);
    const bool fixed = c && (c->type == QLatin1String("char") || c->type == QLatin1String("nchar"));
    out << "(";
    rules_.like(out, fixed ? rules_.fixedLikeValue(col, c->size) : col, pat, escape);
    rules_.likeRange(out, col, pat, escape, fixed);
    out << ")";
    return after;
}

// col LIKE '%text%' on a column of a table (not a view) with a trigram
// index: the engine's condition that reads the index (tsqlengine.h).
// `p` is the pattern's token, `after` the first token after the LIKE.
int Emitter::trigramLike(int i, int ce, int p, int after, bool ascii, Frag& out)
{
    if (!cat_)
        return -1;
    // Under a NOT the index's answer for a NULL column (false, where the
    // LIKE's is unknown) would turn into true: such a LIKE stays as it is.
    for (int k = head_ < 0 ? 0 : head_; k >= 0 && k < i; k = next(k, i))
        if (kw(k, "NOT")) {
            const int n = next(k, i);
            if (!(kw(n, "LIKE") || kw(n, "IN") || kw(n, "BETWEEN") || kw(n, "EXISTS") || kw(n, "NULL")))
                return -1;
        }
    QString qualifier, column;
    for (int k = i; k >= 0 && k < ce; k = next(k, ce))
        if (isName(k)) {
            qualifier = column;
            column = name(k);
        }
    const TableRef* ref = nullptr;
    for (const TableRef& r : tables_) {
        const bool named = qualifier.isEmpty()
                               ? cat_->column(r.name, column) != nullptr
                               : r.alias.compare(qualifier, Qt::CaseInsensitive) == 0
                                     || (r.alias.isEmpty() && r.name.compare(qualifier, Qt::CaseInsensitive) == 0);
        if (named) {
            ref = &r;
            break;
        }
    }
    if (!ref)
        return -1;
    const SchemaCatalog::Table* t = cat_->table(ref->name);
    const SchemaCatalog::Column* c = t && !t->isView ? t->column(column) : nullptr;
    if (!c || !c->isText())
        return -1;
    const bool fixed = c->type == QLatin1String("char") || c->type == QLatin1String("nchar");
    EngineRules::TrigramLike tl;
    tl.col = expr(i, ce);
    tl.likeValue = fixed ? rules_.fixedLikeValue(tl.col, c->size) : tl.col;
    literal(p, tl.pattern);
    tl.table = t->name;
    tl.qualifier = ref->alias.isEmpty() ? ref->name : ref->alias;
    tl.column = c->name;
    tl.ascii = ascii;
    Frag f;
    if (!rules_.trigramLike(f, tl, cat_))
        return -1;
    out << f;
    return after;
}

// PostgreSQL: [NOT] LIKE p [ESCAPE e] -> ~# / !~# with the T-SQL operator
int Emitter::likeOperator(int i, int e, Frag& out)
{
    const bool negated = kw(i, "NOT");
    const int l = negated ? next(i, e) : i;
    const int d = t_[l].depth;
    const int from = next(l, e);
    if (from < 0) {
        out << text(i);
        return -1;
    }
    int to = e;
    if (t_[from].kind == Kind::RParen || t_[from].kind == Kind::Comma || t_[from].kind == Kind::Semicolon
        || (t_[from].kind == Kind::Op && isComparison(text(from)))) {
        // LIKE without a pattern: left for the engine to refuse
        out << text(i);
        return -1;
    }
    for (int k = from; k < e; ++k) {
        const Token& tk = t_[k];
        if (!tk.significant())
            continue;
        if (tk.depth < d || (tk.depth == d && (tk.kind == Kind::Comma
                                               || tk.kind == Kind::Semicolon))) {
            to = k;
            break;
        }
        if (tk.depth == d && tk.kind == Kind::Op && isComparison(text(k))) {
            to = k;
            break;
        }
        if (tk.depth == d && tk.kind == Kind::Word && k != from) {
            static const char* const stops[] = {
                "AND", "OR", "THEN", "WHEN", "ELSE", "END", "ESCAPE", "ORDER", "GROUP",
                "HAVING", "UNION", "EXCEPT", "INTERSECT", "FROM", "WHERE", "AS", "IS",
                "NOT", "IN", "BETWEEN", "LIKE", "COLLATE", "SELECT", "INSERT", "UPDATE",
                "DELETE", "INNER", "LEFT", "RIGHT", "JOIN", "ON", "FOR", "OPTION"};
            bool stop = false;
            for (const char* s : stops)
                if (kw(k, s)) {
                    stop = true;
                    break;
                }
            if (stop) {
                to = k;
                break;
            }
        }
    }
    const int lastPat = lastSig(from, to);
    Frag pat = expr(from, lastPat + 1);
    int after = lastPat + 1;
    // a char(n) column on the left is matched with its blanks
    if (frame_) {
        const Operand value = operandLeftOf(i, frame_->b);
        const qsizetype at = value.b >= 0 && !arithOp(prev(value.b, frame_->b)) ? startOf(value.b) : -1;
        if (at >= 0)
            if (const SchemaCatalog::Column* c = fixedColumn({value.b, value.e});
                c && (out.slots.empty() || out.slots.back().first < at)) {
                Frag col;
                col.text = out.text.mid(at).trimmed();
                rewind(out, at);
                out << rules_.fixedLikeValue(col, c->size) << " ";
            }
    }
    out << (negated ? "!~#" : "~#") << " ";
    if (kw(to, "ESCAPE")) {
        const int esc = next(to, e);
        const int escEnd = esc >= 0 ? operandRightOf(to, e).e : -1;
        if (escEnd > 0) {
            out << "tsql_likeesc((" << pat << "), " << expr(esc, escEnd) << ")";
            return escEnd;
        }
    }
    out << "(" << pat << ")";
    return after;
}

// Wraps the operand written from pos on so that it compares as SQL
// Server texts do (PostgreSQL).
void Emitter::pgTextOperand(Frag& out, qsizetype pos)
{
    insertAt(out, pos, u"rtrim(CAST((");
    out << ") AS text)) COLLATE vl_ci ";
}

int Emitter::textComparison(int i, int e, Frag& out)
{
    const Side l = comparand(i, true, frame_->b, e);
    if (l.o.b < 0 || !l.texty)
        return -1;
    const Side r = comparand(i, false, frame_->b, e);
    if (r.o.b < 0 || !r.texty || kw(next(r.o.e - 1, e), "COLLATE")
        || kw(prev(i, 0), "COLLATE") || kw(prev(prev(i, 0), 0), "COLLATE"))
        return -1;
    if (l.bare || r.bare) {
        // PostgreSQL: a column against a text expression compares as
        // texts, with trailing blanks; a literal goes through the
        // column's own operators (and its index)
        if (!rules_.keepsTrailingBlanks() || (l.bare && r.bare) || isAssignment(i))
            return -1;
        const Side& other = l.bare ? r : l;
        if (other.o.e - other.o.b == 1 && t_[other.o.b].kind == Kind::String)
            return -1;
        const Side& col = l.bare ? l : r;
        if (columnKind(col.o.b, col.o.e) != ColKind::Text)
            return -1;
    }
    if (const char* collation = rules_.expressionCollation()) {
        out << collation << " ";
        return -1;
    }
    const qsizetype pos = startOf(l.o.b);
    if (pos < 0)
        return -1;
    pgTextOperand(out, pos);
    out << text(i) << " rtrim(CAST((" << expr(r.o.b, r.o.e) << ") AS text))";
    return r.o.e;
}

}  // namespace tsql
