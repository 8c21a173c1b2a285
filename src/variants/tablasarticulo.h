#pragma once
// The one list of the tables that name an item code, for every routine that
// follows an item's code through the database: the deletion of an item (the
// item window's and the card's, a variant's with its parent, the variants
// repair) and the recode of the variants repair.  A column either holds the
// item's own rows (they go with the item, or follow its new code) or a
// reference to it from a document or another item (it keeps the item alive:
// the item is suspended instead of deleted).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class DB_Dll;

namespace TablasArticulo {

struct Columna {
    const char* tabla;
    const char* columna;
    // A document's or another item's row: the item cannot go while it exists.
    bool referencia = false;
};

// Every column that holds an item code, but the item table's own key.
const std::vector<Columna>& columnas();

// Whether a document or another item names `codigo` (stored form): the
// first reference found, as "table.column"; "" when none; nullopt when a
// read failed (the data layer has reported it).  A composite's own supply
// lines naming itself do not count.
std::optional<QString> Referencia(DB_Dll& db, const QString& codigo);

// The statements that delete `codigo` (stored form) with every row that
// names it, the item row last.  Only for an item nothing refers to.
QStringList SentenciasBaja(const QString& codigo);

// The statement that suspends `codigo` (stored form).
QString SentenciaSuspende(const QString& codigo);

}  // namespace TablasArticulo
