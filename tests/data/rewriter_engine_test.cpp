// T-SQL statements run through the dialect on a real database: the rows
// must be the ones SQL Server would return.

#include <QRegularExpression>
#include <map>

#include "data/db_dll.h"
#include "engine_util.h"
#include "rewriter_support.h"

using rwtest::EngineDb;
using rwtest::RunResult;

namespace {

// Runs T-SQL scripts through a dialect on real databases and checks the rows, or the native error
// number, against fixed expectations. Tests that only read take shared(), one seeded database kept
// per engine; tests that write take fresh(), a private one. Both load this seed, so the counts,
// sums and orderings expected further down rest on exactly these five articles, two rubros and one
// configuration row. Every script goes through run(), which reports ok, error, native and rows,
// and joined() flattens the rows into one text for comparison.
const char* const kSeed =
    "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, PRECIO, STOCK, ACTIVO, RUBRO) "
    "VALUES ('     00001', 'Yerba Mate 1kg', 1250.5, 10, 1, 'ALM')\r"
    "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, PRECIO, STOCK, ACTIVO, RUBRO) "
    "VALUES ('     00002', 'yerba suave', 999.99, 0, 1, 'ALM')\r"
    "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, PRECIO, STOCK, ACTIVO, RUBRO) "
    "VALUES ('     00003', 'Azúcar 1kg', 850, 5, 0, 'ALM')\r"
    "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, PRECIO, STOCK, ACTIVO, RUBRO) "
    "VALUES ('ABC', 'Fideos [especial]', 300.1234, 7, 1, 'PAS')\r"
    "INSERT INTO dbo.TMP_ARTICULOS (CODIGO, DESCRIPCION, PRECIO, STOCK, ACTIVO, RUBRO) "
    "VALUES ('abd', 'Fideos 50% off', 100, NULL, 1, NULL)\r"
    "DELETE FROM TA_CONFIGURACION\r"
    "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', "
    "'DeshabilitaBusquedaCodigo', 'SI', NULL)\r\n"
    "INSERT INTO TMP_RUBROS (RUBRO, NOMBRE) VALUES ('ALM', 'Almacén')\n"
    "INSERT INTO TMP_RUBROS (RUBRO, NOMBRE) VALUES ('PAS', 'Pastas')\n";

// One line of the statement table. TableOfStatements runs sql on the shared database and compares
// the flattened result with rows, character by character, so padding blanks and letter case in the
// expected text count.
struct Case {
    // Used as the trace label and in failure messages, since the whole table runs inside a single
    // test and GoogleTest alone could not tell which statement failed.
    const char* name;
    const char* sql;
    // A missing value is written NULL, and an empty string stands for a statement that returns no
    // row. The separators are not escaped, so a value may hold them too: "0|0||" reads as 0, 0 and
    // the text "|", the last one coming from ISNULL(a.RUBRO, '') + '|' on a join that found no
    // article.
    const char* rows;          // rows joined by ";" and columns by "|"
    // When true, the case is skipped on every engine but SQLite. The default lets an entry with
    // only three initialisers run on all of them.
    bool sqliteOnly = false;
};

// These statements share one database and run in order, so an entry must not change rows, or the
// entries after it would see other data. Expected values come from kSeed: SUM(PRECIO) is 1250.5 +
// 999.99 + 850 + 300.1234 + 100 = 3500.6134, and TOP 50 PERCENT of five articles is 2.5, rounded
// up to 3. A new seed row would therefore change many results at once. CODIGO reads back ten
// characters wide and RUBRO four, hence "ABC" followed by seven blanks and "PAS" followed by one.
const Case kCases[] = {
    // text comparison: case and trailing blanks ignored; char(n) read back padded
    {"EqualIgnoresCase", "SELECT CODIGO FROM TMP_ARTICULOS WHERE CODIGO = 'abc'", "ABC       "},
    {"EqualIgnoresTrailingBlanks", "SELECT RUBRO FROM TMP_ARTICULOS WHERE CODIGO = 'ABC   '",
     "PAS "},
    {"EqualVarcharTrailingBlanks",
     "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION = 'YERBA SUAVE  '", "     00002", true},
    {"InIgnoresCase", "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO IN ('alm', 'x')", "3"},
    {"JoinOnPaddedCodes",
     "SELECT r.NOMBRE FROM TMP_ARTICULOS a INNER JOIN TMP_RUBROS r ON r.RUBRO = a.RUBRO "
     "WHERE a.CODIGO = 'abc'",
     "Pastas"},
    {"OrderByIgnoresCase", "SELECT CODIGO FROM TMP_ARTICULOS WHERE CODIGO LIKE 'a%' ORDER BY CODIGO",
     "ABC       ;abd       "},
    {"DistinctIgnoresCase", "SELECT COUNT(DISTINCT UPPER(RUBRO)) FROM TMP_ARTICULOS", "2"},
    // texts made by functions, "+" and literals compare as the columns do
    {"TrimmedColumnIgnoresCase",
     "SELECT CODIGO FROM TMP_ARTICULOS WHERE LTRIM(RTRIM(CODIGO)) = 'abc' "
     "OR LTRIM(RTRIM(DESCRIPCION)) = 'YERBA SUAVE ' ORDER BY CODIGO",
     "     00002;ABC       "},
    {"TextFunctionsIgnoreCaseAndBlanks",
     "SELECT CODIGO FROM TMP_ARTICULOS WHERE UPPER(DESCRIPCION) = 'yerba suave' "
     "AND LOWER(RUBRO) = 'ALM' AND LEFT(DESCRIPCION, 5) = 'YERBA ' "
     "AND SUBSTRING(DESCRIPCION, 7, 5) >= 'SUAVE' AND REPLACE(DESCRIPCION, ' ', '-') <> 'YERBA-suave1' "
     "AND RIGHT(RTRIM(DESCRIPCION), 5) = 'SUAVE' AND ISNULL(RUBRO, '') = 'alm' "
     "AND RUBRO + 'x' = 'alm X' AND 'YERBA SUAVE' = LTRIM(DESCRIPCION)",
     "     00002"},
    {"TextExpressionInAndBetween",
     "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE UPPER(RTRIM(CODIGO)) IN ('abc ', 'ABD') "
     "AND LOWER(LTRIM(CODIGO)) BETWEEN 'AB' AND 'ABZ' AND UPPER(CODIGO) NOT IN ('abd', 'X')",
     "1"},
    {"LiteralsCompareAsTexts",
     "SELECT CASE WHEN 'A ' = 'a' THEN 1 ELSE 0 END, CASE WHEN 'abc' < 'ABD' THEN 1 ELSE 0 END, "
     "CASE WHEN 'x' + 'Y' = 'XY  ' THEN 1 ELSE 0 END, COUNT(*) FROM TMP_ARTICULOS WHERE 'A ' = 'a'",
     "1|1|1|5"},
    {"GroupByTextExpression",
     "SELECT MIN(RTRIM(CODIGO)), COUNT(*) FROM TMP_ARTICULOS WHERE CODIGO LIKE 'a%' "
     "GROUP BY LEFT(CODIGO, 2) + '' ORDER BY LEFT(CODIGO, 2) + '' DESC, 2",
     "ABC|2"},
    {"OrderByTextExpression",
     "SELECT RTRIM(CODIGO) FROM TMP_ARTICULOS WHERE CODIGO LIKE 'a%' "
     "ORDER BY CASE WHEN CODIGO = 'abc' THEN 'ABZ' ELSE RTRIM(CODIGO) END, 1 DESC",
     "abd;ABC"},
    {"InOnVarcharIgnoresBlanksAndNulls",
     "SELECT (SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE IN ('deshabilitabusquedacodigo  ', 'x')), "
     "(SELECT COUNT(*) FROM TA_CONFIGURACION WHERE GRUPO NOT IN ('datos ', 'no')), "
     "(SELECT COUNT(*) FROM TA_CONFIGURACION WHERE DESCRIPCION NOT IN ('a')), "
     "COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION NOT IN ('YERBA SUAVE  ', 'x')",
     "1|0|0|4"},
    // numbers and dates
    {"CastToIntTruncates",
     "SELECT CAST(12.7 AS int), CONVERT(int, -12.7), CAST(PRECIO AS int), CONVERT(int, '42') "
     "FROM TMP_ARTICULOS WHERE CODIGO = '     00002'",
     "12|-12|999|42"},
    {"DateArithmeticInDays",
     "SELECT DATEDIFF(day, GETDATE() - 1, GETDATE()), "
     "CONVERT(varchar(10), CONVERT(datetime, '2024-03-01') - 1, 103), "
     "CONVERT(varchar(16), CAST('2024-03-05T10:00:00' AS datetime) + 0.5, 120), COUNT(*) "
     "FROM TMP_ARTICULOS WHERE ALTA > GETDATE() - 1 AND ALTA + 1 > GETDATE() AND ALTA - 2 < GETDATE()",
     "1|29/02/2024|2024-03-05 22:00|5"},
    // LIKE
    {"LikeClass", "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE '[xy]erba%' ORDER BY CODIGO",
     "     00001;     00002"},
    {"LikeRangeClass", "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE '[a-f]%'", "3"},
    {"LikeNegatedClass", "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE '[^y]%'", "3"},
    {"LikeBracketLiteral",
     "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE '%[[]especial]%'", "ABC       "},
    {"LikePercentInClass", "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE '%50[%]%'",
     "abd       "},
    {"LikeEscape", "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE '%50!% off' ESCAPE '!'",
     "abd       "},
    {"LikeUnderscore", "SELECT CODIGO FROM TMP_ARTICULOS WHERE CODIGO LIKE 'AB_'",
     "ABC       ;abd       "},
    {"NotLike", "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE NOT DESCRIPCION LIKE 'YERBA%'", "3"},
    {"NotLikeInfix", "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION NOT LIKE 'YERBA%'", "3"},
    {"LikeTrailingBlanksOfChar", "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO LIKE '%M'", "3"},
    {"LikePrefixOnKey", "SELECT CODIGO FROM TMP_ARTICULOS WHERE CODIGO LIKE 'ab%' ORDER BY CODIGO",
     "ABC       ;abd       "},
    {"LikeAccents", "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE 'AZÚ%'", "     00003"},
    {"LikeConcatenatedPattern",
     "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE 'Fideos ' + '5%'", "abd       "},
    // TOP at any depth
    {"Top", "SELECT TOP 2 CODIGO FROM TMP_ARTICULOS ORDER BY CODIGO DESC", "abd       ;ABC       "},
    {"TopParenthesised", "SELECT TOP (1) CODIGO FROM TMP_ARTICULOS ORDER BY PRECIO", "abd       "},
    {"TopInSubquery",
     "SELECT CODIGO FROM TMP_ARTICULOS WHERE PRECIO = (SELECT TOP 1 PRECIO FROM TMP_ARTICULOS "
     "ORDER BY PRECIO DESC)",
     "     00001"},
    {"TopPercentRoundsUp",
     "SELECT COUNT(*) FROM (SELECT TOP 50 PERCENT CODIGO FROM TMP_ARTICULOS ORDER BY CODIGO) X", "3"},
    {"TopDistinctInUnion",
     "SELECT TOP 1 RUBRO FROM TMP_ARTICULOS WHERE RUBRO IS NOT NULL ORDER BY RUBRO UNION "
     "SELECT 'ZZZZ'",
     "ALM ;ZZZZ"},
    // + on texts and numbers
    {"PlusOnTexts", "SELECT RTRIM(CODIGO) + '-' + RUBRO + '|' FROM TMP_ARTICULOS WHERE CODIGO = 'ABC'",
     "ABC-PAS |"},
    {"PlusOnTextColumns",
     "SELECT a.DESCRIPCION + ' / ' + r.NOMBRE FROM TMP_ARTICULOS a, TMP_RUBROS r "
     "WHERE r.RUBRO = a.RUBRO AND a.CODIGO = 'ABC'",
     "Fideos [especial] / Pastas"},
    {"PlusOnNumbers", "SELECT STOCK + 1, STOCK + STOCK FROM TMP_ARTICULOS WHERE CODIGO = 'ABC'",
     "8|14"},
    {"PlusLiterals", "SELECT 'a' + 'b', 1 + 2", "ab|3"},
    {"PlusNullYieldsNull", "SELECT RUBRO + 'x' FROM TMP_ARTICULOS WHERE CODIGO = 'abd'", "NULL"},
    {"PlusInParentheses",
     "SELECT LEFT(('x' + RUBRO), 3) FROM TMP_ARTICULOS WHERE CODIGO = 'ABC'", "xPA"},
    // functions
    {"LenIgnoresTrailingBlanks",
     "SELECT LEN(CODIGO), LEN('ab  '), DATALENGTH(CODIGO) FROM TMP_ARTICULOS WHERE CODIGO = 'ABC'",
     "3|2|10"},
    {"IsNull", "SELECT ISNULL(STOCK, -1), ISNULL(RUBRO, 'ZZ') FROM TMP_ARTICULOS WHERE CODIGO = 'abd'",
     "-1|ZZ"},
    // an empty text in place of a missing number is 0
    {"IsNullEmptyTextForANumber",
     "SELECT ISNULL(STOCK, ''), ISNULL(a.PRECIO, ''), ISNULL(a.RUBRO, '') + '|' FROM TMP_RUBROS r LEFT JOIN "
     "TMP_ARTICULOS a ON a.RUBRO = r.RUBRO AND a.CODIGO = 'zzz' WHERE r.RUBRO = 'ALM'",
     "0|0||"},
    {"LeadingBlanksCount",
     "SELECT CHARINDEX('MATE', DESCRIPCION), CHARINDEX('e', DESCRIPCION, 3), "
     "CHARINDEX('zz', DESCRIPCION) FROM TMP_ARTICULOS WHERE CODIGO = '00001'",
     "", true /* the code is padded: no row */},
    {"CharIndexPadded",
     "SELECT CHARINDEX('MATE', DESCRIPCION), CHARINDEX('e', DESCRIPCION, 3), "
     "CHARINDEX('zz', DESCRIPCION) FROM TMP_ARTICULOS WHERE CODIGO = '     00001'",
     "7|10|0"},
    {"LeftRightSubstring",
     "SELECT LEFT(DESCRIPCION, 5), RIGHT(RTRIM(DESCRIPCION), 3), SUBSTRING(DESCRIPCION, 7, 4), "
     "RIGHT('abc', 0) FROM TMP_ARTICULOS WHERE CODIGO = '     00001'",
     "Yerba|1kg|Mate|"},
    {"ConvertDateStyle103",
     "SELECT CONVERT(varchar(10), CONVERT(datetime, '05/03/2024', 103), 103)", "05/03/2024"},
    {"ConvertDateStyle112", "SELECT CONVERT(varchar(8), CAST('2024-03-05T10:00:00' AS datetime), 112)",
     "20240305"},
    {"ConvertInt", "SELECT CONVERT(int, '42') + 1", "43"},
    {"CastToVarchar",
     "SELECT CAST(STOCK AS varchar(5)) + 'u' FROM TMP_ARTICULOS WHERE CODIGO = '     00001'", "10u"},
    {"ConvertToCharPads", "SELECT CONVERT(char(5), 'ab') + '|'", "ab   |"},
    {"ConvertVarcharTruncates", "SELECT CONVERT(varchar(3), 'abcdef')", "abc"},
    {"ConvertMoneyToText",
     "SELECT CONVERT(varchar(20), PRECIO) FROM TMP_ARTICULOS WHERE CODIGO = '     00001'", "1250.50"},
    {"MoneyCompares", "SELECT CODIGO FROM TMP_ARTICULOS WHERE PRECIO = 300.1234", "ABC       "},
    {"MoneySumIsExact", "SELECT SUM(PRECIO), ISNULL(SUM(a.PRECIO), 0) FROM TMP_ARTICULOS a", "3500.6134|3500.6134"},
    {"UpperLowerAccents", "SELECT UPPER('azúcar ñ'), LOWER('ÑANDÚ')", "AZÚCAR Ñ|ñandú"},
    {"ReplaceIgnoresCase",
     "SELECT REPLACE(DESCRIPCION, 'YERBA', 'x.') + '|' + REPLACE('a\\b.c', '.C', '$1\\') "
     "+ '|' + REPLACE('abc', '', 'z') FROM TMP_ARTICULOS WHERE CODIGO = '     00002'",
     "x. suave|a\\b$1\\|abc"},
    {"Replicate", "SELECT REPLICATE('ab', 3) + SPACE(2) + '|'", "ababab  |"},
    {"DateParts", "SELECT YEAR('2024-03-05'), MONTH('2024-03-05T10:00:00'), DAY('2024-03-05')",
     "2024|3|5"},
    {"DateAdd", "SELECT CONVERT(varchar(10), DATEADD(day, 30, '2024-02-15'), 103)", "16/03/2024"},
    {"DateDiff", "SELECT DATEDIFF(day, '2024-02-28T23:00:00', '2024-03-01'), "
                 "DATEDIFF(month, '2024-01-31', '2024-02-01')",
     "2|1"},
    // names, hints, owners
    {"HintsOwnersBrackets",
     "SELECT [a].[CODIGO] FROM [dbo].[TMP_ARTICULOS] a with(nolock) WHERE a.[CODIGO] = 'abd'",
     "abd       "},
    {"OldStyleHint", "SELECT COUNT(*) FROM TMP_ARTICULOS (NOLOCK)", "5"},
    {"View", "SELECT COUNT(*) FROM TMP_ACTIVOS WITH (NOEXPAND)", "4"},
    {"CaseWithTexts",
     "SELECT CASE WHEN ACTIVO = 1 THEN 'SI' ELSE 'NO' END + '!' FROM TMP_ARTICULOS "
     "WHERE CODIGO = '     00003'",
     "NO!"},
    {"StoredProcedureConfig", "EXEC sp1_getCfg @Campo = 'DeshabilitaBusquedaCodigo'", "SI|NULL"},
    {"StoredProcedureConfigBare", "sp1_getCfg 'deshabilitabusquedacodigo'", "SI|NULL"},
    {"StoredProcedureConfigMissing", "EXEC sp1_getCfg 'NoExiste'", ""},
    {"LiteralsWithSemicolonsAndKeywords",
     "SELECT 'a;b' + ' GO ' + 'BEGIN TRAN' + ' --x' + ' /*y*/'", "a;b GO BEGIN TRAN --x /*y*/"},
    {"CommentsAreIgnored", "SELECT /* TOP 1 */ COUNT(*) -- WHERE 1 = 0\r\nFROM TMP_ARTICULOS", "5"},
    // SQL Server collation names: case and accents as the name says
    {"CollateAccentInsensitive",
     "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION COLLATE Latin1_General_CI_AI = 'AZUCAR 1KG'",
     "     00003"},
    {"CollateCaseInsensitive",
     "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION = 'YERBA SUAVE' COLLATE Modern_Spanish_CI_AS "
     "AND DESCRIPCION COLLATE Modern_Spanish_CI_AS <> 'AZUCAR 1KG'",
     "1"},
    {"CollateCaseSensitive",
     "SELECT (SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO COLLATE SQL_Latin1_General_CP1_CS_AS = 'alm'), "
     "COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO COLLATE Latin1_General_BIN2 = 'ALM'",
     "0|3"},
    {"CollateInOrderBy",
     "SELECT RTRIM(CODIGO) FROM TMP_ARTICULOS WHERE CODIGO LIKE 'a%' "
     "ORDER BY CODIGO COLLATE SQL_Latin1_General_CP1_CI_AS DESC",
     "abd;ABC"},
    // NULLs first ascending, last descending
    {"NullsSortFirst", "SELECT TOP 1 CODIGO FROM TMP_ARTICULOS ORDER BY STOCK", "abd       "},
    {"NullsSortLastDescending", "SELECT TOP 2 RTRIM(CODIGO) FROM TMP_ARTICULOS ORDER BY STOCK DESC, CODIGO",
     "     00001;ABC"},
    {"NullsInPagingSubquery",
     "SELECT RTRIM(CODIGO) FROM TMP_ARTICULOS WHERE CODIGO NOT IN "
     "(SELECT TOP 2 CODIGO FROM TMP_ARTICULOS ORDER BY RUBRO, CODIGO) ORDER BY RUBRO DESC, CODIGO",
     "ABC;     00002;     00003"},
    {"NullsInCorrelatedTop",
     "SELECT r.RUBRO, (SELECT TOP 1 RTRIM(a.CODIGO) FROM TMP_ARTICULOS a WHERE a.ACTIVO = 1 "
     "AND (a.RUBRO = r.RUBRO OR r.RUBRO = 'PAS') ORDER BY a.RUBRO DESC, a.CODIGO ASC) "
     "FROM TMP_RUBROS r ORDER BY r.RUBRO",
     "ALM |     00001;PAS |ABC"},
    // char(n) keeps its blanks in text functions
    {"TextFunctionsOnPaddedChar",
     "SELECT RIGHT(CODIGO, 2) + '|', LEFT(RUBRO, 4) + '|', SUBSTRING(CODIGO, 3, 3) + '|' "
     "FROM TMP_ARTICULOS WHERE CODIGO = 'ABC'",
     "  ||PAS ||C  |"},
    {"CountBig", "SELECT COUNT_BIG(*), COUNT_BIG(DISTINCT RUBRO) FROM TMP_ARTICULOS", "5|2"},
    // trailing blanks and case in BETWEEN, CASE x WHEN and text expressions
    {"BetweenIgnoresTrailingBlanks",
     "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION BETWEEN 'yerba suave  ' AND 'YERBA SUAVE'",
     "1"},
    {"VarcharAgainstTextExpression",
     "SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION = RTRIM('yerba suave') + '  '", "1"},
    {"SimpleCaseComparesAsText",
     "SELECT CASE RUBRO WHEN 'alm  ' THEN 'si' ELSE 'no' END, "
     "CASE DESCRIPCION WHEN 'YERBA MATE 1KG ' THEN 'si' ELSE 'no' END "
     "FROM TMP_ARTICULOS WHERE CODIGO = '     00001'",
     "si|si"},
    {"DateArithmeticChains",
     "SELECT DATEDIFF(day, GETDATE() + 1 - 1, GETDATE()), "
     "CAST(CONVERT(datetime, '2024-03-05') - CONVERT(datetime, '2024-03-01') AS int), "
     "CONVERT(varchar(10), CONVERT(datetime, '2024-03-01') + 2 - 1, 103)",
     "0|4|02/03/2024"},
    {"UnseparatedDatesEverywhere",
     "SELECT CONVERT(varchar, CONVERT(datetime, '20240305'), 103), CONVERT(char(10), CAST('20240305' AS smalldatetime), 103), "
     "CONVERT(varchar(10), DATEADD(day, 1, '20240229'), 103), CONVERT(varchar, CAST('20240305 10:30:00.123' AS datetime), 121), "
     "COUNT(*) FROM TMP_ARTICULOS WHERE ALTA > '20000101'",
     "05/03/2024|05/03/2024|01/03/2024|2024-03-05 10:30:00.123|5"},
    {"CollateInJoinAndSelect",
     "SELECT r.NOMBRE, a.DESCRIPCION COLLATE Latin1_General_CI_AI, "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO COLLATE DATABASE_DEFAULT = 'alm') "
     "FROM TMP_ARTICULOS a JOIN TMP_RUBROS r ON a.RUBRO COLLATE Modern_Spanish_CI_AS = r.RUBRO WHERE a.CODIGO = 'abc'",
     "Pastas|Fideos [especial]|3"},
    {"NullsWithoutTopAndInWindows",
     "SELECT RTRIM(CODIGO), (SELECT RTRIM(CODIGO) FROM (SELECT CODIGO, ROW_NUMBER() OVER (ORDER BY STOCK) AS N "
     "FROM TMP_ARTICULOS) X WHERE N = 1), (SELECT TOP 1 ISNULL(STOCK, -1) FROM TMP_ARTICULOS ORDER BY 1) "
     "FROM TMP_ARTICULOS ORDER BY RUBRO DESC, CODIGO",
     "ABC|abd|-1;     00001|abd|-1;     00002|abd|-1;     00003|abd|-1;abd|abd|-1"},
    {"NullsInDescendingPagingSubquery",
     "SELECT RTRIM(CODIGO) FROM TMP_ARTICULOS WHERE CODIGO NOT IN "
     "(SELECT TOP 2 CODIGO FROM TMP_ARTICULOS ORDER BY STOCK DESC) ORDER BY CODIGO",
     "     00002;     00003;abd"},
    {"PaddedCharInTextFunctions",
     "SELECT REPLACE(RUBRO, ' ', '_'), UPPER(RUBRO) + '|', LOWER(RUBRO) + '|', LTRIM(RUBRO) + '|', "
     "ISNULL(RUBRO, '') + '|', CONVERT(varchar(10), RUBRO) + '|', CAST(RUBRO AS varchar) + '|', "
     "LEN(RUBRO + 'x'), CHARINDEX(' ', CODIGO), DATALENGTH(RIGHT(CODIGO, 4)), SUBSTRING(RUBRO, 4, 1) + '|', "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RIGHT(RUBRO, 2) = 'M') "
     "FROM TMP_ARTICULOS WHERE CODIGO = 'ABC'",
     "PAS_|PAS ||pas ||PAS ||PAS ||PAS ||PAS ||5|4|4| ||3"},
    {"NoExpandWithoutBlank", "SELECT COUNT(*) FROM TMP_ACTIVOS WITH(NOEXPAND)", "4"},
    {"DateDifferencesAndChains",
     "SELECT CONVERT(varchar(10), CONVERT(datetime, '2024-03-05') - CONVERT(datetime, '2024-03-01'), 103), "
     "CONVERT(varchar(8), CAST('2024-03-05T10:30:15' AS datetime) - CAST('2024-03-05T08:00:00' AS datetime), 108), "
     "DATEDIFF(day, GETDATE() - 7, GETDATE() + 1 - 1), "
     "CONVERT(varchar(16), CAST('20240305 10:00' AS datetime) - 0.25, 120), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE ALTA - 1 + 1 > GETDATE() - 1), "
     "(SELECT MAX(DATEDIFF(day, ALTA + 1 - 1, GETDATE())) FROM TMP_ARTICULOS)",
     "05/01/1900|02:30:15|7|2024-03-05 04:00|5|0"},
    {"TrailingBlanksInBetweenAndExpressions",
     "SELECT (SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO BETWEEN 'alm' AND 'alm'), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE CODIGO BETWEEN 'ABC' AND 'abc  '), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION + ' ' = 'yerba suave'), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RTRIM(CODIGO) = CODIGO)",
     "3|1|1|5"},
    // STUFF, REVERSE, PATINDEX: char(n) values keep their padding, NULL in gives NULL
    {"StuffReversePatIndex",
     "SELECT STUFF('abcdef', 2, 3, 'XY'), STUFF('abc', 2, 10, NULL), STUFF('abc', 2, 0, 'x'), "
     "STUFF('abc', 4, 0, 'x'), STUFF('abc', 0, 1, 'x'), STUFF('abc', 1, -1, 'x'), REVERSE('abc'), "
     "PATINDEX('%mate%', DESCRIPCION), PATINDEX('%[0-9]%', DESCRIPCION), PATINDEX('%a_e%', DESCRIPCION), "
     "PATINDEX('Y_rba%', DESCRIPCION), PATINDEX('%zz%', DESCRIPCION), PATINDEX('%[^a-z ]%', DESCRIPCION), "
     "PATINDEX('mate%', DESCRIPCION), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE PATINDEX('%[0-9]%', DESCRIPCION) > 0) "
     "FROM TMP_ARTICULOS WHERE CODIGO = '     00001'",
     "aXYef|a|axbc|NULL|NULL|NULL|cba|7|12|8|1|0|12|0|3"},
    {"StuffReversePatIndexOnPaddedChar",
     "SELECT STUFF(RUBRO, 4, 1, 'x'), REVERSE(RUBRO) + '|', REVERSE(CODIGO) + '|', PATINDEX('%S%', RUBRO), "
     "STUFF(DESCRIPCION, 1, 7, '') + RIGHT(REVERSE(RUBRO), 2) "
     "FROM TMP_ARTICULOS WHERE CODIGO = 'ABC'",
     "PASx| SAP||       CBA||3|[especial]AP"},
    {"StuffReversePatIndexOfNull",
     "SELECT STUFF(RUBRO, 1, 1, 'x'), REVERSE(RUBRO), PATINDEX('%a%', RUBRO), PATINDEX(NULL, DESCRIPCION), "
     "STUFF('abc', NULL, 1, 'x') FROM TMP_ARTICULOS WHERE CODIGO = 'abd'",
     "NULL|NULL|NULL|NULL|NULL"},
    // LIKE: the pattern's trailing blanks count; the value's do not, and a
    // char(n) value has its padding to match them
    {"LikeTrailingBlanksOfPattern",
     "SELECT (SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE 'yerba suave '), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE '%suave '), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE 'yerba suave'), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO LIKE 'alm '), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO LIKE 'al_ '), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO LIKE 'alm  '), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO LIKE '%m '), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE RUBRO NOT LIKE '%m '), "
     "(SELECT COUNT(*) FROM TMP_ARTICULOS WHERE CODIGO LIKE 'abc '), "
     "COUNT(*) FROM TMP_ARTICULOS WHERE CODIGO LIKE 'ab_ %'",
     "0|0|1|3|3|0|3|1|1|2"},
    {"LikeTrailingBlanksOfValue",
     "SELECT CASE WHEN 'abc  ' LIKE 'abc' THEN 1 ELSE 0 END, CASE WHEN 'abc' LIKE 'abc ' THEN 1 ELSE 0 END, "
     "CASE WHEN 'abc  ' LIKE '%c' THEN 1 ELSE 0 END, CASE WHEN 'abc' + SPACE(3) LIKE 'ABC  ' THEN 1 ELSE 0 END",
     "1|0|1|1"},
    // "name = expression" in a select list names the column
    {"SelectListAliasAssignment",
     "SELECT X.[Cuantos Son], X.Rubro, X.ESTADO, X.Mayor FROM (SELECT [Cuantos Son] = COUNT(*), "
     "'Rubro' = MAX(RUBRO), ESTADO = CASE WHEN MIN(STOCK) = 0 THEN 'SI' ELSE 'NO' END, "
     "Mayor = (SELECT M = MAX(RTRIM(CODIGO)) FROM TMP_ARTICULOS WHERE RUBRO = 'pas') "
     "FROM TMP_ARTICULOS WHERE RUBRO = 'alm') X",
     "3|ALM |SI|ABC"},
    {"SelectListAliasWithTopAndMoney",
     "SELECT TOP 2 C = RTRIM(CODIGO), PAGA = SUM(PRECIO), STOCK FROM TMP_ARTICULOS WHERE CODIGO LIKE 'a%' "
     "GROUP BY CODIGO, STOCK ORDER BY C DESC",
     "abd|100|NULL;ABC|300.1234|7"},
    {"SelectListAliasKeepsComparisons",
     "SELECT DISTINCT PAGA = SUM(PRECIO) FROM TMP_ARTICULOS WHERE RUBRO = 'alm ' "
     "AND (SELECT N = COUNT(*) FROM TMP_RUBROS) = 2 HAVING SUM(PRECIO) = 3100.49",
     "3100.49"},
    // "AS 'text'" names the column as "AS [text]" does, blanks kept
    {"SelectListTextAlias",
     "SELECT X.[Cant. 1], X.[Minorista ] FROM (SELECT PRECIO AS 'Cant. 1', RUBRO AS [Minorista ] "
     "FROM TMP_ARTICULOS WHERE CODIGO = 'abc') X",
     "300.1234|PAS "},
    {"UnseparatedDateLiterals",
     "SELECT CONVERT(varchar(10), CONVERT(datetime, '20240305'), 103), "
     "CONVERT(varchar(16), CAST('20240305 10:30:00' AS datetime), 120), "
     "DATEDIFF(day, '20240301', '2024-03-05')",
     "05/03/2024|2024-03-05 10:30|4"},
};

// Fixture whose parameter is the engine under test, so each TEST_P body runs once per engine. It
// hands out databases in two ways: shared() for reading and fresh() for writing. A test that
// writes to the shared one would disturb TableOfStatements, whose expected rows assume the seed
// unchanged, and GoogleTest can be told to shuffle the tests.
class EngineTest : public testing::TestWithParam<Engine> {
protected:
    // GoogleTest does not run the test body when SetUp skips, so the server check stands here once
    // and the bodies can assume that their engine is reachable.
    void SetUp() override
    {
        // Only PostgreSQL depends on a server; the SQLite instances go straight on to the body.
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
    }

    // Holds the databases that shared() has opened, one per engine, and owns them. It has to be
    // static because GoogleTest builds a new fixture object for every test, so an ordinary member
    // would open and seed a database again each time.
    static std::map<Engine, std::unique_ptr<EngineDb>>& dbs()
    {
        // A static local is built on the first call and needs no separate definition outside the
        // class.
        static std::map<Engine, std::unique_ptr<EngineDb>> m;
        return m;
    }
    // Runs once, after the last test of the suite. Clearing the map here closes the databases
    // while main is still running; left to the static's own destructor, that would happen only
    // after main has returned. Pointers obtained from shared() are dead from this point on.
    static void TearDownTestSuite() { dbs().clear(); }

    // Returns the seeded database of the current engine, opening it on the first call and finding
    // it in the map afterwards. The map keeps ownership, so callers must not delete the pointer.
    // On failure it records the error and returns null, so a caller has to assert the pointer
    // before using it.
    EngineDb* shared()
    {
        auto& m = dbs();
        auto it = m.find(GetParam());
        if (it == m.end()) {
            auto db = std::make_unique<EngineDb>(GetParam());
            // An empty text from open() means success; anything else is the error message.
            const QString err = db->open();
            if (!err.isEmpty()) {
                // ADD_FAILURE records the error and goes on, which leaves this function free to
                // return null. The ASSERT macros return without a value and so compile only in
                // functions that return void.
                ADD_FAILURE() << err.toStdString();
                return nullptr;
            }
            // The seed holds accented texts such as 'Azúcar 1kg', so the bytes are decoded as
            // UTF-8 before they reach the database. Its statements are separated by a mix of
            // carriage returns, line feeds and both, so seeding already depends on the script
            // being split properly.
            const RunResult r = db->run(QString::fromUtf8(kSeed));
            if (!r.ok) {
                ADD_FAILURE() << r.error.toStdString();
                return nullptr;
            }
            // The database enters the map only after opening and seeding have both succeeded.
            // After a failure the local pointer frees it instead, so a later test tries again from
            // the start and does not find a half-filled database.
            it = m.emplace(GetParam(), std::move(db)).first;
        }
        return it->second.get();
    }

    // A database of its own for tests that change rows.
    std::unique_ptr<EngineDb> fresh()
    {
        // Nothing is stored in the map: the caller owns the result, and the database goes away
        // with the caller's pointer at the end of the test.
        auto db = std::make_unique<EngineDb>(GetParam());
        const QString err = db->open();
        // A failure here is recorded but does not stop the function, so the caller gets a non-null
        // pointer in any case and its own first statements show the consequences.
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        const RunResult r = db->run(QString::fromUtf8(kSeed));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return db;
    }
};

// Runs each entry of kCases on the shared database and reports every mismatch, not just the first.
// The trace and the messages carry the name of the entry, as all of them belong to this one test.
TEST_P(EngineTest, TableOfStatements)
{
    EngineDb* db = shared();
    // shared() has already recorded why it failed; this stops the test before the null pointer is
    // used.
    ASSERT_TRUE(db);
    for (const Case& c : kCases) {
        if (c.sqliteOnly && GetParam() != Engine::SQLite)
            continue;
        SCOPED_TRACE(c.name);
        const RunResult r = db->run(QString::fromUtf8(c.sql));
        EXPECT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        // The failure is already recorded, and comparing the rows of a failed statement would only
        // add a second, misleading message. The loop goes on so that one broken statement does not
        // hide the others.
        if (!r.ok)
            continue;
        // The statement is rewritten a second time just for the failure message, which shows the
        // text of the last statement the dialect produced. A mismatch can then be judged from the
        // SQL that the engine was given.
        const auto st = db->dialect().rewrite(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.joined().toStdString(), std::string(c.rows))
            << c.name << "\n" << (st.empty() ? std::string() : st.back().text.toStdString());
    }
}

// LTRIM(RTRIM(col)) = 'v' goes through the column's index (an IN list of
// the value behind leading blanks): the rows must be those of the plain form.
TEST_P(EngineTest, TrimmedEqualityKeepsItsRows)
{
    // A private database, because the extra rows inserted next would alter the counts expected by
    // the statement table.
    auto db = fresh();
    // Codes and descriptions with different blanks around them: "O'Neil" behind four blanks, which
    // fills the ten characters and carries a quote, 'x 1' with a blank inside, 'Z' behind nine
    // blanks, ' zz' with room left on the right, and a code made of blanks only with an empty
    // description.
    const RunResult seed = db->run(
        "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, ACTIVO) VALUES ('    O''Neil', ' o''neil  ', 1)\n"
        "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, ACTIVO) VALUES ('x 1', 'X 1', 1)\n"
        "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, ACTIVO) VALUES ('         Z', '     z', 1)\n"
        "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, ACTIVO) VALUES (' zz', 'zz', 1)\n"
        "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, ACTIVO) VALUES ('   ', '', 1)");
    ASSERT_TRUE(seed.ok) << seed.error.toStdString();
    // Each stored value is looked up bare, in another case, or with blanks before or after it.
    // Trailing blanks do not count in a comparison but leading ones do: '         Z' is trimmed to
    // 'Z', which equals 'z' and 'Z ' but not ' z'. "X  1" has two blanks inside and must not match
    // 'x 1', and "nada" matches nothing.
    const char* const values[] = {"00001", "     00001", "00001   ", "abc", "ABC", "O'Neil", "o'neil",
                                  "x 1", "X  1", "z", "Z ", " z", "zz", "", "   ", "nada"};
    int found = 0;
    // CODIGO is a padded char column and DESCRIPCION a varchar one, so both kinds of storage go
    // through the same values.
    for (const char* col : {"CODIGO", "DESCRIPCION"})
        for (const char* v : values) {
            // The result goes into the statement with no quotes written around %2, so it has to be
            // a complete literal, with the quote inside "O'Neil" taken care of.
            const QString lit = DB_Dll::Comillas(QString::fromUtf8(v));
            // ORDER BY matters in all four statements: they are compared as joined text, and
            // without it two engine plans could return the same rows in a different order.
            const QString indexed = QStringLiteral("SELECT CODIGO FROM TMP_ARTICULOS WHERE LTRIM(RTRIM(%1)) = %2 ORDER BY CODIGO").arg(col, lit);
            // The added parentheses do not change the meaning in T-SQL, so this spelling serves as
            // the reference for the one before it.
            const QString plain = QStringLiteral("SELECT CODIGO FROM TMP_ARTICULOS WHERE (LTRIM(RTRIM(%1))) = %2 ORDER BY CODIGO").arg(col, lit);
            // The same pair with LTRIM alone, which leaves the blanks at the end of the value to
            // the comparison itself.
            const QString ltrim = QStringLiteral("SELECT CODIGO FROM TMP_ARTICULOS WHERE LTRIM(%1) = %2 ORDER BY CODIGO").arg(col, lit);
            const QString ltrimPlain = QStringLiteral("SELECT CODIGO FROM TMP_ARTICULOS WHERE (LTRIM(%1)) = %2 ORDER BY CODIGO").arg(col, lit);
            const RunResult a = db->run(indexed), b = db->run(plain), c = db->run(ltrim), d = db->run(ltrimPlain);
            ASSERT_TRUE(a.ok && b.ok && c.ok && d.ok) << a.error.toStdString() << c.error.toStdString();
            // The two spellings are checked against each other, not against written-out rows, so
            // values can be added to the list without working out their results.
            EXPECT_EQ(a.joined(), b.joined()) << col << " = '" << v << "'";
            EXPECT_EQ(c.joined(), d.joined()) << col << " = '" << v << "'";
            // Counts the rows found by the first spelling, over both columns, for the check after
            // the loops.
            found += int(a.rows.size());
        }
    // Two empty results are equal as well, so the comparisons alone would pass if nothing ever
    // matched. The codes give more than six by themselves: '00001', '00001   ', 'abc', 'ABC',
    // "O'Neil", "o'neil" and 'x 1' find one row each, which makes seven.
    EXPECT_GT(found, 6);
}

// Look-ups by code keep their index when the rewrite spells out the text
// rules: an IN list on a varchar key (PostgreSQL), a trimmed code (SQLite).
TEST_P(EngineTest, LookupsKeepTheirIndex)
{
    // The shared database will do, since the test only asks for query plans and changes no rows.
    EngineDb* db = shared();
    ASSERT_TRUE(db);
    const bool pg = GetParam() == Engine::PostgreSQL;
    // The plans are read through this query, on the same connection that the shared database uses,
    // so a session setting made with it also holds for them.
    QSqlQuery q(db->db());
    // With a handful of rows PostgreSQL would rather read the whole table even when an index fits.
    // This setting does not forbid sequential scans but makes them look very expensive, so one
    // that still turns up in the plan means that no index could serve the condition.
    if (pg)
        ASSERT_TRUE(q.exec("SET enable_seqscan = off"));
    // Both look-ups need the text rules spelled out: the first has a trailing blank in an IN list,
    // the second a trimmed column and a value in lower case. Each must find its row without
    // wrapping the column in a way that puts its index out of reach.
    const char* const forms[] = {
        "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE IN ('a', 'DeshabilitaBusquedaCodigo ')",
        "SELECT DESCRIPCION FROM TMP_ARTICULOS WHERE LTRIM(RTRIM(CODIGO)) = 'abc'",
    };
    for (const char* f : forms) {
        SCOPED_TRACE(f);
        const auto st = db->dialect().rewrite(QString::fromUtf8(f));
        // Only the first statement is explained below, so the rewrite must give exactly one;
        // otherwise the plan would describe just a part of the work, or there would be nothing to
        // index.
        ASSERT_EQ(st.size(), 1u);
        const QString plan = dbtest::planDe(q, st[0], pg);
        // The engines word their plans differently: SQLite writes "USING INDEX", while PostgreSQL
        // has node names such as "Index Scan" or "Bitmap Index Scan", so the shorter word covers
        // its variants.
        EXPECT_TRUE(plan.contains(pg ? "Index" : "USING INDEX")) << st[0].text.toStdString() << "\n"
                                                                 << plan.toStdString();
        // A plan may use an index in one step and still read a whole table in another, so the full
        // scan is ruled out separately. The line feed in the SQLite text is part of the test: it
        // matches a bare scan line only, not one that goes on with "USING INDEX".
        EXPECT_FALSE(plan.contains(pg ? "Seq Scan" : "SCAN TMP_ARTICULOS\n")) << plan.toStdString();
    }
    // The setting belongs to the connection of the shared database, where it would otherwise go on
    // influencing the plans of later tests.
    if (pg)
        ASSERT_TRUE(q.exec("RESET enable_seqscan"));
}

// Checks IF guards in their several shapes: a single statement, a BEGIN and END block with an
// ELSE, an inline ELSE, and a comparison in place of EXISTS. Most scripts run twice on the same
// database, so that the first run takes one branch and the second, seeing what the first one left,
// takes the other.
TEST_P(EngineTest, GuardRunsOnceAndElseBranch)
{
    auto db = fresh();
    const QString guarded =
        "IF NOT EXISTS(SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'QUELTACORE_IDBASE') "
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'QUELTACORE_IDBASE', '7')";
    // On the first pass the key is missing and the INSERT runs; on the second the guard finds it
    // and the script must succeed while doing nothing.
    for (int i = 0; i < 2; ++i) {
        const RunResult r = db->run(guarded);
        ASSERT_TRUE(r.ok) << r.error.toStdString();   // a second insert would be a duplicate
    }
    // The key was stored in capitals and is looked up in small letters, so this also shows that
    // the comparison ignores case on the inserted row.
    EXPECT_EQ(db->run("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'queltacore_idbase'")
                  .joined(),
              "1");
    // a block shares its guard; the ELSE part runs when it does not hold
    const QString block =
        "IF EXISTS (SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'BLOQUE')\n"
        "BEGIN\n UPDATE TA_CONFIGURACION SET VALOR = 'dos' WHERE CLAVE = 'BLOQUE'\n"
        " UPDATE TA_CONFIGURACION SET VALORAUX = 'x' WHERE CLAVE = 'BLOQUE'\nEND\n"
        "ELSE\n INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('BLOQUE', 'uno')\n"
        "SELECT VALOR, ISNULL(VALORAUX, '-') FROM TA_CONFIGURACION WHERE CLAVE = 'BLOQUE'";
    // First run: there is no 'BLOQUE' row, so only the ELSE part acts. It inserts 'uno' and leaves
    // VALORAUX null, which ISNULL turns into '-'. The result is that of the final SELECT, which
    // stands outside the IF and runs either way.
    EXPECT_EQ(db->run(block).joined(), "uno|-");
    // Second run: the row exists, so both updates of the block apply and the INSERT is left out.
    // Had the guard covered only the first UPDATE or none, the pair 'dos' and 'x' would not tell;
    // it is the missing duplicate error that shows the ELSE part stayed quiet.
    EXPECT_EQ(db->run(block).joined(), "dos|x");
    // SET NOCOUNT, then a guarded UPDATE with its ELSE, joined by carriage returns
    const QString upsert =
        "SET NOCOUNT ON\rIF EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'U') "
        "UPDATE TA_CONFIGURACION SET DESCRIPCION = DESCRIPCION + '+' WHERE CLAVE = 'U' ELSE "
        "INSERT INTO TA_CONFIGURACION (CLAVE, DESCRIPCION) VALUES ('U', 'v')\r"
        "SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'U'";
    // The row does not exist yet, so the ELSE branch inserts 'v'.
    EXPECT_EQ(db->run(upsert).joined(), "v");
    // Now the UPDATE branch runs and appends a single '+'. This depends on the call before it, so
    // the two lines cannot be swapped.
    EXPECT_EQ(db->run(upsert).joined(), "v+");
    // a condition that is not EXISTS
    EXPECT_EQ(db->run("IF (SELECT COUNT(*) FROM TMP_ARTICULOS) > 3 SELECT 'muchos'").joined(),
              "muchos");
    // The seed has five articles: 5 > 3 holds in the check above, while 5 > 30 does not. With no
    // ELSE part the script then runs without error and returns no rows.
    EXPECT_EQ(db->run("IF (SELECT COUNT(*) FROM TMP_ARTICULOS) > 30 SELECT 'muchos'").joined(), "");
}

// Checks that a long script is cut at its real statement ends and nowhere inside a quoted text,
// and that its transaction commands take effect.
TEST_P(EngineTest, ScriptSplitsAndKeepsLiterals)
{
    auto db = fresh();
    // The separators are mixed: carriage return, line feed, both, a GO line and a semicolon with
    // the next statement right behind it. The inserted texts hold the same things as data: a
    // semicolon, GO on a line of its own, BEGIN TRAN, COMMIT and a doubled quote before INSERT
    // INTO. A split made without regard to quotes would break these statements apart.
    const QString script =
        "SET NOCOUNT ON\r\n"
        "BEGIN TRANSACTION\r\n"
        "INSERT INTO TMP_LOG (Texto) VALUES ('uno; dos')\r"
        "INSERT INTO TMP_LOG (Texto) VALUES ('GO\nBEGIN TRAN\rCOMMIT')\r"
        "INSERT INTO TMP_LOG (Texto) VALUES ('it''s INSERT INTO x')\n"
        "GO\n"
        "UPDATE TMP_LOG SET TMP_LOG.Texto = Texto + '!' WHERE Id = 1;"
        "DELETE TMP_LOG WHERE Texto LIKE 'it%'\r\n"
        "COMMIT TRANSACTION\r\n"
        "SET NOCOUNT OFF";
    const RunResult r = db->run(script);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Three rows were inserted. The UPDATE appends '!' to the one with Id 1 and the DELETE removes
    // the one starting with "it", so two remain. The semicolon inside "uno; dos!" belongs to the
    // value, and the one after it is the row separator of joined(). Line breaks within the second
    // text must come back exactly as written.
    EXPECT_EQ(db->run("SELECT Texto FROM TMP_LOG ORDER BY Id").joined(),
              "uno; dos!;GO\nBEGIN TRAN\rCOMMIT");
    // a rolled back script leaves nothing
    ASSERT_TRUE(db->run("BEGIN TRAN\rINSERT INTO TMP_LOG (Texto) VALUES ('x')\rROLLBACK TRAN").ok);
    // Still the two rows of the committed script, so the INSERT before ROLLBACK was undone.
    EXPECT_EQ(db->run("SELECT COUNT(*) FROM TMP_LOG").joined(), "2");
}

// Covers identity numbering and the handling of date values. The steps build on each other: the
// date checks in the second half expect TMP_LOG to hold just the rows 'a' and 'b'.
TEST_P(EngineTest, IdentityAndDates)
{
    auto db = fresh();
    ASSERT_TRUE(db->run("INSERT INTO TMP_LOG (Texto, Fecha) VALUES ('a', '2024-03-05T10:00:00')").ok);
    ASSERT_TRUE(db->run("INSERT INTO TMP_LOG (Texto, Fecha) VALUES ('b', GETDATE())").ok);
    // TMP_LOG starts empty in a fresh database, so 'a' gets 1 and 'b' gets 2, the last number
    // handed out.
    EXPECT_EQ(db->run("SELECT @@IDENTITY").joined(), "2");
    // explicit identity values, then the numbering goes on after them
    ASSERT_TRUE(db->run("SET IDENTITY_INSERT TMP_LOG ON\rINSERT INTO TMP_LOG (Id, Texto) VALUES (10, 'c')"
                        "\rSET IDENTITY_INSERT TMP_LOG OFF").ok);
    // No Id is given here, so the number comes from the engine again. It has to follow the
    // explicit 10, not the 2 that was the last automatic one, hence 11.
    ASSERT_TRUE(db->run("INSERT INTO TMP_LOG (Texto) VALUES ('d')").ok);
    EXPECT_EQ(db->run("SELECT Id FROM TMP_LOG WHERE Texto = 'd'").joined(), "11");
    // Takes out 'c' and 'd', which were needed for the numbering only, so that the date conditions
    // below see 'a' and 'b' alone.
    ASSERT_TRUE(db->run("DELETE FROM TMP_LOG WHERE Id >= 10").ok);
    // identity column that is not the key
    ASSERT_TRUE(db->run("INSERT INTO TMP_RUBROS (RUBRO, NOMBRE) VALUES ('BEB', 'Bebidas')").ok);
    // The seed inserted two rubros, so this one is the third in the numbering of ORDEN, although
    // the key of the table is RUBRO.
    EXPECT_EQ(db->run("SELECT ORDEN FROM TMP_RUBROS WHERE RUBRO = 'beb'").joined(), "3");
    // stored form, comparisons with ISO literals
    EXPECT_EQ(db->run("SELECT Texto FROM TMP_LOG WHERE Fecha = '2024-03-05T10:00:00'").joined(),
              "a");
    // A half-open range takes in the whole of March 5: 10:00 is at or after the midnight that
    // opens the day and before the one that closes it.
    EXPECT_EQ(db->run("SELECT Texto FROM TMP_LOG WHERE Fecha >= '2024-03-05' AND "
                      "Fecha < '2024-03-06'")
                  .joined(),
              "a");
    // Row 'a' is at exactly 10:00:00.000, one millisecond short of the limit, so only 'b', stamped
    // with the current time, is counted. The fraction in the literal therefore has to take part in
    // the comparison.
    EXPECT_EQ(db->run("SELECT COUNT(*) FROM TMP_LOG WHERE Fecha > '2024-03-05T10:00:00.001'")
                  .joined(),
              "1");
    const RunResult now = db->run("SELECT GETDATE(), ALTA FROM TMP_ARTICULOS WHERE CODIGO = 'ABC'");
    // The rows are indexed directly below, so the test must stop here unless there is exactly one.
    ASSERT_EQ(now.rows.size(), 1u);
    // On SQLite the stored text itself matters: dates are compared as text there, which orders
    // them properly only if each is written with the same fields and widths. GETDATE() and the
    // value that the seed left for the table to fill in, ALTA, must both have a blank before the
    // time and three decimals.
    if (GetParam() == Engine::SQLite) {
        const QRegularExpression fmt("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$");
        EXPECT_TRUE(fmt.match(now.rows[0][0]).hasMatch()) << now.rows[0][0].toStdString();
        EXPECT_TRUE(fmt.match(now.rows[0][1]).hasMatch()) << now.rows[0][1].toStdString();
        // The literal was written with a T and without decimals, and it is read back in the common
        // form.
        EXPECT_EQ(db->run("SELECT Fecha FROM TMP_LOG WHERE Texto = 'a'").joined(),
                  "2024-03-05 10:00:00.000");
        // The row was stamped when fresh() loaded the seed, moments earlier. currentDate() is the
        // local date, so a stamp taken in UTC would not agree near the change of day.
        EXPECT_EQ(sqlDateTimeFromText(now.rows[0][1]).date(), QDate::currentDate());
    }
}

// Dates written in any form SQL Server accepts are stored in one form, so
// that later conversions and comparisons of them work.
TEST_P(EngineTest, UnseparatedDatesStoredInOneForm)
{
    auto db = fresh();
    // Three ways to write a date: digits only, digits with a time, and with hyphens. A date
    // without a time stands for midnight.
    ASSERT_TRUE(db->run("INSERT INTO TMP_LOG (Texto, Fecha) VALUES ('a', '20240305')\r"
                        "INSERT INTO TMP_LOG (Texto, Fecha) VALUES ('b', '20240305 10:30:00')\r"
                        "INSERT INTO TMP_LOG (Texto, Fecha) VALUES ('c', '2024-03-06')")
                    .ok);
    // The same conversion has to happen in the SET list of an UPDATE, not only in the VALUES of an
    // INSERT.
    ASSERT_TRUE(db->run("UPDATE TMP_LOG SET Fecha = '20240307' WHERE Texto = 'c'").ok);
    // Style 103 gives day, month and year, and style 120 cut to 16 characters ends at the minutes,
    // so '20240305' shows as 05/03/2024 and as 2024-03-05 00:00. Row 'c' shows March 7, the date
    // from the UPDATE.
    EXPECT_EQ(db->run("SELECT CONVERT(varchar, Fecha, 103), CONVERT(varchar(16), Fecha, 120) "
                      "FROM TMP_LOG ORDER BY Texto")
                  .joined(),
              "05/03/2024|2024-03-05 00:00;05/03/2024|2024-03-05 10:30;07/03/2024|2024-03-07 00:00");
    // One limit is written without hyphens and the other with them. 'a' at midnight and 'b' at
    // 10:30 fall on March 5 and are counted, while 'c' has moved to March 7.
    EXPECT_EQ(db->run("SELECT COUNT(*) FROM TMP_LOG WHERE Fecha >= '20240305' AND Fecha < '2024-03-06'")
                  .joined(),
              "2");
}

// An indexed view: the option and the index are SQL Server's, the view
// answers from its tables; a clustered index on a table is still made.
TEST_P(EngineTest, SchemaBoundViewAndItsIndex)
{
    auto db = fresh();
    // GO lines keep the statements in separate batches, as SQL Server wants CREATE VIEW to be
    // alone in its own. The second and third statements look alike, but one names a view and the
    // other a table, and only for the table does the test go on to expect an effect.
    const RunResult r = db->run(
        "CREATE VIEW dbo.V_PORRUBRO WITH SCHEMABINDING AS SELECT RUBRO, COUNT_BIG(*) AS N "
        "FROM dbo.TMP_ARTICULOS GROUP BY RUBRO\nGO\n"
        "CREATE UNIQUE CLUSTERED INDEX IX_V_PORRUBRO ON dbo.V_PORRUBRO (RUBRO)\nGO\n"
        "CREATE UNIQUE CLUSTERED INDEX IX_TMP_LOG_TEXTO ON TMP_LOG (Texto)\nGO\n");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Three seeded articles have the rubro 'ALM'. The condition is in small letters, so the text
    // rules must hold for a column read through a view as well.
    EXPECT_EQ(db->run("SELECT N FROM V_PORRUBRO WITH (NOEXPAND) WHERE RUBRO = 'alm'").joined(), "3");
    // The first insert of 'uno' has to succeed so that the second can fail on the unique index;
    // together they prove that the index on the table was really created.
    ASSERT_TRUE(db->run("INSERT INTO TMP_LOG (Texto) VALUES ('uno')").ok);
    const RunResult dup = db->run("INSERT INTO TMP_LOG (Texto) VALUES ('uno')");
    EXPECT_FALSE(dup.ok);
    // A duplicate in a unique index is expected under the same number as a duplicate key in
    // NativeErrorCodes.
    EXPECT_EQ(dup.native, 2627);
}

// Checks that errors of the underlying engine are reported under SQL Server's own numbers, so that
// callers can tell a duplicate from a missing table without reading the engine's message.
TEST_P(EngineTest, NativeErrorCodes)
{
    auto db = fresh();
    // Pairs a statement that must fail with the number expected in RunResult::native.
    struct E {
        const char* sql;
        int code;
    };
    // Each entry fails for one reason. 'abc  ' equals the stored 'ABC' once case and trailing
    // blanks are ignored, so it is a duplicate. '12345678901' has eleven characters for a column
    // of ten. The user 'admin ' collides with a row that kSeed does not insert, so it has to be
    // there once open() is done. The UPDATE that writes 51 characters also needs at least one
    // user, as with no row to change nothing would be too long.
    const E errors[] = {
        {"INSERT INTO TMP_ARTICULOS (CODIGO, ACTIVO) VALUES ('abc  ', 1)", 2627},
        // a varchar key: 'A' and 'a ' are one key, as on SQL Server
        {"INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('admin ')", 2627},
        {"INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION) VALUES (NULL, 'x')", 515},
        {"INSERT INTO TMP_ARTICULOS (CODIGO, ACTIVO) VALUES ('12345678901', 1)", 8152},
        {"UPDATE TA_USUARIOS SET NOMBRE = REPLICATE('x', 51)", 8152},
        {"SELECT * FROM NO_EXISTE", 208},
        {"SELECT NO_EXISTE FROM TMP_ARTICULOS", 207},
        {"SELECT FROM WHERE", 102},
    };
    for (const E& e : errors) {
        // The statements run one after another on the same database, so each failure must leave
        // the connection usable for the next.
        const RunResult r = db->run(QString::fromUtf8(e.sql));
        EXPECT_FALSE(r.ok) << e.sql;
        // Checked apart from ok, since a statement may fail as expected and still be reported
        // under the wrong number.
        EXPECT_EQ(r.native, e.code) << e.sql << " -> " << r.error.toStdString();
    }
    // a char(n) value with blanks beyond n fits, as on SQL Server
    EXPECT_TRUE(db->run("UPDATE TMP_ARTICULOS SET RUBRO = 'ALM   ' WHERE CODIGO = 'ABC'").ok);
    // The value had six characters for a column of four. The surplus ones were blanks, so they
    // were dropped without an error, and "+" still sees the one blank left as padding.
    EXPECT_EQ(db->run("SELECT RUBRO + '|' FROM TMP_ARTICULOS WHERE CODIGO = 'ABC'").joined(), "ALM |");
}

// Checks scripts that bring a schema up to date behind guards, so that they can run again without
// harm, and then that the table, the added columns and the indexes made this way follow the same
// rules as any others.
TEST_P(EngineTest, GuardedSchemaChanges)
{
    auto db = fresh();
    // The order counts: the ALTER and the index need the table from the first batch. Each guard
    // asks for exactly the thing that its statement creates, so a step already done is passed over
    // on its own.
    const QString script =
        "IF OBJECT_ID('TA_NUEVA') IS NULL\n"
        "CREATE TABLE TA_NUEVA (COD char(6) NOT NULL PRIMARY KEY, NOTA varchar(10) NULL)\nGO\n"
        "IF COL_LENGTH('TA_NUEVA', 'EXTRA') IS NULL\n"
        "ALTER TABLE TA_NUEVA ADD EXTRA char(3) NULL, MONTO money NOT NULL DEFAULT (0)\nGO\n"
        // an index is no object of its own on SQL Server: OBJECT_ID does not find it
        "IF INDEXPROPERTY(OBJECT_ID('TA_NUEVA'), 'IX_TA_NUEVA_Nota', 'IndexID') IS NULL\n"
        "CREATE INDEX IX_TA_NUEVA_Nota ON TA_NUEVA (NOTA)\nGO\n";
    // The first pass creates everything. On the second all three guards are false, and a CREATE or
    // ALTER that ran regardless would fail because its object already exists.
    for (int i = 0; i < 2; ++i) {
        const RunResult r = db->run(script);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    // The guard in the script relies on this difference: a number for an index that exists, NULL
    // for one that does not.
    EXPECT_EQ(db->run("SELECT INDEXPROPERTY(OBJECT_ID('TA_NUEVA'), 'IX_TA_NUEVA_Nota', 'IndexID'), "
                      "INDEXPROPERTY(OBJECT_ID('TA_NUEVA'), 'IX_OTRO', 'IndexID')").joined(),
              "1|NULL");
    ASSERT_TRUE(db->run("INSERT INTO TA_NUEVA (COD, EXTRA) VALUES ('a', 'x')").ok);
    // COD is padded to six characters and EXTRA to three, although EXTRA was added later by ALTER
    // TABLE. MONTO was left out of the INSERT and takes its default of 0.
    EXPECT_EQ(db->run("SELECT COD, EXTRA, MONTO FROM TA_NUEVA WHERE COD = 'A'").joined(),
              "a     |x  |0");
    // PostgreSQL keeps char(n) blanks in "+" only for the tables the catalogue knows
    if (GetParam() == Engine::SQLite)
        EXPECT_EQ(db->run("SELECT COD + EXTRA + '|' FROM TA_NUEVA").joined(), "a     x  |");
    // Four characters do not fit the char(3) column, so the length check must also reach columns
    // added after the table was created. The table has a row by now, without which the UPDATE
    // would have nothing to reject.
    const RunResult tooLong = db->run("UPDATE TA_NUEVA SET EXTRA = 'abcd'");
    EXPECT_FALSE(tooLong.ok);
    EXPECT_EQ(tooLong.native, 8152);
    // a filtered unique index keeps its filter, guard and all
    const QString filtrado = "IF INDEXPROPERTY(OBJECT_ID('TA_NUEVA'), 'UX_TA_NUEVA_Nota', 'IndexID') IS NULL AND NOT "
                             "EXISTS (SELECT NOTA FROM TA_NUEVA WHERE NOTA IS NOT NULL GROUP BY NOTA HAVING COUNT(*) > 1)\n"
                             "CREATE UNIQUE INDEX UX_TA_NUEVA_Nota ON TA_NUEVA (NOTA) WHERE EXTRA IS NULL\nGO\n";
    // This must come before the inserts below: the guard also refuses to create the index when a
    // NOTA is repeated, and 'b' and 'c' are about to share one. So far the only row has a null
    // NOTA, so both halves of the guard hold.
    ASSERT_TRUE(db->run(filtrado).ok);
    // 'b' and 'c' have the same NOTA, but their EXTRA is not null, which keeps them out of the
    // index. If the WHERE part had been lost, the insert of 'c' would already fail.
    ASSERT_TRUE(db->run("INSERT INTO TA_NUEVA (COD, NOTA, EXTRA) VALUES ('b', 'igual', 'x')").ok);
    ASSERT_TRUE(db->run("INSERT INTO TA_NUEVA (COD, NOTA, EXTRA) VALUES ('c', 'igual', 'y')").ok);
    // The first row with 'igual' and a null EXTRA, so the first that the index covers.
    ASSERT_TRUE(db->run("INSERT INTO TA_NUEVA (COD, NOTA) VALUES ('d', 'igual')").ok);
    // The second row inside the filter with the same NOTA, and so the one that must be rejected.
    const RunResult repetida = db->run("INSERT INTO TA_NUEVA (COD, NOTA) VALUES ('e', 'igual')");
    EXPECT_FALSE(repetida.ok);
    EXPECT_EQ(repetida.native, 2627);
}

// Creates one set of the tests above for each engine in testEngines(), with engineName supplying
// the suffix of the test names. Each set gets its engine through GetParam().
INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, testing::ValuesIn(rwtest::testEngines()),
                         rwtest::engineName);

}  // namespace
