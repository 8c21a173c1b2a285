#pragma once
// The stock of a parent's children as a matrix: one column per size (by
// name), one row per colour (by code) and two spare rows, each cell the
// stock of the children of that colour and size summed over depots and
// over sexes.  Worked out into any grid of texts.

#include <QString>
#include <functional>
#include <vector>

class CatalogoTallesColores;
class GrillaTexto;

namespace MatrizStock {

// The back colour of a colour's heading: its stored value, unless it is 0,
// 986895 or not a number (-1: none).
long fondoColor(const QString& valorAux);

// The stock of one item: the units of Stk_Stock_UDKG for its code form,
// summed over depots; 0 without rows.
double obtnerStock(const CatalogoTallesColores& c, const QString& codigo);

// Row of a colour name (column 0) and column of a size name (row 0), the
// first equal trimmed and without regard to case; 0 when none.
int queFila(const GrillaTexto& g, const QString& color);
int queColumna(const GrillaTexto& g, const QString& talle);

// The matrix into `g`; `fondos` gets the back colour of each row's heading
// (-1 none).  `avance` is told each child's code and description.  False
// when a read failed (the grid may hold part of the matrix).
bool arma(const CatalogoTallesColores& c, const QString& filtroHijos, GrillaTexto& g, std::vector<long>& fondos,
          const std::function<void(const QString&, const QString&)>& avance = {});

}  // namespace MatrizStock
