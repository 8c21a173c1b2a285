#pragma once
// The check of one value typed into a cell of the sale price editor, without
// a window.  The column decides: a price class evaluates the typed text as
// arithmetic through the calculator and requires a number, with a notice
// when the offer price of an item in a running offer catalogue changes;
// the offer dates keep their order; "MKTEORICO" lies from 0 to 100; any
// other column takes the text as typed.
//
// A price text may hold only digits, "," and ".", blanks, "$", the seven
// operators (+ - * / \ ^ %) and parentheses, and may not end in an
// operator: a slip such as "150*" or "1O0" is refused, never read as a
// price.  A number mixing both separators other than as the regional
// grouping ("1,5.5") is refused too, and so is a text of more than 300
// characters.  So is a division by zero and a result the calculator cannot give.
// A plain number is read as the calculator reads numbers ("1.5" and
// "1.5+0" are both one and a half); the cell then shows it in the regional
// form.  A price below zero is refused in every class, the message naming
// the item.  Any failure while checking refuses the value with the
// column's message: a value is never taken on a failure.

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

class cFormulas;

namespace ValidacionCelda {

struct Entrada {
    QString columna;                       // the edited column's title
    QString valor;                         // the text typed
    std::array<QString, 8> nombresClase;   // display names of classes 1 to 8
    QString nombreOferta;                  // title of the offer class's column
    QString precioInsert;                  // the insert price the panel shows
    QString desde, hasta;                  // the row's offer dates
    QString articulo;                      // the item's code, for the refusal of a negative price
    QString lista;                         // the row's list or group
};

struct Resultado {
    bool rechazado = false;
    QString mensaje;            // why, when refused
    bool esPrecio = false;      // a price column: `valor` goes to the editor and the cell
    QString valor;
    bool vaciaHasta = false;    // the row's offer end is emptied
    bool avisoInsert = false;   // "Atencion, el articulo esta en un Insert" is due
};

// `ahora` gives the server's clock; it is asked only for the notice.
Resultado Valida(const Entrada& e, cFormulas& formulas, const std::function<QDateTime()>& ahora);

// Whether a price text is one the calculator is given at all.
bool TextoPrecioAdmitido(const QString& texto);

}  // namespace ValidacionCelda
