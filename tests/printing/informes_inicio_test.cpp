// The demo invoice printed with the default voucher form after the
// program's own start-up on a fresh demo database, with nothing installed
// but the scripted operator.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "demo_util.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "informes_util.h"
#include "qr_util.h"
#include "printing/reports/motor.h"
#include "printing/vouchers/generaauxiliar.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"

namespace {

void sql(const QString& s) { ModGlobal::gDB().gCnn().Execute(s); }

// The steps depend on each other: the demo database is created, the program starts on it, the
// invoice's print rows are generated, and only then does the report engine read them. The PDF's
// text is compared at the end.
TEST(InformesTrasElInicio, LaFacturaDemoSeImprimeConElFormularioPorDefecto)
{
    Claves::setIteraciones(1000);
    ASSERT_TRUE(demotest::creaBaseDemo(QStringLiteral("INFINICIO")));
    auto& op = testsupport::op();
    // Cleared before start-up, so the prompts examined at the end are those of start-up, row
    // generation and printing together.
    op.clear();
    demotest::arrancaSobre(QStringLiteral("INFINICIO"));
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);

    // Only the start of the range is filled in. Branch 0001, number 00000001 and letter A join
    // into the identifier 000100000001A used in the queries below.
    ModGlobal::ParametrosFilasComprobante p;
    p.TC = QStringLiteral("FC");
    p.SucursalDesde = QStringLiteral("0001");
    p.NumeroDesde = QStringLiteral("00000001");
    p.LetraDesde = QStringLiteral("A");
    p.ComplementoDesde = QStringLiteral("0");
    ModGlobal::GeneraAuxiliarComprobantes(p).Ejecuta();
    // Read after the rows are generated, because the selection formula needs the owner under which
    // this run stored them.
    const QString dueno = ModGlobal::DuenoFilasImpresion();
    {
        // The demo invoice is electronic: its QR holds the agency's address
        // and the invoice's values.
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT QR_AFIP FROM AUX_MV_CPTEQR WHERE TC = 'FC  ' AND IdComprobante = "
                               "'000100000001A'"),
                &ModGlobal::gDB().gCnn());
        ASSERT_FALSE(rs.EOF_());
        const QJsonObject qr = qrtest::datosQR(qrtest::leeQR(rs.value(0).toByteArray()));
        // Compared as a double because the code has 14 digits, too many for a 32-bit int; a double
        // holds whole numbers exactly up to 2^53.
        EXPECT_EQ(qr.value(QStringLiteral("codAut")).toDouble(), 74123456789012.0);
        EXPECT_EQ(qr.value(QStringLiteral("importe")).toDouble(), 1234.56);
        EXPECT_EQ(qr.value(QStringLiteral("tipoCmp")).toInt(), 1);
        EXPECT_EQ(qr.value(QStringLiteral("ptoVta")).toInt(), 1);
        EXPECT_EQ(qr.value(QStringLiteral("nroCmp")).toInt(), 1);
        EXPECT_EQ(qr.value(QStringLiteral("moneda")).toString(), QStringLiteral("PES"));
        EXPECT_EQ(qr.value(QStringLiteral("fecha")).toString(), QDate::currentDate().toString(Qt::ISODate));
    }
    // The invoice's two lines, written by the lines section.
    {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = 'IN'"), &ModGlobal::gDB().gCnn());
        EXPECT_EQ(rs.value(0).toInt(), 2);
    }

    // As the voucher printer hands it over.
    auto& motor = ModGlobal::gReportes();
    // The apostrophe in D'Angelo is not doubled: in an assignment the value runs to the closing
    // quote. The empty second entry is passed over.
    motor.Formulas({QStringLiteral("NombreEmpresa = 'Almacén D'Angelo S.A.'"), QString()}, 0);
    motor.Destino = motor.DestinoVentana();
    QString pdf;
    // Answers the preview window and keeps the path it is given. A prompt without a request leaves
    // the path empty, which the assertion after printing catches.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r)
            pdf = r->fields.value(QStringLiteral("archivo")).toString();
        return 1;
    });
    // The owner goes inside a quoted value of the formula, so its apostrophes are doubled: D'A
    // would be written 'D''A'.
    motor.ImprimeReporte(QStringLiteral("FC.RPT"), {QString()},
                         QStringLiteral(" {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000001A' AND "
                                        "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '") +
                             QString(dueno).replace(u'\'', QStringLiteral("''")) + u'\'',
                         QString());
    ASSERT_FALSE(pdf.isEmpty());
    // The printed form, kept for a reviewer.
    QFile::remove(testsupport::capturaPath(QStringLiteral("factura_demo.pdf")));
    // QFile::copy does not overwrite an existing target, so the capture of an earlier run has to
    // be removed first.
    QFile::copy(pdf, testsupport::capturaPath(QStringLiteral("factura_demo.pdf")));
    const QString t = informestest::textoPdf(pdf);
    for (const QString& s : {QStringLiteral("Almacén D'Angelo S.A."), QStringLiteral("COMBO ASADO PARA 4"),
                             QStringLiteral("AGUA MINERAL ALTOQUIRU 1 KG"),
                             QStringLiteral("un mil doscientos treinta y cuatro Pesos con 56/100"),
                             QStringLiteral("1.234,56"), QStringLiteral("Gracias por su compra"),
                             QStringLiteral("CAE: 74123456789012")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << " in\n" << t.toStdString();
    // The preview is a Window prompt and is expected; a prompt of another kind fails the test with
    // its title and text.
    for (const auto& pr : op.prompts())
        if (pr.kind != OperatorPrompt::Window)
            ADD_FAILURE() << pr.title.toStdString() << ": " << pr.text.toStdString();

    // The reports are released and the session ended while the connections still exist; the hooks
    // and the iteration setting are process-wide and are put back last.
    ModGlobal::liberaReportes();
    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    op.clear();
}

}  // namespace
