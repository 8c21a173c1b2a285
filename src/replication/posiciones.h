#pragma once
// The usual storage positions of an item in a deposit: the positions
// assigned to the item itself, to its family and the family's ancestors, to
// its type and to its rubro, in storage order; the deposit's free positions
// when none is assigned.

#include <QString>
#include <QStringList>

namespace RT_ARTICULOS {

// `lista` comes back with the positions found and one empty element after
// them (only the empty element when there is none).  A blank `deposito` is
// taken from the first position row; it always comes back in its
// 4-character code form.  A position equal to `excluida` is never listed;
// positions differing only in case are listed once.  An item code that no
// item has lists nothing.  Failures go to the error dialog ("Abrir
// Recordset"): Retry runs the step again, Ignore goes on, anything else
// leaves with what was gathered.
void BuscaPosicionArticulo(const QString& codigo, QString& deposito, QStringList& lista, const QString& excluida);

}  // namespace RT_ARTICULOS
