/*
 * Turns configured paths and item texts into picture paths and names, and shrinks picture sizes to
 * fit a box; the functions share no state. NormalizaNombreImagen splits off the extension, cleans
 * the stem and passes the joined name through NombreEnCarpeta. AjustaPixeles rounds what
 * AjustaProporcion leaves after repeated calls to ReduceDimension.
 */
#include "platform/rutaimagen.h"

#include <cmath>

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
    // Decided before the program folder goes in front, since a dot in that folder's own path would
    // turn every relative path into a file. The search starts at index 1, so ".fotos" still counts
    // as a folder.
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
    // Starts false for an empty name, which therefore stays empty; ".." becomes "_..".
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
    const QString t = nombre.trimmed();
    QString raiz = t;
    QString ext;
    // Tested before the list, whose "jpeg" entry matches the same ending and would keep it as the
    // extension.
    if (t.endsWith(QLatin1String(".jpeg"))) {
        raiz = t.chopped(5);
    } else {
        for (const char* e : {".bmp", ".jpg", ".png", "jpeg", ".gif"}) {
            if (t.endsWith(QLatin1String(e))) {
                raiz = t.chopped(4);
                ext = t.right(4);
                break;
            }
        }
    }
    raiz.replace(QLatin1Char('.'), QLatin1Char('_'));
    return NombreEnCarpeta(raiz + ext);
}

void ReduceDimension(float& a, float& b, float delta)
{
    // Taken before a changes: 200 and 100 with a delta of 50 give p = 50, then 150 and 75. When a
    // is 0 or less, b ends as 0.
    const float p = a > 0 ? b * 100.0f / a : 0.0f;
    a = a - delta;
    b = a * p / 100.0f;
}

void AjustaProporcion(float ancho, float alto, float maxAncho, float maxAlto, float& nuevoAncho, float& nuevoAlto)
{
    if (!(maxAncho > 0) || !(maxAlto > 0)) {
        nuevoAncho = 0;
        nuevoAlto = 0;
        return;
    }
    // Each pass brings one side down to its largest; a few passes at most.
    for (int paso = 0; paso < 64; ++paso) {
        const bool anchoDeMas = ancho > maxAncho;
        const bool altoDeMas = alto > maxAlto;
        if (!anchoDeMas && !altoDeMas)
            break;
        // With both sides over, the longer goes first: 400 x 300 into 100 x 50 becomes 100 x 75,
        // then about 66.67 x 50.
        if (anchoDeMas && (!altoDeMas || ancho >= alto))
            ReduceDimension(ancho, alto, ancho - maxAncho);
        else
            ReduceDimension(alto, ancho, alto - maxAlto);
    }
    nuevoAncho = ancho;
    nuevoAlto = alto;
}

Tamano AjustaPixeles(int ancho, int alto, int maxAncho, int maxAlto)
{
    float w = 0, h = 0;
    AjustaProporcion(float(ancho), float(alto), float(maxAncho), float(maxAlto), w, h);
    // nearbyint rounds halves to the even integer.
    return {int(std::nearbyint(w)), int(std::nearbyint(h))};
}

}  // namespace RutaImagen
