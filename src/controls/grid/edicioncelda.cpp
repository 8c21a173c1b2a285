#include "controls/grid/edicioncelda.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

EdicionCelda::EdicionCelda(QLineEdit* caja, QWidget* rejilla, Muestra muestra)
    : caja_(caja), rejilla_(rejilla), muestra_(std::move(muestra))
{
}

EdicionCelda::~EdicionCelda()
{
    if (vigilando_)
        qApp->removeEventFilter(this);
    for (const Diferido& d : diferidos_)
        delete d.evento;
}

void EdicionCelda::Abre(int fila, int col, const QString& guardado)
{
    fila_ = fila;
    col_ = col;
    guardado_ = guardado;
    hayRechazo_ = false;
    rechazado_.clear();
    vigila();
}

bool EdicionCelda::Cambiada() const
{
    return caja_ && caja_->text().trimmed() != guardado_.trimmed();
}

EdicionCelda::Fin EdicionCelda::Confirma(const Entrada& entra) { return termina(entra, true); }

EdicionCelda::Fin EdicionCelda::Deja(const Entrada& entra) { return termina(entra, false); }

EdicionCelda::Fin EdicionCelda::Descarta()
{
    if (!Abierta() || terminando_)
        return Fin::Ninguno;
    cierra(guardado_);
    return Fin::Descartada;
}

void EdicionCelda::DejaAlPerderFoco(Entrada entra)
{
    alPerderFoco_ = std::move(entra);
    if (caja_)
        caja_->installEventFilter(this);
}

bool EdicionCelda::esBotonDeLaVentana(const QWidget* w) const
{
    if (!w || !caja_ || w == caja_ || w->window() != caja_->window() || !w->isEnabled())
        return false;
    // the command bar draws its buttons on itself
    return qobject_cast<const QAbstractButton*>(w) || w->inherits("UtilVel");
}

void EdicionCelda::vigila()
{
    const bool hace = Abierta() || terminando_ || bloqueado_ || !diferidos_.empty();
    if (hace == vigilando_)
        return;
    vigilando_ = hace;
    if (hace)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void EdicionCelda::devuelveDiferidos()
{
    std::vector<Diferido> diferidos;
    diferidos.swap(diferidos_);
    for (const Diferido& d : diferidos) {
        if (d.destino)
            QCoreApplication::postEvent(d.destino, d.evento);
        else
            delete d.evento;
    }
    vigila();
}

bool EdicionCelda::dejaPorClic(QWidget* boton, bool pulsacionPendiente)
{
    porClic_ = true;
    const bool rechazado = Deja(alPerderFoco_) == Fin::Rechazada;
    porClic_ = false;
    bool sueltaVista = false;
    if (rechazado) {
        // The click's own events that came meanwhile are not delivered.
        for (auto it = diferidos_.begin(); it != diferidos_.end();) {
            if (it->destino != boton) {
                ++it;
                continue;
            }
            sueltaVista = sueltaVista || it->evento->type() == QEvent::MouseButtonRelease;
            delete it->evento;
            it = diferidos_.erase(it);
        }
        bloqueado_ = boton;
        tragaPulsacion_ = pulsacionPendiente;
        tragaSuelta_ = !sueltaVista;
        if (!tragaPulsacion_ && !tragaSuelta_)
            bloqueado_ = nullptr;
    }
    devuelveDiferidos();
    return rechazado;
}

bool EdicionCelda::filtraRaton(QObject* obj, QEvent* ev)
{
    const QEvent::Type t = ev->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
        return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w || !caja_ || w->window() != caja_->window())
        return false;
    // A refused click: its press and its release stop here.  Its release
    // may have been lost (to the message that told the refusal): a new
    // press, or a release, ends it.
    if (bloqueado_) {
        bool traga = false;
        if (w == bloqueado_ && t != QEvent::MouseButtonRelease && tragaPulsacion_) {
            tragaPulsacion_ = false;
            traga = true;
        } else if (w == bloqueado_ && t == QEvent::MouseButtonRelease) {
            traga = tragaSuelta_;
            tragaSuelta_ = false;
            tragaPulsacion_ = false;
        } else if (t != QEvent::MouseButtonRelease) {
            tragaPulsacion_ = tragaSuelta_ = false;
        }
        if (!tragaPulsacion_ && !tragaSuelta_) {
            bloqueado_ = nullptr;
            vigila();
        }
        if (traga)
            return true;
    }
    // An entry being checked and written lets events through: a click that
    // comes meanwhile waits for it to end.
    if (terminando_) {
        diferidos_.push_back({w, ev->clone()});
        return true;
    }
    // A button that takes no focus: the box is left for it here.
    if (t == QEvent::MouseButtonPress && Abierta() && esBotonDeLaVentana(w))
        return dejaPorClic(w, false);
    return false;
}

bool EdicionCelda::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj != caja_)
        return filtraRaton(obj, ev);
    if (ev->type() != QEvent::FocusOut || !Abierta() || terminando_)
        return false;
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(ev)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
        return false;
    // The control that takes the focus already has it: one of another
    // window (a look-up list opened from the box) is no leave either.
    QWidget* destino = QApplication::focusWidget();
    if (!destino || destino == caja_ || destino->window() != caja_->window())
        return false;
    // A button pressed with the mouse: the press reaches it once the edit
    // has ended, and only when it was not refused.
    if (motivo == Qt::MouseFocusReason && esBotonDeLaVentana(destino))
        dejaPorClic(destino, true);
    else
        Deja(alPerderFoco_);
    return false;
}

EdicionCelda::Fin EdicionCelda::termina(const Entrada& entra, bool retiene)
{
    if (!Abierta() || terminando_ || !caja_)
        return Fin::Ninguno;
    if (!Cambiada()) {
        cierra(guardado_);
        return Fin::SinCambio;
    }
    // Refused and told already: the same text is given up without a word.
    if (hayRechazo_ && caja_->text() == rechazado_) {
        cierra(guardado_);
        return Fin::Rechazada;
    }
    terminando_ = true;
    const bool entrada = entra ? entra() : true;
    terminando_ = false;
    // Clicks that waited go on, unless a click on a button ended the edit:
    // that one is judged by what the end was.
    struct Devuelve {
        EdicionCelda* e;
        ~Devuelve()
        {
            if (!e->porClic_)
                e->devuelveDiferidos();
        }
    } devuelve{this};
    if (!caja_)
        return Fin::Ninguno;
    if (!entrada) {
        // A refusal that gave the stored text back to the box, or of an
        // emptied box where an emptied value is given back, leaves nothing
        // to mend there.
        if (retiene && !caja_->isHidden() && Cambiada() && !(cierraVacia_ && caja_->text().trimmed().isEmpty())) {
            hayRechazo_ = true;
            rechazado_ = caja_->text();
            caja_->setFocus();
            return Fin::Retenida;
        }
        cierra(guardado_);
        return Fin::Rechazada;
    }
    cierra(caja_->text());
    return Fin::Entrada;
}

void EdicionCelda::cierra(const QString& celda)
{
    const int fila = fila_, col = col_;
    fila_ = col_ = -1;
    hayRechazo_ = false;
    rechazado_.clear();
    terminando_ = true;
    if (caja_) {
        // The grid takes the focus before the box goes, so that hiding it
        // sends the focus nowhere else; a control the operator clicked
        // keeps it.
        if (caja_->hasFocus() && rejilla_)
            rejilla_->setFocus();
        caja_->hide();
    }
    terminando_ = false;
    if (muestra_ && fila >= 0 && col >= 0)
        muestra_(fila, col, celda);
    if (!porClic_)
        devuelveDiferidos();
    vigila();
}
