#pragma once
// The one list of the tables that name an item code, for every routine that
// follows an item's code through the database: the deletion of an item (the
// item window's, the card's, the sheet's, a variant's with its parent, the
// variants repair) and the recode of the variants repair.  A column either
// holds the item's own rows (they go with the item, or follow its new code),
// a row that outlives the item and only stops naming it (a warehouse
// position becomes free again), or a reference to it from a document or
// another item (it keeps the item alive: the item is suspended instead of
// deleted).  A variants parent whose children stay is kept alive as well.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class DB_Dll;
namespace ModGruposEmp {
class LoteCorrida;
}

namespace TablasArticulo {

struct Columna {
    const char* tabla;
    const char* columna;
    // A document's or another item's row: the item cannot go while it exists.
    bool referencia = false;
    // The row is not the item's: a deletion clears the column to null.
    bool seLibera = false;
};

// Every column that holds an item code, but the item table's own key.
const std::vector<Columna>& columnas();

// Whether a document or another item names `codigo` (stored form): the
// first reference found, as "table.column"; "" when none; nullopt when a
// read failed (the data layer has reported it).  A composite's own supply
// lines naming itself do not count.
std::optional<QString> Referencia(DB_Dll& db, const QString& codigo);

// Why an item cannot be deleted and is suspended instead.
enum class Motivo {
    Ninguno,      // nothing keeps it: it can go
    Referencia,   // a document or another item names it
    Variantes,    // it is the parent of size and colour variants that stay
};

// What keeps `codigo` (stored form) from being deleted: a reference (as
// Referencia), or a child of it (a code "<codigo>|...", or a PROCEDENCIA
// naming it where the site identifies variants so) that does not go with it;
// `seVanConEl` lists the children deleted in the same transaction.  nullopt
// when a read failed (the data layer has reported it).
std::optional<Motivo> MotivoSuspension(DB_Dll& db, const QString& codigo, const QStringList& seVanConEl = {});

// What the clerk is told when the deletion only suspended the item.
QString MensajeSuspension(Motivo motivo);

// The statements that delete `codigo` (stored form) with every row that
// names it (a position that names it is freed), the item row last.  Only
// for an item nothing keeps.
QStringList SentenciasBaja(const QString& codigo);

// The same deletion as one step per table and column, in that order: the
// rows whose column holds the code are deleted, or, with `libera`, that
// column is cleared.
struct PasoBaja {
    QString tabla;
    QString columna;
    bool libera = false;
};
std::vector<PasoBaja> PasosBaja();

// The deletion of `codigo` (stored form) added to the run's batch for the
// points of sale and the company group: its price rows go with the price
// lists' family, the rest with the items', as the two scripts went.
void AgregaBaja(ModGruposEmp::LoteCorrida& lote, const QString& codigo);

// The statement that suspends `codigo` (stored form).
QString SentenciaSuspende(const QString& codigo);

// Whether a deletion statement touches the price rows: the company repeats
// those with the price lists' script, the rest with the item script.
bool DeLosPrecios(const QString& sentencia);

// After the commit: the deletion's statements repeated on every point of
// sale and on the company group, as the item save repeats its own (the
// item script and the price script, each in one transaction there).
void RepiteEnGrupo(const QStringList& sentencias);

}  // namespace TablasArticulo
