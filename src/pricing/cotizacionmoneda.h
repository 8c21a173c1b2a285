#pragma once
// The rules of the currency and rate window: the amount of a quantity of
// a currency at a rate, the checks of the rate and the currency's number
// handed back to the caller.

#include <QString>

namespace CotizacionMoneda {

// Rate times quantity (both read as amount fields are: regional, 0 for no
// number), exact, with the configured decimals of amounts.  Empty when
// the product is beyond the range of amounts.
QString Importe(const QString& cotizacion, const QString& cantidad);

inline const QString kNoNumerica = QStringLiteral("El campo cotización debe ser numérico");
inline const QString kCero = QStringLiteral("La cotización no puede ser un Cero (0)");
// Why a rate cannot be accepted; empty when it can.  A rate must be a
// regional number (blanks around ignored) other than 0.
QString RechazoCotizacion(const QString& cotizacion);

// The currency handed back: its 1-based position in the list, as text;
// "0" when none is chosen (index -1).
QString Posicion(int indice);

}  // namespace CotizacionMoneda
