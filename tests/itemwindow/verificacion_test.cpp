// The checks around the save, in the program as started by its launcher:
// GRABAR refuses supply percentages that do not add up to 100, a changed
// supplier code reaches the item's supplier cost lists, and a failed step
// of the save is reported with the box it was collecting and answered by
// the operator.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "data/ado.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "platform/flexgrid.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("VERIFICA38");

// The program started on a demo database; the item `codigo` shown.
class Verificacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
    }
    void arranca()
    {
        w = arrancaPrograma(kBase);
        ASSERT_TRUE(w);
        w->ChkLimpiar->setChecked(false);
        testsupport::op().clear();
    }
    void TearDown() override
    {
        if (w)
            cierraPrograma(*w);
        limpiaArranque(w, kBase);
    }
    // The window cleared (as CANCELAR does) and the item shown anew.
    void abre(const QString& codigo)
    {
        w->Inicializa();
        w->txtFields[0]->setFocus();
        w->txtFields[0]->clear();
        QTest::keyClicks(w->txtFields[0], codigo);
        QTest::keyClick(w->txtFields[0], Qt::Key_Return);
        ASSERT_TRUE(w->mModificacion) << codigo.toStdString();
        testsupport::op().clear();
    }
    void grabaConF2() { QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2); }
    FrmTarmenoSuper* w = nullptr;
};

TEST_F(Verificacion, GrabarRefusesSupplyPercentagesBelowOneHundred)
{
    // The composite item of the demo, its supplies given as 33.33 % each.
    arranca();
    ejecuta("UPDATE V_TARMENO SET InsumosPorPorcentaje = 1 WHERE IDARTICULO = 'COMBO-ASADO'");
    ejecuta("DELETE FROM V_MA_INSUMOS WHERE IDARTICULO = 'COMBO-ASADO' AND CANTIDAD = 4");
    ejecuta("UPDATE V_MA_INSUMOS SET CANTIDAD = 33.33 WHERE IDARTICULO = 'COMBO-ASADO'");
    abre("COMBO-ASADO");
    ASSERT_TRUE(w->ChkInsumosPorPorcentaje->isChecked());
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 4);
    w->Txt("descripcion")->setText("COMBO CAMBIADO");
    grabaConF2();
    EXPECT_TRUE(w->mError);
    EXPECT_FALSE(w->mGrabando);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, " La Suma de los porcentajes de Insumos es Menor a 100 %");
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso al operador...");
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'COMBO-ASADO'").toString(),
              "COMBO ASADO PARA 4");
    EXPECT_EQ(w->Txt("descripcion")->text(), "COMBO CAMBIADO");
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_insumos_menor.png")));

    // Percentages that add up to exactly 100 let the save through.
    testsupport::op().clear();
    w->MSFlexGrid2->setTextMatrix(1, 3, "33,3333");
    w->MSFlexGrid2->setTextMatrix(2, 3, "33,3333");
    w->MSFlexGrid2->setTextMatrix(3, 3, "33,3334");
    grabaConF2();
    EXPECT_FALSE(w->mError);
    EXPECT_TRUE(testsupport::op().messages().empty());
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'COMBO-ASADO'").toString(),
              "COMBO CAMBIADO");
}

// The three passes on the window itself: a discount that is no number is
// rejected, the field pass stops there, the mark-up check still runs and ends the
// check, so the supply percentages are not looked at.
TEST_F(Verificacion, ARejectedFieldIsFollowedByTheMarkUpCheckOnly)
{
    arranca();
    auto& op = testsupport::op();
    w->Txt("Dto1")->setText("abc");
    w->mMarkUpBase = true;
    w->mMKBaseFamilia = Currency::fromString("29.99");
    w->MSFlexGrid6->setRows(3);
    w->MSFlexGrid6->setCols(4);
    w->MSFlexGrid6->setTextMatrix(0, 2, "MK REAL");
    w->MSFlexGrid6->setTextMatrix(1, 2, "35");
    w->MSFlexGrid6->setTextMatrix(2, 2, "29,98");
    w->ChkInsumosPorPorcentaje->setChecked(true);
    w->MSFlexGrid2->setRows(2);
    w->MSFlexGrid2->setTextMatrix(1, 0, "1");
    w->MSFlexGrid2->setTextMatrix(1, 3, "50");
    w->mGrabando = true;
    EXPECT_FALSE(w->DatosValidos());
    w->mGrabando = false;
    EXPECT_TRUE(w->mError);
    EXPECT_FALSE(w->mRevalidando);
    EXPECT_EQ(op.messages(),
              std::vector<QString>({"Debe ingresar un valor numérico.",
                                    "El Mark UP Real informado (29,98) esta por debajo del Mark Up base informado "
                                    "para la familia del producto! (29,99)"}));
    EXPECT_EQ(op.prompts().back().title, "Aviso al Operador!");

    // Without the mark-up rule the supply message follows the field's.
    op.clear();
    w->mMarkUpBase = false;
    EXPECT_FALSE(w->DatosValidos());
    EXPECT_EQ(op.messages(), std::vector<QString>({"Debe ingresar un valor numérico.",
                                                   " La Suma de los porcentajes de Insumos es Menor a 100 %"}));
}

TEST_F(Verificacion, AChangedSupplierCodeReachesEveryCostListOfTheItem)
{
    const QString uno = QString(24, ' ') + "1";
    arranca();
    ejecuta("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = '" + uno + "'");
    for (const QString& fila : {QStringLiteral("'   1', 'C', 'VIEJO', 'PR0001'"), QStringLiteral("'   2', 'C', 'OTRO', 'PR0002'"),
                                QStringLiteral("'   3', 'V', 'VENTA', NULL")})
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULOPROVEEDOR, CUENTAPROVEEDOR, IDARTICULO) "
                "VALUES (" + fila + ", '" + uno + "')");
    auto listas = [&] {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset("SELECT TIPOLISTA, IDARTICULOPROVEEDOR FROM V_MA_PRECIOS WHERE IDARTICULO = '"
                                            + uno + "' ORDER BY IDLISTA",
                                        rs);
        QStringList r;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            r << rs.value(0).toString() + ":" + rs.value(1).toString().trimmed();
        return r;
    };
    abre("1");
    w->Txt("CodigoArtProveedor")->setText("  A'B-7 ");
    grabaConF2();
    EXPECT_FALSE(w->mError);
    EXPECT_TRUE(testsupport::op().messages().empty());
    EXPECT_EQ(listas(), QStringList({"C:A'B-7", "C:A'B-7", "V:VENTA"}));
    EXPECT_EQ(valor("SELECT CodigoArtProveedor FROM V_TARMENO WHERE IDARTICULO = '" + uno + "'").toString().trimmed(),
              "A'B-7");

    // Only the letter case changed: the cost lists are not written.
    ejecuta("UPDATE V_MA_PRECIOS SET IDARTICULOPROVEEDOR = 'PUESTO A MANO' WHERE TIPOLISTA = 'C'");
    abre("1");
    w->Txt("CodigoArtProveedor")->setText("a'b-7");
    grabaConF2();
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(listas(), QStringList({"C:PUESTO A MANO", "C:PUESTO A MANO", "V:VENTA"}));
}

// The save's own steps under its error handling.
TEST_F(Verificacion, AFailedStepIsReportedAndAnsweredByTheOperator)
{
    auto& op = testsupport::op();
    arranca();
    const QString dos = "WHERE IDARTICULO = '" + QString(24, ' ') + "2'";
    const QVariant puntoAntes = valor("SELECT PuntoPedido FROM V_TARMENO " + dos);
    const QString descAntes = valor("SELECT DESCRIPCION FROM V_TARMENO " + dos).toString();

    // A text that is no date in a date box: the conversion message names
    // the column, no question is asked and nothing is written.
    abre("2");
    w->Txt("descripcion")->setText("NO SE GRABA");
    w->Txt("FhDtoDesde")->setText("31/02/2024");
    w->GrabarArticulo();
    EXPECT_TRUE(w->mError);
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].title, "Error en conversion de datos");
    EXPECT_TRUE(op.prompts()[0].text.endsWith("En el campo: FhDtoDesde")) << op.prompts()[0].text.toStdString();
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO " + dos).toString(), descAntes);

    // A number too large for any amount, answered Ignore: the save goes on
    // without that box, writes the rest and still counts as failed.
    abre("2");
    w->Txt("descripcion")->setText("IGNORADO");
    w->Txt("PuntoPedido")->setText("99999999999999999999");
    op.pushAnswer(Msg::Ignore);
    w->GrabarArticulo();
    EXPECT_TRUE(w->mError);
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_TRUE(op.prompts()[0].text.contains("Desbordamiento")) << op.prompts()[0].text.toStdString();
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO " + dos).toString(), "IGNORADO");
    EXPECT_EQ(valor("SELECT PuntoPedido FROM V_TARMENO " + dos), puntoAntes);

    // Retry after the operator mended the box: the step runs again and the
    // save finishes with the mended value; the save still counts as failed.
    abre("2");
    w->Txt("PuntoPedido")->setText("99999999999999999999");
    op.push([&](const OperatorPrompt&, ModalRequest*) {
        w->Txt("PuntoPedido")->setText("7");
        return QVariant(int(Msg::Retry));
    });
    w->GrabarArticulo();
    EXPECT_TRUE(w->mError);
    EXPECT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(valor("SELECT PuntoPedido FROM V_TARMENO " + dos).toDouble(), 7.0);
}

}  // namespace

#include "../data/dbtest_util.h"
#include "data/ventanareconexion.h"
#include "pgserver.h"

namespace {

// The server stopped under the window while an item is being saved: the
// operator is asked to reconnect, the server comes back, and the save runs
// to its end.
TEST(VerificacionPostgres, TheSaveFinishesOnceTheServerIsBack)
{
    PG_SERVER_OR_SKIP(servidor);
    auto& pg = *servidor;
    auto& op = testsupport::op();
    dbtest::abrirPlantilla(ModGlobal::gDB(), Engine::PostgreSQL, QStringLiteral("verifica38"));
    ASSERT_FALSE(HasFatalFailure());
    preparaSesion(QStringLiteral("PC38|PRUEBA"));
    {
        FrmTarmenoSuper w;
        w.show();
        w.ChkLimpiar->setChecked(false);
        w.Inicializa();
        escribeCodigo(w, "1");
        ASSERT_TRUE(w.mModificacion);
        w.Txt("descripcion")->setText("TRAS EL CORTE");
        op.clear();
        pg.stop();
        // Whatever the program asks, the server is started again first;
        // the operator then retries (or reconnects).
        op.push([&](const OperatorPrompt& p, ModalRequest*) {
            pg.start();
            return QVariant(int((p.style & 0xF) == Msg::YesNo ? Msg::Yes : Msg::Retry));
        });
        ::Reconexion::alIntentar() = [&](VentanaReconexion&, int) { pg.start(); };
        w.GrabarArticulo();
        ::Reconexion::alIntentar() = nullptr;
        // The data layer answers a lost connection itself, before any step
        // of the save fails: the save never met an error.
        ASSERT_FALSE(op.prompts().empty());
        EXPECT_EQ(op.prompts().front().title, "Conexion a la base de datos");
        EXPECT_FALSE(w.mError);
        EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = '" + QString(24, ' ') + "1'").toString(),
                  "TRAS EL CORTE");
    }
    terminaSesion();
    ModGlobal::liberarConexiones();
}

}  // namespace
