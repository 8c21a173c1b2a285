/*
 * Decides, without a window, whether a cell may be edited and where the current cell goes next.
 * Nothing here keeps state between calls: what the rules need arrives in a Contexto, as arguments
 * or through the policy reader passed in. Apertura is the main path. It runs its tests in a fixed
 * order, asks PoliticaPermite only for a price column on a row that has a policy, and ends at the
 * first refusal.
 */
#include "sheet/editorplanilla.h"

#include "platform/grilla.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "sheet/hojaplanilla.h"

using namespace Qt::StringLiterals;

namespace EditorPlanilla {

namespace {

using HojaPlanilla::EnLista;
using HojaPlanilla::Igual;

// The class a column is titled with (1 to 8), 0 for none.
int claseDe(const QString& titulo, const SentenciaPlanilla::Clases& clases)
{
    // The result is the index plus one, so a title equal to clases[2] gives 3; if two classes
    // share a name, the lower number wins.
    for (size_t k = 0; k < clases.size(); ++k)
        if (Igual(titulo, clases[k]))
            return int(k) + 1;
    return 0;
}

bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

}  // namespace

QString TagColumna(const QString& titulo)
{
    static const struct {
        std::initializer_list<const char*> titulos;
        const char* tag;
    } kTags[] = {
        {{"CuentaProveedor"}, "Proveedores"},
        {{"IdUnidad", "UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"}, "UnidadMedida"},
        {{"IdRubro"}, "Rubros"},
        {{"IdTipo"}, "Marcas"},
        {{"IdFamilia"}, "Familias"},
        {{"IdPercepcion"}, "Percepciones"},
        {{"Moneda"}, "Monedas"},
        {{"CuentaContable", "CuentaContableC"}, "CuentasContables"},
    };
    for (const auto& t : kTags)
        if (EnLista(titulo, t.titulos))
            return QString::fromLatin1(t.tag);
    return {};
}

bool PoliticaPermite(const std::optional<CostoTab::FilaPolitica>& fila, const QString& titulo,
                     const SentenciaPlanilla::Clases& clases)
{
    if (!fila)
        return true;
    // Tested before the classes, so a class that is itself titled "COSTO" is judged by the cost
    // formula.
    if (Igual(titulo, u"COSTO"_s))
        return nulo(fila->fcosto) || Igual(fila->fcosto.toString(), u"<COSTO>"_s);
    if (const int k = claseDe(titulo, clases); k > 0) {
        // Class numbers start at 1 and the policy arrays at 0: class 3 reads fclase[2] and
        // clase[2].
        const QVariant& formula = fila->fclase[size_t(k - 1)];
        const QString texto = nulo(formula) ? QString() : formula.toString();
        if (texto.isEmpty())
            return true;
        // For class 3, the number 0 with "<CLASE3>" leaves the cell open; the number 5, a null
        // number or the formula "<CLASE2>" closes it.
        const QVariant& numero = fila->clase[size_t(k - 1)];
        return !nulo(numero) && Utilidades::ValorACur(numero) == Currency()
               && Igual(texto, u"<CLASE"_s + QString::number(k) + u">"_s);
    }
    return true;
}

Decision Apertura(const QString& titulo, const Contexto& c, const LectorPolitica& politica)
{
    // An empty Decision is a silent refusal, since abre starts as false.
    if (EnLista(titulo, {"ID", "IMAGEN", "IDARTICULO", "Stock", "Usuario", "Deposito"}))
        return {};
    if (c.soloCodigosBarra
        && !EnLista(titulo, {"CODIGOBARRA", "CODIGOBARRADUN", "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3",
                             "CODIGOBARRA4"}))
        return {};
    const bool esPolitica = Igual(titulo, u"PoliticaPrecios"_s);
    if (esPolitica || EnLista(titulo, {"COSTO", "UTILIDAD"}) || claseDe(titulo, c.clases) > 0) {
        if (!c.modificaPrecio)
            return {false, u"Su usuario No esta autorizado para modificar los importes"_s};
        // The policy code tested below is read from that column's cell, so the column has to be
        // there first.
        if (!c.columnaPolitica)
            return {false, u"Para modificar los precios debe estar visible la columna Política de Precios"_s};
        const QString codigo = c.politicaFila.trimmed();
        // The policy column itself skips this block; otherwise a policy that locks the prices
        // could not be replaced from the sheet.
        if (!esPolitica && !codigo.isEmpty()) {
            // Without a reader there is no policy row, and PoliticaPermite then accepts the
            // column.
            if (!PoliticaPermite(politica ? politica(codigo) : std::nullopt, titulo, c.clases))
                return {false, u"No se pueden modificar los precios ("_s + titulo
                                   + u") porque están afectados a una política de precios ("_s + codigo + u")"_s};
            if (Igual(titulo, u"COSTO"_s) && Vb::Val(c.clasePrecioListaProv) > 0)
                return {false, u"El costo cambia con la clase de precio "_s + c.clasePrecioListaProv
                                   + u", definida como precio proveedor"_s};
        }
    }
    // Runs after the price tests and closes columns they let through: in retail class 1 can still
    // open, classes 2 to 8 cannot.
    if (Igual(c.esRetail.trimmed(), u"SI"_s)) {
        const int k = claseDe(titulo, c.clases);
        if ((k >= 2 && k <= 8)
            || EnLista(titulo, {"UTILIDAD", "DTO1", "DTO2", "DTO3", "DTO4", "REC1", "REC2", "REC3"}))
            return {false, u"Este campo no se puede editar"_s};
    }
    return {true, {}};
}

Avance Siguiente(bool abajo, bool trasRechazo, int fila, int col, int filas, int cols)
{
    const bool ultimaFila = fila >= filas - 1;
    if (abajo)
        return {ultimaFila ? Flecha::Ninguna : Flecha::Abajo, -1};
    // With 12 columns this is column 10; from row 4 a refusal there leads to column 1 of row 5, a
    // committed edit to column 10 of row 5.
    if (col == cols - 2) {
        if (ultimaFila)
            return {};
        return {Flecha::Abajo, trasRechazo ? 1 : -1};
    }
    // Moving right needs no row below, so it also happens on the last row.
    return {Flecha::Derecha, -1};
}

int TeclaCaja(int keyAscii) { return keyAscii == 13 ? 0 : keyAscii; }

bool EsColumnaEditable(const GrillaTexto& g, int col, const QString& clasePrecioVenta, const QString& retail)
{
    for (const char* t : {"ID", "IdArticulo", "Imagen", "Stock", "Usuario", "Deposito"})
        if (col == HojaPlanilla::ColId(g, QLatin1String(t)))
            return false;
    // A blank sale class counts as 0, which leaves the mark-up out.
    if (col == HojaPlanilla::ColId(g, u"Utilidad"_s))
        return Vb::Val(clasePrecioVenta) > 0 && !Igual(retail, u"SI"_s);
    return true;
}

}  // namespace EditorPlanilla
