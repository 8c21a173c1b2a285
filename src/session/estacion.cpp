/*
 * Holds a process-wide folder override; while it is empty, each call asks for the executable's
 * folder instead.
 */
#include "session/estacion.h"

#include "platform/sistema.h"

namespace {
QString& carpetaProgramas()
{
    static QString s;
    return s;
}
}  // namespace

namespace Estacion {

QString CarpetaProgramas()
{
    if (!carpetaProgramas().isEmpty())
        return carpetaProgramas();
    return Sistema::CarpetaEjecutable();
}

void setCarpetaProgramas(const QString& carpeta) { carpetaProgramas() = carpeta; }

}  // namespace Estacion
