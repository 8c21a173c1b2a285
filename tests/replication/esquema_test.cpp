// A database of an earlier schema version gets the pending-work table, its
// delivery names and set-aside marks, and the record of applied scripts
// from its upgrade steps.
#include "replica_util.h"

#include "data/esquema.h"

namespace {

TEST(EsquemaReplicacion, UpgradeAddsThePendingWorkTable)
{
    QString error;
    const auto b = testsupport::basePlantilla(Engine::SQLite, "REPL_V2", &error);
    ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
    {
        AdoConnection cn;
        cn.Open(testsupport::cadenaConexion(b));
        cn.Execute("DROP TABLE AUX_REPLICACION");
        cn.Execute("DROP TABLE AUX_REPLICACION_RECIBIDA");
        cn.Execute("DELETE FROM VL_VERSIONESQUEMA WHERE VERSION > 2");
        cn.Execute("INSERT INTO VL_VERSIONESQUEMA (VERSION, FECHA) VALUES (2, GETDATE())");
        ASSERT_EQ(Esquema::versionInstalada(cn), 2);
        ASSERT_TRUE(Esquema::instalar(cn, &error)) << error.toStdString();
        EXPECT_EQ(Esquema::versionInstalada(cn), Esquema::versionActual());
        cn.Execute("INSERT INTO AUX_REPLICACION (DESTINO, TIPO, SCRIPT, CLAVE_ENVIO, INTENTOS, APARTADO) VALUES "
                   "('0001', 'S', 'x', 'c1', 0, 0)");
        cn.Execute("INSERT INTO AUX_REPLICACION_RECIBIDA (CLAVE_ENVIO, TABLA, FECHA) VALUES ('c1', 'T', GETDATE())");
        // Run again on a database that has it: the guards hold.
        cn.Execute(Esquema::script("upgrades/003.sql"));
        cn.Execute(Esquema::script("upgrades/007.sql"));
        AdoRecordset rs;
        cn.Execute("SELECT COUNT(*) FROM AUX_REPLICACION", nullptr, &rs);
        EXPECT_EQ(rs.value(0).toInt(), 1);
    }
    QFile::remove(ConnString::sqliteFileFor(b.nombre));
}

}  // namespace
