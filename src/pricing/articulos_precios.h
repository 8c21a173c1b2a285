#pragma once
// src/pricing: item prices, amounts, rounding and price policies, and the
// totals of a sales or purchase document.
//
// Item price rounding and price policies of the item master.

#include <QString>

#include "platform/currency.h"

namespace Articulos {

// Price rounding step ("RedondeoDecimalesArticulos") and decimals of item
// prices ("CantidadDecimalesArticulos"); read by the start-up, 0 until then.
// The step is an exact amount: a step such as 0,01 has no exact binary
// form, and rounding with an approximation of it moved prices already on
// the step by a cent on every pass.
extern Currency gRedondeo;
extern float gDecimales;

// The price rounded up to the step, then to the decimals; unchanged when
// the step is not above 0.
Currency RedondeaPrecio(const Currency& precio);
// RedondeaMultiplo, then rounded (half to even) to `decimales` when above 0.
Currency RedondeaPaso(const Currency& valor, int16_t decimales, const Currency& paso);
// Up to the next multiple of `paso` (> 0); a multiple stays.  A negative
// value moves toward zero.  A value whose distance to its whole number
// equals the step also stays, when the step has an exact single form
// (0.375: 2.375 stays); a step without one (0.3) takes 2.30 up to 2.40.
Currency RedondeaMultiplo(const Currency& valor, const Currency& paso);

// The code of the price policy whose eight class values are these; when
// there is none a new policy is created with the next free code and that
// code is returned.  Empty text (after a message) when no code is free or
// the policy cannot be written.
QString ObtienePoliticaPrecios(const Currency& c1, const Currency& c2, const Currency& c3, const Currency& c4,
                               const Currency& c5, const Currency& c6, const Currency& c7, const Currency& c8);

// The same policy with nothing written, for a save that writes it in its
// own transaction: the code of the stored policy, or the next free code
// with the statement that creates it.  An empty code when the look-up
// failed or (after a message) no code is free.
struct PoliticaPorcentajes {
    QString codigo;
    QString alta;   // "" for a stored policy
};
PoliticaPorcentajes PreparaPoliticaPrecios(const Currency (&v)[8]);
// A new policy prepared that way can no longer be created as prepared:
// its code or its values are stored now (another station created them
// since).  Prepared again, it names the stored policy or a free code.
bool PoliticaOcupada(const QString& codigo, const Currency (&v)[8]);

}  // namespace Articulos
