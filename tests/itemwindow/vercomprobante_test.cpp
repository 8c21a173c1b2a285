// "Ver comprobante" of the stock card through the program's start-up on the
// demo database, with nothing installed but the scripted operator: the
// demo invoice is previewed with the company's name, the copy's caption,
// its lines and its amount in words; an accounting movement shows its
// accounting entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "../printing/comandera_util.h"
#include "platform/flexgrid.h"
#include "printing/programacomprobante.h"
#include "printing/reports/motor.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("VERCPTE67");

QString textoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The document title a PDF carries.
QString tituloPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(QLatin1String("Title:")))
            return l.mid(6).trimmed();
    return {};
}

// The first line of a PDF's text holding `texto`.
QString lineaCon(const QString& pdf, const char* texto)
{
    for (const QString& l : pdf.split(u'\n'))
        if (l.contains(QLatin1String(texto)))
            return l;
    return {};
}

// Whether an amount is printed without the thousands point of the money
// format ("1234,56").
bool importeSinFormato(const QString& pdf)
{
    static const QRegularExpression crudo(QStringLiteral("(?<![\\d.,])\\d{4,},\\d{2}(?!\\d)"));
    return crudo.match(pdf).hasMatch();
}

// COMBO-ASADO shown, its stock card listed, and the card's row of the
// voucher tc/id clicked (scrolled into sight first); -1 when the card has
// no such row.
int filaDeLaFicha(FrmTarmenoSuper& w, const char* tc, const char* id)
{
    QTest::keyClicks(w.txtFields[0], QStringLiteral("COMBO-ASADO"));
    QTest::keyClick(w.txtFields[0], Qt::Key_Return);
    if (!w.mModificacion)
        return -1;
    w.SSTab1->setCurrentIndex(2);
    w.findChild<QPushButton*>(QStringLiteral("CmdFicha"))->click();
    const FlexGrid& f = *w.MSFlexGrid3;
    int fila = -1;
    for (int r = 1; r < f.Rows(); ++r)
        if (f.TextMatrix(r, 1) == QLatin1String(tc) && f.TextMatrix(r, 2).trimmed() == QLatin1String(id))
            fila = r;
    if (fila > 0) {
        FlexGrid& g = *w.MSFlexGrid3;
        const QModelIndex celda = g.modelo().index(fila, 2);
        g.scrollTo(celda);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(celda).center());
        if (g.Row() != fila)
            return -1;
    }
    return fila;
}

TEST(VerComprobante, LaFacturaDeLaFichaDeStockSeVeEnLaVistaPrevia)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    QApplication::processEvents();

    ASSERT_GT(filaDeLaFicha(*w, "FC", "000100000001A"), 0);

    op.clear();
    QString texto, titulo;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r) {
            const QString pdf = r->fields.value(QStringLiteral("archivo")).toString();
            texto = textoPdf(pdf);
            titulo = tituloPdf(pdf);
            QFile::remove(testsupport::capturaPath(QStringLiteral("ver_comprobante_demo.pdf")));
            QFile::copy(pdf, testsupport::capturaPath(QStringLiteral("ver_comprobante_demo.pdf")));
        }
        return 1;
    });
    w->findChild<QPushButton*>(QStringLiteral("cmdVerComprobante"))->click();
    for (const QString& s : {QStringLiteral("COMBO ASADO PARA 4"), QStringLiteral("AGUA MINERAL ALTOQUIRU 1 KG"),
                             QStringLiteral("un mil doscientos treinta y cuatro Pesos con 56/100"),
                             QStringLiteral("1.234,56"), QStringLiteral("ALMACEN DEMO S.A."),
                             QStringLiteral("ORIGINAL")})
        EXPECT_TRUE(texto.contains(s)) << s.toStdString() << " in\n" << texto.toStdString();
    // The document is named by the voucher, not by the layout's cache file.
    EXPECT_EQ(titulo, QStringLiteral("FC 0001-00000001 A"));
    for (const auto& pr : op.prompts())
        EXPECT_EQ(pr.kind, OperatorPrompt::Window) << pr.title.toStdString() << ": " << pr.text.toStdString();
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 30);

    ModGlobal::liberaReportes();
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

// A stock movement of an accounting type ("RN") shows its accounting entry,
// not a voucher report.
TEST(VerComprobante, ElMovimientoContableMuestraSuAsiento)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("VERCPTE69");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::processEvents();

    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-ddT00:00:00"));
    ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, FECHA, CANTIDAD, "
            "CANTIDADUD, IDDEPOSITO) VALUES ('RN', '000100000077R', 0, 1, 'COMBO-ASADO', '" + hoy + "', -2, -2, '   1')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('9.5.20', 'MERCADERIA DE REVENTA')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('9.6.20', 'COSTO DE MERCADERIA ROTA')");
    for (const auto& [cuenta, secuencia, lado] : {std::tuple{"9.6.20", 1, "D"}, std::tuple{"9.5.20", 2, "H"}})
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, [NUMERO ASIENTO], "
                               "MES_OPERATIVO, PERIODO, FECHA, IMPORTE, [DEBE-HABER]) VALUES ('RN', '0001', '00000077', "
                               "'R', '%1', %2, 310, 3, 2024, '%3', 1700, '%4')")
                    .arg(QLatin1String(cuenta), QString::number(secuencia), hoy, QLatin1String(lado)));

    ASSERT_GT(filaDeLaFicha(*w, "RN", "000100000077R"), 0);

    op.clear();
    QStringList reportes;
    QString texto;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r) {
            reportes << r->fields.value(QStringLiteral("reporte")).toString();
            const QString pdf = r->fields.value(QStringLiteral("archivo")).toString();
            texto = textoPdf(pdf);
            QFile::remove(testsupport::capturaPath(QStringLiteral("ver_asiento_rn.pdf")));
            QFile::copy(pdf, testsupport::capturaPath(QStringLiteral("ver_asiento_rn.pdf")));
        }
        return 1;
    });
    w->findChild<QPushButton*>(QStringLiteral("cmdVerComprobante"))->click();
    EXPECT_EQ(reportes, QStringList{QStringLiteral("Asientos")});
    for (const QString& s : {QStringLiteral("ALMACEN DEMO S.A."), QStringLiteral("RN 0001-00000077 R"),
                             QStringLiteral("Asiento N° 310"), QStringLiteral("COSTO DE MERCADERIA ROTA"),
                             QStringLiteral("MERCADERIA DE REVENTA"), QStringLiteral("1.700,00")})
        EXPECT_TRUE(texto.contains(s)) << s.toStdString() << " in\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("ORIGINAL"))) << texto.toStdString();
    for (const auto& pr : op.prompts())
        EXPECT_EQ(pr.kind, OperatorPrompt::Window) << pr.title.toStdString() << ": " << pr.text.toStdString();
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 10);

    ModGlobal::liberaReportes();
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// The demo's order: on COMBO-ASADO's stock card, "Ver comprobante" sends
// its ticket to the station's kitchen printer (a pseudo-terminal here).
TEST(VerComprobante, ElPedidoDeLaDemoSaleEnLaComandera)
{
    const QString base = QStringLiteral("VERCPTE80");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    comandatest::Terminal terminal;
    ASSERT_TRUE(terminal.valido());
    comandatest::fijaPuerto(QStringLiteral("COM1"), terminal.ruta());
    QFile::remove(comandatest::archivoComanderas());
    ASSERT_TRUE(ModGlobal::AgregaComanderaEstacion(QStringLiteral("COCINA"), QStringLiteral("COM1")));
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::processEvents();

    ASSERT_GT(filaDeLaFicha(*w, "PE", "000100000001X"), 0);
    testsupport::op().clear();
    w->findChild<QPushButton*>(QStringLiteral("cmdVerComprobante"))->click();
    const QByteArray ticket = terminal.lee();
    for (const char* s : {"ALMACEN DEMO S.A.", "Av. Siempreviva 742", "MESA:5", "COMBO ASADO PARA 4", "1700,00",
                          "Gracias por su visita"})
        EXPECT_TRUE(ticket.contains(s)) << s << " in\n" << ticket.toStdString();
    EXPECT_FALSE(ticket.contains("742 - \n")) << ticket.toStdString();
    for (const auto& pr : testsupport::op().prompts())
        ADD_FAILURE() << pr.title.toStdString() << ": " << pr.text.toStdString();

    cierraPrograma(*w);
    limpiaArranque(w, base);
    QFile::remove(comandatest::archivoComanderas());
}

// The program articulos-comprobante on the demo: the receipt and the
// accounting voucher, which belong to no item, previewed from the
// parameter string, the type and the number; an unknown number is told.
TEST(ProgramaComprobante, ElReciboYLaNotaContableDeLaDemo)
{
    const QString base = QStringLiteral("VERCPTE80B");
    // the forms that ship with the program, not ones an earlier run left
    for (const char* f : {"CB.RPT", "LiqOPG.rpt"})
        QFile::remove(testsupport::stationDir() + u'/' + QLatin1String(f));
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    const QString linea = "@Server=sqlite;@DbName=" + base + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;";
    auto& op = testsupport::op();
    const auto muestra = [&](const QString& tc, const QString& numero, QString* titulo) {
        op.clear();
        QString texto;
        op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
            if (r) {
                texto = textoPdf(r->fields.value(QStringLiteral("archivo")).toString());
                *titulo = tituloPdf(r->fields.value(QStringLiteral("archivo")).toString());
            }
            return 1;
        });
        EXPECT_EQ(ProgramaComprobante::Main({linea, tc, numero}), 0);
        return texto;
    };
    QString titulo;
    const QString recibo = muestra("CB", "0001-00000001", &titulo);
    // The receipt's number and the voucher it settles as the suite writes
    // them, the customer's name, the company's line without empty
    // separators, and the receipt's amount as its total.
    for (const QString& s : {QStringLiteral("RECIBO"), QStringLiteral("CB 0001-00000001 X"), QStringLiteral("CL0001"),
                             QStringLiteral("KIOSCO LA ESQUINA"), QStringLiteral("FC 0001-00000001 A"),
                             QStringLiteral("Av. Siempreviva 742"), QStringLiteral("CAJA PESOS"),
                             QStringLiteral("CHEQUES DE TERCEROS"), QStringLiteral("BANCO DE LA NACION"),
                             QStringLiteral("00012345"), QStringLiteral("Total: $ 1.234,56"),
                             QStringLiteral("Saldo a cuenta: $ 0,00")})
        EXPECT_TRUE(recibo.contains(s)) << s.toStdString() << " in\n" << recibo.toStdString();
    for (const QString& s : {QStringLiteral("()"), QStringLiteral("Tel:"), QStringLiteral("Telefono:"),
                             QStringLiteral("000100000001"), QStringLiteral("Total: $ 0,00")})
        EXPECT_FALSE(recibo.contains(s)) << s.toStdString() << " in\n" << recibo.toStdString();
    EXPECT_EQ(titulo, "CB 0001-00000001 X");
    // The program's session ended when the preview closed: its row has its exit time.
    EXPECT_GE(sesiontest::valor("SELECT COUNT(*) FROM Control_Acceso").toInt(), 1);
    EXPECT_EQ(sesiontest::valor("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NULL").toInt(), 0);
    // The lines' amounts in the totals' money format: the invoice settled,
    // the cash and the cheque, each after the peso sign with its thousands
    // point; no amount anywhere without them.
    EXPECT_TRUE(lineaCon(recibo, "FC 0001-00000001 A").contains(QStringLiteral("$ 1.234,56"))) << recibo.toStdString();
    EXPECT_TRUE(lineaCon(recibo, "CAJA PESOS").contains(QStringLiteral("$ 1.000,00"))) << recibo.toStdString();
    EXPECT_TRUE(lineaCon(recibo, "CHEQUES DE TERCEROS").contains(QStringLiteral("$ 234,56"))) << recibo.toStdString();
    EXPECT_FALSE(importeSinFormato(recibo)) << recibo.toStdString();

    // A payment order to the first supplier, printed with the payment
    // orders' form:
    // numbers as the suite writes them and the supplier's name.
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    ejecuta("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, Moneda, Importe) "
            "VALUES ('PG', '000100000052X', 0, '" + hoy + "T00:00:00', 'PR0001', '   1', 500)");
    ejecuta("INSERT INTO MV_APLICACION (TC, IdComprobante, CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, "
            "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT, FECHA) VALUES ('PG', "
            "'000100000052X', 'PR0001', 'FCC', '000100000007A', '0001', '00000007', 'A', 500, 'PG', "
            "'000100000052X', '" + hoy + "T00:00:00')");
    ejecuta("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, FECHA, IMPORTE, [DEBE-HABER], "
            "Detalle) VALUES ('PG', '0001', '00000052', 'X', 'PR0001', 1, '" + hoy + "T00:00:00', 500, 'D', "
            "'Paga factura 0001-00000007')");
    ejecuta("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, FECHA, IMPORTE, [DEBE-HABER], "
            "Moneda, Cotizacion) VALUES ('PG', '0001', '00000052', 'X', 'CAJA', 2, '" + hoy + "T00:00:00', 500, "
            "'H', '   1', 1)");
    const QString orden = muestra("PG", "0001-00000052", &titulo);
    for (const QString& s : {QStringLiteral("ORDEN DE PAGO"), QStringLiteral("PG 0001-00000052 X"),
                             QStringLiteral("PR0001"), QStringLiteral("DISTRIBUIDORA DEMO S.R.L."),
                             QStringLiteral("FCC 0001-00000007 A"), QStringLiteral("CAJA PESOS")})
        EXPECT_TRUE(orden.contains(s)) << s.toStdString() << " in\n" << orden.toStdString();
    for (const QString& s : {QStringLiteral("()"), QStringLiteral("000100000052"), QStringLiteral("000100000007")})
        EXPECT_FALSE(orden.contains(s)) << s.toStdString() << " in\n" << orden.toStdString();
    EXPECT_TRUE(lineaCon(orden, "FCC 0001-00000007 A").contains(QStringLiteral("$ 500,00"))) << orden.toStdString();
    EXPECT_FALSE(importeSinFormato(orden)) << orden.toStdString();

    const QString asiento = muestra("np", "0001-00000001", &titulo);
    for (const QString& s : {QStringLiteral("BANCO NACION CUENTA CORRIENTE"), QStringLiteral("CHEQUES DE TERCEROS"),
                             QStringLiteral("234,56")})
        EXPECT_TRUE(asiento.contains(s)) << s.toStdString() << " in\n" << asiento.toStdString();

    // Unknown voucher, a number that is no number: said, nothing printed.
    for (const char* numero : {"0001-00000099", "1;DROP"}) {
        op.clear();
        EXPECT_EQ(ProgramaComprobante::Main({linea, "CB", numero}), 1);
        ASSERT_EQ(op.messages().size(), 1u) << numero;
        EXPECT_TRUE(op.messages()[0].startsWith("No se encuentra el comprobante CB")) << op.messages()[0].toStdString();
    }
    ModGlobal::liberaReportes();
    ModGlobal::liberarConexiones();
    limpiaArranque(nullptr, base);
}

}  // namespace
