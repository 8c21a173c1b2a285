// The sheet exported as an HTML table file, catalogue 0 built from the
// settings, "Publicar Lista" starting the publishing program, and the
// password handed to a started program through its environment.
#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "data/modglobal_fecha.h"
#include "planilla_util.h"
#include "platform/cp1252.h"
#include "platform/flexgrid.h"
#include "session/cadenaparametros.h"
#include "session/estacion.h"
#include "sheet/catalogoplanilla.h"
#include "sheet/grabahtml.h"
#include "ui/dll_display.h"

namespace {

using namespace planillatest;

// A file that cannot be opened comes back as no bytes, so a missing export fails the comparison
// instead of stopping the run.
QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(GrabaHtml, TheFileAsExactBytes)
{
    // Row 0 holds the headings. The cells cover a text with blanks around it, a cell of blanks
    // alone, the markup characters and a letter outside ASCII.
    GrillaMemoria g(3, 2);
    g.setTextMatrix(0, 0, " Codigo ");
    g.setTextMatrix(0, 1, "Precio");
    g.setTextMatrix(1, 0, "   ");
    g.setTextMatrix(1, 1, "  12,50 ");
    g.setTextMatrix(2, 0, "A<B & C");
    g.setTextMatrix(2, 1, "Edición");
    const QString carpeta = testsupport::scratchDir("grabahtml");
    const QString ruta = carpeta + "/precios.xls";
    QString error;
    // The title carries a closing tag of its own, which must come out escaped or it would end the
    // heading early. The fourth argument is the folder put before stone.jpg.
    ASSERT_TRUE(GrabaHtml::Graba(ruta, g, "Planilla </H1>", "/opt/articulos", &error)) << error.toStdString();
    // Cells are trimmed, a blank one becomes &nbsp, and lines end in CR LF. The ó is the single
    // Windows-1252 byte F3; the escape ends there because the n after it is no hexadecimal digit.
    const QByteArray esperado =
        "<html>\r\n\r\n</head>\r\n\r\n<body background=\"/opt/articulos/stone.jpg\" text=\"navy\">\r\n<br>\r\n"
        "<H1 ALIGN = CENTER>Planilla &lt;/H1&gt;</H1>\r\n<HR>\r\n<br>\r\n<br>\r\n<TABLE Border=2 ALIGN = CENTER>\r\n"
        "<TR>\r\n"
        "<TH bgcolor = \"yellow\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Codigo&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\r\n"
        "<TH bgcolor = \"yellow\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Precio&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\r\n"
        "<TR> <TD>&nbsp<TD>12,50\r\n"
        "<TR> <TD>A&lt;B &amp; C<TD>Edici\xF3n\r\n"
        "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    EXPECT_EQ(lee(ruta), esperado);
    // The export leaves the grid's current cell on the last one written, here row 2, column 1; the
    // caller's position is not kept.
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);

    // a path that cannot be written (its folder is a file): the message,
    // and the file written before stays whole
    EXPECT_FALSE(GrabaHtml::Graba(ruta + "/x.xls", g, "t", "/", &error));
    EXPECT_EQ(error, "No se pudo grabar el archivo " + ruta + "/x.xls");
    EXPECT_EQ(lee(ruta), esperado);
    // a half-written file never stays: the old one is replaced at once
    const QStringList resto = QDir(carpeta).entryList(QDir::Files);
    EXPECT_EQ(resto, QStringList{"precios.xls"});
}

// The cells as the grid shows them: an amount the sheet holds whole
// (100,555) and shows rounded is written as shown.
TEST(GrabaHtml, AmountsAreWrittenAsShown)
{
    FlexGrid g;
    g.setRows(2);
    g.setCols(3);
    g.setTextMatrix(0, 1, "Costo");
    g.setTextMatrix(0, 2, "Descripcion");
    g.setTextMatrix(1, 1, "100,555");
    g.setTextMatrix(1, 2, "100,555");
    // Only column 1 is an amount, with two decimals. Both columns hold the same text, so 100,56
    // beside 100,555 shows that the rounding comes from the column's format and not from the
    // value.
    g.modelo().setColumnasImporte({1}, 2);
    const QStringList l = GrabaHtml::Lineas(g, "t", "/");
    EXPECT_TRUE(l.contains("<TR> <TD>&nbsp<TD>100,56<TD>100,555")) << l.join('\n').toStdString();
}

TEST(GrabaHtml, NamesEndInXls)
{
    // Only the last extension is replaced, so a.b.txt gives a.b.xls. A dot in a folder name, with
    // either kind of slash, is no extension: the name gets .xls added at its end.
    const struct {
        const char* nombre;
        const char* xls;
    } casos[] = {{"/tmp/precios", "/tmp/precios.xls"},
                 {"/tmp/a.b.txt", "/tmp/a.b.xls"},
                 {"/tmp/mis.datos/precios", "/tmp/mis.datos/precios.xls"},
                 {"/tmp/precios.xls", "/tmp/precios.xls"},
                 {"C:\\mis.datos\\lista", "C:\\mis.datos\\lista.xls"}};
    for (const auto& c : casos)
        EXPECT_EQ(GrabaHtml::NombreXls(c.nombre), c.xls) << c.nombre;
}

TEST(ClaveEnEntorno, TheReadingTakesAndRemovesIt)
{
    const QString linea = "@server=sqlite; @dbname=DEMO;@usuario=ADMIN; @Password=; @ParametroAdicional=0 |ModoCatalogo; ";
    // This sets the variable in the test's own process, where the reading then looks for it. The
    // line above has an empty @Password, so the variable is the only source.
    qputenv("ARTICULOS_CLAVE", "secreta");
    CadenaParametros::Sesion s = CadenaParametros::LeeSesion(linea, false);
    CadenaParametros::TomaClaveDelEntorno(s, false);
    EXPECT_EQ(s.password, "secreta");
    EXPECT_EQ(s.passwordUsuario, "secreta");
    EXPECT_FALSE(qEnvironmentVariableIsSet("ARTICULOS_CLAVE"));
    // a password on the line wins; the variable goes all the same
    qputenv("ARTICULOS_CLAVE", "otra");
    // The session is read afresh, so nothing of the first password is left in it when the second
    // case runs.
    s = CadenaParametros::LeeSesion("@Password=propia;", false);
    CadenaParametros::TomaClaveDelEntorno(s, false);
    EXPECT_EQ(s.passwordUsuario, "propia");
    EXPECT_FALSE(qEnvironmentVariableIsSet("ARTICULOS_CLAVE"));
}

// ------------------------------------------------------------ catalogue 0

class CatalogoMotores : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(GetParam(), "catalogopl");
        // A skip or fatal failure inside a helper returns only from that helper. The check has to
        // stand here, before any SQL runs on a base that was not made.
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(base_.nombre.isEmpty());
        // The item's prices, 10 and 20, differ from the 11 and 22 its list row gets below, so a
        // price in the catalogue tells which table it was taken from.
        ejecuta("UPDATE V_TARMENO SET COSTO = 1234.5, PRECIO1 = 10, PRECIO2 = 20, IDTIPO = '  77' WHERE IDARTICULO = "
                + DB_Dll::Comillas(codigo("12")));
        ejecuta("UPDATE V_TARMENO SET IDTIPO = NULL, COSTO = NULL WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("100")));
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, DESCRIPCIONARTICULO, CONIVA, COSTO, PRECIO1, "
                "PRECIO2) VALUES ('   1', 'V', " + DB_Dll::Comillas(codigo("12")) + ", 'TORNILLO D''ANGELO', 0, 1234.5, 11, 22)");
        // Item 300 has no description, cost or second price in the list: class 2 must give 0 for
        // it and class 1 must give 5.
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, DESCRIPCIONARTICULO, CONIVA, COSTO, PRECIO1, "
                "PRECIO2) VALUES ('   1', 'V', " + DB_Dll::Comillas(codigo("300")) + ", NULL, 0, NULL, 5, NULL)");
        // a previous catalogue 0 and catalogue 1
        ejecuta("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo, FINALIZADO) VALUES (0, 'VIEJO', 0), (1, 'OTRO', 0)");
    }
    void TearDown() override
    {
        // The notice is closed here as well, so one left open by a failed test does not reach the
        // next.
        ModGlobal::gDisplay().CartelCerrar();
        cierraBase();
        ModGlobal::liberarConexiones();
    }
    // Catalogue 0 read back as one text per item, its fields joined by a bar in the order of the
    // SELECT. Texts are trimmed, so the padding of codes does not show, and a recordset that is
    // not open gives an empty list.
    QStringList filas()
    {
        QStringList out;
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute(
            "SELECT IdArticulo, IdLista, marca, DescripcionArticulo, COSTO, PRECIO, FINALIZADO, Cantidad10, "
            "VigenciaHasta FROM V_MV_INSERT WHERE IdInsert = 0 ORDER BY IdArticulo",
            nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList f;
            // Field 6, FINALIZADO, goes through a boolean to 1 or 0, so the expected texts are the
            // same whichever form an engine returns it in.
            for (int i = 0; i < 8; ++i)
                f << (i == 6 ? QString::number(rs.value(i).toBool() ? 1 : 0)
                             : Utilidades::ValorCampoTexto(rs.value(i)).trimmed());
            f << rs.value(8).toDateTime().date().toString(Qt::ISODate);
            out << f.join("|");
        }
        return out;
    }
    dbtest::BaseNueva base_;
};

TEST_P(CatalogoMotores, ListAndClassSettingsChooseTheRows)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    // (types come from the item: 12 has "  77", 300 "   2"; a NULL cost or
    // description is written empty or 0)
    const QString t12 = "12|1|77|TORNILLO D'ANGELO|1234,5|";
    // Only "2" takes the second price: 22 for item 12, and 0 for item 300, whose PRECIO2 is NULL.
    // An empty class, " 2" with a blank and "9" all take the first price, 11 and 5. The title
    // still repeats the setting as written, except that an empty one is shown as 1.
    const struct {
        const char* lista;
        const char* clase;
        QStringList filas;
        const char* titulo;
    } casos[] = {
        {"   1", "2", {t12 + "22|0|0|9999-12-31", "300|1|2||0|0|0|0|9999-12-31"},
         "Publicar Lista    1 LISTA GENERAL Clase de precio 2"},
        {"   1", "", {t12 + "11|0|0|9999-12-31", "300|1|2||0|5|0|0|9999-12-31"},
         "Publicar Lista    1 LISTA GENERAL Clase de precio 1"},
        {"   1", " 2", {t12 + "11|0|0|9999-12-31", "300|1|2||0|5|0|0|9999-12-31"},
         "Publicar Lista    1 LISTA GENERAL Clase de precio  2"},
        {"   1", "9", {t12 + "11|0|0|9999-12-31", "300|1|2||0|5|0|0|9999-12-31"},
         "Publicar Lista    1 LISTA GENERAL Clase de precio 9"},
    };
    for (const auto& c : casos) {
        cfg("PELK_LISTAPR", c.lista);
        cfg("CLASEDEPRECIODEFAULT", c.clase);
        EXPECT_EQ(CatalogoPlanilla::Crea(ModGlobal::gDB()), c.titulo);
        // The whole list is compared, so this also proves that the old VIEJO row, and the rows of
        // the round before, are gone.
        EXPECT_EQ(filas(), c.filas) << c.clase;
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_INSERT WHERE IdInsert = 1").toInt(), 1) << "other catalogues stay";
    EXPECT_FALSE(ModGlobal::gDisplay().ventana()) << "the notice is closed";

    // no list: every item, the suspended one too, with an empty list code
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PELK_LISTAPR'");
    // The row is written by SQL, past the settings helper, so the settings cache has to be built
    // again before the catalogue reads it.
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('PELK_LISTAPR', 'DATOS', '', '')");
    ModGlobal::InicializaCacheCfg();
    cfg("CLASEDEPRECIODEFAULT", "2");
    EXPECT_EQ(CatalogoPlanilla::Crea(ModGlobal::gDB()), "Publicar Lista   Clase de precio 2");
    const QStringList todas = filas();
    ASSERT_EQ(todas.size(), 5) << todas.join("\n").toStdString();
    // Without a list the description and the price come from the item itself: TORNILLO HEXAGONAL
    // at 20, where the list gave TORNILLO D'ANGELO at 22.
    EXPECT_TRUE(todas.contains("12||77|TORNILLO HEXAGONAL|1234,5|20|0|0|9999-12-31")) << todas.join("\n").toStdString();
    EXPECT_TRUE(todas.contains("100|||ARANDELA PARA TORNILLO|0|0|0|0|9999-12-31")) << todas.join("\n").toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_INSERT WHERE IdInsert = 0 AND IdArticulo = "
                    + DB_Dll::Comillas(codigo("200")))
                  .toInt(),
              1);
    // the server's time, twice
    const QDateTime carga = valor("SELECT MIN(FECHACARGA) FROM V_MV_INSERT WHERE IdInsert = 0").toDateTime();
    // secsTo is negative when the second time is earlier, hence the absolute value; the load may
    // lie up to two minutes to either side.
    EXPECT_LE(std::abs(carga.secsTo(ModGlobal::FechaServidor())), 120);

    // a list without rows: catalogue 0 emptied, no title
    cfg("PELK_LISTAPR", "   2");
    // The five rows of the step before are still in catalogue 0 here, so finding it empty shows
    // that it is cleared even when there is nothing to put in.
    EXPECT_EQ(CatalogoPlanilla::Crea(ModGlobal::gDB()), "");
    EXPECT_TRUE(filas().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Motores, CatalogoMotores, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         dbtest::nombreMotor);

// ------------------------------------------- the running program's commands

class ExportarPlanilla : public ConVentana {
protected:
    void SetUp() override { creaBaseSqlite("EXPORTPL"); }
    void TearDown() override
    {
        Estacion::setCarpetaProgramas({});
        ConVentana::TearDown();
    }
    // A stand-in program that records its arguments, its password
    // variable and the line on its standard input, in the programs' folder.
    // `carpeta` empty: a folder of its own, named as the programs' folder.
    QString sustituto(const QString& nombre, QString carpeta = {})
    {
        const bool propia = carpeta.isEmpty();
        if (propia)
            carpeta = testsupport::scratchDir("programas_exportar");
        // A record left by an earlier run would be read at once as the answer of this one.
        QFile::remove(carpeta + "/" + nombre + ".args");
        QFile f(carpeta + "/" + nombre);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The script reads one line with its blanks and backslashes kept, then writes arguments,
        // variable and line with bars between them. It writes to a temporary name and renames it,
        // so espera() cannot read a half-written record.
        f.write("#!/bin/sh\nIFS= read -r c\nprintf '%s|%s|%s' \"$*\" \"$ARTICULOS_CLAVE\" \"$c\" > \"$0.args.tmp\"\n"
                "/bin/mv \"$0.args.tmp\" \"$0.args\"\n");
        // Closing writes out what is buffered, and Linux refuses to run a file that is still open
        // for writing.
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        // With a folder given by the caller the setting is left alone, so the program has to be
        // found by the sheet's own search.
        if (propia)
            Estacion::setCarpetaProgramas(carpeta);
        return carpeta + "/" + nombre + ".args";
    }
    // The program runs on its own, so its record is polled for every 20 ms, for up to 10 seconds.
    // After that the result is empty and the caller's comparisons fail.
    static QString espera(const QString& ruta)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            QFile a(ruta);
            if (a.open(QIODevice::ReadOnly))
                return QString::fromUtf8(a.readAll());
            QThread::msleep(20);
        }
        return {};
    }
};

TEST_F(ExportarPlanilla, ExportWritesTheSheetUnderTheChosenName)
{
    Frm_PlanillaEdt* w = arrancaComo("ADMIN", "admin", QString());
    ASSERT_TRUE(w);
    QTest::mouseClick(w->CmdCargar, Qt::LeftButton);
    auto& op = testsupport::op();
    op.clear();
    const QString carpeta = testsupport::scratchDir("exportar_planilla");
    QFile::remove(carpeta + "/hoja.xls");
    // Answers are queued before the click and used in order: the file name first, then the reply
    // to the question. The chosen hoja.txt must be written as hoja.xls.
    op.pushText(carpeta + "/hoja.txt");
    op.pushAnswer(Msg::No);
    QTest::mouseClick(w->CmdExcel, Qt::LeftButton);
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].title, "Buscar Archivos");
    EXPECT_EQ(op.prompts()[1].title, "Atención");
    EXPECT_EQ(op.prompts()[1].text, "Se ha creado la planilla: " + carpeta + "/hoja.xls\n-Desea abrirla ahora?");
    const QString texto = Cp1252::decode(lee(carpeta + "/hoja.xls"));
    EXPECT_TRUE(texto.contains("<H1 ALIGN = CENTER>Planilla Edición de Articulos</H1>")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("<TD>TORNILLO HEXAGONAL")) << texto.toStdString();
    // The blank after the tag matters: data rows begin with "<TR> ", while the heading's tag is
    // followed by a line end. The count is therefore the grid's rows less the heading.
    EXPECT_EQ(texto.count("<TR> "), w->mGrilla->Rows() - 1);
    EXPECT_EQ(w->mGrilla->Row(), w->mGrilla->Rows() - 1);

    // "Yes" with no program to open it: the operator is told where it is
    op.clear();
    op.pushText(carpeta + "/hoja.txt");
    op.pushAnswer(Msg::Yes);
    // The third prompt is the attempt to open the file; answering false makes it fail, and the
    // fourth prompt is the message checked below.
    op.push([](const OperatorPrompt&, ModalRequest*) { return QVariant(false); });
    QTest::mouseClick(w->CmdExcel, Qt::LeftButton);
    ASSERT_EQ(op.prompts().size(), 4u);
    EXPECT_EQ(op.prompts()[3].text,
              "No se pudo abrir la planilla: ningún programa la abre en este equipo.\n" + carpeta + "/hoja.xls");

    // cancelled: nothing written, nothing asked
    op.clear();
    // No text stands for a file dialog that was cancelled.
    op.pushText(std::nullopt);
    QTest::mouseClick(w->CmdExcel, Qt::LeftButton);
    EXPECT_EQ(op.prompts().size(), 1u);
}

TEST_F(ExportarPlanilla, PublishStartsTheProgramWithoutThePasswordOnItsLine)
{
    Frm_PlanillaEdt* w = arrancaComo("ADMIN", "admin", QString());
    ASSERT_TRUE(w);
    const QString args = sustituto("articulos-publicar");
    QTest::mouseClick(w->cmdPublicar, Qt::LeftButton);
    const QString r = espera(args);
    // The command line holds a bar itself, in "0 |ModoCatalogo", so the fields are counted from
    // the right. For "a |b|-|admin" the last is "admin", the one before it "-", and the rest is
    // joined again as "a |b".
    const QString linea = r.section('|', 0, -3), variable = r.section('|', -2, -2), clave = r.section('|', -1);
    EXPECT_TRUE(linea.startsWith("@server=sqlite; @dbname=EXPORTPL;@usuario=ADMIN; @Password=; ")) << linea.toStdString();
    EXPECT_TRUE(linea.contains("; @Password=; @ParametroAdicional=0 |ModoCatalogo; " + CadenaParametros::Marcador()))
        << linea.toStdString();
    // Case matters here: the user ADMIN is rightly on the line, and only the password in small
    // letters must be missing.
    EXPECT_FALSE(linea.contains("admin", Qt::CaseSensitive)) << linea.toStdString();
    // the password on its standard input, the variable saying so: its
    // environment (/proc/<pid>/environ) holds no password
    EXPECT_EQ(variable, "-");
    EXPECT_EQ(clave, "admin");
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // no such program: "Opcion no Implementada!"
    Estacion::setCarpetaProgramas(testsupport::scratchDir("programas_vacia"));
    QTest::mouseClick(w->cmdPublicar, Qt::LeftButton);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts()[0].text.startsWith("Opcion no Implementada!"));
}

// As installed, the suite's programs lie side by side: the sheet starts the
// publishing program found beside the running one.
TEST_F(ExportarPlanilla, PublishStartsTheProgramBesideTheRunningOne)
{
    const QString carpeta = QCoreApplication::applicationDirPath();
    const QString args = sustituto("articulos-publicar", carpeta);
    Frm_PlanillaEdt* w = arrancaComo("ADMIN", "admin", QString());
    if (w)
        QTest::mouseClick(w->cmdPublicar, Qt::LeftButton);
    // The record is awaited before the files are removed, as the script must still be there when
    // the started shell reads it.
    const QString r = w ? espera(args) : QString();
    QFile::remove(carpeta + "/articulos-publicar");
    QFile::remove(args);
    ASSERT_TRUE(w);
    EXPECT_TRUE(r.startsWith("@server=sqlite; @dbname=EXPORTPL;@usuario=ADMIN; @Password=; ")) << r.toStdString();
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

}  // namespace
