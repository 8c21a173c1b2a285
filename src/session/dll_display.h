#pragma once
// The busy notice: a small modeless window with a caption, three lines of
// text, a moving indicator and, when asked for, a cancel button.

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

class Dll_Display {
public:
    Dll_Display() = default;
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Shows the notice with `Titulo` as caption; returns at once.
    void CartelInicio(const QString& Titulo, bool PermiteCancelar);
    // Puts the given lines into the notice (a missing one keeps its text, a
    // null one empties it), lets pending events run and tells whether the
    // cancel button was pressed.
    void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& L2 = std::nullopt,
                       const std::optional<QVariant>& L3 = std::nullopt);
    // Stops and closes the notice; nothing when none is shown.
    void CartelCerrar();

    // For tests and callers that want to look at it.
    QWidget* ventana() const { return ventana_; }
    QString linea(int i) const;
    QString titulo() const;
    bool cancelable() const;
    bool animando() const;
    void pulsaCancelar();   // as the operator would

private:
    QPointer<QWidget> ventana_;
    QLabel* lineas_[3] = {nullptr, nullptr, nullptr};
    QLabel* indicador_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QTimer* timer_ = nullptr;
    bool cancelado_ = false;
    int paso_ = 0;
};

namespace ModGlobal {
// The program-wide busy notice, created on first use.
Dll_Display& gDisplay();
// Releases it (session end); the next use creates a new one.
void LiberaDisplay();
}  // namespace ModGlobal
