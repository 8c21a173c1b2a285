#include "platform/busqueda.h"

namespace Busqueda {

QString Acota(const QString& texto, bool* cortado)
{
    const bool largo = texto.size() > Largo;
    if (cortado)
        *cortado = largo;
    if (!largo)
        return texto;
    // a character outside the basic plane is kept whole or left out
    qsizetype n = Largo;
    if (texto[n - 1].isHighSurrogate())
        --n;
    return texto.left(n);
}

QString AvisoCortada()
{
    return QStringLiteral("El texto a buscar tiene mas de %1 caracteres: se busca con sus primeros %1.").arg(Largo);
}

}  // namespace Busqueda
