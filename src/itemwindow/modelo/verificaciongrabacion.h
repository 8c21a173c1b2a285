#pragma once
// The item window's last check before a save: every bound box validated
// again, the real mark-up of each sale list against the base mark-up of the
// item's family, and the supply percentages of a composite item that must
// add up to exactly 100.  The grid checks read the grids as texts; the
// whole check runs against VentanaVerificacion, which the window fills
// from its controls, so that it is tested without a window.

#include <QString>
#include <functional>
#include <optional>

#include "platform/currency.h"

class GrillaTexto;
struct EstadoArticulo;

namespace VerificacionGrabacion {

// A message of the check: text and title of an information box.
struct Aviso {
    QString texto;
    QString titulo;
};

// The column of `grilla` whose title in row 0, trimmed, equals the trimmed
// `titulo` without regard to case; -1 when there is none.
int ColGrid(const GrillaTexto& grilla, const QString& titulo);

// The first sale row (rows 1 on) whose real mark-up, the cell under
// "MK REAL", is strictly below `base`; rows whose third column is blank
// are skipped.  nullopt when every row passes or the grid has no such
// column.
std::optional<Aviso> MarkUpBajoBase(const GrillaTexto& ventas, const Currency& base);

// The supply quantities (fourth column of rows 1 on) as percentages of the
// item: nullopt when they add up to exactly 100, or when they are not
// percentages or there is no supply row; else the message for a sum above
// or below 100.
std::optional<Aviso> SumaInsumos(const GrillaTexto& insumos, bool porPorcentaje);

// What the check needs of the item window.
struct VentanaVerificacion {
    EstadoArticulo& estado;
    // The bound text boxes, lowest index first; the validation of box i
    // clears mError and sets it when it rejects the box (after its own
    // message).
    int campos = 0;
    std::function<void(int)> validaCampo;
    bool markUpBase = false;   // "MarkUpBase" is on
    const GrillaTexto* ventas = nullptr;
    const GrillaTexto* insumos = nullptr;
    bool insumosPorPorcentaje = false;
};

// True when every check passed.  Clears mError, validates the boxes up to
// the first one rejected; when none was, validates the last one once more
// with mRevalidando set (the validation then recomputes the prices it
// leaves out while saving).  The mark-up check runs whatever the boxes
// gave, and a failure so far ends the check there; then the supply
// percentages.  Each message is shown through the operator; mError is set
// on any failure.
bool DatosValidos(VentanaVerificacion& v);

}  // namespace VerificacionGrabacion
