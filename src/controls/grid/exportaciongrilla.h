#pragma once
// The paged grid's own export of a statement's rows to a workbook: optional
// title rows, the coloured header, one sheet row per record with a format
// chosen cell by cell, every odd sheet row shaded, sums under named columns,
// a progress text and a cancel request looked at before every cell.  The
// finished workbook is saved under a name or opened from a temporary file.
//
// Plain logic: the grid gives the drawing of the progress, the cancel
// request and the opening of the file.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class DB_Dll;
class LibroXlsx;
class AdoRecordset;

namespace ExportacionGrilla {

// What one value becomes on the sheet.
struct Celda {
    enum Tipo { Vacia, Numero, Texto, Fecha, Hora } tipo = Vacia;
    double numero = 0;          // Numero; Hora: the fraction of the day
    QString texto;              // Texto
    QDateTime fecha;            // Fecha (date and time of day)
    QString formato;            // the cell's number format; empty: General
    QString formatoColumna;     // the whole column's number format; empty: unchanged
    bool esFecha() const { return tipo == Fecha || tipo == Hora; }
};

// The cell rules of a field's value, first match wins:
// - a value that reads as a number other than 0: a 32-bit integer as it
//   comes, a numeric or currency with "#,##0.00", any other type as text
//   ("@") so that codes keep their leading zeros;
// - a date: the field "FhUltimoCosto" always as a day ("dd/mm/yyyy"); a
//   value with a time of day as date and time, a bare time as "hh:mm:ss";
//   any other date as a day; the column takes the same format;
// - anything else: its trimmed text (a 0 of a number field stays a number).
Celda ReglaCelda(const QString& campo, int tipoAdo, const QVariant& v);

// Field positions of a recordset that are exported: all but "ID" (any case).
std::vector<int> CamposExportados(AdoRecordset& rs);

// The progress and the cancel request of a running export.
struct Avance {
    // The rows are about to be written (the grid shows its cancel button).
    std::function<void()> inicio;
    // One progress state: percentage and text.
    std::function<void(double porcentaje, const QString& texto)> progreso;
    // True when the operator asked to stop; looked at before every cell.
    std::function<bool()> cancelado;
};

enum class Resultado { SinFilas, Completa, Cancelada, NoEscrita };

// Runs `sql` on `db` and exports its rows.  A file named `nombre` is
// deleted first.  With `preview`, or without a name, the workbook goes to
// a temporary file opened with the desktop's spreadsheet program; with a
// name and no preview it is saved there.  `titulos` gives a field's heading
// (its own name when empty).  `camposTotaliza` names fields (separated by ",", any case) that
// get a sum under their column.  `ruta` receives the file written.
Resultado Exporta(DB_Dll& db, QString& sql, bool preview, const QString& titulo, const QString& titulo1,
                  const QString& nombre, const QString& camposTotaliza, Avance& avance, QString* ruta = nullptr,
                  const std::function<QString(const QString&)>& titulos = {});

}  // namespace ExportacionGrilla
