// A family's picture to the web site.
#include "core/modglobal_archivos.h"
#include "platform/rutaimagen.h"
#include "platform/utilidades.h"
#include "sheet/publishing/transferencia.h"
#include "ui/dll_display.h"

namespace QOLMySQL {

// Shows its progress on the busy window and sends at most one picture, by giving
// SubeImagenesRubros a list of one name. The cancel flag is only there for CartelMostrar to fill
// in; this function does not act on it.
SWFTPc::ResultadoFTP SubeImagenRubro(const QString& idRubro)
{
    Dll_Display& cartel = ModGlobal::gDisplay();
    bool cancelado = false;
    cartel.CartelMostrar(cancelado, QStringLiteral("Procesando Imagenes."), QStringLiteral("Este proceso puede demorarse"),
                         QStringLiteral("según la cantidad de imagenes."));
    cartel.CartelMostrar(cancelado, QStringLiteral("Subiendo Imagenes"), QString(), QString());
    // Done before the picture is looked for, so the working files are cleared even when nothing is
    // sent.
    BorraArchivosTrabajo();
    cartel.CartelMostrar(cancelado, QStringLiteral("Finalizado."));
    // Family " 12 " looks for "Rubro_12.bmp".
    const QString nombre = RutaImagen::NombreEnCarpeta(QStringLiteral("Rubro_") + idRubro.trimmed() + QStringLiteral(".bmp"));
    if (!ModGlobal::ExisteArchivo(Utilidades::AgregaBarra(gRutaImagenes) + nombre))
        return {};
    bool ok = false;
    const SWFTPc::ResultadoFTP r = SubeImagenesRubros({nombre}, ok);
    cartel.CartelMostrar(cancelado, QStringLiteral("Finalizado"));
    return r;
}

}  // namespace QOLMySQL
