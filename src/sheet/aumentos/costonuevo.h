#pragma once
// Sale prices from a new cost, for one item: the item window's
// recalculation on the stored row (perhaps with one cost component
// changed), each sale list's class-4 price from its margin and VAT flag,
// and the check that no sale price would come out at 0 or below.  Plain
// code: the rows come in, the prices and what to write go out.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "item/camposarticulo.h"
#include "item/configventanaarticulo.h"
#include "item/recosteoarticulo.h"
#include "platform/currency.h"
#include "pricing/costoventas.h"
#include "replication/borradorventa.h"

class AdoRecordset;

namespace modAplicarAumento {

// An item left out because a sale price would be 0 or below.
struct Rechazo {
    QString articulo;   // trimmed code
    QString lista;      // trimmed list id
    Currency valor;
};

// A sale-list row ('V') of an item; a Null amount reads as 0, a Null flag
// as false.
struct FilaVenta {
    QString idArticulo;
    QString idLista;    // as stored
    QVariant idMoneda;
    QVariant descripcion;
    QVariant ofertaDesde, ofertaHasta;
    Currency costo, utilidad, precio4, precio9, precio10;
    double cantidadOf2 = 0, cantidadOf3 = 0;
    bool conIva = false;

    static FilaVenta lee(AdoRecordset& rs);
};

// The settings the chain reads at every call.
struct AjustesCosto {
    bool respetarMkup = false;     // "RespetarMKUP" is "SI"
    int claseVenta = 0;            // "ClasePrecioVenta"
    ConfigCargaArticulo ventana;   // what the item window's load reads
    static AjustesCosto lee();
};

struct CostoNuevo {
    Recosteo::Recalculo recalculo;     // cost T, insurance, changed boxes
    std::vector<Currency> precios;     // per list row: its new class-4 price
    std::vector<Currency> utilidades;  // per list row: the mark-up its price gives over T
    // Per list row: the row as it is stored (cost T, its class-4 price, the
    // mark-up that price gives), by the pricing core.
    std::vector<Precios::FilaCosto> filas;
    std::optional<Rechazo> rechazo;
};

// Runs the chain on `articulo` (the stored row as boxes) and prices its
// sale-list rows from T.  An item is refused at its first list whose
// class-4 price (when markups are kept) or, with sale class 3, whose
// insurance would be 0 or below.
CostoNuevo CalculaCostoNuevo(CamposMapa& articulo, const std::vector<FilaVenta>& listas, const AjustesCosto& a);

// Puts `valor` into the box of `componente` ("Precio1" to "Precio3", any
// case); any other name changes nothing.
void CambiaComponente(CamposMapa& articulo, const QString& componente, const Currency& valor);

// What a cost run leaves in the draft of one sale list of the item: the
// item's columns whose value the run changes (the component, and the
// cost, supplier price, freight or insurance its chain gives) from
// `guardado` (the item as stored) to `calculado` (its boxes after the
// chain), and the list's new sale price `precio` where it differs from the
// row's.  No mark-up, other price, quantity or currency: what the run did
// not change stays as stored when the draft is applied.
RT_ARTICULOS::PrecioBorrador BorradorCosto(const CamposMapa& guardado, const CamposMapa& calculado,
                                           const CostoNuevo& c, const FilaVenta& fila, const Currency& precio);

// The direct writes of one item: the item row (cost, insurance, last cost
// date, user and any other box the chain changed), the cost and insurance
// of its sale lists, and each list's class-4 price when markups are kept,
// else each list's mark-up that its kept price gives over the new cost.
QStringList SentenciasCostoDirecto(const QString& codigo, const CostoNuevo& c, const std::vector<FilaVenta>& listas,
                                   bool respetarMkup, const QDateTime& fecha, const QString& usuario);

}  // namespace modAplicarAumento
