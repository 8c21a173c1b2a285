/*
 * Turns Qt events into form-style handler calls for a modal dialog. Muestra loads the window once
 * and runs it; the event filter then passes keys, focus changes and clicks to the Form_ and
 * Control_ handlers, whose bodies here are empty. VigilaControles has to run once the controls
 * exist, because it installs the filter on the children it finds at that moment. conFoco_ holds
 * the control whose focus was last announced, so that gains and losses pair up.
 */
#include "pricing/dialogoventa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/modglobal.h"
#include "platform/operador.h"
#include "platform/teclas.h"
#include "ui/convenciones.h"

DialogoVenta::DialogoVenta(QWidget* parent) : QDialog(parent) {}

int DialogoVenta::Muestra()
{
    if (!cargada_) {
        // Set before Form_Load, so a nested Muestra does not load the window again.
        cargada_ = true;
        Form_Load();
    }
    ModalRequest req;
    req.window = objectName();
    req.fields.insert(QStringLiteral("ventana"), QVariant::fromValue<QObject*>(this));
    return operador().runModal(req, [this](ModalRequest&) { return exec(); });
}

QString DialogoVenta::Texto(const QWidget* campo)
{
    if (auto* e = qobject_cast<const QLineEdit*>(campo))
        return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(campo))
        return p->toPlainText();
    return {};
}

void DialogoVenta::PoneTexto(QWidget* campo, const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->setText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(campo))
        p->setPlainText(texto);
}

void DialogoVenta::ColoresFoco(QWidget* campo, bool conFoco)
{
    if (!campo)
        return;
    QPalette p = campo->palette();
    const QColor fondo = conFoco ? Convenciones::ColorVB(ModGlobal::gCFondo) : QColor(Qt::white);
    const QColor letra = conFoco ? Convenciones::ColorVB(ModGlobal::gCLetra) : QColor(Qt::black);
    // The disabled group is left out, so a disabled field keeps its own colours.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, fondo);
        p.setColor(g, QPalette::Text, letra);
    }
    campo->setPalette(p);
}

void DialogoVenta::Form_KeyDown(int&, int) {}
void DialogoVenta::Control_KeyDown(QWidget*, int&, int) {}
void DialogoVenta::Control_KeyPress(QWidget*, int&) {}
void DialogoVenta::Control_GotFocus(QWidget*) {}
void DialogoVenta::Control_LostFocus(QWidget*, QWidget*) {}
void DialogoVenta::Control_Click(QWidget*) {}

void DialogoVenta::VigilaControles()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool DialogoVenta::eventFilter(QObject* obj, QEvent* ev)
{
    auto* control = qobject_cast<QWidget*>(obj);
    // Widgets that belong to another top-level window, such as a popup, are left to Qt.
    if (!control || control->window() != this)
        return QDialog::eventFilter(obj, ev);
    switch (ev->type()) {
    case QEvent::KeyPress: {
        // A key the focused control left goes on to its containers: it was
        // handled where it was pressed.
        if (QWidget* f = QApplication::focusWidget(); f && f != control && control->isAncestorOf(f))
            break;
        auto* k = static_cast<QKeyEvent*>(ev);
        // Handlers take the code by reference, and setting it to 0 swallows the key. Another
        // non-zero code reaches only the checks that follow, since the Qt event keeps its original
        // key.
        int codigo = Teclas::codigoTecla(k);
        const int shift = Teclas::estadoShift(k->modifiers());
        if (codigo != 0) {
            // Esc in an open cell editor is that editor's: the window's
            // own Esc waits until no editor is open.
            if (KeyPreview && !Teclas::escEnEditorCelda(control, k)) {
                // The window sees the key before the control does, so a key it swallows never gets
                // to Control_KeyDown.
                Form_KeyDown(codigo, shift);
                if (codigo == 0)
                    return true;
            }
            Control_KeyDown(control, codigo, shift);
            if (codigo == 0)
                return true;
            // A focused button is pressed by Enter, as by Space; no button
            // of these windows answers Enter from elsewhere.
            if (codigo == Teclas::vbKeyReturn && !k->isAutoRepeat())
                if (auto* b = qobject_cast<QPushButton*>(control)) {
                    b->click();
                    return true;
                }
        }
        const QString t = k->text();
        // Only a single printable character counts as typing. Enter, Backspace and Ctrl
        // combinations go straight to the control.
        if (t.size() != 1 || t.at(0).unicode() < 32 || (k->modifiers() & Qt::ControlModifier))
            return false;
        const int tecleado = t.at(0).unicode();
        int ascii = tecleado;
        Control_KeyPress(control, ascii);
        // An unchanged character is left for the control to type. If a handler turns 97 into 65,
        // "A" is inserted here and the original "a" is dropped; 0 types nothing.
        if (ascii == tecleado)
            return false;
        if (ascii != 0) {
            if (auto* e = qobject_cast<QLineEdit*>(control))
                e->insert(QString(QChar(ascii)));
            else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
                p->insertPlainText(QString(QChar(ascii)));
        }
        return true;
    }
    case QEvent::FocusIn:
        // A window that comes back to the front gives the focus back to the
        // same control: that is no new GotFocus.
        if (control != conFoco_) {
            // Recorded before the handler runs, so a focus change made inside it is compared with
            // the right control.
            conFoco_ = control;
            Control_GotFocus(control);
        }
        break;
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent*>(ev)->reason();
        // Losing focus to a popup or another window keeps conFoco_, which is what makes the return
        // silent in FocusIn.
        if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason || control != conFoco_)
            break;
        // Cleared first, so a handler that sends the focus back to this control causes a new
        // GotFocus.
        conFoco_ = nullptr;
        QWidget* destino = QApplication::focusWidget();
        // The destination is null when the focus leaves this window or goes nowhere.
        Control_LostFocus(control, destino && destino->window() == this ? destino : nullptr);
        break;
    }
    case QEvent::MouseButtonRelease:
        // Releasing outside the control is no click. The event is not consumed, so the control
        // still handles the release after Control_Click.
        if (static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton && control->rect().contains(
                static_cast<QMouseEvent*>(ev)->position().toPoint()))
            Control_Click(control);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

void DialogoVenta::keyPressEvent(QKeyEvent* e)
{
    // A key pressed on the window itself, with no control focused (one
    // that a control left was seen by the window's handler already).
    int codigo = Teclas::codigoTecla(e);
    QWidget* f = focusWidget();
    if (KeyPreview && codigo != 0 && (!f || f == this)) {
        Form_KeyDown(codigo, Teclas::estadoShift(e->modifiers()));
        if (codigo == 0)
            return;
    }
    QDialog::keyPressEvent(e);
}

// QDialog answers Esc by calling reject(), so the key runs TeclaEscape instead of closing the
// dialog directly.
void DialogoVenta::reject() { TeclaEscape(); }

void DialogoVenta::closeEvent(QCloseEvent* e)
{
    // Form_Unload cannot refuse the close, as the event is accepted whatever it does. Hiding the
    // dialog then ends the exec() started by Muestra.
    Form_Unload();
    e->accept();
    hide();
}
