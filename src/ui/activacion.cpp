/*
 * Requests activation of a widget's top-level window, then runs window-system events until both Qt
 * and the platform report it active, it is hidden, or the deadline passes.
 */
#include "ui/activacion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace Activacion {

bool EsActiva(const QWidget* ventana)
{
    if (!ventana)
        return false;
    const QWidget* w = ventana->window();
    return QApplication::activeWindow() == w && w->windowHandle() && w->windowHandle()->isActive();
}

bool Activa(QWidget* ventana)
{
    if (!ventana || !ventana->window()->isVisible())
        return false;
    QWidget* w = ventana->window();
    if (EsActiva(w))
        return true;
    w->activateWindow();
    const QDeadlineTimer plazo(kEsperaMs);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (EsActiva(w))
            return true;
        // An event run just above may have hidden the window, so waiting on would only use up the
        // deadline.
        if (plazo.hasExpired() || !w->isVisible())
            return false;
        QThread::msleep(2);
    }
}

}  // namespace Activacion
