// The data-access class on a real database of each engine: look-ups, codes,
// schema probes, the class's error log.
#include <QLocale>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/schemacatalog.h"
#include "data/sqldialect.h"
#include "dbtest_util.h"
#include "engine_util.h"
#include "testsupport.h"

namespace {

// Runs each test once per engine on the program-wide connection, gDB(), because the ...ST look-ups
// of other objects go to that one. SetUp opens a database from the template and adds TMP_PRUEBA
// with three rows that the tests count on; TearDown releases the shared connections.
class DbEngine : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        dbtest::abrirPlantilla(db, GetParam(), QStringLiteral("DBDLLTEST"), &base);
        // Leaves SetUp as well when the helper skipped or failed, since the statements below need
        // an open connection.
        RETURN_IF_SKIPPED_OR_FAILED();
        // With administrator rights table names reach the real tables. RestrictedUserReadsTheView
        // turns this off to get the views instead.
        db.gEsAdmin = true;
        dbtest::crearTablaPrueba(db.gCnn());
        // Each row carries an edge case: a code with blanks on both sides, a description with an
        // apostrophe and no price, and a row without description. The non-null prices are 1.5 and
        // 2, which the highest and lowest look-ups rely on.
        db.gCnn().Execute(QStringLiteral(
            "INSERT INTO TMP_PRUEBA (Codigo, Descripcion, Precio) VALUES ('  KG ', 'Kilo', 1.5), ('ONE', 'O''Neil', NULL), "
            "('LT', NULL, 2)"));
    }
    // The program-wide objects go before the application does.
    void TearDown() override { ModGlobal::liberarConexiones(); }
    dbtest::BaseNueva base;
    DB_Dll& db = ModGlobal::gDB();
};

INSTANTIATE_TEST_SUITE_P(Motores, DbEngine, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace

TEST_P(DbEngine, DatosTablaReadsOneColumn)
{
    // The code is stored with two leading blanks and sought with one, and further down with none.
    // All find the row, so blanks around a code don't count in this look-up.
    EXPECT_EQ(db.DatosTabla(QStringLiteral("TMP_PRUEBA"), QStringLiteral(" KG "), QStringLiteral("Descripcion")),
              QVariant(QStringLiteral("Kilo")));
    // The searched value with an apostrophe is found, not refused.
    db.gCnn().Execute(QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo, Descripcion) VALUES ('O''N', 'apostrofo')"));
    EXPECT_EQ(db.DatosTabla(QStringLiteral("TMP_PRUEBA"), QStringLiteral("O'N"), QStringLiteral("Descripcion")),
              QVariant(QStringLiteral("apostrofo")));
    // A NULL description and a missing row both come back as an empty string, so a caller can't
    // tell them apart by the result.
    EXPECT_EQ(db.DatosTabla(QStringLiteral("TMP_PRUEBA"), QStringLiteral("LT"), QStringLiteral("Descripcion")),
              QVariant(QString()));
    EXPECT_EQ(db.DatosTabla(QStringLiteral("TMP_PRUEBA"), QStringLiteral("NADA"), QStringLiteral("Descripcion")),
              QVariant(QString()));
    // The extra condition is added to the search by code: KG costs 1.5, so "Precio > 1" keeps it.
    EXPECT_EQ(db.DatosTabla(QStringLiteral("TMP_PRUEBA"), QStringLiteral("KG"), QStringLiteral("Descripcion"),
                            QStringLiteral("Codigo"), 8, QStringLiteral("Precio > 1")),
              QVariant(QStringLiteral("Kilo")));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(DbEngine, DatosTablaIgnoraErrorIsQuiet)
{
    // The missing table is the same as in the next test, but the two flags at the end turn the
    // report into an empty string without a prompt.
    EXPECT_EQ(db.DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Codigo"),
                            8, QString(), true, true),
              QVariant(QString()));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(DbEngine, DatosTablaFailureIsReportedAndAbortReturnsNothing)
{
    // Answers are used in the order they are queued. The failed opening asks first and the look-up
    // reports after it, so swapping these two lines would give each dialog the other's answer.
    testsupport::op().pushAnswer(Msg::Cancel);   // the opening's own dialog
    testsupport::op().pushAnswer(Msg::Abort);    // the look-up's report
    const QVariant v = db.DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_TRUE(v.toString().isEmpty());
    // Only the last prompt is checked, as it is the look-up's own report.
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts().back().title, QStringLiteral("Aviso al Operador"));
}

TEST_P(DbEngine, ExisteEnTablaLeavesTheRowOpen)
{
    EXPECT_TRUE(db.ExisteEnTabla(QStringLiteral("tmp_prueba"), QStringLiteral(" KG "), QStringLiteral("codigo")));
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("tmp_prueba"), QStringLiteral("ZZ")));
    // With value and column empty, the condition alone picks the row.
    EXPECT_TRUE(db.ExisteEnTabla(QStringLiteral("tmp_prueba"), QString(), QString(), nullptr, 8,
                                 QStringLiteral("Descripcion = 'O''Neil'")));
    AdoRecordset rs;
    ASSERT_TRUE(db.ExisteEnTabla(QStringLiteral("TMP_PRUEBA"), QStringLiteral("LT"), QStringLiteral("Codigo"), &rs));
    EXPECT_DOUBLE_EQ(rs.Fields(QStringLiteral("Precio")).Value().toDouble(), 2.0);
    // A miss reuses the caller's recordset and leaves it open without rows. The caller must
    // therefore test EOF_ or the result, not isOpen, before reading a field.
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("TMP_PRUEBA"), QStringLiteral("ZZ"), QStringLiteral("Codigo"), &rs));
    EXPECT_TRUE(rs.isOpen());
    EXPECT_TRUE(rs.EOF_());
}

TEST_P(DbEngine, ExisteEnTablaSTReadsTheMainDatabase)
{
    // TMP_PRUEBA was created on the main connection only, so finding ONE through this second
    // object shows that the query went to gDB().
    DB_Dll otra;
    dbtest::abrirPlantilla(otra, GetParam(), QStringLiteral("DBDLLOTRA"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(otra.ExisteEnTablaST(QStringLiteral("TMP_PRUEBA"), QStringLiteral("ONE"), QStringLiteral("Codigo")));
}

TEST_P(DbEngine, FailedLookupOnTheMainDatabaseKeepsItsMessageSetting)
{
    DB_Dll otra;
    dbtest::abrirPlantilla(otra, GetParam(), QStringLiteral("DBDLLOTRA2"));
    ASSERT_FALSE(HasFatalFailure());
    // The two objects start with opposite settings. If the look-up lent its own silence to the
    // main object and failed before putting it back, the last check would find true there.
    otra.SinMensajes = true;
    ASSERT_FALSE(db.SinMensajes);
    EXPECT_FALSE(otra.ExisteEnTablaST(QStringLiteral("NO_EXISTE"), QStringLiteral("X"), QStringLiteral("Codigo")));
    EXPECT_FALSE(db.SinMensajes);
}

TEST_P(DbEngine, HighestAndLowestCodes)
{
    // The numeric codes are padded with blanks to one width, so that their order as text is also
    // their order as numbers.
    db.gCnn().Execute(QStringLiteral("DELETE FROM V_TARMENO"));
    db.gCnn().Execute(QStringLiteral(
        "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('                     4711', 'a'), "
        "('                       99', 'b'), ('A-100', 'c')"));
    // The last code in text order is taken first and turned into a number after, so "A-100" hides
    // 4711 and gives 0.
    EXPECT_EQ(db.BuscaUltimoCodigo(QStringLiteral("V_TARMENO"), QStringLiteral("IDARTICULO")).toDouble(), 0.0);  // A-100 sorts last
    db.gCnn().Execute(QStringLiteral("DELETE FROM V_TARMENO WHERE DESCRIPCION = 'c'"));
    // A condition of blanks counts as none, so both remaining rows take part and 4711 wins.
    EXPECT_EQ(db.BuscaUltimoCodigo(QStringLiteral("V_TARMENO"), QStringLiteral("IDARTICULO"), 8, QStringLiteral("   "))
                  .toDouble(),
              4711.0);
    EXPECT_EQ(db.BuscaUltimoCodigo(QStringLiteral("V_TARMENO"), QStringLiteral("IDARTICULO"), 8, QStringLiteral("DESCRIPCION = 'b'"))
                  .toDouble(),
              99.0);
    // A zero-padded code sorts above the blank-padded ones: it is left out.
    db.gCnn().Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('0999', 'd')"));
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("v_tarmeno"), QStringLiteral("idarticulo")).toDouble(), 4711.0);
    {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT MAX(ID) FROM V_TARMENO"), &db.gCnn());
        // ID is assigned by the database, so the expected value is read from the table instead of
        // being written here.
        EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_TARMENO"), QStringLiteral("ID")).toDouble(),
                  rs.Fields(0).Value().toDouble());
    }
    // An empty table gives 0, not an error or a null, so a caller can add 1 to get the first code.
    db.gCnn().Execute(QStringLiteral("DELETE FROM V_TARMENO"));
    EXPECT_EQ(db.BuscaUltimoCodigo(QStringLiteral("V_TARMENO"), QStringLiteral("IDARTICULO")).toDouble(), 0.0);
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_TARMENO"), QStringLiteral("IDARTICULO")).toDouble(), 0.0);
    // A number of a numeric column is read as the region writes it: with the
    // decimal comma only its whole part counts.
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("TMP_PRUEBA"), QStringLiteral("Precio")).toDouble(), 2.0);
    // 12.5 is written "12,5" under the Argentine locale and reading stops at the comma, which
    // gives 12. With the C locale below the same value keeps its fraction.
    db.gCnn().Execute(QStringLiteral("UPDATE TMP_PRUEBA SET Precio = 12.5 WHERE Precio = 2"));
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("TMP_PRUEBA"), QStringLiteral("Precio")).toDouble(), 12.0);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("TMP_PRUEBA"), QStringLiteral("Precio")).toDouble(), 12.5);
    // The default locale belongs to the whole process. Later checks such as LowestCode expect the
    // decimal comma, so it has to be set back here.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // Unlike DatosTabla, this look-up asks the operator nothing about a missing table: the
    // exception reaches the caller.
    EXPECT_THROW(db.BuscaUltimoCodigo(QStringLiteral("NO_EXISTE"), QStringLiteral("X")), AdoException);
}

TEST_P(DbEngine, LowestCode)
{
    // The lowest price is 1.5, cut to 1 at the comma. The NULL price of ONE takes no part.
    EXPECT_EQ(db.BuscaMinimo(QStringLiteral("TMP_PRUEBA"), QStringLiteral("Precio")).toDouble(), 1.0);   // "1,5"
    // The condition has blanks around it and leaves out 1.5 itself, so 2 is the only price left.
    EXPECT_EQ(db.BuscaMinimo(QStringLiteral("TMP_PRUEBA"), QStringLiteral("Precio"), QVariant(),
                             QStringLiteral("  Precio > 1.5 "))
                  .toDouble(),
              2.0);
}

TEST_P(DbEngine, SchemaProbes)
{
    // Names are compared without case and without the blanks around them, for tables and for
    // columns.
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral("ta_usuarios")));
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral(" TA_USUARIOS ")));
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral("vt_clientes")));   // a view counts
    EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("TA_NADA")));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("ta_usuarios"), QStringLiteral(" ADMINISTRADOR ")));
    // Relies on a database whose TA_USUARIOS has no Clave column yet. VerCampoDBAddsAMissingColumn
    // adds it, so the tests can't share one database.
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("ta_usuarios"), QStringLiteral("clave")));
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("ta_nada"), QStringLiteral("clave")));
    // No table: nothing added, still true.
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("TA_NADA"), QStringLiteral("X"), true, QStringLiteral("int")));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(DbEngine, AddFieldStatementAndUnsafeNames)
{
    // The statement is built in SQL Server's form whatever the engine. A null default leaves out
    // the constraint; a given one is named DF_, table, column, with numbers bare in the
    // parentheses and text quoted with its apostrophes doubled.
    EXPECT_EQ(DB_Dll::SentenciaAddField(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("varchar(50)"), true,
                                        QVariant())
                  .toStdString(),
              "ALTER TABLE dbo.T ADD C varchar(50) Null ");
    EXPECT_EQ(DB_Dll::SentenciaAddField(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("int"), false, 0)
                  .toStdString(),
              "ALTER TABLE dbo.T ADD C int Not Null  CONSTRAINT DF_T_C DEFAULT (0)");
    EXPECT_EQ(DB_Dll::SentenciaAddField(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("varchar(5)"), true,
                                        QStringLiteral("a'b"))
                  .toStdString(),
              "ALTER TABLE dbo.T ADD C varchar(5) Null  CONSTRAINT DF_T_C DEFAULT ('a''b')");
    // Names can't be passed as parameters and go into the text as they are, so anything that is
    // not a plain name is refused before a statement exists.
    EXPECT_THROW(DB_Dll::SentenciaAddField(QStringLiteral("T; DROP TABLE X"), QStringLiteral("C"), QStringLiteral("int"),
                                           true, QVariant()),
                 AdoException);
    // Refused names reach the class's dialog, never the server.
    db.SinMensajes = true;
    db.AddField(QStringLiteral("TA_USUARIOS; DROP TABLE TMP_PRUEBA"), QStringLiteral("X"), QStringLiteral("int"), true);
    db.SinMensajes = false;
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral("TMP_PRUEBA")));
}

TEST_P(DbEngine, VerCampoDBAddsAMissingColumn)
{
    // With the third argument false the missing column is only looked for. The result is true all
    // the same, so it does not tell whether the column exists.
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Clave"), false, QStringLiteral("varchar(20)")));
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Clave")));
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Clave"), true, QStringLiteral("varchar(20)")));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Clave")));
}

TEST(ErrorLog, LineFormat)
{
    // Single-digit values show the zero padding, and day 14 shows that the month comes first.
    const QDateTime t(QDate(2024, 3, 14), QTime(9, 5, 7));
    EXPECT_EQ(DB_Dll::LineaLogError(t, QStringLiteral("Cfg"), QStringLiteral(" mensaje "), Msg::Retry).toStdString(),
              "03-14-2024 09:05:07 Rutina: - Cfg Mensaje mensaje Respondio : Reintentar");
    // Without a routine name the dash goes too, which leaves two blanks. Ok has no name in the
    // log, so the line ends after the colon and its blank.
    EXPECT_EQ(DB_Dll::LineaLogError(t, QString(), QStringLiteral("m"), Msg::Ok).toStdString(),
              "03-14-2024 09:05:07 Rutina:  Mensaje m Respondio : ");
    // The 0 stands for an answer that is none of the known ones: its name is empty.
    const int answers[] = {Msg::Retry, Msg::Ignore, Msg::Abort, Msg::Cancel, Msg::Yes, Msg::No, 0};
    const char* names[] = {"Reintentar", "Ignorar", "Abortar", "Cancelar", "Si", "No", ""};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DB_Dll::NombreRespuesta(answers[i]), QString::fromLatin1(names[i]));
}

TEST(ErrorLog, DialogAndLogLine)
{
    auto& op = testsupport::op();
    op.clear();
    DB_Dll db;
    const QString dir = testsupport::scratchDir(QStringLiteral("vlerr"));
    const QString ruta = dir + QStringLiteral("/errores.log");
    // Lines are added at the end of the log and the pattern below covers the whole file, so a log
    // from an earlier run would break the match.
    QFile::remove(ruta);
    db.setArchivoErrores(ruta);
    EXPECT_EQ(db.ArchivoErrores(), ruta);

    op.pushAnswer(Msg::Ignore);
    EXPECT_EQ(db.TratamientoErrores(-2147217865, QStringLiteral(" tabla no encontrada "), QStringLiteral("DB_Dll"), 18,
                                    QStringLiteral("VerificaCampos")),
              int(Msg::Ignore));
    ASSERT_EQ(op.prompts().size(), 1u);
    // The title joins source and routine with a dash, and the second call shows it without a
    // routine. The ending is the same for both error numbers; the number itself goes in the text,
    // next to the trimmed message.
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("DB_Dll - VerificaCampos Aviso al operador!!! - 5 "));
    EXPECT_EQ(op.prompts()[0].text, QStringLiteral("Ha ocurrido el Siguiente Error (-2147217865) tabla no encontrada"));
    EXPECT_EQ(op.prompts()[0].style, 18);

    op.pushAnswer(Msg::Retry);
    db.TratamientoErrores(5, QStringLiteral("x"), QStringLiteral("SRC"));
    EXPECT_EQ(op.prompts()[1].title, QStringLiteral("SRC Aviso al operador!!! - 5 "));

    QFile f(ruta);
    // Opened without the Text flag, so that the line ends are read as written and the pattern can
    // ask for both characters.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(f.readAll());
    const QRegularExpression re(QStringLiteral(
        "^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d Rutina: - VerificaCampos Mensaje Ha ocurrido el Siguiente Error "
        "\\(-2147217865\\) tabla no encontrada Respondio : Ignorar\r\n"
        "\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d Rutina:  Mensaje Ha ocurrido el Siguiente Error \\(5\\) x Respondio : "
        "Reintentar\r\n$"));
    EXPECT_TRUE(re.match(log).hasMatch()) << log.toStdString();

    // Silent object and error 0: nothing shown, no file.
    const QString otra = dir + QStringLiteral("/otra.log");
    // A path that does not exist yet shows that neither error 0 nor a silent object writes
    // anything. Both return 0, which is none of the dialog's answers.
    db.setArchivoErrores(otra);
    EXPECT_EQ(db.TratamientoErrores(0, QStringLiteral("x"), QStringLiteral("S")), 0);
    db.SinMensajes = true;
    EXPECT_EQ(db.TratamientoErrores(7, QStringLiteral("x"), QStringLiteral("S")), 0);
    EXPECT_FALSE(QFile::exists(otra));
    EXPECT_EQ(op.prompts().size(), 2u);
}

TEST(ErrorLog, DefaultsToTheStationFolder)
{
    DB_Dll db;
    // Both paths are cleaned first, so a doubled or different separator doesn't count as a
    // difference. Nothing is written to the folder.
    EXPECT_EQ(QDir::cleanPath(db.rutaLogErrores()),
              QDir::cleanPath(ConnString::stationFolder() + QStringLiteral("/VLERR.LOG")));
}

TEST_P(DbEngine, RestrictedUserReadsTheView)
{
    // The restricted view leaves out the account's contact data.
    db.gCnn().Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CONTACTO) VALUES ('T1', 'Caja', 'Ana')"));
    // The row above was inserted straight through the connection, which does not swap table names.
    // From here on AbrirRecordset has to put the view in the table's place.
    db.gEsAdmin = false;
    // Followed by a line break, and with a value that names the marker.
    QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS\r\nWHERE DESCRIPCION <> '@admin_x'");
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    ASSERT_TRUE(rs.isOpen()) << (db.gCnn().Errors().empty() ? std::string() : db.gCnn().Errors().front().description.toStdString());
    EXPECT_EQ(rs.findField(QStringLiteral("CONTACTO")), nullptr);
    // The statement is passed by reference and comes back rewritten, which is why it is set again
    // before the next opening.
    EXPECT_TRUE(sql.contains(QStringLiteral("SS_MA_CUENTAS")));
    // The marker asks for the real table.
    sql = QStringLiteral("SELECT * FROM @Admin_MA_CUENTAS");
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    EXPECT_NE(rs.findField(QStringLiteral("CONTACTO")), nullptr);
    // A statement keeps a value that holds the marker's letters.
    QString ins = QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('T2', 'x@Admin_y')");
    long n = 0;
    // The replacement of the marker must leave quoted text alone: removing it here would store
    // "xy" or similar, and the data would be changed without an error.
    db.EjecutaConsultaSQL(ins, n, nullptr);
    // Rights are restored before reading back, and the row is read straight from the connection,
    // so that the check sees what was really stored.
    db.gEsAdmin = true;
    EXPECT_EQ(db.ExisteTablaDB(QStringLiteral("ss_ma_cuentas")), true);
    AdoRecordset r2;
    r2.Open(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = 'T2'"), &db.gCnn());
    EXPECT_EQ(r2.Fields(0).Value().toString(), QStringLiteral("x@Admin_y"));
}

TEST_P(DbEngine, CodesCompareWithoutCaseOrTrailingBlanksAndStayIndexed)
{
    db.gCnn().Execute(QStringLiteral("DELETE FROM V_TARMENO"));
    db.gCnn().Execute(QStringLiteral(
        "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('abc  ', 'x'), ('  KG', 'kg'), ('ABD', 'y')"));
    auto contar = [&](const char* cond) {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE ") + QLatin1String(cond), &db.gCnn());
        return rs.Fields(0).Value().toInt();
    };
    struct Case { const char* cond; int n; };
    // Case and trailing blanks don't count but leading ones do: '  kg ' finds the stored '  KG',
    // while 'KG' finds nothing. The "_" in 'a_C%' takes one character, so it matches abc and not
    // ABD.
    const Case cases[] = {
        {"IDARTICULO = 'ABC'", 1},      {"IDARTICULO = 'abc   '", 1}, {"'ABC ' = IDARTICULO", 1},
        {"IDARTICULO <> 'Abc'", 2},     {"IDARTICULO = '  kg '", 1},  {"IDARTICULO = 'KG'", 0},
        {"IDARTICULO IN ('abc', 'abd')", 2}, {"IDARTICULO LIKE 'AB%'", 2}, {"IDARTICULO LIKE 'a_C%'", 1},
        {"IDARTICULO LIKE '  k%'", 1},  {"IDARTICULO NOT LIKE 'ab%'", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contar(c.cond), c.n) << c.cond;
    // The results must agree on all engines, but the plan below is read in PostgreSQL's own terms.
    if (GetParam() != Engine::PostgreSQL)
        return;
    // The look-up by code and the type-ahead on a text key use the key's index.
    QSqlDatabase raw = testsupport::openPg(base.nombre, QStringLiteral("plan"));
    {
        ASSERT_TRUE(raw.isOpen());
        QSqlQuery q(raw);
        // On a table of three rows the planner would prefer a full scan even with a usable index.
        // With scans discouraged, a plan without "Index" means that the rewritten condition can't
        // use one. The setting lasts for this session only, hence the separate connection.
        ASSERT_TRUE(q.exec(QStringLiteral("SET enable_seqscan = off")));
        const auto dialecto = makeDialect(Engine::PostgreSQL, &SchemaCatalog::builtin());
        for (const char* sql : {"SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'abc '",
                                "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO LIKE 'ab%'"}) {
            // The plan is taken from the rewritten statement, because the rewriting is what gives
            // the comparison its rules on case and blanks and so decides whether an index fits.
            const auto st = dialecto->rewrite(QString::fromLatin1(sql));
            ASSERT_EQ(st.size(), 1u);
            const QString plan = dbtest::planDe(q, st[0], true);
            EXPECT_TRUE(plan.contains(QStringLiteral("Index"))) << sql << "\n" << plan.toStdString();
        }
    }
    raw.close();
    // Qt wants no query or handle left on a connection when it is removed. The block above ends
    // the query's life and this line drops the last handle.
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("plan"));
}

// A padded code under a constant condition of a join: the engine may answer
// it from a transient index of its own, which must compare as the column does
// (scratch tables of two short padded keys).
TEST_P(DbEngine, JoinConditionOnAShortPaddedCode)
{
    // The codes are shorter than their columns, so an engine may keep '7' with or without its
    // padding. The literals '7' and '7 ' must match it in both cases.
    for (const char* s : {"CREATE TABLE TMP_LADO (ID char(4) NOT NULL, D varchar(10) NULL)",
                          "CREATE TABLE TMP_EXISTENCIA (ID char(4) NOT NULL, DEP char(4) NULL, C int NULL)",
                          "INSERT INTO TMP_LADO (ID, D) VALUES ('1', 'a'), ('2', 'b')",
                          "INSERT INTO TMP_EXISTENCIA (ID, DEP, C) VALUES ('1', '0001', 5), ('1', '0002', 3), "
                          "('2', '7', 4)"})
        db.gCnn().Execute(QString::fromLatin1(s));
    auto contar = [&](const char* sql) {
        AdoRecordset rs;
        rs.Open(QString::fromLatin1(sql), &db.gCnn());
        return rs.Fields(0).Value().toInt();
    };
    // Only side row 2 has a match with DEP 7. The left joins also return row 1 with a NULL DEP,
    // which COUNT(e.DEP) skips, so the answer is 1; a comparison that fails on the padding gives
    // 0. COUNT(*) there would say 2 either way and hide the failure.
    for (const char* sql : {
             "SELECT COUNT(e.DEP) FROM TMP_LADO t LEFT JOIN TMP_EXISTENCIA e ON t.ID = e.ID AND e.DEP = '7'",
             "SELECT COUNT(e.DEP) FROM TMP_LADO t LEFT JOIN TMP_EXISTENCIA e ON t.ID = e.ID AND (e.DEP = '7 ')",
             "SELECT COUNT(*) FROM TMP_LADO t INNER JOIN TMP_EXISTENCIA e ON t.ID = e.ID WHERE e.DEP = '7'",
             "SELECT COUNT(e.DEP) FROM TMP_LADO t LEFT JOIN (SELECT ID, DEP, SUM(C) AS C FROM TMP_EXISTENCIA "
             "GROUP BY ID, DEP) e ON t.ID = e.ID AND e.DEP = '7'",
         })
        EXPECT_EQ(contar(sql), 1) << sql;
}
