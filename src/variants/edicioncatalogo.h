#pragma once
// The size and colour catalogues edited from the variants window: a new
// entry (its row, then the next code), a rename by code with the names the
// parent's children keep, a deletion refused while items use the entry,
// and the entries the consult panel adds from a typed text.  Every
// statement runs on its own; each routine answers the error text of the
// connection ("" when none).

#include <QString>

class CatalogoTallesColores;
class DB_Dll;

namespace EdicionCatalogo {

enum class Tipo : int { Talle, Color };

// "TALLE_ART_" or "COLOR_ART_".
QString prefijo(Tipo t);

// Runs one statement on `db`; the description of its first error, or "".
QString ejecuta(DB_Dll& db, const QString& sql);

// A name saved as new: a name that has a row gets its value (and a
// colour's value) rewritten and keeps its code; otherwise its row is made
// and then given the next code.  `creada` tells which.
QString alta(const CatalogoTallesColores& c, Tipo t, const QString& nombre, const QString& valorAux,
             bool* creada = nullptr);

// The entry stored under `codigo` named `nombre` (a colour also takes
// `valorAux`), and every item that uses the entry given the new name in
// its TalleDefault or ColorDefault: an item holding the old name, or a
// child whose code holds the entry's code and whose stored name differs.
// One transaction; the items changed are then repeated on the points of
// sale and the company group (`cambiados` gets their codes).  A name that
// another entry already has is refused.  The answer is the error text, ""
// when all was written.
QString renombra(const CatalogoTallesColores& c, Tipo t, const QString& codigo, const QString& nombre,
                 const QString& valorAux, const QString& viejo, QStringList* cambiados = nullptr);

enum class Uso { Libre, Usada, NoLeida };
// Whether an item uses the entry: its code holds the entry's code as size
// (third part) or colour (fourth part), its TalleDefault or ColorDefault
// holds the name, or (colours) its code holds "|" and the name.
Uso uso(const CatalogoTallesColores& c, Tipo t, const QString& nombre, const QString& codigo);

// The entry's row deleted.
QString elimina(DB_Dll& db, Tipo t, const QString& nombre);

// The consult panel's "Dar de alta" of a size ("TALLE_ART_") or colour
// ("COLOR_ART_"): the trimmed text when its entry exists or was made (a
// colour white), "" for a blank text or a failed code (`error` says why;
// the row then stays without code).  Any other prefix gives the text.
// `creada` tells whether an entry was made.
QString altaCatalogo(const CatalogoTallesColores& c, const QString& prefijoClave, const QString& texto,
                     QString* error, bool* creada = nullptr);

}  // namespace EdicionCatalogo
