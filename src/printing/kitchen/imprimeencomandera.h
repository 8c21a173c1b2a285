#pragma once
// Order tickets on the station's kitchen or bar printer.

#include <QString>

namespace ModImprimeEnComandera {

// The statements of the voucher's header and of its item lines.
QString SentenciaCabecera(const QString& tc, const QString& idComprobante);
QString SentenciaRenglones(const QString& tc, const QString& idComprobante);

// Prints the ticket of voucher `tc` / `idComprobante` on the printer that
// `destino` ("Comandera :" and the printer's name) names in this station's
// Comanderas.cfg.  `cocina`: only what the kitchen still has to prepare;
// `barra`: only what the bar still has to serve; neither: the full ticket
// with prices.  Failures are told to the operator; the caller is not told.
void ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& destino, bool cocina,
                        bool barra);

}  // namespace ModImprimeEnComandera
