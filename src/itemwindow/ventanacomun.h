#pragma once
// What every item window (the item window, the item card) does the same
// way with its controls: a control described to the field rules, the
// currency list, the days-to-expiry box, showing a stand-alone window and
// the end of a window.

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "item/validacionarticulo.h"

class BuscadorCodigoLibre;
class BusquedaCodigo;
class UtilVel;
class FlexGrid;
class QCheckBox;
class QAbstractButton;
class QComboBox;
class QLabel;
struct ConfigInicioArticulo;
class QPushButton;
class QRect;
class QLineEdit;
class QTabWidget;
class VlDbGrid;
class QWidget;
struct EstadoArticulo;
struct PerfilArticulo;

namespace VentanaComun {

// The control as the field rules see it: name, bound column, Tag, text.
ControlValidado DescribeControl(QWidget* campo);

// A field's rules run as the operator left it (`reglas`) and their answer
// given: `estado.mError` says whether the value was refused (with the
// profile's `errorAcumulado`, a failure the rules noted on the way stands
// too); `aceptado`, when given, runs before any message.  A message is
// shown; then a box that can take the focus (enabled, not hidden) is
// brought into sight on whatever tabs of `ventana` hold it and gets the
// focus.  With `alSalir` (the box is being left, maybe because its tab is
// being put away) that comes once the move has ended, so that the move
// neither undoes it nor leaves the box again.  True when the value stands.
bool CampoValida(QWidget& ventana, EstadoArticulo& estado, QWidget* campo,
                 const std::function<ResultadoValidacion(const ControlValidado&)>& reglas,
                 const std::function<void()>& aceptado = {}, bool alSalir = false);

// A key down in a bound box: the code search keeps the box's text; an
// advance key on a box the profile validates with keys runs `valida` and,
// the value accepted, moves on as that key does; the look-up command
// follows the box's Tag while the box keeps the focus (a key that moved it
// leaves the command to the box it went to).
void TeclaEnCaja(QLineEdit* caja, int& KeyCode, EstadoArticulo& estado, BusquedaCodigo* busqueda, UtilVel* barra,
                 const std::function<void()>& valida);

// The look-up of the focused control (F5 / "CONSULTAR"), by its Tag as
// Relaciones::ConsultaPara reads it under the state's profile.  A value
// chosen goes into the control, trimmed ("COMPROBANTES" writes nothing)
// and is confirmed: a bound box gets Enter through `enter`, the supplies
// and tasks editors through their own key handling.  The families write
// and confirm at once; the categories always confirm, chosen or not.  A
// cancelled look-up changes nothing.
struct CampoConsultado {
    QWidget* control = nullptr;            // the control whose look-up opens
    QLineEdit* enfocada = nullptr;         // the bound box that last had the focus
    QLineEdit* categorias = nullptr;       // the box bound to "idcategoria"
    std::vector<QWidget*> busquedas;       // the code search boxes, hidden first
    QString* fechaElegida = nullptr;       // the picker's last date, kept
    bool porCodigo = false;                // item look-ups search by code
    std::function<void(QWidget*)> enter;   // Enter in a bound box: its key handler
};
void ConsultaCampo(EstadoArticulo& estado, const CampoConsultado& c);

// Every bound box of an item shown reads from its start: a text longer
// than its box (a long code, a long description) shows its first
// characters.  Null boxes are skipped.
template <class Cajas>
void MuestraInicios(const Cajas& cajas)
{
    for (QLineEdit* t : cajas)
        if (t)
            t->setCursorPosition(0);
}

// The mark of a bound box that was entered and not yet validated (by an
// advance key or on leaving).
inline constexpr char kValidacionPendiente[] = "ValidacionPendiente";

// A bound box (`indice` in its window) gets (`entra`) or loses the focus.
// Entering: it is marked for validation, becomes the focused box and the
// look-up's control (`activo`), its text is selected for its trimmed
// length on the focus colour, "CONSULTAR" follows its Tag; the cost box is
// read-only by the profile (`costoBloqueadoSoloAutomatico`) with the
// notice of a cost computed from supplies (`costoAutomatico` ticked); the
// sale-class price box leaves its text in `mPrecioVentaAlEntrar`.
// Leaving: the focus colour goes.
void FocoEnCaja(EstadoArticulo& estado, QLineEdit* caja, int indice, bool entra, QPointer<QWidget>& activo,
                UtilVel* barra, const QCheckBox* costoAutomatico);

// A unit-coefficient box gets or loses the focus: selected for its trimmed
// length on the focus colour while it has it; a barcode coefficient's
// "CONSULTAR" follows its Tag.
void FocoCoeficiente(QLineEdit* caja, bool entra, UtilVel* barra);

// The controls an item window locks, releases and clears between two
// items; a window without one of them leaves it null.
struct ControlesDetalle {
    QLineEdit* const* cajas = nullptr;       // the bound boxes, 0 the item code
    int nCajas = 0;
    QCheckBox* const* checks = nullptr;      // the flag check boxes
    int nChecks = 0;
    QWidget* insumos = nullptr;              // the supplies grid
    QWidget* busqueda = nullptr;             // the code search box
    UtilVel* barra = nullptr;
    QComboBox* moneda = nullptr;
    QWidget* unidades = nullptr;             // "Unidades de Medida": a stored item only
    std::vector<QWidget*> botones;           // further buttons of the detail
    QTabWidget* pestanas = nullptr;          // its tabs 1 to 4 follow the detail
    QTabWidget* subPestanas = nullptr;       // its tabs 1 and 2 follow the detail
    std::vector<QWidget*> precios;           // locked by "NoModPreciosDesdeMaestro"
    const QCheckBox* produccion = nullptr;   // an item made in house
    std::function<QLineEdit*(const QString&)> caja;   // the box bound to a column
    std::function<void(int)> limpia;         // the bound controls emptied (mode 1: the code kept)
};

// The detail released (`on`: an item code settled) or locked: every bound
// box and flag, the supplies grid and the buttons follow `on`, the code
// box the other way (the search box laid over it goes once the code is
// settled); the origin of an item made in house stays locked; the
// commands "NUEVO" and "CERRAR" against "GRABAR", "CANCELAR" and "BORRAR"
// (this one only with the user's price right); the currency, the units
// button (a stored item only) and the tabs; "NoModPreciosDesdeMaestro"
// keeps the prices locked (in draft mode only by the profile's
// `preciosBloqueadosEnBorrador`); the computed boxes stay locked.  A step
// that fails leaves the next to run.
void DetalleOn(EstadoArticulo& estado, const ControlesDetalle& c, bool on);

// The detail cleared after a typed code of a new item: nothing while the
// code is a duplicate being corrected; with the values kept only the dates
// of the last cost and of creation; otherwise everything but the code,
// and with the profile's `unidadAlCodigoNuevo` the default unit.
void InicializaDetalle(EstadoArticulo& estado, const ControlesDetalle& c, bool mantener);

// The values a cleared item window starts from: with `mantener`
// ("Mantener valores") only the codes that name one item go (barcode,
// DUN-14, the supplier's item code); otherwise the flags are unticked,
// every bound control is emptied and a currency list shown goes back to
// its first entry.  The boxes are then prepared for the item table.
void VaciaParaNuevo(EstadoArticulo& estado, const ControlesDetalle& c, bool mantener);

// The window as the settings read at a reset shape it: the optional flags
// (serial number, lot, exempt), the code's name, the sale class, the
// class captions (the profile's `clasesNumeradas`) with the marks of class
// 2 with VAT, the captions of "Aumento Global" and of the rubro.
struct ControlesForma {
    std::function<QCheckBox*(const QString&)> check;   // the flag bound to a column
    QLabel* nombre = nullptr;                           // the code's name
    QLabel* const* clases = nullptr;                    // the eight class captions
    QAbstractButton* aumento = nullptr;                 // "Aumento Global"
    QLabel* rubro = nullptr;
};
void FormaSegunConfiguracion(EstadoArticulo& estado, const ConfigInicioArticulo& cfg, const ControlesForma& c);

// The cost and supplies panels of a cleared window: the class-1 price box
// marked (class 2 with VAT), the price history emptied, the cost caption,
// the automatic-cost and percentage boxes unticked, the unit coefficients
// "0"; without tasks (`usaTareas` off) their label and grid hidden and the
// supplies grid taking their room (the profile's `insumosAltoVentana`).
struct ControlesPaneles {
    std::function<QLineEdit*(const QString&)> caja;
    FlexGrid* historial = nullptr;
    QLabel* costo = nullptr;
    QCheckBox* costoAutomatico = nullptr;
    QCheckBox* porPorcentaje = nullptr;
    QLineEdit* const* coeficientes = nullptr;   // three
    QLabel* tareas = nullptr;
    QWidget* grillaTareas = nullptr;
    QWidget* grillaInsumos = nullptr;
};
void VaciaPaneles(QWidget& ventana, EstadoArticulo& estado, const ControlesPaneles& c, bool usaTareas);

// The controls above as an item window names them (both windows give
// them the same names); each window adds what only it has.
template <class V>
ControlesDetalle DetalleDe(V& v)
{
    ControlesDetalle c;
    c.cajas = v.txtFields;
    c.nCajas = int(std::size(v.txtFields));
    c.checks = v.ChkFields;
    c.nChecks = int(std::size(v.ChkFields));
    c.insumos = v.MSFlexGrid2;
    c.busqueda = v.BusquedaCodigo1;
    c.barra = v.UtilVel1;
    c.moneda = v.CmbMoneda;
    c.unidades = v.CmdUnidadesDeMedida;
    c.pestanas = v.SSTab1;
    c.subPestanas = v.SSTab2;
    c.precios = {v.FrmPrecios};
    c.produccion = v.ChkProduccion;
    c.caja = [&v](const QString& campo) { return v.Txt(campo); };
    return c;
}

template <class V>
ControlesForma FormaDe(V& v)
{
    ControlesForma c;
    c.check = [&v](const QString& campo) { return v.Chk(campo); };
    c.nombre = v.lblNombreArticulo;
    c.clases = v.lblClase;
    c.aumento = v.CmdAumentoGlobal;
    c.rubro = v.lbRubro;
    return c;
}

template <class V>
ControlesPaneles PanelesDe(V& v)
{
    ControlesPaneles c;
    c.caja = [&v](const QString& campo) { return v.Txt(campo); };
    c.historial = v.MSFlexGrid1;
    c.costo = v.lblCosto;
    c.costoAutomatico = v.chkCosto;
    c.porPorcentaje = v.ChkInsumosPorPorcentaje;
    c.coeficientes = v.TxtCoeficiente;
    c.tareas = v.lblTareas;
    c.grillaTareas = v.MSFlexGrid4;
    c.grillaInsumos = v.MSFlexGrid2;
    return c;
}

// Every tab of `ventana` that holds `control` shows it, the outer first.
void MuestraPestanas(QWidget& ventana, QWidget* control);

// Fills the currency list (no change handler runs): with `usa`, the
// TA_MONEDAS names and, in `codigos`, the code of each entry; empty
// otherwise.  A failing read leaves it empty, without a message.
void LlenaMonedas(QComboBox* combo, QStringList& codigos, bool usa);

// The currency list of an item window, filled and shown by the setting
// `usa`; the first time, its handlers: a typed character is dropped (the
// currency is chosen from the list only: a letter would pick an entry by
// its first letter), any change of the selection runs `cotizacion`, and
// the operator's choice (the mouse, or the arrow keys) runs `eleccion`.
// Other keys (Tab, Enter) choose nothing and show nothing again.
void CargaMoneda(QComboBox* combo, QStringList& codigos, bool usa, const std::function<void()>& cotizacion,
                 const std::function<void()>& eleccion);

// The selection's tooltip and, in `estado.mMonedaOriginal`, its code.
void CotizacionMoneda(QComboBox* combo, const QStringList& codigos, EstadoArticulo& estado);

// The operator chose a currency.  The prices are not converted: the choice
// only says in which currency they are expressed, and a stored item is
// shown again as stored by `muestra`, with `mCambiandoMoneda` set.  Nothing
// more while a display runs (`mostrando`) or for a new item (or none): the
// item recordset then holds some other row, whose values would replace
// what the operator is typing.
void EligeMoneda(EstadoArticulo& estado, bool mostrando, const std::function<void()>& muestra);

// The TA_MONEDAS code of the selected entry, trimmed; "" when none.
QString CodigoMoneda(const QComboBox* combo, const QStringList& codigos);

// The size, colour and sex lists (no change handler needs to run): the
// enabled sizes and colours of the settings (a list without its setting
// row is left as it is; `talles` and `colores` keep the lists with their
// closing empty element), the five sexes or, with `lados`, the three sides;
// the first entries selected.  A failing read shows no message.
void LlenaTallesColores(QComboBox* talle, QComboBox* color, QComboBox* sexo, QStringList& talles,
                        QStringList& colores, bool lados = false);

// A grid emptied to its headings and one empty row, each column as wide
// as a run of anchosX[c] letters "X" in the grid's font (in twips).
void PreparaGrilla(FlexGrid* grilla, const QStringList& encabezados, const int* anchosX, int columnas);

// The price history of the item `codigo` into `grilla`, as the profile of
// `estado` lists it, under the state's class names.  A failing read leaves
// the headings and one empty row (the data layer has reported it).
void CargaHistorialPrecios(FlexGrid* grilla, const EstadoArticulo& estado, const QString& codigo);

// A free code sought by `busqueda` under the busy notice "Buscando Numero
// disponible", which shows the codes walked and whose cancel ends the
// search (nullopt).
std::optional<QString> BuscaCodigoConCartel(
    BuscadorCodigoLibre& buscador, const std::function<std::optional<QString>(BuscadorCodigoLibre&)>& busqueda);

// A free code proposed for a new item, from "1 libre" or the gap search:
// `busca` finds it (nullopt: cancelled, the window stays as it was); the
// window is then cleared for a new item by `limpia` (its Inicializa), so
// that an item shown never lends its edits to a copy under the new code;
// the code goes into the code box, selected, with the focus.
void ProponeCodigoLibre(QLineEdit* codigo, const std::function<void()>& limpia,
                        const std::function<std::optional<QString>()>& busca);

// "DV": the barcode box gets the internal code with its check digit (with
// the profile's `dvSoloNumeros`, only a number does; other text stays as
// typed).
void DigitoVerificador(QLineEdit* barra, const PerfilArticulo& perfil);

// The days-to-expiry box: a count of 0 (or no number) is emptied, black
// while typing (`entra`), dark grey when left; a day count stays as typed.
void FocoDiasCaducidad(QLineEdit* caja, bool entra);

// A stand-alone window: deleted when closed, shown and activated.
void MuestraSola(QWidget* ventana);

// The window's end: in an internal call it only hides; otherwise the
// session ends, the item row goes and the program ends.
void Cierra(QWidget& ventana, EstadoArticulo& estado);

// The browse grid shown over the window's tabs at `lugar` (pixels).
void MuestraPlanilla(VlDbGrid* grilla, const QRect& lugar);

// The browse tab's grid of every item, loaded once (a grid holding more
// than two rows is kept): key "Articulo", 5000 rows a page, alternating
// colours and the column chooser; `nombre` keeps the column choice ("":
// the grid's default), `anchoColFijo` as the window has it.
void CargaPlanillaArticulos(VlDbGrid* grilla, const QString& nombre, const QString& sql, bool anchoColFijo);

// The browse grid's current row into the window: the first tab, the row's
// code (its key column, column 1 when the choice hid it) validated in the
// code box as typed (a failure there is passed over), the focus to the
// description.  Nothing but the tab for no row.
void EligeDePlanilla(VlDbGrid* grilla, QTabWidget* pestanas, QLineEdit* codigo, QLineEdit* descripcion,
                     const std::function<void()>& valida);

}  // namespace VentanaComun
