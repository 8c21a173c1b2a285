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
// `valorAux`), then the parent's children (`filtroHijos`) that held the
// old name given the new one.  `errorHijos` gets the second statement's
// error; the answer is the first's, after which nothing else runs.
QString renombra(DB_Dll& db, Tipo t, const QString& codigo, const QString& nombre, const QString& valorAux,
                 const QString& filtroHijos, const QString& viejo, QString* errorHijos);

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
