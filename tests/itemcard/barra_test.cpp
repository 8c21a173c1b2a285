// The item card's command bar after articulos-ficha's start-up on a demo
// copy: F4 prints the item report of the item on the command line (its
// layouts written into the station folder), the conditional prices stop
// F2, Esc asks before abandoning the entry, and the tab "&Planilla" lists
// the items and loads the chosen one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "controls/grid/vldbgrid.h"
#include "itemcard_util.h"
#include "platform/flexgrid.h"
#include "platform/sistema.h"

// Stays in the global namespace, where QString lives, because gtest finds PrintTo by
// argument-dependent lookup; a failed comparison then shows the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;

class BarraFicha : public FichaArrancada {
protected:
    // The command-line addition is set in the constructor, which gtest runs before SetUp, so each
    // test here begins with item 1 on the card.
    BarraFicha() : FichaArrancada(QStringLiteral("BARRAFICHA")) { extra_ = QStringLiteral("@IdArticulo=1;"); }
};

TEST_F(BarraFicha, F4PrintsTheItemReport)
{
    ASSERT_EQ(w->txtFields[0]->text().trimmed(), "1");
    const QString descripcion = w->txtFields[1]->text().trimmed();
    ASSERT_FALSE(descripcion.isEmpty());
    QString texto, pdf;
    // The answer runs while the F4 key click is still being handled, so the PDF is read during the
    // prompt. A prompt without a request leaves both strings as they are; if none carries one, pdf
    // stays empty and the path check below fails.
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r) {
            pdf = r->fields.value(QStringLiteral("archivo")).toString();
            QProcess p;
            // The final "-" sends the text to standard output. If the tool can't start or finds no
            // text, texto lacks the description and that check fails.
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            p.waitForFinished(20000);
            texto = QString::fromUtf8(p.readAllStandardOutput());
        }
        return 1;
    });
    w->txtFields[1]->setFocus();
    QTest::keyClick(w->txtFields[1], Qt::Key_F4);
    // front() is evaluated only when the expectation fails, that is, when there is at least one
    // message.
    EXPECT_TRUE(testsupport::op().messages().empty()) << testsupport::op().messages().front().toStdString();
    EXPECT_TRUE(pdf.startsWith(QDir::tempPath())) << pdf.toStdString();
    EXPECT_TRUE(texto.contains(descripcion)) << texto.toStdString();
    for (const char* archivo : {"Articulo.rpt", "PreciosHistoricos.rpt", "Saldos.rpt", "Lista de Precios.rpt"})
        EXPECT_TRUE(QFileInfo::exists(Sistema::CarpetaPrograma() + QLatin1Char('/') + QLatin1String(archivo))) << archivo;
}

TEST_F(BarraFicha, ConditionalPricesStopTheSaveAndEscAsks)
{
    // Equal quantities are the boundary case: 10 after 10 is not greater, so the save must stop.
    w->TxtCondicionMayor->setText(QStringLiteral("10"));
    w->TxtCondicionMayor1->setText(QStringLiteral("10"));
    testsupport::op().pushAnswer(Msg::Ok);
    w->txtFields[1]->setFocus();
    QTest::keyClick(w->txtFields[1], Qt::Key_F2);
    const auto mensajes = testsupport::op().messages();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back(), " La cantidad condicional 1  debe ser mayor a la anterior");
    EXPECT_EQ(w->txtFields[0]->text().trimmed(), "1");   // the card kept

    // Emptied so that the count of one below covers the Esc question alone, not the message from
    // F2.
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);
    QTest::keyClick(w->txtFields[1], Qt::Key_Escape);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "¿Realmente desea abandonar la carga de datos?");
    EXPECT_EQ(w->txtFields[0]->text().trimmed(), "1");
}

TEST_F(BarraFicha, BrowseTabListsTheItemsAndLoadsOne)
{
    QTabBar* barra = w->SSTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(5).center());
    ASSERT_EQ(w->SSTab1->currentIndex(), 5);
    ASSERT_FALSE(w->VlDbGrid1->isHidden());
    FlexGrid* g = w->VlDbGrid1->MsFlexGrid;
    // Row 0 holds the titles, so more than 3 rows guarantees that row 3 exists.
    ASSERT_GT(g->Rows(), 3);
    // The third item: a click on its row and Enter.
    g->setFocus();
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the grid itself.
    const QRect celda = g->visualRect(g->model()->index(3, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
    // Read from the row the click selected, so the checks after Enter follow the grid's real
    // selection.
    const QString codigo = g->TextMatrix(g->Row(), 1).trimmed();
    ASSERT_FALSE(codigo.isEmpty());
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_TRUE(w->VlDbGrid1->isHidden());
    EXPECT_EQ(w->txtFields[0]->text().trimmed(), codigo);
    EXPECT_EQ(QApplication::focusWidget(), w->txtFields[1]);
    EXPECT_EQ(w->txtFields[1]->text().trimmed(),
              valor(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = '%1'").arg(codigo))
                  .toString()
                  .trimmed());
}

}  // namespace
