#pragma once
// The one builder of an item's sale-list rows (V_MA_PRECIOS), which every
// program that writes such a row goes through (item window and card, the
// sheet and its sale price editor, drafts, mass increase, quick creation,
// the cost-change window, variants).  A row stores its cost, the price of
// the sale class, the mark-up that price gives over the cost (net of VAT
// where the list's prices include it, worked out from the price as stored,
// never rounded first), the list's VAT kind and DESDETRIGGER 0, always
// together, so that the mark-up a row holds gives its price back.
//
// A new cost follows one rule: every sale row of the item takes it (its
// net cost: a list whose prices include VAT carries the same cost), keeps
// its price, and its mark-up becomes the one its price gives over that
// cost.  A row with no price keeps its mark-up.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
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

// A mark-up worked out by a run (not typed) at the mark-up decimals.
Currency RedondeaUtilidad(const Currency& utilidad, const ReglasCosto& r);

// A sale row as it is to be stored: `costo`, `precio` and the mark-up that
// price gives over that cost.  A `utilidad` that agrees with that price
// (Concuerdan: a mark-up typed, its price rounded to the step, or one
// stored a rounding away from its price) is kept as it is, never worked
// back from a rounded partner.  Without a price, or without a cost above
// 0, there is no mark-up to work out and the row keeps `utilidad`.
FilaCosto Fila(const QString& lista, bool conIva, const Currency& costo, const Currency& precio,
               const ReglasCosto& r, const Currency& utilidad = {});

// A stored row given the item's cost `costo`: the row itself when the cost
// is 0 or below.
FilaCosto ConCosto(const FilaCosto& guardada, const Currency& costo, const ReglasCosto& r);

// A row whose price comes from its mark-up (mark-ups kept): the price
// `utilidad` gives over `costo` (with VAT where `conIva`, a mark-up of 0
// included), unrounded, so that the mark-up, kept as it is, gives it back.
FilaCosto FilaDeUtilidad(const QString& lista, bool conIva, const Currency& costo, const Currency& utilidad,
                         const ReglasCosto& r);

// A price worked out from a mark-up, rounded as every such price is: up to
// the price step ("RedondeoDecimalesArticulos"), then to the price
// decimals; unchanged where the settings name no step.
Currency RedondeaAlPaso(const Currency& precio);

// A row whose mark-up the clerk typed: the mark-up as typed, its price the
// one that mark-up gives over `costo` (with VAT where `conIva`, a mark-up
// of 0 included), rounded to the price step.  The mark-up is never worked
// back from that rounded price.
FilaCosto FilaDeUtilidadTecleada(const QString& lista, bool conIva, const Currency& costo,
                                 const Currency& utilidad, const ReglasCosto& r);

// Whether a mark-up and a price over `costo` agree, whichever of the two
// was typed: the price is the one the mark-up gives rounded to the price
// step, or the mark-up is the one the price gives within half its last
// decimal (at least the mark-up decimals).  A pair that agrees is kept as
// it is: re-deriving either from the other changes it only by rounding.
// Without a cost above 0 or a price there is nothing to disagree with.
bool Concuerdan(const Currency& costo, const Currency& precio, const Currency& utilidad, bool conIva,
                const ReglasCosto& r);

// What stores a row, each value an SQL expression: one row's literals, or
// the columns of a work table that holds a whole run's rows.
struct ValoresFila {
    QString costo, precio, utilidad, conIva;
};

// The columns and values that store a row: COSTO, PRECIO<clase> (no price
// column for a class 0), UTILIDAD, CONIVA and DESDETRIGGER 0.
std::vector<std::pair<QString, QString>> Asignaciones(const ValoresFila& v, int clase);

// The same as the list of an UPDATE's SET ("COSTO = ..., ...").
QString ListaAsignaciones(const ValoresFila& v, int clase);

// The names of those columns (what a replicated row carries).
QStringList ColumnasFila(int clase);

// The columns and literals that store `fila`.
std::vector<std::pair<QString, QString>> Columnas(const FilaCosto& fila, int clase);

// The statement that stores `fila` (its price at class `clase`, 1 to 8; 0
// leaves the price as stored) in the item's row of its list.
QString SentenciaFila(const QString& codigo25, const FilaCosto& fila, int clase);

// Whether a sale list's prices include VAT: its header's CONIVA where it
// says, else the list's other rows'; no VAT for a list with neither.
bool ConIvaDeLista(DB_Dll& db, const QString& lista);

// The rules of a stored item (its exemption and VAT rate); an item not
// stored yet has the settings' rate.
ReglasCosto ReglasDeArticulo(DB_Dll& db, const QString& codigo25);

// The sale class of the settings ("ClasePrecioVenta"), 1 to 8;
// nothing when it is not one.
std::optional<int> ClaseVenta();

// The item's sale-list rows as stored, at price class `clase`, in their
// order of creation.
std::vector<FilaCosto> FilasVenta(DB_Dll& db, const QString& codigo25, int clase);

// The statement that stores `fila`'s cost, mark-up and VAT kind in the
// item's row of its list, its price left as stored.
QString SentenciaCosto(const QString& codigo25, const FilaCosto& fila);

// The item's sale rows that the new cost changes (lists in `salvo`, upper
// case and trimmed, left out), as they are to be stored.
std::vector<FilaCosto> FilasConCosto(DB_Dll& db, const QString& codigo25, const Currency& costo, int clase,
                                     const ReglasCosto& r, const QStringList& salvo = {});

// The item's cost chain from its supplier's list price: the net price is
// the list price less its discounts and plus its surcharges, step by step,
// then its internal taxes; freight and insurance come on top of it.
struct CadenaDescuentos {
    Currency impuestos;
    std::array<Currency, 3> recargos;     // Rec1..Rec3
    std::array<Currency, 9> descuentos;   // Dto1..Dto9
    bool fechadosVigentes = true;         // Dto4..Dto6 take part today
};

// The list price whose chain gives the net price `neto`: the taxes taken
// off, surcharges Rec3..Rec1 undone, discounts Dto9..Dto7, Dto6..Dto4
// (only while dated ones take part) and Dto3..Dto1, each step to four
// decimals.  None when a discount taking part is 100 or more.
std::optional<Currency> ListaDeNeto(const CadenaDescuentos& c, const Currency& neto);

// Whether the dated discounts (Dto4..Dto6) of a stored item take part on
// `hoy`: without dates they always do; with both, while `hoy` lies between
// them; with only one, never.
bool FechadosVigentes(const QDate& desde, const QDate& hasta, const QDate& hoy);

}  // namespace Precios
