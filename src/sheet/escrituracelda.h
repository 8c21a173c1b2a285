#pragma once
// One edited cell written as one transaction on its item: the column
// write, the cost date and supplier-list price, the supplier's cost list,
// the retail re-costing with its sale lists, the margin or sale price, and
// the copy to the variants.  After the commit the item row and the changed
// sale-list rows are repeated on the points of sale and the company group.
// A failure (a refused statement, a computed sale price of 0 or below, a
// row another station deleted) rolls everything back and replicates
// nothing.

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "platform/currency.h"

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

// The margin of the sale price `final` over the item's stored cost (the
// VAT taken off when `conIva`); `codigo` comes back in its 25-character
// form.  None for a blank code or a stored cost of 0.  A missing item or a
// failing read goes to the error dialog: retry repeats, ignore and any
// other answer give what was reached (none).
std::optional<Currency> CalculaUtilidadGrid(QString& codigo, const Currency& final, bool conIva);

// Runs the direct route of `p` on `db`.
Escritura Escribe(DB_Dll& db, const Plan& p, const Ajustes& a, const AjustesEscritura& e);

}  // namespace CeldaPlanilla
