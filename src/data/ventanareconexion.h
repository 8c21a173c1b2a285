#pragma once
// What the operator sees while the data-access class tries to win back a
// lost connection, series after series of attempts, until the connection is
// back or the operator gives up ("Cerrar Sistema").  The window itself
// belongs to the window layer, which installs it at start-up
// (Reconexion::ventana()); without it the loop still works and asks the
// operator through the operator service between series.

#include <QString>
#include <functional>
#include <memory>

class VentanaReconexion {
public:
    virtual ~VentanaReconexion() = default;
    // A series of attempts begins: the message, progress at 0, on screen;
    // the buttons pressed in an earlier series are forgotten.
    virtual void comienzaSerie(const QString& mensaje) = 0;
    // One attempt: its progress in percent, and whether "Reintentar" is
    // enabled (on the last attempt of a series).
    virtual void intento(int progreso, bool reintentarHabilitado) = 0;
    // The operator pressed "Cerrar Sistema" / "Reintentar" in this series.
    virtual bool cerrarSistema() const = 0;
    virtual bool reintentar() const = 0;
    // What it shows (tests and the loop's own checks).
    virtual int progreso() const = 0;
    virtual bool reintentarHabilitado() const = 0;
    // The buttons, as the operator presses them.
    virtual void pulsaCerrarSistema() = 0;
    virtual void pulsaReintentar() = 0;
};

namespace Reconexion {

// Makes the window for one reconnect loop.  Default: no window; from the
// second series on the operator is asked through the operator service
// whether to keep trying (No is "Cerrar Sistema").
std::function<std::unique_ptr<VentanaReconexion>()>& ventana();
// The default of ventana() (to restore it).
std::unique_ptr<VentanaReconexion> sinPantalla();
// The window of the loop running now, else null.
VentanaReconexion* actual();
// Called before every attempt with the window and the attempt's number in
// its series: tests press the buttons or bring the server back here.
std::function<void(VentanaReconexion&, int)>& alIntentar();

}  // namespace Reconexion
