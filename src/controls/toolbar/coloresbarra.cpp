/*
 * Supplies the command bar's colours as pure functions with no shared state. A style number is
 * normalised before it picks its three colours, and further shades come from shifting a colour's
 * channels within 0 to 255.
 */
#include "controls/toolbar/coloresbarra.h"

namespace ColoresBarra {

Estilo ColoresDeEstilo(int style)
{
    switch (NormalizeStyle(style)) {
    case 1:
        return {Rgb(96, 138, 204), Rgb(20, 78, 170), Rgb(170, 205, 245)};
    case 3:
        return {Rgb(160, 155, 135), Rgb(130, 125, 105), Rgb(70, 70, 70)};
    case 4:
        return {Rgb(135, 133, 150), Rgb(105, 103, 125), Rgb(35, 75, 150)};
    case 5:
        return {Rgb(122, 122, 122), Rgb(88, 88, 88), Rgb(212, 212, 212)};
    default:
        return {Rgb(42, 42, 42), Rgb(59, 59, 59), Rgb(204, 204, 204)};
    }
}

Estilo ColoresVSCode() { return {Rgb(52, 52, 52), Rgb(74, 74, 74), Rgb(255, 255, 255)}; }

int16_t NormalizeStyle(int n) { return (n >= 1 && n <= 5) ? int16_t(n) : int16_t(2); }

int16_t ClampColorChannel(int v)
{
    if (v < 0)
        return 0;
    if (v > 255)
        return 255;
    return int16_t(v);
}

Color ShiftColor(Color c, int delta)
{
    return Rgb(ClampColorChannel(Rojo(c) + delta), ClampColorChannel(Verde(c) + delta),
               ClampColorChannel(Azul(c) + delta));
}

bool IsLightColor(Color c)
{
    // Integer division drops the fraction: a grey of 204 gives 204 and is not light, one of 205
    // is.
    return (299 * Rojo(c) + 587 * Verde(c) + 114 * Azul(c)) / 1000 > 204;
}

int16_t StyleFromSkin(int n)
{
    // Skin 1 shares the default, style 2, with numbers outside 0 to 4.
    switch (n) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return 2;
    }
}

}  // namespace ColoresBarra
