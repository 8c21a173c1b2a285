#pragma once
// The sheet's one validation of a value, for a filter box (by its bound
// field) or the cell editor (by its column's title), without a window: it
// answers whether the value is refused and the message to show, the text
// the control takes instead of what was typed (an account's code, "True"
// or "False"), and the upper box of a range to fill.  Codes are looked up
// on the session's database, every typed value quoted.

#include <QString>
#include <functional>
#include <optional>

#include "sheet/sentenciaplanilla.h"

class GrillaTexto;

namespace ValidacionPlanilla {

struct Contexto {
    SentenciaPlanilla::Clases clases;   // the titles of the class columns
    bool validaCodigoBarra = false;     // a bad check digit refused outright
    // The sheet and its current row, for the barcode columns; none for a
    // filter box.
    const GrillaTexto* grilla = nullptr;
    // The text of the filter box bound to a field; an empty text when the
    // window has none.
    std::function<QString(const QString& campo)> textoFiltro;
    // The code of the item of the row when the sheet does not show it.
    std::function<QString()> codigoFila;
    // Yes (true) or No to a question; the default asks the operator.
    std::function<bool(const QString& texto, const QString& titulo)> pregunta;
};

struct Resultado {
    bool rechazado = false;
    QString mensaje;                 // shown once when refused
    std::optional<QString> texto;    // the control's new text
    QString campoHasta, valorHasta;  // the upper box of a range to fill, and its value
};

Resultado Valida(const QString& campo, const QString& texto, const Contexto& c);

// The three-line message of a value that is neither yes nor no.
extern const QString kSiNo;

}  // namespace ValidacionPlanilla
