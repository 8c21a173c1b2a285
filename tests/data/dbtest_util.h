#pragma once
// Shared set-up of the data-access tests: the main object opened on a
// fresh embedded database with the few tables the tests use.

#include <gtest/gtest.h>

#include <QFile>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"
#include "testsupport.h"

namespace dbtest {

// Opens `db` on the embedded database NAME (created empty).
inline void abrirSqlite(DB_Dll& db, const QString& nombre, bool crear = true)
{
    const QString file = ConnString::sqliteFileFor(nombre);
    if (crear) {
        db.gCnn().Close();
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
    }
    db.gServidor = QStringLiteral("sqlite");
    db.gDBName = nombre;
    db.gUsuario = nombre;
    db.gUserPassWord = nombre;
    db.gProveedor.clear();
    db.SinMensajes = false;
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    ASSERT_TRUE(db.gCnn().isOpen());
}

// The tables of the tests, in the program's DDL (every engine).
inline void crearTablas(AdoConnection& cn)
{
    const char* ddl[] = {
        "CREATE TABLE TA_PRUEBA (Codigo varchar(10) NOT NULL PRIMARY KEY, Descripcion varchar(50) NULL, "
        "Precio float NULL, Activo int NULL)",
        "CREATE TABLE V_TARMENO (IDARTICULO varchar(25) NOT NULL PRIMARY KEY, DESCRIPCION varchar(40) NULL, "
        "ID int NULL)",
        "CREATE TABLE AUX_ERR (ID int identity(1,1) NOT NULL PRIMARY KEY, Proceso varchar(255) NULL, Fecha datetime NULL, "
        "Error int NULL, Descripcion varchar(250) NULL, sql text NULL, PC varchar(50) NULL, Usuario varchar(50) NULL)",
        "CREATE TABLE TA_USUARIOS (nombre varchar(50) NOT NULL PRIMARY KEY, Administrador int NULL)",
        "CREATE VIEW V_USUARIOS AS SELECT * FROM TA_USUARIOS",
    };
    for (const char* s : ddl)
        cn.Execute(QString::fromLatin1(s));
}

}  // namespace dbtest
