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
#include "platform/vbconv.h"
#include "testsupport.h"

namespace cfgtest {

// The engine's dialect turns T-SQL (TOP, with(nolock), ...) into its own.
inline bool reescritorListo(Engine e)
{
    return !makeDialect(e)->rewrite(QStringLiteral("SELECT TOP 1 1"))[0].text.contains(QLatin1String("TOP"));
}

#define SKIP_SIN_REESCRITOR(engine)                                                  \
    if (!::cfgtest::reescritorListo(engine))                                         \
    GTEST_SKIP() << "the T-SQL rewriter of this engine is not available yet"

// Opens the main connection on `engine` with the suite's tables.  Without the
// rewriter the tables the tests use are created with plain DDL.
inline void abreBase(Engine engine, const QString& nombre)
{
    ModGlobal::liberarConexiones();
    ModGlobal::LiberaCacheCfg();
    ModGlobal::gTablaCfg.clear();
    ModGlobal::setNombreEjecutable(QString());
    DB_Dll& db = ModGlobal::gDB();
    db.SinMensajes = true;
    if (engine == Engine::SQLite) {
        const QString file = ConnString::sqliteFileFor(nombre);
        QFile::remove(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        db.gServidor = QStringLiteral("sqlite");
        db.gDBName = nombre;
    } else {
        PG_SERVER_OR_SKIP(pg);
        const QString base = pg->createDatabase(nombre.toLower());
        ASSERT_FALSE(base.isEmpty()) << testsupport::PgServer::lastError().toStdString();
        db.gServidor = ConnString::postgresServerText(pg->host(), pg->port());
        db.gDBName = base;
    }
    db.gUsuario = db.gDBName;
    db.gUserPassWord = db.gDBName;
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    // The tables the routines use, in plain DDL that both engines take.
    const bool lite = engine == Engine::SQLite;
    const QString id = lite ? QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT")
                            : QStringLiteral("ID serial PRIMARY KEY");
    const QString fecha = lite ? QStringLiteral("datetime") : QStringLiteral("timestamp");
    const QStringList ddl = {
        QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE varchar(100), GRUPO varchar(50), VALOR text, "
                       "VALORAUX text, PoliticaNegocio %1, DESCRIPCION varchar(255))")
            .arg(lite ? QStringLiteral("bit") : QStringLiteral("boolean")),
        QStringLiteral("CREATE TABLE TA_USUARIOS (NOMBRE varchar(50) PRIMARY KEY, UNegocio char(4))"),
        QStringLiteral("CREATE TABLE V_TA_UNIDADNEGOCIO (CODIGO char(4) PRIMARY KEY, razon_social varchar(100), "
                       "Cuit varchar(13), PDV varchar(5))"),
        QStringLiteral("CREATE TABLE ta_Cotizacion (%1, fecha_hora %2 NOT NULL, Moneda1 numeric(19,4), "
                       "Moneda2 numeric(19,4), moneda3 numeric(19,4), moneda4 numeric(19,4), moneda5 numeric(19,4))")
            .arg(id, fecha),
        QStringLiteral("CREATE TABLE AUX_ERR (%1, Proceso varchar(255), Fecha %2, Error int, Descripcion varchar(250), "
                       "sql text, PC varchar(50), Usuario varchar(50))")
            .arg(id, fecha),
        QStringLiteral("CREATE TABLE V_MV_CPTEACCIONES (%1, TC char(4), IdComprobante varchar(30), IdComplemento int, "
                       "Tipo_accion varchar(2), FECHAHORA %2, Usuario varchar(50), PC varchar(50), "
                       "SYSTEMUSER varchar(255), Proceso varchar(255), ProcesoLote varchar(255), Cuenta varchar(15))")
            .arg(id, fecha),
    };
    for (const QString& s : ddl)
        db.gCnn().Execute(s);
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
