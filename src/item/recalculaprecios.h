#pragma once
// The price recalculation of the item window: the supplier discount chain,
// the insurance, the net price and the cost, then the eight class prices
// from the item's price policy (percentages or formulas), all on the
// window's boxes.  Nothing is written to the database.  The policy comes
// from the row the window keeps for the code in the policy box (the row
// that locked the price boxes); only a code without a kept row is read.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/fletepolitica.h"
#include "platform/currency.h"

// The row of "v_ta_politicaprecios" whose trimmed code is the trimmed
// code given; none for a blank code or a code that no policy has.
std::optional<CostoTab::FilaPolitica> LeePolitica(const QString& codigo);

// The insurance amount as its box shows it: the text with three decimals
// without the zeros beyond the window's `decimales` ("1,000" gives "1,00",
// "1,234" stays).
QString ImporteSeguro(const QString& conTres, int decimales);

class RecalculoPrecios {
public:
    RecalculoPrecios(CamposArticulo& campos, EstadoArticulo& estado);

    // Today for the dated discounts (default: the workstation's date).
    std::function<QDate()> hoy;
    // The sale-price grid's recomputation, the common end of every run that
    // passes the guard.  Default: nothing (no grid).
    std::function<void()> calculaUtilidadGrid;

    // Throws ErrorFormula when a formula cannot be evaluated: the boxes
    // written before keep their texts and the grid is not recomputed.
    void RecalculaPrecios();
    // The default rate of "<IVA>".
    float ivaDefecto() const;

    // Whether Dto4-Dto6 take part today.
    bool descuentosFechadosVigentes() const;
    // The working formula of the discount chain (without evaluating it).
    QString formulaDescuentos() const;

private:
    Currency lee(const QString& campo) const;
    QString texto(const QString& campo) const;
    void escribe(const QString& campo, const Currency& valor, int decimales);
    int decimales() const;
    std::optional<Currency> costoGuardadoVigente() const;
    void politica(const QString& codigo, const Currency& descuento);
    // The eight class percentages of a policy row into p[1..8]; their sum.
    static Currency porcentajes(const CostoTab::FilaPolitica& fila, Currency (&p)[9]);
    CamposArticulo& c_;
    EstadoArticulo& e_;
};
