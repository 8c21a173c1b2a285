#pragma once
// Whether a barcode already belongs to another item: every window that
// takes a barcode (the item window's check before a save, the variants
// window's cell editor and batch save) asks here, so that a scan finds
// one item.

#include <QString>
#include <optional>

// Another item holding the barcode in any of its six barcode columns
// (main, DUN-14, four additional ones, looked up in that order; the first
// column that finds one answers): its code and description.  The item
// `idArticulo` itself never counts.
struct ArticuloConBarra {
    QString idArticulo, descripcion;
};
std::optional<ArticuloConBarra> BarraEnOtroArticulo(const QString& idArticulo, const QString& barra);
