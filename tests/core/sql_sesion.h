#pragma once
// SQL on the session's database (ModGlobal::gDB) for the tests of windows
// that work on it: a statement, a single value, and a setting stored with
// the settings cache emptied so that the next read sees it.

#include <QString>
#include <QVariant>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"

namespace sesiontest {

inline void ejecuta(const QString& sql)
{
    ModGlobal::gDB().gCnn().Execute(sql);
}

// The first column of the first row, or a null value.
inline QVariant valor(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    return rs.isOpen() && !rs.EOF_() ? rs.Fields(0).Value() : QVariant();
}

// A setting of the DATOS group, stored and the settings cache reloaded.
inline void cfg(const QString& clave, const QString& v)
{
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = " + DB_Dll::Comillas(clave));
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES (" + DB_Dll::Comillas(clave)
            + ", 'DATOS', " + DB_Dll::Comillas(v) + ", '')");
    ModGlobal::InicializaCacheCfg();
}

}  // namespace sesiontest
