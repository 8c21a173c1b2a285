// The supplies and tasks of a composite item as the display shows them:
// the supplies grid, the sum of the supplies' percentages and the cost
// worked out from supplies and tasks.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "data/modglobal_db.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "platform/operador.h"
#include "item/lectorarticulo.h"
#include "item/presentacionarticulo.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/programa.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

// The supplies of the shown item, once per item (RejillasArticulo).
void FrmTarmenoSuper::CargarInsumos()
{
    rejillas_->CargarInsumos(txtFields[0]->text());
}

void FrmTarmenoSuper::SumaPorcentajesInsumos()
{
    rejillas_->SumaPorcentajesInsumos();
}

void FrmTarmenoSuper::CalculaCostoConInsumos(bool Pasar)
{
    rejillas_->CalculaCostoConInsumos(Pasar);
}

// The bill's total is shown in the supplies' own label too.  Asked to pass
// it on (Pasar) with the automatic cost ticked, it becomes the
// supplier-list price; the cost and that price are locked, and when the
// cost was another the two are validated again, so the cost follows from
// the list price through the item's policy.
void FrmTarmenoSuper::costoDeInsumos(const QString& texto, bool Pasar)
{
    LblCalculoInsumos->setText(u"Calculo Insumos $ "_s + texto);
    if (!Pasar || !chkCosto->isChecked())
        return;
    const QString campoLista = u"PRECIO"_s + mClaseListaProv.trimmed();
    QLineEdit* lista = Txt(campoLista);
    QLineEdit* costo = Txt(u"COSTO"_s);
    if (!lista || !costo)
        return;
    lista->setText(texto);
    costo->setEnabled(false);
    lista->setEnabled(false);
    if (PresentacionArticulo::CostoDistintoDelTotal(costo->text(), Utilidades::TextoACur(texto))) {
        CampoValida(lista);
        CampoValida(costo);
    }
}
