// The item card's supplies and tasks grids as an operator uses them after
// articulos-ficha's start-up: the titles of the tab "&Insumos", the
// floating editor opened by a key and closed by Enter or Esc, the row keys,
// the copy of another item's supplies and the percentage total.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../itemwindow/ventana_util.h"
#include "itemcard_util.h"
#include "itemcard/fichaarticulos.h"
#include "itemcard/frmtarmeno.h"
#include "lookup/lib_frmcons3.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;

class RejillasFicha : public FichaArrancada {
protected:
    RejillasFicha() : FichaArrancada(QStringLiteral("REJILLASFICHA")) {}

    // A code no item has, Enter, and a click on the tab "&Insumos".
    void nuevoEnInsumos()
    {
        w->txtFields[0]->setFocus();
        QTest::keyClicks(w->txtFields[0], QStringLiteral("NUEVO-112"));
        QTest::keyClick(w->txtFields[0], Qt::Key_Return);
        QTabBar* barra = w->SSTab1->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(4).center());
        ASSERT_EQ(w->SSTab1->currentIndex(), 4);
        ASSERT_TRUE(w->MSFlexGrid2->isEnabled());
    }
    static QStringList titulos(const FlexGrid* g)
    {
        QStringList t;
        for (int c = 0; c < g->Cols(); ++c)
            t << g->TextMatrix(0, c);
        return t;
    }
};

TEST_F(RejillasFicha, EditorOpensClosesAndMovesByTheCardsRules)
{
    nuevoEnInsumos();
    FlexGrid* s = w->MSFlexGrid2;
    EXPECT_EQ(titulos(s), (QStringList{"Codigo", "Descripción", "UD", "Cant.", "Costo", "ClasePr"}));
    EXPECT_EQ(titulos(w->MSFlexGrid4), (QStringList{"Código", "Descripción", "Minutos", "Segundos", "Costo"}));

    // A letter on the code cell opens the editor with that letter alone;
    // Esc drops it and the cell keeps its value.
    s->setFocus();
    s->setRow(1);
    s->setCol(0);
    QTest::keyClick(s, 'x');
    ASSERT_FALSE(w->TxtEdit2->isHidden());
    EXPECT_EQ(w->TxtEdit2->text(), "x");
    EXPECT_EQ(Controles::DataField(w->TxtEdit2), "INSUMO_IdArticulo");
    EXPECT_EQ(Controles::Tag(w->TxtEdit2), "v_tarmeno");
    QTest::keyClick(w->TxtEdit2, Qt::Key_Escape);
    EXPECT_TRUE(w->TxtEdit2->isHidden());
    EXPECT_EQ(s->TextMatrix(1, 0), "");

    // A supply's code and Enter: its description and unit come, and the
    // quantity is next.
    const QString insumo = valor(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO ORDER BY IDARTICULO LIMIT 1"))
                               .toString()
                               .trimmed();
    QTest::keyClick(s, insumo.at(0).toLatin1());
    QTest::keyClicks(w->TxtEdit2, insumo.mid(1));
    QTest::keyClick(w->TxtEdit2, Qt::Key_Return);
    EXPECT_TRUE(testsupport::op().messages().empty()) << testsupport::op().messages().front().toStdString();
    EXPECT_EQ(s->TextMatrix(1, 0), insumo);
    EXPECT_FALSE(s->TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(s->Row(), 1);
    EXPECT_EQ(s->Col(), 3);

    // Space opens the editor with the cell's text; the description of a
    // row with a code is passed over to the unit.
    s->setTextMatrix(1, 3, QStringLiteral("2"));
    QTest::keyClick(s, Qt::Key_Space);
    EXPECT_EQ(w->TxtEdit2->text(), "2");
    QTest::keyClick(w->TxtEdit2, Qt::Key_Escape);
    s->setCol(1);
    QTest::keyClick(s, 'a');
    EXPECT_TRUE(w->TxtEdit2->isHidden());
    EXPECT_EQ(s->Col(), 2);

    // Delete on the only data row keeps it.
    QTest::keyClick(s, Qt::Key_Delete);
    EXPECT_EQ(s->Rows(), 2);
    EXPECT_EQ(s->TextMatrix(1, 0), insumo);

    // The tasks' cost never opens.
    FlexGrid* t = w->MSFlexGrid4;
    t->setRow(1);
    t->setCol(4);
    QTest::keyClick(t, '5');
    EXPECT_TRUE(w->txtEdit3->isHidden());
}

TEST_F(RejillasFicha, CopyOfAnotherItemsSuppliesAndThePercentageTotal)
{
    nuevoEnInsumos();
    FlexGrid* s = w->MSFlexGrid2;
    FlexGrid* t = w->MSFlexGrid4;
    t->setTextMatrix(1, 0, QStringLiteral("1"));
    t->setTextMatrix(1, 4, QStringLiteral("300"));

    respondeLista({QStringLiteral("COMBO-ASADO")});
    QTest::mouseClick(w->CmdCopiarInsumos, Qt::LeftButton);
    EXPECT_EQ(testsupport::op().pending(), 0);
    EXPECT_TRUE(testsupport::op().messages().empty()) << testsupport::op().messages().front().toStdString();
    // Its four lines, each priced at the supply's cost times its quantity.
    ASSERT_EQ(s->Rows(), 5);
    for (int f = 1; f <= 4; ++f) {
        const QString codigo = s->TextMatrix(f, 0);
        const double costo =
            valor(QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = '%1'").arg(codigo)).toDouble();
        EXPECT_FALSE(codigo.isEmpty());
        EXPECT_FALSE(s->TextMatrix(f, 1).isEmpty()) << f;
        EXPECT_EQ(s->TextMatrix(f, 3), QString::number(f));
        EXPECT_NEAR(Utilidades::TextoACur(s->TextMatrix(f, 4)).toDouble(), costo * f, 0.01) << f;
    }
    // The tasks are not touched.
    EXPECT_EQ(t->TextMatrix(1, 0), "1");
    EXPECT_EQ(t->TextMatrix(1, 4), "300");

    // Ticking "Por Porcentaje" over lines of 60 and 40 shows their total,
    // and the supplies alone are laid out again with "Porc.".
    s->setRows(3);
    s->setTextMatrix(1, 3, QStringLiteral("60"));
    s->setTextMatrix(2, 3, QStringLiteral("40"));
    QTest::mouseClick(w->ChkInsumosPorPorcentaje, Qt::LeftButton, {}, QPoint(4, w->ChkInsumosPorPorcentaje->height() / 2));
    ASSERT_TRUE(w->ChkInsumosPorPorcentaje->isChecked());
    EXPECT_FALSE(w->lblAcumPorcentaje->isHidden());
    EXPECT_EQ(w->lblAcumPorcentaje->text(), "100 %");
    EXPECT_EQ(s->TextMatrix(0, 3), "Porc.");
    EXPECT_EQ(s->Rows(), 2);
    EXPECT_EQ(t->TextMatrix(1, 0), "1");
}

}  // namespace
