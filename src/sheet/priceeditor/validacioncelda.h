#pragma once
// The check of one value typed into a cell of the sale price editor, without
// a window.  The column decides: a price class evaluates the typed text as
// arithmetic through the calculator and requires a number, with a notice
// when the offer price of an item in a running offer catalogue changes;
// the offer dates keep their order; "MK REAL" is one typed number
// (Vb::typedNumberText), which the cell then holds in the regional form;
// "MKTEORICO" lies from 0 to 100; any other column takes the text as typed.
//
// A price text may hold only digits, "," and ".", blanks, "$", the seven
// operators (+ - * / \ ^ %) and parentheses, and may not end in an
// operator: a slip such as "150*" or "1O0" is refused, never read as a
// price.  Each number in it is read as every typed amount is
// (Vb::typedNumberText: "1.234,5" is 1234,5, "1.5" one and a half), and
// one that is no number ("1,5.5", "1,2,3") refuses the text, as does a
// text of more than 300 characters, a division by zero and a result the
// calculator cannot give; the cell then shows the result in the regional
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
    bool grupo = false;                    // the row stands for a group of lists
};

struct Resultado {
    bool rechazado = false;
    QString mensaje;            // why, when refused
    bool esPrecio = false;      // a price or margin column: `valor` goes to the editor and the cell
    QString valor;
    bool vaciaHasta = false;    // the row's offer end is emptied
    bool avisoInsert = false;   // "Atencion, el articulo esta en un Insert" is due
};

// `ahora` gives the server's clock; it is asked only for the notice.
Resultado Valida(const Entrada& e, cFormulas& formulas, const std::function<QDateTime()>& ahora);

// Whether a price text is one the calculator is given at all.
bool TextoPrecioAdmitido(const QString& texto);

}  // namespace ValidacionCelda
