#pragma once
// The collations and functions that give a SQLite connection SQL Server's
// text and date rules (VLNOCASE, VLFECHA, VLNOCASEAI, VLEXACTO, like with
// T-SQL classes, tsql_*).  The embedded connections register them when they
// open; the loadable extension (src/sqliteext) registers the same ones in
// any SQLite tool.

struct sqlite3;

namespace tsql {
// SQLITE_OK, or the first error of the registration.
int registraFuncionesSqlite(sqlite3* h);
}
