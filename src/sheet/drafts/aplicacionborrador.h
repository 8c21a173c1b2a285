#pragma once
// Pending price drafts turned into live prices, or discarded, without a
// window.  An author's drafts of an item are applied together: their
// updates and their own deletions commit as one, and the other databases
// of the company get the changes after the commit.  Drafts whose update
// fails stay.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include "platform/currency.h"

class AdoRecordset;

namespace AplicacionBorrador {

// One row of V_MA_PRECIOS_BORRADOR as the apply reads it: its cost and
// prices with a null as 0, the list's and the item's columns as stored.
struct Borrador {
    QString tipo;        // 'B' item, 'V' one list, 'G' a list group, others
    QString idLista;
    QString nombre;      // group of a 'G' draft; a 'V' draft marked by "*"
    QString idArticulo;
    QString usuario;
    Currency costo;
    Currency precio[10];
    // The columns a list row takes from the draft (upper case), as stored:
    // a null stays null.
    QVariantHash lista;
    // The item's price columns of a base draft (upper case), as stored: a
    // null is a column its save left alone.
    QVariantHash base;
    // Null columns of the row, so that its own deletion names it exactly.
    bool listaNula = false, nombreNulo = false, usuarioNulo = false;
};
Borrador LeeBorrador(AdoRecordset& rs);

// One statement of a draft and how the other databases repeat it:
// operation 2 (send the rows) or 3 (delete them) for the rows that `clave1`
// (the table's first key) or `condicion` name.
struct Cambio {
    QString sentencia;
    QString tabla;
    long operacion = 2;
    QString clave1;
    QString condicion;
    // The rows it writes, named for a batch to the other databases: key
    // columns and their stored values.
    QStringList claves;
    QStringList valores;
};

// The stored price row of the item in one sale list.
struct FilaLista {
    QString idLista;
    bool conIva = false;
    QVariantHash valores;     // upper-case column names
    QVariant costoArticulo;   // the item's COSTO as stored now
};

// The item's price rows a draft reaches, as stored now: the draft's own
// list ('V'), every sale list of the group named by the draft ('G'), its
// own list first when it is one of them, or every sale list of the item
// ('B', which brings them a new cost).
QList<FilaLista> FilasDelBorrador(const Borrador& b);

// The statements of one draft row in order: the item row ('B', with the
// new cost into each of `filas` whose cost differs; a marked 'V' first),
// the list row ('V') or the rows of the lists of the group ('G'), then the
// deletion of the draft row itself.  A list row takes only
// the columns the draft carries (an amount it leaves null is one its save
// did not change; the offer dates always travel) where they differ from
// what is stored (a null and a 0 count as one amount), so nothing the
// operator left alone is rewritten.  A draft that carries the sale price
// (or a cost or mark-up) prices the row through the pricing core: its
// price over the draft's cost, else the item's cost as stored now
// (`costoArticulo`), with the mark-up that price gives.  A group draft changes what the operator
// changed on the group's row, measured on the first of `filas`, and only
// in the lists that agree with it: the same VAT treatment and the same
// values in the changed columns; the sale price and its mark-up go
// together.  Kinds compared without regard to case; any other kind gives
// the deletion only.  A marked list draft (a cost run's, its name begun
// with "*") first brings its item's cost columns (supplier price, freight,
// insurance) into the item as stored now, the item window's chain working
// out the cost over them, so what another station stored meanwhile and
// what the draft leaves empty stay; the list row then takes that cost (and
// a new insurance) and its drafted price over it.  `costoNuevo`, when
// given, is set when that gives the item a new cost.
QList<Cambio> Cambios(const Borrador& b, const QList<FilaLista>& filas, bool* costoNuevo = nullptr);

// The drafts of an item that the window acts on: those of `autor`, or of
// every author when it is "Todos" (any case) or empty.
QString SentenciaBorradores(const QString& idArticulo, const QString& autor);

// What became of the drafts of one item.
struct Resultado {
    int aplicados = 0;
    QStringList errores;   // one text per author whose drafts a failure kept
    // The item's code (stored form) when an applied draft gave it a new
    // cost: the items that follow its cost are to be brought up to date.
    QString costoNuevo;
};

// Applies the drafts of `autor` of one item, the drafts of each author in
// a transaction of their own (what one save drafted, the item's own row
// and its lists, goes together), replicating after each commit.  A failing
// author's drafts are rolled back and kept, the error shown (OK only, the
// program's title), and the next author's go on.  Errors opening the
// drafts are raised.
Resultado AplicaArticulo(const QString& idArticulo, const QString& autor);

// Deletes the drafts of `autor` of one item here and at the other
// databases.  Errors are raised.
void BorraArticulo(const QString& idArticulo, const QString& autor);

}  // namespace AplicacionBorrador
