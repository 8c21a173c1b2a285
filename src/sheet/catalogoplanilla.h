#pragma once
// Catalogue 0 of the web catalogue built by the spreadsheet: one row of
// V_MV_INSERT per row of the list "PELK_LISTAPR" (every item, suspended
// ones too, when it is empty), priced in the class "CLASEDEPRECIODEFAULT"
// ("1" when empty; "1" to "8" pick their price, anything else the first).
// Each row is its own statement; dates go as ISO literals and amounts with
// a point, whatever the workstation.

#include <QString>

class DB_Dll;

namespace CatalogoPlanilla {

// Replaces catalogue 0 and gives the publishing window's title
// ("Publicar Lista " + list + " " + name + " Clase de precio " + class);
// empty when the source had no row.  The busy notice shows the progress.
// A source that cannot be read throws.
QString Crea(DB_Dll& db);

}  // namespace CatalogoPlanilla
