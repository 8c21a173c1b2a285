// articulos-ficha on a demo of its own, driven with keys and clicks:
// "Macar Todo" on the tab "Listas " shows the lists that hold the item as
// they are stored and F2 adds only the new ones, each starting from the
// item's cost; an item left for another one chosen in "&Planilla" while the
// clerk's typed work is on it asks first, No the default and keeping item
// and work.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "../itemwindow/teclado_util.h"
#include "../itemwindow/trabajotecleado_util.h"
#include "../itemwindow/volcado_util.h"
#include "controls/grid/vldbgrid.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "programa_util.h"

namespace {

using fichatest::abrePorCodigo;
using fichatest::foco;
using ventanatest::ListasDelCinco;
using ventanatest::listasDelCinco;
using ventanatest::marcadasConSusFilas;
using ventanatest::muestraPestana;
using ventanatest::preguntasAbandono;

class TrabajoTecleadoFicha : public fichatest::ProgramaDemo {
protected:
    TrabajoTecleadoFicha() : ProgramaDemo("TRABAJOFICHA") {}

    // A click on "&Planilla" and a double click on the row of item `codigo`.
    static void eligeEnPlanilla(frmTarmeno& w, const QString& codigo)
    {
        QTabBar* barra = w.SSTab1->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(5).center());
        QApplication::processEvents();
        ASSERT_FALSE(w.VlDbGrid1->isHidden());
        FlexGrid* g = w.VlDbGrid1->MsFlexGrid;
        int fila = -1;
        for (int r = 1; r < g->Rows() && fila < 0; ++r)
            if (g->TextMatrix(r, 1).trimmed() == codigo)
                fila = r;
        ASSERT_GT(fila, 0) << codigo.toStdString();
        g->scrollTo(g->model()->index(fila, 1));
        const QPoint centro = g->visualRect(g->model()->index(fila, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
        QApplication::processEvents();
    }
};

// Item 5 is in LISTA GENERAL and both SUCURSALES lists, not in MAYORISTA.
// "Macar Todo": every list ticked, the three that hold the item showing
// their stored rows untouched, MAYORISTA the item's cost and prices;
// nothing said.  F2 adds MAYORISTA's row at the item's cost and changes
// nothing else of the database.
TEST_F(TrabajoTecleadoFicha, MarkAllShowsTheStoredRowsAndF2AddsOnlyTheNewList)
{
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    abrePorCodigo(*w, QStringLiteral("5"));
    ASSERT_TRUE(w->mModificacion);
    fichatest::muestra(w->LvwVentas);
    QTreeWidget* l = w->LvwVentas;
    ASSERT_TRUE(l->isVisible());
    ASSERT_GE(l->topLevelItemCount(), 4);
    const ListasDelCinco listas = listasDelCinco(*l);
    QTreeWidgetItem* mayorista = listas.mayorista;
    ASSERT_TRUE(mayorista);
    ASSERT_EQ(mayorista->checkState(0), Qt::Unchecked);
    const QStringList antes = volcadotest::Volcado();

    testsupport::op().clear();
    QTest::mouseClick(w->cmdMarcarV, Qt::LeftButton);
    marcadasConSusFilas(*l, listas);

    testsupport::op().clear();
    QTest::keyClick(foco(*w), Qt::Key_F2);
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.text.toStdString();
    EXPECT_FALSE(w->mError);
    const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
    ASSERT_EQ(cambios.size(), 1) << cambios.join('\n').toStdString();
    EXPECT_TRUE(cambios[0].startsWith("+ V_MA_PRECIOS: ") && cambios[0].contains("NOMBRE=MAYORISTA"))
        << cambios[0].toStdString();
    const QString donde = QStringLiteral(" WHERE TIPOLISTA = 'V' AND LTRIM(IDLISTA) = '2' AND LTRIM(IDARTICULO) = '5'");
    EXPECT_DOUBLE_EQ(ventanatest::valor("SELECT COSTO FROM V_MA_PRECIOS" + donde).toDouble(),
                     ventanatest::valor("SELECT COSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '5'").toDouble());
}

// Typed into item 2: the custom field "Temporada" ZZTOP, or its
// description.  A click on "&Planilla" and a double click on item 3 ask
// first: No keeps item 2, what was typed and the database; Yes shows item
// 3, nothing written.  Item 2 left as shown: item 3 comes unasked.
TEST_F(TrabajoTecleadoFicha, ChoosingAnotherItemInPlanillaAsksBeforeTypedWorkGoes)
{
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    struct Caso {
        const char* nombre;
        std::function<void()> teclea;   // nullptr: nothing typed
        std::function<QString()> muestra;
    };
    const Caso casos[] = {
        {"custom field",
         [&] {
             FlexGrid* g = w->MSFlexGrid5;
             muestraPestana(*w, g);
             ASSERT_EQ(g->TextMatrix(1, 0), QStringLiteral("Temporada"));
             ventanatest::tecleaEnCelda(g, g->model()->index(1, 1), "ZZTOP", w);
             QTest::keyClick(foco(*w), Qt::Key_Return);
         },
         [&] { return w->MSFlexGrid5->TextMatrix(1, 1); }},
        {"description",
         [&] {
             QLineEdit* caja = w->Txt(QStringLiteral("descripcion"));
             muestraPestana(*w, caja);
             ventanatest::reemplaza(caja, QStringLiteral("EDITADO"));
         },
         [&] { return w->Txt(QStringLiteral("descripcion"))->text(); }},
        {"nothing", nullptr, [&] { return w->Txt(QStringLiteral("descripcion"))->text(); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        w->Inicializa();
        abrePorCodigo(*w, QStringLiteral("2"));
        ASSERT_TRUE(w->mModificacion);
        const QStringList antes = volcadotest::Volcado();
        if (k.teclea) {
            const QString mostrado = k.muestra();
            k.teclea();
            const QString tecleado = k.muestra();
            ASSERT_NE(tecleado, mostrado);
            testsupport::op().clear();
            testsupport::op().pushAnswer(Msg::No);
            eligeEnPlanilla(*w, QStringLiteral("3"));
            EXPECT_EQ(preguntasAbandono(), 1);
            EXPECT_TRUE(w->mModificacion);
            EXPECT_EQ(w->txtFields[0]->text().trimmed(), QStringLiteral("2"));
            EXPECT_EQ(k.muestra(), tecleado);
        }
        testsupport::op().clear();
        if (k.teclea)
            testsupport::op().pushAnswer(Msg::Yes);
        eligeEnPlanilla(*w, QStringLiteral("3"));
        EXPECT_EQ(preguntasAbandono(), k.teclea ? 1 : 0);
        EXPECT_TRUE(w->mModificacion);
        EXPECT_EQ(w->txtFields[0]->text().trimmed(), QStringLiteral("3"));
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
    }
}

}  // namespace
