#include "session/conexion.h"

namespace ModGlobal {

QString ObtieneIP(const QString& servidor)
{
    QString r = servidor;
    const qsizetype barra = r.indexOf(QLatin1Char('/'));
    if (barra >= 0)
        r = r.mid(barra + 1);
    const qsizetype dos = r.indexOf(QLatin1Char(':'));
    if (dos >= 0)
        r = r.left(dos);
    return r;
}

}  // namespace ModGlobal
