/*
 * Watches events of chosen widgets through one Qt event filter and builds line-by-line wheel
 * scrolling on it. ssc_Subclass makes a widget's record and must come before ssc_WatchMsg, which
 * fills the record's tables; until then its events pass untouched. eventFilter finds the record
 * through observados_, calls the handler before the widget, after it or both, and finishes any
 * release asked for meanwhile. registros_ owns the records while observados_ holds bare pointers
 * to them, so entries there must go before a record is freed. A separate list keeps callbacks by
 * ordinal.
 */
#include "ui/clsmw.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include "core/modglobal_error.h"
#include "platform/operador.h"

// Held by shared pointer so that eventFilter can keep a record alive while its own handler
// releases it.
struct clsMW::Registro {
    QPointer<QWidget> ventana;
    QWidget* clave = nullptr;        // the widget as registered (kept after it is gone)
    std::vector<QPointer<QObject>> observados;
    Manejador manejador;
    qintptr valorUsuario = 0;
    bool unicode = false;
    // Calls of eventFilter now running for this record, nested ones included. Cleanup waits until
    // it is back to 0.
    int enUso = 0;
    bool terminando = false;
    bool reentrando = false;         // the event is being handed to the widget itself
    qintptr ultimoRetorno = 0;
    TablaMsg antes, despues;
};

struct clsMW::Retrollamada {
    int nParametros = 0;
    Callback manejador;
    bool vigente = true;
};

// Slots cleared by zDelMsg still count in cuenta, so the loop passes over them to reach later
// entries.
bool clsMW::TablaMsg::coincide(int tipo) const
{
    if (cuenta == ALL_MESSAGES)
        return true;
    for (int i = 0; i < cuenta && i < MSG_ENTRIES; ++i)
        if (msg[size_t(i)] == tipo)
            return true;
    return false;
}

clsMW::clsMW(QObject* parent) : QObject(parent) {}

clsMW::~clsMW()
{
    ssc_ReleaseAll();
    scb_ReleaseAll();
}

void clsMW::zReportError(const QString& rutina, const QString& mensaje)
{
    const QString nombre = QStringLiteral("clsMW.") + rutina;
    ModGlobal::AnotaError(0, nombre + QStringLiteral(": ") + mensaje, nombre);
    operador().msgBox(mensaje + QLatin1Char('.'), Msg::Exclamation, QStringLiteral("Error in ") + nombre);
}

// Compares addresses only and never follows the pointer, so it also works for a widget already
// destroyed. Null finds nothing, because ssc_Subclass refuses null.
clsMW::Registro* clsMW::buscar(QWidget* ventana) const
{
    for (const auto& r : registros_)
        if (r->clave == ventana)
            return r.get();
    return nullptr;
}

// The id is a widget's address for Subclases and an ordinal for Retrollamadas; the caller must
// cast the answer to the matching type. Every failure is reported to the operator and gives null,
// so callers only need to return.
void* clsMW::zMap_VFunction(qintptr id, int tipo)
{
    if (tipo != Subclases && tipo != Retrollamadas) {
        zReportError(QStringLiteral("zMap_Vfunction"), QStringLiteral("Invalid thunk type passed"));
        return nullptr;
    }
    const bool iniciado = tipo == Subclases ? registroIniciado_ : retroIniciado_;
    if (!iniciado) {
        zReportError(QStringLiteral("zMap_VFunction"), QStringLiteral("Thunk hasn't been initialized"));
        return nullptr;
    }
    void* r = nullptr;
    if (tipo == Subclases) {
        r = buscar(reinterpret_cast<QWidget*>(id));
    } else {
        for (const auto& [ordinal, cb] : retrollamadas_)
            if (ordinal == id)
                r = cb.get();
    }
    if (!r)
        zReportError(QStringLiteral("zMap_VFunction"),
                     QStringLiteral("Thunk type for ID of %1 does not exist").arg(qlonglong(id)));
    return r;
}

bool clsMW::ssc_Subclass(QWidget* ventana, qintptr valorUsuario, Manejador manejador, bool unicode)
{
    if (!ventana) {
        zReportError(QStringLiteral("ssc_Subclass"), QStringLiteral("Invalid window handle"));
        return false;
    }
    // Qt does not let an event filter serve an object living in another thread.
    if (ventana->thread() != thread()) {
        zReportError(QStringLiteral("ssc_Subclass"), QStringLiteral("Window handle belongs to another thread"));
        return false;
    }
    if (!manejador) {
        zReportError(QStringLiteral("ssc_Subclass"), QStringLiteral("Callback method not found"));
        return false;
    }
    if (buscar(ventana)) {
        zReportError(QStringLiteral("ssc_Subclass"), QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    auto r = std::make_shared<Registro>();
    r->ventana = ventana;
    r->clave = ventana;
    r->manejador = std::move(manejador);
    r->valorUsuario = valorUsuario;
    r->unicode = unicode;
    // A scroll area gets its input on its viewport: watch both.
    std::vector<QObject*> objetos{ventana};
    if (auto* area = qobject_cast<QAbstractScrollArea*>(ventana))
        objetos.push_back(area->viewport());
    for (QObject* o : objetos) {
        o->installEventFilter(this);
        // The viewport maps to the same record as its scroll area, so both share tables, handler
        // and user value.
        observados_.insert(o, r.get());
        r->observados.emplace_back(o);
    }
    // A destroyed widget ends its watch.
    Registro* crudo = r.get();
    // The record may have been released before the widget dies, so the pointer is first looked up
    // in registros_ and followed only when found there. If the widget dies inside a handler, the
    // running eventFilter does the cleanup.
    connect(ventana, &QObject::destroyed, this, [this, crudo] {
        for (const auto& x : registros_)
            if (x.get() == crudo) {
                crudo->terminando = true;
                if (crudo->enUso == 0)
                    quitaDeRegistro(crudo);
                return;
            }
    });
    registros_.push_back(std::move(r));
    registroIniciado_ = true;
    return true;
}

void clsMW::termina(Registro* r)
{
    for (const auto& o : r->observados)
        if (o) {
            o->removeEventFilter(this);
            observados_.remove(o.data());
        }
    // Objects already destroyed read as null above, yet their addresses are still keys here. Left
    // behind, such a key would point to a freed record and could match a new object at the same
    // address.
    for (auto it = observados_.begin(); it != observados_.end();)
        it = it.value() == r ? observados_.erase(it) : std::next(it);
    r->observados.clear();
}

void clsMW::quitaDeRegistro(Registro* r)
{
    termina(r);
    std::erase_if(registros_, [r](const std::shared_ptr<Registro>& x) { return x.get() == r; });
}

void clsMW::ssc_Release(QWidget* ventana)
{
    Registro* r = buscar(ventana);
    if (!r)
        return;
    // With a call in progress the record leaves the list at once but lives on in eventFilter's
    // shared pointer. This flag and the emptied tables keep further events from the handler until
    // that call ends.
    r->terminando = true;
    r->antes.cuenta = 0;
    r->despues.cuenta = 0;
    if (r->enUso == 0)
        termina(r);   // otherwise the outermost call in progress does it
    std::erase_if(registros_, [r](const std::shared_ptr<Registro>& x) { return x.get() == r; });
}

void clsMW::ssc_ReleaseAll()
{
    // Each release removes its record from the list, which is what ends the loop.
    while (!registros_.empty())
        ssc_Release(registros_.back()->clave);
    registroIniciado_ = false;
}

void clsMW::ssc_WatchMsg(QWidget* ventana, int msg, int cuando)
{
    auto* r = static_cast<Registro*>(zMap_VFunction(reinterpret_cast<qintptr>(ventana), Subclases));
    if (!r)
        return;
    // The phases are bits: 3 adds the type to both tables, 1 or 2 to one of them.
    if (cuando & Antes)
        zAddMsg(msg, r->antes);
    if (cuando & Despues)
        zAddMsg(msg, r->despues);
}

void clsMW::ssc_UnwatchMsg(QWidget* ventana, int msg, int cuando)
{
    auto* r = static_cast<Registro*>(zMap_VFunction(reinterpret_cast<qintptr>(ventana), Subclases));
    if (!r)
        return;
    if (cuando & Antes)
        zDelMsg(msg, r->antes);
    if (cuando & Despues)
        zDelMsg(msg, r->despues);
}

void clsMW::zAddMsg(int msg, TablaMsg& t)
{
    if (msg == ALL_MESSAGES) {
        t.cuenta = ALL_MESSAGES;
        return;
    }
    if (t.cuenta >= MSG_ENTRIES) {
        zReportError(QStringLiteral("zAddMsg"),
                     QStringLiteral("Message table overflow. Either increase the value of Const MSG_ENTRIES "
                                    "or use ALL_MESSAGES instead of specific message values"));
        return;
    }
    for (int i = 0; i < t.cuenta; ++i) {
        if (t.msg[size_t(i)] == 0) {
            t.msg[size_t(i)] = msg;
            return;
        }
        if (t.msg[size_t(i)] == msg)
            return;
    }
    // A table that watched every event now watches this one only.
    const int n = t.cuenta < 0 ? 0 : t.cuenta;
    t.msg[size_t(n)] = msg;
    t.cuenta = n + 1;
}

void clsMW::zDelMsg(int msg, TablaMsg& t)
{
    if (msg == ALL_MESSAGES) {
        // Setting the count to 0 forgets single entries as well as a watch on everything.
        t.cuenta = 0;
        return;
    }
    for (int i = 0; i < t.cuenta; ++i)
        if (t.msg[size_t(i)] == msg) {
            // The slot is cleared without closing the gap: removing 31 from {31, 12} leaves {0,
            // 12} with the count still 2.
            t.msg[size_t(i)] = 0;
            return;
        }
    zReportError(QStringLiteral("zDelMsg"),
                 QStringLiteral("Message &H%1 not found in table").arg(QString::number(msg, 16).toUpper()));
}

bool clsMW::ssc_CallPrevProc(QWidget* ventana, QEvent* evento)
{
    Registro* r = buscar(ventana);
    if (!r || !r->ventana || !evento)
        return false;
    QObject* destino = r->ventana;
    // A scroll area handles the wheel on its viewport, so a wheel event goes there; other types go
    // to the widget itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(r->ventana.data()))
        if (evento->type() == QEvent::Wheel)
            destino = area->viewport();
    // The flag makes eventFilter pass this record by, or the event would come back to the same
    // handler. The old value is restored so that a nested call does not clear it for the outer
    // one. A handler that calls this in the before phase must also set manejado, or the widget
    // gets the event a second time.
    const bool antes = r->reentrando;
    r->reentrando = true;
    const bool ok = QCoreApplication::sendEvent(destino, evento);
    r->reentrando = antes;
    return ok;
}

qintptr clsMW::ssc_GetUserValue(QWidget* ventana)
{
    const Registro* r = buscar(ventana);
    return r ? r->valorUsuario : 0;
}

void clsMW::ssc_SetUserValue(QWidget* ventana, qintptr valor)
{
    if (Registro* r = buscar(ventana))
        r->valorUsuario = valor;
}

// Returns true to keep the event from the widget. A handler that sets manejado in the before phase
// ends it there, with no after phase. With an after phase the event is sent to the widget from
// here and then reported as taken, so Qt does not deliver it twice.
bool clsMW::eventFilter(QObject* o, QEvent* e)
{
    Registro* crudo = observados_.value(o);
    if (!crudo || crudo->reentrando || crudo->terminando)
        return false;
    const int tipo = int(e->type());
    const bool antesM = crudo->antes.coincide(tipo);
    const bool despuesM = crudo->despues.coincide(tipo);
    if (!antesM && !despuesM)
        return false;   // straight on to the widget
    // This copy keeps the record alive to the end of the call, even if the handler releases the
    // widget.
    std::shared_ptr<Registro> r;
    for (const auto& x : registros_)
        if (x.get() == crudo)
            r = x;
    if (!r)
        return false;

    ++r->enUso;
    qintptr retorno = 0;
    bool manejado = false;
    QWidget* ventana = r->ventana;
    if (antesM && r->manejador)
        r->manejador(true, manejado, retorno, ventana, e, r->valorUsuario);
    bool tomado = manejado;
    if (!manejado && despuesM && !r->terminando) {
        // The widget handles the event now, so that the after phase sees
        // its result.
        r->reentrando = true;
        // Sent to the object that received it, which may be the viewport, while the handler is
        // given the registered widget.
        QCoreApplication::sendEvent(o, e);
        r->reentrando = false;
        retorno = e->isAccepted() ? 1 : 0;
        tomado = true;
        // Tested again because the widget's own handling may have released or destroyed it.
        if (!r->terminando && r->manejador)
            r->manejador(false, manejado, retorno, ventana, e, r->valorUsuario);
    }
    r->ultimoRetorno = retorno;
    // Only the outermost call cleans up: with two nested calls the inner one takes the count from
    // 2 to 1 and leaves the record alone.
    if (--r->enUso == 0 && r->terminando)
        quitaDeRegistro(r.get());
    return tomado;
}

void clsMW::InitMouseWheel(QWidget* ventana)
{
    const bool ok = ssc_Subclass(
        ventana, 0,
        [this](bool antes, bool& manejado, qintptr& retorno, QWidget* w, QEvent* e, qintptr& uv) {
            zWheelHandler(antes, manejado, retorno, w, e, uv);
        });
    // Watched only before the widget, because the handler replaces its scrolling. If the
    // registration failed, it has already been reported.
    if (ok)
        ssc_WatchMsg(ventana, QEvent::Wheel, Antes);
}

void clsMW::zWheelHandler(bool antes, bool& manejado, qintptr&, QWidget* ventana, QEvent* e, qintptr&)
{
    if (!antes || !ventana || e->type() != QEvent::Wheel)
        return;
    QScrollBar* barra = nullptr;
    if (auto* vista = qobject_cast<QAbstractItemView*>(ventana))
        barra = vista->verticalScrollBar();
    else
        barra = qobject_cast<QScrollBar*>(ventana);
    if (!barra)
        return;
    const int dy = static_cast<QWheelEvent*>(e)->angleDelta().y();
    if (dy == 0)
        return;   // a sideways wheel scrolls as the widget does it
    // Only the sign counts: a delta of -120 or -240 moves one step down, and +120 one step up.
    barra->triggerAction(dy < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    manejado = true;
}

clsMW::Direccion clsMW::scb_SetCallbackAddr(int nParametros, int ordinal, Callback manejador)
{
    std::shared_ptr<Retrollamada> cb;
    // An ordinal already registered keeps its first handler and parameter count; the new ones are
    // ignored until scb_Release frees the ordinal.
    for (const auto& [o, x] : retrollamadas_)
        if (o == ordinal)
            cb = x;
    if (!cb) {
        if (nParametros < 0) {
            zReportError(QStringLiteral("scb_SetCallbackAddr"), QStringLiteral("Invalid Parameter count"));
            return {};
        }
        if (!manejador) {
            zReportError(QStringLiteral("scb_SetCallbackAddr"), QStringLiteral("Callback address not found."));
            return {};
        }
        cb = std::make_shared<Retrollamada>();
        cb->nParametros = nParametros;
        cb->manejador = std::move(manejador);
        retrollamadas_.emplace_back(ordinal, cb);
        retroIniciado_ = true;
    }
    // The returned function holds no ownership, so a release really ends the callback even if the
    // caller keeps the function.
    std::weak_ptr<Retrollamada> debil = cb;
    return [debil](const std::vector<qintptr>& args) -> qintptr {
        // Locking keeps the callback alive while it runs, even if it releases its own ordinal.
        auto c = debil.lock();
        if (!c || !c->vigente)
            return 0;
        std::vector<qintptr> a = args;
        // The handler gets exactly the declared number of arguments: with 2 declared, {5} becomes
        // {5, 0} and {1, 2, 3} becomes {1, 2}.
        a.resize(size_t(c->nParametros), 0);
        qintptr retorno = 0;
        c->manejador(a, retorno);
        return retorno;
    };
}

void clsMW::scb_Release(int ordinal)
{
    std::erase_if(retrollamadas_, [ordinal](const auto& p) {
        if (p.first != ordinal)
            return false;
        p.second->vigente = false;
        return true;
    });
}

void clsMW::scb_ReleaseAll()
{
    while (!retrollamadas_.empty())
        scb_Release(retrollamadas_.back().first);
    retroIniciado_ = false;
}

bool clsMW::subclaseado(QWidget* ventana) const { return buscar(ventana) != nullptr; }

// The answer points into the record, so it must not be kept after the widget is released. Null
// when the widget is not watched.
const clsMW::TablaMsg* clsMW::tabla(QWidget* ventana, bool antes) const
{
    const Registro* r = buscar(ventana);
    return r ? (antes ? &r->antes : &r->despues) : nullptr;
}

int clsMW::enUso(QWidget* ventana) const
{
    const Registro* r = buscar(ventana);
    return r ? r->enUso : 0;
}

// Value left by the last event that went through the handler. After an after phase it starts as 1
// or 0 for accepted or not, unless the handler changed it.
qintptr clsMW::ultimoRetorno(QWidget* ventana) const
{
    const Registro* r = buscar(ventana);
    return r ? r->ultimoRetorno : 0;
}
