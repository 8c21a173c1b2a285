#pragma once
// The rows a bulk run changed (a mass increase, linked lists and their
// margin pass, drafts applied together), repeated on the other databases
// as one batch per target: one connection for the run, one transaction
// there (all of the run's rows or none), and one prepared statement per
// kind of row (UPDATE, INSERT, DELETE) run with bound values.  A row is
// named by its table's key columns and sent as the office holds it when
// the batch is delivered: an UPDATE of the columns the run wrote (of every
// column the target has, when the run does not name them), an INSERT of the
// whole row when the target lacks it, a DELETE when the office no longer
// has it.
//
// The batch is kept in AUX_REPLICACION (one piece per target, kind "L")
// in the same transaction as the office's rows it names (Guarda, before
// the run commits), so whatever fails afterwards (the office's server, the
// program, a point of sale) every target is left equal to the office or
// one replication away from it.  A run of several transactions rewrites
// its pieces in each, so a target still gets the whole run as one batch.
// A target that does not answer, or refuses it, gets it whole at its next
// replication after its older work.  Each target left with the run's rows
// pending is told once, with the number of rows kept.
//
// A deletion of items goes in the same batch as rows to delete (or a column
// to clear) wherever a column holds one of the items' codes, whatever the
// office holds: the targets and their families are those of the item's
// deletion script it replaces.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ModGruposEmp {

struct Trabajo;
struct Destino;

// What a part does at the target.
enum class FormaLote {
    Fila,     // the rows as the office holds them
    Borra,    // DELETE the rows whose column (the one key) holds the value
    Libera,   // set that column to NULL where it holds the value
};

// The changed rows of one table.
struct ParteLote {
    QString tabla;
    QStringList claves;               // key columns
    QStringList columnas;             // the columns the run wrote; empty: every column
    std::vector<QStringList> filas;   // key values as stored, one list per row
    FormaLote forma = FormaLote::Fila;
    // Borra and Libera: the table whose script family chooses the targets
    // (every point of sale listed, suspended ones too, and the company
    // group when it takes that table, whatever its GRP_Tipos).
    QString familia;
};

class LoteCorrida {
public:
    // While one lives (the outermost), bulk runs add their rows to it
    // instead of sending them themselves.
    LoteCorrida();
    // Sends what was not sent yet.
    ~LoteCorrida();
    LoteCorrida(const LoteCorrida&) = delete;
    LoteCorrida& operator=(const LoteCorrida&) = delete;

    // A changed row of `tabla`, named by the values of its key columns as
    // stored (a row added twice is sent once).  `columnas` names the
    // columns the run wrote, when it knows them: only those are read and
    // updated there (a row the target lacks goes whole); empty, every
    // column.
    void Agrega(const QString& tabla, const QStringList& claves, const QStringList& valores,
                const QStringList& columnas = {});
    // Deleting an item elsewhere: the rows of `tabla` whose `columna` holds
    // `valor` (stored form) are deleted there, or, with `libera`, that
    // column is cleared.  `familia` as in ParteLote.
    void AgregaBaja(const QString& tabla, const QString& columna, const QString& valor, const QString& familia,
                    bool libera = false);
    // Rows added so far.
    long Filas() const;

    // Keeps the rows added so far as the pending piece of each target that
    // takes them, on the office's connection inside the caller's open
    // transaction: committed or rolled back with the rows they name.  A
    // later call of the same run (in another transaction) rewrites those
    // pieces with every row so far.  Throws when they cannot be kept, so
    // that the caller's transaction rolls back.  Into the collecting
    // batch when one is open.
    void Guarda();

    // Sends the rows to every point of sale and to the company group, then
    // forgets them (rows never kept by Guarda are kept first, in a
    // transaction of their own).  `estado` follows the delivery.  False
    // when some target was left with the run's rows pending (told once,
    // unless a window's notice collects it), or when the office's
    // connection was lost before they could be sent.
    // `perdida`: when the office's connection was lost, the notice of the
    // targets left waiting is put there for the caller to tell with its
    // own, instead of shown.
    bool Envia(const std::function<void(const QString&)>& estado = {}, QString* perdida = nullptr);

    // The collecting batch, null when none is open.
    static LoteCorrida* Activo();

    struct Guardado;

private:
    friend class TramoLote;
    void agrega(const ParteLote& modelo, const QStringList& valores);
    void guarda();

    std::vector<ParteLote> partes_;
    std::vector<QHash<QString, bool>> vistas_;
    std::vector<std::unique_ptr<Guardado>> guardados_;   // the pieces kept, one per target
    bool sinGuardar_ = false;                            // rows added since the last Guarda
    bool propio_ = false;
};

// The rows one transaction of a run adds to the collecting batch: unless
// the caller says they were committed, they are taken out again when the
// tramo ends (a rolled-back write is not sent, and a deletion the office
// did not make is never made elsewhere).  Made with the transaction, before
// its first row is added.
class TramoLote {
public:
    explicit TramoLote(LoteCorrida& lote);
    ~TramoLote();
    TramoLote(const TramoLote&) = delete;
    TramoLote& operator=(const TramoLote&) = delete;
    // After the commit: the rows stay in the batch.
    void Confirmado() { confirmado_ = true; }

private:
    LoteCorrida* lote_;
    size_t partes_ = 0;
    std::vector<size_t> filas_;
    size_t guardados_ = 0;
    bool confirmado_ = false;
};

// The batch of a piece of work, as stored in its SCRIPT, and back.
QString TextoLote(const std::vector<ParteLote>& partes);
std::vector<ParteLote> LeeLote(const QString& texto);

// Delivers a stored batch on the connected gDBDestino in one transaction;
// false, with the reason and nothing written there, when it failed.
// `nativo`: the number of the target's error, when it raised one.
bool EntregaLote(const Trabajo& t, const Destino& d, QString& error, long& nativo);

}  // namespace ModGruposEmp
