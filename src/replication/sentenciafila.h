#pragma once
// The statements that repeat one local row on another database: the row's
// condition from its key columns and values, an INSERT of the local row,
// an UPDATE of the columns whose values differ from the target's row, and
// a DELETE.  Plain functions over the rows' values and ADO types.
//
// Values are written as the target must store them: a null as NULL
// (distinct from "" and 0), numbers with "." as decimal point (money
// exact), dates as ISO literals, Booleans as 1 or 0, texts through the
// quoting routine with their apostrophes kept.  Two values differ when
// their literals differ, so a change of letter case is sent too.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class AdoRecordset;

namespace ModGruposEmp {

struct Columna {
    QString nombre;
    int tipo = 0;        // ADO type code
    QVariant valor;      // null for a database null
};
using Fila = std::vector<Columna>;

class SentenciasFila {
public:
    // The current row of an open recordset (money read exactly).
    static Fila LeeFila(AdoRecordset& rs);

    // The SQL literal of a value of that ADO type.
    static QString Literal(const QVariant& valor, int tipo);

    // " WHERE " and, joined by " AND ", the caller's condition (in
    // brackets when keys follow) and key + " = " + value for every value
    // that is not empty, in order; "" when there is nothing.  Built from its
    // parts: a "WHERE " inside a value (an item "SOMEWHERE 1") is text.
    static QString Condicion(const QString& condicion, const QStringList& claves, const QStringList& valores);
    // The caller's condition without the keyword it may be written with
    // (" WHERE IDARTICULO = 'X'", as callers and stored work have it): only
    // a first word "WHERE" is the keyword.
    static QString Predicado(const QString& condicion);

    // "INSERT INTO tabla(c1,c2) VALUES (v1,v2)" with the target's columns
    // that the local row has (IMAGE left out); "" when none.
    static QString Insert(const QString& tabla, const QStringList& columnas, const Fila& local);

    // "UPDATE tabla SET c=v  , ..." + condicion for the target's columns
    // whose local value differs (ID, IMAGE, OBSERVACIONES and
    // DescripcionAdicional are never sent); "" when none differs.
    static QString Update(const QString& tabla, const Fila& destino, const Fila& local, const QString& condicion);

    static QString Delete(const QString& tabla, const QString& condicion);
};

}  // namespace ModGruposEmp
