// The validation of a filter box or of the cell being edited: the rule of
// its field or column (ValidacionPlanilla), its text rewritten, the upper
// box of its range filled, and one message when the value is refused.
#include "sheet/frm_planillaedt.h"

#include <QLineEdit>

#include "controls/grid/vldbgrid.h"
#include "core/modglobal.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "sheet/validacionplanilla.h"

using namespace Qt::StringLiterals;

void Frm_PlanillaEdt::CampoValida(QWidget* texto)
{
    mError = false;
    auto* caja = qobject_cast<QLineEdit*>(texto);
    if (!caja)
        return;
    ValidacionPlanilla::Contexto c;
    c.clases = Clases();
    c.validaCodigoBarra = ModGlobal::gValidaCodigoBarra;
    c.textoFiltro = [this](const QString& campo) {
        const QLineEdit* t = Txt(campo);
        return t ? t->text() : QString();
    };
    if (caja == mTxtEdit) {
        c.grilla = mGrilla;
        // The row's item, when the sheet does not show its code.
        c.codigoFila = [this] { return CodigoFila(mGrilla->Row()); };
    }
    const ValidacionPlanilla::Resultado r = ValidacionPlanilla::Valida(Controles::DataField(caja), caja->text(), c);
    if (r.texto)
        caja->setText(*r.texto);
    if (!r.campoHasta.isEmpty())
        if (QLineEdit* hasta = Txt(r.campoHasta))
            hasta->setText(r.valorHasta);
    mError = r.rechazado;
    if (r.rechazado)
        operador().msgBox(r.mensaje, int(Msg::OkOnly) | Msg::Critical, u"Aviso al operador..."_s);
}
