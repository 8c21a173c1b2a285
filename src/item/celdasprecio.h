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
    QString delimitador;    // "@" an amount, "'" a text or date
};

struct Resultado {
    std::optional<Par> par;   // none: the cell adds nothing
    QString mensaje;          // for a title that has no column
};

// The price row's column a grid title stands for: with offers by discount
// ("OfertaPorDescuento") the quantity and discount titles, the class names
// (`nombresClase`, classes 1 to 8, the first match wins), the offer dates,
// the real mark-up and the columns named as such; "" for any other title.
QString Columna(const QString& titulo, const std::array<QString, 8>& nombresClase, bool ofertaPorDescuento = false);

// `titulo` the grid column's title, `texto` the cell, `nombresClase` the
// display names of classes 1 to 8 (the first match wins).  An empty
// amount is 0, an empty date null; a date that cannot be read adds
// nothing.  Any other title: the message "No se puede Actualizar el
// campo <title>".
Resultado UpdateaCampo(const QString& titulo, const QString& texto, const std::array<QString, 8>& nombresClase);

// A cell of the current row of the sale-price grid `g` into the program's
// field list (ModGlobal::gCamposValores): `prim` starts the list afresh
// with it.  A row without the ID of its price row adds nothing; a title
// that has no column shows its message and adds nothing.  A first cell
// that adds nothing still empties the list: the previous row's pairs
// never reach the next statement.  An error goes to the common error
// dialog under "UpdateaCampo" (retry, ignore, leave).
void Agrega(const GrillaTexto& g, const QString& titulo, const QString& texto,
            const std::array<QString, 8>& nombresClase, bool prim);

}  // namespace CeldasPrecio
