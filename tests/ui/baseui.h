/*
 * Deletes and rebuilds the UIPRUEBA database, points the shared connection at it, opens it and
 * inserts the items, which kConsulta reads back in ID order. While that database stays open a
 * later call returns at once, so rows changed by one test are still changed for the next.
 */
#pragma once
// The main connection (ModGlobal::gDB) on a fresh embedded database with
// the program's schema and four known items.

#include <gtest/gtest.h>

#include <QFile>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"

namespace uitest {

// The fields the exports are tested on, one of each kind.
inline const QString kConsulta = QStringLiteral(
    "SELECT ID, IDARTICULO, COSTO, DESDETRIGGER, CoefEAN1, DESCRIPCION, FhAlta, FHULTIMOCOSTO, PRECIO1 "
    "FROM V_TARMENO ORDER BY ID");

// Has to return void, since ASSERT_TRUE leaves it with a plain return; the calling test goes on.
inline void abreBase()
{
    DB_Dll& db = ModGlobal::gDB();
    if (db.gOpenFlag && db.gDBName == QLatin1String("UIPRUEBA"))
        return;
    const QString archivo = ConnString::sqliteFileFor(QStringLiteral("UIPRUEBA"));
    // SQLite keeps -wal and -shm beside the main file; old ones must not meet a new database.
    for (const char* sufijo : {"", "-wal", "-shm"})
        QFile::remove(archivo + QLatin1String(sufijo));
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("UIPRUEBA"), &error)) << error.toStdString();
    db.gServidor = QStringLiteral("sqlite");
    db.gDBName = QStringLiteral("UIPRUEBA");
    db.gUsuario = db.gDBName;
    db.gUserPassWord = db.gDBName;
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    // 0002 holds zeros, the text '0' and no FHULTIMOCOSTO; 0003 has just its code; 0004 has a
    // negative coefficient and a text that looks like a number.
    const char* filas[] = {
        "INSERT INTO V_TARMENO (IDARTICULO, COSTO, DESDETRIGGER, CoefEAN1, DESCRIPCION, FhAlta, FHULTIMOCOSTO, "
        "PRECIO1) VALUES ('0001', 1234.5, 3, 1.25, 'uno', '2024-03-05T00:00:00', '2024-03-05T10:20:30', 10.5)",
        "INSERT INTO V_TARMENO (IDARTICULO, COSTO, DESDETRIGGER, CoefEAN1, DESCRIPCION, FhAlta, PRECIO1) "
        "VALUES ('0002', 0, 0, 0, '0', '2024-03-06T10:20:30', -2)",
        "INSERT INTO V_TARMENO (IDARTICULO) VALUES ('0003')",
        "INSERT INTO V_TARMENO (IDARTICULO, COSTO, DESDETRIGGER, CoefEAN1, DESCRIPCION, FhAlta, FHULTIMOCOSTO, "
        "PRECIO1) VALUES ('0004', 10, 7, -0.5, '12', '2024-12-31T00:00:00', '2024-01-02T00:00:00', 1)",
    };
    for (const char* s : filas)
        db.gCnn().Execute(QString::fromLatin1(s));
}

}  // namespace uitest
