#pragma once
// The price recalculation of the item window: the supplier discount chain,
// the insurance, the net price and the cost, then the eight class prices
// from the item's price policy (percentages or formulas), all on the
// window's boxes.  Nothing reaches the database.

#include <QDate>
#include <QString>
#include <functional>

#include "itemwindow/modelo/camposarticulo.h"
#include "platform/currency.h"

// The part of the window's state the recalculation reads and keeps.
struct EstadoPrecios {
    bool mGrabando = false;
    bool mRevalidando = false;
    QString mClaseListaProv;   // class of the supplier's list price ("" none)
    float mDecimales = 0;      // decimals of the prices written
    float mPIVA = 0;           // default VAT rate
    // The net price as computed (not rounded) and whether it belongs to the
    // item shown; the display and the reset for a new item clear the flag.
    Currency precioNetoExacto;
    bool precioNetoCalculado = false;
    void olvidaPrecioNeto()
    {
        precioNetoExacto = {};
        precioNetoCalculado = false;
    }
};

class RecalculoPrecios {
public:
    RecalculoPrecios(CamposArticulo& campos, EstadoPrecios& estado);

    // Today for the dated discounts (default: the workstation's date).
    std::function<QDate()> hoy;
    // The sale-price grid's recomputation, the common end of every run that
    // passes the guard.  Default: nothing (no grid).
    std::function<void()> calculaUtilidadGrid;

    // Throws ErrorFormula when a formula cannot be evaluated: the boxes
    // written before keep their texts and the grid is not recomputed.
    void RecalculaPrecios();

    // Whether Dto4-Dto6 take part today.
    bool descuentosFechadosVigentes() const;
    // The working formula of the discount chain (without evaluating it).
    QString formulaDescuentos() const;

private:
    Currency lee(const QString& campo) const;
    void escribe(const QString& campo, const Currency& valor, int decimales);
    int decimales() const;
    void politica(const QString& codigo, const Currency& descuento);

    CamposArticulo& c_;
    EstadoPrecios& e_;
};
