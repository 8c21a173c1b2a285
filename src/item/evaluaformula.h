#pragma once
// The price-policy formula language: a start value from the first token
// ("<COSTO>", "<CLASE1>".."<CLASE8>", "<IVA>", "<KILOS>", "<M3>",
// "<IMPUESTOS>"), then "+", "-", "*", "/", "\", "%+" and "%-" with their
// operands applied from left to right, without precedence.  Blanks mean
// nothing; tokens may be written in any case.

#include <QString>
#include <stdexcept>

#include "item/camposarticulo.h"
#include "platform/currency.h"

// A formula that cannot be evaluated; `descripcion` says why, in Spanish.
// `campo` is the box whose text is no number, when that is the cause.
class ErrorFormula : public std::runtime_error {
public:
    explicit ErrorFormula(const QString& descripcion, const QString& campo = {})
        : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion), campo_(campo) {}
    const QString& descripcion() const { return descripcion_; }
    const QString& campo() const { return campo_; }

private:
    QString descripcion_;
    QString campo_;
};

// Evaluates `formula` on the item's boxes; `pIva` is the default VAT rate
// for "<IVA>".  Throws ErrorFormula: a token box that holds no number, a
// division by zero, an overflow, a formula ending in an operator or with a
// last operand that is no number, a ">" before the first "<".
Currency EvaluaFormula(const QString& formula, const CamposArticulo& campos, float pIva);
