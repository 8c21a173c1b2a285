/*
 * Checks the connections kept beside the main one: the statistics database with its configuration
 * table, and the remote databases of points of sale and of the company group. The fixture builds
 * three SQLite databases, points the station's INI at one of them and opens the main connection.
 * The tests then call VerificaConexionVL or ConexionBaseRemota and look at the rows left behind
 * through separate Qt connections. No operator prompt is expected, even when a database cannot be
 * reached.
 */
#include <gtest/gtest.h>

#include "imprime.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/connstring.h"
#include "platform/archivoini.h"
#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "session/basesauxiliares.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "plantilla.h"
#include "testsupport.h"

namespace {

// Main, statistics and remote databases of the suite on the embedded engine.
class BasesAuxiliares : public ::testing::Test {
protected:
    // The INI is deleted first because ajuste() writes into it afterwards, and the databases must
    // exist before the main connection opens. The operator's record is cleared last, so that only
    // prompts raised by the test itself are counted.
    void SetUp() override
    {
        QFile::remove(ArchivoIni::RutaArchivo("Kestrum.INI"));
        // One point-of-sale row with no connection mark, no detection time and nothing pending, so
        // that any change the calls make can be seen.
        crea("PRINCIPAL", {"DELETE FROM V_TA_TPV",
                           "INSERT INTO V_TA_TPV (CODIGO, CONECTADO, ULTIMA_DETECCION, PEND_ARTICULOS, PEND_PRECIOS, "
                           "PEND_TABLAS) VALUES ('0001', NULL, NULL, 0, 0, 0)"});
        crea("ESTAD_PRUEBA", {}, true);
        crea("REMOTA", {});
        ajuste("BaseDeDatos", "Estadisticas", "ESTAD_PRUEBA");
        DB_Dll& db = ModGlobal::gDB();
        db.gServidor = "sqlite";
        db.gDBName = db.gUsuario = db.gUserPassWord = "PRINCIPAL";
        db.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
        testsupport::op().clear();
    }
    void TearDown() override
    {
        // The program's connections are released before the Qt connections and the files go away.
        ModGlobal::liberarConexiones();
        QFile::remove(ArchivoIni::RutaArchivo("Kestrum.INI"));
        Ganchos::restablece();
        for (const QString& n : archivos) {
            QSqlDatabase::removeDatabase(n);
            QFile::remove(ConnString::sqliteFileFor(n));
        }
        testsupport::op().clear();
    }
    // A setting of the station's Kestrum.INI.
    static void ajuste(const QString& seccion, const QString& clave, const QString& valor)
    {
        ASSERT_TRUE(ArchivoIni().GrabaIni("Kestrum.INI", seccion, clave, valor));
    }
    // The station folder's NOMBRE.db, with `sql` run on it: a copy of the
    // suite's database, or a statistics database made from its own schema.
    void crea(const QString& nombre, const QStringList& sql, bool estadisticas = false)
    {
        // The name is noted before anything can fail, so TearDown also removes a database that was
        // only partly prepared.
        archivos << nombre;
        QString error;
        if (estadisticas) {
            QFile::remove(ConnString::sqliteFileFor(nombre));
            ASSERT_TRUE(Esquema::crearBaseSqlite(nombre, &error, "schema-estadisticas.sql")) << error.toStdString();
        } else {
            ASSERT_FALSE(testsupport::basePlantilla(Engine::SQLite, nombre, &error).nombre.isEmpty())
                << error.toStdString();
        }
        // The connection is registered under the database's own name. valor() and TearDown find it
        // again by that name.
        QSqlDatabase db = testsupport::conexionSqlite(nombre, nombre, &error);
        ASSERT_TRUE(db.isOpen()) << error.toStdString();
        for (const QString& s : sql) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString();
        }
    }
    // A failed query, like an empty result, gives an invalid QVariant, which reads as null, 0 or
    // an empty string.
    QVariant valor(const QString& base, const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(base));
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    QString cfg(const QString& clave)
    {
        // Value and group are joined so that one comparison covers both, as in "0|BaseDeDatos". A
        // missing key gives an empty string, and so does a NULL in either column, since joining
        // with NULL yields NULL.
        return valor("ESTAD_PRUEBA", "SELECT VALOR || '|' || GRUPO FROM TA_CONFIGURACION WHERE CLAVE = '" + clave + "'")
            .toString();
    }

    QStringList archivos;
};

TEST_F(BasesAuxiliares, TimeOutComesFromTheStatisticsConfiguration)
{
    // The new statistics database gets a TimeOut entry of 0 written into it, and that 0 leads to
    // 45 in gTimeOut rather than to no limit.
    ModGlobal::VerificaConexionVL();
    EXPECT_TRUE(ModGlobal::gDBVL().gOpenFlag);
    EXPECT_EQ(ModGlobal::gTimeOut, 45);
    EXPECT_EQ(cfg("TimeOut"), "0|BaseDeDatos");

    // The value is changed behind the program's back, through the test's own connection. The
    // second call must read it again instead of keeping 45.
    QSqlQuery(QSqlDatabase::database("ESTAD_PRUEBA")).exec("UPDATE TA_CONFIGURACION SET VALOR = '120'");
    ModGlobal::VerificaConexionVL();
    EXPECT_EQ(ModGlobal::gTimeOut, 120);

    // When the database cannot be opened, the 120 of the previous connection must not survive: the
    // time falls back to 45 and the connection is left closed.
    ajuste("BaseDeDatos", "Estadisticas", "NO_EXISTE");
    ModGlobal::VerificaConexionVL();
    EXPECT_FALSE(ModGlobal::gDBVL().gOpenFlag);
    EXPECT_EQ(ModGlobal::gTimeOut, 45);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(BasesAuxiliares, PointOfSaleRowRecordsWhetherItWasReached)
{
    // Reaching the remote database sets CONECTADO to 1 and leaves the pending flags at 0.
    EXPECT_TRUE(ModGlobal::ConexionBaseRemota("sqlite", "REMOTA", "u", "p", "0001", QVariant()));
    EXPECT_TRUE(ModGlobal::gDBRemota().gOpenFlag);
    EXPECT_EQ(valor("PRINCIPAL", "SELECT CONECTADO FROM V_TA_TPV").toInt(), 1);
    EXPECT_EQ(valor("PRINCIPAL", "SELECT PEND_ARTICULOS FROM V_TA_TPV").toInt(), 0);

    // The web store's row: nothing touched, the open connection stays open.
    EXPECT_FALSE(ModGlobal::ConexionBaseRemota("sqlite", "REMOTA", "u", "p", "0001", QVariant(" 3306 ")));
    // The call returned false without touching the remote connection opened by the first call, so
    // false does not mean that gDBRemota is closed.
    EXPECT_TRUE(ModGlobal::gDBRemota().gOpenFlag);

    EXPECT_FALSE(ModGlobal::ConexionBaseRemota("sqlite", "NO_EXISTE", "u", "p", "", QVariant()));
    EXPECT_EQ(valor("PRINCIPAL", "SELECT CONECTADO FROM V_TA_TPV").toInt(), 1);   // empty code: no mark

    // The same failure as before, now with a code, so the row is marked: CONECTADO goes from 1 to
    // 0, and articles and prices become pending, adding up to 2. PEND_TABLAS is left alone.
    EXPECT_FALSE(ModGlobal::ConexionBaseRemota("sqlite", "NO_EXISTE", "u", "p", "0001", QVariant()));
    EXPECT_EQ(valor("PRINCIPAL", "SELECT CONECTADO FROM V_TA_TPV").toInt(), 0);
    EXPECT_EQ(valor("PRINCIPAL", "SELECT PEND_ARTICULOS + PEND_PRECIOS FROM V_TA_TPV").toInt(), 2);
    EXPECT_EQ(valor("PRINCIPAL", "SELECT PEND_TABLAS FROM V_TA_TPV").toInt(), 0);
    // the server's time, in the embedded engine's stored form of a datetime
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")
                    .match(valor("PRINCIPAL", "SELECT ULTIMA_DETECCION FROM V_TA_TPV").toString())
                    .hasMatch());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(BasesAuxiliares, CompanyGroupDefaultsAreWrittenAndTriedInTurn)
{
    // The group's defaults are written to the statistics configuration, so that connection has to
    // be open first.
    ModGlobal::VerificaConexionVL();
    // An empty server argument selects the company group. Both servers lead to the embedded engine
    // and differ only in case, which lets the stored rows be told apart. The base does not exist,
    // so both attempts fail and the call returns false.
    ajuste("GrupoEmpresa", "Servidor", "sqlite");
    ajuste("GrupoEmpresa", "ServidorAlterno", "SQLITE");
    ajuste("GrupoEmpresa", "Base", "GRUPO_AUSENTE");
    EXPECT_FALSE(ModGlobal::ConexionBaseRemota("", "x", "x", "x", "0001", QVariant()));
    EXPECT_EQ(cfg("grServer"), "sqlite|DATOS");
    EXPECT_EQ(cfg("grServer1"), "SQLITE|DATOS");
    EXPECT_EQ(cfg("grdbname1"), "GRUPO_AUSENTE|DATOS");
    EXPECT_EQ(cfg("gruser"), "GRUPO_AUSENTE|DATOS");
    EXPECT_TRUE(cfg("grpass").isEmpty());   // the default password is not stored
    EXPECT_TRUE(valor("PRINCIPAL", "SELECT CONECTADO FROM V_TA_TPV").isNull());   // never marks

    // A retired host name is replaced by the primary address.
    ajuste("GrupoEmpresa", "Retirados", "otro.srv, viejo.srv");
    // Only two keys change, and ELSE keeps the rest. VIEJO.SRV matches the second name in the
    // Retirados list regardless of case and of the blank after the comma, so grServer is stored
    // again as "sqlite" and the connection to REMOTA succeeds.
    QSqlQuery(QSqlDatabase::database("ESTAD_PRUEBA"))
        .exec("UPDATE TA_CONFIGURACION SET VALOR = CASE CLAVE WHEN 'grServer' THEN 'VIEJO.SRV' "
              "WHEN 'grdbname' THEN 'REMOTA' ELSE VALOR END");
    EXPECT_TRUE(ModGlobal::ConexionBaseRemota("", "", "", "", "", QVariant()));
    EXPECT_EQ(ModGlobal::gDBRemota().gDBName, "REMOTA");
    EXPECT_EQ(cfg("grServer"), "sqlite|DATOS");
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

}  // namespace
