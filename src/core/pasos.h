#pragma once
// One step of a routine under the suite's error dialog: a failure goes to
// the dialog; Retry runs the step again, Ignore goes on with the next one,
// any other answer leaves the routine by throwing `Salida`.  An end of the
// program passes through untouched.

#include <QString>
#include <exception>

#include "core/modglobal_error.h"
#include "data/ado.h"
#include "platform/operador.h"
#include "platform/programa.h"

namespace ModGlobal {

template <typename Salida, typename F, typename Dialogo>
void EjecutaPaso(F&& paso, Dialogo&& dialogo)
{
    while (true) {
        long numero = 0;
        QString descripcion;
        try {
            paso();
            return;
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            numero = NumeroError(e);
            descripcion = DescripcionError(e);
        }
        const int r = dialogo(numero, descripcion);
        if (r == Msg::Retry)
            continue;
        if (r == Msg::Ignore)
            return;
        throw Salida{};
    }
}

}  // namespace ModGlobal
