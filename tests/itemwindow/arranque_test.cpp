// The program's start-up with the item window installed: the window opens
// on a demo database with no dialog, a typed demo code shows its item on
// tabs whose boxes all have room for their text, and an unknown code starts
// a new one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "platform/programa.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("ARRANQUE23");

TEST(ArranqueVentana, MainOpensTheItemWindowOnTheDemoDatabase)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 50, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    for (const auto& p : op.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->isVisible());
    QApplication::processEvents();
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_arranque.png")));

    // A demo code typed and Enter: the item is shown, the detail unlocked.
    QTest::keyClicks(w->txtFields[0], QStringLiteral("12"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    EXPECT_TRUE(w->mModificacion);
    EXPECT_FALSE(w->txtFields[1]->text().isEmpty());
    EXPECT_TRUE(w->txtFields[1]->isEnabled());
    EXPECT_FALSE(w->txtFields[0]->isEnabled());
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_arranque_item.png")));

    // Every tab and sub-tab the item opens, reached by a click on its
    // caption: no box, list or button is too low for its text.
    const auto pestana = [](QTabWidget* tabs, int i) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QApplication::processEvents();
        return tabs->currentIndex() == i;
    };
    for (int i = 0; i < w->SSTab1->count(); ++i) {
        if (!w->SSTab1->isTabEnabled(i) || !w->SSTab1->isTabVisible(i) || !pestana(w->SSTab1, i))
            continue;
        const int sub = i == 0 ? w->SSTab2->count() : 1;
        for (int j = 0; j < sub; ++j) {
            if (i == 0 && (!w->SSTab2->isTabEnabled(j) || !pestana(w->SSTab2, j)))
                continue;
            const QStringList c = recortados(w);
            EXPECT_TRUE(c.isEmpty()) << w->SSTab1->tabText(i).toStdString() << " / " << j << ":\n  "
                                     << c.join(QStringLiteral("\n  ")).toStdString();
        }
    }
    pestana(w->SSTab2, 0);
    pestana(w->SSTab1, 0);

    // Esc cancels the edit; an unknown code starts a new item.
    QTest::keyClick(w->txtFields[1], Qt::Key_Escape);
    EXPECT_TRUE(w->mCancelarProceso);
    EXPECT_TRUE(w->BusquedaCodigo1->isHidden());
    EXPECT_FALSE(w->mModificacion);
    ASSERT_TRUE(w->txtFields[0]->isEnabled());
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], QStringLiteral("NUEVO-ARR"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    EXPECT_TRUE(w->mAlta);
    EXPECT_EQ(w->txtFields[1]->text(), "");
    EXPECT_TRUE(op.messages().empty());

    // Closing a stand-alone window ends the session and the program.
    cierraPrograma(*w);
    EXPECT_FALSE(ModGlobal::gDB().gOpenFlag);

    limpiaArranque(w, kBase);
}

}  // namespace
