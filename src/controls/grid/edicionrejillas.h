#pragma once
// Editing of the small grids of the item windows (custom fields, supplies,
// labour tasks, similar items, the variants window's children in code and
// in Procedencia mode) through their floating text box, worked out
// without widgets: what
// the box opens with, which cells take it, where an editor key leads, what
// a key does in the grid itself, which field name and look-up the box
// carries over each column, and the cost of a supply or task row.

#include <QString>
#include <optional>

#include "platform/currency.h"

class QLineEdit;

namespace EdicionRejillas {

// InsumosFicha and TareasFicha are the item card's supplies (six columns,
// the last the price class) and tasks grids.
enum class Rejilla {
    Personalizados,
    Insumos,
    Tareas,
    Similares,
    Ventas,
    VariantesCodigo,
    VariantesProcedencia,
    InsumosFicha,
    TareasFicha
};

// Text the editor opens with: a printable character (code above 32) alone,
// otherwise the cell's own text.  The caret always goes to the end.
QString TextoApertura(int caracter, const QString& celda);

// Cells the editor opens on.  Custom fields: the values (column 1).
// Supplies: the code and the quantity (description, unit and cost come
// from the supply).  Tasks: code, description, minutes and seconds (the
// cost is computed).  Variants: the web flag, description, barcode and
// supplier code (code mode: code, sex, size and colour come from the
// generation), or every column from the web flag to the supplier code
// (Procedencia mode).  Never on the heading row.
bool Editable(Rejilla r, int fila, int col);

// What a key or a double click on a cell does: open the editor, nothing, or
// move on (Salto) without opening.  The item card's supplies open the
// description only on a row whose code is "*" (else move on); going by
// percentage, the unit and the cost move on and the percentage opens only
// on a row with a code; its tasks never open the cost.  Other grids open
// where Editable says.
enum class Apertura { Abre, Nada, Avanza };
Apertura AperturaCelda(Rejilla r, int fila, int col, const QString& codigoFila, bool porPorcentaje);

// Sale-price grid: whether a cell opens, by the name in column 0 of its
// row (a spare row has none) and the title of its column; the list or
// group name, the price row's ID and the VAT flag never open; with
// `sinPolitica` neither does a price policy ("POLITICAPRECIOS").
bool ColEdit(const QString& nombreFila, const QString& titulo, bool sinPolitica = false);
// Where a refused cell sends the current cell: one column right, or from
// the column before the last two to column 1 of the next row; nullopt on
// the last row there (nothing moves).
struct Celda {
    int fila = 0, col = 0;
};
std::optional<Celda> Salto(int fila, int col, int filas, int cols);
// The sale grid's offer dates ("Oferta_Desde", "Oferta_Hasta", any case).
bool EsColumnaFecha(const QString& titulo);
// The date aid of the offer dates: the text before a key is added gets a
// "/" when it has 2 or 5 characters, except for Backspace.
QString AyudaFecha(const QString& texto, int tecla);

// The sale grid's floating editor over a column titled `titulo`: its
// DataField, its MaxLength (10 for the offer dates, `largoPolitica` for
// "PoliticaPrecios", `largo` for any other) and, with `conTag`, its Tag
// ("Fecha" for the dates, "V_Ta_PoliticaPrecios" for the policy, none for
// the rest).
void PreparaEditorVentas(QLineEdit* editor, const QString& titulo, bool conTag, int largo, int largoPolitica);
// ColEdit for the cell under the editor, by the editor's DataField, which
// is trimmed and written back.
bool ColEditEditor(QLineEdit* editor, const QString& nombreFila, bool sinPolitica = false);
// A character typed in the sale grid's editor, before it goes in: in the
// offer dates the date aid; elsewhere the field's typing filter (a
// replaced character is typed here and the key dropped); Enter is dropped.
void TeclaEditorVentas(QLineEdit* editor, int& KeyAscii);

// Field name and look-up table the editor carries over a column; nullopt:
// the editor keeps what it has (the custom-field editor has no look-up).
struct Propiedades {
    QString dataField, tag;
    int largo = 0;   // MaxLength; 0 leaves it as it is
};
std::optional<Propiedades> PropiedadesColumna(Rejilla r, int col);

// An editor key: where the current cell goes and what happens to the text.
struct Paso {
    bool ocultar = false;       // Esc: the editor goes without committing
    bool aLaRejilla = false;    // the grid takes the focus back (commits a visible editor)
    int fila = 0, col = 0;      // current cell afterwards
    bool agregaFila = false;    // an empty row goes at the end first
};
// `filas`/`cols` are the grid's sizes (row 0 the heading).  Enter and Tab
// commit and move on (custom fields: the next row's value; supplies and
// tasks: the next editable cell of the row, then of the next row, adding
// one at the end from the last row; sale grid: one column right, from the
// last column to column 0 of the next row, adding one at the end); Up and
// Down commit and move a row (never onto the heading); Esc cancels.  Any
// other key: nullopt (the editor keeps it).  Similar items: Enter on the
// first column goes to the first column of the next row (adding one at the
// end on the last row) and stays put elsewhere; Down goes to the first
// column of the next row.
// Item card (InsumosFicha, TareasFicha): Enter and Tab follow the entry
// order (supplies: code to quantity, or to the description on a "*" row
// (`asterisco`), description to unit to quantity; tasks: code and
// description to minutes, then seconds) and from the quantity, cost or
// class (seconds or cost) to column 0 of the next row, adding one on the
// last; Down goes to column 0 of the next row without adding.
// Variants: Enter on the last editable column (the barcode in code mode,
// the supplier code in Procedencia mode) goes to the next row, or, from
// the last row when it has a code (`conCodigo`), to a row added at the
// end; it lands on the barcode (code mode) or the code (Procedencia
// mode).  Elsewhere Enter stays in code mode and in Procedencia mode walks
// code, sex, size, colour, barcode and supplier code (the description and
// the web flag stay).  Up goes a row up, keeping the column; Down a row
// down onto column 0; Esc cancels; Tab does nothing.
std::optional<Paso> TeclaEditor(Rejilla r, int tecla, int fila, int col, int filas, int cols,
                                bool conCodigo = true, bool asterisco = false);

// A key in the grid itself: Delete removes the current row while another
// data row remains, Insert puts an empty row at the current one, End moves
// on as Tab; nothing in the custom-field grid.  Similar items:
// Delete removes the current row while another data row remains, Insert
// puts an empty row below the current one.  Variants: Delete removes (and
// suspends) the current child, Insert puts an empty row at the current
// one, End moves on as Tab (the focus to the window's next control).
enum class AccionRejilla { Nada, QuitarFila, AgregarFila, Avanzar, InsertarDebajo };
AccionRejilla TeclaRejilla(Rejilla r, int tecla);

// Cost of a supply row: the supply's cost in the row's unit x the quantity
// (regional text), as Currency, as an amount with `decimales` (0: the
// locale's digits).
QString CostoInsumo(const Currency& costo, const QString& cantidad, int decimales);

}  // namespace EdicionRejillas
