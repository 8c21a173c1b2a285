// The list look-up window opened on 1,000 and on 50,000 items (statement
// read and list filled) against stepping the same rewritten statement on
// the bare engine, reading every column as text; and the incremental find
// over 50,000 rows.
//
//   ARTICULOS_HOME=/tmp/perfhome ./build/src/app/articulos-datos --base BENCH --articulos 1000000
//   ARTICULOS_HOME=/tmp/perfhome ./build/bench/listaconsulta_bench
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QFile>
#include <QSqlDriver>
#include <QStandardItemModel>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/lib_frmcons3.h"

namespace {

// Opens the bench database on the first call and keeps the answer in a function-local static, so
// later benchmarks share one connection. A failed opening is kept as well: every later call
// returns false without trying again, and each benchmark then skips itself.
bool abre()
{
    static const bool ok = [] {
        if (!QFile::exists(ConnString::sqliteFileFor(benchDb()))) {
            std::fprintf(stderr, "falta la base %s\n", qPrintable(benchDb()));
            return false;
        }
        DB_Dll& g = ModGlobal::gDB();
        g.gServidor = QStringLiteral("sqlite");
        g.gDBName = benchDb();
        g.gUsuario = g.gDBName;
        g.gUserPassWord = g.gDBName;
        g.OpenServerADODB(false, 3, QString(), false, false);
        return g.gOpenFlag;
    }();
    return ok;
}

// The text is in SQL Server form (TOP, with(nolock)), so it goes to the data layer as it stands,
// while the bare run has to pass it through the dialect's rewrite first. With 1000 it asks for the
// first 1,000 unsuspended items by description.
QString sentencia(int filas)
{
    return QStringLiteral("SELECT TOP %1 IDARTICULO, DESCRIPCION, IDRUBRO, PRECIO1, PuntoPedido FROM V_TARMENO "
                          "with(nolock) WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION")
        .arg(filas);
}

void BM_VentanaAbre(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    // The window is built and destroyed inside the loop, so the time covers construction,
    // Form_Load and the release of the filled list.
    for (auto _ : state) {
        Lib_FrmCons3 v;
        v.sql = sentencia(int(state.range(0)));
        v.Form_Load();
        benchmark::DoNotOptimize(v.modelo()->rowCount());
    }
}
BENCHMARK(BM_VentanaAbre)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(2);

// What the window costs without rows: built and destroyed; and opened on
// the same statement answering nothing (columns and search boxes set up).
void BM_VentanaSinFilas(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    for (auto _ : state) {
        Lib_FrmCons3 v;
        // Argument 0 times only construction and destruction; argument 1 adds Form_Load.
        if (state.range(0)) {
            v.sql = sentencia(1000).replace(QStringLiteral("SUSPENDIDO = 0"), QStringLiteral("SUSPENDIDO = 0 AND IDARTICULO = ''"));
            v.Form_Load();
        }
        benchmark::DoNotOptimize(v.modelo()->rowCount());
    }
}
BENCHMARK(BM_VentanaSinFilas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BareSqliteMismasFilas(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    const auto st = cn.dialect()->rewrite(sentencia(int(state.range(0))));
    // Qt hands the native handle over in a QVariant whose data() points at the stored sqlite3
    // pointer, hence the extra dereference. It is the data layer's own connection, so both sides
    // work on the same open database.
    auto* h = *static_cast<sqlite3* const*>(cn.db().driver()->handle().data());
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(h, st.front().text.toUtf8().constData(), -1, &p, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    for (auto _ : state) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // reset comes before the binding loop. On the first pass it does nothing.
        sqlite3_reset(p);
        for (int i = 0; i < st.front().params.size(); ++i) {
            const QByteArray v = st.front().params[i].toString().toUtf8();
            // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it copy the bytes, since v
            // is gone before the first step.
            sqlite3_bind_text(p, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        long n = 0;
        while (sqlite3_step(p) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(p); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(p, c));
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(p);
}
BENCHMARK(BM_BareSqliteMismasFilas)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(2);

// The data layer without the window: set beside the bare run it shows the layer's share, and
// beside BM_VentanaAbre the window's.
void BM_RecordsetAbre(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    long filas = 0;
    for (auto _ : state) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(sentencia(int(state.range(0))), rs, 0, 1);
        filas = rs.RecordCount();
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_RecordsetAbre)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_BusquedaIncremental(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    // Opened once, outside the loop, so only the search is timed.
    Lib_FrmCons3 v;
    v.sql = sentencia(50000);
    v.Form_Load();
    // The target is the text in column 1 of the last row, taken from the loaded list so that the
    // search has something to find.
    const QString ultima = v.textoCelda(v.modelo()->rowCount() - 1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(v.Busqueda(1, ultima));
}
BENCHMARK(BM_BusquedaIncremental)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set after QApplication is built, because on Unix its constructor takes the locale from the
    // environment and would undo an earlier call.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Connections are released while the application object still exists; app is destroyed only on
    // return.
    ModGlobal::liberarConexiones();
    return 0;
}
