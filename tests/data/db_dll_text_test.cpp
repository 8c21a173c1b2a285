// Pure text services of the data-access class: literals, type classes,
// name helpers, the restricted-view rewrite and the look-up statements.
#include <gtest/gtest.h>

#include <QLocale>

#include "data/db_dll.h"
#include "data/modglobal_db.h"

// Checks the text that DB_Dll builds and rewrites, without opening a database. The first three
// tests call static functions: SQL literals, type classes and name helpers. The fourth sends
// statements through SS_TSinonimos, whose result depends on the object's gEsAdmin and the global
// gConfidencialidad, so each group of cases sets those flags first. The last compares look-up
// statements character by character, so even doubled spaces count.
TEST(SQLValue, LiteralsByKind)
{
    // The default locale belongs to the whole process. With its decimal comma "1234,5" reads as a
    // number, while the SQL text still gets a point: 1234.5.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // A null that knows it is a string is not the same as an empty QVariant(): with the "'" kind
    // the first gives NULL and the second ''.
    const QVariant nulo(QMetaType::fromType<QString>());
    struct Case { QVariant v; const char* tipo; const char* esperado; };
    const Case cases[] = {
        {QStringLiteral("abc"), "'", "'abc'"},
        {QStringLiteral(" abc "), "'", "' abc '"},
        {QStringLiteral("O'Neil"), "'", "'O''Neil'"},          // stored as typed
        {QStringLiteral("null"), "'", "'null'"},
        {nulo, "'", "NULL"},
        {nulo, "#", "NULL"},
        {nulo, "@", "0"},
        {QVariant(), "'", "''"},
        {QVariant(), "@", "0"},
        {QVariant(), "", ""},
        {1234.5, "@", "1234.5"},
        {3, "@", "3"},
        {-0.75, "@", "-0.75"},
        {QStringLiteral("1234,5"), "@", "1234.5"},              // typed with the regional comma
        {QStringLiteral("abc"), "@", "0"},
        {QStringLiteral("1; DROP TABLE X"), "@", "0"},
        {QStringLiteral("abc"), "#", "abc"},
        {QStringLiteral("abc"), "X", "abc"},
        {QDateTime(QDate(2024, 3, 5), QTime(10, 0)), "'", "'2024-03-05T10:00:00'"},
    };
    // SQLValue and SQLValue2 must agree on each of these cases; the streamed value and kind tell
    // which one failed.
    for (const auto& c : cases) {
        EXPECT_EQ(DB_Dll::SQLValue(c.v, QString::fromLatin1(c.tipo)), QString::fromLatin1(c.esperado))
            << c.v.toString().toStdString() << " " << c.tipo;
        EXPECT_EQ(DB_Dll::SQLValue2(c.v, QString::fromLatin1(c.tipo)), QString::fromLatin1(c.esperado));
    }
}

TEST(SQLValue, TypeClassesDoNotOverlap)
{
    // The sum counts the classes that claim a type number. Zero is accepted, since a number may
    // belong to none; two would make the choice of literal ambiguous.
    for (int t = 0; t < 260; ++t) {
        const int n = DB_Dll::adodate(t) + DB_Dll::ADOText(t) + DB_Dll::ADONumeric(t) + DB_Dll::ADOCurrency(t)
                    + DB_Dll::ADOBoolean(t);
        EXPECT_LE(n, 1) << t;
    }
    EXPECT_FALSE(DB_Dll::ADONumeric(6));
    EXPECT_FALSE(DB_Dll::ADONumeric(11));
    EXPECT_TRUE(DB_Dll::adodate(135));
    EXPECT_TRUE(DB_Dll::adodate(137));
    EXPECT_TRUE(DB_Dll::adodate(64));
    EXPECT_TRUE(DB_Dll::ADONumeric(131));
    // The answer is the delimiter itself: none for 128, and for 200 and 7 the same apostrophe that
    // SQLValue takes as a kind.
    EXPECT_EQ(DB_Dll::ADOComilla(128), QString());
    EXPECT_EQ(DB_Dll::ADOComilla(200), QStringLiteral("'"));
    EXPECT_EQ(DB_Dll::ADOComilla(7), QStringLiteral("'"));
}

TEST(NameHelpers, Forms)
{
    auto s = [](const char* t) { return QString::fromLatin1(t); };
    QString n = s("dbo.TABLA");
    EXPECT_EQ(DB_Dll::stSTF(n, true), s("TABLA"));
    // The name is assigned again because stSTF can change its argument, as the three-part case
    // below shows.
    n = s("dbo.TABLA");
    EXPECT_EQ(DB_Dll::stSTF(n, false), s("dbo"));
    n = s("SRV.dbo.TABLA");
    // With false, two parts give the owner, but three parts only lose the first one, so the result
    // is still a qualified name.
    EXPECT_EQ(DB_Dll::stSTF(n, false), s("dbo.TABLA"));
    EXPECT_EQ(n, s("dbo.TABLA"));   // the caller's variable too
    n = s("TABLA");
    EXPECT_EQ(DB_Dll::stSTF(n, true), s("TABLA"));
    n = s("MI TABLA");
    EXPECT_EQ(DB_Dll::AddBrackets(n), s("[MI TABLA]"));
    n = s("[MI TABLA]");
    EXPECT_EQ(DB_Dll::AddBrackets(n), s("[MI TABLA]"));
    // No new assignment is needed here: AddBrackets leaves a bracketed name as it was, so n still
    // holds "[MI TABLA]".
    EXPECT_EQ(DB_Dll::StripBrackets(n), s("MI TABLA"));
    n = s("[x");
    // The last character goes even when it is not a closing bracket, so "[x" has nothing left. A
    // lone "[" is too short for that and throws.
    EXPECT_EQ(DB_Dll::StripBrackets(n), QString());
    n = s("[");
    EXPECT_THROW(DB_Dll::StripBrackets(n), AdoException);
    n = s("TA_MONEDAS -> enlace a monedas");
    EXPECT_EQ(DB_Dll::StripConnect(n), s("TA_MONEDAS"));
    n = s("->x");
    // With no name before the arrow the helper throws instead of returning an empty string.
    EXPECT_THROW(DB_Dll::StripConnect(n), AdoException);
    n = s("C:\\datos\\base.mdb");
    EXPECT_EQ(DB_Dll::StripFileName(n), s("C:\\datos"));
    n = s("base.mdb");
    EXPECT_EQ(DB_Dll::StripFileName(n), QString());
    n = s("\\base.mdb");
    // A backslash in first position gives the same empty folder as no backslash at all, so callers
    // cannot tell the two apart.
    EXPECT_EQ(DB_Dll::StripFileName(n), QString());
}

TEST(RestrictedViews, MappingByToken)
{
    DB_Dll db;
    auto map = [&](const char* t) { return db.SS_TSinonimos(QString::fromLatin1(t)).toStdString(); };
    // For an administrator the marker is just removed and the table names stay as typed, lower
    // case included.
    db.gEsAdmin = true;
    EXPECT_EQ(map("SELECT * FROM @Admin_MA_CUENTAS WHERE x = 1"), "SELECT * FROM MA_CUENTAS WHERE x = 1");
    EXPECT_EQ(map("SELECT * FROM ma_cuentas WHERE x = 1"), "SELECT * FROM ma_cuentas WHERE x = 1");

    db.gEsAdmin = false;
    ModGlobal::gConfidencialidad = false;
    struct Case { const char* in; const char* out; };
    // Names match in any case and come out in the view's own spelling, so ma_cuentas becomes
    // SS_MA_CUENTAS. The view is not always the table with a prefix: AC_CUENTASDIARIO_CCOSTO gains
    // an underscore, and must not be taken for the shorter AC_CUENTASDIARIO.
    const Case cases[] = {
        {"SELECT * FROM ma_cuentas WHERE x = 1", "SELECT * FROM SS_MA_CUENTAS WHERE x = 1"},
        {"SELECT ma_cuentas.codigo,(ma_cuentas.nombre) FROM ma_cuentas", 
         "SELECT SS_MA_CUENTAS.codigo,(SS_MA_CUENTAS.nombre) FROM SS_MA_CUENTAS"},
        // At the end, before a line break, a comma or a closing parenthesis.
        {"SELECT * FROM V_TA_CAJAS", "SELECT * FROM SS_V_TA_CAJAS"},
        {"SELECT * FROM V_TA_CAJAS\r\nWHERE 1=1", "SELECT * FROM SS_V_TA_CAJAS\r\nWHERE 1=1"},
        {"SELECT * FROM V_TA_DEPOSITO,V_TA_FAMILIAS", "SELECT * FROM SS_V_TA_DEPOSITO,SS_V_TA_FAMILIAS"},
        {"SELECT * FROM (SELECT * FROM V_TA_CAJAS) x", "SELECT * FROM (SELECT * FROM SS_V_TA_CAJAS) x"},
        {"SELECT * FROM dbo.[V_TA_CAJAS]", "SELECT * FROM dbo.[SS_V_TA_CAJAS]"},
        {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO", "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO"},
        {"SELECT * FROM AC_CUENTASDIARIO", "SELECT * FROM SS_AC_CUENTASDIARIO"},
        // A value never unguards the statement nor changes.
        {"SELECT * FROM V_TA_CAJAS WHERE D = '@admin_x'", "SELECT * FROM SS_V_TA_CAJAS WHERE D = '@admin_x'"},
        {"SELECT * FROM MA_CUENTAS WHERE D = 'MA_CUENTAS'", "SELECT * FROM SS_MA_CUENTAS WHERE D = 'MA_CUENTAS'"},
        {"SELECT * FROM MA_CUENTAS WHERE D = 'MV_ASIENTOS'", "SELECT * FROM SS_MA_CUENTAS WHERE D = 'MV_ASIENTOS'"},
        // Nor does a name that only holds a table's name, nor a (nested) comment.
        {"SELECT [a]]MA_CUENTAS] FROM V_TA_CAJAS", "SELECT [a]]MA_CUENTAS] FROM SS_V_TA_CAJAS"},
        {"SELECT 1 /* a /* b */ MA_CUENTAS */ FROM V_TA_CAJAS",
         "SELECT 1 /* a /* b */ MA_CUENTAS */ FROM SS_V_TA_CAJAS"},
        // The marker: the real table; any marker frees the chart of accounts.
        {"SELECT * FROM @Admin_V_TA_CAJAS c, MA_CUENTAS m, V_TA_CAJAS d",
         "SELECT * FROM V_TA_CAJAS c, MA_CUENTAS m, SS_V_TA_CAJAS d"},
        // Without confidentiality a journal statement reads the real tables.
        {"SELECT * FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON 1=1", "SELECT * FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON 1=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map(c.in), c.out) << c.in;
    // The same journal statement that passed untouched above now has both tables replaced, so the
    // flag decides for MA_CUENTAS too when MV_ASIENTOS is in the statement.
    ModGlobal::gConfidencialidad = true;
    EXPECT_EQ(map("SELECT * FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON 1=1"),
              "SELECT * FROM SS_MV_ASIENTOS a JOIN SS_MA_CUENTAS m ON 1=1");
    // The flag is global and outlives this test, so it is put back for the ones that follow.
    ModGlobal::gConfidencialidad = false;
}

TEST(LookupStatements, Templates)
{
    auto e = [](const char* v, const char* c, int t, const char* cond) {
        return DB_Dll::SentenciaExisteEnTabla(QStringLiteral("v_ta_unidad"), QString::fromLatin1(v),
                                              QString::fromLatin1(c), t, QString::fromLatin1(cond))
            .toStdString();
    };
    // For type 8 both sides are trimmed: the value before it is quoted, the column by the server.
    EXPECT_EQ(e(" KG ", "idunidad", 8, ""),
              "SELECT TOP 1  * FROM v_ta_unidad with(nolock)  WHERE LTRIM(RTRIM(idunidad)) ='KG'");
    EXPECT_EQ(e("O'Neil", "Codigo", 8, ""),
              "SELECT TOP 1  * FROM v_ta_unidad with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='O''Neil'");
    EXPECT_EQ(e("00012", "ID", 3, ""), "SELECT TOP 1 * FROM v_ta_unidad with(nolock)  WHERE ID = 12");
    // Type 3 writes a whole number, so "12,5" gives 12 and an empty value gives 0; type 5 keeps
    // the decimals.
    EXPECT_EQ(e("12,5", "ID", 3, ""), "SELECT TOP 1 * FROM v_ta_unidad with(nolock)  WHERE ID = 12");
    EXPECT_EQ(e("12.50", "ID", 5, ""), "SELECT TOP 1 * FROM v_ta_unidad with(nolock)  WHERE ID = 12.5");
    EXPECT_EQ(e("", "ID", 3, ""), "SELECT TOP 1 * FROM v_ta_unidad with(nolock)  WHERE ID = 0");
    // A condition takes the place of the key comparison, so neither x nor c appears. WHERE is
    // added only if the condition does not already contain the word.
    EXPECT_EQ(e("x", "c", 8, "a = 1 where b = 2"), "SELECT TOP 1 * FROM v_ta_unidad with(nolock)  a = 1 where b = 2");
    EXPECT_EQ(e("x", "c", 8, "a = 1"), "SELECT TOP 1 * FROM v_ta_unidad with(nolock)  WHERE a = 1");

    // The blank condition adds no AND but is still appended, which leaves four spaces at the end:
    // one separator and its own three.
    EXPECT_EQ(DB_Dll::SentenciaDatosTabla(QStringLiteral("T"), QStringLiteral("A'1"), QStringLiteral("C"), 8,
                                          QStringLiteral("   "), true)
                  .toStdString(),
              "SELECT TOP 1 * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='A''1'    ");
    // With false the column is compared bare and the value keeps its blanks. Here the condition is
    // joined to the key with AND instead of replacing it.
    EXPECT_EQ(DB_Dll::SentenciaDatosTabla(QStringLiteral("T"), QStringLiteral(" A "), QStringLiteral("C"), 8,
                                          QStringLiteral("X = 1"), false)
                  .toStdString(),
              "SELECT TOP 1 * FROM T with(nolock)  WHERE C =' A '  AND X = 1");
    // This variant has no TOP 1 and does not trim the column, but quotes are still doubled.
    EXPECT_EQ(DB_Dll::SentenciaExisteEnTablaST(QStringLiteral("T"), QStringLiteral("a'b"), QStringLiteral("descripcion"),
                                               8, QString())
                  .toStdString(),
              "SELECT * FROM T with(nolock)   WHERE descripcion ='a''b'");
}
