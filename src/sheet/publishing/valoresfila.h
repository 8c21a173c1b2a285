#pragma once
// The values that the prices, items and clients steps of the store upload
// send for one source row, worked out from the row as read.  Amounts go
// to the store as their exact decimal text with a point ("121",
// "120.9879"), never through a binary fraction; texts as they are; a
// database null as a null.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <utility>

#include "platform/currency.h"

class AdoRecordset;

namespace QOLMySQL {

struct Subida;

// A source row: the current row of a recordset, or columns given by name
// (a test's rows).  Column names are found without regard to case; a name
// the row does not have is an error (AdoException 3265), as on a
// recordset.
class FilaOrigen {
public:
    explicit FilaOrigen(AdoRecordset& rs) : rs_(&rs) {}
    FilaOrigen(std::initializer_list<std::pair<QString, QVariant>> columnas);

    QVariant valor(const QString& columna) const;
    // The column as an amount: numbers exactly (a money column as the
    // engine keeps it), a text in the regional form, 0 for a null or a
    // text that is no number.
    Currency monto(const QString& columna) const;
    // The column's text as the workstation writes it; "" for a null.
    QString texto(const QString& columna) const;

private:
    AdoRecordset* rs_ = nullptr;
    QHash<QString, QVariant> columnas_;   // by lower-case name
};

// An amount as the store receives it: plain decimal text with a point.
QVariant Monto(const Currency& monto);

// The VAT rate of a price row: the item's TasaIVA; 21 when it is missing,
// null, 0 or no number.
Currency TasaPrecio(const FilaOrigen& fila);
// A net price with its VAT: price + price x rate / 100, the product kept
// to four decimals and the division done in floating point, back to four
// decimals half to even.  Prices of 0 or less stay as they are.
Currency MasIva(const Currency& precio, const Currency& tasa);

// The thirteen values of the store's `precios` for a sale-list price row
// (V_MA_PRECIOS with the item's rate): list, name and item without leading
// blanks, prices 1 to 8 with VAT unless the row's ConIva says they have
// it, and the row's ninth and tenth values (the percentages of its
// quantity offers) as stored.
QVariantList ValoresPrecio(const FilaOrigen& fila);

// The twenty values of the store's `articulos` for an item row.
QVariantList ValoresArticulo(const FilaOrigen& fila);

// An item row's category (idRubro as read) added to the call's category
// filters: FiltroRubros1 for the suite's categories (the code in its
// 4-character form), FiltroRubros2 for the store's (trimmed); one term per
// item, " idrubro='...' " first and " or idrubro='...' " after.
void AgregaRubro(Subida& s, const QVariant& idRubro);

// The twenty-three values of the store's `clientes` for a row of the
// clients' source statement.
QVariantList ValoresCliente(const FilaOrigen& fila);

}  // namespace QOLMySQL
