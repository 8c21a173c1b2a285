// A first install of the schema on SQLite: what the demo tool, a new
// station's database and every test fixture pay before the first item.
// The install is run in one statement batch; each ALTER TABLE in it made
// SQLite read its whole schema again, so the schema keeps columns in their
// CREATE TABLE.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>

#include "data/connstring.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"

namespace {

void BM_InstalaEsquemaSqlite(benchmark::State& st)
{
    QTemporaryDir carpeta;
    qputenv("ARTICULOS_HOME", carpeta.path().toLocal8Bit());
    int n = 0;
    for (auto _ : st) {
        const QString nombre = QStringLiteral("ESQ%1").arg(n++);
        QString error;
        if (!Esquema::crearBaseSqlite(nombre, &error)) {
            st.SkipWithError(qPrintable(error));
            return;
        }
        st.PauseTiming();
        ModGlobal::liberarConexiones();
        QFile::remove(ConnString::sqliteFileFor(nombre));
        st.ResumeTiming();
    }
}
BENCHMARK(BM_InstalaEsquemaSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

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
