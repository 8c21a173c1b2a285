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

#include <QSqlDriver>
#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

#include "data/db_dll.h"
#include "data/sqldialect.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"

// The SQLite handle under the data layer's main connection (the bare
// engine of the comparisons), or null.
inline sqlite3* layerHandle()
{
    const QVariant h = ModGlobal::gDB().gCnn().db().driver()->handle();
    return h.isValid() ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
}

// The program's main connection opened on the large catalogue, or left as
// it is when it is open on it already: benchmarks of several files that run
// in one program (velocidad_bench) share it.
inline bool abreBench()
{
    DB_Dll& g = ModGlobal::gDB();
    if (g.gOpenFlag && g.gCnn().isOpen() && g.gDBName == benchDb())
        return true;
    g.gServidor = QStringLiteral("sqlite");
    g.gDBName = benchDb();
    g.gUsuario = g.gDBName;
    g.gUserPassWord = g.gDBName;
    g.OpenServerADODB(false, 3, QString(), false, false);
    return g.gOpenFlag;
}

// A fresh embedded database `nombre` in a temporary station folder (kept in
// `carpeta`), opened as the program's main connection with a scripted
// operator; its SQLite handle, or null when it could not be made.
inline sqlite3* abreBaseTemporal(const QString& nombre, std::unique_ptr<QTemporaryDir>& carpeta)
{
    carpeta = std::make_unique<QTemporaryDir>();
    qputenv("ARTICULOS_HOME", carpeta->path().toLocal8Bit());
    setOperador(std::make_shared<ScriptedOperator>());
    QString error;
    if (!Esquema::crearBaseSqlite(nombre, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    DB_Dll& g = ModGlobal::gDB();
    g.SinMensajes = true;
    g.gServidor = QStringLiteral("sqlite");
    g.gDBName = nombre;
    g.gUsuario = g.gDBName;
    g.gUserPassWord = g.gDBName;
    g.OpenServerADODB(false, 3, QString(), false, false);
    return g.gOpenFlag ? layerHandle() : nullptr;
}

// Steps a statement of the program on the bare engine: rewritten for the
// embedded engine as the data layer sends it, its parameters bound, every
// column of every row read as text.  The rows stepped; -1 when it cannot
// be prepared.
inline long pasosBare(const QString& tsql)
{
    sqlite3* h = layerHandle();
    const auto st = ModGlobal::gDB().gCnn().dialect()->rewrite(tsql);
    sqlite3_stmt* p = nullptr;
    if (!h || sqlite3_prepare_v2(h, st.front().text.toUtf8().constData(), -1, &p, nullptr) != SQLITE_OK)
        return -1;
    for (int i = 0; i < st.front().params.size(); ++i) {
        const QVariant& v = st.front().params[i];
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(p, i + 1, v.toLongLong());
        else {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(p, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
    }
    long n = 0;
    while (sqlite3_step(p) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(p); ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(p, c));
        }
        ++n;
    }
    sqlite3_finalize(p);
    return n;
}
