#pragma once
// Placement of a notification window beside the desktop's panel (the
// taskbar): the corner next to it, translucent, always on top, without
// taking the focus; it grows into view and rolls away in steps.

#include <QRect>
#include <optional>

class QWidget;

namespace ModNotificacion {

constexpr int kTwipsPorPixel = 15;

enum class Borde { Ninguno, Abajo, Derecha, Izquierda, Arriba };

// The panel's rectangle in pixels as (left, top, right, bottom), right and
// bottom past its last pixel.
struct RectPanel {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Ubicacion {
    Borde borde = Borde::Abajo;
    int desplazamiento = 0;     // twips: the panel's thickness
    bool redimensiona = false;  // the window takes the given size
    bool mueve = false;
    int left = 0, top = 0;      // twips, when it moves
    int ancho = 0, alto = 0;    // twips: the window's size after placing
};

// Where the window goes.  Sizes in twips; `panel` in pixels, none when there
// is no panel (then: bottom edge, no offset, the window keeps `actual`).
Ubicacion UbicaNotificacion(int anchoPantalla, int altoPantalla, const std::optional<RectPanel>& panel,
                            int ancho, int alto, int anchoActual, int altoActual);

// The panel of the screen: what the screen has and its free area lacks.
std::optional<RectPanel> PanelDePantalla(const QRect& pantalla, const QRect& libre);

// Shows (cerrando 0) or rolls away and closes (the window is then
// destroyed) `ventana` on its screen.  Opacity 0-255; step, width and
// height in twips.
void UbicaNotificacion(QWidget*& ventana, int cerrando, int opacidad, int paso, int ancho, int alto);

}  // namespace ModNotificacion
