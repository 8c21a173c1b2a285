#include "sheet/frm_planillaedt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "controls/toolbar/utilvel.h"
#include "platform/controles.h"
#include "platform/programa.h"
#include "platform/teclas.h"

using namespace Qt::StringLiterals;

Frm_PlanillaEdt::Frm_PlanillaEdt(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    ArmaVentana();
    Form_Resize();
    ConectaEventos();
    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
    Form_Load();
}

Frm_PlanillaEdt::~Frm_PlanillaEdt()
{
    qApp->removeEventFilter(this);
}

void Frm_PlanillaEdt::ConectaEventos()
{
    connect(UtilVel1, &UtilVel::click, this, [this](QString& tag) { UtilVel1_click(tag); });
    connect(CmdCargar, &QPushButton::clicked, this, [this] { CmdCargar_Click(); });
    ConectaEditor();
    ConectaFiltros();
    ConectaVentanas();
    ConectaHerramientas();
    ConectaEquivalencia();
    ConectaExportar();
}

QString& Frm_PlanillaEdt::NomClase(int n)
{
    QString* const c[] = {&mNomClase1, &mNomClase2, &mNomClase3, &mNomClase4,
                          &mNomClase5, &mNomClase6, &mNomClase7, &mNomClase8};
    return *c[std::clamp(n, 1, 8) - 1];
}

const QString& Frm_PlanillaEdt::NomClase(int n) const
{
    return const_cast<Frm_PlanillaEdt*>(this)->NomClase(n);
}

QLineEdit* Frm_PlanillaEdt::Txt(const QString& dataField) const
{
    for (QLineEdit* t : txtFields)
        if (t && Controles::DataField(t).compare(dataField, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

// ---------------------------------------------------------------- events

bool Frm_PlanillaEdt::eventFilter(QObject* obj, QEvent* ev)
{
    // Any other key event comes between two deliveries of a new key; the
    // key events of a window that the key opened (the item window on F12,
    // the key's own release among them) come while it is being handled and
    // do not count: the delivery that follows its return is the same key.
    if ((ev->type() == QEvent::KeyRelease || ev->type() == QEvent::ShortcutOverride) && atendiendo_ == 0)
        tecla_.atendida = false;
    if (ev->type() != QEvent::KeyPress || !obj->isWidgetType())
        return QWidget::eventFilter(obj, ev);
    auto* w = static_cast<QWidget*>(obj);
    auto* k = static_cast<QKeyEvent*>(ev);
    // A key the focused control ignores travels on to its parents as the
    // same event: the window takes it once, at its first delivery.  (A new
    // key may come at the old one's address: it is told apart by its key,
    // its moment and its receiver.)
    const bool propagada = ev == tecla_.evento && tecla_.receptor && w != tecla_.receptor
                           && w->isAncestorOf(tecla_.receptor) && k->key() == tecla_.clave
                           && k->timestamp() == tecla_.momento;
    // A window that a key opens (the item window on F12) may add an
    // application filter of its own while this one runs; the application
    // then hands the same delivery to this filter once more, which must not
    // run the key again.
    const bool repetida = tecla_.atendida && ev == tecla_.evento && w == tecla_.receptor
                          && k->key() == tecla_.clave && k->timestamp() == tecla_.momento;
    if (propagada || repetida || w->window() != this || !isVisible())
        return QWidget::eventFilter(obj, ev);
    tecla_ = {ev, w, k->key(), k->timestamp(), true};
    // Esc in the open cell box ends that edit; the window's own Esc
    // (cancel, close) waits until no box is open.
    if (Teclas::escEnEditorCelda(w, k))
        return false;
    int codigo = Teclas::codigoTecla(k);
    if (codigo == 0)
        return false;
    struct Atendiendo {
        int& n;
        explicit Atendiendo(int& c) : n(c) { ++n; }
        ~Atendiendo() { --n; }
    } atendiendo{atendiendo_};
    try {
        Form_KeyDown(codigo, Teclas::estadoShift(k->modifiers()));
    } catch (const ProgramaTerminado&) {
        // The window closed and the program ended (a test's end handler
        // returned): the key goes no further.
        return true;
    }
    return false;
}

void Frm_PlanillaEdt::closeEvent(QCloseEvent* e)
{
    if (!cerrando_) {
        cerrando_ = true;
        int cancel = 0;
        try {
            Form_Unload(cancel);
        } catch (const ProgramaTerminado&) {
        }
        cerrando_ = false;
        if (cancel != 0) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

void Frm_PlanillaEdt::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}
