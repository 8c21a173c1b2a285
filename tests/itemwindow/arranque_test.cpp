// The program's start-up with the item window installed: the window opens
// on a demo database with no dialog, a typed demo code shows its item on
// tabs whose boxes all have room for their text, and an unknown code starts
// a new one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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
#include "lookup/lib_frmcons3.h"
#include "platform/busqueda.h"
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

// A text with the null character pasted (Ctrl+V) into the code box, and
// into the search box of the look-up list that F5 opens: refused at the
// box, which keeps its text and the keyboard, with one message that names
// it; no statement ever carries it to the engine, whose error window could
// only repeat it on "Reintentar".
TEST(ArranqueVentana, ANulPastedIntoASearchBoxIsRefusedAtTheBox)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    const QString conNulo = QStringLiteral("12") + QChar(u'\0') + QStringLiteral("X");
    const auto pega = [&](QWidget* caja) {
        QGuiApplication::clipboard()->setText(conNulo);
        caja->setFocus();
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
    };

    QLineEdit* codigo = w->txtFields[0];
    QTest::keyClicks(codigo, QStringLiteral("1"));
    op.clear();
    pega(codigo);
    EXPECT_EQ(codigo->text(), "1");
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(op.messages()[0], Busqueda::AvisoNulo(QStringLiteral("Código Interno"))) << op.messages()[0].toStdString();
    EXPECT_TRUE(codigo->hasFocus());
    // the box goes on as before: the code typed on shows its item
    QTest::keyClicks(codigo, QStringLiteral("2"));
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_TRUE(w->mModificacion);
    EXPECT_EQ(op.messages().size(), 1u);
    QTest::keyClick(w->txtFields[1], Qt::Key_Escape);
    ASSERT_TRUE(codigo->isEnabled());

    // The look-up list's search box, then its F5 filter.
    op.clear();
    QString enLista, filtrada;
    int filas = -1, filasDespues = -2;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* l = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>()) : nullptr;
        if (!l || !l->CmbSearch(0))
            return 0;
        l->show();
        QApplication::setActiveWindow(l);
        QComboBox* buscar = l->CmbSearch(0);
        filas = l->modelo()->rowCount();
        pega(buscar->lineEdit());
        enLista = buscar->currentText();
        QTest::keyClick(buscar->lineEdit(), Qt::Key_F5);
        filasDespues = l->modelo()->rowCount();
        filtrada = buscar->currentText();
        l->close();
        return 0;
    });
    codigo->setFocus();
    QTest::keyClick(codigo, Qt::Key_F5);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(enLista, "");
    EXPECT_EQ(filasDespues, filas);
    ASSERT_EQ(op.messages().size(), 1u) << (op.messages().empty() ? std::string() : op.messages().back().toStdString());
    EXPECT_TRUE(op.messages()[0].startsWith(Busqueda::AvisoNulo(QStringLiteral("Buscar ")).section(u'"', 0, 0)))
        << op.messages()[0].toStdString();
    for (const auto& p : op.prompts())
        EXPECT_FALSE(p.text.contains(QStringLiteral("caracter nulo (codigo 0), que la base"))) << p.text.toStdString();

    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

}  // namespace
