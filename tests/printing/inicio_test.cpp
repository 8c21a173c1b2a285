// The print rows of the demo invoice and of the demo receipt after the
// program's own start-up on a fresh demo database, as the voucher printer
// prepares them.

#include <gtest/gtest.h>

#include <QFile>

#include "demo_util.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "informes_util.h"
#include "printing/reports/motor.h"
#include "printing/receipts/imp_recibos.h"
#include "printing/vouchers/generaauxiliar.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"

namespace {

// Runs the query on the session's open connection and flattens each row into one string, its
// columns joined by '|', so a whole result can be compared with a QStringList in one check. NULL
// becomes "<null>", which keeps it apart from an empty string: "|0||" holds an empty column. A
// query without rows gives an empty list.
QStringList filas(const QString& sql)
{
    AdoRecordset rs;
    rs.Open(sql, &ModGlobal::gDB().gCnn());
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cols << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toString());
        out << cols.join(u'|');
    }
    return out;
}

TEST(FilasComprobanteTrasElInicio, LaFacturaDemoTieneEncabezadoPieEImporteEnLetras)
{
    Claves::setIteraciones(1000);
    // ASSERT ends the test here because everything below needs the database; the EXPECT checks
    // further down let the run go on to the closing calls.
    ASSERT_TRUE(demotest::creaBaseDemo(QStringLiteral("IMPRINICIO")));
    auto& op = testsupport::op();
    // Cleared before start-up, so the prompts looked at near the end include those raised while
    // starting as well as while printing.
    op.clear();
    demotest::arrancaSobre(QStringLiteral("IMPRINICIO"));
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);

    // As the generic voucher print calls it.
    ModGlobal::ParametrosFilasComprobante p;
    p.TC = QStringLiteral("FC");
    // Branch, number and letter together form the key seen in the expected rows: 0001 + 00000001 +
    // A gives 000100000001A.
    p.SucursalDesde = QStringLiteral("0001");
    p.NumeroDesde = QStringLiteral("00000001");
    p.LetraDesde = QStringLiteral("A");
    p.ComplementoDesde = QStringLiteral("0");
    p.FilasTitulo = 3;
    ModGlobal::GeneraAuxiliarComprobantes(p).Ejecuta();

    // The comparison is exact, so the leading space and the lower-case words belong to the
    // expected value.
    const QString palabras = QStringLiteral(" un mil doscientos treinta y cuatro Pesos con 56/100");
    const QString encabezado = QStringLiteral("Entrega en el local de Av. Siempreviva 742");
    // Two rows have an empty Tipo and differ only in the footer, NULL in the first and filled in
    // the second. ORDER BY ID matters because the lists are compared in order.
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario, RTRIM(TC), IdComprobante, IdComplemento, Tipo, Encabezado, "
                                   "PieDePagina, IMPORTEENLETRAS, RTRIM(FormaDePago) FROM AUX_MV_CPTE WHERE Tipo IN ('') "
                                   "ORDER BY ID")),
              (QStringList{ModGlobal::DuenoFilasImpresion() + "|FC|000100000001A|0||" + encabezado + "|<null>|" +
                               palabras + "|Contado efectivo",
                           ModGlobal::DuenoFilasImpresion() + "|FC|000100000001A|0||" + encabezado +
                               "|Gracias por su compra|" + palabras + "|Contado efectivo"}));
    // The invoice's lines under their title, each with its item code, and
    // the batch summary after them.
    EXPECT_EQ(filas(QStringLiteral("SELECT Tipo, Seccion, Columna1, RTRIM(IDARTICULO), Columna5, RTRIM(Columna8) "
                                   "FROM AUX_MV_CPTE WHERE Tipo <> '' ORDER BY ID")),
              (QStringList{"3|<null>|<null>|<null>|<null>|<null>",
                           "M|Insumos - Materiales Utilizados - Productos|<null>|<null>|<null>|<null>",
                           "3|<null>|<null>|<null>|<null>|<null>",
                           "IN|<null>|COMBO-ASADO|COMBO-ASADO|850,00|",
                           "IN|<null>|7|                        7|192,28|L2024-07",
                           "ZZ|L2024-07|<null>|<null>|<null>|<null>"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR")), QStringList{"1"});
    for (const auto& pr : op.prompts())
        ADD_FAILURE() << pr.title.toStdString() << ": " << pr.text.toStdString();

    // The session ends while its connections still exist; the hooks, iterations and operator are
    // then reset for the next test in the process.
    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    op.clear();
}

// Follows the receipt from its data to paper: the generator fills the auxiliary rows and the
// formulas, the report engine turns both into a PDF, and the PDF's text is read back.
TEST(FilasComprobanteTrasElInicio, ElReciboDemoSeImprimeConSusMediosDePagoYElImporteEnLetras)
{
    Claves::setIteraciones(1000);
    ASSERT_TRUE(demotest::creaBaseDemo(QStringLiteral("IMPRRECIBO")));
    auto& op = testsupport::op();
    op.clear();
    demotest::arrancaSobre(QStringLiteral("IMPRRECIBO"));
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);
    // The station name marks the receipt's rows in Usuario and selects them again in the report's
    // filter.
    ASSERT_FALSE(ModGlobal::gEstacion.isEmpty());

    // The demo receipt settles the demo invoice with cash and a cheque; the
    // customer's own line is passed over.
    QStringList formulas{QString()};
    IMP_Recibos::ParametrosRecibo p;
    p.TC = QStringLiteral("CB");
    p.Sucursal = QStringLiteral("0001");
    p.Numero = QStringLiteral("00000001");
    p.Letra = QStringLiteral("X");
    p.Cuenta = QStringLiteral("CL0001");
    // The generator writes into this local list through the pointer, so the list must outlive
    // Ejecuta. It goes in with one empty entry and comes out with 13.
    p.Formulas = &formulas;
    p.Estacion = ModGlobal::gEstacion;
    IMP_Recibos::GeneraAuxiliarRecibo_PagoCobranza(p).Ejecuta();
    // The settled invoice and the payments share rows side by side: the first row carries both the
    // invoice and the cash, the second only the cheque, with NULL on the invoice side. The
    // payments add up to the invoice: 1000,00 + 234,56 = 1234,56.
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario, RTRIM(TC), IdComprobante, Tipo, COLUMNA2, COLUMNA3, COLUMNA9, "
                                   "COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA8 FROM AUX_MV_CPTE ORDER BY ID")),
              (QStringList{ModGlobal::gEstacion + "|CB|000100000001X|1|FC  -000100000001A|1234,56|1234,56|CAJA PESOS|"
                                                  "<null>|<null>|1000,00",
                           ModGlobal::gEstacion + "|CB|000100000001X|1|<null>|<null>|<null>|CHEQUES DE TERCEROS|"
                                                  "00012345|  11-BANCO DE LA NACION|234,56"}));
    // Must hold before entries 4 and 12 are read, as an index past the end is invalid.
    ASSERT_EQ(formulas.size(), 13);
    EXPECT_EQ(formulas[4],
              QStringLiteral("Prm_ImporteEnLetras = 'Un Mil Doscientos Treinta Y Cuatro Pesos Con 56/100'"));
    EXPECT_EQ(formulas[12], QStringLiteral("TOTAL =  '0,00'"));

    // The receipt's own form, on screen.
    auto& motor = ModGlobal::gReportes();
    motor.Formulas(formulas, 0);
    motor.Destino = motor.DestinoVentana();
    QString pdf;
    // Queued before printing, because the answer is needed while ImprimeReporte runs. It takes the
    // PDF's path from the request; without a request the path stays empty and the ASSERT after
    // printing stops the test.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r)
            pdf = r->fields.value(QStringLiteral("archivo")).toString();
        return 1;
    });
    // TC is padded to four characters in the filter. Quotes in the station name are doubled to
    // keep the literal whole, so O'X becomes 'O''X'; replace works in place, hence the copy that
    // leaves gEstacion unchanged.
    motor.ImprimeReporte(QStringLiteral("CB.RPT"), {QString()},
                         QStringLiteral(" {AUX_MV_CPTE.TC} = 'CB  ' AND {AUX_MV_CPTE.IDCOMPROBANTE} = '000100000001X' "
                                        "AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND {AUX_MV_CPTE.USUARIO} = '") +
                             QString(ModGlobal::gEstacion).replace(u'\'', QStringLiteral("''")) + u'\'',
                         QString());
    ASSERT_FALSE(pdf.isEmpty());
    // QFile::copy does not overwrite, so a capture from an earlier run has to go first.
    QFile::remove(testsupport::capturaPath(QStringLiteral("recibo_demo.pdf")));
    QFile::copy(pdf, testsupport::capturaPath(QStringLiteral("recibo_demo.pdf")));
    const QString t = informestest::textoPdf(pdf);
    // Looks for fragments, so the layout around them may vary. The values appear in printed form:
    // key 000100000001A as 0001-00000001 A, and 1000,00 as $ 1.000,00.
    for (const QString& s : {QStringLiteral("RECIBO"), QStringLiteral("FC 0001-00000001 A"), QStringLiteral("CAJA PESOS"),
                             QStringLiteral("CHEQUES DE TERCEROS"), QStringLiteral("BANCO DE LA NACION"),
                             QStringLiteral("$ 1.000,00"), QStringLiteral("$ 234,56"),
                             QStringLiteral("Un Mil Doscientos Treinta Y Cuatro Pesos Con 56/100"),
                             QStringLiteral("Cancela factura 0001-00000001"), QStringLiteral("Medios de pago: $ 1.234,56")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << " in\n" << t.toStdString();
    // Showing the report on screen raises a Window prompt, so that kind is accepted here; another
    // kind fails the test.
    for (const auto& pr : op.prompts())
        if (pr.kind != OperatorPrompt::Window)
            ADD_FAILURE() << pr.title.toStdString() << ": " << pr.text.toStdString();

    // The engine was used in this test, so it is released first, before the session and the
    // connections go.
    ModGlobal::liberaReportes();
    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    op.clear();
}

}  // namespace
