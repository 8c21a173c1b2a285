#include "data/schemacatalog.h"

#include <QFile>

#include "data/sqltokenizer.h"

using namespace sqltok;

namespace {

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

bool kwAt(QStringView src, const Tokens& toks, int i, const char* k)
{
    return i >= 0 && isWord(toks[i], src, QLatin1StringView(k));
}

// One column definition in [b, e).
bool parseColumn(QStringView src, const Tokens& toks, int b, int e, SchemaCatalog::Column* c,
                 bool* primaryKey)
{
    if (b < 0 || b >= e || (toks[b].kind != Kind::Word && toks[b].kind != Kind::Quoted))
        return false;
    c->name = nameValue(toks[b], src);
    int i = nextSig(toks, b, e);
    if (i < 0 || (toks[i].kind != Kind::Word && toks[i].kind != Kind::Quoted))
        return false;
    if (kwAt(src, toks, i, "AS"))
        return false;   // computed column
    c->type = nameValue(toks[i], src).toLower();
    int j = nextSig(toks, i, e);
    if (j >= 0 && toks[j].kind == Kind::LParen) {
        const int close = matchParen(toks, j, e);
        int k = nextSig(toks, j, close);
        if (k >= 0) {
            if (toks[k].kind == Kind::Number)
                c->size = toks[k].text(src).toInt();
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
        c->size = 1;
    }
    for (int k = j; k >= 0 && k < e; k = nextSig(toks, k, e)) {
        if (kwAt(src, toks, k, "IDENTITY"))
            c->identity = true;
        else if (kwAt(src, toks, k, "NOT")) {
            const int n = nextSig(toks, k, e);
            if (kwAt(src, toks, n, "NULL"))
                c->nullable = false;
        } else if (kwAt(src, toks, k, "PRIMARY")) {
            *primaryKey = true;
            c->nullable = false;
        } else if (toks[k].kind == Kind::LParen) {
            k = matchParen(toks, k, e);
            if (k >= e)
                break;
        }
    }
    if (c->identity)
        c->nullable = false;
    return true;
}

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
    const int d = toks[open].depth + 1;
    int b = -1;
    int last = -1;
    for (int k = open + 1; k < close; ++k) {
        if (!toks[k].significant())
            continue;
        if (toks[k].kind == Kind::Comma && toks[k].depth == d) {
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

bool SchemaCatalog::Column::isText() const
{
    return type == QLatin1String("char") || type == QLatin1String("varchar")
           || type == QLatin1String("nchar") || type == QLatin1String("nvarchar")
           || type == QLatin1String("text") || type == QLatin1String("ntext");
}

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

const SchemaCatalog::Column* SchemaCatalog::Table::column(const QString& n) const
{
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

SchemaCatalog SchemaCatalog::fromDdl(const QString& ddl)
{
    SchemaCatalog cat;
    const QStringView src(ddl);
    const Tokens toks = tokenize(src);
    auto addTable = [&](Table t) {
        const QString k = key(t.name);
        auto it = cat.byName_.find(k);
        if (it != cat.byName_.end()) {
            cat.tables_[*it] = std::move(t);
        } else {
            cat.byName_.insert(k, int(cat.tables_.size()));
            cat.tables_.push_back(std::move(t));
        }
    };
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
                if (it == cat.byName_.end() || !kwAt(src, toks, next, "ADD"))
                    continue;
                Table& t = cat.tables_[*it];
                // ALTER TABLE T ADD c1 type, c2 type
                int from = nextSig(toks, next, e);
                int k = from;
                int depth = toks[next].depth;
                int itemBegin = from;
                for (; k >= 0 && k <= e; k = (k < e ? nextSig(toks, k, e) : -1)) {
                    if (k < 0)
                        break;
                    if (toks[k].kind == Kind::Comma && toks[k].depth == depth) {
                        Column c;
                        bool pk = false;
                        if (parseColumn(src, toks, itemBegin, k, &c, &pk) && !t.column(c.name))
                            t.columns.push_back(c);
                        itemBegin = nextSig(toks, k, e);
                    }
                }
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
                if (kwAt(src, toks, f, "CONSTRAINT") || kwAt(src, toks, f, "PRIMARY")
                    || kwAt(src, toks, f, "UNIQUE") || kwAt(src, toks, f, "FOREIGN")
                    || kwAt(src, toks, f, "CHECK") || kwAt(src, toks, f, "INDEX")) {
                    int k = f;
                    while (k >= 0 && k < item.end && !kwAt(src, toks, k, "PRIMARY")
                           && !kwAt(src, toks, k, "FOREIGN") && !kwAt(src, toks, k, "UNIQUE")
                           && !kwAt(src, toks, k, "CHECK"))
                        k = nextSig(toks, k, item.end);
                    if (kwAt(src, toks, k, "PRIMARY")) {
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
            for (const QString& k : t.primaryKey)
                for (Column& c : t.columns)
                    if (c.name.compare(k, Qt::CaseInsensitive) == 0)
                        c.nullable = false;
            addTable(std::move(t));
        } else if (kwAt(src, toks, i, "VIEW") && !alter) {
            int next = e;
            const QString name = dottedName(src, toks, nextSig(toks, i, e), e, &next);
            Table v;
            v.name = name;
            v.isView = true;
            // CREATE VIEW V AS SELECT a, t.b, c AS d FROM T [alias] ...
            int s = kwAt(src, toks, next, "AS") ? nextSig(toks, next, e) : -1;
            if (kwAt(src, toks, s, "SELECT")) {
                const int d = toks[s].depth;
                int from = -1;
                for (int k = s; k >= 0 && k < e; k = nextSig(toks, k, e))
                    if (toks[k].depth == d && kwAt(src, toks, k, "FROM")) {
                        from = k;
                        break;
                    }
                int after = e;
                const QString base =
                    from >= 0 ? dottedName(src, toks, nextSig(toks, from, e), e, &after) : QString();
                auto bt = cat.byName_.find(key(base));
                bool joined = false;
                for (int k = after; k >= 0 && k < e; k = nextSig(toks, k, e))
                    if (toks[k].kind == Kind::Comma || kwAt(src, toks, k, "JOIN"))
                        joined = true;
                if (from >= 0 && bt != cat.byName_.end() && !joined) {
                    const Table& baseTable = cat.tables_[*bt];
                    // select list items
                    int itemBegin = nextSig(toks, s, from);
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
                                if (nameTok >= 0 && toks[prevSig(toks, k, ib)].kind != Kind::Dot) {
                                    alias = nameValue(toks[k], src);
                                    break;
                                }
                                nameTok = k;
                            } else if (toks[k].kind == Kind::Op && toks[k].text(src) == u"*") {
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
                        if (!c)
                            return;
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
                    takeItem(itemBegin, from);
                }
            }
            addTable(std::move(v));
        }
    }
    cat.columnKinds_.clear();
    for (const Table& t : cat.tables_)
        for (const Column& c : t.columns) {
            const int kind = c.isText() ? 1 : (c.isNumeric() ? 2 : 4);
            cat.columnKinds_[key(c.name)] |= kind;
        }
    return cat;
}

const SchemaCatalog& SchemaCatalog::builtin()
{
    static const SchemaCatalog cat = fromDdl(builtinDdl());
    return cat;
}

QString SchemaCatalog::builtinDdl()
{
    QFile f(QStringLiteral(ARTICULOS_SOURCE_DIR "/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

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

const SchemaCatalog::Column* SchemaCatalog::column(const QString& t, const QString& c) const
{
    const Table* tab = table(t);
    return tab ? tab->column(c) : nullptr;
}

bool SchemaCatalog::isTextColumnAnywhere(const QString& column) const
{
    return columnKinds_.value(key(column)) == 1;
}

bool SchemaCatalog::isNumericColumnAnywhere(const QString& column) const
{
    return columnKinds_.value(key(column)) == 2;
}

QStringList SchemaCatalog::tableNames() const
{
    QStringList names;
    for (const Table& t : tables_)
        names << t.name;
    return names;
}
