// The print rows of a 500-line voucher with batches (GeneraAuxiliarComprobantes)
// against the same reads and INSERTs prepared on the bare engine, each
// statement committed on its own, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON):
//   ./build/bench/comprobantes_bench
// Alone it makes its own embedded database under a temporary station
// folder; inside velocidad_bench the voucher goes into the 1,000,000-item
// catalogue (its items 1 to 500), written there the first time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <sqlite3.h>

#include "basebench.h"
#include "core/modglobal.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "printing/vouchers/generaauxiliar.h"

namespace {

// Both the number of lines written and the count the fixture expects to find, so changing it makes
// a voucher stored with another count fail the reuse check.
constexpr int kLineas = 500;
// The key joins the pieces BM_FilasComprobante passes separately: 0001 + 00009999 + A. Both
// benchmarks reach the same voucher only while the two forms agree.
const char* const kId = "000100009999A";

struct Fixture {
    std::unique_ptr<QTemporaryDir> dir;
    bool ok = false;
    // Leaves ok false on an early return, which makes both benchmarks skip instead of timing an
    // absent voucher.
    Fixture()
    {
        sqlite3* h = abreBaseFilas(QStringLiteral("BENCHCPTE"), dir);
        if (!h)
            return;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        const std::string hay = std::string("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS WHERE TC = 'FC' AND IdComprobante = '")
                                + kId + "'";
        // A voucher that already has exactly 500 lines is reused, so a database that is kept
        // between runs is filled only once.
        if (cuentaBare(h, hay.c_str()) == kLineas) {
            ok = true;
            return;
        }
        // One transaction holds the whole fill; without it each of the 1,500 or so inserts would
        // commit separately.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        const QString cpte = QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Moneda, Importe) VALUES ('FC', '%1', 0, '   1', 1)")
                                 .arg(QLatin1String(kId));
        sqlite3_exec(h, cpte.toUtf8().constData(), nullptr, nullptr, nullptr);
        for (int i = 1; i <= kLineas; ++i) {
            // Item codes are padded on the left to 25 characters: item 12 becomes 23 spaces
            // followed by 12.
            const QString item = QString::number(i).rightJustified(25, u' ');
            // For i = 12, %1 is the padded code, %2 is 12 and %4 is 2, so the line carries
            // 'L12|D2' and the despatch row added is D12. OR IGNORE leaves existing items and
            // despatches in place when they conflict.
            const QString s =
                QStringLiteral("INSERT OR IGNORE INTO V_TARMENO (IDARTICULO, DESCRIPCION, CodigoArtProveedor) "
                               "VALUES ('%1', 'ARTICULO %2', 'P-%2');"
                               "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, "
                               "IdUnidad, Cantidad, Importe, Total, Importe_S_IVA, AlicIVA, Nro_Lote, Nro_Serie) VALUES "
                               "('FC', '%3', 0, '%1', 'ARTICULO %2', '   1', 2, 100, 200, 100, 21, 'L%2|D%4', '1|1');"
                               "INSERT OR IGNORE INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('D%2', 'AD1', "
                               "'BRASIL');")
                    .arg(item, QString::number(i), QLatin1String(kId), QString::number(i % 10));
            char* err = nullptr;
            if (sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
                std::fprintf(stderr, "%s\n", err);
                sqlite3_free(err);
                return;
            }
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        ok = true;
    }
};

// The fixture is built on the first call and shared afterwards. Both benchmarks call this before
// their timing loop, so the fill is not measured.
Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_FilasComprobante(benchmark::State& s)
{
    if (!fx().ok) {
        s.SkipWithError("sin base");
        return;
    }
    // The parameters are built inside the loop, so their cost counts towards the program's time.
    for (auto _ : s) {
        ModGlobal::ParametrosFilasComprobante p;
        p.TC = QStringLiteral("FC");
        p.SucursalDesde = QStringLiteral("0001");
        p.NumeroDesde = QStringLiteral("00009999");
        p.LetraDesde = QStringLiteral("A");
        p.ComplementoDesde = QStringLiteral("0");
        ModGlobal::GeneraAuxiliarComprobantes(p).Ejecuta();
    }
    s.counters["lineas"] = kLineas;
}

// The same work on the bare engine: the owner's rows deleted, the lines read
// once, the title rows, for each line the two despatch look-ups (batch text
// and despatch row), the supplier code look-up and the row INSERT, the
// batch summary row, and the amount in words and header text written on
// every row; each statement committed on its own.
void BM_FilasComprobanteDesnudo(benchmark::State& s)
{
    if (!fx().ok) {
        s.SkipWithError("sin base");
        return;
    }
    // The handle is borrowed: this function finalizes its own statements but does not close the
    // connection.
    sqlite3* h = layerHandle();
    sqlite3_stmt *lineas = nullptr, *despacho = nullptr, *proveedor = nullptr, *fila = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT IdArticulo, Descripcion, Importe, Total, Nro_Lote, Nro_Serie FROM V_MV_CPTEINSUMOS "
                       "WHERE TC = 'FC' AND IdComprobante = ? AND IdComplemento = 0 ORDER BY ID",
                       -1, &lineas, nullptr);
    sqlite3_prepare_v2(h, "SELECT ControladoPor, Descripcion FROM stk_despachos WHERE NroLote = ?", -1, &despacho,
                       nullptr);
    sqlite3_prepare_v2(h, "SELECT CodigoArtProveedor FROM V_TARMENO WHERE IDARTICULO = ?", -1, &proveedor, nullptr);
    // the row with every column the program writes for a line
    sqlite3_prepare_v2(h,
                       "INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Columna1, Columna2, "
                       "Columna5, Columna6, Columna8, PiedePagina, IDARTICULO, Columna3, Columna4, Columna7, Columna9, "
                       "Columna10, Columna11, Columna12, Columna13, Columna14, Columna15, CANTIDAD_ORIGEN, COLUMNA17, "
                       "Columna16) VALUES ('PC|U', 'FC', ?, 0, 'IN', ?, ?, ?, ?, ?, ?, ?, '   1', '2', '100,00', ?, '', "
                       "'', '0', '', '', '', NULL, 21, ?)",
                       -1, &fila, nullptr);
    // Compiles its text on every call, unlike the four statements prepared before the loop.
    const auto exec = [h](const char* sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); };
    for (auto _ : s) {
        // Clears the rows of the previous iteration, so each pass starts with none for this user
        // and the table does not grow.
        exec("DELETE FROM AUX_MV_CPTE WHERE Usuario = 'PC|U'");
        // Each entry supplies the last two values, Tipo and Seccion, so the second row gets 'M'
        // and 'Insumos'.
        for (const char* tipo : {"'3', NULL", "'M', 'Insumos'", "'3', NULL"})
            exec((std::string("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Seccion) "
                              "VALUES ('PC|U', 'FC', '") + kId + "', 0, " + tipo + ")").c_str());
        sqlite3_bind_text(lineas, 1, kId, -1, SQLITE_STATIC);
        while (sqlite3_step(lineas) == SQLITE_ROW) {
            // These pointers belong to the current row of lineas and last only until it is stepped
            // or reset, so they are used within this pass.
            const char* item = reinterpret_cast<const char*>(sqlite3_column_text(lineas, 0));
            const char* lote = reinterpret_cast<const char*>(sqlite3_column_text(lineas, 4));
            sqlite3_bind_text(despacho, 1, lote, -1, SQLITE_TRANSIENT);
            sqlite3_step(despacho);
            // A reset keeps the binding, so the second step repeats the look-up with the same key.
            // The second reset is needed before the next line can bind its own.
            sqlite3_reset(despacho);
            sqlite3_step(despacho);
            sqlite3_reset(despacho);
            sqlite3_bind_text(proveedor, 1, item, -1, SQLITE_TRANSIENT);
            sqlite3_step(proveedor);
            // Copied before the reset below, which would invalidate the column's text. A NULL code
            // or a missing item becomes an empty string.
            const std::string prov = reinterpret_cast<const char*>(sqlite3_column_text(proveedor, 0) ? sqlite3_column_text(proveedor, 0) : (const unsigned char*)"");
            sqlite3_reset(proveedor);
            // Parameters follow the order of the question marks, not the column numbers: 4 and 5
            // fill Columna5 and Columna6, 9 fills Columna9 and 10 fills Columna16.
            sqlite3_bind_text(fila, 1, kId, -1, SQLITE_STATIC);
            sqlite3_bind_text(fila, 2, item, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(fila, 3, reinterpret_cast<const char*>(sqlite3_column_text(lineas, 1)), -1, SQLITE_TRANSIENT);
            // Ready-made texts for the line's 100 and 200 plus 21 percent, so this side does no
            // arithmetic or number formatting.
            sqlite3_bind_text(fila, 4, "121,00", -1, SQLITE_STATIC);
            sqlite3_bind_text(fila, 5, "242,00", -1, SQLITE_STATIC);
            sqlite3_bind_text(fila, 6, lote, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(fila, 7, prov.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(fila, 8, item, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(fila, 9, reinterpret_cast<const char*>(sqlite3_column_text(lineas, 5)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(fila, 10, reinterpret_cast<const char*>(sqlite3_column_text(lineas, 1)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_step(fila);
            sqlite3_reset(fila);
        }
        // Ends the read and lets the next iteration bind the voucher key again.
        sqlite3_reset(lineas);
        exec((std::string("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Seccion) "
                          "VALUES ('PC|U', 'FC', '") + kId + "', '0', 'ZZ', 'L1 D1')").c_str());
        // This update and the next each touch every row of the pass: 3 title rows, 500 lines and
        // the summary, 504 in all.
        exec("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ' un Pesos con 00/100' WHERE Usuario = 'PC|U'");
        exec("UPDATE AUX_MV_CPTE SET Encabezado = '.' WHERE Usuario = 'PC|U'");
    }
    sqlite3_finalize(lineas);
    sqlite3_finalize(despacho);
    sqlite3_finalize(proveedor);
    sqlite3_finalize(fila);
    s.counters["lineas"] = kLineas;
}

BENCHMARK(BM_FilasComprobanteDesnudo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilasComprobante)->Unit(benchmark::kMillisecond);

}  // namespace

#ifndef ARTICULOS_BENCH_JUNTOS
// Compiled only when the benchmark is built alone; with ARTICULOS_BENCH_JUNTOS defined, the file
// contributes its benchmarks without an entry point.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Connections are released before the temporary folder goes, so the database is not deleted
    // while still open. The folder is dropped explicitly because the static fixture would
    // otherwise outlive app.
    ModGlobal::liberarConexiones();
    fx().dir.reset();
    return 0;
}
#endif
