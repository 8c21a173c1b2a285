// The card's command bar around the save: the pre-save check, the
// price-change test, and the browse tab "&Planilla" with the grid of every
// item laid over the tabs.  The commands themselves are the item core's
// ComandosArticulo under the card's profile.
#include "itemcard/frmtarmeno.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/utilvel.h"
#include "itemwindow/rejillasarticulo.h"
#include "itemwindow/camposventana.h"
#include "itemwindow/layout_controles.h"
#include "item/cambioprecios.h"
#include "item/verificaciongrabacion.h"
#include "itemwindow/ventanacomun.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"

using namespace Qt::StringLiterals;

void frmTarmeno::ConectaComandos()
{
    // The second conditional price, under the first.
    TxtCondicionMayor1 = new QLineEdit(FrmPrecios);
    Disposicion::nombra(TxtCondicionMayor1, u"TxtCondicionMayor1"_s);
    TxtCondicionClase1 = new QLineEdit(FrmPrecios);
    Disposicion::nombra(TxtCondicionClase1, u"TxtCondicionClase1"_s);
    if (auto* g = qobject_cast<QGridLayout*>(FrmPrecios->layout())) {
        g->addWidget(new QLabel(u"Cantidad Mayor a "_s, FrmPrecios), 13, 3);
        g->addWidget(TxtCondicionMayor1, 13, 4);
        g->addWidget(TxtCondicionClase1, 13, 5);
        g->setRowStretch(13, 0);
        g->setRowStretch(14, 1);
    }
    VlDbGrid1 = new VlDbGrid(this);
    Disposicion::nombra(VlDbGrid1, u"VlDbGrid1"_s);
    VlDbGrid1->setAutoFillBackground(true);
    VlDbGrid1->hide();
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    connect(VlDbGrid1, &VlDbGrid::MsFlexGridDblClick, this, [this] { EDITAR(); });
    connect(VlDbGrid1, &VlDbGrid::MSFlexGridKeyPress, this, [this](int& k) {
        if (k == 13)
            EDITAR();
    });
}

// Every box validated in order up to the first refusal (the notes are free
// text); then the conditional prices and the supplies' percentages.
bool frmTarmeno::DatosValidos()
{
    // A value still open in a grid's cell box is entered first, as Enter
    // enters it; a refused one stops the save with its box open.
    if (rejillas_ && !rejillas_->EntraAbiertas()) {
        mError = true;
        return false;
    }
    VerificacionGrabacion::VentanaVerificacion v{*this};
    v.campos = kCajas;
    v.validaCampo = [this](int i) {
        if (!perfil().esNotas(Controles::DataField(txtFields[i])))
            CampoValida(txtFields[i]);
    };
    v.insumos = MSFlexGrid2;
    v.insumosPorPorcentaje = ChkInsumosPorPorcentaje->isChecked();
    v.condicionales = {TxtCondicionMayor->text(), TxtCondicionClase->text(), TxtCondicionMayor1->text(),
                       TxtCondicionClase1->text()};
    return VerificacionGrabacion::DatosValidos(v);
}

bool frmTarmeno::cierraEditores(bool preguntar) { return !rejillas_ || rejillas_->CierraAbiertas(preguntar); }

bool frmTarmeno::VerificaCambioPrecios(AdoRecordset& registro)
{
    return CambioPrecios::CambioArticulo(registro, *campos_);
}

// The browse grid lies over the tabs on "&Planilla" only; "&Insumos" offers
// the look-up and puts the focus on the supplies.  The grid spans the
// window under the tabs' captions, so the picture panel steps aside while
// it is shown: nothing lies under the list.
void frmTarmeno::SSTab1_Click()
{
    VlDbGrid1->hide();
    panelDerecho->show();
    switch (SSTab1->currentIndex()) {
    case 4:
        UtilVel1->setConsultaEnabled(true);
        MSFlexGrid2->setFocus();
        break;
    case 5: {
        const int pestanas = SSTab1->tabBar()->height();
        panelDerecho->hide();
        VentanaComun::MuestraPlanilla(VlDbGrid1, QRect(SSTab1->x(), SSTab1->y() + pestanas,
                                                    width() - Disposicion::px(300),
                                                    SSTab1->height() - pestanas - Disposicion::px(300)));
        CargaTabArti();
        break;
    }
    default:
        break;
    }
}

void frmTarmeno::CargaTabArti()
{
    VentanaComun::CargaPlanillaArticulos(VlDbGrid1, QString(), u"SELECT * FROM vt_pl_articulos  with(nolock) "_s,
                                         false);
}

void frmTarmeno::EDITAR()
{
    // Another item replaces the one shown: typed work goes only if the
    // clerk says so, and the list stays in sight otherwise.
    if (!DejaArticulo(*this))
        return;
    VentanaComun::EligeDePlanilla(VlDbGrid1, SSTab1, txtFields[0], txtFields[1], [this] { CampoValida(txtFields[0]); });
}
