// The item code resolver and the next free code against the same
// statements on the bare engine, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON):
//   ARTICULOS_HOME=/tmp/perfhome ./build/src/app/articulos-datos --base BENCH --articulos 1000000
//   ARTICULOS_HOME=/tmp/perfhome ./build/bench/resolutor_bench
// (ARTICULOS_BENCH_DB names another database.)  The catalogue must have
// its alternative barcodes filled (articulos-datos writes them).
//
// - ExisteArticuloMiss / BareMiss: a code that matches nothing (the eight
//   statements of the chain);
// - ExisteArticuloAlt4 / BareAlt4: a hit on alternative barcode 4 (seven
//   statements);
// - ProximoCodigoLibre / BareCodigoLibre: the gap query and the resolver's
//   check of its candidate.
// The bare cases run the texts the data layer sends to the engine, prepared
// once, on the data layer's own SQLite handle, and read every column.
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <clocale>
#include <cstdio>
#include <random>
#include <sqlite3.h>

#include "core/modglobal_articulo.h"
#include "core/stock.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"

namespace {

// Opens the catalogue once for all the cases. `items` stays 0 and `ok` false when the file is
// absent, the connection fails or the table is empty.
struct Fixture {
    int items = 0;
    bool ok = false;
    Fixture()
    {
        const QString file = ConnString::sqliteFileFor(benchDb());
        if (!QFile::exists(file)) {
            std::fprintf(stderr, "falta %s: crearla con articulos-datos --base %s --articulos 1000000\n",
                         qPrintable(file), qPrintable(benchDb()));
            return;
        }
        DB_Dll& g = ModGlobal::gDB();
        g.SinMensajes = true;
        g.gEsAdmin = true;
        if (!abreBench())
            return;
        AdoRecordset rs;
        g.gCnn().Execute(QStringLiteral("SELECT MAX(ID) FROM V_TARMENO"), nullptr, &rs);
        // A recordset that did not open or has no rows counts as 0, and so does the NULL that MAX
        // gives on an empty table.
        items = rs.isOpen() && !rs.EOF_() ? rs.value(0).toInt() : 0;
        ok = items > 0;
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

// For n = 1 the text handed to `ean13` is 784000000001: the prefix and the number filled with
// zeros to nine places, which makes the twelve digits that come before the check digit of an
// EAN-13.
QString alternativa4(int n)
{
    return DemoData::ean13(QStringLiteral("784%1").arg(n, 9, 10, QLatin1Char('0')));
}

// Takes the code by value and gives the resolver fresh output variables on each call, so no result
// carries over from one code to the next. Only the found or not found answer is kept.
bool resuelve(QString codigo)
{
    std::shared_ptr<AdoRecordset> rs;
    bool soloLectura = true, directo = false;
    QString descripcion, cuenta, unidad, lista, lote, tipo;
    double cantidad = 0;
    Currency precio;
    short aviso = 0;
    return ModGlobal::ExisteArticulo(codigo, rs, soloLectura, directo, descripcion, cuenta, unidad, lista, cantidad,
                                     precio, lote, tipo, aviso);
}

// The statements the resolver ran for one code, as the engine receives
// them, prepared once; each parameter that held the code gets the new code.
struct Bare {
    // One prepared statement and its parameters. `params` and `esCodigo` run in parallel: entry i
    // of both describes SQLite parameter i + 1.
    struct Paso {
        sqlite3_stmt* st = nullptr;
        std::vector<QVariant> params;
        std::vector<bool> esCodigo;
    };
    // Kept in the order in which the resolver ran them, because `corre` depends on it. The
    // statements are owned here and finalized by the destructor, so a `Bare` must not be copied.
    std::vector<Paso> pasos;
    QString muestra;   // the code, as it stands in the statements

    // `codigo` must be written exactly as it appears among the parameters, that is, already
    // formatted. Otherwise no parameter is marked and every run would repeat the sample code.
    bool prepara(sqlite3* h, const QStringList& sentencias, const QString& codigo)
    {
        muestra = codigo;
        SqlDialect* d = ModGlobal::gDB().gCnn().dialect();
        for (const QString& s : sentencias) {
            // The data layer's dialect turns the text into what the engine receives and takes the
            // values out as parameters; the first resulting statement is the one prepared.
            const auto st = d->rewrite(s);
            Paso p;
            // On failure the statements prepared before this one are already in `pasos`, so the
            // destructor still releases them.
            if (sqlite3_prepare_v2(h, st.front().text.toUtf8().constData(), -1, &p.st, nullptr) != SQLITE_OK)
                return false;
            for (const QVariant& v : st.front().params) {
                p.params.push_back(v);
                // Compared as text, so any parameter that reads the same as the sample code is
                // replaced in later runs.
                p.esCodigo.push_back(v.toString() == codigo);
            }
            pasos.push_back(std::move(p));
        }
        return true;
    }
    // Runs the statements until one returns a row, as the chain does.
    void corre(const QString& codigo)
    {
        const QByteArray c = codigo.toUtf8();
        for (Paso& p : pasos) {
            for (size_t i = 0; i < p.params.size(); ++i) {
                const QVariant& v = p.params[i];
                const int k = int(i + 1);
                if (p.esCodigo[i]) {
                    sqlite3_bind_text(p.st, k, c.constData(), int(c.size()), SQLITE_TRANSIENT);
                } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
                    sqlite3_bind_int64(p.st, k, v.toLongLong());
                } else if (v.typeId() == QMetaType::Double) {
                    sqlite3_bind_double(p.st, k, v.toDouble());
                } else {
                    const QByteArray t = v.toString().toUtf8();
                    sqlite3_bind_text(p.st, k, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                }
            }
            bool fila = false;
            // Reads the result to its end, not just the first row, and touches each column that is
            // not NULL so that its value is decoded.
            while (sqlite3_step(p.st) == SQLITE_ROW) {
                fila = true;
                const int n = sqlite3_column_count(p.st);
                for (int i = 0; i < n; ++i)
                    if (sqlite3_column_type(p.st, i) != SQLITE_NULL)
                        benchmark::DoNotOptimize(sqlite3_column_text(p.st, i));
            }
            // The reset comes before the break, so the statement that found the row is also ready
            // for the next code.
            sqlite3_reset(p.st);
            // A hit ends the chain here. A code that matches nothing goes through every statement.
            if (fila)
                break;
        }
    }
    ~Bare()
    {
        for (Paso& p : pasos)
            sqlite3_finalize(p.st);
    }
};

// The statements of one resolution of `codigo`.
QStringList sentenciasDe(const QString& codigo)
{
    // Resolves the code once through a `ResolutorArticulo` of its own, which can be asked
    // afterwards for the statements it ran. The cases call this before their timed loops.
    QString c = codigo, descripcion, cuenta, unidad, lista, lote, tipo;
    std::shared_ptr<AdoRecordset> rs;
    bool soloLectura = true, directo = false;
    double cantidad = 0;
    Currency precio;
    short aviso = 0;
    ModGlobal::ResolutorArticulo r;
    r.Resuelve(c, rs, soloLectura, directo, descripcion, cuenta, unidad, lista, cantidad, precio, lote, tipo, aviso);
    return r.sentencias();
}

// Always lies above the highest ID: with 1,000,000 items, i = 1 gives 1001001 and i = 1,000,000
// gives 2001000.
QString faltante(int items, int i) { return QString::number(items + 1000 + i); }

void BM_ExisteArticuloMiss(benchmark::State& state)
{
    Fixture& f = fx();
    if (!f.ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    // `BM_BareMiss` uses the same seed and range, so both sides look up the same sequence of
    // absent codes.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, 1000000);
    for (auto _ : state)
        benchmark::DoNotOptimize(resuelve(faltante(f.items, pick(rng))));
}
BENCHMARK(BM_ExisteArticuloMiss);

void BM_BareMiss(benchmark::State& state)
{
    Fixture& f = fx();
    sqlite3* h = f.ok ? layerHandle() : nullptr;
    // The sample has to miss as well: a hit would end the resolver's chain early, and the bare
    // side would be left with fewer statements than a miss runs.
    const QString muestra = faltante(f.items, 1000000);
    Bare b;
    if (!h || !b.prepara(h, sentenciasDe(muestra), Utilidades::FormateaCodigo(muestra, 25))) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    // The codes are made and formatted inside the timed loop, so that work counts on the bare side
    // too.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, 1000000);
    for (auto _ : state)
        b.corre(Utilidades::FormateaCodigo(faltante(f.items, pick(rng)), 25));
}
BENCHMARK(BM_BareMiss);

void BM_ExisteArticuloAlt4(benchmark::State& state)
{
    Fixture& f = fx();
    // Tries the barcode of the first item beforehand. On a catalogue without alternative barcodes
    // each look-up would be a miss, and the case would time something else.
    if (!f.ok || !resuelve(alternativa4(1))) {
        state.SkipWithError("sin base de prueba con codigos de barra alternativos");
        return;
    }
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, f.items);
    for (auto _ : state)
        benchmark::DoNotOptimize(resuelve(alternativa4(pick(rng))));
}
BENCHMARK(BM_ExisteArticuloAlt4);

void BM_BareAlt4(benchmark::State& state)
{
    Fixture& f = fx();
    sqlite3* h = f.ok ? layerHandle() : nullptr;
    Bare b;
    // The statements recorded for item 1 end with the one that hit. They serve the other items
    // because `corre` puts the new barcode in place of the old one.
    if (!h || !b.prepara(h, sentenciasDe(alternativa4(1)), Utilidades::FormateaCodigo(alternativa4(1), 25))) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, f.items);
    for (auto _ : state)
        b.corre(Utilidades::FormateaCodigo(alternativa4(pick(rng)), 25));
}
BENCHMARK(BM_BareAlt4);

void BM_ProximoCodigoLibre(benchmark::State& state)
{
    if (!fx().ok) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Stock::ProximoCodigoLibre());
}
// A fixed three iterations, in place of the library's own search for a count, keeps this slow case
// short.
BENCHMARK(BM_ProximoCodigoLibre)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareCodigoLibre(benchmark::State& state)
{
    Fixture& f = fx();
    sqlite3* h = f.ok ? layerHandle() : nullptr;
    // The candidate is found once, outside the timing, to have a code with which to record the
    // resolver's check.
    const QString candidato = f.ok ? Stock::ProximoCodigoLibre() : QString();
    Bare consulta, chequeo;
    // Codes count as numbers when they start with a blank and, once trimmed, are digits only and
    // at most 18 long, which fits a BIGINT; the CASE turns the rest into NULL. The answer is the
    // smallest number whose successor is absent, plus one: with 1, 2, 3 and 5 it is 4. Codes below
    // the first one present are not offered: with 5 and 6 alone it is 7.
    const QString gap = QStringLiteral(
        "WITH N AS (SELECT DISTINCT CAST(CASE WHEN LEFT(IDARTICULO,1)=' ' AND LTRIM(RTRIM(IDARTICULO))<>'' "
        "AND LTRIM(RTRIM(IDARTICULO)) NOT LIKE '%[^0-9]%' AND LEN(LTRIM(RTRIM(IDARTICULO)))<=18 "
        "THEN LTRIM(RTRIM(IDARTICULO)) END AS BIGINT) AS n FROM V_TARMENO WITH(NOLOCK)) "
        "SELECT TOP 1 a.n + 1 AS libre FROM N a WHERE a.n IS NOT NULL AND a.n >= 0"
        " AND NOT EXISTS (SELECT 1 FROM N b WHERE b.n = a.n + 1) ORDER BY a.n");
    const QString codigo = Utilidades::FormateaCodigo(candidato, 25);
    // The gap query does not contain the item code, so it gets a control character as its sample,
    // a text that none of its parameters equals. The candidate is tested before anything is
    // prepared with it.
    if (!h || candidato.isEmpty() || !consulta.prepara(h, {gap}, QStringLiteral("\x01"))
        || !chequeo.prepara(h, sentenciasDe(codigo), codigo)) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    for (auto _ : state) {
        // No parameter is marked as the code here, so the argument is not used.
        consulta.corre(QString());
        // A free code matches nothing, so this runs the whole chain, as the check of a candidate
        // does.
        chequeo.corre(codigo);
    }
}
BENCHMARK(BM_BareCodigoLibre)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#ifndef ARTICULOS_BENCH_JUNTOS
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Comes after the application object because on Unix its constructor takes the locale from the
    // environment, which could bring in a decimal comma for the C number functions.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // By now each `Bare` has gone with the case that made it, so its statements no longer hold the
    // connection.
    ModGlobal::liberarConexiones();
    return 0;
}
#endif
