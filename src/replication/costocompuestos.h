#pragma once
// Composite items that follow the cost of their supplies: a changed cost
// carried two levels up into them, their sale lists re-priced (live or as
// price drafts), with the mark-up arithmetic and the task hours they use.
// Every cost written and every price row written reaches the points of sale
// and the company group as one batch per target for the whole walk (joined
// to the batch of the run that calls it, when one is open).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "replication/calculahoras.h"
#include "platform/currency.h"

class clsTotales;

namespace RT_ARTICULOS {

// ------------------------------------------------------------ arithmetic

// What the mark-up arithmetic needs of an item and the settings.
struct EntradaMargen {
    Currency costo;
    Currency utilidad;          // read when the price is wanted
    Currency final;             // read when the mark-up is wanted
    bool calculaUtilidad = false;
    bool conIVA = false;        // the final price includes the item's VAT
    bool exento = false;        // the item carries no VAT at all
    Currency tasa;              // the item's rate; 0: `piva`
    Currency piva;              // the default rate
};

// Mark-up from a final price (calculaUtilidad) or final price from a
// mark-up.  A cost of 0 or less gives a mark-up of 100 for a positive price,
// else 0; a mark-up of 0 gives the cost itself (no VAT).  The net price of
// a VAT-inclusive price is rounded to the configured decimals before the
// mark-up is taken.
Currency MargenArticulo(const EntradaMargen& e);

// An amount rounded to the configured decimals (FmtMoneda, mode -1).
Currency RedondeaImporte(const Currency& importe);

// How a supply's cost per its own unit becomes a cost per the line's unit.
struct Conversion {
    QString operador;           // "*" or "/"
    double coeficiente = 0;
};

// One supply line: the supply's cost (converted when `conversion` is given)
// times the quantity, rounded to the configured decimals.
Currency CostoLinea(const Currency& costoInsumo, double cantidad, const std::optional<Conversion>& conversion);

struct LineaTarea {
    Currency minutos;
    int16_t segundos = 0;
    Currency valorHora;         // V_TA_TAREAS.ValorCosto
};

// The labour of a composite: the value of one hour times the hours of each
// task line, kept at four decimals.
Currency CostoTareas(const std::vector<LineaTarea>& tareas);

// The same with the item's rate and exemption already in `e`: a rate of 0
// takes the setting "piva" where VAT applies.
Currency MargenConIva(EntradaMargen e);

// ------------------------------------------------------- database routines

// The mark-up or final price of the item `codigo` (written back in its
// 25-character form) with the item's VAT rate and exemption (no row: rate
// 0, not exempt; a rate of 0 or Null: the setting "piva").
Currency CalPorcUtilidad(QString& codigo, const Currency& costo, const Currency& utilidad, const Currency& final,
                         bool calculaUtilidad, bool conIVA);

// The progress bar the roll-up moves (the confirmation window's
// PBActualizando).
class ProgresoActualizacion {
public:
    virtual ~ProgresoActualizacion() = default;
    virtual void Min(int valor) = 0;
    virtual void Max(int valor) = 0;
    virtual void Value(int valor) = 0;
};

// Re-prices the sale lists ("V") of the composite `codigo` for its new
// cost: PRECIO4 from each row's mark-up and VAT flag.  Live, the rows are
// updated (COSTO, PRECIO4) and repeated on the targets; with `borrador`, one
// price draft per list is written (another user's draft of that list taken
// over) and repeated on the targets.
void ActualizaPreciosCompuesto(const QString& codigo, const Currency& costo, bool borrador);

// How a walk of the roll-up ended.
struct ResultadoCompuestos {
    // The office's session was lost: the walk stopped there.
    bool detenido = false;
    // Then, the composites it meant to reach that kept their old cost
    // ("COMBO-FAMILIAR (COMBO FAMILIAR)"), in the walk's order.
    QStringList sinCosto;
    // And the composite whose new cost was written and whose sale rows
    // were not all (empty: none).
    QString sinPrecios;
};

// Carries the cost of item `codigo` into the composites that use it and
// follow their supplies (ActualizaCosto = 1), in currency `moneda` (a
// currency code).  `primerNivel`: moves the progress bar and repeats the
// walk once for each composite written.  Failures go to the error dialog
// (retry, ignore, or end this call); refused statements are shown and the
// walk goes on.  A lost office session stops the whole walk: the first
// level's result says which composites were left, and the item's pass
// stays to be done (PaseCompuestosDetenido) until a walk of it ends.
ResultadoCompuestos ActualizaCostoCompuestos(ProgresoActualizacion& ventana, const QString& codigo,
                                             const QString& moneda, bool primerNivel);

// Whether the composites' pass of item `codigo` was stopped by a lost
// office session in this program and has not been run to its end since:
// a new save of the item offers it again, changed cost or not.
bool PaseCompuestosDetenido(const QString& codigo);

// The clerk's notice of a stopped pass of item `codigo`: that it stopped,
// the composites left at their old cost, and that saving the item again
// offers the pass again.
QString AvisoPaseDetenido(const QString& codigo, const ResultadoCompuestos& r);

// The price engine the roll-up asks for supply costs, created on first use.
clsTotales& TotalesCompuestos();

}  // namespace RT_ARTICULOS
