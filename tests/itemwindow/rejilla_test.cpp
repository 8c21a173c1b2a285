// The sale-price grid through the program's start-up on a demo database:
// a demo item's sale lists and its group of lists, the real mark-up from
// the cost, and the ungroup button of the group row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "platform/flexgrid.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("REJILLA43");

QStringList fila(const FlexGrid& g, int f)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.TextMatrix(f, c);
    return out;
}

TEST(RejillaVentas, ListasYGrupoDelArticuloDemo)
{
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    QApplication::processEvents();

    QTest::keyClicks(w->txtFields[0], QStringLiteral("1"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    w->SSTab2->setCurrentIndex(1);
    EXPECT_EQ(w->SSTab2->tabText(1), QStringLiteral("&Precios "));
    QApplication::processEvents();

    const FlexGrid& g = *w->MSFlexGrid6;
    ASSERT_FALSE(g.isHidden());
    ASSERT_EQ(g.Cols(), 16);
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("MK REAL"));
    EXPECT_EQ(g.TextMatrix(0, 3).trimmed(), QStringLiteral("Minorista"));
    // Item 1 costs 109,25; the general list sells at 169,3375 in the sale
    // class 4 ("Minorista"), the first branch of the group at 174,8.  The
    // demo's rounding step "0.01" is a hundredth (a setting's number reads
    // "." as its decimal point whatever the locale): the prices show to
    // the cent and the real mark-ups are the stored ones; a cell holds the
    // price as stored (what its box opens on and a save compares).
    EXPECT_EQ(w->Txt(QStringLiteral("Costo"))->text(), QStringLiteral("109,25"));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("169,3375"));
    EXPECT_EQ(g.model()->data(g.model()->index(1, 3), Qt::DisplayRole).toString(), QStringLiteral("169,34"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("55,00")) << fila(g, 1).join(u'|').toStdString();
    EXPECT_EQ(g.TextMatrix(1, 14), QStringLiteral("L"));
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("SUCURSALES"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("174,8"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("60,00"));
    EXPECT_EQ(g.TextMatrix(2, 14), QStringLiteral("G"));
    EXPECT_TRUE(g.TextMatrix(3, 0).isEmpty());
    EXPECT_EQ(g.ColWidth(15), 0);
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_rejilla_ventas.png")));

    // the group row offers the ungroup button; it lists the group's lists
    w->MSFlexGrid6->setCol(1);
    w->MSFlexGrid6->setRow(2);
    EXPECT_TRUE(w->cmdDesagrupar->isHidden());
    w->MSFlexGrid6->setCol(0);
    ASSERT_FALSE(w->cmdDesagrupar->isHidden());
    w->cmdDesagrupar->click();
    EXPECT_TRUE(w->cmdDesagrupar->isHidden());
    ASSERT_EQ(g.Cols(), 12);
    QStringList listas;
    for (int f = 1; f < g.Rows(); ++f)
        if (!g.TextMatrix(f, 0).isEmpty())
            listas << g.TextMatrix(f, 0) + u' ' + g.TextMatrix(f, 10) + u' ' + g.TextMatrix(f, 2);
    listas.sort();
    // the branch that quotes with VAT: 198,29 is 163,88 net, 50 % over cost
    EXPECT_EQ(listas, QStringList({"LISTA GENERAL L 55,00", "SUCURSAL CENTRO L 60,00", "SUCURSAL NORTE L 50,00"}));

    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

}  // namespace
