/*
 * Translates T-SQL text into Oracle SQL token by token. oracleRewrite handles a single statement;
 * oracleSplit cuts a script into statements, replaces those that control the transaction or test
 * IF EXISTS, and sends the rest through the same rewriteRange. There OraEmitter copies what it
 * does not recognise and calls itself for function arguments and SELECT bodies, so nested
 * constructs are translated as well. Nothing is kept between calls.
 */
#include "data/oracledialect.h"

#include "data/sqldialect.h"
#include "data/sqltokenizer.h"

using namespace sqltok;

namespace {

// Gives the Oracle format for a CONVERT style number: 103 becomes DD/MM/YYYY. An unlisted style
// gives an empty string, and the caller then passes the original argument on.
QString oracleFormat(int style)
{
    switch (style) {
    case 103: return QStringLiteral("DD/MM/YYYY");
    case 3: return QStringLiteral("DD/MM/YY");
    case 101: return QStringLiteral("MM/DD/YYYY");
    case 104: return QStringLiteral("DD.MM.YYYY");
    case 105: return QStringLiteral("DD-MM-YYYY");
    case 108: return QStringLiteral("HH24:MI:SS");
    case 112: return QStringLiteral("YYYYMMDD");
    case 23: return QStringLiteral("YYYY-MM-DD");
    case 120: return QStringLiteral("YYYY-MM-DD HH24:MI:SS");
    default: return QString();
    }
}

// TO_DATE(...) for a literal that names a date, else empty.
QString toDate(const QString& value)
{
    const QString v = value.trimmed();
    // A text made only of digits may be a code, so '20240305' stays a text although it could be
    // read as a date.
    bool allDigits = !v.isEmpty();
    for (QChar c : v)
        if (!c.isDigit())
            allDigits = false;
    if (allDigits || v.size() < 6)
        return QString();   // codes, numbers
    const QDateTime dt = sqlDateTimeFromText(v, 103);
    if (!dt.isValid())
        return QString();
    // The day is read first, so '05/03/2024' becomes TO_DATE('05/03/2024','DD/MM/YYYY'), the fifth
    // of March. The longer format is used only when the time is not midnight.
    if (dt.time() == QTime(0, 0))
        return QStringLiteral("TO_DATE('%1','DD/MM/YYYY')").arg(dt.toString(QStringLiteral("dd/MM/yyyy")));
    return QStringLiteral("TO_DATE('%1','DD/MM/YYYY HH24:MI:SS')")
        .arg(dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// LIKE and IN are not among these, so a literal that looks like a date stays a text after them.
bool isComparisonOracledialect(QStringView op)
{
    return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" || op == u"<="
           || op == u">=";
}

// Holds a view of the source and a reference to its tokens, so both must outlive the emitter.
// Ranges are token indexes with the end excluded. The methods that consume several tokens return
// the index to go on from, and -1 makes expr continue with the next token.
class OraEmitter {
public:
    OraEmitter(QStringView src, const Tokens& toks) : src_(src), t_(toks) {}

    QString expr(int b, int e)
    {
        QString out;
        int between = 0;   // BETWEEN seen, its AND still to come
        for (int i = b; i < e; ++i) {
            const Token& t = t_[i];
            switch (t.kind) {
            case Kind::Comment:
                // A blank keeps the words on either side apart, and no line comment is left to
                // swallow text that is later joined after it.
                out += u' ';
                break;
            case Kind::Quoted:
                if (t.flags & Bracket) {
                    // [Order Date] becomes "Order Date"; a double quote inside the name is doubled
                    // so that it does not end it.
                    out += u'"' + nameValue(t, src_).replace(u'"', QLatin1String("\"\"")) + u'"';
                } else {
                    out += text(i);
                }
                break;
            case Kind::String: {
                // Whether a literal is a date is judged by its neighbours: only beside a
                // comparison or as a bound of BETWEEN is it converted. In F BETWEEN '01/02/2024'
                // AND '05/02/2024' the counter marks that AND as part of the range; a literal
                // after a later, logical AND is not taken for a bound.
                const int p = prevSig(t_, i, b);
                const int n = nextSig(t_, i, e);
                const bool compared =
                    (p >= 0 && t_[p].kind == Kind::Op && isComparisonOracledialect(text(p)))
                    || (n >= 0 && t_[n].kind == Kind::Op && isComparisonOracledialect(text(n)))
                    || (p >= 0 && kw(p, "BETWEEN"))
                    || (p >= 0 && kw(p, "AND") && between > 0);
                if (p >= 0 && kw(p, "AND") && between > 0)
                    --between;
                const QString d = compared ? toDate(stringValue(text(i))) : QString();
                // A literal that is not converted loses its national prefix, if any: N'abc' is
                // written as 'abc'.
                if (!d.isEmpty())
                    out += d;
                else if (t.flags & National)
                    out += text(i).mid(1);
                else
                    out += text(i);
                break;
            }
            case Kind::Op:
                // Oracle treats an empty text as null, and = does not match nulls, so the
                // comparison becomes IS NULL. The WHERE requirement protects assignments: in
                // UPDATE T SET A = '' the = must stay.
                if (text(i) == u"=" && afterWhere(i, b)) {
                    const int n = nextSig(t_, i, e);
                    if (n >= 0 && t_[n].kind == Kind::String && text(n) == u"''") {
                        out += QLatin1String(" IS NULL ");
                        i = n;
                        break;
                    }
                }
                out += text(i);
                break;
            case Kind::Word: {
                if (kw(i, "BETWEEN"))
                    ++between;
                // The loop adds one to `i`, hence r - 1 to land on the returned index.
                const int r = word(i, e, out);
                if (r >= 0)
                    i = r - 1;
                break;
            }
            default:
                out += text(i);
                break;
            }
        }
        return out;
    }

private:
    QStringView src_;
    const Tokens& t_;

    QStringView text(int i) const { return t_[i].text(src_); }
    bool kw(int i, const char* k) const
    {
        // Accepts the -1 that a failed search gives, so callers can test a neighbour without
        // checking first that it exists.
        return i >= 0 && i < int(t_.size()) && isWord(t_[i], src_, QLatin1StringView(k));
    }
    int lastSig(int b, int e) const
    {
        for (int i = e - 1; i >= b; --i)
            if (t_[i].significant())
                return i;
        return -1;
    }
    bool afterWhere(int i, int b) const
    {
        // The search goes back no further than the start of the range being written, so a WHERE
        // outside that range is not seen.
        for (int k = i - 1; k >= b; --k)
            if (kw(k, "WHERE"))
                return true;
        return false;
    }
    std::vector<Range> args(int open, int close) const
    {
        std::vector<Range> out;
        // Only commas directly inside this parenthesis separate arguments: CHARINDEX('a',
        // ISNULL(b, c)) has two, not three. An empty list gives one empty range.
        const int d = t_[open].depth + 1;
        int from = open + 1;
        for (int i = open + 1; i <= close; ++i)
            if (i == close || (t_[i].kind == Kind::Comma && t_[i].depth == d)) {
                out.push_back({from, i});
                from = i + 1;
            }
        return out;
    }

    int word(int i, int e, QString& out)
    {
        const int n = nextSig(t_, i, e);
        if (kw(i, "SELECT"))
            return select(i, e, out);
        if (n >= 0 && t_[n].kind == Kind::LParen) {
            const int close = matchParen(t_, n, e);
            // A parenthesis that does not close within the range leaves the call untranslated.
            if (close < e) {
                const std::vector<Range> a = args(n, close);
                // Arguments go through expr again, so SUBSTRING(ISNULL(a,b),1,2) becomes
                // SUBSTR(NVL(a,b),1,2).
                auto arg = [&](size_t k) { return expr(a[k].begin, a[k].end).trimmed(); };
                if (kw(i, "LEN")) {
                    out += QLatin1String("LENGTH(") + expr(n + 1, close) + u')';
                    return close + 1;
                }
                if (kw(i, "SUBSTRING")) {
                    out += QLatin1String("SUBSTR(") + expr(n + 1, close) + u')';
                    return close + 1;
                }
                if (kw(i, "ISNULL")) {
                    out += QLatin1String("NVL(") + expr(n + 1, close) + u')';
                    return close + 1;
                }
                // INSTR takes the searched text first, so the first two arguments change places:
                // CHARINDEX('x', Name, 2) becomes INSTR(Name, 'x', 2).
                if (kw(i, "CHARINDEX") && (a.size() == 2 || a.size() == 3)) {
                    out += QLatin1String("INSTR(") + arg(1) + QLatin1String(", ") + arg(0);
                    if (a.size() == 3)
                        out += QLatin1String(", ") + arg(2);
                    out += u')';
                    return close + 1;
                }
                // CONVERT(VARCHAR(10), F, 103) becomes TO_CHAR(F, 'DD/MM/YYYY'); the length of the
                // type is dropped. A target type outside the two groups below leaves the call as
                // written.
                if (kw(i, "CONVERT") && (a.size() == 2 || a.size() == 3)) {
                    const int ty = nextSig(t_, n, close);
                    if (kw(ty, "NVARCHAR") || kw(ty, "VARCHAR") || kw(ty, "CHAR")
                        || kw(ty, "NCHAR")) {
                        out += QLatin1String("TO_CHAR(") + arg(1);
                        if (a.size() == 3) {
                            // nextSig looks past the index it is given, so the search starts one
                            // token before the style argument. A style that is not a number reads
                            // as 0, which has no format, and is passed on as an expression.
                            const int st = nextSig(t_, a[2].begin - 1, a[2].end);
                            const QString f = st >= 0 ? oracleFormat(text(st).toInt()) : QString();
                            out += QLatin1String(", ")
                                   + (f.isEmpty() ? arg(2) : QLatin1Char('\'') + f + QLatin1Char('\''));
                        }
                        out += u')';
                        return close + 1;
                    }
                    if (kw(ty, "INT") || kw(ty, "INTEGER") || kw(ty, "BIGINT")
                        || kw(ty, "SMALLINT")) {
                        out += QLatin1String("TO_NUMBER(") + arg(1) + u')';
                        return close + 1;
                    }
                }
            }
        }
        if (kw(i, "LEN") && (n < 0 || t_[n].kind != Kind::LParen)) {
            out += QLatin1String("LENGTH");
            return i + 1;
        }
        // Only the word itself is written here; expr then walks the parentheses that may follow,
        // so the arguments of an unknown function are still translated.
        out += text(i);
        return -1;
    }

    // SELECT [DISTINCT] TOP n body -> ROWNUM
    int select(int i, int e, QString& out)
    {
        const int d = t_[i].depth;
        int k = nextSig(t_, i, e);
        QString lead = text(i).toString();
        int after = i + 1;
        if (kw(k, "DISTINCT") || kw(k, "ALL")) {
            lead += u' ';
            lead += text(k);
            after = k + 1;
            k = nextSig(t_, k, e);
        }
        // Without TOP only the leading words are written, and expr goes on with the column list.
        if (!kw(k, "TOP")) {
            out += lead;
            return after;
        }
        int c = nextSig(t_, k, e);
        if (c < 0)
            return -1;
        QString count;
        int bodyFrom;
        if (t_[c].kind == Kind::LParen) {
            // A count in parentheses may be an expression, so it is translated too.
            const int close = matchParen(t_, c, e);
            count = expr(c + 1, close).trimmed();
            bodyFrom = close + 1;
        } else {
            count = text(c).toString();
            bodyFrom = c + 1;
        }
        int end = e;
        bool ordered = false;
        int where = -1;
        // Finds where this SELECT ends: at a shallower token, or at a semicolon or set operator of
        // its own depth. Words at a greater depth are skipped, so the WHERE or ORDER BY of a
        // subquery does not count as its own.
        for (int j = bodyFrom; j < e; ++j) {
            const Token& tj = t_[j];
            if (!tj.significant())
                continue;
            if (tj.depth < d || (tj.kind == Kind::Semicolon && tj.depth == d)
                || (tj.depth == d && (kw(j, "UNION") || kw(j, "EXCEPT") || kw(j, "INTERSECT")
                                      || kw(j, "MINUS")))) {
                end = j;
                break;
            }
            if (tj.depth == d && (kw(j, "ORDER") || kw(j, "GROUP")))
                ordered = true;
            if (tj.depth == d && kw(j, "WHERE") && where < 0)
                where = j;
        }
        const int bodyEnd = lastSig(bodyFrom, end) + 1;
        // SELECT TOP 5 A FROM T ORDER BY A becomes SELECT * FROM (SELECT A FROM T ORDER BY A)
        // WHERE ROWNUM <= 5.
        if (ordered) {
            // ROWNUM is given before ORDER BY / GROUP BY: limit the ordered rows
            out += QLatin1String("SELECT * FROM (") + lead + expr(bodyFrom, bodyEnd)
                   + QLatin1String(") WHERE ROWNUM <= ") + count;
        } else if (where >= 0) {
            // The parentheses keep an OR together: without them, in A = 1 OR B = 2 AND ROWNUM <=
            // 5, the limit would apply to the second condition alone.
            out += lead + expr(bodyFrom, where) + QLatin1String("WHERE (")
                   + expr(where + 1, bodyEnd).trimmed() + QLatin1String(") AND ROWNUM <= ")
                   + count;
        } else {
            out += lead + expr(bodyFrom, bodyEnd) + QLatin1String(" WHERE ROWNUM <= ") + count;
        }
        // The blanks after the body are not consumed; expr writes them, which keeps the count
        // apart from a following UNION.
        return bodyEnd;
    }
};

QString rewriteRange(QStringView src, const Tokens& toks, int b, int e)
{
    if (b >= e)
        return QString();
    int words = 0;
    for (int i = b; i < e; ++i)
        if (toks[i].significant())
            ++words;
    // A single token is returned as it stands, apart from the bare function name LEN, so a lone
    // literal is not rewritten.
    if (words < 2) {
        const QStringView only = src.mid(toks[b].pos, toks[e - 1].end() - toks[b].pos);
        if (equalsNoCase(only.trimmed(), QLatin1StringView("LEN")))
            return QStringLiteral("LENGTH");
        return only.toString();
    }
    OraEmitter em(src, toks);
    return em.expr(b, e).trimmed();
}

}  // namespace

QString oracleRewrite(const QString& tsql)
{
    const QStringView src(tsql);
    const Tokens toks = tokenize(src);
    if (toks.empty())
        return tsql;
    int b = 0;
    // Blanks and comments at both ends are dropped. A text holding nothing else is returned
    // unchanged.
    while (b < int(toks.size()) && !toks[b].significant())
        ++b;
    int e = int(toks.size());
    while (e > b && !toks[e - 1].significant())
        --e;
    if (b >= e)
        return tsql;
    return rewriteRange(src, toks, b, e);
}

QStringList oracleSplit(const QString& script)
{
    const QStringView src(script);
    const Tokens toks = tokenize(src);
    QStringList out;
    auto kw = [&](int i, const char* k) {
        return i >= 0 && isWord(toks[size_t(i)], src, QLatin1StringView(k));
    };
    for (const Range& r : splitStatements(src, toks, 0, int(toks.size()))) {
        const int b = r.begin;
        const int e = r.end;
        const int second = nextSig(toks, b, e);
        // This setting has no counterpart in Oracle, so it yields no statement and the result may
        // be shorter than the script.
        if (kw(b, "SET") && kw(second, "NOCOUNT"))
            continue;
        // The second word is needed to tell a transaction from a BEGIN that opens a block, which
        // goes to the general rewrite.
        if (kw(b, "BEGIN") && (kw(second, "TRAN") || kw(second, "TRANSACTION"))) {
            out << QStringLiteral("SET TRANSACTION");
            continue;
        }
        // Whatever follows the word, such as TRANSACTION or a name, is dropped here and for
        // ROLLBACK below.
        if (kw(b, "COMMIT")) {
            out << QStringLiteral("COMMIT");
            continue;
        }
        if (kw(b, "ROLLBACK")) {
            out << QStringLiteral("ROLLBACK");
            continue;
        }
        // Only IF [NOT] EXISTS (query) statement takes this path; another kind of IF, or one
        // without a closed query and a body, falls to the general rewrite.
        if (kw(b, "IF")) {
            int c = second;
            const bool negated = kw(c, "NOT");
            if (negated)
                c = nextSig(toks, c, e);
            const int open = kw(c, "EXISTS") ? nextSig(toks, c, e) : -1;
            if (open >= 0 && toks[size_t(open)].kind == Kind::LParen) {
                const int close = matchParen(toks, open, e);
                const int body = nextSig(toks, close, e);
                if (close < e && body >= 0) {
                    const QString query = rewriteRange(src, toks, open + 1, close);
                    const QString stmt = rewriteRange(src, toks, body, e);
                    // ROWNUM <= 1 limits the count to 0 or 1, enough to decide: with NOT the
                    // statement runs on 0, otherwise on 1. The three texts are given to one arg
                    // call because separate calls would also replace a %2 or %3 found inside the
                    // query, as in LIKE '%2'.
                    out << QStringLiteral("DECLARE vl_n NUMBER; BEGIN SELECT COUNT(*) INTO vl_n "
                                          "FROM (%1) WHERE ROWNUM <= 1; IF vl_n %2 THEN %3; "
                                          "END IF; END;")
                               .arg(query, negated ? QStringLiteral("= 0") : QStringLiteral("> 0"),
                                    stmt);
                    continue;
                }
            }
        }
        out << rewriteRange(src, toks, b, e);
    }
    return out;
}
