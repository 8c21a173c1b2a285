#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStatusBar>
#include <QSqlDriver>
#include <sqlite3.h>

#include "controls/grid/frmcampos.h"
#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/modutilvelbar.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lectorxlsx.h"
#include "pgserver.h"
#include "plantilla.h"
#include "platform/flexgrid.h"
#include "testsupport.h"
#include "ui/estadoformulario.h"
#include "ui/barraestado.h"
#include "ui/modexportarexcel.h"

namespace {

// The rows of the page on show, column `col`.
std::vector<QString> columna(VlDbGrid& g, int col)
{
    std::vector<QString> out;
    for (int r = 1; r < g.MsFlexGrid->Rows(); ++r)
        out.push_back(g.MsFlexGrid->TextMatrix(r, col));
    return out;
}

// Field names come back in the engine's case (PostgreSQL folds them).
void eligeCampo(VlDbGrid& g, const QString& campo)
{
    g.comboCampo()->setCurrentIndex(g.comboCampo()->findText(campo, Qt::MatchFixedString));
}

std::string mayus(const QString& s) { return s.toUpper().toStdString(); }

int columnaDe(VlDbGrid& g, const QString& titulo)
{
    for (int c = 0; c < g.MsFlexGrid->Cols(); ++c)
        if (g.MsFlexGrid->TextMatrix(0, c).compare(titulo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

class VlDbGridBase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        ModGlobal::liberarConexiones();
        testsupport::op().clear();
        DB_Dll& db = ModGlobal::gDB();
        db.SinMensajes = true;
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        const testsupport::BaseCopiada b = testsupport::basePlantilla(GetParam(), "vldbgrid", &error);
        ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
        db.gServidor = b.servidor;
        db.gDBName = b.nombre;
        db.gUsuario = db.gDBName;
        db.gUserPassWord = db.gDBName;
        db.gConnString.clear();
        db.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
        db.SinMensajes = false;
        AdoConnection& cn = db.gCnn();
        cn.Execute("CREATE TABLE TMP_VLG_DIG (N int)");
        cn.Execute("INSERT INTO TMP_VLG_DIG (N) VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)");
        cn.Execute("CREATE TABLE TMP_VLG_PRUEBA (ID int PRIMARY KEY, Codigo varchar(20), Rubro char(4), Alta datetime, "
                   "Importe money)");
        cn.Execute("INSERT INTO TMP_VLG_PRUEBA (ID, Codigo, Rubro, Alta, Importe) SELECT a.N * 1000 + b.N * 100 + c.N * "
                   "10 + d.N + 1, 'C' + CAST(a.N * 1000 + b.N * 100 + c.N * 10 + d.N + 1 AS varchar(10)), 'R' + "
                   "CAST(d.N AS varchar(1)), '2024-03-05T10:30:00', d.N FROM TMP_VLG_DIG a, TMP_VLG_DIG b, TMP_VLG_DIG c, TMP_VLG_DIG d");
        cn.Execute("INSERT INTO TMP_VLG_PRUEBA (ID, Codigo, Rubro, Alta, Importe) VALUES (10001, 'D''Angelo', 'R1', "
                   "'2024-04-01T00:00:00', 7)");
        ModUtilVelBar::setLineaComandos([] { return QStringLiteral("@Usuario=ADMIN;@Password=secreta;@Base=DEMO"); });
    }
    void TearDown() override
    {
        ModUtilVelBar::setLineaComandos(nullptr);
        testsupport::op().clear();
        ModGlobal::liberarConexiones();
    }

    void carga(VlDbGrid& g, const QString& sql, int pageSize = 5000)
    {
        g.setSql(sql);
        g.setPrimaryKey("ID");
        g.setPageSize(pageSize);
        g.LoadVlDBGrid();
    }
};

TEST_P(VlDbGridBase, PagesOrdinalsAndNavigation)
{
    VlDbGrid g;
    g.resize(900, 500);
    int cargadas = 0;
    int ultimaCargada = 0;
    QObject::connect(&g, &VlDbGrid::PaginaCargada, [&](int& p) {
        ++cargadas;
        ultimaCargada = p;
    });
    carga(g, "SELECT ID, Codigo, Rubro, Alta, Importe FROM TMP_VLG_PRUEBA");
    EXPECT_TRUE(g.isEnabled());
    EXPECT_EQ(g.TotalRegistros(), 10001);
    EXPECT_EQ(g.UltimaPagina(), 3);
    EXPECT_EQ(g.comboPaginas()->count(), 3);
    EXPECT_EQ(g.etiquetaPaginas()->text(), " Página 1 de 3");
    EXPECT_EQ(cargadas, 1);
    ASSERT_EQ(g.MsFlexGrid->Rows(), 5001);
    EXPECT_EQ(mayus(g.MsFlexGrid->TextMatrix(0, 1)), "ID");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 0), "1");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 1), "1");
    // the statement's records beside "Página 1 de 3", not the page's
    EXPECT_EQ(g.etiquetaTotal()->text(), "Total Reg: 10001");
    // a date column is text in the grid's style
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, columnaDe(g, "Alta")), "05/03/2024");

    // the first page buttons do nothing on page 1
    g.Primero();
    g.Anterior();
    EXPECT_EQ(cargadas, 1);
    g.Siguiente();
    EXPECT_EQ(g.PaginaActual(), 2);
    EXPECT_EQ(ultimaCargada, 2);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 0), "5001");   // ordinals go on across pages
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 1), "5001");
    g.Ultimo();
    EXPECT_EQ(g.etiquetaPaginas()->text(), " Página 3 de 3");
    EXPECT_EQ(columna(g, 1), (std::vector<QString>{"10001"}));
    const int antes = cargadas;
    g.Siguiente();
    g.Ultimo();
    EXPECT_EQ(cargadas, antes);
    // a page beyond the last changes nothing; a chosen page loads
    g.CargarPagina(9);
    EXPECT_EQ(g.PaginaActual(), 3);
    g.CargarPagina(1);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 1), "1");

    // pressing Down twice on the last row goes to the next page
    g.setPageSize(10);
    g.Refrescar();
    EXPECT_EQ(g.UltimaPagina(), 1001);
    g.MsFlexGrid->setRow(g.MsFlexGrid->Rows() - 1);
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(g.MsFlexGrid, &abajo);
    EXPECT_EQ(g.PaginaActual(), 1);
    g.MsFlexGrid->setRow(g.MsFlexGrid->Rows() - 1);
    QCoreApplication::sendEvent(g.MsFlexGrid, &abajo);
    EXPECT_EQ(g.PaginaActual(), 2);
    // a host that swallows Page Down keeps the page
    QObject::connect(&g, &VlDbGrid::MSFlexGridKeyDown, [](int& k, int&) {
        if (k == 34)
            k = 0;
    });
    QKeyEvent avPag(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(g.MsFlexGrid, &avPag);
    EXPECT_EQ(g.PaginaActual(), 2);
}

TEST_P(VlDbGridBase, ServerSearchNarrowsAndRefreshClears)
{
    VlDbGrid g;
    carga(g, "SELECT ID, Codigo, Rubro, Alta, Importe FROM TMP_VLG_PRUEBA", 100);
    eligeCampo(g, "Codigo");
    g.cajaBusqueda()->setText("C1");
    g.Buscar();
    EXPECT_EQ(g.TotalRegistros(), 1112);   // C1, C10..C19, C100..C199, C1000..C1999
    EXPECT_EQ(g.etiquetaTotal()->text(), "Total Reg: 1112");   // not the page's 100
    g.cajaBusqueda()->setText("99");
    g.Buscar();
    EXPECT_EQ(g.TotalRegistros(), 20);     // C199, C1099 .. C1999, C1990 .. C1998
    EXPECT_TRUE(g.FiltroBusqueda().contains(" and "));
    EXPECT_EQ(g.cajaBusqueda()->text(), "Ingrese el texto a buscar...");
    g.Refrescar();
    EXPECT_EQ(g.TotalRegistros(), 10001);
    EXPECT_EQ(g.etiquetaTotal()->text(), "Total Reg: 10001");
    EXPECT_TRUE(g.FiltroBusqueda().isEmpty());

    // a quote and a wildcard are text
    g.cajaBusqueda()->setText("D'Angelo");
    g.Buscar();
    EXPECT_EQ(g.TotalRegistros(), 1);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, columnaDe(g, "Codigo")), "D'Angelo");
    g.Refrescar();
    g.cajaBusqueda()->setText("%");
    g.Buscar();
    // nothing found: headings and one empty row, and the search is dropped
    EXPECT_EQ(g.TotalRegistros(), 0);
    EXPECT_EQ(g.MsFlexGrid->Rows(), 2);
    EXPECT_TRUE(g.FiltroBusqueda().isEmpty());

    // a date column: a day matches whatever its time; no date is a message
    g.Refrescar();
    eligeCampo(g, "Alta");
    g.cajaBusqueda()->setText("01/04/2024");
    g.Buscar();
    EXPECT_EQ(g.TotalRegistros(), 1);
    g.Refrescar();
    testsupport::op().clear();
    g.cajaBusqueda()->setText("ayer");
    g.Buscar();
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "Debe Ingresar un Formato de Fecha Válido.");
    EXPECT_EQ(testsupport::op().prompts().back().title, "Aviso al Usuario");
    EXPECT_EQ(g.TotalRegistros(), 10001);

    // in the page only: highlights, no reload
    g.setFind(1);
    eligeCampo(g, "Todos");
    g.cajaBusqueda()->setText("c1");
    g.Buscar();
    EXPECT_EQ(g.TotalRegistros(), 10001);
    const int cod = columnaDe(g, "Codigo");
    EXPECT_EQ(g.MsFlexGrid->modelo().estilo(1, cod).backColor, 0xE8E8C0);
    EXPECT_NE(g.MsFlexGrid->modelo().estilo(2, cod).backColor, 0xE8E8C0);
}

TEST_P(VlDbGridBase, SortTotalsAndPageSize)
{
    VlDbGrid g;
    g.pCamposTotalizar = "Importe";
    g.pColorIntercalado = true;
    carga(g, "SELECT ID, Codigo, Importe FROM TMP_VLG_PRUEBA WHERE ID <= 25", 10);
    EXPECT_EQ(g.UltimaPagina(), 3);
    // the statement's 25 records: not the page's ten, nor its totals row
    EXPECT_EQ(g.etiquetaTotal()->text(), "Total Reg: 25");
    const int imp = columnaDe(g, "Importe");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(11, imp).trimmed(), "45,00");   // 1..9 and 0
    EXPECT_EQ(g.MsFlexGrid->modelo().estilo(2, 1).backColor != -1, true);
    EXPECT_EQ(g.MsFlexGrid->modelo().estilo(1, 1).backColor, -1);

    // descending by ID, then natural again
    g.MsFlexGrid->setCol(columnaDe(g, "ID"));
    g.Ordenar(2);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, columnaDe(g, "ID")), "25");
    EXPECT_TRUE(g.barraEstado()->currentMessage().startsWith(" Orden:  Order by [ID] Desc", Qt::CaseInsensitive));
    g.Siguiente();
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, columnaDe(g, "ID")), "15");
    g.Ordenar(0);
    EXPECT_EQ(g.barraEstado()->currentMessage(), " Orden: ");

    // page size out of bounds
    testsupport::op().clear();
    g.AplicaTamanoPagina("0");
    EXPECT_EQ(g.PageSize(), "1");
    EXPECT_EQ(g.UltimaPagina(), 25);
    g.AplicaTamanoPagina("3000");
    EXPECT_EQ(g.PageSize(), "2000");
    EXPECT_EQ(g.UltimaPagina(), 1);
    ASSERT_EQ(testsupport::op().messages().size(), 2u);
    EXPECT_EQ(testsupport::op().messages()[1],
              "El tamaño de la página en registros no puede superar los 2000 por página.");
}

// A load shows its first page before it counts the rows (on a large table
// the count takes longer than the page), then the pager tells them all; a
// load whose rows fit on its first page is not counted at all.
TEST_P(VlDbGridBase, ALoadShowsItsFirstPageBeforeCountingTheRows)
{
    VlDbGrid g;
    g.resize(900, 500);
    long totalAlMostrar = -1;
    QObject::connect(&g.MsFlexGrid->modelo(), &QAbstractItemModel::modelReset, [&] {
        if (totalAlMostrar < 0 && g.MsFlexGrid->Rows() == 2001)
            totalAlMostrar = g.TotalRegistros();
    });
    carga(g, "SELECT ID, Codigo FROM TMP_VLG_PRUEBA", 2000);
    EXPECT_EQ(totalAlMostrar, 0);   // the rows were on screen before the count
    EXPECT_EQ(g.TotalRegistros(), 10001);
    EXPECT_EQ(g.UltimaPagina(), 6);
    EXPECT_EQ(g.comboPaginas()->count(), 6);
    EXPECT_EQ(g.etiquetaPaginas()->text(), " Página 1 de 6");
    g.Siguiente();
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 1), "2001");
    g.Ultimo();
    EXPECT_EQ(columna(g, 1), (std::vector<QString>{"10001"}));

    // 25 rows on a page of 2000: what was read is the total (the count's
    // own statement, which would tell every row of the table, is not sent)
    VlDbGrid p;
    p.setSqlFilas("SELECT ID FROM TMP_VLG_PRUEBA");
    carga(p, "SELECT ID, Codigo FROM TMP_VLG_PRUEBA WHERE ID <= 25", 2000);
    EXPECT_EQ(p.TotalRegistros(), 25);
    EXPECT_EQ(p.etiquetaPaginas()->text(), " Página 1 de 1");
    EXPECT_EQ(p.MsFlexGrid->Rows(), 26);
}

// On the embedded engine the count walks its rows through the connection's
// cache, not the mapped file (the rows' statement here counts only while
// nothing is mapped); the mapping is back after it.
TEST_P(VlDbGridBase, TheCountReadsWithoutTheMappedFile)
{
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "the server engines map nothing of the program's";
    const QVariant h = ModGlobal::gDB().gCnn().db().driver()->handle();
    sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
    const auto mapa = [](sqlite3_context* ctx, int, sqlite3_value**) {
        sqlite3_int64 v = -1;
        sqlite3_file_control(static_cast<sqlite3*>(sqlite3_user_data(ctx)), "main", SQLITE_FCNTL_MMAP_SIZE, &v);
        sqlite3_result_int64(ctx, v);
    };
    ASSERT_EQ(sqlite3_create_function(db, "VL_MAPA_PRUEBA", 0, SQLITE_UTF8, db, mapa, nullptr, nullptr), SQLITE_OK);
    VlDbGrid g;
    g.setSqlFilas("SELECT ID FROM TMP_VLG_PRUEBA WHERE VL_MAPA_PRUEBA() = 0");
    carga(g, "SELECT ID, Codigo FROM TMP_VLG_PRUEBA", 2000);
    EXPECT_EQ(g.TotalRegistros(), 10001);
    sqlite3_int64 despues = -1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_MMAP_SIZE, &despues);
    EXPECT_GT(despues, 0);
}

TEST_P(VlDbGridBase, EmptyResultAndJoin)
{
    VlDbGrid g;
    carga(g, "SELECT ID, Codigo FROM TMP_VLG_PRUEBA WHERE Codigo = 'nada'");
    EXPECT_EQ(g.etiquetaPaginas()->text(), " Página 1 de 1");
    EXPECT_EQ(g.comboPaginas()->count(), 1);
    ASSERT_EQ(g.MsFlexGrid->Rows(), 2);
    EXPECT_EQ(mayus(g.MsFlexGrid->TextMatrix(0, 2)), "CODIGO");
    EXPECT_TRUE(g.MsFlexGrid->TextMatrix(1, 2).isEmpty());
    // the empty row is no record, totals or not
    EXPECT_EQ(g.etiquetaTotal()->text(), "Total Reg: 0");
    VlDbGrid t;
    t.pCamposTotalizar = "ID";
    carga(t, "SELECT ID, Codigo FROM TMP_VLG_PRUEBA WHERE Codigo = 'nada'");
    EXPECT_EQ(t.etiquetaTotal()->text(), "Total Reg: 0");

    // a join is paged too, and hides the chooser and the sort
    VlDbGrid j;
    j.setColumnas(true);
    carga(j, "SELECT P.ID, P.Codigo, D.N FROM TMP_VLG_PRUEBA P inner JOIN TMP_VLG_DIG D ON D.N = P.Importe", 4000);
    EXPECT_FALSE(j.ColumnasValor());
    EXPECT_TRUE(j.OcultarOrdenar());
    EXPECT_EQ(j.UltimaPagina(), 3);
    EXPECT_EQ(j.MsFlexGrid->Rows(), 4001);
    j.Ultimo();
    EXPECT_EQ(j.MsFlexGrid->Rows(), 2002);
}

TEST_P(VlDbGridBase, ColumnChoiceIsSavedPerGrid)
{
    DB_Dll& db = ModGlobal::gDB();
    auto elige = [](QStringList marcar) {
        return [marcar](SeleccionColumnas& s) {
            s.Cargar();
            for (auto& e : s.lista)
                e.marcada = marcar.contains(e.titulo, Qt::CaseInsensitive);
            s.Aplicar();
            return true;
        };
    };
    {
        VlDbGrid g;
        g.setColumnas(true);
        g.pOnlyObjectName = "PlanArt";
        carga(g, "SELECT ID, Codigo, Rubro, Alta FROM TMP_VLG_PRUEBA", 100);
        g.setSelectorColumnas(elige({"Alta", "Codigo"}));
        g.cmdColumnas_Click();
        EXPECT_EQ(g.MsFlexGrid->Cols(), 4);   // ordinals, Codigo, Alta, ID
        EXPECT_EQ(mayus(g.MsFlexGrid->TextMatrix(0, 1)), "CODIGO");
        EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 2), "05/03/2024");
        // another grid of the same program keeps its own choice
        VlDbGrid h;
        h.setColumnas(true);
        carga(h, "SELECT ID, Codigo, Rubro, Alta FROM TMP_VLG_PRUEBA", 100);
        h.setSelectorColumnas(elige({"Rubro"}));
        h.cmdColumnas_Click();
        EXPECT_EQ(h.MsFlexGrid->Cols(), 3);
    }
    AdoRecordset rs;
    db.AbrirRecordset("SELECT FORMULARIO, TIPOOBJETO, NOMBRE, VALOR FROM TA_CONFIG_FORM WHERE TIPOOBJETO = "
                      "'@VlDbGrid' ORDER BY NOMBRE",
                      rs);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.value(0).toString().trimmed(), "V_TARMENO2@Usuario=ADMIN;@Base=DEMO");
    EXPECT_FALSE(rs.value(0).toString().contains("secreta"));
    EXPECT_EQ(rs.value(2).toString().trimmed(), "@VLDBGRID");
    EXPECT_EQ(mayus(rs.value(3).toString()), "[RUBRO]|ID");
    rs.MoveNext();
    EXPECT_EQ(rs.value(2).toString().trimmed(), "PlanArt");
    EXPECT_EQ(mayus(rs.value(3).toString()), "[CODIGO]|CONVERT(NVARCHAR|[ALTA]|103)AS[ALTA]|ID");
    db.CierraRecordset(rs);

    // a new grid reads its choice back at load
    VlDbGrid n;
    n.setColumnas(true);
    n.pOnlyObjectName = "PlanArt";
    carga(n, "SELECT ID, Codigo, Rubro, Alta FROM TMP_VLG_PRUEBA", 100);
    EXPECT_EQ(mayus(n.CamposSel()), "[CODIGO],CONVERT(NVARCHAR,[ALTA],103)AS[ALTA],ID");
    EXPECT_EQ(n.MsFlexGrid->Cols(), 4);
    EXPECT_EQ(n.MsFlexGrid->TextMatrix(1, 2), "05/03/2024");

    // a saved column the statement lost: the page shows every column
    VlDbGrid p;
    p.setColumnas(true);
    p.pOnlyObjectName = "PlanArt";
    carga(p, "SELECT ID, Codigo FROM TMP_VLG_PRUEBA", 100);
    EXPECT_EQ(p.MsFlexGrid->Rows(), 101);
    EXPECT_EQ(columnaDe(p, "Codigo"), 2);
}

TEST_P(VlDbGridBase, ExportReadsBackAndPictures)
{
    VlDbGrid g;
    g.resize(1000, 420);
    g.pColorIntercalado = true;
    g.pCamposTotalizar = "Importe";
    carga(g, "SELECT ID, Codigo, Rubro, Alta, Importe FROM TMP_VLG_PRUEBA WHERE ID <= 40", 15);
    g.Siguiente();
    g.show();
    QCoreApplication::processEvents();
    const QString sufijo = GetParam() == Engine::SQLite ? "sqlite" : "pg";
    EXPECT_TRUE(g.grab().save(testsupport::capturaPath("vldbgrid_pagina_" + sufijo + ".png")));

    // the export of the current statement opens a workbook
    testsupport::op().clear();
    g.ExportarExcel();
    QString ruta;
    for (const auto& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::OpenExternal)
            ruta = p.text;
    ASSERT_FALSE(ruta.isEmpty());
    LectorXlsx x(ruta);
    ASSERT_TRUE(x.ok());
    // the key column stays out of the header and of the rows
    EXPECT_EQ(mayus(x.celda("A1").valor.toString()), "CODIGO");
    EXPECT_EQ(mayus(x.celda("B1").valor.toString()), "RUBRO");
    EXPECT_EQ(x.celda("A2").valor.toString(), "C1");
    EXPECT_EQ(x.ultimaFila(), 41);

    if (GetParam() == Engine::SQLite) {
        SeleccionColumnas s;
        s.gCampos = "[Codigo]|[Rubro]|[Alta]|ID|";
        s.gCamposSel = "[Alta], [Codigo], ID";
        s.gOrdinalSel = "1|2|";
        FrmCampos f(s);
        f.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.lista()->count(), 3);
        EXPECT_TRUE(f.grab().save(testsupport::capturaPath("frmcampos.png")));
        f.Aplicar();
        EXPECT_EQ(s.gCamposSel, "[Alta], [Codigo], [ID]");
    }
}

TEST_P(VlDbGridBase, OwnExportRulesAndDisplay)
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    cn.Execute("CREATE TABLE TMP_VLG_EXP (ID int PRIMARY KEY, Codigo char(8), Nombre varchar(60), Cantidad int, "
               "Precio money, Peso float, FhUltimoCosto datetime, Alta datetime)");
    cn.Execute("INSERT INTO TMP_VLG_EXP VALUES (1, '   00123', 'Tornillo de cabeza hexagonal de acero inoxidable', 5, "
               "10.5, 2.5, '2024-03-05T10:30:00', '2024-03-05T10:30:00')");
    cn.Execute("INSERT INTO TMP_VLG_EXP VALUES (2, 'ABC', 'Tuerca', 0, 0, NULL, '2024-01-02T00:00:00', "
               "'2024-01-02T00:00:00')");
    cn.Execute("INSERT INTO TMP_VLG_EXP VALUES (3, 'X', 'Arandela', 7, 4.5, 1, '2024-01-03T00:00:00', "
               "'2024-01-03T00:00:00')");
    const QString sql = "SELECT Codigo, ID, Nombre, Cantidad, Precio, Peso, FhUltimoCosto, Alta FROM TMP_VLG_EXP";

    // headings as the statement spells them on every engine; codes shown
    // without their padding, stored with it
    VlDbGrid g;
    g.resize(1000, 420);
    g.setAnchoColFijo(true);
    carga(g, sql, 2);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(0, 1), "Codigo");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(0, 7), "FhUltimoCosto");
    EXPECT_GE(g.comboCampo()->findText("FhUltimoCosto", Qt::MatchExactly), 1);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 1), "   00123");
    EXPECT_EQ(g.MsFlexGrid->modelo().data(g.MsFlexGrid->modelo().index(1, 1), Qt::DisplayRole).toString(), "00123");
    // fixed widths: the first page is fitted, the next keeps what is set
    const int nombre = columnaDe(g, "Nombre");
    EXPECT_GT(g.MsFlexGrid->ColWidth(nombre), g.MsFlexGrid->ColWidth(columnaDe(g, "Cantidad")) * 2);
    g.MsFlexGrid->setColWidth(nombre, 1500);
    g.Siguiente();
    EXPECT_EQ(g.MsFlexGrid->ColWidth(nombre), 1500);

    // one title, a name: header on row 2, data from row 3, "ID" out of both
    // one file per engine: both cases may run at once
    const QString archivo = testsupport::capturaPath(
        GetParam() == Engine::PostgreSQL ? "vldbgrid_exportacion_pg.xlsx" : "vldbgrid_exportacion.xlsx");
    QString st = sql;
    testsupport::op().clear();
    g.ExportarExcelPorRsOSCX(st, false, "Listado", QString(), archivo, "precio,Cantidad");
    for (const auto& p : testsupport::op().prompts())
        EXPECT_NE(p.kind, OperatorPrompt::OpenExternal);
    EXPECT_FALSE(g.cuadroMensajes()->isVisibleTo(&g));
    {
        LectorXlsx x(archivo);
        ASSERT_TRUE(x.ok());
        EXPECT_EQ(x.celda("B1").valor.toString(), "Listado");
        const QStringList cab{"Codigo", "Nombre", "Cantidad", "Precio", "Peso", "FhUltimoCosto", "Alta"};
        for (int c = 0; c < cab.size(); ++c)
            EXPECT_EQ(x.celda(2, c + 1).valor.toString(), cab[c]);
        EXPECT_EQ(x.celda("A2").relleno, "0000FF");
        EXPECT_TRUE(x.celda("A2").negrita);
        EXPECT_EQ(x.celda("A2").colorFuente, "FFFFFF");
        EXPECT_EQ(x.celda("I2").tipo, CeldaXlsx::Ninguna);
        // row 3 is odd: shaded, every cell by its rule
        EXPECT_EQ(x.celda("A3").valor.toString(), "00123");
        EXPECT_EQ(x.celda("A3").formato, "@");
        EXPECT_EQ(x.celda("A3").relleno, "C0C0C0");
        EXPECT_EQ(x.celda("B3").valor.toString(), "Tornillo de cabeza hexagonal de acero inoxidable");
        EXPECT_EQ(x.celda("C3").tipo, CeldaXlsx::Numero);
        EXPECT_EQ(x.celda("C3").formato, "General");
        EXPECT_EQ(x.celda("D3").formato, "#,##0.00");
        EXPECT_DOUBLE_EQ(x.celda("D3").valor.toDouble(), 10.5);
        EXPECT_EQ(x.celda("E3").tipo, CeldaXlsx::Texto);
        EXPECT_EQ(x.celda("E3").formato, "@");
        EXPECT_EQ(x.celda("F3").formato, "dd/mm/yyyy");
        EXPECT_EQ(LectorXlsx::fecha(x.celda("F3").valor.toDouble()), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        EXPECT_EQ(x.celda("G3").formato, "dd/mm/yyyy hh:mm:ss");
        EXPECT_EQ(LectorXlsx::fecha(x.celda("G3").valor.toDouble()), QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
        // row 4 is even: no fill; a 0 is a plain number
        EXPECT_TRUE(x.celda("A4").relleno.isEmpty());
        EXPECT_EQ(x.celda("A4").valor.toString(), "ABC");
        EXPECT_EQ(x.celda("C4").tipo, CeldaXlsx::Numero);
        EXPECT_EQ(x.celda("E4").relleno, QString());
        EXPECT_EQ(x.celda("A5").relleno, "C0C0C0");
        // sums from the first data row, any case of the name
        EXPECT_EQ(x.celda("C6").formula, "SUM(C3:C5)");
        EXPECT_EQ(x.celda("D6").formula, "SUM(D3:D5)");
        EXPECT_TRUE(x.celda("D6").negrita);
        EXPECT_EQ(x.ultimaFila(), 6);
    }

    // a cancel request: rows so far, no sums, the progress stays in sight;
    // the next export runs to its end
    g.botonCancelar()->click();
    st = sql;
    g.ExportarExcelPorRsOSCX(st, false, QString(), QString(), archivo, "Precio");
    EXPECT_TRUE(g.cuadroMensajes()->isVisibleTo(&g));
    EXPECT_FALSE(g.botonCancelar()->isVisibleTo(&g));
    {
        LectorXlsx x(archivo);
        ASSERT_TRUE(x.ok());
        EXPECT_EQ(x.celda("A1").valor.toString(), "Codigo");
        EXPECT_EQ(x.ultimaFila(), 1);
    }
    st = sql;
    g.ExportarExcelPorRsOSCX(st, false, QString(), QString(), archivo, "Precio");
    {
        LectorXlsx x(archivo);
        EXPECT_EQ(x.celda("D5").formula, "SUM(D2:D4)");
    }

    // preview: the named file goes and the workbook opens from a temporary one
    testsupport::op().clear();
    st = sql;
    g.ExportarExcelPorRsOSCX(st, true, QString(), QString(), archivo);
    EXPECT_FALSE(QFile::exists(archivo));
    QString ruta;
    for (const auto& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::OpenExternal)
            ruta = p.text;
    ASSERT_FALSE(ruta.isEmpty());
    EXPECT_EQ(LectorXlsx(ruta).ultimaFila(), 4);
    QFile::remove(ruta);

    // no rows: no workbook at all
    testsupport::op().clear();
    st = "SELECT Codigo FROM TMP_VLG_EXP WHERE ID = 0";
    g.ExportarExcelPorRsOSCX(st, true, QString(), QString(), QString());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Motores, VlDbGridBase, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace

namespace {

// A grid holding a small page without a database.
void llena(VlDbGrid& g)
{
    std::vector<QStringList> filas{{"", "Codigo", "Oculta", "Precio"}, {"1", "A", "x", "10"}, {"2", "B", "y", "20"}};
    g.MsFlexGrid->modelo().reemplazar(std::move(filas), 4);
    g.MsFlexGrid->setColWidth(1, 900);
    g.MsFlexGrid->setColWidth(2, 0);
    g.MsFlexGrid->setColWidth(3, 900);
}

}  // namespace

TEST(VlDbGrid, PropertyBagDefaultsAndOmissions)
{
    VlDbGrid g;
    // a new grid
    EXPECT_EQ(g.PrimaryKey(), "ID");
    EXPECT_EQ(g.PageSizeValor(), 4000);
    EXPECT_EQ(g.Find(), 2);
    EXPECT_FALSE(g.AnchoColFijo());
    EXPECT_FALSE(g.isEnabled());
    const QVariantMap b = g.WriteProperties();
    for (const char* omitida : {"Find", "Order", "AlignCommandBar", "AlignFilterBar"})
        EXPECT_FALSE(b.contains(omitida)) << omitida;
    EXPECT_EQ(b.value("PageSize").toInt(), 4000);
    EXPECT_EQ(b.value("FormatDate").toInt(), 103);

    // a bag without entries: the stored defaults (5 rows, fixed widths)
    VlDbGrid h;
    h.ReadProperties({});
    EXPECT_EQ(h.PageSizeValor(), 5);
    EXPECT_TRUE(h.AnchoColFijo());
    // the hosts' bag round trip
    VlDbGrid k;
    k.ReadProperties(b);
    EXPECT_EQ(k.WriteProperties(), b);
    k.setFind(1);
    k.setSql("SELECT * FROM T");
    EXPECT_EQ(k.sql(), "SELECT * FROM T ");
    EXPECT_EQ(k.WriteProperties().value("Find").toInt(), 1);

    // the form state reads the grid as a data grid
    QWidget ventana;
    ventana.setObjectName("FrmPrueba");
    auto* grilla = new VlDbGrid(&ventana);
    grilla->setObjectName("VlDbGrid1");
    grilla->setPageSize(50);
    grilla->FijaCamposSel("[Codigo], ID");
    llena(*grilla);
    const auto filas = ModGlobal::FilasFormulario(&ventana, QString(), QString(), false);
    QStringList vistas;
    for (const auto& f : filas)
        if (f.Nombre == "VlDbGrid1")
            vistas << f.Propiedad + "=" + f.Valor;
    EXPECT_TRUE(vistas.contains("PageSize=50")) << vistas.join(";").toStdString();
    EXPECT_TRUE(vistas.contains("CamposSel=[Codigo], ID")) << vistas.join(";").toStdString();
    // and the export reads its cells
    const GrillaExportable& ex = *grilla;
    EXPECT_EQ(ex.TextArray(3), "Precio");
    EXPECT_EQ(ex.ColWidth(2), 0);
}

TEST(VlDbGrid, EventsPaintingAndHiddenColumns)
{
    VlDbGrid g;
    g.setEnabled(true);   // as a load leaves it
    g.show();
    llena(g);
    g.MsFlexGrid->setRow(1);
    g.MsFlexGrid->setCol(1);

    // without painting, moving changes no colour
    g.MsFlexGrid->setCurrentIndex(g.MsFlexGrid->modelo().index(2, 1));
    EXPECT_EQ(g.MsFlexGrid->modelo().estilo(2, 1).backColor, -1);

    // with painting: the cell left goes white, the one entered cyan and bold
    g.pPintaFilaSel = true;
    int entradas = 0;
    QObject::connect(&g, &VlDbGrid::MsFlexGridEnterCell, [&] { ++entradas; });
    g.MsFlexGrid->setCurrentIndex(g.MsFlexGrid->modelo().index(1, 1));
    g.MsFlexGrid->setCurrentIndex(g.MsFlexGrid->modelo().index(1, 3));
    EXPECT_EQ(g.MsFlexGrid->modelo().estilo(1, 1).backColor, 0xFFFFFF);
    EXPECT_FALSE(g.MsFlexGrid->modelo().estilo(1, 1).bold);
    EXPECT_EQ(g.MsFlexGrid->modelo().estilo(1, 3).backColor, 0xFFFF00);
    EXPECT_TRUE(g.MsFlexGrid->modelo().estilo(1, 3).bold);
    EXPECT_GE(entradas, 2);

    // Right from a column before a hidden one skips it
    g.pPintaFilaSel = false;
    g.MsFlexGrid->setCol(2);
    QKeyEvent derecha(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(g.MsFlexGrid, &derecha);
    EXPECT_EQ(g.ColumnaActual(), 3);
    EXPECT_EQ(g.ValorColumna("precio"), "10");

    // key codes go to the host by reference; a refused character stays out
    QObject::connect(&g, &VlDbGrid::txtEditKeyPress, [](int& k) {
        if (k == 'x')
            k = 0;
    });
    g.txtEdit->show();
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QCoreApplication::sendEvent(g.txtEdit, &x);
    QKeyEvent y(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
    QCoreApplication::sendEvent(g.txtEdit, &y);
    EXPECT_EQ(g.txtEdit->text(), "y");
    // a key without a code of its own types; the host's character goes in
    QObject::connect(&g, &VlDbGrid::txtEditKeyPress, [](int& k) {
        if (k == '.')
            k = ',';
    });
    QKeyEvent punto(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, ".");
    QCoreApplication::sendEvent(g.txtEdit, &punto);
    QKeyEvent guion(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
    QCoreApplication::sendEvent(g.txtEdit, &guion);
    EXPECT_EQ(g.txtEdit->text(), "y,-");
    // the edit box takes its focus colours
    int focos = 0;
    QObject::connect(&g, &VlDbGrid::txtEditGotFocus, [&] { ++focos; });
    QFocusEvent foco(QEvent::FocusIn);
    QCoreApplication::sendEvent(g.txtEdit, &foco);
    EXPECT_EQ(focos, 1);
    EXPECT_TRUE(g.txtEdit->styleSheet().contains("rgb(0,255,255)"));
}
