#pragma once
// The purchase-unit panel of the sheet without a window: the item of a row
// with its sale unit, purchase unit and the coefficient of that pair, the
// change test, the unit checks and the save.  The save writes the pair's
// equivalence row, the item's units and the pieces that carry both to the
// points of sale and the company group in one transaction, and delivers
// those pieces after the commit.

#include <QString>
#include <optional>

class AdoConnection;

namespace EquivalenciaPlanilla {

// What the panel shows of an item.
struct Articulo {
    qint64 id = 0;
    QString codigo;          // stored form
    QString descripcion;
    QString udVenta;         // IDUNIDAD
    QString udCompra;        // UD_CPRA
    QString coeficiente;     // as shown in the quantity box
};

// The item with key `id` (nullopt when there is none).  Its coefficient is
// the stored one of its (purchase, sale) pair, "1" without a row and for an
// item without purchase unit: always this item's own, never what the box
// showed for another.
std::optional<Articulo> Lee(AdoConnection& cn, qint64 id);

// Whether the boxes differ from what was shown: the coefficient by value,
// the units as trimmed texts without regard to case.
bool HayCambio(const Articulo& mostrado, const QString& coeficiente, const QString& udCompra,
               const QString& udVenta);

// The first of the two units (4-character codes) missing from
// v_ta_unidad, or empty when both exist.
QString UnidadInexistente(AdoConnection& cn, const QString& udCompra, const QString& udVenta);

// Equal units take a coefficient of 1.
bool UnidadesIguales(const QString& udCompra, const QString& udVenta);

// The coefficient typed (regional text) as a numeric literal with a point;
// blank or no number: 0.
QString Literal(const QString& coeficiente);

// Writes the pair's coefficient (row added or updated), the item's units
// and user, and the pieces that carry both to each target, in one
// transaction; then delivers the pieces.  Empty when stored, else the
// connection's error text (nothing changed, no piece kept); an item
// deleted at another station meanwhile is told so (FilaEscrita::Ausente
// holds on the connection).
QString Graba(AdoConnection& cn, const Articulo& a, const QString& udCompra, const QString& udVenta,
              const QString& coeficiente, const QString& usuario);

}  // namespace EquivalenciaPlanilla
