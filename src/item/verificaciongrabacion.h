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

// The first supply line (a code in the first column) whose quantity, the
// fourth column, is no amount above 0: the save stores no such line, so it
// is told before anything is written rather than lost.  nullopt when every
// line has one.
std::optional<Aviso> InsumoSinCantidad(const GrillaTexto& insumos);

// The conditional prices of the item card: the first quantity and its
// price class, the second quantity and its class (texts as typed; blank or
// no number is 0).  The second quantity must be above the first and have a
// class; a first quantity needs a class.  nullopt when they pass.
struct Condicionales {
    QString mayor, clase, mayor1, clase1;
};
std::optional<Aviso> CondicionesPrecio(const Condicionales& c);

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
    // The item card's conditional prices (its profile checks them).
    Condicionales condicionales;
};

// True when every check passed.  Clears mError, validates the boxes up to
// the first one rejected; when none was, validates the last one once more
// with mRevalidando set (the validation then recomputes the prices it
// leaves out while saving).  The mark-up check runs whatever the boxes
// gave, and a failure so far ends the check there; then the supply
// percentages and the supply quantities.  With the item card's profile the last box is not
// revalidated and the mark-ups not checked: the conditional prices are,
// also after a refused box, then the supply percentages and quantities.  Each message is
// shown through the operator; mError is set on any failure.
bool DatosValidos(VentanaVerificacion& v);

}  // namespace VerificacionGrabacion
