// Functions and conversions (CONVERT, CAST).
#include "data/tsqlemitter.h"

#include <optional>

namespace tsql {

// Rewrites T-SQL function calls and type conversions as SQL for the target engine, working on
// token indexes and appending to a Frag. Emitter::function handles SUM over money, DATEADD,
// DATEDIFF, CONVERT and CAST itself and looks other names up in the engine's table of spellings,
// whose form it fills in with the arguments. Both conversion syntaxes meet in Emitter::convert,
// which gathers what is known of type and value into a Conversion and lets the engine's rules
// write it. A call that is handled gives the index just past its closing parenthesis. A result of
// -1 comes before anything is written to out, so the caller can still treat the name another way.
int Emitter::function(int name, int open, int e, Frag& out)
{
    const int close = matchParen(t_, open, e);
    if (close >= e)
        return -1;
    const QString fn = text(name).toString().toUpper();
    const std::vector<Range> a = args(open, close);
    auto arg = [&](size_t k) { return k < a.size() ? expr(a[k].begin, a[k].end) : Frag(); };
    const int done = close + 1;
    // Only a plain money column qualifies: SUM(t.price) is rounded, while SUM(price * 2) or
    // SUM(DISTINCT price) has tokens past the name chain and goes on to the table of spellings.
    if (rules_.roundsMoneySums() && fn == QLatin1String("SUM") && a.size() == 1 && isName(a[0].begin)
        && chainEnd(a[0].begin, a[0].end) == a[0].end
        && columnKind(a[0].begin, a[0].end) == ColKind::Money) {
        // money held as a double: the total is brought back to four
        // decimals, as the server's exact sum
        out << "round(SUM(" << arg(0) << "), 4)";
        return done;
    }
    if (fn == QLatin1String("DATEADD") && a.size() == 3) {
        const QString part = datePart(a[0]);
        if (part.isEmpty())
            return -1;
        const Frag n = arg(1);
        // True only when the date is one string token and nothing else, so the engine's rule can
        // tell a literal from a column or an expression.
        const bool textDate = a[2].end == a[2].begin + 1 && t_[a[2].begin].kind == Kind::String;
        out << rules_.dateAdd(part, n, arg(2), textDate);
        return done;
    }
    if (fn == QLatin1String("DATEDIFF") && a.size() == 3) {
        const QString part = datePart(a[0]);
        if (part.isEmpty())
            return -1;
        out << "tsql_datediff('" << part << "', " << arg(1) << ", " << arg(2) << ")";
        return done;
    }
    if (fn == QLatin1String("CONVERT") && (a.size() == 2 || a.size() == 3)) {
        // -1 stands for no style. It also stays when the third argument does not start with a
        // number token, for example a variable.
        int style = -1;
        if (a.size() == 3 && t_[a[2].begin].kind == Kind::Number)
            style = text(a[2].begin).toInt();
        // CONVERT names the type first and the value second, which is the order convert() takes.
        convert(a[0], a[1], style, out);
        return done;
    }
    if (fn == QLatin1String("CAST") && a.size() == 1) {
        // CAST(x AS type)
        int as = -1;
        // The search runs backwards and accepts AS only one level inside this call's parenthesis.
        // In CAST(CAST(a AS int) AS money) the inner AS is two levels down and is passed over.
        for (int k = close - 1; k > open; --k)
            if (kw(k, "AS") && t_[k].depth == t_[open].depth + 1) {
                as = k;
                break;
            }
        // CAST(x AS ) or CAST( AS t): left for the engine to refuse
        const int ty = as < 0 ? -1 : next(as, close);
        const int x = as < 0 ? -1 : next(open, as);
        if (ty < 0 || x < 0)
            return -1;
        // The value ends just after its last significant token. Blanks before AS would otherwise
        // make the range longer than the name chain, and a plain column would no longer be
        // recognised as one.
        convert({ty, close}, {x, lastSig(open + 1, as) + 1}, -1, out);
        return done;
    }
    const EngineRules::Spelling* sp = rules_.spelling(fn, int(a.size()));
    if (!sp)
        return -1;
    const QLatin1StringView form(sp->form);
    // A form under the name as written ($N) is only for a char(n) column
    // among its $P arguments; anything else is left as the text has it.
    if (form.startsWith(QLatin1StringView("$N"))) {
        // In "$N($P1)" the search finds "$P" at 3 and reads the digit at 5, so n is 0 and the
        // first argument is tested. One char(n) column among the $P arguments is enough.
        bool fixed = false;
        for (qsizetype k = form.indexOf(QLatin1StringView("$P")); k >= 0 && k + 2 < form.size();
             k = form.indexOf(QLatin1StringView("$P"), k + 2)) {
            const size_t n = size_t(form[k + 2].unicode() - '1');
            fixed = fixed || (n < a.size() && fixedColumn(a[n]));
        }
        if (!fixed)
            return -1;
    }
    // the form, with each argument written once, where it first appears
    std::vector<std::optional<Frag>> written(a.size()), padded(a.size());
    // Filling the second argument's place beforehand makes a later $2 write 0, because the loop
    // below calls arg() only for places still empty. Written and padded texts are kept apart,
    // since a form may ask for the same argument both ways.
    if (fn == QLatin1String("ISNULL") && emptyTextForNumber(a))
        written[1] = Frag() << "0";
    qsizetype from = 0;
    // from marks the first character of the form not yet copied. With "f($1)" the loop stops at 2,
    // writes "f(", then the first argument, and sets from to 4; the ")" is written after the loop.
    for (qsizetype k = 0; k < form.size(); ++k) {
        if (form[k] != u'$' || k + 1 >= form.size())
            continue;
        out << QString(form.mid(from, k - from));
        const QChar c = form[k + 1];
        // $* writes the whole argument list as one expression, commas included, so it does not
        // depend on how many arguments there are.
        if (c == u'*') {
            out << expr(open + 1, close);
            k += 1;
        } else if (c == u'N') {
            out << text(name).toString();
            k += 1;
        } else if (c == u'P' && k + 2 < form.size()) {
            // $P1 is the first argument, padded if it is a char(n) column and plain otherwise. A
            // character below '1' turns into a huge size_t, so the range check refuses it as well.
            const size_t n = size_t(form[k + 2].unicode() - '1');
            if (n < a.size()) {
                if (fixedColumn(a[n])) {
                    if (!padded[n])
                        padded[n] = paddedText(a[n]);
                    out << *padded[n];
                } else {
                    if (!written[n])
                        written[n] = arg(n);
                    out << *written[n];
                }
            }
            // The placeholder is consumed even when the call has no such argument, which then
            // leaves nothing in the output.
            k += 2;
        } else if (c == u'T' && k + 2 < form.size()) {
            // $T differs from $P in that it goes through paddedText for any operand, so one that
            // is not char(n) is cast to text.
            const size_t n = size_t(form[k + 2].unicode() - '1');
            if (n < a.size()) {
                if (!padded[n])
                    padded[n] = paddedText(a[n]);
                out << *padded[n];
            }
            k += 2;
        } else {
            const size_t n = size_t(c.unicode() - '1');
            if (n < a.size()) {
                if (!written[n])
                    written[n] = arg(n);
                out << *written[n];
            }
            k += 1;
        }
        from = k + 1;
    }
    out << QString(form.mid(from));
    return done;
}

// ISNULL(number column, '') : SQL Server gives the text the column's type,
// and an empty text is 0 there; an engine that types the literal by the
// column refuses the empty text.
bool Emitter::emptyTextForNumber(const std::vector<Range>& a) const
{
    // The second argument has to be a single string token; an expression that merely yields an
    // empty text is not considered.
    if (a.size() != 2 || a[1].end != a[1].begin + 1 || t_[a[1].begin].kind != Kind::String)
        return false;
    if (!isName(a[0].begin) || chainEnd(a[0].begin, a[0].end) != a[0].end)
        return false;
    const ColKind k = columnKind(a[0].begin, a[0].end);
    if (k != ColKind::Money && k != ColKind::Numeric)
        return false;
    // the rewrite depends on whether the text is blank: a statement kept
    // with it serves only texts of the same trimmed length
    const QString len = trimmedLengthSignature(literalValue(a[1].begin));
    // The pin is added whether or not the text is blank, since the answer "not blank" shapes the
    // statement just as much. A negative entry in literalOfToken adds none.
    if (const int lit = keyed_.literalOfToken[a[1].begin]; lit >= 0)
        pins_.push_back({lit, len, Pin::TrimmedLength});
    return len == QLatin1String("0");
}

// The first entry that fits name and argument count wins, so the order of the table matters. The
// comparison is exact, hence upper case is required, and the pointer refers into the table that
// functions() gives, which must outlive its use.
const EngineRules::Spelling* EngineRules::spelling(QStringView upperName, int args) const
{
    for (const Spelling& s : functions())
        if (args >= s.minArgs && args <= s.maxArgs && upperName == QLatin1StringView(s.name))
            return &s;
    return nullptr;
}

// Appends a half-open range to a condition already written, hence the leading AND. Column and
// pattern each appear twice in the result.
void EngineRules::likeRange(Frag& out, const Frag& col, const Frag& pattern, const Frag& escape, bool) const
{
    // An escape may consist of slots alone with no text, so both are looked at before it counts as
    // absent.
    const bool hasEscape = !escape.text.isEmpty() || !escape.slots.empty();
    out << " AND " << col << " >= tsql_likelo(" << pattern;
    if (hasEscape)
        out << ", " << escape;
    out << ") AND " << col << " < tsql_likehi(" << pattern;
    if (hasEscape)
        out << ", " << escape;
    out << ")";
}

// Returns false, with out untouched, for a type it has no rule for; Emitter::convert then falls
// back on a plain CAST.
bool EngineRules::convert(const Conversion& c, Frag& out) const
{
    const QString& ty = c.type;
    auto is = [&](const char* name) { return ty == QLatin1String(name); };
    if (c.text) {
        // An empty format means that no style was given or that dateFormat() has none for it. The
        // value is then written as money or as ordinary text.
        const QString fmt = c.style >= 0 ? dateFormat(c.style) : QString();
        const Frag v = !fmt.isEmpty() ? dateAsText(c.value, fmt) : c.money ? moneyAsText(c.value) : asText(c.value);
        out << sizedText(v, c.size, is("char") || is("nchar"));
        return true;
    }
    // In the bit case NULL is tested first, because NULL <> 0 is not true and the ELSE would turn
    // it into 0. So 5 gives 1, 0 gives 0 and NULL stays NULL.
    if (is("int") || is("bigint") || is("smallint") || is("tinyint"))
        out << toInteger(c);
    else if (is("money") || is("smallmoney"))
        out << toMoney(c.value);
    else if (is("numeric") || is("decimal"))
        out << toNumeric(c);
    else if (is("float") || is("real"))
        out << toFloat(c.value);
    else if (is("bit"))
        out << "(CASE WHEN (" << c.value << ") IS NULL THEN NULL WHEN CAST(" << c.value << " AS " << bitNumber()
            << ") <> 0 THEN 1 ELSE 0 END)";
    else if (is("datetime") || is("smalldatetime") || is("date") || is("datetime2"))
        out << toDate(c);
    else
        return false;
    return true;
}

// Any engine other than PostgreSQL gets the SQLite rules, so a new value of Engine needs its own
// branch here.
const EngineRules& rulesFor(Engine engine)
{
    return engine == Engine::PostgreSQL ? postgresRules() : sqliteRules();
}

// PostgreSQL: an operand as text; a char(n) column keeps its blanks to
// n, as SQL Server's text functions see them (a cast to text drops them).
Frag Emitter::paddedText(const Range& r)
{
    // A char(5) column becomes rpad(column, 5), so a stored 'ab' counts as five characters again.
    Frag out;
    if (const SchemaCatalog::Column* c = fixedColumn(r))
        out << "rpad(" << expr(r.begin, r.end) << ", " << QString::number(c->size) << ")";
    else
        out << "CAST(" << expr(r.begin, r.end) << " AS text)";
    return out;
}

// The char(n) column an operand names, if it is one.
const SchemaCatalog::Column* Emitter::fixedColumn(const Range& r) const
{
    // The name chain has to cover the whole operand: t.code passes, t.code + 'x' does not.
    const SchemaCatalog::Column* c =
        isName(r.begin) && chainEnd(r.begin, r.end) == r.end ? columnOf(r.begin, r.end) : nullptr;
    if (c && (c->type == QLatin1String("char") || c->type == QLatin1String("nchar")) && c->size > 0)
        return c;
    return nullptr;
}

// d1 - d2 of two dates, the whole of the range.
bool Emitter::dateDifference(const Range& r) const
{
    // The range may open with a blank, so the first significant token is found first; its depth is
    // the one the operators are compared with.
    const int b = r.begin < r.end && t_[r.begin].significant() ? r.begin : next(r.begin, r.end);
    if (b < 0)
        return false;
    int minus = -1;
    for (int k = b; k < r.end; ++k) {
        if (t_[k].depth != t_[b].depth || t_[k].kind != Kind::Op)
            continue;
        // A second operator at this depth, or one other than "-", rules the range out: d1 - d2 + 1
        // fails, while operators inside parentheses are not looked at.
        if (minus >= 0 || text(k) != u"-")
            return false;
        minus = k;
    }
    if (minus < 0)
        return false;
    const Operand l = operandLeftOf(minus, r.begin), d = operandRightOf(minus, r.end);
    // The two operands have to fill the range, the left one starting at its first token and
    // nothing significant following the right one.
    return l.b == b && d.b >= 0 && next(d.e - 1, r.end) < 0 && dateLike(l) && dateLike(d);
}

// Maps the abbreviations of a date part, bare or quoted, to one name. An unlisted part such as
// quarter gives an empty string, on which function() returns -1.
QString Emitter::datePart(const Range& r) const
{
    QString p = text(r.begin).toString().toLower();
    if (t_[r.begin].kind == Kind::String)
        p = stringValue(text(r.begin)).toLower();
    // Day of year joins day because adding or counting either moves by single days.
    if (p == "day" || p == "dd" || p == "d" || p == "dy" || p == "dayofyear" || p == "y")
        return QStringLiteral("day");
    if (p == "month" || p == "mm" || p == "m")
        return QStringLiteral("month");
    if (p == "year" || p == "yy" || p == "yyyy")
        return QStringLiteral("year");
    if (p == "hour" || p == "hh")
        return QStringLiteral("hour");
    if (p == "minute" || p == "mi" || p == "n")
        return QStringLiteral("minute");
    if (p == "second" || p == "ss" || p == "s")
        return QStringLiteral("second");
    if (p == "week" || p == "wk" || p == "ww")
        return QStringLiteral("week");
    return QString();
}

// CONVERT(type, x[, style]) and CAST(x AS type)
void Emitter::convert(const Range& type, const Range& value, int style, Frag& out)
{
    const QString ty = name(type.begin).toLower();
    int size = -2, scale = 0;   // -2: not given, -1: max
    const int open = next(type.begin, type.end + 1);
    if (open >= 0 && open < type.end && t_[open].kind == Kind::LParen) {
        const int close = matchParen(t_, open, type.end);
        const int s = next(open, close);
        // decimal(10, 2) gives size 10 here and scale 2 below; varchar(max) gives -1.
        if (s >= 0 && t_[s].kind == Kind::Number)
            size = isTextType(ty) ? SchemaCatalog::textSize(text(s)) : text(s).toInt();
        else if (kw(s, "MAX"))
            size = -1;
        const int c = next(s, close);
        if (c >= 0 && t_[c].kind == Kind::Comma) {
            const int sc = next(c, close);
            if (sc >= 0)
                scale = text(sc).toInt();
        }
    }
    EngineRules::Conversion cv;
    cv.type = ty;
    cv.text = isTextType(ty);
    if (cv.text && size == -2)
        size = (ty == QLatin1String("char") || ty == QLatin1String("nchar")) ? 1 : 30;
    cv.size = size;
    cv.scale = scale;
    cv.style = style;
    // a char(n) column read as text keeps its blanks, as on SQL Server
    // (the engine whose "||" drops them drops them here too)
    if (cv.text && rules_.concatTrimsChar() && fixedColumn(value))
        cv.value = paddedText(value);
    else if (cv.text && style >= 0 && dateDifference(value))
        cv.value = rules_.fromDayZero(expr(value.begin, value.end));   // elapsed time as a date
    else
        cv.value = expr(value.begin, value.end);
    // Only a value that is a column and nothing more has its kind looked up, so an expression over
    // money columns leaves cv.money false.
    ColKind kind = ColKind::Unknown;
    if (isName(value.begin) && chainEnd(value.begin, value.end) == value.end)
        kind = columnKind(value.begin, value.end);
    cv.money = kind == ColKind::Money;
    cv.dateTime = kind == ColKind::DateTime;
    cv.now = kw(value.begin, "GETDATE");
    if (ty == QLatin1String("int") || ty == QLatin1String("bigint") || ty == QLatin1String("smallint")
        || ty == QLatin1String("tinyint")) {
        // whether SQL Server's truncation toward zero can be left out
        cv.whole = t_[value.begin].kind == Kind::String
                   || (t_[value.begin].kind == Kind::Number && value.end == value.begin + 1
                       && !text(value.begin).contains(u'.') && !text(value.begin).contains(u'e')
                       && !text(value.begin).contains(u'E'));
        // A number column is whole when declared as an integer type or bit, so a decimal one is
        // still truncated. A text column counts as whole because SQL Server refuses '1.5' as an
        // int instead of cutting it.
        if (kind == ColKind::Numeric || kind == ColKind::Text) {
            const SchemaCatalog::Column* c = columnOf(value.begin, value.end);
            cv.whole = kind == ColKind::Text
                       || (c && (c->type == QLatin1String("int") || c->type == QLatin1String("bigint")
                                 || c->type == QLatin1String("smallint")
                                 || c->type == QLatin1String("tinyint") || c->type == QLatin1String("bit")));
        }
    }
    // The fallback repeats the type as the statement spells it, length included. It relies on
    // convert() writing nothing when it returns false.
    if (!rules_.convert(cv, out))
        out << "CAST(" << cv.value << " AS " << source(type.begin, type.end) << ")";
}

}  // namespace tsql
