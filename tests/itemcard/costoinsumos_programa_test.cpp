// articulos-ficha and articulos on one demo, driven with keys: a new
// quantity of a composite's supply, with the automatic cost ticked, stores
// the bill's total as the supplier-list price and the cost it gives
// together (as the item window does), and an item whose stored cost does
// not follow from its list price and discounts shows that cost in both
// programs and keeps it through an unchanged F2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../itemwindow/teclado_util.h"
#include "../itemwindow/volcado_util.h"
#include "itemwindow/frmtarmenosuper.h"
#include "platform/flexgrid.h"
#include "programa_util.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using fichatest::abrePorCodigo;
using fichatest::foco;
using ventanatest::grabaSinAvisos;
using ventanatest::valor;

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

double articulo(const char* codigo, const char* columna)
{
    return valor(QStringLiteral("SELECT %1 FROM V_TARMENO WHERE IDARTICULO = ").arg(columna)
                 + c25(QString::fromLatin1(codigo)))
        .toDouble();
}

std::string diferencias(const QStringList& antes)
{
    return volcadotest::Diferencias(antes, volcadotest::Volcado()).join('\n').toStdString();
}

class CostoInsumosPrograma : public fichatest::ProgramaDemo {
protected:
    CostoInsumosPrograma() : ProgramaDemo("COSTOINSUMOS") {}

    // The item window started on the same demo (the card closed), the item
    // typed: its cost box, then an unchanged F2 that changes no row.
    void ventanaSinCambios(const char* codigo, const QString& costo)
    {
        delete FichaArticulos::actual();
        FrmTarmenoSuper* v = ventanatest::arrancaPrograma(base_);
        ASSERT_TRUE(v);
        ventanatest::tecleaCodigo(*v, QString::fromLatin1(codigo));
        ASSERT_TRUE(v->mModificacion);
        EXPECT_EQ(v->Txt(QStringLiteral("Costo"))->text(), costo) << codigo;
        const QStringList antes = volcadotest::Volcado();
        grabaSinAvisos(*v, codigo);
        EXPECT_EQ(diferencias(antes), "") << codigo;
        delete v;
    }

    // The card started again, the item typed: its cost box, then an
    // unchanged F2 that changes no row.
    void fichaSinCambios(const char* codigo, const QString& costo)
    {
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca({});
        ASSERT_TRUE(w);
        abrePorCodigo(*w, QString::fromLatin1(codigo));
        ASSERT_TRUE(w->mModificacion);
        EXPECT_EQ(w->Txt(QStringLiteral("Costo"))->text(), costo) << codigo;
        const QStringList antes = volcadotest::Volcado();
        grabaSinAvisos(*w, codigo);
        EXPECT_EQ(diferencias(antes), "") << codigo;
    }
};

// Tab "Insumos", quantity 6 typed on row 2, Tab, F2: the item stores the
// bill's total as its list price (class 1) and as its cost; nothing but the
// item, its supply line and its sale rows moves.  Opened again in either
// program it shows that cost, and an unchanged F2 writes nothing.
TEST_F(CostoInsumosPrograma, ASupplyQuantityStoresTheListPriceAndTheCostTogether)
{
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    // Another composite first: what it leaves in the card counts for nothing.
    abrePorCodigo(*w, QStringLiteral("COMBO-FAMILIAR"));
    testsupport::op().pushAnswer(Msg::Yes);   // "¿Realmente desea abandonar...?"
    QTest::keyClick(foco(*w), Qt::Key_Escape);
    testsupport::op().clear();
    abrePorCodigo(*w, QStringLiteral("COMBO-ASADO"));
    ASSERT_TRUE(w->mModificacion);
    ASSERT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkCosto"))->isChecked());
    QTabBar* barra = w->SSTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(4).center());
    QApplication::processEvents();
    auto* g = w->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid2"));
    auto* caja = w->findChild<QLineEdit*>(QStringLiteral("TxtEdit2"));
    ASSERT_TRUE(g && caja && g->isVisible());
    ASSERT_GT(g->Rows(), 2);
    const QStringList antes = volcadotest::Volcado();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, 3)).center());
    QApplication::processEvents();
    testsupport::op().clear();
    ventanatest::teclea(foco(*w), QStringLiteral("6"));
    ASSERT_FALSE(caja->isHidden());
    QTest::keyClick(caja, Qt::Key_Tab);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    // The bill's total as the tab shows it.
    const QString total = w->findChild<QLabel*>(QStringLiteral("lblCosto"))->text();
    ASSERT_GT(Utilidades::TextoACur(total).toDouble(), 0.0) << total.toStdString();
    // F2; the composites that follow the item are shown (FrmConfirmar).
    QTest::keyClick(foco(*w), Qt::Key_F2);
    for (const auto& p : testsupport::op().prompts())
        if (p.text != QLatin1String("FrmConfirmar"))
            ADD_FAILURE() << p.text.toStdString();
    testsupport::op().clear();

    EXPECT_NEAR(articulo("COMBO-ASADO", "PRECIO1"), Utilidades::TextoACur(total).toDouble(), 0.005);
    EXPECT_NEAR(articulo("COMBO-ASADO", "COSTO"), Utilidades::TextoACur(total).toDouble(), 0.005);
    for (const QString& l : volcadotest::Diferencias(antes, volcadotest::Volcado())) {
        EXPECT_TRUE(l.contains(QStringLiteral("COMBO-"))) << l.toStdString();
        // Of the bill only the line typed on: the others keep their empty price class.
        if (l.contains(QStringLiteral("V_MA_INSUMOS")))
            EXPECT_TRUE(l.contains(QStringLiteral("CANTIDAD=6,")) || l.contains(QStringLiteral("CANTIDAD=2,")))
                << l.toStdString();
    }

    const QString costo = total;
    fichaSinCambios("COMBO-ASADO", costo);
    ventanaSinCambios("COMBO-ASADO", costo);
}

// The cell clicked, `texto` typed over it (the first key opens its box),
// then Enter.
void enCelda(frmTarmeno& w, const char* grilla, const char* editor, int fila, int col, const QString& texto)
{
    auto* g = w.findChild<FlexGrid*>(QString::fromLatin1(grilla));
    auto* caja = w.findChild<QLineEdit*>(QString::fromLatin1(editor));
    ASSERT_TRUE(g && caja && g->isVisible()) << grilla;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, col)).center());
    QApplication::processEvents();
    ventanatest::teclea(g, texto.left(1));
    ASSERT_FALSE(caja->isHidden()) << grilla << " " << fila << "," << col;
    ventanatest::teclea(caja, texto.mid(1));
    QTest::keyClick(caja, Qt::Key_Return);
    QApplication::processEvents();
}

// F2; the prompts other than the composites' confirmation and the offer
// of a new item to every sale list (answered No) fail the test.
void graba(frmTarmeno& w)
{
    testsupport::op().clear();
    QTest::keyClick(foco(w), Qt::Key_F2);
    for (const auto& p : testsupport::op().prompts())
        if (p.text != QLatin1String("FrmConfirmar")
            && p.text != QStringLiteral("¿Desea agregar el artículo a todas las listas de precios de ventas?"))
            ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    testsupport::op().clear();
}

// A new composite in the card, the automatic cost ticked, two supplies and
// a task of 10 minutes, F2: the item's cost is the bill's total, the task
// included, as the tab shows it.  Opened again, the task's minutes made 20
// and Enter, F2: the cost follows the task as it follows a supply.
TEST_F(CostoInsumosPrograma, ATasksMinutesReachTheCostAsASuppliesQuantityDoes)
{
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    abrePorCodigo(*w, QStringLiteral("COMBO-TAREA"));
    ASSERT_TRUE(w->mAlta);
    QTest::keyClicks(foco(*w), QStringLiteral("COMBO CON TAREA"));
    QTest::keyClick(foco(*w), Qt::Key_Return);
    fichatest::teclea(*w, "IdUnidad", QStringLiteral("1"));
    fichatest::teclea(*w, "Utilidad", QStringLiteral("40"));
    QTabBar* barra = w->SSTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(4).center());
    QApplication::processEvents();
    auto* automatico = w->findChild<QCheckBox*>(QStringLiteral("chkCosto"));
    ASSERT_TRUE(automatico && automatico->isVisible());
    QTest::mouseClick(automatico, Qt::LeftButton, {}, QPoint(8, automatico->height() / 2));
    ASSERT_TRUE(automatico->isChecked());
    testsupport::op().clear();
    enCelda(*w, "MSFlexGrid2", "TxtEdit2", 1, 0, QStringLiteral("1"));
    enCelda(*w, "MSFlexGrid2", "TxtEdit2", 1, 3, QStringLiteral("2"));
    enCelda(*w, "MSFlexGrid2", "TxtEdit2", 2, 0, QStringLiteral("2"));
    enCelda(*w, "MSFlexGrid2", "TxtEdit2", 2, 3, QStringLiteral("3"));
    const double insumos = Utilidades::TextoACur(w->findChild<QLabel*>(QStringLiteral("lblCosto"))->text()).toDouble();
    ASSERT_GT(insumos, 0.0);
    enCelda(*w, "MSFlexGrid4", "txtEdit3", 1, 0, QStringLiteral("1"));
    enCelda(*w, "MSFlexGrid4", "txtEdit3", 1, 2, QStringLiteral("10"));
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    // ARMADO at 1200 an hour: 10 minutes are 200,04 (a sixth of an hour
    // to four places)
    const QString total = w->findChild<QLabel*>(QStringLiteral("lblCosto"))->text();
    EXPECT_NEAR(Utilidades::TextoACur(total).toDouble(), insumos + 200.04, 0.005) << total.toStdString();
    graba(*w);
    EXPECT_NEAR(articulo("COMBO-TAREA", "COSTOINSUMOS"), insumos + 200.04, 0.005);
    EXPECT_NEAR(articulo("COMBO-TAREA", "COSTO"), insumos + 200.04, 0.005);
    EXPECT_NEAR(articulo("COMBO-TAREA", "PRECIO1"), insumos + 200.04, 0.005);

    abrePorCodigo(*w, QStringLiteral("COMBO-TAREA"));
    ASSERT_TRUE(w->mModificacion);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(4).center());
    QApplication::processEvents();
    ASSERT_TRUE(automatico->isChecked());
    enCelda(*w, "MSFlexGrid4", "txtEdit3", 1, 2, QStringLiteral("20"));
    graba(*w);
    EXPECT_NEAR(articulo("COMBO-TAREA", "COSTOINSUMOS"), insumos + 399.96, 0.005);
    EXPECT_NEAR(articulo("COMBO-TAREA", "COSTO"), insumos + 399.96, 0.005);
    EXPECT_EQ(valor("SELECT MINUTOS FROM V_MA_INSUMOSTAREAS WHERE IDARTICULO = " + c25("COMBO-TAREA")).toInt(), 20);
}

// A stored cost apart from what the list price and the discounts give (the
// card wrote the bill's total into the cost alone before; another program
// of the suite may write any cost): both programs show it, and an
// unchanged F2 keeps it.
TEST_F(CostoInsumosPrograma, AStoredCostApartFromTheListPriceIsShownAndKept)
{
    ASSERT_TRUE(arranca({}));
    const struct Caso {
        const char* codigo;
        const char* sql;
        const char* costo;
    } casos[] = {
        {"COMBO-ASADO", "UPDATE V_TARMENO SET PRECIO1 = 0, COSTO = 2134.03 WHERE IDARTICULO = 'COMBO-ASADO'",
         "2134,03"},
        {"COSTO-EJEMPLO", "UPDATE V_TARMENO SET COSTO = 77.5 WHERE IDARTICULO = 'COSTO-EJEMPLO'", "77,50"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        ModGlobal::gDB().gCnn().Execute(QString::fromLatin1(k.sql));
        fichaSinCambios(k.codigo, QString::fromLatin1(k.costo));
        ventanaSinCambios(k.codigo, QString::fromLatin1(k.costo));
    }
}

}  // namespace
