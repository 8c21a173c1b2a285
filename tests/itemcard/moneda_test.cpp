// The currency list of articulos-ficha on the demo (pesos and dollars, the
// list on), driven with keys and clicks: the list shows the stored item's
// currency (none stored reads as the first), typing picks nothing, the
// arrow keys choose and only a chosen currency is written, a new item gets
// a currency whether the list is on or off; and a box refused on a tab the
// clerk has left is brought back into sight.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../itemwindow/volcado_util.h"
#include "data/db_dll.h"
#include "programa_util.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using ventanatest::valor;

QString monedaDe(const QString& codigo)
{
    return valor("SELECT COALESCE(LTRIM(MONEDA), 'NULL') FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '" + codigo + "'")
        .toString()
        .trimmed();
}

void ejecuta(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }

using fichatest::abrePorCodigo;
using fichatest::foco;

// F2 where the focus is, answering "No" to the offer of every sale list.
void graba(frmTarmeno& w)
{
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);
    QTest::keyClick(foco(w), Qt::Key_F2);
    for (const auto& p : testsupport::op().prompts())
        if (!p.text.contains(QStringLiteral("listas de precios de ventas")))
            ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    testsupport::op().clear();
}

// A new item: its code, Enter, a description and a unit, F2.
void altaNueva(frmTarmeno& w, const QString& codigo)
{
    abrePorCodigo(w, codigo);
    ASSERT_TRUE(w.mAlta);
    testsupport::op().clear();
    QLineEdit* caja = w.Txt(QStringLiteral("descripcion"));
    caja->setFocus();
    QTest::keyClicks(caja, QStringLiteral("ARTICULO ") + codigo);
    QLineEdit* unidad = w.Txt(QStringLiteral("IdUnidad"));
    unidad->setFocus();
    unidad->selectAll();
    QTest::keyClicks(unidad, QStringLiteral("1"));
    QTest::keyClick(unidad, Qt::Key_Return);
    graba(w);
    EXPECT_FALSE(w.mError);
}

class MonedaFicha : public fichatest::ProgramaDemo {
protected:
    MonedaFicha() : ProgramaDemo("MONEDAFICHA") {}
    frmTarmeno* abre(const QString& extra) { return arrancaActiva(extra); }
};

// The demo shows the list (PESOS, DOLARES).  An item in dollars shows
// DOLARES; the next one, stored without a currency, shows PESOS and not the
// dollars of the item before; an unchanged F2 on each writes nothing, on
// the demo's T-shirt neither (whose variants would follow a written
// currency).
TEST_F(MonedaFicha, TheListShowsTheStoredCurrencyAndAnUnchangedSaveWritesNone)
{
    frmTarmeno* w = abre({});
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->CmbMoneda->isVisible());
    ASSERT_EQ(w->CmbMoneda->count(), 2);
    EXPECT_EQ(w->CmbMoneda->itemText(0), "PESOS");
    EXPECT_EQ(w->CmbMoneda->itemText(1), "DOLARES");
    ejecuta("UPDATE V_TARMENO SET MONEDA = '   2' WHERE LTRIM(IDARTICULO) = '2'");
    ejecuta("UPDATE V_TARMENO SET MONEDA = NULL WHERE LTRIM(IDARTICULO) = '3'");
    const struct Caso {
        const char* codigo;
        const char* muestra;
    } casos[] = {{"2", "DOLARES"}, {"3", "PESOS"}, {"FICHA-REMERA", "PESOS"}, {"2", "DOLARES"}, {"1", "PESOS"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        abrePorCodigo(*w, QString::fromLatin1(k.codigo));
        ASSERT_TRUE(w->mModificacion);
        EXPECT_EQ(w->CmbMoneda->currentText(), k.muestra);
        const QStringList antes = volcadotest::Volcado();
        graba(*w);
        EXPECT_FALSE(w->mError);
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()).join('\n').toStdString(), "");
    }
    EXPECT_EQ(monedaDe("3"), "NULL");
}

// On the list a typed letter picks nothing; the down arrow chooses DOLARES
// and shows the stored item again (an edit not saved goes); Tab leaves the
// list without showing it again; F2 stores the chosen currency, and only
// that column changes besides the user.
TEST_F(MonedaFicha, TheArrowKeysChooseTypingDoesNotAndTheChoiceIsStored)
{
    frmTarmeno* w = abre(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    testsupport::op().clear();
    ASSERT_EQ(w->CmbMoneda->currentText(), "PESOS");
    QLineEdit* descripcion = w->Txt(QStringLiteral("descripcion"));
    const QString guardada = descripcion->text();
    descripcion->setFocus();
    QTest::keyClick(descripcion, Qt::Key_End);
    QTest::keyClicks(descripcion, QStringLiteral("X"));
    ASSERT_NE(descripcion->text(), guardada);

    w->CmbMoneda->setFocus();
    QTest::keyClicks(w->CmbMoneda, QStringLiteral("d"));
    EXPECT_EQ(w->CmbMoneda->currentText(), "PESOS") << "a letter chose an entry";
    EXPECT_NE(descripcion->text(), guardada);
    QTest::keyClick(w->CmbMoneda, Qt::Key_Down);
    EXPECT_EQ(w->CmbMoneda->currentText(), "DOLARES");
    EXPECT_EQ(w->mMonedaOriginal.trimmed(), "2");
    EXPECT_EQ(descripcion->text(), guardada) << "the stored item is shown again in the chosen currency";

    descripcion->setFocus();
    QTest::keyClick(descripcion, Qt::Key_End);
    QTest::keyClicks(descripcion, QStringLiteral("Y"));
    w->CmbMoneda->setFocus();
    QTest::keyClick(w->CmbMoneda, Qt::Key_Tab);
    EXPECT_EQ(descripcion->text(), guardada + "Y") << "Tab on the list showed the item again";
    descripcion->setFocus();
    descripcion->setText(guardada);

    graba(*w);
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(monedaDe("1"), "2");
}

// A new item saved in the card is stored in the currency the list shows
// (PESOS, the first) and, with the list off, in the first currency too,
// never in none.
TEST_F(MonedaFicha, ANewItemGetsACurrencyWithTheListOnOrOff)
{
    frmTarmeno* w = abre({});
    ASSERT_TRUE(w);
    testsupport::op().clear();
    altaNueva(*w, QStringLiteral("NUEVA-MONEDA"));
    EXPECT_EQ(monedaDe("NUEVA-MONEDA"), "1");

    delete FichaArticulos::actual();
    ejecuta("UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE = 'UsaMultilesMonedas'");
    w = abre({});
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->CmbMoneda->isVisible());
    testsupport::op().clear();
    altaNueva(*w, QStringLiteral("SIN-LISTA"));
    EXPECT_EQ(monedaDe("SIN-LISTA"), "1");
}

// A bad barcode typed on "Mas Datos", then a click on "Datos &Generales":
// leaving the box refuses it, and the card brings its tab back with the
// cursor in it, as the item window does; nothing is stored.
TEST_F(MonedaFicha, ABoxRefusedOnALeftTabIsBroughtBackIntoSight)
{
    frmTarmeno* w = abre(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    testsupport::op().clear();
    const auto pestana = [](QTabWidget* tabs, const QString& titulo) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == titulo) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                return i;
            }
        ADD_FAILURE() << "no tab " << titulo.toStdString();
        return -1;
    };
    const int masDatos = pestana(w->SSTab2, QStringLiteral("Mas Datos"));
    ASSERT_EQ(w->SSTab2->currentIndex(), masDatos);
    QLineEdit* barra = w->Txt(QStringLiteral("CodigoBarra"));
    ASSERT_TRUE(barra->isVisible());
    const QString guardada = valor("SELECT CODIGOBARRA FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'").toString();
    QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(6, barra->height() / 2));
    barra->selectAll();
    QTest::keyClicks(barra, QStringLiteral("7790000000001"));
    pestana(w->SSTab2, QStringLiteral("Datos &Generales"));
    QApplication::processEvents();
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts().front().text, "El Código de barra ingresado no es válido.");
    EXPECT_EQ(w->SSTab2->currentIndex(), masDatos) << "the refused box stays out of sight";
    EXPECT_TRUE(barra->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), barra);
    EXPECT_EQ(valor("SELECT CODIGOBARRA FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'").toString(), guardada);
}

// A bad barcode stored on item 1 and F2 on the general data: the check
// refuses it, shows "Mas Datos" with the cursor in the box, and stores
// nothing.
TEST_F(MonedaFicha, F2BringsABoxRefusedOnAnotherTabIntoSight)
{
    frmTarmeno* w = abre({});
    ASSERT_TRUE(w);
    ejecuta("UPDATE V_TARMENO SET CODIGOBARRA = '7790000000001' WHERE LTRIM(IDARTICULO) = '1'");
    abrePorCodigo(*w, QStringLiteral("1"));
    ASSERT_TRUE(w->mModificacion);
    testsupport::op().clear();
    ASSERT_EQ(w->SSTab2->currentIndex(), 0);
    const QStringList antes = volcadotest::Volcado();
    QTest::keyClick(foco(*w), Qt::Key_F2);
    EXPECT_TRUE(w->mError);
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts().front().text, "El Código de barra ingresado no es válido.");
    QLineEdit* barra = w->Txt(QStringLiteral("CodigoBarra"));
    EXPECT_EQ(w->SSTab2->tabText(w->SSTab2->currentIndex()), "Mas Datos");
    EXPECT_TRUE(barra->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), barra);
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()).join('\n').toStdString(), "");
}

}  // namespace
