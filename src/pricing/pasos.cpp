/*
 * Runs each step through the common error routine and remembers when one leaves, so that later
 * steps of the same object are skipped.
 */
#include "pricing/pasos.h"

#include "core/pasos.h"

namespace Precios {

Pasos::Pasos(QString rutina, QString origen) : rutina_(std::move(rutina)), origen_(std::move(origen)) {}

bool Pasos::operator()(const std::function<void()>& paso)
{
    if (abandonado_)
        return false;
    // A type local to this function, so a step's own exception is not mistaken for leaving.
    struct Abandono {};
    try {
        ModGlobal::EjecutaPaso<Abandono>(paso, [this](long numero, const QString& descripcion) {
            if (previo_)
                if (const int r = previo_(numero))
                    return r;
            return ModGlobal::TratamientoError(numero, descripcion, origen_, 18, rutina_);
        });
        return true;
    } catch (const Abandono&) {
        abandonado_ = true;
        return false;
    }
}

}  // namespace Precios
