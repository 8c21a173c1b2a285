// The built-in functions of cFormulas: the values that FunctionVal computes
// and the binary conversions.

#include <QRandomGenerator>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/vbconv.h"
#include "sheet/formulas/cformulas.h"
#include "sheet/formulas/textos.h"

using namespace formulas;

namespace {

// Reported through error() when an argument can't be read as a number, so it lands in mError and
// ends the evaluation.
const QString& mensajeArgumento()
{
    static const QString m =
        QStringLiteral("Error: hay que usarla con @ o alguna variable no está definida");
    return m;
}

// Leaves as an exception and not through error(), so mError stays empty when it is thrown.
[[noreturn]] void fueraDeDominio()
{
    throw std::domain_error("Llamada a procedimiento o argumento no válidos");
}

// The leading digits of `texto` in base 16 or 8 ("FF" is 255); no digit
// gives 0.
QString deBase(const QString& texto, int base)
{
    uint64_t v = 0;
    for (QChar c : texto.trimmed()) {
        const int cifra = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        // A digit too large for the base ends the number as a letter would: "19" in base 8 gives
        // 1.
        if (cifra < 0 || cifra >= base)
            break;
        // Tested before multiplying, because unsigned arithmetic would wrap silently. Sixteen F's
        // in base 16 still fit; a seventeenth throws.
        if (v > (UINT64_MAX - uint64_t(cifra)) / uint64_t(base))
            throw std::overflow_error("Desbordamiento");
        v = v * uint64_t(base) + uint64_t(cifra);
    }
    return QString::number(v);
}

// The digits of x rounded to a whole number (halves to the even number),
// upper case; a negative number as its 32-bit two's complement.
QString aBase(double x, int base)
{
    // The signed 32-bit step gives negatives their form: -1 becomes 4294967295 as unsigned, so
    // FFFFFFFF in base 16.
    const int32_t v = Vb::CLng(x);
    return QString::number(uint32_t(v), base).toUpper();
}

}  // namespace

// Records the message and hands it back, so a caller can fail in one return. ParseFormula's loop
// stops once mError is filled.
QString cFormulas::error(const QString& mensaje)
{
    mError = mensaje;
    return mensaje;
}

QString cFormulas::aleatorio() const
{
    // Single precision, from 0 up to (not including) 1.
    float f = float(QRandomGenerator::global()->generateDouble());
    // Narrowing to float can round a double such as 0.99999999 up to 1. The float just below 1
    // still prints as 0.9999999 with seven digits.
    if (f >= 1.0f)
        f = std::nextafter(1.0f, 0.0f);
    QString s = QString::number(double(f), 'g', 7);
    s.replace(u'e', u'E');
    s.replace(u'.', decimalRegional());
    return s;
}

// Evaluates one built-in function per call, and only in a text marked with @; other text comes
// back trimmed. The result may still hold operators, as "Int(7/2)+1" leaves "(3)+1", which
// ParseFormula expands and calculates afterwards.
QString cFormulas::FunctionVal(const QString& texto)
{
    Llamada llamada(*this);
    QString t = texto.trimmed();
    mResultadoFuncion = false;
    const qsizetype arroba = t.indexOf(u'@');
    if (arroba < 0)
        return t;
    t.remove(arroba, 1);
    // The random number goes in first, so that it can be part of the argument evaluated below, as
    // in "Int(Rnd*6)".
    const qsizetype rnd = t.indexOf(QStringLiteral("Rnd"), 0, Qt::CaseInsensitive);
    if (rnd >= 0)
        t.replace(rnd, 3, u'(' + aleatorio() + u')');

    QString entrada;
    if (const int p = MultInStr(t, familiaInt(), entrada)) {
        // p counts from 1 and the entry ends in its parenthesis, so the rest starts at "(" as
        // ExtraerParentesis requires. For "Int(7/2)+1", p is 1 and the index 3; after the
        // extraction "+1" remains.
        QString resto = t.mid(p - 1 + entrada.size() - 1);
        const QString argumento = Calcular(ExtraerParentesis(resto));
        mResultadoFuncion = true;
        bool ok = false;
        const QString valor = valorIncorporado(entrada.chopped(1), argumento, &ok);
        if (!ok)
            return error(mensajeArgumento());
        // The parentheses keep a negative result a single operand for whatever follows, as in
        // "(-3)^2".
        return u'(' + valor + u')' + resto;
    }
    if (const int p = MultInStr(t, QStringLiteral("Max( Min( Bin( "), entrada)) {
        QString resto = t.mid(p - 1 + entrada.size() - 1);
        const QString argumentos = ExtraerParentesis(resto);
        // Without a second argument there is nothing to compare; the text goes back unevaluated
        // for ParseFormula to work out.
        if (!argumentos.contains(u','))
            return argumentos;
        const QString valor = maximoMinimoBinario(entrada.chopped(1), argumentos);
        return mError.isEmpty() ? valor + resto : mError;
    }
    return t;
}

// Max, Min and Bin of the two arguments split at the first comma.
QString cFormulas::maximoMinimoBinario(const QString& nombre, const QString& argumentos)
{
    const qsizetype coma = argumentos.indexOf(u',');
    const QString a = ParseFormula(argumentos.left(coma));
    // After a failure ParseFormula returns the message as its text, which must not reach Calcular
    // as a formula.
    if (!mError.isEmpty())
        return mError;
    const QString primero = Calcular(a);
    const QString b = ParseFormula(argumentos.mid(coma + 1));
    if (!mError.isEmpty())
        return mError;
    const QString segundo = Calcular(b);

    double x = 0, y = 0;
    const bool hayX = leeValor(primero, &x);
    if (nombre.compare(QStringLiteral("Bin"), Qt::CaseInsensitive) == 0) {
        int numero = 0, cifras = 16;
        // An overflow in these conversions becomes the argument message in mError instead of
        // leaving as an exception.
        try {
            if (!hayX)
                return error(mensajeArgumento());
            numero = Vb::CLng(x);
            // An empty second argument keeps the 16 digits, so 5 gives 0000000000000101.
            if (!segundo.isEmpty()) {
                if (!leeValor(segundo, &y))
                    return error(mensajeArgumento());
                cifras = Vb::CLng(y);
            }
        } catch (const std::overflow_error&) {
            return error(mensajeArgumento());
        }
        mResultadoFuncion = true;
        const QString binario = Dec2Bin(numero, cifras);
        // Dec2Bin signals failure only by its text, so the prefix is what turns it into an error
        // that stops the evaluation.
        return binario.startsWith(QStringLiteral("Error: ")) ? error(binario) : binario;
    }
    // The numbers serve for the comparison alone; the text returned is the one Calcular produced.
    if (!hayX || !leeValor(segundo, &y))
        return error(mensajeArgumento());
    // The second one on a tie.
    if (nombre.compare(QStringLiteral("Max"), Qt::CaseInsensitive) == 0)
        return x > y ? primero : segundo;
    return x < y ? primero : segundo;
}

// The conversions from binary, hexadecimal and octal come first because they take the argument as
// text: "FF" is no decimal number. The others need a readable number, and *ok turns false only
// when that fails; domain and range failures throw.
QString cFormulas::valorIncorporado(const QString& nombre, const QString& argumento, bool* ok) const
{
    *ok = true;
    const QString n = nombre.toLower();
    if (n == u"bin2dec")
        return QString::number(Bin2Dec(argumento));
    if (n == u"hex2dec")
        return deBase(argumento, 16);
    if (n == u"oct2dec")
        return deBase(argumento, 8);
    double x = 0;
    if (!leeValor(argumento, &x)) {
        *ok = false;
        return {};
    }
    if (n == u"hex" || n == u"dec2hex")
        return aBase(x, 16);
    if (n == u"oct" || n == u"dec2oct")
        return aBase(x, 8);
    double v = 0;
    if (n == u"int") {
        // Int goes down and Fix toward zero: -2.5 gives -3 here and -2 there.
        v = std::floor(x);
    } else if (n == u"fix") {
        v = std::trunc(x);
    } else if (n == u"abs") {
        v = std::fabs(x);
    } else if (n == u"sgn") {
        v = x > 0 ? 1 : (x < 0 ? -1 : 0);
    } else if (n == u"sqr") {
        if (x < 0)
            fueraDeDominio();
        v = std::sqrt(x);
    } else if (n == u"cos") {
        v = std::cos(x);
    } else if (n == u"sin") {
        v = std::sin(x);
    } else if (n == u"tan") {
        v = std::tan(x);
    } else if (n == u"atn") {
        v = std::atan(x);
    } else if (n == u"exp") {
        v = std::exp(x);
    } else if (n == u"log" || n == u"ln" || n == u"log10") {
        if (x <= 0)
            fueraDeDominio();
        // Both log and ln are the natural logarithm.
        v = n == u"log10" ? std::log(x) / std::log(10.0) : std::log(x);
    } else if (n == u"round") {
        v = Vb::BankersRound(x, 0);
    }
    // Catches results too large for a double, such as the infinity from exp(1000).
    if (!std::isfinite(v))
        throw std::overflow_error("Desbordamiento");
    return textoDoble(v);
}

// Writes exactly `cifras` bits, highest first: 5 in four digits is 0101. Higher bits are dropped
// (9 in three digits is 001), and a width of zero or less gives the empty text.
QString cFormulas::Dec2Bin(int numero, int cifras) const
{
    QString r;
    for (int e = cifras - 1; e >= 0; --e) {
        // The highest bit is tried first, so a width above 31 fails before a digit is written; 32
        // digits report 2^31.
        if (e >= 31)
            return QStringLiteral("Error: Desbordamiento, al convertir 2^") + QString::number(e);
        r += ((numero >> e) & 1) ? u'1' : u'0';
    }
    return r;
}

// Reads from the right, with `posicion` as the power of two: "1 0 1" is 4 + 1 = 5.
long long cFormulas::Bin2Dec(const QString& texto) const
{
    long long v = 0;
    int posicion = 0;
    for (qsizetype i = texto.size(); i-- > 0;) {
        const QChar c = texto[i];
        if (c == u' ')
            continue;   // a blank takes no place
        if (c == u'1') {
            // Only a 1 can overflow, so leading zeros may run to any length. Ones in all 63 places
            // add up to 2^63 - 1, the largest long long.
            if (posicion >= 63)
                throw std::overflow_error("Desbordamiento");
            v += 1LL << posicion;
        }
        ++posicion;   // any other character is a 0
    }
    return v;
}
