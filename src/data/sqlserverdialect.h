#pragma once
// The SQL Server dialect: statements go to the server as they are written.

#include <memory>

#include "data/sqldialect.h"

std::unique_ptr<SqlDialect> makeSqlServerDialect();
