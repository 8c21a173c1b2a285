#pragma once
// The price lists that hold an item, as the tab "Listas" shows them: one
// row per list with its tick (the membership), name, code, the prices of
// classes 1 to 8 and the currency.  Loading from the database, the search
// of a row by list code, tick all / none, the sort toggle of a view, and
// the statements that make the price table follow the ticks.  No widget
// here: the window copies rows to and from its list views.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "core/otraestacion.h"
#include "item/estadoprecios.h"
#include "platform/currency.h"
#include "pricing/costoventas.h"

class DB_Dll;

namespace ListasPrecios {

struct Fila {
    bool marcada = false;
    QString nombre;                   // column 1
    QString codigo;                   // column 2, the list code
    std::array<QString, 8> precios;   // columns 3 to 10
    QString moneda;                   // column 11
    QString costo;                    // the cost column, when the views have one
};
using Filas = std::vector<Fila>;

// How a window's views show the rows: with a cost column, prices the row
// lacks (null) as empty texts, and the separator of a purchase row's list
// name and the supplier's code.  The default is the item window's.
struct Formato {
    bool conCosto = false;
    bool nulosVacios = false;
    QString separador = QStringLiteral(" \u2013 ");
};

// Column titles and widths in twips: the untitled tick column, "Lista de
// Precios", "Codigo", the eight class names, "Moneda".
inline constexpr int kColumnas = 12;
QStringList Titulos(const std::array<QString, 8>& nombresClases);
const std::array<int, kColumnas>& AnchosTwips();
// With a cost column: "COSTO" after "Codigo" and an untitled hidden last
// column (fourteen in all), the widths likewise.
QStringList Titulos(const std::array<QString, 8>& nombresClases, const Formato& formato);
std::vector<int> AnchosTwips(const Formato& formato);


// Position of the first row whose code equals `lista` (both trimmed, any
// case); that row gets ticked when `articulo` equals `idArticuloLista`
// (trimmed, any case).  Nothing found: nullopt and no row changes.
std::optional<int> ExisteEnList(Filas& filas, const QString& lista, const QString& articulo,
                                const QString& idArticuloLista);

// Ticks or clears every row; ticking also copies the given prices and
// currency into every row.  Clearing leaves the texts.
void MarcarLista(Filas& filas, bool marca, const std::array<QString, 8>& precios, const QString& moneda);

// "Macar Todo" on the sale lists, the sale class being `clase` (1 to 8).
// A list that holds the item shows its own row: a row already ticked keeps
// its texts, and an unticked one whose list holds a stored row of the item
// (ticked in `guardadas`, the rows as the view was loaded) is ticked with
// that row's texts.  Every other list is a new row: with a price above 0
// for the class in `precios` it is ticked with `precios`, `moneda` and
// `costo` (the item's, for a view with a cost column).  Without one no row
// gets a sale price nobody gave it: an unticked row with a sale price of
// its own above 0 is ticked with its prices, and every other row stays
// unticked; their names are returned, in row order, for one message.
QStringList MarcarVentas(Filas& filas, int clase, const std::array<QString, 8>& precios, const QString& moneda,
                         const QString& costo = {}, const Filas* guardadas = nullptr);

// The message for lists left out because the item has no sale price for
// them (one list, or several named together).
QString AvisoSinPrecioVenta(const QStringList& listas);

// The sale rows of a view after a price step of the item, as the price
// state derives them from the rows as loaded (`mostradas`): a row ticked
// when loaded takes its cost and its sale-class price (class `clase` 1 to
// 8) from the state (a row that sold at the item's price follows it once
// the cost moved), unless the operator changed the row since the last
// step (`derivadas`, the rows as the last step left them, updated here).
// The order of the steps does not matter: each starts from the rows as
// loaded.  True when a row of the view changed.
bool SiguenPrecioVenta(Filas& filas, const Filas& mostradas, Filas& derivadas, int clase,
                       const EstadoPrecios::Estado& estado, int decimales, const Formato& formato);

// The sale-class price a sale list newly ticked for the item starts from,
// as text: the item's own when above 0, else the item's price in the first
// other ticked list that has one above 0, else `desdeCosto` (the cost with
// the item's mark-up) when above 0; empty when there is none.
QString PrecioVentaInicial(const Filas& filas, int clase, const QString& delArticulo, const Currency& desdeCosto,
                           int decimales);

// The sort order of a view: every header click flips it, whatever the
// column; the first click gives descending (a view starts ascending).
class Orden {
public:
    // The order to sort by after a click.
    bool clic()
    {
        descendente_ = !descendente_;
        return descendente_;
    }
    bool descendente() const { return descendente_; }

private:
    bool descendente_ = false;
};

// The supplier cost lists that hold the item (`articulo25`, the item code
// in its 25-character form): "name – supplier code" rows, unticked (the
// window ticks them with its own prices).  Prices with `decimales`.
Filas CargaCompras(DB_Dll& db, const QString& articulo25, int decimales, const Formato& formato = {});
// The item's sale rows as stored, by list code (trimmed, upper case).
using FilasGuardadas = QHash<QString, OtraEstacion::Fila>;

// Every sale list, unticked, then the item's sale rows ticked with their
// prices and currency; a row of a list without a sale header comes after
// the headers, ticked (the item is in it).  With `guardadas`, those rows as
// read (what a save compares the rows stored then with).
Filas CargaVentas(DB_Dll& db, const QString& articulo25, int decimales, const Formato& formato = {},
                  FilasGuardadas* guardadas = nullptr);

// Statements that make the price table follow the rows of one view
// directly (`tipo` "C" supplier lists, "V" sale lists), for the item
// `articulo25`:
// - sale lists: a ticked list without the item's row gets one (name, item,
//   VAT flag and currency from another row of the list, else no VAT and the
//   currency by its description; prices from the row's texts, text that is
//   no number 0); an unticked list loses the item's row;
// - supplier lists: an unticked "name – code" row loses the item's row of
//   that list with that supplier code; ticked rows are left alone.
// With `mostradas` (the rows as the view was loaded), a ticked sale list
// holding the item is updated where its row differs from the one shown
// for that list (each of prices 1 to 8, the cost with a cost column, the
// currency).  A sale row written is built by the pricing core: the list's
// VAT kind, the mark-up its sale price gives over its cost (`reglas`, else
// the stored item's), DESDETRIGGER 0.
//
// With `cotejo` as well (the rows as stored when the view was loaded), a
// sale list is written only where this view changed it, against the row
// as it is stored now: a list the view showed without the item and still
// shows so keeps a row another station gave it; a row the view showed and
// another station removed is not created again (left as shown, or with
// only the item's new cost, nothing is said; a list whose prices the view
// changed is named in `quitadas`); a list whose written columns another
// station changed since is named in `pisadas`, and one the view newly
// ticks that another station gave the item meanwhile too.  The caller
// asks or refuses before anything is written.
struct Cotejo {
    const FilasGuardadas* cargadas = nullptr;
    QStringList pisadas, quitadas;   // list names
};
QStringList SentenciasGrabarListas(DB_Dll& db, const Filas& filas, const QString& tipo, const QString& articulo25,
                                   const Formato& formato = {}, const Filas* mostradas = nullptr,
                                   const Precios::ReglasCosto* reglas = nullptr, Cotejo* cotejo = nullptr);

// The sale-class price (class `clase`, 1 to 8) that a ticked sale list of
// the view gives its row: the view's when the view changed it since it was
// loaded (`mostradas`), else none (the row keeps its price as stored).
std::optional<Currency> PrecioDeVista(const Fila& vista, const Filas* mostradas, int clase);

// Statements the item save adds for both views (supplier lists, then sale
// lists, each in row order), with the item's fields for a newly ticked
// list: an INSERT for a ticked list in which the item has no row (a sale
// list's row built by the pricing core, a supplier list's with the VAT
// flag of another row of the list, else none; sale rows may change the
// prices of classes 0 to 3; the policy only when the item has one), a
// DELETE for an unticked list.  Texts are quoted, numbers that are no
// number 0, empty codes Null.
struct DatosArticulo {
    QString articulo25;
    std::array<QString, 8> precios;   // the item's class-price boxes
    QString politica, cuentaProveedor, descripcion, rubro, tipo, unidad, utilidad, codigoProveedor;
    QString costo;   // the item's cost box: a new sale-list row starts from it
    // The item's VAT and decimals: a new sale row's mark-up is the one its
    // price gives over the cost, in the list's VAT kind.
    Precios::ReglasCosto reglas;
    std::array<QString, 9> dtos;
    std::array<QString, 3> recs;
};
QStringList SentenciasMembresias(DB_Dll& db, const Filas& compras, const Filas& ventas, const DatosArticulo& a);

// The panel "Nueva Lista de Compras": the first missing datum's message
// (account, supplier's item code, cost; each trimmed), empty when all are
// given.
// The card writes "código" with its accent.
QString FaltaDatoNuevaLista(const QString& cuenta, const QString& codigo, const QString& costo, bool acento = false);
// A currency entry: description, 100 blanks, code; and the code back from
// an entry (its last five characters, trimmed).
QString EntradaMoneda(const QString& descripcion, const QString& codigo);
QString CodigoDeEntrada(const QString& entrada);

}  // namespace ListasPrecios
