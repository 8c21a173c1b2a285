/*
 * Turns a tariff into a freight amount with its label, and a policy row into flags for the boxes
 * that stay open, working only on the values passed in.
 */
#include "item/fletepolitica.h"

#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace CostoTab {

namespace {
bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }
}  // namespace

Flete CalculoFlete(const std::optional<TarifaFlete>& tarifa, const QString& m3, const QString& kilos)
{
    Flete f;
    if (!tarifa)
        return f;
    f.porVolumen = tarifa->tipo.trimmed().compare(u"M"_s, Qt::CaseInsensitive) == 0;
    const QString cantidad = f.porVolumen ? m3 : kilos;
    // The unrounded box text is converted here but goes into the label as it is: 2 at a tariff of
    // 150 gives 300.
    f.importe = Vb::CStr(Utilidades::TextoACur(cantidad) * tarifa->importe);
    f.etiqueta = tarifa->descripcion + u" ("_s + tarifa->tipo + u" "_s + Vb::CStr(tarifa->importe) + u" X "_s
        + cantidad + u")"_s;
    return f;
}

Habilitados DecidePolitica(const std::optional<FilaPolitica>& fila)
{
    Habilitados h;
    if (!fila)
        return h;
    if (!nulo(fila->fcosto))
        h.costo = fila->fcosto.toString().trimmed().compare(u"<COSTO>"_s, Qt::CaseInsensitive) == 0;
    // Either test alone locks the class. Index k starts at 0 and the names at 1, so clase[0] is
    // compared with "<CLASE1>". An empty formula that is not null differs from it and locks too.
    for (size_t k = 0; k < 8; ++k) {
        bool libre = true;
        if (!nulo(fila->clase[k]) && Utilidades::ValorACur(fila->clase[k]) > Currency())
            libre = false;
        const QString propio = u"<CLASE"_s + QString::number(k + 1) + u">"_s;
        if (!nulo(fila->fclase[k]) && fila->fclase[k].toString().trimmed().compare(propio, Qt::CaseInsensitive) != 0)
            libre = false;
        h.clase[k] = libre;
    }
    return h;
}

}  // namespace CostoTab
