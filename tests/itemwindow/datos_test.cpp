// The tab "Datos" through the program's start-up on a demo database: the
// demo item's price history with its variations, its stock card with
// balances and reservations, the voucher of a card row and both grids
// written to workbooks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "lectorxlsx.h"
#include "platform/flexgrid.h"
#include "printing/imprimirgenerico.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("DATOSTAB55");

QString ultimoAbierto()
{
    QString r;
    for (const auto& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::OpenExternal)
            r = p.text;
    return r;
}

int filaCon(const FlexGrid& g, int col, const QString& texto)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, col) == texto)
            return r;
    return -1;
}

TEST(PestanaDatos, HistorialFichaComprobanteYExcelDelArticuloDemo)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    QApplication::processEvents();

    QTest::keyClicks(w->txtFields[0], QStringLiteral("COSTO-EJEMPLO"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);

    // With the price frame off, opening the tab loads nothing.
    w->FrmPrecios->setEnabled(false);
    w->SSTab1->setCurrentIndex(2);
    EXPECT_NE(w->MSFlexGrid1->TextMatrix(0, 0), "Fecha/Hora");
    w->SSTab1->setCurrentIndex(0);
    w->FrmPrecios->setEnabled(true);

    w->SSTab1->setCurrentIndex(2);

    // the history, newest first, each value with its variation
    const FlexGrid& h = *w->MSFlexGrid1;
    ASSERT_EQ(h.Cols(), 15);
    ASSERT_EQ(h.Rows(), 6);
    EXPECT_EQ(h.TextMatrix(0, 3), w->NOM_PCLASE[0]);
    EXPECT_EQ(h.TextMatrix(1, 1), "91,09 (+ 6,69%)");
    EXPECT_EQ(h.TextMatrix(1, 3), "100 (+ 5,00%)");
    EXPECT_EQ(h.TextMatrix(2, 6), "130 (+ 7,69%)");
    EXPECT_EQ(h.TextMatrix(2, 14), "1");
    EXPECT_EQ(h.TextMatrix(5, 1), "80");

    // the stock card of the last 30 days (the box as the window filled it)
    w->findChild<QPushButton*>(QStringLiteral("CmdFicha"))->click();
    const FlexGrid& f = *w->MSFlexGrid3;
    ASSERT_EQ(f.Cols(), 9);
    EXPECT_EQ(f.TextMatrix(0, 3), "Entradas");
    EXPECT_EQ(f.TextMatrix(1, 1), "FC");          // the purchase of 60 days ago is outside
    EXPECT_EQ(f.TextMatrix(1, 4), "3");
    EXPECT_EQ(f.TextMatrix(3, 3), "6");
    const int saldos = filaCon(f, 2, QStringLiteral("Saldos en Uds"));
    ASSERT_EQ(saldos, 5);
    EXPECT_EQ(f.TextMatrix(6, 7), "L01");
    const int reservas = filaCon(f, 2, QStringLiteral("Reservas (Rtos/Ped.preparados)"));
    ASSERT_EQ(reservas, 9);
    // The headings read whole.
    for (const int r : {saldos, reservas}) {
        const QString t = f.TextMatrix(r, 2);
        EXPECT_GE(f.visualRect(f.model()->index(r, 2)).width(), f.fontMetrics().horizontalAdvance(t) + 4) << t.toStdString();
    }
    EXPECT_EQ(f.TextMatrix(10, 1), "1");
    EXPECT_EQ(f.modelo().estilo(10, 8).backColor, 0xFFFF);
    EXPECT_EQ(f.modelo().estilo(6, 0).backColor, 0xFFFF);
    EXPECT_NE(f.modelo().estilo(1, 0).backColor, 0xFFFF);
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_datos.png")));

    // "Ver comprobante": the purchase invoice with its supplier's account;
    // a title row does nothing.
    std::vector<QStringList> impresos;
    ModImprimirGenerico::impresor() = [&](QString& tc, QString& n, QString& c, QString& fa) {
        impresos.push_back({tc, n, c, fa});
    };
    auto* ver = w->findChild<QPushButton*>(QStringLiteral("cmdVerComprobante"));
    w->MSFlexGrid3->setRow(4);
    ver->click();
    w->MSFlexGrid3->setRow(saldos);
    ver->click();
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0], QStringList({"FCC", "00020000170A", "PR0001", ""}));
    ModImprimirGenerico::impresor() = {};

    // both grids into workbooks, read back
    op.clear();
    w->findChild<QPushButton*>(QStringLiteral("cmdExcelfh"))->click();
    const QString fh = ultimoAbierto();
    ASSERT_FALSE(fh.isEmpty());
    {
        const LectorXlsx x(fh);
        ASSERT_TRUE(x.ok());
        QStringList textos;
        for (int r = 1; r <= x.ultimaFila(); ++r)
            textos << x.celda(r, 3).valor.toString();
        EXPECT_TRUE(textos.contains("Saldos en Uds")) << textos.join(u',').toStdString();
        EXPECT_TRUE(textos.contains("Numero"));
    }
    QFile::remove(fh);
    op.clear();
    w->findChild<QPushButton*>(QStringLiteral("cmdexcelprecios"))->click();
    const QString pr = ultimoAbierto();
    ASSERT_FALSE(pr.isEmpty());
    {
        const LectorXlsx x(pr);
        ASSERT_TRUE(x.ok());
        QStringList textos;
        for (int r = 1; r <= x.ultimaFila(); ++r)
            textos << x.celda(r, 2).valor.toString();
        EXPECT_TRUE(textos.contains("91,09 (+ 6,69%)")) << textos.join(u',').toStdString();
    }
    QFile::remove(pr);

    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

}  // namespace
