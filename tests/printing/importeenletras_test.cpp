/*
 * Checks how numbers and amounts are written out in Spanish words: plain numbers first, then
 * amounts with a currency word and cents, then the fixed-width form, and last Currency values
 * under two locales. Text input is read with the default locale's separators, so the tables depend
 * on the es_AR default that LocaleFijo puts back after changing it.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/currency.h"
#include "printing/text/importeenletras.h"

using namespace ModGlobal;

namespace {

struct Caso {
    const char* entrada;
    const char* esperado;
};

// Restores the es_AR default of the test binary after a test that changes it.
class LocaleFijo {
public:
    // previo_ takes the current default before setDefault replaces it. The default is shared by
    // the whole process, so without the destructor a changed locale would reach the tests that run
    // later.
    explicit LocaleFijo(const QLocale& l) : previo_(QLocale()) { QLocale::setDefault(l); }
    ~LocaleFijo() { QLocale::setDefault(previo_); }

private:
    QLocale previo_;
};

}  // namespace

TEST(NumeroEnLetras, TablaDeNumeros)
{
    // Words are built by groups: 1000001500000 reads as one billon (a million million), one millon
    // and 500 mil. The group of millions can itself pass a thousand, so 1001000000 is "un mil un
    // millones". Zero loses its sign, and text that is empty or no number reads as "cero".
    const Caso casos[] = {
        {"1", "un"},
        {"15", "quince"},
        {"16", "dieciseis"},
        {"21", "veintiun"},
        {"31", "treinta y un"},
        {"100", "cien"},
        {"101", "ciento un"},
        {"110", "ciento diez"},
        {"115", "ciento quince"},
        {"999", "novecientos noventa y nueve"},
        {"1000", "un mil"},
        {"1001", "un mil un"},
        {"1500", "un mil quinientos"},
        {"21000", "veintiun mil"},
        {"71000", "setenta y un mil"},
        {"100000", "cien mil"},
        {"500500", "quinientos mil quinientos"},
        {"1000000", "un millon"},
        {"1000001", "un millon un"},
        {"1500000", "un millon quinientos mil"},
        {"1999999", "un millon novecientos noventa y nueve mil novecientos noventa y nueve"},
        {"2000000", "dos millones"},
        {"21021021", "veintiun millones veintiun mil veintiun"},
        {"1000000000", "un mil millones"},
        {"1001000000", "un mil un millones"},
        {"-5", "menos cinco"},
        {"0", "cero"},
        {"-0", "cero"},
        {"", "cero"},
        {"abc", "cero"},
        // Grouped regional text reads as its value.
        {"1.500", "un mil quinientos"},
        // A million million and above keep their leading digits.
        {"1000000000000", "un billon"},
        {"1000001500000", "un billon un millon quinientos mil"},
        {"2000000000005", "dos billones cinco"},
        {"922337203685477", "novecientos veintidos billones trescientos treinta y siete mil doscientos tres "
                            "millones seiscientos ochenta y cinco mil cuatrocientos setenta y siete"},
        {"-922337203685477", "menos novecientos veintidos billones trescientos treinta y siete mil doscientos "
                             "tres millones seiscientos ochenta y cinco mil cuatrocientos setenta y siete"},
        // Beyond what an amount can hold: not a number.
        {"99999999999999999999", "cero"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NumeroEnLetras(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

TEST(ImporteEnLetras, LineasConPesosBajoComaDecimal)
{
    // The table below writes its decimals with a comma. Under another default locale its inputs
    // would mean other amounts, so the test stops here.
    ASSERT_EQ(SeparadorDecimalImporte(), QChar(u','));
    // Cents are cut, not rounded: "10,999" gives 99/100 and stays at ten. Without a separator the
    // line ends in "con 00/100", but with a separator and zero cents the cents part is dropped, as
    // in "1500,00". "1500,001" is cut to zero cents and behaves the same.
    const Caso casos[] = {
        {"1500", "un mil quinientos Pesos con 00/100"},
        {"1500,5", "un mil quinientos Pesos con 50/100"},
        {"1234,567", "un mil doscientos treinta y cuatro Pesos con 56/100"},
        {"1500,00", "un mil quinientos Pesos"},
        {"1500,", "un mil quinientos Pesos"},
        {"1500,001", "un mil quinientos Pesos"},
        {"0,5", "cero Pesos con 50/100"},
        {"-5,25", "menos cinco Pesos con 25/100"},
        {"1 500", "un mil quinientos Pesos con 00/100"},
        {"10,999", "diez Pesos con 99/100"},
        {"1,05", "un Pesos con 05/100"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ImporteEnLetras(QString::fromUtf8(c.entrada), 0, QStringLiteral("Pesos"), QStringLiteral("Centavos")),
                  QString::fromUtf8(c.esperado))
            << c.entrada;

    // Without a width argument, as the print rows call it.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1234,567"), {}, QStringLiteral("Pesos")),
              QStringLiteral("un mil doscientos treinta y cuatro Pesos con 56/100"));
    // The currency word is trimmed and keeps its case; the cents word never shows.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1500,5"), 0, QStringLiteral(" Pesos ")),
              QStringLiteral("un mil quinientos Pesos con 50/100"));
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("2"), 0, QStringLiteral("DOLARES"), QStringLiteral("Cents")),
              QStringLiteral("dos DOLARES con 00/100"));
    // No currency word: a single blank stands for it.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("7,5")), QStringLiteral("siete con 50/100"));
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("7")), QStringLiteral("siete con 00/100"));
}

TEST(ImporteEnLetras, AnchoFijo)
{
    // The line has 34 characters, so six blanks fill it up to 40. With a separator in the input,
    // the cents lie inside the fixed width.
    const QString conCentavos = ImporteEnLetras(QStringLiteral("1500,5"), 40, QStringLiteral("Pesos"));
    EXPECT_EQ(conCentavos, QStringLiteral("un mil quinientos Pesos con 50/100").leftJustified(40));
    // Without a separator the cents follow the fixed field.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1500"), 40, QStringLiteral("Pesos")),
              QStringLiteral("un mil quinientos Pesos").leftJustified(40) + QStringLiteral(" con 00/100"));
    // A longer line is cut.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1234,56"), 10, QStringLiteral("Pesos")), QStringLiteral("un mil dos"));
}

TEST(ImporteEnLetras, TextoDeUnImporteEnAmbosLocales)
{
    // In texto the "?" marks the place of the decimal separator, which is replaced by that of the
    // locale under test.
    struct CasoCur {
        Currency importe;
        const char* texto;
        const char* linea;
    };
    const QLocale locales[] = {QLocale(QLocale::Spanish, QLocale::Argentina),
                               QLocale(QLocale::English, QLocale::UnitedStates)};
    for (const QLocale& l : locales) {
        // Lives for one pass of the loop, so the previous default is back before the next locale
        // is set.
        LocaleFijo fijo(l);
        const QChar sep = l.decimalPoint().at(0);
        EXPECT_EQ(SeparadorDecimalImporte(), sep);
        // fromRaw takes ten-thousandths: 15005000 is 1500.5 and 12345678 is 1234.5678, whose cents
        // are cut to 56. The text form drops trailing zeros and, for a whole amount, the separator
        // as well, which is why 1500 ends in "con 00/100".
        const CasoCur casos[] = {
            {Currency::fromRaw(15005000), "1500?5", "un mil quinientos Pesos con 50/100"},
            {Currency::fromRaw(12345670), "1234?567", "un mil doscientos treinta y cuatro Pesos con 56/100"},
            {Currency(1500), "1500", "un mil quinientos Pesos con 00/100"},
            {Currency::fromRaw(-52500), "-5?25", "menos cinco Pesos con 25/100"},
            {Currency::fromRaw(12345678), "1234?5678", "un mil doscientos treinta y cuatro Pesos con 56/100"},
            {Currency::fromInt64(1000000000000LL), "1000000000000", "un billon Pesos con 00/100"},
        };
        for (const CasoCur& c : casos) {
            const QString texto = QString::fromUtf8(c.texto).replace(u'?', sep);
            EXPECT_EQ(TextoImporte(c.importe), texto) << l.name().toStdString();
            EXPECT_EQ(ImporteEnLetras(c.importe, 0, QStringLiteral("Pesos")), QString::fromUtf8(c.linea))
                << l.name().toStdString() << " " << c.texto;
            // The text form reads the same as the amount itself.
            EXPECT_EQ(ImporteEnLetras(texto, 0, QStringLiteral("Pesos")), QString::fromUtf8(c.linea));
        }
        // Grouped text in the locale's own form reads as its value.
        const QString agrupado = QStringLiteral("1") + l.groupSeparator() + QStringLiteral("500") + sep + u'5';
        // Builds "1.500,5" for Argentina and "1,500.5" for the United States. The two signs swap
        // roles, so a fixed choice of either would misread one of them.
        EXPECT_EQ(ImporteEnLetras(agrupado, 0, QStringLiteral("Pesos")),
                  QStringLiteral("un mil quinientos Pesos con 50/100"));
    }
}
