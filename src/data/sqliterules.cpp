// SQLite's rules for writing T-SQL (the storage choices they apply are listed in sqlitedialect.cpp).
#include "data/sqldialect.h"
#include "data/tsqlengine.h"
#include "data/tsqlrewriter.h"

// ---------------------------------------------------------------- writing T-SQL

namespace {

// The row's own rowid in a search key (see tsql_orden), and the key's
// part above it, as SQL.
const QString kFilaDeClave = QString::number(tsql::kFilaBusqueda);
const QString kBitsDeFila = QString::number(tsql::kBitsFilaBusqueda);

class SqliteRules final : public tsql::EngineRules {
public:
    Engine engine() const override { return Engine::SQLite; }

    std::span<const Spelling> functions() const override
    {
        static const Spelling table[] = {
            {"ISNULL", 2, 2, "ifnull($1, $2)"},
            {"FN_SOLO_FECHA", 1, 1, "date($1)"},
            {"GETDATE", 0, 9999, "strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')"},
            {"CURRENT_TIMESTAMP", 0, 9999, "strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')"},
            {"LEN", 1, 1, "length(rtrim($1))"},
            {"DATALENGTH", 1, 1, "length($1)"},
            {"COUNT_BIG", 0, 9999, "COUNT($*)"},
            {"LEFT", 2, 2, "substr($1, 1, $2)"},
            {"RIGHT", 2, 2, "substr($1, max(length($1) - ($2) + 1, 1))"},
            {"SUBSTRING", 3, 3, "substr($1, $2, $3)"},
            {"CHARINDEX", 2, 2, "tsql_charindex($1, $2)"},
            {"CHARINDEX", 3, 3, "tsql_charindex($1, $2, $3)"},
            {"REPLICATE", 2, 2, "replace(hex(zeroblob($2)), '00', $1)"},
            {"STUFF", 4, 4, "tsql_stuff($1, $2, $3, $4)"},
            {"REVERSE", 1, 1, "tsql_reverse($1)"},
            {"PATINDEX", 2, 2, "tsql_patindex($1, $2)"},
            {"SPACE", 1, 1, "printf('%*s', $1, '')"},
            {"YEAR", 1, 1, "CAST(strftime('%Y', $1) AS INTEGER)"},
            {"MONTH", 1, 1, "CAST(strftime('%m', $1) AS INTEGER)"},
            {"DAY", 1, 1, "CAST(strftime('%d', $1) AS INTEGER)"},
            {"OBJECT_ID", 1, 9999, "(SELECT 1 FROM sqlite_master WHERE name = ($1) COLLATE NOCASE)"},
            {"INDEXPROPERTY", 3, 3,
             "(CASE WHEN upper($3) = 'INDEXID' THEN (SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ($2) "
             "COLLATE NOCASE) END)"},
            {"COL_LENGTH", 2, 2, "(SELECT 1 FROM pragma_table_info($1) WHERE name = ($2) COLLATE NOCASE)"},
            {"NEWID", 0, 0, "upper(hex(randomblob(16)))"},
            {"SCOPE_IDENTITY", 0, 0, "last_insert_rowid()"},
        };
        return table;
    }

    QString dateFormat(int style) const override
    {
        switch (style) {
        case 103: return QStringLiteral("%d/%m/%Y");
        case 3: return QStringLiteral("%d/%m/%y");
        case 101: return QStringLiteral("%m/%d/%Y");
        case 1: return QStringLiteral("%m/%d/%y");
        case 104: return QStringLiteral("%d.%m.%Y");
        case 105: return QStringLiteral("%d-%m-%Y");
        case 108: return QStringLiteral("%H:%M:%S");
        case 112: return QStringLiteral("%Y%m%d");
        case 23: return QStringLiteral("%Y-%m-%d");
        case 120: return QStringLiteral("%Y-%m-%d %H:%M:%S");
        case 121: return QStringLiteral("%Y-%m-%d %H:%M:%f");
        case 126: return QStringLiteral("%Y-%m-%dT%H:%M:%f");
        default: return QString();
        }
    }

    tsql::Frag dateAdd(const QString& part, const tsql::Frag& n, const tsql::Frag& d, bool textDate) const override
    {
        // strftime() reads only the separated forms
        tsql::Frag from;
        if (textDate)
            from << "tsql_todate(" << d << ", 0, 0)";
        else
            from = d;
        tsql::Frag count = n;
        QString unit = part + QLatin1String("s");
        if (part == QLatin1String("week")) {
            count = tsql::Frag();
            count << "(" << n << ") * 7";
            unit = QStringLiteral("days");
        }
        tsql::Frag out;
        out << "strftime('%Y-%m-%d %H:%M:%f', " << from << ", (" << count << ") || ' " << unit << "')";
        return out;
    }

    tsql::Frag dateAsText(const tsql::Frag& x, const QString& format) const override
    {
        tsql::Frag out;
        out << "strftime('" << format << "', " << x << ")";
        return out;
    }
    tsql::Frag moneyAsText(const tsql::Frag& x) const override
    {
        tsql::Frag out;
        out << "printf('%.2f', " << x << ")";
        return out;
    }
    tsql::Frag asText(const tsql::Frag& x) const override
    {
        tsql::Frag out;
        out << "CAST(" << x << " AS TEXT)";
        return out;
    }
    tsql::Frag sizedText(const tsql::Frag& v, int size, bool fixed) const override
    {
        if (size < 0)
            return v;
        tsql::Frag out;
        if (fixed)
            out << "substr(" << v << " || '" << QString(size, u' ') << "', 1, " << QString::number(size) << ")";
        else
            out << "substr(" << v << ", 1, " << QString::number(size) << ")";
        return out;
    }
    tsql::Frag toInteger(const Conversion& c) const override
    {
        tsql::Frag out;
        out << "CAST(" << c.value << " AS INTEGER)";
        return out;
    }
    tsql::Frag toMoney(const tsql::Frag& x) const override
    {
        tsql::Frag out;
        out << "round(CAST(" << x << " AS REAL), 4)";
        return out;
    }
    tsql::Frag toNumeric(const Conversion& c) const override
    {
        tsql::Frag out;
        out << "round(CAST(" << c.value << " AS REAL), " << QString::number(c.scale) << ")";
        return out;
    }
    tsql::Frag toFloat(const tsql::Frag& x) const override
    {
        tsql::Frag out;
        out << "CAST(" << x << " AS REAL)";
        return out;
    }
    const char* bitNumber() const override { return "REAL"; }
    tsql::Frag toDate(const Conversion& c) const override
    {
        const bool dateOnly = c.type == QLatin1String("date");
        tsql::Frag out;
        if (c.now || c.dateTime) {
            if (!dateOnly)
                return c.value;
            out << "strftime('%Y-%m-%d 00:00:00.000', " << c.value << ")";
            return out;
        }
        // text in any accepted form to the one stored form
        out << "tsql_todate(" << c.value << ", " << QString::number(c.style < 0 ? 0 : c.style)
            << (dateOnly ? ", 1)" : ", 0)");
        return out;
    }

    DateDifference dateDifference() const override { return {u"(julianday(", ") - julianday(", "))"}; }
    tsql::Frag fromDayZero(const tsql::Frag& days) const override
    {
        tsql::Frag out;
        out << "strftime('%Y-%m-%d %H:%M:%f', julianday('1900-01-01') + (" << days << "))";
        return out;
    }
    void dayTerm(tsql::Frag& days, QStringView op, const tsql::Frag& n) const override
    {
        days << " " << op << " (" << n << ")";
    }
    const char16_t* dateShiftBefore() const override { return u"strftime('%Y-%m-%d %H:%M:%f', julianday("; }
    const char* dateShiftAfter() const override { return ")"; }

    QString columnType(const SchemaCatalog::Column& c) const override
    {
        const QString& ty = c.type;
        if (c.isText()) {
            // the declared type keeps the fixed or varying form and the size
            // for the connection's catalogue; its affinity is TEXT either way
            if (c.size < 0 || ty == QLatin1String("text") || ty == QLatin1String("ntext"))
                return QStringLiteral("TEXT COLLATE VLNOCASE");
            const bool fixed = ty == QLatin1String("char") || ty == QLatin1String("nchar");
            return QStringLiteral("%1(%2) COLLATE VLNOCASE").arg(fixed ? "CHAR" : "VARCHAR").arg(c.size);
        }
        if (c.isDateTime())
            return QStringLiteral("DATETIME TEXT COLLATE VLFECHA");
        if (ty == QLatin1String("money") || ty == QLatin1String("smallmoney"))
            return QStringLiteral("NUMERIC(19,4)");
        if (ty == QLatin1String("bit") || ty == QLatin1String("int"))
            return QStringLiteral("INTEGER");
        // integer affinity either way; the declared width stays for the
        // connection's catalogue
        if (ty == QLatin1String("bigint"))
            return QStringLiteral("BIGINT");
        if (ty == QLatin1String("smallint") || ty == QLatin1String("tinyint"))
            return ty.toUpper();
        if (ty == QLatin1String("numeric") || ty == QLatin1String("decimal"))
            return c.size > 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(c.size).arg(c.scale)
                              : QStringLiteral("NUMERIC");
        if (ty == QLatin1String("float") || ty == QLatin1String("real"))
            return QStringLiteral("REAL");
        if (ty == QLatin1String("image") || ty == QLatin1String("varbinary")
            || ty == QLatin1String("binary"))
            return QStringLiteral("BLOB");
        if (ty == QLatin1String("uniqueidentifier"))
            return QStringLiteral("TEXT");
        return ty.toUpper();
    }

    QString identityType(const SchemaCatalog::Column&, bool asPrimaryKey) const override
    {
        return asPrimaryKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                            : QStringLiteral("INTEGER");
    }

    QString quotedName(const QString& name) const override
    {
        return QLatin1Char('"') + QString(name).replace(u'"', QLatin1String("\"\"")) + QLatin1Char('"');
    }

    QString collation(const QString& name) const override
    {
        const QString u = name.toUpper();
        if (u == QLatin1String("VLNOCASE") || u == QLatin1String("VLFECHA") || u == QLatin1String("NOCASE")
            || u == QLatin1String("BINARY") || u == QLatin1String("VL_CI") || u == QLatin1String("VLEXACTO")
            || u == QLatin1String("VLNOCASEAI") || u == QLatin1String("VL_CI_AI"))
            return name;
        if (u.contains(QLatin1String("_CS")) || u.contains(QLatin1String("_BIN")))
            return QStringLiteral("VLEXACTO");
        return u.contains(QLatin1String("_AI")) ? QStringLiteral("VLNOCASEAI") : QStringLiteral("VLNOCASE");
    }

    const char* lastIdentity() const override { return "last_insert_rowid()"; }

    void like(tsql::Frag& out, const tsql::Frag& col, const tsql::Frag& pattern,
              const tsql::Frag& escape) const override
    {
        out << col << " LIKE " << pattern;
        if (!escape.text.isEmpty() || !escape.slots.empty())
            out << " ESCAPE " << escape;
    }

    bool roundsMoneySums() const override { return true; }
    const char* rowCount() const override { return "changes()"; }
    bool offsetAsLimit() const override { return true; }

    // no CEIL: the whole part, plus one when a fraction is left
    tsql::Frag topPercent(const tsql::Frag& count, const tsql::Frag& rows) const override
    {
        tsql::Frag xs, out;
        xs << "(COUNT(*) * (" << count << ") / 100.0)";
        out << "(SELECT CAST(" << xs << " AS INTEGER) + (" << xs << " > CAST(" << xs
            << " AS INTEGER)) FROM (" << rows << "))";
        return out;
    }

    const char* expressionCollation() const override { return " COLLATE VLNOCASE"; }
    bool dividesStoredDecimalsAsIntegers() const override { return true; }
    const char* dateLiteral() const override { return "tsql_todate("; }

    // The trigram index of a table T is the FTS5 table VL_TRIGRAMAS_T (one
    // row per row of T, under its rowid) holding each indexed column as
    // LIKE folds it (tsql_fold), matched with case: what it finds for
    // tsql_trigrama(pattern) is every row whose column holds the text, so
    // it holds every row the LIKE matches.
    bool trigramLike(tsql::Frag& out, const TrigramLike& t, const SchemaCatalog* cat) const override
    {
        const QString index = QStringLiteral("VL_TRIGRAMAS_") + t.table;
        if (!cat || !cat->column(index, t.column))
            return false;
        out << "(" << t.likeValue << " LIKE " << t.pattern << " AND " << t.qualifier
            << ".rowid IN (SELECT rowid & " << kFilaDeClave << " FROM " << index << " WHERE " << t.column
            << " MATCH tsql_trigrama(" << t.pattern << ")))";
        return true;
    }

    // The trigram index of T: VL_TRIGRAMAS_T, an FTS5 table of the folded
    // columns, one row per row of T under its search key (tsql_orden of the
    // first column and T's rowid: the index lists its rows in the order of
    // that column).  Made again from T each time it is asked for, so that a
    // database whose index was kept another way gets this one.
    QStringList trigramIndex(const QString& table, const QStringList& columns) const override
    {
        if (columns.isEmpty())
            return {};
        const QString index = QStringLiteral("VL_TRIGRAMAS_") + table;
        QStringList folded, fromNew;
        for (const QString& c : columns) {
            folded << QStringLiteral("tsql_fold(%1)").arg(c);
            fromNew << QStringLiteral("tsql_fold(new.%1)").arg(c);
        }
        const QString cols = columns.join(QStringLiteral(", "));
        const QString first = columns.front();
        const QString insertNew = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (tsql_orden(new.%3, new.rowid), %4);")
                                      .arg(index, cols, first, fromNew.join(QStringLiteral(", ")));
        const QString deleteOld =
            QStringLiteral("DELETE FROM %1 WHERE rowid = tsql_orden(old.%2, old.rowid);").arg(index, first);
        const QString deleteNew =
            QStringLiteral("DELETE FROM %1 WHERE rowid = tsql_orden(new.%2, new.rowid);").arg(index, first);
        return {
            QStringLiteral("DROP TRIGGER IF EXISTS \"%1__vltrgi\"").arg(table),
            QStringLiteral("DROP TRIGGER IF EXISTS \"%1__vltrgd\"").arg(table),
            QStringLiteral("DROP TRIGGER IF EXISTS \"%1__vltrgu\"").arg(table),
            QStringLiteral("DROP TABLE IF EXISTS %1").arg(index),
            QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'trigram case_sensitive 1')")
                .arg(index, cols),
            QStringLiteral("CREATE TRIGGER \"%1__vltrgi\" AFTER INSERT ON %1 BEGIN %2 %3 END")
                .arg(table, deleteNew, insertNew),
            QStringLiteral("CREATE TRIGGER \"%1__vltrgd\" AFTER DELETE ON %1 BEGIN %2 END").arg(table, deleteOld),
            QStringLiteral("CREATE TRIGGER \"%1__vltrgu\" AFTER UPDATE OF %2 ON %1 BEGIN %3 %4 %5 END")
                .arg(table, cols, deleteOld, deleteNew, insertNew),
            QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT tsql_orden(%3, rowid), %4 FROM %5 ORDER BY 1")
                .arg(index, cols, first, folded.join(QStringLiteral(", ")), table),
        };
    }

    // The search table of T: VL_BUSQUEDA_T, one row per row of T under the
    // same search key as its trigram index (so kept in the order of its
    // first column), holding the indexed columns as T has them (same types,
    // same collation: sorted as T's are).  Made again from T, as the index.
    QStringList searchTable(const SchemaCatalog::Table& t, const QStringList& columns) const override
    {
        QStringList defs, cols, fromNew;
        for (const QString& name : columns) {
            const SchemaCatalog::Column* c = t.column(name);
            if (!c)
                return {};
            defs << quotedName(c->name) + u' ' + columnType(*c);
            cols << quotedName(c->name);
            fromNew << QStringLiteral("new.") + quotedName(c->name);
        }
        QStringList watched = cols;
        for (const SchemaCatalog::Column& c : t.columns)
            if (c.identity)   // the rowid itself
                watched << quotedName(c.name);
        if (cols.isEmpty())
            return {};
        const QString table = quotedName(t.name);
        const QString side = quotedName(QStringLiteral("VL_BUSQUEDA_") + t.name);
        const QString list = cols.join(QStringLiteral(", "));
        const QString first = cols.front();
        const QString insertNew = QStringLiteral("INSERT OR REPLACE INTO %1 (rowid, %2) VALUES (tsql_orden(new.%3, new.rowid), %4);")
                                      .arg(side, list, first, fromNew.join(QStringLiteral(", ")));
        const QString deleteOld =
            QStringLiteral("DELETE FROM %1 WHERE rowid = tsql_orden(old.%2, old.rowid);").arg(side, first);
        return {
            QStringLiteral("DROP TRIGGER IF EXISTS \"%1__vlbusi\"").arg(t.name),
            QStringLiteral("DROP TRIGGER IF EXISTS \"%1__vlbusd\"").arg(t.name),
            QStringLiteral("DROP TRIGGER IF EXISTS \"%1__vlbusu\"").arg(t.name),
            QStringLiteral("DROP TABLE IF EXISTS %1").arg(side),
            QStringLiteral("CREATE TABLE %1 (%2)").arg(side, defs.join(QStringLiteral(", "))),
            QStringLiteral("CREATE TRIGGER \"%1__vlbusi\" AFTER INSERT ON %2 BEGIN %3 END")
                .arg(t.name, table, insertNew),
            QStringLiteral("CREATE TRIGGER \"%1__vlbusd\" AFTER DELETE ON %2 BEGIN %3 END")
                .arg(t.name, table, deleteOld),
            QStringLiteral("CREATE TRIGGER \"%1__vlbusu\" AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
                .arg(t.name, watched.join(QStringLiteral(", ")), table, deleteOld, insertNew),
            QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT tsql_orden(%3, rowid), %2 FROM %4 ORDER BY 1")
                .arg(side, list, first, table),
        };
    }

    // The candidates: the search table's rows whose key the trigram index
    // finds for one of the LIKEs (every row that LIKE matches).
    bool firstPage(tsql::Frag& out, const FirstPage& fp, const SchemaCatalog* cat) const override
    {
        const QString index = QStringLiteral("VL_TRIGRAMAS_") + fp.table;
        const QString sideName = QStringLiteral("VL_BUSQUEDA_") + fp.table;
        if (!cat || !cat->table(sideName))
            return false;
        for (const QString& c : fp.likeColumns)
            if (!cat->column(index, c))
                return false;
        // every candidate's search key, from the index alone (in key order)
        tsql::Frag before;
        before << "vl_pag_k AS MATERIALIZED (";
        for (size_t i = 0; i < fp.patterns.size(); ++i)
            before << (i ? " UNION " : "") << "SELECT rowid AS vl_k FROM " << index << " WHERE "
                   << quotedName(fp.likeColumns[qsizetype(i)]) << " MATCH tsql_trigrama(" << fp.patterns[i] << ")";
        before << "), ";
        // Sorted by the search table's first column, no row whose key has a
        // higher first half than the 2n-th smallest key's can come before
        // it: only the rest are read from the search table, which keeps
        // them side by side.
        const SchemaCatalog::Table* side = cat->table(sideName);
        const bool byKey = !side->columns.empty()
                           && side->columns.front().name.compare(fp.orderColumns.front(), Qt::CaseInsensitive) == 0;
        tsql::Frag candidates;
        candidates << "SELECT rowid & " << kFilaDeClave << " AS vl_clave";
        for (const QString& c : fp.orderColumns + fp.tieColumns)
            candidates << ", " << quotedName(c);
        candidates << " FROM " << quotedName(sideName) << " WHERE rowid IN (SELECT vl_k FROM vl_pag_k";
        if (byKey)
            candidates << " WHERE (vl_k >> " << kBitsDeFila << ") <= (SELECT max(vl_k) >> " << kBitsDeFila
                       << " FROM (SELECT vl_k FROM vl_pag_k ORDER BY vl_k LIMIT " << QString::number(2 * fp.count)
                       << "))";
        candidates << ")";
        tsql::Frag everyKey;
        everyKey << "SELECT vl_k & " << kFilaDeClave << " AS vl_clave FROM vl_pag_k";
        const QString q = quotedName(fp.qualifier);
        out << firstPageText(
            fp, candidates, [&](tsql::Frag& f, const tsql::Frag& keys) { f << q << ".rowid IN (" << keys << ")"; },
            before, byKey ? everyKey : tsql::Frag{});
        return true;
    }

    // The likely form is looked up on its own first: v right-aligned in n
    // (v first on a varchar column, which is not padded), then the other
    // forms in a list.  A single-row look-up stops at its first row; a
    // list alone would be built on every run.
    bool trimmedForms(tsql::Frag& out, const tsql::Frag& col, const tsql::Frag& value, int size, bool fixed,
                      int length, bool) const override
    {
        const int blanks = std::max(0, size - length);
        tsql::Frag right;
        right << col << " = substr('" << QString(size, u' ') << "' || rtrim(" << value << "), -"
              << QString::number(size) << ")";
        tsql::Frag left;
        left << col << " = " << value;
        out << "(";
        if (blanks == 0)
            out << left;
        else if (fixed)
            out << right << " OR " << left;
        else
            out << left << " OR " << right;
        if (blanks > 1) {
            // The forms behind leading blanks all sort below '!': that
            // range of the index holds them (hardly a row in practice),
            // and the list is only built for a row found there, not on
            // every run (+ keeps the column's collation, not its index).
            out << " OR (" << col << " < '!' AND +" << col << " IN (";
            for (int k = 1; k < blanks; ++k)
                out << (k > 1 ? ", '" : "'") << QString(k, u' ') << "' || " << value;
            out << "))";
        }
        out << ")";
        return true;
    }
    bool trimmedFormsByLength() const override { return true; }

    bool bindsLiterals() const override { return true; }
    bool identityByRowId() const override { return true; }
    bool emulatesTextTypes() const override { return true; }
    bool altersColumnsOnly() const override { return true; }
    QString tableExists(const QString& quotedName) const override
    {
        return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ") + quotedName
             + QStringLiteral(" COLLATE NOCASE");
    }
};

}  // namespace

namespace tsql {
const EngineRules& sqliteRules()
{
    static const SqliteRules rules;
    return rules;
}
}  // namespace tsql
