/*
 * Splits the text a card reader types, or shortens a typed number, by plain text search, keeping
 * no state between calls.
 */
#include "pricing/bandamagnetica.h"

#include "platform/utilidades.h"

BandaMagnetica::Lectura BandaMagnetica::Lee(const QString& texto)
{
    Lectura l;
    const QString t = texto.trimmed();
    l.esBanda = t.startsWith(QLatin1String("%b"), Qt::CaseInsensitive);
    if (!l.esBanda)
        return l;
    const QString r = t.mid(2);
    const qsizetype fin = r.indexOf(u'&');
    // Covers a missing separator (-1) as well: "%b4&" gives 1 and stays unsplit, "%b45&" gives 2
    // and yields "45".
    if (fin <= 1)   // no separator, or a number of one character at most
        return l;
    l.partida = true;
    l.numero = r.left(fin);
    const QString resto = r.mid(fin + 1);
    const qsizetype finNombre = resto.indexOf(u'&');
    if (finNombre >= 0)
        l.titular = resto.left(finNombre);
    return l;
}

std::optional<QString> BandaMagnetica::NumeroTecleado(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.size() <= 10)
        return std::nullopt;
    return Utilidades::NormalizaTexto(t).left(10);
}
