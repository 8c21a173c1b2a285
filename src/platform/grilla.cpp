/*
 * Keeps a text grid as one flat vector, row after row, with column widths and alignments in
 * vectors of their own. Reads check their bounds and give an empty or zero value outside the grid,
 * while a text written past the last row or column first goes through the resize that setRows and
 * setCols also use. Negative positions are ignored on writing.
 */
#include "platform/grilla.h"

#include <algorithm>

GrillaMemoria::GrillaMemoria(int filas, int columnas, int filaActual)
    : filas_(std::max(filas, 0)), columnas_(std::max(columnas, 0)), fila_(filaActual),
      celdas_(size_t(filas_) * size_t(columnas_))
{
}

QString GrillaMemoria::TextMatrix(int fila, int columna) const
{
    if (fila < 0 || columna < 0 || fila >= filas_ || columna >= columnas_)
        return {};
    // In a grid of 3 columns, cell (1, 2) is at 1 * 3 + 2 = 5.
    return celdas_[size_t(fila) * size_t(columnas_) + size_t(columna)];
}

void GrillaMemoria::setTextMatrix(int fila, int columna, const QString& texto)
{
    if (fila < 0 || columna < 0)
        return;
    if (fila >= filas_ || columna >= columnas_)
        redimensiona(std::max(filas_, fila + 1), std::max(columnas_, columna + 1));
    celdas_[size_t(fila) * size_t(columnas_) + size_t(columna)] = texto;
}

// A new column count shifts the index of the cells below row 0: from 2 columns to 3, cell (1, 0)
// goes from 2 to 3. So the texts are moved one by one, before filas_ and columnas_ change.
void GrillaMemoria::redimensiona(int filas, int columnas)
{
    const int f = std::max(filas, 0);
    const int c = std::max(columnas, 0);
    std::vector<QString> nuevas(size_t(f) * size_t(c));
    for (int i = 0; i < std::min(f, filas_); ++i)
        for (int j = 0; j < std::min(c, columnas_); ++j)
            nuevas[size_t(i) * size_t(c) + size_t(j)] = std::move(celdas_[size_t(i) * size_t(columnas_) + size_t(j)]);
    celdas_ = std::move(nuevas);
    filas_ = f;
    columnas_ = c;
    anchos_.resize(size_t(c), 0);
    alineaciones_.resize(size_t(c), 0);
}

void GrillaMemoria::Clear()
{
    for (QString& t : celdas_)
        t.clear();
}

int GrillaMemoria::ColWidth(int col) const
{
    return col >= 0 && col < int(anchos_.size()) ? anchos_[size_t(col)] : 0;
}

void GrillaMemoria::setColWidth(int col, int twips)
{
    if (col >= 0 && col < columnas_) {
        // The constructor leaves this vector empty, so it gets its size before the write.
        anchos_.resize(size_t(columnas_), 0);
        anchos_[size_t(col)] = twips;
    }
}

int GrillaMemoria::ColAlignment(int col) const
{
    return col >= 0 && col < int(alineaciones_.size()) ? alineaciones_[size_t(col)] : 0;
}

void GrillaMemoria::setColAlignment(int col, int a)
{
    if (col >= 0 && col < columnas_) {
        alineaciones_.resize(size_t(columnas_), 0);
        alineaciones_[size_t(col)] = a;
    }
}
