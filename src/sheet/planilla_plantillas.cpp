// Templates of the window: named snapshots of its filters, boxes and the
// grid's chosen columns, kept as form-state rows under the key "trovanda".
#include "sheet/frm_planillaedt.h"

#include <QComboBox>
#include <QPushButton>

#include "controls/grid/vldbgrid.h"
#include "sheet/drafts/eventosborrador.h"
#include "ui/plantillas.h"

using namespace Qt::StringLiterals;

namespace {
const QString kClave = u"trovanda"_s;
}

void Frm_PlanillaEdt::CmdPlantilla_Click(int Index)
{
    if (Index >= 0 && Index < 4)
        AplicarPlantilla(CmdPlantilla[Index]->text().trimmed());
}

void Frm_PlanillaEdt::CboPlantilla_Click()
{
    AplicarPlantilla(u"Aplicar"_s);
}

void Frm_PlanillaEdt::AplicarPlantilla(const QString& cual)
{
    // the same commands as the price drafts window's template bar, on this
    // window's group of templates
    EventosBorrador::Rutinas r;
    r.aplicar = [this] { ModGlobal::AplicaPlantilla(kClave, this); };
    r.nueva = [this] {
        CboPlantilla->setEditText(QString());
        CboPlantilla->setFocus();
    };
    r.grabar = [this] { ModGlobal::GuardaPlantilla(kClave, this); };
    r.eliminar = [this] { ModGlobal::BorraPlantilla(kClave, this); };
    EventosBorrador::AplicarPlantilla(CboPlantilla->currentText(), cual, r);
    VlDbGrid1->pOnlyObjectName = u"@"_s + kClave + u"@"_s + CboPlantilla->currentText();
}
