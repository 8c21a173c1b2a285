/*
 * Opens the shared connection on a new database for a test, closes it afterwards, and lets tests
 * run SQL, store settings and read rows back as text. abreBase has to run first, because the other
 * helpers work through the connection it leaves open. Settings are cached outside the database, so
 * opening, closing and writing a setting each drop that cache.
 */
#pragma once
// The main connection (ModGlobal::gDB) on a fresh database with the suite's
// schema, on SQLite or PostgreSQL, and small writers of fixture rows.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "pgserver.h"
#include "testsupport.h"

namespace preciostest {

// A failed ASSERT returns from this function alone, but when it is called from SetUp gtest then
// does not run the test body.
inline void abreBase(Engine engine, const QString& nombre)
{
    ModGlobal::liberarConexiones();
    ModGlobal::LiberaCacheCfg();
    ModGlobal::gTablaCfg.clear();
    ModGlobal::setNombreEjecutable(QString());
    DB_Dll& db = ModGlobal::gDB();
    db.SinMensajes = true;
    if (engine == Engine::SQLite) {
        QFile::remove(ConnString::sqliteFileFor(nombre));
        QString error;
        ASSERT_TRUE(Esquema::crearBaseSqlite(nombre, &error)) << error.toStdString();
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
    // The SQLite file got its schema before the connection was opened; the PostgreSQL base gets it
    // here, through the open connection.
    if (engine != Engine::SQLite) {
        QString error;
        ASSERT_TRUE(Esquema::instalar(db.gCnn(), &error)) << error.toStdString();
    }
}

inline void cierraBase()
{
    ModGlobal::liberarConexiones();
    ModGlobal::LiberaCacheCfg();
    ModGlobal::setNombreEjecutable(QString());
}

inline void ejecuta(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }

// A setting of group "DATOS" (replaced when present).
inline void cfg(const QString& clave, const QString& valor)
{
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + DB_Dll::Comillas(clave));
    ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (%1, 'DATOS', %2)")
                .arg(DB_Dll::Comillas(clave), DB_Dll::Comillas(valor)));
    ModGlobal::LiberaCacheCfg();
}

inline QStringList filas(const QString& sql)
{
    AdoRecordset rs;
    rs.Open(sql, &ModGlobal::gDB().gCnn());
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            // Null gets a text of its own so that it cannot be mistaken for an empty string in a
            // comparison.
            cols << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cols.join(u'|');
    }
    return out;
}

inline std::string nombreMotor(const ::testing::TestParamInfo<Engine>& i)
{
    // gtest accepts letters and digits in these names, so they hold no spaces or punctuation.
    return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace preciostest

// gtest finds PrintTo by argument-dependent lookup, so it must be declared in the namespace of
// QString, which Qt may be built to change.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
