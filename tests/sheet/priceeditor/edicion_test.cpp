// The editor driven as the operator does on the demo database: keys typed
// on the grid and in the floating editor, clicks on cells, the panel of the
// clicked row, Esc and F2.
#include <gtest/gtest.h>

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/controles.h"
#include "precios_util.h"

namespace {

using namespace preciostest;

class EdicionPrecios : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(abreBase(Engine::SQLite, QStringLiteral("PRECIOSEDICION")));
        // a group row under the general list
        igualaSucursales();
        w = &abre(QStringLiteral("1"));
        ASSERT_TRUE(activa(*w));
        g = w->MSFlexGrid6;
        e = w->txtEditV;
        ASSERT_EQ(g->TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
        ASSERT_EQ(g->TextMatrix(2, 0), QStringLiteral("SUCURSALES"));
        ASSERT_EQ(g->TextMatrix(0, 3), QStringLiteral("Minorista"));
    }
    void TearDown() override { cierra(); }

    // The current cell moved by the keyboard, the grid focused.
    void celda(int fila, int col)
    {
        g->setRow(fila);
        g->setCol(col);
        g->setFocus();
        QApplication::processEvents();
    }
    // Typed on the grid's current cell and confirmed with Enter.
    void escribe(const QString& texto, Qt::Key tecla = Qt::Key_Return)
    {
        QTest::keyClicks(g, texto.left(1));
        ASSERT_FALSE(e->isHidden()) << texto.toStdString();
        QTest::keyClicks(e, texto.mid(1));
        QTest::keyClick(e, tecla);
        QApplication::processEvents();
    }

    FrmPreciosVenta* w = nullptr;
    FlexGrid* g = nullptr;
    QLineEdit* e = nullptr;
};

TEST_F(EdicionPrecios, APriceTypedRecomputesTheMarkUpAndGoesDown)
{
    celda(1, 3);
    QTest::keyClick(g, Qt::Key_2);
    ASSERT_FALSE(e->isHidden());
    EXPECT_EQ(e->text(), QStringLiteral("2"));
    EXPECT_EQ(e->cursorPosition(), 1);
    EXPECT_EQ(Controles::DataField(e), QStringLiteral("Minorista"));
    EXPECT_EQ(e->maxLength(), 50);
    QTest::keyClicks(e, QStringLiteral("00"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("200"));
    // 200 over the cost of 109,25
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("83,07"));
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 3);
    EXPECT_TRUE(w->editado());

    // arithmetic: 200 % 15 is 30
    escribe(QStringLiteral("1000+200%15"));
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("1030"));
    EXPECT_EQ(g->Row(), 3);
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // a slip is refused: the editor keeps it, the cell its price
    celda(1, 3);
    testsupport::op().pushAnswer(Msg::Ok);
    escribe(QStringLiteral("150*"));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, QStringLiteral("El valor del campo Minorista es Incorrecto"));
    EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Aviso al operador..."));
    EXPECT_FALSE(e->isHidden());
    EXPECT_EQ(e->text(), QStringLiteral("150*"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("200"));
    EXPECT_EQ(g->Row(), 1);
    // nor can a click on another cell take it there: the refused value is
    // given up, told once, the cell keeping its price
    clic(*g, 2, 1);
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("200"));
    EXPECT_TRUE(e->isHidden());
}

TEST_F(EdicionPrecios, ARealMarkUpRewritesEveryRowsPrice)
{
    celda(1, 2);
    escribe(QStringLiteral("65"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("65"));
    // each row's price follows its own mark-up over the cost of 109,25, up
    // to the price step (180,2625 is 180,27)
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("180,27"));
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("174,8"));
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_FALSE(w->mEditandoMKReal);
    // another column goes right; Up keeps the column, Down goes to column 0
    celda(1, 1);
    escribe(QStringLiteral("45"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("45"));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 2);
    celda(2, 1);
    escribe(QStringLiteral("50"), Qt::Key_Up);
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("50"));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    escribe(QStringLiteral("40"), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 0);
    // a theoretical mark-up above 100 is refused
    celda(1, 1);
    testsupport::op().pushAnswer(Msg::Ok);
    escribe(QStringLiteral("100,01"));
    EXPECT_EQ(testsupport::op().messages().back(),
              QStringLiteral("El valor ingresado para el Mk Teórico debe ser entre 0 y 100."));
    EXPECT_FALSE(e->isHidden());
}

TEST_F(EdicionPrecios, EnterOnTheLastRowAppendsOne)
{
    // the grid without its spare rows: the group row is the last
    g->setRows(3);
    celda(2, 3);
    escribe(QStringLiteral("180"));
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("64,76"));
    // a spare row opens nothing: the key is dropped where it was typed
    QTest::keyClick(g, Qt::Key_5);
    QApplication::processEvents();
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g->Col(), 3);
}

TEST_F(EdicionPrecios, CellsThatDoNotOpenAndTheDateAid)
{
    // a key on "ConIVA" or on the name is refused where it was typed: the
    // cell stays, and a key after it reaches no other column
    for (const int col : {13, 0}) {
        celda(1, col);
        QTest::keyClick(g, Qt::Key_X);
        QApplication::processEvents();
        QTest::keyClick(g, Qt::Key_5);
        QApplication::processEvents();
        EXPECT_TRUE(e->isHidden());
        EXPECT_EQ(g->Col(), col);
    }
    // on "ID", the last column, nothing opens and the cell stays
    celda(1, 15);
    QTest::keyClick(g, Qt::Key_5);
    QApplication::processEvents();
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g->Col(), 15);

    // the digits of 1 May 2024 get their slashes; Backspace adds none
    celda(1, 7);
    QTest::keyClick(g, Qt::Key_0);
    QTest::keyClicks(e, QStringLiteral("10"));
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, QStringLiteral("052024"));
    EXPECT_EQ(e->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(e->maxLength(), 10);
    EXPECT_EQ(Controles::Tag(e), QStringLiteral("Fecha"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 7), QStringLiteral("01/05/2024"));
    EXPECT_EQ(g->Col(), 8);
    // an offer end before the start is refused; none at all too
    testsupport::op().pushAnswer(Msg::Ok);
    escribe(QStringLiteral("30042024"));
    EXPECT_EQ(testsupport::op().messages().back(),
              QStringLiteral("Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo"));
    EXPECT_TRUE(g->TextMatrix(1, 8).isEmpty());
    // a double click opens the cell with its own text, the caret at the end
    clic(*g, 1, 3, true);
    ASSERT_FALSE(e->isHidden());
    EXPECT_EQ(e->text(), QStringLiteral("169,3375"));
    EXPECT_EQ(e->cursorPosition(), 8);
}

TEST_F(EdicionPrecios, ThePanelOfTheClickedRowAndTheInsertNotice)
{
    // the keyboard alone never shows it
    celda(1, 3);
    celda(1, 4);
    EXPECT_TRUE(w->FrmCompulsa->isHidden());
    clic(*g, 1, 4);
    ASSERT_FALSE(w->FrmCompulsa->isHidden());
    EXPECT_EQ(w->lblNumeroCompulsa->text(), QStringLiteral("00000012"));
    EXPECT_EQ(w->lblCompetidor[0]->text(), QStringLiteral("SUPER NORTE"));
    EXPECT_EQ(w->lblCompetidor[1]->text(), QStringLiteral("Competidor 2"));
    EXPECT_EQ(w->lblCompulsa[0]->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(w->lblOfertDesde->text(),
              "Oferta Desde....: " + QLocale().toString(QDate(2025, 3, 1), QLocale::ShortFormat));
    EXPECT_EQ(w->LblPrecioInsert->text(), QStringLiteral("159,9"));
    // the panel leaves the grid's rows in sight and clickable
    const QRect panel = w->FrmCompulsa->geometry();
    EXPECT_FALSE(panel.intersects(g->geometry()));
    // the group's first list has neither: hidden, its labels back to design
    clic(*g, 2, 4);
    EXPECT_TRUE(w->FrmCompulsa->isHidden());
    EXPECT_EQ(w->lblNumeroCompulsa->text(), QStringLiteral("..."));
    EXPECT_EQ(w->LblPrecioInsert->text(), QStringLiteral("0.00"));

    // an offer ending tomorrow on a list in an insert: a price typed in the
    // offer class is noticed, and taken
    clic(*g, 1, 8);
    ASSERT_FALSE(w->FrmCompulsa->isHidden());
    escribe(QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy")));
    ASSERT_TRUE(testsupport::op().prompts().empty());
    celda(1, 6);
    ASSERT_EQ(g->TextMatrix(0, 6).trimmed(), QStringLiteral("Oferta"));
    testsupport::op().pushAnswer(Msg::Ok);
    escribe(QStringLiteral("150"));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, QStringLiteral("Atencion, el articulo esta en un Insert"));
    EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(g->TextMatrix(1, 6), QStringLiteral("150"));
}

TEST_F(EdicionPrecios, EscF2AndTheCloseBoxClose)
{
    celda(1, 3);
    QTest::keyClick(g, Qt::Key_9);
    ASSERT_FALSE(e->isHidden());
    // Esc in the open editor gives up that cell's edit only
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_FALSE(w->isHidden());
    EXPECT_TRUE(e->isHidden());
    EXPECT_TRUE(g->hasFocus());
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("169,3375"));
    // with no cell open it closes the window
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(w->cargada());
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("169,3375")) << "nothing typed is kept";
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // opened again it loads afresh; F2 in the editor closes it too
    w = &abre(QStringLiteral("1"));
    ASSERT_TRUE(activa(*w));
    celda(1, 3);
    QTest::keyClick(g, Qt::Key_9);
    QTest::keyClick(e, Qt::Key_F2);
    EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(w->cargada());
    // and so does the close box
    w = &abre(QStringLiteral("1"));
    EXPECT_TRUE(w->cargada());
    w->close();
    EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(w->cargada());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

}  // namespace
