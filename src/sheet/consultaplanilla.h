#pragma once
// The look-ups of the sheet's filter boxes and cell editor by the control's
// "Tag": what the look-up window lists, the column it gives back and
// whether it shows a tree; and the table the code search box searches
// while the operator types in a filter box.

#include <QString>
#include <optional>

namespace ConsultaPlanilla {

struct Fuente {
    QString sql;             // a table or view name, or a statement
    QString campoDevuelto;   // the column taken from the chosen row
    bool arbol = false;      // the tree form (families)
};

// None for a tag without a look-up (the depot, the date, a column without
// one).  Tags are compared ignoring case.
std::optional<Fuente> FuenteDe(const QString& tag);

// The table the search box searches for a box's tag: the item view for the
// code and description boxes, the tag itself otherwise.
QString TablaBusqueda(const QString& tag);

}  // namespace ConsultaPlanilla
