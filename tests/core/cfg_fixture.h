#pragma once
// A database for the configuration routines: the main connection
// (ModGlobal::gDB) opened on a fresh SQLite file or PostgreSQL database.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"
#include "pgserver.h"
#include "plantilla.h"
#include "platform/vbconv.h"
#include "testsupport.h"

namespace cfgtest {

// Opens the main connection on `engine`, on a copy of the test template
// (the program's schema and a small demo slice); the tables the routines
// under test read start empty.
inline void abreBase(Engine engine, const QString& nombre)
{
    ModGlobal::liberarConexiones();
    ModGlobal::LiberaCacheCfg();
    ModGlobal::gTablaCfg.clear();
    ModGlobal::setNombreEjecutable(QString());
    DB_Dll& db = ModGlobal::gDB();
    db.SinMensajes = true;
    if (engine == Engine::PostgreSQL) {
        PG_SERVER_OR_SKIP(pg);
    }
    QString error;
    const testsupport::BaseCopiada b = testsupport::basePlantilla(engine, nombre, &error);
    ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
    db.gServidor = b.servidor;
    db.gDBName = b.nombre;
    db.gUsuario = db.gDBName;
    db.gUserPassWord = db.gDBName;
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    for (const char* t : {"TA_CONFIGURACION", "TA_USUARIOS", "V_TA_UNIDADNEGOCIO", "ta_Cotizacion", "AUX_ERR",
                          "V_MV_CPTEACCIONES"})
        db.gCnn().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

inline void cierraBase()
{
    ModGlobal::liberarConexiones();
    ModGlobal::LiberaCacheCfg();
    ModGlobal::setNombreEjecutable(QString());
}

// One row straight into the table (the routine under test is not used).
inline void fila(const QString& clave, const QVariant& valor, const QString& grupo = QStringLiteral("DATOS"),
                 const QVariant& aux = QVariant())
{
    const auto lit = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("NULL") : DB_Dll::SQLValue(v.toString());
    };
    ModGlobal::gDB().gCnn().Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) "
                                                   "VALUES (%1, %2, %3, %4)")
                                        .arg(lit(clave), lit(grupo), lit(valor), lit(aux)));
}

// Rows of a query, each row its columns joined by "|" (NULL as "<null>").
inline QStringList filas(const QString& sql)
{
    AdoRecordset rs;
    rs.Open(sql, &ModGlobal::gDB().gCnn());
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            cols << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cols.join(u'|');
    }
    return out;
}

inline std::string nombreMotor(const ::testing::TestParamInfo<Engine>& i)
{
    return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace cfgtest

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("] [")).toStdString() << ']'; }
QT_END_NAMESPACE
