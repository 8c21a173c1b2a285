#pragma once
// Field entry rules of the item window, without widgets: what a typed
// character becomes in a bound box, when an advance key validates and
// moves on, what ticking a flag box does to the others, the title, the
// shelf-life box and the window-wide keys.  The window calls these from
// its handlers and applies the result to its controls.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "item/perfilarticulo.h"

namespace EntradaArticulo {

// ---- typing
// The price boxes PRECIO1..PRECIO7 (any case; not PRECIO8) take digits,
// "-", "%", backspace and one decimal separator ("." or "," typed become
// `separador`'s first character, dropped when the text already holds it).
bool EsPrecioConFiltro(const QString& dataField);
int TeclaPrecio(const QString& textoActual, int keyAscii, const QString& separador);
// The character a bound box receives: the price rule for PRECIO1..7, the
// box's general rule (`general`, usually Controles::FiltraTecla) for any
// other; Enter (13) is then always dropped, so no box gets a line break.
// The profile's notes boxes take every character as typed.
int TeclaCampo(const QString& dataField, const QString& textoActual, int keyAscii,
               const QString& separador, const std::function<int(int)>& general,
               const PerfilArticulo& perfil = PerfilArticulo::Ventana());

// ---- advance keys
// An advance key validates the box, except in the profile's notes boxes.
bool ValidaConTecla(const QString& dataField, bool esTeclaDeAvance,
                    const PerfilArticulo& perfil = PerfilArticulo::Ventana());
// After the validation the focus moves on when it accepted the value and
// the box is not the item code ("idarticulo"), which stays put.
bool AvanzaTrasValidar(const QString& dataField, bool error);
// "CONSULTAR" is enabled exactly while the focused box has a look-up.
bool ConsultaHabilitada(const QString& tag);
// Selection on focus: from 0, the length of the text without blanks around.
int LargoSeleccion(const QString& texto);

// ---- the cost box
bool EsCampoCosto(const QString& dataField);
inline const QString kAvisoCostoAutomatico = QStringLiteral("El Costo se Calcula Automáticamente segun insumos!!!");

// ---- title
// The code without blanks around, the profile's separator (" – ") and the
// description.
QString TituloArticulo(const QString& codigo, const QString& descripcion,
                       const PerfilArticulo& perfil = PerfilArticulo::Ventana());

// ---- flag check boxes
struct EfectoCheck {
    QStringList desmarcar;        // DataFields of boxes to untick
    bool tasaIvaCero = false;     // write "0" into the "TasaIVA" box
    bool habilitaUnidad = false;  // enable the "IdUnidad" box
    // Tab of the general data's small tab strip to show (profiles whose
    // flag boxes move it): 0 when a box is unticked, 1 "UsaTalle", 2
    // "PideMedidas".
    std::optional<int> pestana;
};
// Perecedero, UsaLote and UsaTalle exclude each other; in the item window
// Exento puts the VAT rate to 0 and Pesable enables the unit box ticked or
// not.
EfectoCheck AlCambiarCheck(const QString& dataField, bool marcado,
                           const PerfilArticulo& perfil = PerfilArticulo::Ventana());
// The size/colour/sex frame is shown exactly while "UsaTalle" is ticked.
inline const QString kCheckTalle = QStringLiteral("UsaTalle");

// ---- shelf-life box
inline const QString kTextoDiasCaducidad = QStringLiteral("Dias Vencim.");
inline const QString kAyudaDiasCaducidad = QStringLiteral("Cantidad de Dias para su vencimiento.");
inline constexpr long kGrisDiasCaducidad = 0x404040;
// A text whose numeric value is 0 (also one that does not begin with a
// number) is cleared on focus and on leaving.
bool DiasCaducidadVacio(const QString& texto);

// ---- window-wide keys (the window sees every key first)
struct TeclaVentana {
    bool cancelarProceso = false;   // Esc: set mCancelarProceso
    bool cicloPestanas = false;     // Shift+Enter: first main tab, next sub-tab
    bool copiaBusqueda = false;     // F5 with the search box open: copy its text first
    bool aBarra = false;            // pass the key to the toolbar's KeyAnalisis
};
TeclaVentana TeclaDeVentana(int keyCode, int shift, bool busquedaVisible);
// The next sub-tab, wrapping to 0 after the last.
int SiguientePestana(int actual, int cuenta);

}  // namespace EntradaArticulo
