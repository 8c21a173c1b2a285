#pragma once
// The keyboard table of the amount cells' tests: the values typed into a
// cell and the ways a clerk leaves it, the same for every program's grid.

#include <Qt>

namespace salidasceldas {

// null: the cell's stored text, the box opened by a double click; "": the
// cell emptied ("1" typed, then Backspace).
inline constexpr const char* kValores[] = {nullptr, "100,555", "1.234,50", "-5", "abc", "", "0,005"};

// Qt::Key_unknown: a click on another cell.
struct Salida {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
};
inline const Salida kSalidas[] = {{"Enter", Qt::Key_Return, {}},
                                  {"Tab", Qt::Key_Tab, {}},
                                  {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
                                  {"Down", Qt::Key_Down, {}},
                                  {"click", Qt::Key_unknown, {}},
                                  {"F2", Qt::Key_F2, {}},
                                  {"Esc", Qt::Key_Escape, {}}};

}  // namespace salidasceldas
