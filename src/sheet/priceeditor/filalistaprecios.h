#pragma once
// The rules of the price-list row dialog without its window: which class
// boxes a row's price-change right locks, the class-2-with-VAT pair, and
// when a row is complete enough to be accepted.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "platform/currency.h"

namespace FilaListaPrecios {

// Classes 1 to 8 whose digit the row's "ModificaPrecios" value holds.
std::array<bool, 8> ClasesBloqueadas(const QString& modificaPrecios);

// The VAT rate of the pair: the item's when above 0, else the general one.
Currency Tasa(const Currency& tasaArticulo, const Currency& tasaGeneral);

// The other box of the pair when the operator leaves class 1 (`conIva`
// true: class 2 is class 1 with VAT) or class 2 (class 1 is class 2
// without VAT), in four-decimal arithmetic, written with `decimales`;
// nullopt when the rate or the value is 0 (nothing changes).
std::optional<QString> OtraClase(const QString& texto, const Currency& tasa, bool conIva, int decimales);

// Every box holds some text and a currency is chosen.
bool Completa(const QStringList& cajas, const QString& moneda);

}  // namespace FilaListaPrecios
