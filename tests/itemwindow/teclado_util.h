#pragma once
// Text typed into a box of the item window or the item card as the keyboard
// sends it, key by key, from the main keyboard or the keypad.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <utility>
#include <vector>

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

// A cell of `g` clicked, then a value of the cells' keyboard table typed
// over it: null opens its box on the stored text with a double click, ""
// is "1" then Backspace; each key goes where the keyboard is (the first
// one, on the grid, opens the box), or to `ventana` when nothing has it.
inline void tecleaEnCelda(QAbstractItemView* g, const QModelIndex& celda, const char* v, QWidget* ventana)
{
    const QPoint centro = g->visualRect(celda).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
    QApplication::processEvents();
    const auto foco = [ventana] { return QApplication::focusWidget() ? QApplication::focusWidget() : ventana; };
    if (!v) {
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
    } else {
        for (const QChar c : *v ? QString::fromUtf8(v) : QStringLiteral("1\b")) {
            if (c == u'\b')
                QTest::keyClick(foco(), Qt::Key_Backspace);
            else
                teclea(foco(), QString(c));
        }
    }
    QApplication::processEvents();
}

// The tabs of window `w` that hold `control` clicked, the outer one first,
// as the operator brings a control into sight.
inline void muestraPestana(QWidget& w, QWidget* control)
{
    std::vector<std::pair<QTabWidget*, int>> pestanas;
    for (QWidget* p = control; p && p != &w; p = p->parentWidget())
        if (auto* tabs = p->parentWidget() ? qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()) : nullptr;
            tabs && tabs->indexOf(p) >= 0)
            pestanas.emplace_back(tabs, tabs->indexOf(p));
    for (auto it = pestanas.rbegin(); it != pestanas.rend(); ++it) {
        QTabBar* barra = it->first->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(it->second).center());
    }
    QApplication::processEvents();
}

// Another tab of the one that holds `control` clicked: the control out of
// sight.
inline void otraPestana(QWidget& w, QWidget* control)
{
    for (QWidget* p = control; p && p != &w; p = p->parentWidget())
        if (auto* tabs = p->parentWidget() ? qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()) : nullptr;
            tabs && tabs->indexOf(p) >= 0) {
            QTabBar* barra = tabs->tabBar();
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(tabs->indexOf(p) == 0 ? 1 : 0).center());
            QApplication::processEvents();
            return;
        }
}

}  // namespace ventanatest
