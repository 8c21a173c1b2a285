// The on-screen number pad driven as the operator would: mouse on its
// buttons, keys on its amount box.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ui/uctecladonum.h"

namespace {

// Every test gets a new pad that is already shown, with each amount it reports kept in cambios and
// each OK counted by oks.
class Teclado : public ::testing::Test {
protected:
    void SetUp() override
    {
        pad.show();
        // The signal passes the amount by reference; it is only copied here, so the pad keeps its
        // own value.
        QObject::connect(&pad, &UCTecladoNum::ImporteModificado, [this](QString& v) { cambios << v; });
    }
    void pulsa(int indice) { QTest::mouseClick(pad.boton(indice), Qt::LeftButton); }
    UCTecladoNum pad;
    QStringList cambios;
    // Declared after pad because members are built in order and the spy needs a living object to
    // connect to.
    QSignalSpy oks{&pad, &UCTecladoNum::TeclaOKPulsada};
};

TEST_F(Teclado, DigitsAndTheRegionalSeparatorBuildTheAmount)
{
    EXPECT_EQ(pad.size(), QSize(248, 228));
    // Buttons 0 to 9 are the digits and 10 is the decimal separator.
    EXPECT_EQ(pad.boton(10)->text(), ",");
    pulsa(1);
    pulsa(2);
    pulsa(10);
    pulsa(5);
    EXPECT_EQ(pad.Importe(), "12,5");
    // One notification per key, each with the whole amount so far.
    EXPECT_EQ(cambios, (QStringList{"1", "12", "12,", "12,5"}));
    pulsa(10);   // a second separator changes nothing
    EXPECT_EQ(pad.Importe(), "12,5");
    // The refused separator must not raise a notification either.
    EXPECT_EQ(cambios.count(), 4);
    // Focus can only be checked when the platform has given it to some window, hence the second
    // condition.
    EXPECT_TRUE(pad.txtImporte()->hasFocus() || !QApplication::focusWindow());
    EXPECT_EQ(pad.txtImporte()->cursorPosition(), 4);

    QTest::mouseClick(pad.botonBorrar(), Qt::LeftButton);
    // Only the last character goes, so "12,5" keeps its separator.
    EXPECT_EQ(pad.Importe(), "12,");
}

TEST_F(Teclado, OkReadsTheRegionalAmountAndTheNextKeyStartsAnew)
{
    pad.setImporte(QStringLiteral("07,50"));
    QTest::mouseClick(pad.botonAceptar(), Qt::LeftButton);
    // OK reads the text as a number and writes it back: "07,50" becomes 7.5 and then "7,5",
    // without the spare zeros.
    EXPECT_EQ(pad.Importe(), "7,5");
    EXPECT_EQ(oks.count(), 1);
    EXPECT_FALSE(pad.mEntradaIniciada);

    // Typed keys append to the amount shown.
    QTest::keyClicks(pad.txtImporte(), QStringLiteral("3"));
    EXPECT_EQ(pad.Importe(), "7,53");
    // The first pad key after OK starts a new amount.
    pulsa(9);
    // The typed "3" did not end the state left by OK, so the pad key replaces "7,53" instead of
    // giving "7,539".
    EXPECT_EQ(pad.Importe(), "9");
}

TEST_F(Teclado, OkLeavesAnEmptyOrUnreadableAmountAndIsStillRaised)
{
    // None of these reads as a number: nothing at all, two separators, and letters.
    for (const QString& v : {QString(), QStringLiteral("1,2,3"), QStringLiteral("abc")}) {
        pad.setImporte(v);
        QTest::mouseClick(pad.botonAceptar(), Qt::LeftButton);
        EXPECT_EQ(pad.Importe(), v);
    }
    EXPECT_EQ(oks.count(), 3);
    QTest::mouseClick(pad.botonBorrar(), Qt::LeftButton);   // Supr on an empty amount
    pad.setImporte(QString());
    // This press finds the amount already empty and must leave it so.
    QTest::mouseClick(pad.botonBorrar(), Qt::LeftButton);
    EXPECT_EQ(pad.Importe(), "");
}

TEST_F(Teclado, HeldKeysLightTheirButton)
{
    // The lit state is read from the button's own palette.
    const auto color = [](QPushButton* b) { return b->palette().color(QPalette::Button); };
    QTest::keyPress(pad.txtImporte(), Qt::Key_7, Qt::KeypadModifier);
    // The literal green pins the actual colour; the later checks compare with colorPresionada().
    EXPECT_EQ(color(pad.boton(7)), QColor(0, 255, 0));
    QTest::keyRelease(pad.txtImporte(), Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(color(pad.boton(7)), pad.colorLiberada());

    QTest::keyPress(pad.txtImporte(), Qt::Key_Backspace);
    EXPECT_EQ(color(pad.botonBorrar()), pad.colorPresionada());
    QTest::keyRelease(pad.txtImporte(), Qt::Key_Backspace);
    EXPECT_EQ(color(pad.botonBorrar()), pad.colorLiberada());

    // The decimal key lights nothing.
    QTest::keyPress(pad.txtImporte(), Qt::Key_Comma, Qt::KeypadModifier);
    // Checked while the key is still down, over all ten digits and the separator button.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(color(pad.boton(i)), pad.colorLiberada()) << i;
    QTest::keyRelease(pad.txtImporte(), Qt::Key_Comma, Qt::KeypadModifier);

    // A pad button is green while the pointer holds it.
    QTest::mousePress(pad.boton(3), Qt::LeftButton);
    EXPECT_EQ(color(pad.boton(3)), pad.colorPresionada());
    QTest::mouseRelease(pad.boton(3), Qt::LeftButton);
    EXPECT_EQ(color(pad.boton(3)), pad.colorLiberada());
}

}  // namespace
