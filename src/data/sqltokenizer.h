#pragma once
// T-SQL tokenizer.  Tokens are spans of the caller's text (no copies); the
// rewriters and the script splitter work on them, so that nothing inside a
// literal, a comment or a [name] is ever taken for SQL.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace sqltok {

enum class Kind : quint8 {
    Space,      // blanks, tabs, line breaks
    Comment,    // -- up to the line end, /* ... */ (nested as T-SQL does)
    Word,       // identifier or keyword (also #temp names)
    Quoted,     // [name] or "name"
    String,     // 'text' with '' inside, N'text'
    Number,     // 12, 12.5, .5, 1e3, 0x1F
    Variable,   // @name, @@IDENTITY
    Op,         // + - * / % = < > <= >= <> != !< !> & | ^ ~ ||
    LParen,
    RParen,
    Comma,
    Semicolon,
    Dot,
    Other,      // anything else (kept as it is)
};

enum Flag : quint8 {
    NewLine = 1,     // a Space token holding a line break
    National = 2,    // N'...'
    Bracket = 4,     // [name] (as opposed to "name")
    Unclosed = 8,    // literal, name or comment not closed before the end
};

struct Token {
    Kind kind = Kind::Other;
    quint8 flags = 0;
    int depth = 0;            // parenthesis depth before the token
    qsizetype pos = 0;
    qsizetype len = 0;

    QStringView text(QStringView src) const { return src.mid(pos, len); }
    bool significant() const { return kind != Kind::Space && kind != Kind::Comment; }
    qsizetype end() const { return pos + len; }
};

using Tokens = std::vector<Token>;

Tokens tokenize(QStringView src);

// Case-insensitive keyword test (kw in upper case ASCII).
bool isWord(const Token& t, QStringView src, QLatin1StringView kw);
bool equalsNoCase(QStringView a, QLatin1StringView kwUpper);

// Value of a String token ('' undoubled, N and quotes removed).
QString stringValue(QStringView tokenText);
// Name inside a Quoted token ([a]]b] -> a]b, "a""b" -> a"b), or the word.
QString nameValue(const Token& t, QStringView src);
// The one quoting routine of the data layer: 'text' with apostrophes doubled.
QString quote(const QString& value);

// Position in `src` of the first keyword `first` (followed by `second` when
// given; both upper case) written as SQL, outside literals, names and
// comments; only at parenthesis depth 0 when `topLevel`.  -1 when absent.
// Statements are cut at keywords through this, never by a text search.
qsizetype findKeyword(QStringView src, QLatin1StringView first, QLatin1StringView second = {},
                      bool topLevel = true);

// Index of the next / previous significant token (or -1).
int nextSig(const Tokens& toks, int i, int end);
int prevSig(const Tokens& toks, int i, int begin);
// Index of the parenthesis that closes the one at `open` (or `end`).
int matchParen(const Tokens& toks, int open, int end);

struct Range {
    int begin = 0;   // first significant token
    int end = 0;     // one past the last significant token
};

// Statement boundaries inside [begin, end): GO lines, ";" outside blocks,
// and T-SQL statements that start without a ";" (INSERT after INSERT on a
// new line, BEGIN TRAN, COMMIT ...).  IF ... [ELSE ...] and BEGIN ... END
// blocks stay whole.  Separators are not part of any range.
std::vector<Range> splitStatements(QStringView src, const Tokens& toks,
                                   int begin, int end);
// Whole text in, statement texts out (trimmed).
QStringList splitScript(QStringView src);

// The statement at [begin, end) that fails the script: RAISERROR(...), or
// IF @@ROWCOUNT = 0 (or < 1) RAISERROR(...), which fails it only when the
// statement before changed no row (`soloSinFilas`).  The index of the
// literal that holds the message: the first argument, or the fourth when
// the first is '%s' (a "%" in the text is then no format); -1 when the
// statement is no such one.
int raiseAt(QStringView src, const Tokens& toks, int begin, int end, bool* soloSinFilas);

}  // namespace sqltok
