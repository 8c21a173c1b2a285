// The linked-lists run on a catalogue made by `articulos-datos --articulos
// N`: list 1 raised into list 4 (every item), then the margin pass over
// every sale-list row, then the replication of the run's rows (list 4 is
// first filled for every item from list 1, once, on the catalogue itself).  Without a
// point of sale the run is the office's own work; with one (a SQLite copy
// of the catalogue, made by the benchmark) it also sends the run's rows to
// it as one batch.  Each repetition alternates the percentage (10 and 20),
// so that every run changes every row of list 4 and its margin.  After the
// last repetition the point of sale is compared with the office (sale-list
// rows, prices and margins): the counter "iguales" is 1 when they agree.
//
//   ./build/src/app/articulos-datos --base ENLAZ --articulos 100000 --reemplazar
//   ARTICULOS_HOME=... ARTICULOS_BENCH_DB=ENLAZ ./build/bench/enlazadas_bench
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QCoreApplication>
#include <QFile>

#include "core/modglobal.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "sheet/aumentos/aumentoprecios.h"
#include "sheet/aumentos/reglasaumento.h"

namespace {

QString puntoDb() { return benchDb() + QStringLiteral("_PDV"); }

bool abre()
{
    static const bool ok = [] {
        if (!QFile::exists(ConnString::sqliteFileFor(benchDb())))
            return false;
        setOperador(std::make_shared<ScriptedOperator>());
        ModGlobal::gDB().SinMensajes = true;
        if (!abreBench())
            return false;
        ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
        QString error;
        if (!Esquema::instalar(ModGlobal::gDB().gCnn(), &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        // every item in list 4 as in list 1 (the catalogue has list 4 for
        // its first items only), so that the link changes a row per item
        ModGlobal::gDB().gCnn().Execute(QStringLiteral(
            "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, COSTO, UTILIDAD, PRECIO1, "
            "PRECIO2, PRECIO3, PRECIO4, DESDETRIGGER) SELECT '   4', 'V', P.IDARTICULO, 'SUCURSAL CENTRO', P.CONIVA, "
            "P.COSTO, P.UTILIDAD, P.PRECIO1, P.PRECIO2, P.PRECIO3, P.PRECIO4, 0 FROM V_MA_PRECIOS P WHERE "
            "P.IDLISTA = '   1' AND P.TIPOLISTA = 'V' AND NOT EXISTS (SELECT 1 FROM V_MA_PRECIOS C WHERE "
            "C.IDARTICULO = P.IDARTICULO AND C.TIPOLISTA = 'V' AND C.IDLISTA = '   4')"));
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("DELETE FROM V_TA_TPV"));
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("DELETE FROM AUX_REPLICACION"));
        return true;
    }();
    return ok;
}

// The point of sale: a copy of the catalogue as it is now.
bool copiaPunto()
{
    ModGruposEmp::CierraDestino();
    const QString copia = ConnString::sqliteFileFor(puntoDb());
    for (const char* s : {"", "-wal", "-shm"})
        QFile::remove(copia + QLatin1String(s));
    const QByteArray sql = "VACUUM INTO '" + copia.toUtf8() + "'";
    return sqlite3_exec(layerHandle(), sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void conPunto(bool si)
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    cn.Execute(QStringLiteral("DELETE FROM V_TA_TPV"));
    if (si)
        cn.Execute(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES "
                                  "('0001', 'SUCURSAL 1', 'sqlite', ")
                   + DB_Dll::Comillas(puntoDb()) + QStringLiteral(", 0, 0)"));
}

// Sale-list rows, prices and margins summed at four decimals.
QString huella(AdoConnection& cn)
{
    AdoRecordset rs;
    cn.Execute(QStringLiteral("SELECT COUNT(*), SUM(ROUND(PRECIO4 * 10000, 0)), SUM(ROUND(UTILIDAD * 10000, 0)) "
                              "FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V'"),
               nullptr, &rs);
    return rs.isOpen() && !rs.EOF_() ? Utilidades::ValorCampoTexto(rs.value(0)) + QLatin1Char('/')
                                           + Utilidades::ValorCampoTexto(rs.value(1)) + QLatin1Char('/')
                                           + Utilidades::ValorCampoTexto(rs.value(2))
                                     : QString();
}

void corrida(double porcentaje, long& filas)
{
    ModGruposEmp::LoteCorrida lote;
    modAplicarAumento::AumentoPrecios run({porcentaje, QString(), QStringLiteral("1"), false, QStringLiteral("4")},
                                          modAplicarAumento::AjustesAumento::lee());
    run.Ejecuta(nullptr);
    modAplicarAumento::CorrigeMargenes({});
    filas = lote.Filas();
    lote.Envia();
}

void BM_Enlazadas(benchmark::State& state)
{
    if (!abre())
        return state.SkipWithError("sin base de prueba (ARTICULOS_BENCH_DB)");
    const bool punto = state.range(0) != 0;
    // the point of sale starts as the office is now
    if (punto && !copiaPunto())
        return state.SkipWithError("no se pudo copiar la base");
    conPunto(punto);
    long filas = 0;
    int vuelta = 0;
    for (auto _ : state)
        corrida(++vuelta % 2 ? 10 : 20, filas);
    state.counters["filas"] = double(filas);
    if (punto) {
        AdoConnection pdv;
        pdv.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + puntoDb() + QLatin1Char(';'));
        state.counters["iguales"] = huella(pdv) == huella(ModGlobal::gDB().gCnn()) ? 1 : 0;
        pdv.Close();
        long pendientes = 0;
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("SELECT COUNT(*) FROM AUX_REPLICACION"), nullptr, &rs);
        if (rs.isOpen() && !rs.EOF_())
            pendientes = rs.value(0).toLongLong();
        state.counters["pendientes"] = double(pendientes);
    }
    conPunto(false);
}
BENCHMARK(BM_Enlazadas)->ArgName("punto")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
