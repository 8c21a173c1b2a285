// Accounting vouchers print their accounting entries: the selection of one
// entry, the report chosen, the entries of a voucher found with or without
// a date, and real runs of the default entry layouts read back from their
// PDFs.

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "../core/cfg_fixture.h"
#include "informes_util.h"
#include "platform/impresoras.h"
#include "printing/accounting/asientos.h"
#include "printing/reports/motor.h"
#include "printing/vouchers/imprimircomprobante.h"

using ModGlobal::ParametrosImpresion;

namespace {

// Both helpers are called with plain values, so no database or report engine is needed. The four
// key conditions stand in every expected formula; period, month and entry number join them only
// when there is a period.
TEST(Asientos, SeleccionDeUnAsiento)
{
    // The condition shared by the expected results. The calls pass the type padded as " AS ", so
    // 'AS' here also shows that blanks around it are cut.
    const QString clave = QStringLiteral(
        "{MV_ASIENTOS.TC} = 'AS' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000042' AND "
        "{MV_ASIENTOS.LETRA} = 'X'");
    struct Caso {
        const char* nombre;
        QVariant periodo;
        QString mes, numero, seleccion;
    };
    // The first four cases are the ways a missing period can arrive: 0, its text, an invalid
    // variant and a typed null. They still pass month and entry number, which must stay out of the
    // formula. With period 3 the month " 5" keeps its blank, hence the two spaces after the equals
    // sign, while " 12 " becomes 12.
    const Caso casos[] = {
        {"periodo 0", 0, " 5", "12", clave},
        {"periodo 0 como texto", QStringLiteral("0"), " 5", "12", clave},
        {"sin periodo", QVariant(), " 5", "12", clave},
        {"periodo nulo", QVariant(QMetaType(QMetaType::Int)), " 5", "12", clave},
        // The month goes as it came, unquoted; the entry number trimmed.
        {"periodo 3", 3, " 5", " 12 ",
         "{MV_ASIENTOS.PERIODO} = '3' AND " + clave +
             " AND {MV_ASIENTOS.MES_OPERATIVO} =  5 AND {MV_ASIENTOS.NUMERO ASIENTO} = 12"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ast::SeleccionAsiento(QStringLiteral(" AS "), QStringLiteral("0001"), QStringLiteral("00000042"),
                                        QStringLiteral("X"), c.mes, c.numero, c.periodo),
                  c.seleccion)
            << c.nombre;
    // Key values are values, whatever they hold.
    EXPECT_EQ(ast::SeleccionAsiento(QStringLiteral("A'S"), QStringLiteral("0' OR '1'='1"), QStringLiteral("1"),
                                    QStringLiteral("X"), QString(), QString(), 0),
              QStringLiteral("{MV_ASIENTOS.TC} = 'A''S' AND {MV_ASIENTOS.SUCURSAL} = '0'' OR ''1''=''1' AND "
                             "{MV_ASIENTOS.NUMERO} = '1' AND {MV_ASIENTOS.LETRA} = 'X'"));

    // The cost-centre layout wins over the 80 mm one.
    for (const auto& [cc, mm80, reporte, sub] : {std::tuple{false, false, "Asientos", ""},
                                                 std::tuple{false, true, "Asientos_80mm", ""},
                                                 std::tuple{true, false, "AsientoCCosto", "AsientoSueldosCC"},
                                                 std::tuple{true, true, "AsientoCCosto", "AsientoSueldosCC"}}) {
        // Starts with text in it to show that the helper writes its output argument in every case:
        // without a sub-report it has to come back empty, not untouched.
        QString s = QStringLiteral("x");
        EXPECT_EQ(ast::ReporteAsiento(cc, mm80, s), QLatin1String(reporte));
        EXPECT_EQ(s, QLatin1String(sub));
    }
}

// Compares the text of the statement without running it. The voucher number arrives as one string
// and is split by position: "000100000042X" gives branch 0001, number 00000042 and letter X.
TEST(Asientos, LaFechaVaComoFechaYUnaFechaVaciaNoFiltra)
{
    // The default locale belongs to the whole process and stays set after this test. The dates
    // below are day first: 05/03/2024 is 5 March.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // The expected statement is kept in two pieces because the date condition goes between them,
    // after the key and before the grouping.
    const QString base = QStringLiteral(
        "SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM @ADMIN_MV_ASIENTOS "
        "with(nolock) WHERE TC='RN' AND SUCURSAL='0001' AND NUMERO='00000042' AND LETRA='X'");
    // Grouping by every selected column leaves one row per entry, however many lines it has; the
    // same columns in the ordering bring the entries out by number within a voucher.
    const QString grupo = QStringLiteral(
        " GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO ORDER BY TC, SUCURSAL, NUMERO, "
        "LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO");
    const QString n = QStringLiteral("000100000042X");
    EXPECT_EQ(ModGlobal::SentenciaDatosAsiento(QStringLiteral("RN"), n, QString()), base + grupo);
    // Blanks alone count as no date and give the same statement as an empty text.
    EXPECT_EQ(ModGlobal::SentenciaDatosAsiento(QStringLiteral("RN"), n, QStringLiteral("  ")), base + grupo);
    EXPECT_EQ(ModGlobal::SentenciaDatosAsiento(QStringLiteral("RN"), n, QStringLiteral("05/03/2024")),
              base + QStringLiteral(" AND FECHA='2024-03-05T00:00:00'") + grupo);
    // Text that is not wholly a date gives an empty statement. Dropping just the condition would
    // instead select the entries of every day.
    EXPECT_EQ(ModGlobal::SentenciaDatosAsiento(QStringLiteral("RN"), n, QStringLiteral("05/03/2024' OR 1=1 --")),
              QString());
    // The quote in the type is doubled. The expected text is made on a copy because replace()
    // changes the string it is called on.
    EXPECT_EQ(ModGlobal::SentenciaDatosAsiento(QStringLiteral("R'N"), n, QString()),
              QString(base).replace(QStringLiteral("'RN'"), QStringLiteral("'R''N'")) + grupo);
}

// ---------------------------------------------------------------- real runs

class AsientosImpresos : public ::testing::TestWithParam<Engine> {
protected:
    // Runs before each test on each engine. The connection has to be open before the first sql()
    // call, and the tables are emptied so that the rows written below are the only ones a report
    // can find.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("ASIENTOS"));
        sql(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        sql(QStringLiteral("DELETE FROM V_TA_CPTE"));
        sql(QStringLiteral("DELETE FROM TA_CCOSTO"));
        // The type's row files AS under CONTABLE; the first printing test expects EsContable to
        // come back true for it.
        sql(QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('AS', 'Asiento', 'CONTABLE')"));
        // The name has an accent and an apostrophe, and is looked for in the PDF text exactly as
        // written here.
        cfgtest::fila(QStringLiteral("NOMBRE"), QStringLiteral("Almacén D'Angelo S.A."));
        for (const auto& [codigo, descripcion] : {std::pair{"9.1.01", "CAJA CENTRAL"}, std::pair{"9.4.01", "VENTAS DE MOSTRADOR"},
                                                  std::pair{"9.5.01", "SUELDOS Y JORNALES"}}) {
            // An account with the same code is removed first, so the description that prints is
            // the one given here.
            sql(QStringLiteral("DELETE FROM MA_CUENTAS WHERE CODIGO = '%1'").arg(QLatin1String(codigo)));
            sql(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('%1', '%2')")
                    .arg(QLatin1String(codigo), QLatin1String(descripcion)));
        }
        sql(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('ADM', 'ADMINISTRACION')"));
        // The code is padded with blanks on the left, and the entry line must use the same four
        // characters to match it. On paper it is expected as "7 DEPOSITO NORTE".
        sql(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('   7', 'DEPOSITO NORTE')"));
        // Voucher AS 0001-00000042 X: entry 12 (cash against sales) and
        // entry 13 (salaries over two cost centres), both of period 3.
        linea("00000042", "9.1.01", 1, 12, "D", "1500.50", "Cobro mostrador");
        linea("00000042", "9.4.01", 2, 12, "H", "1500.50", "Venta del día");
        // Entry 13 balances: 800 + 200 on the debit side against 1000 on the credit side, as the
        // totals test expects.
        linea("00000042", "9.5.01", 3, 13, "D", "800", "Sueldo marzo", "ADM");
        linea("00000042", "9.5.01", 4, 13, "D", "200", "Sueldo marzo", "   7");
        linea("00000042", "9.1.01", 5, 13, "H", "1000", "Pago sueldos");
        ModGlobal::liberaReportes();
        // Set to 0 so that the 10 the tests look for afterwards must come from the run itself.
        ModGlobal::gReportes().OpcionNumerica = 0;
    }
    void TearDown() override
    {
        // The 80 mm test installs a factory that refers to its own local variables. It is taken
        // out here so that no later print calls it once they are gone.
        setFabricaImpresoras({});
        ModGlobal::liberaReportes();
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    static void sql(const QString& s) { ModGlobal::gDB().gCnn().Execute(s); }
    // Writes one line of a voucher of type AS, branch 0001, letter X, month 5, dated 5 March 2024.
    // A null period is stored as NULL, and so is a cost centre that is not given.
    static void linea(const char* numero, const char* cuenta, int secuencia, int asiento, const char* lado,
                      const char* importe, const char* detalle, const char* ccosto = nullptr,
                      const QVariant& periodo = 3)
    {
        // The texts other than the cost centre go between quotes as they are, so they must not
        // contain an apostrophe. All nine values are given to one arg() call, which fills the
        // places in a single pass and does not expand a percent sign inside a value.
        sql(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, [NUMERO ASIENTO], "
                           "MES_OPERATIVO, PERIODO, FECHA, IMPORTE, [DEBE-HABER], Detalle, CCOSTO) VALUES ('AS', '0001', "
                           "'%1', 'X', '%2', %3, %4, 5, %5, '2024-03-05T00:00:00', %6, '%7', '%8', %9)")
                .arg(QLatin1String(numero), QLatin1String(cuenta), QString::number(secuencia), QString::number(asiento),
                     periodo.isNull() ? QStringLiteral("NULL") : periodo.toString(), QLatin1String(importe),
                     QLatin1String(lado), QString::fromUtf8(detalle),
                     ccosto ? DB_Dll::SQLValue(QString::fromLatin1(ccosto)) : QStringLiteral("NULL")));
    }
    struct Vista {
        QString reporte, texto;
    };
    // The next `n` previews: the report and the text of its PDF.
    std::vector<Vista> vistas;
    // Queues the answers to the next n prompts, so it must be called before the print. An answer
    // that is not used stays in the script until it is cleared.
    void recogeVistas(int n)
    {
        for (int i = 0; i < n; ++i)
            testsupport::op().push([this](const OperatorPrompt&, ModalRequest* r) -> QVariant {
                // A prompt without a request has no report to read. It is answered and not
                // recorded here; sinMensajes finds it later in the list of prompts.
                if (!r)
                    return 1;
                const QString reporte = r->fields.value(QStringLiteral("reporte")).toString();
                const QString pdf = r->fields.value(QStringLiteral("archivo")).toString();
                // The text is taken while the preview is up, so the tests do not depend on the PDF
                // still being there after the print returns.
                vistas.push_back({reporte, informestest::textoPdf(pdf)});
                // The last preview of each form, kept for a reviewer.
                const QString copia = testsupport::capturaPath(QStringLiteral("asiento_") + reporte + QStringLiteral(".pdf"));
                // QFile::copy does not overwrite, so a copy from an earlier run has to go first.
                QFile::remove(copia);
                QFile::copy(pdf, copia);
                return 1;
            });
    }
    // The request for a voucher of type AS; `numero` is branch, number and letter in one string.
    // An empty date takes the entries of any day, and an empty form leaves the usual layout.
    static ParametrosImpresion parametros(const QString& numero, const QString& fecha = QString(),
                                          const QString& formulario = QString())
    {
        ParametrosImpresion p;
        p.TC = QStringLiteral("AS");
        p.IdComprobante = numero;
        p.IdComplemento = QStringLiteral("0");
        p.Reporte = p.TC;
        p.FechaAsiento = fecha;
        p.Formulario = formulario;
        return p;
    }
    // Previews are prompts of kind Window, so any other kind is a message nobody expected. It
    // covers what was prompted since the script was last cleared.
    void sinMensajes()
    {
        for (const auto& pr : testsupport::op().prompts())
            EXPECT_EQ(pr.kind, OperatorPrompt::Window) << pr.title.toStdString() << ": " << pr.text.toStdString();
    }
};

TEST_P(AsientosImpresos, CadaAsientoDelComprobanteSeVeConSusLineas)
{
    // One answer more than the two previews expected: a third preview would be recorded and fail
    // the count below.
    recogeVistas(3);
    ParametrosImpresion p = parametros(QStringLiteral("000100000042X"));
    ModGlobal::ImprimirComprobante(p);
    EXPECT_TRUE(p.EsContable);
    // Stops the test here on a wrong count, because both elements are indexed below.
    ASSERT_EQ(vistas.size(), 2u);
    // In entry order, each with its own lines only.
    const Vista& a = vistas[0];
    EXPECT_EQ(a.reporte, QStringLiteral("Asientos"));
    // The printed forms follow the Argentine locale set in SetUp: the stored 1500.50 is read back
    // as 1.500,50 and the date with the day first.
    for (const char* s : {"Almacén D'Angelo S.A.", "AS 0001-00000042 X", "Asiento N° 12", "Período 3", "05/03/2024",
                          "CAJA CENTRAL", "VENTAS DE MOSTRADOR", "Cobro mostrador", "1.500,50"})
        EXPECT_TRUE(a.texto.contains(QString::fromUtf8(s))) << s << " in\n" << a.texto.toStdString();
    EXPECT_FALSE(a.texto.contains(QStringLiteral("SUELDOS"))) << a.texto.toStdString();
    const Vista& b = vistas[1];
    for (const char* s : {"Asiento N° 13", "SUELDOS Y JORNALES", "800,00", "200,00", "1.000,00"})
        EXPECT_TRUE(b.texto.contains(QString::fromUtf8(s))) << s << " in\n" << b.texto.toStdString();
    EXPECT_FALSE(b.texto.contains(QStringLiteral("VENTAS"))) << b.texto.toStdString();
    // The debit and credit columns: a debit line's amount before the credit
    // line's on the page, the credit further right.
    const auto columna = [](const QString& texto, const QString& importe) {
        // The first line with the amount counts. 1.000,00 is also in the totals, but that line
        // comes below the credit line.
        for (const QString& l : texto.split(u'\n'))
            if (l.contains(importe))
                return int(l.indexOf(importe));
        // A missing amount gives -1, which would pass as further left; the loops above have
        // already checked that both amounts are there.
        return -1;
    };
    EXPECT_LT(columna(b.texto, QStringLiteral("800,00")), columna(b.texto, QStringLiteral("1.000,00")));
    // Each side's total under the lines.
    const auto totales = [](const QString& texto) {
        // simplified() reduces the runs of blanks between columns to one, so the comparison does
        // not depend on the spacing of the extracted text.
        for (const QString& l : texto.split(u'\n'))
            if (l.contains(QStringLiteral("Totales")))
                return l.simplified();
        return QString();
    };
    EXPECT_EQ(totales(a.texto), QStringLiteral("Totales 1.500,50 1.500,50"));
    EXPECT_EQ(totales(b.texto), QStringLiteral("Totales 1.000,00 1.000,00"));
    // No voucher report and none of its settings.
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 10);
    sinMensajes();
}

TEST_P(AsientosImpresos, ConCentroDeCostoYPorFecha)
{
    recogeVistas(2);
    // The cost-centre layout, its sub-report after it; the override name in
    // any case.
    ParametrosImpresion p =
        parametros(QStringLiteral("000100000042X"), QStringLiteral("05/03/2024"), QStringLiteral("ASIENTOS con centro de COSTO"));
    ModGlobal::ImprimirComprobante(p);
    ASSERT_EQ(vistas.size(), 2u);
    // The second preview is entry 13, the one whose lines carry cost centres.
    EXPECT_EQ(vistas[1].reporte, QStringLiteral("AsientoCCosto"));
    for (const char* s : {"Asiento contable con centros de costo", "ADM ADMINISTRACION", "7 DEPOSITO NORTE",
                          "Distribución por centro de costo"})
        EXPECT_TRUE(vistas[1].texto.contains(QString::fromUtf8(s))) << s << " in\n" << vistas[1].texto.toStdString();

    // Another day has no entry: nothing shown, nothing said.
    vistas.clear();
    // The answer is there only in case a preview comes by mistake, which would then be recorded
    // and fail the check.
    recogeVistas(1);
    p = parametros(QStringLiteral("000100000042X"), QStringLiteral("06/03/2024"));
    ModGlobal::ImprimirComprobante(p);
    EXPECT_TRUE(vistas.empty());
    // Drops the unused answer, which would otherwise take the next preview, together with the
    // prompts seen so far.
    testsupport::op().clear();
    // An entry without period is selected by the voucher's key alone.
    linea("00000043", "9.1.01", 1, 1, "D", "10", "a", nullptr, QVariant());
    // The two lines belong to different entries, 1 and 2, so two previews are still expected.
    linea("00000043", "9.4.01", 2, 2, "H", "10", "b", nullptr, QVariant());
    p = parametros(QStringLiteral("000100000043X"));
    recogeVistas(2);
    ModGlobal::ImprimirComprobante(p);
    ASSERT_EQ(vistas.size(), 2u);
    // With no period the entry number is not part of the selection, so each preview shows the
    // lines of both entries.
    for (const Vista& v : vistas)
        EXPECT_TRUE(v.texto.contains(QStringLiteral("CAJA CENTRAL")) && v.texto.contains(QStringLiteral("VENTAS")))
            << v.texto.toStdString();
    sinMensajes();
}

// Calls the entry printing directly. The output goes to the printer the factory supplies, here one
// that writes a PDF, instead of a preview.
TEST_P(AsientosImpresos, ElAsientoDe80mmVaALaImpresora)
{
    // The directory is deleted with its contents when the test ends, which is why the result is
    // copied out for the reviewer.
    QTemporaryDir dir;
    const QString impreso = dir.filePath(QStringLiteral("asiento.pdf"));
    setFabricaImpresoras([&](const QString&) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(impreso);
        return p;
    });
    // Period 3, month 5 and entry 12 narrow the voucher to its first entry, so the salaries of
    // entry 13 must not appear.
    ast::ImprimeAsiento(QStringLiteral("AS"), QStringLiteral("0001"), QStringLiteral("00000042"), QStringLiteral("X"),
                        QStringLiteral("5"), QStringLiteral("12"), 3, false, false, true);
    ASSERT_TRUE(QFile::exists(impreso));
    QFile::remove(testsupport::capturaPath(QStringLiteral("asiento_80mm.pdf")));
    QFile::copy(impreso, testsupport::capturaPath(QStringLiteral("asiento_80mm.pdf")));
    const QString texto = informestest::textoPdf(impreso);
    EXPECT_TRUE(texto.contains(QStringLiteral("VENTAS DE MOSTRADOR"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("SUELDOS"))) << texto.toStdString();
    // 80 mm wide: 226.8 points.
    const QString info = informestest::salida(QStringLiteral("pdfinfo"), {impreso});
    // The width is rounded to 227; the height of 842 points is 297 mm.
    EXPECT_TRUE(info.contains(QStringLiteral("227 x 842 pts"))) << info.toStdString();
    EXPECT_EQ(ModGlobal::gReportes().Destino, ModGlobal::gReportes().DestinoImpresora());
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 10);
    // Printing straight to the printer asks and shows nothing.
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Motores, AsientosImpresos, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

}  // namespace
