#pragma once
// One edit of a grid cell through its floating box, the same in every grid:
// the box opens on the cell's stored text; left by any key, a click
// elsewhere or the focus going, its text is entered once as Enter enters
// it, or refused (told by the window's check) with the stored text given
// back to the cell; a text equal to the one it opened with enters nothing;
// Esc in the box drops the edit.  Whatever the end, the box closes.  Enter
// alone keeps the box open on a refused text, for the operator to mend it,
// unless the refusal gave the stored text back to the box, or the box was
// emptied in a grid whose emptied values are given back as stored
// (CierraVacia: prices and mark-ups; nothing to mend there).
//
// A click on a button of the box's window (a push button, a check box, a
// command bar) while the box is open ends the edit first, as any leave
// ends it; entered or unchanged, the same click then presses the button;
// refused, the refusal is told and the button is not pressed.  Clicks that
// arrive while an entry is being checked and written wait for it to end.
//
// The window says how a text is entered (its check and its write) and how
// a text is shown in a cell; this class keeps the edit's life.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

class EdicionCelda : public QObject {
public:
    // Checks and stores the box's text as Enter does; false when refused
    // (the refusal already told).  It may leave the stored form of the
    // value in the box, which the cell then shows.
    using Entrada = std::function<bool()>;
    // Shows a text in the cell (fila, col) of the grid.
    using Muestra = std::function<void(int fila, int col, const QString& texto)>;

    EdicionCelda(QLineEdit* caja, QWidget* rejilla, Muestra muestra);
    ~EdicionCelda() override;

    // The box opened over (fila, col), whose stored text is `guardado`.
    void Abre(int fila, int col, const QString& guardado);
    bool Abierta() const { return fila_ >= 0; }
    int Fila() const { return fila_; }
    int Col() const { return col_; }
    const QString& Guardado() const { return guardado_; }
    // The stored text read anew while the box is open (another station
    // changed it meanwhile): what a refusal gives back to the cell from now
    // on, and what the box left as it is enters nothing.
    void Reguarda(const QString& guardado)
    {
        if (Abierta())
            guardado_ = guardado;
    }
    // The box holds something other than what it opened with.
    bool Cambiada() const;

    enum class Fin {
        Ninguno,     // no edit open, or one already being ended
        SinCambio,   // the text is what the box opened with: nothing entered
        Entrada,     // entered
        Rechazada,   // refused: the cell shows its stored text again
        Retenida,    // refused by Enter: the box stays open on the typed text
        Descartada   // Esc: dropped
    };
    // Enter in the box.  A text refused before and not changed since is
    // not told twice: it is given up.
    Fin Confirma(const Entrada& entra);
    // The box left any other way (Tab, Shift+Tab, an arrow, a click on
    // another cell or control, a command key, the focus going).
    Fin Deja(const Entrada& entra);
    // Esc in the box.
    Fin Descarta();
    // The focus going from the open box to another control of its window
    // (a box, a button, a tab, the grid) ends the edit as Deja does, the
    // text entered through `entra`.  A message or another window taking
    // the focus is no leave: the box waits for the operator to come back.
    void DejaAlPerderFoco(Entrada entra);
    // An emptied box refused by Enter closes on the stored value instead
    // of staying open (the grids of prices and mark-ups).
    void CierraVacia(bool cierra) { cierraVacia_ = cierra; }
    // An edit is being ended: the focus moves and messages come up meanwhile,
    // which must not end it again.
    bool Terminando() const { return terminando_; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    Fin termina(const Entrada& entra, bool retiene);
    bool cierraVacia_ = false;
    void cierra(const QString& celda);
    // A press of the mouse on a button of the window while the box is open.
    bool esBotonDeLaVentana(const QWidget* w) const;
    // The edit left for the button `boton` by a click in progress, whose
    // press is still to reach it when `pulsacionPendiente`; true when the
    // edit was refused, the click then not delivered.
    bool dejaPorClic(QWidget* boton, bool pulsacionPendiente);
    bool filtraRaton(QObject* obj, QEvent* ev);
    // The events that waited for an entry, delivered now.
    void devuelveDiferidos();
    // The application's mouse events are watched while a box is open or a
    // refused click is still being swallowed.
    void vigila();

    QPointer<QLineEdit> caja_;
    QPointer<QWidget> rejilla_;
    Muestra muestra_;
    int fila_ = -1, col_ = -1;
    QString guardado_;
    // The text the last entry refused, while the box still holds it.
    QString rechazado_;
    bool hayRechazo_ = false;
    bool terminando_ = false;
    Entrada alPerderFoco_;
    bool vigilando_ = false;
    // Mouse events for the box's window that came while an entry ran, given
    // back to their widgets once it ended.
    struct Diferido {
        QPointer<QObject> destino;
        QEvent* evento;
    };
    std::vector<Diferido> diferidos_;
    bool porClic_ = false;
    // The button of a refused click: its press and its release are not
    // delivered.
    QPointer<QWidget> bloqueado_;
    bool tragaPulsacion_ = false, tragaSuelta_ = false;
};
