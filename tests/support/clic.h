#pragma once
// A click as a busy window system delivers it: the release already waits
// in the queue when the press is handled, so whatever the press lets run
// (a cell's write, its message) meets the release before the press has
// reached its widget.  The widget's press is spontaneous, as the window
// system's is: it moves the focus by the widget's policy.

#include <QApplication>
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QWidget>

namespace testsupport {

inline void clicApurado(QWidget* w, QPoint pos = QPoint())
{
    if (pos.isNull())
        pos = w->rect().center();
    const QPointF global = w->mapToGlobal(QPointF(pos));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
    QMouseEvent pulsa(QEvent::MouseButtonPress, QPointF(pos), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&pulsa);
    qApp->notify(w, &pulsa);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

}  // namespace testsupport
