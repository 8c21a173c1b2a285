/*
 * Turns stored settings into typed values through the reader the caller passes in, and the start
 * parameter into two mode flags. Each setting is normalised on its own terms, so trimming differs
 * from field to field.
 */
#include "sheet/configplanilla.h"

#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace {
bool igualConfigplanilla(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
}  // namespace

ConfigPlanilla ConfigPlanilla::lee(const LectorCfg& cfg)
{
    ConfigPlanilla c;
    const QString retail = cfg(QStringLiteral("Retail"));
    // Compared before trimming, so "SI " leaves this flag false while the Retail field below still
    // becomes "SI".
    c.AvisoRetail = igualConfigplanilla(retail, "SI");
    for (int i = 0; i < 8; ++i) {
        const QString n = cfg(QStringLiteral("NOM_PCLASE") + QString::number(i + 1));
        c.NomClase[size_t(i)] = n.trimmed().isEmpty() ? QStringLiteral("Clase ") + QString::number(i + 1) : n;
    }
    c.ClasePrecioListaProv = cfg(QStringLiteral("ClasePrecioListaProv")).trimmed();
    c.Retail = retail.trimmed();
    c.ClasePrecioVenta = cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    c.ConIva = igualConfigplanilla(cfg(QStringLiteral("MaestroArticuloConIVA")).trimmed(), "SI");
    try {
        // CInt rounds halves to even, so 2.5 gives 2, and throws beyond the range of a short; the
        // catch then leaves 0.
        c.Decimales = Vb::CInt(Utilidades::AjusteACur(cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble());
    } catch (const std::exception&) {
        c.Decimales = 0;   // a number beyond any count of decimals
    }
    for (int i = 0; i < 4; ++i)
        c.StkNivel[size_t(i)] = cfg(QStringLiteral("Stk_Nivel") + QString::number(i + 1));
    return c;
}

ModoPlanilla ModoPlanilla::de(const QString& parametroAdicional)
{
    ModoPlanilla m;
    m.soloCodigosBarra = igualConfigplanilla(parametroAdicional, "CBAR");
    m.borrador = igualConfigplanilla(parametroAdicional, "BORRADOR");
    return m;
}
