/*
 * Does signed decimal arithmetic on a 96-bit whole mantissa, a scale that says how many of its
 * digits are decimals, and a sign. Operators bring the mantissas into 256-bit integers, where sums
 * and products are exact, and hand the result to ajusta, which rounds it back into range; division
 * builds its quotient digit by digit instead. Text enters through parse and leaves through
 * toString, both told which separator to use. Results too large for the mantissa end in desborde,
 * and the code after those calls counts on it not returning.
 */
#include "sheet/formulas/decimal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

using formulas::desborde;
using u128 = unsigned __int128;
using u64 = uint64_t;

namespace {

constexpr int kEscalaMaxima = 28;
// This limit has 29 digits but starts with 7, so some 29-digit numbers fit and others do not; a
// digit count alone cannot decide.
constexpr u128 kMantisaMaxima = (u128(1) << 96) - 1;

// Unsigned 256-bit integer, little endian: room for the product of two
// mantissas, each scaled by up to 28 powers of ten.
struct U256 {
    std::array<u64, 4> w{};

    static U256 of(u128 v)
    {
        U256 r;
        r.w[0] = u64(v);
        r.w[1] = u64(v >> 64);
        return r;
    }
    bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool fits96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    u128 low128() const { return (u128(w[1]) << 64) | w[0]; }
    bool bit(int i) const { return (w[size_t(i / 64)] >> (i % 64)) & 1; }
    int bitLength() const
    {
        // The zero test must come first, since __builtin_clzll is undefined for 0.
        for (int i = 3; i >= 0; --i)
            if (w[size_t(i)] != 0)
                return i * 64 + 64 - __builtin_clzll(w[size_t(i)]);
        return 0;
    }
};

int compare(const U256& a, const U256& b)
{
    for (int i = 3; i >= 0; --i)
        if (a.w[size_t(i)] != b.w[size_t(i)])
            return a.w[size_t(i)] < b.w[size_t(i)] ? -1 : 1;
    return 0;
}

// A carry out of the top limb is dropped. Callers stay far below it: a 96-bit mantissa times 10^28
// takes less than 190 bits.
U256 add(const U256& a, const U256& b)
{
    U256 r;
    u128 carry = 0;
    for (size_t i = 0; i < 4; ++i) {
        const u128 s = u128(a.w[i]) + b.w[i] + carry;
        r.w[i] = u64(s);
        carry = s >> 64;
    }
    return r;
}

// a - b with a >= b.
U256 sub(const U256& a, const U256& b)
{
    U256 r;
    u64 borrow = 0;
    for (size_t i = 0; i < 4; ++i) {
        const u64 x = a.w[i];
        // With b.w[i] all ones and a borrow pending, y wraps to 0; the test y < borrow catches
        // that case and passes the borrow on.
        const u64 y = b.w[i] + borrow;
        borrow = (y < borrow || x < y) ? 1 : 0;
        r.w[i] = x - y;
    }
    return r;
}

U256 shl1(const U256& a)
{
    U256 r;
    for (size_t i = 4; i-- > 0;)
        r.w[i] = (a.w[i] << 1) | (i > 0 ? a.w[i - 1] >> 63 : 0);
    return r;
}

U256 mulSmall(const U256& a, u64 m)
{
    U256 r;
    u128 carry = 0;
    for (size_t i = 0; i < 4; ++i) {
        const u128 p = u128(a.w[i]) * m + carry;
        r.w[i] = u64(p);
        carry = p >> 64;
    }
    return r;
}

U256 mul(u128 a, u128 b)
{
    const u64 a0 = u64(a), a1 = u64(a >> 64), b0 = u64(b), b1 = u64(b >> 64);
    auto shifted = [](u128 v, size_t limbs) {
        U256 r;
        r.w[limbs] = u64(v);
        if (limbs + 1 < 4)
            r.w[limbs + 1] = u64(v >> 64);
        return r;
    };
    U256 r = U256::of(u128(a0) * b0);
    r = add(r, shifted(u128(a0) * b1, 1));
    r = add(r, shifted(u128(a1) * b0, 1));
    r = add(r, shifted(u128(a1) * b1, 2));
    return r;
}

// Binary long division, highest bit first. r stays below d between steps, so after doubling one
// subtraction is enough: 13 / 4 ends with q = 3 and r = 1. d must not be zero, and q and r must be
// separate objects from n and d because they are cleared first.
void divmod(const U256& n, const U256& d, U256& q, U256& r)
{
    q = U256();
    r = U256();
    for (int i = n.bitLength() - 1; i >= 0; --i) {
        r = shl1(r);
        if (n.bit(i))
            r.w[0] |= 1;
        if (compare(r, d) >= 0) {
            r = sub(r, d);
            q.w[size_t(i / 64)] |= u64(1) << (i % 64);
        }
    }
}

// Holds up to k = 38 in 128 bits; the callers here pass at most 28. Scales beyond that need the
// 256-bit pow10.
u128 pow10_128(int k)
{
    u128 r = 1;
    while (k-- > 0)
        r *= 10;
    return r;
}

U256 pow10(int k)
{
    U256 r = U256::of(1);
    while (k-- > 0)
        r = mulSmall(r, 10);
    return r;
}

QString digitos(u128 v)
{
    if (v == 0)
        return QStringLiteral("0");
    char buf[48];
    int i = int(sizeof buf);
    while (v != 0) {
        buf[--i] = char('0' + int(v % 10));
        v /= 10;
    }
    return QString::fromLatin1(buf + i, int(sizeof buf) - i);
}

// Has no overflow check: parse passes at most 29 digits, which fit easily in 128 bits.
u128 leeCifras(const QString& cifras)
{
    u128 v = 0;
    for (QChar c : cifras)
        v = v * 10 + u128(c.unicode() - '0');
    return v;
}

bool esCifraDecimal(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

}  // namespace

namespace formulas {

// Builds values from wide intermediate results.
struct DecimalAmplio {
    static Decimal crea(u128 mantisa, int escala, bool negativo)
    {
        // Zero is stored with scale 0 and no sign, so "-0" cannot arise here. The mantissa's range
        // is not checked; callers must have done it.
        Decimal d;
        d.mantisa_ = mantisa;
        d.escala_ = mantisa == 0 ? 0 : escala;
        d.negativo_ = negativo && mantisa != 0;
        return d;
    }

    // Drops the fewest trailing digits (rounding half to even) that bring
    // the scale to `escalaMaxima` at most and the mantissa into 96 bits.
    static Decimal ajusta(const U256& magnitud, int escala, bool negativo,
                          int escalaMaxima = kEscalaMaxima)
    {
        if (magnitud.isZero())
            return Decimal();
        // Each pass divides the original magnitude again, so a result is rounded once, not once
        // per digit dropped. The fit is tested after rounding, because rounding up can itself pass
        // 96 bits and cost one more digit.
        for (int k = std::max(0, escala - escalaMaxima);; ++k) {
            // Beyond this point whole digits would be lost, not decimals, so the value is out of
            // range.
            if (k > escala)
                desborde();
            U256 q = magnitud;
            if (k > 0) {
                const U256 potencia = pow10(k);
                U256 r;
                divmod(magnitud, potencia, q, r);
                // Compares twice the remainder with the divisor to find the half exactly: 25 at
                // scale 1 cut to scale 0 gives 2, and 35 gives 4.
                const int c = compare(shl1(r), potencia);
                if (c > 0 || (c == 0 && (q.w[0] & 1)))
                    q = add(q, U256::of(1));
            }
            if (q.fits96())
                return crea(q.low128(), escala - k, negativo);
        }
    }

    static U256 escalada(const Decimal& d, int escala)
    {
        // Needs escala to be at least d's own scale; a smaller one would leave the mantissa
        // unscaled.
        return mul(d.mantisa_, pow10_128(escala - d.escala_));
    }
};

Decimal Decimal::fromInt(long long valor)
{
    const bool negativo = valor < 0;
    // Adding 1 before negating avoids overflow for the smallest long long, whose opposite does not
    // exist in that type.
    const u128 m = negativo ? u128(-(valor + 1)) + 1 : u128(valor);
    return DecimalAmplio::crea(m, 0, negativo);
}

// The whole text must be a number, apart from outer blanks; otherwise the result is zero and ok is
// false. ok speaks of the syntax only: a well-formed number that is too large still goes to
// desborde.
Decimal Decimal::parse(const QString& texto, QChar separador, bool* ok)
{
    if (ok)
        *ok = false;
    const QString t = texto.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negativo = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        negativo = t[i] == u'-';
        ++i;
    }
    QString cifras;   // significant digits, without leading zeros
    long long decimales = 0;
    bool hayCifra = false, haySeparador = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (esCifraDecimal(c)) {
            hayCifra = true;
            // Zeros that cifras skips count here too: "0,05" with separator "," leaves the digits
            // "5" and 2 decimals.
            if (haySeparador)
                ++decimales;
            if (!cifras.isEmpty() || c != u'0')
                cifras += c;
        } else if (c == separador && !haySeparador) {
            haySeparador = true;
        } else {
            break;
        }
    }
    if (!hayCifra)
        return Decimal();
    long long exponente = 0;
    if (i < n && (t[i] == u'E' || t[i] == u'e')) {
        ++i;
        bool exponenteNegativo = false;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            exponenteNegativo = t[i] == u'-';
            ++i;
        }
        bool hayExponente = false;
        for (; i < n && esCifraDecimal(t[i]); ++i) {
            hayExponente = true;
            // Stops accumulating at a million so that a long exponent cannot overflow; its
            // remaining digits are still consumed.
            if (exponente < 1000000)
                exponente = exponente * 10 + (t[i].unicode() - '0');
        }
        if (!hayExponente)
            return Decimal();
        if (exponenteNegativo)
            exponente = -exponente;
    }
    if (i != n)
        return Decimal();
    if (ok)
        *ok = true;
    if (cifras.isEmpty())
        return Decimal();

    // The value is cifras * 10^potencia: "12.5E3" with separator "." has digits 125 and potencia 3
    // - 1 = 2, giving 12500.
    const long long potencia = exponente - decimales;
    if (potencia >= 0) {
        // This also keeps potencia within 28 for pow10_128; the 96-bit test below settles the
        // 29-digit cases.
        if (cifras.size() + potencia > 29)
            desborde();
        const U256 m = mul(leeCifras(cifras), pow10_128(int(potencia)));
        if (!m.fits96())
            desborde();
        return DecimalAmplio::crea(m.low128(), 0, negativo);
    }
    long long escala = -potencia;
    // Drops whichever is more: the decimals past the 28th or the digits past the 29th. "6E-29"
    // drops its only digit and rounds up to 1E-28.
    const long long quitar =
        std::max({0LL, escala - kEscalaMaxima, static_cast<long long>(cifras.size()) - 29});
    if (quitar > cifras.size())
        return Decimal();   // below half of the smallest unit
    const qsizetype quedan = cifras.size() - qsizetype(quitar);
    u128 m = leeCifras(cifras.left(quedan));
    if (quitar > 0) {
        const QChar primera = cifras[quedan];
        bool restoNoNulo = false;
        for (qsizetype k = quedan + 1; k < cifras.size(); ++k)
            restoNoNulo = restoNoNulo || cifras[k] != u'0';
        if (primera > u'5' || (primera == u'5' && (restoNoNulo || (m & 1))))
            ++m;
    }
    // If whole digits were dropped, the scale is now negative and ajusta goes to desborde at its
    // first pass.
    escala -= quitar;
    return DecimalAmplio::ajusta(U256::of(m), int(escala), negativo);
}

QString Decimal::toString(QChar separador) const
{
    QString s = digitos(mantisa_);
    if (escala_ > 0) {
        // Pads so that a digit remains before the separator: mantissa 5 with scale 2 becomes
        // "005", then "0" and "05".
        if (s.size() <= escala_)
            s = QString(escala_ + 1 - s.size(), u'0') + s;
        QString fraccion = s.right(escala_);
        s.chop(escala_);
        // Results keep trailing zeros in their mantissa; they are removed only in the text, so
        // 151250 with scale 2 reads 1512.5.
        while (fraccion.endsWith(u'0'))
            fraccion.chop(1);
        if (!fraccion.isEmpty())
            s += separador + fraccion;
    }
    if (isNegative())
        s.prepend(u'-');
    return s;
}

double Decimal::toDouble() const { return toString(u'.').toDouble(); }

Decimal Decimal::operator-() const
{
    return DecimalAmplio::crea(mantisa_, escala_, !negativo_);
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    // Both mantissas go to the larger scale, which loses nothing: 1.5 + (-0.25) becomes 150 - 25
    // at scale 2, or 1.25.
    const int escala = std::max(a.escala_, b.escala_);
    const U256 ma = DecimalAmplio::escalada(a, escala);
    const U256 mb = DecimalAmplio::escalada(b, escala);
    if (a.negativo_ == b.negativo_)
        return DecimalAmplio::ajusta(add(ma, mb), escala, a.negativo_);
    const int c = compare(ma, mb);
    if (c == 0)
        return Decimal();
    // sub needs the larger magnitude first, and the result takes that operand's sign.
    return c > 0 ? DecimalAmplio::ajusta(sub(ma, mb), escala, a.negativo_)
                 : DecimalAmplio::ajusta(sub(mb, ma), escala, b.negativo_);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b)
{
    return DecimalAmplio::ajusta(mul(a.mantisa_, b.mantisa_), a.escala_ + b.escala_,
                                 a.negativo_ != b.negativo_);
}

Decimal operator/(const Decimal& a, const Decimal& b)
{
    // combina tests for zero before dividing, so a formula yields 0 there instead of this
    // exception.
    if (b.isZero())
        throw std::domain_error("División por cero");
    if (a.isZero())
        return Decimal();
    const bool negativo = a.negativo_ != b.negativo_;
    // a/b = (ma * 10^sb) / (mb * 10^sa): the whole part first, then one
    // decimal at a time while the mantissa and the scale have room.
    const U256 divisor = mul(b.mantisa_, pow10_128(a.escala_));
    U256 q, resto;
    divmod(mul(a.mantisa_, pow10_128(b.escala_)), divisor, q, resto);
    if (!q.fits96())
        desborde();
    u128 cociente = q.low128();
    int escala = 0;
    while (!resto.isZero() && escala < kEscalaMaxima) {
        U256 r10 = mulSmall(resto, 10);
        u64 cifra = 0;
        // resto is below divisor, so at most nine subtractions find the digit.
        while (compare(r10, divisor) >= 0) {
            r10 = sub(r10, divisor);
            ++cifra;
        }
        const u128 siguiente = cociente * 10 + cifra;
        // Leaves before resto is updated, so the remainder still matches cociente for the rounding
        // below.
        if (siguiente > kMantisaMaxima)
            break;
        cociente = siguiente;
        resto = r10;
        ++escala;
    }
    if (!resto.isZero()) {
        const int c = compare(shl1(resto), divisor);
        // Goes through ajusta because adding 1 can push the quotient past 96 bits.
        if (c > 0 || (c == 0 && (cociente & 1)))
            return DecimalAmplio::ajusta(U256::of(cociente + 1), escala, negativo);
    }
    return DecimalAmplio::crea(cociente, escala, negativo);
}

Decimal Decimal::percent(const Decimal& a, const Decimal& b)
{
    // Adding 2 to the scale divides by 100 without a division: 980 and 15 give 14700 at scale 2,
    // which is 147.
    return DecimalAmplio::ajusta(mul(a.mantisa_, b.mantisa_), a.escala_ + b.escala_ + 2,
                                 a.negativo_ != b.negativo_);
}

Decimal Decimal::roundedToWhole() const
{
    return DecimalAmplio::ajusta(U256::of(mantisa_), escala_, negativo_, 0);
}

Decimal Decimal::wholeQuotient(const Decimal& a, const Decimal& b)
{
    // Operands are rounded half to even before dividing, and the quotient is cut toward zero: 7.5
    // and 2 give 8 / 2 = 4, while -7 and 2 give -3. A divisor of 0.5 rounds to 0 and throws.
    const Decimal x = a.roundedToWhole();
    const Decimal y = b.roundedToWhole();
    if (y.isZero())
        throw std::domain_error("División por cero");
    return DecimalAmplio::crea(x.mantisa_ / y.mantisa_, 0, x.negativo_ != y.negativo_);
}

}  // namespace formulas
