#pragma once
// The price-draft marks of the cost tab without a window: the statements
// that read an item's pending draft (its own row and one row per sale
// list), which cost fields differ from the draft once both are formatted
// alike, and which sale-list cells differ, with the summary lines that
// tell the operator the draft values.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "item/rejillaventas.h"

class CamposArticulo;
class DB_Dll;
class GrillaTexto;

namespace BorradorPrecios {

// The 21 columns of the item's own draft row, in the order the statement
// reads them.
const QStringList& ColumnasArticulo();

// The item's own draft row (list type 'B') for a code in its stored form.
QString SentenciaArticulo(const QString& codigo);

struct Marca {
    QString campo;     // the bound column of the box
    QString tooltip;   // the draft value as the box would show it
};

// Each draft value (plain text; a null text for a null column, which is
// left out: the draft does not change it) against the text of the box
// bound to the column of the same name; both read as amounts (no number:
// 0) and formatted with the configured decimals.  The boxes whose texts
// differ, in column order.
// Puts the item's pending base draft (`codigo` in its stored form) into
// the fields, as a display of the item would put those columns: the
// amounts with `decimales`, a column the draft leaves empty keeps what the
// fields hold.  The insurance percentage, which the draft does not keep,
// is the draft's class-3 price over its class-1 price.  False when the
// item has no base draft (the fields are left alone).
bool PoneBorradorBase(DB_Dll& db, const QString& codigo, CamposArticulo& campos, int decimales);

std::vector<Marca> MarcasCampos(const QStringList& borrador, const std::function<QString(const QString&)>& textoCampo);

// The classes named by the settings and their display names.
using Clases = RejillaVentas::Clases;
// The draft row of one sale list of the item, read by the list's name.
// Its columns by position: 0 the name, 1 the mark-up, 2 to 5 the sale,
// competitor, suggested and offer prices, 6 and 7 the offer dates.
QString SentenciaLista(const Clases& k, const QString& codigo, const QString& nombreLista);

// The names of columns 1 to 7 of that row, as the statement gives them.
std::array<QString, 7> ColumnasLista(const Clases& k);

// How a column of the list's draft row is named in the summary: the
// mark-up as "MK REAL", the others by their own names.
QString NombreColumnaResumen(const QString& columna);

struct MarcasLista {
    std::vector<int> columnas;   // the grid columns to mark (2 to 8)
    QString linea;               // "LIST: \tMK REAL = 45\t..."
};
// The seven draft values of a list (columns 1 to 7 of its draft row, with
// their names) against the grid texts of columns 2 to 8 of its row,
// compared as text without regard to case; a mark-up or price that is a
// null text (not carried by the draft) is neither marked nor listed.  With `todas` every column is
// marked and listed.  The line lists the marked columns after the name.
MarcasLista ComparaLista(const QString& nombre, const std::array<QString, 7>& columnas,
                         const std::array<QString, 7>& borrador, const std::array<QString, 7>& celdas, bool todas);

// The summary of the lists with a draft row: one line each, CR LF apart.
QString Resumen(const QStringList& lineas);

// What an item's pending drafts mark on a window that shows the item.
struct Marcas {
    std::vector<Marca> campos;                  // boxes whose value the own draft changes
    std::vector<std::pair<int, int>> celdas;    // grid row and column of a differing list cell
    QStringList lineas;                         // one line per list with a draft, grid order
};
// Reads the drafts of the item `codigo` (its stored form): the own row
// against the boxes (`textoCampo` gives a box's text by its column), and
// each named row of the sale grid against the draft of the list or group
// of that name (the classes and their names read from the settings for
// every row); with `todas` every column of a list draft is marked.  Each
// statement runs as one step under `dialogo` (the error dialog's answer:
// Retry runs it again, Ignore goes on, any other leaves with what was read).
Marcas LeeMarcas(const QString& codigo, const GrillaTexto& grilla,
                 const std::function<QString(const QString&)>& textoCampo, bool todas,
                 const std::function<int(long numero, const QString& descripcion)>& dialogo);

}  // namespace BorradorPrecios
