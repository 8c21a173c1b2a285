#include "app/claves.h"

#include "session/claves.h"

namespace Claves {
// The demo's users log in through the same check as any other: a salted hash.
QString guardaClaveDemo(const QString& clave)
{
    return Hash(clave);
}
}  // namespace Claves
