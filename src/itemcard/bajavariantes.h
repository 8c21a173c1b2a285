#pragma once
// The deletion of an item's size and colour variants, as statements that
// go with the item's own deletion in its save.

#include <QStringList>

class DB_Dll;

namespace BajaVariantes {

// For parent `padre` (any form): each child with a default size whose code
// is the parent's trimmed code, "|" and three more parts loses every row
// that names it and its own row; a child that a document or another item
// names is suspended instead.  Reads on `db`'s connection.  `borrados`
// gets the children those statements delete.
QStringList Sentencias(DB_Dll& db, const QString& padre, QStringList* borrados = nullptr);

}  // namespace BajaVariantes
