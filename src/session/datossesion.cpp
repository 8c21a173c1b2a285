#include "session/datossesion.h"

namespace {
std::function<DatosSesion()>& proveedor()
{
    static std::function<DatosSesion()> p;
    return p;
}
}  // namespace

namespace Sesion {
DatosSesion Datos() { return proveedor() ? proveedor()() : DatosSesion{}; }
void setProveedor(std::function<DatosSesion()> p) { proveedor() = std::move(p); }
}  // namespace Sesion
