#pragma once
// The colours of the sheet's rows by stock: four levels of stock S against
// the reorder point P, each shown in the colour of its setting
// ("Stk_Nivel1" to "Stk_Nivel4", Windows colour values).

#include <QVariant>

#include "platform/currency.h"

namespace StockPlanilla {

constexpr long kBlanco = 0xFFFFFF;

// 1: P = 0 and S > 0; 2: P > 0 and S > P; 3: P > 0 and 0 < S < P;
// 4: every other case (S <= 0, S = P > 0, P < 0).
int Nivel(const Currency& stock, const Currency& puntoPedido);

// A level's colour as set: a whole number above zero as it stands; zero,
// blank or anything that is no whole number gives white.
long Color(const QVariant& valor);

}  // namespace StockPlanilla
