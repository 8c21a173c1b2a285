#pragma once
// The key router that lays the code search box over a coded field of its
// host, and the host side of the box: where keys go, what a choice does.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

class BusquedaCodigo;
class QKeyEvent;
#include <QLineEdit>
class QWidget;

namespace Rt_BusquedaCodigo {

// Tags whose fields never open the search.
bool etiquetaIgnorada(const QString& tag);
// Key codes that open or refresh the search.
bool teclaRuteada(int codigoTecla);

// Where the box goes (twips, in the coordinates the mode names) and its
// size, for a field at `campoTw` (its position relative to the window for
// mode "0", to its own container for mode "1") of `tamCampoTw`.
struct Ubicacion {
    QPoint posicionTw;
    QSize tamanoTw;
};
Ubicacion calculaUbicacion(const QPoint& campoTw, const QSize& tamCampoTw, const QString& modo,
                           const QString& tag);

// Called by a host when a key is released in `campo`, whose "Tag" property
// names the table.  `modo`: "0" box on the window, "1" box in the field's
// container, other: the container's corner.
void ActivaBusquedaCodigo(BusquedaCodigo* caja, QLineEdit* campo, int codigoTecla, const QString& modo);

// A setting read through "sp1_getCfg" on the program's main connection.
QString sp_Cfg(const QString& clave, QString& valorAux);

}  // namespace Rt_BusquedaCodigo

// The host's part, the same for every window that lays the box over its
// fields: remembers the text before a key, routes released keys, writes
// the chosen code back and confirms the field, hides the box when the focus
// leaves it (the field holding what was typed there; Tab there is Tab in the
// field; Esc closes it with the cursor back in the field), and tells the
// window which of its own keys still apply.
class AnfitrionBusquedaCodigo : public QObject {
    Q_OBJECT
public:
    AnfitrionBusquedaCodigo(BusquedaCodigo* caja, QWidget* ventana);

    // Routes the keys of `campo` (a text box whose "Tag" names a table).
    void agregaCampo(QLineEdit* campo);
    // The field's own handling of Enter, run after a choice.  By default an
    // Enter key press is delivered to the field.
    std::function<void(QLineEdit*)> confirmaCampo;
    // Whether the window's own shortcut handling may see this key now:
    // while the box is shown only F5, which first gives the typed text back.
    bool teclaParaVentana(int codigoTecla);

    QLineEdit* campoActual() const { return mCampo; }
    BusquedaCodigo* caja() const { return mCaja; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void alObtenerCodigo();
    void alCambiarFoco(QWidget* anterior, QWidget* actual);
    void alSalirConTab(bool haciaAtras);
    void alSalirConEsc();

    BusquedaCodigo* mCaja;
    QWidget* mVentana;
    QPointer<QLineEdit> mCampo;
    // The field where the last key went down while it had the cursor,
    // forgotten when the focus moves: a key released in a field it was not
    // pressed in (F2 saves and the reset moves the focus to the code box),
    // or released where its press had already moved the cursor away, is no
    // typing there.
    QPointer<QLineEdit> mPulsadaEn;
    // The key last pressed was held with Ctrl or Alt: its release (Ctrl may
    // come up first) is a command on the box, never a letter to look for.
    int mTeclaPulsada = 0;
    bool mPulsadaComando = false;
    bool mConfirmando = false;
};
