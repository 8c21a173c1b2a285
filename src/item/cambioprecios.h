#pragma once
// In price-draft mode the item save writes price data only where they
// changed: these tests answer whether the prices on the screen differ from
// a stored row, the item row against the item's own price boxes, or one
// price-list row against its row of the sale-price grid.  The fields are
// compared in a fixed order and the first difference ends the test, so
// that later fields are not read.  Errors (a column the row lacks) are
// raised to the caller, the save's error handling.

#include <QHash>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class AdoRecordset;
class CamposArticulo;
class GrillaTexto;

namespace CambioPrecios {

enum class Clase { Numero, Texto, Fecha };

// One comparison: a number is the screen text read as an exact amount (a
// text that is no number reads 0) against the stored value as an amount;
// a text is the untrimmed screen text against the stored value as text,
// without regard to case; a date is the regional date of the screen against
// the stored day (a blank box and a null column agree).  A text's
// `guardado` must not be null.
bool Difiere(const QString& pantalla, const QVariant& guardado, Clase clase);

// The item's own price boxes (cost, the eight class prices, policy,
// mark-up, discounts, surcharges, other taxes, VAT rate) against the item
// row, a stored null being no difference; then, where the window has their
// boxes, discounts 6 to 9, the insurance and the discount dates, a stored
// null amount reading 0.
bool CambioArticulo(AdoRecordset& registro, const CamposArticulo& campos);

// The class numbers of the four price columns of the sale-price grid.
struct ClasesVenta {
    QString venta, compulsa, sugerido, oferta;
};

// Row `fila` of the sale-price grid against a stored price-list row: the
// four class prices, the offer dates and, unless the grid shows the lists
// of one group (`unGrupo`, which has no offer-quantity columns), the two
// quantity offers.  A stored null reads as 0 or as an empty date.
bool CambioFila(AdoRecordset& registro, const GrillaTexto& ventas, int fila, const ClasesVenta& clases,
                bool unGrupo);

// The cells of that row the operator changed, with their columns (upper
// case): those that neither show what the display put there
// (`comoSeMostro`, by upper-case title; nullptr: nothing is known of it)
// nor the stored value at the decimals the cell shows.
std::vector<std::pair<int, QString>> CeldasCambiadas(AdoRecordset& registro, const GrillaTexto& ventas, int fila,
                                                     const ClasesVenta& clases, bool unGrupo,
                                                     const QHash<QString, QString>* comoSeMostro);

}  // namespace CambioPrecios
