#pragma once
// The perception lines of a document, one per province, and their total:
// what the perceptions entry window keeps in its list.
//
// A province is offered as one entry of text: its description, 200 blanks
// and its code, so that a list shows only the description.  Amounts are
// kept as typed and read as every amount field of the program reads them
// (regional: "12,50" is twelve and a half under es_AR).

#include <QString>
#include <vector>

#include "platform/currency.h"

struct LineaPercepcion {
    QString provincia;     // the province code
    QString descripcion;   // the province's description
    QString percepcion;    // the amount, as typed
};

class LineasPercepcion {
public:
    std::vector<LineaPercepcion> lineas;

    static const QString kSinProvincia;   // no province chosen
    static const QString kSinImporte;     // an amount that reads 0
    // An amount typed with the thousands separator where the decimals go
    // ("12.50" under es_AR): it is refused, not read as 1250.
    static QString ImporteAmbiguo(const QString& importe);

    // The list entry of a province and what is taken back from it: the
    // code is the entry's last 4 characters, the description its first
    // 200, both trimmed.
    static QString Entrada(const QString& descripcion, const QString& codigo);
    static QString CodigoDeEntrada(const QString& entrada);
    static QString DescripcionDeEntrada(const QString& entrada);

    // The amount of a line: 0 for a text that is no number.  Throws
    // std::overflow_error for a number beyond the range of amounts.
    static Currency Importe(const QString& texto);

    struct Alta {
        QString mensaje;     // not empty: refused, nothing changed
        int linea = -1;      // the line written
        bool nueva = false;  // appended (otherwise the province's line was replaced)
    };
    // Adds the line of the province of `entrada` (empty: no province
    // chosen) with the amount as typed, or replaces the amount and
    // description of the line that province already has (codes compared
    // without regard to case).  An amount that reads 0, that is written
    // ambiguously, or that would take the total beyond the range of
    // amounts, is refused.
    Alta Agrega(const QString& entrada, const QString& importe);

    // Sum of the lines' amounts.  Throws std::overflow_error beyond the
    // range of amounts.
    Currency Total() const;
};
