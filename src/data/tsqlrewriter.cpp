/*
 * Turns T-SQL text into statements for the target engine, reusing earlier work when only literal
 * values differ. keyText takes the literals out of the tokens and leaves a key, and RewriteCache
 * looks under that key for templates whose pins also hold for the new literals; on a miss the
 * Emitter builds them. Either way instantiate puts the current literals into the template slots,
 * as parameters or as text. Slots, pins and the literal list share one numbering, in source order,
 * so templates can be filled only with literals taken from a text with the same key.
 */
#include "data/tsqlrewriter.h"

#include "data/tsqlemitter.h"

#include "data/db_dll.h"

#include "data/schemacatalog.h"

using namespace sqltok;

namespace tsql {

// Slot positions count from the start of their own fragment, so they move by the length already
// here: a slot at 4 appended to a text of 10 characters becomes 14.
Frag& Frag::operator<<(const Frag& f)
{
    // Taken before the text grows, or every shifted slot would land too far right.
    const qsizetype off = text.size();
    for (const auto& s : f.slots)
        slots.emplace_back(s.first + off, s.second);
    text.append(f.text);
    return *this;
}

// Folds one code unit at a time, so the result has the length of the input and positions match
// between both. ASCII letters take the short way ('A' 65 becomes 97).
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

// Collects characters up to the first wildcard, with escaped ones taken literally: "ab%c" gives
// "ab", and "10!%x%" with escape "!" gives "10%x". An empty result means that the pattern offers
// no prefix to search by.
QString likePrefix(const QString& pattern, const QString& escape)
{
    QString prefix;
    const QChar esc = escape.isEmpty() ? QChar() : escape.at(0);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Without an escape, esc is the null character, so the emptiness test keeps a null in the
        // pattern from passing for one.
        if (!escape.isEmpty() && c == esc) {
            if (i + 1 < pattern.size()) {
                prefix.append(pattern.at(++i));
                continue;
            }
            // An escape with nothing after it ends the prefix and is not part of it.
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

// "AB1  " gives "3" and "añ" gives "2+", so a cached rewrite is shared among codes of equal
// trimmed length but not between plain ASCII and other text.
QString trimmedLengthSignature(const QString& value)
{
    qsizetype n = value.size();
    while (n > 0 && value.at(n - 1) == u' ')
        --n;
    qsizetype chars = 0;
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i) {
        // A surrogate pair is one character, counted at its high half.
        if (!value.at(i).isLowSurrogate())
            ++chars;
        if (value.at(i).unicode() < 0x20 || value.at(i).unicode() > 0x7e)
            ascii = false;
    }
    return ascii ? QString::number(chars) : QString::number(chars) + u'+';
}

QString trigramText(const QString& pattern)
{
    // A lone "%" is both start and end, hence the minimum size of two.
    if (pattern.size() < 2 || !pattern.startsWith(u'%') || !pattern.endsWith(u'%'))
        return {};
    const QString inner = pattern.mid(1, pattern.size() - 2);
    for (const QChar c : inner)
        if (c == u'%' || c == u'_' || c == u'[')
            return {};
    qsizetype b = 0, e = inner.size();
    while (b < e && inner.at(b) == u' ')
        ++b;
    while (e > b && inner.at(e - 1) == u' ')
        --e;
    const QString core = inner.mid(b, e - b);
    // Counts characters rather than code units, since the minimum of three is in characters. "%
    // abc %" yields "abc", while "%ab%" and "%%" yield nothing.
    qsizetype chars = 0;
    for (const QChar c : core) {
        if (c.unicode() < 0x20)
            return {};
        if (!c.isLowSurrogate())
            ++chars;
    }
    return chars >= 3 ? core : QString();
}

QString likeSignature(const QString& pattern)
{
    // An empty pattern is classed like one that starts with a wildcard and ends as "n". Examples
    // of the rest: "abc%" is "p", "%abc%" is "t", "%año%" is "u", and "%ab%" is "n" because it is
    // too short for trigramText.
    const QChar c = pattern.isEmpty() ? QChar(u'%') : pattern.at(0);
    if (c == u'%') {
        const QString core = trigramText(pattern);
        if (!core.isEmpty()) {
            for (const QChar k : core)
                if (k.unicode() > 0x7e)
                    return QStringLiteral("u");
            return QStringLiteral("t");
        }
    }
    return (c == u'%' || c == u'_' || c == u'[' || c == u' ') ? QStringLiteral("n")
                                                               : QStringLiteral("p");
}

// ---------------------------------------------------------------- key pass

namespace {

// Looks at every word of the range, not just the first, so one of these words anywhere in a
// statement keeps all its literals in the key.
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
    // For "WHERE b = 5 AND c = 'x'" the key becomes "WHERE b = <2> AND c = <1>", where <n> is the
    // control character n, and the literals are 5 and 'x'. A number in any other place, such as
    // TOP 10, stays in the key, so another value there means another rewrite.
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
    // Splitting is needed only to tell the DDL statements from the others; without a DDL word the
    // whole text is one range.
    std::vector<Range> ranges;
    if (anyDdl)
        ranges = splitStatements(src, toks, 0, int(toks.size()));
    else
        ranges.push_back({0, int(toks.size())});
    std::vector<char> param(toks.size(), 0);
    for (const Range& r : ranges) {
        if (anyDdl && rangeIsDdl(src, toks, r))
            continue;
        // Depth of the items in a VALUES list, or -1 outside one. VALUES at depth 0 sets it to 1,
        // and the next other word at depth 0 ends the list.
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
                // A number is taken out only after a comparison or as a whole item of a VALUES
                // list. In VALUES (7, 1+2) just the 7 qualifies, because 1 is not followed by a
                // comma or parenthesis and 2 does not come after one.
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
        qsizetype from = 0;
        for (qsizetype i = 0; i < seg.size(); ++i) {
            const char16_t u = seg[i].unicode();
            if (u >= 0x1 && u <= 0x3) {
                k.key.append(seg.mid(from, i - from));
                k.key.append(QChar(0x3));
                from = i;   // the character itself goes with the next piece
            }
        }
        k.key.append(seg.mid(from));
    };
    qsizetype copied = 0;
    // Second pass: the source between the chosen tokens is copied and each token gives way to a
    // marker, so literals are numbered in source order.
    for (int i = 0; i < int(toks.size()); ++i) {
        if (!param[i])
            continue;
        const Token& t = toks[i];
        appendText(src.mid(copied, t.pos - copied));
        copied = t.end();
        // Strings and numbers have different markers, so b = '5' and b = 5 get different keys.
        k.key.append(t.kind == Kind::String ? QChar(0x1) : QChar(0x2));
        Literal lit;
        // A view into the source text, which therefore has to outlive the Keyed.
        lit.source = t.text(src);
        if (t.kind == Kind::String) {
            const QString v = stringValue(t.text(src));
            lit.value = v;
            lit.sql = quote(v);
        } else {
            const QStringView txt = t.text(src);
            bool ok = false;
            // Whole numbers that fit in 64 bits stay integers; the others, such as 1.5 or one too
            // large, become a double. The sql member keeps the digits as written.
            const qlonglong n = txt.toLongLong(&ok);
            if (ok)
                lit.value = n;
            else
                lit.value = txt.toDouble();
            lit.sql = txt.toString();
        }
        // Has to come before the push_back, while the size is still the index of the new literal.
        k.literalOfToken[i] = int(k.literals.size());
        k.literals.push_back(std::move(lit));
    }
    appendText(src.mid(copied));
    return k;
}

// ---------------------------------------------------------------- rewriter

Rewritten rewrite(Engine engine, const SchemaCatalog* catalog, QStringView src, const Tokens& toks,
                  const Keyed& keyed)
{
    Rewritten r;
    // The pins travel in the same result as the statements, so a cached rewrite carries the
    // conditions that RewriteCache::find checks.
    Emitter em(engine, catalog, src, toks, keyed, r.pins);
    em.statements(0, int(toks.size()), r.statements);
    return r;
}

// Slots index into literals without a bounds check, so the list has to come from a text with the
// key of the templates. Engines that do not bind get the literals written in the text; the others
// get parameters, named ones where a repeated literal can be bound once.
std::vector<SqlStatement> instantiate(Engine engine, const std::vector<Template>& ts,
                                      const std::vector<Literal>& literals)
{
    std::vector<SqlStatement> out;
    out.reserve(ts.size());
    const EngineRules& rules = rulesFor(engine);
    const bool binds = rules.bindsLiterals();
    // a literal written into the text, in the engine's own form where it has one
    const auto escrito = [&rules](const Literal& l) {
        // An empty answer from textLiteral means that the engine has no form of its own; the
        // quoted text is used then, as it is for numbers.
        if (l.value.typeId() == QMetaType::QString)
            if (QString propio = rules.textLiteral(l.value.toString()); !propio.isEmpty())
                return propio;
        return l.sql;
    };
    const bool numbered = rules.numbersParameters();
    const bool once = rules.bindsRepeatedOnce() && !numbered;
    // Writes the fragment's text with its slots filled. The memo belongs to the template and is
    // written even though the template is const, so the analysis for named parameters happens once
    // for each cached fragment.
    auto fill = [&](const Frag& f, Named& memo, QString* text, QVariantList* params, bool* named, bool inline_) {
        if (f.slots.empty()) {
            *text = f.text;
            return;
        }
        if (!inline_ && once && memo.state < 0) {
            // A literal the statement uses more than once (the padded forms
            // of a trimmed code, the bounds of a LIKE) is bound once: every
            // place gets a named parameter (:p1, :p2...) in the order the
            // literals first appear, which is the engine's order of the
            // parameters.  (Named, not "?1": QtSql numbers each "?" on its
            // own.)
            memo.state = 0;
            // Compares each slot with the earlier ones and stops at the first repeated literal. If
            // none repeats, the state stays 0 and the general path below binds place by place.
            for (size_t i = 1; i < f.slots.size() && memo.state == 0; ++i)
                for (size_t j = 0; j < i; ++j)
                    if (f.slots[j].second == f.slots[i].second) {
                        memo.state = 1;
                        break;
                    }
            if (memo.state == 1) {
                // Slots with literals 4, 2, 4 become :p1, :p2, :p1 and the order is {4, 2}.
                // Numbers start at 1, so 0 means that the literal has none yet.
                std::vector<int> numero(literals.size(), 0);   // literal -> parameter number
                qsizetype at = 0;
                memo.text.reserve(f.text.size() + 4 * qsizetype(f.slots.size()));
                for (const auto& s : f.slots) {
                    memo.text.append(QStringView(f.text).mid(at, s.first - at));
                    at = s.first;
                    int& n = numero[size_t(s.second)];
                    if (n == 0) {
                        memo.order.push_back(s.second);
                        n = int(memo.order.size());
                    }
                    memo.text.append(QLatin1String(":p")).append(QString::number(n));
                }
                memo.text.append(QStringView(f.text).mid(at));
            }
        }
        if (!inline_ && once && memo.state == 1) {
            *named = true;
            *text = memo.text;
            params->reserve(qsizetype(memo.order.size()));
            // The named text is reused, but the values come from the literals of this call.
            for (int l : memo.order)
                params->append(literals[size_t(l)].value);
            return;
        }
        text->reserve(f.text.size() + 16 * qsizetype(f.slots.size()));
        qsizetype at = 0;
        // each literal's parameter number, where the engine's numbered
        // parameters name a literal once (0: not bound yet)
        std::vector<int> numero(literals.size(), 0);
        for (const auto& s : f.slots) {
            // Copies the piece between the previous slot and this one, which relies on the slots
            // being in ascending position.
            text->append(QStringView(f.text).mid(at, s.first - at));
            at = s.first;
            const Literal& lit = literals[size_t(s.second)];
            if (inline_)
                text->append(escrito(lit));
            else if (numbered)
                rules.bindLiteral(*text, *params, lit, numero[size_t(s.second)]);
            else {
                int cada = 0;   // one parameter at each place
                rules.bindLiteral(*text, *params, lit, cada);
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
        s.moneyColumns = t.moneyColumns;
        fill(t.text, t.textNamed, &s.text, &s.params, &s.namedParams, !binds);
        if (!binds && !t.text.slots.empty()) {
            // The final text changes with the values once they are written in it; the shape does
            // not. The slot positions are added so that equal texts with slots in different places
            // differ: "x = " with a slot at 4 ends in a separator and "4".
            s.shape = t.text.text;
            for (const auto& sl : t.text.slots)
                s.shape += u'\x1f' + QString::number(sl.first);
        }
        fill(t.guard, t.guardNamed, &s.guard, &s.guardParams, &s.guardNamedParams, !binds);
        if (binds && rules.mayRefuseParameters() && (!t.text.slots.empty() || !t.guard.slots.empty())) {
            // The inline text is made only if somebody asks for it. The closures share this list
            // and hold their own copy of the fragment, so they still work after the template
            // leaves the cache.
            auto sqls = std::make_shared<std::vector<QString>>();
            sqls->reserve(literals.size());
            for (const Literal& l : literals)
                sqls->push_back(escrito(l));
            auto escribe = [sqls](const Frag& f) {
                QString out;
                out.reserve(f.text.size() + 16 * qsizetype(f.slots.size()));
                qsizetype at = 0;
                for (const auto& sl : f.slots) {
                    out.append(QStringView(f.text).mid(at, sl.first - at));
                    at = sl.first;
                    out.append((*sqls)[size_t(sl.second)]);
                }
                out.append(QStringView(f.text).mid(at));
                return out;
            };
            if (!t.text.slots.empty())
                s.inlineTextOf = [escribe, f = t.text] { return escribe(f); };
            if (!t.guard.slots.empty())
                s.inlineGuardOf = [escribe, f = t.guard] { return escribe(f); };
        }
        out.push_back(std::move(s));
    }
    return out;
}

// ---------------------------------------------------------------- cache

const Rewritten* RewriteCache::find(const Keyed& k)
{
    // An equal key is not enough: a variant serves only if all its pins hold for the new literals.
    // Under a TrimmedLength pin 'AB1' and 'XY9 ' share a rewrite, as both sign "3", but 'ABCD'
    // does not. The pointer returned leads into the cache, so use it before the next insert or
    // clear.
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
            // splice moves the node without invalidating iterators, so it->lru stays good. Recency
            // belongs to the key, not to the variant.
            order_.splice(order_.begin(), order_, it->lru);
            ++hits_;
            return &v;
        }
    }
    ++misses_;
    return nullptr;
}

// Meant to follow a failed find, since it does not look for an equal variant. Under a known key
// the rewrite joins the others; once 32 are held it is dropped, and such a text is rewritten again
// on each call.
void RewriteCache::insert(const Keyed& k, Rewritten r)
{
    auto it = map_.find(k.key);
    if (it != map_.end()) {
        // one per length of a trimmed code, and a little more
        if (it->variants.size() < 32)
            it->variants.push_back(std::move(r));
        order_.splice(order_.begin(), order_, it->lru);
        return;
    }
    // Capacity counts keys, not variants. The map entry goes first, because its key is read from
    // the list node that pop_back destroys.
    while (int(map_.size()) >= capacity_ && !order_.empty()) {
        map_.remove(order_.back());
        order_.pop_back();
    }
    order_.push_front(k.key);
    Entry e;
    e.variants.push_back(std::move(r));
    // Points to the node just pushed to the front; list iterators stay valid while the entry moves
    // about in the hash.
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
    // Runs before the move below empties r, and also leaves the named texts made in the templates
    // that go into the cache.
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
    // The key itself goes unused here, but the rewrite still needs the literals: statements in the
    // script that are not DDL have theirs taken out and put back by instantiate.
    const Keyed keyed = keyText(src, toks);
    const Rewritten r = tsql::rewrite(engine(), catalog_, src, toks, keyed);
    return instantiate(engine(), r.statements, keyed.literals);
}

}  // namespace tsql
