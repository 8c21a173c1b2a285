// The sheet as the operator loads it: the program started on a database of
// each engine, the filters typed and "&Ejecutar" clicked; then one row read
// again after its item changed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/grid/sentenciagrilla.h"
#include "controls/grid/vldbgrid.h"
#include "planilla_util.h"

namespace {

using namespace planillatest;

class CargaPlanilla : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(GetParam(), "cargapl");
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(base_.nombre.isEmpty());
        w_ = arranca(lineaComando(base_));
        ASSERT_TRUE(w_);
    }
    void TearDown() override
    {
        termina(w_);
        ModGlobal::liberarConexiones();
    }
    void ejecutar() { QTest::mouseClick(w_->CmdCargar, Qt::LeftButton); }
    QStringList titulos() const
    {
        QStringList t;
        for (int c = 0; c < w_->mGrilla->Cols(); ++c)
            t << w_->mGrilla->TextMatrix(0, c);
        return t;
    }
    QStringList codigos() const { return columna(*w_->mGrilla, w_->ColId("IdArticulo")); }

    dbtest::BaseNueva base_;
    QPointer<Frm_PlanillaEdt> w_;
};

TEST_P(CargaPlanilla, BlankFiltersListTheActiveItemsInCodeOrder)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    ejecutar();
    FlexGrid& g = *w_->mGrilla;
    EXPECT_EQ(codigos(), (QStringList{"12", "100", "300", "1200"}));
    const QStringList t = titulos();
    ASSERT_EQ(g.Cols(), 71) << t.join("|").toStdString();
    // the classes under their names, a blank name as "Clase n"; the key last
    EXPECT_EQ(t.mid(1, 4), (QStringList{"IdArticulo", "Descripcion", "CuentaProveedor", "Razon Social Proveedor"}));
    EXPECT_EQ(t.mid(25, 8), (QStringList{"Lista", "Flete", "Clase 3", "Minorista", "Oferta", "Sugerido",
                                         "Competencia", "Especial"}));
    EXPECT_EQ(t.last().toUpper(), "ID");
    EXPECT_EQ(w_->ColId("id"), 70);
    // the joined descriptions and the supplier's name
    const int fila = 1;
    EXPECT_EQ(g.TextMatrix(fila, w_->ColId("Razon Social Proveedor")), "PROVEEDOR UNO SA");
    EXPECT_EQ(g.TextMatrix(fila, w_->ColId("Familia")).trimmed(), "FAMILIA AB");
    EXPECT_EQ(g.TextMatrix(fila, w_->ColId("ID")),
              valor("SELECT ID FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12"))).toString());
    // discounts and surcharges above zero with two decimals
    EXPECT_EQ(g.TextMatrix(1, w_->ColId("DTO7")), "5,00");
    EXPECT_EQ(g.TextMatrix(2, w_->ColId("Rec1")), "12,50");
    EXPECT_EQ(Vb::Val(g.TextMatrix(2, w_->ColId("DTO7"))), -2);

    // "Incluir Bajas" ticked: the suspended items instead.
    QTest::mouseClick(w_->chkActivos, Qt::LeftButton, {}, QPoint(5, w_->chkActivos->height() / 2));
    ejecutar();
    EXPECT_EQ(codigos(), QStringList{"200"});
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// One family typed in "from" and "to": its items, each page read as its
// codes first (the family's index gives them in another order than the
// code's); other filters read the page straight.
TEST_P(CargaPlanilla, OneFamilyIsPagedByItsCodesFirst)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    const auto pagina = [this] {
        SentenciaGrilla s = w_->VlDbGrid1->sentencia();
        s.OlvidarPaginas();
        return s.SentenciaPagina(1, EstiloPagina::OffsetFetch, QStringLiteral("IdArticulo"));
    };
    QTest::keyClicks(w_->Txt(QLatin1String("FamiliaDesde")), "AB");
    QTest::keyClicks(w_->Txt(QLatin1String("FamiliaHasta")), " AB");
    ejecutar();
    EXPECT_EQ(codigos(), QStringList{"12"});
    EXPECT_TRUE(pagina().contains(QStringLiteral("IdArticulo IN (SELECT IdArticulo FROM (SELECT ID, IDARTICULO")))
        << pagina().toStdString();
    w_->Txt(QLatin1String("FamiliaHasta"))->clear();
    ejecutar();
    EXPECT_EQ(codigos(), (QStringList{"12", "100", "1200"}));
    EXPECT_FALSE(pagina().contains(QStringLiteral(" IN (SELECT "))) << pagina().toStdString();
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_P(CargaPlanilla, StockColumnsGiveOneRowPerDepot)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    QTest::mouseClick(w_->chkMuestraStock, Qt::LeftButton, {}, QPoint(5, w_->chkMuestraStock->height() / 2));
    ASSERT_EQ(w_->chkMuestraStock->checkState(), Qt::Checked);
    ejecutar();
    ASSERT_EQ(w_->mGrilla->Cols(), 73);
    EXPECT_EQ(codigos(), (QStringList{"12", "12", "100", "300", "1200"}));
    const int dep = w_->ColId("Deposito");
    ASSERT_GT(dep, 0);
    EXPECT_EQ(columna(*w_->mGrilla, dep), (QStringList{"1", "2", "1", "", ""}));
    EXPECT_EQ(titulos().last().toUpper(), "ID");

    // The depot typed in its box: that depot's rows and the items without any.
    w_->txtFields[6]->setFocus();
    QTest::keyClicks(w_->txtFields[6], "2");
    ejecutar();
    EXPECT_EQ(codigos(), (QStringList{"12", "300", "1200"}));
    EXPECT_EQ(columna(*w_->mGrilla, w_->ColId("Stock")), (QStringList{"3", "0", "0"}));
}

// The stock sheet in pages of one and of two rows, typed into the grid's
// page size box: item 12's two depots straddle a page edge, and PageDown
// then PageUp show every row once, in code and depot order.
TEST_P(CargaPlanilla, StockPagesKeepEachDepotRowAcrossPageEdges)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    QTest::mouseClick(w_->chkMuestraStock, Qt::LeftButton, {}, QPoint(5, w_->chkMuestraStock->height() / 2));
    ejecutar();
    auto* registros = w_->VlDbGrid1->findChild<QComboBox*>("CboRegistros");
    ASSERT_TRUE(registros);
    const int dep = w_->ColId("Deposito");
    ASSERT_GT(dep, 0);
    const auto pagina = [&] {
        QStringList f;
        const QStringList c = codigos();
        const QStringList d = columna(*w_->mGrilla, dep);
        for (int i = 0; i < c.size(); ++i)
            f << c[i] + '/' + d[i];
        return f.join(',');
    };
    const QStringList filas{"12/1", "12/2", "100/1", "300/", "1200/"};
    for (int tam : {1, 2}) {
        SCOPED_TRACE(tam);
        registros->lineEdit()->selectAll();
        QTest::keyClicks(registros->lineEdit(), QString::number(tam));
        QTest::keyClick(registros->lineEdit(), Qt::Key_Return);
        const int paginas = int(filas.size() + tam - 1) / tam;
        QStringList esperadas;
        for (int p = 0; p < paginas; ++p)
            esperadas << filas.mid(p * tam, tam).join(',');
        QStringList adelante{pagina()};
        for (int p = 1; p < paginas; ++p) {
            QTest::keyClick(w_->mGrilla, Qt::Key_PageDown);
            adelante << pagina();
        }
        EXPECT_EQ(adelante, esperadas);
        QStringList atras{pagina()};
        for (int p = 1; p < paginas; ++p) {
            QTest::keyClick(w_->mGrilla, Qt::Key_PageUp);
            atras.prepend(pagina());
        }
        EXPECT_EQ(atras, esperadas);
    }
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_P(CargaPlanilla, ReleerFilaShowsTheStoredItemAndKeepsAddedColumns)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    ejecutar();
    FlexGrid& g = *w_->mGrilla;
    ASSERT_EQ(g.Rows(), 5);
    const int id = g.TextMatrix(1, w_->ColId("ID")).toInt();
    const int desc = w_->ColId("Descripcion");
    const int util = w_->ColId("Utilidad");
    // a column added after the load, before the key, as the list columns are
    g.setCols(g.Cols() + 1);
    g.setTextMatrix(0, g.Cols() - 1, "   1 LISTA GENERAL*");
    g.setTextMatrix(1, g.Cols() - 1, "123,45");
    g.setTextMatrix(1, util, "33");
    const QStringList antes = [&] {
        QStringList f;
        for (int c = 0; c < g.Cols(); ++c)
            f << g.TextMatrix(1, c);
        return f;
    }();

    ejecuta("UPDATE V_TARMENO SET DESCRIPCION = 'TORNILLO NUEVO', UTILIDAD = 50, PRECIO1 = 10.5 WHERE ID = "
            + QString::number(id));
    w_->ReleerFila(1.2, id);
    EXPECT_EQ(g.TextMatrix(1, desc), "TORNILLO NUEVO");
    // (an amount in the load's form, with the configured decimals)
    EXPECT_EQ(g.TextMatrix(1, w_->ColId("Lista")), "10,50");
    EXPECT_EQ(g.TextMatrix(1, util), "33");
    EXPECT_EQ(g.TextMatrix(1, g.Cols() - 1), "123,45");
    EXPECT_EQ(g.TextMatrix(2, desc), "ARANDELA PARA TORNILLO");

    // An item gone: the row stays as it is.
    const QStringList ahora = [&] {
        QStringList f;
        for (int c = 0; c < g.Cols(); ++c)
            f << g.TextMatrix(1, c);
        return f;
    }();
    w_->ReleerFila(1, 999999);
    for (int c = 0; c < g.Cols(); ++c)
        EXPECT_EQ(g.TextMatrix(1, c), ahora[c]) << c;
    EXPECT_NE(antes, ahora);
}

// The draft sheet: its own view and columns, the usual place after the
// accounts and once only (twice, the page cut on the server fails).
TEST_P(CargaPlanilla, DraftModeLoadsTheDraftColumns)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    termina(w_);
    w_ = arranca(lineaComando(base_, "ADMIN", "admin", "BORRADOR"));
    ASSERT_TRUE(w_);
    ASSERT_TRUE(w_->mBorrador);
    ejecutar();
    EXPECT_EQ(codigos(), (QStringList{"12", "100", "300", "1200"}));
    const QStringList t = titulos();
    ASSERT_EQ(w_->mGrilla->Cols(), 70) << t.join("|").toStdString();
    EXPECT_EQ(w_->ColId("Procedencia"), -1);
    EXPECT_EQ(w_->ColId("Ubicacion_Habitual"), w_->ColId("CuentaContableC") + 1);
    EXPECT_EQ(t.count("Ubicacion_Habitual"), 1);
    EXPECT_EQ(t.last().toUpper(), "ID");
    EXPECT_TRUE(testsupport::op().messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Motores, CargaPlanilla, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
