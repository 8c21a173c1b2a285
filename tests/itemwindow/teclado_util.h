#pragma once
// Text typed into a box of the item window or the item card as the keyboard
// sends it, key by key, from the main keyboard or the keypad.

#include <QLineEdit>
#include <QString>
#include <QTest>

namespace ventanatest {

// Each key with its code and its text: digits, signs and the point from
// the keypad when `teclado`, the rest from the main keyboard.
inline void teclea(QWidget* w, const QString& texto, bool teclado = false)
{
    for (const QChar c : texto) {
        Qt::Key k = Qt::Key_unknown;
        if (c.isDigit())
            k = Qt::Key(Qt::Key_0 + c.digitValue());
        else if (c.isLetter())
            k = Qt::Key(Qt::Key_A + (c.toUpper().unicode() - 'A'));
        else
            switch (c.unicode()) {
            case '-': k = Qt::Key_Minus; break;
            case '+': k = Qt::Key_Plus; break;
            case '.': k = Qt::Key_Period; break;
            case ',': k = Qt::Key_Comma; break;
            case '/': k = Qt::Key_Slash; break;
            case ' ': k = Qt::Key_Space; break;
            default: break;
            }
        const bool numerico = c.isDigit() || c == u'-' || c == u'+' || c == u'.';
        QTest::sendKeyEvent(QTest::Click, w, k, QString(c), teclado && numerico ? Qt::KeypadModifier : Qt::NoModifier);
    }
}

// The box given the keyboard as Tab gives it, its text selected, the
// operator's text typed over it (an empty one: Delete) and Enter (the
// keypad's with `teclado`).
inline void reemplaza(QLineEdit* caja, const QString& texto, bool teclado = false)
{
    caja->setFocus(Qt::TabFocusReason);
    caja->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(caja, Qt::Key_Delete);
    teclea(caja, texto, teclado);
    QTest::keyClick(caja, teclado ? Qt::Key_Enter : Qt::Key_Return, teclado ? Qt::KeypadModifier : Qt::NoModifier);
}

}  // namespace ventanatest
