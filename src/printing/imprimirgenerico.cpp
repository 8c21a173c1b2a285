#include "printing/imprimirgenerico.h"

#include "platform/operador.h"

namespace ModImprimirGenerico {

namespace {
void NoHabilitada(QString&, QString&, QString&, QString&)
{
    operador().msgBox(QStringLiteral("Opcion no habilitada!!"), Msg::Information);
}
}  // namespace

Impresor& impresor()
{
    static Impresor f = NoHabilitada;
    return f;
}

void ImprimirComprobanteGenerico(QString& TC, QString& IdComprobante, QString& Cuenta, QString& FechaAsiento)
{
    TC = TC.trimmed();
    if (Impresor& f = impresor())
        f(TC, IdComprobante, Cuenta, FechaAsiento);
    else
        NoHabilitada(TC, IdComprobante, Cuenta, FechaAsiento);
}

}  // namespace ModImprimirGenerico
