/*
 * Supplies the fixed sex or side entries and matches typed words against whatever list the caller
 * passes in. A search first turns the word into a code with `traduceSexo`, then compares it with
 * keys and texts, ignoring case and outer spaces. `altaSexo` shapes a new entry and asks
 * `existeSexo` whether the list has it already. No state is kept between calls, so adding the
 * entry is left to the caller.
 */
#include "variants/listasexos.h"

namespace ListaSexos {

namespace {

bool igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

QList<EntradaSexo> entradas(bool lados)
{
    if (lados)
        return {{QStringLiteral("D"), QStringLiteral("D - DERECHA")},
                {QStringLiteral("I"), QStringLiteral("I - IZQUIERDA")},
                {QStringLiteral("U"), QStringLiteral("U - INDISTINTO")}};
    return {{QStringLiteral("H"), QStringLiteral("H - HOMBRE")},
            {QStringLiteral("M"), QStringLiteral("M - MUJER")},
            {QStringLiteral("U"), QStringLiteral("U - UNISEX")},
            {QStringLiteral("J"), QStringLiteral("J - JUNIOR")},
            {QStringLiteral("O"), QStringLiteral("O - OTROS")}};
}

QString traduceSexo(const QString& palabra)
{
    const QString p = palabra.trimmed().toUpper();
    static const struct {
        const char* palabras[3];
        const char* codigo;
    } tabla[] = {
        {{"F", "FEMENINO", "MUJER"}, "M"}, {{"MASCULINO", "HOMBRE"}, "H"}, {{"UNISEX", "INDISTINTO"}, "U"},
        {{"JUNIOR"}, "J"},                 {{"OTROS", "OTRO"}, "O"},       {{"DERECHA"}, "D"},
        {{"IZQUIERDA"}, "I"},
    };
    for (const auto& fila : tabla)
        for (const char* w : fila.palabras)
            if (w && p == QLatin1String(w))
                return QLatin1String(fila.codigo);
    return p;
}

QString buscaCodigoSexo(const QList<EntradaSexo>& lista, const QString& texto)
{
    const QString p = traduceSexo(texto);
    if (p.isEmpty())
        return QString();
    // A partial match is only held back, since a later entry may still match exactly. Each one
    // replaces the last: "R" occurs in HOMBRE, MUJER, JUNIOR and OTROS, so the result is "O".
    QString contiene;
    for (const EntradaSexo& e : lista) {
        const QString clave = e.clave.trimmed();
        const QString t = e.texto.trimmed();
        if (igual(clave, p) || igual(t, p))
            return clave;
        if (t.contains(p, Qt::CaseInsensitive))
            contiene = clave;
    }
    return contiene;
}

bool existeSexo(const QList<EntradaSexo>& lista, const QString& codigo, const QString& texto)
{
    for (const EntradaSexo& e : lista)
        if (igual(e.clave.trimmed(), codigo.trimmed()) || igual(e.texto.trimmed(), texto.trimmed()))
            return true;
    return false;
}

AltaSexo altaSexo(const QList<EntradaSexo>& lista, const QString& texto)
{
    AltaSexo a;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return a;
    const int guion = t.indexOf(u'-');
    const QString parteLetra = guion >= 0 ? t.left(guion).trimmed() : t.left(1);
    QString palabra = guion >= 0 ? t.mid(guion + 1).trimmed() : t;
    // A text such as "-extra" has nothing before the hyphen and returns with `letra` empty.
    if (parteLetra.trimmed().isEmpty())
        return a;
    a.letra = parteLetra.trimmed().left(1).toUpper();
    if (palabra.isEmpty())
        palabra = a.letra;
    a.texto = a.letra + QStringLiteral(" - ") + palabra.toUpper();
    // Sharing the key is enough to count as present: "h-heroe" gives "H - HEROE", yet is not new
    // while the list has "H".
    a.nueva = !existeSexo(lista, a.letra, a.texto);
    return a;
}

}  // namespace ListaSexos
