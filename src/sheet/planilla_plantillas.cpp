// Templates of the window: named snapshots of its filters, boxes and the
// grid's chosen columns, kept as form-state rows under the key "trovanda".
#include "sheet/frm_planillaedt.h"

#include <QComboBox>
#include <QPushButton>

#include "controls/grid/vldbgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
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
    auto es = [&](const char* a) { return cual.compare(QLatin1String(a), Qt::CaseInsensitive) == 0; };
    try {
        if (CboPlantilla->currentText().trimmed().isEmpty()) {
            operador().msgBox(u"Debe seleccionar una plantilla"_s, int(Msg::OkOnly) | Msg::Information,
                              u"Aviso al Operador"_s);
        } else if (es("Aplicar")) {
            ModGlobal::AplicaPlantilla(kClave, this);
        } else if (es("Nueva")) {
            CboPlantilla->setEditText(QString());
            CboPlantilla->setFocus();
        } else if (es("Grabar")) {
            ModGlobal::GuardaPlantilla(kClave, this);
        } else if (es("Eliminar")) {
            if (operador().msgBox(u"Seguro desea borrar la plantilla "_s + CboPlantilla->currentText(),
                                  int(Msg::YesNo) | Msg::DefaultButton2, u"Aviso al Operador"_s)
                == Msg::Yes)
                ModGlobal::BorraPlantilla(kClave, this);
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
    }
    VlDbGrid1->pOnlyObjectName = u"@"_s + kClave + u"@"_s + CboPlantilla->currentText();
}
