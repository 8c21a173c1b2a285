#pragma once
// The rules of the sheet's cell editor without a window: which cells open
// the edit box (and the message of a refusal), the look-up kind a column
// gives the box, the cell the current cell goes to after a committed or a
// refused edit, what a typed key becomes in the box, and the columns the
// fill-down acts on.  Column titles are compared ignoring case.

#include <QString>
#include <functional>
#include <optional>

#include "item/fletepolitica.h"
#include "sheet/sentenciaplanilla.h"

class GrillaTexto;

namespace EditorPlanilla {

// The look-up kind of a column ("Proveedores", "UnidadMedida", "Rubros",
// "Marcas", "Familias", "Percepciones", "Monedas", "CuentasContables"),
// empty for a column without one.
QString TagColumna(const QString& titulo);

// What the open rules read of the window and the row.
struct Contexto {
    bool soloCodigosBarra = false;   // "CBAR" mode
    bool modificaPrecio = false;     // the user's price right
    QString clasePrecioListaProv;    // the class of the supplier's list price
    QString esRetail;                // the setting "EsRetail", read at each attempt
    SentenciaPlanilla::Clases clases;   // the display names of the classes (the columns' titles)
    bool columnaPolitica = false;    // the sheet shows "PoliticaPrecios"
    QString politicaFila;            // the row's "PoliticaPrecios" cell
};

// The policy row of a code (none when no policy has it).
using LectorPolitica = std::function<std::optional<CostoTab::FilaPolitica>(const QString& codigo)>;

// Whether the cell opens; a refusal carries its message ("" for a silent
// one).
struct Decision {
    bool abre = false;
    QString mensaje;
};
Decision Apertura(const QString& titulo, const Contexto& c, const LectorPolitica& politica);

// Whether a policy row leaves a price column to the operator: the cost
// when FCOSTO is "<COSTO>" or null; class n when its formula is empty, or
// when its number is 0 and its formula is "<CLASEn>"; the mark-up always.
// No row leaves every column.
bool PoliticaPermite(const std::optional<CostoTab::FilaPolitica>& fila, const QString& titulo,
                     const SentenciaPlanilla::Clases& clases);

// Where the current cell goes after an edit: an arrow sent to the grid
// (as typed), the column set first where one is given.
enum class Flecha { Ninguna, Abajo, Derecha };
struct Avance {
    Flecha flecha = Flecha::Ninguna;
    int columnaAntes = -1;   // -1: the column stays
};
// `abajo`: "ChkAbajo" ticked (Enter moves down).  A committed edit moves
// down (not from the last row) or right; from the last editable column
// (Cols - 2) unticked it moves down in that column.  After a refusal the
// same, except that from the last editable column it goes to column 1 of
// the next row.
Avance Siguiente(bool abajo, bool trasRechazo, int fila, int col, int filas, int cols);

// The character a key typed in the edit box gives (0: none): Enter gives
// nothing; every other key is kept as typed, points and commas included,
// for the commit reads the whole amount ("1.234,50") in one way.
int TeclaCaja(int keyAscii);

// Whether the fill-down acts on column `col`: never on the columns titled
// "ID", "IdArticulo", "Imagen", "Stock", "Usuario", "Deposito"; on
// "Utilidad" only when the sale class is above 0 outside retail
// configuration.
bool EsColumnaEditable(const GrillaTexto& g, int col, const QString& clasePrecioVenta, const QString& retail);

}  // namespace EditorPlanilla
