/*
 * Installs the services before building the window, then holds it in a guarded pointer that
 * becomes null once closing deletes the window, so actual() then gives nullptr.
 */
#include "sheet/inicioplanilla.h"

#include <QPointer>

#include "session/articulos.h"
#include "sheet/frm_planillaedt.h"

namespace InicioPlanilla {

namespace {
QPointer<Frm_PlanillaEdt>& ventana()
{
    static QPointer<Frm_PlanillaEdt> w;
    return w;
}
}  // namespace

Frm_PlanillaEdt* Main()
{
    Articulos::InstalaServicios();
    auto* w = new Frm_PlanillaEdt;
    w->setAttribute(Qt::WA_DeleteOnClose);
    ventana() = w;
    w->showMaximized();
    w->activateWindow();
    return w;
}

Frm_PlanillaEdt* actual()
{
    return ventana();
}

}  // namespace InicioPlanilla
