// Expressions: the token loop, words and their rewrites, IN and BETWEEN, and the expression being written.
#include "data/tsqlemitter.h"

namespace tsql {

// The loop index after a handler that consumed up to (not including)
// `r`: never back and never in place, so that any text is written in
// one pass, whatever a malformed statement makes a handler answer.
int Emitter::forward(int i, int r)
{
    // The caller's ++i adds the one taken off here. With i = 5, an answer of 9 gives 8 and the
    // loop goes on at 9; an answer of 5 or 3 gives 5 and the loop goes on at 6.
    return r > i ? r - 1 : i;
}

// Writes the tokens b up to (not including) e in one pass. Handlers call it again for sub-ranges
// of their own rewrites, so it must be re-entrant. A negative b, which is what next() answers when
// it finds nothing, gives an empty fragment.
Frag Emitter::expr(int b, int e)
{
    Frag out;
    if (b < 0)
        return out;
    // One output offset per token of the range, -1 until the loop reaches that token. Tokens
    // swallowed by a handler keep -1, which startOf() reports as not known.
    Frame frame{b, std::vector<qsizetype>(size_t(std::max(0, e - b)), -1)};
    // Offsets count from the start of this call's own text, so a nested call needs its own frame,
    // and the outer one must be back in place before its handler goes on.
    Frame* const outer = frame_;
    frame_ = &frame;
    for (int i = b; i < e; ++i) {
        const Token& t = t_[i];
        // Must be taken before the token is written: predicate() meets IN or BETWEEN after the
        // left operand is already out, and finds that operand's start here to wrap or replace it.
        frame.at[size_t(i - b)] = out.text.size();
        switch (t.kind) {
        case Kind::Space:
            out << text(i);
            break;
        // A comment still separates its neighbours, so a blank takes its place.
        case Kind::Comment:
            out << " ";
            break;
        case Kind::String:
            // "expression AS 'name'": SQL Server takes the text as the
            // column's name.  An empty text names nothing (SQL Server
            // refuses it): it stays a literal for the engine to refuse.
            if (const int p = prev(i, b); p >= 0 && kw(p, "AS") && !stringValue(text(i)).isEmpty()) {
                out << rules_.quotedName(stringValue(text(i)));
                break;
            }
            literal(i, out);
            break;
        case Kind::Number:
            literal(i, out);
            break;
        case Kind::Quoted:
        case Kind::Word: {
            if (t.kind == Kind::Word) {
                // A -1 from predicate() does not mean that nothing changed: it may have altered
                // the left operand in out and left the keyword itself for word() to write.
                const int r = predicate(i, e, out);
                if (r >= 0) {
                    i = forward(i, r);
                    break;
                }
            }
            const int n = word(i, e, out);
            if (n >= 0)
                i = forward(i, n);
            break;
        }
        case Kind::Variable:
            if (t.kind == Kind::Variable
                && (equalsNoCase(text(i), QLatin1StringView("@@IDENTITY"))))
                out << rules_.lastIdentity();
            else if (equalsNoCase(text(i), QLatin1StringView("@@ROWCOUNT")) && rules_.rowCount())
                out << rules_.rowCount();
            else
                out << text(i);
            break;
        case Kind::Op:
            if (const int r = operatorAt(i, e, out); r >= 0) {
                i = forward(i, r);
                break;
            }
            if (text(i) == u"+" && plusConcatenates(i, head_ >= 0 ? head_ : b, e))
                out << "||";
            else
                out << text(i);
            break;
        case Kind::LParen: {
            const int close = matchParen(t_, i, e);
            // "T (NOLOCK)" loses the whole group, both parentheses included. The same words in
            // parentheses that do not follow a name are written as they stand.
            if (close < e && isHintGroup(i, close)) {
                const int p = prev(i, b);
                if (p >= 0 && isName(p)) {
                    i = close;
                    break;
                }
            }
            out << "(";
            break;
        }
        case Kind::Comma:
            out << ",";
            // Commas inside calls and subqueries are deeper than the statement's head and are left
            // alone. In "SET T.a = 1, T.b = 2" the second "T." goes here, the first one in word()
            // at SET.
            if (update_ && t.depth == t_[head_].depth) {
                const int to = skipSetQualifier(i, e);
                if (to != i + 1)
                    out << " ";
                i = to - 1;
            }
            break;
        default:
            out << text(i);
            break;
        }
        // By now i is the last token consumed, so the addition follows that token's whole output.
        // Removing the mark writes it once. The collation comes before the NULLS text when both
        // fall on the same token.
        if (!collateAfter_.isEmpty() && collateAfter_.remove(i))
            out << rules_.expressionCollation();
        if (!nullsAfter_.isEmpty()) {
            const auto it = nullsAfter_.constFind(i);
            if (it != nullsAfter_.constEnd()) {
                out << *it;
                nullsAfter_.erase(it);
            }
        }
    }
    frame_ = outer;
    return out;
}

// True when the group holds hint words and commas and at least one hint: (NOLOCK, ROWLOCK) passes,
// while () and (NOLOCK, x) do not. A single other word keeps the group in the output.
bool Emitter::isHintGroup(int open, int close) const
{
    bool any = false;
    for (int k = next(open, close); k >= 0; k = next(k, close)) {
        if (t_[k].kind == Kind::Comma)
            continue;
        if (!(kw(k, "NOLOCK") || kw(k, "NOEXPAND") || kw(k, "READUNCOMMITTED")
              || kw(k, "ROWLOCK") || kw(k, "UPDLOCK") || kw(k, "HOLDLOCK")
              || kw(k, "READPAST") || kw(k, "TABLOCK") || kw(k, "TABLOCKX")
              || kw(k, "PAGLOCK") || kw(k, "XLOCK") || kw(k, "NOWAIT")
              || kw(k, "READCOMMITTED") || kw(k, "REPEATABLEREAD")
              || kw(k, "SERIALIZABLE")))
            return false;
        any = true;
    }
    return any;
}

// After SET or "," of an UPDATE: "T.col =" loses its qualifier.
int Emitter::skipSetQualifier(int i, int e) const
{
    // Answers the column's index when there is a qualifier to drop, otherwise i + 1, which callers
    // compare against to know whether the blank they skipped has to be written again.
    const int a = next(i, e);
    if (!isName(a))
        return i + 1;
    const int d = next(a, e);
    if (d < 0 || t_[d].kind != Kind::Dot)
        return i + 1;
    const int c = next(d, e);
    const int eq = next(c, e);
    // The "=" must follow the second name. In "dbo.T.a = 1" that name is T, followed by a dot, so
    // nothing is skipped here and word() drops just the "dbo.".
    if (isName(c) && isOp(eq, u"=")) {
        // keep the spacing before the qualifier
        return c;
    }
    return i + 1;
}

// A word or [name] at i.  Writes it (or its rewrite) and returns the
// index after what it consumed, or -1 when it consumed only itself.
int Emitter::word(int i, int e, Frag& out)
{
    const Token& t = t_[i];
    const int n = next(i, e);
    if (rules_.offsetAsLimit() && kw(i, "OFFSET")) {
        const int r = offsetFetch(i, e, out);
        if (r >= 0)
            return r;
    }
    if (!pad_.isEmpty()) {
        const auto it = pad_.constFind(i);
        if (it != pad_.constEnd()) {
            const auto [end, size] = *it;
            // The entry has to go before expr() runs: that call starts at the same token i and
            // would find the entry again, recursing without end. The end and size were copied out
            // first because erasing invalidates the iterator.
            pad_.erase(it);
            out << "rpad(" << expr(i, end) << ", " << QString::number(size) << ")";
            return end;
        }
    }
    if (kw(i, "COLLATE") && isName(n)) {
        out << text(i) << " " << rules_.collation(name(n));
        return n + 1;
    }
    // A bracketed name is a name even when it spells a keyword. This branch ends in a return, so
    // the statement rewrites below see listed keywords alone.
    if (t.kind == Kind::Quoted || !isKnownKeyword(i)) {
        // dbo. prefix
        if (name(i).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0
            && n >= 0 && t_[n].kind == Kind::Dot) {
            // Writes nothing and resumes at the name after the dot, so "dbo.T" comes out as T and
            // T still gets its own rewrites.
            const int after = next(n, e);
            if (isName(after))
                return after;
        }
        if (t.kind == Kind::Word && n >= 0 && t_[n].kind == Kind::LParen) {
            // Tried before function(), which would consume the call and leave no chance to look at
            // what follows it.
            if (const int r = trimEquality(i, e, out); r >= 0)
                return r;
            const int r = function(i, n, e, out);
            if (r >= 0)
                return r;
        }
        // column LIKE 'prefix%': add an indexable range
        {
            const int r = likeRange(i, e, out);
            if (r >= 0)
                return r;
        }
        if (t.kind == Kind::Quoted)
            out << ident(i);
        else
            out << text(i);
        return -1;
    }
    // A common table expression has a name after WITH, not a parenthesis, so it is not caught
    // here.
    if (kw(i, "WITH") && n >= 0 && t_[n].kind == Kind::LParen) {
        const int close = matchParen(t_, n, e);
        if (close < e && isHintGroup(n, close))
            return close + 1;
    }
    if (kw(i, "SELECT"))
        return select(i, e, out);
    // "DELETE T" becomes "DELETE FROM T". Returning i + 1 leaves the blank and the name to the
    // loop.
    if ((kw(i, "DELETE") && i == head_) && isName(n) && !kw(n, "FROM") && !kw(n, "TOP")) {
        out << "DELETE FROM";
        return i + 1;
    }
    if ((kw(i, "INSERT") && i == head_) && isName(n) && !kw(n, "INTO")) {
        out << "INSERT INTO";
        return i + 1;
    }
    if (kw(i, "SET") && update_ && t.depth == t_[head_].depth) {
        out << text(i);
        const int to = skipSetQualifier(i, e);
        if (to != i + 1)
            out << " ";
        return to;
    }
    // NOT LIKE is taken at its NOT, before that word is written, so that the operator can be
    // replaced as a whole.
    if (rules_.likeAsOperator() && (kw(i, "LIKE") || (kw(i, "NOT") && kw(n, "LIKE"))))
        return likeOperator(i, e, out);
    if (n >= 0 && t_[n].kind == Kind::LParen) {
        const int r = function(i, n, e, out);
        if (r >= 0)
            return r;
    }
    out << text(i);
    return -1;
}

// Words missing from this list take the name path in word(), where trimEquality() and likeRange()
// are tried; a word added here no longer gets those.
bool Emitter::isKnownKeyword(int i) const
{
    static const char* const words[] = {
        "SELECT", "WITH", "DELETE", "INSERT", "SET", "LIKE", "NOT", "FROM", "WHERE",
        "AND", "OR", "IN", "EXISTS", "CASE", "WHEN", "THEN", "ELSE", "END", "AS", "ON",
        "JOIN", "INNER", "OUTER", "GROUP", "ORDER", "BY", "HAVING", "UNION", "ALL",
        "DISTINCT", "TOP", "INTO", "VALUES", "UPDATE", "IS", "NULL", "BETWEEN", "ESCAPE",
        "ASC", "DESC"};
    for (const char* w : words)
        if (kw(i, w))
            return true;
    return false;
}

// Where token k's output starts in the expression being written (-1:
// not known, e.g. written as part of a larger rewrite).
qsizetype Emitter::startOf(int k) const
{
    if (!frame_ || k < frame_->b || size_t(k - frame_->b) >= frame_->at.size())
        return -1;
    return frame_->at[size_t(k - frame_->b)];
}

// Inserts s at pos of the expression being written (the token that
// started at pos now starts at the inserted text).
void Emitter::insertAt(Frag& f, qsizetype pos, QStringView s)
{
    f.text.insert(pos, s);
    // A slot at pos moves with its text, but a token starting at pos keeps its offset. Inserting 6
    // characters at 4 takes a slot from 4 to 10 and a token start from 5 to 11, while a token
    // start of 4 stays, now covering the insertion.
    for (auto& sl : f.slots)
        if (sl.first >= pos)
            sl.first += s.size();
    if (frame_)
        for (qsizetype& a : frame_->at)
            if (a > pos)
                a += s.size();
}

void Emitter::rewind(Frag& f, qsizetype pos)
{
    f.text.truncate(pos);
    // Popping from the back relies on the slots being in ascending order. A slot left past the cut
    // would point into text written later.
    while (!f.slots.empty() && f.slots.back().first >= pos)
        f.slots.pop_back();
}

// x [NOT] IN (...), x [NOT] BETWEEN a AND b
int Emitter::predicate(int i, int e, Frag& out)
{
    // Answers the index after what it consumed, or -1 when the caller still has to write token i,
    // even if the left operand was changed meanwhile.
    if (!frame_)
        return -1;
    if (rules_.expressionCollation() && kw(i, "BY") && (kw(prev(i, 0), "ORDER") || kw(prev(i, 0), "GROUP")))
        sortKeys(i, e);
    if (!rules_.sortsNullsFirst() && kw(i, "BY") && kw(prev(i, 0), "ORDER"))
        nullOrder(i, e);
    const bool negated = kw(i, "NOT");
    const int w = negated ? next(i, e) : i;
    const bool in = kw(w, "IN");
    if (!in && !kw(w, "BETWEEN"))
        return -1;
    const Side l = comparand(i, true, frame_->b, e);
    if (l.o.b < 0)
        return -1;
    // The left operand is already in out. Without a known start it can be neither wrapped nor cut
    // away, so the predicate stays as written.
    const qsizetype pos = startOf(l.o.b);
    if (pos < 0)
        return -1;
    std::vector<Range> items;
    int close = -1;
    bool strings = false;
    if (in) {
        const int open = next(w, e);
        if (open < 0 || t_[open].kind != Kind::LParen)
            return -1;
        close = matchParen(t_, open, e);
        if (close >= e || kw(next(open, close), "SELECT"))
            return -1;
        items = args(open, close);
        // Set when each item is a single string token and there are at most 64 of them; an item
        // such as 'a' + 'b' spans several tokens and clears it.
        strings = !items.empty() && items.size() <= 64;
        for (const Range& a : items)
            if (a.end - a.begin != 1 || t_[a.begin].kind != Kind::String)
                strings = false;
        // One item starting with a number leaves the whole predicate untouched, whatever the
        // others are.
        for (const Range& a : items)
            if (a.begin < a.end && t_[a.begin].kind == Kind::Number)
                return -1;
    } else {
        const int lo = next(w, e);
        if (lo < 0 || t_[lo].kind == Kind::Number || isOp(lo, u"-"))
            return -1;
    }
    // PostgreSQL: a list on a varchar column becomes "=" comparisons,
    // which ignore trailing blanks and go through the column's index
    // (NOT (a OR b) keeps NOT IN's answer with NULLs)
    if (rules_.keepsTrailingBlanks() && in && l.bare && strings) {
        const SchemaCatalog::Column* c = columnOf(l.o.b, l.o.e);
        if (!c || !(c->type == QLatin1String("varchar") || c->type == QLatin1String("nvarchar")))
            return -1;
        // The column is written afresh for repetition, and the copy already in out is cut. "c NOT
        // IN ('a', 'b')" takes the shape NOT (c = 'a' OR c = 'b').
        const Frag col = expr(l.o.b, l.o.e);
        rewind(out, pos);
        out << (negated ? "NOT (" : "(");
        for (size_t k = 0; k < items.size(); ++k) {
            if (k > 0)
                out << " OR ";
            out << col << " = ";
            literal(items[k].begin, out);
        }
        out << ")";
        return close + 1;
    }
    if (rules_.keepsTrailingBlanks() && !in && l.bare && columnKind(l.o.b, l.o.e) == ColKind::Text) {
        // PostgreSQL: the bounds lose their trailing blanks (the column
        // keeps its index)
        int andTok = -1;
        const int d = t_[w].depth;
        // The first AND at BETWEEN's own depth separates the bounds; one inside parentheses is
        // deeper, and a later one belongs to the surrounding condition.
        for (int k = next(w, e); k >= 0; k = next(k, e))
            if (t_[k].depth == d && kw(k, "AND")) {
                andTok = k;
                break;
            }
        if (andTok < 0)
            return -1;
        const Side hi = comparand(andTok, false, frame_->b, e);
        if (hi.o.b < 0)
            return -1;
        out << (negated ? "NOT BETWEEN" : "BETWEEN") << " rtrim(CAST((" << expr(next(w, e), lastSig(w, andTok) + 1)
            << ") AS text)) AND rtrim(CAST((" << expr(hi.o.b, hi.o.e) << ") AS text))";
        return hi.o.e;
    }
    // From here on the left side is a text expression, not a bare column.
    if (!l.texty || l.bare)
        return -1;
    // The operand is out and the keyword is not, so the collation lands between them; -1 then lets
    // the caller write the keyword.
    if (const char* collation = rules_.expressionCollation()) {
        out << collation << " ";
        return -1;
    }
    // Reworks the operand in place from pos. When the right side is not a list of plain strings,
    // the keyword and what follows go through the loop as usual.
    pgTextOperand(out, pos);
    if (!in || !strings)
        return -1;
    out << (negated ? "NOT IN (" : "IN (");
    for (size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            out << ", ";
        out << "rtrim(";
        literal(items[k].begin, out);
        out << ")";
    }
    out << ")";
    return close + 1;
}

}  // namespace tsql
