#include "pricing/pasos.h"

#include <stdexcept>

#include "core/modglobal_error.h"
#include "data/ado.h"
#include "platform/programa.h"

namespace Precios {

long NumeroFallo(const std::exception& e)
{
    if (dynamic_cast<const AdoException*>(&e))
        return ModGlobal::NumeroError(e);
    if (dynamic_cast<const std::overflow_error*>(&e))
        return 6;
    if (dynamic_cast<const std::domain_error*>(&e))
        return 11;
    if (dynamic_cast<const std::invalid_argument*>(&e))
        return 13;
    return ModGlobal::NumeroError(e);
}

QString DescripcionFallo(const std::exception& e)
{
    if (const auto* ado = dynamic_cast<const AdoException*>(&e))
        return ado->description();
    switch (NumeroFallo(e)) {
    case 6:
        return QStringLiteral("Desbordamiento");
    case 11:
        return QStringLiteral("División por cero");
    case 13:
        return QStringLiteral("No coinciden los tipos");
    default:
        return QString::fromUtf8(e.what());
    }
}

Pasos::Pasos(QString rutina, QString origen) : rutina_(std::move(rutina)), origen_(std::move(origen)) {}

bool Pasos::operator()(const std::function<void()>& paso)
{
    if (abandonado_)
        return false;
    while (true) {
        try {
            paso();
            return true;
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            const int r = ModGlobal::TratamientoError(NumeroFallo(e), DescripcionFallo(e), origen_, 18, rutina_);
            if (r == 4)
                continue;
            if (r == 5)
                return true;
            abandonado_ = true;
            return false;
        }
    }
}

}  // namespace Precios
