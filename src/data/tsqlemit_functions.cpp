// Functions and conversions (CONVERT, CAST).
#include "data/tsqlemitter.h"

namespace tsql {

int Emitter::function(int name, int open, int e, Frag& out)
{
    const int close = matchParen(t_, open, e);
    if (close >= e)
        return -1;
    const QString fn = text(name).toString().toUpper();
    const std::vector<Range> a = args(open, close);
    auto arg = [&](size_t k) { return k < a.size() ? expr(a[k].begin, a[k].end) : Frag(); };
    const int done = close + 1;
    if (fn == QLatin1String("ISNULL") && a.size() == 2) {
        out << (pg_ ? "coalesce(" : "ifnull(") << arg(0) << ", " << arg(1) << ")";
        return done;
    }
    if (fn == QLatin1String("GETDATE") || fn == QLatin1String("CURRENT_TIMESTAMP")) {
        out << (pg_ ? "LOCALTIMESTAMP(3)"
                    : "strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
        return done;
    }
    if (fn == QLatin1String("LEN") && a.size() == 1) {
        if (pg_)
            out << "length(rtrim(CAST(" << arg(0) << " AS text)))";
        else
            out << "length(rtrim(" << arg(0) << "))";
        return done;
    }
    if (fn == QLatin1String("DATALENGTH") && a.size() == 1) {
        out << (pg_ ? "octet_length(" : "length(") << arg(0) << ")";
        return done;
    }
    if (!pg_ && fn == QLatin1String("SUM") && a.size() == 1 && isName(a[0].begin)
        && chainEnd(a[0].begin, a[0].end) == a[0].end
        && columnKind(a[0].begin, a[0].end) == ColKind::Money) {
        // money is held as a double here: the total is brought back to
        // four decimals, as the server's exact sum
        out << "round(SUM(" << arg(0) << "), 4)";
        return done;
    }
    if (fn == QLatin1String("COUNT_BIG")) {
        out << "COUNT(" << expr(open + 1, close) << ")";
        return done;
    }
    if (fn == QLatin1String("LEFT") && a.size() == 2) {
        if (pg_)
            out << "left(" << paddedText(a[0]) << ", " << arg(1) << ")";
        else
            out << "substr(" << arg(0) << ", 1, " << arg(1) << ")";
        return done;
    }
    if (fn == QLatin1String("RIGHT") && a.size() == 2) {
        if (pg_) {
            out << "right(" << paddedText(a[0]) << ", " << arg(1) << ")";
        } else {
            const Frag x = arg(0);
            out << "substr(" << x << ", max(length(" << x << ") - (" << arg(1)
                << ") + 1, 1))";
        }
        return done;
    }
    if (fn == QLatin1String("SUBSTRING") && a.size() == 3) {
        out << "substr(" << (pg_ ? paddedText(a[0]) : arg(0)) << ", " << arg(1) << ", " << arg(2)
            << ")";
        return done;
    }
    if (fn == QLatin1String("REPLACE") && a.size() == 3 && pg_) {
        // replace() refuses the case-blind collation of the columns
        out << "tsql_replace(" << arg(0) << ", " << arg(1) << ", " << arg(2) << ")";
        return done;
    }
    if (fn == QLatin1String("CHARINDEX") && (a.size() == 2 || a.size() == 3)) {
        out << "tsql_charindex(" << arg(0) << ", " << arg(1);
        if (a.size() == 3)
            out << ", " << arg(2);
        out << ")";
        return done;
    }
    if (fn == QLatin1String("REPLICATE") && a.size() == 2) {
        if (pg_)
            out << "repeat(" << arg(0) << ", " << arg(1) << ")";
        else
            out << "replace(hex(zeroblob(" << arg(1) << ")), '00', " << arg(0) << ")";
        return done;
    }
    if (fn == QLatin1String("SPACE") && a.size() == 1) {
        if (pg_)
            out << "repeat(' ', " << arg(0) << ")";
        else
            out << "printf('%*s', " << arg(0) << ", '')";
        return done;
    }
    if ((fn == QLatin1String("YEAR") || fn == QLatin1String("MONTH")
         || fn == QLatin1String("DAY"))
        && a.size() == 1) {
        if (pg_) {
            out << "CAST(EXTRACT(" << fn << " FROM CAST(" << arg(0)
                << " AS TIMESTAMP)) AS INTEGER)";
        } else {
            const char* f = fn == QLatin1String("YEAR") ? "%Y"
                            : fn == QLatin1String("MONTH") ? "%m" : "%d";
            out << "CAST(strftime('" << f << "', " << arg(0) << ") AS INTEGER)";
        }
        return done;
    }
    if (fn == QLatin1String("DATEADD") && a.size() == 3) {
        const QString part = datePart(a[0]);
        if (part.isEmpty())
            return -1;
        if (pg_) {
            out << "(CAST(" << arg(2) << " AS TIMESTAMP(3)) + (" << arg(1) << ") * INTERVAL '1 "
                << part << "')";
        } else {
            Frag n = arg(1);
            QString unit = part + QLatin1String("s");
            if (part == QLatin1String("week")) {
                Frag w;
                w << "(" << n << ") * 7";
                n = w;
                unit = QStringLiteral("days");
            }
            out << "strftime(" << kDateFormatSqlite << ", " << arg(2) << ", (" << n
                << ") || ' " << unit << "')";
        }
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
        int style = -1;
        if (a.size() == 3 && t_[a[2].begin].kind == Kind::Number)
            style = text(a[2].begin).toInt();
        convert(a[0], a[1], style, out);
        return done;
    }
    if (fn == QLatin1String("CAST") && a.size() == 1) {
        // CAST(x AS type)
        int as = -1;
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
        convert({ty, close}, {x, lastSig(open + 1, as) + 1}, -1, out);
        return done;
    }
    if (fn == QLatin1String("OBJECT_ID") && a.size() >= 1) {
        if (pg_)
            out << "to_regclass(lower(" << arg(0) << "))";
        else
            out << "(SELECT 1 FROM sqlite_master WHERE name = (" << arg(0)
                << ") COLLATE NOCASE)";
        return done;
    }
    if (fn == QLatin1String("COL_LENGTH") && a.size() == 2) {
        if (pg_)
            out << "(SELECT 1 FROM information_schema.columns WHERE table_schema = "
                   "current_schema() AND table_name = lower("
                << arg(0) << ") AND column_name = lower(" << arg(1) << "))";
        else
            out << "(SELECT 1 FROM pragma_table_info(" << arg(0) << ") WHERE name = ("
                << arg(1) << ") COLLATE NOCASE)";
        return done;
    }
    if (fn == QLatin1String("NEWID") && a.empty()) {
        out << (pg_ ? "CAST(gen_random_uuid() AS text)" : "upper(hex(randomblob(16)))");
        return done;
    }
    if (fn == QLatin1String("SCOPE_IDENTITY") && a.empty()) {
        out << (pg_ ? "tsql_lastval()" : "last_insert_rowid()");
        return done;
    }
    return -1;
}

// PostgreSQL: an operand as text; a char(n) column keeps its blanks to
// n, as SQL Server's text functions see them (a cast to text drops them).
Frag Emitter::paddedText(const Range& r)
{
    Frag out;
    const SchemaCatalog::Column* c =
        isName(r.begin) && chainEnd(r.begin, r.end) == r.end ? columnOf(r.begin, r.end) : nullptr;
    if (c && (c->type == QLatin1String("char") || c->type == QLatin1String("nchar")) && c->size > 0)
        out << "rpad(" << expr(r.begin, r.end) << ", " << QString::number(c->size) << ")";
    else
        out << "CAST(" << expr(r.begin, r.end) << " AS text)";
    return out;
}

QString Emitter::datePart(const Range& r) const
{
    QString p = text(r.begin).toString().toLower();
    if (t_[r.begin].kind == Kind::String)
        p = stringValue(text(r.begin)).toLower();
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
        if (s >= 0 && t_[s].kind == Kind::Number)
            size = text(s).toInt();
        else if (kw(s, "MAX"))
            size = -1;
        const int c = next(s, close);
        if (c >= 0 && t_[c].kind == Kind::Comma) {
            const int sc = next(c, close);
            if (sc >= 0)
                scale = text(sc).toInt();
        }
    }
    Frag x = expr(value.begin, value.end);
    ColKind kind = ColKind::Unknown;
    if (isName(value.begin) && chainEnd(value.begin, value.end) == value.end)
        kind = columnKind(value.begin, value.end);
    const bool getdate = kw(value.begin, "GETDATE");
    if (isTextType(ty)) {
        const bool fixed = ty == QLatin1String("char") || ty == QLatin1String("nchar");
        if (size == -2)
            size = fixed ? 1 : 30;
        const QString fmt = style >= 0 ? dateFormatForStyle(style, pg_) : QString();
        Frag v;
        if (pg_) {
            if (!fmt.isEmpty())
                v << "to_char(CAST(" << x << " AS TIMESTAMP), '" << fmt << "')";
            else if (kind == ColKind::Money)
                v << "to_char(" << x << ", 'FM999999999999990.00')";
            else
                v << x;
            if (size < 0)
                out << "CAST(" << v << " AS text)";
            else if (fixed)   // a char(n) cast would lose its blanks in "||"
                out << "rpad(CAST(" << v << " AS text), " << QString::number(size) << ")";
            else
                out << "CAST(" << v << " AS varchar(" << QString::number(size) << "))";
            return;
        }
        if (!fmt.isEmpty())
            v << "strftime('" << fmt << "', " << x << ")";
        else if (kind == ColKind::Money)
            v << "printf('%.2f', " << x << ")";
        else
            v << "CAST(" << x << " AS TEXT)";
        if (size < 0) {
            out << v;
        } else if (fixed) {
            out << "substr(" << v << " || '" << QString(size, u' ') << "', 1, "
                << QString::number(size) << ")";
        } else {
            out << "substr(" << v << ", 1, " << QString::number(size) << ")";
        }
        return;
    }
    if (ty == QLatin1String("int") || ty == QLatin1String("bigint")
        || ty == QLatin1String("smallint") || ty == QLatin1String("tinyint")) {
        if (pg_) {
            // SQL Server truncates toward zero; PostgreSQL would round
            bool whole = t_[value.begin].kind == Kind::String
                         || (t_[value.begin].kind == Kind::Number && value.end == value.begin + 1
                             && !text(value.begin).contains(u'.')
                             && !text(value.begin).contains(u'e')
                             && !text(value.begin).contains(u'E'));
            if (kind == ColKind::Numeric || kind == ColKind::Text) {
                const SchemaCatalog::Column* c = columnOf(value.begin, value.end);
                whole = kind == ColKind::Text
                        || (c && (c->type == QLatin1String("int") || c->type == QLatin1String("bigint")
                                  || c->type == QLatin1String("smallint")
                                  || c->type == QLatin1String("tinyint")
                                  || c->type == QLatin1String("bit")));
            }
            out << "CAST(";
            if (whole)
                out << x;
            else
                out << "trunc(CAST(" << x << " AS NUMERIC))";
            out << " AS "
                << (ty == QLatin1String("bigint") ? "BIGINT" : ty == QLatin1String("int")
                                                                  ? "INTEGER"
                                                                  : "SMALLINT")
                << ")";
        } else
            out << "CAST(" << x << " AS INTEGER)";
        return;
    }
    if (ty == QLatin1String("money") || ty == QLatin1String("smallmoney")) {
        if (pg_)
            out << "CAST(" << x << " AS NUMERIC(19,4))";
        else
            out << "round(CAST(" << x << " AS REAL), 4)";
        return;
    }
    if (ty == QLatin1String("numeric") || ty == QLatin1String("decimal")) {
        if (pg_) {
            out << "CAST(" << x << " AS NUMERIC";
            if (size > 0)
                out << "(" << QString::number(size) << "," << QString::number(scale) << ")";
            out << ")";
        } else {
            out << "round(CAST(" << x << " AS REAL), " << QString::number(scale) << ")";
        }
        return;
    }
    if (ty == QLatin1String("float") || ty == QLatin1String("real")) {
        out << "CAST(" << x << (pg_ ? " AS DOUBLE PRECISION)" : " AS REAL)");
        return;
    }
    if (ty == QLatin1String("bit")) {
        out << "(CASE WHEN (" << x << ") IS NULL THEN NULL WHEN CAST(" << x
            << (pg_ ? " AS NUMERIC)" : " AS REAL)") << " <> 0 THEN 1 ELSE 0 END)";
        return;
    }
    if (ty == QLatin1String("datetime") || ty == QLatin1String("smalldatetime")
        || ty == QLatin1String("date") || ty == QLatin1String("datetime2")) {
        const bool dateOnly = ty == QLatin1String("date");
        if (pg_) {
            const QString fmt = style >= 0 ? dateFormatForStyle(style, true) : QString();
            Frag v;
            if (!fmt.isEmpty() && !getdate && kind != ColKind::DateTime)
                v << "CAST(to_timestamp(" << x << ", '" << fmt << "') AS TIMESTAMP(3))";
            else
                v << "CAST(" << x << " AS TIMESTAMP(3))";
            if (dateOnly)
                out << "date_trunc('day', " << v << ")";
            else
                out << v;
            return;
        }
        if (getdate || kind == ColKind::DateTime) {
            if (dateOnly)
                out << "strftime('%Y-%m-%d 00:00:00.000', " << x << ")";
            else
                out << x;
            return;
        }
        out << "tsql_todate(" << x << ", " << QString::number(style < 0 ? 0 : style)
            << (dateOnly ? ", 1)" : ", 0)");
        return;
    }
    // anything else: a plain CAST
    out << "CAST(" << x << " AS " << source(type.begin, type.end)
        << ")";
}

}  // namespace tsql
