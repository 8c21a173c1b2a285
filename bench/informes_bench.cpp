// A voucher's preview on the 1,000,000-item catalogue: the report file of
// the voucher (NombreReporte) and the report engine's run of the default
// voucher form over its print rows (AUX_MV_CPTE joined to V_MV_CPTE and
// AUX_MV_CPTEQR), against the engine's own SELECT prepared once on the bare
// engine, in the same run.  The print rows of one voucher of the station
// and as many of another station's are added to the catalogue's work
// table the first time.
//
// - InformeLectura: the layout read, the selection formula and sort field
//   parsed, the statement run through the data layer, the rows kept;
// - InformeDesnudo: the same statement stepped on the bare engine, every
//   column read;
// - InformeVistaPrevia: the report file chosen, the rows read and laid
//   out, every element's text made, the pages painted into the PDF the
//   preview shows;
// - InformeComposicion: the same without painting (the pages and their
//   texts made, nothing drawn): the engine's own work;
// - InformePintura: the painting alone, of pages already composed.
//
// `range(0)`: the voucher's print rows.
//
//   ARTICULOS_HOME=... ./build/bench/informes_bench
#include <benchmark/benchmark.h>

#include "basebench.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>

#include "platform/programa.h"
#include "platform/reportes.h"
#include "printing/reports/composicion.h"
#include "printing/reports/motor.h"
#include "printing/vouchers/nombrereporte.h"

namespace {

QString seleccion(int filas)
{
    return QStringLiteral(" {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '0001%1A' AND "
                          "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = 'PC1|juan'")
        .arg(filas, 8, 10, QLatin1Char('0'));
}
const QStringList kOrden = {QStringLiteral("+{AUX_MV_CPTE.ID}")};

// The catalogue with the voucher of `filas` print rows in place (and as
// many of another station); the report files in the station folder, as
// the program has them.
bool prepara(int filas)
{
    static QHash<int, bool> hechas;
    if (hechas.contains(filas))
        return hechas.value(filas);
    hechas.insert(filas, false);
    if (!abreBench())
        return false;
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    const QString id = QStringLiteral("0001%1A").arg(filas, 8, 10, QLatin1Char('0'));
    const QString otro = QStringLiteral("0002%1A").arg(filas, 8, 10, QLatin1Char('0'));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM AUX_MV_CPTE WHERE IdComprobante = '%1'").arg(id), &cn);
    if (rs.Fields(0).Value().toInt() != filas) {
        cn.BeginTrans();
        cn.Execute(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE IdComprobante IN ('%1', '%2')").arg(id, otro));
        cn.Execute(QStringLiteral("DELETE FROM V_MV_CPTE WHERE TC = 'FC' AND IdComprobante IN ('%1', '%2')").arg(id, otro));
        for (const QString& v : {id, otro})
            cn.Execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, "
                                      "Importe) VALUES ('FC', '%1', 0, '2024-03-05T00:00:00', 'CL0001', 1234.56)")
                           .arg(v));
        for (int i = 0; i < 2 * filas; ++i) {
            const bool nuestro = i % 2 == 0;
            cn.Execute(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, "
                                      "Columna1, Columna2, Columna4, Columna5, Columna6, Encabezado, "
                                      "IMPORTEENLETRAS, FormaDePago) VALUES ('%1', 'FC', '%2', 0, 'IN', '%3', "
                                      "'DESCRIPCION DEL ARTICULO %3', '2', '10,00', '20,00', 'Entrega', "
                                      "' un mil Pesos', 'Contado')")
                           .arg(nuestro ? QStringLiteral("PC1|juan") : QStringLiteral("PC2|ana"), nuestro ? id : otro,
                                QString::number(i)));
        }
        cn.CommitTrans();
    }
    const int n = ModGlobal::gReportes().LeeFilas(QStringLiteral("FC.RPT"), kOrden, seleccion(filas));
    if (n != filas) {
        std::fprintf(stderr, "se leyeron %d filas\n", n);
        return false;
    }
    hechas.insert(filas, true);
    return true;
}

bool listo(benchmark::State& state)
{
    if (prepara(int(state.range(0))))
        return true;
    state.SkipWithError("sin base de prueba");
    return false;
}

void BM_InformeLectura(benchmark::State& state)
{
    if (!listo(state))
        return;
    const QString sel = seleccion(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ModGlobal::gReportes().LeeFilas(QStringLiteral("FC.RPT"), kOrden, sel));
}
BENCHMARK(BM_InformeLectura)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InformeDesnudo(benchmark::State& state)
{
    if (!listo(state))
        return;
    Informes::MotorReportes& motor = ModGlobal::gReportes();
    motor.LeeFilas(QStringLiteral("FC.RPT"), kOrden, seleccion(int(state.range(0))));
    BareSqlite bare(layerHandle(), benchReescrita(ModGlobal::gDB().gCnn(), motor.UltimaSentencia()).front());
    if (bare.error()) {
        state.SkipWithError(bare.error());
        return;
    }
    int filas = 0;
    for (auto _ : state)
        filas = bare.corre();
    if (filas != state.range(0))
        state.SkipWithError("otra cantidad de filas");
}
BENCHMARK(BM_InformeDesnudo)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InformeVistaPrevia(benchmark::State& state)
{
    if (!listo(state))
        return;
    setOperador(std::make_shared<ScriptedOperator>());
    const QString sel = seleccion(int(state.range(0)));
    const QString numero = sel.section(u'\'', 3, 3);
    try {
        for (auto _ : state) {
            const QString archivo = ModGlobal::NombreReporte(QStringLiteral("FC-A"), QString(), nullptr, numero);
            ModGlobal::gReportes().Destino = 0;
            ModGlobal::gReportes().ImprimeReporte(archivo, kOrden, sel, QString());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_InformeVistaPrevia)->Arg(500)->Unit(benchmark::kMillisecond);

// The preview's pages without painting: the report file chosen, the rows
// read and laid out for the preview's page, every element's text made.
void BM_InformeComposicion(benchmark::State& state)
{
    if (!listo(state))
        return;
    const QString sel = seleccion(int(state.range(0)));
    const QString numero = sel.section(u'\'', 3, 3);
    QTemporaryDir carpeta;
    QPdfWriter writer(carpeta.filePath(QStringLiteral("composicion.pdf")));
    writer.setResolution(300);
    size_t paginas = 0;
    for (auto _ : state) {
        const QString archivo = ModGlobal::NombreReporte(QStringLiteral("FC-A"), QString(), nullptr, numero);
        const std::vector<Informes::Paginas> p = ModGlobal::gReportes().Compone(archivo, kOrden, sel, writer);
        paginas = p.front().paginas.size();
    }
    state.counters["paginas"] = double(paginas);
}
BENCHMARK(BM_InformeComposicion)->Arg(500)->Unit(benchmark::kMillisecond);

// The painting alone: the pages composed once, painted into a new PDF
// on each run (the preview's resolution), the file written.
void BM_InformePintura(benchmark::State& state)
{
    if (!listo(state))
        return;
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("pintura.pdf"));
    std::vector<Informes::Paginas> paginas;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        paginas = ModGlobal::gReportes().Compone(
            ModGlobal::NombreReporte(QStringLiteral("FC-A"), QString(), nullptr, QString()), kOrden,
            seleccion(int(state.range(0))), writer);
    }
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter p;
        if (!Informes::Pinta(paginas, writer, p))
            state.SkipWithError("no se pudo pintar");
        p.end();
    }
    state.counters["paginas"] = double(paginas.front().paginas.size());
}
BENCHMARK(BM_InformePintura)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

#ifndef ARTICULOS_BENCH_JUNTOS
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Programa::configuraRegion();   // the zone and number settings the program starts with
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModGlobal::liberaReportes();
    ModGlobal::liberarConexiones();
    return 0;
}
#endif
