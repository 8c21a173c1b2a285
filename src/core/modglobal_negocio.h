#pragma once
// Business-unit identity, exchange rates, VAT rates, tax-agent flags and the
// price-class names.

#include <QString>

#include "platform/currency.h"

namespace ModGlobal {

// Fiscal identity of a business unit, falling back to the company's data.
// Outputs that are not set keep what the caller passed in.  Sets
// gCondIvaTexto, and gCondIvaEmpresa when the condition is a whole number.
void DatosUnidadNegocio(const QString& unidad, QString& nombre, QString& cuit,
                        QString& inicioActividades, QString& ingresosBrutos,
                        QString& condicionIva, QString& puntoVenta, QString& domicilio);

// Rate of a currency (codes 1 to 5) at a date and time.  The code comes
// back trimmed; a blank date-time receives today's date.  Codes outside
// 1-5 give 1.
Currency ObtieneCotizacion(QString& moneda, QString& fechaHora);

bool EsAlicuotaIVA(float alicuota);
bool EsAgenteRetPerc();
bool EsAgenteRetGan();
// Checks the eight price-class names; shows the message and answers false
// on a repeated name or a forbidden character.
bool ValidaNombresClasesPrecio();

}  // namespace ModGlobal
