// Validation of one control: the control is described to the field rules
// (ValidacionArticulo), and the window shows the one message of a
// rejection and puts the focus back.
#include "itemwindow/frmtarmenosuper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include "itemwindow/camposventana.h"
#include "itemwindow/ventanacomun.h"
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
    const ControlValidado c = VentanaComun::DescribeControl(campo);
    const QPointer<QWidget> control(campo);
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
    ResultadoValidacion r;
    {
        const Profundidad profundidad(*this);
        r = validacion_->CampoValida(c);
    }
    mError = r.rechazado;
    if (!r.mensaje.isEmpty()) {
        operador().msgBox(r.mensaje, Msg::Information | Msg::OkOnly, u"Aviso al operador..."_s);
        if (control && control->isEnabled() && !control->isHidden()) {
            // The box is brought into sight, on whatever tab it lies: the
            // operator sees what the message names.  What the tabs do on
            // showing does not change this validation's outcome.
            MuestraPestanas(control);
            control->setFocus();
            mError = r.rechazado;
        }
    }
    return !mError;
}

void FrmTarmenoSuper::MuestraPestanas(QWidget* control)
{
    std::vector<std::pair<QTabWidget*, QWidget*>> pestanas;
    for (QWidget* w = control; w && w != this; w = w->parentWidget()) {
        QWidget* pila = w->parentWidget();
        auto* tabs = pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            pestanas.emplace_back(tabs, w);
    }
    // The outer tab first, so that the inner one is shown inside it.
    for (auto it = pestanas.rbegin(); it != pestanas.rend(); ++it)
        if (it->first->currentWidget() != it->second)
            it->first->setCurrentWidget(it->second);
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
    const int i = CmbMoneda ? CmbMoneda->currentIndex() : -1;
    return i >= 0 && i < mMonedaCodigos.size() ? mMonedaCodigos[i].trimmed() : u"1"_s;
}

int FrmTarmenoSuper::subTab() const { return SSTab2->currentIndex(); }

void FrmTarmenoSuper::muestraSubTab(int tab) { SSTab2->setCurrentIndex(tab); }

void FrmTarmenoSuper::validaCampo(const QString& campo)
{
    if (QWidget* c = campos_->control(campo))
        CampoValida(c);
}
