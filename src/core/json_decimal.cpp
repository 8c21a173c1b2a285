// The JSON reader's exact decimal number: reading, rounding half to even, text and conversions.
#include "core/json.h"

#include <string>

namespace JSON {

// ================================================================ Decimal

namespace {
using u128 = unsigned __int128;
// This is 79228162514264337593543950335, so any 28 digits fit but only some numbers of 29 digits
// do.
const u128 kMaxMantissa = (u128(1) << 96) - 1;

u128 pow10(int n)
{
    u128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Divides by 10^n rounding half to even.
u128 divRoundEven(u128 m, int n)
{
    if (n <= 0)
        return m;
    // 10^39 does not fit u128, and half of it is above the largest u128, so the rounded quotient
    // is 0.
    if (n > 38)
        return 0;
    const u128 p = pow10(n);
    u128 q = m / p;
    const u128 r = m % p;
    const u128 half = p / 2;
    // On a tie the quotient goes to the even side: 25 by 10 stays 2, while 35 by 10 gives 4.
    if (r > half || (r == half && (q & 1)))
        ++q;
    return q;
}

// The first len-drop digits as a number, rounded half to even on the rest.
u128 keepDigits(const std::string& digits, long long drop)
{
    const long long len = (long long)digits.size();
    // Dropping more digits than there are leaves less than a tenth of the last place. With drop
    // equal to len the first digit still rounds: "6" gives 1 and "5" gives 0.
    if (drop > len)
        return 0;
    const long long keep = len - drop;
    u128 m = 0;
    for (long long i = 0; i < keep; ++i)
        m = m * 10 + u128(digits[size_t(i)] - '0');
    if (drop > 0) {
        const int first = digits[size_t(keep)] - '0';
        bool restNonZero = false;
        for (long long i = keep + 1; i < len && !restNonZero; ++i)
            restNonZero = digits[size_t(i)] != '0';
        if (first > 5 || (first == 5 && (restNonZero || (m & 1))))
            ++m;
    }
    return m;
}

QString mantissaDigits(u128 m)
{
    // A u128 has at most 39 digits, and the do loop writes "0" for zero.
    char buf[48];
    int i = 47;
    buf[i] = 0;
    do {
        buf[--i] = char('0' + int(m % 10));
        m /= 10;
    } while (m != 0);
    return QString::fromLatin1(buf + i);
}
}  // namespace

std::optional<Decimal> Decimal::parse(QStringView text, bool* overflow)
{
    if (overflow)
        *overflow = false;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool neg = false;
    if (i < n && (p[i] == u'+' || p[i] == u'-')) {
        neg = p[i] == u'-';
        ++i;
    }
    std::string digits;   // significant digits, leading zeros dropped
    long long fracDigits = 0;
    bool anyDigit = false, dot = false;
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            // Zeros skipped here still count as decimals: "0.050" leaves the digits "50" with
            // fracDigits 3.
            if (!(digits.empty() && c == u'0'))
                digits.push_back(char(c));
            if (dot)
                ++fracDigits;
        } else if (c == u'.' && !dot) {
            dot = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    long long exp = 0;
    if (i < n && (p[i] == u'e' || p[i] == u'E')) {
        ++i;
        bool eneg = false;
        if (i < n && (p[i] == u'+' || p[i] == u'-')) {
            eneg = p[i] == u'-';
            ++i;
        }
        bool anyE = false;
        for (; i < n && p[i] >= u'0' && p[i] <= u'9'; ++i) {
            anyE = true;
            // The exponent stops growing at ten digits, so a long one cannot overflow, while its
            // digits are still consumed.
            if (exp < 1000000000LL)
                exp = exp * 10 + (p[i].unicode() - u'0');
        }
        if (!anyE)
            return std::nullopt;
        if (eneg)
            exp = -exp;
    }
    if (i != n)
        return std::nullopt;

    Decimal d;
    d.neg_ = neg;
    // Zero leaves before the range test, so "0e999" is no overflow.
    if (digits.empty())
        return d;
    const long long e = exp - fracDigits;          // value = digits x 10^e
    const long long len = (long long)digits.size();
    // len + e is the count of digits before the point, and 30 of them exceed the mantissa. The
    // test also limits the zeros appended below to 28.
    if (len + e > 29) {
        if (overflow)
            *overflow = true;
        return std::nullopt;
    }
    long long scale = -e;
    if (scale < 0) {
        digits.append(size_t(-scale), '0');
        scale = 0;
    }
    // One cut serves both limits, 28 decimals and 29 digits. With at most 29 digits before the
    // point, drop cannot exceed scale.
    long long drop = scale > 28 ? scale - 28 : 0;
    if ((long long)digits.size() - drop > 29)
        drop = (long long)digits.size() - 29;
    u128 m = keepDigits(digits, drop);
    scale -= drop;
    // A mantissa of 29 digits may still be too large and then gives up a decimal:
    // 8.0000000000000000000000000001 ends as 8 x 10^27 with scale 27. At scale 0 there is none to
    // give.
    while (m > kMaxMantissa) {
        if (scale == 0) {
            if (overflow)
                *overflow = true;
            return std::nullopt;
        }
        m = divRoundEven(m, 1);
        --scale;
    }
    d.mant_ = m;
    d.scale_ = std::uint8_t(scale);
    return d;
}

Decimal Decimal::fromLongLong(long long v)
{
    Decimal d;
    d.neg_ = v < 0;
    // Negating the lowest long long would overflow, so 1 is added before the negation and again
    // after it.
    d.mant_ = v < 0 ? u128(-(v + 1)) + 1 : u128(v);
    return d;
}

QString Decimal::toText() const
{
    QString s = mantissaDigits(mant_);
    if (scale_ > 0) {
        // Mantissa 5 with scale 3 is padded to "0005", and the point then makes it "0.005".
        if (s.size() <= scale_)
            s.prepend(QString(scale_ - s.size() + 1, u'0'));
        s.insert(s.size() - scale_, u'.');
        qsizetype end = s.size();
        while (s[end - 1] == u'0')
            --end;
        if (s[end - 1] == u'.')
            --end;
        s.truncate(end);
    }
    if (isNegative())
        s.prepend(u'-');
    return s;
}

double Decimal::toDouble() const
{
    return toText().toDouble();
}

Decimal Decimal::rounded(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    // The scale is never raised, so a result may have fewer decimals than asked for.
    if (scale_ <= decimals)
        return *this;
    Decimal d = *this;
    d.mant_ = divRoundEven(mant_, scale_ - decimals);
    d.scale_ = std::uint8_t(decimals);
    return d;
}

long long Decimal::toLongLong() const
{
    const u128 m = rounded(0).mant_;
    const u128 lim = u128(9223372036854775807LL);
    // Values out of range are held at the nearest limit.
    if (isNegative())
        return m > lim ? (-9223372036854775807LL - 1) : -(long long)m;
    return m > lim ? 9223372036854775807LL : (long long)m;
}

long long Decimal::toTenThousandths() const
{
    const Decimal r = rounded(4);
    // 1.5 has mantissa 15 and scale 1 and gives 15 x 10^3 = 15000. The product stays below 2^110.
    u128 m = r.mant_ * pow10(4 - r.scale_);
    const u128 lim = u128(9223372036854775807LL);
    if (m > lim)
        m = lim;
    return isNegative() ? -(long long)m : (long long)m;
}

bool Decimal::operator==(const Decimal& o) const
{
    // The text has no trailing zeros, so 1.50 equals 1.5.
    return toText() == o.toText();
}

}  // namespace JSON
