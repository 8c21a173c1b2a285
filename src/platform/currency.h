#pragma once
// Exact money amount: a signed 64-bit count of ten-thousandths (four
// decimals), as the suite's Currency type.  Every rounding goes half to the
// even digit, on the exact decimal value (never through a double).
//
// Range: -922337203685477.5808 .. 922337203685477.5807.  Arithmetic that
// leaves the range throws std::overflow_error; a division by zero throws
// std::domain_error.

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int v) : v_(int64_t(v) * Scale) {}   // NOLINT: implicit on purpose
    static Currency fromInt64(int64_t units);                // whole units, range-checked
    static constexpr Currency fromRaw(int64_t tenThousandths)
    {
        Currency c;
        c.v_ = tenThousandths;
        return c;
    }
    // Rounded half to even at four decimals (as CCur of a Double).  NaN,
    // infinities and values out of range throw std::overflow_error.
    static Currency fromDouble(double d);
    // C form: optional blanks, sign, digits, optional "." and digits,
    // optional exponent ("1234.5678", "-0.75", "1e3").  Decimals beyond the
    // fourth are rounded half to even on the exact text.  ok=false (value 0)
    // for any other text; out of range throws std::overflow_error.
    static Currency fromString(const QString& text, bool* ok = nullptr);
    // int/long/double/bool values, a C-form string or byte array (as
    // toString writes it).  Null/invalid/unreadable give 0 and ok=false.
    static Currency fromVariant(const QVariant& v, bool* ok = nullptr);

    constexpr int64_t raw() const { return v_; }
    double toDouble() const;
    // Whole part after rounding half to even (as CLng of a Currency).
    int64_t toInt64() const;

    // Plain C form: no grouping, no trailing zeros, "." as separator:
    // "1234.5", "3", "-0.75".
    QString toString() const;
    // C form with exactly `decimals` decimals (rounded half to even when
    // fewer than four).  decimals < 0 counts as 0.
    QString toFixed(int decimals) const;

    // Rounded half to even to `decimals` (0..4) on the exact value:
    // 2.345 -> 2.34, 2.355 -> 2.36.
    Currency round(int decimals) const;

    Currency operator-() const;
    Currency operator+(const Currency& o) const;
    Currency operator-(const Currency& o) const;
    Currency operator*(const Currency& o) const;
    Currency operator*(int o) const;
    Currency operator*(double o) const;
    Currency operator/(const Currency& o) const;
    Currency operator/(int o) const;
    Currency operator/(double o) const;
    Currency& operator+=(const Currency& o) { return *this = *this + o; }
    Currency& operator-=(const Currency& o) { return *this = *this - o; }
    Currency& operator*=(const Currency& o) { return *this = *this * o; }
    Currency& operator/=(const Currency& o) { return *this = *this / o; }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

    bool isZero() const { return v_ == 0; }
    int sign() const { return v_ > 0 ? 1 : (v_ < 0 ? -1 : 0); }

private:
    int64_t v_ = 0;
};

// Parses a plain decimal text (optional sign, digits, ".", digits, optional
// exponent) into ten-thousandths with half-to-even rounding.  Shared by
// Currency::fromString and the regional conversions.  Returns false for
// malformed text; sets *overflow for well-formed text out of range.
namespace CurrencyDetail {
bool parseDecimal(QStringView digits, int64_t* out, bool* overflow);
}
