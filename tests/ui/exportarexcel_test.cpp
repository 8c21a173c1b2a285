// Workbooks written by the exports, read back from the file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QWidget>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lectorxlsx.h"
#include "baseui.h"
#include "testsupport.h"
#include "ui/modexportarexcel.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must be in the namespace
// of the Qt types, also when Qt is built with a custom one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << v.typeName() << ':' << v.toString().toStdString(); }
inline void PrintTo(const QDateTime& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
QT_END_NAMESPACE

namespace {

using namespace ModExportarExcel;

// A grid held in memory.
class GrillaFija final : public GrillaExportable {
public:
    // The widths set the number of columns, one entry each. The first row holds the headings, and
    // the rest are data.
    GrillaFija(std::vector<int> anchos, std::vector<QStringList> filas)
        : anchos_(std::move(anchos)), filas_(std::move(filas)) {}
    int Rows() const override { return int(filas_.size()); }
    int Cols() const override { return int(anchos_.size()); }
    int ColWidth(int c) const override { return anchos_[size_t(c)]; }
    // QStringList::value gives an empty string when a row is shorter than the column count; the
    // row index itself must be valid.
    QString TextMatrix(int r, int c) const override { return filas_[size_t(r)].value(c); }

private:
    std::vector<int> anchos_;
    std::vector<QStringList> filas_;
};

// The busy window as the exports see it: records the calls and cancels
// after a given number of progress calls.
struct AvisoGrabado {
    QStringList inicios;
    QStringList lineas;
    int cierres = 0;
    // Negative means no cancelling. Otherwise it is the number of notices let through before
    // mostrar answers true.
    int cancelarTras = -1;
    void instala()
    {
        // The hooks capture this object's address, so it must neither move nor be destroyed while
        // they are installed.
        aviso().inicio = [this](const QString& t, bool c) { inicios << QStringLiteral("%1|%2").arg(t).arg(c); };
        aviso().mostrar = [this](const QString& a, const QString& b, const QString& c) {
            lineas << a + QLatin1Char('|') + b + QLatin1Char('|') + c;
            // The line is added before the test, so with cancelarTras = 2 the third call sees size
            // 3 and cancels.
            return cancelarTras >= 0 && lineas.size() > cancelarTras;
        };
        aviso().cerrar = [this] { ++cierres; };
    }
    // Puts back an empty set of hooks; otherwise the shared aviso() would go on calling into a
    // destroyed object.
    ~AvisoGrabado() { aviso() = AvisoExportacion{}; }
};

// The file the operator was asked to open.
QString abierto()
{
    QString r;
    // The loop does not stop at the first match, so the last such prompt wins. An empty result
    // means that nothing was opened.
    for (const auto& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::OpenExternal)
            r = p.text;
    return r;
}

class ExportaGrilla : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::abreBase();
        // Drops the prompts of earlier tests, since abierto() would otherwise report a file that
        // the current test did not open.
        testsupport::op().clear();
        grabado.instala();
    }
    void TearDown() override
    {
        // Removes the workbook that was handed over for opening. Files saved without being opened
        // are not touched here.
        if (!abierto().isEmpty())
            QFile::remove(abierto());
    }
    // The connection must not outlive the application object.
    static void TearDownTestSuite() { ModGlobal::liberarConexiones(); }
    // Exports the grid and reads back the workbook offered for opening. fecha is the date column
    // counted from 1, and -1 means none.
    LectorXlsx exporta(const GrillaFija& g, const QString& t1 = {}, const QString& t2 = {}, int fecha = -1)
    {
        ExportaExcelHFlexGrid(g, true, t1, t2, fecha);
        // EXPECT instead of ASSERT, because ASSERT needs a function that returns void.
        EXPECT_FALSE(abierto().isEmpty());
        return LectorXlsx(abierto());
    }
    AvisoGrabado grabado;
};

TEST_F(ExportaGrilla, HeaderOnlyGivesTheHeaderRowInATwoSheetWorkbook)
{
    // A width of -1 does not count as narrow: "Precio" must still get column B.
    const LectorXlsx x = exporta(GrillaFija({1500, -1}, {{"Codigo", "Precio"}}));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.hojas(), 2);
    EXPECT_EQ(x.ultimaFila(), 1);
    const CeldaXlsx a = x.celda("A1");
    EXPECT_EQ(a.valor.toString(), "Codigo");
    EXPECT_EQ(a.relleno, "0000FF");
    EXPECT_EQ(a.colorFuente, "FFFFFF");
    EXPECT_TRUE(a.negrita);
    EXPECT_EQ(a.tamano, 11);
    EXPECT_EQ(x.celda("B1").valor.toString(), "Precio");
    // 1500 / 90 is about 16.67 characters; the tolerance of 1 absorbs the padding.
    EXPECT_NEAR(x.ancho(1), 1500 / 90.0, 1.0);   // stored with the cell padding
    // With no data rows there is no progress to report, yet the busy window is still opened and
    // closed once.
    EXPECT_TRUE(grabado.lineas.isEmpty());
    EXPECT_EQ(grabado.inicios, QStringList{"Exportando a Excel|0"});
    EXPECT_EQ(grabado.cierres, 1);
}

TEST_F(ExportaGrilla, NarrowColumnsTakeNoSheetColumnAndCellsGetTheirType)
{
    // The 45-wide column is dropped and the later ones move left: grid column 2, "Dos", lands in
    // sheet column B, and seven grid columns give six in the sheet.
    const LectorXlsx x = exporta(GrillaFija(
        {1200, 45, 1200, 1200, 1200, 1200, 1200},
        {{"Uno", "Oculta", "Dos", "Tres", "Cuatro", "Cinco", "Seis"},
         {" 12,5 ", "x", "-3,5", "05/03/2024", "5/3/2024", "abc", "0"}}));
    EXPECT_EQ(x.celda("B1").valor.toString(), "Dos");
    EXPECT_EQ(x.ultimaColumna(), 6);
    // " 12,5 " is trimmed and read with a decimal comma. "5/3/2024" stays text, while "05/03/2024"
    // with two-digit day and month becomes a date.
    struct Caso {
        const char* ref;
        CeldaXlsx::Tipo tipo;
        QVariant valor;
    } casos[] = {
        {"A2", CeldaXlsx::Numero, 12.5},   {"B2", CeldaXlsx::Numero, -3.5},
        {"D2", CeldaXlsx::Texto, "5/3/2024"}, {"E2", CeldaXlsx::Texto, "abc"},
        {"F2", CeldaXlsx::Numero, 0.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(x.celda(c.ref).tipo, c.tipo);
        EXPECT_EQ(x.celda(c.ref).valor, c.valor);
    }
    const CeldaXlsx fecha = x.celda("C2");
    // Excel keeps a date as a serial number, so the cell is numeric and its format makes it a
    // date. The day comes first: 5 March.
    EXPECT_EQ(fecha.tipo, CeldaXlsx::Numero);
    EXPECT_EQ(LectorXlsx::fecha(fecha.valor.toDouble()).date(), QDate(2024, 3, 5));
    EXPECT_EQ(fecha.formato, "dd/mm/yyyy");
    // One data row gives seven notices, as many as the grid has columns, although the text counts
    // rows.
    EXPECT_EQ(grabado.lineas.size(), 7);
    EXPECT_EQ(grabado.lineas.front(), "Exportando a Excel|Espere Por Favor|1 de 1");
}

TEST_F(ExportaGrilla, TitlesMoveTheHeaderDownAndDateColumnsKeepTheirFormat)
{
    // The title takes row 1, so the headings go to row 2 and the data to rows 3 and 4. The empty
    // second title takes no row. The 3 marks column C as the date column.
    const LectorXlsx x = exporta(
        GrillaFija({1200, 1200, 1200}, {{"A", "B", "Fecha"}, {"x", "y", "05/03/2024"}, {"z", "w", "06/03/2024"}}),
        QStringLiteral("Stock"), QString(), 3);
    const CeldaXlsx t = x.celda("B1");
    EXPECT_EQ(t.valor.toString(), "Stock");
    EXPECT_EQ(t.colorFuente, "FF0000");
    EXPECT_TRUE(t.negrita);
    EXPECT_EQ(x.celda("C1").valor.toString(), QDate::currentDate().toString(QStringLiteral("dd/MM")));
    EXPECT_EQ(x.celda("A2").valor.toString(), "A");
    EXPECT_EQ(x.celda("A2").relleno, "0000FF");
    EXPECT_EQ(x.celda("A4").valor.toString(), "z");
    // The column named as the date column gets this format, not the dd/mm/yyyy that a date
    // recognised by its text receives.
    EXPECT_EQ(x.celda("C3").formato, "d/m/yyyy;@");
    EXPECT_EQ(LectorXlsx::fecha(x.celda("C4").valor.toDouble()).date(), QDate(2024, 3, 6));
}

TEST(LetraColumnaExcel, KeepsItsFiftyTwoLettersAndTotalsGetAnyColumn)
{
    EXPECT_EQ(LetraColumnaExcel(0), "A");
    EXPECT_EQ(LetraColumnaExcel(25), "Z");
    EXPECT_EQ(LetraColumnaExcel(26), "AA");
    EXPECT_EQ(LetraColumnaExcel(51), "AZ");
    // Indexes start at 0 and end at 51 here; beyond that the result is empty instead of a wrong
    // letter.
    EXPECT_EQ(LetraColumnaExcel(52), "");
    EXPECT_EQ(LetraColumna(52), "BA");
    // There are 26 + 26 * 26 = 702 names of one or two letters, so index 701 is the last and 702
    // begins the three-letter ones.
    EXPECT_EQ(LetraColumna(701), "ZZ");
    EXPECT_EQ(LetraColumna(702), "AAA");
}

}  // namespace

namespace {

class ExportaConsulta : public ExportaGrilla {
protected:
    // Tests call this more than once and compare the results, so it has to give the same path each
    // time.
    QString destino() { return QDir(testsupport::scratchDir("excel")).filePath("consulta.xlsx"); }
};

TEST_F(ExportaConsulta, NoRowsGivesNoFileWindowNorPrompt)
{
    // An old file is planted first: the export must remove it even when the query returns nothing,
    // or the operator could take it for a fresh result.
    QFile viejo(destino());
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.close();
    QString sql = QStringLiteral("SELECT * FROM V_TARMENO WHERE ID = 99");
    ExportarExcelPorRS(sql, true, QString(), QString(), destino());
    EXPECT_FALSE(QFile::exists(destino()));
    EXPECT_TRUE(grabado.inicios.isEmpty());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(ExportaConsulta, FieldsTakeTheirTypesAndRowsAreShadedAndTotalled)
{
    QString sql = uitest::kConsulta;
    // The last argument lists the fields to total, separated by commas. "NoEsta" is not in the
    // query and must be ignored without a message.
    ExportarExcelPorRS(sql, false, QString(), QString(), destino(), nullptr, 0,
                       QStringLiteral("COSTO,DESDETRIGGER,PRECIO1,NoEsta"));
    EXPECT_TRUE(testsupport::op().prompts().empty());   // saved, not opened
    const LectorXlsx x(destino());
    ASSERT_TRUE(x.ok());
    // "ID" is left out of the header and of the data alike.
    const QStringList encabezado{"IDARTICULO", "COSTO", "DESDETRIGGER", "CoefEAN1", "DESCRIPCION",
                                 "FhAlta", "FHULTIMOCOSTO", "PRECIO1"};
    for (int c = 0; c < encabezado.size(); ++c)
        EXPECT_EQ(x.celda(1, c + 1).valor.toString(), encabezado[c]);
    EXPECT_EQ(x.celda(1, 9).tipo, CeldaXlsx::Ninguna);

    // COSTO and PRECIO1 have two decimals but DESDETRIGGER does not, though all three are
    // totalled, so the totals list does not set the format. The null cells of row 4 keep a format
    // without a value.
    struct Caso {
        const char* ref;
        CeldaXlsx::Tipo tipo;
        QVariant valor;
        const char* formato;
    } casos[] = {
        {"A2", CeldaXlsx::Texto, "0001", "@"},            // a code stays text, trimmed
        {"B2", CeldaXlsx::Numero, 1234.5, "#,##0.00"},   {"C2", CeldaXlsx::Numero, 3.0, "General"},
        {"D2", CeldaXlsx::Numero, 1.25, "General"},      {"E2", CeldaXlsx::Texto, "uno", "General"},
        {"H2", CeldaXlsx::Numero, 10.5, "#,##0.00"},
        {"B3", CeldaXlsx::Numero, 0.0, "#,##0.00"},      {"C3", CeldaXlsx::Numero, 0.0, "General"},
        {"D3", CeldaXlsx::Numero, 0.0, "General"},       {"E3", CeldaXlsx::Texto, "0", "General"},
        {"H3", CeldaXlsx::Numero, -2.0, "#,##0.00"},
        {"B4", CeldaXlsx::Vacia, QVariant(), "#,##0.00"}, {"D4", CeldaXlsx::Vacia, QVariant(), "General"},
        {"E4", CeldaXlsx::Vacia, QVariant(), "@"},
        {"D5", CeldaXlsx::Numero, -0.5, "General"},      {"E5", CeldaXlsx::Texto, "12", "@"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ref);
        const CeldaXlsx v = x.celda(c.ref);
        EXPECT_EQ(v.tipo, c.tipo);
        EXPECT_EQ(v.valor, c.valor);
        EXPECT_EQ(v.formato, c.formato);
    }
    // Dates: a date alone as a date, a date and time whole, the last cost date as its date.
    EXPECT_EQ(LectorXlsx::fecha(x.celda("F2").valor.toDouble()), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(x.celda("F2").formato, "dd/mm/yyyy");
    EXPECT_EQ(LectorXlsx::fecha(x.celda("F3").valor.toDouble()), QDateTime(QDate(2024, 3, 6), QTime(10, 20, 30)));
    // Same column as F2 but another format: it is chosen for each value, depending on whether
    // there is a time of day.
    EXPECT_EQ(x.celda("F3").formato, "dd/mm/yyyy hh:mm:ss");
    EXPECT_EQ(LectorXlsx::fecha(x.celda("G2").valor.toDouble()), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(x.celda("G2").formato, "dd/mm/yyyy");
    // Dates make every column fit its longest text.
    EXPECT_GT(x.ancho(7), double(QStringLiteral("FHULTIMOCOSTO").size()));

    // Sheet rows 3 and 5 (odd) are shaded, 2 and 4 are not.
    for (int col = 1; col <= 8; ++col) {
        EXPECT_EQ(x.celda(3, col).relleno, "C0C0C0") << col;
        EXPECT_EQ(x.celda(5, col).relleno, "C0C0C0") << col;
        EXPECT_EQ(x.celda(2, col).relleno, "") << col;
    }

    // Totals under the last row, in bold.
    EXPECT_EQ(x.ultimaFila(), 6);
    // The total is a live formula over the data rows: four records below the header fill rows 2 to
    // 5, and the sum goes in row 6.
    EXPECT_EQ(x.celda("B6").formula, "SUM(B2:B5)");
    EXPECT_TRUE(x.celda("B6").negrita);
    EXPECT_EQ(x.celda("C6").formula, "SUM(C2:C5)");
    EXPECT_EQ(x.celda("H6").formula, "SUM(H2:H5)");
    // CoefEAN1 is numeric but was not listed, so its cell in the totals row does not exist.
    EXPECT_EQ(x.celda("D6").tipo, CeldaXlsx::Ninguna);

    EXPECT_EQ(grabado.inicios, QStringList{"Exportando a Excel|1"});
    EXPECT_EQ(grabado.lineas.size(), 4);   // once per row
    EXPECT_EQ(grabado.lineas.front(), "Exportando a Excel|Espere Por Favor|1 de 4");
    EXPECT_EQ(grabado.lineas.back(), "Exportando a Excel|Espere Por Favor|4 de 4");
    EXPECT_EQ(grabado.cierres, 1);
}

TEST_F(ExportaConsulta, CancelKeepsTheRowsSkipsTheTotalsAndStillSaves)
{
    grabado.cancelarTras = 2;   // cancelled at the third row's notice: two rows written
    QString sql = QStringLiteral("SELECT IDARTICULO, COSTO FROM V_TARMENO ORDER BY ID");
    ExportarExcelPorRS(sql, true, QStringLiteral("Lista"), QStringLiteral("Marzo"), destino(), nullptr, 0,
                       QStringLiteral("COSTO"));
    const LectorXlsx x(destino());
    ASSERT_TRUE(x.ok());
    // With two columns the server date goes to B1 over the title.
    EXPECT_EQ(x.celda("B1").valor.toString(), QDate::currentDate().toString(QStringLiteral("dd/MM")));
    EXPECT_EQ(x.celda("A2").valor.toString(), "Marzo");
    EXPECT_EQ(x.celda("A3").valor.toString(), "IDARTICULO");
    EXPECT_EQ(x.celda("A5").valor.toString(), "0002");
    // Two title rows, the header and two records make five. A totals row would have made it six.
    EXPECT_EQ(x.ultimaFila(), 5);
    // Cancelling must not leave the busy window open.
    EXPECT_EQ(grabado.cierres, 1);
    EXPECT_EQ(abierto(), destino());   // preview: the saved file is opened
}

TEST_F(ExportaConsulta, WithoutANameTheWorkbookIsOpened)
{
    QString sql = QStringLiteral("SELECT IDARTICULO FROM V_TARMENO ORDER BY ID");
    // With no file name the workbook is opened even though the preview argument is false.
    ExportarExcelPorRS(sql, false, QString(), QString(), QString());
    ASSERT_FALSE(abierto().isEmpty());
    EXPECT_TRUE(abierto().endsWith(".xlsx"));
    EXPECT_EQ(LectorXlsx(abierto()).celda("A5").valor.toString(), "0004");
}

}  // namespace

namespace {

TEST_F(ExportaConsulta, AProgressPictureTakesTheProgressInPlaceOfTheBusyWindow)
{
    QWidget dibujo;
    QStringList avances;
    // The hook refers to local variables, which is fine because no export runs after they go out
    // of scope, and grabado's destructor clears the hook.
    aviso().dibujaProgreso = [&](QWidget* pic, double pct, int color, const QString& texto) {
        EXPECT_EQ(pic, &dibujo);
        EXPECT_EQ(color, 255);
        avances << QStringLiteral("%1|%2").arg(pct).arg(texto);
    };
    QString sql = QStringLiteral("SELECT IDARTICULO FROM V_TARMENO ORDER BY ID");
    ExportarExcelPorRS(sql, false, QStringLiteral("Lista"), QString(), destino(), &dibujo);
    EXPECT_TRUE(grabado.inicios.isEmpty());
    EXPECT_TRUE(grabado.lineas.isEmpty());
    // The percentage is the row number over the total: row 1 of 4 gives 25, and the last row
    // reaches 100.
    EXPECT_EQ(avances, (QStringList{"25|Lista Leidos: 1 DE 4 Avance: ", "50|Lista Leidos: 2 DE 4 Avance: ",
                                    "75|Lista Leidos: 3 DE 4 Avance: ", "100|Lista Leidos: 4 DE 4 Avance: "}));
    // Title in row 1, headings in row 2 and records in rows 3 to 6, so the fourth record is in A6.
    EXPECT_EQ(LectorXlsx(destino()).celda("A6").valor.toString(), "0004");
}

TEST_F(ExportaConsulta, AFailedSaveSaysSoAndLeavesNoFile)
{
    // The folders "no/existe" are not created, which is what makes the save fail.
    const QString malo = QDir(testsupport::scratchDir("excel")).filePath("no/existe/consulta.xlsx");
    QString sql = QStringLiteral("SELECT IDARTICULO FROM V_TARMENO");
    ExportarExcelPorRS(sql, true, QString(), QString(), malo);
    EXPECT_FALSE(QFile::exists(malo));
    // ASSERT, because the next line indexes the first message and must not run on an empty list.
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_TRUE(testsupport::op().messages()[0].startsWith("No se pudo guardar el libro de Excel"));
    // Preview was requested, but there is no saved file to open.
    EXPECT_TRUE(abierto().isEmpty());
}

}  // namespace
