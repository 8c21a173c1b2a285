#include <gtest/gtest.h>

#include <QLocale>
#include <stdexcept>

#include "imprime.h"
#include "sheet/formulas/cformulas.h"

namespace {

// Runs a block under another default locale and restores es_AR.
struct Regional {
    explicit Regional(const QLocale& l) { QLocale::setDefault(l); }
    ~Regional() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
};

struct Caso {
    const char* formula;
    const char* resultado;      // with the decimal comma
    bool mismoConPunto;         // same result (its separator swapped) when D is "."
};

const QString kDiezTercios = QStringLiteral("3,") + QString(28, u'3');

// Every row holds under es_AR; the rows marked also hold with D = ".",
// their result written with a point.
const Caso kCasos[] = {
    {"2+3*4", "14", true},
    {"2+3*4-6/2", "11", true},
    {"10-2-3", "5", true},
    {"100/10*2", "5", true},            // 100 / (10 x 2)
    {"8/4/2", "4", true},               // 8 / (4 / 2)
    {"2^3^2", "512", true},
    {"200%15", "30", true},
    {"1000+200%15", "1030", true},
    {"980+980%15", "1127", true},
    {"1250*1,21", "1512,5", false},
    {"5/0", "0", true},
    {"7\\0", "0", true},
    {"7\\2", "3", true},
    {"10/4", "2,5", true},
    {"2+10/3", "5,33333333333333", true},   // the grouped quotient is read back as a double
    {"2*(3+4)", "14", true},
    {"4+(1+2)*3", "13", true},
    {"1-2*(3)-4", "-9", true},
    {"2+3/(1+1)", "3,5", true},
    {"1+2*(3+4)^2", "99", true},
    {"2*(1-4)", "-6", true},
    // A tighter operator at the start binds before a looser one after it.
    {"2^3*2", "16", true},
    {"2^-1*4", "2", true},
    {"7*3\\2", "10", true},
    {"8/4\\2", "1", true},
    {"2*3-4*5", "-14", true},
    {"(2+3", "5", true},
    {"2+3*-4", "-10", true},
    {"-2^2", "-4", true},
    {"2--3", "5", true},
    {"-5", "-5", true},
    {"+5", "5", true},
    {"1,5+1.5", "3", true},
    {"1.234,5*2", "2469", false},
    {"2 + 3 * 4", "14", true},
    {"12,50", "12,50", true},            // no operator: as typed
    {"$ 12", "12", true},
    {"", "", true},
    {"5+", "5", true},
    {"5*", "0", true},
    {"3x+2", "5", true},                // a stray letter adds
    {"1,2,3+1", "1", false},            // an invalid number counts as 0
    {"1,5E+02", "150", true},
    {"2^0,5", "1,4142135623731", false},
    {"\"precio\"", "\"precio\"", true},
    {"2+\"iva\"3*2", "\"iva\"6", true},
    {"5+\"12 cajas\"", "\"12 cajas\"", true},   // the literal keeps its number
    // A ")" before every "(" is dropped and the rest computed.
    {")5(", "5", true},
    {"2)*(3", "6", true},
    {"(1+2))*2", "6", true},
};

}  // namespace

TEST(Calcular, EveryResultUnderTheDecimalComma)
{
    cFormulas f;
    EXPECT_EQ(f.Calcular("10/3"), kDiezTercios);
    for (const Caso& c : kCasos)
        EXPECT_EQ(f.Calcular(QString::fromUtf8(c.formula)), QString::fromUtf8(c.resultado)) << c.formula;
}

TEST(Calcular, SameResultsWithTheDecimalPoint)
{
    Regional en(QLocale(QLocale::English, QLocale::UnitedStates));
    cFormulas f;
    EXPECT_EQ(f.Calcular("10/3"), QString(kDiezTercios).replace(u',', u'.'));
    for (const Caso& c : kCasos) {
        if (!c.mismoConPunto)
            continue;
        QString esperado = QString::fromUtf8(c.resultado);
        if (esperado != u"12,50")
            esperado.replace(u',', u'.');
        EXPECT_EQ(f.Calcular(QString::fromUtf8(c.formula)), esperado) << c.formula;
    }
    EXPECT_EQ(f.Calcular("1250*1.21"), "1512.5");
    EXPECT_EQ(f.Calcular("1,234.5*2"), "2469");
}

TEST(Calcular, NumbersAreReadWithEitherSeparator)
{
    cFormulas f;
    QString d, o;
    struct Caso { const char* numero; const char* normal; const char* leido; };
    const Caso casos[] = {
        {"1.5", "1,5", "1,5"},
        {"1.234,5", "1234,5", "1234,5"},
        {".5", ",5", "0,5"},
        {"1.234.567", "1234,567", "1234,567"},
        {" 1,5 ", "1,5", "1,5"},
        {"1 000", "1000", "1000"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(f.ConvDecimal(c.numero, d, o), QString::fromLatin1(c.normal)) << c.numero;
        // Read by the left-to-right pass, as the first number of a sum.
        EXPECT_EQ(f.Calcular(QString::fromLatin1(c.numero) + "+0"), QString::fromLatin1(c.leido)) << c.numero;
    }
    EXPECT_EQ(d, ",");
    EXPECT_EQ(o, ".");
    // The number is read as a double: its 15 significant digits count.
    EXPECT_EQ(f.Calcular("1234567890123456789+0"), "1234567890123460000");
    EXPECT_EQ(f.Calcular("-1.234,5-0"), "-1234,5");
    EXPECT_EQ(f.Calcular("2,5E-01+0"), "0,25");   // the exponent's sign belongs to the number

    Regional en(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(f.ConvDecimal("1,5", d, o), "1.5");
    EXPECT_EQ(d, ".");
    EXPECT_EQ(o, ",");
}

TEST(Calcular, TellsWhetherItDividedByZero)
{
    cFormulas f;
    struct Caso { const char* formula; bool porCero; };
    const Caso casos[] = {
        {"5/0", true}, {"1+(2/0)", true}, {"7\\0,4", true}, {"10/4", false}, {"7\\2", false}, {"0/5", false},
    };
    for (const auto& c : casos) {
        f.Calcular(c.formula);
        EXPECT_EQ(f.DividioPorCero(), c.porCero) << c.formula;
    }
    EXPECT_EQ(f.Calcular("1250/0"), "0");   // the result stays as it was
}

TEST(Calcular, ResultsBeyondTheNumberTypesRaiseAndTheObjectGoesOn)
{
    cFormulas f;
    for (const char* formula : {"100000000000000000000*100000000000000000000", "10^30+1",
                                "99999999999999999999999999999*9", "10^400", "1E+30-1"})
        EXPECT_THROW(f.Calcular(formula), std::overflow_error) << formula;
    EXPECT_THROW(f.Calcular("(0-8)^0,5"), std::domain_error);
    EXPECT_EQ(f.Calcular("2+3*4"), "14");
    EXPECT_EQ(f.Calcular("10^20+1"), "100000000000000000001");
}

TEST(Calcular, TextSearchRoutines)
{
    cFormulas f;
    QString simbolo = "sin cambio";
    EXPECT_EQ(f.MultInStr("A=3:B", "= : ", simbolo), 2);
    EXPECT_EQ(simbolo, "=");
    // Two entries at one position: the one listed first wins.
    EXPECT_EQ(f.MultInStr("a>=b", " > >= ", simbolo), 2);
    EXPECT_EQ(simbolo, ">");
    EXPECT_EQ(f.MultInStr("Sum(1)+MAX(2)", "max( sum(", simbolo, 3), 8);
    EXPECT_EQ(simbolo, "max(");
    simbolo = "sin cambio";
    EXPECT_EQ(f.MultInStr("abc", "x y", simbolo), 0);
    EXPECT_EQ(f.MultInStr("abc", "a", simbolo, 4), 0);
    EXPECT_EQ(simbolo, "sin cambio");

    EXPECT_EQ(f.RInStr("a+b+c", "+"), 4);
    EXPECT_EQ(f.RInStr(3, "a+b+c", "+"), 2);
    EXPECT_EQ(f.RInStr(1, "a+b+c", "+"), 0);
    EXPECT_EQ(f.RInStr("abcABC", "bc"), 5);
    EXPECT_EQ(f.RInStr("", "x"), 0);

    EXPECT_TRUE(f.MultipleStr2InStr1("1.234,5", ".,"));
    EXPECT_FALSE(f.MultipleStr2InStr1("1.234.5", ".,"));
    EXPECT_TRUE(f.MultipleStr2InStr1("aB", "ab"));
    EXPECT_FALSE(f.MultipleStr2InStr1("AAA", "aA"));
}
