#pragma once
// The supplies and labour tasks of a composite item as the save stores
// them: both lists are replaced whole, so the statements delete every
// stored supply and task of the item and insert the grids' rows again, in
// grid order.  The grids are read as texts (row 0 holds the titles).

#include <QString>
#include <QStringList>

class GrillaTexto;

namespace InsumosGrabacion {

// The statements for item `codigo` (as typed; stored in its 25-character
// code form), in this order: the supplies' DELETE, one INSERT per supply
// row, the tasks' DELETE, one INSERT per task row.
//
// Supplies grid: code, description, unit, quantity (a percentage when the
// item's supplies go by percentage, stored the same way).  A row without a
// code, or whose quantity is not a number above 0, is left out.
// Tasks grid: code, description, minutes, seconds.  A row without a code
// is left out; minutes and seconds are stored as numbers (a text that is no
// number as 0), the description as typed.
QStringList Sentencias(const QString& codigo, const GrillaTexto& insumos, const GrillaTexto& tareas);
// The two halves of it: the supplies' statements, the tasks'.  With
// `conClase` the supplies grid carries the price class in column 5
// (CLASEPR, blank as 0) and a code of exactly "*" is a free line stored as
// "*" and its description.
QStringList SentenciasInsumos(const QString& codigo, const GrillaTexto& insumos, bool conClase = false);
QStringList SentenciasTareas(const QString& codigo, const GrillaTexto& tareas);

}  // namespace InsumosGrabacion
