/*
 * Turns an edited price-grid cell into the price-row column, value and delimiter to store, finding
 * the column by the cell's title. Titles and values are trimmed first, and titles match in any
 * letter case.
 */
#include "itemwindow/modelo/celdasprecio.h"

#include "data/modglobal_fecha.h"
#include "data/modglobal_sentencias.h"

using namespace Qt::StringLiterals;

namespace CeldasPrecio {

Resultado UpdateaCampo(const QString& titulo, const QString& texto, const std::array<QString, 8>& nombresClase)
{
    const QString t = titulo.trimmed();
    const QString valor = texto.trimmed();
    const auto igual = [&t](const QString& otro) { return t.compare(otro, Qt::CaseInsensitive) == 0; };
    const auto numero = [&](const QString& columna) {
        return Resultado{Par{columna, valor.isEmpty() ? u"0"_s : valor, u"@"_s}, {}};
    };
    // Class names are tried before the fixed titles, and the first match wins: a title equal to
    // the third name gives PRECIO3.
    for (size_t k = 0; k < nombresClase.size(); ++k)
        if (igual(nombresClase[k].trimmed()))
            return numero(u"PRECIO"_s + QString::number(k + 1));
    if (igual(u"Oferta_Desde"_s) || igual(u"Oferta_Hasta"_s)) {
        const QString columna = igual(u"Oferta_Desde"_s) ? u"FhOfertaDesde"_s : u"FhOfertaHasta"_s;
        if (valor.isEmpty())
            return Resultado{Par{columna, ModGlobal::Nulo(), u"'"_s}, {}};
        // The cell holds the date as the operator reads it; the row gets
        // the date itself.
        const QDateTime d = ModGlobal::LeeFechaRegional(valor);
        // An unreadable date yields neither a column nor a message, unlike an empty one, which
        // stores a null.
        if (!d.isValid())
            return {};
        return Resultado{Par{columna, d, u"'"_s}, {}};
    }
    if (igual(u"MKTEORICO"_s))
        return numero(u"MKTEORICO"_s);
    if (igual(u"MK REAL"_s))
        return numero(u"UTILIDAD"_s);
    for (const char* c : {"CantidadOf2", "CantidadOf3", "Precio9", "Precio10"})
        if (igual(QString::fromLatin1(c)))
            return numero(QString::fromLatin1(c));
    // An unknown title gives no column, only the text for the operator.
    return Resultado{std::nullopt, u"No se puede Actualizar el campo "_s + t};
}

}  // namespace CeldasPrecio
