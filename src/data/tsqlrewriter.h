#pragma once
// Shared machinery of the SQLite and PostgreSQL dialects: the token-level
// T-SQL rewriter, literal parameters and the rewrite cache.  Internal to
// the data layer.

#include <QHash>
#include <QString>
#include <QVariant>
#include <list>
#include <vector>

#include "data/sqldialect.h"
#include "data/sqltokenizer.h"

class SchemaCatalog;

namespace tsql {

// Text with places where a literal of the source goes.
struct Frag {
    QString text;
    std::vector<std::pair<qsizetype, int>> slots;   // (position, literal index)

    Frag& operator<<(QStringView s) { text.append(s); return *this; }
    Frag& operator<<(const QString& s) { text.append(s); return *this; }
    Frag& operator<<(const char* s) { text.append(QLatin1StringView(s)); return *this; }
    Frag& operator<<(const Frag& f);
    void slot(int literal) { slots.emplace_back(text.size(), literal); }
};

// A fragment whose text names its parameters (a literal bound more than
// once): that text does not depend on the values, so it is made once.
struct Named {
    signed char state = -1;   // -1 not looked at yet, 0 no literal repeats, 1 named
    QString text;             // with :p1, :p2...
    std::vector<int> order;   // the literal of each parameter
};

struct Template {
    SqlStatement::Kind kind = SqlStatement::Plain;
    Frag text;
    Frag guard;
    bool guardNegated = false;
    bool returnsRows = false;
    bool sharesGuard = false;
    bool elseBranch = false;
    std::vector<int> moneyColumns;   // as SqlStatement::moneyColumns
    // made on the first instantiation (the cache keeps templates as they are)
    mutable Named textNamed;
    mutable Named guardNamed;
};

struct Literal {
    QVariant value;   // QString or a number
    QString sql;      // the literal as SQL text (quoted), to write it inline
    QStringView source;   // the token as the text writes it (a view of that text)
};

// A literal whose value the rewrite depended on: the cached rewrite is good
// for another text only when signature(value) is the same.  Exact: the
// rewrite read the literal itself (a date part, a CONVERT style, a type
// name written as text...): only the same token as written will do.
struct Pin {
    int literal;
    QString signature;
    enum Of : unsigned char { LikePattern, TrimmedLength, Exact } of = LikePattern;
};
// Length, in characters, of a text without its trailing blanks, marked
// with a "+" when the text holds more than printable ASCII (the signature
// of a TrimmedLength pin).
QString trimmedLengthSignature(const QString& value);

// The key pass: literal values taken out of the text.
struct Keyed {
    QString key;
    std::vector<Literal> literals;
    std::vector<int> literalOfToken;   // per token: literal index or -1
};
Keyed keyText(QStringView src, const sqltok::Tokens& toks);

struct Rewritten {
    std::vector<Template> statements;
    std::vector<Pin> pins;
};
Rewritten rewrite(Engine engine, const SchemaCatalog* catalog, QStringView src,
                  const sqltok::Tokens& toks, const Keyed& keyed);

std::vector<SqlStatement> instantiate(Engine engine, const std::vector<Template>& t,
                                      const std::vector<Literal>& literals);

// Signature of a LIKE pattern for the cache: "p" when it has a literal
// prefix; "t" (printable ASCII) or "u" (any other text) when it is
// '%text%' that a trigram index can answer (see trigramText); "n" otherwise.
QString likeSignature(const QString& pattern);
// The text a trigram index looks for to answer LIKE '%text%': the text
// without its blanks at either end, when the pattern is '%', a text without
// wildcards and of three characters or more once so trimmed, and '%'.
// Every value the pattern matches contains it.  Empty when the pattern has
// another shape.
QString trigramText(const QString& pattern);
// The literal prefix of a T-SQL LIKE pattern (up to the first wildcard).
QString likePrefix(const QString& pattern, const QString& escape);
// Case folding used by the text collation, LIKE and the prefix bounds.
QString foldCase(QStringView s);

// Bounded LRU cache of rewrites (text with literals taken out -> templates).
class RewriteCache {
public:
    explicit RewriteCache(int capacity = 512) : capacity_(capacity) {}
    const Rewritten* find(const Keyed& k);
    void insert(const Keyed& k, Rewritten r);
    int hits() const { return hits_; }
    void clear()
    {
        map_.clear();
        order_.clear();
    }
    int misses() const { return misses_; }

private:
    struct Entry {
        std::vector<Rewritten> variants;
        std::list<QString>::iterator lru;
    };
    int capacity_;
    QHash<QString, Entry> map_;
    std::list<QString> order_;   // most recent first
    int hits_ = 0;
    int misses_ = 0;
};

// Base of the engine dialects: rewrite() through the cache.
class CachedDialect : public SqlDialect {
public:
    explicit CachedDialect(const SchemaCatalog* catalog) : catalog_(catalog) {}
    std::vector<SqlStatement> rewrite(const QString& tsql) const override;
    // The schema script, rewritten without the cache (it runs once).
    std::vector<SqlStatement> rewriteDdl(const QString& ddl) const override;
    void schemaChanged() const override { cache_.clear(); }
    int cacheHits() const { return cache_.hits(); }
    int cacheMisses() const { return cache_.misses(); }

protected:
    const SchemaCatalog* catalog_;
    mutable RewriteCache cache_;
};

}  // namespace tsql

namespace tsql {
std::unique_ptr<SqlDialect> makeSqliteDialect(const SchemaCatalog* catalog);
std::unique_ptr<SqlDialect> makePostgresDialect(const SchemaCatalog* catalog);
}  // namespace tsql
