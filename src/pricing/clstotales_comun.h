#pragma once
// What the document-total files share: a rate as text at the configured decimals, whether a statement found a row.

#include <QString>

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "platform/vbconv.h"

namespace TotalesComun {

// A rate (or any double) as text, rounded to the configured decimals.
inline QString textoTasa(double v) { return ModGlobal::FmtMoneda(Vb::CStr(v), ModGlobal::DecimalesConfigurados, 0); }

inline bool hayFila(AdoRecordset& rs) { return rs.isOpen() && !rs.EOF_(); }

}  // namespace TotalesComun
