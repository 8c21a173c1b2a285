// "Ver comprobante" of the stock card through the program's start-up on the
// demo database, with nothing installed but the scripted operator: the
// demo invoice is previewed with the company's name, the copy's caption,
// its lines and its amount in words.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "platform/flexgrid.h"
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

TEST(VerComprobante, LaFacturaDeLaFichaDeStockSeVeEnLaVistaPrevia)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    QApplication::processEvents();

    QTest::keyClicks(w->txtFields[0], QStringLiteral("COMBO-ASADO"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    w->SSTab1->setCurrentIndex(2);
    w->findChild<QPushButton*>(QStringLiteral("CmdFicha"))->click();
    const FlexGrid& f = *w->MSFlexGrid3;
    int fila = -1;
    for (int r = 1; r < f.Rows(); ++r)
        if (f.TextMatrix(r, 1) == QLatin1String("FC") && f.TextMatrix(r, 2).trimmed() == QLatin1String("000100000001A"))
            fila = r;
    ASSERT_GT(fila, 0);
    w->MSFlexGrid3->setRow(fila);

    op.clear();
    QString texto;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r) {
            const QString pdf = r->fields.value(QStringLiteral("archivo")).toString();
            texto = textoPdf(pdf);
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
    for (const auto& pr : op.prompts())
        EXPECT_EQ(pr.kind, OperatorPrompt::Window) << pr.title.toStdString() << ": " << pr.text.toStdString();
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 30);

    ModGlobal::liberaReportes();
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

}  // namespace
