// The SQLite extension opens an embedded database in a bare SQLite
// connection, as the sqlite3 shell does with ".load".
#include <gtest/gtest.h>

#include <QFile>
#include <sqlite3.h>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "dbtest_util.h"

namespace {

// Opens a database made by the program through the plain SQLite API, first without the extension
// and then with it. The helper returns the first column of the first row, or a text starting with
// "error: ", so failures can be compared like results.
QString uno(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
    QString out;
    // A statement that yields no row also ends in the error branch, which is why the inserts below
    // use RETURNING 1.
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
    // The text was copied into out first, because SQLite frees the column's buffer here.
    sqlite3_finalize(st);
    return out;
}

}  // namespace

TEST(ExtensionSqlite, ABareConnectionReadsAndChangesTheTextColumns)
{
    dbtest::BaseNueva b;
    {
        DB_Dll db;
        dbtest::abrirPlantilla(db, Engine::SQLite, QStringLiteral("EXTENSION"), &b);
        ASSERT_FALSE(HasFatalFailure());
        db.gCnn().Execute(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('US', 'Dólar')"));
        db.gCnn().Execute(
            QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1) VALUES ('2024-03-05T10:00:00', 7)"));
        db.gCnn().Close();
    }
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(ConnString::sqliteFileFor(b.nombre).toUtf8().constData(), &h), SQLITE_OK);
    // without it the columns' collations are unknown
    EXPECT_TRUE(uno(h, "SELECT COUNT(*) FROM TA_MONEDAS WHERE CODIGO = 'us'").startsWith("error: "));
    // SQLite refuses to load extensions from the C API until this is switched on for the
    // connection.
    ASSERT_EQ(sqlite3_enable_load_extension(h, 1), SQLITE_OK);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_load_extension(h, VLSQLITE_PATH, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // SQLite's own LIKE folds only ASCII letters, so matching Ó with ó needs the extension.
    EXPECT_EQ(uno(h, "SELECT COUNT(*) FROM TA_MONEDAS WHERE CODIGO = 'us' AND DESCRIPCION LIKE 'DÓL%'"), "1");
    EXPECT_EQ(uno(h, "SELECT COUNT(*) FROM ta_Cotizacion WHERE fecha_hora = '20240305 10:00'"), "1");
    // a change through it keeps the program's rules (char(n) padded, one date form)
    EXPECT_EQ(uno(h, "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('EU', 'Euro') RETURNING 1"), "1");
    EXPECT_EQ(uno(h, "INSERT INTO ta_Cotizacion (fecha_hora, Moneda1) VALUES ('20240306', 8) RETURNING 1"), "1");
    // The added bar makes the padding visible: two letters and two blanks.
    EXPECT_EQ(uno(h, "SELECT CODIGO || '|' FROM TA_MONEDAS WHERE CODIGO = 'eu'"), "EU  |");
    EXPECT_EQ(uno(h, "SELECT fecha_hora FROM ta_Cotizacion WHERE Moneda1 = 8"), "2024-03-06 00:00:00.000");
    sqlite3_close(h);
}
