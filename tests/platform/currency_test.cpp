/*
 * Checks Currency, an amount kept as a 64-bit integer count of ten-thousandths, so "3" has a raw
 * value of 30000. The tests take it from text, doubles and variants through rounding and
 * arithmetic and back to text. Ties go to the even neighbour, and a result out of range throws
 * instead of wrapping.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/currency.h"

namespace {
// Drops the success flag, so badly formed text would silently become 0; use it only with
// well-formed literals.
Currency C(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }
}

TEST(Currency, ParsesExactDecimalsAndRoundsHalfToEvenAtFourDecimals)
{
    struct Case { const char* in; qint64 raw; };
    // In raw units 0.00005 is 0.5 and goes to 0, while 0.00015 is 1.5 and goes to 2. Digits
    // further on still count: 0.000250001 is 2.50001, no longer a tie, and gives 3.
    const Case cases[] = {
        {"1234.5678", 12345678}, {"-0.75", -7500}, {"3", 30000}, {" 42 ", 420000},
        {".5", 5000}, {"5.", 50000}, {"+7", 70000}, {"0.00005", 0},
        {"0.00015", 2}, {"0.000151", 2}, {"0.000250001", 3}, {"-0.00005", 0},
        {"-0.00015", -2}, {"1e3", 10000000}, {"1.5E-2", 150}, {"000012.3400", 123400},
        {"922337203685477.5807", INT64_MAX},
    };
    for (const auto& c : cases) {
        // The flag starts at the opposite of the expected value, so a call that never sets it
        // fails the test.
        bool ok = false;
        EXPECT_EQ(Currency::fromString(QString::fromLatin1(c.in), &ok).raw(), c.raw) << c.in;
        EXPECT_TRUE(ok) << c.in;
    }
    for (const char* bad : {"", "abc", "1.2.3", "1,5", "--1", "1e", "."}) {
        bool ok = true;
        EXPECT_EQ(Currency::fromString(QString::fromLatin1(bad), &ok).raw(), 0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
    // One raw unit above INT64_MAX. Well-formed text that is too large throws; only malformed text
    // is reported through the flag.
    EXPECT_THROW(C("922337203685477.5808"), std::overflow_error);
    EXPECT_THROW(C("1e20"), std::overflow_error);
}

TEST(Currency, RoundWorksOnTheExactDecimalNotADouble)
{
    // 2.345 and 2.355 are not exact as doubles; as amounts they are.
    struct Case { const char* in; int dec; const char* out; };
    // 2.345 is 234.5 hundredths and goes to 234, 2.355 is 235.5 and goes to 236, and 2.3451 is
    // past the tie and goes up. 1.00015 is already rounded to 1.0002 when parsed, so round(4)
    // leaves it alone.
    const Case cases[] = {
        {"2.345", 2, "2.34"}, {"2.355", 2, "2.36"}, {"2.3450", 2, "2.34"},
        {"2.3451", 2, "2.35"}, {"-2.345", 2, "-2.34"}, {"-2.355", 2, "-2.36"},
        {"12.5", 0, "12"}, {"13.5", 0, "14"}, {"0.5", 0, "0"}, {"1.00015", 4, "1.0002"},
        {"1234.5678", 3, "1234.568"}, {"-0.4", 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C(c.in).round(c.dec).toString(), QString::fromLatin1(c.out)) << c.in;
}

TEST(Currency, TextFormsArePlainCForms)
{
    EXPECT_EQ(C("1234.5").toString(), "1234.5");
    EXPECT_EQ(Currency(3).toString(), "3");
    EXPECT_EQ(C("-0.75").toString(), "-0.75");
    EXPECT_EQ(Currency().toString(), "0");
    EXPECT_EQ(C("1234.5").toFixed(2), "1234.50");
    EXPECT_EQ(C("2.345").toFixed(2), "2.34");
    // An amount that rounds to zero loses its minus sign.
    EXPECT_EQ(C("-0.001").toFixed(2), "0.00");
    EXPECT_EQ(C("7").toFixed(0), "7");
    EXPECT_EQ(C("1.5").toFixed(6), "1.500000");
    // INT64_MIN has no positive counterpart in 64 bits, so its digits cannot be obtained by simply
    // negating it.
    EXPECT_EQ(Currency::fromRaw(INT64_MIN).toString(), "-922337203685477.5808");
}

TEST(Currency, FromDoubleRoundsHalfToEvenOnTheScaledValue)
{
    EXPECT_EQ(Currency::fromDouble(1234.5).toString(), "1234.5");
    // The sum is slightly above 0.3 as a double; rounding to whole raw units gives exactly 3000.
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).toString(), "0.3");
    EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 0);    // 0.5 -> 0
    EXPECT_EQ(Currency::fromDouble(-2.5e-4).raw(), -2);
    EXPECT_THROW(Currency::fromDouble(1e300), std::overflow_error);
    EXPECT_THROW(Currency::fromDouble(std::nan("")), std::overflow_error);
}

TEST(Currency, ArithmeticIsExactAndChecksOverflow)
{
    EXPECT_EQ(C("0.1") + C("0.2"), C("0.3"));
    EXPECT_EQ(C("10") - C("0.0001"), C("9.9999"));
    EXPECT_EQ(C("1.5") * C("1.5"), C("2.25"));
    EXPECT_EQ(C("0.0001") * C("0.5"), C("0"));        // 0.00005 -> even
    // Three raw units times 0.5 is 1.5, and the tie goes to 2.
    EXPECT_EQ(C("0.0003") * C("0.5"), C("0.0002"));   // 0.00015 -> even
    EXPECT_EQ(C("10") / C("3"), C("3.3333"));
    EXPECT_EQ(C("2") / C("3"), C("0.6667"));
    EXPECT_EQ(C("1") / 8, C("0.125"));
    EXPECT_EQ(C("0.0001") / 2, C("0"));
    EXPECT_EQ(C("100") * 3, C("300"));
    EXPECT_EQ(C("100") * 1.05, C("105"));
    EXPECT_EQ(C("-1.5") * C("2"), C("-3"));
    EXPECT_LT(C("-1"), C("0.5"));
    // Conversion to an integer also rounds ties to even rather than cutting off: 2.5 gives 2, but
    // 3.5 gives 4.
    EXPECT_EQ(C("2.5").toInt64(), 2);
    EXPECT_EQ(C("3.5").toInt64(), 4);
    EXPECT_DOUBLE_EQ(C("1234.5678").toDouble(), 1234.5678);

    const Currency max = Currency::fromRaw(INT64_MAX);
    EXPECT_THROW(max + C("0.0001"), std::overflow_error);
    // Negating the maximum itself fits; it is the subtraction that goes below the minimum.
    EXPECT_THROW(-max - C("1"), std::overflow_error);
    EXPECT_THROW(max * 2, std::overflow_error);
    EXPECT_THROW(max * C("1.5"), std::overflow_error);
    EXPECT_THROW(C("1") / C("0"), std::domain_error);
    EXPECT_THROW(C("1") / 0, std::domain_error);
}

TEST(Currency, FromVariantReadsNumbersAndCForms)
{
    bool ok = false;
    EXPECT_EQ(Currency::fromVariant(QVariant(12), &ok), Currency(12));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Currency::fromVariant(QVariant(qlonglong(5000000000LL))).toString(), "5000000000");
    EXPECT_EQ(Currency::fromVariant(QVariant(2.5)), C("2.5"));
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("1234.5000"))), C("1234.5"));
    EXPECT_EQ(Currency::fromVariant(QVariant(QByteArray("-3.25"))), C("-3.25"));
    // A null variant gives zero, so only the flag tells it from a real amount of 0.
    EXPECT_EQ(Currency::fromVariant(QVariant(), &ok), Currency());
    EXPECT_FALSE(ok);
    Currency::fromVariant(QVariant(QStringLiteral("x")), &ok);
    EXPECT_FALSE(ok);
}
