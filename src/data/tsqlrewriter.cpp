#include "data/tsqlrewriter.h"

#include "data/db_dll.h"

#include "data/schemacatalog.h"

using namespace sqltok;

namespace tsql {

Frag& Frag::operator<<(const Frag& f)
{
    const qsizetype off = text.size();
    for (const auto& s : f.slots)
        slots.emplace_back(s.first + off, s.second);
    text.append(f.text);
    return *this;
}

QString foldCase(QStringView s)
{
    QString out;
    out.resize(s.size());
    QChar* o = out.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 128)
            o[i] = QChar((u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u);
        else
            o[i] = s[i].toLower();
    }
    return out;
}

QString likePrefix(const QString& pattern, const QString& escape)
{
    QString prefix;
    const QChar esc = escape.isEmpty() ? QChar() : escape.at(0);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (!escape.isEmpty() && c == esc) {
            if (i + 1 < pattern.size()) {
                prefix.append(pattern.at(++i));
                continue;
            }
            break;
        }
        if (c == u'%' || c == u'_' || c == u'[')
            break;
        prefix.append(c);
    }
    // trailing blanks do not count for the comparisons of the collation
    while (prefix.endsWith(u' '))
        prefix.chop(1);
    return prefix;
}

QString trimmedLengthSignature(const QString& value)
{
    qsizetype n = value.size();
    while (n > 0 && value.at(n - 1) == u' ')
        --n;
    qsizetype chars = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (!value.at(i).isLowSurrogate())
            ++chars;
    return QString::number(chars);
}

QString likeSignature(const QString& pattern)
{
    const QChar c = pattern.isEmpty() ? QChar(u'%') : pattern.at(0);
    return (c == u'%' || c == u'_' || c == u'[' || c == u' ') ? QStringLiteral("n")
                                                               : QStringLiteral("p");
}

// ---------------------------------------------------------------- key pass

namespace {

bool isComparison(QStringView op)
{
    return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">"
           || op == u"<=" || op == u">=";
}

bool rangeIsDdl(QStringView src, const Tokens& toks, const Range& r)
{
    for (int i = r.begin; i < r.end; ++i) {
        const Token& t = toks[i];
        if (t.kind != Kind::Word)
            continue;
        if (isWord(t, src, QLatin1StringView("CREATE")) || isWord(t, src, QLatin1StringView("ALTER"))
            || isWord(t, src, QLatin1StringView("DROP")))
            return true;
    }
    return false;
}

}  // namespace

Keyed keyText(QStringView src, const Tokens& toks)
{
    Keyed k;
    k.literalOfToken.assign(toks.size(), -1);
    k.key.reserve(src.size());
    // statements that create or change objects keep their literals
    bool anyDdl = false;
    for (const Token& t : toks)
        if (t.kind == Kind::Word
            && (isWord(t, src, QLatin1StringView("CREATE")) || isWord(t, src, QLatin1StringView("ALTER"))
                || isWord(t, src, QLatin1StringView("DROP")))) {
            anyDdl = true;
            break;
        }
    std::vector<Range> ranges;
    if (anyDdl)
        ranges = splitStatements(src, toks, 0, int(toks.size()));
    else
        ranges.push_back({0, int(toks.size())});
    std::vector<char> param(toks.size(), 0);
    for (const Range& r : ranges) {
        if (anyDdl && rangeIsDdl(src, toks, r))
            continue;
        int valuesDepth = -1;
        for (int i = r.begin; i < r.end; ++i) {
            const Token& t = toks[i];
            if (t.kind == Kind::String) {
                param[i] = 1;
            } else if (t.kind == Kind::Word) {
                if (isWord(t, src, QLatin1StringView("VALUES")))
                    valuesDepth = t.depth + 1;
                else if (t.depth == 0)
                    valuesDepth = -1;
            } else if (t.kind == Kind::Number && !t.text(src).startsWith(u"0x")
                       && !t.text(src).startsWith(u"0X")) {
                const int p = prevSig(toks, i, r.begin);
                if (p < 0)
                    continue;
                if (toks[p].kind == Kind::Op && isComparison(toks[p].text(src)))
                    param[i] = 1;
                else if (valuesDepth == t.depth
                         && (toks[p].kind == Kind::Comma || toks[p].kind == Kind::LParen)) {
                    const int n = nextSig(toks, i, r.end);
                    if (n >= 0 && (toks[n].kind == Kind::Comma || toks[n].kind == Kind::RParen))
                        param[i] = 1;
                }
            }
        }
    }
    // The text between literals goes into the key with the marker
    // characters escaped, so that a text holding them can never share a
    // key (and a cached rewrite) with one whose literals they stand for.
    auto appendText = [&k](QStringView seg) {
        for (QChar c : seg) {
            if (c.unicode() >= 0x1 && c.unicode() <= 0x3)
                k.key.append(QChar(0x3));
            k.key.append(c);
        }
    };
    qsizetype copied = 0;
    for (int i = 0; i < int(toks.size()); ++i) {
        if (!param[i])
            continue;
        const Token& t = toks[i];
        appendText(src.mid(copied, t.pos - copied));
        copied = t.end();
        k.key.append(t.kind == Kind::String ? QChar(0x1) : QChar(0x2));
        Literal lit;
        lit.source = t.text(src);
        if (t.kind == Kind::String) {
            const QString v = stringValue(t.text(src));
            lit.value = v;
            lit.sql = quote(v);
        } else {
            const QStringView txt = t.text(src);
            bool ok = false;
            const qlonglong n = txt.toLongLong(&ok);
            if (ok)
                lit.value = n;
            else
                lit.value = txt.toDouble();
            lit.sql = txt.toString();
        }
        k.literalOfToken[i] = int(k.literals.size());
        k.literals.push_back(std::move(lit));
    }
    appendText(src.mid(copied));
    return k;
}

// ---------------------------------------------------------------- rewriter

namespace {

const char* const kDateFormatSqlite = "'%Y-%m-%d %H:%M:%f'";

enum class ColKind { Unknown, Text, Numeric, Money, DateTime };

struct TableRef {
    QString name;
    QString alias;
};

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

QString dateFormatForStyle(int style, bool pg)
{
    switch (style) {
    case 103: return pg ? "DD/MM/YYYY" : "%d/%m/%Y";
    case 3: return pg ? "DD/MM/YY" : "%d/%m/%y";
    case 101: return pg ? "MM/DD/YYYY" : "%m/%d/%Y";
    case 1: return pg ? "MM/DD/YY" : "%m/%d/%y";
    case 104: return pg ? "DD.MM.YYYY" : "%d.%m.%Y";
    case 105: return pg ? "DD-MM-YYYY" : "%d-%m-%Y";
    case 108: return pg ? "HH24:MI:SS" : "%H:%M:%S";
    case 112: return pg ? "YYYYMMDD" : "%Y%m%d";
    case 23: return pg ? "YYYY-MM-DD" : "%Y-%m-%d";
    case 120: return pg ? "YYYY-MM-DD HH24:MI:SS" : "%Y-%m-%d %H:%M:%S";
    case 121: return pg ? "YYYY-MM-DD HH24:MI:SS.MS" : "%Y-%m-%d %H:%M:%f";
    case 126: return pg ? "YYYY-MM-DD\"T\"HH24:MI:SS.MS" : "%Y-%m-%dT%H:%M:%f";
    default: return QString();
    }
}

class Emitter {
public:
    Emitter(Engine eng, const SchemaCatalog* cat, QStringView src, const Tokens& toks,
            const Keyed& keyed, std::vector<Pin>& pins)
        : pg_(eng == Engine::PostgreSQL), cat_(cat), src_(src), t_(toks), keyed_(keyed),
          pins_(pins), plus_(toks.size(), 0)
    {
    }

    void statements(int b, int e, std::vector<Template>& out)
    {
        for (const Range& r : splitStatements(src_, t_, b, e))
            statement(r.begin, r.end, out);
    }

private:
    bool pg_;
    const SchemaCatalog* cat_;
    QStringView src_;
    const Tokens& t_;
    const Keyed& keyed_;
    std::vector<Pin>& pins_;
    std::vector<signed char> plus_;   // per "+" token: 0 undecided, 1 add, 2 concat
    QHash<int, std::pair<int, int>> pad_;   // char(n) operand of "||": start -> (end, n)
    std::vector<TableRef> tables_;
    int head_ = -1;                   // first token of the statement being written
    bool update_ = false;             // in an UPDATE statement
    int trimDone_ = -1;               // LTRIM being written by trimEquality
    // The expression being written by expr(): where each of its tokens
    // starts in the output, so that an operand already written can be
    // wrapped once the operator after it shows what it needs.
    struct Frame {
        int b;
        std::vector<qsizetype> at;
    };
    Frame* frame_ = nullptr;
    QSet<int> collateAfter_;          // sort keys that get the text collation
    QHash<int, const char*> nullsAfter_;   // PostgreSQL sort keys: where their NULLs go

    // ------------------------------------------------------------ helpers
    bool kw(int i, const char* k) const
    {
        return i >= 0 && i < int(t_.size()) && isWord(t_[i], src_, QLatin1StringView(k));
    }
    // After "nothing" (-1) comes nothing: never back to the first token.
    int next(int i, int e) const { return i < 0 ? -1 : nextSig(t_, i, e); }
    int prev(int i, int b) const { return prevSig(t_, i, b); }
    // Every read of a token's text goes through text(), name() or
    // source(): reading a literal that the key took out makes the rewrite
    // depend on its value, so the value is pinned for the cache.
    QStringView text(int i) const
    {
        pinValue(i);
        return t_[i].text(src_);
    }
    QString name(int i) const
    {
        pinValue(i);
        return nameValue(t_[i], src_);
    }
    QStringView source(int b, int e) const
    {
        if (b >= e)
            return {};
        for (int i = b; i < e; ++i)
            pinValue(i);
        return src_.mid(t_[b].pos, t_[e - 1].end() - t_[b].pos);
    }
    void pinValue(int i) const
    {
        const int lit = keyed_.literalOfToken[i];
        if (lit < 0)
            return;
        for (const Pin& p : pins_)
            if (p.literal == lit && p.of == Pin::Exact)
                return;
        pins_.push_back({lit, keyed_.literals[size_t(lit)].source.toString(), Pin::Exact});
    }
    bool isName(int i) const
    {
        return i >= 0 && (t_[i].kind == Kind::Word || t_[i].kind == Kind::Quoted);
    }
    bool isOp(int i, const char16_t* op) const
    {
        return i >= 0 && t_[i].kind == Kind::Op && text(i) == QStringView(op);
    }
    int lastSig(int b, int e) const
    {
        for (int i = e - 1; i >= b; --i)
            if (t_[i].significant())
                return i;
        return -1;
    }
    int findMatchingOpen(int close) const
    {
        for (int i = close - 1; i >= 0; --i)
            if (t_[i].kind == Kind::LParen && t_[i].depth == t_[close].depth)
                return i;
        return -1;
    }
    std::vector<Range> args(int open, int close) const
    {
        std::vector<Range> out;
        const int d = t_[open].depth + 1;
        int b = -1, last = -1;
        for (int i = open + 1; i < close; ++i) {
            if (!t_[i].significant())
                continue;
            if (t_[i].kind == Kind::Comma && t_[i].depth == d) {
                out.push_back({b < 0 ? i : b, b < 0 ? i : last + 1});
                b = -1;
                continue;
            }
            if (b < 0)
                b = i;
            last = i;
        }
        if (b >= 0 || !out.empty())
            out.push_back({b < 0 ? close : b, b < 0 ? close : last + 1});
        return out;
    }

    QString ident(int i) const
    {
        const Token& t = t_[i];
        if (t.kind == Kind::Word)
            return text(i).toString();
        const QString name = this->name(i);
        if (pg_) {
            const QString low = name.toLower();
            if (isSimpleLowerIdent(low) && !pgReserved(low))
                return low;
            return QLatin1Char('"') + QString(low).replace(u'"', QLatin1String("\"\""))
                   + QLatin1Char('"');
        }
        return QLatin1Char('"') + QString(name).replace(u'"', QLatin1String("\"\""))
               + QLatin1Char('"');
    }

    void literal(int i, Frag& out) const
    {
        const int lit = keyed_.literalOfToken[i];
        if (lit >= 0) {
            out.slot(lit);
            return;
        }
        const Token& t = t_[i];
        if (t.kind == Kind::String && (t.flags & National))
            out << text(i).mid(1);
        else
            out << text(i);
    }

    // Value of a literal token (string or number) as the source writes it.
    QString literalValue(int i) const
    {
        // (pinned by the caller, with the signature it depends on)
        const QStringView raw = t_[i].text(src_);
        if (t_[i].kind == Kind::String)
            return stringValue(raw);
        return raw.toString();
    }

    // ------------------------------------------------------------ column kinds
    void collectTables(int b, int e)
    {
        tables_.clear();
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
                if (isName(k) && !isClauseWord(k)) {
                    ref.alias = name(k);
                    k = next(k, e);
                }
                tables_.push_back(ref);
                // hints, then a comma-separated list
                if (kw(k, "WITH") && next(k, e) >= 0 && t_[next(k, e)].kind == Kind::LParen)
                    k = next(matchParen(t_, next(k, e), e), e);
                if (k >= 0 && t_[k].kind == Kind::LParen && !kw(i, "INTO"))
                    k = next(matchParen(t_, k, e), e);
                if (k >= 0 && t_[k].kind == Kind::Comma && kw(i, "FROM")) {
                    j = next(k, e);
                    more = true;
                }
            }
        }
    }

    bool isClauseWord(int i) const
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

    static ColKind kindOf(const SchemaCatalog::Column* c)
    {
        if (!c)
            return ColKind::Unknown;
        if (c->isText())
            return ColKind::Text;
        if (c->isDateTime())
            return ColKind::DateTime;
        if (c->type == QLatin1String("money") || c->type == QLatin1String("smallmoney"))
            return ColKind::Money;
        if (c->isNumeric())
            return ColKind::Numeric;
        return ColKind::Unknown;
    }

    // Kind of the column named by the chain [b, e) (a, t.a, [t].[a]).
    ColKind columnKind(int b, int e) const
    {
        const SchemaCatalog::Column* c = columnOf(b, e);
        if (c)
            return kindOf(c);
        if (!cat_)
            return ColKind::Unknown;
        QString column;
        for (int k = b; k >= 0 && k < e; k = next(k, e))
            if (isName(k))
                column = name(k);
        if (cat_->isTextColumnAnywhere(column))
            return ColKind::Text;
        return ColKind::Unknown;
    }

    const SchemaCatalog::Column* columnOf(int b, int e) const
    {
        if (!cat_)
            return nullptr;
        QString qualifier, column;
        for (int k = b; k >= 0 && k < e; k = next(k, e))
            if (isName(k)) {
                qualifier = column;
                column = name(k);
            }
        if (column.isEmpty())
            return nullptr;
        if (!qualifier.isEmpty()) {
            for (const TableRef& r : tables_)
                if (r.alias.compare(qualifier, Qt::CaseInsensitive) == 0
                    || r.name.compare(qualifier, Qt::CaseInsensitive) == 0)
                    return cat_->column(r.name, column);
            return cat_->column(qualifier, column);
        }
        for (const TableRef& r : tables_)
            if (const SchemaCatalog::Column* c = cat_->column(r.name, column))
                return c;
        return nullptr;
    }

    // End (exclusive, last significant + 1) of the name chain starting at i.
    int chainEnd(int i, int e) const
    {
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

    // ------------------------------------------------------------ "+" on texts
    struct Operand {
        int b = -1;
        int e = -1;   // exclusive
    };

    Operand operandLeftOf(int op, int lo) const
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
            if (f >= 0 && t_[f].kind == Kind::Word
                && (!isClauseWord(f) || kw(f, "LEFT") || kw(f, "RIGHT")) && !kw(f, "AND")
                && !kw(f, "OR") && !kw(f, "NOT") && !kw(f, "IN") && !kw(f, "EXISTS"))
                first = f;
        } else if (kw(last, "END")) {
            int depth = 0;
            for (int k = last; k >= lo; --k) {
                if (kw(k, "END"))
                    ++depth;
                else if (kw(k, "CASE") && --depth == 0) {
                    first = k;
                    break;
                }
            }
        } else if (isName(last)) {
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

    Operand operandRightOf(int op, int hi) const
    {
        int first = next(op, hi);
        if (first < 0)
            return {};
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
        if (last >= hi)
            return {};
        return {first, last + 1};
    }

    bool texty(Operand o) const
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
            for (int k = o.b + 1; k < close; ++k)
                if (t_[k].depth == t.depth + 1
                    && (t_[k].kind == Kind::String
                        || (isOp(k, u"+") && (texty(operandLeftOf(k, o.b + 1))
                                              || texty(operandRightOf(k, close))))))
                    return true;
            const Operand inner = operandRightOf(o.b, close);
            if (inner.b >= 0 && inner.e == lastSig(o.b + 1, close) + 1)
                return texty(inner);
            return false;
        }
        if (kw(o.b, "CASE")) {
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

    static bool isTextType(const QString& type)
    {
        const QString t = type.toLower();
        return t == QLatin1String("varchar") || t == QLatin1String("char")
               || t == QLatin1String("nvarchar") || t == QLatin1String("nchar")
               || t == QLatin1String("text") || t == QLatin1String("ntext");
    }

    // Decide every "+" of the chain through the "+" at index op.
    bool plusConcatenates(int op, int lo, int hi)
    {
        if (plus_[op] != 0)
            return plus_[op] == 2;
        std::vector<int> ops{op};
        std::vector<Operand> operands;
        // walk left
        int cur = op;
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
        for (const Operand& o : operands)
            if (texty(o)) {
                concat = true;
                break;
            }
        for (int k : ops)
            plus_[k] = concat ? 2 : 1;
        if (concat && pg_) {
            // PostgreSQL drops the trailing blanks of char(n) in "||"
            for (const Operand& o : operands) {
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

    void decidePluses(int b, int e)
    {
        for (int i = b; i < e; ++i)
            if (t_[i].kind == Kind::Op && text(i) == u"+" && plus_[i] == 0)
                plusConcatenates(i, b, e);
    }

    // ------------------------------------------------------------ statements
    void statement(int b, int e, std::vector<Template>& out)
    {
        if (b >= e)
            return;
        // trailing ";" inside blocks
        while (e > b && t_[e - 1].kind == Kind::Semicolon)
            e = lastSig(b, e - 1) + 1;
        if (e <= b)
            return;
        Template st;
        update_ = false;
        head_ = b;
        const int second = next(b, e);
        if (kw(b, "BEGIN") && (kw(second, "TRAN") || kw(second, "TRANSACTION")
                               || kw(second, "DISTRIBUTED"))) {
            st.kind = SqlStatement::Begin;
            out.push_back(st);
            return;
        }
        if (kw(b, "COMMIT")) {
            st.kind = SqlStatement::Commit;
            out.push_back(st);
            return;
        }
        if (kw(b, "ROLLBACK")) {
            st.kind = SqlStatement::Rollback;
            out.push_back(st);
            return;
        }
        if (kw(b, "BEGIN")) {   // a bare BEGIN ... END block
            int end = lastSig(b, e);
            if (kw(end, "END"))
                statements(b + 1, end, out);
            else
                statements(b + 1, e, out);
            return;
        }
        if (kw(b, "IF")) {
            ifStatement(b, e, out);
            return;
        }
        if (kw(b, "SET")) {
            // PostgreSQL: after explicit identity values the sequence moves on
            if (pg_ && kw(second, "IDENTITY_INSERT") && cat_) {
                const int tb = next(second, e);
                const int te = isName(tb) ? chainEnd(tb, e) : -1;
                if (te > 0 && kw(next(te - 1, e), "OFF")) {
                    const QString table = name(te - 1);
                    if (const SchemaCatalog::Table* t = cat_->table(table))
                        for (const SchemaCatalog::Column& c : t->columns)
                            if (c.identity) {
                                const QString tl = table.toLower(), cl = c.name.toLower();
                                st.text << QStringLiteral(
                                               "SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                               "coalesce((SELECT MAX(%2) FROM %1), 0) + 1, false)")
                                               .arg(tl, cl);
                                out.push_back(st);
                                return;
                            }
                }
            }
            // session options (NOCOUNT, DATEFORMAT, ANSI_*, XACT_ABORT, ...)
            if (second >= 0 && t_[second].kind == Kind::Word) {
                st.kind = SqlStatement::Nothing;
                out.push_back(st);
                return;
            }
        }
        if (kw(b, "USE") || kw(b, "PRINT")) {
            st.kind = SqlStatement::Nothing;
            out.push_back(st);
            return;
        }
        if (kw(b, "GO"))
            return;
        // EXEC sp1_getCfg @Campo = 'X'  /  sp1_getCfg 'X'
        int proc = -1;
        if ((kw(b, "EXEC") || kw(b, "EXECUTE")) && isName(second))
            proc = second;
        else if (t_[b].kind == Kind::Word && name(b).compare(
                                                 QLatin1String("sp1_getCfg"), Qt::CaseInsensitive)
                                                 == 0)
            proc = b;
        if (proc >= 0) {
            int pe = chainEnd(proc, e);
            const int nameTok = pe - 1;
            if (name(nameTok).compare(QLatin1String("sp1_getCfg"),
                                                     Qt::CaseInsensitive)
                == 0) {
                int v = next(nameTok, e);
                if (v >= 0 && t_[v].kind == Kind::Variable) {
                    v = next(v, e);   // "="
                    v = next(v, e);
                }
                st.returnsRows = true;
                st.text << "SELECT " << colName("VALOR") << " AS " << alias("Valor") << ", "
                        << colName("VALORAUX") << " AS " << alias("ValorAux") << " FROM "
                        << colName("TA_CONFIGURACION") << " WHERE " << colName("CLAVE") << " = ";
                if (v >= 0)
                    st.text << expr(v, e);
                else
                    st.text << "NULL";
                out.push_back(st);
                return;
            }
        }
        if (kw(b, "CREATE") || kw(b, "ALTER") || kw(b, "DROP")) {
            ddlStatement(b, e, out);
            return;
        }
        head_ = b;
        update_ = kw(b, "UPDATE");
        collectTables(b, e);
        decidePluses(b, e);
        st.returnsRows = kw(b, "SELECT") || (kw(b, "WITH") && mainVerbIsSelect(b, e));
        st.text = expr(b, e);
        out.push_back(st);
    }

    QString colName(const char* n) const { return pg_ ? QString::fromLatin1(n).toLower() : QString::fromLatin1(n); }
    QString alias(const char* n) const
    {
        return QLatin1Char('"') + QString::fromLatin1(n) + QLatin1Char('"');
    }

    bool mainVerbIsSelect(int b, int e) const
    {
        for (int i = next(b, e); i >= 0; i = next(i, e))
            if (t_[i].depth == t_[b].depth) {
                if (kw(i, "SELECT"))
                    return true;
                if (kw(i, "INSERT") || kw(i, "UPDATE") || kw(i, "DELETE"))
                    return false;
            }
        return false;
    }

    bool startsBody(int i) const
    {
        static const char* const words[] = {
            "INSERT", "UPDATE", "DELETE", "SELECT", "SET", "EXEC", "EXECUTE", "BEGIN", "IF",
            "DECLARE", "PRINT", "RETURN", "CREATE", "DROP", "ALTER", "TRUNCATE", "COMMIT",
            "ROLLBACK", "WHILE", "RAISERROR", "WITH"};
        for (const char* w : words)
            if (kw(i, w))
                return true;
        return false;
    }

    void ifStatement(int b, int e, std::vector<Template>& out)
    {
        const int d = t_[b].depth;
        int body = -1;
        int block = 0;
        for (int i = next(b, e); i >= 0; i = next(i, e)) {
            if (kw(i, "CASE"))
                ++block;
            else if (kw(i, "END"))
                --block;
            else if (block == 0 && t_[i].depth == d && startsBody(i)) {
                body = i;
                break;
            }
        }
        if (body < 0) {
            Template st;
            st.text = expr(b, e);
            out.push_back(st);
            return;
        }
        // the condition
        Frag guard;
        bool negated = false;
        int c = next(b, body);
        bool notFirst = false;
        if (kw(c, "NOT")) {
            notFirst = true;
            c = next(c, body);
        }
        bool simple = false;
        if (kw(c, "EXISTS")) {
            const int open = next(c, body);
            if (open >= 0 && t_[open].kind == Kind::LParen) {
                const int close = matchParen(t_, open, body);
                if (close < body && next(close, body) < 0) {
                    head_ = open + 1;
                    update_ = false;
                    collectTables(open + 1, close);
                    decidePluses(open + 1, close);
                    guard = expr(next(open, close), lastSig(open + 1, close) + 1);
                    negated = notFirst;
                    simple = true;
                }
            }
        }
        if (!simple) {
            head_ = b;
            collectTables(next(b, body), body);
            decidePluses(b, body);
            guard << "SELECT 1 WHERE " << expr(next(b, body), lastSig(b, body) + 1);
        }
        // the branches
        int elseAt = -1;
        block = 0;
        int ifs = 0;
        for (int i = body; i >= 0 && i < e; i = next(i, e)) {
            if (kw(i, "CASE") || (kw(i, "BEGIN") && !kw(next(i, e), "TRAN")
                                  && !kw(next(i, e), "TRANSACTION")))
                ++block;
            else if (kw(i, "END"))
                --block;
            else if (kw(i, "IF") && block == 0)
                ++ifs;
            else if (kw(i, "ELSE") && block == 0 && t_[i].depth == d) {
                if (ifs > 0) {
                    --ifs;
                    continue;
                }
                elseAt = i;
                break;
            }
        }
        const int bodyEnd = elseAt >= 0 ? lastSig(body, elseAt) + 1 : e;
        auto branch = [&](int from, int to, bool elseBranch) {
            std::vector<Template> inner;
            statements(from, to, inner);
            bool first = !elseBranch;
            for (Template& s : inner) {
                if (first) {
                    s.guard = guard;
                    s.guardNegated = negated;
                    first = false;
                } else {
                    s.sharesGuard = true;
                    s.elseBranch = elseBranch;
                }
                out.push_back(std::move(s));
            }
        };
        branch(body, bodyEnd, false);
        if (elseAt >= 0) {
            const int from = next(elseAt, e);
            if (from >= 0)
                branch(from, e, true);
        }
    }

    // ------------------------------------------------------------ expressions
    // The loop index after a handler that consumed up to (not including)
    // `r`: never back and never in place, so that any text is written in
    // one pass, whatever a malformed statement makes a handler answer.
    static int forward(int i, int r) { return r > i ? r - 1 : i; }

    Frag expr(int b, int e)
    {
        Frag out;
        if (b < 0)
            return out;
        Frame frame{b, std::vector<qsizetype>(size_t(std::max(0, e - b)), -1)};
        Frame* const outer = frame_;
        frame_ = &frame;
        for (int i = b; i < e; ++i) {
            const Token& t = t_[i];
            frame.at[size_t(i - b)] = out.text.size();
            switch (t.kind) {
            case Kind::Space:
                out << text(i);
                break;
            case Kind::Comment:
                out << " ";
                break;
            case Kind::String:
            case Kind::Number:
                literal(i, out);
                break;
            case Kind::Quoted:
            case Kind::Word: {
                if (t.kind == Kind::Word) {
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
                    out << (pg_ ? "tsql_lastval()" : "last_insert_rowid()");
                else if (equalsNoCase(text(i), QLatin1StringView("@@ROWCOUNT")) && !pg_)
                    out << "changes()";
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
            if (!collateAfter_.isEmpty() && collateAfter_.remove(i))
                out << " COLLATE VLNOCASE";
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

    bool isHintGroup(int open, int close) const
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
    int skipSetQualifier(int i, int e) const
    {
        const int a = next(i, e);
        if (!isName(a))
            return i + 1;
        const int d = next(a, e);
        if (d < 0 || t_[d].kind != Kind::Dot)
            return i + 1;
        const int c = next(d, e);
        const int eq = next(c, e);
        if (isName(c) && isOp(eq, u"=")) {
            // keep the spacing before the qualifier
            return c;
        }
        return i + 1;
    }

    // A word or [name] at i.  Writes it (or its rewrite) and returns the
    // index after what it consumed, or -1 when it consumed only itself.
    int word(int i, int e, Frag& out)
    {
        const Token& t = t_[i];
        const int n = next(i, e);
        if (!pg_ && kw(i, "OFFSET")) {
            const int r = offsetFetch(i, e, out);
            if (r >= 0)
                return r;
        }
        if (!pad_.isEmpty()) {
            const auto it = pad_.constFind(i);
            if (it != pad_.constEnd()) {
                const auto [end, size] = *it;
                pad_.erase(it);
                out << "rpad(" << expr(i, end) << ", " << QString::number(size) << ")";
                return end;
            }
        }
        if (kw(i, "COLLATE") && isName(n)) {
            out << text(i) << " " << collation(name(n));
            return n + 1;
        }
        if (t.kind == Kind::Quoted || !isKnownKeyword(i)) {
            // dbo. prefix
            if (name(i).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0
                && n >= 0 && t_[n].kind == Kind::Dot) {
                const int after = next(n, e);
                if (isName(after))
                    return after;
            }
            if (t.kind == Kind::Word && n >= 0 && t_[n].kind == Kind::LParen) {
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
        if (kw(i, "WITH") && n >= 0 && t_[n].kind == Kind::LParen) {
            const int close = matchParen(t_, n, e);
            if (close < e && isHintGroup(n, close))
                return close + 1;
        }
        if (kw(i, "SELECT"))
            return select(i, e, out);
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
        if (pg_ && (kw(i, "LIKE") || (kw(i, "NOT") && kw(n, "LIKE"))))
            return pgLike(i, e, out);
        if (n >= 0 && t_[n].kind == Kind::LParen) {
            const int r = function(i, n, e, out);
            if (r >= 0)
                return r;
        }
        out << text(i);
        return -1;
    }

    // A SQL Server collation name (Modern_Spanish_CI_AS, Latin1_General_CI_AI,
    // SQL_Latin1_General_CP1_CS_AS, ..._BIN2) as the engine's collation with
    // the same case and accent rules; trailing blanks are ignored by all.
    QString collation(const QString& name) const
    {
        const QString u = name.toUpper();
        if (u == QLatin1String("VLNOCASE") || u == QLatin1String("VLFECHA") || u == QLatin1String("NOCASE")
            || u == QLatin1String("BINARY") || u == QLatin1String("VL_CI") || u == QLatin1String("VLEXACTO")
            || u == QLatin1String("VLNOCASEAI") || u == QLatin1String("VL_CI_AI"))
            return pg_ ? name.toLower() : name;
        const bool exact = u.contains(QLatin1String("_CS")) || u.contains(QLatin1String("_BIN"));
        const bool noAccents = u.contains(QLatin1String("_AI"));
        if (pg_)
            return exact ? QStringLiteral("\"C\"") : noAccents ? QStringLiteral("vl_ci_ai") : QStringLiteral("vl_ci");
        return exact ? QStringLiteral("VLEXACTO") : noAccents ? QStringLiteral("VLNOCASEAI") : QStringLiteral("VLNOCASE");
    }

    bool isKnownKeyword(int i) const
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

    // ORDER BY ... OFFSET s ROWS [FETCH {FIRST|NEXT} n {ROW|ROWS} ONLY]:
    // SQLite knows LIMIT n OFFSET s (LIMIT -1 for "all the rest").
    // PostgreSQL takes the standard form as it stands.
    int offsetFetch(int i, int e, Frag& out)
    {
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
        if (!(kw(first, "NEXT") || kw(first, "FIRST")) || !count(take)
            || !(kw(rows2, "ROWS") || kw(rows2, "ROW")) || !kw(only, "ONLY"))
            return -1;
        out << "LIMIT " << text(take) << " OFFSET " << text(skip);
        return only + 1;
    }

    // SELECT [DISTINCT|ALL] [TOP n [PERCENT] [WITH TIES]] ... -> ... LIMIT n
    int select(int i, int e, Frag& out)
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
            out << lead;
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
        const int lastBody = lastSig(afterCount, end);
        const int bodyEnd = lastBody + 1;
        Frag body = expr(afterCount, bodyEnd);
        Frag limit;
        if (!percent) {
            limit << count;
        } else {
            Frag inner;
            inner << lead << body;
            if (pg_) {
                limit << "(SELECT CAST(CEIL(COUNT(*) * (" << count << ") / 100.0) AS BIGINT) FROM ("
                      << inner << ") AS vl_pct)";
            } else {
                Frag xs;
                xs << "(COUNT(*) * (" << count << ") / 100.0)";
                limit << "(SELECT CAST(" << xs << " AS INTEGER) + (" << xs << " > CAST(" << xs
                      << " AS INTEGER)) FROM (" << inner << "))";
            }
        }
        if (compound) {
            out << "SELECT * FROM (" << lead << body << " LIMIT " << limit << ")"
                << (pg_ ? " AS vl_top" : "");
        } else {
            out << lead << body << " LIMIT " << limit;
        }
        return bodyEnd;
    }

    // LTRIM(RTRIM(col)) = 'v' (also RTRIM(LTRIM(col)) and LTRIM(col)) on a
    // short char(n)/varchar(n) column: the function hides the column from
    // its index.  A value it matches is 'v' behind at most n - len(v)
    // blanks (the column holds at most n characters; its collation ignores
    // case and trailing blanks), so the comparison gets "col IN ('v', ' v',
    // '  v', ...)" in front: the same rows, found through the index, the
    // right-aligned code first.  SQLite: the list depends on the length of
    // v, so the cached rewrite is pinned to it.  PostgreSQL: char(n) only
    // (varchar keeps trailing blanks), and up to n - 1 blanks, since its
    // case-blind collation may equal texts of different lengths.
    int trimEquality(int i, int e, Frag& out)
    {
        const bool outerL = kw(i, "LTRIM");
        if (!cat_ || i == trimDone_ || !(outerL || kw(i, "RTRIM")))
            return -1;
        const int p = prev(i, 0);
        if (p < 0 || !(t_[p].kind == Kind::LParen || kw(p, "WHERE") || kw(p, "AND") || kw(p, "OR")
                       || kw(p, "ON") || kw(p, "NOT") || kw(p, "HAVING")))
            return -1;
        const int open = next(i, e);
        if (open < 0 || t_[open].kind != Kind::LParen)
            return -1;
        const int close = matchParen(t_, open, e);
        if (close >= e)
            return -1;
        int cb = next(open, close);
        int ce = lastSig(open + 1, close) + 1;
        if (cb >= 0 && kw(cb, outerL ? "RTRIM" : "LTRIM")) {
            const int open2 = next(cb, close);
            if (open2 < 0 || t_[open2].kind != Kind::LParen)
                return -1;
            const int close2 = matchParen(t_, open2, close);
            if (close2 >= close || next(close2, close) >= 0)
                return -1;
            cb = next(open2, close2);
            ce = lastSig(open2 + 1, close2) + 1;
        } else if (!outerL) {
            return -1;   // RTRIM(col) alone is left as it is
        }
        if (!isName(cb) || chainEnd(cb, ce) != ce)
            return -1;
        const int eq = next(close, e);
        const int s = next(eq, e);
        if (!isOp(eq, u"=") || s < 0 || t_[s].kind != Kind::String)
            return -1;
        const int after = next(s, e);
        if (after >= 0 && (t_[after].kind == Kind::Op || t_[after].kind == Kind::Dot
                           || kw(after, "COLLATE")))
            return -1;
        if (!pg_ && keyed_.literalOfToken[s] < 0)
            return -1;
        const SchemaCatalog::Column* c = columnOf(cb, ce);
        if (!c || c->size < 1 || c->size > 50)
            return -1;
        const bool fixed = c->type == QLatin1String("char") || c->type == QLatin1String("nchar");
        const bool varying = c->type == QLatin1String("varchar") || c->type == QLatin1String("nvarchar");
        if (!(fixed || (varying && !pg_)))
            return -1;
        Frag value;
        literal(s, value);
        int blanks = c->size - 1;
        if (!pg_) {
            const QString len = trimmedLengthSignature(literalValue(s));
            pins_.push_back({keyed_.literalOfToken[s], len, Pin::TrimmedLength});
            blanks = std::max(0, c->size - len.toInt());
        }
        out << "(" << expr(cb, ce) << " IN (";
        for (int k = 0; k <= blanks; ++k) {
            if (k > 0)
                out << ", ";
            if (pg_)
                out << "CAST(";
            if (k > 0)
                out << "'" << QString(k, u' ') << "' || ";
            out << value;
            if (pg_)
                out << " AS bpchar)";
        }
        out << ") AND ";
        trimDone_ = i;
        out << expr(i, s + 1);
        trimDone_ = -1;
        out << ")";
        return s + 1;
    }

    // col LIKE 'abc%' -> (col LIKE 'abc%' AND col >= lo AND col < hi); on
    // PostgreSQL the LIKE part is the T-SQL operator ~#
    int likeRange(int i, int e, Frag& out)
    {
        const int ce = chainEnd(i, e);
        const int l = next(ce - 1, e);
        if (!kw(l, "LIKE"))
            return -1;
        const int p = next(l, e);
        if (p < 0 || t_[p].kind != Kind::String)
            return -1;
        int esc = -1;
        int after = p + 1;
        int n = next(p, e);
        if (kw(n, "ESCAPE")) {
            esc = next(n, e);
            if (esc < 0 || t_[esc].kind != Kind::String)
                return -1;
            after = esc + 1;
            n = next(esc, e);
        }
        if (n >= 0 && t_[n].kind == Kind::Op)   // the pattern is an expression
            return -1;
        const int pp = prev(i, 0);
        if (pp >= 0 && t_[pp].kind == Kind::Dot)
            return -1;
        if (columnKind(i, ce) != ColKind::Text)
            return -1;
        const QString pattern = literalValue(p);
        const QString sig = likeSignature(pattern);
        const int lit = keyed_.literalOfToken[p];
        if (lit >= 0)
            pins_.push_back({lit, sig});
        if (sig != QLatin1String("p"))
            return -1;
        Frag col = expr(i, ce);
        Frag pat, escape;
        literal(p, pat);
        if (esc >= 0)
            literal(esc, escape);
        if (pg_ && esc >= 0)
            out << "(" << col << " ~# tsql_likeesc(" << pat << ", " << escape << ")";
        else if (pg_)
            out << "(" << col << " ~# " << pat;
        else
            out << "(" << col << " LIKE " << pat;
        if (esc >= 0 && !pg_)
            out << " ESCAPE " << escape;
        out << " AND " << col << " >= tsql_likelo(" << pat;
        if (esc >= 0)
            out << ", " << escape;
        out << ") AND " << col << " < tsql_likehi(" << pat;
        if (esc >= 0)
            out << ", " << escape;
        out << "))";
        return after;
    }

    // PostgreSQL: [NOT] LIKE p [ESCAPE e] -> ~# / !~# with the T-SQL operator
    int pgLike(int i, int e, Frag& out)
    {
        const bool negated = kw(i, "NOT");
        const int l = negated ? next(i, e) : i;
        const int d = t_[l].depth;
        const int from = next(l, e);
        if (from < 0) {
            out << text(i);
            return -1;
        }
        int to = e;
        if (t_[from].kind == Kind::RParen || t_[from].kind == Kind::Comma || t_[from].kind == Kind::Semicolon
            || (t_[from].kind == Kind::Op && isComparison(text(from)))) {
            // LIKE without a pattern: left for the engine to refuse
            out << text(i);
            return -1;
        }
        for (int k = from; k < e; ++k) {
            const Token& tk = t_[k];
            if (!tk.significant())
                continue;
            if (tk.depth < d || (tk.depth == d && (tk.kind == Kind::Comma
                                                   || tk.kind == Kind::Semicolon))) {
                to = k;
                break;
            }
            if (tk.depth == d && tk.kind == Kind::Op && isComparison(text(k))) {
                to = k;
                break;
            }
            if (tk.depth == d && tk.kind == Kind::Word && k != from) {
                static const char* const stops[] = {
                    "AND", "OR", "THEN", "WHEN", "ELSE", "END", "ESCAPE", "ORDER", "GROUP",
                    "HAVING", "UNION", "EXCEPT", "INTERSECT", "FROM", "WHERE", "AS", "IS",
                    "NOT", "IN", "BETWEEN", "LIKE", "COLLATE", "SELECT", "INSERT", "UPDATE",
                    "DELETE", "INNER", "LEFT", "RIGHT", "JOIN", "ON", "FOR", "OPTION"};
                bool stop = false;
                for (const char* s : stops)
                    if (kw(k, s)) {
                        stop = true;
                        break;
                    }
                if (stop) {
                    to = k;
                    break;
                }
            }
        }
        const int lastPat = lastSig(from, to);
        Frag pat = expr(from, lastPat + 1);
        int after = lastPat + 1;
        out << (negated ? "!~#" : "~#") << " ";
        if (kw(to, "ESCAPE")) {
            const int esc = next(to, e);
            const int escEnd = esc >= 0 ? operandRightOf(to, e).e : -1;
            if (escEnd > 0) {
                out << "tsql_likeesc((" << pat << "), " << expr(esc, escEnd) << ")";
                return escEnd;
            }
        }
        out << "(" << pat << ")";
        return after;
    }

    // ------------------------------------------------------------ text comparisons
    // SQL Server compares texts ignoring case and trailing blanks whatever
    // their origin.  A bare column carries that rule (its collation, or the
    // varchar operators on PostgreSQL), and so does a comparison with one;
    // a function of a column, a concatenation or a literal does not.  When
    // both sides of a comparison are texts and neither is a bare column,
    // the rule is spelled out: COLLATE VLNOCASE on SQLite; on PostgreSQL
    // both sides lose their trailing blanks and compare under vl_ci.

    // Where token k's output starts in the expression being written (-1:
    // not known, e.g. written as part of a larger rewrite).
    qsizetype startOf(int k) const
    {
        if (!frame_ || k < frame_->b || size_t(k - frame_->b) >= frame_->at.size())
            return -1;
        return frame_->at[size_t(k - frame_->b)];
    }

    // Inserts s at pos of the expression being written (the token that
    // started at pos now starts at the inserted text).
    void insertAt(Frag& f, qsizetype pos, QStringView s)
    {
        f.text.insert(pos, s);
        for (auto& sl : f.slots)
            if (sl.first >= pos)
                sl.first += s.size();
        if (frame_)
            for (qsizetype& a : frame_->at)
                if (a > pos)
                    a += s.size();
    }

    static void rewind(Frag& f, qsizetype pos)
    {
        f.text.truncate(pos);
        while (!f.slots.empty() && f.slots.back().first >= pos)
            f.slots.pop_back();
    }

    bool arithOp(int k) const
    {
        return k >= 0 && t_[k].kind == Kind::Op
               && (text(k) == u"+" || text(k) == u"-" || text(k) == u"*" || text(k) == u"/"
                   || text(k) == u"%");
    }

    struct Side {
        Operand o;            // the whole operand, a leading sign included
        bool texty = false;   // a text (one of its parts is)
        bool bare = false;    // a lone column name (or NULL)
    };

    // The operand left (or right) of the operator at op, across the
    // arithmetic and "+" chain at its depth.
    Side comparand(int op, bool left, int lo, int hi) const
    {
        Side s;
        const int d = t_[op].depth;
        const Operand first = left ? operandLeftOf(op, lo) : operandRightOf(op, hi);
        if (first.b < 0)
            return s;
        s.o = first;
        s.texty = texty(first);
        bool single = true;
        while (true) {
            if (left) {
                const int p = prev(s.o.b, lo);
                if (!arithOp(p) || t_[p].depth != d)
                    break;
                const Operand o = operandLeftOf(p, lo);
                if (o.b < 0)
                    break;
                s.o.b = o.b;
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
        if (!left)
            s.o.b = next(op, hi);
        s.bare = single && isName(first.b) && chainEnd(first.b, first.e) == first.e
                 && !kw(first.b, "CASE");
        return s;
    }

    // Wraps the operand written from pos on so that it compares as SQL
    // Server texts do (PostgreSQL).
    void pgTextOperand(Frag& out, qsizetype pos)
    {
        insertAt(out, pos, u"rtrim(CAST((");
        out << ") AS text)) COLLATE vl_ci ";
    }

    int operatorAt(int i, int e, Frag& out)
    {
        if (!frame_)
            return -1;
        const QStringView op = text(i);
        if (isComparison(op))
            return textComparison(i, e, out);
        if (op == u"-" || (op == u"+" && !plusConcatenates(i, head_ >= 0 ? head_ : frame_->b, e)))
            return dateArithmetic(i, e, out);
        return -1;
    }

    // "=" of UPDATE ... SET col = value (before the statement's WHERE).
    bool isAssignment(int i) const
    {
        if (!update_ || head_ < 0 || t_[i].depth != t_[head_].depth)
            return false;
        for (int k = head_; k >= 0 && k < i; k = next(k, i))
            if (t_[k].depth == t_[head_].depth && (kw(k, "WHERE") || kw(k, "FROM")))
                return false;
        return true;
    }

    int textComparison(int i, int e, Frag& out)
    {
        const Side l = comparand(i, true, frame_->b, e);
        if (l.o.b < 0 || !l.texty)
            return -1;
        const Side r = comparand(i, false, frame_->b, e);
        if (r.o.b < 0 || !r.texty || kw(next(r.o.e - 1, e), "COLLATE")
            || kw(prev(i, 0), "COLLATE") || kw(prev(prev(i, 0), 0), "COLLATE"))
            return -1;
        if (l.bare || r.bare) {
            // PostgreSQL: a column against a text expression compares as
            // texts, with trailing blanks; a literal goes through the
            // column's own operators (and its index)
            if (!pg_ || (l.bare && r.bare) || isAssignment(i))
                return -1;
            const Side& other = l.bare ? r : l;
            if (other.o.e - other.o.b == 1 && t_[other.o.b].kind == Kind::String)
                return -1;
            const Side& col = l.bare ? l : r;
            if (columnKind(col.o.b, col.o.e) != ColKind::Text)
                return -1;
        }
        if (!pg_) {
            out << " COLLATE VLNOCASE ";
            return -1;
        }
        const qsizetype pos = startOf(l.o.b);
        if (pos < 0)
            return -1;
        pgTextOperand(out, pos);
        out << text(i) << " rtrim(CAST((" << expr(r.o.b, r.o.e) << ") AS text))";
        return r.o.e;
    }

    // SQLite: ORDER BY / GROUP BY a text made by a function or "+" sorts
    // and groups as the columns do (the keys get COLLATE VLNOCASE after
    // their last token)
    void sortKeys(int by, int e)
    {
        const int d = t_[by].depth;
        for (int from = by; from >= 0;) {
            const Side s = comparand(from, false, frame_ ? frame_->b : 0, e);
            if (s.o.b < 0)
                return;
            int k = next(s.o.e - 1, e);
            const bool whole = k < 0 || t_[k].depth < d || t_[k].kind == Kind::Comma
                               || t_[k].kind == Kind::Semicolon || kw(k, "ASC") || kw(k, "DESC")
                               || (t_[k].kind == Kind::Word && isClauseWord(k));
            if (whole && s.texty && !s.bare)
                collateAfter_.insert(s.o.e - 1);
            if (kw(k, "COLLATE"))
                k = next(next(k, e), e);
            if (kw(k, "ASC") || kw(k, "DESC"))
                k = next(k, e);
            from = (k >= 0 && t_[k].kind == Kind::Comma && t_[k].depth == d) ? k : -1;
        }
    }

    // PostgreSQL: NULLs sort first in ascending and last in descending
    // order, as on SQL Server (PostgreSQL's own default is the opposite).
    void nullOrder(int by, int e)
    {
        const int d = t_[by].depth;
        int last = -1;
        auto close = [&]() {
            if (last >= 0 && !kw(last, "FIRST") && !kw(last, "LAST"))
                nullsAfter_.insert(last, kw(last, "DESC") ? " NULLS LAST" : " NULLS FIRST");
            last = -1;
        };
        int cases = 0;
        for (int k = next(by, e); k >= 0; k = next(k, e)) {
            if (t_[k].depth < d || t_[k].kind == Kind::Semicolon)
                break;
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
            last = k;
        }
        close();
    }

    // x [NOT] IN (...), x [NOT] BETWEEN a AND b
    int predicate(int i, int e, Frag& out)
    {
        if (!frame_)
            return -1;
        if (!pg_ && kw(i, "BY") && (kw(prev(i, 0), "ORDER") || kw(prev(i, 0), "GROUP")))
            sortKeys(i, e);
        if (pg_ && kw(i, "BY") && kw(prev(i, 0), "ORDER"))
            nullOrder(i, e);
        const bool negated = kw(i, "NOT");
        const int w = negated ? next(i, e) : i;
        const bool in = kw(w, "IN");
        if (!in && !kw(w, "BETWEEN"))
            return -1;
        const Side l = comparand(i, true, frame_->b, e);
        if (l.o.b < 0)
            return -1;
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
            strings = !items.empty() && items.size() <= 64;
            for (const Range& a : items)
                if (a.end - a.begin != 1 || t_[a.begin].kind != Kind::String)
                    strings = false;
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
        if (pg_ && in && l.bare && strings) {
            const SchemaCatalog::Column* c = columnOf(l.o.b, l.o.e);
            if (!c || !(c->type == QLatin1String("varchar") || c->type == QLatin1String("nvarchar")))
                return -1;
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
        if (pg_ && !in && l.bare && columnKind(l.o.b, l.o.e) == ColKind::Text) {
            // PostgreSQL: the bounds lose their trailing blanks (the column
            // keeps its index)
            int andTok = -1;
            const int d = t_[w].depth;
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
        if (!l.texty || l.bare)
            return -1;
        if (!pg_) {
            out << " COLLATE VLNOCASE ";
            return -1;
        }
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

    // ------------------------------------------------------------ date arithmetic
    // datetime + n / datetime - n: n days (fractions too), as on SQL Server.

    bool dateLike(Operand o) const
    {
        if (o.b < 0)
            return false;
        if (kw(o.b, "GETDATE") || kw(o.b, "CURRENT_TIMESTAMP") || kw(o.b, "DATEADD"))
            return true;
        const int open = next(o.b, o.e);
        if (open >= 0 && t_[open].kind == Kind::LParen) {
            const int close = matchParen(t_, open, o.e);
            int ty = -1;
            if (kw(o.b, "CONVERT")) {
                ty = next(open, close);
            } else if (kw(o.b, "CAST")) {
                for (int k = close - 1; k > open; --k)
                    if (kw(k, "AS") && t_[k].depth == t_[open].depth + 1) {
                        ty = next(k, close);
                        break;
                    }
            }
            if (ty < 0 || !isName(ty))
                return false;
            const QString t = name(ty).toLower();
            return t == QLatin1String("datetime") || t == QLatin1String("smalldatetime")
                   || t == QLatin1String("datetime2");
        }
        return isName(o.b) && chainEnd(o.b, o.e) == o.e
               && columnKind(o.b, o.e) == ColKind::DateTime;
    }

    // A number of days after + or - (not a date, not a text; not the left
    // factor of * / %).
    bool dayCount(Operand r, int e) const
    {
        if (r.b < 0 || dateLike(r) || texty(r))
            return false;
        const int n = next(r.e - 1, e);
        if (n >= 0 && t_[n].kind == Kind::Op
            && (text(n) == u"*" || text(n) == u"/" || text(n) == u"%"))
            return false;
        const Token& rt = t_[r.b];
        bool number = rt.kind == Kind::Number || rt.kind == Kind::Variable
                      || rt.kind == Kind::LParen;
        if (!number && isName(r.b) && chainEnd(r.b, r.e) == r.e) {
            const ColKind k = columnKind(r.b, r.e);
            number = k == ColKind::Numeric || k == ColKind::Money;
        }
        return number;
    }

    // date + n - m ... (a chain of day counts) and date - date (days).
    int dateArithmetic(int i, int e, Frag& out)
    {
        const Operand l = operandLeftOf(i, frame_->b);
        if (l.b < 0 || !dateLike(l) || arithOp(prev(l.b, frame_->b)))
            return -1;
        const Operand r = operandRightOf(i, e);
        if (r.b < 0)
            return -1;
        const int rb = next(i, e);
        if (dateLike(r)) {
            // SQL Server gives the difference as a date counted from day 0;
            // callers turn it into days (CAST AS int, CONVERT(float, ...))
            const int n = next(r.e - 1, e);
            if (text(i) != u"-" || (n >= 0 && t_[n].kind == Kind::Op))
                return -1;
            const qsizetype pos = startOf(l.b);
            if (pos < 0)
                return -1;
            if (pg_) {
                insertAt(out, pos, u"(EXTRACT(EPOCH FROM (");
                out << ") - (" << expr(rb, r.e) << ")) / 86400.0)";
            } else {
                insertAt(out, pos, u"(julianday(");
                out << ") - julianday(" << expr(rb, r.e) << "))";
            }
            return r.e;
        }
        if (!dayCount(r, e))
            return -1;
        Frag days;
        int end = r.e;
        auto add = [&](int op, int from, int to) {
            if (pg_)
                days << " " << text(op) << " (" << expr(from, to) << ") * INTERVAL '1 day'";
            else
                days << " " << text(op) << " (" << expr(from, to) << ")";
        };
        add(i, rb, r.e);
        for (int op = next(end - 1, e); isOp(op, u"+") || isOp(op, u"-"); op = next(end - 1, e)) {
            const Operand r2 = operandRightOf(op, e);
            if (!dayCount(r2, e))
                break;
            add(op, next(op, e), r2.e);
            end = r2.e;
        }
        if (pg_) {
            out << days;
            return end;
        }
        const qsizetype pos = startOf(l.b);
        if (pos < 0)
            return -1;
        insertAt(out, pos, u"strftime('%Y-%m-%d %H:%M:%f', julianday(");
        out << ")" << days << ")";
        return end;
    }

    // ------------------------------------------------------------ functions
    int function(int name, int open, int e, Frag& out)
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
    Frag paddedText(const Range& r)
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

    QString datePart(const Range& r) const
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
    void convert(const Range& type, const Range& value, int style, Frag& out)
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

    // ------------------------------------------------------------ DDL
    QString mapType(const SchemaCatalog::Column& c) const
    {
        const QString& ty = c.type;
        if (c.isText()) {
            if (pg_) {
                if (c.size < 0 || ty == QLatin1String("text") || ty == QLatin1String("ntext"))
                    return QStringLiteral("TEXT COLLATE vl_ci");
                const bool fixed = ty == QLatin1String("char") || ty == QLatin1String("nchar");
                return QStringLiteral("%1(%2) COLLATE vl_ci")
                    .arg(fixed ? "CHAR" : "VARCHAR")
                    .arg(c.size);
            }
            // the declared type keeps the fixed or varying form and the size
            // for the connection's catalogue; its affinity is TEXT either way
            if (c.size < 0 || ty == QLatin1String("text") || ty == QLatin1String("ntext"))
                return QStringLiteral("TEXT COLLATE VLNOCASE");
            const bool fixed = ty == QLatin1String("char") || ty == QLatin1String("nchar");
            return QStringLiteral("%1(%2) COLLATE VLNOCASE").arg(fixed ? "CHAR" : "VARCHAR").arg(c.size);
        }
        if (c.isDateTime())
            return pg_ ? QStringLiteral("TIMESTAMP(3)")
                       : QStringLiteral("DATETIME TEXT COLLATE VLFECHA");
        if (ty == QLatin1String("money") || ty == QLatin1String("smallmoney"))
            return QStringLiteral("NUMERIC(19,4)");
        if (ty == QLatin1String("bit"))
            return pg_ ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
        if (ty == QLatin1String("int"))
            return QStringLiteral("INTEGER");
        // SQLite: integer affinity either way; the declared width stays for
        // the connection's catalogue
        if (ty == QLatin1String("bigint"))
            return QStringLiteral("BIGINT");
        if (ty == QLatin1String("smallint") || ty == QLatin1String("tinyint"))
            return pg_ ? QStringLiteral("SMALLINT") : ty.toUpper();
        if (ty == QLatin1String("numeric") || ty == QLatin1String("decimal"))
            return c.size > 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(c.size).arg(c.scale)
                              : QStringLiteral("NUMERIC");
        if (ty == QLatin1String("float"))
            return pg_ ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
        if (ty == QLatin1String("real"))
            return pg_ ? QStringLiteral("REAL") : QStringLiteral("REAL");
        if (ty == QLatin1String("image") || ty == QLatin1String("varbinary")
            || ty == QLatin1String("binary"))
            return pg_ ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
        if (ty == QLatin1String("uniqueidentifier"))
            return QStringLiteral("TEXT");
        return ty.toUpper();
    }

    // The column definition [b, e) written for the engine.  `pkSingle`: this
    // identity column becomes the table's INTEGER PRIMARY KEY (SQLite).
    Frag columnDef(int b, int e, const SchemaCatalog::Column& c, bool identityAsPk,
                   bool dropPk)
    {
        Frag out;
        out << ident(b) << " ";
        if (c.identity) {
            if (pg_)
                out << (c.type == QLatin1String("bigint") ? "BIGINT" : "INTEGER")
                    << " GENERATED BY DEFAULT AS IDENTITY";
            else if (identityAsPk)
                out << "INTEGER PRIMARY KEY AUTOINCREMENT";
            else
                out << "INTEGER";
        } else {
            out << mapType(c);
        }
        // after the type
        int k = next(b, e);   // type
        int n = next(k, e);
        if (n >= 0 && t_[n].kind == Kind::LParen)
            n = next(matchParen(t_, n, e), e);
        for (; n >= 0 && n < e;) {
            if (kw(n, "IDENTITY")) {
                int m = next(n, e);
                if (m >= 0 && t_[m].kind == Kind::LParen)
                    m = next(matchParen(t_, m, e), e);
                n = m;
                continue;
            }
            if (kw(n, "COLLATE")) {   // SQL Server collation names
                n = next(next(n, e), e);
                continue;
            }
            if (kw(n, "CLUSTERED") || kw(n, "NONCLUSTERED") || kw(n, "ROWGUIDCOL")
                || kw(n, "SPARSE")) {
                n = next(n, e);
                continue;
            }
            if (kw(n, "PRIMARY")) {
                int m = next(n, e);   // KEY
                m = next(m, e);
                if (c.identity && !pg_ && identityAsPk) {
                    n = m;
                    continue;
                }
                if (!dropPk)
                    out << " PRIMARY KEY";
                n = m;
                continue;
            }
            if (kw(n, "NOT") && kw(next(n, e), "NULL")) {
                if (!(c.identity && !pg_))
                    out << " NOT NULL";
                n = next(next(n, e), e);
                continue;
            }
            if (kw(n, "NULL")) {
                if (!(c.identity && !pg_ && identityAsPk))
                    out << " NULL";
                n = next(n, e);
                continue;
            }
            if (kw(n, "DEFAULT")) {
                int v = next(n, e);
                int ve = v;
                if (v >= 0 && t_[v].kind == Kind::LParen)
                    ve = matchParen(t_, v, e);
                else if (v >= 0 && (isOp(v, u"-") || isOp(v, u"+")))
                    ve = next(v, e);
                else if (v >= 0 && t_[v].kind == Kind::Word && next(v, e) >= 0
                         && t_[next(v, e)].kind == Kind::LParen)
                    ve = matchParen(t_, next(v, e), e);
                if (v < 0 || ve >= e + 1)
                    break;
                out << " DEFAULT (" << expr(v, ve + 1) << ")";
                n = next(ve, e);
                continue;
            }
            if (kw(n, "CONSTRAINT")) {
                const int name = next(n, e);
                const int what = next(name, e);
                if (kw(what, "DEFAULT") || kw(what, "PRIMARY")) {   // name dropped
                    n = what;
                    continue;
                }
                out << " CONSTRAINT " << ident(name);
                n = what;
                continue;
            }
            if (kw(n, "CHECK")) {
                const int open = next(n, e);
                const int close = matchParen(t_, open, e);
                out << " CHECK (" << expr(open + 1, close) << ")";
                n = next(close, e);
                continue;
            }
            if (kw(n, "REFERENCES")) {
                // REFERENCES T (c) [ON DELETE ...]
                const int m = next(n, e);
                if (!isName(m)) {
                    // no table named: left for the engine to refuse
                    out << " REFERENCES";
                    n = m;
                    continue;
                }
                const int ref = chainEnd(m, e);
                int nm = next(ref - 1, e);
                out << " REFERENCES " << ident(ref - 1);
                if (nm >= 0 && t_[nm].kind == Kind::LParen) {
                    const int close = matchParen(t_, nm, e);
                    out << " (" << expr(nm + 1, close) << ")";
                    nm = next(close, e);
                }
                while (kw(nm, "ON")) {
                    const int act = next(nm, e);
                    int m2 = next(act, e);
                    out << " ON " << text(act) << " " << text(m2);
                    int m3 = next(m2, e);
                    if (kw(m2, "NO") || kw(m2, "SET")) {
                        out << " " << text(m3);
                        m3 = next(m3, e);
                    }
                    nm = m3;
                }
                n = nm;
                continue;
            }
            if (kw(n, "UNIQUE")) {
                out << " UNIQUE";
                n = next(n, e);
                continue;
            }
            // unknown: copy the token
            out << " " << text(n);
            n = next(n, e);
        }
        if (c.isText() && !pg_ && c.size > 0) {
            QString cname = name(b);
            for (QChar& ch : cname)
                if (!ch.isLetterOrNumber())
                    ch = QLatin1Char('_');
            out << " CONSTRAINT vllen_" << cname << " CHECK (length(rtrim("
                << ident(b) << ", ' ')) <= " << QString::number(c.size) << ")";
        }
        return out;
    }

    // Triggers that keep char(n) values blank-padded to n and datetime
    // values in the one stored format (SQLite).
    void fixTriggers(const QString& table, const std::vector<SchemaCatalog::Column>& cols,
                     const QString& suffix, std::vector<Template>& out)
    {
        QStringList conds, sets, names;
        const QString tq = QLatin1Char('"') + table + QLatin1Char('"');
        for (const SchemaCatalog::Column& c : cols) {
            const QString cq = QLatin1Char('"') + c.name + QLatin1Char('"');
            const bool fixed = c.type == QLatin1String("char") || c.type == QLatin1String("nchar");
            if (fixed && c.size > 0) {
                const QString n = QString::number(c.size);
                conds << QStringLiteral("length(NEW.%1) <> %2").arg(cq, n);
                sets << QStringLiteral("%1 = CASE WHEN length(%1) < %2 THEN %1 || substr('%3', 1, "
                                       "%2 - length(%1)) WHEN length(%1) > %2 THEN substr(%1, 1, %2) "
                                       "ELSE %1 END")
                            .arg(cq, n, QString(c.size, u' '));
                names << cq;
            } else if (c.isDateTime()) {
                conds << QStringLiteral("NEW.%1 <> tsql_fecha(NEW.%1) COLLATE BINARY").arg(cq);
                sets << QStringLiteral("%1 = tsql_fecha(%1)").arg(cq);
                names << cq;
            }
        }
        if (conds.isEmpty())
            return;
        const QString body = QStringLiteral(" WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                                 .arg(conds.join(QLatin1String(" OR ")), tq,
                                      sets.join(QLatin1String(", ")));
        Template ins;
        ins.text << "CREATE TRIGGER IF NOT EXISTS \"" << table << "__vlfix" << suffix
                 << "_i\" AFTER INSERT ON " << tq << body;
        out.push_back(ins);
        Template upd;
        upd.text << "CREATE TRIGGER IF NOT EXISTS \"" << table << "__vlfix" << suffix
                 << "_u\" AFTER UPDATE OF " << names.join(QLatin1String(", ")) << " ON " << tq
                 << body;
        out.push_back(upd);
    }

    // A statement the rewriter cannot read whole goes to the engine as it
    // stands, for the engine to refuse: nothing is guessed around a gap.
    void passThrough(int b, int e, std::vector<Template>& out)
    {
        Template st;
        head_ = b;
        update_ = false;
        st.text = expr(b, e);
        out.push_back(st);
    }

    // The name after `k` (and its end), or -1 when there is none.
    int nameAfter(int k, int e) const
    {
        const int n = k < 0 ? -1 : next(k, e);
        return isName(n) ? n : -1;
    }

    void ddlStatement(int b, int e, std::vector<Template>& out)
    {
        const int what = next(b, e);
        Template st;
        if (!isName(what)) {
            passThrough(b, e, out);
            return;
        }
        if (kw(b, "CREATE") && kw(what, "TABLE")) {
            const int tb = nameAfter(what, e);
            const int open = tb < 0 ? -1 : next(chainEnd(tb, e) - 1, e);
            if (open < 0 || t_[open].kind != Kind::LParen || matchParen(t_, open, e) >= e) {
                passThrough(b, e, out);
                return;
            }
            createTable(b, e, out);
            return;
        }
        if (kw(b, "ALTER") && kw(what, "TABLE")) {
            const int tb = nameAfter(what, e);
            if (tb < 0 || next(chainEnd(tb, e) - 1, e) < 0) {
                passThrough(b, e, out);
                return;
            }
            alterTable(b, e, out);
            return;
        }
        if (kw(b, "CREATE") && (kw(what, "PROCEDURE") || kw(what, "PROC") || kw(what, "FUNCTION")
                                || kw(what, "TRIGGER"))) {
            st.kind = SqlStatement::Nothing;   // server code: not carried over
            out.push_back(st);
            return;
        }
        if (kw(b, "CREATE")) {
            // [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX, VIEW
            Frag f;
            int k = b;
            bool index = false;
            bool clustered = false;
            for (; k >= 0 && k < e; k = next(k, e)) {
                if (kw(k, "CLUSTERED") && !index)
                    clustered = true;
                if (kw(k, "CLUSTERED") || kw(k, "NONCLUSTERED"))
                    continue;
                if (kw(k, "INDEX"))
                    index = true;
                if (kw(k, "VIEW")) {
                    const int name = nameAfter(k, e);
                    if (name < 0) {
                        passThrough(b, e, out);
                        return;
                    }
                    const int ne = chainEnd(name, e);
                    // WITH SCHEMABINDING / VIEW_METADATA: SQL Server's own
                    int as = next(ne - 1, e);
                    int columnas = -1, cierre = -1;
                    if (as >= 0 && t_[as].kind == Kind::LParen) {
                        cierre = matchParen(t_, as, e);
                        columnas = as;
                        as = cierre >= e ? -1 : next(cierre, e);
                    }
                    while (as >= 0 && !kw(as, "AS"))
                        as = next(as, e);
                    if (as < 0 || next(as, e) < 0) {
                        passThrough(b, e, out);
                        return;
                    }
                    f = Frag();
                    f << "CREATE VIEW " << ident(ne - 1) << " ";
                    if (columnas >= 0)
                        f << expr(columnas, cierre + 1) << " ";
                    head_ = next(as, e);
                    update_ = false;
                    collectTables(head_, e);
                    f << "AS " << expr(head_, e);
                    st.text = f;
                    out.push_back(st);
                    return;
                }
                if (index && kw(k, "ON")) {
                    const int name = nameAfter(k, e);
                    if (name < 0) {
                        passThrough(b, e, out);
                        return;
                    }
                    const int ne = chainEnd(name, e);
                    // An index on a view (an indexed view of SQL Server) is
                    // not kept: the view is read from its tables.  The
                    // statement runs only when the name is a table.
                    const QString target = this->name(ne - 1);
                    if (cat_) {
                        const SchemaCatalog::Table* tt = cat_->table(target);
                        if (tt && tt->isView) {
                            st.kind = SqlStatement::Nothing;
                            out.push_back(st);
                            return;
                        }
                    }
                    const QString lit = QLatin1Char('\'') + QString(target).replace(u'\'', QLatin1String("''"))
                                        + QLatin1Char('\'');
                    if (!clustered)
                        ;   // only a clustered index can be a view's first
                    else if (pg_)
                        st.guard << "SELECT 1 FROM pg_class WHERE relname = lower(" << lit
                                 << ") AND relkind IN ('r', 'p', 'm')";
                    else
                        st.guard << "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = " << lit
                                 << " COLLATE NOCASE";
                    f << " ON " << ident(ne - 1);
                    const int open = next(ne - 1, e);
                    if (open >= 0 && t_[open].kind == Kind::LParen) {
                        const int close = matchParen(t_, open, e);
                        f << " (" << expr(open + 1, close) << ")";
                    }
                    st.text = f;
                    out.push_back(st);
                    return;
                }
                if (k != b)
                    f << " ";
                f << (isName(k) && t_[k].kind == Kind::Quoted ? ident(k) : text(k).toString());
            }
            st.text = expr(b, e);
            out.push_back(st);
            return;
        }
        if (kw(b, "DROP")) {
            // DROP TABLE|VIEW|INDEX [IF EXISTS] name
            head_ = b;
            update_ = false;
            int name = next(what, e);
            Frag f;
            f << "DROP " << text(what) << " ";
            if (kw(name, "IF")) {
                f << "IF EXISTS ";
                name = next(next(name, e), e);
            }
            if (!isName(name)) {
                passThrough(b, e, out);
                return;
            }
            const int ne = chainEnd(name, e);
            f << ident(ne - 1);
            st.text = f;
            out.push_back(st);
            return;
        }
        head_ = b;
        update_ = false;
        st.text = expr(b, e);
        out.push_back(st);
    }

    void createTable(int b, int e, std::vector<Template>& out)
    {
        const int tb = next(next(b, e), e);
        const int te = chainEnd(tb, e);
        const int open = next(te - 1, e);
        if (open < 0 || t_[open].kind != Kind::LParen) {
            Template st;
            st.text = expr(b, e);
            out.push_back(st);
            return;
        }
        const QString table = name(te - 1);
        const int close = matchParen(t_, open, e);
        // parse with the catalogue parser to know columns and the key
        const QString ddl = source(b, close + 1).toString();
        const SchemaCatalog one = SchemaCatalog::fromDdl(ddl);
        const SchemaCatalog::Table* tab = one.table(table);
        if (!tab) {
            Template st;
            st.text = expr(b, e);
            out.push_back(st);
            return;
        }
        QString identity;
        for (const auto& c : tab->columns)
            if (c.identity)
                identity = c.name;
        const bool identityPk =
            !identity.isEmpty()
            && (tab->primaryKey.isEmpty()
                || (tab->primaryKey.size() == 1
                    && tab->primaryKey.first().compare(identity, Qt::CaseInsensitive) == 0));
        Template st;
        st.text << "CREATE TABLE " << ident(te - 1) << " (";
        bool first = true;
        size_t col = 0;
        const int d = t_[open].depth + 1;
        int ib = -1, last = -1;
        auto item = [&](int ib, int ie) {
            if (ib < 0)
                return;
            Frag f;
            if (kw(ib, "CONSTRAINT") || kw(ib, "PRIMARY") || kw(ib, "UNIQUE")
                || kw(ib, "FOREIGN") || kw(ib, "CHECK")) {
                int k = ib;
                Frag name;
                if (kw(k, "CONSTRAINT")) {
                    name << "CONSTRAINT " << ident(next(k, ie)) << " ";
                    k = next(next(k, ie), ie);
                }
                if (kw(k, "PRIMARY")) {
                    if (!pg_ && identityPk)
                        return;
                    int m = next(next(k, ie), ie);
                    while (kw(m, "CLUSTERED") || kw(m, "NONCLUSTERED"))
                        m = next(m, ie);
                    if (m < 0 || t_[m].kind != Kind::LParen)
                        return;
                    const int c2 = matchParen(t_, m, ie);
                    f << name << "PRIMARY KEY (" << namesOnly(m, c2) << ")";
                } else if (kw(k, "UNIQUE")) {
                    int m = next(k, ie);
                    while (kw(m, "CLUSTERED") || kw(m, "NONCLUSTERED"))
                        m = next(m, ie);
                    if (m < 0 || t_[m].kind != Kind::LParen)
                        return;
                    const int c2 = matchParen(t_, m, ie);
                    f << name << "UNIQUE (" << namesOnly(m, c2) << ")";
                } else {
                    head_ = k;
                    update_ = false;
                    f << name << dropClustered(k, ie);
                }
            } else {
                if (col >= tab->columns.size())
                    return;
                const auto& c = tab->columns[col++];
                const bool multiPk = tab->primaryKey.size() > 1;
                f << columnDef(ib, ie, c, identityPk && c.identity, multiPk);
            }
            if (!first)
                st.text << ", ";
            st.text << f;
            first = false;
        };
        for (int k = open + 1; k < close; ++k) {
            if (!t_[k].significant())
                continue;
            if (t_[k].kind == Kind::Comma && t_[k].depth == d) {
                item(ib, last + 1);
                ib = -1;
                continue;
            }
            if (ib < 0)
                ib = k;
            last = k;
        }
        item(ib, last + 1);
        st.text << ")";
        out.push_back(st);
        if (!pg_) {
            if (!identity.isEmpty() && !identityPk) {
                Template trg;
                const QString tq = QLatin1Char('"') + table + QLatin1Char('"');
                const QString cq = QLatin1Char('"') + identity + QLatin1Char('"');
                trg.text << "CREATE TRIGGER IF NOT EXISTS \"" << table << "__vlid\" AFTER INSERT ON "
                         << tq << " WHEN NEW." << cq << " IS NULL BEGIN UPDATE " << tq << " SET "
                         << cq << " = NEW.rowid WHERE rowid = NEW.rowid; END";
                out.push_back(trg);
            }
            fixTriggers(table, tab->columns, QString(), out);
        } else {
            pgBlankInsensitiveKey(table, *tab, out);
        }
    }

    // PostgreSQL keeps the trailing blanks of a varchar, and its key would
    // tell 'A' from 'a ': a unique index on the key without them makes them
    // one key, as on SQL Server.
    void pgBlankInsensitiveKey(const QString& table, const SchemaCatalog::Table& tab,
                               std::vector<Template>& out)
    {
        QStringList parts;
        bool varying = false;
        for (const QString& k : tab.primaryKey) {
            const SchemaCatalog::Column* c = tab.column(k);
            if (!c)
                return;
            const QString name = QLatin1Char('"') + c->name.toLower() + QLatin1Char('"');
            if (c->isText() && c->type != QLatin1String("char") && c->type != QLatin1String("nchar")) {
                varying = true;
                parts << QStringLiteral("(rtrim(%1))").arg(name);
            } else {
                parts << name;
            }
        }
        if (!varying)
            return;
        Template ix;
        const QString t = table.toLower();
        ix.text << "CREATE UNIQUE INDEX IF NOT EXISTS \"" << t << "__vlpk\" ON \"" << t << "\" ("
                << parts.join(QLatin1String(", ")) << ")";
        out.push_back(ix);
    }

    Frag namesOnly(int open, int close) const
    {
        Frag f;
        bool first = true;
        for (int k = next(open, close); k >= 0; k = next(k, close)) {
            if (!isName(k) || kw(k, "ASC") || kw(k, "DESC"))
                continue;
            if (!first)
                f << ", ";
            f << ident(k);
            first = false;
        }
        return f;
    }

    Frag dropClustered(int b, int e)
    {
        Frag f;
        for (int k = b; k < e; ++k) {
            if (kw(k, "CLUSTERED") || kw(k, "NONCLUSTERED"))
                continue;
            if (t_[k].kind == Kind::Quoted) {
                f << ident(k);
                continue;
            }
            if (t_[k].kind == Kind::LParen && k > b && kw(prev(k, b), "CHECK")) {
                const int close = matchParen(t_, k, e);
                f << "(" << expr(k + 1, close) << ")";
                k = close;
                continue;
            }
            f << text(k);
        }
        return f;
    }

    void alterTable(int b, int e, std::vector<Template>& out)
    {
        const int tb = next(next(b, e), e);
        const int te = chainEnd(tb, e);
        const int add = next(te - 1, e);
        const QString table = name(te - 1);
        if (!kw(add, "ADD")) {
            Template st;
            if (kw(add, "DROP") && kw(next(add, e), "COLUMN") && nameAfter(next(add, e), e) < 0) {
                head_ = b;
                update_ = false;
                st.text = expr(b, e);
            } else if (!pg_ && kw(add, "DROP") && kw(next(add, e), "COLUMN")) {
                st.text << "ALTER TABLE " << ident(te - 1) << " DROP COLUMN " << ident(next(next(add, e), e));
            } else if (!pg_) {
                // SQLite cannot alter a column or a constraint: say so rather
                // than report a change that did not happen.
                st.text << "SELECT tsql_fail(" << DB_Dll::Comillas(QStringLiteral(
                    "La base embebida no admite esta modificacion de tabla: ") +
                    source(b, e).toString()) << ")";
            } else if (kw(add, "ALTER") && kw(next(add, e), "COLUMN")) {
                // ALTER COLUMN c type [NULL | NOT NULL] ->
                // ALTER COLUMN c TYPE type, ALTER COLUMN c {SET | DROP} NOT NULL
                const int cb = nameAfter(next(add, e), e);
                const QString one = cb < 0 ? QString() : QStringLiteral("CREATE TABLE x (") +
                                    source(cb, e).toString() +
                                    QStringLiteral(")");
                const SchemaCatalog cat = SchemaCatalog::fromDdl(one);
                const SchemaCatalog::Table* t = cat.table(QStringLiteral("x"));
                if (!t || t->columns.empty()) {
                    head_ = b;
                    update_ = false;
                    st.text = expr(b, e);
                } else {
                    const auto& c = t->columns.front();
                    bool notNull = false, nullable = false;
                    for (int k = cb; k >= 0 && k < e; k = next(k, e)) {
                        if (kw(k, "NOT") && kw(next(k, e), "NULL"))
                            notNull = true;
                        else if (kw(k, "NULL") && !(k > cb && kw(prev(k, cb), "NOT")))
                            nullable = true;
                    }
                    st.text << "ALTER TABLE " << ident(te - 1) << " ALTER COLUMN " << ident(cb) << " TYPE "
                            << mapType(c);
                    if (notNull)
                        st.text << ", ALTER COLUMN " << ident(cb) << " SET NOT NULL";
                    else if (nullable)
                        st.text << ", ALTER COLUMN " << ident(cb) << " DROP NOT NULL";
                }
            } else {
                head_ = b;
                update_ = false;
                st.text = expr(b, e);
            }
            out.push_back(st);
            return;
        }
        int from = next(add, e);
        if (kw(from, "CONSTRAINT") || kw(from, "PRIMARY") || kw(from, "FOREIGN")
            || kw(from, "UNIQUE") || kw(from, "CHECK")) {
            Template st;
            if (!pg_) {
                st.text << "SELECT tsql_fail(" << DB_Dll::Comillas(QStringLiteral(
                    "La base embebida no admite esta modificacion de tabla: ") +
                    source(b, e).toString()) << ")";
            } else {
                head_ = b;
                update_ = false;
                st.text << "ALTER TABLE " << ident(te - 1) << " ADD " << dropClustered(from, e);
            }
            out.push_back(st);
            return;
        }
        if (kw(from, "COLUMN"))
            from = next(from, e);
        // ADD c1 type ..., c2 type ...
        std::vector<Range> items;
        const int d = t_[add].depth;
        int ib = from, last = -1;
        for (int k = from; k >= 0 && k < e; k = next(k, e)) {
            if (t_[k].kind == Kind::Comma && t_[k].depth == d) {
                items.push_back({ib, last + 1});
                ib = next(k, e);
                continue;
            }
            last = k;
        }
        if (ib >= 0)
            items.push_back({ib, last + 1});
        // Every column must read whole, or the statement goes to the engine
        // as it stands: a column left out would be a change reported done.
        std::vector<SchemaCatalog::Column> cols;
        for (const Range& r : items) {
            const SchemaCatalog::Table* t = nullptr;
            SchemaCatalog cat;
            if (r.begin >= 0 && r.end > r.begin) {
                const QString one = QStringLiteral("CREATE TABLE x (") +
                                    source(r.begin, r.end).toString() +
                                    QStringLiteral(")");
                cat = SchemaCatalog::fromDdl(one);
                t = cat.table(QStringLiteral("x"));
            }
            if (!t || t->columns.empty()) {
                passThrough(b, e, out);
                return;
            }
            cols.push_back(t->columns.front());
        }
        if (items.empty()) {
            passThrough(b, e, out);
            return;
        }
        for (size_t ri = 0; ri < items.size(); ++ri) {
            const Range& r = items[ri];
            const auto& c = cols[ri];
            Template st;
            st.text << "ALTER TABLE " << ident(te - 1) << " ADD COLUMN "
                    << columnDef(r.begin, r.end, c, false, false);
            out.push_back(st);
            if (!pg_)
                fixTriggers(table, {c}, QLatin1String("_") + c.name, out);
        }
    }
};

}  // namespace

Rewritten rewrite(Engine engine, const SchemaCatalog* catalog, QStringView src, const Tokens& toks,
                  const Keyed& keyed)
{
    Rewritten r;
    Emitter em(engine, catalog, src, toks, keyed, r.pins);
    em.statements(0, int(toks.size()), r.statements);
    return r;
}

std::vector<SqlStatement> instantiate(Engine engine, const std::vector<Template>& ts,
                                      const std::vector<Literal>& literals)
{
    std::vector<SqlStatement> out;
    out.reserve(ts.size());
    const bool inline_ = engine != Engine::SQLite;
    auto fill = [&](const Frag& f, QString* text, QVariantList* params) {
        if (f.slots.empty()) {
            *text = f.text;
            return;
        }
        text->reserve(f.text.size() + 16 * qsizetype(f.slots.size()));
        qsizetype at = 0;
        for (const auto& s : f.slots) {
            text->append(QStringView(f.text).mid(at, s.first - at));
            at = s.first;
            const Literal& lit = literals[size_t(s.second)];
            if (inline_) {
                text->append(lit.sql);
            } else {
                text->append(u'?');
                params->append(lit.value);
            }
        }
        text->append(QStringView(f.text).mid(at));
    };
    for (const Template& t : ts) {
        SqlStatement s;
        s.kind = t.kind;
        s.returnsRows = t.returnsRows;
        s.guardNegated = t.guardNegated;
        s.sharesGuard = t.sharesGuard;
        s.elseBranch = t.elseBranch;
        fill(t.text, &s.text, &s.params);
        fill(t.guard, &s.guard, &s.guardParams);
        out.push_back(std::move(s));
    }
    return out;
}

// ---------------------------------------------------------------- cache

const Rewritten* RewriteCache::find(const Keyed& k)
{
    auto it = map_.find(k.key);
    if (it == map_.end()) {
        ++misses_;
        return nullptr;
    }
    for (const Rewritten& v : it->variants) {
        bool ok = true;
        for (const Pin& p : v.pins) {
            const Literal& lit = k.literals[size_t(p.literal)];
            const bool same = p.of == Pin::Exact ? lit.source == p.signature
                              : p.of == Pin::TrimmedLength
                                  ? trimmedLengthSignature(lit.value.toString()) == p.signature
                                  : likeSignature(lit.value.toString()) == p.signature;
            if (!same) {
                ok = false;
                break;
            }
        }
        if (ok) {
            order_.splice(order_.begin(), order_, it->lru);
            ++hits_;
            return &v;
        }
    }
    ++misses_;
    return nullptr;
}

void RewriteCache::insert(const Keyed& k, Rewritten r)
{
    auto it = map_.find(k.key);
    if (it != map_.end()) {
        if (it->variants.size() < 8)
            it->variants.push_back(std::move(r));
        order_.splice(order_.begin(), order_, it->lru);
        return;
    }
    while (int(map_.size()) >= capacity_ && !order_.empty()) {
        map_.remove(order_.back());
        order_.pop_back();
    }
    order_.push_front(k.key);
    Entry e;
    e.variants.push_back(std::move(r));
    e.lru = order_.begin();
    map_.insert(k.key, std::move(e));
}

std::vector<SqlStatement> CachedDialect::rewrite(const QString& tsql) const
{
    const QStringView src(tsql);
    const Tokens toks = tokenize(src);
    const Keyed keyed = keyText(src, toks);
    if (const Rewritten* hit = cache_.find(keyed))
        return instantiate(engine(), hit->statements, keyed.literals);
    Rewritten r = tsql::rewrite(engine(), catalog_, src, toks, keyed);
    std::vector<SqlStatement> out = instantiate(engine(), r.statements, keyed.literals);
    cache_.insert(keyed, std::move(r));
    return out;
}

}  // namespace tsql

namespace tsql {

std::vector<SqlStatement> CachedDialect::rewriteDdl(const QString& ddl) const
{
    const QStringView src(ddl);
    const sqltok::Tokens toks = sqltok::tokenize(src);
    const Keyed keyed = keyText(src, toks);
    const Rewritten r = tsql::rewrite(engine(), catalog_, src, toks, keyed);
    return instantiate(engine(), r.statements, keyed.literals);
}

}  // namespace tsql
