#pragma once
// Test databases with the program's own schema: db/schema.sql installed
// through the data layer, plus a small demo slice, built once per test
// binary and engine as a template and copied for each test.

#include <QSqlDatabase>
#include <QString>

#include "data/sqldialect.h"

namespace testsupport {

struct BaseCopiada {
    QString servidor;   // server text ("sqlite" or "pg~host~port")
    QString nombre;     // database name; login and password are the same
};

// A fresh copy of the template. SQLite: the station folder's NOMBRE.db,
// replaced; PostgreSQL: a new database of the test server whose name starts
// with the name. Empty name and `error` when it could not be made.
BaseCopiada basePlantilla(Engine engine, const QString& nombre, QString* error = nullptr);

// The connection string of the suite for such a database.
QString cadenaConexion(const BaseCopiada& b);

// A direct connection named `conexion` to the station folder's NOMBRE.db,
// with the functions and collations the program's own connections have,
// so that a test reads and writes the suite's tables without the data
// layer.  Not open (and `error` filled) when it could not be made.
QSqlDatabase conexionSqlite(const QString& conexion, const QString& nombre, QString* error = nullptr);

// Renames a table of the database behind `db` (an older or damaged
// database for a test, put back the same way). Both engines take the same
// statement. False with `error` filled when the engine refused it.
bool renombraTabla(QSqlDatabase db, const QString& de, const QString& a, QString* error = nullptr);

}  // namespace testsupport
