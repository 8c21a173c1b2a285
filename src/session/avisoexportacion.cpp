/*
 * Fills the export module's three notice hooks with calls to the shared gDisplay busy window.
 */
#include "session/avisoexportacion.h"

#include "session/dll_display.h"
#include "ui/modexportarexcel.h"

namespace ModGlobal {

void InstalaAvisoExportacion()
{
    auto& a = ModExportarExcel::aviso();
    a.inicio = [](const QString& titulo, bool cancelable) { gDisplay().CartelInicio(titulo, cancelable); };
    a.mostrar = [](const QString& l1, const QString& l2, const QString& l3) {
        // CartelMostrar reports a cancel through its first argument, which becomes the hook's
        // return value.
        bool cancelado = false;
        gDisplay().CartelMostrar(cancelado, QVariant(l1), QVariant(l2), QVariant(l3));
        return cancelado;
    };
    a.cerrar = [] { gDisplay().CartelCerrar(); };
}

}  // namespace ModGlobal
