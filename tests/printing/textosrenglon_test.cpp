/*
 * Checks three text helpers for print lines: one replaces RTF escapes of accented vowels with
 * plain vowels, one splits a bar-separated list into trimmed parts, and one picks the batches
 * whose count in a parallel list is positive. Each test walks a table of cases. Some helpers write
 * to their arguments, so the tests pass local copies and check these as well as the result.
 */
#include <gtest/gtest.h>

#include "printing/text/textosrenglon.h"
#include "testsupport.h"

using namespace ModGlobal;

TEST(QuitaEscapesRTF, CincoEscapesEnCualquierCaja)
{
    struct Caso {
        QString entrada, salida;
    };
    // The result is a lower-case vowel even for an escape in capitals: \E1 gives "a".
    const Caso casos[] = {
        {QStringLiteral("Instalaci\\f3n el\\E9ctrica"), QStringLiteral("Instalacion electrica")},
        {QStringLiteral("\\e1\\E1\\ed\\FA\\f3"), QStringLiteral("aaiuo")},
        // Other escapes, and a backslash followed by an apostrophe, stay.
        {QStringLiteral("Pe\\'f1a \\b0 \\e2"), QStringLiteral("Pe\\'f1a \\b0 \\e2")},
        {QString(), QString()},
    };
    for (const Caso& c : casos) {
        QString argumento = c.entrada;
        EXPECT_EQ(QuitaEscapesRTF(argumento), c.salida);
        EXPECT_EQ(argumento, c.salida);   // written back
    }
}

TEST(Cuenta_Series_Y_Lotes, PartesConElementoFinalVacio)
{
    struct Caso {
        QString lista;
        QStringList partes;
    };
    // The parts end with one empty element, even for an empty list. A leading bar is dropped, but
    // an empty part in the middle is kept.
    const Caso casos[] = {
        {QStringLiteral("A|B|C"), {"A", "B", "C", ""}},
        {QStringLiteral("|A"), {"A", ""}},
        {QStringLiteral("A|"), {"A", ""}},
        {QStringLiteral("A||C"), {"A", "", "C", ""}},
        {QStringLiteral(" A | B "), {"A", "B", ""}},
        {QString(), {""}},
        {QStringLiteral("   "), {""}},
    };
    for (const Caso& c : casos) {
        // Filled beforehand to show that the old parts are replaced and not added to.
        QStringList partes{QStringLiteral("previo"), QStringLiteral("previo")};
        Cuenta_Series_Y_Lotes(c.lista, partes);
        EXPECT_EQ(partes, c.partes) << c.lista.toStdString();
    }
}

TEST(Cuenta_Series_Lotes, LotesConCantidadPositiva)
{
    struct Caso {
        QString lotes, series, resultado;
    };
    // A count that is missing, not a number or negative leaves its batch out; "1,5" is read with a
    // decimal comma. Every chosen batch is followed by a blank.
    const Caso casos[] = {
        {QStringLiteral("L1|L2|L3"), QStringLiteral("5|0|2"), QStringLiteral("L1 L3 ")},
        {QStringLiteral("L1|L2|L3"), QStringLiteral("5"), QStringLiteral("L1 ")},
        {QStringLiteral("L1|L2|L3"), QString(), QString()},
        {QStringLiteral("L1|L2|L3"), QStringLiteral("abc|-1|1,5"), QStringLiteral("L3 ")},
        {QStringLiteral("|L1|L2"), QStringLiteral("|3|4"), QStringLiteral("L1 L2 ")},
        {QStringLiteral("L1"), QStringLiteral("0,01"), QStringLiteral("L1 ")},
    };
    for (const Caso& c : casos) {
        QString lotes = c.lotes, series = c.series;
        EXPECT_EQ(Cuenta_Series_Lotes(lotes, series), c.resultado) << c.lotes.toStdString() << " / "
                                                                    << c.series.toStdString();
        EXPECT_EQ(series, c.series);
    }
    // Characters of code 255 leave the caller's batch list.
    QString lotes = QStringLiteral("L") + QChar(0xFF) + QStringLiteral("1|L2");
    QString series = QStringLiteral("1|1");
    EXPECT_EQ(Cuenta_Series_Lotes(lotes, series), QStringLiteral("L1 L2 "));
    EXPECT_EQ(lotes, QStringLiteral("L1|L2"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}
