#pragma once
// The item web service's description of a new item's code, for the item
// card: asked only when automatic creation is allowed (DATOS
// ArticulosPermitealtaAutomatica "SI") and the service is configured
// (WSArticulos, the address to which the code is appended).

#include <QString>

namespace RT_ARTICULOS {

// The description the service gives for `codigo` (8 characters or more
// once trimmed), as the service wrote it; "" when there is none or the
// service cannot be asked.  Waits at most the time-outs of the outside
// services; never shows a message.
QString ObtieneDescripcionWS(const QString& codigo);

}  // namespace RT_ARTICULOS
