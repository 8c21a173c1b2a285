// Single-row look-up of an item by code: the data layer against the bare
// engine on the same database, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON):
//   ARTICULOS_HOME=/tmp/perfhome ./build/src/app/articulos-datos --base BENCH --articulos 1000000
//   ARTICULOS_HOME=/tmp/perfhome ./build/bench/lookup_bench
// (ARTICULOS_BENCH_DB names another database; about two minutes to build
// the million items.)
//
// The bare cases run on the data layer's own SQLite handle (its collations
// are there) and read every column of the row, as the recordset does:
// - BareSqlitePrepared: SELECT * ... WHERE IDARTICULO = ? LIMIT 1, the
//   engine's best case for the same look-up;
// - BareSqliteSameText: the very text DatosTabla's statement becomes after
//   the rewrite, prepared once and bound per call;
// - DatosTabla: the whole path (statement, rewrite, recordset, value);
// - RecordsetOpen: an AdoRecordset opened on the plain equality.
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <clocale>
#include <cstdio>
#include <map>
#include <random>
#include <sqlite3.h>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/modglobal_db.h"

namespace {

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
        ok = abreBench() && items > 0;
    }
    ~Fixture() { sqlite3_close(db); }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

// Step a prepared look-up and read every column of its row.
void stepRow(sqlite3_stmt* st)
{
    if (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, i)); break;
            case SQLITE_NULL: break;
            default: benchmark::DoNotOptimize(sqlite3_column_text(st, i)); break;
            }
        }
    }
    sqlite3_reset(st);
}

// The statement text may depend on the code (its length): one prepared
// statement per text, made before the timing starts.
template <typename TextFor>
void runBare(benchmark::State& state, TextFor textFor, bool trimmed)
{
    Fixture& f = fx();
    sqlite3* h = f.ok ? layerHandle() : nullptr;
    if (!h) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    std::map<QString, std::pair<sqlite3_stmt*, int>> prepared;   // text -> (statement, uses)
    std::vector<std::pair<sqlite3_stmt*, int>> byLength(40, {nullptr, 0});
    for (int len = 1; len <= QString::number(f.items).size(); ++len) {
        const auto [sql, uses] = textFor(len);
        auto& p = prepared[sql];
        if (!p.first) {
            if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &p.first, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(h));
                return;
            }
            p.second = uses;
        }
        byLength[size_t(len)] = p;
    }
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, f.items);
    for (auto _ : state) {
        const QString c = DemoData::codigoArticulo(pick(rng));
        const QByteArray code = (trimmed ? c.trimmed() : c).toUtf8();
        const auto [st, uses] = byLength[size_t(c.trimmed().size())];
        for (int i = 1; i <= uses; ++i)
            sqlite3_bind_text(st, i, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        stepRow(st);
    }
    for (auto& [sql, p] : prepared)
        sqlite3_finalize(p.first);
}

void BM_BareSqlitePrepared(benchmark::State& state)
{
    runBare(state, [](int) {
        return std::pair{QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO = ? LIMIT 1"), 1};
    }, false);
}
BENCHMARK(BM_BareSqlitePrepared);

void BM_BareSqliteSameText(benchmark::State& state)
{
    // What DatosTabla's statement becomes for a code of that length; every
    // parameter is the code.
    SqlDialect* d = fx().ok ? ModGlobal::gDB().gCnn().dialect() : nullptr;
    if (!d) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    runBare(state, [d](int len) {
        const QString tsql = DB_Dll::SentenciaDatosTabla(QStringLiteral("V_TARMENO"), QString(len, u'1'),
                                                         QStringLiteral("IDARTICULO"), 8, QString(), true);
        const auto st = d->rewrite(tsql);
        return std::pair{st.front().text, int(st.front().params.size())};
    }, true);
}
BENCHMARK(BM_BareSqliteSameText);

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

#ifndef ARTICULOS_BENCH_JUNTOS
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
#endif
