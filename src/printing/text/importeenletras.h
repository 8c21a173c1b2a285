#pragma once
// The amount line of printed vouchers, receipts and payment orders: the
// total in Spanish words, the currency word and the cents as a fraction of
// one hundred ("un mil quinientos Pesos con 50/100").  Lower-case words
// without accents; the currency word keeps the caller's case.

#include <QString>
#include <array>

#include "platform/currency.h"

namespace ModGlobal {

// The constant word tables; an index without a word holds "".
struct TablasPalabras {
    std::array<QString, 10> unidades;        // 1 "un" .. 9 "nueve"
    std::array<QString, 10> decenas;         // 1 "diez" .. 9 "noventa"
    std::array<QString, 11> centenas;        // 1 "ciento" .. 9 "novecientos", 10 "cien"
    std::array<QString, 10> decenasUnidad;   // before a unit: 1 "dieci", 2 "veinti", 3 "treinta y " ..
    std::array<QString, 16> onceAQuince;     // 11 "once" .. 15 "quince"
};
// Built once; every conversion reads the same tables.
const TablasPalabras& TablasNumeros();

// Words of the whole number written in `numero` (regional reading: an
// optional sign, digits, the regional thousands separator allowed).  Any
// value below one in absolute terms, and a text that is not a number, give
// "cero".  Negative values start with "menos ".  Every whole amount a
// Currency can hold gets its full words (thousands of millions, then
// "un billon" / "billones").
QString NumeroEnLetras(const QString& numero);

// The decimal separator the amount texts are written with: the regional
// one when formatting 25.5 gives a comma, else ".".
QChar SeparadorDecimalImporte();

// The amount text of a Currency that ImporteEnLetras reads: no grouping,
// SeparadorDecimalImporte() before the decimals, no trailing zeros
// ("1500,5" under es_AR, "1500.5" under a decimal-point locale).  Every
// caller that prints an amount in words hands over this text.
QString TextoImporte(const Currency& importe);

// The amount line of an amount text in the regional form.
//  - moneda: null for "not given" (a single blank stands for it); given,
//    it is written trimmed with one blank on each side.
//  - ancho > 0: the line left-justified in exactly that many characters
//    (padded or cut); without decimals " con 00/100" follows the field.
//  - Blanks in the text are ignored; the cents are the first two decimals
//    (never rounded); with a separator and cents below 1 there is no cents
//    clause.
//  - centavos is accepted and never printed.
QString ImporteEnLetras(const QString& importe, int ancho = 0, const QString& moneda = QString(),
                        const QString& centavos = QString());
// The same for a Currency, through TextoImporte.
QString ImporteEnLetras(const Currency& importe, int ancho = 0, const QString& moneda = QString(),
                        const QString& centavos = QString());

}  // namespace ModGlobal
