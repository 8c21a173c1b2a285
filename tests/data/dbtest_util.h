#pragma once
// Shared set-up of the data-access tests: the main object opened on a fresh
// copy of the program's own database (its schema and the small demo slice)
// of one engine.

#include <gtest/gtest.h>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "engine_util.h"
#include "plantilla.h"
#include "testsupport.h"

namespace dbtest {

// A fresh copy of the template database of the engine, opened on `db`.
// Skips the test when PostgreSQL is not there, as PG_SERVER_OR_SKIP does.
inline void abrirPlantilla(DB_Dll& db, Engine motor, const QString& nombre, BaseNueva* base = nullptr)
{
    if (motor == Engine::PostgreSQL) {
        PG_SERVER_OR_SKIP(pg);
    }
    QString error;
    const testsupport::BaseCopiada c = testsupport::basePlantilla(motor, nombre, &error);
    ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
    const BaseNueva b{motor, c.servidor, c.nombre};
    if (base)
        *base = b;
    abrir(db, b);
}

// A test on a fresh copy of the engine's template database through a
// connection of its own (not the session's): `cn` on `base`.
class PlantillaMotor : public ::testing::TestWithParam<Engine> {
protected:
    explicit PlantillaMotor(QString nombre) : nombre_(std::move(nombre)) {}
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        base = testsupport::basePlantilla(GetParam(), nombre_, &error);
        ASSERT_FALSE(base.nombre.isEmpty()) << error.toStdString();
        cn.Open(testsupport::cadenaConexion(base));
    }
    testsupport::BaseCopiada base;
    AdoConnection cn;

private:
    QString nombre_;
};

// The embedded engine's copy, in the station folder's NAME.db.
inline void abrirSqlite(DB_Dll& db, const QString& nombre) { abrirPlantilla(db, Engine::SQLite, nombre); }

// A scratch table of the tests of the data layer's generic behaviour (keyed
// look-ups, highest and lowest values, all-or-nothing batches): a text key,
// a text, a float and an int, on a table the program does not have.
inline void crearTablaPrueba(AdoConnection& cn)
{
    cn.Execute(QStringLiteral("CREATE TABLE TMP_PRUEBA (Codigo varchar(10) NOT NULL PRIMARY KEY, "
                              "Descripcion varchar(50) NULL, Precio float NULL, Activo int NULL)"));
}

// The rows `sql` reads on the session's database, each one's columns
// trimmed and joined by "|".
inline QStringList filas(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.fieldCount(); ++i)
            campos << rs.Fields(i).Value().toString().trimmed();
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

// The messages the scripted operator was shown, one a line.
inline std::string mensajes()
{
    QString r;
    for (const QString& m : testsupport::op().messages())
        r += m + QLatin1Char('\n');
    return r.toStdString();
}

}  // namespace dbtest
