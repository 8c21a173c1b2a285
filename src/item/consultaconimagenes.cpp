#include "item/consultaconimagenes.h"

#include "core/modglobal_cfg.h"

QString ConsultaConImagenes::Clave(const QString& usuario)
{
    return usuario + QStringLiteral("_ConsultaArticuloConImagenAUX");
}

ConsultaConImagenes::ConsultaConImagenes(const QString& usuario) : clave_(Clave(usuario))
{
    ModGlobal::GrabaCfg(clave_, QStringLiteral("SI"));
}

ConsultaConImagenes::~ConsultaConImagenes()
{
    try {
        ModGlobal::GrabaCfg(clave_, QStringLiteral("NO"));
    } catch (...) {
        // Never thrown out of a destructor; the setting stays as it was.
    }
}
