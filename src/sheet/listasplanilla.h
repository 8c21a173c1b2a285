#pragma once
// The price-list columns of the sheet without a window: the ticked sale
// lists turned into a condition, one block of six columns per list added
// before the key column (margin, class price, two offer quantities with
// their values), and the cells of each item row worked from one read of the
// page's items and their price rows.
//
// A block, for a sheet whose key column was C-1:
//   C-1 "Utilidad " + id (800 twips)   margin over the item's cost
//   C   id + 4 blanks + name + "*"      the class price (thousands separators)
//   C+1..C+4 "CantOf1" "DescOf1" "CantOf2" "DescOf2"  (1250 twips each)
//   C+5 the key column ("ID") again, last.
// All six right-aligned (7).  An item without a price row in a list shows
// "0" in its six cells.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "core/modglobal_fmt.h"
#include "platform/currency.h"

class AdoConnection;
class GrillaTexto;

namespace ListasPlanilla {

// A sale list as its header row gives it (id as stored, untrimmed).
struct Lista {
    QString id;
    QString nombre;
};

// " AND ( IDLISTA = '   1'  OR  IDLISTA = '   2' ) " from the texts of the
// ticked entries (the last ten characters hold the list id, brought to
// the 4-character code form and quoted); empty when none is ticked.
QString Condicion(const QStringList& entradasTildadas);

// The header rows of the ticked sale lists (no order of its own).
QString SentenciaCabeceras(const QString& condicion);

// The six columns of each list before the key column, which stays last
// with its heading.
void AgregaBloques(GrillaTexto& g, const std::vector<Lista>& listas);

// The columns of the price blocks: each block's price column (the one
// whose heading ends the list's name with "*"), searched from `desde`
// in steps of six.
std::vector<int> ColumnasPrecio(const GrillaTexto& g, int desde);

// The 4-character code of the list a price column belongs to (the first
// four characters of its heading); empty for a heading that names none.
QString ListaDeColumna(const QString& titulo);

// One item as the lists need it, and its price rows by list code.
struct PrecioLista {
    QVariant precio;          // the class price
    bool conIva = false;
    QVariant cantOf2, precio9, cantOf3, precio10;
};
struct ArticuloListas {
    QString codigo;           // stored form
    Currency costo;
    Currency tasaIva;
    bool exento = false;
    QHash<QString, PrecioLista> precios;
};
using Articulos = QHash<qint64, ArticuloListas>;

// Whether the sale price class names a price field ("1" to "10", as
// read: a blank or a padded class names none).
bool ClaseValida(const QString& clase);

// One statement for the items with those keys and their rows in those
// sale lists (4-character codes): item code, cost, VAT rate and exemption,
// and of each price row the class price, the VAT flag and the offers.  The
// price rows are found by item, type and list (the item's index), never by
// scanning a list.
QString SentenciaPrecios(const std::vector<qint64>& claves, const QStringList& listas, const QString& clase);

// Reads the items with those keys, a statement per thousand keys.
Articulos LeePrecios(AdoConnection& cn, const std::vector<qint64>& claves, const QStringList& listas,
                     const QString& clase);

// What the cells need besides the row: the default VAT rate (setting
// "piva") for prices with VAT of items without a rate of their own.
struct Formato {
    Currency piva;
    // Amounts with the configured decimals, read when made.
    ModGlobal::FormatoMoneda conMiles{ModGlobal::DecimalesConfigurados, 1};
    ModGlobal::FormatoMoneda sinMiles{ModGlobal::DecimalesConfigurados, 0};
};

// The six texts of a block in column order (margin, price, CantOf1,
// DescOf1, CantOf2, DescOf2): "0" six times when the item has no row in
// the list.  The margin is the item window's arithmetic over the item's
// cost (none for a cost of 0, shown as zero).
QStringList Celdas(const ArticuloListas& a, const QString& lista, const Formato& f);

}  // namespace ListasPlanilla
