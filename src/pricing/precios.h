#pragma once
// Small services of the pricing code.

#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/currency.h"

class AdoRecordset;

namespace Precios {

// A moment as the workstation writes a date and a time ("05/03/2024
// 10:00:00" in es_AR): what the pricing keeps in its date texts.
QString TextoFechaHora(const QDateTime& momento);

// The item row of a code, as the item resolver finds it (any code form it
// accepts: item code, barcodes, scale labels); no row when the code names
// no item.
void FilaArticulo(const QString& codigo, AdoRecordset& rs);
// The item row by its stored item code only (the list's base prices).
void FilaPorCodigo(const QString& codigo, AdoRecordset& rs);

// The account of the card-surcharge concept rows: "CtaRecargo", "43101"
// when blank.
QString CuentaRecargo();

// An amount rounded to `decimales` through the amount formatter and read
// back (-1: the configured decimals; 4 leaves four).
Currency Redondea(const Currency& importe, int decimales);

// Closes the busy notice before the pricing asks the operator something,
// so that the question is not hidden behind it: the program's busy window.
std::function<void()>& cierraCartel();

}  // namespace Precios
