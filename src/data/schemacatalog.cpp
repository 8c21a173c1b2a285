/*
 * Builds a catalog of tables, views and columns in SQL Server type names, either from DDL text or
 * from a live SQLite or PostgreSQL database. fromDdl walks the tokens of each CREATE or ALTER
 * statement; forDatabase copies a base catalog and overwrites the tables that the database
 * describes. Both store through addTable, which keeps byName_ in step with the positions in
 * tables_. A newly built catalog then needs rebuildKinds, because the lookups by column name alone
 * read columnKinds_ and not the tables. Name lookups ignore case.
 */
#include "data/schemacatalog.h"

#include <tuple>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/sqldialect.h"
#include "data/sqltokenizer.h"

using namespace sqltok;

namespace {

// Both byName_ and columnKinds_ are keyed by this form, so insertions and lookups must pass
// through it: " Precio" and "PRECIO" give the same key.
QString key(QString name)
{
    return name.trimmed().toUpper();
}

// "dbo.[T]" / "[dbo].[T]" / "T" -> "T": the last part of a dotted name
// starting at token i; `next` receives the index after the name.
QString dottedName(QStringView src, const Tokens& toks, int i, int end, int* next)
{
    QString name;
    int j = i;
    // For dbo.[T] the first pass stores dbo, finds the dot and goes on; the second overwrites it
    // with T. The name stays empty when token i is not a name, which callers use as their failure
    // test.
    while (j >= 0 && j < end && (toks[j].kind == Kind::Word || toks[j].kind == Kind::Quoted)) {
        name = nameValue(toks[j], src);
        const int d = nextSig(toks, j, end);
        if (d >= 0 && toks[d].kind == Kind::Dot) {
            j = nextSig(toks, d, end);
            continue;
        }
        *next = d < 0 ? end : d;
        return name;
    }
    *next = j < 0 ? end : j;
    return name;
}

// A negative index, which nextSig gives when a range runs out, counts as no match, so callers can
// pass its result on untested.
bool kwAt(QStringView src, const Tokens& toks, int i, const char* k)
{
    return i >= 0 && isWord(toks[i], src, QLatin1StringView(k));
}

// One column definition in [b, e).
bool parseColumn(QStringView src, const Tokens& toks, int b, int e, SchemaCatalog::Column* c,
                 bool* primaryKey)
{
    // Returns false for an item that is not a plain column. The name may already be filled in by
    // then, so the caller must discard the column. "PRECIO NUMERIC(18,4) NOT NULL" gives type
    // numeric, size 18, scale 4 and nullable false.
    if (b < 0 || b >= e || (toks[b].kind != Kind::Word && toks[b].kind != Kind::Quoted))
        return false;
    c->name = nameValue(toks[b], src);
    int i = nextSig(toks, b, e);
    if (i < 0 || (toks[i].kind != Kind::Word && toks[i].kind != Kind::Quoted))
        return false;
    // A computed column has AS where the type would stand.
    if (kwAt(src, toks, i, "AS"))
        return false;   // computed column
    c->type = nameValue(toks[i], src).toLower();
    int j = nextSig(toks, i, e);
    if (j >= 0 && toks[j].kind == Kind::LParen) {
        const int close = matchParen(toks, j, e);
        int k = nextSig(toks, j, close);
        if (k >= 0) {
            // A text length goes through textSize, which turns lengths out of range into -1; for
            // other types the first number is kept as written.
            if (toks[k].kind == Kind::Number)
                c->size = c->isText() ? SchemaCatalog::textSize(toks[k].text(src)) : toks[k].text(src).toInt();
            else if (kwAt(src, toks, k, "MAX"))
                c->size = -1;
            k = nextSig(toks, k, close);
            if (k >= 0 && toks[k].kind == Kind::Comma) {
                k = nextSig(toks, k, close);
                if (k >= 0 && toks[k].kind == Kind::Number)
                    c->scale = toks[k].text(src).toInt();
            }
        }
        j = nextSig(toks, close, e);
    } else if (c->type == QLatin1String("char") || c->type == QLatin1String("nchar")
               || c->type == QLatin1String("varchar") || c->type == QLatin1String("nvarchar")) {
        // SQL Server takes a character column declared without a length as one character long.
        c->size = 1;
    }
    // The rest of the definition is searched for the options the catalog keeps; other words are
    // passed over.
    for (int k = j; k >= 0 && k < e; k = nextSig(toks, k, e)) {
        if (kwAt(src, toks, k, "IDENTITY"))
            c->identity = true;
        else if (kwAt(src, toks, k, "NOT")) {
            // NOT counts only when NULL follows, so IDENTITY NOT FOR REPLICATION does not pass for
            // a NOT NULL.
            const int n = nextSig(toks, k, e);
            if (kwAt(src, toks, n, "NULL"))
                c->nullable = false;
        } else if (kwAt(src, toks, k, "PRIMARY")) {
            *primaryKey = true;
            c->nullable = false;
        } else if (toks[k].kind == Kind::LParen) {
            // Jumps over a default or check expression, so that the words in CHECK (A IS NOT NULL)
            // are not read as options of the column.
            k = matchParen(toks, k, e);
            if (k >= e)
                break;
        }
    }
    // An identity column cannot hold nulls, even when the definition does not say so.
    if (c->identity)
        c->nullable = false;
    return true;
}

// Gives the column names of a key list without their sort order: (A ASC, B DESC) yields A and B.
QStringList parenNames(QStringView src, const Tokens& toks, int open, int e)
{
    QStringList names;
    const int close = matchParen(toks, open, e);
    for (int k = nextSig(toks, open, close); k >= 0; k = nextSig(toks, k, close))
        if (toks[k].kind == Kind::Word || toks[k].kind == Kind::Quoted) {
            if (kwAt(src, toks, k, "ASC") || kwAt(src, toks, k, "DESC"))
                continue;
            names << nameValue(toks[k], src);
        }
    return names;
}

// Elements of a parenthesised, comma-separated list: [begin, end) ranges.
std::vector<Range> listItems(const Tokens& toks, int open, int close)
{
    std::vector<Range> items;
    // Commas split the list only at the depth just inside the opening parenthesis. In (A INT, B
    // NUMERIC(18,4)) the comma between 18 and 4 lies one level deeper, so two items result.
    const int d = toks[open].depth + 1;
    int b = -1;
    int last = -1;
    for (int k = open + 1; k < close; ++k) {
        if (!toks[k].significant())
            continue;
        if (toks[k].kind == Kind::Comma && toks[k].depth == d) {
            // The range ends just after the last significant token, leaving trailing blanks and
            // comments out; an empty item adds nothing.
            if (b >= 0)
                items.push_back({b, last + 1});
            b = -1;
            continue;
        }
        if (b < 0)
            b = k;
        last = k;
    }
    if (b >= 0)
        items.push_back({b, last + 1});
    return items;
}

}  // namespace

// The comparison is exact, so type must already be in lower case, as parseColumn and readDeclared
// leave it.
bool SchemaCatalog::Column::isText() const
{
    return type == QLatin1String("char") || type == QLatin1String("varchar")
           || type == QLatin1String("nchar") || type == QLatin1String("nvarchar")
           || type == QLatin1String("text") || type == QLatin1String("ntext");
}

// Gives -1, the same mark as MAX, for anything outside 1 to 8000: "50" gives 50, while "9000", "0"
// and a word give -1.
int SchemaCatalog::textSize(QStringView written)
{
    bool ok = false;
    const int n = written.toInt(&ok);
    return ok && n >= 1 && n <= 8000 ? n : -1;
}

// bit counts as a number here, which also places it among the integers in familyOf.
bool SchemaCatalog::Column::isNumeric() const
{
    static const char* const types[] = {"int",     "bigint", "smallint", "tinyint",
                                        "money",   "smallmoney", "numeric", "decimal",
                                        "float",   "real",   "bit"};
    for (const char* t : types)
        if (type == QLatin1String(t))
            return true;
    return false;
}

bool SchemaCatalog::Column::isDateTime() const
{
    return type == QLatin1String("datetime") || type == QLatin1String("smalldatetime")
           || type == QLatin1String("date") || type == QLatin1String("datetime2");
}

// The pointer leads into this table's own column list, so adding columns or replacing the table
// can invalidate it. The result is null when no column has the name.
const SchemaCatalog::Column* SchemaCatalog::Table::column(const QString& n) const
{
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Statements take effect in text order: an ALTER or a view finds only tables created before it,
// and a second CREATE of the same name replaces the first. Statements that do not fit the expected
// shapes are skipped without an error.
SchemaCatalog SchemaCatalog::fromDdl(const QString& ddl)
{
    SchemaCatalog cat;
    const QStringView src(ddl);
    const Tokens toks = tokenize(src);
    auto addTable = [&](Table t) { cat.addTable(std::move(t)); };
    for (const Range& r : splitStatements(src, toks, 0, int(toks.size()))) {
        const int b = r.begin, e = r.end;
        if (!kwAt(src, toks, b, "CREATE") && !kwAt(src, toks, b, "ALTER"))
            continue;
        const bool alter = kwAt(src, toks, b, "ALTER");
        int i = nextSig(toks, b, e);
        if (kwAt(src, toks, i, "TABLE")) {
            int next = e;
            const QString name = dottedName(src, toks, nextSig(toks, i, e), e, &next);
            if (name.isEmpty())
                continue;
            if (alter) {
                auto it = cat.byName_.find(key(name));
                // Only an ADD to a table already in the catalog is followed; other ALTER forms
                // change nothing.
                if (it == cat.byName_.end() || !kwAt(src, toks, next, "ADD"))
                    continue;
                // This reference stays valid because no table is added to cat while the statement
                // is being read.
                Table& t = cat.tables_[*it];
                // ALTER TABLE T ADD c1 type, c2 type
                int from = nextSig(toks, next, e);
                int k = from;
                // The commas between added columns share the depth of the ADD word, while those
                // inside a type such as NUMERIC(18,4) are deeper and do not split.
                int depth = toks[next].depth;
                int itemBegin = from;
                for (; k >= 0 && k <= e; k = (k < e ? nextSig(toks, k, e) : -1)) {
                    if (k < 0)
                        break;
                    if (toks[k].kind == Kind::Comma && toks[k].depth == depth) {
                        Column c;
                        bool pk = false;
                        // A column the table already has keeps its first definition.
                        if (parseColumn(src, toks, itemBegin, k, &c, &pk) && !t.column(c.name))
                            t.columns.push_back(c);
                        itemBegin = nextSig(toks, k, e);
                    }
                }
                // The last or only column has no comma after it, so it is read once the loop has
                // ended.
                Column c;
                bool pk = false;
                if (parseColumn(src, toks, itemBegin, e, &c, &pk) && !t.column(c.name))
                    t.columns.push_back(c);
                continue;
            }
            if (next >= e || toks[next].kind != Kind::LParen)
                continue;
            Table t;
            t.name = name;
            const int close = matchParen(toks, next, e);
            for (const Range& item : listItems(toks, next, close)) {
                const int f = item.begin;
                // An item that begins with one of these words is a table constraint and must not
                // be read as a column of that name.
                if (kwAt(src, toks, f, "CONSTRAINT") || kwAt(src, toks, f, "PRIMARY")
                    || kwAt(src, toks, f, "UNIQUE") || kwAt(src, toks, f, "FOREIGN")
                    || kwAt(src, toks, f, "CHECK") || kwAt(src, toks, f, "INDEX")) {
                    // Steps over CONSTRAINT and its name to the word that tells the kind. Only a
                    // primary key is recorded; the other kinds leave no trace in the catalog.
                    int k = f;
                    while (k >= 0 && k < item.end && !kwAt(src, toks, k, "PRIMARY")
                           && !kwAt(src, toks, k, "FOREIGN") && !kwAt(src, toks, k, "UNIQUE")
                           && !kwAt(src, toks, k, "CHECK"))
                        k = nextSig(toks, k, item.end);
                    if (kwAt(src, toks, k, "PRIMARY")) {
                        // Words such as CLUSTERED may stand between PRIMARY KEY and its column
                        // list.
                        while (k >= 0 && toks[k].kind != Kind::LParen)
                            k = nextSig(toks, k, item.end);
                        if (k >= 0)
                            t.primaryKey = parenNames(src, toks, k, item.end);
                    }
                    continue;
                }
                Column c;
                bool pk = false;
                if (parseColumn(src, toks, f, item.end, &c, &pk)) {
                    if (pk)
                        t.primaryKey = QStringList{c.name};
                    t.columns.push_back(c);
                }
            }
            // Key columns cannot be null even if their definitions omit NOT NULL. This waits until
            // the whole list is read, because the constraint may come before or after its columns.
            for (const QString& k : t.primaryKey)
                for (Column& c : t.columns)
                    if (c.name.compare(k, Qt::CaseInsensitive) == 0)
                        c.nullable = false;
            addTable(std::move(t));
        } else if (kwAt(src, toks, i, "VIEW") && !alter) {
            int next = e;
            const QString name = dottedName(src, toks, nextSig(toks, i, e), e, &next);
            // The view is recorded even when its columns cannot be worked out; its column list is
            // then empty.
            Table v;
            v.name = name;
            v.isView = true;
            // CREATE VIEW V AS SELECT a, t.b, c AS d FROM T [alias] ...
            int s = kwAt(src, toks, next, "AS") ? nextSig(toks, next, e) : -1;
            if (kwAt(src, toks, s, "SELECT")) {
                const int d = toks[s].depth;
                int from = -1;
                // Requires the depth of the SELECT itself, so the FROM of a subquery in the select
                // list is not taken for the view's own.
                for (int k = s; k >= 0 && k < e; k = nextSig(toks, k, e))
                    if (toks[k].depth == d && kwAt(src, toks, k, "FROM")) {
                        from = k;
                        break;
                    }
                int after = e;
                const QString base =
                    from >= 0 ? dottedName(src, toks, nextSig(toks, from, e), e, &after) : QString();
                // The base may itself be a view, since views are indexed together with tables.
                auto bt = cat.byName_.find(key(base));
                bool joined = false;
                // A comma or JOIN anywhere after the base name, even a comma in a later clause,
                // leaves the view without columns, as they are resolved against one table only.
                for (int k = after; k >= 0 && k < e; k = nextSig(toks, k, e))
                    if (toks[k].kind == Kind::Comma || kwAt(src, toks, k, "JOIN"))
                        joined = true;
                if (from >= 0 && bt != cat.byName_.end() && !joined) {
                    // Stays valid while the items are read, because the view joins tables_ only
                    // after the last of them.
                    const Table& baseTable = cat.tables_[*bt];
                    // select list items
                    int itemBegin = nextSig(toks, s, from);
                    // Adds what one select item contributes. For T.COD AS CODIGO, nameTok moves
                    // from T to COD, AS supplies the alias, and the view receives a copy of COD's
                    // column named CODIGO.
                    auto takeItem = [&](int ib, int ie) {
                        // last significant tokens: [alias.]col [AS name]
                        if (ib < 0 || ib >= ie)
                            return;
                        if (toks[ib].kind == Kind::Op && toks[ib].text(src) == u"*") {
                            for (const Column& c : baseTable.columns)
                                v.columns.push_back(c);
                            return;
                        }
                        QString col;
                        QString alias;
                        int k = ib;
                        int nameTok = -1;
                        while (k >= 0 && k < ie) {
                            if (toks[k].kind == Kind::Word || toks[k].kind == Kind::Quoted) {
                                if (kwAt(src, toks, k, "AS")) {
                                    const int a = nextSig(toks, k, ie);
                                    if (a >= 0)
                                        alias = nameValue(toks[a], src);
                                    break;
                                }
                                // Two names with no dot between them are a column and its alias
                                // written without AS, as in COD CODIGO.
                                if (nameTok >= 0 && toks[prevSig(toks, k, ib)].kind != Kind::Dot) {
                                    alias = nameValue(toks[k], src);
                                    break;
                                }
                                nameTok = k;
                            } else if (toks[k].kind == Kind::Op && toks[k].text(src) == u"*") {
                                // T.* expands like a bare star, because the base table is the only
                                // source.
                                for (const Column& c : baseTable.columns)
                                    v.columns.push_back(c);
                                return;
                            } else if (toks[k].kind != Kind::Dot) {
                                return;   // an expression: type unknown
                            }
                            k = nextSig(toks, k, ie);
                        }
                        if (nameTok < 0)
                            return;
                        col = nameValue(toks[nameTok], src);
                        const Column* c = baseTable.column(col);
                        // A name that the base table lacks adds no column.
                        if (!c)
                            return;
                        // The copy keeps the type, size, scale and flags of the base column; only
                        // its name may change.
                        Column copy = *c;
                        if (!alias.isEmpty())
                            copy.name = alias;
                        v.columns.push_back(copy);
                    };
                    for (int k = itemBegin; k >= 0 && k < from; k = nextSig(toks, k, from)) {
                        if (toks[k].kind == Kind::Comma && toks[k].depth == d) {
                            takeItem(itemBegin, k);
                            itemBegin = nextSig(toks, k, from);
                        }
                    }
                    // The last item ends at FROM and not at a comma.
                    takeItem(itemBegin, from);
                }
            }
            addTable(std::move(v));
        }
    }
    cat.rebuildKinds();
    return cat;
}

// Adds a table or replaces the one with the same key. columnKinds_ is not touched, so rebuildKinds
// must run after the last addition.
void SchemaCatalog::addTable(Table t)
{
    const QString k = key(t.name);
    auto it = byName_.find(k);
    if (it != byName_.end()) {
        // Replacing in place keeps the position, so the indexes held in byName_ remain right.
        tables_[*it] = std::move(t);
    } else {
        // The size before the push is the position the new table will occupy.
        byName_.insert(k, int(tables_.size()));
        tables_.push_back(std::move(t));
    }
}

void SchemaCatalog::rebuildKinds()
{
    // Starts from nothing, since a replaced table may have lost columns or changed their types.
    columnKinds_.clear();
    for (const Table& t : tables_)
        for (const Column& c : t.columns) {
            // The kinds are bits: 1 for text, 2 for numbers, 4 for the rest. A name that is
            // varchar in one table and int in another collects 1 | 2 = 3, which matches neither of
            // the lookups that compare with 1 or 2.
            const int kind = c.isText() ? 1 : (c.isNumeric() ? 2 : 4);
            columnKinds_[key(c.name)] |= kind;
        }
}

const SchemaCatalog& SchemaCatalog::builtin()
{
    // Parsed on the first call and kept until the program ends, so callers may hold the reference.
    static const SchemaCatalog cat = fromDdl(builtinDdl());
    return cat;
}

QString SchemaCatalog::builtinDdl()
{
    // The data library embeds db/*.sql; the program never reads its source tree.
    QFile f(QStringLiteral(":/db/schema.sql"));
    // Without the resource the text is empty, and builtin() is then an empty catalog and not an
    // error.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

namespace {

// What a database's declared type says of a column.
enum class Family { Unknown, Text, Integer, Decimal, Float, DateTime, Binary };

// An empty type with a known family means that the database names the family but no precise SQL
// Server type; merged relies on that difference.
struct Declared {
    Family family = Family::Unknown;
    QString type;   // a SQL Server type when the declaration names one precisely
    int size = 0;
    int scale = 0;
};

// Splits a declaration into a base name and up to two numbers. "character varying(30)" gives
// varchar with size 30, and "numeric(12,2)" gives numeric with size 12 and scale 2.
Declared readDeclared(QString decl)
{
    Declared d;
    decl = decl.trimmed().toLower();
    // A collation says nothing about the type and would spoil the comparisons below.
    const qsizetype coll = decl.indexOf(QLatin1String(" collate"));
    if (coll >= 0)
        decl.truncate(coll);
    int a = 0, b = 0;
    const qsizetype open = decl.indexOf(u'(');
    QString base = decl;
    if (open >= 0) {
        base = decl.left(open).trimmed();
        const qsizetype close = decl.indexOf(u')', open);
        // A number that is absent or unreadable comes out as 0, which the branches below take as
        // not given.
        const QStringList nums = decl.mid(open + 1, close - open - 1).split(u',');
        a = nums.value(0).trimmed().toInt();
        b = nums.value(1).trimmed().toInt();
        if (close >= 0 && close + 1 < decl.size())
            base += decl.mid(close + 1);   // "timestamp(3) without time zone"
    }
    base = base.simplified();
    if (base == QLatin1String("char") || base == QLatin1String("character") || base == QLatin1String("nchar")
        || base == QLatin1String("bpchar")) {
        d = {Family::Text, QStringLiteral("char"), a > 0 ? a : 1, 0};
    } else if (base == QLatin1String("varchar") || base == QLatin1String("character varying")
               || base == QLatin1String("nvarchar")) {
        // A varying text without a length has no limit, hence -1, whereas a fixed one above falls
        // back to 1.
        d = {Family::Text, QStringLiteral("varchar"), a > 0 ? a : -1, 0};
    } else if (base == QLatin1String("text") || base == QLatin1String("clob") || base.isEmpty()) {
        // Plain text carries only its family, so merged can keep a more exact type from the
        // built-in catalog. An empty declaration stays unknown.
        d.family = base.isEmpty() ? Family::Unknown : Family::Text;
    } else if (base == QLatin1String("integer") || base == QLatin1String("int") || base == QLatin1String("int4")) {
        d = {Family::Integer, QStringLiteral("int"), 0, 0};
    } else if (base == QLatin1String("smallint") || base == QLatin1String("int2")) {
        d = {Family::Integer, QStringLiteral("smallint"), 0, 0};
    } else if (base == QLatin1String("tinyint")) {
        d = {Family::Integer, QStringLiteral("tinyint"), 0, 0};
    } else if (base == QLatin1String("bigint") || base == QLatin1String("int8")) {
        d = {Family::Integer, QStringLiteral("bigint"), 0, 0};
    } else if (base == QLatin1String("numeric") || base == QLatin1String("decimal")) {
        // money is written as numeric(19,4) on these engines
        d = a == 19 && b == 4 ? Declared{Family::Decimal, QStringLiteral("money"), 0, 0}
                              : Declared{Family::Decimal, QStringLiteral("numeric"), a, b};
    } else if (base == QLatin1String("real") || base == QLatin1String("double precision")
               || base == QLatin1String("double") || base == QLatin1String("float")
               || base == QLatin1String("float8") || base == QLatin1String("float4")) {
        d = {Family::Float, QStringLiteral("float"), 0, 0};
    } else if (base.startsWith(QLatin1String("timestamp")) || base.startsWith(QLatin1String("datetime"))
               || base == QLatin1String("date")) {
        d = {Family::DateTime, QStringLiteral("datetime"), 0, 0};
    } else if (base == QLatin1String("blob") || base == QLatin1String("bytea")) {
        d = {Family::Binary, QStringLiteral("varbinary"), -1, 0};
    }
    // A declaration that matched no branch leaves here with an unknown family and an empty type.
    return d;
}

// The order matters: money, numeric, float and real also satisfy isNumeric, so they must be sorted
// out before that test, which leaves the integers and bit.
Family familyOf(const SchemaCatalog::Column& c)
{
    const QString& t = c.type;
    if (c.isText())
        return Family::Text;
    if (c.isDateTime())
        return Family::DateTime;
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney") || t == QLatin1String("numeric")
        || t == QLatin1String("decimal"))
        return Family::Decimal;
    if (t == QLatin1String("float") || t == QLatin1String("real"))
        return Family::Float;
    if (t == QLatin1String("image") || t == QLatin1String("varbinary") || t == QLatin1String("binary"))
        return Family::Binary;
    if (c.isNumeric())
        return Family::Integer;
    return Family::Unknown;
}

// The column as the database declares it, refined by the built-in one.
SchemaCatalog::Column merged(const QString& name, const Declared& d, const SchemaCatalog::Column* known)
{
    // Within one family the built-in column is the more exact and wins: a smalldatetime that the
    // database declares as a timestamp stays smalldatetime. When the families differ, as with a
    // built-in int declared varchar(20), the database's declaration is used.
    if (known && (d.family == Family::Unknown || d.family == familyOf(*known))) {
        SchemaCatalog::Column c = *known;
        // a text's fixed or varying form and its size are the database's
        if (d.family == Family::Text && !d.type.isEmpty()) {
            // A built-in varchar of 15 declared as char(10) becomes char with size 10. Plain text
            // has no type here and so keeps the built-in size.
            c.type = d.type;
            c.size = d.size;
        }
        return c;
    }
    SchemaCatalog::Column c;
    c.name = name;
    if (!d.type.isEmpty()) {
        c.type = d.type;
        c.size = d.size;
        c.scale = d.scale;
    } else if (d.family == Family::Text) {
        // Text of unstated length with no matching built-in column is treated as varchar without
        // limit.
        c.type = QStringLiteral("varchar");
        c.size = -1;
    }
    return c;
}

}  // namespace

// When the catalog query fails, the result is base unchanged, with the message in error if the
// caller passed a pointer. Tables of base that the database does not report stay in the result.
SchemaCatalog SchemaCatalog::forDatabase(QSqlDatabase& db, Engine engine, const SchemaCatalog& base,
                                         QString* error)
{
    // Rows of: table, column, declared type, not null, key, is a view, identity.
    struct Fila {
        QString tabla, columna, tipo;
        bool noNulo = false, clave = false, vista = false, identidad = false;
    };
    std::vector<Fila> filas;
    if (engine == Engine::SQLite) {
        // table by table: a view that no longer compiles (a dropped table)
        // leaves only itself out
        QSqlQuery nombres(db);
        nombres.setForwardOnly(true);
        // (a virtual table, such as a trigram index, declares its columns
        // without a type: they hold text)
        if (!nombres.exec(QStringLiteral("SELECT name, type = 'view', sql LIKE 'CREATE VIRTUAL TABLE%' FROM sqlite_master "
                                         "WHERE type IN ('table', 'view') AND substr(name, 1, 7) <> 'sqlite_' "
                                         "ORDER BY name"))) {
            if (error)
                *error = nombres.lastError().text();
            return base;
        }
        std::vector<std::tuple<QString, bool, bool>> tablas;
        while (nombres.next())
            tablas.emplace_back(nombres.value(0).toString(), nombres.value(1).toBool(), nombres.value(2).toBool());
        // The names are all copied by now, so the cursor on sqlite_master is released before the
        // tables are queried one by one.
        nombres.finish();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"));
        for (const auto& [tabla, vista, virtual_] : tablas) {
            q.bindValue(0, tabla);
            // A table or view skipped here keeps its entry from base, if it has one.
            if (!q.exec())
                continue;
            while (q.next()) {
                QString tipo = q.value(1).toString();
                if (virtual_ && tipo.isEmpty())
                    tipo = QStringLiteral("TEXT");
                // SQLite gives pk as the column's place in the key, counted from 1, with 0 for
                // columns outside it. Identity is not read here, so it can come only from the
                // built-in column.
                filas.push_back(Fila{tabla, q.value(0).toString(), tipo, q.value(2).toBool(),
                                     q.value(3).toInt() > 0, vista, false});
            }
            q.finish();
        }
    } else if (engine == Engine::PostgreSQL) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Limited to the current schema, without system or dropped columns. The order by relation
        // name keeps the columns of one table together, as the grouping loop below requires.
        if (!q.exec(QStringLiteral(
                "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary "
                "AND a.attnum = ANY (i.indkey)), c.relkind = 'v', a.attidentity <> '', "
                "col_description(c.oid, a.attnum) "
                "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'm', 'p') "
                "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY c.relname, a.attnum"))) {
            if (error)
                *error = q.lastError().text();
            return base;
        }
        while (q.next()) {
            // A column added with its spelling kept in its comment (the
            // names themselves are folded to lower case) takes it back.
            QString columna = q.value(1).toString();
            // The comment is taken as the name only when it differs from it in nothing but case,
            // so an ordinary descriptive comment is ignored.
            if (const QString declarado = q.value(7).toString();
                !declarado.isEmpty() && declarado.compare(columna, Qt::CaseInsensitive) == 0)
                columna = declarado;
            filas.push_back(Fila{q.value(0).toString(), columna, q.value(2).toString(), q.value(3).toBool(),
                                 q.value(4).toBool(), q.value(5).toBool(), q.value(6).toBool()});
        }
    } else {
        return base;   // SQL Server answers with its own types
    }
    SchemaCatalog cat = base;
    Table cur;
    // Points into base and not into cat, so replacing tables in cat cannot leave it dangling.
    const Table* known = nullptr;
    // Stores the table gathered so far and starts an empty one. An empty name means that nothing
    // has been gathered, which makes the first call harmless.
    auto flush = [&]() {
        if (cur.name.isEmpty())
            return;
        if (known) {
            // A table known to base keeps the spelling used there, and also its key when the
            // database reports none, as happens with views.
            cur.name = known->name;
            if (cur.primaryKey.isEmpty())
                cur.primaryKey = known->primaryKey;
        }
        cat.addTable(std::move(cur));
        cur = Table();
    };
    for (const Fila& f : filas) {
        // The rows come grouped by table, so a change of name closes the previous table and looks
        // up the built-in one for the new name.
        if (cur.name.isEmpty() || cur.name.compare(f.tabla, Qt::CaseInsensitive) != 0) {
            flush();
            cur.name = f.tabla;
            cur.isView = f.vista;
            known = base.table(f.tabla);
        }
        const Declared d = readDeclared(f.tipo);
        const Column* k = known ? known->column(f.columna) : nullptr;
        Column c = merged(f.columna, d, k);
        // merged takes the database's spelling when the families differ; the built-in spelling is
        // put back here, so that only the type changes.
        if (k)
            c.name = k->name;
        if (f.clave) {
            c.nullable = false;
            // The key follows the order of the table's columns, because that is how the rows
            // arrive.
            cur.primaryKey << c.name;
        } else if (!k) {
            // The database's NOT NULL is used only for columns that base does not know; for the
            // others the result of merged stands.
            c.nullable = !f.noNulo;
        }
        if (f.identidad)
            c.identity = true;
        if (!c.type.isEmpty())   // an expression of a view: its type stays unknown
            cur.columns.push_back(c);
    }
    // No change of name follows the last table, so it is stored here.
    flush();
    cat.rebuildKinds();
    return cat;
}

// Accepts a qualified or quoted name: [dbo].[T] is cut after its last dot to [T] and then loses
// its brackets. The pointer is null for an unknown name and must not be kept across addTable,
// which may move or replace the tables.
const SchemaCatalog::Table* SchemaCatalog::table(const QString& name) const
{
    QString n = name.trimmed();
    // [dbo].[T], dbo.T
    const qsizetype dot = n.lastIndexOf(u'.');
    if (dot >= 0)
        n = n.mid(dot + 1);
    if (n.startsWith(u'[') && n.endsWith(u']'))
        n = n.mid(1, n.size() - 2);
    if (n.startsWith(u'"') && n.endsWith(u'"'))
        n = n.mid(1, n.size() - 2);
    const auto it = byName_.find(key(n));
    return it == byName_.end() ? nullptr : &tables_[*it];
}

// Null does not tell whether the table or the column is unknown.
const SchemaCatalog::Column* SchemaCatalog::column(const QString& t, const QString& c) const
{
    const Table* tab = table(t);
    return tab ? tab->column(c) : nullptr;
}

bool SchemaCatalog::isTextColumnAnywhere(const QString& column) const
{
    // Equality, not a bit test: the name must be text in each table that has it. An unknown name
    // gives 0 and so false.
    return columnKinds_.value(key(column)) == 1;
}

bool SchemaCatalog::isNumericColumnAnywhere(const QString& column) const
{
    // Likewise false as soon as one table holds the name with a type that is not numeric.
    return columnKinds_.value(key(column)) == 2;
}

// Views are included, and the order is that of first addition, since a replaced table keeps its
// place.
QStringList SchemaCatalog::tableNames() const
{
    QStringList names;
    for (const Table& t : tables_)
        names << t.name;
    return names;
}
