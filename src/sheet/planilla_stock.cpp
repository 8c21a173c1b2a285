// Rows coloured by stock: the two stock boxes exclude each other, and while
// either is ticked every loaded page is followed by a pass that paints each
// item row in the colour of its stock level (StockPlanilla's rules).
#include "sheet/frm_planillaedt.h"

#include <QCheckBox>

#include "core/modglobal_cfg.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "sheet/stockplanilla.h"

using namespace Qt::StringLiterals;

void Frm_PlanillaEdt::chkMuestraStock_Click()
{
    if (chkMuestraStock->isChecked())
        chkStockMinimo->setChecked(false);
}

void Frm_PlanillaEdt::chkStockMinimo_Click()
{
    if (chkStockMinimo->isChecked())
        chkMuestraStock->setChecked(false);
}

void Frm_PlanillaEdt::VlDbGrid1_PaginaCargada()
{
    if (!chkMuestraStock->isChecked() && !chkStockMinimo->isChecked())
        return;
    if (ColId(u"Stock"_s) < 0 || ColId(u"PuntoPedido"_s) < 0) {
        operador().msgBox(u"Imposible mostrar Stock.\nPara realizar esta operación es condición obligatoria que se "
                          "encuentren en el Grid los campos ''Stock'' y ''PuntoPedido''"_s,
                          int(Msg::OkOnly) | Msg::Information, u"Aviso al Usuario"_s);
        chkMuestraStock->setChecked(false);
        chkStockMinimo->setChecked(false);
        return;
    }
    if (!ModGlobal::Cfg(u"TROVANDA"_s).trimmed().isEmpty())
        PintarStock();
}

void Frm_PlanillaEdt::PintarStock()
{
    if (!chkMuestraStock->isChecked() && !chkStockMinimo->isChecked())
        return;
    const QVariant* const niveles[] = {&mStkNivel1, &mStkNivel2, &mStkNivel3, &mStkNivel4};
    long colores[4];
    for (int i = 0; i < 4; ++i)
        colores[i] = StockPlanilla::Color(*niveles[i]);
    // One walk over the cells, the grid told once at the end; the
    // operator's current cell stays where it was.
    FlexGridModel& m = mGrilla->modelo();
    m.silencioso = true;
    for (int r = 1; r < mGrilla->Rows(); ++r) {
        try {
            const int cs = ColId(u"Stock"_s), cp = ColId(u"PuntoPedido"_s);
            const Currency s = Utilidades::TextoACur(mGrilla->TextMatrix(r, cs));
            const Currency p = Utilidades::TextoACur(mGrilla->TextMatrix(r, cp));
            long color = colores[StockPlanilla::Nivel(s, p) - 1];
            PintarFila(r, color);
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception&) {
            // The row keeps its former colour.
        }
    }
    m.silencioso = false;
    m.avisaCambios();
}

void Frm_PlanillaEdt::PintarFila(int fila, long color)
{
    FlexGridModel& m = mGrilla->modelo();
    for (int c = 1; c < mGrilla->Cols(); ++c) {
        FlexGridModel::Estilo e = m.estilo(fila, c);
        e.backColor = color;
        m.setEstilo(fila, c, e);
    }
}
