#pragma once
// src/ui: the common frame of every window, the number pad, wheel scrolling
// and the spreadsheet export.
//
// The suite's light colour theme and window font.  Every window calls
// AplicaEstiloFormulario once while it loads: the font and the style
// number come from Kestrum.INI (per Windows user and database), the
// colours from the style's palette, and every command bar on the window
// gets the matching bar style.

#include <QFont>
#include <QString>

class QWidget;

namespace ModGlobal {

// Style number last read or given (0 before the first window).
inline short gEstiloFormulario = 0;

struct PaletaEstilo {
    long ColorFondoVentana;
    long ColorFondoFijo;
    long ColorFondoEntrada;
    long ColorTexto;
    long ColorTextoMarco;
    long ColorFondoBoton;
    long ColorTextoBoton;
    long ColorLineaGrilla;
    long ColorLineaGrillaFija;
};

// The palette of a style number; style 1 is dark on the main window
// ("FRMMDI") and grey on every other.
PaletaEstilo PaletaDeEstilo(int estilo, bool ventanaPrincipal);

// Window style 0..4 to command-bar style 1..5; any other value gives 2.
short ConvierteEstiloBarra(short n);
// 1 accepting button, 2 cancelling button, 0 any other.
short ClasificaBoton(const QWidget* boton);
// True when a container of the control, up to 15 steps up, is a tab control.
bool EstaDentroDeSSTab(const QWidget* control);
// base + t * (destino - base) per channel, halves to the even neighbour.
long MezclaColor(long base, long destino, float t);
// Luminance below 140.
bool EsColorOscuro(long color);

// Accents mixed into the button colour of accepting and cancelling buttons.
inline constexpr long kAcentoAceptar = 46 | (160 << 8) | (67 << 16);
inline constexpr long kAcentoCancelar = 196 | (57 << 8) | (57 << 16);
inline constexpr float kMezclaAcento = 0.55f;

// What Kestrum.INI says for the current Windows user and database.
struct EstiloIni {
    QString fuente;       // trimmed; "" when it could not be read
    double puntos = 0;    // 0 when it could not be read
    bool hayEstilo = false;
    short estilo = 0;
};
// Sections: WINDOWSUSER_DATABASE + "Font" / "FontSize" / "Styles".
QString SeccionEstilo(const QString& sufijo);
EstiloIni LeeEstiloIni();

// The window font of the suite: the named family when it is installed;
// otherwise the system's family, which runs wider, one point smaller, so
// that captions measured for the suite's font still fit.
QFont FuenteSuite(const QString& nombre, double puntos);

// Themes the window: colours by control kind, the INI font on controls of
// 12 points or less (not the symbol font), flat buttons, text boxes and
// combo boxes when `plano`, and the bar style on every command bar.  A
// non-negative `estilo` replaces the INI style.  Never throws.
void AplicaEstiloFormulario(QWidget* ventana, bool plano = true, short estilo = -1);

}  // namespace ModGlobal
