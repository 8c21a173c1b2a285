// The code search box queries on every keystroke: its search over the item
// table (the general statement with "and SUSPENDIDO = 0") through the box's
// own connection, rows into its list, against the same rewritten statement
// stepped on the bare engine, in the same run; and the statement answered
// through the trigram index against the same condition answered by the
// scan (its last character written as a class, "ye[r]", which the index
// does not take), on SQLite and,
// when ARTICULOS_BENCH_PG names a server ("pg~HOST~PORT", database
// ARTICULOS_BENCH_PG_DB, default "articulos_bench", already loaded with
// articulos-datos), on PostgreSQL.
//
//   ARTICULOS_HOME=/tmp/perfhome ./build/src/app/articulos-datos --base BENCH --articulos 1000000
//   ARTICULOS_HOME=/tmp/perfhome ./build/bench/codesearch_bench
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDriver>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/catalogo.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/esquema.h"
#include "data/memorialecturas.h"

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

// three and more characters: the trigram index; "a text in no row" last
const char* const kTextos[] = {"yer", "123", "654321", "zqxw"};

// The box's statement for `texto` on the item table; `modo` 1: the same
// condition with the last character as a class, answered without the
// index; 2: the condition in one more pair of parentheses, which the first
// page read from the search table does not take (the trigram index alone).
QString sentencia(const QString& texto, int modo)
{
    QString sql = CatalogoBusqueda::sentenciaBusqueda(QStringLiteral("V_TARMENO"), QStringLiteral("DESCRIPCION"),
                                                      QStringLiteral("IDARTICULO"), QStringLiteral("and SUSPENDIDO = 0"),
                                                      QString(), texto);
    if (modo == 2) {
        const qsizetype where = sql.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
        const qsizetype order = sql.lastIndexOf(QLatin1String("order by"), -1, Qt::CaseInsensitive);
        if (where > 0 && order > where)
            sql = sql.left(where + 5) + QStringLiteral(" (") + sql.mid(where + 5, order - where - 5)
                  + QStringLiteral(") ") + sql.mid(order);
    }
    const bool escaneo = modo == 1;
    if (escaneo) {
        const QString p = QStringLiteral("'%") + texto + QStringLiteral("%'");
        sql.replace(p, QStringLiteral("'%") + texto.chopped(1) + u'[' + texto.back() + QStringLiteral("]%'"));
    }
    return sql;
}

int correr(AdoConnection& cn, const QString& sql)
{
    AdoRecordset rs;
    cn.Execute(sql, nullptr, &rs);
    int filas = 0;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        benchmark::DoNotOptimize(rs.value(0));
        ++filas;
    }
    return filas;
}

AdoConnection* conexionPg()
{
    static AdoConnection* cn = []() -> AdoConnection* {
        const QString server = qEnvironmentVariable("ARTICULOS_BENCH_PG");
        if (server.isEmpty())
            return nullptr;
        QString db = qEnvironmentVariable("ARTICULOS_BENCH_PG_DB");
        if (db.isEmpty())
            db = QStringLiteral("articulos_bench");
        auto* c = new AdoConnection;
        try {
            c->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database=%2;UId=%2;Pwd=%2;").arg(server, db));
        } catch (const AdoException& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
            return nullptr;
        }
        return c;
    }();
    return cn;
}

// The statement through the data layer: arg 0 the text, arg 1 the path
// (0 the first page from the search table, 1 the scan, 2 the trigram
// index alone).
void correrCaso(benchmark::State& state, AdoConnection* cn)
{
    if (!cn) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const QString sql = sentencia(QString::fromLatin1(kTextos[state.range(0)]), int(state.range(1)));
    int filas = 0;
    for (auto _ : state)
        filas = correr(*cn, sql);
    state.counters["filas"] = filas;
}

void BM_SqliteIndiceOEscaneo(benchmark::State& state)
{
    BusquedaCodigo* b = caja();
    correrCaso(state, b && b->conectado() ? b->conexion() : nullptr);
}
BENCHMARK(BM_SqliteIndiceOEscaneo)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_PgIndiceOEscaneo(benchmark::State& state) { correrCaso(state, conexionPg()); }
BENCHMARK(BM_PgIndiceOEscaneo)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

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
        // (sent at once, not after the keys' pause; waited for on this thread)
        b->esperaBusqueda();
        filas = b->LstBusqueda()->count();
    }
    state.counters["filas"] = filas;
}
BENCHMARK(BM_CajaBusqueda)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The first search of a new connection, as a window's box makes it: the
// connection opened and readied for its look-ups, its memory too (not
// timed), then the box's statement for three characters (timed), which
// read the most candidates: "123" (about 4,000) and "yer" (about 25,000).
// Each iteration on a connection of its own: what the engine keeps per
// connection starts empty each time.
void BM_PrimeraBusquedaConexionNueva(benchmark::State& state)
{
    if (!caja() || !caja()->conectado()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const QString sql = sentencia(QString::fromLatin1(kTextos[state.range(0)]), 0);
    int filas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AdoConnection cn;
        cn.Open(cadena());
        cn.paraLecturasSueltas();
        MemoriaLecturas::preparaPara(cn, QStringLiteral("V_TARMENO"));
        state.ResumeTiming();
        filas = correr(cn, sql);
        state.PauseTiming();
        cn.Close();
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
}
BENCHMARK(BM_PrimeraBusquedaConexionNueva)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(16);

// The clerk types the code "654321" and Enter as fast as a scanner does:
// each key's own time on the window's thread (its worst, "tecla_max_ms"),
// and the time from the first key to the Enter handled with the answer
// listed ("hasta_enter_ms", the window's events running as they do for
// the operator; the box waits its pause after the last key, then the
// search runs off the window's thread).  `state.range(0)`: 0 the keys
// typed together, 1 the keys 30 ms apart.
void BM_CajaTecleo(benchmark::State& state)
{
    BusquedaCodigo* b = caja();
    if (!b || !b->conectado()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    QLineEdit* txt = b->TxtBusqueda();
    const QString codigo = QStringLiteral("654321");
    const int pausa = state.range(0) == 1 ? 30 : 0;
    double teclaMax = 0;
    double hastaEnter = 0;
    int filas = 0;
    for (auto _ : state) {
        txt->setText(QString());
        QElapsedTimer total;
        total.start();
        for (QChar c : codigo) {
            QElapsedTimer t;
            t.start();
            QKeyEvent ev(QEvent::KeyPress, Qt::Key(c.unicode()), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(txt, &ev);
            QCoreApplication::processEvents();
            teclaMax = std::max(teclaMax, t.nsecsElapsed() / 1e6);
            if (pausa) {
                QElapsedTimer p;
                p.start();
                while (p.elapsed() < pausa)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        }
        // Enter: the box hands over what was typed; as for a host that
        // needs the rows, the answer is listed first.
        while (b->buscando())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        hastaEnter = total.nsecsElapsed() / 1e6;
        filas = b->LstBusqueda()->count();
    }
    state.counters["tecla_max_ms"] = teclaMax;
    state.counters["hasta_enter_ms"] = hastaEnter;
    state.counters["filas"] = filas;
}
BENCHMARK(BM_CajaTecleo)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_BareSqliteMismaSentencia)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The catalogues brought to the program's schema version first (an older
// catalogue gets the search table of the item search from the upgrade).
void alDia()
{
    QList<AdoConnection*> conexiones;
    AdoConnection sqlite;
    if (QFile::exists(ConnString::sqliteFileFor(benchDb()))) {
        try {
            sqlite.Open(cadena());
            conexiones << &sqlite;
        } catch (const AdoException& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        }
    }
    if (AdoConnection* pg = conexionPg())
        conexiones << pg;
    for (AdoConnection* cn : conexiones) {
        QString error;
        if (Esquema::versionInstalada(*cn) < Esquema::versionActual() && !Esquema::instalar(*cn, &error))
            std::fprintf(stderr, "no se pudo actualizar la base: %s\n", qPrintable(error));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    alDia();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
