#pragma once
// Which tables the code search box can search, by which columns, and with
// which extra condition; whether the operator may add a row directly.
// Plain functions: the box applies what they answer.

#include <QString>

namespace CatalogoBusqueda {

// What the box must do for a table name given by its host.
struct Preparacion {
    bool disponible = false;      // a search is offered
    bool calendario = false;      // a date field: the month calendar opens
    bool columnasElegidas = false;
    QString tabla;                // the table (or derived table) searched
    QString campoDescripcion;
    QString campoCodigo;
    QString condicion;            // appended after the WHERE clause
    bool filtroVendedor = false;  // the seller filter applies (customers, suppliers)
};

// Column choice and conditions for `tablaArg` as the host passed it.
// `previa` carries the columns of the previous table; a table without a
// rule of its own keeps them.
Preparacion prepara(const QString& tablaArg, bool deshabilitarArticulos,
                    bool deshabilitarTodos, const Preparacion& previa = {});

// The derived table of the telephone search, for the account `cuenta`
// (already trimmed; quoted here).
QString tablaTelefonos(const QString& cuenta);

// Task code that allows the direct add into `tabla` ("" when the table
// allows none) and the width of the new code.
QString tareaAlta(const QString& tabla, int* largoCodigo);

// The search text as the middle of a LIKE pattern: the operator's
// wildcards "[", "%" and "_" taken literally, then every blank made "%".
QString patronBusqueda(const QString& buscar);

// The search statement of the box: up to 100 rows of `tabla` whose
// description or code holds `buscar` (its words in order), ordered by the
// description; items of the price list `idLista` when one is given.
QString sentenciaBusqueda(const QString& tabla, const QString& campoDescripcion, const QString& campoCodigo,
                          const QString& condicion, const QString& idLista, const QString& buscar);

// Fixed-width code form for numeric codes: trimmed and right-aligned in
// `largo` characters (cut to `largo` when longer); other texts trimmed.
// Without a width (0 or less) the width is the text's own length.
QString FmtLeerCodigo(const QString& codigo, int largo = 0);

}  // namespace CatalogoBusqueda
