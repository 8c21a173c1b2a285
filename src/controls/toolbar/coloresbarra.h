#pragma once
// Colours of the command bar: RGB values with red in the low byte (the
// suite's colour form), the five numbered styles and the dark look, and the
// fixed arithmetic that derives every shade the bar draws.

#include <QColor>
#include <cstdint>

namespace ColoresBarra {

using Color = uint32_t;

constexpr Color Rgb(int r, int g, int b)
{
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}
constexpr int Rojo(Color c) { return int(c % 256); }
constexpr int Verde(Color c) { return int((c / 256) % 256); }
constexpr int Azul(Color c) { return int((c / 65536) % 256); }
inline QColor aQColor(Color c) { return QColor(Rojo(c), Verde(c), Azul(c)); }

struct Estilo {
    Color normal, activo, barra;
};
// Row of the style table for a style 1..5 (anything else: style 2).
Estilo ColoresDeEstilo(int style);
// The dark look.
Estilo ColoresVSCode();

int16_t NormalizeStyle(int n);          // n for 1..5, else 2
int16_t ClampColorChannel(int v);       // 0..255
Color ShiftColor(Color c, int delta);   // every channel + delta, clamped
bool IsLightColor(Color c);             // (299 R + 587 G + 114 B) div 1000 > 204
int16_t StyleFromSkin(int n);           // window-theme style 0..4 to bar style

}  // namespace ColoresBarra
