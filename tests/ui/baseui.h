#pragma once
// The main connection (ModGlobal::gDB) on a fresh embedded database with a
// small table of every field type the exports write.

#include <gtest/gtest.h>

#include <QFile>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"

namespace uitest {

inline void abreBase()
{
    DB_Dll& db = ModGlobal::gDB();
    if (db.gOpenFlag && db.gDBName == QLatin1String("UIPRUEBA"))
        return;
    const QString file = ConnString::sqliteFileFor(QStringLiteral("UIPRUEBA"));
    QFile::remove(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    db.gServidor = QStringLiteral("sqlite");
    db.gDBName = QStringLiteral("UIPRUEBA");
    db.gUsuario = db.gDBName;
    db.gUserPassWord = db.gDBName;
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    db.gCnn().Execute(QStringLiteral(
        "CREATE TABLE T_EXPORTA (ID int, Codigo char(10), Precio money, Cantidad int, Peso float, "
        "Nota varchar(30), Alta datetime, FhUltimoCosto datetime, Stock numeric(12,2), Grande bigint)"));
    const char* filas[] = {
        "INSERT INTO T_EXPORTA VALUES (1, '0001', 1234.5, 3, 1.25, 'uno', '2024-03-05T00:00:00', "
        "'2024-03-05T10:20:30', 10.5, 5000000000)",
        "INSERT INTO T_EXPORTA VALUES (2, '0002', 0, 0, 0, '0', '2024-03-06T10:20:30', NULL, -2, 0)",
        "INSERT INTO T_EXPORTA VALUES (3, '0003', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
        "INSERT INTO T_EXPORTA VALUES (4, '0004', 10, 7, -0.5, '12', '2024-12-31T00:00:00', "
        "'2024-01-02T00:00:00', 1, 1)",
    };
    for (const char* s : filas)
        db.gCnn().Execute(QString::fromLatin1(s));
}

}  // namespace uitest
