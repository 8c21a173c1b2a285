#pragma once
// Window activation the caller can rely on at once.  Asking the platform to
// activate a window only queues the request: the window becomes active, and
// the focus given in it becomes the application's focus, whenever the event
// loop next runs, which in a routine that goes on working may be much later
// (or after another window has taken the activation).

class QWidget;

namespace Activacion {

// Longest wait for a platform that answers through a window manager; one
// that answers in the process (Windows, the offscreen platform) has answered
// when the pending events have run once.
inline constexpr int kEsperaMs = 250;

// Makes the top-level window of `ventana` the active window and returns once
// the activation has been delivered.  Only window-system events run
// meanwhile: keys and clicks the operator gave in the meantime stay queued
// for the window now active.  False when the window is not visible or the
// platform did not activate it within kEsperaMs.
bool Activa(QWidget* ventana);

// Whether the top-level window of `ventana` is the active window both for
// the widgets and for the platform.
bool EsActiva(const QWidget* ventana);

}  // namespace Activacion
