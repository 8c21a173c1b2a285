// The mass increase on the 1,000,000-item catalogue: +10 % on list 1's sale
// price (the catalogue's sale class) for the items of one rubro (about
// 100,000 rows) through the program's run (selection into the work table,
// one read, the new values, one keyed update, the work rows deleted, all in
// one transaction, then the replication), beside bare statements doing the
// same row writes on SQLite's C API.  Every repetition of either case
// starts from the same database: the rows the runs change are put back as
// they were and the WAL is checkpointed, outside the timed region (the
// automatic checkpoint is off while the cases run, so that neither pays for
// the pages of the other or of the restore).  Both write the catalogue: run
// it on a copy (ARTICULOS_BENCH_DB names the copy).  Part of velocidad_bench.
//
//   cp BENCH.db BENCHAUM.db; ARTICULOS_HOME=... ARTICULOS_BENCH_DB=BENCHAUM \
//       ./build/bench/velocidad_bench --benchmark_filter=Aumento
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QFile>

#include "core/modglobal_cfg.h"
#include "data/connstring.h"
#include "sheet/aumentos/aumentoprecios.h"

namespace {

const char* const kSeleccion =
    "V_MA_PRECIOS.IDLISTA = '   1' AND V_MA_PRECIOS.TIPOLISTA = 'V' AND V_MA_PRECIOS.IDARTICULO IN "
    "(SELECT IDARTICULO FROM V_TARMENO WHERE IDRUBRO = '   1')";

// The sale class's price column ("PRECIO" + ClasePrecioVenta).
QByteArray columnaVenta()
{
    return "PRECIO" + modAplicarAumento::AjustesAumento::lee().claseVenta.toLatin1();
}

bool ejecutaBare(sqlite3* h, const QByteArray& sql, benchmark::State& state)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err) == SQLITE_OK)
        return true;
    state.SkipWithError(err ? err : "error");
    sqlite3_free(err);
    return false;
}

// The rows either case changes, as they were before the first run, kept in
// a temporary table of the connection.
bool guardaFoto(sqlite3* h, benchmark::State& state)
{
    return ejecutaBare(h,
                       "CREATE TEMP TABLE IF NOT EXISTS AUMENTO_BENCH_FOTO (ID INTEGER PRIMARY KEY, PRECIO, UTILIDAD, "
                       "DESDETRIGGER);"
                       "INSERT OR IGNORE INTO temp.AUMENTO_BENCH_FOTO SELECT ID, "
                           + columnaVenta() + ", UTILIDAD, DESDETRIGGER FROM V_MA_PRECIOS WHERE " + kSeleccion + ";",
                       state);
}

// Puts those rows back and checkpoints the WAL, so that the next run finds
// the database as the first one did; not timed (`enRonda`: inside the
// timed loop).
bool repone(sqlite3* h, benchmark::State& state, bool enRonda = true)
{
    if (enRonda)
        state.PauseTiming();
    const bool ok = ejecutaBare(h,
                                "UPDATE V_MA_PRECIOS SET (" + columnaVenta()
                                    + ", UTILIDAD, DESDETRIGGER) = (SELECT PRECIO, UTILIDAD, DESDETRIGGER FROM "
                                      "temp.AUMENTO_BENCH_FOTO F WHERE F.ID = V_MA_PRECIOS.ID) "
                                      "WHERE ID IN (SELECT ID FROM temp.AUMENTO_BENCH_FOTO);",
                                state)
                 && ejecutaBare(h, "PRAGMA wal_checkpoint(RESTART);", state);
    if (enRonda)
        state.ResumeTiming();
    return ok;
}

// While a case runs the WAL is checkpointed only by repone, outside the
// timed region: the automatic checkpoint is off, as it was after.
class SinCheckpointAutomatico {
public:
    explicit SinCheckpointAutomatico(sqlite3* h) : h_(h)
    {
        antes_ = int(cuentaBare(h_, "PRAGMA wal_autocheckpoint"));
        sqlite3_wal_autocheckpoint(h_, 0);
    }
    ~SinCheckpointAutomatico() { sqlite3_wal_autocheckpoint(h_, antes_ < 0 ? 1000 : antes_); }
    SinCheckpointAutomatico(const SinCheckpointAutomatico&) = delete;
    SinCheckpointAutomatico& operator=(const SinCheckpointAutomatico&) = delete;

private:
    sqlite3* h_;
    int antes_ = 1000;
};

// The codes of the rubro's items joined by ",", read once.
const QString& codigos()
{
    static const QString c = [] {
        QStringList l;
        if (!QFile::exists(ConnString::sqliteFileFor(benchDb())) || !abreBench())
            return QString();
        setOperador(std::make_shared<ScriptedOperator>());
        // a copy made before this round's last blocks gets them (work table)
        QString error;
        if (!Esquema::instalar(ModGlobal::gDB().gCnn(), &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE IDRUBRO = '   1'"),
                                        nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            l << rs.value(0).toString().trimmed();
        return l.join(QLatin1Char(','));
    }();
    return c;
}

void BM_AumentoLista(benchmark::State& state)
{
    if (codigos().isEmpty())
        return state.SkipWithError("sin base de prueba");
    sqlite3* h = layerHandle();
    SinCheckpointAutomatico sinCheckpoint(h);
    if (!guardaFoto(h, state) || !repone(h, state, false))
        return;
    modAplicarAumento::AjustesAumento a = modAplicarAumento::AjustesAumento::lee();
    a.retail = false;
    long filas = 0;
    for (auto _ : state) {
        modAplicarAumento::AumentoPrecios run({10, codigos(), QStringLiteral("1"), false, QString()}, a);
        run.Ejecuta(nullptr);
        filas = run.cambiadas;
        if (!repone(h, state))
            return;
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_AumentoLista)->Unit(benchmark::kMillisecond);

// The same row writes as bare statements: the price at two decimals, the
// margin over the cost (over the price without the item's VAT where the
// row holds it), DESDETRIGGER 0, on list 1's sale rows of the rubro's items
// that are not suspended and whose price stays above 0, in one transaction.
void BM_AumentoListaBare(benchmark::State& state)
{
    if (codigos().isEmpty())
        return state.SkipWithError("sin base de prueba");
    sqlite3* h = layerHandle();
    SinCheckpointAutomatico sinCheckpoint(h);
    if (!guardaFoto(h, state) || !repone(h, state, false))
        return;
    const QByteArray c = columnaVenta();
    const QByteArray nuevo = "ROUND(V_MA_PRECIOS." + c + " * 1.1, 2)";
    const QByteArray sql =
        "BEGIN;"
        "UPDATE V_MA_PRECIOS SET " + c + " = " + nuevo + ", "
        "UTILIDAD = CASE WHEN COSTO > 0 THEN (CASE WHEN CONIVA <> 0 THEN " + nuevo + " / (SELECT CASE WHEN T.EXENTO = 0 "
        "THEN 1 + T.TASAIVA / 100.0 ELSE 1 END FROM V_TARMENO T WHERE T.IDARTICULO = V_MA_PRECIOS.IDARTICULO) "
        "ELSE " + nuevo + " END / COSTO - 1) * 100 ELSE 100 END, DESDETRIGGER = 0 "
        "WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND " + c + " * 1.1 >= 0.005 AND IDARTICULO IN "
        "(SELECT IDARTICULO FROM V_TARMENO WHERE IDRUBRO = '   1' AND SUSPENDIDO = 0);"
        "COMMIT;";
    long filas = 0;
    for (auto _ : state) {
        if (!ejecutaBare(h, sql, state))
            return;
        filas = sqlite3_changes(h);
        if (!repone(h, state))
            return;
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_AumentoListaBare)->Unit(benchmark::kMillisecond);

}  // namespace
