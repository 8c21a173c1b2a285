#include "app/claves.h"
namespace Claves {
QString guardaClaveDemo(const QString& clave)
{
    return clave;
}
}  // namespace Claves
