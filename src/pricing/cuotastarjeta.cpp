/*
 * Finds the plan for a number of instalments and works out and checks what the card is charged.
 * Carga fills planes, the only state; Elige returns a slot of it and Porcentaje reads that slot's
 * surcharge, while the amount functions work purely on their arguments.
 */
#include "pricing/cuotastarjeta.h"

#include "core/modglobal_fmt.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

const QString CuotasTarjeta::kMayorACero = QStringLiteral("Debe ingresar un valor mayor a cero!!!");
const QString CuotasTarjeta::kSuperaTotal = QStringLiteral("Importe Incorrecto, no puede superar el total mas recargos");
const QString CuotasTarjeta::kCuotasIncorrecto = QStringLiteral("Cantidad de Cuotas incorrecto");

void CuotasTarjeta::Carga(const QList<Plan>& filas)
{
    if (filas.isEmpty()) {
        planes.fill(Plan{});
        return;
    }
    for (int i = 0; i < kPlanes && i < filas.size(); ++i)
        planes[size_t(i)] = filas[i];
}

int CuotasTarjeta::Cuotas(const QString& texto)
{
    return Vb::CInt(Utilidades::TextoACur(texto).toDouble());
}

int CuotasTarjeta::Elige(int cuotas) const
{
    // With plans of 3, 6 and 12, asking for 4 gives slot 1. The order is not checked, so it must
    // come right from Carga.
    for (int i = 0; i < kPlanes; ++i)
        if (Cuotas(planes[size_t(i)].cuotas) >= cuotas)
            return i;
    return -1;
}

// The slot must lie from 0 to 23, so the -1 of Elige has to be handled before calling this.
Currency CuotasTarjeta::Porcentaje(int slot) const { return Vb::CCur(planes[size_t(slot)].recargo); }

Currency CuotasTarjeta::Base(Currency total, Currency percepciones, bool sinPercepciones)
{
    return sinPercepciones ? total - percepciones : total;
}

QString CuotasTarjeta::Recargo(Currency base, Currency porcentaje)
{
    return ModGlobal::FmtMoneda(Vb::CStr((base * porcentaje).toDouble() / 100), ModGlobal::DecimalesConfigurados, 0);
}

QString CuotasTarjeta::ImporteAPagar(Currency total, const QString& recargo)
{
    return Vb::CStr(total + Utilidades::TextoACur(recargo));
}

QString CuotasTarjeta::RechazoImporte(Currency importe, Currency recargo, Currency total)
{
    if (importe <= Currency())
        return kMayorACero;
    if (importe > recargo + total)
        return kSuperaTotal;
    return {};
}

CuotasTarjeta::ControlImporte CuotasTarjeta::ControlaImporte(Currency importe, Currency recargo, Currency total,
                                                             Currency percepciones, Currency porcentaje)
{
    ControlImporte c;
    c.mensaje = RechazoImporte(importe, recargo, total);
    if (!c.mensaje.isEmpty())
        return c;
    // With total 1000, perceptions 50, surcharge 95 and 10 percent, the limit is 1045: paying 500
    // gives a new surcharge of 50, while paying exactly 1045 leaves it unset.
    if (importe.round(2) < (recargo + (total - percepciones)).round(2))
        c.recargo = Vb::CStr((importe * porcentaje).toDouble() / 100);
    return c;
}
