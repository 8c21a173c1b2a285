#pragma once
// The one reading of a bit column (CONIVA, EXENTO, SUSPENDIDO, ...) for the
// whole program, whatever form the value arrives in: the data layer hands a
// bit back as a bool, SQL Server's and the suite's own texts write it as 1,
// -1, "True" or "Verdadero", and a grid cell holds any of these as text.

#include <QVariant>

namespace Vb {

// True for a bool true, any number other than 0, and the texts "true" and
// "verdadero" in any case or a text whose leading number is not 0 ("1",
// "-1"); false for Null, empty, "false", "falso", "0" and any other text.
bool ValorBit(const QVariant& valor);

}  // namespace Vb
