#pragma once
// What the files that build the publishing window's controls share.

#include <QPushButton>
#include <QRect>
#include <QString>

namespace SubirWebControles {

template <typename W>
W* nombrado(W* w, const char* nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// A command button that Enter does not press from elsewhere in the window.
inline QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& r)
{
    auto* b = nombrado(new QPushButton(texto, padre), nombre);
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

}  // namespace SubirWebControles
