#pragma once
// Mouse-wheel scrolling by lines for grids and scroll bars, on a small
// per-widget event-watching service: each watched widget has a record with
// a table of event types to see before the widget's own handling and one
// to see after it, a handler, a user value and an in-use count.
//
// One wheel event over a grid view or a scroll bar moves it by exactly
// one line (towards the user = down).  Qt's views scroll three lines per
// notch on their own; the handler takes the event so that one notch is
// one line.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;
class QEvent;

class clsMW : public QObject {
    Q_OBJECT
public:
    static constexpr int MSG_ENTRIES = 32;
    static constexpr int ALL_MESSAGES = -1;
    // When a watched event reaches the handler: bit 1 before the widget's
    // own handling, bit 2 after it.
    enum Cuando : int { Antes = 1, Despues = 2, AntesYDespues = 3 };

    // before, handled (false on entry), return value, widget, event, user value.
    using Manejador = std::function<void(bool antes, bool& manejado, qintptr& retorno, QWidget* ventana,
                                         QEvent* evento, qintptr& valorUsuario)>;
    // Arguments in their order and the return value to fill.
    using Callback = std::function<void(const std::vector<qintptr>& args, qintptr& retorno)>;
    using Direccion = std::function<qintptr(const std::vector<qintptr>&)>;

    struct TablaMsg {
        int cuenta = 0;   // -1 every event type; 0 none
        std::array<int, MSG_ENTRIES> msg{};
        bool coincide(int tipo) const;
    };

    explicit clsMW(QObject* parent = nullptr);
    ~clsMW() override;

    // Wheel scrolling by lines for the widget.
    void InitMouseWheel(QWidget* ventana);

    // The watching service.
    bool ssc_Subclass(QWidget* ventana, qintptr valorUsuario, Manejador manejador, bool unicode = false);
    void ssc_ReleaseAll();
    void ssc_Release(QWidget* ventana);
    void ssc_WatchMsg(QWidget* ventana, int msg, int cuando);
    void ssc_UnwatchMsg(QWidget* ventana, int msg, int cuando);
    // Lets the widget handle the event now (its own handling and every
    // other watcher); true when it took the event.
    bool ssc_CallPrevProc(QWidget* ventana, QEvent* evento);
    qintptr ssc_GetUserValue(QWidget* ventana);
    void ssc_SetUserValue(QWidget* ventana, qintptr valor);
    void zAddMsg(int msg, TablaMsg& tabla);
    void zDelMsg(int msg, TablaMsg& tabla);

    // Callbacks by ordinal.  The answer stays valid until released; called
    // afterwards it answers 0.  An empty answer on error.
    Direccion scb_SetCallbackAddr(int nParametros, int ordinal, Callback manejador);
    void scb_Release(int ordinal);
    void scb_ReleaseAll();

    // For tests and callers that look at a record.
    bool subclaseado(QWidget* ventana) const;
    const TablaMsg* tabla(QWidget* ventana, bool antes) const;
    int enUso(QWidget* ventana) const;
    qintptr ultimoRetorno(QWidget* ventana) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Registro;
    struct Retrollamada;
    enum Tipo { Subclases = 0, Retrollamadas = 2 };
    void* zMap_VFunction(qintptr id, int tipo);
    void zReportError(const QString& rutina, const QString& mensaje);
    void zWheelHandler(bool antes, bool& manejado, qintptr& retorno, QWidget* ventana, QEvent* e, qintptr& uv);
    void termina(Registro* r);
    void quitaDeRegistro(Registro* r);
    Registro* buscar(QWidget* ventana) const;

    std::vector<std::shared_ptr<Registro>> registros_;   // in order of registration
    bool registroIniciado_ = false;
    QHash<QObject*, Registro*> observados_;              // widget or its viewport -> record
    std::vector<std::pair<int, std::shared_ptr<Retrollamada>>> retrollamadas_;
    bool retroIniciado_ = false;
};
