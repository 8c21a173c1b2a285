// The collations and functions registered on every SQLite connection: SQL Server's text, LIKE and date rules.
#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <memory>
#include <sqlite3.h>

#include "data/sqldialect.h"
#include "data/sqlitefunciones.h"
#include "data/tsqlengine.h"
#include "data/tsqlrewriter.h"

namespace {

// ---------------------------------------------------------------- collations

inline unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

int trimmedLen(const unsigned char* s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

int compareFolded(const QString& a, const QString& b)
{
    const QString fa = tsql::foldCase(a), fb = tsql::foldCase(b);
    const int c = QStringView(fa).compare(QStringView(fb));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int vlNoCase(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    n1 = trimmedLen(a, n1);
    n2 = trimmedLen(b, n2);
    const int n = n1 < n2 ? n1 : n2;
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char ca = a[i], cb = b[i];
        if ((ca | cb) & 0x80)
            break;
        const unsigned char la = lowerAscii(ca), lb = lowerAscii(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (i == n)
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    // step back to a character boundary and compare the rest as Unicode
    while (i > 0 && (a[i] & 0xC0) == 0x80)
        --i;
    return compareFolded(QString::fromUtf8(reinterpret_cast<const char*>(a + i), n1 - i),
                         QString::fromUtf8(reinterpret_cast<const char*>(b + i), n2 - i));
}

// Text without its trailing blanks, its accents and its case.
QString foldAccents(const unsigned char* s, int n)
{
    const QString d = QString::fromUtf8(reinterpret_cast<const char*>(s), trimmedLen(s, n))
                          .normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return tsql::foldCase(out);
}

// SQL Server's accent-insensitive collations (..._CI_AI).
int vlNoCaseAi(void*, int n1, const void* p1, int n2, const void* p2)
{
    const QString a = foldAccents(static_cast<const unsigned char*>(p1), n1);
    const QString b = foldAccents(static_cast<const unsigned char*>(p2), n2);
    const int c = QStringView(a).compare(QStringView(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// SQL Server's case-sensitive and binary collations: exact, trailing blanks
// still ignored.
int vlExacto(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    n1 = trimmedLen(a, n1);
    n2 = trimmedLen(b, n2);
    const int c = std::memcmp(a, b, size_t(n1 < n2 ? n1 : n2));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

QByteArray canonicalDate(const unsigned char* s, int n)
{
    if (n == 23 && s[10] == ' ' && s[4] == '-')
        return QByteArray(reinterpret_cast<const char*>(s), n);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s), n);
    const QDateTime dt = sqlDateTimeFromText(text);
    if (!dt.isValid())
        return text.toUtf8();
    return sqlDateTimeText(dt).toUtf8();
}

int vlFecha(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    if (n1 == 23 && n2 == 23 && a[10] == ' ' && b[10] == ' ') {
        const int c = std::memcmp(a, b, 23);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QByteArray x = canonicalDate(a, n1), y = canonicalDate(b, n2);
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---------------------------------------------------------------- LIKE

struct PatternItem {
    enum Kind : quint8 { Lit, One, Many, Class } kind;
    bool negated = false;
    char16_t c = 0;
    std::vector<std::pair<char16_t, char16_t>> ranges;
};

struct Pattern {
    std::vector<PatternItem> items;
};

char16_t fold1(char16_t u)
{
    if (u < 128)
        return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
    return QChar(u).toLower().unicode();
}

Pattern* parsePattern(QStringView p, QChar esc, bool hasEsc)
{
    auto* pat = new Pattern;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        PatternItem it{PatternItem::Lit, false, 0, {}};
        if (hasEsc && c == esc && i + 1 < p.size()) {
            it.c = fold1(p[++i].unicode());
        } else if (c == u'%') {
            if (!pat->items.empty() && pat->items.back().kind == PatternItem::Many)
                continue;
            it.kind = PatternItem::Many;
        } else if (c == u'_') {
            it.kind = PatternItem::One;
        } else if (c == u'[') {
            const qsizetype close = p.indexOf(u']', i + 2);
            if (close < 0) {
                it.c = u'[';
            } else {
                it.kind = PatternItem::Class;
                qsizetype k = i + 1;
                if (p[k] == u'^') {
                    it.negated = true;
                    ++k;
                }
                for (; k < close; ++k) {
                    const char16_t lo = fold1(p[k].unicode());
                    if (k + 2 < close && p[k + 1] == u'-') {
                        const char16_t hi = fold1(p[k + 2].unicode());
                        it.ranges.emplace_back(lo, hi);
                        k += 2;
                    } else {
                        it.ranges.emplace_back(lo, lo);
                    }
                }
                i = close;
            }
        } else {
            it.c = fold1(c.unicode());
        }
        pat->items.push_back(std::move(it));
    }
    return pat;
}

inline bool itemMatches(const PatternItem& it, char16_t c)
{
    switch (it.kind) {
    case PatternItem::Lit: return it.c == c;
    case PatternItem::One: return true;
    case PatternItem::Class: {
        bool in = false;
        for (const auto& r : it.ranges)
            if (c >= r.first && c <= r.second) {
                in = true;
                break;
            }
        return in != it.negated;
    }
    case PatternItem::Many: return false;
    }
    return false;
}

// Whether the n characters from at() match the pattern, the blanks from
// `blanksFrom` on being free to stay unmatched (trailing blanks of the
// value do not count against a pattern).
template <typename Get>
bool matchPattern(const Pattern& pat, qsizetype n, qsizetype blanksFrom, Get at)
{
    const auto& items = pat.items;
    size_t p = 0;
    qsizetype t = 0;
    size_t star = size_t(-1);
    qsizetype mark = 0;
    while (t < n) {
        if (p == items.size() && t >= blanksFrom)
            return true;
        if (p < items.size() && items[p].kind == PatternItem::Many) {
            star = p++;
            mark = t;
        } else if (p < items.size() && itemMatches(items[p], at(t))) {
            ++p;
            ++t;
        } else if (star != size_t(-1)) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < items.size() && items[p].kind == PatternItem::Many)
        ++p;
    return p == items.size();
}

void deletePattern(void* p) { delete static_cast<Pattern*>(p); }

// Where the trailing blanks of s begin.
qsizetype blankTail(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return n;
}

QString textArg(sqlite3_value* v)
{
    const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(s, sqlite3_value_bytes(v));
}

// tsql_fold(text): the text as LIKE and the text collation compare it
// (case folded); what a trigram index holds.
void foldFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = tsql::foldCase(textArg(argv[0])).toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// tsql_trigrama(pattern): the FTS5 query (one phrase) that finds the rows
// whose folded text holds the text of LIKE '%text%' (tsql::trigramText).
void trigramaFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = tsql::trigramText(textArg(argv[0]));
    if (text.isEmpty()) {
        sqlite3_result_error(ctx, "tsql_trigrama: pattern without a text of three characters", -1);
        return;
    }
    QString q = tsql::foldCase(text);
    q.replace(u'"', QStringLiteral("\"\""));
    const QByteArray u = (u'"' + q + u'"').toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// tsql_orden(text, rowid): where a row of a trigram index and of its search
// table is kept, so that both hold their rows in the order of the text.
// The high 32 bits are the first four characters of the text as VLNOCASE
// compares it (blanks at the end dropped, case folded; the characters past
// U+00FE all count as one, and end the prefix), the low 31 bits the row's
// own rowid, which the key gives back (tsql::kFilaBusqueda).  A text that sorts before
// another never gets a higher first half: the first rows of a sort by that
// text are found among the smallest keys.  NULL and numbers go first, as
// they sort; a blob last.
void ordenFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const sqlite3_int64 fila = sqlite3_value_int64(argv[1]);
    if (sqlite3_value_type(argv[1]) != SQLITE_INTEGER || fila < 0 || fila > tsql::kFilaBusqueda) {
        sqlite3_result_error(ctx, "tsql_orden: el numero de fila no entra en la clave de busqueda", -1);
        return;
    }
    quint32 cabeza = 0;
    const int tipo = sqlite3_value_type(argv[0]);
    if (tipo == SQLITE_BLOB) {
        cabeza = 0xFFFFFFFFu;
    } else if (tipo == SQLITE_TEXT) {
        const auto* s = sqlite3_value_text(argv[0]);
        const int n = trimmedLen(s, sqlite3_value_bytes(argv[0]));
        unsigned char unidades[4] = {0, 0, 0, 0};
        int k = 0, i = 0;
        for (; i < n && k < 4 && s[i] < 0x80; ++i)
            unidades[k++] = lowerAscii(s[i]);
        if (k < 4 && i < n) {
            const QString resto = tsql::foldCase(QString::fromUtf8(reinterpret_cast<const char*>(s + i), n - i));
            for (qsizetype j = 0; j < resto.size() && k < 4; ++j) {
                const char16_t u = resto[j].unicode();
                if (u >= 0xFF) {   // one place for all of them: what follows cannot count
                    unidades[k++] = 0xFF;
                    break;
                }
                unidades[k++] = static_cast<unsigned char>(u);
            }
        }
        cabeza = quint32(unidades[0]) << 24 | quint32(unidades[1]) << 16 | quint32(unidades[2]) << 8 | unidades[3];
    }
    sqlite3_result_int64(ctx, sqlite3_int64(cabeza) << tsql::kBitsFilaBusqueda | fila);
}

// like(pattern, text [, escape])
void likeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL
        || (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    std::unique_ptr<Pattern> local;
    auto* pat = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pat) {
        QChar esc;
        bool hasEsc = false;
        if (argc == 3) {
            const QString e = textArg(argv[2]);
            if (e.size() != 1) {
                sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
                return;
            }
            esc = e.at(0);
            hasEsc = true;
        }
        local.reset(parsePattern(textArg(argv[0]), esc, hasEsc));
        pat = local.get();
        sqlite3_set_auxdata(ctx, 0, new Pattern(*local), deletePattern);
    }
    // trailing blanks of the value need no match; those of the pattern do
    const auto* s = reinterpret_cast<const unsigned char*>(sqlite3_value_text(argv[1]));
    const int n = sqlite3_value_bytes(argv[1]);
    const int nt = trimmedLen(s, n);
    bool ascii = true;
    for (int i = 0; i < n; ++i)
        if (s[i] & 0x80) {
            ascii = false;
            break;
        }
    bool ok;
    if (ascii) {
        ok = matchPattern(*pat, n, nt, [&](qsizetype i) { return char16_t(lowerAscii(s[i])); });
    } else {
        const QString f = tsql::foldCase(QString::fromUtf8(reinterpret_cast<const char*>(s), n));
        ok = matchPattern(*pat, f.size(), blankTail(f), [&](qsizetype i) { return f[i].unicode(); });
    }
    sqlite3_result_int(ctx, ok ? 1 : 0);
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Whether one of the first n arguments is NULL; the result is then NULL.
bool nuloEntre(sqlite3_context* ctx, sqlite3_value** argv, int n)
{
    for (int i = 0; i < n; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return true;
        }
    return false;
}

// tsql_fail('message'): a statement the embedded engine cannot carry out
// fails with the message instead of being skipped.
// A date text in the one stored form ("yyyy-MM-dd HH:mm:ss.zzz") when it is
// a date SQL Server accepts ('20240305', '2024-03-05T10:30', ...); any
// other value as it is.
void fechaFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    const QDateTime dt = sqlDateTimeFromText(QString::fromUtf8(p, n));
    if (!dt.isValid()) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QByteArray out = sqlDateTimeText(dt).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void failFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* msg = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_error(ctx, msg ? msg : "sentencia no soportada", -1);
}

void likeLoFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString esc = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? textArg(argv[1])
                                                                             : QString();
    resultText(ctx, tsql::likePrefix(textArg(argv[0]), esc));
}

void likeHiFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString esc = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? textArg(argv[1])
                                                                             : QString();
    QString hi = tsql::foldCase(tsql::likePrefix(textArg(argv[0]), esc));
    if (hi.isEmpty() || hi.back().unicode() >= 0xFFFE)
        hi.append(QChar(0xFFFD));
    else
        hi.back() = QChar(char16_t(hi.back().unicode() + 1));
    resultText(ctx, hi);
}

// tsql_charindex(find, in [, start]): 1-based, 0 when absent, case ignored
void charIndexFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const QString a = tsql::foldCase(textArg(argv[0]));
    const QString b = tsql::foldCase(textArg(argv[1]));
    qsizetype start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1)
        start = 1;
    if (a.isEmpty()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const qsizetype at = b.indexOf(a, start - 1);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// tsql_stuff(s, start, length, insert): s with `length` characters from
// `start` replaced by `insert`; NULL when start is outside s or length is
// negative, as SQL Server answers
void stuffFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (nuloEntre(ctx, argv, 3))
        return;
    const QString s = textArg(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 len = sqlite3_value_int64(argv[2]);
    if (start < 1 || start > s.size() || len < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString with = sqlite3_value_type(argv[3]) == SQLITE_NULL ? QString() : textArg(argv[3]);
    const qsizetype from = qsizetype(start - 1);
    const qsizetype cut = qsizetype(std::min<qint64>(len, s.size() - from));
    resultText(ctx, s.left(from) + with + s.mid(from + cut));
}

// tsql_reverse(s)
void reverseFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textArg(argv[0]);
    QString out;
    out.reserve(s.size());
    for (qsizetype i = s.size(); i > 0;) {
        // a surrogate pair stays in its order
        if (i >= 2 && s[i - 1].isLowSurrogate() && s[i - 2].isHighSurrogate()) {
            out.append(s[i - 2]).append(s[i - 1]);
            i -= 2;
        } else {
            out.append(s[--i]);
        }
    }
    resultText(ctx, out);
}

// tsql_patindex(pattern, s): 1-based position where the LIKE pattern
// (after its leading %) first matches, 0 when nowhere; case ignored
void patIndexFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QStringView p;
    const QString whole = textArg(argv[0]);
    p = whole;
    bool anywhere = false;
    while (p.startsWith(u'%')) {
        p = p.mid(1);
        anywhere = true;
    }
    const QString s = tsql::foldCase(textArg(argv[1]));
    if (p.isEmpty()) {
        sqlite3_result_int(ctx, anywhere ? 1 : (s.isEmpty() ? 1 : 0));
        return;
    }
    const std::unique_ptr<Pattern> pat(parsePattern(p, QChar(), false));
    const qsizetype n = s.size();
    const qsizetype nt = blankTail(s);
    for (qsizetype at = 0; at < (anywhere ? std::max<qsizetype>(n, 1) : 1); ++at) {
        const qsizetype len = n - at;
        if (matchPattern(*pat, len, std::max<qsizetype>(nt - at, 0),
                         [&](qsizetype i) { return s[at + i].unicode(); })) {
            sqlite3_result_int64(ctx, at + 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

// tsql_todate(x, style, dateOnly)
void toDateFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int style = sqlite3_value_int(argv[1]);
    QDateTime dt = sqlDateTimeFromText(textArg(argv[0]), style);
    if (!dt.isValid()) {
        sqlite3_result_error(
            ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return;
    }
    if (sqlite3_value_int(argv[2]))
        dt.setTime(QTime(0, 0));
    resultText(ctx, sqlDateTimeText(dt));
}

// tsql_datediff(part, a, b): boundaries crossed, as SQL Server counts them
void dateDiffFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString part = textArg(argv[0]);
    const QDateTime a = sqlDateTimeFromText(textArg(argv[1]));
    const QDateTime b = sqlDateTimeFromText(textArg(argv[2]));
    if (!a.isValid() || !b.isValid()) {
        sqlite3_result_error(
            ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return;
    }
    qint64 r = 0;
    if (part == QLatin1String("day"))
        r = a.date().daysTo(b.date());
    else if (part == QLatin1String("week"))
        r = (a.date().addDays(-(a.date().dayOfWeek() % 7))).daysTo(
                b.date().addDays(-(b.date().dayOfWeek() % 7)))
            / 7;
    else if (part == QLatin1String("month"))
        r = (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
    else if (part == QLatin1String("year"))
        r = b.date().year() - a.date().year();
    else {
        auto trunc = [&](const QDateTime& d, int secs) {
            const qint64 s = QDateTime(d.date(), QTime(0, 0)).secsTo(d);
            return QDateTime(d.date(), QTime(0, 0)).addSecs(s - s % secs);
        };
        const int unit = part == QLatin1String("hour") ? 3600
                         : part == QLatin1String("minute") ? 60 : 1;
        r = trunc(a, unit).secsTo(trunc(b, unit)) / unit;
    }
    sqlite3_result_int64(ctx, r);
}

void upperFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textArg(argv[0]).toUpper());
}

void lowerFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textArg(argv[0]).toLower());
}

// replace(x, find, with): finds without regard to case, as SQL Server does
// under the suite's collation; an empty search text leaves x as it is
void replaceFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (nuloEntre(ctx, argv, 3))
        return;
    const QString x = textArg(argv[0]);
    const QString find = textArg(argv[1]);
    if (find.isEmpty()) {
        resultText(ctx, x);
        return;
    }
    const QString with = textArg(argv[2]);
    const QString fx = tsql::foldCase(x), ff = tsql::foldCase(find);
    QString out;
    qsizetype from = 0;
    for (qsizetype at = fx.indexOf(ff); at >= 0; at = fx.indexOf(ff, from)) {
        out.append(QStringView(x).mid(from, at - from));
        out.append(with);
        from = at + ff.size();
    }
    out.append(QStringView(x).mid(from));
    resultText(ctx, out);
}

}  // namespace

namespace tsql {

int registraFuncionesSqlite(sqlite3* h)
{
    sqlite3_extended_result_codes(h, 1);
    // The planner's Bloom filters tell keys apart by their length in bytes,
    // whatever the collation: under ours "7" and the padded "7   " are one
    // key, and a join answered through such a filter loses the row.  Every
    // other optimisation stays on.
    constexpr int kFiltroBloom = 0x00080000;
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, h, kFiltroBloom);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = SQLITE_OK;
    auto ok = [&](int r) {
        if (r != SQLITE_OK && rc == SQLITE_OK)
            rc = r;
    };
    ok(sqlite3_create_collation(h, "VLNOCASE", SQLITE_UTF8, nullptr, vlNoCase));
    ok(sqlite3_create_collation(h, "VLFECHA", SQLITE_UTF8, nullptr, vlFecha));
    ok(sqlite3_create_collation(h, "VLNOCASEAI", SQLITE_UTF8, nullptr, vlNoCaseAi));
    ok(sqlite3_create_collation(h, "VLEXACTO", SQLITE_UTF8, nullptr, vlExacto));
    ok(sqlite3_create_function(h, "tsql_fecha", 1, det, nullptr, fechaFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_fail", 1, SQLITE_UTF8, nullptr, failFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "like", 2, det, nullptr, likeFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_fold", 1, det, nullptr, foldFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_trigrama", 1, det, nullptr, trigramaFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_orden", 2, det, nullptr, ordenFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "like", 3, det, nullptr, likeFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_likelo", 1, det, nullptr, likeLoFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_likelo", 2, det, nullptr, likeLoFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_likehi", 1, det, nullptr, likeHiFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_likehi", 2, det, nullptr, likeHiFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_charindex", 2, det, nullptr, charIndexFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_charindex", 3, det, nullptr, charIndexFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_todate", 3, det, nullptr, toDateFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_stuff", 4, det, nullptr, stuffFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_reverse", 1, det, nullptr, reverseFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_patindex", 2, det, nullptr, patIndexFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "tsql_datediff", 3, det, nullptr, dateDiffFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "upper", 1, det, nullptr, upperFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "lower", 1, det, nullptr, lowerFn, nullptr, nullptr));
    ok(sqlite3_create_function(h, "replace", 3, det, nullptr, replaceFn, nullptr, nullptr));
    return rc;
}

}  // namespace tsql
