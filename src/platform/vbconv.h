#pragma once
// Number conversions with the semantics of the suite's language, in one
// place.  "Regional" means the default QLocale (the workstation's settings;
// es_AR in the program and the tests: decimal comma, thousands point).
//
// Regional reading (IsNumeric, regionalToDouble, regionalToCurrency, CDbl,
// CCur) follows the suite's runtime, which accepts the regional thousands
// separator anywhere after a digit of the integer part and simply drops it.
// Hence, under es_AR:
//     "1.234,50" -> 1234.5
//     "1.5"      -> 15     (the point is a thousands separator there, so the
//                           text is numeric and reads as fifteen; it is NOT
//                           one and a half)
//     "1,5"      -> 1.5
// Val() is the opposite: it always reads "." as the decimal point, whatever
// the locale, and stops at the first character that cannot continue the
// number.

#include <QString>
#include <cstdint>

#include "platform/currency.h"

namespace Vb {

// True when the text reads as a number in the regional form: blanks around,
// an optional leading sign (blanks may follow it), an optional currency
// symbol of the locale, digits with thousands separators after a digit, at
// most one decimal separator, an optional exponent (E or D, optional sign,
// digits); or "&H" hex / "&O" octal digits.  The empty or blank text is
// not numeric.
bool IsNumeric(const QString& text);

// Reads the leading number of the text: blanks, tabs and line breaks are
// ignored everywhere, "." is the decimal point, E/D starts an exponent,
// "&H"/"&O" hex/octal (up to 4 digits a 16-bit value, up to 8 a 32-bit
// value, two's complement as the suite's runtime).  Reading stops at the
// first character that cannot continue the number; no number gives 0.
double Val(const QString& text);

// Regional text to number.  ok=false (and 0) when the text is not numeric.
double regionalToDouble(const QString& text, bool* ok = nullptr);
// Exact: no double in between; rounded half to even at four decimals.
// ok=false (and 0) when the text is not numeric; a numeric text out of
// Currency's range throws std::overflow_error.
Currency regionalToCurrency(const QString& text, bool* ok = nullptr);

// A typed amount whose regional reading is what it looks like: true unless
// the text uses the regional thousands separator other than in groups of
// three digits of the integer part ("12.50" under es_AR, which the regional
// reading takes for 1250).  Texts that are no number answer true: they are
// refused as such elsewhere.
bool regionalGroupingClear(const QString& text);

// One reading of an amount the operator types, for every box and cell that
// takes one.  Blanks around, an optional sign ("+" or "-", from the main
// keyboard or the keypad), an optional currency sign "$", then digits and
// separators only (no exponent, no "nan" or "inf", no letters):
//   - with the regional decimal separator (at most one): the other one
//     only as the regional grouping of the integer part, in groups of three
//     ("1.234,50" is 1234,50 under es_AR);
//   - without it: one other separator is the decimal point, as the keypad's
//     point types it ("12.5" is 12,5), except where it could as well be the
//     grouping ("1.234": 1234 or 1,234, a thousand apart), which is no
//     number; several are the grouping, in groups of three ("1.234.567").
// Anything else is no number ("1,2,3", "1.2.3", "1,5.5", "1E5", "1-2").
// Returns the number in the regional form without grouping ("-1234,5"),
// every typed decimal kept; empty when the text is not one number.
QString typedNumberText(const QString& text);
// Whether the text is no number only because its one point could be the
// decimal point or the grouping ("1.234" under es_AR).
bool typedAmountAmbiguous(const QString& text);
// The same as an amount, rounded half to even at four decimals.  ok=false
// (and 0) when the text is not one number; beyond Currency's range throws
// std::overflow_error.
Currency typedAmount(const QString& text, bool* ok = nullptr);

// A number kept as settings text ("0.01", "21", "10.5" in the configuration
// table or a file of settings): "." is the decimal point whatever the
// locale, and a lone "," (a setting written by hand in the regional form)
// is read as one too; blanks around, an optional sign, no thousands
// separators.  ok=false (and 0) for anything else.
double settingToDouble(const QString& text, bool* ok = nullptr);
Currency settingToCurrency(const QString& text, bool* ok = nullptr);

// Strict conversions: not numeric throws std::invalid_argument ("No
// coinciden los tipos"); out of range std::overflow_error.
double CDbl(const QString& text);
Currency CCur(const QString& text);

// Round(value, decimals): halves to the even digit, computed on the scaled
// double as the suite's runtime does (so 2.5 -> 2, 3.5 -> 4, 0.125 -> 0.12).
double BankersRound(double value, int decimals = 0);

// CInt / CLng: halves to the even digit; out of range std::overflow_error.
int16_t CInt(double value);
int32_t CLng(double value);
int32_t CLng(const Currency& value);

// Regional text of a number, as CStr writes it: no grouping, regional
// decimal separator, up to 15 significant digits ("1234,5" under es_AR).
QString CStr(double value);
QString CStr(const Currency& value);

// Regional fixed-decimals text: the amount rounded half to even to
// `decimals`, regional decimal separator, thousands grouping on request
// ("1.234,50" under es_AR with 2 decimals and grouping).
QString formatNumber(const Currency& value, int decimals, bool grouping);

// Text with every blank-like character at both ends removed (space, tab,
// no-break space), as the regional readers trim.
QString trimBlanks(const QString& text);

}  // namespace Vb
