#pragma once
// The item save as one list of statements: the item row (or its deletion
// or suspension), its categories, unit equivalences, supplies and tasks,
// the list memberships and the class-1 price derived from the net price,
// built from the item's fields (CamposArticulo) and state
// (EstadoArticulo) without a widget.  The list runs as one transaction;
// each statement carries the script it is repeated with at the points of
// sale and the company group after the commit: the item script (table
// "V_TARMENO"), the price script ("V_MA_precios"), or none.
//
// An update of the item shown writes the fields whose content differs from
// what the display left in them (MostradoArticulo), and the values the
// price and cost recalculation derives (the cost, the class prices with the
// freight in class 2 and the insurance in class 3, the discounts the cost
// tab loads) where they differ from the stored row at the precision they
// are shown with: a value rounded or formatted for the screen is not
// written back, other display derivations never flow back, and an item
// whose stored row agrees with its chain keeps its row.  The date of the
// last cost is stamped exactly when the cost is written.  Every step runs under the save's error handling
// (PasosGrabacion): Retry runs the step again, Ignore goes on with the
// next one (the save then ends failed although the list ran), anything
// else leaves the save before anything is written.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "item/listasprecios.h"
#include "item/perfilarticulo.h"
#include "platform/currency.h"

class CamposArticulo;
class PasosGrabacion;
struct EstadoArticulo;

namespace GrabacionArticulo {

// The script a statement is repeated with after the commit; Fila: none,
// the item's row is copied as stored once the list committed.
enum class Replica { Articulo, Precios, Ninguna, Fila };

struct Sentencia {
    QString texto;
    Replica replica = Replica::Articulo;
    // The update of the stored item's row: it must change that one row.
    bool unaFila = false;
    // The same statement for the same script (the row mark follows from it).
    bool operator==(const Sentencia& o) const { return texto == o.texto && replica == o.replica; }
};
using Lista = std::vector<Sentencia>;

// What the display left in the fields of a stored item.
struct MostradoArticulo {
    bool hay = false;
    QHash<QString, QString> cajas;    // text boxes by upper-case column
    QHash<QString, int> checks;       // check boxes by upper-case column
    QStringList personalizados;       // column 1 of the custom-field grid
    // Unbound controls by name: the shelf-life box, the automatic-cost,
    // percentage-supplies and production check boxes ("1" ticked).
    QHash<QString, QString> controles;
    QString moneda;                   // the currency code shown
    // The sale-price grid's cells as the display left them (mark-ups
    // recomputed from the cost, sale prices rounded), by the ID of the
    // row's price row and the column title in upper case.
    QHash<QString, QHash<QString, QString>> ventas;
    // Those price rows as stored when the grid showed them (upper-case
    // columns), by the same ID: what a save compares the rows as stored
    // now with, to keep what another station changed since.
    QHash<QString, QHash<QString, QVariant>> filasVenta;
    // The supplies and the tasks as a save would write them: a grid the
    // operator left as shown is not written again (the task lines keep
    // their keys).
    QStringList insumos, tareas;
    // The category codes chosen (EstadoArticulo::mCategorias), when taken
    // by SinEditar.
    QStringList categorias;
};
// The category codes of a list as they are stored (4-character form),
// blank ones left out and each once, in their order.
QStringList CodigosCategorias(const QStringList& categorias);

// Reads the fields as they stand (the item just displayed), the controls
// of the window the profile names.
MostradoArticulo Recuerda(const CamposArticulo& c, const QString& moneda,
                          const PerfilArticulo& perfil = PerfilArticulo::Ventana());
// Whether the operator has edited the item since `antes` was taken (when
// its code was accepted): a box, a check box, a custom field, an unbound
// control, the currency, a sale-price cell, the supplies or the tasks
// differ.  A box or cell that reads as the same number both times (a
// refresh that wrote "256,5" where "256,50" stood) is no edit.
bool Editado(const MostradoArticulo& antes, const MostradoArticulo& ahora);
// Adds the sale-price grid's rows not yet remembered (a group's lists
// shown one by one after the item was displayed), with their price rows
// as stored now; the rows remembered keep what the display first showed.
void RecuerdaVentas(MostradoArticulo& m, const CamposArticulo& c);

// Typed work: what the clerk typed into the item shown since its code was
// accepted, the one test both item programs make before the item shown is
// replaced or the window cleared.  SinEditar takes the fields, the grids
// (custom fields, sale prices, supplies, tasks) and the chosen categories
// as they stand; HayEdicion tells whether any of them differ now from
// `sinEditar`, or a picture was given, for an item being edited (stored or
// new) only.
MostradoArticulo SinEditar(const CamposArticulo& c, const EstadoArticulo& e, const QString& moneda);
bool HayEdicion(const MostradoArticulo& sinEditar, const CamposArticulo& c, const EstadoArticulo& e,
                const QString& moneda);

// What the save reads beside the fields and the state.
struct Entrada {
    const MostradoArticulo* mostrado = nullptr;   // the item shown, when one is
    bool monedaVisible = false;
    QString moneda;                               // TA_MONEDAS code chosen; "" none
    // The list views of the tab "Listas" when they were loaded for the item
    // saved; nullptr otherwise.
    const ListasPrecios::Filas* compras = nullptr;
    const ListasPrecios::Filas* ventas = nullptr;
    // The sale view's rows as it was loaded (the card's views): a ticked
    // list holding the item is written only where the view changed it.
    const ListasPrecios::Filas* ventasMostradas = nullptr;
    // The item's sale rows as stored when the view was loaded: a list is
    // written against its row as stored now, what another station changed
    // since kept or asked about.
    const ListasPrecios::FilasGuardadas* ventasCargadas = nullptr;
    // The statements that rewrite the item's related documents (the
    // closing steps put them in the list); empty: the rows stay.
    QStringList documentos;
    QString usuario;                              // the logged user
    // The sale-price grid "MSFlexGrid6" is shown and enabled: its rows are
    // saved (in draft mode they are whatever the grid's state).
    bool grillaVentas = false;
    // The stored path of a picture already copied, under a temporary name,
    // for this save (the window renames it after the commit): the item row
    // points at it.  "" when the picture is not being stored.
    QString rutaImagenGuardada;
    // Statements the item's row depends on (a new price policy it names):
    // first in the list, in the item script.  Not with a deletion.
    QStringList previas;
    // With a new price policy among `previas`: true when that policy's code
    // or its values are stored now (another station stored them since the
    // save looked).  A duplicate key the save meets is then the policy's,
    // not the item's: nothing is told and Resultado::politicaTomada says
    // so, for the caller to look the policy up again.
    std::function<bool()> politicaOcupada;
    // Statements that go with a deletion of the item (not with its
    // suspension), in the same list and the item script.
    QStringList conLaBaja;
    // The variants those statements delete with their parent (stored
    // codes): no other child may stay behind a deleted parent.
    QStringList hijosConLaBaja;
    // Title of the question whether a shared supplier's draft goes to the
    // other databases.
    QString tituloCompartida = QStringLiteral("ATENCION");
};

// The outcome of one save.
struct Resultado {
    bool construida = false;   // the list was built (no message ended it first)
    bool ejecutada = false;    // the list ran and committed
    long nativo = 0;           // the database's error number of a failed run
    Lista sentencias;
    QString clave;             // the item's code literal
    // Conditions of the price drafts the operator chose to share with the
    // other databases of a shared supplier.
    QStringList borradoresCompartidos;
    // The save failed on a duplicate key of the new price policy it
    // carried (Entrada::politicaOcupada): nothing was told.
    bool politicaTomada = false;
    // The list deletes the item's row (a deletion that was not turned into
    // a suspension): once it ran, the item's pictures go too.
    bool borrado = false;
    // The item shown as stored was deleted at another station: nothing was
    // written, and the clerk was told.
    bool inexistente = false;
};

// Columns the price and cost recalculation derives: "COSTO", "PRECIO1" to
// "PRECIO8", "DTO1" to "DTO3" (any case).
bool ColumnaDerivada(const QString& columna);
// The decimals a derived column is shown with: the insurance in class 3
// three, the discounts four, the cost and the other prices those of the
// window's amounts (`decimales`; 0 the locale's).
int DecimalesMostrados(const QString& columna, int decimales);
// A box's value differs from the stored one: neither equal to it nor to it
// rounded to the decimals shown.  A blank box stands for 0, and so does a
// null stored value.
bool ValorCambiado(const QString& texto, const Currency& guardado, int decimalesMostrados);
// The exact amount an amount box of the item shown stands for, as text:
// the stored value while the box still shows it (the same at the
// precision shown: "12,34" over a stored 12.345 gives "12,345"), else the
// box's text, typed or derived.  A new item, or a column with no stored
// value, gives the box's text.  What a row copied from the item (a price
// list newly ticked) must take, never the rounded text on the screen.
QString ImporteExacto(const CamposArticulo& c, const EstadoArticulo& e, const QString& columna);
// The eight class prices so ("Precio1" to "Precio8").
std::array<QString, 8> PreciosExactos(const CamposArticulo& c, const EstadoArticulo& e);

// Class-1 price from the exact net price of the item shown: taxes off,
// surcharges Rec3..Rec1 undone, discounts Dto9..Dto7, Dto6..Dto4 (only
// while `fechadosVigentes`) and Dto3..Dto1, each step to four decimals.
// nullopt when a discount is 100 or more.
std::optional<Currency> PrecioClase1(const CamposArticulo& c, const Currency& neto, bool fechadosVigentes);

// Builds the list (nothing written), step by step (grabacionarticulo_pasos.h).
// False when the save ends before the run: an empty code (asked for), a
// look-up that failed, a value that does not fit its column, or the
// operator leaving after a step's error.
bool Construye(CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada, PasosGrabacion& paso,
               QString& campoActual, Lista& lista, QStringList* borradoresCompartidos = nullptr);

// The whole save: builds the list, runs it as one transaction, and after
// the commit repeats the item script and the price script on the other
// databases of the company.  mError ends true when anything failed (also
// when the operator let the list run past an error); a run refused for a
// duplicate key sets mCodigoDuplicado.  A deletion request (mBaja) is
// cleared whatever the outcome.
Resultado Graba(CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada);

// The save of the sale-price grid alone, through the same steps as the
// item save's: in draft mode the changed rows' drafts and the changed
// theoretical mark-ups, otherwise the changed cells of the grid's rows
// (only when `entrada.grillaVentas`), against the rows as the load left
// them (`entrada.mostrado`).  The list runs as one transaction and is
// repeated with the price script; the drafts the operator chose to share
// go to the other databases.  Errors name the bound column `campoError`.
Resultado GrabaVentas(CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada, const QString& campoError);

// The statements of the list as the runner takes them; the script of one
// kind ("BEGIN TRANSACTION" and each statement behind a carriage return).
QStringList Textos(const Lista& lista);
QString Script(const Lista& lista, Replica replica);

}  // namespace GrabacionArticulo
