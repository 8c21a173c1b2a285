// The arithmetic core of cFormulas: Calcular, the reading of numbers and
// the text searches that the whole class uses.

#include <QLocale>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "sheet/formulas/cformulas.h"
#include "sheet/formulas/decimal.h"
#include "sheet/formulas/textos.h"

using namespace formulas;

namespace {

// Each of these operators binds as a level of its own, in this order.
constexpr QStringView kAgrupan = u"%^*/\\";
constexpr QStringView kOperadores = u"%^*/\\+-";
// Where a number or a name ends.
constexpr QStringView kDelimitadores = u"%^*/\\+-()";
// What a text without operators keeps.
constexpr QStringView kCaracteresNumero = u"0123456789,.ABCDEFabcdef";
// The run of a number: digits, both separators and blanks.
constexpr QStringView kTramoNumero = u"0123456789., ";

// Start of the operand left of the operator at `p`: the parenthesised group
// that ends just before it, or what follows the nearest delimiter.  A ")"
// without its "(" reaches back to the start of the text.
qsizetype inicioOperandoIzquierdo(const QString& texto, qsizetype p)
{
    if (p > 0 && texto[p - 1] == u')') {
        int nivel = 0;
        for (qsizetype q = p - 1; q >= 0; --q) {
            if (texto[q] == u')')
                ++nivel;
            else if (texto[q] == u'(' && --nivel == 0)
                return q;
        }
        return 0;
    }
    qsizetype q = p - 1;
    while (q >= 0 && !kDelimitadores.contains(texto[q]))
        --q;
    return q + 1;
}

// End (one past) of the operand right of the operator at `p`: the
// parenthesised group that begins just after it (to the end of the text
// when it is not closed), or an optional "-" and what runs up to the next
// delimiter.
qsizetype finOperandoDerecho(const QString& texto, qsizetype p)
{
    const qsizetype n = texto.size();
    qsizetype q = p + 1;
    if (q < n && texto[q] == u'(') {
        int nivel = 0;
        for (; q < n; ++q) {
            if (texto[q] == u'(')
                ++nivel;
            else if (texto[q] == u')' && --nivel == 0)
                return q + 1;
        }
        return n;
    }
    if (q < n && texto[q] == u'-')
        ++q;
    while (q < n && !kDelimitadores.contains(texto[q]))
        ++q;
    return q;
}

}  // namespace

namespace formulas {

bool numeroSimple(const QString& texto, QChar decimal, double* valor)
{
    QString c;
    c.reserve(texto.size());
    bool hayCifra = false, haySeparador = false;
    for (QChar ch : texto) {
        if (esCifra(ch)) {
            c += ch;
            hayCifra = true;
        } else if (ch == decimal && !haySeparador) {
            c += u'.';
            haySeparador = true;
        } else {
            return false;
        }
    }
    if (!hayCifra)
        return false;
    bool ok = false;
    *valor = c.toDouble(&ok);
    if (!ok || !std::isfinite(*valor))
        *valor = std::numeric_limits<double>::infinity();   // the digits are valid: too many
    return true;
}

}  // namespace formulas

cFormulas::Llamada::Llamada(cFormulas& f) : f_(f)
{
    if (f_.mNivel++ == 0) {
        f_.mUsos = 0;
        f_.mCorte = false;
        f_.mError.clear();
        f_.mDividioPorCero = false;
    }
}

QString cFormulas::decimalRegional() const
{
    return QLocale().toString(25.5, 'f', 1).contains(u'.') ? QStringLiteral(".") : QStringLiteral(",");
}

QString cFormulas::Calcular(const QString& formula)
{
    Llamada llamada(*this);
    QString texto = formula.trimmed();
    if (contieneAlguno(texto, kAgrupan))
        mResultadoFuncion = false;
    if (mResultadoFuncion) {
        // A built-in function's value passes as it is, without its "@" and
        // the parentheses around it.
        if (texto.startsWith(u'@'))
            texto = texto.mid(1).trimmed();
        while (texto.startsWith(u'(')) {
            texto.remove(0, 1);
            if (texto.endsWith(u')'))
                texto.chop(1);
            texto = texto.trimmed();
        }
        return texto;
    }
    if (contieneAlguno(texto, kAgrupan))
        agrupa(texto);
    resuelveParentesis(texto);
    if (!contieneAlguno(texto, kOperadores)) {
        // A plain number comes back as typed; other characters are dropped.
        if (texto.startsWith(u'"'))
            return texto;
        QString cifras;
        for (QChar c : texto)
            if (kCaracteresNumero.contains(c))
                cifras += c;
        return cifras;
    }
    return pasadaFinal(texto);
}

// Encloses every operation of %, ^, *, / and \ in parentheses, one operator
// after the other and each from its rightmost occurrence, so that
// 2+3*4-6/2 becomes 2+(3*4)-(6/2), 100/10*2 becomes 100/(10*2), 8/4/2
// becomes 8/(4/2) and 2^3*2 becomes (2^3)*2.  An operation that is the
// whole text is left as it is.
void cFormulas::agrupa(QString& texto) const
{
    for (QChar operador : kAgrupan) {
        qsizetype p = texto.lastIndexOf(operador);
        while (p >= 0) {
            const qsizetype inicio = inicioOperandoIzquierdo(texto, p);
            const qsizetype fin = finOperandoDerecho(texto, p);
            if (inicio == 0 && fin == texto.size()) {
                p = p > 0 ? texto.lastIndexOf(operador, p - 1) : -1;
                continue;
            }
            texto.insert(fin, u')');
            texto.insert(inicio, u'(');
            // The operator moved to p + 1; the next one is at p or before.
            p = texto.lastIndexOf(operador, p);
        }
    }
}

// Computes the groups innermost first and puts each value in place of its
// group.  A missing ")" is supplied at the end ("(2+3" is 5); a ")" with no
// "(" before it is dropped (")5(" is 5).
void cFormulas::resuelveParentesis(QString& texto)
{
    while (texto.contains(u'(')) {
        const qsizetype cierre = texto.indexOf(u')');
        if (cierre < 0) {
            texto += u')';
            continue;
        }
        const qsizetype apertura = texto.lastIndexOf(u'(', cierre);
        if (apertura < 0) {
            texto.remove(cierre, 1);
            continue;
        }
        const QString valor = Calcular(texto.mid(apertura + 1, cierre - apertura - 1));
        texto.replace(apertura, cierre - apertura + 1, valor);
    }
}

// Left to right: a running value, then operator and number after operator
// and number.  A character that is no operator adds ("3x+2" is 5), and so
// does the end of the text ("5+" is 5, "5*" is 0).
QString cFormulas::pasadaFinal(QString texto)
{
    QString acumulado;
    while (!texto.isEmpty()) {
        if (acumulado.isEmpty())
            LeerNumero(texto, acumulado);
        QChar operador;
        if (!texto.isEmpty()) {
            operador = texto[0];
            texto.remove(0, 1);
        }
        if (operador == u'"') {
            // Literal text, kept whole up to its closing mark; what follows
            // is computed on its own.
            const qsizetype cierre = texto.indexOf(u'"');
            if (cierre < 0)
                return QStringLiteral("\"") + texto;
            return QStringLiteral("\"") + texto.left(cierre + 1) + Calcular(texto.mid(cierre + 1));
        }
        QString numero;
        LeerNumero(texto, numero);
        acumulado = combina(acumulado, operador, numero);
    }
    return acumulado;
}

QString cFormulas::combina(const QString& acumulado, QChar operador, const QString& numero)
{
    const QChar decimal = decimalRegional().front();
    auto leer = [decimal](const QString& t) {
        return t.isEmpty() ? Decimal() : Decimal::parse(t, decimal);
    };
    const Decimal a = leer(acumulado);
    const Decimal b = leer(numero);
    Decimal r;
    switch (operador.unicode()) {
    case u'-':
        r = a - b;
        break;
    case u'*':
        r = a * b;
        break;
    case u'%':
        r = Decimal::percent(a, b);
        break;
    case u'/':
        if (b.isZero())
            mDividioPorCero = true;
        else
            r = a / b;
        break;
    case u'\\':
        if (b.roundedToWhole().isZero())
            mDividioPorCero = true;
        else
            r = Decimal::wholeQuotient(a, b);
        break;
    case u'^': {
        const double v = std::pow(a.toDouble(), b.toDouble());
        if (std::isnan(v))
            throw std::domain_error("Llamada a procedimiento o argumento no válidos");
        if (std::isinf(v))
            desborde();
        return textoDoble(v);
    }
    default:
        r = a + b;
        break;
    }
    return r.toString(decimal);
}

void cFormulas::LeerNumero(QString& texto, QString& numero) const
{
    numero.clear();
    qsizetype blancos = 0;
    while (blancos < texto.size() && texto[blancos] == u' ')
        ++blancos;
    texto.remove(0, blancos);
    if (texto.startsWith(u'"'))
        return;
    bool negativo = false;
    if (texto.startsWith(u'-')) {
        negativo = true;
        texto.remove(0, 1);
    }
    qsizetype largo = 0;
    while (largo < texto.size() && kTramoNumero.contains(texto[largo]))
        ++largo;
    const QString tramo = texto.left(largo);
    texto.remove(0, largo);   // the run takes the blanks after it
    if (tramo.trimmed().isEmpty())
        return;
    QString decimal, otro;
    double valor = 0;
    const QString normal = ConvDecimal(tramo, decimal, otro);
    const bool valido = numeroSimple(normal, decimal.front(), &valor);
    if (texto.startsWith(u'E', Qt::CaseInsensitive)) {
        // An exponent: the letter, a sign and two digits.
        const double n = Vb::Val(texto.mid(2, 2));
        const bool dividir = texto.mid(1, 1) == u"-";
        texto.remove(0, 4);
        valor = dividir ? valor / std::pow(10.0, n) : valor * std::pow(10.0, n);
    }
    if (!valido)
        return;   // "1,2,3": no number, counted as 0
    if (!std::isfinite(valor))
        desborde();
    numero = textoDoble(negativo ? -valor : valor);
}

QString cFormulas::ConvDecimal(const QString& numero, QString& separadorDecimal, QString& otroSeparador) const
{
    separadorDecimal = decimalRegional();
    otroSeparador = separadorDecimal == u"." ? QStringLiteral(",") : QStringLiteral(".");
    const QChar d = separadorDecimal.front();
    const QChar o = otroSeparador.front();
    QString t = numero.trimmed();
    if (t.startsWith(o))
        t[0] = d;   // ".5"
    const qsizetype cuenta = t.count(o);
    if (cuenta == 1) {
        // A thousands separator beside a decimal one ("1.234,5"), else the
        // decimal separator ("1.5").
        const qsizetype i = t.indexOf(o);
        t[i] = t.contains(d) ? QChar(u' ') : d;
    } else if (cuenta > 1) {
        // "1.234.567": the last one separates the decimals.
        const qsizetype ultimo = t.lastIndexOf(o);
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == o)
                t[i] = i == ultimo ? d : QChar(u' ');
    }
    t.remove(u' ');
    return t;
}

bool cFormulas::leeValor(const QString& texto, double* valor) const
{
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negativo = t.front() == u'-';
        t.remove(0, 1);
    }
    int exponente = 0;
    const qsizetype e = t.indexOf(u'E', 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exponente = t.mid(e + 1).toInt(&ok);
        if (!ok)
            return false;
        t.truncate(e);
    }
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!esCifra(c) && c != u'.' && c != u',')
            return false;
    QString decimal, otro;
    double v = 0;
    const QString normal = ConvDecimal(t, decimal, otro);
    if (!numeroSimple(normal, decimal.front(), &v))
        return false;
    v *= std::pow(10.0, exponente);
    if (!std::isfinite(v))
        return false;
    *valor = negativo ? -v : v;
    return true;
}

int cFormulas::MultInStr(const QString& texto, const QString& lista, QString& simbolo, int inicio) const
{
    inicio = std::max(inicio, 1);
    if (texto.size() < inicio)
        return 0;
    int mejor = 0;
    QString elegido;
    for (const QString& entrada : lista.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype p = texto.indexOf(entrada, inicio - 1, Qt::CaseInsensitive);
        if (p >= 0 && (mejor == 0 || p + 1 < mejor)) {
            mejor = int(p + 1);
            elegido = entrada;
            if (mejor == inicio)
                break;
        }
    }
    if (mejor > 0)
        simbolo = elegido;
    return mejor;
}

int cFormulas::RInStr(int inicio, const QString& texto, const QString& buscado) const
{
    if (inicio < 1 || texto.isEmpty() || buscado.isEmpty())
        return 0;
    const qsizetype desde = std::min<qsizetype>(inicio, texto.size()) - 1;
    return int(texto.lastIndexOf(buscado, desde, Qt::CaseInsensitive) + 1);
}

int cFormulas::RInStr(const QString& texto, const QString& buscado) const
{
    return RInStr(int(texto.size()), texto, buscado);
}

bool cFormulas::MultipleStr2InStr1(const QString& texto, const QString& caracteres) const
{
    QString vistos;
    for (QChar c : caracteres) {
        const QChar minuscula = c.toLower();
        if (!vistos.contains(minuscula) && texto.contains(c, Qt::CaseInsensitive)) {
            vistos += minuscula;
            if (vistos.size() >= 2)
                return true;
        }
    }
    return false;
}
