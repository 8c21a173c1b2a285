#pragma once
// The save of the children's grid, worked out without a window: which rows
// are written and under which code, the barcode check of a row, and the
// one batch of statements (an UPDATE of a stored child, or an INSERT ...
// SELECT that makes a new child a copy of the parent's row with its own
// code, description, barcode, sex, size, colour and web flag).  The batch
// runs in one transaction; once committed, every row written is repeated
// on the points of sale and the company group.
//
// A child never takes the parent's barcodes: its main barcode is the
// row's, the other five barcode columns are not copied.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "variants/filasvariantes.h"

class CatalogoTallesColores;
class GrillaTexto;

namespace GrabacionVariantes {

// A data row that the save writes.
struct FilaLote {
    int fila = 0;
    QString clave;         // the row key: the code (code mode) or the Procedencia key
    QString id;            // the item looked up: column 0, else the new code
    QString codigo;        // the code the child has once written, in the code form
    bool existe = false;   // an item is stored under `id` (an UPDATE)
    // A stored child as the grid showed it when read (its eleven cells)
    // and its stored PROCEDENCIA: an UPDATE sets only what differs.
    std::optional<QStringList> mostrado;
    QString procedencia;
    bool escrita = false;  // `sentencias` wrote the row
    // A new row (no stored code in column 0) whose code names a stored
    // item: only its filled cells change that item.
    bool tecleada = false;
    // A stored child the window read: the cells its stored row shows now
    // (`mostrado` is then the row as the window read it), or, when it is
    // no longer stored, `borrada` (deleted at another station).
    std::optional<QStringList> actual;
    bool borrada = false;
    // The grid columns the UPDATE of a stored child set (`sentencias`).
    QList<int> celdas;
};

// The stored children as the window read them: their cells by code
// (trimmed, any case).  A save compares the grid with them, so that what
// another station stored meanwhile is kept.
using Cargados = QHash<QString, QStringList>;
QString claveCargado(const QString& codigo);
// The grid's rows of stored children (a stored code in column 0) not
// remembered yet, with the cells their stored rows show.
void recuerdaGrilla(Cargados& m, const CatalogoTallesColores& cat, const GrillaTexto& g,
                    const FilasVariantes::Contexto& c);
// The cells the stored item `id` (its exact code) shows in the grid, and
// its stored PROCEDENCIA; nullopt when it is not stored or could not be
// read (`leido` false).
std::optional<QStringList> celdasGuardadas(const CatalogoTallesColores& cat, const QString& id,
                                          const FilasVariantes::Contexto& c, bool* leido,
                                          QString* procedencia = nullptr);

// The rows that have a row key, in row order.  The key is column 2 in code
// mode and column 9 in Procedencia mode, trimmed and cut to 25.  A new
// Procedencia row (column 0 blank) gets column 2 as its code when it is
// filled, else its key, "|" and its colour.  In Procedencia mode the key
// of every row written is recomputed from its sex and size afterwards.
// `avance` is told each row's key first.
std::vector<FilaLote> filas(GrillaTexto& g, const FilasVariantes::Contexto& c,
                            const std::function<void(const QString&)>& avance = {});

// The first new row whose code names a stored item that is not one of the
// parent's children (after `buscaExistentes`), with that item's
// description in `descripcion`; null when none.
const FilaLote* ajena(const CatalogoTallesColores& cat, const std::vector<FilaLote>& filas,
                      const FilasVariantes::Contexto& c, QString* descripcion, bool* leido);
// "El codigo X es del articulo DESCRIPCION, que no es de este padre."
QString mensajeAjena(const FilaLote& f, const QString& descripcion);

// The first row whose code an earlier row writes too (trimmed, any case).
const FilaLote* repetida(const std::vector<FilaLote>& filas);

// The statements of one row: the UPDATE of its stored item, or the INSERT
// that copies the parent.  Every literal is quoted; texts are stored
// trimmed, an empty barcode, supplier code, sex, size or colour as NULL.
// The UPDATE sets only the columns whose cell differs from what the
// stored row shows (`mostrado`; every column when it is not known), and
// is "" when none does.  Making a suspended child active clears its
// suspension for purchases and sales too.
QString actualizacion(const GrillaTexto& g, const FilaLote& f, const FilasVariantes::Contexto& c);
QString alta(const GrillaTexto& g, const FilaLote& f, const FilasVariantes::Contexto& c);
// The statements of all rows that change something, in row order; each
// row written is marked `escrita`.  A row another station deleted
// (`borrada`) writes nothing.
QStringList sentencias(const GrillaTexto& g, std::vector<FilaLote>& filas, const FilasVariantes::Contexto& c);

// ---- the barcode check of a row

// The item a barcode is reported against.
struct BarraUsada {
    QString codigo;
    QString descripcion;
};
// The row's own code: column 0, else column 2 (trimmed).
QString codigoPropio(const GrillaTexto& g, int fila);
// Two data rows sharing a barcode (trimmed, any case), the barcode of
// `fila` taken as `barra`: the first such row in row order, or, when that
// is `fila` with a barcode other than the one in its cell (being typed),
// the row that holds it.  A blank `barra` never fails.
std::optional<BarraUsada> barraEnGrilla(const GrillaTexto& g, int fila, const QString& barra);
// The grid's part, then another stored item holding `barra` in any of its
// six barcode columns.
std::optional<BarraUsada> barraUsada(const GrillaTexto& g, int fila, const QString& barra);
// "Ya se informo el codigo de barras ingresado." with the item and the barcode.
QString mensajeBarra(const BarraUsada& b, const QString& barra);

// ---- the database

// The cells a written row counts as shown once the save is committed, for
// the next save to compare the grid with: a new child as stored now; a
// stored one as the window had it (`mostrado`) but for the cells this save
// set, as stored now.  A cell another station changed that this window did
// not touch keeps what the grid still shows, so the next save does not
// take it for a change of this window and write it back.
QStringList comoGrabada(const CatalogoTallesColores& cat, const FilaLote& f, const FilasVariantes::Contexto& c);

// The existence of every row's item, looked up by its exact code, with
// the cells its stored row shows; false when a read could not be made.
// A row the window read (`cargados`) is compared with the cells it read
// (`mostrado`), and keeps the stored ones in `actual`; one no longer
// stored is `borrada`.
bool buscaExistentes(const CatalogoTallesColores& cat, std::vector<FilaLote>& filas,
                     const FilasVariantes::Contexto& c, const Cargados* cargados = nullptr);
// The first row the window read that another station deleted; null when none.
const FilaLote* borrada(const std::vector<FilaLote>& filas);
// The first row where a cell this station changed was changed at another
// station too since the window read it; null when none.
const FilaLote* pisaOtraEstacion(const GrillaTexto& g, const std::vector<FilaLote>& filas);
// Runs the statements as one transaction; false, with the database as it
// was and the server's message in `error`, when one failed.
// `script` gets the batch as committed, for the points of sale.
bool ejecuta(const QStringList& sentencias, QString* error, QString* script = nullptr);
// The rows written (`escrita`), as they now stand, to the points of sale
// and the company group (new ones as additions).
void replica(const std::vector<FilaLote>& filas);
// `ejecuta` and `replica` together: the statements and the pending pieces
// that carry the written rows of `filas` to each point of sale and the
// company group are committed in one transaction (nothing of either when
// the office refused one), then the rows are delivered (into the save's
// batch when one is open); what a target does not take waits for its next
// replication.
bool ejecutaYReplica(const QStringList& sentencias, const std::vector<FilaLote>& filas, QString* error);

}  // namespace GrabacionVariantes
