#pragma once
// The few things the pricing code asks of a document-line grid: its size,
// its current row and its cells as texts (row 0 holds the titles).  The
// flex-grid control implements it; GrillaMemoria serves callers without a
// window and the tests.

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
};

// Cells held in memory.  A cell outside the grid reads as "" and a write
// outside it grows the grid.
class GrillaMemoria final : public GrillaTexto {
public:
    GrillaMemoria(int filas = 2, int columnas = 1, int filaActual = 1);
    int Rows() const override { return filas_; }
    int Cols() const override { return columnas_; }
    int Row() const override { return fila_; }
    void setRow(int fila) { fila_ = fila; }
    QString TextMatrix(int fila, int columna) const override;
    void setTextMatrix(int fila, int columna, const QString& texto) override;

private:
    int filas_;
    int columnas_;
    int fila_;
    std::vector<QString> celdas_;   // row by row
};
