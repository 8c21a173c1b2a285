/*
 * Checks the money, yes/no, time, number, text and date helpers against tables of literal inputs
 * and results. The helpers read process-wide state, namely the default QLocale and the configured
 * decimals string, so two guards replace that state and put it back when their scope ends. Tests
 * that install no locale of their own rely on the es_AR default of the test run, which the first
 * test asserts. Several helpers also write to their arguments, so some cases check the variable
 * after the call as well as the result.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "core/modglobal.h"
#include "core/modglobal_fmt.h"
#include "platform/vbconv.h"

using namespace ModGlobal;

namespace {
// A default-constructed QLocale copies the current default, and members are initialised before the
// constructor body runs, so old holds the previous locale by the time setDefault replaces it.
// Guards may be nested: they unwind in reverse order, each back to the locale it found.
struct LocaleGuard {
    QLocale old;
    explicit LocaleGuard(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(old); }
};
// The member initialiser reads the setting before the constructor body overwrites it. The
// destructor restores it even when a failed ASSERT leaves the test early.
struct DecimalesGuard {
    QString old = gCantidadDecimales;
    explicit DecimalesGuard(const QString& v) { gCantidadDecimales = v; }
    ~DecimalesGuard() { gCantidadDecimales = old; }
};
}  // namespace

TEST(FmtMoneda, TableUnderEsAr)
{
    // The table's decimal commas and grouping points hold only under es_AR. With another default
    // this stops the test here instead of failing row after row.
    ASSERT_EQ(QLocale().name(), QStringLiteral("es_AR"));
    // Three configured decimals differ from the two of the regional currency, so the rows tell the
    // sources apart: mode -1 gives 1.234.567,891 from the setting, mode 0 gives 1234,50 from the
    // region.
    DecimalesGuard g(QStringLiteral("3"));
    // A positive modo is the number of decimals, 0 takes the regional ones, -1 the configured
    // ones, -2 rounds to a whole number and -3 returns the text as it came. A miles of 1 groups
    // the thousands. Text that is not a number counts as zero except in mode -3, and a negative
    // that rounds to zero loses its sign.
    struct C { const char* valor; int modo; int miles; const char* out; };
    const C cases[] = {
        {"1234,5", 2, 1, "1.234,50"},
        {"1234,5", 2, 0, "1234,50"},
        {"1234,5", -2, 0, "1235"},       // half away from zero, as prices are
        {"1235,5", -2, 0, "1236"},       // stored; no trailing separator
        {"12,5", -2, 0, "13"},
        {"13,5", -2, 0, "14"},
        {"-12,5", -2, 0, "-13"},
        {"1,005", 2, 0, "1,01"},
        {"1,015", 2, 0, "1,02"},
        {"920,125", 2, 0, "920,13"},
        {"12,345", 2, 0, "12,35"},
        {"-12,345", 2, 0, "-12,35"},
        {"0,00005", 4, 0, "0,0000"},    // four decimals when read, half to even
        {"0,00015", 4, 0, "0,0002"},
        {"1234,5", 6, 0, "1234,500000"},
        {"abc", 2, 0, "0,00"},
        {"", 2, 1, "0,00"},
        {"abc", -3, 0, "abc"},
        {"1.234,5", -3, 1, "1.234,5"},
        {"1.234,5", 2, 1, "1.234,50"},
        {"1234567,891", -1, 1, "1.234.567,891"},
        {"-1234567,8", 1, 1, "-1.234.567,8"},
        {"99999999999,9999", 2, 1, "100.000.000.000,00"},
        {"-0,001", 2, 0, "0,00"},
        {"1234,5", 0, 0, "1234,50"},     // regional currency decimals
    };
    // The same valor appears under several modes, so the failure text needs both to point to one
    // row.
    for (const C& c : cases)
        EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.valor), c.modo, c.miles), QString::fromUtf8(c.out))
            << c.valor << " mode " << c.modo;
}

TEST(FmtMoneda, ConfiguredDecimalsAndWidth)
{
    {
        DecimalesGuard g(QStringLiteral(" "));   // missing setting: regional decimals
        // With the value alone the result has no thousands separator, and a blank setting falls
        // back to the two decimals of es_AR.
        EXPECT_EQ(FmtMoneda(QStringLiteral("1234,5")), QStringLiteral("1234,50"));
    }
    {
        // A configured "0" counts as no setting too: the result is 1234,50 and not 1235.
        DecimalesGuard g(QStringLiteral("0"));
        EXPECT_EQ(FmtMoneda(QStringLiteral("1234,5")), QStringLiteral("1234,50"));
    }
    // The width is read and written back. 30 returns as 25, and the text is 25 characters long: 20
    // spaces plus the five of "12,50".
    int ancho = 30;
    const QString s = FmtMoneda(QStringLiteral("12,5"), 2, 0, ancho);
    EXPECT_EQ(ancho, 25);
    EXPECT_EQ(s, QString(20, u' ') + QStringLiteral("12,50"));
    EXPECT_EQ(FmtMoneda(QStringLiteral("12,5"), 2, 0, 10), QStringLiteral("     12,50"));
    // A width smaller than the text cuts nothing: all nine characters come back although 3 were
    // asked for.
    EXPECT_EQ(FmtMoneda(QStringLiteral("12345,5"), 2, 1, 3), QStringLiteral("12.345,50"));
}

TEST(FmtMoneda, FollowsTheRegionalSettings)
{
    // This guard lasts for the whole test, so the inner guards below return to en_US and not to
    // es_AR.
    LocaleGuard l(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FmtMoneda(QStringLiteral("1,234.5"), 2, 1), QStringLiteral("1,234.50"));
    EXPECT_EQ(SeparadorDecimal(), QStringLiteral("."));
    {
        // Yen have no decimals, so mode 0, which takes the regional count, rounds 1234.5 to 1235.
        LocaleGuard j(QLocale(QLocale::Japanese, QLocale::Japan));
        EXPECT_EQ(DecimalesMonedaRegional(), 0);
        EXPECT_EQ(FmtMoneda(QStringLiteral("1234.5"), 0, 0), QStringLiteral("1235"));   // half away from zero
    }
    // the regional settings are read again at every change of locale, back and forth
    struct C { QLocale loc; int decimales; const char* texto; };
    // The amount is in ten-thousandths: -123456789 is -12345.6789, shown as -12.345,68 with two
    // decimals and as -12,346 with none. Argentina stands first and last so that values kept from
    // another locale would show up. A null texto checks the number of decimals only.
    const C cases[] = {
        {QLocale(QLocale::Spanish, QLocale::Argentina), 2, "-12.345,68"},
        {QLocale(QLocale::Japanese, QLocale::Japan), 0, "-12,346"},
        {QLocale(QLocale::Arabic, QLocale::Kuwait), 3, nullptr},
        {QLocale(QLocale::English, QLocale::UnitedStates), 2, "-12,345.68"},
        {QLocale(QLocale::Spanish, QLocale::Argentina), 2, "-12.345,68"},
    };
    for (const C& c : cases) {
        LocaleGuard g(c.loc);
        EXPECT_EQ(DecimalesMonedaRegional(), c.decimales) << qPrintable(c.loc.name());
        if (c.texto)
            EXPECT_EQ(FmtMonedaCur(-123456789, 0, 1), QString::fromUtf8(c.texto)) << qPrintable(c.loc.name());
    }
    // and the configured decimals at every change of the setting
    for (const auto& [valor, texto] : {std::pair{"3", "1,235"}, std::pair{"1", "1,2"}, std::pair{"", "1,23"}}) {
        // 12346 ten-thousandths are 1.2346: three decimals give 1,235, one gives 1,2, and the
        // empty setting falls back to the regional two, 1,23.
        DecimalesGuard d(QString::fromUtf8(valor));
        // The outer guard still holds en_US, which would print a point instead of the expected
        // comma.
        LocaleGuard g(QLocale(QLocale::Spanish, QLocale::Argentina));
        EXPECT_EQ(FmtMonedaCur(12346), QString::fromUtf8(texto)) << valor;
    }
}

TEST(TextoABool, Words)
{
    // The field after is the text left in the variable, since an empty input is rewritten to "0".
    // Empty is false even when def is true; def decides only for words that are not recognised. "
    // SI" is such a word because the leading space is not trimmed.
    struct C { const char* in; bool def; bool out; const char* after; };
    const C cases[] = {
        {"", true, false, "0"}, {"", false, false, "0"},
        {"cualquiera", true, true, "cualquiera"}, {"no", true, false, "no"},
        {"Falso", true, false, "Falso"}, {"n", true, false, "n"},
        {"si", false, true, "si"}, {" SI", false, false, " SI"}, {"-1", false, true, "-1"},
        {"Verdadero", false, true, "Verdadero"}, {"cualquiera", false, false, "cualquiera"},
    };
    for (const C& c : cases) {
        QString t = QString::fromUtf8(c.in);
        EXPECT_EQ(TextoABool(t, c.def), c.out) << c.in << c.def;
        EXPECT_EQ(t, QString::fromUtf8(c.after));
    }
}

TEST(TextoAHoras, Cases)
{
    // The result is in minutes: "25:10" is 25 * 60 + 10 = 1510, and "1.5" without a colon is
    // hours, 90. h and m count when t is empty, so "1" and "15" give 75. Seconds and a leading
    // date are dropped, and unreadable minutes count as zero, so "2:xx" is 120.
    struct C { const char* t; const char* h; const char* m; bool solo; double out; };
    const C cases[] = {
        {"1:30", "", "", false, 90}, {"25:10", "", "", false, 1510}, {"2", "", "", false, 120},
        {"", "1", "15", false, 75}, {"1:30", "", "", true, 90}, {"", "", "", false, 0},
        {"  ", "0", "0", false, 0}, {"1.5", "", "", false, 90}, {"abc", "", "", false, 0},
        {"10:05:30", "", "", false, 605}, {"05/03/2024 14:20", "", "", false, 860},
        {"2:xx", "", "", false, 120},
    };
    for (const C& c : cases)
        EXPECT_DOUBLE_EQ(TextoAHoras(QString::fromUtf8(c.t), QString::fromUtf8(c.h),
                                     QString::fromUtf8(c.m), c.solo), c.out) << c.t;
}

TEST(Textos, ValDivideIndiceApostrofe)
{
    // Val skips spaces even between digits, accepts an exponent and stops at the first character
    // it cannot use. It ignores the locale, so the comma ends "12,5" at 12 even under es_AR.
    EXPECT_DOUBLE_EQ(Vb::Val(QStringLiteral("  12.5abc")), 12.5);
    EXPECT_DOUBLE_EQ(Vb::Val(QStringLiteral("1 2 3")), 123);
    EXPECT_DOUBLE_EQ(Vb::Val(QStringLiteral("-3e2x")), -300);
    EXPECT_DOUBLE_EQ(Vb::Val(QStringLiteral("x1")), 0);
    EXPECT_DOUBLE_EQ(Vb::Val(QStringLiteral("12,5")), 12);

    // The list ends with one empty element after the last piece, so "S,M,L" gives four parts. A
    // closing separator adds no further one: "S," gives two.
    struct D { const char* in; QStringList parts; };
    const D div[] = {
        {"S,M,L", {"S", "M", "L", ""}}, {"", {""}}, {"S,", {"S", ""}}, {"S,,L", {"S", "", "L", ""}},
    };
    for (const D& d : div) {
        QString t = QString::fromUtf8(d.in);
        // The old element must be gone afterwards, which shows that the list is replaced and not
        // appended to.
        QStringList parts{QStringLiteral("old")};
        DivideTexto(t, QStringLiteral(","), parts);
        EXPECT_EQ(parts, d.parts) << d.in;
        EXPECT_TRUE(t.isEmpty());
    }
    // The separator matches in either case, so both X and x split the text.
    QString t = QStringLiteral("aXbxc");
    QStringList parts;
    DivideTexto(t, QStringLiteral("x"), parts);
    EXPECT_EQ(parts, (QStringList{"a", "b", "c", ""}));

    // Positions count from 0 and case is ignored, so "abc" finds "ABC" at 1 first. The third
    // argument is where the search starts; one past the end gives -1.
    const QStringList arr{"uno", "ABC", "dos", "abc"};
    EXPECT_EQ(IndiceEnArray(arr, QStringLiteral("abc")), 1);
    EXPECT_EQ(IndiceEnArray(arr, QStringLiteral("abc"), 2), 3);
    EXPECT_EQ(IndiceEnArray(arr, QStringLiteral("abc"), 9), -1);
    EXPECT_EQ(IndiceEnArray(arr, QStringLiteral("tres")), -1);
    EXPECT_EQ(ColumnaGrilla(arr, QStringLiteral("DOS")), 2);
    EXPECT_TRUE(TieneApostrofe(QStringLiteral("O'Brien")));
    EXPECT_FALSE(TieneApostrofe(QStringLiteral("OBrien")));
}

TEST(Textos, DateAndTimePatterns)
{
    EXPECT_EQ(FormatoFecha(), QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(FormatoHora(), QStringLiteral("HH:mm"));
    EXPECT_EQ(FormatoFechaHora(), QStringLiteral("dd/MM/yy HH:mm"));
    // A one-digit day, month and hour show the zero padding, and 2024 shows the two-digit year.
    const QDateTime dt(QDate(2024, 3, 5), QTime(9, 7));
    EXPECT_EQ(dt.toString(FormatoFechaHora()), QStringLiteral("05/03/24 09:07"));
    EXPECT_EQ(SeparadorDecimal(), QStringLiteral(","));
    LocaleGuard de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatoFecha(), QStringLiteral("dd.MM.yy"));
}

TEST(FmtNroAS400, FormateaNroFijo)
{
    // ent and dec are digit counts and the decimal separator is left out: 13 and 2 give 15 digits.
    // A minus sign comes in addition to them, and a negative zero has none. ent is a minimum, so
    // "123456" with ent 3 keeps its six digits.
    struct C { const char* in; int ent; int dec; const char* out; };
    const C cases[] = {
        {"12,5", 13, 2, "000000000001250"},
        {"12,349", 13, 2, "000000000001234"},   // cut, not rounded
        {"-12,5", 5, 2, "-0001250"},
        {"-0,5", 5, 2, "-0000050"},             // the sign is kept above -1
        {"-0,00", 5, 2, "0000000"},
        {"12", 5, 0, "00012"},
        {"12", 5, 2, "0001200"},
        {"123456", 3, 2, "12345600"},
        {"7,123456", 13, 6, "0000000000007123456"},
    };
    for (const C& c : cases)
        EXPECT_EQ(FmtNroAS400::FormateaNroFijo(QString::fromUtf8(c.in), c.ent, c.dec),
                  QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(FmtNroAS400::ObtieneCodigoCpteFiscal(), 0);
    // The agency's codes by type and letter, its own code first.
    const struct {
        // A non-zero propio wins over the table. credito adds 200 to the plain code, so FC A goes
        // from 1 to 201. Letter case is ignored, and an unknown type or letter gives 0.
        const char* tc;
        const char* letra;
        bool credito;
        int propio;
        int codigo;
    } codigos[] = {{"FC", "A", false, 0, 1},   {"fc", "b", false, 0, 6},  {"FC", "C", false, 0, 11},
                   {"ND", "A", false, 0, 2},   {"ND", "C", false, 0, 12}, {"NC", "B", false, 0, 8},
                   {"FC", "A", true, 0, 201},  {"NC", "C", true, 0, 213}, {"ND", "B", true, 0, 207},
                   {"FC", "A", false, 51, 51}, {"RM", "A", false, 0, 0},  {"FC", "X", false, 0, 0}};
    for (const auto& c : codigos)
        EXPECT_EQ(FmtNroAS400::ObtieneCodigoCpteFiscal(QString::fromUtf8(c.tc), QString::fromUtf8(c.letra), c.credito,
                                                       c.propio),
                  c.codigo)
            << c.tc << c.letra << c.credito;
    // 99 is the result for a missing or non-numeric type; leading spaces before a number are
    // skipped.
    EXPECT_EQ(FmtNroAS400::ObtieneTipoDocFiscal(), 99);
    EXPECT_EQ(FmtNroAS400::ObtieneTipoDocFiscal(QStringLiteral("  80")), 80);
    EXPECT_EQ(FmtNroAS400::ObtieneTipoDocFiscal(QStringLiteral("DNI")), 99);
}
