#pragma once
// One edited cell written as one transaction on its item: the column
// write, the cost date and supplier-list price, the supplier's cost list,
// the retail re-costing with its sale lists, the margin or sale price, and
// the copy to the variants.  After the commit the item row and the changed
// sale-list rows are repeated on the points of sale and the company group.
// A failure (a refused statement, a computed sale price of 0 or below, a
// row another station deleted) rolls everything back and replicates
// nothing.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "platform/currency.h"

#include "core/otraestacion.h"
#include "sheet/celdaplanilla.h"

class DB_Dll;

namespace CeldaPlanilla {

struct AjustesEscritura {
    bool conIva = false;        // sale prices include VAT
    int decimales = 2;          // decimals of prices and margins written
    QString codigo;             // the item's code as the sheet shows it (told when the row is gone)
};

struct Escritura {
    // Ausente: the row was deleted at another station; nothing written.
    enum class Estado { Grabado, Fallo, Rechazado, Ausente };
    Estado estado = Estado::Fallo;
    QString mensaje;            // the connection's error, or why a price refused the edit
    QString codigo;             // the item's stored code ("" when the key finds none)
    // The stored row after the edit (or as it was after a failure).
    bool hayFila = false;
    QVariant utilidad, costo;
    std::array<QVariant, 8> precios;
};

// The refusal of a computed sale price.
QString MensajePrecioNoPositivo(const QString& codigo, double valor);

// The row as the sheet loaded it (or last showed it after a write): the
// text of each cell it shows, by the item table's column that fills it
// ("COSTO", "UTILIDAD", "PRECIO4", the column edited...).  A column the
// sheet does not show is not there, and is not compared.
using Cargada = QHash<QString, QString>;

// What another station did since the sheet loaded the row, read before an
// edit is written: `pisa` when a column the edit writes (the column typed;
// with a typed mark-up, the sale price it gives; never a mark-up worked
// out from a price) was changed there; `costoMovido` when the edit prices
// the sale class (a price or a mark-up) over a cost changed there, with
// the cost stored now and the price and mark-up the row would take over
// it, formatted as the sheet shows amounts.  Nothing for a row that is
// gone (the write tells it).
struct Contraste {
    bool pisa = false;
    bool costoMovido = false;
    QString codigo;             // the item's code, trimmed
    QString lista;              // the sale class's name, for the message
    QString costo, precio, utilidad;
};
// With `encima`, the item's pending price draft (by upper-case column): a
// value it carries stands over the stored item's, as the draft will write
// it.
Contraste Contrasta(DB_Dll& db, const Plan& p, const Ajustes& a, const AjustesEscritura& e, const Cargada& cargada,
                    const OtraEstacion::Fila* encima = nullptr);

// The columns whose cells `Contrasta` compares for the edit `p` (the
// column typed, the cost, the mark-up, the sale class), by the item
// table's column: what the window reads from the row as it shows it.
QStringList ColumnasContrastadas(const Plan& p, const Ajustes& a);

// The item row as stored now (hayFila false when it is gone); estado and
// mensaje say nothing.
Escritura LeeGuardada(DB_Dll& db, qint64 id);

// The pending base price drafts (the item's own row of drafts) of the item
// `codigo` (any form), or of every item without one, by trimmed code.
QHash<QString, OtraEstacion::Fila> LeeBorradoresBase(DB_Dll& db, const QString& codigo = {});

// The margin of the sale price `final` over the item's stored cost (the
// VAT taken off when `conIva`); `codigo` comes back in its 25-character
// form.  None for a blank code or a stored cost of 0.  A missing item or a
// failing read goes to the error dialog: retry repeats, ignore and any
// other answer give what was reached (none).
std::optional<Currency> CalculaUtilidadGrid(QString& codigo, const Currency& final, bool conIva);

// Runs the direct route of `p` on `db`.
Escritura Escribe(DB_Dll& db, const Plan& p, const Ajustes& a, const AjustesEscritura& e);

}  // namespace CeldaPlanilla
