#pragma once
// Hours of a labour task from its minutes and seconds, as the item's task
// rows are costed.

#include <cstdint>

#include "platform/currency.h"

namespace RT_ARTICULOS {

// Adds the seconds as minutes (seconds / 60, rounded to four decimals) to
// `minutos` and returns the minutes as hours (minutos / 60, rounded to four
// decimals): 90 minutes 30 seconds give 1.5083.
Currency CalculaHoras(Currency& minutos, int16_t segundos);

}  // namespace RT_ARTICULOS
