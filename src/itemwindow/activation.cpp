// The window's own events: first activation of an internal call, the keys
// it sees before its controls, closing, the main tabs and the item grid.
#include "itemwindow/frmtarmenosuper.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <exception>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/grid/grillalogica.h"
#include "controls/toolbar/utilvel.h"
#include "data/ado.h"
#include "controls/grid/vldbgrid.h"
#include "item/entradaarticulo.h"
#include "itemwindow/panelimagen.h"
#include "itemwindow/ventanacomun.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/teclas.h"
#include "session/modglobal_sesion.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::Form_Activate()
{
    if (pLlamadaInterna && !mActivada) {
        mActivada = true;
        try {
            SimulaEnterCodigo();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (...) {
        }
        if (pLlamadaPrecios) {
            SSTab2->setCurrentIndex(1);
            Txt(u"TasaIVA"_s)->setFocus();
        } else {
            FrmCosto->setEnabled(true);
        }
    }
    mActivada = true;
}

void FrmTarmenoSuper::Form_KeyDown(int& KeyCode, int Shift)
{
    const EntradaArticulo::TeclaVentana t = EntradaArticulo::TeclaDeVentana(KeyCode, Shift, !BusquedaCodigo1->isHidden());
    if (t.cancelarProceso)
        mCancelarProceso = true;
    if (t.cicloPestanas) {
        SSTab1->setCurrentIndex(0);
        SSTab2->setCurrentIndex(EntradaArticulo::SiguientePestana(SSTab2->currentIndex(), SSTab2->count()));
        return;
    }
    if (t.copiaBusqueda && mIndiceCampo >= 0 && mIndiceCampo < 70)
        txtFields[mIndiceCampo]->setText(BusquedaCodigo1->TextoIngresado);
    // During the insurance run Esc only stops the run: it neither cancels
    // the item being saved nor closes the window.
    if (t.aBarra && !(t.cancelarProceso && mAplicandoSeguro)) {
        int codigo = KeyCode;
        UtilVel1->KeyAnalisis(codigo);
    }
}

void FrmTarmenoSuper::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    VentanaComun::Cierra(*this, *this);
}

void FrmTarmenoSuper::FormUnload()
{
    int cancel = 0;
    Form_Unload(cancel);
}

void FrmTarmenoSuper::SSTab1_Click(int PreviousTab)
{
    Q_UNUSED(PreviousTab);
    VlDbGrid1->hide();
    if (panelImagen_)
        panelImagen_->Aparta(false);
    switch (SSTab1->currentIndex()) {
    case 2:
        if (FrmPrecios->isEnabled())
            CmdPreciosHis_Click();
        break;
    case 3:
        LblMensajeLista->setStyleSheet(u"QLabel { background-color: white; }"_s);
        if (mListasCargadas)
            break;
        mListasCargadas = true;
        for (QTreeWidget* l : {LvwCompras, LvwVentas}) {
            InicializaLista(l);
            CargarListaPrecios(l);
        }
        break;
    case 6: {
        const int x = SSTab1->x();
        const int y = SSTab1->y() + 300 / 15;
        // The grid spans the window, as its filter bar needs: the picture
        // panel steps aside while it is shown, so that nothing lies under it.
        panelImagen_->Aparta(true, {lblLabels[30]});
        // It covers the sale-price grid under the tabs whole, its scroll
        // bar included.
        const int abajo = std::max(SSTab1->geometry().bottom() + 1,
                                   MSFlexGrid6->mapTo(this, QPoint(0, MSFlexGrid6->height())).y());
        VentanaComun::MuestraPlanilla(VlDbGrid1, QRect(x, y, width() - 100 / 15, abajo - y));
        CargaTabArti();
        break;
    }
    default:
        break;
    }
}

void FrmTarmenoSuper::CargaTabArti()
{
    VentanaComun::CargaPlanillaArticulos(VlDbGrid1, u"PlanArt"_s, u"SELECT * FROM vt_pl_articulos"_s, true);
}

void FrmTarmenoSuper::EDITAR()
{
    // Another item replaces the one shown: typed work goes only if the
    // clerk says so, and the list stays in sight otherwise.
    if (!DejaArticulo(*this))
        return;
    VentanaComun::EligeDePlanilla(VlDbGrid1, SSTab1, txtFields[0], txtFields[1], [this] { CampoValida(txtFields[0]); });
}

void FrmTarmenoSuper::VlDbGrid1_MsFlexGridDblClick()
{
    EDITAR();
}

void FrmTarmenoSuper::VlDbGrid1_MSFlexGridKeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        EDITAR();
}

// The price history and the list views, through replaceable fills whose
// defaults read the database.
void FrmTarmenoSuper::CmdPreciosHis_Click()
{
    if (auto& f = historialPrecios())
        f(*this);
}

void FrmTarmenoSuper::CargarListaPrecios(QTreeWidget* lista)
{
    if (auto& f = cargaListaPrecios())
        f(*this, lista);
}

std::function<void(FrmTarmenoSuper&)>& FrmTarmenoSuper::historialPrecios()
{
    static std::function<void(FrmTarmenoSuper&)> f = [](FrmTarmenoSuper& w) { w.CargaHistorialPrecios(); };
    return f;
}

std::function<void(FrmTarmenoSuper&, QTreeWidget*)>& FrmTarmenoSuper::cargaListaPrecios()
{
    static std::function<void(FrmTarmenoSuper&, QTreeWidget*)> f = [](FrmTarmenoSuper& w, QTreeWidget* l) {
        w.CargaListaPreciosDeBase(l);
    };
    return f;
}
