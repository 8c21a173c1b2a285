#pragma once
// Small document grids for the document totals: rows from 1, each row a
// list of (column, text) cells; row 0 holds the titles.

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/currency.h"
#include "pricing/grilla.h"

namespace totalestest {

using Fila = std::vector<std::pair<int, const char*>>;

inline GrillaMemoria grilla(std::initializer_list<Fila> filas)
{
    GrillaMemoria g(int(filas.size()) + 1, 120);
    g.setTextMatrix(0, 0, QStringLiteral("Codigo"));
    int f = 1;
    for (const Fila& fila : filas) {
        for (const auto& [col, texto] : fila)
            g.setTextMatrix(f, col, QString::fromUtf8(texto));
        ++f;
    }
    return g;
}

inline Currency cur(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

}  // namespace totalestest
