#include "platform/teclas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace Teclas {

namespace {
struct Par {
    int qt;
    int vb;
};
// Keys whose code is not derived arithmetically below.
constexpr Par kFijas[] = {
    {Qt::Key_Backspace, vbKeyBack},   {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},      {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},     {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},  {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},      {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Escape, vbKeyEscape},    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},          {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},        {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},      {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Insert, vbKeyInsert},    {Qt::Key_Delete, vbKeyDelete},
};
}  // namespace

int codigoTecla(int qtKey, Qt::KeyboardModifiers mods)
{
    const bool keypad = mods.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? vbKeyNumpad0 : vbKey0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return vbKeyA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return vbKeyF1 + (qtKey - Qt::Key_F1);
    if (keypad) {
        switch (qtKey) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        default: break;
        }
    }
    for (const Par& p : kFijas)
        if (p.qt == qtKey)
            return p.vb;
    return 0;
}

int codigoTecla(const QKeyEvent* e)
{
    return e ? codigoTecla(e->key(), e->modifiers()) : 0;
}

int estadoShift(Qt::KeyboardModifiers mods)
{
    int s = 0;
    if (mods.testFlag(Qt::ShiftModifier)) s |= ShiftMask;
    if (mods.testFlag(Qt::ControlModifier)) s |= CtrlMask;
    if (mods.testFlag(Qt::AltModifier)) s |= AltMask;
    return s;
}

int teclaQt(int codigo)
{
    if (codigo >= vbKey0 && codigo <= vbKey0 + 9) return Qt::Key_0 + (codigo - vbKey0);
    if (codigo >= vbKeyNumpad0 && codigo <= vbKeyNumpad0 + 9)
        return Qt::Key_0 + (codigo - vbKeyNumpad0);
    if (codigo >= vbKeyA && codigo <= vbKeyA + 25) return Qt::Key_A + (codigo - vbKeyA);
    if (codigo >= vbKeyF1 && codigo <= vbKeyF12) return Qt::Key_F1 + (codigo - vbKeyF1);
    switch (codigo) {
    case vbKeyMultiply: return Qt::Key_Asterisk;
    case vbKeyAdd: return Qt::Key_Plus;
    case vbKeySubtract: return Qt::Key_Minus;
    case vbKeyDecimal: return Qt::Key_Period;
    case vbKeyDivide: return Qt::Key_Slash;
    default: break;
    }
    for (const Par& p : kFijas)
        if (p.vb == codigo)
            return p.qt;
    return 0;
}

int caracterTecla(int qtKey, Qt::KeyboardModifiers mods, const QString& texto)
{
    const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
    if (ctrl && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey - Qt::Key_A + 1;
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Backspace: return vbKeyBack;
    default: break;
    }
    if (mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::AltModifier))
        return texto.isEmpty() || texto.at(0).unicode() >= 32 ? 0 : texto.at(0).unicode();
    return texto.isEmpty() ? 0 : texto.at(0).unicode();
}

int caracterTecla(const QKeyEvent* e)
{
    return e ? caracterTecla(e->key(), e->modifiers(), e->text()) : 0;
}

bool esComando(const QKeyEvent* e)
{
    return e && (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

namespace {

// Qt's own dialogs (message boxes, input boxes, file pickers, print
// dialogs) keep their default buttons as Qt sets them.
bool esDialogoDeQt(const QWidget* w)
{
    static const char* const kClases[] = {"QMessageBox",  "QInputDialog",        "QFileDialog",
                                          "QColorDialog", "QFontDialog",         "QProgressDialog",
                                          "QErrorMessage", "QAbstractPrintDialog", "QPageSetupDialog",
                                          "QPrintPreviewDialog", "QWizard"};
    for (const char* c : kClases)
        if (w->inherits(c))
            return true;
    return false;
}

// Space on a list whose rows carry a tick: the focused row's tick changes.
bool marcaConEspacio(QObject* obj)
{
    if (auto* arbol = qobject_cast<QTreeWidget*>(obj)) {
        QTreeWidgetItem* it = arbol->currentItem();
        if (!it || !(it->flags() & Qt::ItemIsUserCheckable) || !(it->flags() & Qt::ItemIsEnabled))
            return false;
        it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    if (auto* lista = qobject_cast<QListWidget*>(obj)) {
        QListWidgetItem* it = lista->currentItem();
        if (!it || !(it->flags() & Qt::ItemIsUserCheckable) || !(it->flags() & Qt::ItemIsEnabled))
            return false;
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    return false;
}

// The suite's keyboard for every window: Enter on a focused command button
// presses it, as Space does; Space ticks the focused row of a list; and in
// the program's own dialogs no button is pressed by Enter from elsewhere
// unless the window makes it its default (Qt's automatic default buttons
// are off, so Enter in a box is the box's).
class ReglasTeclado : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Polish) {
            auto* b = qobject_cast<QPushButton*>(obj);
            if (b && !b->isDefault()) {
                auto* d = qobject_cast<QDialog*>(b->window());
                if (d && !esDialogoDeQt(d))
                    b->setAutoDefault(false);
            }
            return false;
        }
        if (ev->type() != QEvent::KeyPress || !obj->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(ev);
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (k->key() == Qt::Key_Space)
            return marcaConEspacio(obj);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        auto* b = qobject_cast<QPushButton*>(obj);
        // Keys go to the focused control: a button that receives Enter has the focus.
        if (!b || !b->isEnabled() || !b->isVisible())
            return false;
        if (k->isAutoRepeat())
            return true;
        b->click();
        return true;
    }
};

}  // namespace

void instalaReglasTeclado()
{
    static QPointer<QObject> instalado;
    auto* app = QCoreApplication::instance();
    if (!app || instalado)
        return;
    instalado = new ReglasTeclado(app);
    app->installEventFilter(instalado);
}

// Every window of the program, from the application's start.
Q_COREAPP_STARTUP_FUNCTION(instalaReglasTeclado)

bool entregaAEditor(QKeyEvent* k, QLineEdit* caja, const std::function<void(int&, int)>& keyDown,
                    const std::function<void(int&)>& keyPress)
{
    int codigo = codigoTecla(k);
    const int shift = estadoShift(k->modifiers());
    // A key pressed with Ctrl is its control character (Ctrl+A selects
    // the box's text), never a letter typed into the box.
    const int ascii = caracterTecla(k);
    if (codigo != 0) {
        keyDown(codigo, shift);
        if (codigo == 0)
            return true;
    }
    if (ascii >= 32 || ascii == 13) {
        int c = ascii;
        keyPress(c);
        if (c == 0)
            return true;
        if (c != ascii) {
            caja->insert(QString(QChar(c)));
            return true;
        }
    }
    return false;
}

namespace {
constexpr char kEditorCelda[] = "EditorCelda";
}

void marcaEditorCelda(QWidget* caja)
{
    if (caja)
        caja->setProperty(kEditorCelda, true);
}

bool esEditorCeldaAbierto(const QObject* receptor)
{
    const auto* w = qobject_cast<const QWidget*>(receptor);
    return w && !w->isHidden() && w->property(kEditorCelda).toBool();
}

bool escEnEditorCelda(const QObject* receptor, const QKeyEvent* k)
{
    return k && k->key() == Qt::Key_Escape && esEditorCeldaAbierto(receptor);
}

namespace {

// The keys held for the routines at work now, and the filter that holds
// them: on the application, so that a held key meets the application's own
// key rules only once, when it is handed on.
class Retencion final : public QObject {
public:
    void entra(std::initializer_list<QWidget*> receptores)
    {
        if (rutinas_ == 0 && !entregando_)
            qApp->installEventFilter(this);
        ++rutinas_;
        for (QWidget* w : receptores)
            if (w)
                receptores_.emplace_back(w);
    }
    // The routine is over; `abandona` when it ended by an exception (the
    // program closing): the held keys go nowhere.
    void sale(bool abandona)
    {
        if (--rutinas_ > 0 || entregando_)
            return;
        entregando_ = true;
        struct Fin {
            Retencion& r;
            ~Fin()
            {
                r.teclas_.clear();
                r.entregando_ = false;
                r.receptores_.clear();
                qApp->removeEventFilter(&r);
            }
        } fin{*this};
        while (!abandona && !teclas_.empty()) {
            Retenida r = std::move(teclas_.front());
            teclas_.erase(teclas_.begin());
            // What the key before posted (a move to the next cell) first.
            QCoreApplication::sendPostedEvents();
            QWidget* w = QApplication::focusWidget();
            if (!w)
                w = r.origen;
            if (!w)
                continue;
            QEvent* antes = enMano_;
            enMano_ = r.tecla.get();
            try {
                QCoreApplication::sendEvent(w, r.tecla.get());
            } catch (...) {
                enMano_ = antes;
                throw;
            }
            enMano_ = antes;
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Typed keys only: a key the program posts itself (the move to the
        // next cell) goes where it was sent.
        if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || !e->spontaneous() || e == enMano_)
            return false;
        if (std::none_of(receptores_.begin(), receptores_.end(), [o](const auto& w) { return w == o; }))
            return false;
        e->accept();
        teclas_.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(e)->clone()),
                           QPointer<QWidget>(qobject_cast<QWidget*>(o))});
        return true;
    }

private:
    struct Retenida {
        std::unique_ptr<QKeyEvent> tecla;
        QPointer<QWidget> origen;   // when no widget has the focus
    };
    std::vector<QPointer<QWidget>> receptores_;
    std::vector<Retenida> teclas_;
    int rutinas_ = 0;
    bool entregando_ = false;
    QEvent* enMano_ = nullptr;   // the held key being handed on now
};

Retencion& retencion()
{
    static Retencion* r = new Retencion;
    return *r;
}

}  // namespace

TeclasEnEspera::TeclasEnEspera(std::initializer_list<QWidget*> receptores) : excepciones_(std::uncaught_exceptions())
{
    retencion().entra(receptores);
}

TeclasEnEspera::~TeclasEnEspera() noexcept(false)
{
    retencion().sale(std::uncaught_exceptions() > excepciones_);
}

}  // namespace Teclas
