#pragma once
// The busy window: a borderless, slightly transparent window in the middle
// of the screen with a title, three centred lines of progress text, a
// looping animation and, when the operation allows it, a cancel button.
// Long loops open it with CartelInicio, update it and poll the cancel
// request with CartelMostrar on every step, and close it with CartelCerrar.

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    // Builds and loads the window (theme, centred, frame 1); not shown.
    explicit Lbf_CtrlDisplay(QWidget* parent = nullptr);

    QLabel* LblCtrol[3] = {nullptr, nullptr, nullptr};
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* CmdDisplayCancelar = nullptr;

    // Frames of the animation, 1 to 12.
    static constexpr int kFotogramas = 12;
    static QPixmap Fotograma(int numero);
    int FotogramaActual() const { return fotograma_; }

    // One animation step (the timer's tick).
    void Timer1_Timer();
    // The operator's cancel: the button's caption becomes the request.
    void CmdDisplayCancelar_Click();

private:
    void muestraFotograma(int numero);
    short contador_ = 0;
    int fotograma_ = 0;
};

class Dll_Display {
public:
    // Pause between two repaints of CartelMostrar; the texts and the cancel
    // answer are exact on every call.
    static constexpr int kRepintadoMs = 50;

    Dll_Display() = default;
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Shows the window with `Titulo` as caption; the cancel button only when
    // `PermiteCancelar`.  Returns at once.
    void CartelInicio(const QString& Titulo, bool PermiteCancelar);
    // Puts the given lines into the window (a missing one keeps its text, a
    // null one empties it), tells whether cancel was pressed since the
    // window opened, and repaints and lets pending events run (at most
    // every kRepintadoMs).  Loads the window, without showing it, when
    // there is none.
    void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& L2 = std::nullopt,
                       const std::optional<QVariant>& L3 = std::nullopt);
    // Stops the animation and destroys the window; the next CartelInicio
    // starts afresh.  The window that was active when the notice opened is
    // the active window again when this returns (the notice took the
    // activation when it showed), so the clerk's next keys go back to it.
    void CartelCerrar();
    // Keeps the window above every other window (or not); place and size stay.
    void Siempre_Visible(bool valor);

    static QString TextoSeguro(const QVariant& v);

    // For tests and callers that want to look at it.
    Lbf_CtrlDisplay* ventana() const { return ventana_; }
    QString linea(int i) const;
    QString titulo() const;
    bool cancelable() const;
    bool animando() const;
    void pulsaCancelar();   // as the operator would

private:
    Lbf_CtrlDisplay& carga();
    void devuelveActivacion();
    QPointer<Lbf_CtrlDisplay> ventana_;
    QPointer<QWidget> anterior_;   // active when the notice opened
    QElapsedTimer repintado_;
};

namespace ModGlobal {
// The program-wide busy window, created on first use.
Dll_Display& gDisplay();
// Releases it (session end); the next use creates a new one.
void LiberaDisplay();
}  // namespace ModGlobal
