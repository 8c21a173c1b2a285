#pragma once
// The cost and price of a quoted bag or film (v_mv_cotizar) from the
// current costs of its components, its dimensions and its percentages.

#include <QString>
#include <QVariant>
#include <array>
#include <functional>

#include "platform/currency.h"

namespace RT_ARTICULOS {

// The columns of a quotation row that the recomputation reads, as stored
// (Null as a null QVariant).
struct FilaCotizacion {
    // Material, printing, extrusion, others 1 to 7.
    std::array<QString, 10> componentes;
    QVariant ancho, largo, micrones, pesoesp, bolsas;
    QVariant lista;             // cot_lista
    QString fecha;              // Cot_fecha as text
    QVariant colorpor, colorValorKg, caras;
    QVariant cant5, cant6, cant7;
    QVariant porRecargo, porUtilidad;
};

// The results: the quoted item's cost and price, and the component costs
// the row keeps.
struct ResultadoCotizacion {
    Currency costo, precio;
    Currency costoExtrusion, costoOtros1, costoOtros2;   // unit costs
    Currency costoImp;                                  // printing per metre
    Currency costoImpresion;                            // printing and others 3, 4 by length, rounded
    Currency costoOtros5, costoOtros6, costoOtros7;     // unit costs
};

// The unit cost of a component item (code, list, date, currency).
using CostoComponente =
    std::function<Currency(const QString& codigo, const QString& lista, const QString& fecha, const QString& moneda)>;

// Recomputes one quotation.  `moneda` "" becomes "1" (also in the caller's
// variable).  `metrosImpresion` and `porcentajeImpresion` are the settings
// CotizarCostoImpresionMts (0 or missing: 1) and
// cotizarporcentajeimpresion.  A component without code counts 0 and is
// not looked up.  A Null width, length, thickness, specific weight or
// number of bags throws std::invalid_argument (the row cannot be priced).
ResultadoCotizacion Totaliza_Cotizar(const FilaCotizacion& fila, QString& moneda, const CostoComponente& costo,
                                     const QString& metrosImpresion, const QString& porcentajeImpresion);

}  // namespace RT_ARTICULOS
