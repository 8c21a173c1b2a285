#pragma once
// The look-up by a field's table tag: for each table of the suite which
// columns a look-up shows, which identifies the row and which further
// column comes back; then the look-up through the service.

#include <QString>

namespace Def_QConsulta {

struct Definicion {
    QString tabla;        // the table to read (TA_COMPROBANTES reads VT_TA_Cpte)
    QString descripcion;  // display columns
    QString devuelto;     // key column
    QString extra;        // further column, empty for none
};

// The definition of `tabla`; a table no rule names keeps the texts given.
Definicion Define(const QString& tabla, const QString& descripcion = QString(),
                       const QString& devuelto = QString(), const QString& extra = QString());

// Asks the operator for a row of `tabla`.  On return campoDevuelto holds the
// chosen key (empty when nothing was chosen) and valorExtra the extra value.
void QConsulta(QString& tabla, QString& campoDescripcion, QString& campoDevuelto, QString& valorExtra,
               bool aunSinMascaras, QString& where);

}  // namespace Def_QConsulta
