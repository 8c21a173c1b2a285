// The price-list row dialog offscreen over a real list view row and a
// SQLite database: the row's texts in and out, the classes its price
// right locks, class 2 with VAT, the completeness rule of "&Aceptar", the
// copy from the item card and "&Cancelar".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "item/camposarticulo.h"
#include "precios_util.h"
#include "sheet/priceeditor/frmprecioslp.h"

namespace {

using namespace preciostest;

// Each test gets a fresh SQLite copy, a list view to take rows from, a card of item data and a
// currency box. A test adds a row with fila, opens the dialog on it with abreDialogo, drives it by
// keys and clicks, and then reads the row again, because the row's texts and its tick are all the
// dialog gives back. The list view's object name, LvwVentas or LvwCompras, decides which price
// right applies, so it must be set before the dialog is opened.
class DialogoListaPrecios : public ::testing::Test {
protected:
    void SetUp() override
    {
        // abreBase reports a failed copy with an ASSERT that leaves only abreBase itself; without
        // this wrapper SetUp would carry on with no database open.
        ASSERT_NO_FATAL_FAILURE(abreBase(Engine::SQLite, QStringLiteral("precioslp")));
        cfg(QStringLiteral("CantidadDecimalesArticulos"), QStringLiteral("2"));
        // The digits of ModificaPrecios are the classes to lock: '25' locks classes 2 and 5 of the
        // sale list. The purchase list with the same number gets '8', so reading the wrong list
        // type shows up as the wrong locked box.
        ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, ModificaPrecios) VALUES "
                               "('  21', 'V', 'PRUEBA', '25')"));
        ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, ModificaPrecios) VALUES "
                               "('  21', 'C', 'PRUEBA', '8')"));
        // abreBase initialised the configuration cache before the decimals were written, so it is
        // initialised again for the dialog to work with 2 decimals.
        ModGlobal::InicializaCacheCfg();
        lvw.setObjectName(QStringLiteral("LvwVentas"));
        lvw.setColumnCount(14);
        ficha.escribe(QStringLiteral("IDARTICULO"), QStringLiteral("PRUEBA"));
        ficha.escribe(QStringLiteral("Costo"), QStringLiteral("123,5"));
        // Card prices run from "1,25" to "8,25", unlike any row price, so a copied value can be
        // told from one that was already there.
        for (int k = 1; k <= 8; ++k)
            ficha.escribe(QStringLiteral("Precio%1").arg(k), QStringLiteral("%1,25").arg(k));
        monedas.addItems({QStringLiteral("PESOS"), QStringLiteral("DOLAR")});
        // The card stands on DOLAR while the rows carry PESOS, which makes the copied currency
        // visible.
        monedas.setCurrentIndex(1);
    }
    void TearDown() override
    {
        // The dialog goes first, while the connection it was opened with still exists; cierra then
        // drops the connections.
        d.reset();
        cierra();
    }

    // A row of list `lista` with cost 100, classes 10 to 80 and "PESOS";
    // `vacia` the sub-item left empty (0 none).
    QTreeWidgetItem* fila(const QString& lista, int vacia = 0)
    {
        // The tree owns the item, so the pointer stays good after the dialog is closed or
        // replaced, and rows pile up in the tree until the test ends.
        auto* it = new QTreeWidgetItem(&lvw);
        it->setText(1, QStringLiteral("LISTA ") + lista);
        it->setText(2, lista);
        it->setText(3, QStringLiteral("100"));
        // Class k sits in sub-item 3 + k: class 1 is "10" in sub-item 4 and class 8 is "80" in
        // sub-item 11.
        for (int k = 0; k < 8; ++k)
            it->setText(4 + k, QString::number(10 * (k + 1)));
        it->setText(12, QStringLiteral("PESOS"));
        if (vacia)
            it->setText(vacia, QString());
        it->setCheckState(0, Qt::Checked);
        return it;
    }

    // Assigning d destroys the previous dialog, so a reference from an earlier call is dead once
    // this one returns. The list view, row, card and rate are all set before Form_Load runs.
    FrmPreciosLP& abreDialogo(QTreeWidgetItem* it, const Currency& tasa = Currency(21))
    {
        d = std::make_unique<FrmPreciosLP>();
        d->Lvw = &lvw;
        d->Item = it;
        d->frmTarmeno = {&ficha, &monedas, {"Lista", "Mayorista", "Minorista", "Distribuidor", "Oferta", "Sugerido",
                                             "Competencia", "Especial"}};
        d->TasaIVAArt = tasa;
        d->Form_Load();
        d->show();
        d->activateWindow();
        // An EXPECT, because an ASSERT returns nothing and cannot be used in a function that
        // returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return *d;
    }

    // Types `texto` over the focused box and leaves it with `tecla`.
    static void teclea(QLineEdit* caja, const QString& texto, Qt::Key tecla = Qt::Key_Return)
    {
        // Typing replaces the old price only because a box has its text selected when it gains
        // focus; otherwise "15" would be joined to "10,00".
        caja->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, tecla);
        QApplication::processEvents();
    }

    // The dialog keeps raw pointers to the three members above it. Being declared last, d is
    // destroyed first and never outlives them.
    QTreeWidget lvw;
    CamposMapa ficha;
    QComboBox monedas;
    std::unique_ptr<FrmPreciosLP> d;
};

// One row goes through opening, typing and accepting, then the same list number is opened as a
// purchase list, and last a list with no stored right.
TEST_F(DialogoListaPrecios, ASaleRowLockedByItsRightAndWrittenBack)
{
    QTreeWidgetItem* it = fila(QStringLiteral("21"));
    FrmPreciosLP& w = abreDialogo(it);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lista de Precios"));
    EXPECT_EQ(w.lblPrecio[2]->text(), QStringLiteral("Minorista"));
    QLineEdit* costo = w.Txt(QStringLiteral("costo"));
    EXPECT_FALSE(costo->isEnabled());
    EXPECT_EQ(costo->text(), QStringLiteral("100,00"));   // the window's form
    std::vector<int> cerradas;
    for (int k = 0; k < 8; ++k)
        if (!w.txtFields[size_t(k)]->isEnabled())
            cerradas.push_back(k + 1);
    EXPECT_EQ(cerradas, (std::vector<int>{2, 5})) << "the sale list's right, not the cost list's";
    EXPECT_EQ(QApplication::focusWidget(), w.txtFields[0]);
    EXPECT_EQ(w.txtFields[0]->palette().color(QPalette::Base), QColor(Qt::cyan));
    EXPECT_TRUE(w.txtFields[0]->font().bold());
    EXPECT_TRUE(w.cmdAceptar->isEnabled());
    w.lblTitulo->setText(QStringLiteral("Ingrese las clases de precios para la lista de precios LISTA 21"));
    w.grab().save(testsupport::capturaPath(QStringLiteral("precioslp_venta.png")));

    // Enter skips the locked class 2; Up goes back to class 1
    teclea(w.txtFields[0], QStringLiteral("15"));
    // Class 2 is disabled by the right '25', so Enter in class 1 lands on index 2, which is class
    // 3.
    EXPECT_EQ(QApplication::focusWidget(), w.txtFields[2]);
    EXPECT_EQ(w.txtFields[0]->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(w.txtFields[0]->font().bold());
    QTest::keyClick(w.txtFields[2], Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.txtFields[0]);
    EXPECT_EQ(w.txtFields[0]->selectedText(), QStringLiteral("15"));
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    // Accepting writes the boxes' texts back, locked ones included: the untouched cost turns from
    // "100" into "100,00", while the typed class 1 stays "15" with no decimals added.
    EXPECT_EQ(it->text(3), QStringLiteral("100,00"));
    EXPECT_EQ(it->text(4), QStringLiteral("15"));
    EXPECT_EQ(it->text(5), QStringLiteral("20,00"));
    EXPECT_EQ(it->text(12), QStringLiteral("PESOS"));
    EXPECT_EQ(it->checkState(0), Qt::Checked);

    // a purchase list: the cost box opens, the row's own right locks
    lvw.setObjectName(QStringLiteral("LvwCompras"));
    FrmPreciosLP& c = abreDialogo(fila(QStringLiteral("21")));
    EXPECT_TRUE(c.Txt(QStringLiteral("COSTO"))->isEnabled());
    // Index 7 is class 8, the one digit in the purchase list's right.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(c.txtFields[size_t(k)]->isEnabled(), k != 7) << k + 1;
    // no row: nothing locked; Esc ends as "&Cancelar"
    QTreeWidgetItem* otra = fila(QStringLiteral("22"));
    FrmPreciosLP& n = abreDialogo(otra);
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(n.txtFields[size_t(k)]->isEnabled()) << k + 1;
    QTest::keyClick(n.txtFields[3], Qt::Key_Escape);
    EXPECT_FALSE(n.isVisible());
    EXPECT_EQ(otra->checkState(0), Qt::Unchecked);
}

TEST_F(DialogoListaPrecios, ClassTwoWithVat)
{
    // With "SI", one box is worked out from the other by the rate: 100 x 1,21 = 121 and 121 / 1,21
    // = 100. An item rate of 0 falls back on PIVA, so 200 at 10.5 gives 221. The comparison is
    // case-sensitive, so "si" behaves like "NO".
    struct {
        const char* clase2ConIva;
        int tasa;             // the item's rate
        const char* piva;     // the general rate
        int caja;             // 0 class 1, 1 class 2
        const char* texto;
        const char* otra;     // the other box afterwards
    } casos[] = {
        {"SI", 21, "", 0, "100", "121,00"},
        {"SI", 21, "", 1, "121", "100,00"},
        {"SI", 0, "21", 0, "100", "121,00"},
        {"SI", 0, "10.5", 0, "200", "221,00"},
        {"SI", 21, "", 0, "0", "20,00"},        // a value of 0 changes nothing
        {"SI", 0, "", 0, "100", "20,00"},       // nor a rate of 0
        {"si", 21, "", 0, "100", "20,00"},
        {"NO", 21, "", 1, "121", "10,00"},
    };
    for (const auto& c : casos) {
        cfg(QStringLiteral("Clase2ConIVA"), QString::fromLatin1(c.clase2ConIva));
        cfg(QStringLiteral("PIVA"), QString::fromLatin1(c.piva));
        ModGlobal::InicializaCacheCfg();
        // A new row starts at 10 and 20, so "20,00" or "10,00" in the other box means it was left
        // alone.
        FrmPreciosLP& w = abreDialogo(fila(QStringLiteral("22")), Currency(c.tasa));
        teclea(w.txtFields[size_t(c.caja)], QString::fromLatin1(c.texto), Qt::Key_Tab);
        EXPECT_EQ(w.txtFields[size_t(1 - c.caja)]->text(), QString::fromLatin1(c.otra))
            << c.clase2ConIva << " " << c.tasa << " " << c.piva << " " << c.texto;
    }
}

TEST_F(DialogoListaPrecios, EmptyBoxesWaitForTheCardsDataAndCancelUnticks)
{
    // class 2, locked by the row's right, came empty
    QTreeWidgetItem* it = fila(QStringLiteral("21"), 5);
    FrmPreciosLP& w = abreDialogo(it);
    EXPECT_FALSE(w.txtFields[1]->isEnabled());
    // A locked box counts for completeness too, although the operator cannot type in it; copying
    // the card is the way out here.
    EXPECT_FALSE(w.cmdAceptar->isEnabled());
    QTest::mouseClick(w.cmdDatosAct, Qt::LeftButton);
    // The copy also fills disabled boxes, and keeps the card's text as it is: "123,5", not
    // "123,50".
    EXPECT_EQ(w.Txt(QStringLiteral("COSTO"))->text(), QStringLiteral("123,5"));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("2,25"));
    EXPECT_EQ(w.cboMoneda->currentText(), QStringLiteral("DOLAR"));
    EXPECT_TRUE(w.cmdAceptar->isEnabled());
    // an emptied box, then an empty currency
    w.txtFields[3]->setFocus();
    QApplication::processEvents();
    // One Backspace empties the whole box because its text is selected on focus.
    QTest::keyClick(w.txtFields[3], Qt::Key_Backspace);
    EXPECT_FALSE(w.cmdAceptar->isEnabled());
    QTest::keyClicks(w.txtFields[3], QStringLiteral("4"));
    EXPECT_TRUE(w.cmdAceptar->isEnabled());
    w.cboMoneda->setCurrentIndex(-1);
    EXPECT_FALSE(w.cmdAceptar->isEnabled());
    // typing in the currency list changes nothing
    w.cboMoneda->setCurrentIndex(0);
    w.cboMoneda->setFocus();
    // A plain combo box would jump to DOLAR on this key.
    QTest::keyClicks(w.cboMoneda, QStringLiteral("D"));
    EXPECT_EQ(w.cboMoneda->currentText(), QStringLiteral("PESOS"));

    QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(it->checkState(0), Qt::Unchecked);
    // The card's 123,5 reached only the boxes; cancelling clears the tick and leaves the row's
    // texts as they were.
    EXPECT_EQ(it->text(3), QStringLiteral("100"));
    EXPECT_EQ(it->text(5), QString());
    EXPECT_EQ(it->text(12), QStringLiteral("PESOS"));
}

}  // namespace
