/*
 * Converts minutes and seconds to hours, adding the seconds to the caller's `minutos`.
 */
#include "replication/calculahoras.h"

namespace RT_ARTICULOS {

Currency CalculaHoras(Currency& minutos, int16_t segundos)
{
    minutos += Currency(segundos) / 60;
    return minutos / 60;
}

}  // namespace RT_ARTICULOS
