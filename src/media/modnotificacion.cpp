/*
 * Works out where a notification window goes beside the desktop panel and rolls it into or out of
 * view. The panel is derived from the difference between the screen and its free area, the pure
 * overload turns that into an edge and a position, and the widget overload applies it. Positions
 * are computed in twips, 15 to a pixel, and rounded to pixels only when the window is moved or
 * sized. Events are pumped between steps, so the window may be gone after any of them.
 */
#include "media/modnotificacion.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace ModNotificacion {

Ubicacion UbicaNotificacion(int anchoPantalla, int altoPantalla, const std::optional<RectPanel>& panel,
                            int ancho, int alto, int anchoActual, int altoActual)
{
    Ubicacion u;
    u.ancho = anchoActual;
    u.alto = altoActual;
    if (!panel) {
        u.borde = Borde::Abajo;
        u.desplazamiento = 0;
    } else {
        u.redimensiona = true;
        u.ancho = ancho;
        u.alto = alto;
        const RectPanel& r = *panel;
        // The height is the thickness of a bottom or top panel; the side branches replace it with
        // a width. A 40 pixel bar at the bottom gives 600 twips, so on a 1080 pixel screen a
        // window 2190 twips high gets top 16200 - 2190 - 600 = 13410.
        u.desplazamiento = (r.bottom - r.top) * kTwipsPorPixel;
        if (r.left <= 0 && r.top > 0) {
            u.borde = Borde::Abajo;
        } else if (r.left > 0 && r.top <= 0) {
            u.borde = Borde::Derecha;
            u.desplazamiento = (r.right - r.left) * kTwipsPorPixel;
        } else if (r.left > 0 && r.top > 0) {
            u.borde = Borde::Ninguno;
        } else if (r.right < 600) {
            // Top and left panels both start at the screen's corner, so the right edge tells them
            // apart: below 600 pixels it is taken for a left panel.
            u.borde = Borde::Izquierda;
            u.desplazamiento = r.right * kTwipsPorPixel;
        } else if (r.right > 600) {
            u.borde = Borde::Arriba;   // a left panel this wide is taken for a top one
        } else {
            u.borde = Borde::Ninguno;
        }
    }
    u.mueve = true;
    switch (u.borde) {
    case Borde::Abajo:
        u.left = anchoPantalla - u.ancho;
        u.top = altoPantalla - u.alto - u.desplazamiento;
        break;
    case Borde::Derecha:
        u.left = anchoPantalla - u.ancho - u.desplazamiento;
        u.top = altoPantalla - u.alto;
        break;
    case Borde::Izquierda:
        u.left = u.desplazamiento;
        u.top = altoPantalla - u.alto;
        break;
    case Borde::Arriba:
        u.left = anchoPantalla - u.ancho;
        u.top = u.desplazamiento;
        break;
    case Borde::Ninguno:
        u.mueve = false;
        break;
    }
    return u;
}

std::optional<RectPanel> PanelDePantalla(const QRect& p, const QRect& libre)
{
    // Computed as x plus width because QRect::right() gives the last pixel itself, one less than
    // the edge RectPanel expects.
    const int derecha = p.x() + p.width();
    const int abajo = p.y() + p.height();
    // The first gap found wins, in the order bottom, top, left, right; no gap at all means no
    // panel.
    if (libre.y() + libre.height() < abajo)
        return RectPanel{p.x(), libre.y() + libre.height(), derecha, abajo};
    if (libre.y() > p.y())
        return RectPanel{p.x(), p.y(), derecha, libre.y()};
    if (libre.x() > p.x())
        return RectPanel{p.x(), p.y(), libre.x(), abajo};
    if (libre.x() + libre.width() < derecha)
        return RectPanel{libre.x() + libre.width(), p.y(), derecha, abajo};
    return std::nullopt;
}

namespace {
// Rounds to the nearest pixel: 22 twips give 1 and 23 give 2.
int px(int twips) { return (twips + kTwipsPorPixel / 2) / kTwipsPorPixel; }
}  // namespace

void UbicaNotificacion(QWidget*& ventana, int cerrando, int opacidad, int paso, int ancho, int alto)
{
    if (!ventana)
        return;
    // Events are pumped while the notice rolls: another notice's end may
    // close and delete this window meanwhile, and then the roll stops.
    const QPointer<QWidget> w = ventana;
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect pantalla = s ? s->geometry() : QRect(0, 0, 1024, 768);
    const QRect libre = s ? s->availableGeometry() : pantalla;
    const Ubicacion u = UbicaNotificacion(pantalla.width() * kTwipsPorPixel, pantalla.height() * kTwipsPorPixel,
                                          PanelDePantalla(pantalla, libre), ancho, alto,
                                          w->width() * kTwipsPorPixel, w->height() * kTwipsPorPixel);
    // Twips kept as such, so that steps smaller than a pixel add up.
    int izq = (w->x() - pantalla.x()) * kTwipsPorPixel, arriba = (w->y() - pantalla.y()) * kTwipsPorPixel;
    int anchoTw = u.ancho, altoTw = u.alto;
    // Only showing jumps to the computed corner; closing rolls away from wherever the window
    // stands.
    if (u.mueve && cerrando == 0) {
        izq = u.left;
        arriba = u.top;
    }
    const auto aplica = [&] {
        w->setFixedSize(px(anchoTw), std::max(1, px(altoTw)));
        w->move(pantalla.x() + px(izq), pantalla.y() + px(arriba));
    };
    w->setWindowOpacity(std::clamp(opacidad, 0, 255) / 255.0);
    if (cerrando != 0) {
        // From 2190 twips in steps of 5 this takes 335 rounds and ends at 515. The cap of 1001
        // rounds ends the loop even with a step of 0.
        for (int i = 0; i < 1001 && altoTw >= 520; ++i) {
            QCoreApplication::processEvents();
            if (!w) {
                ventana = nullptr;
                return;
            }
            altoTw -= paso;
            // Moving down by what the height loses keeps the bottom edge still; under a top panel
            // the top edge stays instead.
            if (u.borde != Borde::Arriba)
                arriba += paso;
            aplica();
        }
        // The caller's pointer is cleared before the window is destroyed, so it is not left
        // dangling.
        ventana = nullptr;
        w->close();
        w->deleteLater();
        return;
    }
    aplica();
    // Changing the flags of a widget hides it, so show() has to come after this line.
    w->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->show();
    w->raise();
    // A window already taller than 1515 twips takes no step and appears at its full height.
    for (int i = 0; i < 1001 && altoTw <= 1515; ++i) {
        QCoreApplication::processEvents();
        if (!w)
            return;
        altoTw += paso;
        if (u.borde != Borde::Arriba)
            arriba -= paso;
        aplica();
    }
}

}  // namespace ModNotificacion
