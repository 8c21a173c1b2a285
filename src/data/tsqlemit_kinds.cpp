// The typing of operands: tables in scope, column and expression kinds, the operands of an operator, "+" on texts.
#include "data/tsqlemitter.h"

namespace tsql {

// Works out what the operands of a statement are (money, number, text, date) from its tokens and
// the schema catalog, and from that whether a "+" adds or joins texts. The tables named in the
// statement are gathered into tables_ first, because the column lookups read that list. Operands
// are then cut out to the left and right of an operator and judged one by one, and the verdict for
// a whole chain of "+" is stored in plus_, with char(n) columns to be padded in pad_. Ranges are
// half-open token indexes, and a negative index means that nothing was found.
void Emitter::collectTables(int b, int e)
{
    tables_.clear();
    // The scan goes through subqueries too, so their tables land in the same flat list, in the
    // order of the text and without scopes.
    for (int i = b; i < e; ++i) {
        if (!(kw(i, "FROM") || kw(i, "JOIN") || kw(i, "UPDATE") || kw(i, "INTO")
              || kw(i, "DELETE")))
            continue;
        int j = next(i, e);
        bool more = true;
        while (more && isName(j)) {
            more = false;
            TableRef ref;
            int k = j;
            // Each further part of a dotted name replaces the one before, so dbo.Orders is kept as
            // Orders.
            while (isName(k)) {
                ref.name = name(k);
                const int d = next(k, e);
                if (d >= 0 && t_[d].kind == Kind::Dot) {
                    k = next(d, e);
                    continue;
                }
                k = d;
                break;
            }
            if (kw(k, "AS"))
                k = next(k, e);
            // Without the check on clause words, the WHERE in "FROM Orders WHERE" would be taken
            // as the table's alias.
            if (isName(k) && !isClauseWord(k)) {
                ref.alias = name(k);
                k = next(k, e);
            }
            tables_.push_back(ref);
            // hints, then a comma-separated list
            if (kw(k, "WITH") && next(k, e) >= 0 && t_[next(k, e)].kind == Kind::LParen)
                k = next(matchParen(t_, next(k, e), e), e);
            // Skips the older form of hints, as in FROM t (NOLOCK), so that a comma after it is
            // still seen. After INTO the parenthesis holds a column list instead.
            if (k >= 0 && t_[k].kind == Kind::LParen && !kw(i, "INTO"))
                k = next(matchParen(t_, k, e), e);
            // Only FROM takes a list: FROM a x, b y records both tables, whereas a comma after
            // UPDATE or JOIN does not carry on.
            if (k >= 0 && t_[k].kind == Kind::Comma && kw(i, "FROM")) {
                j = next(k, e);
                more = true;
            }
        }
    }
}

// Tells the words that may follow a table name without being its alias. LEFT and RIGHT are here
// for the joins although they also name functions, so operandLeftOf makes an exception for them.
bool Emitter::isClauseWord(int i) const
{
    static const char* const words[] = {
        "WHERE", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "JOIN", "ON", "WITH",
        "GROUP", "ORDER", "HAVING", "SET", "VALUES", "UNION", "EXCEPT", "INTERSECT",
        "SELECT", "FROM", "OPTION", "DEFAULT", "EXEC", "EXECUTE", "AS", "INSERT", "UPDATE",
        "DELETE", "IF", "BEGIN", "END", "ELSE", "COMMIT", "ROLLBACK", "OUTPUT", "FOR"};
    for (const char* w : words)
        if (kw(i, w))
            return true;
    return false;
}

ColKind Emitter::kindOf(const SchemaCatalog::Column* c)
{
    if (!c)
        return ColKind::Unknown;
    if (c->isText())
        return ColKind::Text;
    if (c->isDateTime())
        return ColKind::DateTime;
    // Money is asked about before isNumeric(), so a money column keeps its own kind even if that
    // test would accept it too.
    if (c->type == QLatin1String("money") || c->type == QLatin1String("smallmoney"))
        return ColKind::Money;
    if (c->isNumeric())
        return ColKind::Numeric;
    return ColKind::Unknown;
}

// Kind of the column named by the chain [b, e) (a, t.a, [t].[a]).
ColKind Emitter::columnKind(int b, int e) const
{
    const SchemaCatalog::Column* c = columnOf(b, e);
    if (c)
        return kindOf(c);
    if (!cat_)
        return ColKind::Unknown;
    // Reached when the column was not found in the tables at hand. The last name of the chain is
    // then looked for across the catalog, and only text can come out of that; numbers and dates
    // stay Unknown.
    QString column;
    for (int k = b; k >= 0 && k < e; k = next(k, e))
        if (isName(k))
            column = name(k);
    if (cat_->isTextColumnAnywhere(column))
        return ColKind::Text;
    return ColKind::Unknown;
}

const SchemaCatalog::Column* Emitter::columnOf(int b, int e) const
{
    if (!cat_)
        return nullptr;
    QString qualifier, column;
    // The last name is the column and the one before it the qualifier: dbo.t.price gives t and
    // price, and the schema is dropped.
    for (int k = b; k >= 0 && k < e; k = next(k, e))
        if (isName(k)) {
            qualifier = column;
            column = name(k);
        }
    if (column.isEmpty())
        return nullptr;
    if (!qualifier.isEmpty()) {
        // The first table whose alias or name matches decides, even if the catalog finds no such
        // column in it; the other tables are not tried.
        for (const TableRef& r : tables_)
            if (r.alias.compare(qualifier, Qt::CaseInsensitive) == 0
                || r.name.compare(qualifier, Qt::CaseInsensitive) == 0)
                return cat_->column(r.name, column);
        // A qualifier that matches no collected table is tried as a table name itself.
        return cat_->column(qualifier, column);
    }
    // Without a qualifier, the first table in statement order that has the column supplies it.
    for (const TableRef& r : tables_)
        if (const SchemaCatalog::Column* c = cat_->column(r.name, column))
            return c;
    return nullptr;
}

// End (exclusive, last significant + 1) of the name chain starting at i.
int Emitter::chainEnd(int i, int e) const
{
    // The token at i is taken to be a name without a check. For "t . a" with blanks between, the
    // result is the index after a; callers compare it with the end of their range to learn whether
    // a column is all there is.
    int k = i;
    while (true) {
        const int d = next(k, e);
        if (d >= 0 && t_[d].kind == Kind::Dot) {
            const int n = next(d, e);
            if (isName(n) || (n >= 0 && t_[n].kind == Kind::Op && text(n) == u"*")) {
                k = n;
                continue;
            }
        }
        return k + 1;
    }
}

namespace {

// The kind of values joined by arithmetic, or offered as the branches of a
// CASE or a COALESCE: money when one is money and the others are numbers.
ColKind joined(const std::vector<ColKind>& kinds)
{
    // Money with Numeric gives Money. A single Text, DateTime or Unknown part makes the whole
    // Unknown, as does an empty list.
    bool money = false;
    for (ColKind k : kinds) {
        if (k == ColKind::Money)
            money = true;
        else if (k != ColKind::Numeric)
            return ColKind::Unknown;
    }
    if (kinds.empty())
        return ColKind::Unknown;
    return money ? ColKind::Money : ColKind::Numeric;
}

// Knows only the number types, so a conversion to varchar or datetime comes out as Unknown.
ColKind kindOfTypeName(const QString& t)
{
    const QString u = t.toLower();
    if (u == QLatin1String("money") || u == QLatin1String("smallmoney"))
        return ColKind::Money;
    static const char* const numbers[] = {"int", "bigint", "smallint", "tinyint", "numeric",
                                           "decimal", "float", "real", "bit"};
    for (const char* n : numbers)
        if (u == QLatin1String(n))
            return ColKind::Numeric;
    return ColKind::Unknown;
}

}  // namespace

// Reads operands and operators in turn and joins the operands' kinds at the end. Because joined()
// has the last word, the result can only be Money, Numeric or Unknown: a lone string literal or
// date column gives Unknown.
ColKind Emitter::exprKind(int b, int e) const
{
    if (b < 0 || b >= e)
        return ColKind::Unknown;
    int k = t_[b].significant() ? b : next(b, e);
    std::vector<ColKind> parts;
    while (true) {
        // Signs do not change the kind, and skipping them lets -price or a * -1 be read like the
        // unsigned form.
        while (k >= 0 && (isOp(k, u"-") || isOp(k, u"+")))   // signs
            k = next(k, e);
        if (k < 0)
            return ColKind::Unknown;
        const Token& t = t_[k];
        ColKind kind = ColKind::Unknown;
        int end = k + 1;
        if (t.kind == Kind::Number || kw(k, "NULL")) {
            // (NULL takes the type of what it stands with)
            kind = ColKind::Numeric;
        } else if (t.kind == Kind::String) {
            kind = ColKind::Text;
        } else if (t.kind == Kind::LParen) {
            const int close = matchParen(t_, k, e);
            if (close >= e)
                return ColKind::Unknown;
            const int in = next(k, close);
            // A subquery is not looked into; other parentheses are judged by what they hold.
            kind = in >= 0 && kw(in, "SELECT") ? ColKind::Unknown : exprKind(k + 1, close);
            end = close + 1;
        } else if (kw(k, "CASE")) {
            // the results after THEN and ELSE (a nested CASE is skipped whole)
            std::vector<ColKind> results;
            // from is the start of the result being read, or -1 while inside a condition; level
            // counts the nested CASEs still open.
            int from = -1, level = 0;
            end = -1;
            for (int j = next(k, e); j >= 0; j = next(j, e)) {
                // Jumps to the closing parenthesis, so a CASE, WHEN or END inside it cannot upset
                // the count.
                if (t_[j].kind == Kind::LParen) {
                    j = matchParen(t_, j, e);
                    if (j >= e)
                        return ColKind::Unknown;
                    continue;
                }
                if (kw(j, "CASE")) {
                    ++level;
                } else if (kw(j, "END")) {
                    // With nested CASEs open, this END closes the innermost one. At level 0 it is
                    // the end of the CASE being read.
                    if (level-- > 0)
                        continue;
                    if (from >= 0)
                        results.push_back(exprKind(from, j));
                    end = j + 1;
                    break;
                } else if (level == 0 && (kw(j, "WHEN") || kw(j, "ELSE") || kw(j, "THEN"))) {
                    // A result ends where the next WHEN, ELSE or END begins. For CASE WHEN c THEN
                    // price ELSE 0 END, ELSE stores the kind of price and END that of 0, and Money
                    // with Numeric gives Money.
                    if (from >= 0)
                        results.push_back(exprKind(from, j));
                    from = kw(j, "WHEN") ? -1 : j + 1;
                }
            }
            if (end < 0)
                return ColKind::Unknown;
            kind = joined(results);
        } else if (isName(k)) {
            const int ce = chainEnd(k, e);
            const int open = next(ce - 1, e);
            // Only a single name before the parenthesis is read as a function. A dotted call such
            // as dbo.f(x) is taken for a column, and the "(" after it then makes the result
            // Unknown.
            if (open >= 0 && t_[open].kind == Kind::LParen && ce == k + 1) {
                const int close = matchParen(t_, open, e);
                if (close >= e)
                    return ColKind::Unknown;
                end = close + 1;
                const QString fn = name(k).toUpper();
                const std::vector<Range> a = args(open, close);
                auto argKind = [&](size_t n) {
                    if (n >= a.size())
                        return ColKind::Unknown;
                    int from = a[n].begin;
                    // SUM(DISTINCT price) has the kind of price, so the leading word is stepped
                    // over.
                    if (kw(from, "DISTINCT") || kw(from, "ALL"))
                        from = next(from, a[n].end);
                    return exprKind(from, a[n].end);
                };
                // These give back the kind of their first argument; the second argument of ISNULL
                // or ROUND has no say. COALESCE below asks all of its arguments, and a function in
                // neither group leaves the kind Unknown.
                static const char* const sameKind[] = {"SUM", "MIN", "MAX", "AVG", "ABS", "ROUND",
                                                       "FLOOR", "CEILING", "ISNULL", "NULLIF"};
                for (const char* f : sameKind)
                    if (fn == QLatin1String(f))
                        kind = argKind(0);
                if (fn == QLatin1String("COALESCE")) {
                    std::vector<ColKind> all;
                    for (size_t n = 0; n < a.size(); ++n)
                        all.push_back(argKind(n));
                    kind = joined(all);
                } else if (fn == QLatin1String("CONVERT") && !a.empty() && isName(a[0].begin)) {
                    kind = kindOfTypeName(name(a[0].begin));
                } else if (fn == QLatin1String("CAST")) {
                    for (int j = close - 1; j > open; --j)
                        if (kw(j, "AS") && t_[j].depth == t_[open].depth + 1) {
                            const int ty = next(j, close);
                            if (isName(ty))
                                kind = kindOfTypeName(name(ty));
                            break;
                        }
                }
            } else if (t.kind == Kind::Quoted || !isKnownKeyword(k)) {
                // A quoted name is a column even if it is spelled like a keyword; a bare word has
                // to be no known keyword.
                kind = columnKind(k, ce);
                end = ce;
            } else {
                return ColKind::Unknown;
            }
        } else {
            return ColKind::Unknown;
        }
        parts.push_back(kind);
        const int op = next(end - 1, e);
        if (op < 0)
            break;
        // A comparison, "%", AND or a stray token means this is not plain arithmetic, so no kind
        // is given.
        if (!isOp(op, u"+") && !isOp(op, u"-") && !isOp(op, u"*") && !isOp(op, u"/"))
            return ColKind::Unknown;
        k = next(op, e);
    }
    return joined(parts);
}

// Finds the operand that ends just before op without going below lo. When there is none, its b is
// negative, which is what callers test.
Emitter::Operand Emitter::operandLeftOf(int op, int lo) const
{
    const int last = prev(op, lo);
    if (last < 0)
        return {};
    int first = last;
    const Token& t = t_[last];
    if (t.kind == Kind::RParen) {
        first = findMatchingOpen(last);
        if (first < 0)
            return {};
        const int f = prev(first, lo);
        // A word before the parenthesis is taken as the function's name, so LEFT(s, 2) starts at
        // LEFT. In "x = 1 AND (a) + b" the operand is (a) alone, because AND, OR, NOT, IN and
        // EXISTS are not functions.
        if (f >= 0 && t_[f].kind == Kind::Word
            && (!isClauseWord(f) || kw(f, "LEFT") || kw(f, "RIGHT")) && !kw(f, "AND")
            && !kw(f, "OR") && !kw(f, "NOT") && !kw(f, "IN") && !kw(f, "EXISTS"))
            first = f;
    } else if (kw(last, "END")) {
        int depth = 0;
        // Walks back counting END up and CASE down, so the CASE that brings the count to 0 is the
        // one this END closes, even with others nested between.
        for (int k = last; k >= lo; --k) {
            if (kw(k, "END"))
                ++depth;
            else if (kw(k, "CASE") && --depth == 0) {
                first = k;
                break;
            }
        }
    } else if (isName(last)) {
        // Steps back over dots, so the operand in "dbo.t.a +" starts at dbo.
        while (true) {
            const int d = prev(first, lo);
            if (d >= 0 && t_[d].kind == Kind::Dot) {
                const int n = prev(d, lo);
                if (isName(n)) {
                    first = n;
                    continue;
                }
            }
            break;
        }
    } else if (t.kind != Kind::String && t.kind != Kind::Number && t.kind != Kind::Variable) {
        return {};
    }
    return {first, last + 1};
}

Emitter::Operand Emitter::operandRightOf(int op, int hi) const
{
    int first = next(op, hi);
    if (first < 0)
        return {};
    // One sign is passed over and left out of the returned range: for "= -a" the operand is a
    // alone. comparand() puts it back.
    if (isOp(first, u"-") || isOp(first, u"+"))
        first = next(first, hi);
    if (first < 0)
        return {};
    const Token& t = t_[first];
    int last = first;
    if (t.kind == Kind::LParen) {
        last = matchParen(t_, first, hi);
    } else if (kw(first, "CASE")) {
        int depth = 0;
        for (int k = first; k < hi; ++k) {
            if (kw(k, "CASE"))
                ++depth;
            else if (kw(k, "END") && --depth == 0) {
                last = k;
                break;
            }
        }
    } else if (t.kind == Kind::Word) {
        // A word with a parenthesis after it is a call and runs to the closing one; otherwise the
        // operand is the name chain.
        const int n = next(first, hi);
        if (n >= 0 && t_[n].kind == Kind::LParen)
            last = matchParen(t_, n, hi);
        else
            last = chainEnd(first, hi) - 1;
    } else if (t.kind == Kind::Quoted) {
        last = chainEnd(first, hi) - 1;
    } else if (t.kind != Kind::String && t.kind != Kind::Number && t.kind != Kind::Variable) {
        return {};
    }
    // An unclosed parenthesis makes matchParen() run to hi or beyond, and there is no complete
    // operand then.
    if (last >= hi)
        return {};
    return {first, last + 1};
}

// Tells whether an operand is known to be text. False also covers what cannot be told, such as a
// variable, whose type is not looked up here.
bool Emitter::texty(Operand o) const
{
    if (o.b < 0)
        return false;
    const Token& t = t_[o.b];
    if (t.kind == Kind::String)
        return true;
    if (t.kind == Kind::Number || t.kind == Kind::Variable)
        return false;
    if (t.kind == Kind::LParen) {
        // (a + b): texty when one of its operands is
        const int close = o.e - 1;
        if (kw(next(o.b, close), "SELECT"))
            return false;
        // Looks one level inside the parentheses for a string literal or a "+" with a text
        // operand: (a + 'x') qualifies by its literal, and (name + b) by the column if name is
        // text.
        for (int k = o.b + 1; k < close; ++k)
            if (t_[k].depth == t.depth + 1
                && (t_[k].kind == Kind::String
                    || (isOp(k, u"+") && (texty(operandLeftOf(k, o.b + 1))
                                          || texty(operandRightOf(k, close))))))
                return true;
        // Treats the opening parenthesis like an operator to get the operand after it. If that
        // fills the parentheses, as in (name) or ((name)), the answer is that of the inner
        // operand.
        const Operand inner = operandRightOf(o.b, close);
        if (inner.b >= 0 && inner.e == lastSig(o.b + 1, close) + 1)
            return texty(inner);
        return false;
    }
    if (kw(o.b, "CASE")) {
        // Only a string literal directly after THEN or ELSE counts; a text column as a result is
        // not recognised.
        for (int k = o.b; k < o.e; ++k)
            if ((kw(k, "THEN") || kw(k, "ELSE")) && next(k, o.e) >= 0
                && t_[next(k, o.e)].kind == Kind::String)
                return true;
        return false;
    }
    const int n = next(o.b, o.e);
    if (t.kind == Kind::Word && n >= 0 && t_[n].kind == Kind::LParen) {
        static const char* const textFns[] = {"LEFT", "RIGHT", "SUBSTRING", "RTRIM", "LTRIM",
                                              "UPPER", "LOWER", "REPLACE", "REPLICATE",
                                              "SPACE", "STR", "CHAR", "NCHAR", "STUFF",
                                              "REVERSE", "QUOTENAME"};
        for (const char* f : textFns)
            if (kw(o.b, f))
                return true;
        const int close = matchParen(t_, n, o.e);
        if (kw(o.b, "CONVERT")) {
            const int ty = next(n, close);
            return ty >= 0 && isTextType(name(ty));
        }
        if (kw(o.b, "CAST")) {
            for (int k = close - 1; k > n; --k)
                if (kw(k, "AS") && t_[k].depth == t_[n].depth + 1) {
                    const int ty = next(k, close);
                    return ty >= 0 && isTextType(name(ty));
                }
            return false;
        }
        if (kw(o.b, "ISNULL") || kw(o.b, "COALESCE") || kw(o.b, "NULLIF")) {
            // One text argument is enough, so ISNULL(a, '') is text whatever a is.
            for (const Range& a : args(n, close))
                if (texty({a.begin, a.end}) && a.end - a.begin >= 1)
                    return true;
            return false;
        }
        return false;
    }
    if (isName(o.b))
        return columnKind(o.b, o.e) == ColKind::Text;
    return false;
}

bool Emitter::isTextType(const QString& type)
{
    const QString t = type.toLower();
    return t == QLatin1String("varchar") || t == QLatin1String("char")
           || t == QLatin1String("nvarchar") || t == QLatin1String("nchar")
           || t == QLatin1String("text") || t == QLatin1String("ntext");
}

// Decide every "+" of the chain through the "+" at index op.
bool Emitter::plusConcatenates(int op, int lo, int hi)
{
    // In plus_, 0 is undecided, 1 is addition and 2 is concatenation. A verdict reached through
    // another "+" of the same chain is simply reused.
    if (plus_[op] != 0)
        return plus_[op] == 2;
    std::vector<int> ops{op};
    std::vector<Operand> operands;
    // walk left
    int cur = op;
    // Collects operands for as long as the next operator is a "+" at the same depth; a "-" or "*"
    // ends the walk, and so does a missing operand.
    while (true) {
        const Operand l = operandLeftOf(cur, lo);
        if (l.b < 0)
            break;
        operands.push_back(l);
        const int p = prev(l.b, lo);
        if (p >= 0 && isOp(p, u"+") && t_[p].depth == t_[op].depth) {
            ops.push_back(p);
            cur = p;
            continue;
        }
        break;
    }
    cur = op;
    while (true) {
        const Operand r = operandRightOf(cur, hi);
        if (r.b < 0)
            break;
        operands.push_back(r);
        const int n = next(r.e - 1, hi);
        if (n >= 0 && isOp(n, u"+") && t_[n].depth == t_[op].depth) {
            ops.push_back(n);
            cur = n;
            continue;
        }
        break;
    }
    bool concat = false;
    // One text operand decides for the whole chain: in a + b + 'x' both signs are marked 2, though
    // a + b alone might be an addition.
    for (const Operand& o : operands)
        if (texty(o)) {
            concat = true;
            break;
        }
    for (int k : ops)
        plus_[k] = concat ? 2 : 1;
    if (concat && rules_.concatTrimsChar()) {
        // PostgreSQL drops the trailing blanks of char(n) in "||"
        for (const Operand& o : operands) {
            // Only plain columns are entered. The key is the operand's first token, and the entry
            // holds its end and the declared length to pad to.
            if (!isName(o.b) || chainEnd(o.b, o.e) != o.e)
                continue;
            const SchemaCatalog::Column* c = columnOf(o.b, o.e);
            if (c && (c->type == QLatin1String("char") || c->type == QLatin1String("nchar"))
                && c->size > 0)
                pad_[o.b] = {o.e, c->size};
        }
    }
    return concat;
}

// Settles each "+" in the range that has no verdict yet. tables_ has to be filled beforehand, or
// the text columns among the operands may go unrecognised and a concatenation be marked as
// addition.
void Emitter::decidePluses(int b, int e)
{
    for (int i = b; i < e; ++i)
        if (t_[i].kind == Kind::Op && text(i) == u"+" && plus_[i] == 0)
            plusConcatenates(i, b, e);
}

// Takes a negative index as "no", so the results of prev() and next() can be passed straight in.
bool Emitter::arithOp(int k) const
{
    return k >= 0 && t_[k].kind == Kind::Op
           && (text(k) == u"+" || text(k) == u"-" || text(k) == u"*" || text(k) == u"/"
               || text(k) == u"%");
}

// The operand left (or right) of the operator at op, across the
// arithmetic and "+" chain at its depth.
Emitter::Side Emitter::comparand(int op, bool left, int lo, int hi) const
{
    Side s;
    const int d = t_[op].depth;
    const Operand first = left ? operandLeftOf(op, lo) : operandRightOf(op, hi);
    // With no operand on that side, the Side is returned as it was created.
    if (first.b < 0)
        return s;
    s.o = first;
    s.texty = texty(first);
    bool single = true;
    while (true) {
        if (left) {
            // Each round takes in one more operand, so for x = a + b * 2 the right side grows from
            // a to a + b * 2. A comparison, AND or a change of depth stops it.
            const int p = prev(s.o.b, lo);
            if (!arithOp(p) || t_[p].depth != d)
                break;
            const Operand o = operandLeftOf(p, lo);
            if (o.b < 0)
                break;
            s.o.b = o.b;
            // One text operand marks the entire side as text, and later ones cannot undo it.
            s.texty = s.texty || texty(o);
        } else {
            const int n = next(s.o.e - 1, hi);
            if (!arithOp(n) || t_[n].depth != d)
                break;
            const Operand o = operandRightOf(n, hi);
            if (o.b < 0)
                break;
            s.o.e = o.e;
            s.texty = s.texty || texty(o);
        }
        single = false;
    }
    // operandRightOf() leaves a leading sign out, so the start is set again to the first token
    // after the operator; otherwise the minus of "= -a + b" would be lost.
    if (!left)
        s.o.b = next(op, hi);
    // A side is bare when no second operand was joined and the name chain is the whole of the
    // first. A call such as f(x) is not, since its operand runs past the name.
    s.bare = single && isName(first.b) && chainEnd(first.b, first.e) == first.e
             && !kw(first.b, "CASE");
    return s;
}

}  // namespace tsql
