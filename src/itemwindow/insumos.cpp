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

// The bill's total is shown in the supplies' own label too.
void FrmTarmenoSuper::costoDeInsumos(const QString& texto)
{
    LblCalculoInsumos->setText(u"Calculo Insumos $ "_s + texto);
}
