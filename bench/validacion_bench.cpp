// The barcode check of a save (six look-ups in the other items, one per
// barcode column) against the same six statements prepared on the bare
// engine, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON):
//   ARTICULOS_HOME=/tmp/perfhome ./build/src/app/articulos-datos --base BENCH --articulos 1000000
//   ARTICULOS_HOME=/tmp/perfhome ./build/bench/validacion_bench
// (ARTICULOS_BENCH_DB names another database.)
//
// - BarraEnOtroArticulo / BareBarras: a barcode no item holds, so all six
//   columns are asked.
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/validacionarticulo.h"
#include "platform/utilidades.h"

namespace {

// Both benchmarks take the same item and barcode, so their times answer the same question.
const QString kPropio = QStringLiteral("1");
const QString kBarra = QStringLiteral("7999999999993");

bool abre()
{
    // The lambda runs once, on the first call. Its result is kept, so the later benchmark reuses
    // the open connection, and a failed opening is not tried again but makes each benchmark skip
    // itself.
    static const bool ok = [] {
        if (!QFile::exists(ConnString::sqliteFileFor(benchDb()))) {
            std::fprintf(stderr, "falta la base %s: crearla con articulos-datos\n", qPrintable(benchDb()));
            return false;
        }
        DB_Dll& g = ModGlobal::gDB();
        g.gServidor = QStringLiteral("sqlite");
        g.gDBName = benchDb();
        g.gUsuario = g.gDBName;
        g.gUserPassWord = g.gDBName;
        g.SinMensajes = true;
        g.OpenServerADODB(false, 3, QString(), false, false);
        return g.gOpenFlag;
    }();
    return ok;
}

void BM_BarraEnOtroArticulo(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(BarraEnOtroArticulo(kPropio, kBarra));
}
BENCHMARK(BM_BarraEnOtroArticulo);

void BM_BareBarras(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    // The driver's handle is a QVariant that holds a sqlite3 pointer, so data() gives the address
    // of that pointer and needs one more dereference. The connection stays the driver's and is not
    // closed here.
    const QVariant h = ModGlobal::gDB().gCnn().db().driver()->handle();
    sqlite3* db = *static_cast<sqlite3* const*>(h.data());
    SqlDialect* d = ModGlobal::gDB().gCnn().dialect();
    struct Paso {
        sqlite3_stmt* st = nullptr;
        std::vector<QByteArray> params;
    };
    std::vector<Paso> pasos;
    const QString propio = DB_Dll::Comillas(Utilidades::FormateaCodigo(kPropio, 25));
    // The barcode is asked in two forms, as FormateaCodigo returns it for 25 and as written, so
    // each IN list has two values.
    const QString valores = DB_Dll::Comillas(Utilidades::FormateaCodigo(kBarra, 25)) + QStringLiteral(", ")
        + DB_Dll::Comillas(kBarra);
    for (const char* col : {"CODIGOBARRA", "CODIGOBARRADUN", "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3",
                            "CODIGOBARRA4"}) {
        const auto st = d->rewrite(QStringLiteral("SELECT TOP 1 IDARTICULO, DESCRIPCION FROM V_TARMENO WHERE IDARTICULO <> ")
                                   + propio + QStringLiteral(" AND (") + QString::fromLatin1(col)
                                   + QStringLiteral(" IN (") + valores + QStringLiteral("))"));
        Paso p;
        // The temporary UTF-8 text lives until the end of this full expression, which is enough
        // because SQLite keeps no pointer to it after preparing.
        if (sqlite3_prepare_v2(db, st.front().text.toUtf8().constData(), -1, &p.st, nullptr) != SQLITE_OK) {
            state.SkipWithError("no se pudo preparar");
            return;
        }
        for (const QVariant& v : st.front().params)
            p.params.push_back(v.toString().toUtf8());
        pasos.push_back(std::move(p));
    }
    // Preparing stays outside the timed loop; each iteration binds, steps and resets all the
    // statements.
    for (auto _ : state) {
        for (Paso& p : pasos) {
            // SQLite numbers parameters from 1, so params[0] goes to parameter 1. SQLITE_STATIC
            // makes it keep the pointer without copying, so the byte arrays in pasos must stay
            // alive and unchanged while the statements run.
            for (size_t i = 0; i < p.params.size(); ++i)
                sqlite3_bind_text(p.st, int(i + 1), p.params[i].constData(), int(p.params[i].size()), SQLITE_STATIC);
            while (sqlite3_step(p.st) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(p.st, 0));
            // Without the reset, the next iteration's binds would be refused on a statement
            // already stepped.
            sqlite3_reset(p.st);
        }
    }
    for (Paso& p : pasos)
        sqlite3_finalize(p.st);
}
BENCHMARK(BM_BareBarras);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Set after QCoreApplication, whose constructor on Unix takes the locale from the environment;
    // numbers keep the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The connections are released while the application object still exists, after the benchmarks
    // have finalized their statements.
    ModGlobal::liberarConexiones();
    return 0;
}
