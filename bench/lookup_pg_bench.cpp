// Single-row look-up of an item by code on PostgreSQL: the data layer
// against a bare prepared QtSql query of the same row, in the same run.
//
// ARTICULOS_BENCH_PG names the server ("pg~HOST~PORT"); without it every
// case is skipped.  The database is ARTICULOS_BENCH_PG_DB (default
// "articulos_bench"), login and password equal to its name, as the suite
// does; it must exist (createuser/createdb).  On first use the schema and
// a catalogue of ARTICULOS_BENCH_PG_ITEMS items (default 50000) are loaded.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <clocale>
#include <cstdio>
#include <random>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"

namespace {

QString env(const char* name, const QString& def)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? def : v;
}

int maxId(AdoConnection& cn)
{
    try {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT MAX(ID) AS N FROM V_TARMENO"), &cn);
        return rs.Fields(0).Value().toInt();
    } catch (const AdoException&) {
        return 0;
    }
}

struct Fixture {
    QSqlDatabase bare;
    int items = 0;
    bool ok = false;
    QString why = QStringLiteral("ARTICULOS_BENCH_PG no indica un servidor PostgreSQL");
    Fixture()
    {
        const QString server = qEnvironmentVariable("ARTICULOS_BENCH_PG");
        if (server.isEmpty())
            return;
        const QString db = env("ARTICULOS_BENCH_PG_DB", QStringLiteral("articulos_bench"));
        DB_Dll& g = ModGlobal::gDB();
        g.gServidor = server;
        g.gDBName = db;
        g.gUsuario = db;
        g.gUserPassWord = db;
        g.SinMensajes = true;
        g.OpenServerADODB(false, 3, QString(), false, false);
        if (!g.gOpenFlag || !g.gCnn().isOpen()) {
            why = QStringLiteral("no se pudo abrir %1 en %2").arg(db, server);
            return;
        }
        AdoConnection& cn = g.gCnn();
        items = maxId(cn);
        if (items == 0) {
            QString err;
            DemoData::Opciones op;
            op.articulos = env("ARTICULOS_BENCH_PG_ITEMS", QStringLiteral("50000")).toInt();
            std::fprintf(stderr, "cargando %d articulos en %s...\n", op.articulos, qPrintable(db));
            if (!Esquema::instalar(cn, &err) || !DemoData::cargar(cn, op, &err)) {
                why = QStringLiteral("no se pudo cargar la base: ") + err;
                return;
            }
            items = maxId(cn);
        }
        const ConnSpec s = ConnString::parse(QStringLiteral("Server=%1;Database =%2;").arg(server, db));
        bare = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_bare"));
        bare.setHostName(s.host);
        bare.setPort(s.port);
        bare.setDatabaseName(db);
        bare.setUserName(db);
        bare.setPassword(db);
        if (!bare.open()) {
            why = bare.lastError().text();
            return;
        }
        ok = items > 0;
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

bool ready(benchmark::State& state)
{
    if (fx().ok)
        return true;
    state.SkipWithError(qPrintable(fx().why));
    return false;
}

// A statement prepared once on the bare connection, run with one random
// code after another (`recortado`: the code without its blanks).
void barePrepared(benchmark::State& state, const QString& sql, bool recortado)
{
    if (!ready(state))
        return;
    QSqlQuery q(fx().bare);
    q.setForwardOnly(true);
    q.prepare(sql);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, fx().items);
    for (auto _ : state) {
        const QString codigo = DemoData::codigoArticulo(pick(rng));
        q.bindValue(0, recortado ? codigo.trimmed() : codigo);
        q.exec();
        if (q.next())
            benchmark::DoNotOptimize(q.value(0));
    }
}

void BM_PgBarePrepared(benchmark::State& state)
{
    barePrepared(state, QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = ?"), false);
}
BENCHMARK(BM_PgBarePrepared);

void BM_PgBareLiteral(benchmark::State& state)
{
    if (!ready(state))
        return;
    QSqlQuery q(fx().bare);
    q.setForwardOnly(true);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, fx().items);
    for (auto _ : state) {
        q.exec(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = ")
               + DB_Dll::SQLValue(DemoData::codigoArticulo(pick(rng))));
        if (q.next())
            benchmark::DoNotOptimize(q.value(0));
    }
}
BENCHMARK(BM_PgBareLiteral);

// What the look-up costs the server and the driver alone: the statement
// DatosTabla runs (every column, the trimmed code), prepared bare; and every
// column of the row by its exact code.
void BM_PgBarePreparedSameStatement(benchmark::State& state)
{
    if (!ready(state))
        return;
    const auto st = ModGlobal::gDB().gCnn().dialect()->rewrite(
        DB_Dll::SentenciaDatosTabla(QStringLiteral("V_TARMENO"), DemoData::codigoArticulo(1).trimmed(),
                                    QStringLiteral("IDARTICULO"), 8, QString(), true));
    barePrepared(state, st.front().text, true);
}
BENCHMARK(BM_PgBarePreparedSameStatement);

void BM_PgBarePreparedAllColumns(benchmark::State& state)
{
    barePrepared(state, QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO = ?"), false);
}
BENCHMARK(BM_PgBarePreparedAllColumns);

void BM_PgDatosTabla(benchmark::State& state)
{
    if (!ready(state))
        return;
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, fx().items);
    DB_Dll& g = ModGlobal::gDB();
    for (auto _ : state) {
        const QVariant v = g.DatosTabla(QStringLiteral("V_TARMENO"), DemoData::codigoArticulo(pick(rng)),
                                        QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_PgDatosTabla);

void BM_PgRecordsetOpen(benchmark::State& state)
{
    if (!ready(state))
        return;
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, fx().items);
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    for (auto _ : state) {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = ")
                    + DB_Dll::SQLValue(DemoData::codigoArticulo(pick(rng))),
                &cn);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}
BENCHMARK(BM_PgRecordsetOpen);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fx().bare.close();
    ModGlobal::liberarConexiones();
    return 0;
}
