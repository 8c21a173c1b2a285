/*
 * Checks the text and number conversions against tables of inputs and expected results: regional
 * reading and writing, leading-number parsing, half-to-even rounding, settings text, bit columns
 * and typed amounts. The regional tests count on es_AR being the default locale when they start,
 * and several assert its decimal comma first. A test that needs another locale changes the
 * process-wide default through LocaleScope, which puts es_AR back when its block ends. Bad input
 * shows up as a cleared ok flag or as an exception, depending on the function and on whether a
 * flag is passed.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <stdexcept>

#include "platform/columnabit.h"
#include "platform/vbconv.h"

namespace {
// Runs a block under another default locale and restores es_AR.
struct LocaleScope {
    // The destructor sets es_AR itself, not the locale found on entry, so a nested scope would
    // leave es_AR in force for the rest of the outer one.
    explicit LocaleScope(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
};
}  // namespace

TEST(VbIsNumeric, RegionalRulesUnderEsAR)
{
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    struct Case { const char* in; bool numeric; };
    // Before the decimal comma a point is skipped wherever it stands between digits, so "1.2.3" is
    // numeric; at the start (".5") or after the comma ("1,5.3") it makes the text no number. An
    // exponent and the &H and &O prefixes need at least one digit valid for them.
    const Case cases[] = {
        {"123", true}, {"  123  ", true}, {"-5", true}, {"+5", true}, {"- 5", true},
        {"1,5", true}, {"1.234,50", true}, {"1.5", true}, {"1.2.3", true},
        {",5", true}, {"5,", true}, {"1E3", true}, {"1,5e-2", true}, {"2D2", true},
        {"&HFF", true}, {"&hff", true}, {"&O17", true}, {"$ 12,5", true}, {"-$12", true},
        {"", false}, {"   ", false}, {"abc", false}, {"1,2,3", false}, {".5", false},
        {"12a", false}, {"1E", false}, {"&H", false}, {"&HG1", false}, {"&O9", false},
        {"-", false}, {",", false}, {"1 2", false}, {"--1", false}, {"1,5.3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vb::IsNumeric(QString::fromUtf8(c.in)), c.numeric) << c.in;
}

TEST(VbRegional, ThousandsPointAndDecimalComma)
{
    bool ok = false;
    EXPECT_DOUBLE_EQ(Vb::regionalToDouble("1.234,50", &ok), 1234.5);
    EXPECT_TRUE(ok);
    // The point is the thousands separator under es_AR: "1.5" is fifteen.
    EXPECT_DOUBLE_EQ(Vb::regionalToDouble("1.5", &ok), 15.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Vb::regionalToCurrency("1.5").toString(), "15");
    EXPECT_EQ(Vb::regionalToCurrency("1.234,5678").toString(), "1234.5678");
    EXPECT_EQ(Vb::regionalToCurrency("-0,75").toString(), "-0.75");
    // Four decimals are kept and a half goes to the even digit: 0,00005 falls to 0, while 0,00015
    // rises to 0.0002.
    EXPECT_EQ(Vb::regionalToCurrency("0,00005").toString(), "0");
    EXPECT_EQ(Vb::regionalToCurrency("0,00015").toString(), "0.0002");
    // Four hex digits are read as a signed 16-bit value: 65535 - 65536 = -1.
    EXPECT_EQ(Vb::regionalToCurrency("&HFFFF").toString(), "-1");
    EXPECT_EQ(Vb::regionalToCurrency("abc", &ok).toString(), "0");
    EXPECT_FALSE(ok);
    // A well-formed number out of range is an overflow_error, kept apart from the invalid_argument
    // of text that is no number.
    EXPECT_THROW(Vb::regionalToCurrency("99999999999999999999"), std::overflow_error);
    EXPECT_THROW(Vb::CDbl("x"), std::invalid_argument);
    EXPECT_THROW(Vb::CCur(""), std::invalid_argument);
    EXPECT_EQ(Vb::CCur("2,5"), Currency::fromString("2.5"));
}

TEST(VbRegional, FollowsTheDefaultLocale)
{
    LocaleScope en(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_DOUBLE_EQ(Vb::regionalToDouble("1,234.50"), 1234.5);
    EXPECT_DOUBLE_EQ(Vb::regionalToDouble("1.5"), 1.5);
    // The separators trade places with es_AR: here the comma is the one dropped, so "1,5" becomes
    // 15.
    EXPECT_DOUBLE_EQ(Vb::regionalToDouble("1,5"), 15.0);
    EXPECT_EQ(Vb::CStr(1234.5), "1234.5");
}

TEST(VbVal, ReadsTheLeadingNumberWithAPoint)
{
    struct Case { const char* in; double out; };
    // The point is the decimal mark although es_AR is in force. Blanks are skipped even between
    // digits ("1 2 3" is 123), and reading stops at the first character that cannot continue the
    // number, so "1.2.3" gives 1.2 and "1e+" gives 1. &HFFFF wraps to -1 as 16 bits, but &H10000
    // needs more and stays 65536.
    const Case cases[] = {
        {"123", 123}, {"  12.5kg", 12.5}, {"1 2 3", 123}, {"1,5", 1}, {"-3.25", -3.25},
        {"- 4", -4}, {"abc", 0}, {"", 0}, {".5", 0.5}, {"1.2.3", 1.2}, {"1e3", 1000},
        {"2D2x", 200}, {"1E", 1}, {"1e+", 1}, {"&HFF", 255}, {"&HFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15}, {"&HZZ", 0}, {"\t7\n", 7}, {"30:15", 30},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Vb::Val(QString::fromLatin1(c.in)), c.out) << c.in;
}

TEST(VbRounding, HalvesGoToTheEvenDigit)
{
    struct Case { double in; int dec; double out; };
    // 0.125 and 0.375 are exact in binary, so they are true halves at two decimals and go to the
    // even digit: 0.12 and 0.38.
    const Case cases[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {-3.5, 0, -4}, {0.125, 2, 0.12},
        {0.375, 2, 0.38}, {1.2345, 3, 1.234}, {12.3, 0, 12}, {12.7, 0, 13},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Vb::BankersRound(c.in, c.dec), c.out) << c.in << " " << c.dec;
    EXPECT_EQ(Vb::CInt(2.5), 2);
    EXPECT_EQ(Vb::CInt(3.5), 4);
    EXPECT_EQ(Vb::CLng(-1.5), -2);
    EXPECT_EQ(Vb::CLng(Currency::fromString("6.5")), 6);
    // The even neighbour of 32767.5 is 32768, one past the largest 16-bit value.
    EXPECT_THROW(Vb::CInt(32767.5), std::overflow_error);
    EXPECT_THROW(Vb::CLng(3e9), std::overflow_error);
}

TEST(VbFormat, RegionalTexts)
{
    EXPECT_EQ(Vb::CStr(1234.5), "1234,5");
    EXPECT_EQ(Vb::CStr(Currency::fromString("-0.75")), "-0,75");
    const Currency c = Currency::fromString("1234567.505");
    EXPECT_EQ(Vb::formatNumber(c, 2, true), "1.234.567,50");
    EXPECT_EQ(Vb::formatNumber(c, 2, false), "1234567,50");
    EXPECT_EQ(Vb::formatNumber(Currency::fromString("1234.5"), 0, false), "1234");
    // The half between 999.99 and 1000.00 goes to the even 1000.00, and the carry brings in a
    // grouping point that the input had no need of.
    EXPECT_EQ(Vb::formatNumber(Currency::fromString("-999.995"), 2, true), "-1.000,00");
    EXPECT_EQ(Vb::formatNumber(Currency(0), 3, true), "0,000");
}

// Settings text keeps "." as its decimal point whatever the locale: the
// rounding step "0.01" is a hundredth under es_AR, not one.
TEST(VbSettings, PointIsTheDecimalWhateverTheLocale)
{
    struct Caso {
        const char* texto;
        bool ok;
        const char* valor;
    };
    // A lone comma is taken as the decimal mark too, so "0,01" is a hundredth. Text that mixes
    // both marks or repeats one is refused, with value 0 and the flag false, rather than guessed
    // at.
    const Caso casos[] = {
        {"0.01", true, "0.01"}, {"10.5", true, "10.5"}, {" 21 ", true, "21"},   {"-2.5", true, "-2.5"},
        {"0,01", true, "0.01"}, {".5", true, "0.5"},    {"1,234.5", false, "0"}, {"1.2.3", false, "0"},
        {"", false, "0"},       {"abc", false, "0"},    {"12a", false, "0"},     {"1,2,3", false, "0"},
    };
    for (const QLocale& l : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale::c()}) {
        LocaleScope s(l);
        for (const Caso& c : casos) {
            // Starts as the opposite of the expected value, so that a call which leaves the flag
            // untouched fails the check.
            bool ok = !c.ok;
            EXPECT_EQ(Vb::settingToCurrency(c.texto, &ok).toString(), c.valor) << c.texto;
            EXPECT_EQ(ok, c.ok) << c.texto;
            EXPECT_DOUBLE_EQ(Vb::settingToDouble(c.texto), QString(c.valor).toDouble()) << c.texto;
        }
    }
}

// A typed amount is read in the regional form; one whose thousands point
// stands where the decimals go is not clear.
TEST(VbRegional, GroupingThatIsNoGroupingIsNotClear)
{
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    // Just the grouping is judged, not whether the text is a number: "abc" counts as clear. A
    // point must have exactly three digits after it, which "12.50", "1.2500" and "12." break.
    const std::pair<const char*, bool> casos[] = {
        {"12,50", true},  {"1.250", true},  {"1.250,50", true}, {"-1.000.000", true}, {"12", true},
        {"abc", true},    {"12.50", false}, {"1.2,5", false},   {"1.2500", false},    {"12.", false},
    };
    for (const auto& [texto, claro] : casos)
        EXPECT_EQ(Vb::regionalGroupingClear(texto), claro) << texto;
}

// A bit column read in every form it arrives in: the data layer's bool, the
// suite's numbers and texts, a grid cell.
TEST(VbBit, EveryFormOfTrueAndFalse)
{
    // A number is true when it is not zero, whatever its sign. Texts are compared without regard
    // to case or outer spaces, and null, empty or unknown text is false.
    const std::pair<QVariant, bool> casos[] = {
        {QVariant(true), true},      {QVariant(false), false},       {QVariant(1), true},
        {QVariant(-1), true},        {QVariant(0), false},           {QVariant(qlonglong(2)), true},
        {QVariant(1.0), true},       {QVariant(0.0), false},         {QVariant("1"), true},
        {QVariant("-1"), true},      {QVariant(" 0 "), false},       {QVariant("true"), true},
        {QVariant("True"), true},    {QVariant("VERDADERO"), true},  {QVariant("Verdadero "), true},
        {QVariant("false"), false},  {QVariant("Falso"), false},     {QVariant(""), false},
        {QVariant(), false},         {QVariant(QMetaType(QMetaType::Bool)), false},
        {QVariant("abc"), false},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(Vb::ValorBit(valor), esperado) << valor.toString().toStdString();
}

// One reading of a typed amount: the regional grouping read as grouping,
// a lone point as the keypad's decimal point, and any text that is not one
// number refused rather than read as a nearby one.
TEST(VbRegional, ATypedAmountReadsOneWayOrNotAtAll)
{
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    // An empty second text means refused. A lone point is decimal before one, two or four digits,
    // but ambiguous before three, except after a bare 0 as in "0.125", where no thousands group
    // could start. Several points must all be proper grouping.
    const std::pair<const char*, const char*> casos[] = {
        {"1.234,50", "1234,50"}, {"12,5", "12,5"},       {"12.5", "12,5"},     {"12.50", "12,50"},   {"0.125", "0,125"},
        {"1.234", ""},           {"1.2345", "1,2345"},
        {"1.234.567", "1234567"}, {"-10", "-10"},        {" - 5 ", "-5"},      {"+3", "3"},
        {".5", "0,5"},           {",5", "0,5"},          {"5,", "5"},          {"$ 1.000,5", "1000,5"},
        {"007", "7"},            {"-1.234,5", "-1234,5"}, {"0,12345", "0,12345"},
        // no number
        {"1,2,3", ""},           {"1.2.3", ""},          {"1,5.5", ""},        {"1.23,5", ""},
        {"1E5", ""},             {"1-2", ""},            {"nan", ""},          {"inf", ""},
        {"-inf", ""},            {"abc", ""},            {"", ""},             {"-", ""},
        {".", ""},               {"12.50.3", ""},        {"1.2345,6", ""},     {"--5", ""},
    };
    for (const auto& [texto, leido] : casos) {
        EXPECT_EQ(Vb::typedNumberText(QString::fromUtf8(texto)), QString::fromUtf8(leido)) << texto;
        bool ok = true;
        const Currency c = Vb::typedAmount(QString::fromUtf8(texto), &ok);
        EXPECT_EQ(ok, *leido != 0) << texto;
        // The normalised text must read back through the regional conversion as the same amount,
        // which ties typedNumberText and typedAmount together.
        if (ok)
            EXPECT_EQ(c, Vb::regionalToCurrency(QString::fromUtf8(leido))) << texto;
    }
    // a lone point before three digits is the keypad's point or the
    // grouping, a thousand apart: no number, and said why
    for (const char* t : {"1.234", "-12.500", "999.999"})
        EXPECT_TRUE(Vb::typedAmountAmbiguous(t)) << t;
    // "1,234" is not ambiguous, since under es_AR the comma can be nothing but the decimal mark.
    for (const char* t : {"1.234,5", "1.234.567", "12.5", "1,234", "abc"})
        EXPECT_FALSE(Vb::typedAmountAmbiguous(t)) << t;
    EXPECT_EQ(Vb::typedAmount("1,23456").toString(), "1.2346");
    EXPECT_THROW(Vb::typedAmount("99999999999999999"), std::overflow_error);
}
