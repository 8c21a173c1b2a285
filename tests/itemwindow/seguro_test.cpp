// The insurance panel of the tab "Otras" in the started program: an
// invoice, a date or a supplier lists items, a net freight gives the
// percentage, and "Aplicar porcentajes" saves each listed item with it
// through the window's own GRABAR; Esc stops a run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "controls/codesearch/busquedacodigo.h"
#include "itemwindow/frmtarmenosuper.h"
#include "item/panelseguro.h"
#include "printing/imprimirgenerico.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("SEGURO56");

// The text typed in a panel box and Enter, as the clerk does.
void escribe(QLineEdit* caja, const QString& texto)
{
    caja->setFocus();
    caja->selectAll();
    if (!texto.isEmpty())
        QTest::keyClicks(caja, texto);
    else
        QTest::keyClick(caja, Qt::Key_Delete);
    QTest::keyClick(caja, Qt::Key_Return);
}

QStringList Codigos(const QTreeWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        r << lista->topLevelItem(i)->text(0);
    return r;
}

QString Texto(const QString& sql) { return valor(sql).toString(); }

double Numero(const QString& sql) { return valor(sql).toDouble(); }

class PanelSeguroVentana : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
        w = arrancaPrograma(kBase);
        ASSERT_TRUE(w);
        w->SSTab1->setCurrentIndex(5);
        caja = w->TxtAux1;
    }
    void TearDown() override
    {
        if (!w)
            return;
        cierraPrograma(*w);
        limpiaArranque(w, kBase);
    }
    // Four items of the second supplier on one invoice: S1 and S4 plain,
    // S2 already at 15 % (saved by someone else), S3 with a family code
    // that no longer exists, so the window rejects it when it loads it.
    void facturaDePrueba()
    {
        const char* items[][5] = {
            {"S1", "100", "0", "   1", "ADMIN"},
            {"S2", "100", "15", "   1", "OTRO"},
            {"S3", "100", "0", "  99", "OTRO"},
            {"S4", "200", "0", "   1", "ADMIN"},
        };
        int sec = 0;
        for (const auto& it : items) {
            ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDRUBRO, IDTIPO, IDUNIDAD, Moneda, "
                                   "COSTO, PRECIO1, PorcSeguro, TasaIVA, CuentaProveedor, FhAlta, Usuario) VALUES "
                                   "('%1', 'ARTICULO %1', '%4', '   1', '   1', '   1', %2, %2, %3, 21, 'PR0002', "
                                   "'2026-03-05T23:59:30', '%5')")
                        .arg(QString::fromLatin1(it[0]), QString::fromLatin1(it[1]), QString::fromLatin1(it[2]),
                             QString::fromLatin1(it[3]), QString::fromLatin1(it[4])));
            ejecuta(QStringLiteral("INSERT INTO c_mv_cpteinsumos (TC, IDCOMPROBANTE, CUENTA, SECUENCIA, IDARTICULO, "
                                   "DESCRIPCION, CANTIDAD) VALUES ('FCC', '000100000077B', 'PR0002', %1, '%2', "
                                   "'LINEA %2', 1)")
                        .arg(++sec)
                        .arg(QString::fromLatin1(it[0])));
        }
        ejecuta("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, Importe_S_IVA) VALUES ('FCC', '000100000077B', "
                "'PR0002', 2500)");
        escribe(caja[0], "PR0002");
        escribe(caja[1], "1");
        escribe(caja[2], "77");
        escribe(caja[3], "B");
        ASSERT_EQ(Codigos(w->lvwDetalleCpra), QStringList({"S1", "S2", "S3", "S4"}));
    }
    // Every code written in the item code box, in order.
    QStringList* registraCargas()
    {
        auto* cargados = new QStringList;
        QObject::connect(w->txtFields[0], &QLineEdit::textChanged, w, [cargados](const QString& t) {
            if (!t.trimmed().isEmpty() && (cargados->isEmpty() || cargados->back() != t.trimmed()))
                *cargados << t.trimmed();
        });
        return cargados;
    }
    void aplica() { QTest::mouseClick(w->findChild<QPushButton*>("CmdAplicar"), Qt::LeftButton); }

    FrmTarmenoSuper* w = nullptr;
    QLineEdit** caja = nullptr;
};

// The demo invoice: its items with its net, the percentage from a net
// freight of 150, and every item saved with it through GRABAR.
TEST_F(PanelSeguroVentana, FacturaDemoAplicada)
{
    auto& op = testsupport::op();
    EXPECT_EQ(caja[4]->text(), " ");
    EXPECT_EQ(caja[6]->text(), " ");
    EXPECT_EQ(w->lblprovotro->text(), "...");
    escribe(caja[0], "PR0001");
    EXPECT_EQ(w->lblprovotro->text(), "DISTRIBUIDORA DEMO S.R.L.");
    escribe(caja[1], "2");
    EXPECT_EQ(caja[1]->text(), "0002");
    escribe(caja[2], "185");
    EXPECT_EQ(caja[2]->text(), "00000185");
    escribe(caja[3], "A");
    EXPECT_EQ(w->lblnetofactura->text(), "1.000,00");
    EXPECT_EQ(w->lvwDetalleCpra->headerItem()->text(2), "% seg actual");
    ASSERT_EQ(Codigos(w->lvwDetalleCpra), QStringList({"1", "2", "3"}));
    escribe(caja[6], "150");
    EXPECT_EQ(w->lblcalculoflete->text(), "15,00");
    EXPECT_EQ(caja[5]->text(), "15,00");
    EXPECT_EQ(caja[6]->text(), "150,00");
    QApplication::processEvents();
    const QImage panel = w->grab().toImage();
    panel.save(testsupport::capturaPath(QStringLiteral("itemwindow_seguro.png")));

    const double costo2 = Numero("SELECT COSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '2'");
    const double venta2 = Numero("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '2' AND IDLISTA = '   1'");
    aplica();
    // (the items that go into the demo combos show the cost-change
    // confirmation, as a save by hand does; nothing else is asked)
    for (const auto& p : op.prompts())
        if (p.text != QLatin1String("FrmConfirmar"))
            ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    for (const char* c : {"1", "2", "3"})
        EXPECT_EQ(Numero(QStringLiteral("SELECT PorcSeguro FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '%1'")
                             .arg(QString::fromLatin1(c))),
                  15.0)
            << c;
    // The cost follows the insurance as the cost tab works it out; the
    // insurance goes to its own class (3), and the sale class (4), its
    // mark-up and the sale lists' prices stay as they were.
    EXPECT_NE(Numero("SELECT COSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '2'"), costo2);
    EXPECT_DOUBLE_EQ(Numero("SELECT PRECIO3 FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '2'"),
                     Numero("SELECT ROUND(PRECIO1 * 0.15, 3) FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '2'"));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM V_TARMENO WHERE UTILIDAD = 40 AND LTRIM(IDARTICULO) IN ('1', '2', '3')"), 3.0);
    EXPECT_EQ(Numero("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '2' AND IDLISTA = '   1'"), venta2);
    // The list and labels stay for the next run; other items are untouched.
    EXPECT_EQ(w->lvwDetalleCpra->topLevelItemCount(), 3);
    EXPECT_EQ(w->lblnetofactura->text(), "1.000,00");
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM V_TARMENO WHERE PorcSeguro = 15"), 3.0);
}

// Each row goes through the window as a hand-made save: an item already at the
// percentage is neither loaded nor saved, an item the window rejects is
// skipped, the others are saved with their cost.
TEST_F(PanelSeguroVentana, CadaFilaPasaPorLaVentana)
{
    auto& op = testsupport::op();
    facturaDePrueba();
    EXPECT_EQ(w->lblnetofactura->text(), "2.500,00");
    std::unique_ptr<QStringList> cargados(registraCargas());
    escribe(caja[5], "15");
    aplica();
    EXPECT_EQ(*cargados, QStringList({"S1", "S3", "S4"}));
    // S3's load shows the window's own message (once for each place that
    // shows the family code) and nothing else.
    ASSERT_FALSE(op.messages().empty());
    for (const QString& m : op.messages())
        EXPECT_EQ(m, "Codigo Inexistente, Tabla v_ta_rubros");
    const auto fila = [](const char* c, const char* col) {
        return Numero(QStringLiteral("SELECT %1 FROM V_TARMENO WHERE IDARTICULO = '%2'")
                          .arg(QString::fromLatin1(col), QString::fromLatin1(c)));
    };
    EXPECT_EQ(fila("S1", "PorcSeguro"), 15.0);
    EXPECT_NEAR(fila("S1", "COSTO"), 115.0, 0.0001);
    EXPECT_EQ(fila("S4", "PorcSeguro"), 15.0);
    EXPECT_NEAR(fila("S4", "COSTO"), 230.0, 0.0001);
    EXPECT_EQ(fila("S3", "PorcSeguro"), 0.0);
    EXPECT_EQ(fila("S3", "COSTO"), 100.0);
    EXPECT_EQ(Texto("SELECT Usuario FROM V_TARMENO WHERE IDARTICULO = 'S2'"), "OTRO");
    EXPECT_EQ(Texto("SELECT Usuario FROM V_TARMENO WHERE IDARTICULO = 'S3'"), "OTRO");
}

// A percentage that is no number above 0, or an empty list: one message,
// nothing loaded, nothing saved.
TEST_F(PanelSeguroVentana, SinPorcentajeOSinArticulosNoHaceNada)
{
    auto& op = testsupport::op();
    escribe(caja[5], "15");
    aplica();
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].text, PanelSeguro::kSinArticulos);
    EXPECT_EQ(op.prompts()[0].title, "Aviso");
    EXPECT_EQ(op.prompts()[0].style, Msg::Information);
    op.clear();

    facturaDePrueba();
    std::unique_ptr<QStringList> cargados(registraCargas());
    for (const char* p : {"", "0", "abc"}) {
        escribe(caja[5], QString::fromLatin1(p));
        aplica();
        ASSERT_EQ(op.prompts().size(), 1u) << p;
        EXPECT_EQ(op.prompts()[0].text, PanelSeguro::kFaltaPorcentaje) << p;
        EXPECT_EQ(op.prompts()[0].style, Msg::OkOnly) << p;
        op.clear();
    }
    EXPECT_TRUE(cargados->isEmpty());
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM V_TARMENO WHERE PorcSeguro = 15"), 1.0);
}

// An Esc pressed before the run (here to cancel an item's edit) was for
// something else: the run goes on.  An Esc pressed during the run stops it
// before the next row, and does nothing else to the window.
TEST_F(PanelSeguroVentana, EscDuranteLaCorridaLaDetiene)
{
    auto& op = testsupport::op();
    facturaDePrueba();
    escribe(caja[5], "15");
    // Without "Mantener valores" the reset empties the item's boxes, not the panel's.
    w->ChkLimpiar->setChecked(false);
    escribeCodigo(*w, "S4");
    ASSERT_TRUE(w->mModificacion);
    QTest::keyClick(w->txtFields[1], Qt::Key_Escape);
    ASSERT_TRUE(w->mCancelarProceso);
    EXPECT_EQ(w->txtFields[1]->text(), "");
    EXPECT_EQ(caja[5]->text(), "15");
    EXPECT_EQ(caja[0]->text(), "PR0002");
    // Esc pressed while the first item's percentage is being validated.
    const int seguro = w->IndiceTxt("PorcSeguro");
    bool pulsado = false;
    QObject::connect(w->txtFields[seguro], &QLineEdit::textChanged, w, [&](const QString& t) {
        if (t == "15" && !pulsado) {
            pulsado = true;
            QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
    });
    aplica();
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(op.messages(), std::vector<QString>{PanelSeguro::kCancelado});
    EXPECT_FALSE(w->mCancelarProceso);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Numero("SELECT PorcSeguro FROM V_TARMENO WHERE IDARTICULO = 'S1'"), 15.0);
    EXPECT_EQ(Numero("SELECT PorcSeguro FROM V_TARMENO WHERE IDARTICULO = 'S4'"), 0.0);
    op.clear();

    // The next run proceeds and finishes the list.
    aplica();
    EXPECT_EQ(Numero("SELECT PorcSeguro FROM V_TARMENO WHERE IDARTICULO = 'S4'"), 15.0);
}

// "Buscar": by creation date (the whole day), or with the date empty by
// the supplier; a typed quote is text; a date that is no date is told.
TEST_F(PanelSeguroVentana, BuscarPorFechaOPorProveedor)
{
    auto& op = testsupport::op();
    facturaDePrueba();
    auto* buscar = w->findChild<QPushButton*>("cmdBuscarArts");
    caja[4]->setText("05/03/2026");
    QTest::mouseClick(buscar, Qt::LeftButton);
    EXPECT_EQ(Codigos(w->lvwDetalleCpra), QStringList({"S1", "S2", "S3", "S4"}));
    caja[4]->setText("");
    caja[0]->setText("D'A");
    QTest::mouseClick(buscar, Qt::LeftButton);
    EXPECT_EQ(w->lvwDetalleCpra->topLevelItemCount(), 0);
    EXPECT_EQ(w->lvwDetalleCpra->columnCount(), 3);
    caja[0]->setText("PR0002");
    QTest::mouseClick(buscar, Qt::LeftButton);
    EXPECT_EQ(Codigos(w->lvwDetalleCpra), QStringList({"S1", "S2", "S3", "S4"}));
    // The date box takes digits and separators only.
    caja[4]->clear();
    caja[4]->setFocus();
    QTest::keyClicks(caja[4], "3x1/1a2/2026");
    EXPECT_EQ(caja[4]->text(), "31/12/2026");
    caja[4]->setText("31/02/2026");
    QTest::mouseClick(buscar, Qt::LeftButton);
    EXPECT_EQ(op.messages(), std::vector<QString>{PanelSeguro::kFechaInvalida});
    EXPECT_EQ(w->lvwDetalleCpra->topLevelItemCount(), 4);
    EXPECT_TRUE(op.prompts().size() == 1);
}

// The voucher of the invoice, a listed item opened by a double click, and
// a supplier chosen in the search box.
TEST_F(PanelSeguroVentana, ComprobanteDobleClicYBusqueda)
{
    QStringList impresos;
    ModImprimirGenerico::Impresor anterior = ModImprimirGenerico::impresor();
    ModImprimirGenerico::impresor() = [&](QString& tc, QString& numero, QString& cuenta, QString& extra) {
        impresos << tc + "|" + numero + "|" + cuenta + "|" + extra;
    };
    auto* ver = w->findChild<QPushButton*>("cmdverfcc");
    QTest::mouseClick(ver, Qt::LeftButton);
    EXPECT_TRUE(impresos.isEmpty());
    facturaDePrueba();
    QTest::mouseClick(ver, Qt::LeftButton);
    EXPECT_EQ(impresos, QStringList({"fcc|000100000077B|PR0002|"}));
    ModImprimirGenerico::impresor() = anterior;

    // No row chosen: nothing; a double click on a row opens its item.
    w->lvwDetalleCpra_DblClick();
    EXPECT_EQ(w->SSTab1->currentIndex(), 5);
    QTreeWidgetItem* fila = w->lvwDetalleCpra->topLevelItem(3);
    const QRect r = w->lvwDetalleCpra->visualItemRect(fila);
    QTest::mouseClick(w->lvwDetalleCpra->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w->lvwDetalleCpra->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->txtFields[1]->text(), "ARTICULO S4");

    // A supplier chosen in the search box arrives as typed and left with
    // Enter: the focus moves on and the supplier's name shows.
    w->SSTab1->setCurrentIndex(5);
    caja[0]->clear();
    caja[0]->setFocus();
    QTest::keyClick(caja[0], Qt::Key_P);
    w->BusquedaCodigo2->codigo = " PR0001 ";
    Q_EMIT w->BusquedaCodigo2->CodigoObtenido();
    EXPECT_EQ(caja[0]->text(), "PR0001");
    EXPECT_TRUE(w->BusquedaCodigo2->isHidden());
    EXPECT_NE(QApplication::focusWidget(), caja[0]);
    EXPECT_EQ(w->lblprovotro->text(), "DISTRIBUIDORA DEMO S.R.L.");
}

// A clerk types the supplier at a clerk's pace: the search box opens under
// the box and takes the typing; Enter there shows the supplier's name.
TEST_F(PanelSeguroVentana, ProveedorTecleadoConLaBusquedaAbiertaMuestraSuNombre)
{
    QApplication::setActiveWindow(w->window());
    caja[0]->setFocus();
    for (QChar c : QStringLiteral("PR0001")) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::qWait(120);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->BusquedaCodigo2->isVisible(); }, 5000));
    QTest::qWait(200);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(caja[0]->text(), "PR0001");
    EXPECT_EQ(w->lblprovotro->text(), "DISTRIBUIDORA DEMO S.R.L.");
}

}  // namespace

