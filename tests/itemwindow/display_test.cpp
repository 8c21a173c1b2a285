// A stored item shown in the item window on a demo database: amounts,
// production mark, currency, sizes, flags, the rows that hang from the item
// (supplies, tasks, categories, coefficients, depot levels) and what a
// change of currency does to a stored and to a new item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "../data/engine_util.h"
#include "controls/codesearch/busquedacodigo.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "platform/flexgrid.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("MOSTRAR24");

// An item of the fixture: code, description, and further columns.
void articulo(const QString& codigo, const QString& columnas = {}, const QString& valores = {})
{
    ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo));
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, TasaIVA" + columnas + ") VALUES ("
            + DB_Dll::Comillas(codigo) + ", 'PRUEBA " + codigo + "', '   1', 21" + valores + ")");
}

class Mostrar : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(abreBaseDemo(kBase, &error)) << error.toStdString();
        cfg("UsaMultilesMonedas", "si");
        cfg("TallesHabilitados", "S,M,L");
        cfg("ColoresHabilitados", "ROJO,AZUL");
        listo_ = true;
    }
    static void TearDownTestSuite() { cierraBase(); }

    void SetUp() override
    {
        ASSERT_TRUE(listo_);
        preparaSesion(QStringLiteral("PC24|PRUEBA"));
    }
    void TearDown() override { terminaSesion(); }

    // A code typed and Enter, after the reset for a new item.
    static void muestra(FrmTarmenoSuper& w, const QString& codigo)
    {
        w.Inicializa();
        escribeCodigo(w, codigo);
    }

    // The operator picks a currency from the list.
    static void eligeMoneda(FrmTarmenoSuper& w, int indice)
    {
        w.CmbMoneda->setCurrentIndex(indice);
        Q_EMIT w.CmbMoneda->activated(indice);
    }

    static QStringList fila(const FlexGrid* g, int f)
    {
        QStringList l;
        for (int c = 0; c < g->Cols(); ++c)
            l << g->TextMatrix(f, c);
        return l;
    }

    static inline bool listo_ = false;
};

TEST_F(Mostrar, AmountsFollowTheWindowsDecimals)
{
    struct Caso {
        int decimales;
        const char* costo;   // stored
        QString esperado;
    };
    const Caso casos[] = {
        {2, "0.125", "0,13"}, {2, "0.375", "0,38"}, {3, "12.5", "12,500"},
        {0, "12.5", "12,50"},   // 0: the locale's currency digits
    };
    FrmTarmenoSuper w;
    for (const Caso& c : casos) {
        // (the list price is the cost: the cost tab's refresh recomputes
        // the cost from it)
        articulo("IMP-1", ", COSTO, PRECIO1", QString(", %1, %1").arg(c.costo));
        w.mDecimales = float(c.decimales);
        muestra(w, "IMP-1");
        ASSERT_TRUE(w.mModificacion);
        EXPECT_EQ(w.Txt("Costo")->text(), c.esperado) << c.costo;
        EXPECT_EQ(w.Txt("precio5")->text(), c.decimales == 3 ? "0,000" : "0,00");   // Null
        EXPECT_EQ(w.mCostoOriginal.toString(), c.costo);
    }
}

TEST_F(Mostrar, ProductionMarkLocksTheOriginUntilTheNextItem)
{
    articulo("PROD-1", ", Procedencia", ", 'produccion'");
    articulo("PROD-2", ", Procedencia", ", 'IMPORTADO'");
    FrmTarmenoSuper w;
    muestra(w, "PROD-1");
    EXPECT_TRUE(w.ChkProduccion->isChecked());
    EXPECT_EQ(w.Txt("Procedencia")->text(), "PRODUCCION");
    EXPECT_FALSE(w.Txt("Procedencia")->isEnabled());
    EXPECT_TRUE(w.Txt("Descripcion")->isEnabled());

    muestra(w, "PROD-2");
    EXPECT_FALSE(w.ChkProduccion->isChecked());
    EXPECT_EQ(w.Txt("Procedencia")->text(), "IMPORTADO");
    EXPECT_TRUE(w.Txt("Procedencia")->isEnabled());
}

TEST_F(Mostrar, CurrencySizesAndExclusiveFlags)
{
    // Lot, perishable and size all stored: only size (the last) stays.
    articulo("TALLE-1", ", Moneda, UsaTalle, UsaLote, Perecedero, TalleDefault, ColorDefault, SexoDefault",
             ", '   2', 1, 1, 1, 'XX', 'azul', 'm'");
    articulo("TALLE-2", ", Moneda, UsaTalle, TalleDefault, SexoDefault", ", NULL, 1, 'm', 'X'");
    articulo("TALLE-3", ", Moneda", ", '   1'");
    FrmTarmenoSuper w;
    ASSERT_FALSE(w.CmbMoneda->isHidden());
    ASSERT_EQ(w.CmbMoneda->count(), 2);
    ASSERT_EQ(w.dpdTalle->count(), 3);
    ASSERT_EQ(w.dpdSexo->itemText(0).left(10), "H - HOMBRE");

    muestra(w, "TALLE-1");
    EXPECT_EQ(w.CmbMoneda->currentText(), "DOLARES");
    EXPECT_EQ(w.mMonedaOriginal, " 2");
    EXPECT_FALSE(w.FrmTalleColorSexo->isHidden());
    EXPECT_EQ(w.dpdTalle->currentIndex(), 0);   // unknown size
    EXPECT_EQ(w.dpdColor->currentIndex(), 1);
    EXPECT_EQ(w.dpdSexo->currentIndex(), 1);
    EXPECT_TRUE(w.Chk("UsaTalle")->isChecked());
    EXPECT_FALSE(w.Chk("UsaLote")->isChecked());
    EXPECT_FALSE(w.Chk("Perecedero")->isChecked());

    muestra(w, "TALLE-2");
    EXPECT_EQ(w.dpdTalle->currentIndex(), 1);   // "m" found as "M"
    EXPECT_EQ(w.dpdSexo->currentIndex(), 0);    // "X"
    EXPECT_EQ(w.CmbMoneda->currentIndex(), 0);  // Null: as the reset left it

    // A stored item in pesos after one in dollars; no size: frame hidden.
    muestra(w, "TALLE-1");
    muestra(w, "TALLE-3");
    EXPECT_EQ(w.CmbMoneda->currentText(), "PESOS");
    EXPECT_EQ(w.mMonedaOriginal, " 1");
    EXPECT_TRUE(w.FrmTalleColorSexo->isHidden());
}

// A composite item: supplies, tasks, categories, unit coefficients and
// depot levels, shown again unchanged after a change of currency.
TEST_F(Mostrar, SatelliteRowsSurviveAChangeOfCurrency)
{
    const QString id = "COMP-1";
    articulo("INS-A", ", COSTO", ", 10");
    articulo("INS-B", ", COSTO", ", 2.5");
    articulo(id, ", Moneda, UD_CPRA, UD_STOCK, UD_TTE, UMCB1, UMCB2, PuntoPedido, PuntoMaximo, PoliticaPrecios",
             ", '   2', '   2', '   3', '   4', '   3', '   2', 1, 2, '   1'");
    for (const QString& s : {
             QString("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES ('%1', 'INS-A', '   1', 2)"),
             QString("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES ('%1', 'INS-B', '   1', 4)"),
             QString("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) VALUES ('%1', '   1', 'ARMADO', 15, 0)"),
             QString("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) VALUES ('%1', '   2', 'EMBALAJE', 5, 30)"),
             QString("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) VALUES ('%1', '  99', 'SIN CATALOGO', 1, 0)"),
             QString("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('%1', '   2')"),
             QString("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('%1', '   1')"),
             // direct for the purchase unit, only reverse for the stock unit
             QString("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES ('%1', '   2', '   1', 2.5)"),
             QString("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES ('%1', '   1', '   3', 12)"),
             QString("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES ('%1', '   1', 5, 10)"),
             QString("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES ('%1', '   2', 3, 8)")})
        ejecuta(s.arg(id));
    articulo("SIN-DEP", ", PuntoPedido, PuntoMaximo", ", 4, 9");

    FrmTarmenoSuper w;
    w.mDecimales = 2;
    muestra(w, id);
    ASSERT_TRUE(w.mModificacion);

    auto revisa = [&](const char* cuando) {
        SCOPED_TRACE(cuando);
        // Supplies: stored cost x quantity.
        ASSERT_EQ(w.MSFlexGrid2->Rows(), 3);
        EXPECT_EQ(fila(w.MSFlexGrid2, 1).mid(0, 1), QStringList{"INS-A"});
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 4), "20,00");
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(2, 4), "10,00");
        // Three tasks: Rows 4, each with its cost; none for the one the
        // catalogue lacks; the last task row is the current row.
        ASSERT_EQ(w.MSFlexGrid4->Rows(), 4);
        EXPECT_EQ(fila(w.MSFlexGrid4, 1), (QStringList{"1", "ARMADO", "15", "0", "300,00"}));
        EXPECT_EQ(fila(w.MSFlexGrid4, 2), (QStringList{"2", "EMBALAJE", "5", "30", "82,53"}));
        EXPECT_EQ(w.MSFlexGrid4->TextMatrix(3, 4), "");
        EXPECT_EQ(w.MSFlexGrid4->Row(), 3);
        EXPECT_TRUE(w.mTareasCargadas);
        // Cost from supplies and tasks.
        EXPECT_EQ(w.lblCosto->text(), "412,53");
        EXPECT_EQ(w.Txt("COSTOINSUMOS")->text(), "412,53");
        EXPECT_EQ(w.LblCalculoInsumos->text(), "Calculo Insumos $ 412,53");
        // Two categories, in code order, each followed by ", ".
        EXPECT_EQ(w.Txt("IdCategoria")->text(), "PARRILLA, PROMOCIONES, ");
        EXPECT_EQ(w.mCategorias, (QStringList{"", "   1", "   2", ""}));
        // Coefficients: direct; 1/12 from the reverse row; none gives 1;
        // a barcode unit with only a reverse row stays empty.
        EXPECT_EQ(w.TxtCoeficiente[0]->text(), "2,5");
        EXPECT_EQ(w.TxtCoeficiente[1]->text(), "0,0833");
        EXPECT_EQ(w.TxtCoeficiente[2]->text(), "1");
        EXPECT_EQ(w.txtCoefEAN[0]->text(), "");
        EXPECT_EQ(w.txtCoefEAN[1]->text(), "2,5");
        // Depots 5/10 and 3/8.
        EXPECT_EQ(w.Txt("PuntoPedido")->text(), "8");
        EXPECT_EQ(w.Txt("PuntoMaximo")->text(), "18");
        // The stored policy is kept aside, its box emptied.
        EXPECT_EQ(w.Txt("PoliticaPrecios")->text(), "");
        EXPECT_EQ(w.mPoliticaAnterior, "   1");
        EXPECT_EQ(w.LblDesc1[0]->text(), "Cod: " + id);
        EXPECT_EQ(w.LblDesc1[2]->text(), "PRUEBA " + id);
    };
    revisa("first display");
    EXPECT_EQ(w.CmbMoneda->currentText(), "DOLARES");

    eligeMoneda(w, 0);
    revisa("after a change of currency");
    EXPECT_EQ(w.CmbMoneda->currentText(), "PESOS");   // the choice stays
    EXPECT_EQ(w.mMonedaOriginal, " 1");
    EXPECT_EQ(w.txtFields[0]->text(), id);
    EXPECT_FALSE(w.mCambiandoMoneda);

    // Without depot rows the item's own levels stay; no tasks: the grid
    // has its heading and one empty row.
    muestra(w, "SIN-DEP");
    EXPECT_EQ(w.Txt("PuntoPedido")->text(), "4");
    EXPECT_EQ(w.Txt("PuntoMaximo")->text(), "9");
    EXPECT_EQ(w.MSFlexGrid4->Rows(), 2);
    EXPECT_EQ(w.Txt("IdCategoria")->text(), "");
    EXPECT_EQ(w.mCategorias, QStringList{""});
}

// A new item: the item recordset holds some other row of the table; a
// change of currency must not show that row.
TEST_F(Mostrar, ChangeOfCurrencyOnANewItemShowsNoOtherItem)
{
    FrmTarmenoSuper w;
    muestra(w, "NUEVO-24");
    ASSERT_TRUE(w.mAlta);
    ASSERT_TRUE(w.mRsArticulo && w.mRsArticulo->isOpen());
    w.Txt("Descripcion")->setText("LO QUE ESCRIBE EL OPERADOR");

    eligeMoneda(w, 1);
    EXPECT_EQ(w.mMonedaOriginal, " 2");
    EXPECT_FALSE(w.mModificacion);
    EXPECT_TRUE(w.mAlta);
    EXPECT_EQ(w.txtFields[0]->text(), "NUEVO-24");
    EXPECT_EQ(w.Txt("Descripcion")->text(), "LO QUE ESCRIBE EL OPERADOR");
    EXPECT_EQ(w.CmbMoneda->currentIndex(), 1);

    // Typing a letter in the combo picks nothing.
    w.CmbMoneda->setCurrentIndex(1);
    QTest::keyClicks(w.CmbMoneda, "P");
    EXPECT_EQ(w.CmbMoneda->currentIndex(), 1);
}

// The program's start-up with the demo database: the composite item shows
// its supplies, tasks, categories and coefficients.
TEST(ArranqueMostrar, ComboAsadoThroughTheProgram)
{
    const QString base = QStringLiteral("ARRANQUE24");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 50, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::processEvents();

    QTest::keyClicks(w->txtFields[0], QStringLiteral("COMBO-ASADO"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    EXPECT_EQ(w->Txt("Descripcion")->text(), "COMBO ASADO PARA 4");
    EXPECT_TRUE(w->ChkProduccion->isChecked());
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 5);   // four supplies
    EXPECT_FALSE(w->MSFlexGrid2->TextMatrix(4, 4).isEmpty());
    EXPECT_EQ(w->MSFlexGrid4->Rows(), 3);   // two tasks
    EXPECT_EQ(w->MSFlexGrid4->TextMatrix(1, 4), "300,00");
    EXPECT_EQ(w->Txt("IdCategoria")->text(), "PARRILLA, PROMOCIONES, ");
    EXPECT_EQ(w->TxtCoeficiente[0]->text(), "2,5");
    EXPECT_EQ(w->TxtCoeficiente[2]->text(), "0,0833");
    EXPECT_EQ(w->Txt("PuntoPedido")->text(), "8");
    EXPECT_TRUE(w->chkCosto->isChecked());
    EXPECT_FALSE(w->LblCalculoInsumos->isHidden());
    w->SSTab1->setCurrentIndex(4);   // supplies
    QApplication::processEvents();
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_combo_asado.png")));

    delete w;
    ModGlobal::gDB().gCnn().Close();
    limpiaArranque(nullptr, base);
}

}  // namespace
