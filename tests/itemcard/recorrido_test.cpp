// articulos-ficha started on a demo of its own and walked as a clerk who
// only looks: every demo item typed, every tab clicked and every box given
// Enter, nothing typed, then F2.  No row of the database changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../itemwindow/recorrido_util.h"
#include "../itemwindow/volcado_util.h"
#include "programa_util.h"

namespace {

using fichatest::abrePorCodigo;
using fichatest::foco;
using ventanatest::grabaSinAvisos;

class RecorridoFicha : public fichatest::ProgramaDemo {
protected:
    RecorridoFicha() : ProgramaDemo("RECORREFICHA") {}
};

TEST_F(RecorridoFicha, EnterThroughEveryBoxAndTabOfEveryDemoItemChangesNoRow)
{
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    const QStringList codigos = volcadotest::CodigosArticulos();
    ASSERT_GT(codigos.size(), 20);
    int enters = 0, mostrados = 0;
    for (const QString& codigo : codigos) {
        SCOPED_TRACE(codigo.toStdString());
        testsupport::op().clear();
        const QStringList antes = volcadotest::Volcado();
        abrePorCodigo(*w, codigo);
        if (!w->mModificacion) {
            // A size-and-colour variant is edited through its parent.
            EXPECT_EQ(codigo.count(u'|'), 3) << codigo.toStdString() << " not shown";
            continue;
        }
        recorridotest::Observador o;
        o.antesDeEnter = [&](QLineEdit*) { ++enters; };
        recorridotest::recorre(w, o);
        testsupport::op().clear();
        EXPECT_EQ(w->txtFields[0]->text().trimmed(), codigo);
        EXPECT_TRUE(w->mModificacion);
        ++mostrados;
        grabaSinAvisos(*w, codigo.toStdString());
        EXPECT_EQ(recorridotest::cambios(antes, volcadotest::Volcado(), recorridotest::ClaseVentaDesdeUtilidad), "")
            << codigo.toStdString();
    }
    // Every item shown was walked through its boxes, not only its code.
    EXPECT_GT(enters, 30 * mostrados);
}

// A parent's changed row goes to its variants as the parent holds it: a
// Null stays Null (the supply-cost flag of the demo's parent is Null).
TEST_F(RecorridoFicha, AChangedParentCopiesItsNullsToItsVariants)
{
    const QString variantes = QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO LIKE 'FICHA-REMERA|%' AND "
                                             "NOT TALLEDEFAULT IS NULL");
    const QString nulos = variantes + QStringLiteral(" AND CostoInsumoIndependiente IS NULL");
    frmTarmeno* w = arrancaActiva(QStringLiteral("@IdArticulo=FICHA-REMERA;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    ASSERT_TRUE(ventanatest::valor("SELECT CostoInsumoIndependiente FROM V_TARMENO WHERE IDARTICULO = "
                                   "'FICHA-REMERA'")
                    .isNull());
    const int n = ventanatest::valor(variantes).toInt();
    ASSERT_GT(n, 0);
    ASSERT_EQ(ventanatest::valor(nulos).toInt(), n);
    QLineEdit* presentacion = w->Txt(QStringLiteral("Presentacion"));
    ASSERT_TRUE(presentacion);
    presentacion->setFocus();
    presentacion->selectAll();
    QTest::keyClicks(presentacion, QStringLiteral("LISA"));
    QTest::keyClick(presentacion, Qt::Key_Return);
    testsupport::op().clear();
    grabaSinAvisos(*w, "F2");
    EXPECT_EQ(ventanatest::valor(variantes + QStringLiteral(" AND PRESENTACION = 'LISA'")).toInt(), n);
    EXPECT_EQ(ventanatest::valor(nulos).toInt(), n);
}

// The code box keeps the cursor through refused variant codes, each
// refused code selected so that the next one replaces it; an accepted code
// and Enter leave the cursor in a box, where typing goes on.
TEST_F(RecorridoFicha, TheCursorStaysInABoxAfterACode)
{
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    QLineEdit* codigo = w->txtFields[0];
    codigo->setFocus();
    for (const QString& variante : {QStringLiteral("FICHA-REMERA|H|2|4"), QStringLiteral("FICHA-REMERA|M|2|3")}) {
        testsupport::op().clear();
        QTest::keyClicks(codigo, variante);
        QTest::keyClick(codigo, Qt::Key_Return);
        EXPECT_FALSE(w->mModificacion);
        EXPECT_EQ(codigo->text(), variante);
        EXPECT_EQ(w->focusWidget(), codigo);
    }
    testsupport::op().clear();
    QTest::keyClicks(codigo, QStringLiteral("5"));
    QTest::keyClick(codigo, Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    auto* caja = qobject_cast<QLineEdit*>(w->focusWidget());
    ASSERT_TRUE(caja) << (w->focusWidget() ? w->focusWidget()->objectName().toStdString() : "no focus");
    EXPECT_TRUE(caja->isVisible() && caja->isEnabled());
}

// A new item's code and Enter leave the cursor in the description, as in
// the item window: what the clerk types goes there at once.  Passing by it
// untouched (to another tab and back) asks nothing (the save asks for it);
// Enter in the typed description moves on.
TEST_F(RecorridoFicha, ANewCodeLeavesTheCursorInTheDescription)
{
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    abrePorCodigo(*w, QStringLiteral("FICHA-NUEVO"));
    ASSERT_TRUE(w->mAlta);
    EXPECT_FALSE(w->txtFields[0]->isEnabled());
    ASSERT_EQ(w->focusWidget(), w->txtFields[1]);
    testsupport::op().clear();
    QTabBar* barra = w->SSTab2->tabBar();
    for (int pestana : {1, 0}) {
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(pestana).center());
        QApplication::processEvents();
    }
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    ASSERT_EQ(w->focusWidget(), w->txtFields[1]);
    QTest::keyClicks(foco(*w), QStringLiteral("ARTICULO DE FOCO"));
    QTest::keyClick(foco(*w), Qt::Key_Return);
    EXPECT_EQ(w->txtFields[1]->text(), QStringLiteral("ARTICULO DE FOCO"));
    EXPECT_NE(w->focusWidget(), w->txtFields[1]);
}

}  // namespace
