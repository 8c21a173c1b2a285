/*
 * Checks how Qt keys turn into the suite's key codes and typed characters, and what Enter and
 * Space do in windows. The first two tests are tables over plain functions; the others send keys
 * to shown widgets and count the signals that follow. Those widgets are ordinary Qt ones and the
 * tests install nothing on them, so the special handling must already be active in the application
 * when they run.
 */
#include "platform/teclas.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTreeWidget>

TEST(Teclas, CodigosDeLaSuite)
{
    struct Caso { int qt; Qt::KeyboardModifiers mods; int codigo; };
    // The keypad modifier tells apart keys that Qt gives the same number: 7 is 55 on the main row,
    // counting up from 48, but 96 + 7 = 103 on the keypad. F keys run on from 112, so F12 is 112 +
    // 11 = 123. Letters give their capital's code with or without Shift, and a key without a code
    // gives 0.
    const Caso casos[] = {
        {Qt::Key_F1, Qt::NoModifier, 112},   {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_0, Qt::NoModifier, 48},     {Qt::Key_9, Qt::NoModifier, 57},
        {Qt::Key_7, Qt::KeypadModifier, 103}, {Qt::Key_0, Qt::KeypadModifier, 96},
        {Qt::Key_A, Qt::NoModifier, 65},     {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_Escape, Qt::NoModifier, 27}, {Qt::Key_Backspace, Qt::NoModifier, 8},
        {Qt::Key_Delete, Qt::NoModifier, 46}, {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Period, Qt::KeypadModifier, 110}, {Qt::Key_Egrave, Qt::NoModifier, 0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Teclas::codigoTecla(c.qt, c.mods), c.codigo) << c.qt;
        // The way back starts from the code, not from the Qt key, because Return and Enter share
        // 13 and only one of them can come back. Code 0 names no key and is skipped.
        if (c.codigo)
            EXPECT_EQ(Teclas::codigoTecla(Teclas::teclaQt(c.codigo), c.mods), c.codigo);
    }
    EXPECT_EQ(Teclas::estadoShift(Qt::ShiftModifier | Qt::ControlModifier), 3);
}

// What a key press types: Ctrl+letter is its control character whatever
// text the platform sent with it.
TEST(Teclas, CaracterTecleado)
{
    struct Caso { int qt; Qt::KeyboardModifiers mods; const char* texto; int caracter; };
    // A control character is the letter's place in the alphabet: C is 3, V is 22 even with Shift,
    // Z is 26 even when no text came. Ctrl with a digit and Alt with a letter type nothing,
    // although text was sent. Escape and Backspace give 27 and 8 from the key alone.
    const Caso casos[] = {
        {Qt::Key_A, Qt::ControlModifier, "a", 1},   {Qt::Key_A, Qt::ControlModifier, "\x01", 1},
        {Qt::Key_C, Qt::ControlModifier, "c", 3},   {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, "V", 22},
        {Qt::Key_Z, Qt::ControlModifier, "", 26},   {Qt::Key_A, Qt::NoModifier, "a", 'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'A'},  {Qt::Key_1, Qt::ControlModifier, "1", 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13}, {Qt::Key_Escape, Qt::NoModifier, "", 27},
        {Qt::Key_Backspace, Qt::NoModifier, "", 8}, {Qt::Key_Left, Qt::NoModifier, "", 0},
        {Qt::Key_A, Qt::AltModifier, "a", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Teclas::caracterTecla(c.qt, c.mods, QString::fromLatin1(c.texto)), c.caracter)
            << c.qt << " " << c.texto;
}

// A focused button answers Enter, even one that is never the default; the
// default button keeps Enter while a box has the focus.
TEST(Teclas, EnterPulsaElBotonEnfocado)
{
    QDialog d;
    auto* caja = new QLineEdit(&d);
    auto* conectar = new QPushButton(QStringLiteral("Conectar"), &d);
    auto* otro = new QPushButton(QStringLiteral("Cancelar"), &d);
    // Qt switches autoDefault on for buttons in a dialog. With it off, a plain QPushButton passes
    // Enter on to the dialog, which would press Cancelar, so a rising conectado shows that the
    // focus wins over the default.
    conectar->setAutoDefault(false);
    otro->setAutoDefault(false);
    otro->setDefault(true);
    int conectado = 0, cancelado = 0;
    // Neither handler closes the dialog, so one window serves all the presses and the counters add
    // up.
    QObject::connect(conectar, &QPushButton::clicked, [&] { ++conectado; });
    QObject::connect(otro, &QPushButton::clicked, [&] { ++cancelado; });
    d.show();
    conectar->setFocus();
    QTest::keyClick(conectar, Qt::Key_Return);
    EXPECT_EQ(conectado, 1);
    EXPECT_EQ(cancelado, 0);
    // Keypad Enter is a separate key in Qt and needs its own check.
    QTest::keyClick(conectar, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(conectado, 2);
    conectar->setEnabled(false);
    QTest::keyClick(conectar, Qt::Key_Return);   // a disabled one leaves Enter to the window's default
    EXPECT_EQ(conectado, 2);
    EXPECT_EQ(cancelado, 1);
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(conectado, 2);
    EXPECT_EQ(cancelado, 2);
}

// In the program's own dialogs Enter in a box presses no button: Qt would
// make the first button of the window its automatic default.  A button the
// window makes its default keeps Enter; Qt's own dialogs keep theirs.
TEST(Teclas, EnterEnUnaCajaNoPulsaBotonesSalvoElPredeterminado)
{
    // The first pass has no default button, so Enter must press nothing; in the second only Grabar
    // may answer.
    for (const bool conPredeterminado : {false, true}) {
        QDialog d;
        // Created before the other button, which makes it the one Qt would choose as automatic
        // default.
        auto* maestro = new QPushButton(QStringLiteral("Obtener de Base Maestra"), &d);
        auto* caja = new QLineEdit(&d);
        auto* otro = new QPushButton(QStringLiteral("Grabar"), &d);
        otro->setDefault(conPredeterminado);
        int pulsados = 0, grabados = 0;
        QObject::connect(maestro, &QPushButton::clicked, [&] { ++pulsados; });
        QObject::connect(otro, &QPushButton::clicked, [&] { ++grabados; });
        d.show();
        caja->setFocus();
        QTest::keyClicks(caja, QStringLiteral("GALLETITAS"));
        QTest::keyClick(caja, Qt::Key_Return);
        EXPECT_EQ(pulsados, 0) << conPredeterminado;
        EXPECT_EQ(grabados, conPredeterminado ? 1 : 0);
        // Nothing in the test turns this off, and Qt turns it on for a button in a dialog, so
        // false here is the work of the program's own handling.
        EXPECT_FALSE(maestro->autoDefault());
        EXPECT_TRUE(d.isVisible());
    }
    // QInputDialog builds its buttons when it is first laid out; without show() the loop would
    // find none and check nothing. Cancel is left out under its English and its Spanish caption.
    QInputDialog qt;
    qt.show();
    for (QPushButton* b : qt.findChildren<QPushButton*>())
        if (b->text() != QLatin1String("Cancel") && b->text() != QLatin1String("Cancelar"))
            EXPECT_TRUE(b->autoDefault()) << b->text().toStdString();
}

// Space ticks the focused row of a list with ticks, whichever column the
// focus is in, and unticks it again.
TEST(Teclas, EspacioMarcaLaFilaEnfocada)
{
    QTreeWidget lista;
    lista.setColumnCount(3);
    for (int i = 0; i < 3; ++i) {
        auto* it = new QTreeWidgetItem(&lista, {QString(), QStringLiteral("LISTA %1").arg(i), QStringLiteral("1")});
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
    // Connected after the rows are built, so their initial check states are not counted.
    int cambios = 0;
    QObject::connect(&lista, &QTreeWidget::itemChanged, [&] { ++cambios; });
    lista.show();
    lista.setFocus();
    // The current cell is in column 2, which has no tick; Qt alone would try to toggle that cell
    // and leave column 0 as it is.
    lista.setCurrentItem(lista.topLevelItem(1), 2);
    QTest::keyClick(&lista, Qt::Key_Space);
    EXPECT_EQ(lista.topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(lista.topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Down leads to the last row, which gets its tick, and Up returns to the middle one, where
    // Space now removes the tick set before.
    QTest::keyClick(&lista, Qt::Key_Down);
    QTest::keyClick(&lista, Qt::Key_Space);
    QTest::keyClick(&lista, Qt::Key_Up);
    QTest::keyClick(&lista, Qt::Key_Space);
    EXPECT_EQ(lista.topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(lista.topLevelItem(2)->checkState(0), Qt::Checked);
    // Three presses of Space make three changes: the arrows alter no item, and a press handled
    // twice would raise the count.
    EXPECT_EQ(cambios, 3);
}
