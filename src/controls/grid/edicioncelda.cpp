#include "controls/grid/edicioncelda.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

EdicionCelda::EdicionCelda(QLineEdit* caja, QWidget* rejilla, Muestra muestra)
    : caja_(caja), rejilla_(rejilla), muestra_(std::move(muestra))
{
}

void EdicionCelda::Abre(int fila, int col, const QString& guardado)
{
    fila_ = fila;
    col_ = col;
    guardado_ = guardado;
    hayRechazo_ = false;
    rechazado_.clear();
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

bool EdicionCelda::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() != QEvent::FocusOut || obj != caja_ || !Abierta() || terminando_)
        return false;
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(ev)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
        return false;
    // The control that takes the focus already has it: one of another
    // window (a look-up list opened from the box) is no leave either.
    const QWidget* destino = QApplication::focusWidget();
    if (!destino || destino == caja_ || destino->window() != caja_->window())
        return false;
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
    if (!caja_)
        return Fin::Ninguno;
    if (!entrada) {
        // A refusal that gave the stored text back to the box leaves
        // nothing to mend there.
        if (retiene && !caja_->isHidden() && Cambiada()) {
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
}
