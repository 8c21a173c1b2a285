// The sale price editor opened through articulos-planilla's own start-up,
// offscreen, with only the scripted operator installed: the opener the
// spreadsheet's command calls shows demo item 1, its lists and group, the
// real mark-ups, the panel of the clicked row, arithmetic in a price cell
// and a slip refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "../../itemwindow/ventana_util.h"
#include "../planilla_util.h"
#include "precios_util.h"

namespace {

TEST(ArranquePrecios, TheSpreadsheetsOpenerShowsDemoItemOne)
{
    const QString base = QStringLiteral("ARRANQUEPV");
    QString error;
    ASSERT_TRUE(ventanatest::creaBaseArranque(base, 20, &error)) << error.toStdString();
    dbtest::BaseNueva b;
    b.servidor = QStringLiteral("sqlite");
    b.nombre = base;
    QPointer<Frm_PlanillaEdt> planilla = planillatest::arranca(planillatest::lineaComando(b));
    ASSERT_TRUE(planilla);

    FrmPreciosVenta& w = PreciosVenta::Abrir(QStringLiteral("1"));
    QApplication::processEvents();
    ASSERT_TRUE(preciostest::activa(w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modificacion de Precios de Venta"));
    EXPECT_FALSE(w.isModal());
    FlexGrid& g = *w.MSFlexGrid6;
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("SUCURSALES"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("MK REAL"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("55,00"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("60,00"));

    // the clicked row's survey
    preciostest::clic(g, 1, 3);
    ASSERT_FALSE(w.FrmCompulsa->isHidden());
    EXPECT_EQ(w.lblNumeroCompulsa->text(), QStringLiteral("00000012"));
    w.grab().save(testsupport::capturaPath(QStringLiteral("preciosventa_demo.png")));

    // arithmetic in "Minorista"; a slip refused
    ASSERT_EQ(g.TextMatrix(0, 3), QStringLiteral("Minorista"));
    QTest::keyClicks(&g, QStringLiteral("1"));
    QTest::keyClicks(w.txtEditV, QStringLiteral("000+200%15"));
    QTest::keyClick(w.txtEditV, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("1030"));
    EXPECT_EQ(g.Row(), 2);
    testsupport::op().pushAnswer(Msg::Ok);
    QTest::keyClicks(&g, QStringLiteral("1"));
    QTest::keyClicks(w.txtEditV, QStringLiteral("50*"));
    QTest::keyClick(w.txtEditV, Qt::Key_Return);
    EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{"El valor del campo Minorista es Incorrecto"});
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("174,8"));
    w.grab().save(testsupport::capturaPath(QStringLiteral("preciosventa_rechazo.png")));

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

}  // namespace
