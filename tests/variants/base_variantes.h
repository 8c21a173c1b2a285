#pragma once
// A copy of the test template (db/schema.sql with the demo data: the size
// and colour catalogues, REMERA-LISA and its children) opened as the
// session's database, on the test's engine.

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"
#include "pgserver.h"
#include "plantilla.h"
#include "testsupport.h"

namespace variantestest {

inline void ejecuta(const QString& sql)
{
    ModGlobal::gDB().gCnn().Execute(sql);
}

inline QVariant valor(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    return rs.isOpen() && !rs.EOF_() ? rs.Fields(0).Value() : QVariant();
}

// A setting of the DATOS group stored and the settings cache emptied.
inline void cfg(const QString& clave, const QString& v)
{
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = " + DB_Dll::Comillas(clave));
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES (" + DB_Dll::Comillas(clave)
            + ", 'DATOS', " + DB_Dll::Comillas(v) + ", '')");
    ModGlobal::InicializaCacheCfg();
}

// An item with only the columns these tests look at.
inline void articulo(const QString& id, const QString& descripcion, const QString& procedencia = QString(),
                     const QString& url1 = QString(), int suspendido = 0)
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, URL1, SUSPENDIDO) VALUES ("
            + DB_Dll::Comillas(id) + ", " + DB_Dll::Comillas(descripcion) + ", "
            + (procedencia.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(procedencia)) + ", "
            + (url1.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(url1)) + ", " + QString::number(suspendido)
            + ")");
}

class BaseVariantes : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { abre(GetParam()); }
    void TearDown() override
    {
        ModGlobal::liberarConexiones();
        ModGlobal::InicializaCacheCfg();
        testsupport::op().clear();
    }

    void abre(Engine motor)
    {
        ModGlobal::liberarConexiones();
        testsupport::op().clear();
        DB_Dll& db = ModGlobal::gDB();
        db.SinMensajes = true;
        if (motor == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        const testsupport::BaseCopiada b = testsupport::basePlantilla(motor, "variantes", &error);
        ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
        db.gServidor = b.servidor;
        db.gDBName = b.nombre;
        db.gUsuario = db.gDBName;
        db.gUserPassWord = db.gDBName;
        db.gConnString.clear();
        db.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
        ModGlobal::InicializaCacheCfg();
    }
};

inline std::string nombreMotor(const ::testing::TestParamInfo<Engine>& i)
{
    return i.param == Engine::PostgreSQL ? "PostgreSQL" : "SQLite";
}

}  // namespace variantestest
