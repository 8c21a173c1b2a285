/*
 * Converts text to numbers under three sets of rules, and numbers back to text. Regional text
 * follows the current QLocale, settings text has a fixed decimal point, and typed amounts may use
 * the other mark as the decimal sign. The readers first reduce the text to a plain form, from
 * which the double or Currency is made; typed amounts are rewritten in regional form and go
 * through regionalToCurrency. CDbl and CCur turn a failed reading into an exception, while the
 * other readers report it through an optional flag or a zero. Rounding here uses std::nearbyint,
 * so halves go to even as long as the floating-point rounding mode is the default.
 */
#include "platform/vbconv.h"

#include <algorithm>

#include <QLocale>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

bool isBlank(QChar c)
{
    // Includes the no-break space and the narrow no-break space. Line breaks are not blanks here,
    // so "12" followed by a line feed is not numeric.
    return c == u' ' || c == u'\t' || c == QChar(0xA0) || c == QChar(0x202F);
}

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Gives 0 to 15 whatever the radix, so callers must also compare the result with their radix; -1
// means no digit.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Hex/octal digits as the suite's runtime types them: up to 16 bits an
// Integer, up to 32 bits a Long, both two's complement.
bool radixValue(QStringView digits, int radix, double* out)
{
    if (digits.isEmpty())
        return false;
    uint64_t v = 0;
    for (QChar c : digits) {
        const int d = hexValue(c);
        if (d < 0 || d >= radix)
            return false;
        v = v * uint64_t(radix) + uint64_t(d);
        // Checking after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit value cannot wrap however long the text is.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    // The value decides the width, not the number of digits: FFFF and 0000FFFF both give -1, 8000
    // gives -32768, 10000 gives 65536 and FFFFFFFF gives -1 again.
    if (v <= 0xFFFF)
        *out = double(int16_t(uint16_t(v)));
    else
        *out = double(int32_t(uint32_t(v)));
    return true;
}

// Check `ok` before using anything else: a failed reading can leave `radix` set or `cform` half
// built.
struct Parsed {
    bool ok = false;
    bool radix = false;    // hex or octal: value in `radixVal`
    double radixVal = 0;
    QString cform;         // plain C form for the decimal path
};

// Regional text -> plain C form ("-1234.5e3") or a hex/octal value.
Parsed parseRegional(const QString& text)
{
    // With a decimal comma and grouping points, "-1.234,5" leaves "-1234.5" in cform. Each failure
    // returns early with ok still false.
    Parsed p;
    const QLocale loc;
    const QString dec = loc.decimalPoint();
    const QString grp = loc.groupSeparator();
    const QString cur = loc.currencySymbol();
    const QString t = Vb::trimBlanks(text);
    if (t.isEmpty())
        return p;

    // Once the prefix is recognised the result is final: "&HZZ" or a bare "&H" fails here and is
    // not tried as a decimal.
    if (t.size() >= 2 && t[0] == u'&') {
        const QChar k = t[1].toUpper();
        if (k == u'H' || k == u'O') {
            p.radix = true;
            p.ok = radixValue(QStringView(t).mid(2), k == u'H' ? 16 : 8, &p.radixVal);
            return p;
        }
    }

    qsizetype i = 0;
    const qsizetype n = t.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(t[i]))
            ++i;
    };
    auto at = [&](const QString& s) {
        // An empty separator must never match: startsWith would accept it everywhere, and the
        // grouping loop below would add zero to i and never end.
        return !s.isEmpty() && QStringView(t).mid(i).startsWith(s);
    };
    bool currencySeen = false;
    // The currency symbol may stand on either side of the sign, "$-5" or "-$5", but only once:
    // after a first symbol the second test is skipped, so "$-$5" finds no digits and fails.
    if (at(cur)) {
        i += cur.size();
        currencySeen = true;
        skipBlanks();
    }
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            p.cform += u'-';
        ++i;
        skipBlanks();
    }
    if (!currencySeen && at(cur)) {
        i += cur.size();
        skipBlanks();
    }
    bool digits = false;
    bool lastWasDigit = false;
    // Integer part with thousands separators after a digit.
    while (i < n) {
        if (isAsciiDigit(t[i])) {
            p.cform += t[i];
            digits = true;
            lastWasDigit = true;
            ++i;
        } else if (lastWasDigit && at(grp) && !at(dec)) {
            // Group sizes are not checked: where the point groups, "1.5" is read as 15.
            // regionalGroupingClear is the function that tells such a text apart.
            i += grp.size();
        } else {
            break;
        }
    }
    // Digits on one side are enough: with a decimal comma, ",5" becomes ".5" and "5," becomes
    // "5.".
    if (at(dec)) {
        i += dec.size();
        p.cform += u'.';
        while (i < n && isAsciiDigit(t[i])) {
            p.cform += t[i];
            digits = true;
            ++i;
        }
    }
    if (!digits)
        return p;
    // A "d" exponent is rewritten as "e", the only letter the C form knows: "1d3" becomes "1e3".
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        ++i;
        p.cform += u'e';
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            p.cform += t[i++];
        bool ed = false;
        while (i < n && isAsciiDigit(t[i])) {
            p.cform += t[i++];
            ed = true;
        }
        // An exponent letter without digits makes the whole text invalid, whereas Val ignores it
        // and keeps the number before it.
        if (!ed)
            return p;
    }
    // Anything left over spoils the reading, so "12 kg" is not a number.
    p.ok = i == n;
    return p;
}

}  // namespace

namespace Vb {

QString trimBlanks(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

// Judges the form only, not the range: "1e999" is numeric here, yet regionalToDouble reports
// failure for it.
bool IsNumeric(const QString& text) { return parseRegional(text).ok; }

// Reads as much of the start as makes a number and ignores the rest, with "." as the decimal point
// in any locale: "12abc" gives 12 and "1,5" gives 1. Nothing readable gives 0; it never reports an
// error.
double Val(const QString& text)
{
    // Blanks, tabs and line feeds do not count anywhere.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar k = s[1].toUpper();
        if (k == u'H' || k == u'O') {
            const int radix = k == u'H' ? 16 : 8;
            qsizetype j = 2;
            // Finds the longest run of valid digits, so "&H1FG" is read as 1F, 31. An empty run or
            // one beyond 32 bits gives 0.
            while (j < s.size()) {
                const int d = hexValue(s[j]);
                if (d < 0 || d >= radix)
                    break;
                ++j;
            }
            double v = 0;
            if (!radixValue(QStringView(s).mid(2, j - 2), radix, &v))
                return 0;
            return v;
        }
    }
    QString c;
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        c += s[i++];
    bool point = false, digits = false;
    while (i < n) {
        if (isAsciiDigit(s[i])) {
            c += s[i++];
            digits = true;
        } else if (s[i] == u'.' && !point) {
            c += s[i++];
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        // The exponent is collected apart and joined only if it has digits, so "5e+" still gives
        // 5.
        QString e = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            e += s[j++];
        bool ed = false;
        while (j < n && isAsciiDigit(s[j])) {
            e += s[j++];
            ed = true;
        }
        if (ed)
            c += e;
    }
    bool ok = false;
    const double v = c.toDouble(&ok);   // QString::toDouble is always C form
    return ok ? v : 0;
}

double regionalToDouble(const QString& text, bool* ok)
{
    const Parsed p = parseRegional(text);
    if (ok)
        *ok = p.ok;
    if (!p.ok)
        return 0;
    if (p.radix)
        return p.radixVal;
    bool good = false;
    const double v = p.cform.toDouble(&good);
    // The form was right but the number does not fit a double, so the success already stored in
    // `ok` is taken back.
    if (!good || !std::isfinite(v)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return v;
}

Currency regionalToCurrency(const QString& text, bool* ok)
{
    const Parsed p = parseRegional(text);
    if (ok)
        *ok = p.ok;
    if (!p.ok)
        return Currency();
    // A hex or octal value is whole and within 32 bits, so the cast loses nothing.
    if (p.radix)
        return Currency::fromInt64(int64_t(p.radixVal));
    int64_t raw = 0;
    bool ovf = false;
    if (!CurrencyDetail::parseDecimal(p.cform, &raw, &ovf)) {
        if (ok)
            *ok = false;
        return Currency();
    }
    // Overflow throws even when the caller passed `ok`, which by then holds true; a caller that
    // tests only the flag must still expect the exception.
    if (ovf)
        throw std::overflow_error("Desbordamiento en importe");
    return Currency::fromRaw(raw);
}

bool regionalGroupingClear(const QString& text)
{
    const QLocale loc;
    const QString grp = loc.groupSeparator();
    const QString dec = loc.decimalPoint();
    const QString t = Vb::trimBlanks(text);
    // Text without a group separator, or that is no number, also returns true: the answer concerns
    // only the grouping of a valid number.
    if (grp.isEmpty() || !t.contains(grp) || !IsNumeric(t))
        return true;
    // The integer part: groups of exactly three digits after the first.
    const qsizetype d = dec.isEmpty() ? -1 : t.indexOf(dec);
    const QString entera = d < 0 ? t : t.left(d);
    if (d >= 0 && t.mid(d).contains(grp))
        return false;
    const QStringList grupos = entera.split(grp);
    // The first group, which may carry the sign or the currency symbol, is not measured. With
    // grouping points "1.234" passes and "1.23" fails.
    for (qsizetype i = 1; i < grupos.size(); ++i) {
        const QString& g = grupos[i];
        if (g.size() != 3 || !std::all_of(g.begin(), g.end(), [](QChar c) { return c.isDigit(); }))
            return false;
    }
    return true;
}

namespace {
// Ambigua is a text with two possible values. leeTecleado writes its output only for Numero.
enum class Lectura { Numero, NoNumero, Ambigua };

Lectura leeTecleado(const QString& text, QString* out)
{
    const QLocale loc;
    const QChar dec = loc.decimalPoint().isEmpty() ? QChar(u',') : loc.decimalPoint().front();
    // The mark that is not the decimal sign: the point under a decimal comma, otherwise the comma.
    // It can mean grouping or a keypad decimal, which the branches below decide.
    const QChar otro = dec == u'.' ? QChar(u',') : QChar(u'.');
    const QString grp = loc.groupSeparator();
    QString t = Vb::trimBlanks(text);
    QString signo;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        if (t.front() == u'-')
            signo = QStringLiteral("-");
        t = Vb::trimBlanks(t.mid(1));
    }
    // The sign has to come before the "$": "-$5" is read, while "$-5" fails in the loop below on
    // its minus.
    if (t.startsWith(u'$'))
        t = Vb::trimBlanks(t.mid(1));
    bool digito = false;
    for (QChar c : t) {
        if (isAsciiDigit(c))
            digito = true;
        else if (c != dec && c != otro)
            return Lectura::NoNumero;
    }
    if (!digito || t.count(dec) > 1)
        return Lectura::NoNumero;
    // The grouping of an integer part: the first group of one to three
    // digits, each further one of three.
    const auto agrupado = [&](const QString& entera) {
        // The other mark can group only where the locale uses it for that; elsewhere no grouped
        // form is accepted.
        if (grp != QString(otro))
            return false;
        const QStringList grupos = entera.split(otro);
        if (grupos.front().isEmpty() || grupos.front().size() > 3)
            return false;
        for (qsizetype i = 1; i < grupos.size(); ++i)
            if (grupos[i].size() != 3)
                return false;
        return true;
    };
    QString entera, decimales;
    const qsizetype d = t.indexOf(dec);
    if (d >= 0) {
        entera = t.left(d);
        decimales = t.mid(d + 1);
        // With a decimal comma, "1.234,5" passes and loses its point, "12.34,5" fails on its
        // group, and "1,2.3" fails for a point among the decimals.
        if (decimales.contains(otro) || (entera.contains(otro) && !agrupado(entera)))
            return Lectura::NoNumero;
        entera.remove(otro);
    } else if (t.count(otro) == 1) {
        // A single other mark is taken as the decimal sign: "12.5" becomes "12,5". It is ambiguous
        // only when it could also be grouping, so "0.125" and "1234.567" are still decimals, the
        // first for its lone zero and the second for its four leading digits.
        const qsizetype o = t.indexOf(otro);
        entera = t.left(o);
        decimales = t.mid(o + 1);
        // "1.234": the keypad's point or the grouping, a thousand apart.
        if (grp == QString(otro) && !entera.isEmpty() && entera != u"0" && entera.size() <= 3
            && decimales.size() == 3)
            return Lectura::Ambigua;
    } else if (t.count(otro) > 1) {
        // A repeated mark can only be grouping: "1.234.567" is read and "1.2.3" is not.
        if (!agrupado(t))
            return Lectura::NoNumero;
        entera = t;
        entera.remove(otro);
    } else {
        entera = t;
    }
    // Keeps the last digit, so "007" becomes "7" and "000" becomes "0". An empty integer part, as
    // in ",5", gets its zero just after.
    while (entera.size() > 1 && entera.front() == u'0')
        entera.remove(0, 1);
    if (entera.isEmpty())
        entera = QStringLiteral("0");
    *out = signo + entera + (decimales.isEmpty() ? QString() : QString(dec) + decimales);
    return Lectura::Numero;
}
}  // namespace

QString typedNumberText(const QString& text)
{
    QString n;
    // Empty covers both no number and an ambiguous one; typedAmountAmbiguous separates the two.
    return leeTecleado(text, &n) == Lectura::Numero ? n : QString();
}

bool typedAmountAmbiguous(const QString& text)
{
    QString n;
    return leeTecleado(text, &n) == Lectura::Ambigua;
}


Currency typedAmount(const QString& text, bool* ok)
{
    const QString n = typedNumberText(text);
    if (ok)
        *ok = !n.isEmpty();
    // The text is already in regional form without grouping, so it reads back as the same number.
    // One beyond Currency's range still throws, with `ok` already true.
    return n.isEmpty() ? Currency() : regionalToCurrency(n);
}

namespace {
// The settings text in the plain C form, or empty when it is no number.
QString settingCForm(const QString& text)
{
    QString t = Vb::trimBlanks(text);
    // A lone comma counts as the decimal point only when there is no point: "0,01" becomes "0.01",
    // while "1,234.5" keeps its comma and is rejected below. Exponents are rejected too.
    if (!t.contains(u'.') && t.count(u',') == 1)
        t.replace(u',', u'.');
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return QString();
    }
    return digit ? t : QString();
}
}  // namespace

double settingToDouble(const QString& text, bool* ok)
{
    const QString c = settingCForm(text);
    bool good = !c.isEmpty();
    const double v = good ? c.toDouble(&good) : 0;
    if (ok)
        *ok = good && std::isfinite(v);
    return good && std::isfinite(v) ? v : 0;
}

Currency settingToCurrency(const QString& text, bool* ok)
{
    const QString c = settingCForm(text);
    int64_t raw = 0;
    bool ovf = false;
    // An empty text never reaches parseDecimal. Overflow here is an ordinary failure, giving zero
    // and a false flag, where regionalToCurrency throws.
    const bool good = !c.isEmpty() && CurrencyDetail::parseDecimal(c, &raw, &ovf) && !ovf;
    if (ok)
        *ok = good;
    return good ? Currency::fromRaw(raw) : Currency();
}

double CDbl(const QString& text)
{
    bool ok = false;
    const double v = regionalToDouble(text, &ok);
    // A number too large for a double also ends here, since regionalToDouble reports it through
    // the same flag.
    if (!ok)
        throw std::invalid_argument("No coinciden los tipos");
    return v;
}

Currency CCur(const QString& text)
{
    bool ok = false;
    // A number out of range leaves from this call as std::overflow_error; the exception below is
    // for text that is no number.
    const Currency v = regionalToCurrency(text, &ok);
    if (!ok)
        throw std::invalid_argument("No coinciden los tipos");
    return v;
}

double BankersRound(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // A negative count of decimals rounds to a whole number, like zero: 2.5 gives 2 and 3.5 gives
    // 4.
    if (decimals <= 0)
        return std::nearbyint(value);
    if (decimals > 15)
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.0e15)
        return value;   // no fractional digits left to round
    // For example 0.125 with two decimals scales to 12.5, rounds to 12 and returns 0.12.
    return std::nearbyint(scaled) / scale;
}

int16_t CInt(double value)
{
    const double r = std::nearbyint(value);
    // The range is tested after rounding: 32767.4 fits, 32767.5 rounds to 32768 and throws.
    // Written as a negated range so that NaN, which fails any comparison, throws as well.
    if (!(r >= -32768.0 && r <= 32767.0))
        throw std::overflow_error("Desbordamiento");
    return int16_t(r);
}

int32_t CLng(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw std::overflow_error("Desbordamiento");
    return int32_t(r);
}

int32_t CLng(const Currency& value)
{
    // Compared as 64 bits, before narrowing could drop the high part.
    const int64_t r = value.toInt64();
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Desbordamiento");
    return int32_t(r);
}

QString CStr(double value)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3. QString::number writes
    // a point in any locale, hence the replacement below; 1e20 comes out as "1E+20".
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    s.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return s;
}

QString CStr(const Currency& value)
{
    QString s = value.toString();
    s.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return s;
}

QString formatNumber(const Currency& value, int decimals, bool grouping)
{
    const QLocale loc;
    QString s = value.toFixed(decimals < 0 ? 0 : decimals);
    QString sign;
    // The sign is set aside so that it does not count as a digit; otherwise "-123" would get a
    // separator right after its minus.
    if (s.startsWith(u'-')) {
        sign = QStringLiteral("-");
        s.remove(0, 1);
    }
    QString ip = s.section(u'.', 0, 0);
    const QString fp = s.contains(u'.') ? s.section(u'.', 1) : QString();
    if (grouping) {
        const QString g = loc.groupSeparator();
        // Working from the right keeps the remaining positions valid: "1234567" is split at 4 and
        // then at 1, giving "1.234.567" with grouping points.
        for (qsizetype k = ip.size() - 3; k > 0; k -= 3)
            ip.insert(k, g);
    }
    QString out = sign + ip;
    if (!fp.isEmpty())
        out += loc.decimalPoint() + fp;
    return out;
}

}  // namespace Vb
