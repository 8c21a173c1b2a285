#pragma once
// What one edited cell of the sheet writes: the column's class, the value
// as an SQL literal, the route (refused, direct or through the item
// window's price draft) and the steps that follow the item write.  A plain
// rule without the database.

#include <QString>
#include <array>
#include <optional>

#include "platform/currency.h"

namespace CeldaPlanilla {

enum class Clase { Rechazada, Numerica, Texto, SiNo, Precio, SoloLectura };
enum class Ruta { Rechazo, Directa, Borrador };
// What the variants of the item get after the write.
enum class Variantes { Nada, Descripcion, Escritura };

struct Ajustes {
    std::array<QString, 8> nombresClase;   // display names of classes 1 to 8
    bool retail = false;                   // "Retail" is "SI"
    QString clasePrecioVenta;              // "ClasePrecioVenta" as read
    bool borradorPrecios = false;          // "PreciosArticulosPorBorrador" is "SI"
    QString usuario;                       // the logged user
};

struct Mensaje {
    QString texto;
    int icono = 0;          // Msg icon flags
    QString titulo;         // "" the application's
};

struct Plan {
    Clase clase = Clase::Rechazada;
    Ruta ruta = Ruta::Rechazo;
    QString columna;        // the column written (PRECIOn for a class)
    QString valor;          // the SQL literal ("NULL", "12.5", "'D''ANGELO'")
    QString texto;          // the trimmed text in its code form
    Mensaje mensaje;        // why it is refused
    qint64 id = 0;
    QString escritura;      // the item write
    bool costo = false;             // cost date (and the supplier-list price in retail)
    bool cuentaProveedor = false;   // the item enters its supplier's cost list
    bool recosteo = false;          // the retail cost chain
    bool margen = false;            // margin and sale-price steps (not retail, a sale class)
    Variantes variantes = Variantes::Escritura;
};

// Why a value typed into a numeric or price column is refused: not one
// number as the operator types amounts (Vb::typedAmount: "Debe ingresar un
// valor numérico."), beyond what the column holds, or outside the range of
// its kind: a price (`precio`: a class column) or the cost below 0, a
// discount (Dto7 to Dto9) outside 0 to 100, a surcharge (Rec1 to Rec3)
// outside 0 to 1000.  Empty when it is accepted (a blank value too).
QString RechazoNumero(const QString& columna, const QString& valor, bool precio = false);
// A value accepted by RechazoNumero as an amount (0 for a blank one).
Currency ImporteTecleado(const QString& valor);
// The characters a text column of the item table holds; 0 for no limit.
int AnchoTexto(const QString& columna);

// The sale class read as a number (0 for a blank or no number).
int ClaseVenta(const QString& clasePrecioVenta);

// The plan of writing `texto` into the column titled `titulo` of the row
// whose key is `id`.
Plan Planifica(const QString& titulo, const QString& texto, qint64 id, const Ajustes& a);

// The item window's field that takes a price or cost column on the draft
// route, and the text it takes ("" for a column it has no field for).
// Class 3 becomes the insurance percentage of the class-1 price `lista`
// (none when that price is 0).
struct CampoBorrador {
    QString campo;
    QString texto;
};
std::optional<CampoBorrador> CampoVentana(const Plan& p, const Ajustes& a, const QString& lista);

// The columns whose change re-costs a retail item (and take the draft route).
bool ColumnaDeCosto(const QString& columna, const Ajustes& a);

}  // namespace CeldaPlanilla
