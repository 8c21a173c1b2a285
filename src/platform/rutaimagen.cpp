#include "platform/rutaimagen.h"

#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace RutaImagen {

namespace {
bool esAbsoluta(const QString& ruta)
{
    // "/x" (a "\x" of the suite) or a drive letter "C:...".
    return ruta.startsWith(QLatin1Char('/')) || (ruta.size() > 1 && ruta.at(1) == QLatin1Char(':'));
}
}  // namespace

QString ResuelveRutaImagen(const QString& configurada)
{
    QString ruta = configurada.trimmed();
    if (ruta.size() < 3)
        return {};
    ruta = Utilidades::RutaLocal(ruta);
    const QString programa = Utilidades::AgregaBarra(Sistema::CarpetaPrograma());
    const bool esArchivo = ruta.indexOf(QLatin1Char('.'), 1) >= 0;
    if (!esAbsoluta(ruta))
        ruta = programa + ruta;
    if (esArchivo)
        return ruta;
    return ruta.endsWith(QLatin1Char('/')) ? ruta : ruta + QLatin1Char('/');
}

QString NombreEnCarpeta(const QString& nombre)
{
    QString s = nombre;
    for (QChar& c : s) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    bool soloPuntos = !s.isEmpty();
    for (const QChar c : s)
        soloPuntos = soloPuntos && c == QLatin1Char('.');
    return soloPuntos ? QLatin1Char('_') + s : s;
}

bool TieneExtensionImagen(const QString& nombre)
{
    static const char* const kExt[] = {".bmp", ".jpg", ".jpeg", ".gif", ".png", ".ico", ".wmf"};
    for (const char* e : kExt)
        if (nombre.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    return false;
}

QString NormalizaNombreImagen(const QString& nombre)
{
    QString s = NombreEnCarpeta(nombre.trimmed());
    if (!TieneExtensionImagen(s))
        s.replace(QLatin1Char('.'), QLatin1Char('_'));
    return s;
}

}  // namespace RutaImagen
