#pragma once
// What the rules ask of a grid: its size, its current cell and its cells
// as texts (row 0 holds the titles).  The flex-grid control implements it;
// GrillaMemoria serves callers without a window and the tests.

#include <QString>
#include <vector>

class GrillaTexto {
public:
    virtual ~GrillaTexto() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual int Row() const = 0;
    virtual QString TextMatrix(int fila, int columna) const = 0;
    virtual void setTextMatrix(int fila, int columna, const QString& texto) = 0;
    // The cell as the grid shows it (an amount rounded to the decimals it
    // is shown with); the text itself where the grid shows it as it is.
    virtual QString TextoMostrado(int fila, int columna) const { return TextMatrix(fila, columna); }
    // The current cell and whether the grid is shown; a grid kept in
    // memory has column 0 current and counts as shown.
    virtual void setRow(int) {}
    virtual int Col() const { return 0; }
    virtual void setCol(int) {}
    virtual bool Visible() const { return true; }
    // Size, texts and column widths in twips (0 hides a column); a grid
    // kept in memory keeps the widths it is given.
    virtual void setRows(int) {}
    virtual void setCols(int) {}
    virtual void Clear() {}
    virtual int ColWidth(int) const { return 0; }
    virtual void setColWidth(int, int) {}
    // A column's alignment (the suite's flexAlign values, 0 general); a
    // cell's own alignment goes before it.
    virtual int ColAlignment(int) const { return 0; }
    virtual void setColAlignment(int, int) {}
};

// Cells held in memory.  A cell outside the grid reads as "" and a write
// outside it grows the grid.
class GrillaMemoria final : public GrillaTexto {
public:
    GrillaMemoria(int filas = 2, int columnas = 1, int filaActual = 1);
    int Rows() const override { return filas_; }
    int Cols() const override { return columnas_; }
    int Row() const override { return fila_; }
    void setRow(int fila) override { fila_ = fila; }
    int Col() const override { return col_; }
    void setCol(int col) override { col_ = col; }
    bool Visible() const override { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    QString TextMatrix(int fila, int columna) const override;
    void setTextMatrix(int fila, int columna, const QString& texto) override;
    void setRows(int n) override { redimensiona(n, columnas_); }
    void setCols(int n) override { redimensiona(filas_, n); }
    void Clear() override;
    int ColWidth(int col) const override;
    void setColWidth(int col, int twips) override;
    int ColAlignment(int col) const override;
    void setColAlignment(int col, int a) override;

private:
    int filas_;
    int columnas_;
    int fila_;
    int col_ = 0;
    bool visible_ = true;
    std::vector<QString> celdas_;   // row by row
    std::vector<int> anchos_;
    std::vector<int> alineaciones_;
    void redimensiona(int filas, int columnas);
};
