// The dialect of each engine.  Kept apart so that the dialect base does
// not depend on the rewriter.
#include "data/sqldialect.h"
#include "data/sqlserverdialect.h"
#include "data/tsqlrewriter.h"

std::unique_ptr<SqlDialect> makeDialect(Engine engine, const SchemaCatalog* catalog)
{
    switch (engine) {
    case Engine::SQLite:
        return tsql::makeSqliteDialect(catalog);
    case Engine::PostgreSQL:
        return tsql::makePostgresDialect(catalog);
    case Engine::SqlServer:
        return makeSqlServerDialect();
    case Engine::None:
        break;
    }
    return nullptr;
}
