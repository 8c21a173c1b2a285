#pragma once
// An item's sale-list rows given its new cost: the one rule that every
// program saving a cost follows (item window, card, quick creation, drafts,
// mass increase).  Every sale row of the item takes the item's cost (its
// net cost: a list whose prices include VAT carries the same cost), keeps
// its price, and its mark-up becomes the one its price gives over that
// cost, net of VAT where the list's prices include it, at the mark-up
// decimals the windows show.  A row with no price keeps its mark-up.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/currency.h"
#include "pricing/utilidad.h"

class DB_Dll;

namespace Precios {

// One sale list's row of an item, at the sale class.
struct FilaCosto {
    QString lista;          // IDLISTA as stored
    bool conIva = false;    // the list's prices include VAT
    Currency costo, precio, utilidad;
    bool operator==(const FilaCosto&) const = default;
};

// What the arithmetic reads besides the amounts.
struct ReglasCosto {
    DatosUtilidad datos;        // VAT and price decimals
    int decimalesUtilidad = 2;  // a mark-up is kept at these decimals
};

// The rules for an item with VAT rate `tasaIva` (0: the "piva" setting)
// and exemption `exento`, at the configured price decimals.
ReglasCosto ReglasDe(bool exento, const Currency& tasaIva);

// The mark-up of `precio` over `costo` as the windows show it (net of VAT
// when `conIva`), at its decimals; 0 where there is none to compute.
Currency UtilidadSobreCosto(const Currency& costo, const Currency& precio, bool conIva, const ReglasCosto& r);

// A stored row given the item's cost `costo`: the row itself when the cost
// is 0 or below.
FilaCosto ConCosto(const FilaCosto& guardada, const Currency& costo, const ReglasCosto& r);

// The sale class of the settings ("ClasePrecioVenta"), 1 to 8;
// nothing when it is not one.
std::optional<int> ClaseVenta();

// The item's sale-list rows as stored, at price class `clase`, in their
// order of creation.
std::vector<FilaCosto> FilasVenta(DB_Dll& db, const QString& codigo25, int clase);

// The statement that stores `fila`'s cost and mark-up in the item's row of
// its list.
QString SentenciaCosto(const QString& codigo25, const FilaCosto& fila);

// The item's sale rows that the new cost changes (lists in `salvo`, upper
// case and trimmed, left out), as they are to be stored.
std::vector<FilaCosto> FilasConCosto(DB_Dll& db, const QString& codigo25, const Currency& costo, int clase,
                                     const ReglasCosto& r, const QStringList& salvo = {});

}  // namespace Precios
