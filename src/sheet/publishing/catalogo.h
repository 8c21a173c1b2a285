#pragma once
// The catalogue step's plain parts: the account's address and logo name,
// and a line's discount against the item's sale price.

#include <QDate>
#include <QString>

#include "platform/currency.h"

namespace QOLMySQL {

// CALLE + " " + NUMERO + ", " + LOCALIDAD, then " (" + CPOSTAL + ")" when
// the postal code is not blank.
QString DireccionCuenta(const QString& calle, const QString& numero, const QString& localidad,
                        const QString& codigoPostal);
// The account code, then day, month and four-digit year without leading
// zeros, and ".bmp" ("A12", 5 March 2026: "A12532026.bmp"); a name that
// stays inside its folder.
QString NombreLogo(const QString& cuenta, const QDate& fecha);
// The remote folder of the logo: DIR_WEB_IMG with one "/" and "logos";
// "" when DIR_WEB_IMG is empty.
QString CarpetaLogos(const QString& dirWebImg);

// The item's price in a sale list (class ClasePrecioVenta, "4" when blank);
// 0 without a price row or for the list "||||".
Currency ObtienePrecioVenta(const QString& idArticulo, const QString& idLista);
// 100 − price × 100 / sale price at four decimals; 0 when the sale price is
// not above 0.
Currency PorcentajeDescuento(const Currency& precio, const Currency& venta);

}  // namespace QOLMySQL
