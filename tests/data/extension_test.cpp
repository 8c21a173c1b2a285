// The SQLite extension opens an embedded database in a bare SQLite
// connection, as the sqlite3 shell does with ".load".
#include <gtest/gtest.h>

#include <QFile>
#include <sqlite3.h>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "engine_util.h"

namespace {

QString uno(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return out;
}

}  // namespace

TEST(ExtensionSqlite, ABareConnectionReadsAndChangesTheTextColumns)
{
    dbtest::BaseNueva b;
    dbtest::crearBase(Engine::SQLite, QStringLiteral("EXTENSION"), b);
    {
        DB_Dll db;
        dbtest::abrir(db, b);
        db.gCnn().Execute(QStringLiteral("CREATE TABLE TA_MONEDAS (CODIGO char(4) NOT NULL PRIMARY KEY, "
                                         "DESCRIPCION varchar(50) NULL, ALTA datetime NULL)"));
        db.gCnn().Execute(QStringLiteral("INSERT INTO TA_MONEDAS VALUES ('US', 'Dólar', '2024-03-05T10:00:00')"));
        db.gCnn().Close();
    }
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(ConnString::sqliteFileFor(b.nombre).toUtf8().constData(), &h), SQLITE_OK);
    // without it the columns' collations are unknown
    EXPECT_TRUE(uno(h, "SELECT COUNT(*) FROM TA_MONEDAS WHERE CODIGO = 'us'").startsWith("error: "));
    ASSERT_EQ(sqlite3_enable_load_extension(h, 1), SQLITE_OK);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_load_extension(h, VLSQLITE_PATH, nullptr, &err), SQLITE_OK) << (err ? err : "");
    EXPECT_EQ(uno(h, "SELECT COUNT(*) FROM TA_MONEDAS WHERE CODIGO = 'us' AND DESCRIPCION LIKE 'DÓL%'"), "1");
    EXPECT_EQ(uno(h, "SELECT COUNT(*) FROM TA_MONEDAS WHERE ALTA = '20240305 10:00'"), "1");
    // a change through it keeps the program's rules (char(n) padded, one date form)
    EXPECT_EQ(uno(h, "INSERT INTO TA_MONEDAS VALUES ('EU', 'Euro', '20240306') RETURNING 1"), "1");
    EXPECT_EQ(uno(h, "SELECT CODIGO || '|' || ALTA FROM TA_MONEDAS WHERE CODIGO = 'eu'"),
              "EU  |2024-03-06 00:00:00.000");
    sqlite3_close(h);
}
