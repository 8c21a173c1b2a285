#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "platform/flexgrid.h"

TEST(FlexGrid, TextsStylesAndRowsMoveTogether)
{
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    g.setTextMatrix(0, 1, "Codigo");
    g.setTextMatrix(2, 2, "x");
    g.setTextMatrix(5, 5, "fuera");   // outside the grid: ignored
    EXPECT_EQ(g.TextMatrix(5, 5), "");
    g.setRow(2);
    g.setCol(2);
    g.setCellBackColor(0xFF0000);     // blue in the high byte
    g.setCellFontBold(true);
    EXPECT_EQ(FlexGrid::colorDe(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(g.modelo().data(g.modelo().index(2, 2), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));

    g.AddItem("a\tb\tc", 1);          // styles of the rows below follow them
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 2), "c");
    EXPECT_EQ(g.TextMatrix(3, 2), "x");
    g.setRow(3);
    g.setCol(2);
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_EQ(g.CellBackColor(), 0xFF0000);
    g.RemoveItem(1);
    g.setRow(2);
    g.setCol(2);
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_EQ(g.TextMatrix(2, 2), "x");

    g.Clear();                        // texts go, styles stay
    EXPECT_EQ(g.TextMatrix(0, 1), "");
    EXPECT_TRUE(g.CellFontBold());
    g.setRows(2);                     // a shrunk grid forgets the styles it lost
    g.setRows(3);
    g.setRow(2);
    g.setCol(2);
    EXPECT_FALSE(g.CellFontBold());
}

TEST(FlexGrid, SizesInTwipsAndSelection)
{
    FlexGrid g;
    g.setRows(10);
    g.setCols(4);
    g.setColWidth(1, 1500);
    EXPECT_EQ(g.ColWidth(1), 1500);
    g.setColWidth(2, 0);              // width 0 hides the column
    EXPECT_EQ(g.ColWidth(2), 0);
    g.setRowHeight(3, 300);
    EXPECT_EQ(g.RowHeight(3), 300);
    g.setRow(2);
    g.setCol(1);
    g.setRowSel(4);
    g.setColSel(3);
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 9);
    g.setRow(5);                      // a new current row collapses the selection
    EXPECT_EQ(g.RowSel(), 5);
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 1);
}

// Where a grid acts on several rows, Shift with a click or an arrow marks
// them from the current row, which stays.
TEST(FlexGrid, ShiftStretchesTheSelectionWhereAsked)
{
    FlexGrid g;
    g.setRows(10);
    g.setCols(3);
    g.resize(400, 400);
    g.setExtiendeSeleccion(true);
    g.show();
    g.setRow(3);
    g.setCol(1);
    const QRect celda = g.visualRect(g.modelo().index(6, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, celda.center());
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.RowSel(), 6);
    EXPECT_EQ(g.selectionModel()->currentIndex().row(), 3);
    QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.RowSel(), 4);
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 2);
    // upwards past the current row, never into the headings
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(g.RowSel(), 1);
    // a plain Up moves the current cell as before
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.selectionModel()->currentIndex().row(), 2);
}

// Row and Col follow the operator: a click on a cell, the arrow keys, and a
// click on a heading (the first row or column below it).
TEST(FlexGrid, ClicksAndArrowsMoveRowAndCol)
{
    FlexGrid g;
    g.setRows(8);
    g.setCols(4);
    g.resize(400, 300);
    g.show();
    auto clic = [&g](int fila, int col) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.modelo().index(fila, col)).center());
    };
    struct Paso {
        std::function<void()> accion;
        int fila, col;
    };
    const Paso pasos[] = {
        {[&] { clic(4, 2); }, 4, 2},
        {[&] { QTest::keyClick(&g, Qt::Key_Down); }, 5, 2},
        {[&] { QTest::keyClick(&g, Qt::Key_Right); }, 5, 3},
        {[&] { QTest::keyClick(&g, Qt::Key_Up); }, 4, 3},
        {[&] { clic(0, 2); }, 1, 2},   // a heading: the first row below it
        {[&] { clic(6, 0); }, 6, 1},   // a fixed column: the first column after it
        {[&] { QTest::keyClick(&g, Qt::Key_Left); }, 6, 1},
    };
    for (size_t i = 0; i < std::size(pasos); ++i) {
        pasos[i].accion();
        EXPECT_EQ(g.Row(), pasos[i].fila) << i;
        EXPECT_EQ(g.Col(), pasos[i].col) << i;
        EXPECT_EQ(g.RowSel(), pasos[i].fila) << i;
        EXPECT_EQ(g.selectionModel()->currentIndex(), g.modelo().index(pasos[i].fila, pasos[i].col)) << i;
    }
    g.setTextMatrix(6, 1, QStringLiteral("FC"));
    EXPECT_EQ(g.Text(), "FC");
}

// An amount column shows each amount in one form (the regional grouping
// and, when asked, that many decimals rounded half away from zero, as
// prices are stored); its text, what
// a save reads and an editor opens on, stays as written.  Anything that is
// not one number shows as it is.
TEST(FlexGrid, AmountColumnsShowOneFormAndKeepTheirTexts)
{
    const struct {
        const char* texto;
        int decimales;
        const char* mostrado;
    } casos[] = {
        {"298,375", 2, "298,38"}, {"298,365", 2, "298,37"}, {"308", 2, "308,00"}, {"920,125", 2, "920,13"},
        {"-12,345", 2, "-12,35"},
        {"2449,5", 2, "2.449,50"}, {"-0,004", 2, "0,00"}, {"169,3375", 3, "169,338"},
        {"169,3375", 0, "169"}, {"174,8", -1, "174,80"}, {"298,375", -1, "298,375"},
        {"", 2, ""}, {"abc", 2, "abc"}, {"1,2,3", 2, "1,2,3"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FlexGridModel::textoImporte(QString::fromUtf8(c.texto), c.decimales), QString::fromUtf8(c.mostrado))
            << c.texto << " / " << c.decimales;

    FlexGrid g;
    g.setRows(2);
    g.setCols(3);
    g.setTextMatrix(1, 1, "298,375");
    g.setTextMatrix(1, 2, "298,375");
    g.modelo().setColumnasImporte({1}, 2);
    EXPECT_EQ(g.modelo().data(g.modelo().index(1, 1), Qt::DisplayRole).toString(), "298,38");
    EXPECT_EQ(g.modelo().data(g.modelo().index(1, 2), Qt::DisplayRole).toString(), "298,375");
    EXPECT_EQ(g.TextMatrix(1, 1), "298,375");
    EXPECT_EQ(g.modelo().textoEdicion(1, 1), "298,375");

    // A column of its own form (a percentage: two decimals, no grouping)
    // among amounts of three: each shows in its form, both keep the texts
    // and an editor opens on them.
    g.setCols(4);
    g.setTextMatrix(1, 3, "1234,5");
    g.setTextMatrix(1, 2, "12,345");
    g.modelo().setColumnasImporte({1, 3}, 3, {{2, FlexGridModel::FormaImporte{2, false}}});
    EXPECT_TRUE(g.modelo().columnaImporte(2));
    EXPECT_EQ(g.modelo().data(g.modelo().index(1, 1), Qt::DisplayRole).toString(), "298,375");
    EXPECT_EQ(g.modelo().data(g.modelo().index(1, 2), Qt::DisplayRole).toString(), "12,35");
    EXPECT_EQ(g.modelo().data(g.modelo().index(1, 3), Qt::DisplayRole).toString(), "1.234,500");
    EXPECT_EQ(g.TextMatrix(1, 2), "12,345");
    EXPECT_EQ(g.modelo().textoEdicion(1, 2), "12,345");
    g.setTextMatrix(1, 2, "1000");
    EXPECT_EQ(g.modelo().data(g.modelo().index(1, 2), Qt::DisplayRole).toString(), "1000,00");
    EXPECT_EQ(FlexGridModel::textoImporte("-2449,5", 2, false), "-2449,50");
}
