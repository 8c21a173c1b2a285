// Keys, focus and changes of the bound boxes and the flag check boxes.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "item/entradaarticulo.h"
#include "item/tablacampos.h"
#include "itemwindow/ventanacomun.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::ItemFoco(QWidget* campo, bool entra)
{
    auto* caja = qobject_cast<QLineEdit*>(campo);
    if (!caja)
        return;
    const int i = Controles::Index(caja);
    if (i < 0 || i >= 70 || txtFields[i] != caja)
        return;
    VentanaComun::FocoEnCaja(*this, caja, i, entra, mControlActivo, UtilVel1, chkCosto);
    if (!entra)
        return;
    mClickGrilla6 = false;
    caja->raise();
}

void FrmTarmenoSuper::txtFields_KeyDown(int Index, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    QLineEdit* caja = txtFields[Index];
    VentanaComun::TeclaEnCaja(caja, KeyCode, *this, BusquedaCodigo1, UtilVel1, [this, caja] { CampoValida(caja); });
}

void FrmTarmenoSuper::txtFields_Change(int Index)
{
    if (Index != 1)
        return;
    lbltitulo->setText(EntradaArticulo::TituloArticulo(txtFields[0]->text(), txtFields[1]->text()));
}

void FrmTarmenoSuper::ChkFields_Click(int Index)
{
    QCheckBox* k = ChkFields[Index];
    const EntradaArticulo::EfectoCheck e = EntradaArticulo::AlCambiarCheck(Controles::DataField(k), k->isChecked());
    for (const QString& campo : e.desmarcar)
        if (QCheckBox* otro = Chk(campo))
            otro->setChecked(false);
    if (e.tasaIvaCero)
        Txt(u"TasaIVA"_s)->setText(u"0"_s);
    if (e.habilitaUnidad)
        Txt(u"IdUnidad"_s)->setEnabled(true);
    FrmTalleColorSexo->setVisible(Chk(EntradaArticulo::kCheckTalle)->isChecked());
}

void FrmTarmenoSuper::Enfocar(const QString& Cual)
{
    if (QLineEdit* t = Txt(Cual))
        t->setFocus();
}

void FrmTarmenoSuper::EnfocaProveedor()
{
    Enfocar(u"cuentaproveedor"_s);
}

// Unit-coefficient boxes: selected and coloured on focus, validated and
// left with an advance key.
void FrmTarmenoSuper::CoeficienteFoco(QLineEdit* caja, bool entra)
{
    VentanaComun::FocoCoeficiente(caja, entra, UtilVel1);
}

void FrmTarmenoSuper::Coeficiente_KeyDown(QLineEdit* caja, int& KeyCode)
{
    if (!Controles::EsTeclaDeAvance(KeyCode))
        return;
    CampoValida(caja);
    if (!mError)
        Controles::AvanzaFoco(KeyCode, caja);
    if (caja->objectName() == "TxtCoeficiente"_L1)
        UtilVel1->setConsultaEnabled(EntradaArticulo::ConsultaHabilitada(Controles::Tag(caja)));
}

// Shelf-life box: a count of 0 (or no number) is cleared on focus (black
// text) and on leaving (dark grey text); a day count stays as typed.
void FrmTarmenoSuper::DiasCaducidadFoco(bool entra)
{
    VentanaComun::FocoDiasCaducidad(TxtDiasCaducidad, entra);
}
