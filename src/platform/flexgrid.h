#pragma once
// A grid of texts in the manner of the suite's flex grid: fixed heading
// rows and columns, a current cell and selection, cell styles kept only
// where set, sizes in twips and colours as Windows colour values (blue in
// the high byte).  Row 0 and column 0 are the fixed ones by default.

#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>
#include <vector>

#include "platform/grilla.h"

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Estilo {
        long backColor = -1;     // -1: the grid's own colour
        long foreColor = -1;     // -1: the grid's own text colour
        bool bold = false;
        int alignment = 0;       // 0 general, 1..9 as the suite's flexAlign values
    };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(celdas_.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return cols_; }
    QVariant data(const QModelIndex& index, int role) const override;

    void redimensionar(int filas, int columnas);
    QString texto(int fila, int col) const;
    // The stored text without a copy; empty outside the grid.
    QStringView textoRef(int fila, int col) const;
    void setTexto(int fila, int col, const QString& t);
    // A cell's own style; on a striped row without a back colour of its
    // own, the stripe's colour.
    Estilo estilo(int fila, int col) const
    {
        Estilo e = estilos_.value(clave(fila, col));
        if (e.backColor < 0 && franja_ >= 0 && fila % 2 == 0 && fila >= 2 && fila < franjaHasta_ && col >= 1)
            e.backColor = franja_;
        return e;
    }
    void setEstilo(int fila, int col, const Estilo& e);
    // A column's alignment, for its cells without one of their own; a page
    // read anew (reemplazar) drops them.
    int alineacionColumna(int col) const;
    void setAlineacionColumna(int col, int a);
    // Alternate rows: `color` behind the even rows from 2 to `hasta` - 1,
    // columns 1 on, as if each of those cells had it (a page striped at
    // once instead of cell by cell).  A change of rows gives the cells
    // their stripe for good first; new texts for all rows drop it.
    void fijaFranjas(long color, int hasta);
    void insertarFila(int fila, const QStringList& textos);
    void quitarFila(int fila);
    void limpiarTextos();
    // All rows at once (a page read from a recordset): the rows are moved
    // in, every cell style is dropped.
    void reemplazar(std::vector<QStringList>&& filas, int columnas);
    // While set, changed texts and styles send no notice (rows added or
    // removed still do); avisaCambios then sends one for every cell.
    bool silencioso = false;
    void avisaCambios();
    int fixedRows = 1;
    int fixedCols = 1;
    // While set, cells show their text without leading and trailing blanks
    // (codes stored right-aligned); TextMatrix keeps the stored text.
    bool recortaBlancos = false;
    QString textoMostrado(int fila, int col) const;
    // Columns of amounts: beyond the fixed rows a cell that reads as one
    // number shows with the regional grouping and, with `decimales` from 0
    // to 4, that many decimals (rounded half to even: "298,375" shows
    // "298,38" with 2), with -1 at least two ("174,8" shows "174,80",
    // "2449" "2.449,00"); its text (TextMatrix, what a save reads and an
    // editor opens on) stays as written.  The set is replaced whole; a
    // change of columns keeps the columns that remain.  The columns of
    // `propias` are amount columns too, each shown in its own form (a
    // percentage with two decimals and no grouping) instead of
    // `decimales`.
    struct FormaImporte {
        int decimales = -1;
        bool miles = true;      // thousands grouped
        bool operator==(const FormaImporte&) const = default;
    };
    void setColumnasImporte(const QList<int>& columnas, int decimales = -1,
                            const QHash<int, FormaImporte>& propias = {});
    bool columnaImporte(int col) const { return importes_.contains(col) || propias_.contains(col); }
    // The text of an amount as such a column shows it (grouped unless
    // `miles` is false); any other text as it is.
    static QString textoImporte(const QString& texto, int decimales = -1, bool miles = true);
    // The text an editor laid over the cell opens on: as shown, but an
    // amount as written (what shows may be rounded).
    QString textoEdicion(int fila, int col) const;

private:
    static qint64 clave(int f, int c) { return (qint64(f) << 32) | quint32(c); }
    std::vector<QStringList> celdas_;
    int cols_ = 0;
    QHash<qint64, Estilo> estilos_;
    std::vector<int> alinColumnas_;
    QList<int> importes_;
    int decimalesImporte_ = -1;
    QHash<int, FormaImporte> propias_;
    long franja_ = -1;
    int franjaHasta_ = 0;
    void fijaFranjasEnCeldas();
};

class FlexGrid : public QTableView, public GrillaTexto {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const override { return modelo_.rowCount(); }
    void setRows(int n) override;
    int Cols() const override { return modelo_.columnCount(); }
    void setCols(int n) override;
    int FixedRows() const { return modelo_.fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return modelo_.fixedCols; }
    void setFixedCols(int n);

    // The current cell: it follows the operator's clicks and arrow keys;
    // setting Row or Col also collapses the selection to it.
    int Row() const override { return row_; }
    void setRow(int r) override;
    int Col() const override { return col_; }
    void setCol(int c) override;
    bool Visible() const override { return !isHidden(); }
    int RowSel() const { return rowSel_; }
    void setRowSel(int r);
    int ColSel() const { return colSel_; }
    void setColSel(int c);
    int TopRow() const;
    void setTopRow(int r);

    QString TextMatrix(int fila, int col) const override { return modelo_.texto(fila, col); }
    QString TextoMostrado(int fila, int col) const override { return modelo_.textoMostrado(fila, col); }
    void setTextMatrix(int fila, int col, const QString& t) override { modelo_.setTexto(fila, col, t); }
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& t) { setTextMatrix(row_, col_, t); }

    // Widths and heights in twips (15 twips a pixel).
    int ColWidth(int col) const override;
    void setColWidth(int col, int twips) override;
    int ColAlignment(int col) const override { return modelo_.alineacionColumna(col); }
    void setColAlignment(int col, int a) override { modelo_.setAlineacionColumna(col, a); }
    int RowHeight(int fila) const;
    void setRowHeight(int fila, int twips);

    // Styles of the current cell (Row, Col).
    long CellBackColor() const { return modelo_.estilo(row_, col_).backColor; }
    void setCellBackColor(long color);
    long CellForeColor() const { return modelo_.estilo(row_, col_).foreColor; }
    void setCellForeColor(long color);
    bool CellFontBold() const { return modelo_.estilo(row_, col_).bold; }
    void setCellFontBold(bool b);
    int CellAlignment() const { return modelo_.estilo(row_, col_).alignment; }
    void setCellAlignment(int a);

    // Empties every text (sizes and styles stay).
    void Clear() override { modelo_.limpiarTextos(); }
    // A row of tab-separated texts, at the end or at `index`.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);

    static QColor colorDe(long windowsColor);
    FlexGridModel& modelo() { return modelo_; }
    const FlexGridModel& modelo() const { return modelo_; }

    // Fixed rows and columns that stay in place while the grid scrolls
    // (headings and ordinals always in sight).  Off by default.
    void setCongelaFijas(bool b);
    bool congelaFijas() const { return fija_[0] != nullptr; }

    // A click or an Up/Down key with Shift stretches the selection from the
    // current cell (RowSel, ColSel) instead of moving the current cell, as
    // the suite's grids do where several rows are acted on.  Off by default.
    void setExtiendeSeleccion(bool b) { extiende_ = b; }
    bool extiendeSeleccion() const { return extiende_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void seleccionar();
    void sigueCeldaActual();
    void sincronizaFijas();
    void sincronizaColumnas(int desde, int hasta);
    FlexGridModel modelo_;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    bool extiende_ = false;
    // frozen views: the fixed rows, the fixed columns, their corner
    QTableView* fija_[3] = {nullptr, nullptr, nullptr};
};
