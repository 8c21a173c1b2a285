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
    return celdas_[size_t(fila) * size_t(columnas_) + size_t(columna)];
}

void GrillaMemoria::setTextMatrix(int fila, int columna, const QString& texto)
{
    if (fila < 0 || columna < 0)
        return;
    if (fila >= filas_ || columna >= columnas_) {
        const int f = std::max(filas_, fila + 1);
        const int c = std::max(columnas_, columna + 1);
        std::vector<QString> nuevas(size_t(f) * size_t(c));
        for (int i = 0; i < filas_; ++i)
            for (int j = 0; j < columnas_; ++j)
                nuevas[size_t(i) * size_t(c) + size_t(j)] = celdas_[size_t(i) * size_t(columnas_) + size_t(j)];
        celdas_ = std::move(nuevas);
        filas_ = f;
        columnas_ = c;
    }
    celdas_[size_t(fila) * size_t(columnas_) + size_t(columna)] = texto;
}
