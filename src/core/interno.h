#pragma once
// Small helpers shared by the routines of the common module (not for use
// outside src/core).

#include <QString>

#include "data/db_dll.h"
#include "platform/programa.h"
#include "platform/utilidades.h"

namespace ModGlobal::Interno {

// Blanks (spaces) removed at both ends, as the suite's Trim does.
inline QString recorta(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

// A column of the current row as text (a null as "").
inline QString texto(AdoRecordset& rs, const QString& campo)
{
    return Utilidades::ValorCampo(rs.value(campo)).toString();
}

inline bool esSi(const QString& v) { return v.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

// Runs one step whose failure is ignored; only the end of the program passes.
template <typename F>
void sinFallas(F&& f)
{
    try {
        f();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
}

// Closes a recordset, ignoring any failure.
inline void cierraSinFallas(DB_Dll& db, AdoRecordset& rs)
{
    try {
        db.CierraRecordset(rs);
    } catch (...) {
    }
}

}  // namespace ModGlobal::Interno
