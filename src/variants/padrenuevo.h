#pragma once
// A new parent item made as a copy of the current one: the checks of the
// typed code and description, and one INSERT ... SELECT that copies every
// column of the current parent's row but its identity, code, description,
// barcodes, default sex, size and colour, presentation and Procedencia.
// Barcodes identify one item: the new parent starts with none.

#include <QString>
#include <QStringList>

class DB_Dll;

namespace PadreNuevo {

// The code resolver over the session's database (item code, barcodes,
// supplier codes...): true when the text names a stored item, whose code
// and description are then given.
bool resuelve(const QString& codigo, QString* id = nullptr, QString* descripcion = nullptr);

// The statement of the new row.  `columnas` are the item table's columns
// as named; the values are copied from the item `base`.
QString sentencia(const QStringList& columnas, const QString& base, const QString& codigo,
                  const QString& descripcion);

struct Resultado {
    enum Estado { Creado, SinCodigo, SinDescripcion, SinBase, Existe, Error };
    Estado estado = Error;
    QString error;    // the connection's description (Error)
    QString codigo;   // the new code in its stored form (Creado)
};

// The checks in their order, then the row written and repeated on the
// points of sale.  Code and description are trimmed first.
Resultado crea(DB_Dll& db, const QString& base, const QString& codigo, const QString& descripcion);
// The same checks, and the statement that makes the row (in `insercion`)
// for a caller that writes it in its own transaction; `estado` is Creado
// when the statement is ready, nothing written.
Resultado prepara(DB_Dll& db, const QString& base, const QString& codigo, const QString& descripcion,
                  QString* insercion);

}  // namespace PadreNuevo
