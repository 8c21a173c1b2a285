#pragma once
// The keyboard table of the amount cells' tests: the values typed into a
// cell and the ways a clerk leaves it, the same for every program's grid.

#include <Qt>

namespace salidasceldas {

// null: the cell's stored text, the box opened by a double click; "": the
// cell emptied ("1" typed, then Backspace).
inline constexpr const char* kValores[] = {nullptr, "100,555", "1.234,50", "-5", "abc", "", "0,005"};

// Qt::Key_unknown: a click on another cell, or with `control` a click on
// another control of the window (a box, a button, a tab), which takes the
// focus from the box.
struct Salida {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
    bool control = false;
};
inline const Salida kSalidas[] = {{"Enter", Qt::Key_Return, {}},
                                  {"Tab", Qt::Key_Tab, {}},
                                  {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
                                  {"Down", Qt::Key_Down, {}},
                                  {"click", Qt::Key_unknown, {}},
                                  {"click on another control", Qt::Key_unknown, {}, true},
                                  {"F2", Qt::Key_F2, {}},
                                  {"Esc", Qt::Key_Escape, {}}};

}  // namespace salidasceldas
