#pragma once
// The writer behind tsql::rewrite(): one object per text, walking its
// tokens and writing each statement for the engine.  Internal to the data
// layer; its members are defined by concern in tsqlemit_statements.cpp
// (statements and IF), tsqlemit_expressions.cpp (expressions, words and
// predicates), tsqlemit_kinds.cpp (the typing of operands),
// tsqlemit_select.cpp (SELECT lists, TOP and sort keys), tsqlemit_texts.cpp
// (LIKE and text comparisons), tsqlemit_operators.cpp (date arithmetic and
// decimal division), tsqlemit_functions.cpp (functions and conversions),
// tsqlemit_firstpage.cpp (the first page of a search) and tsqlemit_ddl.cpp
// (tables, views and indexes).

#include <QHash>
#include <QSet>
#include <QString>
#include <vector>

#include "data/schemacatalog.h"
#include "data/sqltokenizer.h"
#include "data/tsqlengine.h"
#include "data/tsqlrewriter.h"

namespace tsql {

using namespace sqltok;

inline bool isComparison(QStringView op)
{
    return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">"
           || op == u"<=" || op == u">=";
}


enum class ColKind { Unknown, Text, Numeric, Money, DateTime };

struct TableRef {
    QString name;
    QString alias;
};

class Emitter {
public:
    Emitter(Engine eng, const SchemaCatalog* cat, QStringView src, const Tokens& toks,
            const Keyed& keyed, std::vector<Pin>& pins)
        : rules_(rulesFor(eng)), cat_(cat), src_(src), t_(toks), keyed_(keyed),
          pins_(pins), plus_(toks.size(), 0)
    {
    }

    void statements(int b, int e, std::vector<Template>& out)
    {
        for (const Range& r : splitStatements(src_, t_, b, e))
            statement(r.begin, r.end, out);
    }

private:
    const EngineRules& rules_;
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
    bool plainContains_ = false;      // LIKE '%text%' written without the trigram index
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
        return rules_.quotedName(name(i));
    }

    void literal(int i, Frag& out) const
    {
        const int lit = keyed_.literalOfToken[i];
        if (lit >= 0) {
            out.slot(lit);
            return;
        }
        const Token& t = t_[i];
        if (t.kind == Kind::String) {
            if (const QString propio = rules_.textLiteral(stringValue(text(i))); !propio.isEmpty()) {
                out << propio;
                return;
            }
        }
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
    void collectTables(int b, int e);
    bool isClauseWord(int i) const;
    static ColKind kindOf(const SchemaCatalog::Column* c);
    ColKind columnKind(int b, int e) const;
    const SchemaCatalog::Column* columnOf(int b, int e) const;
    int chainEnd(int i, int e) const;
    // The kind of the value of the expression [b, e): Money for money
    // columns and what SQL Server computes as money from them (SUM, MIN,
    // MAX, AVG, ABS, ROUND, ISNULL, COALESCE, CASE, CAST to money, and
    // money with numbers through + - * /).
    ColKind exprKind(int b, int e) const;
    // SqlStatement::moneyColumns of the SELECT at `select`.
    std::vector<int> moneyColumns(int select, int e) const;
    // The select list of the SELECT at `select`: its first token, its
    // items ((first, one past the last) significant token) and where it
    // ends; "name = expression" items, written as "expression AS name".
    int selectListStart(int select, int e) const;
    std::vector<std::pair<int, int>> selectItems(int k, int e, int* listEnd) const;
    int aliasAssignment(int b, int end) const;
    bool aliasedList(int k, int e, Frag& out, int& listEnd);

    // ------------------------------------------------------------ "+" on texts
    struct Operand {
        int b = -1;
        int e = -1;   // exclusive
    };
    Operand operandLeftOf(int op, int lo) const;
    Operand operandRightOf(int op, int hi) const;
    bool texty(Operand o) const;
    static bool isTextType(const QString& type);
    bool plusConcatenates(int op, int lo, int hi);
    void decidePluses(int b, int e);

    // ------------------------------------------------------------ statements
    void statement(int b, int e, std::vector<Template>& out);
    QString colName(const char* n) const;
    QString alias(const char* n) const;
    bool mainVerbIsSelect(int b, int e) const;
    bool startsBody(int i) const;
    void ifStatement(int b, int e, std::vector<Template>& out);

    // ------------------------------------------------------------ expressions
    static int forward(int i, int r);
    Frag expr(int b, int e);
    bool isHintGroup(int open, int close) const;
    int skipSetQualifier(int i, int e) const;
    int word(int i, int e, Frag& out);
    bool isKnownKeyword(int i) const;
    int offsetFetch(int i, int e, Frag& out);
    int select(int i, int e, Frag& out);
    // `ties` gets ", key column" for each column of the table's key that
    // breaks the ties of a statement of the first page's shape, whether or
    // not the first page answers it (the scan's order gets them too).
    bool firstPage(int select, int top, int count, int afterCount, int bodyEnd, Frag& out, Frag& ties);
    int trimEquality(int i, int e, Frag& out);
    int likeRange(int i, int e, Frag& out);
    int trigramLike(int i, int ce, int p, int after, bool ascii, Frag& out);
    int likeOperator(int i, int e, Frag& out);

    // ------------------------------------------------------------ text comparisons
    // SQL Server compares texts ignoring case and trailing blanks whatever
    // their origin.  A bare column carries that rule (its collation, or the
    // varchar operators on PostgreSQL), and so does a comparison with one;
    // a function of a column, a concatenation or a literal does not.  When
    // both sides of a comparison are texts and neither is a bare column,
    // the rule is spelled out: COLLATE VLNOCASE on SQLite; on PostgreSQL
    // both sides lose their trailing blanks and compare under vl_ci.

    qsizetype startOf(int k) const;
    void insertAt(Frag& f, qsizetype pos, QStringView s);
    static void rewind(Frag& f, qsizetype pos);
    bool arithOp(int k) const;

    struct Side {
        Operand o;            // the whole operand, a leading sign included
        bool texty = false;   // a text (one of its parts is)
        bool bare = false;    // a lone column name (or NULL)
    };
    Side comparand(int op, bool left, int lo, int hi) const;
    void pgTextOperand(Frag& out, qsizetype pos);
    int operatorAt(int i, int e, Frag& out);
    bool isAssignment(int i) const;
    int textComparison(int i, int e, Frag& out);
    void sortKeys(int by, int e);
    // The keys after `by` up to `e` at depth `d` (by's own when -1).
    void nullOrder(int by, int e, int d = -1);
    int predicate(int i, int e, Frag& out);

    // ------------------------------------------------------------ date arithmetic
    // datetime + n / datetime - n: n days (fractions too), as on SQL Server.

    bool dateLike(Operand o) const;
    bool dayCount(Operand r, int e) const;
    int dateArithmetic(int i, int e, Frag& out);
    int decimalDivision(int i, int e, Frag& out);
    int dateComparison(int i, int e, Frag& out);

    // ------------------------------------------------------------ functions
    int function(int name, int open, int e, Frag& out);
    Frag paddedText(const Range& r);
    // ISNULL's arguments are a number column and an empty text.
    bool emptyTextForNumber(const std::vector<Range>& a) const;
    const SchemaCatalog::Column* fixedColumn(const Range& r) const;
    bool dateDifference(const Range& r) const;
    QString datePart(const Range& r) const;
    void convert(const Range& type, const Range& value, int style, Frag& out);

    // ------------------------------------------------------------ DDL
    Frag columnDef(int b, int e, const SchemaCatalog::Column& c, bool identityAsPk,
                   bool dropPk);

    void fixTriggers(const QString& table, const std::vector<SchemaCatalog::Column>& cols,
                     const QString& suffix, std::vector<Template>& out);

    void passThrough(int b, int e, std::vector<Template>& out);
    int nameAfter(int k, int e) const;
    void ddlStatement(int b, int e, std::vector<Template>& out);
    void createTable(int b, int e, std::vector<Template>& out);
    void pgBlankInsensitiveKey(const QString& table, const SchemaCatalog::Table& tab,
                               std::vector<Template>& out);

    Frag namesOnly(int open, int close) const;
    Frag dropClustered(int b, int e);
    void alterTable(int b, int e, std::vector<Template>& out);
};

}  // namespace tsql
