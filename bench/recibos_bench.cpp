// The print rows of a receipt that settles 200 vouchers with 200 entry lines
// (IMP_Recibos::GeneraAuxiliarRecibo_PagoCobranza) against the same
// look-ups and inserts prepared on the bare engine, in the same run.
//
// How to run (Release or RelWithDebInfo build with -DARTICULOS_BENCH=ON):
//   ./build/bench/recibos_bench
// Alone it makes its own embedded database under a temporary station
// folder; inside velocidad_bench the receipt goes into the 1,000,000-item
// catalogue, written there the first time.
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
#include "printing/receipts/imp_recibos.h"

namespace {

// Sets the number of vouchers, applications and entry lines written, and also the count that marks
// a receipt as already present.
constexpr int kFilas = 200;

// Prepares the receipt once for both cases. `dir` owns the temporary station folder, so it must
// live until the connections are closed.
struct Fixture {
    std::unique_ptr<QTemporaryDir> dir;
    bool ok = false;
    Fixture()
    {
        sqlite3* h = abreBaseFilas(QStringLiteral("BENCHRC"), dir);
        if (!h)
            return;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        // The receipt is written in one transaction, so a count of exactly `kFilas` applications
        // means an earlier run left it complete and it can be reused.
        if (cuentaBare(h, "SELECT COUNT(*) FROM MV_APLICACION WHERE TC_PRINT = 'CB' AND IDCOMPROBANTE_PRINT = "
                          "'000100009999X'") == kFilas) {
            ok = true;
            return;
        }
        // One script inside one transaction: without BEGIN and COMMIT each INSERT would commit
        // separately. OR IGNORE keeps accounts and voucher types that the catalogue already has.
        std::string s = "BEGIN;"
                        "INSERT OR IGNORE INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('CLI', 'Cliente', '');"
                        "INSERT OR IGNORE INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('CAJA', 'Caja', 'EF');"
                        "INSERT OR IGNORE INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('FC', 'Factura', 'VENTAS');";
        for (int i = 1; i <= kFilas; ++i) {
            char id[16];
            // For i = 1 this gives 000100000001A: branch 0001, number 00000001, letter A. That is
            // 13 characters and the terminator, within the 16 of `id`. `substr(4, 8)` below takes
            // the number back out.
            std::snprintf(id, sizeof id, "0001%08dA", i);
            const std::string n = std::to_string(i);
            s += "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, Importe) VALUES ('FC', '" +
                 std::string(id) + "', 0, '2024-03-05T00:00:00', 'CLI', 100);";
            s += "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, IMPORTE) VALUES ('FC', '0001', '" +
                 std::string(id).substr(4, 8) + "', 'A', 'CLI', 1, 100);";
            // Each voucher is worth 100 and the receipt applies 60 to it, so 40 stays open. The
            // bare case writes these same three amounts into its rows.
            s += "INSERT INTO MV_APLICACION (TC, IdComprobante, CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                 "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('CB', "
                 "'000100009999X', 'CLI', 'FC', '" + std::string(id) + "', '0001', '" + std::string(id).substr(4, 8) +
                 "', 'A', 60, 'CB', '000100009999X');";
            // One cash line of 60 per application, with `i` as its sequence, so the receipt has as
            // many entry lines as settled vouchers.
            s += "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, IMPORTE, Detalle) VALUES "
                 "('CB', '0001', '00009999', 'X', 'CAJA', " + n + ", 60, 'Cobranza');";
        }
        s += "COMMIT;";
        char* err = nullptr;
        if (sqlite3_exec(h, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", err);
            // The message is allocated by SQLite, so it has to be released with `sqlite3_free`.
            sqlite3_free(err);
            return;
        }
        ok = true;
    }
};

// The first case to run pays for opening and filling the database, before its timed loop starts.
Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_FilasRecibo(benchmark::State& s)
{
    if (!fx().ok) {
        s.SkipWithError("sin base");
        return;
    }
    for (auto _ : s) {
        IMP_Recibos::ParametrosRecibo p;
        p.TC = QStringLiteral("CB");
        p.Sucursal = QStringLiteral("0001");
        p.Numero = QStringLiteral("00009999");
        p.Letra = QStringLiteral("X");
        p.Cuenta = QStringLiteral("CLI");
        // The same station key that the bare case uses as `Usuario` when it deletes and inserts
        // its rows.
        p.Estacion = QStringLiteral("PC|U");
        IMP_Recibos::GeneraAuxiliarRecibo_PagoCobranza(p).Ejecuta();
    }
    // Reports the size of the receipt, not a count of the rows found after the call.
    s.counters["filas"] = kFilas;
}

// The same reads on the bare engine, prepared: the applications and the
// entry lines, and per row the origin voucher, its balance, the cash check
// of the own-line test, the four withholding look-ups and the cash check of
// the classification, then the row's INSERT committed on its own.
void BM_FilasReciboDesnudo(benchmark::State& s)
{
    if (!fx().ok) {
        s.SkipWithError("sin base");
        return;
    }
    sqlite3* h = layerHandle();
    // Prints the engine's message when a text does not compile, and returns the null statement in
    // that case.
    const auto prepara = [h](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        return st;
    };
    // Grouping by origin voucher adds up several applications to the same one. The fixture applies
    // once to each, so 200 groups come out. The loop below reads columns 1, 2, 4, 5 and 6 by
    // position, so the order of the select list matters.
    sqlite3_stmt* aplicaciones = prepara(
        "SELECT CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE), SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN "
        "FROM MV_APLICACION WHERE TC_PRINT = 'CB' AND IDCOMPROBANTE_PRINT = '000100009999X' GROUP BY CUENTA, "
        "TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, "
        "IDCOMPROBANTE_ORIGEN");
    sqlite3_stmt* lineas = prepara("SELECT * FROM MV_ASIENTOS WHERE TC = 'CB' AND SUCURSAL = '0001' AND NUMERO = "
                                   "'00009999' AND LETRA = 'X'");
    sqlite3_stmt* origen = prepara("SELECT FECHA, IMPORTE FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ? AND CUENTA = ?");
    sqlite3_stmt* saldo = prepara("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ? AND SUCURSAL_ORIGEN = ? "
                                  "AND NUMERO_ORIGEN = ? AND LETRA_ORIGEN = ? AND CUENTA = ?");
    sqlite3_stmt* cuenta = prepara("SELECT * FROM MA_CUENTAS WHERE CODIGO = ?");
    sqlite3_stmt* retencion = prepara("SELECT * FROM MA_CUENTAS WHERE CODIGO = ? AND MEDIODEPAGO = ?");
    // the row with every column the program writes (the settled voucher
    // and the entry line beside it)
    sqlite3_stmt* fila = prepara("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, COLUMNA1, "
                                 "COLUMNA2, COLUMNA3, COLUMNA9, COLUMNA11, COLUMNA4, COLUMNA8) VALUES ('PC|U', 'CB', "
                                 "'000100009999X', 0, '1', ?, ?, ?, ?, ?, 'CAJA PESOS', '60,00')");
    // One step fetches the first row of a look-up or runs an INSERT to its end. The reset then
    // lets the statement be bound again; its old bindings stay in place.
    const auto paso = [](sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    for (auto _ : s) {
        // Removes the rows of the previous pass; without it the table would grow by 200 rows each
        // time.
        sqlite3_exec(h, "DELETE FROM AUX_MV_CPTE WHERE USUARIO = 'PC|U'", nullptr, nullptr, nullptr);
        // The entry lines are read beside the applications: the first one here, and the next at
        // the end of each turn of the loop. With 200 of each, the step after the last application
        // finds the lines finished.
        sqlite3_step(lineas);
        while (sqlite3_step(aplicaciones) == SQLITE_ROW) {
            // The pointer is valid only until `aplicaciones` is stepped or reset, which is why the
            // bindings made from it ask SQLite for a copy.
            const auto texto = [&](int c) { return reinterpret_cast<const char*>(sqlite3_column_text(aplicaciones, c)); };
            sqlite3_bind_text(origen, 1, texto(1), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(origen, 2, texto(2), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(origen, 3, "CLI", -1, SQLITE_STATIC);
            paso(origen);
            // Parameters 1 to 4 take columns 1, 4, 5 and 6 (type, branch, number and letter of the
            // origin), and the fifth is the fixed account: i = 0 reads column 1, i = 1 reads
            // column 4.
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_text(saldo, i + 1, i == 4 ? "CLI" : texto(i == 0 ? 1 : i + 3), -1, SQLITE_TRANSIENT);
            paso(saldo);
            sqlite3_bind_text(cuenta, 1, "CAJA", -1, SQLITE_STATIC);
            paso(cuenta);
            // The fixture gives CAJA the payment means EF, so with its data these four look-ups
            // find no row and cost a miss each.
            for (const char* m : {"RO", "RI", "RB", "RG"}) {
                sqlite3_bind_text(retencion, 1, "CAJA", -1, SQLITE_STATIC);
                sqlite3_bind_text(retencion, 2, m, -1, SQLITE_STATIC);
                paso(retencion);
            }
            // Needs no new binding, because CAJA is still bound from the earlier look-up.
            paso(cuenta);
            // The fixture's date 2024-03-05 written day first. The amounts below are the 60
            // applied, the 100 of the voucher and the 40 left, already as text, so the bare side
            // does no formatting.
            sqlite3_bind_text(fila, 1, "05/03/2024", -1, SQLITE_STATIC);
            sqlite3_bind_text(fila, 2, texto(2), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(fila, 3, "60,00", -1, SQLITE_STATIC);
            sqlite3_bind_text(fila, 4, "100,00", -1, SQLITE_STATIC);
            sqlite3_bind_text(fila, 5, "40,00", -1, SQLITE_STATIC);
            paso(fila);
            sqlite3_step(lineas);
        }
        // Both readers go back to the start, which also ends their reads before the next pass
        // deletes and inserts.
        sqlite3_reset(aplicaciones);
        sqlite3_reset(lineas);
    }
    // SQLite does not close a connection normally while it has unfinalized statements, so they are
    // released before `main` closes the connections.
    for (sqlite3_stmt* st : {aplicaciones, lineas, origen, saldo, cuenta, retencion, fila})
        sqlite3_finalize(st);
    s.counters["filas"] = kFilas;
}

// Cases run in the order they are registered, so the bare one goes first.
BENCHMARK(BM_FilasReciboDesnudo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilasRecibo)->Unit(benchmark::kMillisecond);

}  // namespace

#ifndef ARTICULOS_BENCH_JUNTOS
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberarConexiones();
    // The folder goes after the connections, which hold the database file inside it open, and
    // while the application object still exists.
    fx().dir.reset();
    return 0;
}
#endif
