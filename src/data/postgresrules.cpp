// PostgreSQL's rules for writing T-SQL (the storage choices they apply are listed in postgresdialect.cpp).
#include <QSet>

#include "data/sqldialect.h"
#include "data/tsqlengine.h"
#include "data/tsqlrewriter.h"

// ---------------------------------------------------------------- writing T-SQL

namespace {

bool isSimpleLowerIdent(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        const bool ok = (u >= 'a' && u <= 'z') || u == '_' || (i > 0 && (u >= '0' && u <= '9'))
                        || (i > 0 && u == '$');
        if (!ok)
            return false;
    }
    return true;
}

bool pgReserved(const QString& lower)
{
    static const QSet<QString> words = {
        "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "both",
        "case", "cast", "check", "collate", "column", "constraint", "create", "current_catalog",
        "current_date", "current_role", "current_time", "current_timestamp", "current_user",
        "default", "deferrable", "desc", "distinct", "do", "else", "end", "except", "false",
        "fetch", "for", "foreign", "from", "grant", "group", "having", "in", "initially",
        "intersect", "into", "lateral", "leading", "limit", "localtime", "localtimestamp", "not",
        "null", "offset", "on", "only", "or", "order", "placing", "primary", "references",
        "returning", "select", "session_user", "some", "symmetric", "table", "then", "to",
        "trailing", "true", "union", "unique", "user", "using", "variadic", "when", "where",
        "window", "with", "authorization", "binary", "collation", "concurrently", "cross",
        "freeze", "full", "ilike", "inner", "is", "isnull", "join", "left", "like", "natural",
        "notnull", "outer", "overlaps", "right", "similar", "tablesample", "verbose"};
    return words.contains(lower);
}

class PostgresRules final : public tsql::EngineRules {
public:
    Engine engine() const override { return Engine::PostgreSQL; }

    std::span<const Spelling> functions() const override
    {
        static const Spelling table[] = {
            {"ISNULL", 2, 2, "coalesce($P1, $2)"},
            {"FN_SOLO_FECHA", 1, 1, "date_trunc('day', $1)"},
            {"GETDATE", 0, 9999, "LOCALTIMESTAMP(3)"},
            {"CURRENT_TIMESTAMP", 0, 9999, "LOCALTIMESTAMP(3)"},
            {"LEN", 1, 1, "length(rtrim(CAST($1 AS text)))"},
            {"DATALENGTH", 1, 1, "octet_length($1)"},
            {"COUNT_BIG", 0, 9999, "COUNT($*)"},
            {"LEFT", 2, 2, "left($T1, $2)"},
            {"RIGHT", 2, 2, "right($T1, $2)"},
            {"SUBSTRING", 3, 3, "substr($T1, $2, $3)"},
            // replace() refuses the case-blind collation of the columns
            {"REPLACE", 3, 3, "tsql_replace($P1, $2, $3)"},
            {"CHARINDEX", 2, 2, "tsql_charindex($1, $P2)"},
            {"CHARINDEX", 3, 3, "tsql_charindex($1, $P2, $3)"},
            // a char(n) column keeps its blanks through these (as written otherwise)
            {"UPPER", 1, 1, "$N($P1)"},
            {"LOWER", 1, 1, "$N($P1)"},
            {"LTRIM", 1, 1, "$N($P1)"},
            {"REPLICATE", 2, 2, "repeat($1, $2)"},
            {"STUFF", 4, 4, "tsql_stuff($T1, $2, $3, $P4)"},
            {"REVERSE", 1, 1, "reverse($T1)"},
            {"PATINDEX", 2, 2, "tsql_patindex($1, $T2)"},
            {"SPACE", 1, 1, "repeat(' ', $1)"},
            {"YEAR", 1, 1, "CAST(EXTRACT(YEAR FROM CAST($1 AS TIMESTAMP)) AS INTEGER)"},
            {"MONTH", 1, 1, "CAST(EXTRACT(MONTH FROM CAST($1 AS TIMESTAMP)) AS INTEGER)"},
            {"DAY", 1, 1, "CAST(EXTRACT(DAY FROM CAST($1 AS TIMESTAMP)) AS INTEGER)"},
            {"OBJECT_ID", 1, 9999, "to_regclass(lower($1))"},
            {"INDEXPROPERTY", 3, 3,
             "(CASE WHEN upper($3) = 'INDEXID' THEN (SELECT 1 FROM pg_indexes WHERE indexname = lower($2)) END)"},
            {"COL_LENGTH", 2, 2,
             "(SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
             "AND table_name = lower($1) AND column_name = lower($2))"},
            {"NEWID", 0, 0, "CAST(gen_random_uuid() AS text)"},
            {"SCOPE_IDENTITY", 0, 0, "tsql_lastval()"},
        };
        return table;
    }

    QString dateFormat(int style) const override
    {
        switch (style) {
        case 103: return QStringLiteral("DD/MM/YYYY");
        case 3: return QStringLiteral("DD/MM/YY");
        case 101: return QStringLiteral("MM/DD/YYYY");
        case 1: return QStringLiteral("MM/DD/YY");
        case 104: return QStringLiteral("DD.MM.YYYY");
        case 105: return QStringLiteral("DD-MM-YYYY");
        case 108: return QStringLiteral("HH24:MI:SS");
        case 112: return QStringLiteral("YYYYMMDD");
        case 23: return QStringLiteral("YYYY-MM-DD");
        case 120: return QStringLiteral("YYYY-MM-DD HH24:MI:SS");
        case 121: return QStringLiteral("YYYY-MM-DD HH24:MI:SS.MS");
        case 126: return QStringLiteral("YYYY-MM-DD\"T\"HH24:MI:SS.MS");
        default: return QString();
        }
    }

    tsql::Frag dateAdd(const QString& part, const tsql::Frag& n, const tsql::Frag& d, bool) const override
    {
        tsql::Frag out;
        out << "(CAST(" << d << " AS TIMESTAMP(3)) + (" << n << ") * INTERVAL '1 " << part << "')";
        return out;
    }

    tsql::Frag dateAsText(const tsql::Frag& x, const QString& format) const override
    {
        tsql::Frag out;
        out << "to_char(CAST(" << x << " AS TIMESTAMP), '" << format << "')";
        return out;
    }
    tsql::Frag moneyAsText(const tsql::Frag& x) const override
    {
        tsql::Frag out;
        out << "to_char(" << x << ", 'FM999999999999990.00')";
        return out;
    }
    tsql::Frag asText(const tsql::Frag& x) const override { return x; }
    tsql::Frag sizedText(const tsql::Frag& v, int size, bool fixed) const override
    {
        tsql::Frag out;
        if (size < 0)
            out << "CAST(" << v << " AS text)";
        else if (fixed)   // a char(n) cast would lose its blanks in "||"
            out << "rpad(CAST(" << v << " AS text), " << QString::number(size) << ")";
        else
            out << "CAST(" << v << " AS varchar(" << QString::number(size) << "))";
        return out;
    }
    tsql::Frag toInteger(const Conversion& c) const override
    {
        // SQL Server truncates toward zero; PostgreSQL would round
        const QString& ty = c.type;
        tsql::Frag out;
        out << "CAST(";
        if (c.whole)
            out << c.value;
        else
            out << "trunc(CAST(" << c.value << " AS NUMERIC))";
        out << " AS "
            << (ty == QLatin1String("bigint") ? "BIGINT" : ty == QLatin1String("int") ? "INTEGER" : "SMALLINT")
            << ")";
        return out;
    }
    tsql::Frag toMoney(const tsql::Frag& x) const override
    {
        tsql::Frag out;
        out << "CAST(" << x << " AS NUMERIC(19,4))";
        return out;
    }
    tsql::Frag toNumeric(const Conversion& c) const override
    {
        tsql::Frag out;
        out << "CAST(" << c.value << " AS NUMERIC";
        if (c.size > 0)
            out << "(" << QString::number(c.size) << "," << QString::number(c.scale) << ")";
        out << ")";
        return out;
    }
    tsql::Frag toFloat(const tsql::Frag& x) const override
    {
        tsql::Frag out;
        out << "CAST(" << x << " AS DOUBLE PRECISION)";
        return out;
    }
    const char* bitNumber() const override { return "NUMERIC"; }
    tsql::Frag toDate(const Conversion& c) const override
    {
        const QString fmt = c.style >= 0 ? dateFormat(c.style) : QString();
        tsql::Frag v;
        if (!fmt.isEmpty() && !c.now && !c.dateTime)
            v << "CAST(to_timestamp(" << c.value << ", '" << fmt << "') AS TIMESTAMP(3))";
        else
            v << "CAST(" << c.value << " AS TIMESTAMP(3))";
        if (c.type != QLatin1String("date"))
            return v;
        tsql::Frag out;
        out << "date_trunc('day', " << v << ")";
        return out;
    }

    DateDifference dateDifference() const override
    {
        return {u"(EXTRACT(EPOCH FROM (", ") - (", ")) / 86400.0)"};
    }
    tsql::Frag fromDayZero(const tsql::Frag& days) const override
    {
        tsql::Frag out;
        out << "(TIMESTAMP '1900-01-01' + CAST(" << days << " AS DOUBLE PRECISION) * INTERVAL '1 day')";
        return out;
    }
    void dayTerm(tsql::Frag& days, QStringView op, const tsql::Frag& n) const override
    {
        days << " " << op << " (" << n << ") * INTERVAL '1 day'";
    }

    QString columnType(const SchemaCatalog::Column& c) const override
    {
        const QString& ty = c.type;
        if (c.isText()) {
            if (c.size < 0 || ty == QLatin1String("text") || ty == QLatin1String("ntext"))
                return QStringLiteral("TEXT COLLATE vl_ci");
            const bool fixed = ty == QLatin1String("char") || ty == QLatin1String("nchar");
            return QStringLiteral("%1(%2) COLLATE vl_ci").arg(fixed ? "CHAR" : "VARCHAR").arg(c.size);
        }
        if (c.isDateTime())
            return QStringLiteral("TIMESTAMP(3)");
        if (ty == QLatin1String("money") || ty == QLatin1String("smallmoney"))
            return QStringLiteral("NUMERIC(19,4)");
        if (ty == QLatin1String("bit") || ty == QLatin1String("smallint") || ty == QLatin1String("tinyint"))
            return QStringLiteral("SMALLINT");
        if (ty == QLatin1String("int"))
            return QStringLiteral("INTEGER");
        if (ty == QLatin1String("bigint"))
            return QStringLiteral("BIGINT");
        if (ty == QLatin1String("numeric") || ty == QLatin1String("decimal"))
            return c.size > 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(c.size).arg(c.scale)
                              : QStringLiteral("NUMERIC");
        if (ty == QLatin1String("float"))
            return QStringLiteral("DOUBLE PRECISION");
        if (ty == QLatin1String("real"))
            return QStringLiteral("REAL");
        if (ty == QLatin1String("image") || ty == QLatin1String("varbinary")
            || ty == QLatin1String("binary"))
            return QStringLiteral("BYTEA");
        if (ty == QLatin1String("uniqueidentifier"))
            return QStringLiteral("TEXT");
        return ty.toUpper();
    }

    QString identityType(const SchemaCatalog::Column& c, bool) const override
    {
        return c.type == QLatin1String("bigint") ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY")
                                                 : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
    }

    // [Names] fold to lower case, as the unquoted names do
    QString quotedName(const QString& name) const override
    {
        const QString low = name.toLower();
        if (isSimpleLowerIdent(low) && !pgReserved(low))
            return low;
        return QLatin1Char('"') + QString(low).replace(u'"', QLatin1String("\"\"")) + QLatin1Char('"');
    }

    QString collation(const QString& name) const override
    {
        const QString u = name.toUpper();
        if (u == QLatin1String("VLNOCASE") || u == QLatin1String("VLFECHA") || u == QLatin1String("NOCASE")
            || u == QLatin1String("BINARY") || u == QLatin1String("VL_CI") || u == QLatin1String("VLEXACTO")
            || u == QLatin1String("VLNOCASEAI") || u == QLatin1String("VL_CI_AI"))
            return name.toLower();
        if (u.contains(QLatin1String("_CS")) || u.contains(QLatin1String("_BIN")))
            return QStringLiteral("\"C\"");
        return u.contains(QLatin1String("_AI")) ? QStringLiteral("vl_ci_ai") : QStringLiteral("vl_ci");
    }

    const char* lastIdentity() const override { return "tsql_lastval()"; }

    // LIKE is refused on the columns' nondeterministic collation: the
    // T-SQL operator ~# (ESCAPE through tsql_likeesc)
    void like(tsql::Frag& out, const tsql::Frag& col, const tsql::Frag& pattern,
              const tsql::Frag& escape) const override
    {
        if (!escape.text.isEmpty() || !escape.slots.empty())
            out << col << " ~# tsql_likeesc(" << pattern << ", " << escape << ")";
        else
            out << col << " ~# " << pattern;
    }
    bool likeAsOperator() const override { return true; }

    // The trigram index of a column is a pg_trgm GIN index on the column
    // as text under the database's own collation.  For a printable ASCII
    // text, ILIKE there finds every row ~# matches (both ignore the case of
    // those letters alike), and the index answers that ILIKE; ~# stays and
    // decides.  Without the index the ILIKE is only a cheaper first filter.
    bool trigramLike(tsql::Frag& out, const TrigramLike& t, const SchemaCatalog*) const override
    {
        if (!t.ascii)
            return false;
        out << "(" << t.likeValue << " ~# " << t.pattern << " AND " << trigramValue(t.col) << " ILIKE "
            << containsPattern(t.pattern) << ")";
        return true;
    }
    // the ILIKE pattern that finds every row a '%text%' of printable ASCII matches
    static tsql::Frag containsPattern(const tsql::Frag& pattern)
    {
        tsql::Frag out;
        out << "('%' || replace(btrim(substr(CAST(" << pattern << " AS text), 2, length(CAST(" << pattern
            << " AS text)) - 2)), chr(92), chr(92) || chr(92)) || '%')";
        return out;
    }

    // The search table of t: vl_busqueda_t, one row per row of t under its
    // key, holding the indexed columns as t has them (made from t itself:
    // the same types and collations, sorted as t's are), each with a
    // pg_trgm index, kept by a row trigger.  Filled in the order of the
    // first column, so that rows near in that order share pages.
    QStringList searchTable(const SchemaCatalog::Table& t, const QStringList& columns) const override
    {
        if (t.primaryKey.size() != 1 || columns.isEmpty())
            return {};
        const QString key = quotedName(t.primaryKey.front());
        QStringList cols{key}, sets, fromNew;
        for (const QString& name : columns) {
            const SchemaCatalog::Column* c = t.column(name);
            if (!c)
                return {};
            const QString q = quotedName(c->name);
            if (!cols.contains(q))
                cols << q;
        }
        for (const QString& c : cols) {
            sets << QStringLiteral("%1 = NEW.%1").arg(c);
            fromNew << QStringLiteral("NEW.") + c;
        }
        const QString table = quotedName(t.name);
        const QString base = QStringLiteral("vl_busqueda_") + t.name.toLower();
        const QString side = quotedName(base);
        const QString list = cols.join(QStringLiteral(", "));
        QStringList out{
            QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1 AS SELECT %2 FROM %3 ORDER BY %4")
                .arg(side, list, table, quotedName(columns.front())),
            QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                .arg(quotedName(base + QStringLiteral("_clave")), side, key),
        };
        for (const QString& name : columns) {
            tsql::Frag col;
            col << quotedName(name);
            out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin (%3 gin_trgm_ops)")
                       .arg(quotedName(QStringLiteral("ix_%1_%2_trgm").arg(base, name.toLower())), side,
                            trigramValue(col).text);
        }
        const QString fn = quotedName(base + QStringLiteral("_sigue"));
        out << QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $vl$ BEGIN "
                              "IF TG_OP = 'TRUNCATE' THEN DELETE FROM %2; "
                              "ELSIF TG_OP = 'DELETE' THEN DELETE FROM %2 WHERE %3 = OLD.%3; "
                              "ELSIF TG_OP = 'UPDATE' THEN UPDATE %2 SET %4 WHERE %3 = OLD.%3; "
                              "ELSE INSERT INTO %2 (%5) VALUES (%6); END IF; RETURN NULL; END $vl$")
                   .arg(fn, side, key, sets.join(QStringLiteral(", ")), list, fromNew.join(QStringLiteral(", ")))
            << QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER INSERT OR DELETE OR UPDATE OF %2 ON %3 "
                              "FOR EACH ROW EXECUTE FUNCTION %4()")
                   .arg(quotedName(base + QStringLiteral("_filas")), list, table, fn)
            << QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %3()")
                   .arg(quotedName(base + QStringLiteral("_vacia")), table, fn)
            << QStringLiteral("ANALYZE %1").arg(side);
        return out;
    }

    // The candidates: the search table's rows its pg_trgm indexes find for
    // one of the LIKEs (every row that LIKE matches, for a printable ASCII
    // text; the others are read as the scan reads them).
    bool firstPage(tsql::Frag& out, const FirstPage& fp, const SchemaCatalog* cat) const override
    {
        const SchemaCatalog::Table* t = cat ? cat->table(fp.table) : nullptr;
        const QString sideName = QStringLiteral("vl_busqueda_") + fp.table.toLower();
        if (!fp.ascii || !t || t->primaryKey.size() != 1 || !cat->column(sideName, t->primaryKey.front()))
            return false;
        tsql::Frag candidates;
        candidates << "SELECT s." << quotedName(t->primaryKey.front()) << " AS vl_clave";
        for (const QString& c : fp.orderColumns + fp.tieColumns)
            candidates << ", s." << quotedName(c);
        candidates << " FROM " << quotedName(sideName) << " s WHERE ";
        for (size_t i = 0; i < fp.patterns.size(); ++i) {
            tsql::Frag col;
            col << "s." << quotedName(fp.likeColumns[qsizetype(i)]);
            candidates << (i ? " OR " : "") << trigramValue(col) << " ILIKE " << containsPattern(fp.patterns[i]);
        }
        const QString key = quotedName(fp.qualifier) + u'.' + quotedName(t->primaryKey.front());
        out << firstPageText(fp, candidates, [&](tsql::Frag& f, const tsql::Frag& keys) {
            f << key << " = ANY (ARRAY(" << keys << "))";
        });
        return true;
    }
    static tsql::Frag trigramValue(const tsql::Frag& col)
    {
        tsql::Frag f;
        f << "(CAST(" << col << " AS text) COLLATE \"default\")";
        return f;
    }

    QStringList trigramIndex(const QString& table, const QStringList& columns) const override
    {
        QStringList out{QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")};
        for (const QString& c : columns) {
            tsql::Frag col;
            col << c.toLower();
            out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin (%3 gin_trgm_ops)")
                       .arg(QStringLiteral("ix_%1_%2_trgm").arg(table, c).toLower(), table.toLower(),
                            trigramValue(col).text);
        }
        return out;
    }
    // a char(n) column read as text loses its blanks
    tsql::Frag fixedLikeValue(const tsql::Frag& col, int size) const override
    {
        tsql::Frag out;
        out << "rpad(" << col << ", " << QString::number(size) << ")";
        return out;
    }
    // A char(n) column compared with text is cast to text (without its
    // blanks), which its index cannot serve: the bounds are made bpchar.
    void likeRange(tsql::Frag& out, const tsql::Frag& col, const tsql::Frag& pattern, const tsql::Frag& escape,
                   bool fixed) const override
    {
        if (!fixed) {
            EngineRules::likeRange(out, col, pattern, escape, fixed);
            return;
        }
        const bool hasEscape = !escape.text.isEmpty() || !escape.slots.empty();
        for (const char* bound : {" >= CAST(tsql_likelo(", " < CAST(tsql_likehi("}) {
            out << " AND " << col << bound << pattern;
            if (hasEscape)
                out << ", " << escape;
            out << ") AS bpchar)";
        }
    }

    bool sortsNullsFirst() const override { return false; }
    bool concatTrimsChar() const override { return true; }

    tsql::Frag topPercent(const tsql::Frag& count, const tsql::Frag& rows) const override
    {
        tsql::Frag out;
        out << "(SELECT CAST(CEIL(COUNT(*) * (" << count << ") / 100.0) AS BIGINT) FROM (" << rows
            << ") AS vl_pct)";
        return out;
    }
    QString derivedTableAlias(const char* name) const override
    {
        return QStringLiteral(" AS ") + QLatin1String(name);
    }
    QString tableExists(const QString& quotedName) const override
    {
        return QStringLiteral("SELECT 1 FROM pg_class WHERE relname = lower(") + quotedName
             + QStringLiteral(") AND relkind IN ('r', 'p', 'm')");
    }
    bool foldsNames() const override { return true; }
    bool keepsTrailingBlanks() const override { return true; }

    // char(n) only (varchar keeps trailing blanks).  v can only stand after
    // n - length(v) blanks when it is printable ASCII; any other text may
    // equal a text of another length under the case-blind collation (an
    // "ss" and a "\u00df"), so it gets up to n - 1 blanks.  The forms go in
    // the index's order, most blanks first: the engine then has no list to
    // sort, and a single-row look-up of a right-aligned code stops at its
    // first probe.
    bool trimmedForms(tsql::Frag& out, const tsql::Frag& col, const tsql::Frag& value, int size, bool fixed,
                      int length, bool ascii) const override
    {
        if (!fixed)
            return false;
        const int most = ascii ? std::clamp(size - length, 0, size - 1) : size - 1;
        out << col << " IN (";
        for (int k = most; k >= 0; --k) {
            out << "CAST(";
            if (k > 0)
                out << "'" << QString(k, u' ') << "' || ";
            out << value << " AS bpchar)";
            if (k > 0)
                out << ", ";
        }
        out << ")";
        return true;
    }
    bool trimmedFormsByLength() const override { return true; }

    // Literals are bound: a statement run again with other values keeps
    // its plan.  The server types a literal by its form (5 integer,
    // 5000000000 bigint, 2.5 numeric) and a parameter by where it stands,
    // so numbers keep their literal's type through a cast and travel as
    // their text, exactly; a text keeps the literal's open type.  A literal
    // the writer uses in several places (the forms of a trimmed code, the
    // bounds of a LIKE) is one parameter.  A place that gives a parameter
    // no type (SELECT 'x') is refused by the server: such a statement runs
    // with its literals written in.
    // A backslash in '...' escapes the next character when the session
    // has standard_conforming_strings off (a pooler's or another tool's
    // session): a text holding one is written as E'...' with the backslash
    // doubled, which reads the same under either setting.  A text without
    // one reads the same in its plain form.
    QString textLiteral(const QString& v) const override
    {
        if (!v.contains(u'\\'))
            return QString();
        QString out;
        out.reserve(v.size() + 8);
        out += QLatin1String("E'");
        for (const QChar c : v) {
            if (c == u'\\' || c == u'\'')
                out += c;
            out += c;
        }
        out += u'\'';
        return out;
    }

    bool bindsLiterals() const override { return true; }
    bool numbersParameters() const override { return true; }
    bool mayRefuseParameters() const override { return true; }
    void bindLiteral(QString& text, QVariantList& params, const tsql::Literal& lit, int& numero) const override
    {
        const QVariant& v = lit.value;
        if (v.typeId() != QMetaType::QString && lit.source.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            text.append(lit.sql);
            return;
        }
        if (numero == 0) {
            params.append(v.typeId() == QMetaType::QString || v.typeId() == QMetaType::LongLong ? v
                                                                                                : QVariant(lit.sql));
            numero = int(params.size());
        }
        const QString marca = u'$' + QString::number(numero);
        if (v.typeId() == QMetaType::QString) {
            text.append(marca);
        } else if (v.typeId() == QMetaType::LongLong) {
            const qlonglong n = v.toLongLong();
            text.append(QLatin1String("CAST(")).append(marca).append(
                n >= INT32_MIN && n <= INT32_MAX ? QLatin1String(" AS integer)") : QLatin1String(" AS bigint)"));
        } else {
            text.append(QLatin1String("CAST(")).append(marca).append(QLatin1String(" AS numeric)"));
        }
    }

    // after explicit identity values the sequence moves on
    QString afterIdentityInsert(const QString& table, const QString& column) const override
    {
        return QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                              "coalesce((SELECT MAX(%2) FROM %1), 0) + 1, false)")
            .arg(table, column);
    }
};

}  // namespace

namespace tsql {
const EngineRules& postgresRules()
{
    static const PostgresRules rules;
    return rules;
}
}  // namespace tsql
