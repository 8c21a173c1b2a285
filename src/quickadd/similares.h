#pragma once
// The similar items of an item: the items that can be sold in its place
// (pairs of b_articulos_equivalencias with the item first) and the items
// that list it among theirs.  Plain code behind the similar-items window.

#include <QList>
#include <QString>
#include <QStringList>

namespace Similares {

struct Fila {
    QString codigo;        // trimmed
    QString descripcion;   // "" when the item is gone
};

// The item's own similar items (`propios`) or the items that list it, in
// the table's order.
QList<Fila> Carga(const QString& idArticulo, bool propios);

// The statements that replace the item's own list by `codigos`: one DELETE,
// then one INSERT per code, skipping exactly empty cells and a code already
// written (stored form, without regard to case).
QStringList ScriptGrabar(const QString& idArticulo, const QStringList& codigos);

// Runs the script in one transaction; false with the first error's text
// when anything failed (the list is then as it was).
bool Grabar(const QString& idArticulo, const QStringList& codigos, QString* error);

// A typed code (item code, barcode or the other accepted forms) resolved to
// its item.  `mensaje` is empty when found.
struct Resolucion {
    QString mensaje;
    QString codigo;        // the item's code, trimmed
    QString descripcion;
};
Resolucion Resuelve(const QString& texto);

// The item's description ("" when there is none).
QString Descripcion(const QString& idArticulo);

}  // namespace Similares
