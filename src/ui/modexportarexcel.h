#pragma once
// Export of a grid or of a query's rows to a spreadsheet workbook: a title
// block, a coloured header row, the rows, and totals.  The finished file is
// opened with the desktop's spreadsheet program (operador().openExternal)
// or saved under a given name.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/grilla.h"
#include "ui/libroxlsx.h"

class QWidget;

// What an export reads of a grid.  Row 0 is the header row; a column width
// is in twips, -1 for the grid's default width.
class GrillaExportable {
public:
    virtual ~GrillaExportable() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual int ColWidth(int col) const = 0;
    virtual QString TextMatrix(int row, int col) const = 0;
    QString TextArray(int col) const { return TextMatrix(0, col); }
};

// A grid of texts (a flex grid) as the export reads it.
class GrillaTextoExportable : public GrillaExportable {
public:
    explicit GrillaTextoExportable(const GrillaTexto& g) : g_(g) {}
    int Rows() const override { return g_.Rows(); }
    int Cols() const override { return g_.Cols(); }
    int ColWidth(int col) const override { return g_.ColWidth(col); }
    QString TextMatrix(int row, int col) const override { return g_.TextMatrix(row, col); }

private:
    const GrillaTexto& g_;
};

namespace ModExportarExcel {

// The workbook being written; empty outside an export.
extern std::unique_ptr<LibroXlsx> gExcel;
// First and second title lines of the next header step; empty: none.
extern QString gTitulo;
extern QString gTitulo2;
// Sheet row of the column header (set by FormateaRangoExcel).
extern double gFila;

// A new workbook into gExcel; 0 sheets become 2 (written back).  Returns 0;
// without the spreadsheet library it says so and returns 1 (no export).
int NuevoLibroExcel(int& hojas);

// Title rows, header row and column widths on the first sheet of gExcel.
// `m` is the number of columns plus one; element 0 of both arrays is empty
// and carries no column.  Widths are raw (sheet width = raw / 90).  Sets
// gFila to the header row.  Returns 0.
int FormateaRangoExcel(int& m, const QStringList& titulos, const std::vector<int>& anchos);

// Exports the visible columns (width above 50 twips or -1) and rows of a
// grid.  Date columns are sheet column numbers, negative for none.  The
// workbook is opened with the spreadsheet program.
void ExportaExcelHFlexGrid(const GrillaExportable& grilla, bool preview, const QString& titulo1,
                           const QString& titulo2, int columnaFecha1 = -1, int columnaFecha2 = -1,
                           int columnaFecha3 = -1);

// Runs a query and exports its rows.  Without rows nothing happens.  With
// `ElNombre` the workbook is saved there (and opened too when `Preview`);
// without it, it is opened.  `PicMsg` given: the progress is drawn there
// and no busy window is shown.  `CamposTotaliza` names fields (separated by
// ",") that get a sum under their last row.  `cantHojas` is not used: the
// workbook has 2 sheets.
void ExportarExcelPorRS(QString& sentencia, bool Preview, const QString& ElTitulo,
                        const QString& ElTitulo1, const QString& ElNombre, QWidget* PicMsg = nullptr,
                        int cantHojas = 0, const QString& CamposTotaliza = QString());

// Letters of sheet column index 0.. (0 "A", 25 "Z", 26 "AA", 51 "AZ");
// empty from 52 on.
// Opens a written workbook with the desktop's program for it.  When none
// opens it the operator is told where the file is and, for a workbook left
// in the temporary folder (`temporal`), offered to save a copy elsewhere.
// Returns whether the workbook was opened.
bool AbreLibroExcel(const QString& ruta, bool temporal);

QString LetraColumnaExcel(int indice);
// Letters of any column index from 0 ("A", ..., "ZZ", "AAA", ...).
QString LetraColumna(int indice);

// A grid cell's text as the sheet takes it: a regional amount becomes a
// number, a day-first date (its first "/" at position 3 or later) a date,
// anything else trimmed text.
struct ValorCelda {
    enum Tipo { Texto, Numero, Fecha } tipo = Texto;
    QString texto;
    double numero = 0;
    QDateTime fecha;
};
ValorCelda InterpretaTextoGrilla(const QString& t);

// The busy window and the progress picture of the exports: the program's
// own by default.
struct AvisoExportacion {
    std::function<void(const QString& titulo, bool cancelable)> inicio;
    // Shows the three lines; true when the operator cancelled.
    std::function<bool(const QString& l1, const QString& l2, const QString& l3)> mostrar;
    std::function<void()> cerrar;
    // Progress bar drawn into a picture: percentage, bar colour, text.
    std::function<void(QWidget* pic, double porcentaje, int color, const QString& texto)> dibujaProgreso;
};
AvisoExportacion& aviso();

}  // namespace ModExportarExcel
