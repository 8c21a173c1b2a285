// The code search box queries on every keystroke: its search over the item
// table (the general statement with "and SUSPENDIDO = 0") through the box's
// own connection, rows into its list, against the same rewritten statement
// stepped on the bare engine, in the same run.
//
//   ARTICULOS_HOME=/tmp/perfhome ./build/src/app/articulos-datos --base BENCH --articulos 1000000
//   ARTICULOS_HOME=/tmp/perfhome ./build/bench/codesearch_bench
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QSqlDriver>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/catalogo.h"
#include "data/ado.h"
#include "data/connstring.h"

namespace {

QString cadena()
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1;UId=%1;Pwd=%1;").arg(benchDb());
}

BusquedaCodigo* caja()
{
    static BusquedaCodigo* c = [] {
        if (!QFile::exists(ConnString::sqliteFileFor(benchDb()))) {
            std::fprintf(stderr, "falta la base %s\n", qPrintable(benchDb()));
            return static_cast<BusquedaCodigo*>(nullptr);
        }
        auto* b = new BusquedaCodigo;
        b->setGConnString(cadena());
        b->BusquedaDisponible(QStringLiteral("V_TARMENO"));
        return b;
    }();
    return c;
}

const char* const kTextos[] = {"yer", "zqxw"};

void BM_CajaBusqueda(benchmark::State& state)
{
    BusquedaCodigo* b = caja();
    if (!b || !b->conectado()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const QString texto = QString::fromLatin1(kTextos[state.range(0)]);
    int filas = 0;
    for (auto _ : state) {
        b->Buscar = texto;
        b->Busqueda();
        filas = b->LstBusqueda()->count();
    }
    state.counters["filas"] = filas;
}
BENCHMARK(BM_CajaBusqueda)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BareSqliteMismaSentencia(benchmark::State& state)
{
    BusquedaCodigo* b = caja();
    if (!b || !b->conectado()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const QString texto = QString::fromLatin1(kTextos[state.range(0)]);
    const QString tsql = CatalogoBusqueda::sentenciaBusqueda(b->Tabla(), b->campoDescripcion(), b->campoCodigo(),
                                                             b->condicion(), QString(), texto);
    const auto st = b->conexion()->dialect()->rewrite(tsql);
    auto* h = *static_cast<sqlite3* const*>(b->conexion()->db().driver()->handle().data());
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(h, st.front().text.toUtf8().constData(), -1, &p, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    int filas = 0;
    for (auto _ : state) {
        sqlite3_reset(p);
        for (int i = 0; i < st.front().params.size(); ++i) {
            const QByteArray v = st.front().params[i].toString().toUtf8();
            sqlite3_bind_text(p, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        filas = 0;
        while (sqlite3_step(p) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(p, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(p, 1));
            ++filas;
        }
    }
    sqlite3_finalize(p);
    state.counters["filas"] = filas;
}
BENCHMARK(BM_BareSqliteMismaSentencia)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
