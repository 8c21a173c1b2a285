// Export of 20,000 rows x 8 columns of the generated catalogue to a
// workbook file: the program's query export against libxlsxwriter writing
// the same values straight from the engine, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON):
//   ARTICULOS_HOME=/tmp/perfhome ./build/src/app/articulos-datos --base BENCH --articulos 1000000
//   ARTICULOS_HOME=/tmp/perfhome ./build/bench/excel_bench
// (ARTICULOS_BENCH_DB names another database.)
//
// - BareXlsx: sqlite3 steps the rewritten query and libxlsxwriter writes
//   each value typed (text, number, date) into one sheet;
// - ExportarExcelPorRS: the whole export with the busy window updated
//   before and after every cell, as the program runs it;
// - ExportarExcelPorRSAviso50ms: the busy window repainted at most every
//   50 ms (its texts and cancel answer read on every call);
// - ExportarExcelPorRSSinAviso: the same with no busy window connected.
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSqlDriver>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "ui/modexportarexcel.h"
#include "platform/programa.h"

namespace {

const QString kConsulta = QStringLiteral(
    "SELECT TOP 20000 IDARTICULO, DESCRIPCION, IDRUBRO, COSTO, PRECIO1, PRECIO2, CoefCpra, FhAlta "
    "FROM V_TARMENO ORDER BY ID");

QString destino() { return QDir(QDir::tempPath()).filePath(QStringLiteral("excel_bench.xlsx")); }

bool abre()
{
    static int ok = -1;
    if (ok >= 0)
        return ok == 1;
    ok = 0;
    const QString file = ConnString::sqliteFileFor(benchDb());
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "falta %s: crearla con articulos-datos --base %s --articulos 1000000\n",
                     qPrintable(file), qPrintable(benchDb()));
        return false;
    }
    ok = abreBench() ? 1 : 0;
    return ok == 1;
}

void BM_BareXlsx(benchmark::State& state)
{
    sqlite3* h = abre() ? layerHandle() : nullptr;
    if (!h) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    const QString sql = ModGlobal::gDB().gCnn().dialect()->rewrite(kConsulta).front().text;
    const QByteArray ruta = QFile::encodeName(destino());
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
        lxw_workbook* wb = workbook_new(ruta.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        workbook_add_worksheet(wb, nullptr);
        lxw_format* money = workbook_add_format(wb);
        format_set_num_format(money, "#,##0.00");
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "dd/mm/yyyy");
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), sqlite3_column_name(st, c), nullptr);
        lxw_row_t fila = 1;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL: break;
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    worksheet_write_number(ws, fila, lxw_col_t(c), sqlite3_column_double(st, c), money);
                    break;
                default: {
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    if (c == 7) {
                        lxw_datetime d{};
                        std::sscanf(t, "%d-%d-%d %d:%d", &d.year, &d.month, &d.day, &d.hour, &d.min);
                        worksheet_write_datetime(ws, fila, lxw_col_t(c), &d, date);
                    } else {
                        worksheet_write_string(ws, fila, lxw_col_t(c), t, nullptr);
                    }
                }
                }
            }
            ++fila;
        }
        sqlite3_finalize(st);
        workbook_close(wb);
        state.counters["filas"] = double(fila - 1);
    }
}
BENCHMARK(BM_BareXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();

enum class Aviso { Cada, Cada50ms, Ninguno };

void exporta(benchmark::State& state, Aviso aviso)
{
    if (!abre()) {
        state.SkipWithError("sin base de prueba");
        return;
    }
    // The program's own busy window (which repaints at most every 50 ms),
    // or none at all.
    static const ModExportarExcel::AvisoExportacion programa = ModExportarExcel::aviso();
    ModExportarExcel::aviso() = aviso == Aviso::Ninguno ? ModExportarExcel::AvisoExportacion{} : programa;
    if (aviso == Aviso::Cada50ms) {
        auto real = ModExportarExcel::aviso().mostrar;
        ModExportarExcel::aviso().mostrar = [real, reloj = QElapsedTimer(), ultimo = false](
                                                const QString& a, const QString& b, const QString& c) mutable {
            if (!reloj.isValid() || reloj.elapsed() >= 50) {
                reloj.restart();
                ultimo = real(a, b, c);
            }
            return ultimo;
        };
    }
    for (auto _ : state) {
        QString sql = kConsulta;
        ModExportarExcel::ExportarExcelPorRS(sql, false, QString(), QString(), destino());
    }
}

void BM_ExportarExcelPorRS(benchmark::State& state) { exporta(state, Aviso::Cada); }
BENCHMARK(BM_ExportarExcelPorRS)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportarExcelPorRSAviso50ms(benchmark::State& state) { exporta(state, Aviso::Cada50ms); }
BENCHMARK(BM_ExportarExcelPorRSAviso50ms)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportarExcelPorRSSinAviso(benchmark::State& state) { exporta(state, Aviso::Ninguno); }
BENCHMARK(BM_ExportarExcelPorRSSinAviso)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#ifndef ARTICULOS_BENCH_JUNTOS
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Programa::configuraRegion();   // the zone and number settings the program starts with
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    QFile::remove(destino());
    return 0;
}
#else
// In one program with other benchmarks the workbook goes when it ends.
namespace {
struct Limpieza {
    ~Limpieza() { QFile::remove(destino()); }
} limpieza;
}  // namespace
#endif
