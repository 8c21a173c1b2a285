#include "itemcard/preciosficha.h"

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "itemwindow/modelo/camposarticulo.h"
#include "itemwindow/modelo/estadoarticulo.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace PreciosFicha {

void CalculaClase2ConIVA(CamposArticulo& c, const EstadoArticulo& e)
{
    const Currency precio1 = Utilidades::TextoACur(c.texto(u"PRECIO1"_s));
    Currency tasa = Utilidades::TextoACur(ModGlobal::Cfg(u"PIVA"_s));
    if (const Currency propia = Utilidades::TextoACur(c.texto(u"TASAIVA"_s)); propia > Currency())
        tasa = propia;
    if (precio1.isZero() || tasa.isZero())
        return;
    const Currency factor = (tasa / Currency(100) + Currency(1)).round(4);
    c.escribe(u"PRECIO2"_s, ModGlobal::FmtMoneda(Vb::CStr((precio1 * factor).round(4)), Vb::CInt(double(e.mDecimales)), 0));
}

}  // namespace PreciosFicha
