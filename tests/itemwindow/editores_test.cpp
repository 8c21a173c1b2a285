// The item window's small grids edited through their floating editors, on
// a demo database: the site's own "P_" columns, the supplies quantity and
// the task minutes with the cost they give, the production box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../data/engine_util.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "lookup/lib_frmcons3.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("EDITORES24");
const QString kCombo = QStringLiteral("COMBO-ASADO");

QString sep()
{
    return Controles::SeparadorDecimal().left(1);
}

// Supplies of the demo composite item: stored cost and quantity, by code.
struct Insumo {
    QString codigo;
    double costo, cantidad;
};
std::vector<Insumo> insumosCombo()
{
    std::vector<Insumo> r;
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        "SELECT i.IDARTICULOINSUMO, t.COSTO, i.CANTIDAD FROM V_MA_INSUMOS i INNER JOIN V_TARMENO t ON "
        "t.IDARTICULO = i.IDARTICULOINSUMO WHERE LTRIM(RTRIM(i.IDARTICULO)) = 'COMBO-ASADO' ORDER BY i.IDARTICULOINSUMO",
        rs);
    while (rs.isOpen() && !rs.EOF_()) {
        r.push_back({rs.Fields(0).Value().toString().trimmed(), rs.Fields(1).Value().toDouble(),
                     rs.Fields(2).Value().toDouble()});
        rs.MoveNext();
    }
    return r;
}

QString importe(double v, int decimales = 2)
{
    return ModGlobal::FmtMonedaCur(Currency::fromDouble(v).raw(), decimales);
}

class Editores : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(abreBaseDemo(kBase, &error)) << error.toStdString();
        // Two columns of the site's own, one a yes/no column.
        ejecuta("ALTER TABLE V_TARMENO ADD P_Color varchar(20) NULL");
        ejecuta("ALTER TABLE V_TARMENO ADD p_Origen bit NULL");
        ejecuta("UPDATE V_TARMENO SET P_Color = 'ROJO', p_Origen = 1 WHERE LTRIM(RTRIM(IDARTICULO)) = 'COMBO-ASADO'");
        listo_ = true;
    }
    static void TearDownTestSuite() { cierraBase(); }

    void SetUp() override
    {
        ASSERT_TRUE(listo_);
        preparaSesion(QStringLiteral("PC24|PRUEBA"));
    }
    void TearDown() override { terminaSesion(); }

    static inline bool listo_ = false;
};

TEST_F(Editores, CustomFieldsAreListedEditedAndSaved)
{
    FrmTarmenoSuper w;
    FlexGrid* g = w.MSFlexGrid5;
    // At set-up: the names, in the record's order, without values (the
    // demo's own field first).
    const int color = 2, origen = 3;
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(1, 0), "Temporada");
    EXPECT_EQ(g->TextMatrix(0, 0), "Campo");
    EXPECT_EQ(g->TextMatrix(0, 1), "Valor");
    EXPECT_EQ(g->TextMatrix(color, 0), "Color");
    EXPECT_EQ(g->TextMatrix(origen, 0), "Origen");
    EXPECT_EQ(g->TextMatrix(color, 1), "");
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_NEAR(g->ColWidth(0), 2000, 15);   // twips, to the pixel

    escribeCodigo(w, kCombo);
    ASSERT_TRUE(w.mModificacion);
    EXPECT_EQ(g->TextMatrix(color, 1), "ROJO");
    EXPECT_EQ(g->TextMatrix(origen, 1), "1");   // a yes/no column shows 1 or 0

    // Typing on a value opens the editor with that character alone; Enter
    // commits and goes to the next value.
    g->setRow(color);
    g->setCol(1);
    QTest::keyClick(g, 'V');
    ASSERT_FALSE(w.txtEdit->isHidden());
    EXPECT_EQ(w.txtEdit->text(), "V");
    EXPECT_EQ(w.mControlActivo, w.txtEdit);
    QTest::keyClicks(w.txtEdit, "ERDE");
    QTest::keyClick(w.txtEdit, Qt::Key_Return);
    EXPECT_TRUE(w.txtEdit->isHidden());
    EXPECT_EQ(g->TextMatrix(color, 1), "VERDE");
    EXPECT_EQ(g->Row(), origen);

    // Esc abandons the edit.
    QTest::keyClick(g, '0');
    EXPECT_EQ(w.txtEdit->text(), "0");
    QTest::keyClick(w.txtEdit, Qt::Key_Escape);
    EXPECT_TRUE(w.txtEdit->isHidden());
    EXPECT_EQ(g->TextMatrix(origen, 1), "1");

    // A double click opens it with the cell's text; "," and "." give the
    // decimal separator once.
    w.MSFlexGrid5_DblClick();
    EXPECT_EQ(w.txtEdit->text(), "1");
    QTest::keyClick(w.txtEdit, ',');
    QTest::keyClick(w.txtEdit, '.');
    EXPECT_EQ(w.txtEdit->text(), "1" + sep());
    // While a rejected field has left the error flag set, Enter does nothing.
    w.mError = true;
    QTest::keyClick(w.txtEdit, Qt::Key_Return);
    EXPECT_FALSE(w.txtEdit->isHidden());
    w.mError = false;
    w.txtEdit->setText("0");
    QTest::keyClick(w.txtEdit, Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(origen, 1), "0");
    EXPECT_EQ(g->Row(), origen);   // the last row stays

    QString grabar = "GRABAR";
    w.UtilVel1_click(grabar);
    ASSERT_FALSE(w.mError);
    EXPECT_EQ(valor("SELECT P_Color FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'COMBO-ASADO'").toString(), "VERDE");
    EXPECT_EQ(valor("SELECT p_Origen FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'COMBO-ASADO'").toInt(), 0);

    // Shown again, the saved values come back; an empty value is saved Null.
    escribeCodigo(w, kCombo);
    EXPECT_EQ(g->TextMatrix(color, 1), "VERDE");
    EXPECT_EQ(g->TextMatrix(origen, 1), "0");
    g->setTextMatrix(color, 1, "");
    g->setTextMatrix(origen, 1, "quizas");   // no number for a yes/no column
    w.UtilVel1_click(grabar);
    EXPECT_TRUE(w.mError);
    EXPECT_EQ(valor("SELECT P_Color FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'COMBO-ASADO'").toString(), "VERDE");
    g->setTextMatrix(origen, 1, "1");
    w.UtilVel1_click(grabar);
    EXPECT_FALSE(w.mError);
    EXPECT_TRUE(valor("SELECT P_Color FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'COMBO-ASADO'").isNull());
    EXPECT_EQ(valor("SELECT p_Origen FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'COMBO-ASADO'").toInt(), 1);
    ejecuta("UPDATE V_TARMENO SET P_Color = 'ROJO', p_Origen = 1 WHERE LTRIM(RTRIM(IDARTICULO)) = 'COMBO-ASADO'");
}

TEST_F(Editores, SupplyQuantityAndTaskMinutesRecomputeTheCost)
{
    const auto insumos = insumosCombo();
    ASSERT_EQ(insumos.size(), 4u);
    FrmTarmenoSuper w;
    escribeCodigo(w, kCombo);
    ASSERT_TRUE(w.mModificacion);
    FlexGrid* s = w.MSFlexGrid2;
    FlexGrid* t = w.MSFlexGrid4;
    ASSERT_EQ(s->Rows(), 5);
    ASSERT_EQ(t->Rows(), 3);
    const int dec = int(w.mDecimales) > 0 ? int(w.mDecimales) : 2;
    w.chkCosto->setChecked(true);
    EXPECT_FALSE(w.lblCosto->isHidden());

    // The second supply's quantity typed over the cell: 5.
    s->setRow(2);
    s->setCol(3);
    QTest::keyClick(s, '5');
    ASSERT_FALSE(w.TxtEdit2->isHidden());
    EXPECT_EQ(Controles::DataField(w.TxtEdit2), "INSUMO_Cantidad");
    QTest::keyClick(w.TxtEdit2, Qt::Key_Return);
    EXPECT_TRUE(w.TxtEdit2->isHidden());
    EXPECT_EQ(s->TextMatrix(2, 3), "5");
    EXPECT_EQ(s->TextMatrix(2, 4), importe(insumos[1].costo * 5, dec));
    EXPECT_EQ(s->Row(), 3);   // on to the next row's code
    EXPECT_EQ(s->Col(), 0);

    // Tasks: ARMADO 1200 an hour for 15 min, EMBALAJE 900 for 5 min 30 s
    // (0,0917 hours: each step of the hours is rounded to four decimals).
    double suma = 1200 * 15 / 60.0 + 82.53;
    for (size_t i = 0; i < insumos.size(); ++i)
        suma += insumos[i].costo * (i == 1 ? 5 : insumos[i].cantidad);
    EXPECT_EQ(w.lblCosto->text(), importe(suma, dec));
    EXPECT_EQ(w.LblCalculoInsumos->text(), "Calculo Insumos $ " + importe(suma, dec));
    EXPECT_EQ(w.Txt("COSTO")->text(), importe(suma, dec));   // automatic cost on
    EXPECT_FALSE(w.Txt("COSTO")->isEnabled());

    // A quantity that is no number is refused and the editor stays open.
    s->setRow(1);
    s->setCol(3);
    QTest::keyClick(s, 'x');
    testsupport::op().pushAnswer(Msg::Ok);
    QTest::keyClick(w.TxtEdit2, Qt::Key_Return);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages().front(), " Campo Cantidad: Ingrese un dato numerico!");
    EXPECT_FALSE(w.TxtEdit2->isHidden());
    EXPECT_EQ(s->TextMatrix(1, 3), QString::number(insumos[0].cantidad));
    QTest::keyClick(w.TxtEdit2, Qt::Key_Escape);
    EXPECT_TRUE(w.TxtEdit2->isHidden());

    // The first task's minutes: 30 gives 1200 x 0,5 hours.
    t->setRow(1);
    t->setCol(2);
    QTest::keyClick(t, '3');
    ASSERT_FALSE(w.txtEdit3->isHidden());
    QTest::keyClick(w.txtEdit3, '0');
    EXPECT_EQ(w.txtEdit3->text(), "30");
    QTest::keyClick(w.txtEdit3, Qt::Key_Return);
    EXPECT_EQ(t->TextMatrix(1, 2), "30");
    EXPECT_EQ(t->TextMatrix(1, 4), importe(600, dec));
    EXPECT_EQ(t->Col(), 3);   // on to the seconds
    suma += 600 - 300;
    EXPECT_EQ(w.lblCosto->text(), importe(suma, dec));

    // Delete drops the current supply row and the total follows.
    s->setRow(4);
    s->setCol(0);
    QTest::keyClick(s, Qt::Key_Delete);
    EXPECT_EQ(s->Rows(), 4);
    suma -= insumos[3].costo * insumos[3].cantidad;
    EXPECT_EQ(w.lblCosto->text(), importe(suma, dec));
}

TEST_F(Editores, ProductionBoxLocksTheOrigin)
{
    FrmTarmenoSuper w;
    escribeCodigo(w, kCombo);   // stored with "PRODUCCION"
    QLineEdit* origen = w.Txt("Procedencia");
    EXPECT_TRUE(w.ChkProduccion->isChecked());
    EXPECT_EQ(origen->text(), "PRODUCCION");
    EXPECT_FALSE(origen->isEnabled());
    w.ChkProduccion->setChecked(false);
    EXPECT_EQ(origen->text(), "");
    EXPECT_TRUE(origen->isEnabled());
    w.ChkProduccion->setChecked(true);
    EXPECT_EQ(origen->text(), "PRODUCCION");
    EXPECT_FALSE(origen->isEnabled());
}

// ---- the bill: mode change, "Aplicar" and the copy of another item's supplies

TEST_F(Editores, PorPorcentajeRehaceSoloLosInsumos)
{
    FrmTarmenoSuper w;
    escribeCodigo(w, kCombo);
    ASSERT_TRUE(w.mModificacion);
    ASSERT_EQ(w.MSFlexGrid4->Rows(), 3);
    w.ChkInsumosPorPorcentaje->setChecked(true);
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid2->Cols(), 4);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(0, 3), "Porc.");
    EXPECT_FALSE(w.lblAcumPorcentaje->isHidden());
    // The tasks stay for the next save.
    EXPECT_EQ(w.MSFlexGrid4->Rows(), 3);
    EXPECT_EQ(w.MSFlexGrid4->TextMatrix(1, 0), "1");
    EXPECT_FALSE(w.MSFlexGrid4->TextMatrix(1, 4).isEmpty());
    w.ChkInsumosPorPorcentaje->setChecked(false);
    EXPECT_EQ(w.MSFlexGrid2->Cols(), 5);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(0, 4), "Importe");
    EXPECT_EQ(w.MSFlexGrid4->Rows(), 3);
}

TEST_F(Editores, AplicarEnUnArticuloNuevoRecalculaElCosto)
{
    FrmTarmenoSuper w;
    escribeCodigo(w, QStringLiteral("NUEVO46"));
    ASSERT_TRUE(w.mAlta);
    ASSERT_TRUE(w.Txt("COSTO")->text().trimmed().isEmpty());
    w.chkCosto->setChecked(true);
    // A task of ARMADO (1200 an hour) for 15 minutes.
    FlexGrid* t = w.MSFlexGrid4;
    t->setTextMatrix(1, 0, QStringLiteral("1"));
    t->setRow(1);
    t->setCol(2);
    QTest::keyClick(t, '1');
    QTest::keyClick(w.txtEdit3, '5');
    QTest::keyClick(w.txtEdit3, Qt::Key_Return);
    ASSERT_EQ(t->TextMatrix(1, 4), "300,00");
    // A task change only shows the total; "Aplicar" passes it on, and the
    // empty cost counts as 0, so the cost is worked out again.
    EXPECT_TRUE(w.Txt("PRECIO1")->text().trimmed().isEmpty());
    auto* aplicar = w.findChild<QPushButton*>(QStringLiteral("CmdAplicarCostosInsumos"));
    ASSERT_TRUE(aplicar);
    aplicar->click();
    EXPECT_EQ(w.Txt("PRECIO1")->text(), "300,00");
    EXPECT_EQ(w.Txt("COSTO")->text(), "300,00");
    EXPECT_FALSE(w.Txt("COSTO")->isEnabled());
    EXPECT_FALSE(w.Txt("PRECIO1")->isEnabled());
}

TEST_F(Editores, CopiaLosInsumosDeOtroArticulo)
{
    const QString origen = Utilidades::FormateaCodigo(QStringLiteral("ORIGEN46"), 25);
    const QString uno = Utilidades::FormateaCodigo(QStringLiteral("1"), 25);
    ModGlobal::gDB().gCnn().Execute("DELETE FROM V_MA_INSUMOS WHERE IDARTICULO = " + DB_Dll::Comillas(origen));
    ModGlobal::gDB().gCnn().Execute("DELETE FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(origen));
    ModGlobal::gDB().gCnn().Execute("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES ("
                                    + DB_Dll::Comillas(origen) + ", 'ORIGEN DE LA COPIA', 0)");
    ModGlobal::gDB().gCnn().Execute("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) "
                                    "VALUES (" + DB_Dll::Comillas(origen) + ", " + DB_Dll::Comillas(uno) + ", '   1', 2)");
    ModGlobal::gDB().gCnn().Execute("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) "
                                    "VALUES (" + DB_Dll::Comillas(origen) + ", '*SAL GRUESA', '   1', 1)");
    double costoUno = 0;
    {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(uno), rs);
        ASSERT_FALSE(rs.EOF_());
        costoUno = rs.value(0).toDouble();
    }
    auto& op = testsupport::op();
    FrmTarmenoSuper w;
    escribeCodigo(w, kCombo);
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 5);
    ASSERT_EQ(w.MSFlexGrid4->Rows(), 3);
    auto* copiar = w.findChild<QPushButton*>(QStringLiteral("CmdCopiarInsumos"));
    ASSERT_TRUE(copiar);
    EXPECT_EQ(copiar->toolTip(), "Permite copiar los insumos de otro producto terminado");

    // Closing the look-up without a choice changes nothing.
    op.push([](const OperatorPrompt&, ModalRequest*) -> QVariant { return 0; });
    copiar->click();
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 5);

    op.push([](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* l = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>()) : nullptr;
        EXPECT_TRUE(l);
        if (!l)
            return 0;
        for (int f = 0; f < l->modelo()->rowCount(); ++f)
            for (int c = 0; c < l->modelo()->columnCount(); ++c)
                if (l->textoCelda(f, c).trimmed() == "ORIGEN DE LA COPIA")
                    l->seleccionaFila(f);
        l->Aceptar();
        return l->result();
    });
    copiar->click();
    EXPECT_EQ(op.pending(), 0);
    FlexGrid* s = w.MSFlexGrid2;
    ASSERT_EQ(s->Rows(), 3);
    int libre = s->TextMatrix(1, 0) == "*" ? 1 : 2;
    int articulo = 3 - libre;
    EXPECT_EQ(s->TextMatrix(libre, 0), "*");
    EXPECT_EQ(s->TextMatrix(libre, 1), "SAL GRUESA");
    EXPECT_EQ(s->TextMatrix(articulo, 0), "1");
    EXPECT_EQ(s->TextMatrix(articulo, 4), importe(costoUno * 2, int(w.mDecimales) > 0 ? int(w.mDecimales) : 2));
    // The tasks stay.
    EXPECT_EQ(w.MSFlexGrid4->Rows(), 3);
    EXPECT_EQ(w.MSFlexGrid4->TextMatrix(1, 0), "1");
    EXPECT_FALSE(w.MSFlexGrid4->TextMatrix(1, 4).isEmpty());
    EXPECT_TRUE(op.messages().empty());
}

}  // namespace

namespace {

// Through the program's start-up: the demo composite item shown, a supply
// quantity typed in its grid gives the row's cost and the new total.
TEST(ArranqueEditores, SupplyEditedInTheRunningProgram)
{
    const QString base = QStringLiteral("ARRANQUE24C");
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QTest::keyClicks(w->txtFields[0], kCombo);
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    const auto insumos = insumosCombo();
    ASSERT_FALSE(insumos.empty());
    FlexGrid* s = w->MSFlexGrid2;
    ASSERT_EQ(s->Rows(), int(insumos.size()) + 1);
    ASSERT_TRUE(s->isEnabled());
    const int dec = int(w->mDecimales) > 0 ? int(w->mDecimales) : 2;

    s->setFocus();
    s->setRow(1);
    s->setCol(3);
    QTest::keyClick(s, '7');
    QTest::keyClick(w->TxtEdit2, Qt::Key_Return);
    EXPECT_EQ(s->TextMatrix(1, 4), importe(insumos[0].costo * 7, dec));
    double suma = 1200 * 15 / 60.0 + 82.53;   // the demo tasks
    for (size_t i = 0; i < insumos.size(); ++i)
        suma += insumos[i].costo * (i == 0 ? 7 : insumos[i].cantidad);
    EXPECT_EQ(w->lblCosto->text(), importe(suma, dec));
    // Esc in an open editor abandons the cell, not the item being edited.
    s->setRow(2);
    s->setCol(3);
    QTest::keyClick(s, '9');
    ASSERT_FALSE(w->TxtEdit2->isHidden());
    QTest::keyClick(w->TxtEdit2, Qt::Key_Escape);
    EXPECT_TRUE(w->TxtEdit2->isHidden());
    EXPECT_EQ(s->TextMatrix(2, 3), QString::number(insumos[1].cantidad));
    EXPECT_TRUE(w->mModificacion);
    EXPECT_FALSE(w->txtFields[0]->isEnabled());
    for (const auto& p : op.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();

    cierraPrograma(*w);
    limpiaArranque(w, base);
}

}  // namespace
