// Validation of one control: the control is described to the field rules
// (ValidacionArticulo), and the window shows the one message of a
// rejection and puts the focus back.  The rules of the supplies and tasks
// editors are still the window's own (CampoValidaRejilla).
#include "itemwindow/frmtarmenosuper.h"

#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include "itemwindow/camposventana.h"
#include "platform/controles.h"
#include "platform/operador.h"

using namespace Qt::StringLiterals;

CamposArticulo& FrmTarmenoSuper::campos() { return *campos_; }

ValidacionArticulo& FrmTarmenoSuper::validacion() { return *validacion_; }

bool FrmTarmenoSuper::CampoValida(QWidget* campo)
{
    mError = false;
    if (!campo)
        return true;
    if (const auto rejilla = CampoValidaRejilla(campo))
        return *rejilla;
    ControlValidado c;
    c.nombre = campo->objectName();
    c.dataField = Controles::DataField(campo);
    c.tag = Controles::Tag(campo);
    auto* caja = qobject_cast<QLineEdit*>(campo);
    if (caja)
        c.texto = caja->text();
    c.origen = campo;
    const QPointer<QWidget> control(campo);
    const ResultadoValidacion r = validacion_->CampoValida(c);
    mError = r.rechazado;
    if (!r.mensaje.isEmpty()) {
        operador().msgBox(r.mensaje, Msg::Information | Msg::OkOnly, u"Aviso al operador..."_s);
        if (control && control->isEnabled() && !control->isHidden())
            control->setFocus();
    }
    // An accepted barcode fetches the item's picture when the panel has none.
    if (!mError && !mGrabando && control && caja
        && c.dataField.trimmed().compare(u"CodigoBarra"_s, Qt::CaseInsensitive) == 0
        && !caja->text().trimmed().isEmpty() && !TieneImagen())
        DescargaAutomatica();
    return !mError;
}

void FrmTarmenoSuper::relacion(const ControlValidado& control)
{
    if (control.origen)
        VerRelacion(static_cast<QWidget*>(const_cast<void*>(control.origen)));
}

int FrmTarmenoSuper::subTab() const { return SSTab2->currentIndex(); }

void FrmTarmenoSuper::muestraSubTab(int tab) { SSTab2->setCurrentIndex(tab); }

void FrmTarmenoSuper::validaCampo(const QString& campo)
{
    if (QWidget* c = campos_->control(campo))
        CampoValida(c);
}
