#pragma once
// Creating and upgrading the suite's tables on an empty database.  The
// schema is written once as SQL Server DDL (db/schema.sql) and goes through
// the engine's dialect like every other statement.

#include <QString>

class AdoConnection;

namespace Esquema {
// Version of the schema this program writes.
int versionActual();
// Version stored in the database (0 when it holds no tables of ours).
int versionInstalada(AdoConnection& cn);
// Creates the tables when missing and applies the upgrades the database
// lacks, each in one transaction.  A database at the current version whose
// recorded script differs from the shipped one gets that script again (its
// blocks are guarded).  Returns false with `error` filled when a step failed
// (the database stays as it was before that step).
bool instalar(AdoConnection& cn, QString* error = nullptr);
// The script text of a schema file shipped with the program ("schema.sql",
// "schema-estadisticas.sql", "upgrades/002.sql", ...); empty when missing.
QString script(const QString& name);
// Creates an empty embedded database file (the station folder's X.db) and
// installs the schema on it.  False with `error` filled on failure.
bool crearBaseSqlite(const QString& database, QString* error = nullptr,
                     const QString& schemaFile = QStringLiteral("schema.sql"));
}  // namespace Esquema
