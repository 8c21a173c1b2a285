// Reading the rows that hang from one composite item (20 supplies, 5 tasks,
// 3 categories, 4 unit equivalences, 2 depots) for the item display: the
// item reader against the bare engine running the same five statements,
// prepared once, on the data layer's own SQLite handle, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON), on
// a copy of the million-item catalogue (the set-up writes the composite item
// into it):
//   mkdir -p /tmp/itemdisplay && cp /work/bench-home/BENCH.db /tmp/itemdisplay/
//   ARTICULOS_HOME=/tmp/itemdisplay ./build/bench/itemdisplay_bench
// (ARTICULOS_BENCH_DB names another database.)
//
// Counters: "sentencias" is the number of statements one read sends; for
// the whole display of the item window (offscreen) it is the number of
// statements the engine ran during one display, counted by its own trace.
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QLineEdit>
#include <QFile>
#include <QLocale>
#include <clocale>
#include <QSqlDriver>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <string_view>
#include <vector>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "item/lectorarticulo.h"
#include "item/presentacionarticulo.h"
#include "platform/operador.h"
#include "platform/programa.h"

namespace {

const QString kCodigo = QStringLiteral("BENCH-COMPUESTO");

struct Fixture {
    bool ok = false;
    Fixture()
    {
        const QString file = ConnString::sqliteFileFor(benchDb());
        if (!QFile::exists(file)) {
            std::fprintf(stderr, "falta %s (una copia del catalogo de un millon de articulos)\n", qPrintable(file));
            return;
        }
        setOperador(std::make_shared<ScriptedOperator>());   // no window waits for an answer
        DB_Dll& g = ModGlobal::gDB();
        g.gServidor = QStringLiteral("sqlite");
        g.gDBName = benchDb();
        g.gUsuario = g.gDBName;
        g.gUserPassWord = g.gDBName;
        g.SinMensajes = true;
        g.OpenServerADODB(false, 3, QString(), false, false);
        if (!g.gOpenFlag)
            return;
        AdoConnection& cn = g.gCnn();
        const QString id = DB_Dll::Comillas(kCodigo);
        try {
            cn.Execute(QStringLiteral("IF COL_LENGTH('V_MA_INSUMOSTAREAS', 'DESCRIPCION') IS NULL "
                                      "ALTER TABLE V_MA_INSUMOSTAREAS ADD DESCRIPCION varchar(50) NULL"));
            cn.BeginTrans();
            for (const char* t : {"V_TARMENO", "V_MA_INSUMOS", "V_MA_INSUMOSTAREAS", "V_MA_ARTCATREL", "S_TA_EQUIV",
                                  "V_TA_DEPOSITO_MM"})
                cn.Execute(QStringLiteral("DELETE FROM %1 WHERE IDARTICULO = %2").arg(QLatin1String(t), id));
            cn.Execute(QStringLiteral("DELETE FROM V_TA_TAREAS WHERE IdTarea LIKE 'B%'"));
            cn.Execute(QStringLiteral("DELETE FROM V_TA_CATEGORIAARTICULO WHERE IdCategoria LIKE 'B%'"));
            cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES (%1, 'COMPUESTO', '   1')").arg(id));
            for (int n = 1; n <= 20; ++n)
                cn.Execute(QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) "
                                          "VALUES (%1, %2, '   1', %3)")
                               .arg(id, DB_Dll::Comillas(DemoData::codigoArticulo(n * 37)), QString::number(n)));
            for (int n = 1; n <= 5; ++n) {
                cn.Execute(QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES ('B%1', 'TAREA %1', %2)")
                               .arg(n).arg(n * 300));
                cn.Execute(QStringLiteral("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) "
                                          "VALUES (%1, 'B%2', 'TAREA %2', %3, 15)").arg(id).arg(n).arg(n * 5));
            }
            for (int n = 1; n <= 3; ++n) {
                cn.Execute(QStringLiteral("INSERT INTO V_TA_CATEGORIAARTICULO (IdCategoria, Descripcion) VALUES ('B%1', 'CATEGORIA %1')").arg(n));
                cn.Execute(QStringLiteral("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES (%1, 'B%2')").arg(id).arg(n));
            }
            for (int n = 2; n <= 5; ++n)
                cn.Execute(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) "
                                          "VALUES (%1, '   %2', '   1', %2)").arg(id).arg(n));
            for (int n = 1; n <= 2; ++n)
                cn.Execute(QStringLiteral("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) "
                                          "VALUES (%1, '   %2', 5, 10)").arg(id).arg(n));
            cn.CommitTrans();
        } catch (const AdoException& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
            return;
        }
        ok = layerHandle() != nullptr;
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

// The five statements in the engine's own SQL, the item code bound.
const char* const kBare[] = {
    "SELECT V_MA_INSUMOS.*, V_TARMENO.DESCRIPCION AS Descripcion, V_TARMENO.COSTO AS Costo FROM V_MA_INSUMOS "
    "JOIN V_TARMENO ON CAST(V_MA_INSUMOS.IDARTICULOINSUMO AS char(25)) = V_TARMENO.IDARTICULO WHERE V_MA_INSUMOS.IDARTICULO = ?1 "
    "ORDER BY V_MA_INSUMOS.IDARTICULOINSUMO",
    "SELECT r.IDCATEGORIA, c.DESCRIPCION FROM V_MA_ARTCATREL r LEFT JOIN V_TA_CATEGORIAARTICULO c "
    "ON c.IDCATEGORIA = r.IDCATEGORIA WHERE r.IDARTICULO = ?1 ORDER BY r.IDCATEGORIA",
    "SELECT t.IDTAREA, t.DESCRIPCION, t.MINUTOS, t.SEGUNDOS, c.IDTAREA, c.VALORCOSTO FROM V_MA_INSUMOSTAREAS t "
    "LEFT JOIN V_TA_TAREAS c ON c.IDTAREA = t.IDTAREA WHERE t.IDARTICULO = ?1 ORDER BY t.IDTAREA",
    "SELECT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM S_TA_EQUIV WHERE IDARTICULO = ?1",
    "SELECT count(*), coalesce(sum(MINIMO), 0), coalesce(sum(MAXIMO), 0) FROM V_TA_DEPOSITO_MM WHERE IDARTICULO = ?1",
};

void BM_BareSqlite(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    sqlite3* h = layerHandle();
    std::vector<sqlite3_stmt*> st;
    for (const char* sql : kBare) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(h));
            return;
        }
        st.push_back(s);
    }
    const QByteArray code = kCodigo.toUtf8();
    int64_t filas = 0;
    for (auto _ : state) {
        for (sqlite3_stmt* s : st) {
            sqlite3_bind_text(s, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++filas;
                for (int i = 0, n = sqlite3_column_count(s); i < n; ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(s, i));
            }
            sqlite3_reset(s);
        }
    }
    for (sqlite3_stmt* s : st)
        sqlite3_finalize(s);
    state.counters["filas"] = double(filas) / double(state.iterations());
    state.counters["sentencias"] = double(std::size(kBare));
}
BENCHMARK(BM_BareSqlite);

void BM_LectorArticulo(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    LectorArticulo lector(ModGlobal::gDB());
    size_t filas = 0;
    for (auto _ : state) {
        const FichaArticulo f = lector.Lee(kCodigo);
        filas += f.insumos.size() + f.categorias.size() + f.tareas.size() + f.equivalencias.size() + 1;
    }
    state.counters["filas"] = double(filas) / double(state.iterations());
    state.counters["sentencias"] = double(lector.sentenciasEnviadas()) / double(state.iterations());
}
BENCHMARK(BM_LectorArticulo);

// The read and everything the display computes from it (grids, categories,
// coefficients, depot levels), without a window.
void BM_LecturaYPresentacion(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    using namespace PresentacionArticulo;
    LectorArticulo lector(ModGlobal::gDB());
    UnidadesCoeficiente u;
    u.articulo = QStringLiteral("1");
    u.unidades = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9")};
    u.barras = {QStringLiteral("4"), QStringLiteral("5"), QString(), QString()};
    for (auto _ : state) {
        const FichaArticulo f = lector.Lee(kCodigo);
        const auto insumos = FilasInsumos(f.insumos, 2);
        const auto tareas = FilasTareas(f.tareas, 2);
        benchmark::DoNotOptimize(SumaCostos(insumos, tareas, false));
        benchmark::DoNotOptimize(MuestraCategorias(f.categorias));
        benchmark::DoNotOptimize(CalculaCoeficientes(f.equivalencias, u));
        benchmark::DoNotOptimize(NivelesDepositos(f));
    }
    state.counters["sentencias"] = double(lector.sentenciasEnviadas()) / double(state.iterations());
}
BENCHMARK(BM_LecturaYPresentacion);

int TrazaSentencia(unsigned, void* cuenta, void*, void*)
{
    ++*static_cast<int64_t*>(cuenta);
    return 0;
}

// The whole display of the item window, offscreen: the window shows the
// composite item found by its code, as after Enter in the code box; every
// iteration shows it afresh (supplies read again).
void BM_MostrarArticulo(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    FrmTarmenoSuper w;
    w.txtFields[0]->setText(kCodigo);
    int tecla = 13;
    w.txtFields_KeyDown(0, tecla, 0);
    if (!w.mModificacion) {
        state.SkipWithError("no se encontro el articulo compuesto");
        return;
    }
    int64_t sentencias = 0;
    sqlite3* h = layerHandle();
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, TrazaSentencia, &sentencias);
    for (auto _ : state) {
        w.mInsumosCargados = false;
        w.MostrarArticulo();
    }
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    state.counters["sentencias"] = double(sentencias) / double(state.iterations());
}
BENCHMARK(BM_MostrarArticulo)->Unit(benchmark::kMillisecond);

// The statements one action sends, as the engine ran them (values written
// in), for stepping them again on the bare engine.
std::vector<QByteArray> sentenciasDe(const std::function<void()>& accion)
{
    std::vector<QByteArray> sql;
    sqlite3* h = layerHandle();
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void* x) -> int {
            if (std::string_view(static_cast<const char*>(x)).substr(0, 2) == "--")
                return 0;   // a trigger's own step
            char* e = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
            static_cast<std::vector<QByteArray>*>(ctx)->emplace_back(e ? e : static_cast<const char*>(x));
            sqlite3_free(e);
            return 0;
        },
        &sql);
    accion();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    if (qEnvironmentVariableIsSet("ARTICULOS_BENCH_TRAZA"))   // the statements, one a line, on stderr
        for (const QByteArray& t : sql)
            std::fprintf(stderr, "%s\n", t.left(300).constData());
    return sql;
}

// The statements of one action prepared once on the bare engine and stepped
// per iteration, every column of every row read.
void pasoBare(benchmark::State& state, const std::vector<QByteArray>& textos)
{
    sqlite3* h = layerHandle();
    std::vector<sqlite3_stmt*> st;
    for (const QByteArray& t : textos) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, t.constData(), int(t.size()), &s, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(h));
            for (sqlite3_stmt* x : st)
                sqlite3_finalize(x);
            return;
        }
        st.push_back(s);
    }
    for (auto _ : state)
        for (sqlite3_stmt* s : st) {
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int i = 0, n = sqlite3_column_count(s); i < n; ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(s, i));
            sqlite3_reset(s);
        }
    for (sqlite3_stmt* s : st)
        sqlite3_finalize(s);
    state.counters["sentencias"] = double(textos.size());
}

// Enter on the composite item's code in the item window, offscreen: the
// code resolved, the item shown, the descriptions beside the coded fields
// (each looked up once), as the operator gets it.
struct VentanaEnter {
    FrmTarmenoSuper w;
    bool enter()
    {
        w.txtFields[0]->setText(kCodigo);
        w.mInsumosCargados = false;
        int tecla = 13;
        w.txtFields_KeyDown(0, tecla, 0);
        return w.mModificacion;
    }
};

void BM_EnterCodigo(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    VentanaEnter v;
    if (!v.enter()) {
        state.SkipWithError("no se encontro el articulo compuesto");
        return;
    }
    const size_t sentencias = sentenciasDe([&] { v.enter(); }).size();
    for (auto _ : state)
        v.enter();
    state.counters["sentencias"] = double(sentencias);
}
BENCHMARK(BM_EnterCodigo)->Unit(benchmark::kMillisecond);

// The very statements one Enter sends, on the bare engine.
void BM_BareSentenciasEnter(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    VentanaEnter v;
    v.enter();
    pasoBare(state, sentenciasDe([&] { v.enter(); }));
}
BENCHMARK(BM_BareSentenciasEnter)->Unit(benchmark::kMillisecond);

// The very statements one display sends, on the bare engine.
void BM_BareSentenciasMostrar(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    VentanaEnter v;
    v.enter();
    pasoBare(state, sentenciasDe([&] {
                 v.w.mInsumosCargados = false;
                 v.w.MostrarArticulo();
             }));
}
BENCHMARK(BM_BareSentenciasMostrar)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Programa::configuraRegion();   // the zone and number settings the program starts with
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    return 0;
}
