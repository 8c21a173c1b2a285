#pragma once
// One edit of a grid cell through its floating box, the same in every grid:
// the box opens on the cell's stored text; left by any key, a click
// elsewhere or the focus going, its text is entered once as Enter enters
// it, or refused (told by the window's check) with the stored text given
// back to the cell; a text equal to the one it opened with enters nothing;
// Esc in the box drops the edit.  Whatever the end, the box closes.  Enter
// alone keeps the box open on a refused text, for the operator to mend it,
// unless the refusal gave the stored text back to the box.
//
// The window says how a text is entered (its check and its write) and how
// a text is shown in a cell; this class keeps the edit's life.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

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

    // The box opened over (fila, col), whose stored text is `guardado`.
    void Abre(int fila, int col, const QString& guardado);
    bool Abierta() const { return fila_ >= 0; }
    int Fila() const { return fila_; }
    int Col() const { return col_; }
    const QString& Guardado() const { return guardado_; }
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
    // An edit is being ended: the focus moves and messages come up meanwhile,
    // which must not end it again.
    bool Terminando() const { return terminando_; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    Fin termina(const Entrada& entra, bool retiene);
    void cierra(const QString& celda);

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
};
