// The report engine's read of a 10,000-row selection of AUX_MV_CPTE joined
// to V_MV_CPTE and AUX_MV_CPTEQR (the default voucher form's tables and
// columns), against the engine's own SELECT prepared once on the data
// layer's SQLite handle, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON):
//   ./build/bench/informes_bench
// It builds its own database (INFBENCH.db) in a temporary station folder:
// 10,000 print rows of the selected voucher and 10,000 of another owner.
//
// - MotorLeeFilas: the layout read, the selection formula and sort field
//   parsed, the statement run through the data layer and every row kept;
// - BareSelect: the same statement text stepped on the bare engine, every
//   column read.
#include <benchmark/benchmark.h>

#include <QApplication>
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
#include "platform/componentes.h"
#include "platform/reportes.h"
#include "printing/reports/motor.h"

namespace {

const QString kSeleccion = QStringLiteral(
    " {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000001A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
    "AND {Aux_MV_CPte.USUARIO} = 'PC1|juan'");
const QStringList kOrden = {QStringLiteral("+{AUX_MV_CPTE.ID}")};

struct Fixture {
    QTemporaryDir home;
    bool ok = false;
    QString sentencia;
    Fixture()
    {
        qputenv("ARTICULOS_HOME", home.path().toLocal8Bit());
        QString error;
        if (!Esquema::crearBaseSqlite(QStringLiteral("INFBENCH"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        DB_Dll& g = ModGlobal::gDB();
        g.gServidor = QStringLiteral("sqlite");
        g.gDBName = QStringLiteral("INFBENCH");
        g.gUsuario = g.gDBName;
        g.gUserPassWord = g.gDBName;
        g.SinMensajes = true;
        g.OpenServerADODB(false, 3, QString(), false, false);
        if (!g.gOpenFlag)
            return;
        AdoConnection& cn = g.gCnn();
        cn.BeginTrans();
        for (const char* id : {"000100000001A", "000100000002A"})
            cn.Execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, "
                                      "Importe) VALUES ('FC', '%1', 0, '2024-03-05T00:00:00', 'CL0001', 1234.56)")
                           .arg(QLatin1String(id)));
        for (int i = 0; i < 20000; ++i) {
            const bool nuestro = i % 2 == 0;
            cn.Execute(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, "
                                      "Columna1, Columna2, Columna4, Columna5, Columna6, Encabezado, "
                                      "IMPORTEENLETRAS, FormaDePago) VALUES ('%1', 'FC', '%2', 0, 'IN', '%3', "
                                      "'DESCRIPCION DEL ARTICULO %3', '2', '10,00', '20,00', 'Entrega', "
                                      "' un mil Pesos', 'Contado')")
                           .arg(nuestro ? QStringLiteral("PC1|juan") : QStringLiteral("PC2|ana"),
                                nuestro ? QStringLiteral("000100000001A") : QStringLiteral("000100000002A"),
                                QString::number(i)));
        }
        cn.CommitTrans();
        Componentes::reportes().CarpetaReportes = home.path();
        const int n = ModGlobal::gReportes().LeeFilas(QStringLiteral("FC.RPT"), kOrden, kSeleccion);
        sentencia = ModGlobal::gReportes().UltimaSentencia();
        ok = n == 10000;
        if (!ok)
            std::fprintf(stderr, "se leyeron %d filas\n", n);
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

void MotorLeeFilas(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base");
        return;
    }
    for (auto _ : state) {
        const int n = ModGlobal::gReportes().LeeFilas(QStringLiteral("FC.RPT"), kOrden, kSeleccion);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(MotorLeeFilas)->Unit(benchmark::kMillisecond);

void BareSelect(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base");
        return;
    }
    sqlite3* h = layerHandle();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = fx().sentencia.toUtf8();
    if (!h || sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(h ? sqlite3_errmsg(h) : "sin manejador");
        return;
    }
    for (auto _ : state) {
        int filas = 0;
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) {
                const int bytes = sqlite3_column_bytes(st, c);
                benchmark::DoNotOptimize(sqlite3_column_blob(st, c));
                benchmark::DoNotOptimize(bytes);
            }
            ++filas;
        }
        sqlite3_reset(st);
        if (filas != 10000)
            state.SkipWithError("otra cantidad de filas");
    }
    sqlite3_finalize(st);
}
BENCHMARK(BareSelect)->Unit(benchmark::kMillisecond);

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
