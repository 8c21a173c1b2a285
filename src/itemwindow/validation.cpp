// Validation of one control: the control is described to the field rules
// (ValidacionArticulo), and the window shows the one message of a
// rejection and puts the focus back.
#include "itemwindow/frmtarmenosuper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <iterator>

#include "itemwindow/camposventana.h"
#include "itemwindow/ventanacomun.h"
#include "platform/controles.h"
#include "platform/operador.h"

using namespace Qt::StringLiterals;

CamposArticulo& FrmTarmenoSuper::campos() { return *campos_; }

ValidacionArticulo& FrmTarmenoSuper::validacion() { return *validacion_; }

bool FrmTarmenoSuper::CampoValida(QWidget* campo)
{
    // The labels a display kept for this validation's relation step are
    // forgotten when the outermost validation ends, however it ends.
    struct Profundidad {
        FrmTarmenoSuper& w;
        explicit Profundidad(FrmTarmenoSuper& v) : w(v) { ++w.mValidandoCampo; }
        ~Profundidad()
        {
            if (--w.mValidandoCampo == 0)
                w.mLeyendasMostradas.reset();
        }
    };
    return VentanaComun::CampoValida(
        *this, *this, campo,
        [this](const ControlValidado& c) {
            const Profundidad profundidad(*this);
            return validacion_->CampoValida(c);
        },
        [this, campo] {
            // An accepted code: the item as shown now is what nobody typed.
            if (campo == txtFields[0] && (mModificacion || mAlta) && !mGrabando)
                mSinEditar = GrabacionArticulo::SinEditar(CamposVentana(*this), *this, codigoMoneda());
        });
}

bool FrmTarmenoSuper::hayEdicion()
{
    return GrabacionArticulo::HayEdicion(mSinEditar, CamposVentana(*this), *this, codigoMoneda());
}

void FrmTarmenoSuper::vuelveAEditar()
{
    QWidget* caja = mControlActivo;
    if (!qobject_cast<QLineEdit*>(caja) || !caja->isVisible())
        caja = mIndiceCampo >= 0 && mIndiceCampo < int(std::size(txtFields)) ? txtFields[mIndiceCampo] : nullptr;
    if (caja && caja->isVisible() && caja->isEnabled()) {
        caja->setFocus();
        if (auto* t = qobject_cast<QLineEdit*>(caja))
            t->selectAll();
    }
}

// The grid editors' rules look their codes up themselves; the labels of
// the bound boxes have nothing to learn from them.
void FrmTarmenoSuper::relacion(const ControlValidado& control)
{
    auto* w = static_cast<QWidget*>(const_cast<void*>(control.origen));
    if (w && w != TxtEdit2 && w != txtEdit3)
        VerRelacion(w);
}

void FrmTarmenoSuper::descargaImagen() { panelImagen_->DescargaAutomatica(); }

QString FrmTarmenoSuper::monedaSeleccionada() const
{
    const QString c = codigoMoneda();
    return c.isEmpty() ? u"1"_s : c;
}

int FrmTarmenoSuper::subTab() const { return SSTab2->currentIndex(); }

void FrmTarmenoSuper::muestraSubTab(int tab) { SSTab2->setCurrentIndex(tab); }

void FrmTarmenoSuper::validaCampo(const QString& campo)
{
    if (QWidget* c = campos_->control(campo))
        CampoValida(c);
}
