// The tab "Listas" on the item window, offscreen, on both engines with the
// scripted operator: the lists that hold a demo item, the sale-list tick
// that saves at once, ticks kept for one item only, the supplier cost-list
// panel with its replication to a point of sale, and the tab of the
// started program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "../data/dbtest_util.h"
#include "../replication/replica_util.h"
#include "filasventa.h"
#include "itemwindow/frmtarmenosuper.h"
#include "platform/utilidades.h"
#include "replication/modgruposemp.h"
#include "itemwindow/vistalistas.h"
#include "testsupport.h"
#include "platform/flexgrid.h"
#include "teclado_util.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace {

using namespace ventanatest;

QString enForma(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

int filas(const QString& donde)
{
    return valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE " + donde).toInt();
}

QStringList columna(const QTreeWidget* l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c).trimmed();
    return r;
}

QList<bool> marcas(const QTreeWidget* l)
{
    QList<bool> r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << (l->topLevelItem(i)->checkState(0) == Qt::Checked);
    return r;
}

QTreeWidgetItem* filaDe(const QTreeWidget* l, const QString& codigo)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(2).trimmed() == codigo)
            return l->topLevelItem(i);
    return nullptr;
}

class PestanaListas : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("LISTAS51"));
        RETURN_IF_SKIPPED_OR_FAILED();
        preparaSesion(QStringLiteral("PC51|PRUEBA"));
        cfg(QStringLiteral("GRP_Deshabilitado"), QStringLiteral("1"));
        // only the demo's two general lists (not its branch group)
        ejecuta("DELETE FROM V_MA_PRECIOS WHERE IDLISTA IN ('   4', '   5')");
        ejecuta("DELETE FROM V_MA_PRECIOSCAB WHERE IDLISTA IN ('   4', '   5')");
        // item 5: list 1 in dollars, a row of a list without sale header,
        // and its supplier's cost list 3 (from the demo)
        ejecuta("UPDATE V_MA_PRECIOS SET PRECIO1 = 123.5, PRECIO8 = 8, IDMONEDA = '   2' WHERE IDLISTA = '   1' AND "
                "IDARTICULO = " + enForma("5"));
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, PRECIO2) VALUES ('  99', 'V', "
                + enForma("5") + ", 'HUERFANA', 2)");
        recargas_ = 0;
        anterior_ = FrmTarmenoSuper::recargaListasDeVentas();
        FrmTarmenoSuper::recargaListasDeVentas() = [this](FrmTarmenoSuper&, const QString& grupo) {
            EXPECT_EQ(grupo, "");
            ++recargas_;
        };
    }
    void TearDown() override
    {
        FrmTarmenoSuper::recargaListasDeVentas() = anterior_;
        ModGruposEmp::CierraDestino();
        terminaSesion();
        ModGlobal::liberarConexiones();
    }
    int recargas_ = 0;
    std::function<void(FrmTarmenoSuper&, const QString&)> anterior_;
};

INSTANTIATE_TEST_SUITE_P(Motores, PestanaListas, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(PestanaListas, ListasDelArticuloYMarcaQueGraba)
{
    FrmTarmenoSuper w;
    w.show();
    escribeCodigo(w, "5");
    ASSERT_TRUE(w.mModificacion);
    w.SSTab1->setCurrentIndex(3);
    ASSERT_TRUE(w.mListasCargadas);
    QTreeWidget* v = w.LvwVentas;
    QTreeWidget* c = w.LvwCompras;

    ASSERT_EQ(v->columnCount(), 12);
    EXPECT_EQ(v->headerItem()->text(0), "");
    EXPECT_EQ(v->headerItem()->text(1), "Lista de Precios");
    EXPECT_EQ(v->headerItem()->text(3), w.NOM_PCLASE[0]);
    EXPECT_EQ(v->headerItem()->text(11), "Moneda");
    EXPECT_EQ(v->columnWidth(1), 3500 / 15);

    // every sale list, the item's ticked with its prices; the row without a
    // header after them, ticked
    EXPECT_EQ(columna(v, 1), QStringList({"LISTA GENERAL", "MAYORISTA", "HUERFANA"}));
    EXPECT_EQ(marcas(v), QList<bool>({true, false, true}));
    EXPECT_EQ(v->topLevelItem(0)->text(3), "123,50");
    EXPECT_EQ(v->topLevelItem(0)->text(10), "8,00");
    EXPECT_EQ(v->topLevelItem(0)->text(11), "DOLARES");
    EXPECT_EQ(v->topLevelItem(1)->text(3), "");
    EXPECT_EQ(v->topLevelItem(2)->text(4), "2,00");

    // the supplier's list: name and supplier code, ticked, the window's prices
    ASSERT_EQ(c->topLevelItemCount(), 1);
    EXPECT_EQ(c->topLevelItem(0)->text(1), QStringLiteral("PROVEEDOR DEMO \u2013 P-000005"));
    EXPECT_EQ(marcas(c), QList<bool>({true}));
    const QString p1 = w.Txt("Precio1")->text();
    EXPECT_EQ(c->topLevelItem(0)->text(3), p1);
    EXPECT_EQ(c->topLevelItem(0)->text(11), w.CmbMoneda->currentText());
    EXPECT_EQ(recargas_, 0);   // loading saves nothing

    // the operator ticks MAYORISTA: saved at once with the window's prices
    const QString en2 = "IDLISTA = '   2' AND TIPOLISTA = 'V' AND IDARTICULO = " + enForma("5");
    filaDe(v, "2")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(filas(en2), 1);
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE " + en2)),
              Utilidades::TextoACur(p1));
    EXPECT_EQ(recargas_, 1);
    EXPECT_TRUE(w.LblMensajeLista->styleSheet().contains("red"));
    // and unticks it: gone again; the other memberships stay
    filaDe(v, "2")->setCheckState(0, Qt::Checked);   // no change: nothing
    EXPECT_EQ(recargas_, 1);
    filaDe(v, "2")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(filas(en2), 0);
    EXPECT_EQ(recargas_, 2);
    EXPECT_EQ(filas("IDARTICULO = " + enForma("5")), 3);
    EXPECT_TRUE(testsupport::op().messages().empty());

    // a supplier tick waits for the save; reopening the tab keeps it and
    // paints the notice white
    c->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(filas("TIPOLISTA = 'C' AND IDARTICULO = " + enForma("5")), 1);
    w.SSTab1->setCurrentIndex(0);
    w.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(marcas(c), QList<bool>({false}));
    EXPECT_TRUE(w.LblMensajeLista->styleSheet().contains("white"));

    // "Macar Todo" ticks every sale list and saves nothing; GRABAR does
    w.findChild<QPushButton*>("cmdMarcarV")->click();
    EXPECT_EQ(marcas(v), QList<bool>({true, true, true}));
    EXPECT_EQ(v->topLevelItem(1)->text(3), p1);
    EXPECT_EQ(filas(en2), 0);
    EXPECT_EQ(recargas_, 2);
    QString grabar = "GRABAR";
    w.UtilVel1_click(grabar);
    EXPECT_FALSE(w.mError);
    EXPECT_EQ(filas(en2), 1);
    EXPECT_EQ(filas("TIPOLISTA = 'C' AND IDARTICULO = " + enForma("5")), 0);
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND IDARTICULO = "
                                          + enForma("5"))),
              Currency::fromString("123.5"));   // an existing membership keeps its prices

    // "DesMarcar Todo" on an empty view, and the sort toggle
    w.findChild<QPushButton*>("cmdDesMarcarC")->click();
    EXPECT_EQ(c->topLevelItemCount(), 1);
    v->header()->sectionClicked(1);
    EXPECT_EQ(columna(v, 1), QStringList({"MAYORISTA", "LISTA GENERAL", "HUERFANA"}));
    v->header()->sectionClicked(1);
    EXPECT_EQ(columna(v, 1), QStringList({"HUERFANA", "LISTA GENERAL", "MAYORISTA"}));
    v->header()->sectionClicked(2);
    EXPECT_EQ(columna(v, 2), QStringList({"99", "2", "1"}));

    // the direct writer, on views loaded for the item shown: the list
    // without header unticked loses its row
    escribeCodigo(w, "5");
    w.SSTab1->setCurrentIndex(0);
    w.SSTab1->setCurrentIndex(3);
    ASSERT_TRUE(w.mListasCargadas);
    filaDe(v, "99")->setCheckState(0, Qt::Unchecked);   // a save of its own first
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE) VALUES ('  99', 'V', " + enForma("5")
            + ", 'HUERFANA')");
    ASSERT_TRUE(w.GrabarListasDePrecios(v));
    EXPECT_EQ(filas("IDLISTA = '  99'"), 0);
    EXPECT_EQ(filas(en2), 1);
}

// A sale list ticked gets a row of the list's VAT kind whose mark-up is
// the one its price gives over the item's cost (net of VAT in a list whose
// prices include it), whichever way the row is written: the tick that
// saves at once, or "Macar Todo" and GRABAR.
TEST_P(PestanaListas, UnaListaMarcadaGuardaElMargenQueDaSuPrecio)
{
    ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE, CONIVA) VALUES ('   6', 'V', 'CON IVA', 1)");
    FrmTarmenoSuper w;
    w.show();
    escribeCodigo(w, "5");
    ASSERT_TRUE(w.mModificacion);
    w.SSTab1->setCurrentIndex(3);
    QTreeWidget* v = w.LvwVentas;
    ASSERT_TRUE(filaDe(v, "2") && filaDe(v, "6"));
    const QString fila = "FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = " + enForma("5") + " AND IDLISTA = ";
    for (const bool conGrabar : {false, true}) {
        SCOPED_TRACE(conGrabar ? "Macar Todo and GRABAR" : "the tick");
        const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
        if (conGrabar) {
            w.findChild<QPushButton*>("cmdMarcarV")->click();
            QString grabar = "GRABAR";
            w.UtilVel1_click(grabar);
            EXPECT_FALSE(w.mError);
        } else {
            filaDe(v, "2")->setCheckState(0, Qt::Checked);
            filaDe(v, "6")->setCheckState(0, Qt::Checked);
        }
        EXPECT_EQ(filasventa::Tocadas(ModGlobal::gDB(), antes).size(), 2);
        EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join('\n').toStdString(), "");
        EXPECT_EQ(valor("SELECT CONIVA " + fila + "'   2'").toInt(), 0);
        EXPECT_EQ(valor("SELECT CONIVA " + fila + "'   6'").toInt(), 1);
        EXPECT_GT(valor("SELECT PRECIO4 " + fila + "'   6'").toDouble(), 0);
        EXPECT_GT(valor("SELECT COSTO " + fila + "'   6'").toDouble(), 0);
        EXPECT_NE(valor("SELECT UTILIDAD " + fila + "'   2'").toDouble(),
                  valor("SELECT UTILIDAD " + fila + "'   6'").toDouble());
        if (!conGrabar) {
            filaDe(v, "2")->setCheckState(0, Qt::Unchecked);
            filaDe(v, "6")->setCheckState(0, Qt::Unchecked);
            ASSERT_EQ(filas("IDLISTA IN ('   2', '   6') AND IDARTICULO = " + enForma("5")), 0);
        }
    }
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_P(PestanaListas, OtroArticuloNoHeredaLasMarcas)
{
    FrmTarmenoSuper w;
    w.show();
    escribeCodigo(w, "5");
    w.SSTab1->setCurrentIndex(3);
    w.findChild<QPushButton*>("cmdDesMarcarV")->click();   // item 5 out of every list, unsaved
    for (int i = 0; i < w.LvwCompras->topLevelItemCount(); ++i)
        w.LvwCompras->topLevelItem(i)->setCheckState(0, Qt::Unchecked);

    // item 10 shown through the code box, away from the tab: nothing of 5
    w.SSTab1->setCurrentIndex(0);
    escribeCodigo(w, "10");
    ASSERT_TRUE(w.mModificacion);
    EXPECT_FALSE(w.mListasCargadas);
    EXPECT_EQ(w.LvwVentas->topLevelItemCount(), 0);
    EXPECT_EQ(w.LvwCompras->topLevelItemCount(), 0);
    const int antes10 = filas("IDARTICULO = " + enForma("10"));
    const int antes5 = filas("IDARTICULO = " + enForma("5"));
    w.GrabarArticulo();
    EXPECT_FALSE(w.mError);
    EXPECT_EQ(filas("IDARTICULO = " + enForma("10")), antes10);
    EXPECT_EQ(filas("IDARTICULO = " + enForma("5")), antes5);

    // opened again: item 10's own lists
    w.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(marcas(w.LvwVentas), QList<bool>({true, false}));
    EXPECT_EQ(w.LvwCompras->topLevelItem(0)->text(1), QStringLiteral("PROVEEDOR DEMO \u2013 P-000010"));
    // the direct writer takes the item shown, not a code an earlier save left
    w.mIdArticuloLista = Utilidades::FormateaCodigo("5", 25);
    w.findChild<QPushButton*>("cmdDesMarcarV")->click();
    ASSERT_TRUE(w.GrabarListasDePrecios(w.LvwVentas));
    EXPECT_EQ(filas("TIPOLISTA = 'V' AND IDARTICULO = " + enForma("10")), 0);
    EXPECT_EQ(filas("IDARTICULO = " + enForma("5")), antes5);

    // while the tab shows, another item reloads it at once
    escribeCodigo(w, "5");
    EXPECT_TRUE(w.mListasCargadas);
    EXPECT_EQ(marcas(w.LvwVentas), QList<bool>({true, false, true}));
    w.GrabarArticulo();
    EXPECT_EQ(filas("IDARTICULO = " + enForma("5")), antes5);

    // an item in no list
    ejecuta("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = " + enForma("7"));
    escribeCodigo(w, "7");
    EXPECT_EQ(marcas(w.LvwVentas), QList<bool>({false, false}));
    EXPECT_EQ(w.LvwCompras->topLevelItemCount(), 0);
    w.findChild<QPushButton*>("cmdMarcarC")->click();
    EXPECT_EQ(w.LvwCompras->topLevelItemCount(), 0);
}

TEST_P(PestanaListas, PanelAgregaElArticuloAUnaListaDeProveedor)
{
    QString error;
    const testsupport::BaseCopiada pdv = testsupport::basePlantilla(GetParam(), QStringLiteral("LISTAS51_PDV"), &error);
    ASSERT_FALSE(pdv.nombre.isEmpty()) << error.toStdString();
    ASSERT_TRUE(repltest::ejecutaEn(pdv, "DELETE FROM V_MA_PRECIOS"));
    ASSERT_TRUE(repltest::ejecutaEn(pdv, "DELETE FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'C'"));
    repltest::punto(QStringLiteral("0001"), pdv);
    auto& op = testsupport::op();

    FrmTarmenoSuper w;
    w.show();
    escribeCodigo(w, "5");
    w.SSTab1->setCurrentIndex(3);
    auto* nueva = w.findChild<QPushButton*>("cmdNuevaListaCompras");
    auto* crear = w.findChild<QPushButton*>("cmdAltaNLC");
    QLineEdit* cuenta = w.Txt("NLCCuentaProveedor");
    QLineEdit* codigo = w.Txt("NLCCodigoArt");
    QLineEdit* costo = w.Txt("NLCCosto");

    nueva->click();
    EXPECT_FALSE(w.frmNLCFrame->isHidden());
    EXPECT_EQ(cuenta->text(), w.Txt("CUENTAPROVEEDOR")->text());
    EXPECT_EQ(cuenta->text().trimmed(), "PR0001");
    EXPECT_EQ(codigo->text().trimmed(), "P-000005");
    EXPECT_EQ(costo->text(), w.Txt("COSTO")->text());
    EXPECT_EQ(w.lblMensajeError->text(), "...");
    ASSERT_EQ(w.cmbNLCMoneda->count(), 2);
    EXPECT_EQ(w.cmbNLCMoneda->itemText(1), "DOLARES" + QString(100, ' ') + "2");
    EXPECT_EQ(w.cmbNLCMoneda->currentIndex(), -1);

    // a blank account: the message, nothing written
    cuenta->setText("   ");
    const int antes = filas("TIPOLISTA = 'C'");
    crear->click();
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].text, "Debe informar la cuenta del proveedor!");
    EXPECT_EQ(op.prompts()[0].title, "Aviso");
    EXPECT_EQ(filas("TIPOLISTA = 'C'"), antes);

    // the item is in that supplier's list already: the service's message
    op.clear();
    cuenta->setText("PR0001");
    crear->click();
    EXPECT_TRUE(op.prompts().empty());
    EXPECT_EQ(w.lblMensajeError->text(), "El articulo ya existe en la lista 3 del proveedor PR0001");
    EXPECT_FALSE(w.frmNLCFrame->isHidden());

    // another supplier, without currency: kept for the save, written by it
    // into a new list and replicated
    cuenta->setText("PR0002");
    codigo->setText("M'5");
    costo->setText("77,5");
    crear->click();
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].text, "El articulo se agregara a la lista de compras al grabarlo.");
    EXPECT_EQ(w.lblMensajeError->text(), "");
    EXPECT_TRUE(w.frmNLCFrame->isHidden());
    const QString nuevo = "TIPOLISTA = 'C' AND CUENTAPROVEEDOR = 'PR0002' AND IDARTICULO = " + enForma("5");
    EXPECT_EQ(filas(nuevo), 0);
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE " + nuevo).toInt(), 0);
    QString grabar = "GRABAR";
    w.UtilVel1_click(grabar);
    EXPECT_FALSE(w.mError);
    EXPECT_EQ(filas(nuevo + " AND COALESCE(IDMONEDA, '') = '' AND COSTO = 77.5"), 1);   // no currency
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE " + nuevo).toInt(), 1);
    escribeCodigo(w, "5");
    w.SSTab1->setCurrentIndex(3);
    QStringList nombres = columna(w.LvwCompras, 1);
    nombres.sort();
    EXPECT_EQ(nombres, QStringList({QStringLiteral("MAYORISTA DEL SUR S.A. \u2013 M'5"),
                                    QStringLiteral("PROVEEDOR DEMO \u2013 P-000005")}));
    EXPECT_EQ(marcas(w.LvwCompras), QList<bool>({true, true}));
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT NOMBRE FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'C' AND IDLISTA = '0002'")
                  .toString(),
              "MAYORISTA DEL SUR S.A.");

    // "Cancelar" only hides it
    nueva->click();
    w.findChild<QPushButton*>("cmdNLCCancelar")->click();
    EXPECT_TRUE(w.frmNLCFrame->isHidden());
    if (GetParam() == Engine::SQLite)
        QFile::remove(ConnString::sqliteFileFor(pdv.nombre));
    else if (auto* pg = testsupport::PgServer::instance(); pg && pg->isRunning())
        pg->dropDatabase(pdv.nombre);
}

// The started program on its demo: the tab of a demo item, a sale list
// ticked by the clerk (a click on its row, then Space).
TEST(PestanaListasArranque, ListasDeUnArticuloDemo)
{
    const QString base = QStringLiteral("LISTASARR51");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::processEvents();
    escribeCodigo(*w, "15");
    ASSERT_TRUE(w->mModificacion);
    w->SSTab1->setCurrentIndex(3);
    ASSERT_EQ(w->LvwVentas->topLevelItemCount(), 4);
    EXPECT_EQ(marcas(w->LvwVentas), QList<bool>({true, false, false, false}));
    EXPECT_FALSE(w->LvwVentas->topLevelItem(0)->text(3).isEmpty());
    ASSERT_EQ(w->LvwCompras->topLevelItemCount(), 1);
    QApplication::setActiveWindow(w->window());
    const QRect celda = w->LvwVentas->visualRect(w->LvwVentas->model()->index(1, 2));
    QTest::mouseClick(w->LvwVentas->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::keyClick(w->LvwVentas, Qt::Key_Space);
    EXPECT_EQ(marcas(w->LvwVentas), QList<bool>({true, true, false, false}));
    EXPECT_EQ(filas("IDLISTA = '   2' AND TIPOLISTA = 'V' AND IDARTICULO = " + enForma("15")), 1);
    // the sale-price grid follows: the new list shows there
    bool enGrilla = false;
    for (int r = 1; r < w->MSFlexGrid6->Rows(); ++r)
        for (int c = 0; c < w->MSFlexGrid6->Cols(); ++c)
            enGrilla = enGrilla || w->MSFlexGrid6->TextMatrix(r, c).trimmed() == QLatin1String("MAYORISTA");
    EXPECT_TRUE(enGrilla);
    EXPECT_TRUE(testsupport::op().messages().empty());
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_listas.png")));
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// The started program on its demo: a sale list ticked by the clerk (a
// click on its row, then Space) gets the list's VAT kind and the mark-up
// its price gives over the item's cost, net of VAT in SUCURSAL NORTE.
TEST(PestanaListasArranque, ASaleListTickedStoresTheMarkUpItsPriceGives)
{
    const QString base = QStringLiteral("LISTASMARGEN");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::processEvents();
    const struct Caso {
        const char* articulo;
        const char* lista;
        int conIva;
    } casos[] = {{"5", "2", 0}, {"15", "5", 1}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.articulo);
        w->SSTab1->setCurrentIndex(0);
        escribeCodigo(*w, QString::fromLatin1(k.articulo));
        ASSERT_TRUE(w->mModificacion);
        w->SSTab1->setCurrentIndex(3);
        QTreeWidgetItem* lista = filaDe(w->LvwVentas, QString::fromLatin1(k.lista));
        ASSERT_TRUE(lista);
        ASSERT_EQ(lista->checkState(0), Qt::Unchecked);
        const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
        testsupport::op().clear();
        QApplication::setActiveWindow(w->window());
        const QRect celda = w->LvwVentas->visualRect(w->LvwVentas->indexFromItem(lista, 2));
        QTest::mouseClick(w->LvwVentas->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::keyClick(w->LvwVentas, Qt::Key_Space);
        ASSERT_EQ(lista->checkState(0), Qt::Checked);
        EXPECT_TRUE(testsupport::op().messages().empty());
        const QString fila = "FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   " + QString::fromLatin1(k.lista)
                             + "' AND IDARTICULO = " + enForma(QString::fromLatin1(k.articulo));
        ASSERT_EQ(valor("SELECT COUNT(*) " + fila).toInt(), 1);
        EXPECT_EQ(valor("SELECT CONIVA " + fila).toInt(), k.conIva);
        EXPECT_GT(valor("SELECT PRECIO4 " + fila).toDouble(), 0);
        EXPECT_EQ(filasventa::Tocadas(ModGlobal::gDB(), antes).size(), 1);
        EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join('\n').toStdString(), "");
    }
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// The started program: a sale list ticked by the clerk takes the item's
// prices as the item holds them, not as the boxes show them rounded: a
// stored 12.345 shown "12,35" reaches the new row as 12.345, and a price
// typed into its box as typed.  The tick adds that row and changes no
// other (a typed price also goes to the item's row and its lists' rows).
TEST(PestanaListasArranque, ASaleListTickedTakesTheItemsExactPrices)
{
    const QString base = QStringLiteral("LISTASEXACTA");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::processEvents();
    const struct Caso {
        const char* nombre;
        const char* tecleado;   // typed into the class-2 box; nullptr: left as shown
        const char* esperado;   // PRECIO2 of the new row
    } casos[] = {{"left as shown", nullptr, "12.345"}, {"typed", "15,125", "15.125"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ejecuta("UPDATE V_TARMENO SET PRECIO2 = 12.345 WHERE IDARTICULO = " + enForma("15"));
        ejecuta("DELETE FROM V_MA_PRECIOS WHERE IDLISTA = '   2' AND TIPOLISTA = 'V' AND IDARTICULO = "
                + enForma("15"));
        w->SSTab1->setCurrentIndex(0);
        escribeCodigo(*w, "15");
        ASSERT_TRUE(w->mModificacion);
        QLineEdit* precio2 = w->Txt("Precio2");
        ASSERT_TRUE(precio2);
        EXPECT_EQ(precio2->text(), "12,35");
        if (k.tecleado) {
            for (QWidget* p = precio2->parentWidget(); p; p = p->parentWidget())
                if (auto* t = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                    if (t->indexOf(p) >= 0)
                        t->setCurrentWidget(p);
            ASSERT_TRUE(precio2->isVisible() && precio2->isEnabled());
            reemplaza(precio2, QString::fromLatin1(k.tecleado));
            ASSERT_FALSE(w->mError);
        }
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        w->SSTab1->setCurrentIndex(3);
        QTreeWidgetItem* mayorista = filaDe(w->LvwVentas, "2");
        ASSERT_TRUE(mayorista);
        ASSERT_EQ(mayorista->checkState(0), Qt::Unchecked);
        QApplication::setActiveWindow(w->window());
        const QRect celda = w->LvwVentas->visualRect(w->LvwVentas->indexFromItem(mayorista, 2));
        QTest::mouseClick(w->LvwVentas->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::keyClick(w->LvwVentas, Qt::Key_Space);
        EXPECT_TRUE(testsupport::op().messages().empty());
        ASSERT_EQ(mayorista->checkState(0), Qt::Checked);
        // A class the item has no price for shows 0 as the stored rows do,
        // with the window's two decimals.
        int ceros = 0;
        for (int p = 0; p < 8; ++p) {
            const QString t = mayorista->text(VistaListas::ColumnaClase1({}) + p);
            if (!t.isEmpty() && Utilidades::TextoACur(t).isZero() && ++ceros)
                EXPECT_EQ(t, "0,00") << p + 1;
        }
        EXPECT_GT(ceros, 0);
        const QString fila = "FROM V_MA_PRECIOS WHERE IDLISTA = '   2' AND TIPOLISTA = 'V' AND IDARTICULO = " + enForma("15");
        ASSERT_EQ(valor("SELECT COUNT(*) " + fila).toInt(), 1);
        EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO2 " + fila)),
                  Utilidades::TextoACur(QString::fromLatin1(k.esperado).replace('.', ',')));
        EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO2 " + fila)),
                  Currency::fromVariant(valor("SELECT PRECIO2 FROM V_TARMENO WHERE IDARTICULO = " + enForma("15"))));
        // Every other price of the row is the item's own (the sale class
        // from a real price when the item has none).
        const QString delArticulo = "FROM V_TARMENO WHERE IDARTICULO = " + enForma("15");
        for (int c = 1; c <= 8; ++c) {
            const QString precio = QStringLiteral("SELECT PRECIO%1 ").arg(c);
            if (c != w->mClaseVenta.trimmed().toInt())
                EXPECT_EQ(Currency::fromVariant(valor(precio + fila)), Currency::fromVariant(valor(precio + delArticulo)))
                    << c;
        }
        QStringList otras;
        for (const QString& d : volcadotest::Diferencias(antes, volcadotest::Volcado()))
            if (!d.startsWith("+ V_MA_PRECIOS: ") && !d.contains("VL_TRIGRAMAS")
                && !(k.tecleado && (d.contains("V_TARMENO: ") || d.contains("V_MA_PRECIOS: "))))
                otras << d;
        EXPECT_EQ(otras.join('\n').toStdString(), "");
    }
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

}  // namespace
