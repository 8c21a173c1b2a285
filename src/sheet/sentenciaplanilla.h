#pragma once
// The sheet's load statement: the filter boxes and check boxes of the
// spreadsheet window turned into one statement over one of the three sheet
// views, with that view's column list (the eight price classes headed by
// their display names).  No window here.
//
// Every literal goes through the one quoting routine.  In a filter "*" is
// the operator's wildcard; "%", "_" and "[" typed by the operator are text
// (escaped with "!", the condition then carries ESCAPE '!').

#include <QString>
#include <array>

namespace SentenciaPlanilla {

// What the filter fields hold, as typed.
struct Filtros {
    QString CodigoDesde;
    QString CodigoHasta;
    QString Descripcion;
    QString ProveedorDesde;
    QString ProveedorHasta;
    QString RubroDesde;
    QString RubroHasta;
    QString TipoDesde;
    QString TipoHasta;
    QString FamiliaDesde;
    QString FamiliaHasta;
    QString Deposito;
    QString FechaAlta;        // a regional date (day first), blank for none
    bool incluirBajas = false;   // "Incluir Bajas" not unticked: suspended items instead of active ones
    bool stockMinimo = false;    // "Solo artículos con Stock en punto de pedido" ticked
    bool muestraStock = false;   // "Muestra Stock" ticked
};

// Every filter text cut to the longest search text (Busqueda::Largo); true
// when one was longer, for the window to say so.
bool Acota(Filtros& f);

// Display names of the price classes 1 to 8.
using Clases = std::array<QString, 8>;

enum class Vista { SinStock, Stock, Borrador };

inline const QString kOrden = QStringLiteral("Order by [idarticulo] Asc");

// The order of a load and the columns that tell its rows apart, which the
// grid's pages are cut on: the item code, and in the stock view (a row per
// item and depot) the depot after it.
QString Orden(Vista v);
QString ClaveFila(Vista v);

// The conditions, " WHERE " in front; never empty (active or suspended
// items).  A registration date that is no date gives an empty text and the
// message for the operator in `error`.
QString Condiciones(const Filtros& f, QString* error = nullptr);

// The view a load reads and the column list of that view.
Vista VistaDe(const Filtros& f, bool borrador);
QString NombreVista(Vista v);
QString Columnas(Vista v, const Clases& clases);

// The whole statement without its order; empty with `error` set when a
// filter cannot be read.
QString Sentencia(const Filtros& f, bool borrador, const Clases& clases, QString* error = nullptr);

// The same rows with their key and code alone, read from the items' table
// (the sheet views add columns of other tables, never rows): what the grid
// counts and skips pages on.  Empty for the stock view (a row per depot)
// and where a filter cannot be read.
QString SentenciaFilas(const Filtros& f, bool borrador);

// Whether the grid reads each page as its keys first (the page's codes from
// SentenciaFilas, then the view's rows of those codes): one family is read
// through the family's index, in the order of its stored forms, and the
// view's rows would be joined and sorted for the whole family first.
bool ClavesPrimero(const Filtros& f);

}  // namespace SentenciaPlanilla
