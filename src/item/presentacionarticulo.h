#pragma once
// What the display of a stored item writes into each control of the item
// window, worked out without widgets: each function answers one step of the
// display (amounts, production mark, currency, size/colour/sex, flags,
// picture, coefficients, categories, tasks, supplies, depot levels, custom
// fields) and the window only applies the answer.  Also the small pieces of
// the window that are plain computation: the internal EAN-13 code and the
// fitting of a picture into its box.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "item/lectorarticulo.h"
#include "item/perfilarticulo.h"
#include "platform/currency.h"

class AdoRecordset;
class AdoField;
class GrillaTexto;
class DB_Dll;
class SchemaCatalog;

namespace PresentacionArticulo {

// ------------------------------------------------------------- amounts
// A box's text rewritten as an amount: read as regional text (0 when it is
// no number), rounded half to even to `decimales` (0: the locale's currency
// digits), decimal separator of the locale, no grouping.
QString Importe(const QString& texto, int decimales);
// The same for a column value (null shows as 0).
QString ImporteValor(const QVariant& valor, int decimales);
// A column value as the bound boxes show it (null "", numbers regional).
QString TextoValor(const QVariant& valor);
// A field of the item row as its bound box shows it: dates day first,
// amounts with the regional separator (currency with two decimals), other
// values trimmed; null "".
QString TextoDe(const AdoField& f);
// A stored date and time as the operator reads it ("02/01/2024 09:00:00",
// no time at midnight); a value that is no date as its text.
QString FechaHora(const QVariant& valor);
// Position of a column in the row (any case); -1 when the row lacks it.
int IndiceCampo(AdoRecordset& rs, const QString& nombre);

// ------------------------------------------------------------- production
struct Produccion {
    bool marcada = false;       // ChkProduccion ticked
    QString procedencia;        // text of the Procedencia box
    bool habilitada = true;     // the Procedencia box can be typed in
};
Produccion MarcaProduccion(const QVariant& procedencia);

// ------------------------------------------------------------- currency
// The currency combo's entries and the TA_MONEDAS code of each.
struct ListaMonedas {
    QStringList nombres;
    QStringList codigos;
};
// "SELECT * FROM TA_MONEDAS ORDER BY CODIGO": names trimmed in capitals.
ListaMonedas CargaMonedas(DB_Dll& db);
// Entry to select for the item's `Moneda`, matched by code; a null or
// blank `Moneda` is code 1.  -1: no entry (a code 0, a text that is no
// number, or a code that the list lacks), so the combo never shows another
// item's currency.
std::optional<int> IndiceMoneda(const QVariant& moneda, const QStringList& codigos);
// The code of the selected entry as the window keeps it: a blank for the
// sign and the number (" 2"); " 0" when nothing is selected.
QString MonedaOriginal(int indice, const QStringList& codigos);

// ------------------------------------------------------------- sizes, colours, sexes
// The five sex entries (with `lados` the three sides): text, 100 blanks,
// one-letter code.
QStringList EntradasSexo(bool lados = false);
// A list setting ("S,M,L") split as the window keeps it: elements untrimmed,
// in order, with one closing empty element that is not listed.
QStringList DivideLista(const QString& valor);
struct ListasTalles {
    std::optional<QStringList> talles;    // nullopt: no setting row (the list is left as it is)
    std::optional<QStringList> colores;
};
ListasTalles CargaTallesColores(DB_Dll& db);
struct TalleColorSexo {
    int talle = 0, color = 0, sexo = 0;   // combo positions
};
// nullopt when the item does not use sizes (frame hidden, combos untouched).
// Sexes H/D 0, M/I 1, U 2, J 3, O 4; the sides list (`lados`) has no J
// or O, which then leave position 0.
std::optional<TalleColorSexo> SeleccionTalleColorSexo(const QVariant& usaTalle, const QVariant& talle,
                                                      const QVariant& color, const QVariant& sexo,
                                                      const QStringList& talles, const QStringList& colores,
                                                      bool lados = false);

// ------------------------------------------------------------- flags
// Columns of the flag check boxes, by the box's index.
inline constexpr std::array<const char*, 12> kCasillas = {
    "Suspendido", "UsaSerie", "UsaLote", "Exento", "Perecedero", "Pesable",
    "SuspendidoV", "SuspendidoC", "UsaTalle", "EnComodato", "PideEquivalencia", "NO_CONTROLA_STOCK"};
struct Casillas {
    std::array<bool, 12> marcadas{};
    bool exentoRecienMarcado = false;   // the VAT rate box then shows "0"
};
// The boxes set in index order from the item's columns, each change running
// the boxes' own rule: lot, perishable and size exclude one another.
Casillas AplicaCasillas(const std::array<QVariant, 12>& valores, const std::array<bool, 12>& anteriores);
// A check box from a yes/no column: null clears it, false texts ("N", "0",
// "NO", "FALSE", "FALSO", "") clear it, anything else ticks it.
int CasillaDeTexto(const QVariant& valor);

// ------------------------------------------------------------- picture
struct EleccionImagen {
    QString archivo;            // picture to show; "" shows none
    bool ponerRuta = false;     // the RutaImagen box takes `archivo`
};
// `carpeta` is the resolved picture folder (ending in a separator); `existe`
// tells whether a file can be read (default: the file system).
EleccionImagen EligeImagen(const QVariant& rutaGuardada, const QVariant& idArticulo, const QString& carpeta,
                           const std::function<bool(const QString&)>& existe = {});

// ------------------------------------------------------------- units
struct UnidadesCoeficiente {
    QString articulo;                   // the item's unit
    std::array<QString, 3> unidades;    // purchase, stock, transport
    std::array<QString, 4> barras;      // units of the four extra barcodes
};
struct Coeficientes {
    std::array<QString, 3> unidades;    // TxtCoeficiente(0..2)
    std::array<QString, 4> barras;      // txtCoefEAN(0..3)
};
// Direct equivalence (the unit against the item's unit) as stored; for the
// three unit boxes, when there is none, 1 / the reverse coefficient to four
// decimals, or "1" when that is missing or not above 0.  Barcode units take
// only the direct one.  `sinSupuesto`: the reverse one only for the
// purchase unit, and no equivalence leaves the box empty.
Coeficientes CalculaCoeficientes(const std::vector<EquivalenciaFicha>& equivalencias, const UnidadesCoeficiente& u,
                                 bool sinSupuesto = false);

// ------------------------------------------------------------- categories
struct Categorias {
    QString texto;              // descriptions, each followed by ", "
    QStringList codigos;        // mCategorias: "" at 0, codes from 1, "" after them; or one ""
};
Categorias MuestraCategorias(const std::vector<CategoriaFicha>& categorias);

// ------------------------------------------------------------- grids
using FilaGrilla = std::array<QString, 5>;
// Cost of a task: cost of one hour x its hours (minutes plus seconds / 60,
// over 60, each step rounded to four decimals), as an amount with
// `decimales`.
QString CostoTarea(const Currency& valorHora, const QString& minutos, const QString& segundos, int decimales);
// Task rows: code, description, minutes, seconds (trimmed) and cost ("" for
// a task the catalogue lacks).
std::vector<FilaGrilla> FilasTareas(const std::vector<TareaFicha>& tareas, int decimales);
// The data rows of a supplies or tasks grid (row 0 holds the headings),
// their first five columns.
std::vector<FilaGrilla> FilasDe(const GrillaTexto& g);
// Supply rows: code, description, unit, quantity and cost (stored cost x
// quantity).
std::vector<FilaGrilla> FilasInsumos(const std::vector<InsumoFicha>& insumos, int decimales);
// The supplies' and tasks' total cost (column 4 of each; supplies left out
// when they go by percentage), and the percentages' sum text ("100 %").
Currency SumaCostos(const std::vector<FilaGrilla>& insumos, const std::vector<FilaGrilla>& tareas,
                    bool porPorcentaje);
QString SumaPorcentajes(const std::vector<FilaGrilla>& insumos);
// The supplies grid's columns (quantity mode: "Codigo", "Descripción",
// "UD", "Cant.", "Importe"; percentage mode: four, the last "Porc.") and
// the tasks grid's, with their widths in twips from the grid's width: the
// description W + 1500, the others W - 500, W the width over the column
// count (nearest twip, ties to even).  With the profile's price class the
// supplies have six columns ("Codigo", "Descripción", "UD", "Cant.",
// "Costo", "ClasePr"); by percentage the fourth is "Porc." and the last
// two keep no title and their width (-1).
struct ColumnaGrilla {
    QString titulo;
    int ancho = 0;   // -1: as it was
};
std::vector<ColumnaGrilla> ColumnasInsumos(int anchoTwips, bool porPorcentaje,
                                           const PerfilArticulo& perfil = PerfilArticulo::Ventana());
std::vector<ColumnaGrilla> ColumnasTareas(int anchoTwips, const PerfilArticulo& perfil = PerfilArticulo::Ventana());
// A stored supply line as the grid shows it: a line of free text (its code
// begins with "*") shows "*" and the rest of the trimmed code as its
// description; other lines their code and the supply's description.
FilaGrilla FilaInsumo(const QString& codigo, const QString& descripcion, const QString& unidad,
                      const QString& cantidad);
// Whether the bill's total differs from the cost box's text; a cost that
// is empty or no number counts as 0.
bool CostoDistintoDelTotal(const QString& costo, const Currency& total);

// ------------------------------------------------------------- depots
struct Niveles {
    QString puntoPedido, puntoMaximo;
};
// The sums over the depots; nullopt when the item has no depot row (the
// boxes keep the item's own levels).
std::optional<Niveles> NivelesDepositos(const FichaArticulo& ficha);

// ------------------------------------------------------------- custom fields
struct CampoPersonalizado {
    QString nombre;             // the column name without "P_", trimmed
    QString valor;
};
// Value text of a custom field: booleans 1 or 0, null "".
QString ValorPersonalizado(const QVariant& valor);
// The "P_" columns of the record in their order, named as `catalogo`
// declares them when given; values when `conValores` and the record is on
// a row.
std::vector<CampoPersonalizado> Personalizados(AdoRecordset& rs, bool conValores,
                                               const SchemaCatalog* catalogo = nullptr);

// A character typed in the custom-field editor: on a value cell (column
// above 0) "," and "." become the decimal separator, dropped when the text
// already holds one; Enter is dropped on every cell.  nullopt: dropped.
std::optional<QChar> CaracterPersonalizado(QChar c, int columna, const QString& texto, const QString& separador);

// ------------------------------------------------------------- codes
// The internal EAN-13 of the "DV" button: "7", the number padded to 11
// digits, cut to 12 characters, and its check digit.  Text that is no
// number is only cut and gets the check digit of its length ("" mostly).
QString CodigoInterno(const QString& barra);
// A proposed code zero-padded to `ancho` when it is a number (other text
// unchanged).
QString RellenaCodigo(const QString& codigo, int ancho);

// ------------------------------------------------------------- picture geometry
// Shrinks a by delta and b by the same percentage.
void ReduceDimension(float& a, float& b, float delta);
// Fits a width and height into a maximum box keeping the proportion (never
// enlarges).  A box without size gives 0 x 0.
void AjustaProporcion(float ancho, float alto, float maxAncho, float maxAlto, float& nuevoAncho, float& nuevoAlto);
struct Rectangulo {
    float x = 0, y = 0, ancho = 0, alto = 0;
};
// Where a picture goes in its box: fitted and centred.
Rectangulo EscalaImagen(float ancho, float alto, float anchoCaja, float altoCaja);

}  // namespace PresentacionArticulo
