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

#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"
#include "platform/operador.h"

// The SQLite handle under the data layer's main connection (the bare
// engine of the comparisons), or null.
inline sqlite3* layerHandle()
{
    const QVariant h = ModGlobal::gDB().gCnn().db().driver()->handle();
    return h.isValid() ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
}

// The catalogue on `cn` brought to the program's schema version (an older
// catalogue gets what later versions added, as the program's upgrade does).
inline void benchAlDia(AdoConnection& cn)
{
    QString error;
    if (Esquema::versionInstalada(cn) < Esquema::versionActual() && !Esquema::instalar(cn, &error))
        std::fprintf(stderr, "no se pudo actualizar la base: %s\n", qPrintable(error));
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
    if (g.gOpenFlag)
        benchAlDia(g.gCnn());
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

// The database the print-row benchmarks write their voucher into: inside
// velocidad_bench the large catalogue (the main connection every case
// shares), alone a fresh embedded database `nombre`; its SQLite handle, or
// null.  A catalogue keeps the voucher from an earlier run.
inline sqlite3* abreBaseFilas(const QString& nombre, std::unique_ptr<QTemporaryDir>& carpeta)
{
#ifdef ARTICULOS_BENCH_JUNTOS
    Q_UNUSED(nombre);
    Q_UNUSED(carpeta);
    setOperador(std::make_shared<ScriptedOperator>());
    ModGlobal::gDB().SinMensajes = true;
    return abreBench() ? layerHandle() : nullptr;
#else
    return abreBaseTemporal(nombre, carpeta);
#endif
}

// How many rows `sql` (one COUNT on the bare engine) counts; -1 on error.
inline long cuentaBare(sqlite3* h, const char* sql)
{
    sqlite3_stmt* p = nullptr;
    long n = -1;
    if (sqlite3_prepare_v2(h, sql, -1, &p, nullptr) == SQLITE_OK && sqlite3_step(p) == SQLITE_ROW)
        n = long(sqlite3_column_int64(p, 0));
    sqlite3_finalize(p);
    return n;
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

// ---------------------------------------------------------------- the
// catalogues brought up to date, the PostgreSQL catalogue, bare runners

// The PostgreSQL 1,000,000-item catalogue: ARTICULOS_BENCH_PG names the
// server ("pg~HOST~PORT"), ARTICULOS_BENCH_PG_DB the database (default
// "articulos_bench", login and password its name), loaded with
// `articulos-datos --servidor pg~HOST~PORT --base articulos_bench
// --articulos 1000000`.  Empty when not asked for.
inline QString benchPgServidor() { return qEnvironmentVariable("ARTICULOS_BENCH_PG"); }
inline QString benchPgBase()
{
    const QString db = qEnvironmentVariable("ARTICULOS_BENCH_PG_DB");
    return db.isEmpty() ? QStringLiteral("articulos_bench") : db;
}
inline QString benchPgCadena()
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database=%2;UId=%2;Pwd=%2;").arg(benchPgServidor(), benchPgBase());
}

// A database layer of its own (not the program's main connection) open on
// the PostgreSQL catalogue, brought up to date; null without one.
inline DB_Dll* benchPg()
{
    static DB_Dll* db = []() -> DB_Dll* {
        if (benchPgServidor().isEmpty())
            return nullptr;
        auto* d = new DB_Dll;
        d->gServidor = benchPgServidor();
        d->gDBName = benchPgBase();
        d->gUsuario = d->gDBName;
        d->gUserPassWord = d->gDBName;
        d->SinMensajes = true;
        d->OpenServerADODB(false, 3, QString(), false, false);
        if (!d->gOpenFlag || !d->gCnn().isOpen()) {
            std::fprintf(stderr, "no se pudo abrir %s en %s\n", qPrintable(d->gDBName), qPrintable(d->gServidor));
            return nullptr;
        }
        benchAlDia(d->gCnn());
        return d;
    }();
    return db;
}

// The statements the data layer sends for `tsql` on `cn` (rewritten for
// its engine, literals as parameters).
inline std::vector<SqlStatement> benchReescrita(AdoConnection& cn, const QString& tsql)
{
    return cn.dialect()->rewrite(tsql);
}

// A statement prepared once on the bare SQLite engine (the data layer's
// own handle: its collations and functions are there), run with its
// parameters, every column of every row read by its type.
class BareSqlite {
public:
    BareSqlite(sqlite3* h, const SqlStatement& st) : h_(h), params_(st.params)
    {
        if (!h_ || sqlite3_prepare_v3(h_, st.text.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr)
                       != SQLITE_OK)
            error_ = h_ ? sqlite3_errmsg(h_) : "sin base";
        for (const QVariant& v : params_)
            textos_.push_back(v.toString().toUtf8());
    }
    ~BareSqlite() { sqlite3_finalize(s_); }
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;
    const char* error() const { return error_; }
    // The rows of one run.
    int corre()
    {
        if (!s_)
            return 0;
        sqlite3_reset(s_);
        for (int i = 0; i < int(params_.size()); ++i) {
            const QVariant& v = params_[i];
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong: sqlite3_bind_int64(s_, i + 1, v.toLongLong()); break;
            case QMetaType::Double: sqlite3_bind_double(s_, i + 1, v.toDouble()); break;
            default:
                if (v.isNull())
                    sqlite3_bind_null(s_, i + 1);
                else
                    sqlite3_bind_text(s_, i + 1, textos_[size_t(i)].constData(), int(textos_[size_t(i)].size()),
                                      SQLITE_STATIC);
            }
        }
        int filas = 0;
        const int n = sqlite3_column_count(s_);
        while (sqlite3_step(s_) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c)
                switch (sqlite3_column_type(s_, c)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s_, c)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s_, c)); break;
                case SQLITE_NULL: break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(s_, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(s_, c));
                }
            ++filas;
        }
        return filas;
    }

private:
    sqlite3* h_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
    QVariantList params_;
    std::vector<QByteArray> textos_;
    const char* error_ = nullptr;
};

// The bare client library on a connection of its own to the PostgreSQL
// catalogue (the session set as the data layer sets it), or null.
inline PGconn* benchPgDesnudo()
{
    static PGconn* cn = []() -> PGconn* {
        if (benchPgServidor().isEmpty())
            return nullptr;
        const ConnSpec s = ConnString::parse(benchPgCadena());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_desnudo"));
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setDatabaseName(benchPgBase());
        db.setUserName(benchPgBase());
        db.setPassword(benchPgBase());
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return nullptr;
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET standard_conforming_strings = on"));
        q.exec(QStringLiteral("SET DateStyle = 'ISO, DMY'"));
        const QVariant h = db.driver()->handle();
        return h.isValid() ? *static_cast<PGconn* const*>(h.constData()) : nullptr;
    }();
    return cn;
}

// A statement prepared once on that bare connection, run with its
// parameters as texts, every value of the result read.
class BarePg {
public:
    BarePg(PGconn* cn, const SqlStatement& st) : cn_(cn)
    {
        static int cuenta = 0;
        nombre_ = "bench_" + QByteArray::number(++cuenta);
        for (const QVariant& v : st.params)
            textos_.push_back(v.isNull()                         ? QByteArray()
                              : v.typeId() == QMetaType::Bool   ? QByteArray(v.toBool() ? "1" : "0")
                              : v.typeId() == QMetaType::Double ? QByteArray::number(v.toDouble(), 'g', 17)
                                                                : v.toString().toUtf8());
        for (size_t i = 0; i < textos_.size(); ++i)
            valores_.push_back(st.params[qsizetype(i)].isNull() ? nullptr : textos_[i].constData());
        PGresult* r = cn_ ? PQprepare(cn_, nombre_.constData(), st.text.toUtf8().constData(), 0, nullptr) : nullptr;
        if (!r || PQresultStatus(r) != PGRES_COMMAND_OK)
            error_ = cn_ ? QByteArray(PQerrorMessage(cn_)) : QByteArray("sin servidor");
        PQclear(r);
    }
    BarePg(const BarePg&) = delete;
    BarePg& operator=(const BarePg&) = delete;
    const char* error() const { return error_.isEmpty() ? nullptr : error_.constData(); }
    int corre()
    {
        PGresult* r = PQexecPrepared(cn_, nombre_.constData(), int(valores_.size()), valores_.data(), nullptr,
                                     nullptr, 0);
        const int filas = PQntuples(r), n = PQnfields(r);
        for (int f = 0; f < filas; ++f)
            for (int c = 0; c < n; ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, f, c));
        PQclear(r);
        return filas;
    }

private:
    PGconn* cn_ = nullptr;
    QByteArray nombre_;
    std::vector<QByteArray> textos_;
    std::vector<const char*> valores_;
    QByteArray error_;
};
