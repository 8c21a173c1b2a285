// The policy formula language, under es_AR.

#include <gtest/gtest.h>

#include "item/evaluaformula.h"
#include "testsupport.h"

namespace {

// Gives each case the same starting boxes, and a case changes at most one of them. The expected
// results are worked out from these numbers, so a new value here means reworking both tables.
CamposMapa campos()
{
    CamposMapa c;
    c.escribe(QStringLiteral("Costo"), QStringLiteral("50"));
    c.escribe(QStringLiteral("precio1"), QStringLiteral("80"));
    c.escribe(QStringLiteral("Kilos"), QStringLiteral("3"));
    c.escribe(QStringLiteral("M3"), QString());
    c.escribe(QStringLiteral("TasaIVA"), QStringLiteral("21"));
    return c;
}

// Operators apply strictly left to right: <CLASE1> reads precio1, so 80 less 10% is 72, and 5% off
// that is 68.4. Digits right after the first token are dropped (<COSTO>5*2 is 50 * 2), but after a
// later token they join its text: <KILOS>5 is 35, and 50 + 35 is 85. The backslash division rounds
// halves to even, so 2,5 gives 2 and 3,5 gives 4.
TEST(EvaluaFormula, EjemplosYCasos)
{
    struct Caso {
        const char* formula;
        const char* resultado;
        const char* campo = nullptr;   // a box changed for this case
        const char* valor = nullptr;
    } casos[] = {
        {"<COSTO>", "50"},
        {"<COSTO>%+30", "65"},
        {"<CLASE1>%-10%-5", "68.4"},
        {"<costo> + 10 * 2", "120"},   // blanks and letter case mean nothing; no precedence
        {"<CLASE1>*<KILOS>", "240"},
        {"<COSTO>*<M3>+1", "1"},
        {"<COSTO>/3", "16.6667"},
        {"<COSTO>\\3", "16"},
        {"<COSTO>%+<IVA>", "60.5"},
        {"<COSTO>%+<IVA>", "55.25", "TasaIVA", ""},
        {"10+<COSTO>", "50"},
        {"<COSTO>5*2", "100"},
        {"<M3>*2", "0"},
        {"<COSTO>+5", "0", "Costo", ""},
        {"150", "0"},
        {"", "0"},
        {"<COSTO>+<KILOS>5", "85"},
        {"<COSTO>*<X>+1", "1"},            // a name that is no token reads 0
        {"<COSTO>%+10", "36.6666", "Costo", "33,3333"},
        {"<COSTO>\\1", "2", "Costo", "2,5"},
        {"<COSTO>\\1", "4", "Costo", "3,5"},
        {"<COSTO>*2,5", "125"},
        // A last operand of zero is applied, and a negative token is the operand.
        {"<COSTO>*0", "0"},
        {"<COSTO>*<M3>", "-100", "M3", "-2"},
        {"<COSTO>+<M3>*<M3>", "-96", "M3", "-2"},
        {"<COSTO>*-2", "-100"},
    };
    for (const Caso& c : casos) {
        // A fresh map for each case keeps a changed box from leaking into the next one.
        CamposMapa m = campos();
        if (c.campo)
            m.escribe(QString::fromLatin1(c.campo), QString::fromLatin1(c.valor));
        // The last argument is the VAT rate used when TasaIVA is empty: 50 plus 10.5% is 55.25.
        EXPECT_EQ(EvaluaFormula(QString::fromLatin1(c.formula), m, 10.5f).toString(), QString::fromLatin1(c.resultado))
            << c.formula;
    }
    // "<IVA>" is 0 for an exempt item.
    CamposMapa m = campos();
    // TasaIVA still holds 21, so without this mark the result would be 60.5.
    m.marca(QStringLiteral("Exento"), 1);
    EXPECT_EQ(EvaluaFormula(QStringLiteral("<COSTO>%+<IVA>"), m, 10.5f), Currency(50));
}

// An empty box reads as 0, but one holding only blanks fails like text. Dividing by 0,4 with the
// backslash fails because the divisor is first rounded to 0.
TEST(EvaluaFormula, Fallos)
{
    struct Caso {
        const char* formula;
        const char* contiene;
        const char* campo = nullptr;
        const char* valor = nullptr;
    } casos[] = {
        {"<COSTO>+<KILOS>", "no contiene un número", "Kilos", "abc"},
        {"<COSTO>", "no contiene un número", "Costo", "  "},
        {"<COSTO>/0", "División por cero"},
        {"<COSTO>\\0,4", "División por cero"},
        {"<COSTO>/0+1", "División por cero"},
        {"<COSTO>*", "termina en un operador"},
        {"<COSTO>*<X>", "no es un número"},
        {"a>b<COSTO>", "mal escrita"},
        {"<COSTO>*999999999999999", "Desbordamiento"},
        {"<COSTO>\\1", "Desbordamiento", "Costo", "99999999999"},
    };
    for (const Caso& c : casos) {
        CamposMapa m = campos();
        if (c.campo)
            m.escribe(QString::fromLatin1(c.campo), QString::fromLatin1(c.valor));
        try {
            EvaluaFormula(QString::fromLatin1(c.formula), m, 10.5f);
            // Reached only if nothing was thrown; without it a formula that evaluates would pass
            // unnoticed.
            ADD_FAILURE() << c.formula << " evaluated";
        } catch (const ErrorFormula& e) {
            EXPECT_TRUE(e.descripcion().contains(QString::fromUtf8(c.contiene))) << c.formula << ": "
                                                                                 << e.descripcion().toStdString();
        }
    }
}

}  // namespace
