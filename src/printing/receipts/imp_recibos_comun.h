#pragma once
// What the receipt builder's files share: text comparison, a type among several, an amount column read exactly.

#include <QString>
#include <initializer_list>

#include "data/ado.h"
#include "platform/currency.h"
#include "platform/utilidades.h"
#include "printing/vouchers/generaauxiliar.h"

namespace IMP_Recibos::Comun {

inline bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

inline bool esUnoDe(const QString& tc, std::initializer_list<const char*> tipos)
{
    for (const char* t : tipos)
        if (igual(tc, QLatin1String(t)))
            return true;
    return false;
}

// An amount column of the current row, exact; null and text that is no
// number read as 0.
inline Currency monto(AdoRecordset& rs, const QString& columna)
{
    return Utilidades::TextoACur(ModGlobal::TextoColumna(rs, columna).toString());
}

}  // namespace IMP_Recibos::Comun
