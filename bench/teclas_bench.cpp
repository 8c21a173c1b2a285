// The code search box of the item code on the 1,000,000-item catalogue, key
// by key: the code "654321" typed one digit after another, each text's
// answer listed by the box (its search on its own thread and connection,
// rows into its list) against the same statement, as the data layer
// rewrites it, prepared once on the bare engine: SQLite (BENCH) and, when
// ARTICULOS_BENCH_PG names it, PostgreSQL (see basebench.h).
//
// `range(0)`: 0 SQLite, 1 PostgreSQL; `range(1)`: how many digits typed.
// The time of a key in the running program under an X server is
// bench/tecleo_x's.
//
//   ARTICULOS_HOME=... ./build/bench/teclas_bench
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <clocale>
#include <memory>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/catalogo.h"

namespace {

const QString kCodigo = QStringLiteral("654321");

QString cadenaSqlite()
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1;UId=%1;Pwd=%1;").arg(benchDb());
}

std::unique_ptr<BusquedaCodigo> cajas[2];

// The boxes end with the application, as a window's box does: their search
// threads close their connections while the data layer's registry of
// connections still exists (after main returns it no longer does).
void liberaCajas()
{
    cajas[0].reset();
    cajas[1].reset();
}

// The item window's box on either catalogue, opened as a key opens it.
BusquedaCodigo* caja(int motor)
{
    static bool probada[2] = {};
    static const bool liberadas = (qAddPostRoutine(liberaCajas), true);
    Q_UNUSED(liberadas);
    if (!probada[motor]) {
        probada[motor] = true;
        const bool pg = motor == 1;
        if (pg ? !benchPg() : !abreBench())
            return nullptr;
        auto b = std::make_unique<BusquedaCodigo>();
        b->setGConnString(pg ? benchPgCadena() : cadenaSqlite());
        if (b->BusquedaDisponible(QStringLiteral("V_TARMENO")) && b->conectado())
            cajas[motor] = std::move(b);
    }
    return cajas[motor].get();
}

QString sentencia(int digitos)
{
    return CatalogoBusqueda::sentenciaBusqueda(QStringLiteral("V_TARMENO"), QStringLiteral("DESCRIPCION"),
                                               QStringLiteral("IDARTICULO"), QStringLiteral("and SUSPENDIDO = 0"),
                                               QString(), kCodigo.left(digitos));
}

void BM_TeclaCaja(benchmark::State& state)
{
    BusquedaCodigo* b = caja(int(state.range(0)));
    if (!b) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const QString texto = kCodigo.left(int(state.range(1)));
    QLineEdit* txt = b->TxtBusqueda();
    int filas = 0;
    for (auto _ : state) {
        // the key: the box's text changes and its search goes out; the
        // answer listed
        txt->setText(texto);
        b->esperaBusqueda();
        filas = b->LstBusqueda()->count();
        state.PauseTiming();
        txt->setText(QString());
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
}
BENCHMARK(BM_TeclaCaja)->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TeclaDesnuda(benchmark::State& state)
{
    const int motor = int(state.range(0));
    BusquedaCodigo* b = caja(motor);
    if (!b) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const std::vector<SqlStatement> st = benchReescrita(*b->conexion(), sentencia(int(state.range(1))));
    int filas = 0;
    if (motor == 0) {
        const QVariant h = b->conexion()->db().driver()->handle();
        BareSqlite bare(*static_cast<sqlite3* const*>(h.constData()), st.front());
        if (bare.error()) {
            state.SkipWithError(bare.error());
            return;
        }
        for (auto _ : state)
            filas = bare.corre();
    } else {
        BarePg bare(benchPgDesnudo(), st.front());
        if (bare.error()) {
            state.SkipWithError(bare.error());
            return;
        }
        for (auto _ : state)
            filas = bare.corre();
    }
    state.counters["filas"] = filas;
}
BENCHMARK(BM_TeclaDesnuda)->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMillisecond)->UseRealTime();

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
