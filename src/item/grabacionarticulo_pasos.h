#pragma once
// The steps of the item save, each adding its statements to the save's list.
//
// GrabacionArticulo::Construye runs them in this order: the item's key,
// the deletion (which ends the list), the item table and the stored cost,
// the class-1 price, the item row (the rules that change boxes, the bound
// boxes, the supplier code, the unbound controls, the custom fields, the
// row's statement), the categories, the units with the supplies and tasks,
// the list memberships, the price drafts, the sale-price grid rows, the
// supplier's own cost list and the closing marks.  Each step reads only
// the fields, the state and the save's options it is handed, runs its work
// under the save's error handling, and answers false when the save ends
// before the run (the operator left after an error, or a message ended
// it); another save over the same fields runs the steps it needs.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "item/grabacionarticulo.h"
#include "item/perfilarticulo.h"
#include "platform/currency.h"

class DB_Dll;

namespace TablaCampos {
struct Campo;
}

namespace GrabacionArticulo {

// Shared by the steps.
// The error of a value that does not fit its column.
constexpr long kErrorConversion = 3421;
bool Igual(const QString& a, const QString& b);
// Adds a statement (a blank one is left out).
void Agrega(Lista& l, const QString& texto, Replica r);
void Agrega(Lista& l, const QStringList& textos, Replica r);
// A typed date ("dd/mm/yyyy", "dd/mm/yy" or ISO) as a literal; Null when
// the text is blank; nullopt when it is not a date.
std::optional<QString> LiteralFecha(const QString& texto);
// The boxes of the item table in index order: the bound text boxes, then
// the unit and barcode coefficient boxes; the window's check boxes.
std::vector<TablaCampos::Campo> Cajas(const PerfilArticulo& perfil = PerfilArticulo::Ventana());
const std::vector<TablaCampos::Campo>& Checks(const PerfilArticulo& perfil);
// Unbound controls whose state the save compares with the display.
const QStringList& ControlesRecordados();

// Where the steps go: the database, the save's error handling, the bound
// column its error message names (the box being collected), the list.
struct Corrida {
    DB_Dll& db;
    PasosGrabacion& paso;
    QString& campoActual;
    Lista& lista;
};

// The item a save writes, as its first steps find it.
struct Destino {
    QString codigo;                 // the code in its stored form
    QString donde;                  // " WHERE IDARTICULO = " and the code
    QHash<QString, int> tipos;      // the item table's columns (upper case) and types
    Currency costoGuardado;         // the stored cost before this save
    // The values of the derived columns (upper case, null as 0) as the
    // window loaded them: what the display is compared with.
    QHash<QString, Currency> guardados;
    // The cost as the window loaded it (the stored one when it loaded none).
    Currency costoCargado;
    // The stored row as it stands now (upper-case columns), and its
    // columns another station changed since the window loaded it.
    QHash<QString, QVariant> actuales;
    QSet<QString> cambiadasFuera;
    // The clerk chose, in this save, to write over what another station
    // changed: the later rows of the save do not ask again.
    bool sobreOtraEstacion = false;
    // The item's categories as the window loaded them (4-character codes),
    // when it loaded the item: a save then writes only the ones it changed.
    std::optional<QStringList> categoriasCargadas;
    int decimales = 0;              // decimals of the window's amounts
    bool costoEscrito = false;      // the item row writes the cost
    const PerfilArticulo* perfil = &PerfilArticulo::Ventana();   // the window saved
    QString costo;                  // the cost box as the save reads it
    bool inserta = false;           // a new row
    bool actualiza = false;         // a change of the stored row
    bool sinFila = false;           // draft mode of an item not stored: no row is written
    // For a change of the item shown: what the display left in the fields.
    const MostradoArticulo* mostrado = nullptr;
    // The sale lists (code as stored) whose row the sale-price grid writes
    // with the new cost: the grid's own price and mark-up go with it.
    QSet<QString> listasConCosto;
};

// The columns of the item row and their literals, each column once; the
// code never (it is the row's key).
class ColumnasFila {
public:
    void agrega(const QString& columna, const QString& literal);
    bool tiene(const QString& columna) const { return vistos_.contains(columna.toUpper()); }
    // Columns left out of the row (upper case).
    void dejaFuera(const QStringList& columnas);
    QStringList nombres, valores;

private:
    QSet<QString> vistos_, fuera_;
};

// The window's snapshot of the stored row of `codigo` (upper-case columns)
// as it loaded the item; nullptr when the window holds none for that item.
const QHash<QString, QVariant>* Cargado(const EstadoArticulo& e, const QString& codigo);
// The code in its stored form; an empty code is asked for.
bool Clave(const CamposArticulo& c, EstadoArticulo& e, Corrida& r, Destino& d);
// A deletion: the item's rows, or its suspension when it has stock
// movements.
bool Baja(EstadoArticulo& e, const Destino& d, Corrida& r, const QStringList& conLaBaja = {},
          const QStringList& hijosConLaBaja = {});
// The item table's columns, whether the code is stored (a new item whose
// code is stored becomes a change of it) and the stored cost.  An item
// shown as stored whose row is gone (deleted at another station) ends the
// save: the clerk is told and may clear the window; nothing is written.
bool TablaYCosto(EstadoArticulo& e, Destino& d, Corrida& r);
// The columns the row statement writes, and the categories when this save
// changes them, that another station changed since the window loaded the
// item: the clerk says whether this station's values go over them.  False (nothing written) when the clerk keeps the others'.
bool SobreOtraEstacion(EstadoArticulo& e, Destino& d, const ColumnasFila& f);
// The class-1 price from the exact net price, when it applies.
bool PrecioDeClase1(CamposArticulo& c, EstadoArticulo& e, Corrida& r);

// The item row.
bool ReglasCajas(CamposArticulo& c, const EstadoArticulo& e, const Destino& d, Corrida& r);
bool CajasFila(const CamposArticulo& c, const EstadoArticulo& e, const Destino& d, Corrida& r, ColumnasFila& f);
bool CodigoProveedorCambiado(const CamposArticulo& c, const EstadoArticulo& e, const Destino& d, Corrida& r);
bool ControlesFila(const CamposArticulo& c, const Destino& d, Corrida& r, ColumnasFila& f);
bool PersonalizadosFila(CamposArticulo& c, EstadoArticulo& e, const Destino& d, Corrida& r, ColumnasFila& f);
bool SentenciaFila(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d,
                   Corrida& r, ColumnasFila& f);
// A computed sale price of 0 or below is never written: the item row's
// price in the sale class, when the row writes it and the operator did not
// type it, ends the save with a message naming the item.
bool VentaPositiva(const CamposArticulo& c, EstadoArticulo& e, const Destino& d, const ColumnasFila& f);
// The message of a sale price refused (the list's name, when a list's).
QString RechazoPrecioVenta(const QString& codigo, const Currency& valor, int decimales, const QString& lista = {},
                           bool grupo = false);
void AvisaRechazoPrecioVenta(const QString& mensaje);

// The item's categories; its unit equivalences with its supplies and tasks.
// The categories: for a stored item the window loaded, the ones this save
// added or removed against the loaded ones, each row on its own (another
// station's categories stay); otherwise all of them again.
bool Categorias(const EstadoArticulo& e, const Destino& d, Corrida& r);
bool UnidadesEInsumos(CamposArticulo& c, EstadoArticulo& e, const Destino& d, Corrida& r);

// Prices: the list memberships, the price drafts (with the conditions of
// the drafts shared with the other databases), the sale-price grid rows,
// the supplier's own cost list.
bool Membresias(const CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada, Destino& d, Corrida& r);
bool Borradores(CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d, Corrida& r,
                QStringList& compartidos);
bool FilasVenta(CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada, Destino& d, Corrida& r);
// A new cost reaches every sale row of the item that the grid did not
// write: each carries the cost with the mark-up its price gives over it
// (net of VAT in a list whose prices include it; in a window whose views
// hold the rows, the price the view writes), as the price state derives
// it; a row already so is not written.
bool CostoEnVentas(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d,
                   Corrida& r);
// The variants that take the parent's new cost (CopiaVariantes) bring it to
// their own sale rows too, by the same rule: each row carries the cost with
// the mark-up its price gives over it.
bool CostoEnVariantes(const CamposArticulo& c, const EstadoArticulo& e, const Destino& d, Corrida& r);
bool ListaProveedor(const CamposArticulo& c, const Destino& d, Corrida& r);

// The item's price data (the columns the price-change test compares,
// upper case): in draft mode they go to the base draft, not to the row.
const QStringList& ColumnasDeBorrador();
// What a draft-mode save keeps out of the stored item row: the price data
// and the other inputs of the window's cost chain (the insurance
// percentage and discounts 6 to 9), whose effect reaches the base draft
// through the cost and prices computed from them.
const QStringList& ColumnasFueraDeLaFilaEnBorrador();
// Draft mode: when the item's price data differ from its stored row (each
// column at the precision it is shown with), its base draft ("Lista Base",
// kind "B", no list code, the logged user as its author) takes the columns
// that differ and leaves the others null, one row per item, copied to the
// other databases after the commit (fields that started from the pending
// draft always go to it).  An item not stored yet has no draft (it is
// marked `sinFila`).
bool BorradorBase(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, Destino& d, Corrida& r,
                  QStringList& compartidos);
// A new item (profile, outside draft mode) joins every sale list when the
// operator says so: one row per sale header, unless the item has one.
// Without a price above 0 in the sale class no list is added and the
// operator is told which lists were left out.
bool NuevoEnListasVenta(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d,
                        Corrida& r);
// The closing steps (profile): the missing family, the related documents (not for an item that gets no
// row: nothing may hang from a code that is not stored).
bool Cierre(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d, Corrida& r);

// The stock movements recorded without cost, when the item gets its first
// cost (profile).
bool MovimientosSinCosto(const EstadoArticulo& e, const Destino& d, Corrida& r);

// The picture stored with the save, a late deletion's suspension, the
// automatic barcode (profile) and the picture's change mark.
void Marcas(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d, Lista& lista);

// The statements that keep the item script, the price script, the row
// changed after them (automatic barcode) and the shared drafts pending for
// each point of sale and the company group, run in the save's own
// transaction.
QStringList PiezasGrupo(const Resultado& r);
// After the commit: those pieces delivered to the points of sale and the
// company group (the rows and drafts as the office stores them then).
void RepiteEnGrupo(const Resultado& r, PasosGrabacion& paso);

}  // namespace GrabacionArticulo
