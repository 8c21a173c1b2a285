/*
 * Checks the general helpers: null fields, regional numbers, aligned codes, paths, reversible
 * encoding, error messages with their log, and the placing of dialogs. Most tests run a table of
 * inputs against static functions that share no state. MuestraError is different: it needs an
 * object that holds the log path and a scripted operator whose answers are queued before the
 * calls, and its test then compares the prompts with the lines written. Expected numbers take the
 * comma as decimal sign and the point as grouping.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/cp1252.h"
#include "platform/utilidades.h"
#include "testsupport.h"

TEST(Utilidades, ValorCampoTurnsNullIntoEmptyTextOrZero)
{
    EXPECT_EQ(Utilidades::ValorCampo(QVariant()).toString(), "");
    // A null that carries a type counts as null too: a null Int becomes empty text, not 0. Code
    // that needs a number has to call ValorCampoNum, which gives 0 even for a null string.
    EXPECT_EQ(Utilidades::ValorCampo(QVariant(QMetaType(QMetaType::Int))).typeId(),
              QMetaType::QString);
    EXPECT_EQ(Utilidades::ValorCampo(QVariant(7)).toInt(), 7);
    EXPECT_EQ(Utilidades::ValorCampoNum(QVariant(QMetaType(QMetaType::QString))).toInt(), 0);
    EXPECT_EQ(Utilidades::ValorCampoNum(QVariant(2.5)).toDouble(), 2.5);
    EXPECT_EQ(Utilidades::ValorCampoTexto(QVariant(1234.5)), "1234,5");
    EXPECT_EQ(Utilidades::ValorCampoTexto(QVariant()), "");
}

TEST(Utilidades, TextoACurReadsRegionalTextAndGivesZeroForOtherText)
{
    struct Case { const char* in; const char* out; };
    // Grouping points are dropped wherever they stand, so "1.5" reads as 15. Amounts keep four
    // decimals: 12,34567 rounds up to 12.3457, while the halfway 12,34565 ends on the even digit,
    // 12.3456. Outer blanks are ignored.
    const Case cases[] = {
        {"1.234,50", "1234.5"}, {"1.5", "15"}, {"1,5", "1.5"}, {"abc", "0"}, {"", "0"},
        {" -0,75 ", "-0.75"}, {"3", "3"}, {"12,34567", "12.3457"}, {"12,34565", "12.3456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utilidades::TextoACur(QString::fromLatin1(c.in)).toString(),
                  QString::fromLatin1(c.out)) << c.in;
    // Text written with a decimal point must not go through TextoACur, which would read another
    // amount from it.
    EXPECT_NE(Utilidades::TextoACur("1.5"), Currency::fromString("1.5"));
    EXPECT_FLOAT_EQ(Utilidades::TextoASng("2,25"), 2.25f);
    EXPECT_DOUBLE_EQ(Utilidades::TextoADbl("x"), 0.0);
    EXPECT_DOUBLE_EQ(Utilidades::TextoADbl("1.000,125"), 1000.125);
    // A number inside the variant is taken by its value, a string is read by the regional rules,
    // and null gives 0.
    EXPECT_EQ(Utilidades::ValorACur(QVariant(1234.5)).toString(), "1234.5");
    EXPECT_EQ(Utilidades::ValorACur(QVariant(QStringLiteral("1,5"))).toString(), "1.5");
    EXPECT_EQ(Utilidades::ValorACur(QVariant()).toString(), "0");
}

TEST(Utilidades, AlignmentAndCodeForms)
{
    struct Case { const char* in; int n; const char* right; const char* left; };
    // The two sides treat long text differently: AlineaDerecha returns "abcdef" whole for a width
    // of 3, while AlineaIzquierda cuts it to "abc". With width 0 the first still returns the text
    // and the second returns nothing.
    const Case cases[] = {
        {"12", 5, "   12", "12   "},
        {"abcdef", 3, "abcdef", "abc"},
        {"", 2, "  ", "  "},
        {"xy", 0, "xy", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utilidades::AlineaDerecha(c.in, c.n), QString::fromLatin1(c.right)) << c.in;
        EXPECT_EQ(Utilidades::AlineaIzquierda(c.in, c.n), QString::fromLatin1(c.left)) << c.in;
    }
    struct Code { const char* in; int n; const char* out; };
    // Codes made of digits are trimmed and padded on the left: "123" in 25 gets 22 blanks, and
    // leading zeros stay. A code longer than the width is not cut, and width 0 only trims. Any
    // other character leaves the text untouched, even its trailing blank, and an empty code stays
    // empty instead of turning into blanks.
    const Code codes[] = {
        {"123", 25, "                      123"},
        {"  123 ", 25, "                      123"},
        {"010000", 25, "                   010000"},
        {"1", 4, "   1"},
        {"12345", 4, "12345"},
        {"ABC", 25, "ABC"},
        {"A-12 ", 25, "A-12 "},
        {"", 4, ""},
        {" 77", 0, "77"},
        {"ABC", 0, "ABC"},
    };
    for (const auto& c : codes)
        EXPECT_EQ(Utilidades::FormateaCodigo(c.in, c.n), QString::fromLatin1(c.out)) << c.in;
    // Text order of numeric code forms is their numeric order.
    EXPECT_LT(Utilidades::FormateaCodigo("99", 25), Utilidades::FormateaCodigo("100", 25));
}

TEST(Utilidades, TextHelpers)
{
    EXPECT_EQ(Utilidades::QuitaCaracteres("a-b.c/d", "-", ".", "/"), "abcd");
    EXPECT_EQ(Utilidades::QuitaCaracteres("a''b", "'"), "ab");
    EXPECT_EQ(Utilidades::Reemplaza("1,5,6", ",", "."), "1.5.6");
    // An empty search text leaves the input alone; QString's own replace would match it at every
    // position and insert the new text there.
    EXPECT_EQ(Utilidades::Reemplaza("abc", "", "x"), "abc");
    EXPECT_EQ(Utilidades::ReemplazaTexto("select * from V_TARMENO", "V_TARMENO", "VT_TARMENO"),
              "select * from VT_TARMENO");
    // Blanks and null characters at the end go together, in whatever order they are mixed.
    EXPECT_EQ(Utilidades::TextoDeFijo(QString("ab  ") + QChar(0) + " "), "ab");
    EXPECT_TRUE(Utilidades::EstaEnLista("codigo", {"Codigo", "Cuenta"}));
    EXPECT_FALSE(Utilidades::EstaEnLista("Id", {"Codigo", "Cuenta"}));
    struct Count { const char* in; int n; };
    // Words are what blanks, tabs and line breaks separate, and a run of these counts once. A
    // parenthesis with blanks around it is a word, so " LEN ( x ) " has four.
    const Count counts[] = {{"", 0}, {"   ", 0}, {"LEN", 1}, {" LEN ( x ) ", 4},
                            {"SELECT\r\n  a\tFROM t", 4}};
    for (const auto& c : counts)
        EXPECT_EQ(Utilidades::CuentaPalabras(c.in), c.n) << c.in;
}

TEST(Utilidades, FoldersAndPaths)
{
    // The bar added is of the kind the path already uses, and one already there is not doubled.
    // Empty text stays empty, since a bar alone would mean the root folder.
    EXPECT_EQ(Utilidades::AgregaBarra("/home/x"), "/home/x/");
    EXPECT_EQ(Utilidades::AgregaBarra("/home/x/"), "/home/x/");
    EXPECT_EQ(Utilidades::AgregaBarra("C:\\Kestrum"), "C:\\Kestrum\\");
    EXPECT_EQ(Utilidades::AgregaBarra("C:\\Kestrum\\"), "C:\\Kestrum\\");
    EXPECT_EQ(Utilidades::AgregaBarra(""), "");
    // Only the separators change: the two leading ones of a network path are kept.
    EXPECT_EQ(Utilidades::RutaLocal("\\\\srv\\rep\\a.rpt"), "//srv/rep/a.rpt");
    EXPECT_EQ(Utilidades::RutaLocal("rep\\a.rpt"), "rep/a.rpt");
}

TEST(Utilidades, CodificaRoundTripHasNoCommaQuoteOrLineBreak)
{
    // The samples hold what would upset a quoted, comma-separated or line-based text, along with
    // accents, the euro sign, outer blanks, empty text and a long run.
    const QString samples[] = {
        QString(), "Velnor", "a,b", "comillas \"dobles\" y 'simples'", "linea1\r\nlinea2\n",
        QString::fromUtf8("contraseña Ñandú €"), "   blancos   ", QString(300, u','),
    };
    for (const QString& s : samples) {
        const QString enc = Utilidades::Codifica(s);
        // Hexadecimal digits alone rule out commas, quotes and line breaks. The pattern also
        // accepts an empty result, which the empty sample may give.
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]*$").match(enc).hasMatch()) << enc.toStdString();
        EXPECT_EQ(enc, enc.trimmed());
        EXPECT_EQ(Utilidades::Decodifica(enc), s);
        EXPECT_EQ(Utilidades::Decodifica(enc + "   "), s);   // from a padded column
    }
    // The result must differ from a plain hexadecimal dump of the characters.
    EXPECT_NE(Utilidades::Codifica("secreto"), QString("secreto").toLatin1().toHex().toUpper());
    // Text that does not decode gives empty text, whether for a wrong character or, as in "ABC",
    // an odd number of digits. A caller cannot tell this from an encoded empty text.
    EXPECT_EQ(Utilidades::Decodifica("XYZ"), "");
    EXPECT_EQ(Utilidades::Decodifica("ABC"), "");
}

TEST(Utilidades, MuestraErrorAsksTheOperatorAndAppendsOneLogLine)
{
    auto& op = testsupport::op();
    op.clear();
    const QString log = QDir(testsupport::scratchDir("muestraerror")).filePath("VLERR.LOG");
    Utilidades u;
    u.ArchivoLog = log;

    // Answers are used up in order, one for each message shown. The call with error 0 shows none,
    // so three answers serve four calls.
    op.pushAnswer(Msg::Retry);
    op.pushAnswer(Msg::Ignore);
    op.pushAnswer(Msg::Abort);
    // Taken before and after the calls because midnight may pass between them; a log line may
    // carry either date.
    const QDate before = QDate::currentDate();
    EXPECT_EQ(u.MuestraError(3704, "  Objeto cerrado ", 18, "AbrirRecordset"), Msg::Retry);
    EXPECT_EQ(u.MuestraError(-2147217900, QString::fromUtf8("Sintaxis inválida"), 2, "Cfg "),
              Msg::Ignore);
    EXPECT_EQ(u.MuestraError(5, "Sin rutina"), Msg::Abort);
    EXPECT_EQ(u.MuestraError(0, "nada"), 0);   // shows and logs nothing
    const QDate after = QDate::currentDate();

    ASSERT_EQ(op.prompts().size(), 3u);
    // The number goes in parentheses and the blanks around the description are trimmed.
    EXPECT_EQ(op.prompts()[0].text, "Ha ocurrido el Siguiente Error (3704) Objeto cerrado");
    EXPECT_EQ(op.prompts()[0].style, 18);
    EXPECT_TRUE(op.prompts()[0].title.endsWith(" - AbrirRecordset"));

    QStringList lines;
    ASSERT_TRUE(Cp1252::readLines(log, &lines));
    ASSERT_EQ(lines.size(), 3);
    // The groups capture the date, the routine, the message and the name of the answer; the time
    // is checked for its shape only.
    const QRegularExpression re(
        "^(\\d{2}-\\d{2}-\\d{4}) \\d{2}:\\d{2}:\\d{2} Rutina: (.*) Mensaje (.*) Respondio : (.*)$");
    // Each row holds routine, message and answer. The routine is trimmed and gets a leading dash,
    // so "Cfg " becomes "- Cfg"; without a routine the field is empty and the dash goes too.
    const QString tail[][3] = {
        {"- AbrirRecordset", "Ha ocurrido el Siguiente Error (3704) Objeto cerrado",
         Msg::answerName(Msg::Retry)},
        {"- Cfg", QString::fromUtf8("Ha ocurrido el Siguiente Error (-2147217900) Sintaxis inválida"),
         Msg::answerName(Msg::Ignore)},
        {"", "Ha ocurrido el Siguiente Error (5) Sin rutina", Msg::answerName(Msg::Abort)},
    };
    for (int i = 0; i < 3; ++i) {
        const auto m = re.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        const QString date = m.captured(1);
        EXPECT_TRUE(date == before.toString("MM-dd-yyyy") || date == after.toString("MM-dd-yyyy"))
            << date.toStdString();
        EXPECT_EQ(m.captured(2), tail[i][0]);
        EXPECT_EQ(m.captured(3), tail[i][1]);
        EXPECT_EQ(m.captured(4), tail[i][2]);
    }
    // The log is Windows-1252 with CR LF.
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    // In Windows-1252 the accented a is the single byte E1; UTF-8 would have written two bytes and
    // this search would fail.
    EXPECT_TRUE(raw.contains("inv\xE1lida Respondio"));
    EXPECT_EQ(raw.count("\r\n"), 3);
    op.clear();
}

TEST(Utilidades, LineaLogUsesMonthDayYearWhateverTheLocale)
{
    // Day 14 cannot be a month, so swapped fields would show, and the one-digit hour, minute and
    // second prove the padding with zeros.
    const QDateTime when(QDate(2024, 3, 14), QTime(9, 5, 7));
    EXPECT_EQ(Utilidades::LineaLog(when, "Cfg", " msg ", Msg::Retry),
              "03-14-2024 09:05:07 Rutina: - Cfg Mensaje msg Respondio : " +
                  Msg::answerName(Msg::Retry));
}

TEST(Utilidades, NormalizaTextoBlanksControlCharactersOnly)
{
    EXPECT_EQ(Utilidades::NormalizaTexto(QStringLiteral("4509 1234-ÑANDÚ 'x'")), QStringLiteral("4509 1234-ÑANDÚ 'x'"));
    // Each control character turns into exactly one blank, so the length is kept: the tab gives
    // one, CR LF two, and the last two characters leave blanks that are not trimmed.
    EXPECT_EQ(Utilidades::NormalizaTexto(QStringLiteral("45\t09\r\n12") + QChar(127) + QChar(0)),
              QStringLiteral("45 09  12  "));
    EXPECT_EQ(Utilidades::NormalizaTexto(QString()), QString());
}

TEST(Utilidades, PreparaFormularioCentresADialogOnItsWindow)
{
    QWidget principal;
    principal.setGeometry(100, 50, 800, 600);
    QDialog d(&principal);
    d.resize(200, 100);
    // Set on purpose, so that the check below shows PreparaFormulario removing it.
    d.setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    Utilidades::PreparaFormulario(&d, 0);
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    // The dialog's top left corner is the window's centre less half of 200 x 100. For a frame
    // equal to the geometry set above, the centre is (499, 349) and the dialog goes to (399, 299).
    EXPECT_EQ(d.pos(), principal.frameGeometry().center() - QPoint(100, 50));
    Utilidades::PreparaFormulario(nullptr);   // nothing to prepare
}
