// The item window's notes box, as a clerk uses it on a demo copy: several
// lines, Enter a line break that the save keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "ventana_util.h"

// Creates a base, starts the program on it, opens item 1, types two lines into its notes and saves
// with F2. The notes field is read before the save and the stored column after it, so a lost line
// break shows up at the step that dropped it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;

TEST(NotasVentana, EnterMakesANewLineThatTheSaveKeeps)
{
    const QString base = QStringLiteral("NOTASVENTANA");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 5, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    QTest::keyClicks(w->txtFields[0], QStringLiteral("1"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    // Drops what opening the item recorded, so the prompts read after F2 come from later steps.
    testsupport::op().clear();

    QTabBar* pestanas = w->SSTab1->tabBar();
    for (int i = 0; i < w->SSTab1->count(); ++i)
        if (w->SSTab1->tabText(i) == QStringLiteral("&Observaciones"))
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(i).center());
    QLineEdit* notas = w->Txt(QStringLiteral("Notas"));
    ASSERT_TRUE(notas && notas->isVisible());
    auto* area = qobject_cast<QPlainTextEdit*>(notas->focusProxy());
    ASSERT_TRUE(area) << "the notes are a box of one line";
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // QWidget::hasFocus follows the focus proxy, so this holds while the text area has the
    // keyboard.
    ASSERT_TRUE(notas->hasFocus());
    QTest::keyClicks(area, QStringLiteral("nota uno"));
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClicks(area, QStringLiteral("nota dos"));
    // Still true after Enter: the key must break the line, not move on to another box.
    EXPECT_TRUE(notas->hasFocus());
    EXPECT_EQ(notas->text(), "nota uno\nnota dos");
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_notas.png")));

    QTest::keyClick(area, Qt::Key_F2);
    // The save must ask nothing; a recorded prompt fails the test with its own text.
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT NOTAS FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'")).toString(),
              "nota uno\nnota dos");
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

}  // namespace
