/*
 * Sorts stock into four levels by exclusive comparisons and reads colour settings, without shared
 * state.
 */
#include "sheet/stockplanilla.h"

namespace StockPlanilla {

int Nivel(const Currency& stock, const Currency& puntoPedido)
{
    const Currency cero;
    if (puntoPedido == cero && stock > cero)
        return 1;
    if (puntoPedido > cero && stock > puntoPedido)
        return 2;
    if (puntoPedido > cero && stock > cero && stock < puntoPedido)
        return 3;
    return 4;
}

long Color(const QVariant& valor)
{
    bool ok = false;
    const long long n = valor.toString().trimmed().toLongLong(&ok);
    // The upper bound keeps values within 24 bits: 16777215 passes, 16777216 becomes white.
    return ok && n > 0 && n <= 0xFFFFFF ? long(n) : kBlanco;
}

}  // namespace StockPlanilla
