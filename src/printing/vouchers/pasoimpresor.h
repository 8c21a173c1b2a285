#pragma once
// One step of the voucher printer under its error trap, for the files that
// hold the printer's sections.

#include <utility>

#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "printing/vouchers/imprimircomprobante.h"

namespace ModGlobal {

template <typename F>
void ImpresorComprobante::paso(F&& f)
{
    EjecutaPaso<Fin>(std::forward<F>(f), [](long numero, const QString& descripcion) {
        return TratamientoError(numero, descripcion, QStringLiteral("ImprimirComprobante"));
    });
}

}  // namespace ModGlobal
