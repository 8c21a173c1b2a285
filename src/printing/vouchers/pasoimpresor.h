#pragma once
// One step of the voucher printer under its error trap, and its 16-bit
// conversion, for the files that hold the printer's sections.

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "platform/currency.h"
#include "platform/vbconv.h"
#include "printing/vouchers/imprimircomprobante.h"

namespace ModGlobal {

template <typename F>
void ImpresorComprobante::paso(F&& f)
{
    EjecutaPaso<Fin>(std::forward<F>(f), [](long numero, const QString& descripcion) {
        return TratamientoError(numero, descripcion, QStringLiteral("ImprimirComprobante"));
    });
}

namespace Impresion {

// A whole number as a 16-bit integer, halves to the even number; beyond the
// range an overflow, as the suite's conversion.
inline int16_t entero16(const Currency& c)
{
    const int32_t n = Vb::CLng(c);
    if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
        throw std::overflow_error("Desbordamiento");
    return int16_t(n);
}

}  // namespace Impresion

}  // namespace ModGlobal
