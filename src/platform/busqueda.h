#pragma once
// The search texts an operator types into the lists and grids.

#include <QString>

namespace Busqueda {

// A search text as the searches take it: at most Largo characters (the
// widest text a searched column holds; a longer one could only make the
// server's pattern work for nothing).  `cortado` tells that it was cut, for
// the window to say so with Aviso().
constexpr int Largo = 255;
QString Acota(const QString& texto, bool* cortado = nullptr);
QString AvisoCortada();

}  // namespace Busqueda
