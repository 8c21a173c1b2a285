// The stored item in every control of the window: the sequence is the
// item display's (MuestraArticulo); this file answers what it asks of the
// window (the currency and size combos, the descriptions, the grids'
// editors, the custom fields, the price frame, the cost-tab header, the
// record of what is shown and the picture).
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/ado.h"
#include "data/lectura.h"
#include "data/modglobal_db.h"
#include "itemwindow/camposventana.h"
#include "item/muestraarticulo.h"
#include "item/presentacionarticulo.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "itemwindow/ventanacomun.h"

using namespace Qt::StringLiterals;
namespace PA = PresentacionArticulo;

void FrmTarmenoSuper::RecuerdaGuardados(AdoRecordset& rs) { MuestraArticulo::RecuerdaGuardados(*this, rs); }

// Runs once per call: the currency step sets the combo's selection and
// records the currency itself, so the display never nests.  A repeated
// display of the same item (a change of currency) leaves every grid as the
// first one did.
void FrmTarmenoSuper::MostrarArticulo()
{
    if (mMostrando || !mRsArticulo || !mRsArticulo->isOpen() || mRsArticulo->EOF_())
        return;
    mMostrando = true;
    // No box of the item shown before outlives it.
    cierraEditores(false);
    olvidaPrecioNeto();
    mPreciosTecleados.clear();
    VaciaListas();
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{mMostrando};
    const Lectura lectura(ModGlobal::gDB());   // the display's statements read in one go
    MuestraArticulo(campos(), *this, *this).Muestra(*mRsArticulo);
}

void FrmTarmenoSuper::tituloArticulo()
{
    VentanaComun::MuestraInicios(txtFields);
    txtFields_Change(1);
}

void FrmTarmenoSuper::seleccionaMoneda(const QVariant& moneda)
{
    if (CmbMoneda->isHidden())
        return;
    if (const std::optional<int> i = PA::IndiceMoneda(moneda, mMonedaCodigos)) {
        CmbMoneda->setCurrentIndex(*i);
        CargaMonedaCotizacion();
    }
}

void FrmTarmenoSuper::talleColorSexo(const std::optional<PA::TalleColorSexo>& tcs)
{
    FrmTalleColorSexo->setVisible(tcs.has_value());
    if (!tcs)
        return;
    dpdTalle->setCurrentIndex(tcs->talle);
    dpdColor->setCurrentIndex(tcs->color);
    dpdSexo->setCurrentIndex(tcs->sexo);
}

void FrmTarmenoSuper::leyendas() { VerRelacion(txtFields[0]); }

void FrmTarmenoSuper::insumos(const FichaArticulo& ficha)
{
    mFicha = ficha;
    CargarInsumos();
}

// The tasks' editor holds the last line's minutes, without validating them.
void FrmTarmenoSuper::editorGrilla(const QString& dataField, const QString& texto)
{
    mTareasCargadas = false;
    txtEdit3->setText(texto);
    Controles::setDataField(txtEdit3, dataField);
    mControlActivo = txtEdit3;
    mTareasCargadas = true;
}

void FrmTarmenoSuper::cierreGrillas()
{
    SumaPorcentajesInsumos();
    AsignarPersonalizados(MSFlexGrid5, *mRsArticulo, true);
}

void FrmTarmenoSuper::habilitaPrecios(bool habilitar)
{
    FrmCosto->setEnabled(habilitar);
    FrmPrecios->setEnabled(habilitar);
    CmdAumentoGlobal->setEnabled(habilitar);
}

void FrmTarmenoSuper::ocultaCaja(const QString& campo)
{
    if (QLineEdit* t = Txt(campo))
        t->hide();
}

void FrmTarmenoSuper::finMuestra()
{
    const bool automatico = chkCosto->isChecked();
    LblCalculoInsumos->setVisible(automatico);
    if (auto* aplicar = findChild<QPushButton*>(u"CmdAplicarCostosInsumos"_s))
        aplicar->setVisible(automatico);
    CalculaCostoConInsumos(false);
    DatosTab1();
    // The picture found in the pictures folder under the item's code puts
    // its path in the path box: that is part of what is shown, not a change.
    MuestraImagenArticulo();
    // What is shown now is the stored item: a save writes only what the
    // operator changes from here (a change of currency keeps the first).
    RecuerdaMostrado(!mCambiandoMoneda);
}
