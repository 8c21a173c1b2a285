// Single-row look-up of an item by code: the data layer against the bare
// engine on the same database, in the same run.
//
// Needs the catalogue made by
//   articulos-datos --base BENCH --articulos 1000000
// (ARTICULOS_BENCH_DB names another database).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <clocale>
#include <cstdio>
#include <random>
#include <sqlite3.h>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/modglobal_db.h"

namespace {

QString benchDb()
{
    const QString env = qEnvironmentVariable("ARTICULOS_BENCH_DB");
    return env.isEmpty() ? QStringLiteral("BENCH") : env;
}

int itemCount(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT MAX(ID) FROM V_TARMENO", -1, &st, nullptr);
    int n = 0;
    if (sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

struct Fixture {
    sqlite3* db = nullptr;
    int items = 0;
    bool ok = false;
    Fixture()
    {
        const QString file = ConnString::sqliteFileFor(benchDb());
        if (!QFile::exists(file)) {
            std::fprintf(stderr, "falta %s: crearla con articulos-datos --base %s --articulos 1000000\n",
                         qPrintable(file), qPrintable(benchDb()));
            return;
        }
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        items = itemCount(db);
        DB_Dll& g = ModGlobal::gDB();
        g.gServidor = QStringLiteral("sqlite");
        g.gDBName = benchDb();
        g.gUsuario = g.gDBName;
        g.gUserPassWord = g.gDBName;
        g.OpenServerADODB(false, 3, QString(), false, false);
        ok = g.gOpenFlag && items > 0;
    }
    ~Fixture() { sqlite3_close(db); }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_BareSqlitePrepared(benchmark::State& state)
{
    Fixture& f = fx();
    if (!f.ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.db, "SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = ?", -1, &st, nullptr);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, f.items);
    for (auto _ : state) {
        const QByteArray code = DemoData::codigoArticulo(pick(rng)).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_BareSqlitePrepared);

void BM_DatosTabla(benchmark::State& state)
{
    Fixture& f = fx();
    if (!f.ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, f.items);
    DB_Dll& g = ModGlobal::gDB();
    for (auto _ : state) {
        const QVariant v = g.DatosTabla(QStringLiteral("V_TARMENO"), DemoData::codigoArticulo(pick(rng)),
                                        QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_DatosTabla);

void BM_RecordsetOpen(benchmark::State& state)
{
    Fixture& f = fx();
    if (!f.ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, f.items);
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    for (auto _ : state) {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = ") +
                    DB_Dll::SQLValue(DemoData::codigoArticulo(pick(rng))),
                &cn);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}
BENCHMARK(BM_RecordsetOpen);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    return 0;
}
