// SELECT: its list (aliases, money columns), TOP, OFFSET ... FETCH, and how its rows sort (collation, NULLs).
#include "data/tsqlemitter.h"

namespace tsql {

// Rewrites the T-SQL parts of a SELECT over the token array t_: an int is a token index, a range
// runs up to but not including its end, and -1 means not found or not handled. select() turns TOP
// into LIMIT and hands the list to aliasedList(), which, like moneyColumns(), relies on
// selectItems() and aliasAssignment() to take the list apart. select() and offsetFetch() return
// the index after the last token they used, from which the caller goes on. sortKeys() and
// nullOrder() write no text: they note in collateAfter_ and nullsAfter_ the tokens that something
// has to follow.
int Emitter::selectListStart(int select, int e) const
{
    int k = next(select, e);
    if (kw(k, "DISTINCT") || kw(k, "ALL"))
        k = next(k, e);
    if (kw(k, "TOP")) {
        k = next(k, e);
        if (k >= 0 && t_[k].kind == Kind::LParen)
            k = matchParen(t_, k, e);
        // k is on the count or on its closing parenthesis, so one step passes either form: "TOP 5
        // a" and "TOP (5) a" both end at a.
        k = next(k, e);
        if (kw(k, "PERCENT"))
            k = next(k, e);
        if (kw(k, "WITH") && kw(next(k, e), "TIES"))
            k = next(next(k, e), e);
    }
    return k;
}

// Splits the list starting at token k into pairs (first token, one past the last), without the
// blanks around an item. Parentheses are jumped over whole, so the comma in f(a, b) splits nothing
// and the FROM of a subquery does not end the list. *listEnd gets the token that ends the list, or
// e if none does.
std::vector<std::pair<int, int>> Emitter::selectItems(int k, int e, int* listEnd) const
{
    std::vector<std::pair<int, int>> items;
    if (listEnd)
        *listEnd = e;
    if (k < 0)
        return items;
    const int d = t_[k].depth;
    int from = k, last = -1;
    for (int j = k; j >= 0; j = next(j, e)) {
        const Token& t = t_[j];
        // A lower depth means that the parenthesis around this SELECT has closed, so the list of a
        // subquery ends here even when it has no FROM.
        if (t.depth < d) {
            if (listEnd)
                *listEnd = j;
            break;
        }
        if (t.kind == Kind::LParen) {
            j = matchParen(t_, j, e);
            if (j >= e)
                break;
            last = j;
            continue;
        }
        if (t.kind == Kind::Semicolon || kw(j, "FROM") || kw(j, "INTO") || kw(j, "WHERE") || kw(j, "GROUP")
            || kw(j, "ORDER") || kw(j, "HAVING") || kw(j, "UNION") || kw(j, "EXCEPT") || kw(j, "INTERSECT")
            || kw(j, "OPTION") || kw(j, "FOR")) {
            if (listEnd)
                *listEnd = j;
            break;
        }
        if (t.kind == Kind::Comma) {
            // With nothing between two commas last is still -1 and no pair is made, so the callers
            // can count on b < end.
            if (last >= from)
                items.emplace_back(from, last + 1);
            from = next(j, e);
            last = -1;
            continue;
        }
        last = j;
    }
    if (from >= 0 && last >= from)
        items.emplace_back(from, last + 1);
    return items;
}

// T-SQL's "name = expression" in a select list: the "=" of it, or -1.
int Emitter::aliasAssignment(int b, int end) const
{
    // A variable is not among the kinds accepted: "@n = x" assigns to @n and names no column.
    if (t_[b].kind != Kind::Word && t_[b].kind != Kind::Quoted && t_[b].kind != Kind::String)
        return -1;
    if (t_[b].kind == Kind::Word && isKnownKeyword(b))
        return -1;
    // an empty name is no name: SQL Server refuses "SELECT '' = 1", and so
    // the text is left as a comparison for the engine to answer
    if (t_[b].kind == Kind::String && stringValue(text(b)).isEmpty())
        return -1;
    const int eq = next(b, end);
    if (!isOp(eq, u"=") || next(eq, end) < 0)
        return -1;
    return eq;
}

// Writes the list with each "name = expression" turned round: "Total = a + b" becomes "a + b AS
// Total". On false nothing has been written to out, and the caller has to copy the list itself;
// listEnd may have been set all the same.
bool Emitter::aliasedList(int k, int e, Frag& out, int& listEnd)
{
    if (k < 0 || k >= e)
        return false;
    const int first = t_[k].significant() ? k : next(k, e);
    const std::vector<std::pair<int, int>> items = selectItems(first, e, &listEnd);
    bool any = false;
    for (const auto& it : items)
        any = any || aliasAssignment(it.first, it.second) >= 0;
    if (!any)
        return false;
    // Copying starts at k and not at the first item, because k may be the blank after SELECT or
    // after the count, and the words would run together without it.
    int at = k;
    for (const auto& [b, end] : items) {
        out << expr(at, b);   // the comma and blanks before the item
        const int eq = aliasAssignment(b, end);
        if (eq < 0) {
            out << expr(b, end);
        } else {
            out << expr(next(eq, end), end) << " AS ";
            // A name given as a text is a string token; it has to become a quoted name, as its
            // quotes would otherwise keep it a text.
            if (t_[b].kind == Kind::String)
                out << rules_.quotedName(stringValue(text(b)));
            else
                out << ident(b);
        }
        at = end;
    }
    // The blanks between the last item and the end of the list go out as well, since select()
    // continues at listEnd and they would be lost.
    out << expr(at, listEnd);
    return true;
}

// Gives the places of the money results, counted from 0 on the left before any star and from -1 on
// the right after the last one, because a star stands for a number of columns not known here. In
// "SELECT precio, t.*, total" with both names money, n is 3: precio gives 0 and total gives 2 - 3
// = -1. Between two stars neither count would hold, so such a column is left out.
std::vector<int> Emitter::moneyColumns(int select, int e) const
{
    const int k = selectListStart(select, e);
    if (k < 0)
        return {};
    // the items of the list: (first, one past the last) significant token
    std::vector<std::pair<int, int>> items = selectItems(k, e, nullptr);
    // The name and its "=" are cut off first, so that exprKind() judges the expression alone and
    // not what looks like a comparison.
    for (auto& it : items)
        if (const int eq = aliasAssignment(it.first, it.second); eq >= 0)
            it.first = next(eq, it.second);

    std::vector<int> out;
    const int n = int(items.size());
    int stars = 0;
    // A star stands for columns when it is the whole item or follows a dot; the one in "a * b" is
    // not the last token and does not count.
    for (const auto& it : items)
        if (isOp(it.second - 1, u"*") && (it.second - 1 == it.first || t_[prev(it.second - 1, it.first)].kind == Kind::Dot))
            ++stars;
    int starsSeen = 0;
    for (int i = 0; i < n; ++i) {
        auto [b, end] = items[size_t(i)];
        const int l = end - 1;
        if (isOp(l, u"*") && (l == b || t_[prev(l, b)].kind == Kind::Dot)) {
            ++starsSeen;
            continue;
        }
        // the name the item gets: "x AS name", "x name"
        const int p = prev(l, b);
        // A name after a word, a closing parenthesis or a literal is an alias and is cut off.
        // After a dot or an operator it belongs to the expression, as in "t.precio" or "a +
        // precio", and stays. END and NULL can close an expression, as in "CASE ... END", and are
        // no alias.
        if (isName(l) && p >= b && !kw(l, "END") && !kw(l, "NULL")) {
            const Kind pk = t_[p].kind;
            if (kw(p, "AS"))
                end = p;
            else if (pk == Kind::Word || pk == Kind::Quoted || pk == Kind::RParen || pk == Kind::String
                     || pk == Kind::Number || pk == Kind::Variable)
                end = lastSig(b, l) + 1;
        }
        if (exprKind(b, end) != ColKind::Money)
            continue;
        if (starsSeen == 0)
            out.push_back(i);
        else if (starsSeen == stars)
            out.push_back(i - n);
    }
    return out;
}

// ORDER BY ... OFFSET s ROWS [FETCH {FIRST|NEXT} n {ROW|ROWS} ONLY]:
// SQLite knows LIMIT n OFFSET s (LIMIT -1 for "all the rest").
// PostgreSQL takes the standard form as it stands.
int Emitter::offsetFetch(int i, int e, Frag& out)
{
    // A count has to be a single number or variable; with an expression in its place offsetFetch()
    // returns -1.
    auto count = [this](int k) {
        return k >= 0 && (t_[k].kind == Kind::Number || t_[k].kind == Kind::Variable);
    };
    const int skip = next(i, e);
    const int rows = next(skip, e);
    if (!count(skip) || !(kw(rows, "ROWS") || kw(rows, "ROW")))
        return -1;
    const int fetch = next(rows, e);
    if (!kw(fetch, "FETCH")) {
        out << "LIMIT -1 OFFSET " << text(skip);
        return rows + 1;
    }
    const int first = next(fetch, e);
    const int take = next(first, e);
    const int rows2 = next(take, e);
    const int only = next(rows2, e);
    // The whole form is checked before anything is written, so -1 leaves out untouched. "OFFSET 20
    // ROWS FETCH NEXT 10 ROWS ONLY" gives "LIMIT 10 OFFSET 20": the counts change places.
    if (!(kw(first, "NEXT") || kw(first, "FIRST")) || !count(take)
        || !(kw(rows2, "ROWS") || kw(rows2, "ROW")) || !kw(only, "ONLY"))
        return -1;
    out << "LIMIT " << text(take) << " OFFSET " << text(skip);
    return only + 1;
}

// SELECT [DISTINCT|ALL] [TOP n [PERCENT] [WITH TIES]] ... -> ... LIMIT n
int Emitter::select(int i, int e, Frag& out)
{
    const int d = t_[i].depth;
    int k = next(i, e);
    Frag lead;
    lead << text(i);
    int afterLead = i + 1;
    if (kw(k, "DISTINCT") || kw(k, "ALL")) {
        lead << " " << text(k);
        afterLead = k + 1;
        k = next(k, e);
    }
    if (!kw(k, "TOP")) {
        // Without TOP only the list may need rewriting. The index returned is the end of the list,
        // or the token after the lead when no item has the "=" form, and the caller carries on
        // from there.
        out << lead;
        int listEnd = -1;
        if (k >= 0 && aliasedList(afterLead, e, out, listEnd))
            return listEnd;
        return afterLead;
    }
    // the count
    int c = next(k, e);
    if (c < 0)
        return -1;
    Frag count;
    int afterCount;
    if (t_[c].kind == Kind::LParen) {
        const int close = matchParen(t_, c, e);
        count << "(" << expr(c + 1, close) << ")";
        afterCount = close + 1;
    } else {
        // a literal count stays a literal: the cached rewrite serves
        // every value
        if (t_[c].kind == Kind::String || t_[c].kind == Kind::Number)
            literal(c, count);
        else
            count << text(c);
        afterCount = c + 1;
    }
    bool percent = false;
    int p = next(afterCount - 1, e);
    if (kw(p, "PERCENT")) {
        percent = true;
        afterCount = p + 1;
        p = next(p, e);
    }
    if (kw(p, "WITH") && kw(next(p, e), "TIES"))
        afterCount = next(p, e) + 1;
    // the scope of this SELECT
    int end = e;
    bool compound = false;
    // TOP stands in front but LIMIT comes last, behind any ORDER BY, so the end of this SELECT has
    // to be found: a drop in depth, a semicolon, or a set operator at its own depth. Those inside
    // subqueries are deeper and are passed over.
    for (int j = afterCount; j < e; ++j) {
        const Token& tj = t_[j];
        if (!tj.significant())
            continue;
        if (tj.depth < d || (tj.kind == Kind::Semicolon && tj.depth == d)) {
            end = j;
            break;
        }
        if (tj.depth == d && (kw(j, "UNION") || kw(j, "EXCEPT") || kw(j, "INTERSECT"))) {
            end = j;
            compound = true;
            break;
        }
    }
    // The body ends at its last significant token, so LIMIT follows it directly and the blanks
    // behind it stay with the caller.
    const int lastBody = lastSig(afterCount, end);
    const int bodyEnd = lastBody + 1;
    Frag ties;
    // firstPage() is tried for a plain "TOP n" only: afterLead == i + 1 rules out DISTINCT and
    // ALL, and afterCount == c + 1 rules out a count in parentheses and anything read after it.
    if (!percent && !compound && afterLead == i + 1 && afterCount == c + 1
        && firstPage(i, k, c, afterCount, bodyEnd, out, ties))
        return bodyEnd;
    Frag body;
    int listEnd = -1;
    if (aliasedList(afterCount, bodyEnd, body, listEnd))
        body << expr(listEnd, bodyEnd);
    else
        body = expr(afterCount, bodyEnd);
    body << ties;
    Frag limit;
    if (!percent) {
        limit << count;
    } else {
        // A percentage depends on how many rows the query gives, so the rules get the whole query,
        // still without a limit, next to the count.
        Frag inner;
        inner << lead << body;
        limit << rules_.topPercent(count, inner);
    }
    // A LIMIT may not stand before UNION, EXCEPT or INTERSECT, where it would have to apply to one
    // member; inside a derived table it limits just this SELECT.
    if (compound) {
        out << "SELECT * FROM (" << lead << body << " LIMIT " << limit << ")"
            << rules_.derivedTableAlias("vl_top");
    } else {
        out << lead << body << " LIMIT " << limit;
    }
    return bodyEnd;
}

// SQLite: ORDER BY / GROUP BY a text made by a function or "+" sorts
// and groups as the columns do (the keys get COLLATE VLNOCASE after
// their last token)
void Emitter::sortKeys(int by, int e)
{
    const int d = t_[by].depth;
    for (int from = by; from >= 0;) {
        const Side s = comparand(from, false, frame_ ? frame_->b : 0, e);
        if (s.o.b < 0)
            return;
        int k = next(s.o.e - 1, e);
        // The operand has to be the entire key. If something else follows it, a COLLATE after its
        // last token would land in the middle of the expression.
        const bool whole = k < 0 || t_[k].depth < d || t_[k].kind == Kind::Comma
                           || t_[k].kind == Kind::Semicolon || kw(k, "ASC") || kw(k, "DESC")
                           || (t_[k].kind == Kind::Word && isClauseWord(k));
        if (whole && s.texty && !s.bare)
            collateAfter_.insert(s.o.e - 1);
        if (kw(k, "COLLATE"))
            k = next(next(k, e), e);
        if (kw(k, "ASC") || kw(k, "DESC"))
            k = next(k, e);
        // Only a comma at the depth of the clause leads to another key. A key that comparand() did
        // not read to its end leaves k elsewhere, and the walk stops there.
        from = (k >= 0 && t_[k].kind == Kind::Comma && t_[k].depth == d) ? k : -1;
    }
}

// PostgreSQL: NULLs sort first in ascending and last in descending
// order, as on SQL Server (PostgreSQL's own default is the opposite).
void Emitter::nullOrder(int by, int e, int depth)
{
    const int d = depth >= 0 ? depth : t_[by].depth;
    int last = -1;
    // Ends one key. last is its final token, so DESC is seen there if present, and a key that
    // already says NULLS FIRST or LAST keeps it. "ORDER BY a, b DESC" gets NULLS FIRST after a and
    // NULLS LAST after DESC.
    auto close = [&]() {
        if (last >= 0 && !kw(last, "FIRST") && !kw(last, "LAST"))
            nullsAfter_.insert(last, kw(last, "DESC") ? " NULLS LAST" : " NULLS FIRST");
        last = -1;
    };
    int cases = 0;
    for (int k = next(by, e); k >= 0; k = next(k, e)) {
        if (t_[k].depth < d || t_[k].kind == Kind::Semicolon)
            break;
        // CASE has to be counted, because its ELSE is also one of the words that end the clause:
        // without the count the key "CASE WHEN a = 1 THEN 0 ELSE 1 END" would be cut at ELSE.
        if (t_[k].depth == d) {
            if (kw(k, "CASE"))
                ++cases;
            else if (kw(k, "END") && cases > 0)
                --cases;
            else if (cases == 0 && t_[k].kind == Kind::Comma) {
                close();
                continue;
            } else if (cases == 0
                       && (kw(k, "OFFSET") || kw(k, "FOR") || kw(k, "OPTION") || kw(k, "UNION")
                           || kw(k, "EXCEPT") || kw(k, "INTERSECT") || kw(k, "LIMIT")
                           || kw(k, "SELECT") || kw(k, "INSERT") || kw(k, "UPDATE")
                           || kw(k, "DELETE") || kw(k, "IF") || kw(k, "ELSE")))
                break;
        }
        // Deeper tokens count too, so a key such as f(a, b) ends at its closing parenthesis and
        // not at f.
        last = k;
    }
    close();
}

}  // namespace tsql
