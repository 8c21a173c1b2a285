#pragma once
// How an amount is rounded to the decimals it is shown with: half away
// from zero, as prices are stored (920,125 shows 920,13; -12,345 shows
// -12,35).  The amount formatter and the grids' amount columns both round
// through it, so a value shows alike wherever it is shown.

#include <cstdint>

#include "platform/currency.h"

namespace Redondeo {

// `importe` rounded half away from zero to `decimales` (0 to 4; fewer than
// 0 count as 0, more than 4 leave it as it is).
inline Currency Mostrado(const Currency& importe, int decimales)
{
    if (decimales >= 4)
        return importe;
    if (decimales < 0)
        decimales = 0;
    int64_t paso = 1;
    for (int i = decimales; i < 4; ++i)
        paso *= 10;
    const int64_t v = importe.raw();
    const uint64_t magnitud = v < 0 ? 0ULL - uint64_t(v) : uint64_t(v);
    const uint64_t redondo = (magnitud / uint64_t(paso) + (magnitud % uint64_t(paso) * 2 >= uint64_t(paso) ? 1 : 0))
                             * uint64_t(paso);
    return Currency::fromRaw(v < 0 ? -int64_t(redondo) : int64_t(redondo));
}

}  // namespace Redondeo
