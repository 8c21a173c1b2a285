// Opening the editor as its callers do: the flags it sets, a second item
// while the window is open, an item that does not exist, and the item's
// pending drafts in draft work.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/utilidades.h"
#include "precios_util.h"

namespace {

using namespace preciostest;

class AperturaPrecios : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(abreBase(Engine::SQLite, QStringLiteral("PRECIOSAPERTURA"))); }
    void TearDown() override { cierra(); }
    static QString codigo(const char* c) { return Utilidades::FormateaCodigo(QString::fromLatin1(c), 25); }
};

TEST_F(AperturaPrecios, ASecondItemLoadsUnlessEditsArePending)
{
    ModGlobal::gParametroAdicional = QStringLiteral("Borrador");
    FrmPreciosVenta& w = abre(QStringLiteral(" 1 "));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(Articulos::gBorrador);
    EXPECT_TRUE(w.pBorrador) << "a caller's draft work is saved as drafts";
    EXPECT_EQ(w.pIdArticulo, codigo("1"));
    EXPECT_EQ(w.txtFields[0]->text(), codigo("1"));

    // nothing edited: the window comes up with the new item
    ModGlobal::gParametroAdicional.clear();
    FrmPreciosVenta& w2 = abre(QStringLiteral("2"));
    EXPECT_EQ(&w2, &w) << "one window for the program";
    EXPECT_EQ(Articulos::gCod, QStringLiteral("2"));
    EXPECT_FALSE(Articulos::gBorrador);
    EXPECT_EQ(w.txtFields[0]->text(), codigo("2"));

    // a cell edited: the window keeps its item
    ASSERT_TRUE(activa(w));
    FlexGrid& g = *w.MSFlexGrid6;
    g.setRow(1);
    g.setCol(3);
    g.setFocus();
    QTest::keyClicks(&g, QStringLiteral("5"));
    QTest::keyClick(w.txtEditV, Qt::Key_Return);
    ASSERT_EQ(g.TextMatrix(1, 3), QStringLiteral("5"));
    abre(QStringLiteral("3"));
    EXPECT_EQ(Articulos::gCod, QStringLiteral("3"));
    EXPECT_EQ(w.txtFields[0]->text(), codigo("2"));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("5"));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(AperturaPrecios, AnItemThatDoesNotExist)
{
    FrmPreciosVenta& w = abre(QStringLiteral("NO-EXISTE"));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    const OperatorPrompt& p = testsupport::op().prompts()[0];
    EXPECT_EQ(p.text, QStringLiteral("Debe seleccionar un articulo"));
    EXPECT_EQ(p.title, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(p.style & Msg::IconMask, int(Msg::Critical));
    EXPECT_TRUE(w.isVisible());
    for (QLineEdit* t : w.txtFields)
        EXPECT_TRUE(t->text().isEmpty());
    EXPECT_EQ(w.MSFlexGrid6->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid6->Cols(), 14);
}

TEST_F(AperturaPrecios, PendingDraftsAreMarkedAndListed)
{
    const QString uno = codigo("1");
    // the item's own draft: a cost that differs, internal taxes and VAT
    // that only differ in their form
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, COSTO, IMPUESTOS, TASAIVA, USUARIO) "
            "VALUES ('   0', 'B', '" + uno + "', 120.5, 0.0001, 21, 'ADMIN')");
    // the general list's draft: a new sale price and offer end
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, UTILIDAD, PRECIO4, "
            "FhOfertaHasta, USUARIO) VALUES ('   1', 'V', '" + uno + "', 'LISTA GENERAL', 55, 200, "
            "'2025-06-30T00:00:00', 'ADMIN')");
    // a group row to ungroup
    igualaSucursales();
    ModGlobal::gParametroAdicional = QStringLiteral("BORRADOR");
    FrmPreciosVenta& w = abre(QStringLiteral("1"));
    const FlexGrid& g = *w.MSFlexGrid6;
    EXPECT_EQ(Articulos::gCod, uno);

    QLineEdit* costo = w.Txt(QStringLiteral("Costo"));
    EXPECT_TRUE(costo->font().bold());
    EXPECT_EQ(costo->palette().color(QPalette::Disabled, QPalette::Text), QColor(192, 0, 0));
    EXPECT_EQ(costo->toolTip(), QStringLiteral("120,50"));
    for (const char* campo : {"Impuestos", "TasaIVA"}) {
        EXPECT_FALSE(w.Txt(QString::fromLatin1(campo))->font().bold()) << campo;
        EXPECT_TRUE(w.Txt(QString::fromLatin1(campo))->toolTip().isEmpty()) << campo;
    }
    // the stored mark-up 55 is shown as recomputed ("55,00"): it differs as
    // text, as the price and the offer end do
    const auto marcada = [&](int f, int c) {
        const FlexGridModel::Estilo e = g.modelo().estilo(f, c);
        return e.bold && e.foreColor == 192;
    };
    for (int c : {2, 3, 8})
        EXPECT_TRUE(marcada(1, c)) << c;
    for (int c : {1, 4, 5, 6, 7})
        EXPECT_FALSE(marcada(1, c)) << c;
    EXPECT_FALSE(marcada(2, 3));
    EXPECT_FALSE(w.txtToolsTips->isHidden());
    EXPECT_EQ(w.txtToolsTips->toPlainText(),
              QStringLiteral("LISTA GENERAL: \tMK REAL = 55\tMinorista = 200\tOferta_Hasta = 30/06/2025"));
    // ungrouping reloads the grid: the marks belonged to rows now elsewhere
    w.show();
    w.MSFlexGrid6->setRow(2);
    w.MSFlexGrid6->setCol(0);
    ASSERT_FALSE(w.cmdDesagrupar->isHidden());
    w.cmdDesagrupar->click();
    ASSERT_EQ(g.Cols(), 12);
    for (int f = 1; f < g.Rows(); ++f)
        for (int c = 0; c < g.Cols(); ++c)
            EXPECT_FALSE(marcada(f, c)) << f << "," << c;

    // without drafts the notes box shows, empty, and nothing is marked
    ejecuta(QStringLiteral("DELETE FROM V_MA_PRECIOS_BORRADOR"));
    w.Unload();
    abre(QStringLiteral("1"));
    EXPECT_FALSE(costo->font().bold());
    EXPECT_TRUE(costo->toolTip().isEmpty());
    EXPECT_FALSE(marcada(1, 3));
    EXPECT_FALSE(w.txtToolsTips->isHidden());
    EXPECT_TRUE(w.txtToolsTips->toPlainText().isEmpty());
    // the clicked row's panel and the notes are both on screen, inside the window
    w.show();
    preciostest::clic(*w.MSFlexGrid6, 1, 3);
    ASSERT_FALSE(w.FrmCompulsa->isHidden());
    EXPECT_FALSE(w.FrmCompulsa->geometry().intersects(w.txtToolsTips->geometry()));
    EXPECT_TRUE(w.rect().contains(w.FrmCompulsa->geometry()));

    // no draft work: no notes box
    ModGlobal::gParametroAdicional.clear();
    w.Unload();
    abre(QStringLiteral("1"));
    EXPECT_TRUE(w.txtToolsTips->isHidden());
}

}  // namespace
