/*
 * Does decimal arithmetic on amounts held as a 64-bit count of ten-thousandths, so 1.5 is the raw
 * value 15000. Text enters through parseDecimal, doubles through nearbyint and whole numbers by
 * scaling. Products and quotients are formed in 128 bits, rounded half to even by divRoundEven and
 * narrowed by checked, which throws instead of wrapping. The operators that take a double are the
 * exception: they compute in floating point and come back through fromDouble.
 */
#include "platform/currency.h"

#include <QByteArray>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using i128 = __int128;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

[[noreturn]] void overflow() { throw std::overflow_error("Desbordamiento en importe"); }

int64_t checked(i128 v)
{
    if (v > i128(kMax) || v < i128(kMin))
        overflow();
    return int64_t(v);
}

// num / den rounded half to even (den != 0).
i128 divRoundEven(i128 num, i128 den)
{
    // The sign moves to the numerator so that the remainder can be compared with a positive den
    // below.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    i128 r = num % den;   // same sign as num
    if (r == 0)
        return q;
    const i128 twice = (r < 0 ? -r : r) * 2;
    // The direction comes from num because q may be 0 and carry no sign: -7 / 10 has q 0 and must
    // become -1.
    const int dir = num < 0 ? -1 : 1;
    // Exactly half moves only an odd quotient: -25000 / 10000 stays at -2, while -35000 / 10000
    // goes from -3 to -4.
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += dir;
    return q;
}

// Fits int64_t up to n = 18; the callers here pass 0 to 4.
int64_t pow10i(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

}  // namespace

namespace CurrencyDetail {

// Accepts an optional sign, digits with at most one ".", and an exponent marked by e or d; the
// whole text must match. False means that it is no number. A number out of range returns true with
// *out at 0 and the flag set, so a caller must look at the flag as well.
bool parseDecimal(QStringView s, int64_t* out, bool* overflowFlag)
{
    *out = 0;
    if (overflowFlag)
        *overflowFlag = false;
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool neg = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        neg = s[i] == u'-';
        ++i;
    }
    QString digits;          // significant digits, leading zeros dropped
    long long pointPos = 0;  // digits (of `digits`) before the decimal point
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            // For "0.0012" the zero before the point changes nothing and the two after it bring
            // pointPos to -2; with digits "12" the cut is 2 and the result 12 units.
            if (digits.isEmpty() && c == u'0') {
                if (seenPoint)
                    --pointPos;   // 0.00x: shifts the point left of the digits
                continue;
            }
            digits.append(c);
            if (!seenPoint)
                ++pointPos;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    long long exp = 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        ++i;
        bool eneg = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            eneg = s[i] == u'-';
            ++i;
        }
        bool expDigit = false;
        for (; i < n && s[i].isDigit() && s[i].unicode() < 128; ++i) {
            expDigit = true;
            // Growth stops at six digits so that exp cannot overflow, yet the loop still consumes
            // the remaining digits, which would otherwise count as trailing text.
            if (exp < 100000)
                exp = exp * 10 + (s[i].unicode() - '0');
        }
        if (!expDigit)
            return false;
        if (eneg)
            exp = -exp;
    }
    if (i != n)
        return false;
    if (digits.isEmpty())
        return true;   // zero, whatever the exponent

    // Integer part of value * 10^4.
    const long long cut = pointPos + exp + 4;
    // The first kept digit is not 0, so a cut above 20 means at least 10^20 units, past the 64-bit
    // range. The test also bounds the loop below and keeps acc within 128 bits.
    if (cut > 20) {
        if (overflowFlag)
            *overflowFlag = true;
        return true;
    }
    i128 acc = 0;
    const long long nd = digits.size();
    // Places past the last digit count as zeros: "5" has cut 5 and gives 50000.
    for (long long k = 0; k < cut; ++k)
        acc = acc * 10 + (k < nd ? digits[qsizetype(k)].unicode() - '0' : 0);
    // Half to even on the remaining digits.
    if (cut < nd) {
        const long long first = cut < 0 ? -1 : cut;
        int d0 = 0;
        bool restNonZero = false;
        if (first < 0) {
            d0 = 0;   // the first dropped digit is a leading zero
            restNonZero = true;
        } else {
            d0 = digits[qsizetype(first)].unicode() - '0';
            for (long long k = first + 1; k < nd; ++k)
                if (digits[qsizetype(k)] != u'0') {
                    restNonZero = true;
                    break;
                }
        }
        // "0.00015" leaves acc 1 and drops a lone 5, so the odd 1 becomes 2; "0.00005" leaves acc
        // 0, which is even and stays.
        if (d0 > 5 || (d0 == 5 && (restNonZero || (acc % 2) != 0)))
            acc += 1;
    }
    if (neg)
        acc = -acc;
    // Tested after the sign is applied, because the negative range reaches one unit further:
    // "-922337203685477.5808" is accepted.
    if (acc > i128(kMax) || acc < i128(kMin)) {
        if (overflowFlag)
            *overflowFlag = true;
        return true;
    }
    *out = int64_t(acc);
    return true;
}

}  // namespace CurrencyDetail

Currency Currency::fromInt64(int64_t units)
{
    return fromRaw(checked(i128(units) * Scale));
}

Currency Currency::fromDouble(double d)
{
    // Scaled in double precision and rounded to the nearest, ties to even,
    // as the suite's runtime converts a Double to Currency.
    if (!std::isfinite(d))
        overflow();
    // nearbyint follows the current rounding mode, by default ties to even: 0.03125 scales to
    // 312.5 and gives 312.
    const double scaled = std::nearbyint(d * double(Scale));
    // The upper bound is excluded because 2^63 itself does not fit int64_t. A finite d whose
    // product became infinite is stopped here too.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        overflow();
    return fromRaw(int64_t(scaled));
}

// Text that is no number is reported through ok, but an amount out of range throws even when ok is
// given.
Currency Currency::fromString(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    int64_t raw = 0;
    bool ovf = false;
    const bool good = CurrencyDetail::parseDecimal(t, &raw, &ovf);
    if (ok)
        *ok = good;
    if (!good)
        return Currency();
    if (ovf)
        overflow();
    return fromRaw(raw);
}

Currency Currency::fromVariant(const QVariant& v, bool* ok)
{
    if (ok)
        *ok = true;
    if (v.isNull() || !v.isValid()) {
        if (ok)
            *ok = false;
        return Currency();
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return fromInt64(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // Tested before the cast, which would turn a larger value negative and hide it from the
        // check in fromInt64.
        if (u > qulonglong(kMax))
            overflow();
        return fromInt64(int64_t(u));
    }
    case QMetaType::Bool:
        // The suite's True is -1.
        return Currency(v.toBool() ? -1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::QByteArray:
        return fromString(QString::fromLatin1(v.toByteArray()), ok);
    default:
        return fromString(v.toString(), ok);
    }
}

double Currency::toDouble() const { return double(v_) / double(Scale); }

int64_t Currency::toInt64() const { return int64_t(divRoundEven(v_, Scale)); }

QString Currency::toString() const
{
    // the amount at its four places, without the zeros that end its fraction
    const bool neg = v_ < 0;
    // Negated as unsigned, since the lowest int64_t has no positive counterpart.
    uint64_t mag = neg ? uint64_t(0) - uint64_t(v_) : uint64_t(v_);
    uint64_t frac = mag % 10000;
    mag /= 10000;
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    int places = 4;
    // places keeps the width after the zeros go: for 1.05 frac falls from 500 to 5 with two places
    // left, so the digits come out as "05".
    while (places > 0 && frac % 10 == 0) {
        frac /= 10;
        --places;
    }
    for (int i = 0; i < places; ++i) {
        *--p = char('0' + frac % 10);
        frac /= 10;
    }
    if (places > 0)
        *--p = '.';
    // Runs at least once, so an amount below 1 still gets its "0".
    do {
        *--p = char('0' + mag % 10);
        mag /= 10;
    } while (mag);
    if (neg)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

QString Currency::toFixed(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    const int keep = decimals > 4 ? 4 : decimals;
    // Rounds in a single step from the raw value: at two places 1.005 is 100.5 and gives "1.00",
    // while 1.015 is 101.5 and gives "1.02".
    const i128 r = divRoundEven(v_, pow10i(4 - keep));   // in 10^-keep units
    // The sign is taken after rounding, so -0.001 at two places prints "0.00" and not "-0.00".
    const bool neg = r < 0;
    unsigned __int128 mag = neg ? (unsigned __int128)(-r) : (unsigned __int128)r;
    const unsigned __int128 p10 = (unsigned __int128)pow10i(keep);
    uint64_t ip = uint64_t(mag / p10);
    uint64_t fp = uint64_t(mag % p10);
    // digits written from the end: the zeros past four places, the kept
    // fraction, the point, the whole part and the sign
    QString s(qsizetype(1 + 20 + 1 + decimals), Qt::Uninitialized);
    QChar* end = s.data() + s.size();
    QChar* p = end;
    for (int i = keep; i < decimals; ++i)
        *--p = u'0';
    for (int i = 0; i < keep; ++i) {
        *--p = QChar(u'0' + int(fp % 10));
        fp /= 10;
    }
    if (decimals > 0)
        *--p = u'.';
    do {
        *--p = QChar(u'0' + int(ip % 10));
        ip /= 10;
    } while (ip);
    if (neg)
        *--p = u'-';
    // The buffer was sized for the longest whole part; the unused front is cut off here.
    s.remove(0, p - s.data());
    return s;
}

Currency Currency::round(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const int64_t step = pow10i(4 - decimals);
    // Rounds to a multiple of step: 1.25 to one place is 12500 / 1000 = 12.5, which gives 12 and
    // so 1.2. Going back up can pass the range near its ends, hence checked.
    return fromRaw(checked(divRoundEven(v_, step) * step));
}

Currency Currency::operator-() const
{
    if (v_ == kMin)
        overflow();
    return fromRaw(-v_);
}

Currency Currency::operator+(const Currency& o) const { return fromRaw(checked(i128(v_) + o.v_)); }
Currency Currency::operator-(const Currency& o) const { return fromRaw(checked(i128(v_) - o.v_)); }

Currency Currency::operator*(const Currency& o) const
{
    // The product of two raw values carries Scale twice, so one is divided out: 1.5 * 2 is 15000 *
    // 20000 / 10000 = 30000.
    return fromRaw(checked(divRoundEven(i128(v_) * o.v_, Scale)));
}

// A plain int carries no Scale, so the product is exact and needs no rounding.
Currency Currency::operator*(int o) const { return fromRaw(checked(i128(v_) * o)); }

Currency Currency::operator*(double o) const { return fromDouble(toDouble() * o); }

Currency Currency::operator/(const Currency& o) const
{
    if (o.v_ == 0)
        throw std::domain_error("Division por cero");
    // Scaled up before dividing, because the ratio of two raw values has lost its Scale: 1 / 3 is
    // 100000000 / 30000, rounded to 3333, which is 0.3333.
    return fromRaw(checked(divRoundEven(i128(v_) * Scale, o.v_)));
}

Currency Currency::operator/(int o) const
{
    if (o == 0)
        throw std::domain_error("Division por cero");
    return fromRaw(checked(divRoundEven(v_, o)));
}

Currency Currency::operator/(double o) const
{
    if (o == 0.0)
        throw std::domain_error("Division por cero");
    // A tiny divisor can push the quotient out of range; fromDouble then throws overflow_error,
    // not the domain_error used for zero.
    return fromDouble(toDouble() / o);
}
