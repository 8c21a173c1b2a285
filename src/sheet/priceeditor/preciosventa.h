#pragma once
// Opening the sale price editor, as the spreadsheet's and the drafts
// window's commands do for the item of their current row.

#include <QString>

class FrmPreciosVenta;

namespace PreciosVenta {

// The program's one editor window, created on first use.
FrmPreciosVenta& Ventana();

// Opens the editor for the item `codigo`: Articulos::gCod takes the code,
// Articulos::gBorrador whether the additional start-up parameter is
// "borrador" (any case), the window's pIdArticulo the trimmed code; the
// window is shown modeless and the caller goes on.  While the window is
// open it comes to the front: with nothing edited since its load it loads
// the new item, with edits pending it keeps the item it shows.
FrmPreciosVenta& Abrir(const QString& codigo);

// Deletes the window (the end of the program, tests); the next use makes
// a new one.
void Libera();

}  // namespace PreciosVenta
