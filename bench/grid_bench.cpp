// The paged grid on the item sheet view of a 1,000,000-item catalogue:
// the count, a 5000-row page at pages 1, 100 and 200 (loaded again, reached
// with "next", reached with a jump), the first load and a server search, each against the bare engine stepping the same rows and
// reading every column as text in the same run.  Also the TOP/NOT IN page
// form asked of the embedded engine, for comparison with OFFSET.
//
//   ARTICULOS_HOME=/work/bench-home ./build/bench/grid_bench
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QSqlDriver>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>

#include "controls/grid/sentenciagrilla.h"
#include "controls/grid/vldbgrid.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"

namespace {

const char* const kVista =
    "CREATE TEMP VIEW IF NOT EXISTS vt_pl_articulos AS SELECT IDARTICULO AS Articulo, DESCRIPCION, DescripAbrev, "
    "CODIGOBARRA, IDRUBRO, IDTIPO, IdFamilia, IDUNIDAD, CuentaProveedor, Moneda, COSTO, PRECIO1, PRECIO2, PRECIO3, "
    "UTILIDAD, TasaIVA, FHULTIMOCOSTO, Suspendido FROM V_TARMENO";

sqlite3* handle()
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    return *static_cast<sqlite3* const*>(cn.db().driver()->handle().data());
}

bool abre()
{
    static const bool ok = [] {
        if (!QFile::exists(ConnString::sqliteFileFor(benchDb()))) {
            std::fprintf(stderr, "falta la base %s\n", qPrintable(benchDb()));
            return false;
        }
        if (!abreBench())
            return false;
        DB_Dll& g = ModGlobal::gDB();
        // a shared catalogue may predate the view: a view of this connection only
        AdoRecordset rs;
        g.SinMensajes = true;
        g.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM vt_pl_articulos WHERE 1 = 0"), rs);
        g.SinMensajes = false;
        if (!rs.isOpen())
            sqlite3_exec(handle(), kVista, nullptr, nullptr, nullptr);
        return true;
    }();
    return ok;
}

// Steps a rewritten statement on the bare engine, every column as text.
long bare(const QString& tsql) { return pasosBare(tsql); }

SentenciaGrilla sentencia()
{
    SentenciaGrilla s;
    s.sql = QStringLiteral("SELECT * FROM vt_pl_articulos ");
    s.PrimaryKey = QStringLiteral("Articulo");
    s.PageSize = 5000;
    return s;
}

// The page statement the grid sends: its own column list (dates and
// amounts converted as the grid shows them).
QString pagina(int p)
{
    static const QString campos = [] {
        VlDbGrid g;
        g.setSql(QStringLiteral("SELECT * FROM vt_pl_articulos"));
        g.setPrimaryKey(QStringLiteral("Articulo"));
        g.setPageSize(5000);
        g.setAnchoColFijo(true);
        g.LoadVlDBGrid();
        return g.sentencia().Campos;
    }();
    SentenciaGrilla s = sentencia();
    return s.SentenciaPagina(p, EstiloPagina::OffsetFetch, campos);
}

const QString kBusqueda = QStringLiteral(" (CONVERT(NVARCHAR,[Articulo]) LIKE '%1234%' ESCAPE '!') ");

void BM_Conteo(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    SentenciaGrilla s = sentencia();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Contar(ModGlobal::gDB()));
}
BENCHMARK(BM_Conteo)->Unit(benchmark::kMillisecond);

void BM_ConteoBare(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    const QString st = sentencia().SentenciaConteo();
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(st));
}
BENCHMARK(BM_ConteoBare)->Unit(benchmark::kMillisecond);

// One page into the grid (CargarGrid through the page selector).
void BM_CargarGrid(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    VlDbGrid g;
    g.setSql(QStringLiteral("SELECT * FROM vt_pl_articulos"));
    g.setPrimaryKey(QStringLiteral("Articulo"));
    g.setPageSize(5000);
    g.setAnchoColFijo(true);
    g.LoadVlDBGrid();
    const int p = int(state.range(0));
    // Page p is chosen before the timing: choosing it loads it already (the
    // page selector does), so a first timed iteration would load it twice,
    // and that cold first read would also decide the number of iterations.
    // BM_SaltoGrid times the choice itself.
    g.CargarPagina(p);
    for (auto _ : state) {
        g.CargarPagina(p);
        g.CargarGrid();
        benchmark::DoNotOptimize(g.MsFlexGrid->Rows());
    }
}
BENCHMARK(BM_CargarGrid)->Arg(1)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// A jump from page 1 to page p through the page selector (one load); only
// the jump is timed.
void BM_SaltoGrid(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    VlDbGrid g;
    g.setSql(QStringLiteral("SELECT * FROM vt_pl_articulos"));
    g.setPrimaryKey(QStringLiteral("Articulo"));
    g.setPageSize(5000);
    g.setAnchoColFijo(true);
    g.LoadVlDBGrid();
    const int p = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        g.CargarPagina(1);
        state.ResumeTiming();
        g.CargarPagina(p);
        benchmark::DoNotOptimize(g.MsFlexGrid->Rows());
    }
}
BENCHMARK(BM_SaltoGrid)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Page p reached with "next" from page p - 1 (read by key); only the second
// page is timed.
void BM_SiguienteGrid(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    VlDbGrid g;
    g.setSql(QStringLiteral("SELECT * FROM vt_pl_articulos"));
    g.setPrimaryKey(QStringLiteral("Articulo"));
    g.setPageSize(5000);
    g.setAnchoColFijo(true);
    g.LoadVlDBGrid();
    const int p = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        g.CargarPagina(p - 1);
        g.CargarGrid();
        state.ResumeTiming();
        g.Siguiente();
        benchmark::DoNotOptimize(g.MsFlexGrid->Rows());
    }
}
BENCHMARK(BM_SiguienteGrid)->Arg(2)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_PaginaBare(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    const QString st = pagina(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(st));
}
BENCHMARK(BM_PaginaBare)->Arg(1)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_PrimeraCarga(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    for (auto _ : state) {
        VlDbGrid g;
        g.setSql(QStringLiteral("SELECT * FROM vt_pl_articulos"));
        g.setPrimaryKey(QStringLiteral("Articulo"));
        g.setPageSize(5000);
        g.setAnchoColFijo(true);
        g.LoadVlDBGrid();
        benchmark::DoNotOptimize(g.MsFlexGrid->Rows());
    }
}
BENCHMARK(BM_PrimeraCarga)->Unit(benchmark::kMillisecond);

void BM_PrimeraCargaBare(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    const QString conteo = sentencia().SentenciaConteo();
    const QString p1 = pagina(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare(conteo));
        benchmark::DoNotOptimize(bare(p1));
    }
}
BENCHMARK(BM_PrimeraCargaBare)->Unit(benchmark::kMillisecond);

// A server search over every item (count and first page).
void BM_Busqueda(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    VlDbGrid g;
    g.setSql(QStringLiteral("SELECT * FROM vt_pl_articulos"));
    g.setPrimaryKey(QStringLiteral("Articulo"));
    g.setPageSize(5000);
    g.setAnchoColFijo(true);
    g.LoadVlDBGrid();
    g.comboCampo()->setCurrentText(QStringLiteral("Articulo"));
    for (auto _ : state) {
        g.cajaBusqueda()->setText(QStringLiteral("1234"));
        g.Buscar();
        benchmark::DoNotOptimize(g.TotalRegistros());
        state.PauseTiming();
        g.Refrescar();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Busqueda)->Unit(benchmark::kMillisecond);

void BM_BusquedaBare(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    SentenciaGrilla s = sentencia();
    s.mFiltroBusqueda = kBusqueda;
    const QString conteo = s.SentenciaConteo();
    const QString p1 = s.SentenciaPagina(1, EstiloPagina::OffsetFetch, QStringLiteral("*"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare(conteo));
        benchmark::DoNotOptimize(bare(p1));
    }
}
BENCHMARK(BM_BusquedaBare)->Unit(benchmark::kMillisecond);

// The TOP/NOT IN form of the last page on the embedded engine.
void BM_NotInUltimaPagina(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    SentenciaGrilla s = sentencia();
    s.OrderBy = QStringLiteral("ORDER BY Articulo");
    const QString st = s.SentenciaPagina(200, EstiloPagina::TopNotIn, QStringLiteral("*"));
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(st));
}
BENCHMARK(BM_NotInUltimaPagina)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OffsetUltimaPagina(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba");
    SentenciaGrilla s = sentencia();
    s.OrderBy = QStringLiteral("ORDER BY Articulo");
    const QString st = s.SentenciaPagina(200, EstiloPagina::OffsetFetch, QStringLiteral("*"));
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(st));
}
BENCHMARK(BM_OffsetUltimaPagina)->Unit(benchmark::kMillisecond);

}  // namespace

#ifndef ARTICULOS_BENCH_JUNTOS
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    return 0;
}
#endif
