/*
 * Turns amounts, dates, hours and yes/no texts into the forms the program shows, and reads some of
 * them back. Amounts travel as whole ten-thousandths: FmtMoneda parses the text, FmtMonedaCur
 * builds a FormatoMoneda, and that object rounds, groups and aligns. DecimalesDeModo settles the
 * decimals and a per-thread cache supplies the separators; a change of default locale or of
 * gCantidadDecimales reaches the next formatter built, not one already made. The FmtNroAS400 part
 * works on the text itself to build fixed-width digits and voucher codes.
 */
#include "core/modglobal_fmt.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <optional>

#include "core/json.h"
#include "core/modglobal.h"
#include "platform/redondeomostrado.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ModGlobal {

namespace {

// Regional amount text to ten-thousandths; 0 for a text that is no number
// or out of range.
long long aDiezMilesimos(const QString& texto)
{
    try {
        return Utilidades::TextoACur(texto).raw();
    } catch (const std::exception&) {
        return 0;
    }
}

// A separator goes before a digit when the digits left are a multiple of three: "1234567" gets one
// at i = 1 and i = 4. The text must hold digits only, so the caller writes the sign first.
QString agrupa(const QString& enteros, const QString& sep)
{
    QString out;
    const qsizetype n = enteros.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += enteros[i];
    }
    return out;
}

// What the amount formatting reads from the regional settings, read once
// per locale: asking the locale for its currency text is far dearer than
// formatting one amount.  Held per thread (a worker may format too) and read
// again as soon as the default locale is another one.
struct Regional {
    QLocale loc;
    QString coma;
    QString miles;
    int decimalesMoneda = 0;
};

// Formats 1.5 as currency and counts the digits after the decimal point, so "1,50" gives 2. The
// count stops at the first non-digit, which keeps a trailing currency symbol out of it.
int leeDecimalesMoneda(const QLocale& loc)
{
    const QString s = loc.toCurrencyString(1.5);
    const qsizetype at = s.indexOf(loc.decimalPoint());
    if (at < 0)
        return 0;
    int n = 0;
    for (qsizetype i = at + loc.decimalPoint().size(); i < s.size() && s[i].isDigit(); ++i)
        ++n;
    return n;
}

// The reference points at this thread's cached copy, which is overwritten when the default locale
// changes; copy what must outlive that.
const Regional& regional()
{
    thread_local std::optional<Regional> r;
    const QLocale actual;
    if (!r || !(r->loc == actual))
        r = Regional{actual, actual.decimalPoint(), actual.groupSeparator(), leeDecimalesMoneda(actual)};
    return *r;
}

// The configured decimals, read again only when the setting's text changes.
int decimalesConfigurados()
{
    thread_local QString texto;
    thread_local int n = 0;
    thread_local bool leido = false;
    if (!leido || texto != gCantidadDecimales) {
        texto = gCantidadDecimales;
        n = int(std::nearbyint(Vb::Val(texto)));
        leido = true;
    }
    return n;
}

}  // namespace

// Mode -1 without a positive setting turns into 0 before the test for 0, so the two checks must
// stay in this order.
int DecimalesDeModo(int modo)
{
    if (modo == -1) {
        const int n = decimalesConfigurados();
        if (n > 0)
            return n;
        modo = 0;
    }
    if (modo == 0)
        return DecimalesMonedaRegional();
    if (modo == -2)
        return 0;
    return modo;
}

// Formats, reads the result back and compares: "298,375" with two decimals becomes "298,38",
// another amount, so the original text is returned.
QString ImporteSinCorte(const QString& texto, int modo)
{
    if (!Utilidades::EsNumerico(texto.trimmed()))
        return texto;
    const Currency valor = Utilidades::TextoACur(texto);
    const QString mostrado = FmtMoneda(Vb::CStr(valor), modo, 0);
    return Utilidades::TextoACur(mostrado) == valor ? mostrado : texto;
}

namespace {

// Writes the decimal digits of `v` backwards ending before `fin`, at least
// `minimo` of them (zeros first); the first one written.
char16_t* digitos(char16_t* fin, unsigned long long v, int minimo)
{
    // The do loop runs at least once, so 0 still gives "0"; 5 with a minimum of 2 gives "05". The
    // caller's buffer needs room before `fin` for 20 digits, the longest 64-bit value.
    char16_t* p = fin;
    do {
        *--p = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (fin - p < minimo)
        *--p = u'0';
    return p;
}

QString alineaDerecha(const QString& s, int ancho)
{
    // A text already wider than the column is returned whole, never cut.
    if (s.size() >= ancho)
        return s;
    return QString(ancho - s.size(), u' ') + s;
}

}  // namespace

int DecimalesMonedaRegional()
{
    return regional().decimalesMoneda;
}

FormatoMoneda::FormatoMoneda(int modo, int miles) : decimales_(DecimalesDeModo(modo)), miles_(miles != 0)
{
    const Regional& reg = regional();
    coma_ = reg.coma;
    separadorMiles_ = reg.miles;
}

// Splits the rounded magnitude into integer part and decimals, then writes the text. For -12345
// with two decimals, p is 100, the rounded value -12300 gives q = 123, and ent 1 with frac 23
// reads "-1,23".
QString FormatoMoneda::operator()(long long v, int ancho) const
{
    const int n = decimales_;
    const bool neg = v < 0;
    // Negating in unsigned arithmetic also covers the lowest long long, whose signed negation
    // would overflow.
    unsigned long long a = neg ? 0ULL - (unsigned long long)v : (unsigned long long)v;
    unsigned long long ent;
    unsigned long long frac = 0;   // n < 4: the n decimals; else the four read
    if (n < 4) {
        unsigned long long p = 1;
        for (int i = n; i < 4; ++i)
            p *= 10;
        // Half away from zero, as prices are stored and every amount shown.
        const long long redondo = Redondeo::Mostrado(Currency::fromRaw(v), n).raw();
        unsigned long long q = (redondo < 0 ? 0ULL - (unsigned long long)redondo : (unsigned long long)redondo) / p;
        unsigned long long pn = 1;
        for (int i = 0; i < n; ++i)
            pn *= 10;
        ent = q / pn;
        frac = q % pn;
        // The sign test below looks at the rounded magnitude: -0,004 with two decimals becomes 0
        // and shows "0,00", without a minus.
        a = q;
    } else {
        // Four decimals are all the amount holds; a mode above 4 gets its extra zeros when the
        // text is written.
        ent = a / 10000;
        frac = a % 10000;
    }
    const auto texto = [](const char16_t* p, const char16_t* fin) {
        return QString(reinterpret_cast<const QChar*>(p), fin - p);
    };
    QString s;
    if (miles_ || n > 4 || coma_.size() != 1) {
        // the general form
        char16_t b[24];
        // The buffer serves twice: the integer digits are copied into a QString before the
        // decimals overwrite them.
        char16_t* const fin = b + 24;
        if (neg && a != 0)
            s += u'-';
        const QString enteros = texto(digitos(fin, ent, 1), fin);
        s += miles_ ? agrupa(enteros, separadorMiles_) : enteros;
        if (n > 0) {
            s += coma_;
            s += texto(digitos(fin, frac, std::min(n, 4)), fin);
            if (n > 4)
                s += QString(n - 4, u'0');
        }
    } else {
        // one text made at once: sign, digits, separator, decimals
        char16_t b[32];
        // Filled from the end towards the front, so the order is decimals, separator, integer
        // digits, sign.
        char16_t* const fin = b + 32;
        char16_t* p = fin;
        if (n > 0) {
            p = digitos(p, frac, n);
            *--p = coma_.front().unicode();
        }
        p = digitos(p, ent, 1);
        if (neg && a != 0)
            *--p = u'-';
        s = texto(p, fin);
    }
    if (ancho > 0)
        s = alineaDerecha(s, std::min(ancho, 25));
    return s;
}

// `paso` is the smallest step the mode can show, 100 for two decimals. 100,5 (1005000) divides
// evenly and takes the normal form; 100,555 (1005550) leaves 50 and is written with four decimals,
// "100,5550", then trimmed to "100,555".
QString FormatoMoneda::completo(long long v) const
{
    long long paso = 1;
    for (int i = decimales_; i < 4; ++i)
        paso *= 10;
    if (v % paso == 0)
        return (*this)(v);
    // every decimal the amount has, none of the trailing zeros past the
    // mode's
    FormatoMoneda cuatro(*this);
    cuatro.decimales_ = 4;
    QString s = cuatro(v);
    // This cannot reach the separator, because a nonzero decimal beyond the mode's is what led
    // here.
    while (s.endsWith(u'0'))
        s.chop(1);
    return s;
}

QString FmtMonedaCur(long long v, int modo, int miles, int ancho)
{
    return FormatoMoneda(modo, miles)(v, ancho);
}

QString FmtMoneda(const QString& valor, int modo, int miles, int& ancho)
{
    // Returns before the width is looked at, so in these modes the text is not aligned and `ancho`
    // keeps its value.
    if (modo <= -3)
        return valor;
    if (ancho > 25)
        ancho = 25;
    return FmtMonedaCur(aDiezMilesimos(valor), modo, miles, ancho);
}

QString FmtMoneda(const QString& valor, int modo, int miles, int&& ancho)
{
    int a = ancho;
    return FmtMoneda(valor, modo, miles, a);
}

QString FmtMoneda(const QString& valor, int modo, int miles)
{
    int a = 0;
    return FmtMoneda(valor, modo, miles, a);
}

// A text found in neither list yields `porDefecto` itself, since each branch searches only the
// list that contradicts it. Empty becomes "0" and is therefore false either way.
bool TextoABool(QString& texto, bool porDefecto)
{
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    static const QStringList falsos{QStringLiteral("FALSE"), QStringLiteral("FALSO"),
                                    QStringLiteral("0"), QStringLiteral("NO"), QStringLiteral("N")};
    static const QStringList verdaderos{QStringLiteral("TRUE"), QStringLiteral("VERDADERO"),
                                        QStringLiteral("-1"), QStringLiteral("1"),
                                        QStringLiteral("SI"), QStringLiteral("S")};
    if (porDefecto)
        return !falsos.contains(texto, Qt::CaseInsensitive);
    return verdaderos.contains(texto, Qt::CaseInsensitive);
}

namespace {
// Hour and minute of a text that reads as a time or a date and time.
bool leeHora(const QString& texto, int& h, int& m)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    static const char* horas[] = {"H:mm", "H:m", "H:mm:ss", "h:mm AP", "h:mm:ss AP"};
    for (const char* f : horas) {
        const QTime tm = QTime::fromString(t, QString::fromLatin1(f));
        if (tm.isValid()) {
            h = tm.hour();
            m = tm.minute();
            return true;
        }
    }
    // A date without a time also counts as read, with hour and minute 0, so it gives 0 minutes and
    // stops the later attempts in TextoAHoras.
    static const char* fechas[] = {"d/M/yyyy", "d/M/yy", "yyyy-MM-dd", "d-M-yyyy"};
    for (const char* f : fechas) {
        const QString ff = QString::fromLatin1(f);
        for (const QString& conHora : {ff, ff + QStringLiteral(" H:mm"), ff + QStringLiteral(" H:mm:ss"),
                                       ff + QStringLiteral("THH:mm:ss")}) {
            const QDateTime dt = QDateTime::fromString(t, conHora);
            if (dt.isValid()) {
                h = dt.time().hour();
                m = dt.time().minute();
                return true;
            }
        }
    }
    return false;
}

// Neither part is limited to a clock range: "1:75" gives 60 + 75 = 135.
double leeHorasMinutos(const QString& t)
{
    const qsizetype at = t.indexOf(u':');
    if (at < 0)
        return Vb::Val(t) * 60;
    return Vb::Val(t.left(at)) * 60 + Vb::Val(t.mid(at + 1));
}
}  // namespace

// Tries a time of day first, so "1:30 PM" gives 810; then hours and minutes, for durations such as
// "25:10" that no clock shows; the separate fields count only when the text is blank. With
// `soloTexto` those fields are ignored even then.
double TextoAHoras(const QString& tiempo, const QString& horas, const QString& minutos,
                   bool soloTexto)
{
    if (soloTexto)
        return leeHorasMinutos(tiempo);
    int h = 0, m = 0;
    if (leeHora(tiempo, h, m))
        return h * 60 + m;
    if (!tiempo.trimmed().isEmpty())
        return leeHorasMinutos(tiempo);
    const double hv = Vb::Val(horas), mv = Vb::Val(minutos);
    // One positive field is enough and the other is added as it is: 2 hours and -15 minutes give
    // 105.
    if (hv > 0 || mv > 0)
        return hv * 60 + mv;
    return 0;
}

namespace {
// Takes the first character that is neither a letter nor a space, so "d/M/yy" gives "/".
QChar separadorEn(const QString& formato, QChar porDefecto)
{
    for (const QChar c : formato)
        if (!c.isLetter() && c != u' ')
            return c;
    return porDefecto;
}
QChar separadorFecha() { return separadorEn(QLocale().dateFormat(QLocale::ShortFormat), u'/'); }
QChar separadorHora() { return separadorEn(QLocale().timeFormat(QLocale::ShortFormat), u':'); }
}  // namespace

// Only the separator is regional; day, month, two-digit year is a fixed order, even where the
// locale puts the month first.
QString FormatoFecha()
{
    const QChar s = separadorFecha();
    return QStringLiteral("dd") + s + QStringLiteral("MM") + s + QStringLiteral("yy");
}

QString FormatoHora()
{
    return QStringLiteral("HH") + separadorHora() + QStringLiteral("mm");
}

QString FormatoFechaHora()
{
    return FormatoFecha() + u' ' + FormatoHora();
}

// 10/3 has a single integer digit, so no thousands separator can appear and be mistaken for the
// decimal one.
QString SeparadorDecimal()
{
    return QLocale().toString(10.0 / 3).contains(u',') ? QStringLiteral(",") : QStringLiteral(".");
}

// The last element is an open slot: each part fills it and a new empty one is added. An empty text
// thus gives one empty element, and "S," gives the same list as "S". With an empty separator the
// whole text is one part.
void DivideTexto(QString& texto, const QString& separador, QStringList& partes)
{
    partes = QStringList{QString()};
    while (!texto.isEmpty()) {
        const qsizetype at = separador.isEmpty() ? -1 : texto.indexOf(separador, 0, Qt::CaseInsensitive);
        const QString parte = at < 0 ? texto : texto.left(at);
        partes.last() = parte;
        texto.remove(0, at < 0 ? texto.size() : at + separador.size());
        partes.append(QString());
    }
}

bool TieneApostrofe(const QString& texto)
{
    return texto.contains(u'\'');
}

int IndiceEnArray(const QStringList& lista, const QString& texto, int inicio)
{
    for (int i = std::max(inicio, 0); i < lista.size(); ++i)
        if (lista[i].compare(texto, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ColumnaGrilla(const QStringList& titulosPrimeraFila, const QString& titulo)
{
    return IndiceEnArray(titulosPrimeraFila, titulo, 0);
}

}  // namespace ModGlobal

namespace FmtNroAS400 {

// Cuts the text at the separator instead of converting the whole number, so surplus decimals are
// dropped, not rounded: "1,999" with 2 decimals ends in "99". An integer part longer than
// `enteros` is kept whole.
QString FormateaNroFijo(const QString& numero, int enteros, int decimales)
{
    const QString sep = ModGlobal::SeparadorDecimal();
    const qsizetype at = numero.indexOf(sep);
    QString textoEntero, textoDecimal;
    if (at >= 0) {
        textoEntero = numero.left(at);
        textoDecimal = numero.mid(at + sep.size());
        const QString t = textoDecimal.trimmed();
        if (t.size() < decimales)
            textoDecimal += QString(decimales - t.size(), u'0');
        else
            textoDecimal = textoDecimal.left(decimales);
    } else {
        textoEntero = numero;
        if (decimales > 0)
            textoDecimal = QString(decimales, u'0');
    }
    // Rounded half away from zero, as the suite's Format did.
    const double v = Vb::Val(textoEntero);
    const long long e = std::llround(v);
    // The magnitude is padded alone, so a minus comes in addition to the `enteros` digits and
    // makes the result one character longer.
    QString digitos = QStringLiteral("%1").arg(e < 0 ? -e : e, std::max(enteros, 0), 10, QChar(u'0'));
    // A negative amount above -1 ("-0,5") keeps its sign.
    const bool decimalesNoCero = !QString(textoDecimal.trimmed()).remove(u'0').isEmpty();
    // The integer part of "-0,5" converts to 0 and loses its sign, so the sign is taken from the
    // text. The decimals are tested after the cut: "-0,001" with 2 decimals gets no minus.
    if (e < 0 || (e == 0 && textoEntero.trimmed().startsWith(u'-') && decimalesNoCero))
        digitos.prepend(u'-');
    return digitos + textoDecimal.trimmed();
}

// The code is base + 5 * fila: an ND with letter B gives 2 + 5 = 7, or 207 as a credit invoice.
// The 200 series depends on `facturaCredito` alone; type FCE without it is numbered like FC.
int ObtieneCodigoCpteFiscal(const QString& tc, const QString& letra, bool facturaCredito, int codigoAfip)
{
    if (codigoAfip > 0)
        return codigoAfip;
    const QString t = tc.trimmed().toUpper();
    const QString l = letra.trimmed().toUpper();
    const int fila = l == QLatin1String("A") ? 0 : l == QLatin1String("B") ? 1 : l == QLatin1String("C") ? 2 : -1;
    int base = 0;
    if (t == QLatin1String("FC") || t == QLatin1String("FCE"))
        base = 1;
    else if (t == QLatin1String("ND"))
        base = 2;
    else if (t == QLatin1String("NC"))
        base = 3;
    if (fila < 0 || base == 0)
        return 0;
    return facturaCredito ? 200 + base + 5 * fila : base + 5 * fila;
}

// A negative number also gives 99, while "0" is kept as 0.
int ObtieneTipoDocFiscal(const QString& documentoTipo)
{
    bool ok = false;
    const int n = documentoTipo.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : 99;
}

}  // namespace FmtNroAS400
