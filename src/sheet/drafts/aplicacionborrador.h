#pragma once
// Pending price drafts turned into live prices, or discarded, without a
// window.  Each draft row is applied on its own: its updates and its own
// deletion commit together, and the other databases of the company get
// the changes after the commit.  A draft whose update fails stays.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include "platform/currency.h"

class AdoRecordset;

namespace AplicacionBorrador {

// One row of V_MA_PRECIOS_BORRADOR as the apply reads it: amounts with a
// null or unreadable value as 0, offer dates invalid when there is none.
struct Borrador {
    QString tipo;        // 'B' item, 'V' one list, 'G' a list group, others
    QString idLista;
    QString nombre;      // group of a 'G' draft; a 'V' draft marked by "*"
    QString idArticulo;
    QString usuario;
    QString politica;    // price policy code, as stored
    Currency costo, utilidad, impuestos, tasaIva, cantidadOf2, cantidadOf3;
    Currency precio[10];
    Currency dto[9];
    Currency rec[3];
    QVariant seguro;                     // the insurance percentage; null: none carried
    QVariant fhDtoDesde, fhDtoHasta;     // the dates of discounts 4 to 6, as stored
    QDateTime desde, hasta;
    // The columns a list row takes from the draft (upper case), as stored:
    // a null stays null.
    QVariantHash lista;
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
};

// The stored price row of the item in one sale list.
struct FilaLista {
    QString idLista;
    bool conIva = false;
    QVariantHash valores;   // upper-case column names
};

// The item's price rows a draft reaches, as stored now: the draft's own
// list ('V'), or every sale list of the group named by the draft ('G'),
// its own list first when it is one of them.
QList<FilaLista> FilasDelBorrador(const Borrador& b);

// The statements of one draft row in order: the item row ('B'; a marked
// 'V' first), the list row ('V') or the rows of the lists of the group
// ('G'), then the deletion of the draft row itself.  A list row takes only
// the columns where the draft differs from what is stored (a null and a 0
// count as one amount), so nothing the operator left alone is rewritten
// and an empty column stays null.  A group draft changes what the operator
// changed on the group's row, measured on the first of `filas`, and only
// in the lists that agree with it: the same VAT treatment and the same
// values in the changed columns; the sale price and its mark-up go
// together.  Kinds compared without regard to case; any other kind gives
// the deletion only.
QList<Cambio> Cambios(const Borrador& b, const QList<FilaLista>& filas);

// The drafts of an item that the window acts on: those of `autor`, or of
// every author when it is "Todos" (any case) or empty.
QString SentenciaBorradores(const QString& idArticulo, const QString& autor);

// What became of the drafts of one item.
struct Resultado {
    int aplicados = 0;
    QStringList errores;   // one text per draft kept by a failure
};

// Applies the drafts of `autor` of one item, each in a transaction of its
// own, replicating after each commit.  A failing draft is rolled back and
// kept, its error shown (OK only, the program's title), and the next
// draft goes on.  Errors opening the drafts are raised.
Resultado AplicaArticulo(const QString& idArticulo, const QString& autor);

// Deletes the drafts of `autor` of one item here and at the other
// databases.  Errors are raised.
void BorraArticulo(const QString& idArticulo, const QString& autor);

}  // namespace AplicacionBorrador
