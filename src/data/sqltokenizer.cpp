/*
 * Cuts T-SQL text into tokens and answers questions about it from them: where a keyword stands,
 * what a quoted name or text holds, whether a statement raises an error, and where one statement
 * ends and the next begins. tokenize comes first, and a token records a place in the text rather
 * than the text itself, so the later functions need the same src the tokens were made from.
 * Positions inside a token list are indexes, and ranges are half open. The parenthesis depth kept
 * in each token lets the splitter tell a subquery from a new statement without parsing the
 * grammar.
 */
#include "data/sqltokenizer.h"

namespace sqltok {

namespace {

// A leading @ is left out because variables get a kind of their own; # is let in so that #temp is
// a single word.
inline bool isIdentStart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '#';
    return c.isLetter();
}

// Digits, $ and @ count only after the first character: a1 is one word, while 1a gives a number
// and then a word.
inline bool isIdentPart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
               || u == '_' || u == '#' || u == '$' || u == '@';
    return c.isLetterOrNumber();
}

// Moves j past a quoted text whose opening mark is already passed; a doubled
// closing mark stands for itself.  False when the text is not closed.
bool scanQuoted(QStringView s, qsizetype& j, QChar close)
{
    const qsizetype n = s.size();
    while (j < n) {
        // In 'it''s' the first inner apostrophe has another behind it, so both are passed and the
        // scan goes on; the last one stands alone and ends the text.
        if (s[j] == close) {
            if (j + 1 < n && s[j + 1] == close) {
                j += 2;
                continue;
            }
            ++j;
            return true;
        }
        ++j;
    }
    // j is now at n, so an unclosed text takes all the rest of the source as one token.
    return false;
}

inline bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

inline bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f' || u == '\v'
           || u == 0xA0 || (u > 127 && c.isSpace());
}

}  // namespace

// Every branch takes at least one character, so the loop ends and the tokens cover the source
// without gaps, spaces and comments included. The order of the branches matters: comments are
// tried before the operators - and /, N'...' before words, and .5 before the dot.
Tokens tokenize(QStringView src)
{
    Tokens out;
    out.reserve(src.size() / 3 + 4);
    // Always the view with its length: a text may hold NUL characters, and
    // a bare character pointer would end it at the first one.
    const QStringView s = src;
    const qsizetype n = src.size();
    qsizetype i = 0;
    int depth = 0;
    while (i < n) {
        Token t;
        t.pos = i;
        t.depth = depth;
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (isSpace(c)) {
            qsizetype j = i;
            while (j < n && isSpace(s[j])) {
                if (s[j] == u'\n' || s[j] == u'\r')
                    t.flags |= NewLine;
                ++j;
            }
            t.kind = Kind::Space;
            t.len = j - i;
        } else if (u == '-' && i + 1 < n && s[i + 1] == u'-') {
            // The line break stays outside the comment and becomes a space token flagged NewLine,
            // which isGo needs to see after a trailing comment.
            qsizetype j = i + 2;
            while (j < n && s[j] != u'\n' && s[j] != u'\r')
                ++j;
            t.kind = Kind::Comment;
            t.len = j - i;
        } else if (u == '/' && i + 1 < n && s[i + 1] == u'*') {
            qsizetype j = i + 2;
            int nest = 1;
            while (j < n && nest > 0) {
                if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                    --nest;
                    j += 2;
                } else if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                    ++nest;
                    j += 2;
                } else {
                    ++j;
                }
            }
            if (nest > 0)
                t.flags |= Unclosed;
            t.kind = Kind::Comment;
            t.len = j - i;
        } else if (u == '\'' || ((u == 'N' || u == 'n') && i + 1 < n && s[i + 1] == u'\'')) {
            // The N belongs to the string only when the apostrophe follows at once; in N 'x' it is
            // a word of its own.
            qsizetype j = i;
            if (u != '\'') {
                t.flags |= National;
                ++j;
            }
            ++j;  // opening apostrophe
            if (!scanQuoted(s, j, u'\''))
                t.flags |= Unclosed;
            t.kind = Kind::String;
            t.len = j - i;
        } else if (u == '[' || u == '"') {
            // Only the closing mark is special inside: [a]]b] is one token, and a quote or a
            // second [ within brackets is plain text.
            const QChar close = u == '[' ? QChar(u']') : QChar(u'"');
            if (u == '[')
                t.flags |= Bracket;
            qsizetype j = i + 1;
            if (!scanQuoted(s, j, close))
                t.flags |= Unclosed;
            t.kind = Kind::Quoted;
            t.len = j - i;
        } else if (isDigit(c) || (u == '.' && i + 1 < n && isDigit(s[i + 1]))) {
            qsizetype j = i;
            if (u == '0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                j += 2;
                while (j < n && (isDigit(s[j]) || (s[j].toLower() >= u'a' && s[j].toLower() <= u'f')))
                    ++j;
            } else {
                while (j < n && isDigit(s[j]))
                    ++j;
                if (j < n && s[j] == u'.') {
                    ++j;
                    while (j < n && isDigit(s[j]))
                        ++j;
                }
                if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                    // The exponent is taken only if a digit follows, so k looks ahead and j stays
                    // put until then. Thus 1e-5 is one number, while 2ELSE gives the number 2 and
                    // the word ELSE.
                    qsizetype k = j + 1;
                    if (k < n && (s[k] == u'+' || s[k] == u'-'))
                        ++k;
                    if (k < n && isDigit(s[k])) {
                        j = k;
                        while (j < n && isDigit(s[j]))
                            ++j;
                    }
                }
            }
            t.kind = Kind::Number;
            t.len = j - i;
        } else if (isIdentStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isIdentPart(s[j]))
                ++j;
            t.kind = Kind::Word;
            t.len = j - i;
        } else if (u == '@') {
            qsizetype j = i + 1;
            // Both signs go into the token, so @@ROWCOUNT is one variable, as raiseAt expects.
            if (j < n && s[j] == u'@')
                ++j;
            while (j < n && isIdentPart(s[j]))
                ++j;
            t.kind = Kind::Variable;
            t.len = j - i;
        } else if (u == '(') {
            t.kind = Kind::LParen;
            t.len = 1;
            ++depth;
        } else if (u == ')') {
            t.kind = Kind::RParen;
            t.len = 1;
            // A stray closing parenthesis leaves the depth at 0; below that, the tokens after it
            // would no longer match the depth the splitter compares with.
            if (depth > 0)
                --depth;
            t.depth = depth;  // a closing parenthesis stands at its opener's depth
        } else if (u == ',') {
            t.kind = Kind::Comma;
            t.len = 1;
        } else if (u == ';') {
            t.kind = Kind::Semicolon;
            t.len = 1;
        } else if (u == '.') {
            t.kind = Kind::Dot;
            t.len = 1;
        } else if (u == '<' || u == '>' || u == '!' || u == '=' || u == '+' || u == '-'
                   || u == '*' || u == '/' || u == '%' || u == '&' || u == '|' || u == '^'
                   || u == '~') {
            t.kind = Kind::Op;
            t.len = 1;
            // Only these pairs are joined: <>, <=, >=, !=, !<, !> and ||. Others stay apart, so +=
            // gives two tokens.
            if (i + 1 < n) {
                const char16_t v = s[i + 1].unicode();
                if ((u == '<' && (v == '=' || v == '>')) || (u == '>' && v == '=')
                    || (u == '!' && (v == '=' || v == '<' || v == '>'))
                    || (u == '|' && v == '|'))
                    t.len = 2;
            }
        } else {
            t.kind = Kind::Other;
            t.len = 1;
        }
        // The opener carries the depth outside it, like its closer: in (a) the depths are 0, 1, 0.
        // matchParen relies on the two being equal.
        if (t.kind == Kind::LParen)
            t.depth = depth - 1;
        out.push_back(t);
        i += t.len;
    }
    return out;
}

// Only a is folded to capitals, and only its ASCII letters, so kw must be passed in capitals or it
// will not match.
bool equalsNoCase(QStringView a, QLatin1StringView kw)
{
    if (a.size() != kw.size())
        return false;
    const char* k = kw.data();
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t u = a[i].unicode();
        if (u >= 'a' && u <= 'z')
            u -= 32;
        // Through unsigned char, a Latin-1 character above 127 keeps its value where char is
        // signed.
        if (u != char16_t(static_cast<unsigned char>(k[i])))
            return false;
    }
    return true;
}

// The kind is tested as well as the letters, so a quoted name such as [SELECT] is not taken for
// the keyword.
bool isWord(const Token& t, QStringView src, QLatin1StringView kw)
{
    return t.kind == Kind::Word && t.len == kw.size() && equalsNoCase(t.text(src), kw);
}

// Expects the text of a string token, prefix and apostrophes included: N'it''s' gives it's. A text
// without apostrophes would still lose a leading N.
QString stringValue(QStringView text)
{
    if (text.startsWith(u'N') || text.startsWith(u'n'))
        text = text.mid(1);
    if (text.startsWith(u'\''))
        text = text.mid(1);
    if (text.endsWith(u'\''))
        text.chop(1);
    QString v;
    v.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        v.append(text[i]);
        if (text[i] == u'\'' && i + 1 < text.size() && text[i + 1] == u'\'')
            ++i;
    }
    return v;
}

// Only quoted names are unwrapped, so [a]]b] gives a]b; any other token comes back as written.
QString nameValue(const Token& t, QStringView src)
{
    QStringView text = t.text(src);
    if (t.kind != Kind::Quoted || text.size() < 1)
        return text.toString();
    const QChar close = (t.flags & Bracket) ? QChar(u']') : QChar(u'"');
    text = text.mid(1);
    // An unclosed name has no closing mark to remove, and its last character is part of the name.
    if (!(t.flags & Unclosed) && !text.isEmpty())
        text.chop(1);
    QString v;
    v.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        v.append(text[i]);
        if (text[i] == close && i + 1 < text.size() && text[i + 1] == close)
            ++i;
    }
    return v;
}

// The reverse of stringValue: it's becomes 'it''s'. No N prefix is added.
QString quote(const QString& value)
{
    QString q;
    q.reserve(value.size() + 2);
    q.append(u'\'');
    for (QChar c : value) {
        q.append(c);
        if (c == u'\'')
            q.append(u'\'');
    }
    q.append(u'\'');
    return q;
}

// Returns the character position of the first word, not a token index, or -1. Working on tokens
// keeps words inside strings, comments and quoted names from matching. With a second word, a first
// word followed by something else is passed over and the search goes on.
qsizetype findKeyword(QStringView src, QLatin1StringView first, QLatin1StringView second, bool topLevel)
{
    const Tokens toks = tokenize(src);
    const int n = int(toks.size());
    for (int i = 0; i < n; ++i) {
        const Token& t = toks[i];
        if ((topLevel && t.depth != 0) || !isWord(t, src, first))
            continue;
        if (second.isEmpty())
            return t.pos;
        const int j = nextSig(toks, i, n);
        if (j >= 0 && isWord(toks[j], src, second))
            return t.pos;
    }
    return -1;
}

// The search starts behind i and stops before end. Since -1 means nothing was found, passing that
// result on as i would start again at token 0, so callers must check it.
int nextSig(const Tokens& toks, int i, int end)
{
    for (++i; i < end; ++i)
        if (toks[i].significant())
            return i;
    return -1;
}

// Returns the index of the string token holding the message, or -1 when the range is not of this
// form. It accepts RAISERROR alone or directly behind IF @@ROWCOUNT = 0 or < 1; a BEGIN in between
// gives -1. soloSinFilas is written only on success.
int raiseAt(QStringView src, const Tokens& toks, int begin, int end, bool* soloSinFilas)
{
    const auto palabra = [&](int i, const char* k) { return i >= 0 && isWord(toks[size_t(i)], src, QLatin1StringView(k)); };
    const auto texto = [&](int i) { return toks[size_t(i)].text(src); };
    int b = begin < end && toks[size_t(begin)].significant() ? begin : nextSig(toks, begin, end);
    bool sinFilas = false;
    if (palabra(b, "IF")) {
        const int v = nextSig(toks, b, end);
        const int op = nextSig(toks, v, end);
        const int n = nextSig(toks, op, end);
        // If one search failed, the next ones began again at token 0 and their results mean
        // nothing, so all three are checked before any is used as an index.
        if (v < 0 || op < 0 || n < 0 || toks[size_t(v)].kind != Kind::Variable
            || !equalsNoCase(texto(v), QLatin1StringView("@@ROWCOUNT")) || toks[size_t(n)].kind != Kind::Number
            || !((texto(op) == u"=" && texto(n) == u"0") || (texto(op) == u"<" && texto(n) == u"1")))
            return -1;
        sinFilas = true;
        b = nextSig(toks, n, end);
    }
    if (!palabra(b, "RAISERROR"))
        return -1;
    int m = nextSig(toks, b, end);
    if (m >= 0 && toks[size_t(m)].kind == Kind::LParen)
        m = nextSig(toks, m, end);
    if (m < 0 || toks[size_t(m)].kind != Kind::String)
        return -1;
    // With the format '%s' the real message is the first argument after severity and state. In
    // RAISERROR('%s', 16, 1, N'No stock') the third comma leads to N'No stock', which becomes the
    // result. Commas at another depth, as within a call, are not counted. If the argument is not a
    // string literal, the format token itself is returned.
    if (stringValue(texto(m)) == u"%s") {
        int comas = 0, a = m;
        while (a >= 0 && comas < 3) {
            a = nextSig(toks, a, end);
            if (a >= 0 && toks[size_t(a)].kind == Kind::Comma && toks[size_t(a)].depth == toks[size_t(m)].depth)
                ++comas;
        }
        const int arg = a >= 0 ? nextSig(toks, a, end) : -1;
        if (arg >= 0 && toks[size_t(arg)].kind == Kind::String)
            m = arg;
    }
    if (soloSinFilas)
        *soloSinFilas = sinFilas;
    return m;
}

// Mirror of nextSig: i itself is left out, while begin is still looked at.
int prevSig(const Tokens& toks, int i, int begin)
{
    for (--i; i >= begin; --i)
        if (toks[i].significant())
            return i;
    return -1;
}

// open must be the index of an opening parenthesis. Without a partner the result is end, which is
// not a valid index into the range.
int matchParen(const Tokens& toks, int open, int end)
{
    const int d = toks[open].depth;
    for (int i = open + 1; i < end; ++i)
        if (toks[i].kind == Kind::RParen && toks[i].depth == d)
            return i;
    return end;
}

namespace {

// The form of the statement being read; it decides whether a later keyword is a clause of it or
// starts another.
enum class Head { None, Insert, Update, Delete, Select, With, If, Block, Create, Other };

// GO counts only when alone on its line, apart from a repeat count and a -- comment: GO 2 -- twice
// is a separator, but in SELECT 1 AS go the word is a plain name.
bool isGo(const Tokens& toks, QStringView src, int i, int begin, int end)
{
    if (!isWord(toks[i], src, QLatin1StringView("GO")))
        return false;
    if (i > begin) {
        const Token& p = toks[i - 1];
        if (!(p.kind == Kind::Space && (p.flags & NewLine)))
            return false;
    }
    int j = i + 1;
    if (j < end && toks[j].kind == Kind::Space && !(toks[j].flags & NewLine))
        ++j;
    if (j < end && toks[j].kind == Kind::Number) {   // GO 2
        ++j;
        if (j < end && toks[j].kind == Kind::Space && !(toks[j].flags & NewLine))
            ++j;
    }
    if (j < end && toks[j].kind == Kind::Comment && toks[j].text(src).startsWith(u"--"))
        ++j;
    return j >= end || (toks[j].kind == Kind::Space && (toks[j].flags & NewLine));
}

// These forms of BEGIN have no END, so counting them as blocks would leave the nesting open and
// stop later splits.
bool beginsTransaction(const Tokens& toks, QStringView src, int i, int end)
{
    const int n = nextSig(toks, i, end);
    if (n < 0)
        return false;
    return isWord(toks[n], src, QLatin1StringView("TRAN"))
           || isWord(toks[n], src, QLatin1StringView("TRANSACTION"))
           || isWord(toks[n], src, QLatin1StringView("DISTRIBUTED"));
}

}  // namespace

// T-SQL does not insist on semicolons, so a statement may also end where a keyword starts the
// next. UPDATE t SET a = 1 SELECT 2 gives two ranges, because the SET belongs to the UPDATE and
// the SELECT cannot. The ranges leave out spaces and comments at their ends, and the semicolon
// that ends a statement.
std::vector<Range> splitStatements(QStringView src, const Tokens& toks, int begin, int end)
{
    std::vector<Range> out;
    if (begin >= end)
        return out;
    // Keywords are compared with this depth rather than with 0, so a range within parentheses can
    // be split too, and a deeper SELECT is left alone as a subquery.
    const int base = toks[begin].depth;
    int start = -1;
    int last = -1;  // last significant token of the current statement
    Head head = Head::None;
    bool mainSeen = false;      // INSERT: SELECT/VALUES/EXEC seen; WITH: its verb seen
    bool setSeen = false;       // UPDATE: its SET seen
    bool bodyPending = false;   // IF: the guarded statement is still to come
    bool kwSplit = true;        // false in CREATE VIEW / PROC / FUNCTION / TRIGGER
    bool semiSplit = true;      // false in CREATE PROC / FUNCTION / TRIGGER
    int block = 0;              // BEGIN...END and CASE...END nesting

    // Does nothing when no statement is open, so repeated separators give no empty ranges.
    auto close = [&] {
        if (start >= 0)
            out.push_back({start, last + 1});
        start = -1;
        last = -1;
    };
    auto kw = [&](int i, const char* k) { return isWord(toks[i], src, QLatin1StringView(k)); };

    bool inIf = false;          // the statement is an IF (its body may be any statement)
    // Called for a new statement and also for the body of an IF. In the second case the head
    // becomes that of the body, while start, block and inIf stay those of the IF.
    auto setHead = [&](int i) {
        mainSeen = setSeen = bodyPending = false;
        kwSplit = semiSplit = true;
        head = Head::Other;
        if (kw(i, "INSERT"))
            head = Head::Insert;
        else if (kw(i, "UPDATE"))
            head = Head::Update;
        else if (kw(i, "DELETE"))
            head = Head::Delete;
        else if (kw(i, "SELECT"))
            head = Head::Select;
        else if (kw(i, "WITH"))
            head = Head::With;
        else if (kw(i, "IF") || kw(i, "WHILE")) {
            head = Head::If;
            bodyPending = true;
        } else if (kw(i, "BEGIN") && !beginsTransaction(toks, src, i, end))
            head = Head::Block;
        else if (kw(i, "CREATE") || kw(i, "ALTER")) {
            head = Head::Create;
            int n = nextSig(toks, i, end);
            // In CREATE OR ALTER VIEW, n moves from OR to ALTER and then to VIEW, the word that
            // decides below.
            if (n >= 0 && kw(n, "OR")) {   // CREATE OR ALTER
                n = nextSig(toks, n, end);
                if (n >= 0)
                    n = nextSig(toks, n, end);
            }
            if (n >= 0) {
                // A view holds one query, so keywords must not cut it but a semicolon may. The
                // body of a procedure, function or trigger holds whole statements with their own
                // semicolons, so only GO or the end of the range closes it.
                if (kw(n, "VIEW"))
                    kwSplit = false;
                else if (kw(n, "PROC") || kw(n, "PROCEDURE") || kw(n, "FUNCTION")
                         || kw(n, "TRIGGER"))
                    kwSplit = semiSplit = false;
            }
        }
    };
    auto open = [&](int i) {
        start = i;
        block = 0;
        setHead(i);
        // Set only here, so it remains true once the body has replaced the head, and a later ELSE
        // is still known to belong to the IF.
        inIf = head == Head::If;
    };

    // Whether the keyword at i would begin a statement of its own.
    auto startsStatement = [&](int i) -> bool {
        const Token& t = toks[i];
        if (t.kind != Kind::Word || t.depth != base)
            return false;
        const int p = prevSig(toks, i, start);
        auto prevIs = [&](const char* k) { return p >= 0 && kw(p, k); };
        if (kw(i, "INSERT") || kw(i, "UPDATE") || kw(i, "DELETE")) {
            // After a comma the word is an item of a list, as in GRANT INSERT, UPDATE.
            if (p >= 0 && toks[p].kind == Kind::Comma)
                return false;
            // ON DELETE CASCADE, FOR INSERT, GRANT UPDATE ... belong to DDL
            if (head == Head::Create
                && (prevIs("ON") || prevIs("FOR") || prevIs("AFTER") || prevIs("OF")))
                return false;
            if (prevIs("GRANT") || prevIs("REVOKE") || prevIs("DENY"))
                return false;
            // The first verb after the common table expressions is the statement they serve.
            if (head == Head::With && !mainSeen)
                return false;
            return true;
        }
        if (kw(i, "SELECT")) {
            if (prevIs("UNION") || prevIs("ALL") || prevIs("EXCEPT") || prevIs("INTERSECT"))
                return false;
            // In INSERT INTO t SELECT 1 SELECT 2 the first SELECT is the source of the rows and
            // sets mainSeen; the second then starts a new statement.
            if ((head == Head::Insert || head == Head::With) && !mainSeen)
                return false;
            return true;
        }
        if (kw(i, "SET")) {
            // The head stays With when the main verb is UPDATE, so the SET of that UPDATE has to
            // be held back by the head alone.
            if ((head == Head::Update && !setSeen) || head == Head::With)
                return false;
            if (prevIs("DELETE") || prevIs("UPDATE"))   // ON DELETE SET NULL
                return false;
            return true;
        }
        if (kw(i, "EXEC") || kw(i, "EXECUTE"))
            return !(head == Head::Insert && !mainSeen);
        // A common table expression has a name followed by AS or a column list. A hint, WITH
        // (NOLOCK), has no name, and WITH CHECK OPTION has neither AS nor a parenthesis after the
        // first word, so both stay in their statement.
        if (kw(i, "WITH")) {
            const int n = nextSig(toks, i, end);
            if (n < 0 || toks[n].kind != Kind::Word)
                return false;
            const int m = nextSig(toks, n, end);
            return m >= 0 && (kw(m, "AS") || toks[m].kind == Kind::LParen);
        }
        if ((kw(i, "ALTER") || kw(i, "DROP")) && start >= 0 && kw(start, "ALTER")) {
            // ALTER TABLE name ALTER COLUMN ... / DROP COLUMN ...: the
            // clause after the table name belongs to the statement.
            int q = p;
            // For ALTER TABLE dbo.t DROP COLUMN c the walk goes back from t over the dot and dbo
            // to TABLE, which must be the second word of the statement.
            while (q >= 0 && (toks[q].kind == Kind::Word || toks[q].kind == Kind::Quoted || toks[q].kind == Kind::Dot)
                   && !kw(q, "TABLE"))
                q = prevSig(toks, q, start);
            if (q >= 0 && kw(q, "TABLE") && prevSig(toks, q, start) == start)
                return false;
        }
        // These start a statement wherever they stand at the base depth; a word that can also be a
        // clause needs a test above this list.
        static const char* const starters[] = {
            "IF", "WHILE", "BEGIN", "COMMIT", "ROLLBACK", "SAVE", "CREATE", "DROP",
            "ALTER", "DECLARE", "TRUNCATE", "PRINT", "RETURN", "USE", "GRANT", "REVOKE",
            "DENY", "RAISERROR", "GOTO", "BREAK", "CONTINUE", "MERGE"};
        for (const char* s : starters)
            if (kw(i, s))
                return true;
        return false;
    };

    for (int i = begin; i < end; ++i) {
        const Token& t = toks[i];
        if (!t.significant())
            continue;
        // Tested before blocks and routine bodies are considered, because GO ends the batch
        // whatever is still open.
        if (isGo(toks, src, i, begin, end)) {
            close();
            // skip a repeat count
            const int n = nextSig(toks, i, end);
            // Otherwise the 2 of GO 2 would open a statement of its own.
            if (n >= 0 && toks[n].kind == Kind::Number && n == i + 2)
                i = n;
            continue;
        }
        if (t.kind == Kind::Semicolon) {
            if (start < 0)
                continue;
            // last is not moved here, which keeps the semicolon out of the range. One inside a
            // block, a CASE or a routine body falls through and stays in the text.
            if (t.depth == base && block == 0 && semiSplit) {
                close();
                continue;
            }
            last = i;
            continue;
        }
        if (start < 0) {
            open(i);
        } else if (kwSplit && block == 0 && startsStatement(i)) {
            // In IF @a = 1 UPDATE t SET b = 2 SELECT 3 the UPDATE is the awaited body and clears
            // bodyPending, so the SELECT starts a second statement. This also keeps IF @@ROWCOUNT
            // = 0 RAISERROR in one range, as raiseAt needs it.
            if (inIf && bodyPending) {
                // the guarded statement: part of the IF
                setHead(i);
            } else {
                close();
                open(i);
            }
        }
        // Must follow the split above, since close resets last and ends the old range at the token
        // before this one.
        last = i;
        // block and clause bookkeeping for the token
        if (t.kind != Kind::Word)
            continue;
        // CASE also ends with END, so it has to be counted or its END would close an outer BEGIN
        // too early. Both are counted at any depth, which keeps them balanced inside parentheses.
        if (kw(i, "CASE")) {
            ++block;
        } else if (kw(i, "BEGIN")) {
            if (!beginsTransaction(toks, src, i, end))
                ++block;
        } else if (kw(i, "END")) {
            if (block > 0)
                --block;
        } else if (kw(i, "ELSE")) {
            // Within a CASE the block count is above 0, so its ELSE does not announce another
            // guarded statement.
            if (inIf && block == 0)
                bodyPending = true;
        } else if (t.depth == base) {
            // Only words at the base depth get this far, so the SELECT inside WITH c AS (SELECT
            // ...) does not pass for the main verb.
            if (head == Head::Insert && (kw(i, "SELECT") || kw(i, "VALUES") || kw(i, "EXEC")
                                         || kw(i, "EXECUTE") || kw(i, "DEFAULT")))
                mainSeen = true;
            else if (head == Head::Update && kw(i, "SET"))
                setSeen = true;
            else if (head == Head::With && i != start
                     && (kw(i, "SELECT") || kw(i, "INSERT") || kw(i, "UPDATE") || kw(i, "DELETE")))
                mainSeen = true;
        }
    }
    // The last statement often has no separator behind it.
    close();
    return out;
}

// Each statement is copied as written, comments within it included; what lies between two
// statements is dropped.
QStringList splitScript(QStringView src)
{
    const Tokens toks = tokenize(src);
    QStringList out;
    for (const Range& r : splitStatements(src, toks, 0, int(toks.size()))) {
        const qsizetype a = toks[r.begin].pos;
        // r.end - 1 is a valid index because a range holds at least the token that opened it.
        const qsizetype b = toks[r.end - 1].end();
        out.append(src.mid(a, b - a).toString());
    }
    return out;
}

}  // namespace sqltok
