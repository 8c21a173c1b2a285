/*
 * Checks exact decimal arithmetic through text: dec reads operands written with a comma, an
 * operator or static function of Decimal computes, and txt writes the result for a comparison
 * character by character. This makes the sign and the number of decimals count too. Results out of
 * range must throw std::overflow_error, and a zero divisor std::domain_error. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "imprime.h"
#include "sheet/formulas/decimal.h"

using formulas::Decimal;

namespace {

// A malformed text is reported as a non-fatal failure and the parsed value is still returned, so
// the caller's comparison also runs; a number out of range throws through this helper.
Decimal dec(const char* texto)
{
    bool ok = false;
    const Decimal d = Decimal::parse(QString::fromLatin1(texto), u',', &ok);
    EXPECT_TRUE(ok) << texto;
    return d;
}

QString txt(const Decimal& d) { return d.toString(u','); }

}  // namespace

TEST(Decimal, ReadsAndWritesTheCalculatorsNumberTexts)
{
    struct Caso { const char* entrada; const char* salida; };
    const Caso casos[] = {
        {"0", "0"}, {"-0", "0"}, {" 12,50 ", "12,5"}, {"-1234,5", "-1234,5"}, {",5", "0,5"},
        {"5,", "5"}, {"1,5E+20", "150000000000000000000"}, {"1,5E-3", "0,0015"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        // 29 decimals: the last one is rounded half to the even digit.
        {"0,00000000000000000000000000015", "0,0000000000000000000000000002"},
        {"0,00000000000000000000000000025", "0,0000000000000000000000000002"},
        {"1E-40", "0"},
        // More digits than 96 bits hold: the decimals give way.
        {"1234567890,12345678901234567890123", "1234567890,1234567890123456789"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(txt(dec(c.entrada)), QString::fromLatin1(c.salida)) << c.entrada;

    for (const char* malo : {"", "-", ",", "1,2,3", "1.5", "12a", "1E", "E5", "--1"}) {
        // Starts as true, so the check below proves that parse cleared it.
        bool ok = true;
        EXPECT_TRUE(Decimal::parse(QString::fromLatin1(malo), u',', &ok).isZero()) << malo;
        EXPECT_FALSE(ok) << malo;
    }
    // This is 2^96, one more than the largest value read above.
    EXPECT_THROW(dec("79228162514264337593543950336"), std::overflow_error);
    EXPECT_THROW(dec("1E+29"), std::overflow_error);
    EXPECT_EQ(Decimal::parse("1.5", u'.').toString(u'.'), "1.5");
}

TEST(Decimal, ArithmeticIsExactUpToTwentyEightDecimals)
{
    EXPECT_EQ(txt(dec("10") / dec("3")), "3,3333333333333333333333333333");
    EXPECT_EQ(txt(dec("2") / dec("3")), "0,6666666666666666666666666667");
    EXPECT_EQ(txt(dec("-1") / dec("8")), "-0,125");
    EXPECT_EQ(txt(dec("1") / dec("0,0004")), "2500");
    EXPECT_EQ(txt(dec("0,1") + dec("0,2")), "0,3");
    EXPECT_EQ(txt(dec("0,1") - dec("0,3")), "-0,2");
    EXPECT_EQ(txt(dec("1,5") - dec("1,50")), "0");
    EXPECT_EQ(txt(dec("1234567,89") * dec("9876543,21")), "12193263111263,5269");
    EXPECT_EQ(txt(dec("-2,5") * dec("4")), "-10");
    // The exact product is 10^-32, too small for 28 decimals, so it becomes zero without throwing.
    EXPECT_EQ(txt(dec("0,0000000000000001") * dec("0,0000000000000001")), "0");
    EXPECT_EQ(txt(Decimal::percent(dec("200"), dec("15"))), "30");
    EXPECT_EQ(txt(Decimal::percent(dec("980"), dec("15"))), "147");
    // A sum past 96 bits gives up decimals before it overflows.
    EXPECT_EQ(txt(dec("79228162514264337593543950334") + dec("0,4")), "79228162514264337593543950334");
}

TEST(Decimal, WholeQuotientRoundsHalvesToEvenThenTruncates)
{
    struct Caso { const char* a; const char* b; const char* q; };
    const Caso casos[] = {
        {"7", "2", "3"}, {"-7", "2", "-3"}, {"7,5", "2", "4"}, {"6,5", "2", "3"},
        {"10", "2,5", "5"}, {"10", "3,5", "2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(txt(Decimal::wholeQuotient(dec(c.a), dec(c.b))), QString::fromLatin1(c.q))
            << c.a << " \\ " << c.b;
    // 0,4 rounds to 0 before the division, so this counts as dividing by zero.
    EXPECT_THROW(Decimal::wholeQuotient(dec("7"), dec("0,4")), std::domain_error);
    EXPECT_THROW(dec("1") / dec("0"), std::domain_error);
}

TEST(Decimal, ResultsBeyondTheRangeThrowInsteadOfWrapping)
{
    const Decimal maximo = dec("79228162514264337593543950335");
    EXPECT_THROW(maximo + dec("1"), std::overflow_error);
    EXPECT_THROW(maximo * dec("2"), std::overflow_error);
    EXPECT_THROW(dec("1E+20") * dec("1E+20"), std::overflow_error);
    EXPECT_THROW(maximo / dec("0,5"), std::overflow_error);
    // With 29 digits in use no decimal fits, so the 0,4 is rounded away and the limit itself is
    // returned.
    EXPECT_EQ(txt(-maximo - dec("0,4")), "-79228162514264337593543950335");
    EXPECT_THROW(-maximo - dec("1"), std::overflow_error);
}
