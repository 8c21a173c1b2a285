#pragma once
// What every benchmark on the large catalogue shares: the name of its
// database (ARTICULOS_BENCH_DB, "BENCH" by default, under ARTICULOS_HOME).
#include <QString>
#include <QtGlobal>

inline QString benchDb()
{
    const QString env = qEnvironmentVariable("ARTICULOS_BENCH_DB");
    return env.isEmpty() ? QStringLiteral("BENCH") : env;
}
