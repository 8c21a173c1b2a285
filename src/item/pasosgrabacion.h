#pragma once
// Error handling of the item save: the save runs its work as steps, and a
// step that fails marks the save as failed and goes to the save's error
// message, which names the bound column of the box being collected.  A
// conversion, not-null or duplicate-key error ends the save after its own
// message; any other error asks Abort, Retry or Ignore: Retry runs the
// step again, Ignore goes on with the next step, anything else leaves the
// save.  Nothing the save already wrote is undone here.

#include <QString>
#include <functional>

struct EstadoArticulo;

class PasosGrabacion {
public:
    // `campo` gives the bound column of the box the save handles at the
    // moment of an error ("" when none).
    PasosGrabacion(EstadoArticulo& estado, std::function<QString()> campo);
    // Runs the step; false when the save is left (then and after, every
    // further step is skipped).
    bool operator()(const std::function<void()>& paso);
    bool abandonado() const { return abandonado_; }
    // An error reached the handler, whatever the operator answered: the
    // save counts as failed even when it ran to its end.
    bool fallo() const { return fallo_; }

private:
    EstadoArticulo& estado_;
    std::function<QString()> campo_;
    bool abandonado_ = false;
    bool fallo_ = false;
};
