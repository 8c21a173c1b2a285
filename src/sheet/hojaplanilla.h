#pragma once
// What the spreadsheet window does over its grid's texts without a window:
// a column found by its heading, the columns shown as amounts, and the
// statement that reads one row again.  Row 0 holds
// the headings; column 0 is the grid's fixed column.

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class GrillaTexto;
class AdoRecordset;

namespace HojaPlanilla {

// Titles and field names are compared ignoring case.
bool Igual(const QString& a, const QString& b);
bool EnLista(const QString& titulo, std::initializer_list<const char*> lista);

// Index of the first column whose heading equals `titulo` (case ignored,
// nothing trimmed); -1 when none.
int ColId(const GrillaTexto& g, const QString& titulo);

// The discount and surcharge columns: "Dto7", "Dto8", "Dto9", "rec1",
// "rec2", "rec3" (trimmed title, case ignored).
bool EsColumnaNumero(const QString& nombreColumna);

// The columns of those: their cells hold the stored value whole and show
// it with two decimals, no thousands separator.
std::vector<int> ColumnasNumero(const GrillaTexto& g);

// The columns that show amounts: the cost, the internal taxes, the
// mark-up, the eight classes (headed by `clases`) and the sale lists'
// margins and prices added after the load.  Not the rates, discounts,
// surcharges nor quantities.
std::vector<int> ColumnasImporte(const GrillaTexto& g, const std::array<QString, 8>& clases);

// A stored value's text in a cell, as the load puts it there: an amount of
// a money field in the regional form with the configured decimals and any
// further decimal it has (the stored value whole, which the grid shows
// rounded), any other value as the grid writes it.
QString TextoCelda(const QVariant& valor, bool importe);

// Reading one row again: the statement over the stock view by the item's
// key and, for each column it reads, the grid column and the field that
// fills it.  Columns added after the load (titles that begin with
// "Utilidad" or hold "*", and the four offer columns after a list's
// price column) are left out, as is the column that only
// numbers the rows.  `equiCampo` gives the select expression a heading
// stands for ("[Lista]" -> "[Precio1]"), the heading itself when none.
struct Relectura {
    QString sentencia;
    std::vector<std::pair<int, QString>> campos;   // grid column, field name
};
// With `columna` set, that column only (nothing to read when it is one of
// the columns left out).
Relectura ArmaRelectura(const GrillaTexto& g, const std::function<QString(const QString&)>& equiCampo, qint64 id,
                        int columna = -1);
// With `columnas`, those columns only.
Relectura ArmaRelectura(const GrillaTexto& g, const std::function<QString(const QString&)>& equiCampo, qint64 id,
                        const std::vector<int>& columnas);

// Puts the read row into grid row `fila`: each field's text as the load
// shows it (TextoCelda); a field the row lacks or holds NULL leaves its cell
// as it was, or empties it with `nulos`.
void AplicaRelectura(GrillaTexto& g, int fila, const Relectura& r, AdoRecordset& rs, bool nulos = false);

}  // namespace HojaPlanilla
