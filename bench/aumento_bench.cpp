// The mass increase on the 1,000,000-item catalogue: +10 % on list 1's sale
// price for the items of one rubro (about 100,000 rows) through the
// program's run (selection into the work table, one read, the new values,
// one keyed update, the work rows deleted, all in one transaction), beside
// bare UPDATE statements doing the same on SQLite's C API.  Both write the
// catalogue: run it on a copy (ARTICULOS_BENCH_DB names the copy).  Part of
// velocidad_bench.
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
    modAplicarAumento::AjustesAumento a = modAplicarAumento::AjustesAumento::lee();
    a.retail = false;
    a.claseVenta = QStringLiteral("4");
    long filas = 0;
    for (auto _ : state) {
        modAplicarAumento::AumentoPrecios run({10, codigos(), QStringLiteral("1"), false, QString()}, a);
        run.Ejecuta(nullptr);
        filas = run.cambiadas;
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_AumentoLista)->Unit(benchmark::kMillisecond);

void BM_AumentoListaBare(benchmark::State& state)
{
    if (codigos().isEmpty())
        return state.SkipWithError("sin base de prueba");
    sqlite3* h = layerHandle();
    const char* sql =
        "BEGIN;"
        "UPDATE V_MA_PRECIOS SET PRECIO4 = ROUND(PRECIO4 * 1.1, 2), "
        "UTILIDAD = CASE WHEN COSTO > 0 THEN (ROUND(PRECIO4 * 1.1, 2) / COSTO - 1) * 100 ELSE 100 END, "
        "DESDETRIGGER = 0 WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO IN "
        "(SELECT IDARTICULO FROM V_TARMENO WHERE IDRUBRO = '   1' AND SUSPENDIDO = 0);"
        "COMMIT;";
    for (auto _ : state) {
        char* err = nullptr;
        if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            state.SkipWithError(err ? err : "error");
            sqlite3_free(err);
            return;
        }
    }
}
BENCHMARK(BM_AumentoListaBare)->Unit(benchmark::kMillisecond);

}  // namespace

