// The checks around the save: the pre-save check of the whole window, the
// price-change test of draft mode and the supplier helpers.  The rules
// live in the model; here they are fed from the window's controls.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "item/cambioprecios.h"
#include "itemwindow/camposventana.h"
#include "itemwindow/rejillasarticulo.h"
#include "item/camposarticulo.h"
#include "item/proveedorarticulo.h"
#include "item/verificaciongrabacion.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/grilla.h"

using namespace Qt::StringLiterals;


bool FrmTarmenoSuper::DatosValidos()
{
    // A value still open in a cell box (the sale grid, custom fields,
    // supplies, tasks) is read before anything is saved: refused, the save
    // stops; accepted, it is entered as Enter enters it (a sale row's price
    // and mark-up worked out from it) and the save goes on.
    if (!EntraEditorVentas() || !rejillas_->EntraAbiertas()) {
        mError = true;
        return false;
    }
    std::vector<QLineEdit*> cajas;
    for (QLineEdit* t : txtFields)
        if (t)
            cajas.push_back(t);
    VerificacionGrabacion::VentanaVerificacion v{*this};
    v.campos = int(cajas.size());
    v.validaCampo = [&](int i) { CampoValida(cajas[size_t(i)]); };
    v.markUpBase = mMarkUpBase;
    v.ventas = MSFlexGrid6;
    v.insumos = MSFlexGrid2;
    v.insumosPorPorcentaje = ChkInsumosPorPorcentaje && ChkInsumosPorPorcentaje->isChecked();
    return VerificacionGrabacion::DatosValidos(v);
}

bool FrmTarmenoSuper::cierraEditores(bool preguntar)
{
    if (!rejillas_)
        return true;
    if (!rejillas_->CierraAbiertas(preguntar, {{txtEditV, MSFlexGrid6}}))
        return false;
    if (edicionV_)
        edicionV_->Descarta();
    return true;
}

void FrmTarmenoSuper::VerificaCambioPrecios(AdoRecordset& Registro, bool DesdeFormulario, int Fila, bool& HayCambio)
{
    bool cambio = false;
    if (DesdeFormulario) {
        cambio = CambioPrecios::CambioArticulo(Registro, CamposVentana(*this));
    } else {
        const GrillaTexto& ventas = *MSFlexGrid6;
        // The lists of one group leave the offer-quantity columns out.
        const bool unGrupo = MSFlexGrid6->Cols() <= 12;
        cambio = CambioPrecios::CambioFila(Registro, ventas, Fila,
                                           {mClasePrecioVenta, mClaseCompulsa, mClaseSugerido, mClaseOferta}, unGrupo);
    }
    HayCambio = cambio;
}

QString FrmTarmenoSuper::UpdatearListasP(const QString& codigo, const QString& CodProvArt) const
{
    return ProveedorArticulo::UpdatearListasP(codigo, CodProvArt);
}

bool FrmTarmenoSuper::EsProveedorCompartido() const
{
    const QLineEdit* cuenta = Txt(u"CuentaProveedor"_s);
    return ProveedorArticulo::EsProveedorCompartido(cuenta ? cuenta->text() : QString());
}
