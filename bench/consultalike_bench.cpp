// The quick item search on the 1,000,000-item catalogue: from the quick
// search's statement (default masks, row limit 1000) to an open recordset
// with its rows, against stepping the same rewritten statement on the bare
// engine, prepared once, reading every column as text.
//
// - Prefijo: "UsaConsultaLIKE" off, the description's index answers;
// - Cualquiera: "UsaConsultaLIKE" on, two words found in many rows;
// - CualquieraSinFilas: "UsaConsultaLIKE" on, a text found nowhere (the
//   whole table is read);
// - PrimeraLecturaBare: that last search as the first statement of a new
//   connection, with and without the mapped file.
//
//   ARTICULOS_HOME=/work/bench-home ./build/bench/consultalike_bench
// (ARTICULOS_BENCH_DB names another database than BENCH; make one with
// articulos-datos --base BENCH --articulos 1000000.)
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/sqlitefunciones.h"
#include "lookup/armaconsulta.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "platform/operador.h"

namespace {

bool abre()
{
    static const bool ok = [] {
        if (!QFile::exists(ConnString::sqliteFileFor(benchDb()))) {
            std::fprintf(stderr, "falta la base %s\n", qPrintable(benchDb()));
            return false;
        }
        DB_Dll& g = ModGlobal::gDB();
        g.gServidor = QStringLiteral("sqlite");
        g.gDBName = benchDb();
        g.gUsuario = g.gDBName;
        g.gUserPassWord = g.gDBName;
        // No window may wait for an answer: a message goes to the output.
        auto op = std::make_shared<ScriptedOperator>();
        setOperador(op);
        g.OpenServerADODB(false, 3, QString(), false, false);
        for (const auto& p : op->prompts())
            std::fprintf(stderr, "%s: %s\n", qPrintable(p.title), qPrintable(p.text));
        return g.gOpenFlag;
    }();
    return ok;
}

// The default masks in a file of their own.
QString mascaras()
{
    static const QString ruta = [] {
        const QString r = QDir::temp().filePath(QStringLiteral("consultalike_bench_%1.vlx")
                                                    .arg(QCoreApplication::applicationPid()));
        QFile::remove(r);
        for (const auto& m : Mascaras::porDefecto())
            Mascaras::agrega(r, m);
        return r;
    }();
    return ruta;
}

struct Caso {
    const char* texto;
    bool cualquiera;
};
const Caso kCasos[] = {{"yerba mate", false}, {"mate marol", true}, {"xyzw", true}};

// The statement the look-up service opens for the case.  The service reads
// the items through the view VT_TARMENO (all of V_TARMENO, flattened by the
// engine); a catalogue made before that view existed is read directly.
QString sentencia(const Caso& c)
{
    AjustesConsultaLike a;
    a.rutaMascaras = mascaras();
    a.usaLike = c.cualquiera;
    const PlanConsultaLike p = ConsultaLike::arma(QStringLiteral("V_Tarmeno"), QString::fromLatin1(c.texto), false,
                                                  QString(), a);
    static const bool conVista = [] {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'VT_TARMENO'"), rs);
        return rs.isOpen() && !rs.EOF_() && rs.Fields(0).Value().toInt() > 0;
    }();
    return conVista ? ArmaConsulta::renombraVistaArticulos(p.sql) : p.sql;
}

void BM_ConsultaLike(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const Caso& c = kCasos[state.range(0)];
    long filas = 0;
    for (auto _ : state) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(sentencia(c), rs, 0, 1);
        filas = 0;
        while (!rs.EOF_()) {
            for (int i = 0; i < rs.fieldCount(); ++i)
                benchmark::DoNotOptimize(rs.Fields(i).Value());
            rs.MoveNext();
            ++filas;
        }
    }
    state.counters["filas"] = double(filas);
    state.SetLabel(c.texto);
}

// Only the statement: settings given, the mask file read.
void BM_SoloSentencia(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const Caso& c = kCasos[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(sentencia(c));
    state.SetLabel(c.texto);
}

void BM_BareSqlite(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const Caso& c = kCasos[state.range(0)];
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    const auto st = cn.dialect()->rewrite(sentencia(c));
    auto* h = *static_cast<sqlite3* const*>(cn.db().driver()->handle().data());
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(h, st.front().text.toUtf8().constData(), -1, &p, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    long filas = 0;
    for (auto _ : state) {
        sqlite3_reset(p);
        for (int i = 0; i < st.front().params.size(); ++i) {
            const QByteArray v = st.front().params[i].toString().toUtf8();
            sqlite3_bind_text(p, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        filas = 0;
        while (sqlite3_step(p) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(p); ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(p, i));
            ++filas;
        }
    }
    sqlite3_finalize(p);
    state.counters["filas"] = double(filas);
    state.SetLabel(c.texto);
}

// The no-row search as the first statement of a new connection, bare, with
// the file mapped as the program maps it (argument: mmap_size in MB, 0 for
// none).  The first full read through a new mapping faults in every page
// of the file (about 1 s for 800 MB, against 0.25 s for a read through an
// established one): a search run first in a process pays it, whichever
// layer runs it; a later one does not.
void BM_PrimeraLecturaBare(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const auto st = ModGlobal::gDB().gCnn().dialect()->rewrite(sentencia(kCasos[2]));
    const QByteArray archivo = ConnString::sqliteFileFor(benchDb()).toUtf8();
    const QByteArray mmap = "PRAGMA mmap_size = " + QByteArray::number(state.range(0) * 1024 * 1024);
    long filas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* h = nullptr;
        sqlite3_stmt* p = nullptr;
        if (sqlite3_open_v2(archivo.constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || tsql::registraFuncionesSqlite(h) != SQLITE_OK
            || sqlite3_exec(h, mmap.constData(), nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(h, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(h, st.front().text.toUtf8().constData(), -1, &p, nullptr) != SQLITE_OK) {
            state.SkipWithError(h ? sqlite3_errmsg(h) : "no abre");
            sqlite3_close(h);
            return;
        }
        for (int i = 0; i < st.front().params.size(); ++i) {
            const QByteArray v = st.front().params[i].toString().toUtf8();
            sqlite3_bind_text(p, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        state.ResumeTiming();
        filas = 0;
        while (sqlite3_step(p) == SQLITE_ROW)
            ++filas;
        state.PauseTiming();
        sqlite3_finalize(p);
        sqlite3_close(h);
        state.ResumeTiming();
    }
    state.counters["filas"] = double(filas);
    state.SetLabel(state.range(0) ? "primera lectura, archivo mapeado" : "primera lectura, sin mapear");
}

// The first full read of the catalogue in a process maps its pages; the
// warm-up keeps that out of whichever case runs first.
BENCHMARK(BM_ConsultaLike)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);
BENCHMARK(BM_BareSqlite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);
BENCHMARK(BM_SoloSentencia)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrimeraLecturaBare)->Arg(1024)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    QFile::remove(mascaras());
    return 0;
}
