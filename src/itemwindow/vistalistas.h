#pragma once
// The list views of the tab "Listas" of both item windows: their columns
// (the tick, the list's name and code, the cost when the window shows it,
// the eight class prices, the currency), their rows to and from
// ListasPrecios::Filas, the sort order of a header click and the operator's
// tick of a row.

#include <QString>
#include <array>
#include <functional>

#include "item/listasprecios.h"

class QObject;
class QTreeWidget;
class QTreeWidgetItem;

namespace VistaListas {

// The column of the cost (-1 without one), of class 1 and of the currency.
int ColumnaCosto(const ListasPrecios::Formato& f);
int ColumnaClase1(const ListasPrecios::Formato& f);
int ColumnaMoneda(const ListasPrecios::Formato& f);

// Empties the view and gives it its titled columns, a zero width hidden.
void Inicializa(QTreeWidget* l, const std::array<QString, 8>& nombresClases, const ListasPrecios::Formato& f);
ListasPrecios::Filas Lee(const QTreeWidget* l, const ListasPrecios::Formato& f);
// Writes the rows into the view while `marcando` is set (no tick handler
// runs for them).
void Llena(QTreeWidget* l, const ListasPrecios::Filas& filas, const ListasPrecios::Formato& f, bool& marcando);
// The row of the list code, ticked for the item the views are of; its
// 1-based position in `posicion`.  False when no row has that code.
bool ExisteEnList(QTreeWidget* l, const ListasPrecios::Formato& f, bool& marcando, const QString& idLista,
                  const QString& articulo, const QString& idArticuloLista, int& posicion);
// Ticks (with the given prices and currency) or clears every row.
void Marca(QTreeWidget* l, const ListasPrecios::Formato& f, bool& marcando, bool marca,
           const std::array<QString, 8>& precios, const QString& moneda);
// "Macar Todo" on a sale view, its sale class `clase`: the rows ticked as
// ListasPrecios::MarcarVentas says (the lists that hold the item showing
// their own rows), and the operator told once which lists were left out
// for want of a sale price.
void MarcaVentas(QTreeWidget* l, const ListasPrecios::Formato& f, bool& marcando, int clase,
                 const std::array<QString, 8>& precios, const QString& moneda, const QString& costo = {},
                 const ListasPrecios::Filas* guardadas = nullptr);
// A row ticked for a list that does not hold the item yet (no price, no
// cost shown) starts from the item: its cost, class prices and currency;
// an empty or zero amount shows as 0 with the window's `decimales`, as the
// stored rows show theirs.  A row that shows the list's own values keeps
// them.
void CompletaDesdeArticulo(QTreeWidgetItem* it, const ListasPrecios::Formato& f, bool& marcando,
                           const QString& costo, const std::array<QString, 8>& precios, const QString& moneda,
                           int decimales);
// Takes back the tick of a row without calling the tick handler.
void QuitaMarca(QTreeWidgetItem* it, bool& marcando);
// A header click: the view sorted by that column in the order flipped.
void Ordena(QTreeWidget* l, ListasPrecios::Orden& orden, int columna);
// Calls `alMarcar` when the operator ticks or clears a row, not when the
// window fills the view (`marcando`) nor when a text changes.
void AlMarcar(QTreeWidget* l, QObject* contexto, const bool& marcando,
              const std::function<void(QTreeWidgetItem*)>& alMarcar);

}  // namespace VistaListas
