// The speed figures' benchmarks in one program, so that one randomly
// interleaved run compares each case with its bare engine under the same
// load: the code resolver (resolutor_bench.cpp), the grid's pages
// (grid_bench.cpp), the spreadsheet export (excel_bench.cpp), the
// single-row look-up (lookup_bench.cpp), the spreadsheet editor's sheet
// (planilla_bench.cpp), the code box key by key (teclas_bench.cpp), the
// price history (historialprecios_bench.cpp), a voucher's preview
// (informes_bench.cpp), the voucher and receipt print rows
// (comprobantes_bench.cpp, recibos_bench.cpp) and the FTP transfers
// (ftp_bench.cpp) and the mass increase (aumento_bench.cpp, on a copy of
// the catalogue), with their names kept.  They share the main connection
// to the large catalogue.
//
//   ARTICULOS_HOME=/tmp/perfhome ./build/bench/velocidad_bench \
//       --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
//       --benchmark_report_aggregates_only=true
//
// The program starts as the spreadsheet benchmark does (the program's zone
// and number settings, es_AR as the default locale).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <clocale>

#include "data/modglobal_db.h"
#include "platform/programa.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Programa::configuraRegion();
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    return 0;
}
