#pragma once
// Folder where the sibling programs of the suite live: beside the executable
// (Sistema::CarpetaEjecutable) unless a test set another one.

#include <QString>

namespace Estacion {
QString CarpetaProgramas();
void setCarpetaProgramas(const QString& carpeta);   // empty: default
}  // namespace Estacion
