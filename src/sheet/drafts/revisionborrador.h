#pragma once
// The review of pending price drafts without a window: who may review
// whose drafts, the per-user review rows rebuilt from the drafts, the grid
// statement over them, and the item code of a grid row by the code kind.

#include <QString>
#include <QStringList>
#include <vector>

class FlexGrid;

namespace RevisionBorrador {

// The code that identifies the items in the review grid's first column.
enum class TipoCodigo { Interno, EAN, Proveedor };

// Group columns the review table holds (GRUPOLISTA1 .. GRUPOLISTA8).
inline constexpr int kGruposTabla = 8;

// The user list of the drafts window: "Todos" and every author of drafts
// for an administrator (TA_Usuarios.Administrador, true unless it says
// otherwise), the own name only for any other user (nothing without
// drafts); `seleccion` the own entry, else 0 (-1 for an empty list).
struct ListaUsuarios {
    QStringList entradas;
    int seleccion = -1;
    bool administrador = false;
};
ListaUsuarios Usuarios(const QString& usuario);

// What one rebuild left: the group texts numbered from 1 (element 0 is
// empty; at most kGruposTabla groups) and the texts of the groups that the
// table cannot hold, whose drafts are left out of the review.
struct Reconstruccion {
    QStringList grupos{QString()};
    QStringList omitidos;
};

// Replaces the review rows of `usuario` by the drafts of `autor` ("Todos",
// any case: every author), one row per item, the new and the live price of
// each list group side by side.  Shows the busy notice while it works.
Reconstruccion GeneraAuxiliarBorrador(const QString& autor, const QString& usuario);

// The grid statement: the code kind's columns, two columns per group of
// `grupos` (element 0 and blank ones skipped), the threshold filter when
// `umbral` reads as a number above 0, the rows of `usuario`.
QString SentenciaGrilla(TipoCodigo tipo, const QStringList& grupos, const QString& umbral, const QString& usuario);

// The item code of grid row `fila` by the code kind: the "IDARTICULO" cell,
// or the item of the "EAN" cell's barcode, or of the "CODIGOPROVEEDOR"
// cell's supplier code; empty when there is none.  Throws when the code
// column is not in the grid.
QString CodigoArticulo(TipoCodigo tipo, const FlexGrid& grilla, int fila);

// The grid's columns of the groups' prices, new and previous (the titles
// SentenciaGrilla gives them): amounts the engine does not type as such
// under their new names.
std::vector<int> ColumnasGrupo(const FlexGrid& grilla, const QStringList& grupos);

}  // namespace RevisionBorrador
