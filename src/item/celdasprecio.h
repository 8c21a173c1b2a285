#pragma once
// A cell of the sale-price grid handed to the save as one field of its
// price row: which column of the price row a grid title stands for, how
// its text is written (an amount, or a date read as the operator types
// it), and what an empty cell becomes.

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class GrillaTexto;

namespace CeldasPrecio {

struct Par {
    QString columna;        // the price row's column
    QVariant valor;         // an amount's text, a date, or a null
    QString delimitador;    // "@" an amount, "'" a text or date, "" a ready literal
};

struct Resultado {
    std::optional<Par> par;   // none: the cell adds nothing
    QString mensaje;          // for a title that has no column
};

// The price row's column a grid title stands for: with offers by discount
// ("OfertaPorDescuento") the quantity and discount titles, the offer
// dates, the real mark-up and the columns named as such, then the class
// names (`nombresClase`, classes 1 to 8, the first match wins); "" for any
// other title.
QString Columna(const QString& titulo, const std::array<QString, 8>& nombresClase, bool ofertaPorDescuento = false);

// The literal a cell's text is written as in the price row's column
// `columna` (as Columna names it): an amount with "." for decimals (an
// empty cell 0, a text that is no number 0); a date as the date itself,
// with its time when it is not midnight (an empty cell Null); nullopt for
// a date that cannot be read.
std::optional<QString> Literal(const QString& columna, const QString& texto);

// `titulo` the grid column's title, `texto` the cell, `nombresClase` the
// display names of classes 1 to 8 (the first match wins).  The pair holds
// the cell's literal (Literal) with an empty delimiter: an empty amount
// is 0, an empty date Null; a date that cannot be read adds nothing.  Any
// other title: the message "No se puede Actualizar el campo <title>".
Resultado UpdateaCampo(const QString& titulo, const QString& texto, const std::array<QString, 8>& nombresClase,
                       bool ofertaPorDescuento = false);

// A cell of the current row of the sale-price grid `g` into the program's
// field list (ModGlobal::gCamposValores): `prim` starts the list afresh
// with it.  A row without the ID of its price row adds nothing; a title
// that has no column shows its message and adds nothing.  A first cell
// that adds nothing still empties the list: the previous row's pairs
// never reach the next statement.  An error goes to the common error
// dialog under "UpdateaCampo" (retry, ignore, leave).
void Agrega(const GrillaTexto& g, const QString& titulo, const QString& texto,
            const std::array<QString, 8>& nombresClase, bool prim);
// The same for a cell of row `fila` (the save hands every row over without
// moving the grid's current cell).
void Agrega(const GrillaTexto& g, int fila, const QString& titulo, const QString& texto,
            const std::array<QString, 8>& nombresClase, bool prim, bool ofertaPorDescuento = false);

}  // namespace CeldasPrecio
