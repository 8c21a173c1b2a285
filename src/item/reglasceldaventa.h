#pragma once
// The checks of a value typed into a cell of a sale-price grid, shared by
// the item window and the sale price editor: a price must be a number, and
// a price typed in the offer class while the item is in a running offer
// catalogue is worth a notice; the offer start may not follow the offer end
// and an offer end is due once there is a start; the theoretical mark-up
// lies between 0 and 100.  Dates are read as the operator types them (day
// first under es_AR) and compared by day.

#include <QDateTime>
#include <QString>
#include <functional>

namespace ReglasCeldaVenta {

struct Veredicto {
    bool rechazado = false;
    QString mensaje;           // why, when rejected
    bool vaciaHasta = false;   // the row's offer end is emptied
};

// "El valor del campo <columna> es Incorrecto".
QString Incorrecto(const QString& columna);
// Where a refused price would land, as a message names the grid's row:
// " en el grupo <nombre>" for a group of lists, " en la lista <nombre>"
// for one list; empty without a name.
QString EnFila(const QString& nombre, bool grupo);

// A price cell's text as it stands (empty is accepted).
Veredicto Precio(const QString& columna, const QString& valor);
// Whether `valor` empties the sale class's price (`columna` is
// `nombreClaseVenta`, any case): the row would sell at 0, which only a
// typed 0 stores, so the cell is refused as a sale price of 0 is.
bool PrecioVentaVaciado(const QString& columna, const QString& valor, const QString& nombreClaseVenta);
// Whether a price typed in column `columna` deserves the notice "Atencion,
// el articulo esta en un Insert": the column is the offer class's
// (`nombreOferta`, any case), the insert price shown (`precioInsert`, a
// regional text) is above 0 and the row's offer end (`hasta`) is a date
// later than `ahora`, which is asked for only then.
bool AvisoInsert(const QString& columna, const QString& nombreOferta, const QString& precioInsert,
                 const QString& hasta, const std::function<QDateTime()>& ahora);
inline const QString kAvisoInsert = QStringLiteral("Atencion, el articulo esta en un Insert");

// "Oferta_Desde" typed as `valor` on a row whose end cell holds `hasta`; an
// empty start empties the end.  An end that reads as no date is no limit.
Veredicto OfertaDesde(const QString& columna, const QString& valor, const QString& hasta);
// "Oferta_Hasta" typed as `valor` on a row whose start cell holds `desde`.
Veredicto OfertaHasta(const QString& columna, const QString& valor, const QString& desde);
// "MKTEORICO": a number from 0 to 100 (a text without a number counts 0);
// left empty it is refused as an emptied mark-up is.
Veredicto MkTeorico(const QString& valor);
// A mark-up left empty, in any grid: refused, the cell given back its
// stored value (a row's mark-up is always the one its price gives; none is
// no mark-up, and 0 is stored only when typed).  `columna` is the mark-up's
// title: "MK REAL" (the sale grids), "UTILIDAD" (the sheet's column of the
// same field, named as the sale grids name it) or "MKTEORICO".
Veredicto MarkupVacio(const QString& columna, const QString& valor);
QString MensajeMarkupVacio(const QString& columna);
Veredicto MkRealVacio(const QString& valor);
inline const QString kMkRealVacio = QStringLiteral("El MK REAL no puede quedar vacío; se conserva el valor anterior.");

}  // namespace ReglasCeldaVenta
