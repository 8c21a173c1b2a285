// Loadable SQLite extension with the collations and functions of the
// embedded databases, so that the sqlite3 shell and other SQLite tools can
// read and change them:
//
//     sqlite3 ~/.articulos/DEMO.db
//     sqlite> .load ./build/src/sqliteext/libvlsqlite
//
// The extension calls the system libsqlite3 it is linked with: load it in
// tools that use that same library (Debian's sqlite3 shell does).

#include <sqlite3.h>

#include "data/sqlitefunciones.h"

extern "C" __attribute__((visibility("default"))) int sqlite3_vlsqlite_init(sqlite3* db, char** error,
                                                                           const void* /*api*/)
{
    const int rc = tsql::registraFuncionesSqlite(db);
    if (rc != SQLITE_OK && error)
        *error = sqlite3_mprintf("vlsqlite: %s", sqlite3_errmsg(db));
    return rc;
}
