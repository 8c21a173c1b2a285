// The save of a new item on the large catalogue (its row, categories, the
// identity unit row and the general equivalence of its unit taken over from
// another item), through the data layer, against the same statements run
// prepared on the bare engine in one transaction, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON):
//   ARTICULOS_HOME=/tmp/perfhome ./build/src/app/articulos-datos --base BENCH --articulos 1000000
//   ARTICULOS_HOME=/tmp/perfhome ./build/bench/grabacion_bench
// (ARTICULOS_BENCH_DB names another database.)  Each run adds its items to
// the database; the benchmark adds the indexes of the present schema that
// the save's look-ups use when the database lacks them.
//
// - GrabaArticuloNuevo: the whole save of the item window's model, from
//   the fields to the commit (the reads the save makes included).
// - ConstruyeLista: the list alone (the save's reads).
// - BareGrabacion: the statements that save wrote, each rewritten once for
//   the engine and run prepared, between BEGIN and COMMIT.
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/grabacionarticulo.h"
#include "item/pasosgrabacion.h"
#include "platform/operador.h"
#include "platform/utilidades.h"

namespace {

// Codes of this run, unique across runs.
QString Codigo(long n)
{
    static const QString prefijo = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000, 36).toUpper();
    return QStringLiteral("G") + prefijo + QStringLiteral("-") + QString::number(n);
}

bool abre()
{
    static const bool ok = [] {
        if (!QFile::exists(ConnString::sqliteFileFor(benchDb()))) {
            std::fprintf(stderr, "falta la base %s: crearla con articulos-datos\n", qPrintable(benchDb()));
            return false;
        }
        setOperador(std::make_shared<ScriptedOperator>());
        DB_Dll& g = ModGlobal::gDB();
        g.gServidor = QStringLiteral("sqlite");
        g.gDBName = benchDb();
        g.gUsuario = g.gDBName;
        g.gUserPassWord = g.gDBName;
        g.SinMensajes = true;
        g.OpenServerADODB(false, 3, QString(), false, false);
        if (!g.gOpenFlag)
            return false;
        try {
            // The indexes the save's look-ups need (as the upgrade adds them).
            g.gCnn().Execute(QStringLiteral(
                "IF INDEXPROPERTY(OBJECT_ID('S_TA_EQUIV'), 'IX_S_TA_EQUIV_GENERAL', 'IndexID') IS NULL "
                "CREATE INDEX IX_S_TA_EQUIV_GENERAL ON S_TA_EQUIV (PARATODOS, IDUNIDAD)"));
            g.gCnn().Execute(QStringLiteral(
                "IF INDEXPROPERTY(OBJECT_ID('S_TA_EQUIV'), 'IX_S_TA_EQUIV_GENERAL_EQUIV', 'IndexID') IS NULL "
                "CREATE INDEX IX_S_TA_EQUIV_GENERAL_EQUIV ON S_TA_EQUIV (PARATODOS, IDUNIDAD_EQUIV)"));
            g.gCnn().Execute(QStringLiteral(
                "IF NOT EXISTS (SELECT * FROM S_TA_EQUIV WHERE IDARTICULO = 'BENCH-GENERAL') INSERT INTO S_TA_EQUIV "
                "(IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE, PARATODOS) VALUES ('BENCH-GENERAL', '   6', "
                "'   1', 6, 1)"));
            // The general rows that earlier runs copied to their items: each
            // run starts from the catalogue as generated.
            g.gCnn().Execute(QStringLiteral("DELETE FROM S_TA_EQUIV WHERE PARATODOS = 1 AND IDARTICULO LIKE 'G%-%'"));
        } catch (const AdoException& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
            return false;
        }
        return true;
    }();
    return ok;
}

struct Articulo {
    CamposMapa c;
    EstadoArticulo e;
    GrabacionArticulo::Entrada entrada;
    explicit Articulo(const QString& codigo)
    {
        c.escribe(QStringLiteral("IdArticulo"), codigo);
        c.escribe(QStringLiteral("descripcion"), QStringLiteral("ARTICULO DE PRUEBA"));
        c.escribe(QStringLiteral("IdUnidad"), QStringLiteral("1"));
        c.escribe(QStringLiteral("Costo"), QStringLiteral("12,5"));
        e.mTabla = QStringLiteral("V_Tarmeno");
        e.mCategorias = QStringList{QString(), QStringLiteral("1")};
        e.mAlta = true;
        entrada.usuario = QStringLiteral("ADMIN");
    }
};

long gSiguiente = 0;

// Every saved item takes over the general equivalence as a general row of
// its own; removed outside the timing, so that each iteration meets the
// same catalogue.
void QuitaGenerales(benchmark::State& state, const QString& codigo)
{
    state.PauseTiming();
    ModGlobal::gDB().gCnn().Execute(QStringLiteral("DELETE FROM S_TA_EQUIV WHERE PARATODOS = 1 AND IDARTICULO = ")
                                    + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)));
    state.ResumeTiming();
}

void BM_GrabaArticuloNuevo(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    for (auto _ : state) {
        const QString codigo = Codigo(++gSiguiente);
        Articulo a(codigo);
        const auto r = GrabacionArticulo::Graba(a.c, a.e, a.entrada);
        if (!r.ejecutada) {
            state.SkipWithError("la grabacion fallo");
            return;
        }
        QuitaGenerales(state, codigo);
    }
}
BENCHMARK(BM_GrabaArticuloNuevo)->Unit(benchmark::kMicrosecond);

// The list alone (the save's reads, nothing written), to tell the reads
// from the run.
void BM_ConstruyeLista(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    for (auto _ : state) {
        Articulo a(Codigo(++gSiguiente));
        QString campo;
        PasosGrabacion paso(a.e, [] { return QString(); });
        GrabacionArticulo::Lista lista;
        benchmark::DoNotOptimize(GrabacionArticulo::Construye(a.c, a.e, a.entrada, paso, campo, lista));
    }
}
BENCHMARK(BM_ConstruyeLista)->Unit(benchmark::kMicrosecond);

void bindValores(sqlite3_stmt* st, const QVariantList& valores, std::vector<QByteArray>& textos)
{
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant& v = valores[i];
        if (v.isNull()) {
            sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                   || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_double(st, i + 1, v.toDouble());
        } else {
            textos.push_back(v.toString().toUtf8());
            sqlite3_bind_text(st, i + 1, textos.back().constData(), int(textos.back().size()), SQLITE_STATIC);
        }
    }
}

void BM_BareGrabacion(benchmark::State& state)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    // The statements of one save, with the code as a marker to replace.
    const QString marca = Codigo(0) + QStringLiteral("X");
    Articulo a(marca);
    QString campo;
    PasosGrabacion paso(a.e, [] { return QString(); });
    GrabacionArticulo::Lista lista;
    if (!GrabacionArticulo::Construye(a.c, a.e, a.entrada, paso, campo, lista)) {
        state.SkipWithError("no se pudo armar la lista");
        return;
    }
    sqlite3* db = layerHandle();
    SqlDialect* d = ModGlobal::gDB().gCnn().dialect();
    // Rewritten once; each run puts its own code in the texts and values.
    std::vector<SqlStatement> sentencias;
    for (const GrabacionArticulo::Sentencia& s : lista)
        for (const SqlStatement& st : d->rewrite(s.texto))
            if (st.kind == SqlStatement::Plain)
                sentencias.push_back(st);
    auto cambia = [&](QVariantList& valores, const QString& codigo) {
        for (QVariant& v : valores)
            if (v.typeId() == QMetaType::QString && v.toString().contains(marca))
                v = v.toString().replace(marca, codigo);
    };
    for (auto _ : state) {
        const QString codigo = Codigo(++gSiguiente);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        bool bien = true;
        for (SqlStatement st : sentencias) {
            {
                st.text.replace(marca, codigo);
                st.guard.replace(marca, codigo);
                cambia(st.params, codigo);
                cambia(st.guardParams, codigo);
                std::vector<QByteArray> textos;
                if (!st.guard.isEmpty()) {
                    sqlite3_stmt* g = nullptr;
                    sqlite3_prepare_v2(db, st.guard.toUtf8().constData(), -1, &g, nullptr);
                    bindValores(g, st.guardParams, textos);
                    const bool hay = sqlite3_step(g) == SQLITE_ROW;
                    sqlite3_finalize(g);
                    if (hay == st.guardNegated)
                        continue;
                }
                sqlite3_stmt* p = nullptr;
                if (sqlite3_prepare_v2(db, st.text.toUtf8().constData(), -1, &p, nullptr) != SQLITE_OK) {
                    bien = false;
                    break;
                }
                bindValores(p, st.params, textos);
                while (sqlite3_step(p) == SQLITE_ROW) {
                }
                sqlite3_finalize(p);
            }
        }
        sqlite3_exec(db, bien ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
        if (!bien) {
            state.SkipWithError("una sentencia no se pudo preparar");
            return;
        }
        QuitaGenerales(state, codigo);
    }
}
BENCHMARK(BM_BareGrabacion)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    return 0;
}
