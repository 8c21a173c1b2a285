// The item price (clsTotales::ImporteLista) against the bare prepared
// look-up of the same row on the engine, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON):
//   ARTICULOS_HOME=/work/bench-home ./build/bench/pricing_bench
// on the catalogue made by articulos-datos --base BENCH --articulos 1000000
// (ARTICULOS_BENCH_DB names another database).  The list-price view is
// created as a temporary view when the catalogue predates it, so the
// database file is not written.
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <cstdio>
#include <memory>
#include <random>
#include <sqlite3.h>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "pricing/clstotales.h"

namespace {

// Opens the catalogue once for all the cases. An early return leaves `ok` false, and the cases
// test it and skip instead of measuring nothing.
struct Fixture {
    int items = 0;
    bool ok = false;
    std::unique_ptr<clsTotales> totales;
    Fixture()
    {
        if (!QFile::exists(ConnString::sqliteFileFor(benchDb()))) {
            std::fprintf(stderr, "falta la base %s\n", qPrintable(benchDb()));
            return;
        }
        setOperador(std::make_shared<ScriptedOperator>());
        DB_Dll& g = ModGlobal::gDB();
        g.SinMensajes = true;
        g.gServidor = QStringLiteral("sqlite");
        g.gDBName = benchDb();
        g.gUsuario = g.gDBName;
        g.gUserPassWord = g.gDBName;
        g.OpenServerADODB(false, 3, QString(), false, false);
        sqlite3* h = g.gOpenFlag ? layerHandle() : nullptr;
        if (!h)
            return;
        sqlite3_stmt* st = nullptr;
        // The `main.` prefix looks only at objects stored in the database file, so a temporary
        // view is not counted here.
        sqlite3_prepare_v2(h, "SELECT 1 FROM main.sqlite_master WHERE name = 'VT_MA_PRECIOS_ARTICULOS'", -1, &st,
                           nullptr);
        const bool tieneVista = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        // A temporary view belongs to the connection that created it, so it has to be made on the
        // data layer's own handle for both the bare look-ups and `clsTotales` to see it.
        if (!tieneVista)
            sqlite3_exec(h, "CREATE TEMP VIEW VT_MA_PRECIOS_ARTICULOS AS SELECT * FROM V_MA_PRECIOS", nullptr, nullptr,
                         nullptr);
        // The highest ID is the upper end of the random item numbers. On an empty table MAX still
        // returns one row, holding NULL, which reads as 0 and leaves `ok` false.
        sqlite3_prepare_v2(h, "SELECT MAX(ID) FROM V_TARMENO", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            items = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        totales = std::make_unique<clsTotales>();
        ok = items > 0;
    }
};

// Built on the first call, which comes after `main` has created the application object, and shared
// from then on.
Fixture& fx()
{
    static Fixture f;
    return f;
}

// `sql` must have a single parameter, the item code, and return at most one row, since only one
// step is taken per pass.
void bare(benchmark::State& state, const char* sql)
{
    Fixture& f = fx();
    sqlite3* h = f.ok ? layerHandle() : nullptr;
    sqlite3_stmt* st = nullptr;
    if (!h || sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    // The seed and range are those of `precio`, so both sides walk the same sequence of items.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, f.items);
    for (auto _ : state) {
        const QByteArray code = DemoData::codigoArticulo(pick(rng)).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        // Every column is read so that the engine decodes the whole row, as a caller that uses it
        // would make it do.
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0, n = sqlite3_column_count(st); i < n; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void precio(benchmark::State& state, const char* lista, int clase)
{
    Fixture& f = fx();
    if (!f.ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, f.items);
    for (auto _ : state) {
        // The arguments are built anew in each pass, so nothing left in them by one call reaches
        // the next.
        ArgsImporteLista a;
        a.idLista = QString::fromLatin1(lista);
        a.ClasePR = int16_t(clase);
        a.CodArticulo = DemoData::codigoArticulo(pick(rng)).trimmed();
        a.FechaCPte = QStringLiteral("10/05/2024");
        benchmark::DoNotOptimize(f.totales->ImporteLista(a));
    }
}

void BM_BareItemRow(benchmark::State& s) { bare(s, "SELECT * FROM V_TARMENO WHERE IDARTICULO = ? LIMIT 1"); }
void BM_ImporteListaCost(benchmark::State& s) { precio(s, "", 0); }
void BM_BareListRow(benchmark::State& s)
{
    // The list code is written here padded to four characters, while `precio` passes the plain "1"
    // and class 1 for the same list.
    bare(s, "SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = ? AND IDLISTA = '   1' AND TIPOLISTA = 'V' LIMIT 1");
}
void BM_ImporteListaListPrice(benchmark::State& s) { precio(s, "1", 1); }
BENCHMARK(BM_BareItemRow);
BENCHMARK(BM_ImporteListaCost);
BENCHMARK(BM_BareListRow);
BENCHMARK(BM_ImporteListaListPrice);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The connection goes before the application object.
    fx().totales.reset();
    // `totales` is released first because its fixture is static and would otherwise outlive the
    // connections.
    ModGlobal::liberarConexiones();
    return 0;
}
