// The spreadsheet editor's sheet on the 1,000,000-item catalogue: "&Ejecutar"
// with blank filters until the first page is shown, the next page by
// PageDown and a jump to page 200 until the page is in the grid (as the
// grid's own figures measure a page; the window paints it after, untimed),
// each beside the statements the grid sent for it stepped on the bare
// engine with every column read as text; and one edited cell written
// beside its bare UPDATE; and the first page with a price list's block.
//
// Part of velocidad_bench (see velocidad_main.cpp for how to run it):
//
//   ARTICULOS_HOME=/work/bench-home ./build/bench/velocidad_bench --benchmark_filter=Planilla
//
// With ARTICULOS_BENCH_PLANILLA=pg (and ARTICULOS_BENCH_PG naming the
// server, see basebench.h) the same cases run on the PostgreSQL
// catalogue, the bare statements on libpq.  The first page's case also
// tells the program's resident memory before "&Ejecutar" and what the
// first load added to it (all of it, the mapped database file's share and
// the program's own), and its peak.  A load shows its first page before it
// counts the rows: the loads' cases also tell, as filas_ms, when the rows
// were in the grid (their time is the whole load, the count included).
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>
#include <optional>

#include "controls/grid/sentenciagrilla.h"
#include "controls/grid/vldbgrid.h"
#include "data/connstring.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "session/articulos.h"
#include "session/ganchos.h"
#include "sheet/escrituracelda.h"
#include "platform/utilidades.h"
#include "sheet/frm_planillaedt.h"
#include "sheet/listasplanilla.h"
#include "sheet/sentenciaplanilla.h"

namespace {

bool enPg() { return qEnvironmentVariable("ARTICULOS_BENCH_PLANILLA").compare(QStringLiteral("pg"), Qt::CaseInsensitive) == 0; }

// The main connection on the PostgreSQL catalogue.
bool abreBenchPg()
{
    if (benchPgServidor().isEmpty()) {
        std::fprintf(stderr, "falta ARTICULOS_BENCH_PG\n");
        return false;
    }
    DB_Dll& g = ModGlobal::gDB();
    g.gServidor = benchPgServidor();
    g.gDBName = benchPgBase();
    g.gUsuario = g.gDBName;
    g.gUserPassWord = g.gDBName;
    g.OpenServerADODB(false, 3, QString(), false, false);
    if (g.gOpenFlag)
        benchAlDia(g.gCnn());
    return g.gOpenFlag;
}

// A statement of the program stepped on the bare engine of the run.
long bare(const QString& tsql)
{
    if (!enPg())
        return pasosBare(tsql);
    BarePg p(benchPgDesnudo(), benchReescrita(ModGlobal::gDB().gCnn(), tsql).front());
    return p.error() ? -1 : p.corre();
}

// The process's resident memory in MB (from /proc/self/status): all of
// it (the mapped files', the program's own and the shared), the mapped
// files' share, the program's own, and the peak.
struct Memoria {
    double total = 0, archivo = 0, propia = 0, pico = 0;
};
Memoria memoria()
{
    Memoria m;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const auto mb = [&l] { return l.mid(l.indexOf(':') + 1).trimmed().split(' ').front().toDouble() / 1024.0; };
        if (l.startsWith("RssShmem:"))
            m.total += mb();
        else if (l.startsWith("RssFile:"))
            m.archivo = mb();
        else if (l.startsWith("RssAnon:"))
            m.propia = mb();
        else if (l.startsWith("VmHWM:"))
            m.pico = mb();
    }
    m.total += m.archivo + m.propia;
    return m;
}
Memoria gAntes, gDespues;   // around the first "&Ejecutar"

// The load as the sheet made it before its pages were cut on the code's
// index (for the figures before and after in one run): the statement
// counted and paged on the view, no row key.  ARTICULOS_BENCH_PLANILLA_ANTES=1 makes the window's first load
// this one (the memory case then tells what it added).
void cargaAntes(Frm_PlanillaEdt* w)
{
    const QString sql = SentenciaPlanilla::Sentencia(w->Filtros(), w->mBorrador, w->Clases());
    VlDbGrid* g = w->VlDbGrid1;
    g->setSql(sql + SentenciaPlanilla::kOrden);
    g->setPageSize(2000);
    g->setPrimaryKey(QStringLiteral("ID"));
    g->setClaveFila(QString());
    g->setSqlFilas(QString());
    g->LoadVlDBGrid();
}
bool primeraAntes() { return qEnvironmentVariableIntValue("ARTICULOS_BENCH_PLANILLA_ANTES") == 1; }

// The window, logged in on the catalogue's main connection and loaded
// once; nullptr without the catalogue.
Frm_PlanillaEdt* ventana()
{
    static Frm_PlanillaEdt* w = []() -> Frm_PlanillaEdt* {
        if (!enPg() && !QFile::exists(ConnString::sqliteFileFor(benchDb()))) {
            std::fprintf(stderr, "falta la base %s\n", qPrintable(benchDb()));
            return nullptr;
        }
        if (enPg() ? !abreBenchPg() : !abreBench())
            return nullptr;
        // no window of the program may wait for an answer here
        setOperador(std::make_shared<ScriptedOperator>());
        Articulos::InstalaServicios();
        ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
        ModGlobal::gPasswordUsuario = QStringLiteral("admin");
        Ganchos::lineaComando() = [] {
            return QStringLiteral("@Server=") + (enPg() ? benchPgServidor() : QStringLiteral("sqlite"))
                   + QStringLiteral(";@DbName=") + (enPg() ? benchPgBase() : benchDb())
                   + QStringLiteral(";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;");
        };
        auto* v = new Frm_PlanillaEdt;
        v->resize(1280, 900);
        v->show();
        QCoreApplication::processEvents();
        gAntes = memoria();
        if (primeraAntes())
            cargaAntes(v);
        else
            v->CmdCargar->click();
        QCoreApplication::processEvents();
        gDespues = memoria();
        return v->mGrilla->Rows() > 1 ? v : nullptr;
    }();
    return w;
}

// The statements of a load as the grid sent them: the fields of the
// statement, the count, and page `p` with the grid's column list.
struct Sentencias {
    QString campos;
    QString conteo;
    QString pagina;
};
Sentencias sentencias(int p)
{
    SentenciaGrilla s = ventana()->VlDbGrid1->sentencia();
    if (p == 1)
        s.OlvidarPaginas();   // the first page as a load reads it
    return {QStringLiteral("SELECT * FROM (") + SentenciaGrilla::SinOrdenFinal(s.sql)
                + QStringLiteral(") AS Campos WHERE 1 = 0"),
            s.SentenciaConteo(), s.SentenciaPagina(p, EstiloPagina::OffsetFetch, s.Campos)};
}

void muestra() { QCoreApplication::processEvents(); }

// "&Ejecutar" clicked and the load let through to its end; the time from
// the click until the page's rows were in the grid (the load counts the
// rows after showing them) is added to `filas`.
void carga(Frm_PlanillaEdt* w, QElapsedTimer& reloj, double& filas)
{
    double en = -1;
    const QMetaObject::Connection c = QObject::connect(&w->mGrilla->modelo(), &QAbstractItemModel::modelReset, [&] {
        if (en < 0)
            en = double(reloj.nsecsElapsed()) / 1e6;
    });
    const qint64 desde = reloj.nsecsElapsed();
    w->CmdCargar->click();
    muestra();
    QObject::disconnect(c);
    filas += en < 0 ? 0 : en - double(desde) / 1e6;
}

void BM_PlanillaPrimeraPagina(benchmark::State& state)
{
    Frm_PlanillaEdt* w = ventana();
    if (!w)
        return state.SkipWithError("sin base de prueba");
    QElapsedTimer reloj;
    reloj.start();
    double filas = 0;
    for (auto _ : state) {
        carga(w, reloj, filas);
        benchmark::DoNotOptimize(w->mGrilla->Rows());
    }
    state.counters["filas_ms"] = benchmark::Counter(filas, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlanillaPrimeraPagina)->Unit(benchmark::kMillisecond);

// The resident memory around the window's first "&Ejecutar" (the window
// open, nothing read yet, before it), in MB; one pass.
void BM_PlanillaMemoria(benchmark::State& state)
{
    if (!ventana())
        return state.SkipWithError("sin base de prueba");
    const Memoria a = gAntes, d = gDespues;
    for (auto _ : state)
        benchmark::DoNotOptimize(a.pico);
    state.counters["antes_MB"] = a.total;
    state.counters["crece_MB"] = d.total - a.total;
    state.counters["crece_archivo_MB"] = d.archivo - a.archivo;
    state.counters["crece_propia_MB"] = d.propia - a.propia;
    state.counters["pico_MB"] = d.pico;
}
BENCHMARK(BM_PlanillaMemoria)->Iterations(1)->Unit(benchmark::kMillisecond);

// A filter typed into its box while the case runs, and the sheet loaded
// with it until the first page is shown; blank again after.
struct Filtro {
    QLineEdit* caja = nullptr;
    Filtro(Frm_PlanillaEdt* w, const char* campo, const QString& texto) : caja(w->Txt(QLatin1String(campo)))
    {
        if (caja)
            caja->setText(texto);
    }
    ~Filtro()
    {
        if (caja)
            caja->clear();
    }
};

// "*GIRASOL" (an item in 40), rubro 3 alone and family 3 alone (one in 10
// each, typed in "from" and "to"), each beside
// the grid's statements of that load on the bare engine.
void filtrado(benchmark::State& state, const char* campo, const char* campo2, const QString& texto, bool bareSolo)
{
    Frm_PlanillaEdt* w = ventana();
    if (!w)
        return state.SkipWithError("sin base de prueba");
    Filtro f(w, campo, texto);
    std::optional<Filtro> g;
    if (campo2)
        g.emplace(w, campo2, texto);
    if (bareSolo) {
        w->CmdCargar->click();
        const Sentencias s = sentencias(1);
        for (auto _ : state) {
            benchmark::DoNotOptimize(bare(s.campos));
            benchmark::DoNotOptimize(bare(s.conteo));
            benchmark::DoNotOptimize(bare(s.pagina));
        }
    } else {
        QElapsedTimer reloj;
        reloj.start();
        double filas = 0;
        for (auto _ : state) {
            carga(w, reloj, filas);
            benchmark::DoNotOptimize(w->mGrilla->Rows());
        }
        state.counters["filas_ms"] = benchmark::Counter(filas, benchmark::Counter::kAvgIterations);
        if (w->mGrilla->Rows() < 2)
            state.SkipWithError("el filtro no dio filas");
    }
    g.reset();
    f.caja->clear();
    w->CmdCargar->click();   // the sheet without the filter again
    muestra();
}
// The first page and the "*GIRASOL" filter loaded as before, then the
// sheet as it is again.
void antes(benchmark::State& state, const QString& descripcion)
{
    Frm_PlanillaEdt* w = ventana();
    if (!w)
        return state.SkipWithError("sin base de prueba");
    {
        Filtro f(w, "Descripcion", descripcion);
        for (auto _ : state) {
            cargaAntes(w);
            muestra();
            benchmark::DoNotOptimize(w->mGrilla->Rows());
        }
    }
    w->CmdCargar->click();
    muestra();
}
void BM_PlanillaAntesPrimeraPagina(benchmark::State& s) { antes(s, QString()); }
void BM_PlanillaAntesDescripcion(benchmark::State& s) { antes(s, QStringLiteral("*GIRASOL")); }
BENCHMARK(BM_PlanillaAntesPrimeraPagina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanillaAntesDescripcion)->Unit(benchmark::kMillisecond);

void BM_PlanillaDescripcion(benchmark::State& s) { filtrado(s, "Descripcion", nullptr, QStringLiteral("*GIRASOL"), false); }
void BM_PlanillaDescripcionBare(benchmark::State& s) { filtrado(s, "Descripcion", nullptr, QStringLiteral("*GIRASOL"), true); }
void BM_PlanillaRubro(benchmark::State& s) { filtrado(s, "RubroDesde", "RubroHasta", QStringLiteral("3"), false); }
void BM_PlanillaRubroBare(benchmark::State& s) { filtrado(s, "RubroDesde", "RubroHasta", QStringLiteral("3"), true); }
void BM_PlanillaFamilia(benchmark::State& s) { filtrado(s, "FamiliaDesde", "FamiliaHasta", QStringLiteral("3"), false); }
void BM_PlanillaFamiliaBare(benchmark::State& s) { filtrado(s, "FamiliaDesde", "FamiliaHasta", QStringLiteral("3"), true); }
BENCHMARK(BM_PlanillaDescripcion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanillaDescripcionBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanillaRubro)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanillaRubroBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanillaFamilia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanillaFamiliaBare)->Unit(benchmark::kMillisecond);

void BM_PlanillaPrimeraPaginaBare(benchmark::State& state)
{
    if (!ventana())
        return state.SkipWithError("sin base de prueba");
    const Sentencias s = sentencias(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare(s.campos));
        benchmark::DoNotOptimize(bare(s.conteo));
        benchmark::DoNotOptimize(bare(s.pagina));
    }
}
BENCHMARK(BM_PlanillaPrimeraPaginaBare)->Unit(benchmark::kMillisecond);

// Page 2 by PageDown on the sheet; only the key is timed.
void BM_PlanillaSiguiente(benchmark::State& state)
{
    Frm_PlanillaEdt* w = ventana();
    if (!w)
        return state.SkipWithError("sin base de prueba");
    w->mGrilla->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        w->VlDbGrid1->CargarPagina(1);
        muestra();
        state.ResumeTiming();
        QKeyEvent avPag(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(w->mGrilla, &avPag);
        benchmark::DoNotOptimize(w->mGrilla->Rows());
        state.PauseTiming();
        muestra();
        state.ResumeTiming();
    }
    if (w->VlDbGrid1->PaginaActual() != 2)
        state.SkipWithError("PageDown no llevó a la página 2");
}
BENCHMARK(BM_PlanillaSiguiente)->Unit(benchmark::kMillisecond);

void BM_PlanillaSiguienteBare(benchmark::State& state)
{
    if (!ventana())
        return state.SkipWithError("sin base de prueba");
    // from page 1, as the key is pressed there
    ventana()->VlDbGrid1->CargarPagina(1);
    muestra();
    const QString p = sentencias(2).pagina;
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(p));
}
BENCHMARK(BM_PlanillaSiguienteBare)->Unit(benchmark::kMillisecond);

// A jump from page 1 to page p through the page selector; only the jump
// is timed.
void BM_PlanillaSalto(benchmark::State& state)
{
    Frm_PlanillaEdt* w = ventana();
    if (!w)
        return state.SkipWithError("sin base de prueba");
    const int p = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w->VlDbGrid1->CargarPagina(1);
        muestra();
        state.ResumeTiming();
        w->VlDbGrid1->CargarPagina(p);
        benchmark::DoNotOptimize(w->mGrilla->Rows());
        state.PauseTiming();
        muestra();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlanillaSalto)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_PlanillaSaltoBare(benchmark::State& state)
{
    if (!ventana())
        return state.SkipWithError("sin base de prueba");
    ventana()->VlDbGrid1->CargarPagina(1);
    muestra();
    const QString p = sentencias(int(state.range(0))).pagina;
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(p));
}
BENCHMARK(BM_PlanillaSaltoBare)->Arg(200)->Unit(benchmark::kMillisecond);

// "&Ejecutar" with list 1 ticked until the first page is shown with the
// list's block, beside the bare statements of the page and of the block
// (the ticked list's header and the page's items with their price rows).
struct ListaTildada {
    QTreeWidgetItem* item = nullptr;
    explicit ListaTildada(Frm_PlanillaEdt* w)
    {
        if (w->lstListas->topLevelItemCount() > 0) {
            item = w->lstListas->topLevelItem(0);
            item->setCheckState(0, Qt::Checked);
        }
    }
    ~ListaTildada()
    {
        if (item)
            item->setCheckState(0, Qt::Unchecked);
    }
};

// The window with its first sale list ticked while `lista` lives; null
// (the run skipped) without the catalogue or a sale list.
Frm_PlanillaEdt* conLista(benchmark::State& state, std::optional<ListaTildada>& lista)
{
    Frm_PlanillaEdt* w = ventana();
    if (!w) {
        state.SkipWithError("sin base de prueba");
        return nullptr;
    }
    lista.emplace(w);
    if (!lista->item) {
        state.SkipWithError("sin listas de venta");
        return nullptr;
    }
    return w;
}

void BM_PlanillaListas(benchmark::State& state)
{
    std::optional<ListaTildada> lista;
    Frm_PlanillaEdt* w = conLista(state, lista);
    if (!w)
        return;
    const int columnas = [&] {
        w->CmdCargar->click();
        return w->mGrilla->Cols();
    }();
    for (auto _ : state) {
        w->CmdCargar->click();
        muestra();
        benchmark::DoNotOptimize(w->mGrilla->Rows());
    }
    if (w->mGrilla->Cols() != columnas || !w->mGrilla->TextMatrix(0, columnas - 7).startsWith(QStringLiteral("Utilidad")))
        state.SkipWithError("la lista no se agregó");
}
BENCHMARK(BM_PlanillaListas)->Unit(benchmark::kMillisecond);

void BM_PlanillaListasBare(benchmark::State& state)
{
    std::optional<ListaTildada> lista;
    Frm_PlanillaEdt* w = conLista(state, lista);
    if (!w)
        return;
    w->CmdCargar->click();
    const Sentencias s = sentencias(1);
    const QString condicion = ListasPlanilla::Condicion({lista->item->text(0)});
    std::vector<qint64> claves;
    const int k = w->mGrilla->Cols() - 1;
    for (int r = 1; r < w->mGrilla->Rows(); ++r)
        claves.push_back(w->mGrilla->TextMatrix(r, k).toLongLong());
    const QString precios = ListasPlanilla::SentenciaPrecios(
        claves, {Utilidades::FormateaCodigo(lista->item->text(0).right(10), 4)}, QStringLiteral("1"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare(s.campos));
        benchmark::DoNotOptimize(bare(s.conteo));
        benchmark::DoNotOptimize(bare(s.pagina));
        benchmark::DoNotOptimize(bare(ListasPlanilla::SentenciaCabeceras(condicion)));
        benchmark::DoNotOptimize(bare(precios));
    }
}
BENCHMARK(BM_PlanillaListasBare)->Unit(benchmark::kMillisecond);

// One edited cell written: "Notas" of the first row's item, its plan, the
// transaction with the item write and the variant step, the row read back
// and the replication call (no point of sale on the catalogue).
qint64 idPrimeraFila()
{
    Frm_PlanillaEdt* w = ventana();
    return w ? w->mGrilla->TextMatrix(1, w->mGrilla->Cols() - 1).toLongLong() : 0;
}

void BM_PlanillaCelda(benchmark::State& state)
{
    const qint64 id = idPrimeraFila();
    if (id <= 0)
        return state.SkipWithError("sin base de prueba");
    const CeldaPlanilla::Ajustes a = ventana()->AjustesCelda();
    int n = 0;
    for (auto _ : state) {
        const CeldaPlanilla::Plan p =
            CeldaPlanilla::Planifica(QStringLiteral("Notas"), QStringLiteral("nota %1").arg(++n % 2), id, a);
        const auto r = CeldaPlanilla::Escribe(ModGlobal::gDB(), p, a, {});
        if (r.estado != CeldaPlanilla::Escritura::Estado::Grabado)
            return state.SkipWithError(qPrintable(r.mensaje));
    }
}
BENCHMARK(BM_PlanillaCelda)->Unit(benchmark::kMillisecond);

// The bare UPDATE of that column by the key.
void BM_PlanillaCeldaBare(benchmark::State& state)
{
    const qint64 id = idPrimeraFila();
    if (id <= 0)
        return state.SkipWithError("sin base de prueba");
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(QStringLiteral("UPDATE V_TARMENO SET Notas = 'nota %1' WHERE ID = %2")
                                               .arg(++n % 2)
                                               .arg(id)));
}
BENCHMARK(BM_PlanillaCeldaBare)->Unit(benchmark::kMillisecond);

}  // namespace
