/*
 * Builds the queries that read an item's pending price drafts and finds where a draft differs from
 * what the window shows. SentenciaArticulo selects the item's own draft, whose values MarcasCampos
 * compares with the text boxes. SentenciaLista selects one list's draft, which ComparaLista sets
 * against the cells of a grid row under the titles of ColumnasLista. The caller runs the queries
 * and passes the values back as text.
 */
#include "itemwindow/modelo/borradorprecios.h"

#include "core/modglobal_fmt.h"
#include "data/db_dll.h"

using namespace Qt::StringLiterals;

namespace BorradorPrecios {

namespace {

bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An amount as the cost boxes show it: read as regional text (no number:
// 0), rounded to the configured decimals, no thousands separator.
QString comoMonto(const QString& texto)
{
    return ModGlobal::FmtMoneda(texto, ModGlobal::DecimalesConfigurados, 0);
}

}  // namespace

// The order matters: SentenciaArticulo selects in it and MarcasCampos pairs values with names by
// position.
const QStringList& ColumnasArticulo()
{
    static const QStringList k = {u"UTILIDAD"_s, u"COSTO"_s,     u"PRECIO1"_s, u"PRECIO2"_s,        u"PRECIO3"_s,
                                  u"PRECIO4"_s,  u"PRECIO5"_s,   u"PRECIO6"_s, u"PRECIO7"_s,        u"PRECIO8"_s,
                                  u"DTO1"_s,     u"DTO2"_s,      u"DTO3"_s,    u"DTO4"_s,           u"DTO5"_s,
                                  u"REC1"_s,     u"REC2"_s,      u"REC3"_s,    u"POLITICAPRECIOS"_s, u"IMPUESTOS"_s,
                                  u"TASAIVA"_s};
    return k;
}

QString SentenciaArticulo(const QString& codigo)
{
    return u"SELECT "_s + ColumnasArticulo().join(u',')
        + u" FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = "_s + DB_Dll::Comillas(codigo)
        + u" AND (TIPOLISTA = 'B')"_s;
}

// Both sides pass through comoMonto, so format alone makes no mark: with two decimals configured,
// "10" and "10,00" come out equal. The loop ends at the shorter list, so an empty draft marks
// nothing.
std::vector<Marca> MarcasCampos(const QStringList& borrador, const std::function<QString(const QString&)>& textoCampo)
{
    std::vector<Marca> out;
    const QStringList& columnas = ColumnasArticulo();
    for (int i = 0; i < columnas.size() && i < borrador.size(); ++i) {
        const QString draft = comoMonto(borrador[i]);
        if (!igual(draft, comoMonto(textoCampo(columnas[i]))))
            out.push_back({columnas[i], draft});
    }
    return out;
}

QString SentenciaLista(const Clases& k, const QString& codigo, const QString& nombreLista)
{
    QString s = u"SELECT NOMBRE, UTILIDAD, "_s;
    s += u" PRECIO"_s + k.venta + u"  AS "_s + RejillaVentas::Alias(k.nombreVenta) + u"], "_s;
    const std::pair<const QString*, const QString*> otras[] = {
        {&k.compulsa, &k.nombreCompulsa}, {&k.sugerido, &k.nombreSugerido}, {&k.oferta, &k.nombreOferta}};
    // The space before the closing bracket is part of the column name; ColumnasLista repeats it as
    // a trailing space.
    for (const auto& [clase, nombre] : otras)
        s += u" PRECIO"_s + *clase + u"  AS "_s + RejillaVentas::Alias(*nombre) + u" ], "_s;
    s += u" FhOfertaDesde as Oferta_Desde, FhOfertaHasta as Oferta_Hasta "_s;
    s += u" FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = "_s + DB_Dll::Comillas(codigo)
        + u" AND TIPOLISTA <> 'B' AND NOMBRE = "_s + DB_Dll::Comillas(nombreLista);
    return s;
}

std::array<QString, 7> ColumnasLista(const Clases& k)
{
    return {u"UTILIDAD"_s,
            k.nombreVenta,
            k.nombreCompulsa + u' ',
            k.nombreSugerido + u' ',
            k.nombreOferta + u' ',
            u"Oferta_Desde"_s,
            u"Oferta_Hasta"_s};
}

QString NombreColumnaResumen(const QString& columna)
{
    return igual(columna.trimmed(), u"UTILIDAD"_s) ? u"MK REAL"_s : columna;
}

// Values compare as text, ignoring only letter case, so both arrays must be formatted alike.
// Without differences linea still holds the name, so an empty columnas is the sign of no change.
MarcasLista ComparaLista(const QString& nombre, const std::array<QString, 7>& columnas,
                         const std::array<QString, 7>& borrador, const std::array<QString, 7>& celdas, bool todas)
{
    MarcasLista m;
    m.linea = nombre + u": "_s;
    for (size_t j = 0; j < 7; ++j) {
        if (!todas && igual(borrador[j], celdas[j]))
            continue;
        // Grid columns start at 2 here: UTILIDAD (j = 0) gives 2, Oferta_Hasta (j = 6) gives 8.
        m.columnas.push_back(int(j) + 2);
        m.linea += u'\t' + NombreColumnaResumen(columnas[j]) + u" = "_s + borrador[j];
    }
    return m;
}

QString Resumen(const QStringList& lineas) { return lineas.join(u"\r\n"_s); }

}  // namespace BorradorPrecios
