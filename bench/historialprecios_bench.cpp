// Loading the price history of one item with 5,000 recorded changes for the
// tab "Datos": the 500 newest rows with the variation of every value, from
// one read of the item's history, against the bare engine reading the same
// rows (prepared once, on the data layer's own SQLite handle) in the same
// run; and, for comparison, the same 500 rows with one query per value cell.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON); it
// builds its own database in a temporary station folder:
//   ./build/bench/historialprecios_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>

#include "basebench.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "itemwindow/modelo/historialprecios.h"

namespace {

const QString kCodigo = QStringLiteral("BENCH-HISTORIA");
constexpr int kFilas = 5000;

struct Fixture {
    bool ok = false;
    QTemporaryDir dir;
    Fixture()
    {
        qputenv("ARTICULOS_HOME", dir.path().toUtf8());
        QString error;
        if (!Esquema::crearBaseSqlite(QStringLiteral("HISTORIA"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        DB_Dll& g = ModGlobal::gDB();
        g.gServidor = QStringLiteral("sqlite");
        g.gDBName = QStringLiteral("HISTORIA");
        g.gUsuario = g.gDBName;
        g.gUserPassWord = g.gDBName;
        g.SinMensajes = true;
        g.OpenServerADODB(false, 3, QString(), false, false);
        if (!g.gOpenFlag)
            return;
        AdoConnection& cn = g.gCnn();
        const QDateTime t0(QDate(2020, 1, 1), QTime(8, 0));
        cn.BeginTrans();
        for (int i = 0; i < kFilas; ++i) {
            const bool conLista = i % 3 == 0;
            cn.Execute(QStringLiteral("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, IDLISTA, COSTO, IMPUESTOS, PRECIO1, "
                                      "PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, MONEDA, USUARIO, "
                                      "OBSERVACIONES) VALUES ('%1', %2, %3, %4, 2, %5, %6, %7, %8, %9, %10, %11, %12, '   1', "
                                      "'ADMIN', 'PLANILLA')")
                           .arg(t0.addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                                DB_Dll::Comillas(kCodigo), conLista ? QStringLiteral("'   %1'").arg(i % 2 + 1) : QStringLiteral("NULL"),
                                QString::number(100 + i % 37), QString::number(140 + i % 41), QString::number(130 + i % 29),
                                QString::number(150 + i % 31), QString::number(160 + i % 23), QString::number(170 + i % 19),
                                QString::number(180 + i % 17), QString::number(190 + i % 13), QString::number(200 + i % 11)));
        }
        cn.CommitTrans();
        ok = true;
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_BareSqlite(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    sqlite3* h = layerHandle();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ? ORDER BY ID", -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const QByteArray code = kCodigo.toUtf8();
    int64_t filas = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++filas;
            for (int i = 0, n = sqlite3_column_count(s); i < n; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(s, i));
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["filas"] = double(filas) / double(state.iterations());
}
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond);

// The same rows read through the program's data layer, nothing else.
void BM_CapaDeDatos(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    int64_t filas = 0;
    for (auto _ : state) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ")
                                            + DB_Dll::Comillas(kCodigo) + QStringLiteral(" ORDER BY ID"),
                                        rs);
        for (; !rs.EOF_(); rs.MoveNext()) {
            ++filas;
            for (int i = 0; i < rs.fieldCount(); ++i)
                benchmark::DoNotOptimize(rs.value(i));
        }
    }
    state.counters["filas"] = double(filas) / double(state.iterations());
}
BENCHMARK(BM_CapaDeDatos)->Unit(benchmark::kMillisecond);

void BM_HistorialConVariaciones(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    size_t filas = 0;
    for (auto _ : state) {
        const std::vector<QStringList> f = HistorialPrecios::Filas(ModGlobal::gDB(), kCodigo);
        filas = f.size();
        benchmark::DoNotOptimize(f.data());
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_HistorialConVariaciones)->Unit(benchmark::kMillisecond);

// The 500 rows with one query per shown value, as a cell-by-cell loading
// would do it.
void BM_UnaConsultaPorCelda(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    DB_Dll& db = ModGlobal::gDB();
    int64_t consultas = 0;
    for (auto _ : state) {
        AdoRecordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT top 500 * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ")
                              + DB_Dll::Comillas(kCodigo) + QStringLiteral(" ORDER BY FECHAHORA DESC"),
                          rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            const QString lista = rs.value(QStringLiteral("IDLISTA")).toString().trimmed();
            const QString id = rs.value(QStringLiteral("ID")).toString();
            const QStringList cols = lista.isEmpty() ? QStringList{"Costo", "Precio1", "Precio2", "Precio3"}
                                                     : QStringList{"Precio4", "Precio5", "Precio6", "Precio7", "Precio8"};
            for (const QString& c : cols) {
                benchmark::DoNotOptimize(HistorialPrecios::ObtenerPorcentajeVariacion(
                    db, kCodigo, c, id, rs.value(c).toString(), lista));
                ++consultas;
            }
        }
        db.CierraRecordset(rs);
    }
    state.counters["consultas"] = double(consultas) / double(state.iterations());
}
BENCHMARK(BM_UnaConsultaPorCelda)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    return 0;
}
