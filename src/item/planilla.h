#pragma once
// The rows of a statement on the suite's database as a table model (for
// the sheet viewer and the item window's "Planilla" tab until the paged
// data grid takes its place), and the columns of a table as the bound
// boxes are prepared for them.

#include <QList>
#include <QString>
#include <memory>

#include "platform/controles.h"

class AdoRecordset;
class QAbstractItemModel;
class QWidget;

namespace Planilla {

// Headings are the column names; cells the values as the program shows
// them (null empty, numbers in the regional form).  An empty model when the
// statement cannot be run (the data layer has shown its error).
std::unique_ptr<QAbstractItemModel> ModeloConsulta(const QString& sql);
// Makes ModeloConsulta the sheet viewer's source when it has none.
void instalaFuenteVisor();

// The columns of an open recordset (name, kind, length of a text column);
// empty when it is not open.
QList<Controles::Columna> ColumnasDe(AdoRecordset& rs);
// The columns of a table (name, kind, length) read from its first row's
// fields; empty when the table cannot be read.
QList<Controles::Columna> ColumnasTabla(const QString& tabla);
// PreparaControles of the bound boxes with the columns of `tabla`.
void PreparaControlesTabla(const QList<QWidget*>& array, const QString& tabla);

}  // namespace Planilla
