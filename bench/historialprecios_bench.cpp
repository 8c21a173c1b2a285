// The price history of the tab "Datos" for an item with 5,000 recorded
// changes on the 1,000,000-item catalogue: the 500 newest rows with the
// variation of every value (HistorialPrecios::Filas) against its two
// statements, as the data layer rewrites them, prepared once on the bare
// engine; on SQLite (BENCH, the program's main connection) and, when
// ARTICULOS_BENCH_PG names it, on PostgreSQL (see basebench.h).  For
// comparison, the same 500 rows with one query per value cell (SQLite).
// The history rows are added to the catalogue the first time.
//
// `range(0)`: 0 SQLite, 1 PostgreSQL.
//
//   ARTICULOS_HOME=... ./build/bench/historialprecios_bench
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <clocale>

#include "item/historialprecios.h"
#include "platform/programa.h"

namespace {

const QString kCodigo = QStringLiteral("BENCH-HISTORIA");
constexpr int kFilas = 5000;

// The catalogue's database layer with the item's history in place; null
// without the catalogue.
DB_Dll* base(int motor)
{
    static DB_Dll* bases[2] = {};
    static bool probada[2] = {};
    if (probada[motor])
        return bases[motor];
    probada[motor] = true;
    DB_Dll* db = motor == 1 ? benchPg() : (abreBench() ? &ModGlobal::gDB() : nullptr);
    if (!db)
        return nullptr;
    AdoConnection& cn = db->gCnn();
    const QString c = DB_Dll::Comillas(kCodigo);
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ") + c, &cn);
    if (rs.Fields(0).Value().toInt() != kFilas) {
        const QDateTime t0(QDate(2020, 1, 1), QTime(8, 0));
        cn.BeginTrans();
        cn.Execute(QStringLiteral("DELETE FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ") + c);
        for (int i = 0; i < kFilas; ++i) {
            const bool conLista = i % 3 == 0;
            cn.Execute(QStringLiteral("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, IDLISTA, COSTO, IMPUESTOS, PRECIO1, "
                                      "PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, MONEDA, USUARIO, "
                                      "OBSERVACIONES) VALUES ('%1', %2, %3, %4, 2, %5, %6, %7, %8, %9, %10, %11, %12, '   1', "
                                      "'ADMIN', 'PLANILLA')")
                           .arg(t0.addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), c,
                                conLista ? QStringLiteral("'   %1'").arg(i % 2 + 1) : QStringLiteral("NULL"),
                                QString::number(100 + i % 37), QString::number(140 + i % 41), QString::number(130 + i % 29),
                                QString::number(150 + i % 31), QString::number(160 + i % 23), QString::number(170 + i % 19),
                                QString::number(180 + i % 17), QString::number(190 + i % 13), QString::number(200 + i % 11)));
        }
        cn.CommitTrans();
    }
    bases[motor] = db;
    return db;
}

void BM_Historial(benchmark::State& state)
{
    DB_Dll* db = base(int(state.range(0)));
    if (!db) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    size_t filas = 0;
    for (auto _ : state) {
        const std::vector<QStringList> f = HistorialPrecios::Filas(*db, kCodigo);
        filas = f.size();
        benchmark::DoNotOptimize(f.data());
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_Historial)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The same two statements on the bare engine, every value read.
template <class Bare>
void desnudas(benchmark::State& state, Bare& mostradas, Bare& valores)
{
    if (mostradas.error() || valores.error()) {
        state.SkipWithError(mostradas.error() ? mostradas.error() : valores.error());
        return;
    }
    int filas = 0;
    for (auto _ : state)
        filas = mostradas.corre() + valores.corre();
    state.counters["filas"] = filas;
}

void BM_HistorialDesnudo(benchmark::State& state)
{
    const int motor = int(state.range(0));
    DB_Dll* db = base(motor);
    if (!db) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    AdoConnection& cn = db->gCnn();
    const SqlStatement uno = benchReescrita(cn, HistorialPrecios::SentenciaMostradas(kCodigo)).front();
    const SqlStatement dos = benchReescrita(cn, HistorialPrecios::SentenciaValores(kCodigo)).front();
    if (motor == 0) {
        BareSqlite a(layerHandle(), uno), b(layerHandle(), dos);
        desnudas(state, a, b);
    } else {
        BarePg a(benchPgDesnudo(), uno), b(benchPgDesnudo(), dos);
        desnudas(state, a, b);
    }
}
BENCHMARK(BM_HistorialDesnudo)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The 500 rows with one query per shown value, as a cell-by-cell loading
// would do it.
void BM_HistorialUnaConsultaPorCelda(benchmark::State& state)
{
    DB_Dll* db = base(0);
    if (!db) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    int64_t consultas = 0;
    for (auto _ : state) {
        AdoRecordset rs;
        db->AbrirRecordset(QStringLiteral("SELECT top 500 * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ")
                               + DB_Dll::Comillas(kCodigo) + QStringLiteral(" ORDER BY FECHAHORA DESC"),
                           rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            const QString lista = rs.value(QStringLiteral("IDLISTA")).toString().trimmed();
            const QString id = rs.value(QStringLiteral("ID")).toString();
            const QStringList cols = lista.isEmpty() ? QStringList{"Costo", "Precio1", "Precio2", "Precio3"}
                                                     : QStringList{"Precio4", "Precio5", "Precio6", "Precio7", "Precio8"};
            for (const QString& c : cols) {
                benchmark::DoNotOptimize(HistorialPrecios::ObtenerPorcentajeVariacion(
                    *db, kCodigo, c, id, rs.value(c).toString(), lista));
                ++consultas;
            }
        }
        db->CierraRecordset(rs);
    }
    state.counters["consultas"] = double(consultas) / double(state.iterations());
}
BENCHMARK(BM_HistorialUnaConsultaPorCelda)->Unit(benchmark::kMillisecond);

}  // namespace

#ifndef ARTICULOS_BENCH_JUNTOS
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Programa::configuraRegion();   // the zone and number settings the program starts with
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    return 0;
}
#endif
