#pragma once
// Two decisions of the cost tab without a window: the freight of a tariff
// (amount and the label that explains it) and which price boxes an item's
// price policy leaves to the operator.

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

#include "platform/currency.h"

namespace CostoTab {

struct TarifaFlete {
    QString descripcion;
    QString tipo;       // "M" (any case): per cubic metre; else per kilogram
    Currency importe;
};

struct Flete {
    QString etiqueta;               // "Reparto (M 150 X 2)"; "" without a tariff
    std::optional<QString> importe; // the freight amount; none: the box keeps its value
    bool porVolumen = false;        // the quantity came from "M3"
};

// The tariff (none when the code names no tariff) with the texts of the
// volume and weight boxes.  The amount is the plain text of the product,
// a quantity that is no number counting as 0; the label shows the quantity
// as typed.
Flete CalculoFlete(const std::optional<TarifaFlete>& tarifa, const QString& m3, const QString& kilos);

// One policy row: its code as stored, FCOSTO, clase1..clase8 and
// fClase1..fClase8 as read (a null value is an invalid or null QVariant).
struct FilaPolitica {
    QString codigo;
    QVariant fcosto;
    std::array<QVariant, 8> clase;
    std::array<QVariant, 8> fclase;
};

struct Habilitados {
    bool costo = true;
    std::array<bool, 8> clase{true, true, true, true, true, true, true, true};
};

// The cost is free unless FCOSTO is a text other than "<COSTO>"; class k
// is locked by a value above 0 or by a formula other than "<CLASEk>"
// (any case).  A null takes part in no comparison; no row frees all nine.
Habilitados DecidePolitica(const std::optional<FilaPolitica>& fila);

}  // namespace CostoTab
