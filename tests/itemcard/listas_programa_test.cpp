// articulos-ficha on a demo copy: draft mode leaves the item's base draft
// and the item row as stored; the tab "Listas " shows the purchase list of
// the item's supplier and asks the prices of a sale list ticked by the
// operator.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "filasventa.h"
#include "programa_util.h"
#include "../itemwindow/teclado_util.h"
#include "../itemwindow/volcado_util.h"
#include "sheet/priceeditor/frmprecioslp.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using ventanatest::valor;

// The first sale list of the tab "Listas " that does not hold the item.
QTreeWidgetItem* primeraListaLibre(frmTarmeno* w)
{
    for (int i = 0; i < w->LvwVentas->topLevelItemCount(); ++i)
        if (w->LvwVentas->topLevelItem(i)->checkState(0) == Qt::Unchecked)
            return w->LvwVentas->topLevelItem(i);
    return nullptr;
}

class ListasPrograma : public fichatest::ProgramaDemo {
protected:
    ListasPrograma() : ProgramaDemo("LISTASPROG") {}
    void TearDown() override
    {
        Articulos::gBorrador = false;
        ModGlobal::gParametroAdicional.clear();
        ProgramaDemo::TearDown();
    }
    // The item's price columns as stored.
    static QStringList precios(const QString& codigo)
    {
        QStringList r;
        for (const char* k : {"COSTO", "PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "IMPUESTOS", "UTILIDAD", "USUARIO"})
            r << valor(QStringLiteral("SELECT %1 FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '%2'").arg(k, codigo)).toString();
        return r;
    }
};

// F12, 5 typed in the taxes box, F2: one base draft of item 1 with the
// cost the taxes give, the item row untouched; the same keys again keep
// one draft.
TEST_F(ListasPrograma, DraftModeLeavesTheBaseDraftAndTheRowAsStored)
{
    frmTarmeno* w = arranca(QStringLiteral("@ParametroAdicional=BORRADOR;@IdArticulo=1;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->pBorrador);
    const QStringList antes = precios("1");
    for (int vez = 0; vez < 2; ++vez) {
        testsupport::op().clear();
        if (vez == 1) {
            w->txtFields[0]->setFocus();
            QTest::keyClicks(w->txtFields[0], QStringLiteral("1"));
            QTest::keyClick(w->txtFields[0], Qt::Key_Return);
            ASSERT_TRUE(w->mModificacion);
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F12);
        QLineEdit* impuestos = w->Txt(QStringLiteral("Impuestos"));
        ASSERT_TRUE(impuestos && impuestos->isVisibleTo(w));
        impuestos->setFocus();
        impuestos->selectAll();
        QTest::keyClicks(impuestos, QStringLiteral("5"));
        QTest::keyClick(impuestos, Qt::Key_F2);
        // Only the notice that the new cost waits in the draft.
        for (const auto& p : testsupport::op().prompts())
            if (!p.text.startsWith(QStringLiteral("El nuevo costo del articulo 1 queda en el borrador")))
                ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
        EXPECT_FALSE(w->mError);
    }
    const QString donde = QStringLiteral(" FROM V_MA_PRECIOS_BORRADOR WHERE LTRIM(IDARTICULO) = '1'");
    EXPECT_EQ(valor("SELECT COUNT(*)" + donde).toInt(), 1);
    EXPECT_EQ(valor("SELECT TIPOLISTA" + donde).toString(), "B");
    EXPECT_EQ(valor("SELECT NOMBRE" + donde).toString(), "Lista Base");
    EXPECT_EQ(valor("SELECT LTRIM(IDLISTA)" + donde).toString(), "");
    EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + donde).toDouble(), 114.25);
    EXPECT_DOUBLE_EQ(valor("SELECT IMPUESTOS" + donde).toDouble(), 5);
    EXPECT_EQ(precios("1"), antes);
}

// Item 5 on the tab "Listas ": its supplier's list "PROVEEDOR DEMO ¦ "
// and its code, ticked; every sale list; a sale list ticked with the space
// bar asks its prices titled with its name, and Cancel unticks it.
TEST_F(ListasPrograma, TheListsTabOfAnItem)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=5;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    auto* tabs = w->SSTab1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Listas "))
            tabs->setCurrentIndex(i);
    ASSERT_EQ(w->LvwCompras->topLevelItemCount(), 1);
    const QString codigo =
        valor("SELECT IDARTICULOPROVEEDOR FROM V_MA_PRECIOS WHERE TIPOLISTA = 'C' AND LTRIM(IDARTICULO) = '5'")
            .toString()
            .trimmed();
    ASSERT_FALSE(codigo.isEmpty());
    QTreeWidgetItem* compra = w->LvwCompras->topLevelItem(0);
    EXPECT_EQ(compra->text(1), QStringLiteral("PROVEEDOR DEMO \u00a6 ") + codigo);
    EXPECT_EQ(compra->checkState(0), Qt::Checked);
    EXPECT_EQ(w->LvwCompras->headerItem()->text(3), "COSTO");
    EXPECT_EQ(w->LvwCompras->columnCount(), 14);
    const int listasVenta =
        valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V'")).toInt();
    ASSERT_EQ(w->LvwVentas->topLevelItemCount(), listasVenta);

    QTreeWidgetItem* libre = primeraListaLibre(w);
    ASSERT_TRUE(libre);
    QString titulo;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FrmPreciosLP*>(v)) {
                titulo = d->lblTitulo->text();
                QTest::mouseClick(d->cmdCancelar, Qt::LeftButton);
            }
        return QVariant(0);
    });
    w->LvwVentas->setFocus();
    w->LvwVentas->setCurrentItem(libre);
    QTest::keyClick(w->LvwVentas, Qt::Key_Space);
    EXPECT_EQ(titulo, "Ingrese las clases de precios para la lista de precios " + libre->text(1));
    EXPECT_EQ(libre->checkState(0), Qt::Unchecked);
}

// A sale list that does not hold the item, ticked with the space bar: the
// dialog shows the item's cost and prices, "Aceptar" takes them, and F2
// puts the item into that one list with them.
TEST_F(ListasPrograma, ATickedSaleListTakesTheItemsCostAndPrices)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=5;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    auto* tabs = w->SSTab1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Listas "))
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    QTreeWidgetItem* libre = primeraListaLibre(w);
    ASSERT_TRUE(libre);
    const QString lista = libre->text(2).trimmed();
    const QString costo = w->Txt(QStringLiteral("Costo"))->text();
    ASSERT_FALSE(costo.isEmpty());
    QString costoDialogo, precio1Dialogo;
    bool aceptable = false;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FrmPreciosLP*>(v)) {
                costoDialogo = d->Txt(QStringLiteral("COSTO"))->text();
                precio1Dialogo = d->txtFields[0]->text();
                aceptable = d->cmdAceptar->isEnabled();
                QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
            }
        return QVariant(1);
    });
    w->LvwVentas->setFocus();
    w->LvwVentas->setCurrentItem(libre);
    QTest::keyClick(w->LvwVentas, Qt::Key_Space);
    EXPECT_EQ(costoDialogo, costo);
    EXPECT_EQ(precio1Dialogo, w->Txt(QStringLiteral("Precio1"))->text());
    EXPECT_TRUE(aceptable);
    ASSERT_EQ(libre->checkState(0), Qt::Checked);
    ventanatest::grabaSinAvisos(*w, "F2");
    const QString donde = QStringLiteral(" FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDARTICULO) = '5' AND "
                                         "LTRIM(IDLISTA) = '%1'")
                              .arg(lista);
    EXPECT_EQ(valor("SELECT COUNT(*)" + donde).toInt(), 1);
    EXPECT_EQ(Currency::fromVariant(valor("SELECT COSTO" + donde)),
              Currency::fromVariant(valor("SELECT COSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '5'")));
}

// SUCURSAL NORTE (prices with VAT) ticked for item 15, "Aceptar", F2: the
// new row is of the list's VAT kind and its mark-up is the one its price
// gives over the cost, net of VAT, as every other row of that list.
TEST_F(ListasPrograma, ATickedListWithVatGetsItsKindAndTheMarkUpItsPriceGives)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=15;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    auto* tabs = w->SSTab1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Listas "))
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    QTreeWidgetItem* norte = nullptr;
    for (int i = 0; i < w->LvwVentas->topLevelItemCount(); ++i)
        if (w->LvwVentas->topLevelItem(i)->text(2).trimmed() == QLatin1String("5"))
            norte = w->LvwVentas->topLevelItem(i);
    ASSERT_TRUE(norte);
    ASSERT_EQ(norte->checkState(0), Qt::Unchecked);
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FrmPreciosLP*>(v))
                QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
        return QVariant(1);
    });
    const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    w->LvwVentas->setFocus();
    w->LvwVentas->setCurrentItem(norte);
    QTest::keyClick(w->LvwVentas, Qt::Key_Space);
    ASSERT_EQ(norte->checkState(0), Qt::Checked);
    ventanatest::grabaSinAvisos(*w, "F2");
    const QString donde = QStringLiteral(" FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDARTICULO) = '15' AND "
                                         "LTRIM(IDLISTA) = '5'");
    ASSERT_EQ(valor("SELECT COUNT(*)" + donde).toInt(), 1);
    EXPECT_EQ(valor("SELECT CONIVA" + donde).toInt(), 1);
    EXPECT_GT(valor("SELECT PRECIO4" + donde).toDouble(), 0);
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join('\n').toStdString(), "");
}

// The prices dialog of a ticked sale list shows its cost and every class
// in the window's form ("0,00" beside "0,00", the insurance too);
// "Aceptar" and F2 store the amounts it showed in the new row.
TEST_F(ListasPrograma, ATickedSaleListsDialogShowsItsAmountsInOneForm)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=5;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    auto* tabs = w->SSTab1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Listas "))
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    QTreeWidgetItem* libre = primeraListaLibre(w);
    ASSERT_TRUE(libre);
    const QString lista = libre->text(2).trimmed();
    QStringList cajas, rotulos;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FrmPreciosLP*>(v)) {
                for (QLineEdit* t : d->txtFields)
                    cajas << t->text();
                for (QLabel* l : d->lblPrecio)
                    rotulos << l->text().trimmed();
                QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
            }
        return QVariant(1);
    });
    w->LvwVentas->setFocus();
    w->LvwVentas->setCurrentItem(libre);
    QTest::keyClick(w->LvwVentas, Qt::Key_Space);
    ASSERT_EQ(cajas.size(), 9);
    ASSERT_TRUE(rotulos.contains(QStringLiteral("Seguro"))) << rotulos.join('|').toStdString();
    EXPECT_EQ(cajas[rotulos.indexOf(QStringLiteral("Seguro"))], QStringLiteral("0,00"));
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(cajas[k], ModGlobal::FmtMonedaCur(Utilidades::TextoACur(cajas[k]).raw(), 2, 0))
            << (k == 8 ? std::string("COSTO") : rotulos.value(k).toStdString());
    ASSERT_EQ(libre->checkState(0), Qt::Checked);
    ventanatest::grabaSinAvisos(*w, "F2");
    const QString donde = QStringLiteral(" FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDARTICULO) = '5' AND "
                                         "LTRIM(IDLISTA) = '%1'")
                              .arg(lista);
    ASSERT_EQ(valor("SELECT COUNT(*)" + donde).toInt(), 1);
    // what the dialog showed is what the row holds
    for (int k = 0; k < 9; ++k) {
        const QString c = k == 8 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO%1").arg(k + 1);
        EXPECT_EQ(Currency::fromVariant(valor("SELECT " + c + donde)), Utilidades::TextoACur(cajas[k]))
            << c.toStdString();
    }
}

// A sale list ticked takes the item's prices as the item holds them, not
// as the boxes show them rounded: a stored 12.345 shown "12,34" is offered
// by the dialog and stored in the new row as 12.345; a price typed into
// its box as typed.  F2 adds that row and changes no other (a typed price
// also goes to the item's row and its lists' rows).
TEST_F(ListasPrograma, ATickedSaleListTakesTheItemsExactPrices)
{
    const struct Caso {
        const char* nombre;
        int clase;              // the class looked at
        const char* tecleado;   // typed into its box; nullptr: left as shown
        const char* dialogo;    // the dialog's box of that class
    } casos[] = {{"left as shown", 2, nullptr, "12,345"}, {"typed", 1, "150,25", "150,25"}};
    QString anterior;   // the list the case before ticked
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        delete FichaArticulos::actual();
        ASSERT_TRUE(arranca({}));
        ventanatest::ejecuta(QStringLiteral("UPDATE V_TARMENO SET PRECIO2 = 12.345 WHERE LTRIM(IDARTICULO) = '5'"));
        ventanatest::ejecuta(QStringLiteral("DELETE FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDARTICULO) = "
                                            "'5' AND LTRIM(IDLISTA) = '%1'")
                                 .arg(anterior));
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=5;"));
        ASSERT_TRUE(w && w->mModificacion);
        EXPECT_EQ(w->Txt(QStringLiteral("Precio2"))->text(), QStringLiteral("12,35"));
        const QString columna = QStringLiteral("PRECIO%1").arg(k.clase);
        QLineEdit* caja = w->Txt(columna);
        ASSERT_TRUE(caja);
        if (k.tecleado) {
            for (QWidget* p = caja->parentWidget(); p; p = p->parentWidget())
                if (auto* t = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                    if (t->indexOf(p) >= 0)
                        t->setCurrentWidget(p);
            ASSERT_TRUE(caja->isVisible() && caja->isEnabled());
            ventanatest::reemplaza(caja, QString::fromLatin1(k.tecleado));
            ASSERT_FALSE(w->mError) << (testsupport::op().messages().empty() ? std::string() : testsupport::op().messages().back().toStdString());
        }
        auto* tabs = w->SSTab1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Listas "))
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QTreeWidgetItem* libre = primeraListaLibre(w);
        ASSERT_TRUE(libre);
        const QString lista = libre->text(2).trimmed();
        anterior = lista;
        const QStringList antes = volcadotest::Volcado();
        QStringList cajas;
        testsupport::op().clear();
        testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<FrmPreciosLP*>(v)) {
                    for (QLineEdit* t : d->txtFields)
                        cajas << t->text();
                    QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
                }
            return QVariant(1);
        });
        w->LvwVentas->setFocus();
        w->LvwVentas->setCurrentItem(libre);
        QTest::keyClick(w->LvwVentas, Qt::Key_Space);
        ASSERT_GE(cajas.size(), 8);
        EXPECT_EQ(cajas[k.clase - 1], QString::fromLatin1(k.dialogo));
        ASSERT_EQ(libre->checkState(0), Qt::Checked);
        ventanatest::grabaSinAvisos(*w, "F2");
        const QString fila = QStringLiteral(" FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDARTICULO) = '5' AND "
                                            "LTRIM(IDLISTA) = '%1'")
                                 .arg(lista);
        ASSERT_EQ(valor("SELECT COUNT(*)" + fila).toInt(), 1);
        for (const QString& c : {columna, QStringLiteral("PRECIO2")})
            EXPECT_EQ(Currency::fromVariant(valor("SELECT " + c + fila)),
                      Currency::fromVariant(valor("SELECT " + c + " FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '5'")))
                << c.toStdString();
        EXPECT_EQ(Currency::fromVariant(valor("SELECT " + columna + fila)),
                  Utilidades::TextoACur(QString::fromLatin1(k.dialogo)));
        QStringList otras;
        for (const QString& d : volcadotest::Diferencias(antes, volcadotest::Volcado()))
            if (!d.startsWith(QStringLiteral("+ V_MA_PRECIOS: ")) && !d.contains(QStringLiteral("VL_TRIGRAMAS"))
                && !(k.tecleado
                     && (d.contains(QStringLiteral("V_TARMENO: ")) || d.contains(QStringLiteral("V_MA_PRECIOS: ")))))
                otras << d;
        EXPECT_EQ(otras.join('\n').toStdString(), "");
    }
}

}  // namespace
