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
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

#include "data/db_dll.h"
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
