/*
 * Fills three hooks of the data layer with functions of this module, through which it reads
 * settings, records refused statements and shows the error dialog.
 */
#include "core/modglobal_inicio.h"

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "data/modglobal_fecha.h"
#include "data/modglobal_sentencias.h"

namespace ModGlobal {

void InstalaModuloComun()
{
    lectorCfg() = [](const QString& clave, const QString& grupo) { return Cfg(clave, grupo); };
    registroErrorSQL() = [](const QString& sentencia, const QString& proceso, long nativo,
                            const QString& descripcion) {
        // RegistraErrorSQL may write the executable name into its process argument, so it gets a
        // local copy.
        QString p = proceso;
        RegistraErrorSQL(sentencia, p, nativo, descripcion);
    };
    tratamientoErrorSentencias() = [](long numero, const QString& descripcion, const QString& origen,
                                      const QString& rutina) {
        return TratamientoError(numero, descripcion, origen, 18, rutina);
    };
}

}  // namespace ModGlobal
