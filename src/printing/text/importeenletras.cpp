/*
 * Writes amounts as Spanish words for printed vouchers. An amount text is cut at the regional
 * decimal separator; the whole part is read as a Currency, split into groups of three digits and
 * worded group by group from constant tables, while the decimals are only copied as digits into
 * the fraction. The Currency overload first makes that text, so both ways in share one path and
 * must agree on the separator.
 */
#include "printing/text/importeenletras.h"

#include <QLocale>
#include <QRegularExpression>
#include <cstdint>
#include <stdexcept>

#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ModGlobal {

namespace {

// The index is the digit itself, so slot 0 stays empty and a missing digit adds nothing. The
// prefixes in decenasUnidad bring their own joining: "dieci" runs into the unit, while "treinta y
// " ends in a blank.
TablasPalabras armaTablas()
{
    TablasPalabras t;
    t.unidades = {QString(), QStringLiteral("un"), QStringLiteral("dos"), QStringLiteral("tres"),
                  QStringLiteral("cuatro"), QStringLiteral("cinco"), QStringLiteral("seis"),
                  QStringLiteral("siete"), QStringLiteral("ocho"), QStringLiteral("nueve")};
    t.decenas = {QString(), QStringLiteral("diez"), QStringLiteral("veinte"), QStringLiteral("treinta"),
                 QStringLiteral("cuarenta"), QStringLiteral("cincuenta"), QStringLiteral("sesenta"),
                 QStringLiteral("setenta"), QStringLiteral("ochenta"), QStringLiteral("noventa")};
    t.centenas = {QString(),
                  QStringLiteral("ciento"),
                  QStringLiteral("doscientos"),
                  QStringLiteral("trescientos"),
                  QStringLiteral("cuatrocientos"),
                  QStringLiteral("quinientos"),
                  QStringLiteral("seiscientos"),
                  QStringLiteral("setecientos"),
                  QStringLiteral("ochocientos"),
                  QStringLiteral("novecientos"),
                  QStringLiteral("cien")};
    t.decenasUnidad = {QString(),
                       QStringLiteral("dieci"),
                       QStringLiteral("veinti"),
                       QStringLiteral("treinta y "),
                       QStringLiteral("cuarenta y "),
                       QStringLiteral("cincuenta y "),
                       QStringLiteral("sesenta y "),
                       QStringLiteral("setenta y "),
                       QStringLiteral("ochenta y "),
                       QStringLiteral("noventa y ")};
    t.onceAQuince[11] = QStringLiteral("once");
    t.onceAQuince[12] = QStringLiteral("doce");
    t.onceAQuince[13] = QStringLiteral("trece");
    t.onceAQuince[14] = QStringLiteral("catorce");
    t.onceAQuince[15] = QStringLiteral("quince");
    return t;
}

// Words of one group of three digits (0..999), with the blanks the
// assembly collapses afterwards.
QString palabrasGrupo(const TablasPalabras& t, int grupo)
{
    const int centena = grupo / 100;
    const int v = grupo % 100;
    const int unidad = v % 10;
    QString decena, palabraUnidad;
    // The order of the cases matters: 10 and 20 have a zero unit and take the plain tens, 11 to 15
    // have words of their own, and the rest join prefix and unit, as 21 gives "veinti" + "un".
    // Below 10 the prefix is empty.
    if (unidad == 0) {
        decena = t.decenas[v / 10];
    } else if (v >= 11 && v <= 15) {
        decena = t.onceAQuince[v];
    } else {
        palabraUnidad = t.unidades[unidad];
        decena = t.decenasUnidad[v / 10];
    }
    // Only an exact 100 is "cien"; 101 is "ciento un".
    const QString cientos = grupo == 100 ? t.centenas[10] : t.centenas[centena];
    return cientos + u' ' + decena + palabraUnidad + u' ';
}

constexpr uint64_t kMillon = 1000000;
constexpr uint64_t kBillon = 1000000000000ULL;

// The words of a whole value: groups of three digits from the units up,
// "mil" between units and thousands and between millions and thousands of
// millions, "millon(es)" above the thousands and "billon(es)" above the
// thousands of millions.
QString palabrasEntero(uint64_t valor)
{
    const TablasPalabras& t = TablasNumeros();
    // Five groups hold values below 10^15; higher digits would be dropped without notice.
    int grupos[5];
    uint64_t resto = valor;
    for (int& g : grupos) {
        g = int(resto % 1000);
        resto /= 1000;
    }
    int mayor = -1;
    for (int i = 4; i >= 0; --i) {
        if (grupos[i] != 0) {
            mayor = i;
            break;
        }
    }
    // Leaving out the billions lets an exact 10^12 read "un billon" with no "millones" after it.
    // The singular needs the whole remainder to lie between one and two millions: 2001000000 is
    // not singular and reads "dos mil un millones".
    const uint64_t bajoBillon = valor % kBillon;
    const bool unMillon = bajoBillon >= kMillon && bajoBillon < 2 * kMillon;
    const bool unBillon = valor >= kBillon && valor < 2 * kBillon;
    QString texto;
    // The text grows from right to left, so a group's words go in before the scale word that
    // stands to their left. For 1500 the steps are "quinientos", then " mil " because the next
    // group is not zero, then "un". For 1500000 group 1 puts "un millon" in front of "quinientos
    // mil", and group 2 stays silent.
    for (int i = 0; i <= mayor; ++i) {
        // A lone "one" of the millions or of the billions is said by the
        // "un millon" / "un billon" of the group below.
        const bool callado = (i == 2 && unMillon) || (i == 4 && unBillon);
        if (!callado)
            texto.prepend(palabrasGrupo(t, grupos[i]));
        if ((i == 0 || i == 2) && grupos[i + 1] != 0)
            texto.prepend(QStringLiteral(" mil "));
        if (i == 1 && bajoBillon >= kMillon)
            texto.prepend(unMillon ? QStringLiteral("un millon ") : QStringLiteral(" millones "));
        if (i == 3 && valor >= kBillon)
            texto.prepend(unBillon ? QStringLiteral("un billon ") : QStringLiteral(" billones "));
    }
    return texto.simplified();
}

}  // namespace

const TablasPalabras& TablasNumeros()
{
    // Built on the first call; the language makes this initialisation happen once even when
    // threads meet here.
    static const TablasPalabras tablas = armaTablas();
    return tablas;
}

QString NumeroEnLetras(const QString& numero)
{
    bool ok = false;
    Currency valor;
    try {
        valor = Vb::regionalToCurrency(numero, &ok);
    } catch (const std::overflow_error&) {
        // A number too large for a Currency is treated like unreadable text and ends as "cero".
        ok = false;
    }
    if (!ok)
        valor = Currency();
    const int64_t raw = valor.raw();
    const bool negativo = raw < 0;
    // The magnitude without the decimals; the lowest Currency has no
    // positive counterpart in int64, hence the unsigned arithmetic.
    const uint64_t magnitud = negativo ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    const uint64_t entero = magnitud / uint64_t(Currency::Scale);
    // Tested before the sign is written, so -0.75 gives "cero" and not "menos cero".
    if (entero < 1)
        return QStringLiteral("cero");
    QString texto = palabrasEntero(entero);
    if (negativo)
        texto = QStringLiteral("menos ") + texto;
    return texto.trimmed();
}

QChar SeparadorDecimalImporte()
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(25.5, 'f', 1).contains(u',') ? QChar(u',') : QChar(u'.');
}

QString TextoImporte(const Currency& importe)
{
    QString s = importe.toString();
    s.replace(u'.', SeparadorDecimalImporte());
    return s;
}

QString ImporteEnLetras(const QString& importe, int ancho, const QString& moneda, const QString& centavos)
{
    Q_UNUSED(centavos);
    // Null and empty differ here: null gives one blank, an empty word gives two.
    const QString parteMoneda =
        moneda.isNull() ? QStringLiteral(" ") : QStringLiteral(" ") + moneda.trimmed() + QStringLiteral(" ");
    const QChar separador = SeparadorDecimalImporte();
    QString texto = importe;
    texto.remove(u' ');

    const auto sinBlancosFinales = [](QString s) {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == u' ')
            --n;
        s.truncate(n);
        return s;
    };
    const auto ajustaAncho = [ancho](const QString& s) {
        return ancho != 0 ? Utilidades::AlineaIzquierda(s, ancho) : s;
    };

    const qsizetype pos = texto.indexOf(separador);
    if (pos >= 0) {
        const QString entero = texto.left(pos);
        // The zeros fill up short decimals and the cut drops the surplus: "5" gives "50" and "567"
        // gives "56".
        const QString cents = (texto.mid(pos + 1) + QStringLiteral("000")).left(2);
        QString linea;
        // Decimals such as "005" also end here, because their first two digits are "00".
        if (Vb::Val(cents) < 1)
            linea = sinBlancosFinales(NumeroEnLetras(entero) + parteMoneda);
        else
            linea = NumeroEnLetras(entero) + parteMoneda + QStringLiteral("con ") + cents + QStringLiteral("/100");
        return ajustaAncho(linea);
    }
    const QString linea = sinBlancosFinales(NumeroEnLetras(texto) + parteMoneda);
    // The suffix is added after the width is applied, so a width of 40 gives 51 characters. Whole
    // Currency amounts come this way, since their text has no separator.
    return ajustaAncho(linea) + QStringLiteral(" con 00/100");
}

QString ImporteEnLetras(const Currency& importe, int ancho, const QString& moneda, const QString& centavos)
{
    return ImporteEnLetras(TextoImporte(importe), ancho, moneda, centavos);
}

}  // namespace ModGlobal
