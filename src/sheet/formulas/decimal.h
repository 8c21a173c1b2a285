#pragma once
// The exact decimal number of the formula calculator: a 96-bit unsigned
// mantissa, a sign and a scale of 0 to 28 decimals (the value is the
// mantissa divided by 10 to the scale), as the suite's language's Decimal.
// Its range is +-79228162514264337593543950335; results that leave it throw
// std::overflow_error ("Desbordamiento"), never wrap.  Digits beyond what
// the type holds are rounded half to the even digit.

#include <QChar>
#include <QString>
#include <stdexcept>

namespace formulas {

class Decimal {
public:
    Decimal() = default;
    static Decimal fromInt(long long valor);

    // Reads blanks around, an optional sign, digits with at most one
    // decimal separator `separador` (at least one digit) and an optional
    // exponent: E, an optional sign and digits ("1,5E+20").  *ok is false
    // (and the value 0) for any other text.  A value out of range throws.
    static Decimal parse(const QString& texto, QChar separador, bool* ok = nullptr);

    // "-1234,5": no grouping, no trailing zeros, "0," for values below one.
    QString toString(QChar separador) const;
    double toDouble() const;

    bool isZero() const { return mantisa_ == 0; }
    bool isNegative() const { return negativo_ && mantisa_ != 0; }
    int scale() const { return escala_; }

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // The quotient with as many decimals as the type holds (10/3 has 28
    // threes).  The divisor must not be zero (std::domain_error).
    friend Decimal operator/(const Decimal& a, const Decimal& b);

    // a x b / 100, exact up to the type's precision.
    static Decimal percent(const Decimal& a, const Decimal& b);
    // Rounded to a whole number, halves to the even number.
    Decimal roundedToWhole() const;
    // Both operands rounded to whole numbers (halves to the even number),
    // the quotient truncated toward zero.  A divisor that rounds to zero
    // throws std::domain_error.
    static Decimal wholeQuotient(const Decimal& a, const Decimal& b);

private:
    unsigned __int128 mantisa_ = 0;   // below 2^96
    int escala_ = 0;                  // 0..28
    bool negativo_ = false;

    friend struct DecimalAmplio;
};

// The calculator's overflow: a value beyond the decimal type's range.
[[noreturn]] inline void desborde() { throw std::overflow_error("Desbordamiento"); }

}  // namespace formulas
