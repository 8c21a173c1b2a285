/*
 * Decides the price-list row dialog's rules on plain values, with no widgets and no state kept
 * between calls; FrmPreciosLP passes in its texts and rates and applies the results to its boxes.
 */
#include "sheet/priceeditor/filalistaprecios.h"

#include "core/modglobal_fmt.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace FilaListaPrecios {

std::array<bool, 8> ClasesBloqueadas(const QString& modificaPrecios)
{
    std::array<bool, 8> r{};
    // A value of "13" locks classes 1 and 3; an empty value locks none.
    for (int clase = 1; clase <= 8; ++clase)
        r[size_t(clase - 1)] = modificaPrecios.contains(QString::number(clase));
    return r;
}

Currency Tasa(const Currency& tasaArticulo, const Currency& tasaGeneral)
{
    return tasaArticulo > Currency() ? tasaArticulo : tasaGeneral;
}

std::optional<QString> OtraClase(const QString& texto, const Currency& tasa, bool conIva, int decimales)
{
    const Currency valor = Utilidades::TextoACur(texto);
    if (tasa.isZero() || valor.isZero())
        return std::nullopt;
    // With a rate of 16 the factor is 1.16: 100 becomes 116 with VAT, and 116 divided by it gives
    // 100 back.
    const Currency factor = (Currency(1) + tasa / 100).round(4);
    const Currency otro = (conIva ? valor * factor : valor / factor).round(4);
    return ModGlobal::FmtMoneda(Vb::CStr(otro), decimales, 0);
}

bool Completa(const QStringList& cajas, const QString& moneda)
{
    // Only the presence of text is tested, so a box holding 0 counts as filled.
    for (const QString& t : cajas)
        if (t.isEmpty())
            return false;
    return !moneda.isEmpty();
}

}  // namespace FilaListaPrecios
