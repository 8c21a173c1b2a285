#pragma once
// The item's supplier as the save uses it: a changed supplier code for
// the item is written into every row of the item in a supplier cost list,
// and a supplier marked as shared with the company group gets the item's
// pending prices replicated on request.

#include <QString>

namespace ProveedorArticulo {

// The supplier code typed (trimmed) differs from the one shown at load,
// without regard to case.
bool CambioCodigo(const QString& texto, const QString& original);

// The statement that sets `codProvArt` in every supplier cost-list row
// ('C') of item `codigo`, whichever supplier the list belongs to; both in
// their 25-character code form, the supplier code quoted as typed.
QString UpdatearListasP(const QString& codigo, const QString& codProvArt);

// The supplier account is marked shared in MA_CUENTASADIC; no row, a null
// or blank mark is not.  The account is looked up as typed (untrimmed).
bool EsProveedorCompartido(const QString& cuentaProveedor);

}  // namespace ProveedorArticulo
