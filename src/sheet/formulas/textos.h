#pragma once
// Small text helpers shared by the calculator's files.

#include <QString>

#include "platform/vbconv.h"

namespace formulas {

inline bool esCifra(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// A character that continues a name (Num1, Dec2Bin, precio_venta).
inline bool continuaNombre(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

inline bool contieneAlguno(const QString& texto, QStringView caracteres)
{
    for (QChar c : texto)
        if (caracteres.contains(c))
            return true;
    return false;
}

// A double's standard text: 15 significant digits, regional separator,
// exponent form for very large or small values; never "-0".
inline QString textoDoble(double valor) { return Vb::CStr(valor == 0 ? 0.0 : valor); }

// The built-in functions computed by FunctionVal, each name followed by "(".
inline QString familiaInt()
{
    return QStringLiteral("Int( Fix( Abs( Sgn( Sqr( Cos( Sin( Tan( Atn( Exp( Log( Ln( Log10( "
                          "Round( Hex( Dec2Hex( Oct( Dec2Oct( Bin2Dec( Hex2Dec( Oct2Dec( ");
}

// A plain number text: digits with at most one `decimal` (at least one
// digit).  False for any other text; a value beyond a double's range is
// read as an infinity.
bool numeroSimple(const QString& texto, QChar decimal, double* valor);

}  // namespace formulas
