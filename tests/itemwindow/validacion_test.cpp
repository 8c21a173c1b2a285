// The field validation on the item window, offscreen: the item code on
// both engines with the scripted operator, and a price shorthand typed into
// the started program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../data/dbtest_util.h"
#include "itemwindow/frmtarmenosuper.h"
#include "platform/flexgrid.h"
#include "item/lanzadores.h"
#include "platform/utilidades.h"
#include "testsupport.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace {

using namespace ventanatest;

// Gives a code as a finished SQL literal, in the 25-wide form that FormateaCodigo makes and with
// its quotes added by Comillas, so callers concatenate it into a statement without quotes of their
// own. This matters for D'A, whose apostrophe would otherwise end the literal early.
QString enForma(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

// Runs the code rules against one engine per parameter. Each test starts with two known items:
// 000123, which a short number must reach by padding, and D'A, which carries an apostrophe and a
// depot row.
class CodigoVentana : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("VALCOD35"));
        // Opening the template may skip or fail for an engine. Nothing below may run then, because
        // every later statement needs the open connection.
        RETURN_IF_SKIPPED_OR_FAILED();
        preparaSesion(QStringLiteral("PC35|PRUEBA"));
        // Padding is switched on with a width of 6, so a typed 123 has to become 000123. The
        // expected values in the tests below depend on this pair of settings.
        cfg(QStringLiteral("ART_RellenarCodigo"), QStringLiteral("SI"));
        cfg(QStringLiteral("ART_AnchoCodigo"), QStringLiteral("6"));
        // Deleting before inserting leaves exactly one row per code, whatever the opened database
        // already held.
        ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO IN (" + enForma("000123") + ", " + enForma("D'A") + ")");
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES (" + enForma("000123")
                + ", 'SEIS DIGITOS', 0)");
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES (" + enForma("D'A")
                + ", 'CON APOSTROFE', 0)");
        ejecuta("DELETE FROM V_TA_DEPOSITO_MM WHERE IDARTICULO = " + enForma("D'A"));
        // This depot row with its minimum 1 and maximum 5 is what makes the two reorder boxes come
        // up disabled for D'A. Item 000123 gets no such row here and keeps them enabled.
        ejecuta("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES (" + enForma("D'A")
                + ", '   1', 1, 5)");
        // The quick-entry hook is shared by the whole process, so its value is kept here for
        // TearDown to put back after a test has replaced it.
        alta_ = Lanzadores::altaRapida();
    }
    void TearDown() override
    {
        // A test may have installed a lambda that captures its own locals by reference. Those
        // locals are gone by now, so the hook must not outlive the test.
        Lanzadores::altaRapida() = alta_;
        terminaSesion();
        ModGlobal::liberarConexiones();
    }
    Lanzadores::AltaRapida alta_;
};

INSTANTIATE_TEST_SUITE_P(Motores, CodigoVentana, dbtest::kMotores, dbtest::nombreMotor);

// Four typed codes cover the padding rule. 123 is filled up to 000123 and found, AB12 has letters
// and stays as typed, 1234567 is already longer than six digits and stays too, and D'A must get
// through the SQL look-up with its apostrophe.
TEST_P(CodigoVentana, CodigosTecleados)
{
    struct Caso {
        const char* tecleado;
        const char* enCaja;
        bool existe;
        const char* descripcion;
        bool puntosHabilitados;
    } casos[] = {
        {"123", "000123", true, "SEIS DIGITOS", true},
        {"AB12", "AB12", false, "", true},
        {"1234567", "1234567", false, "", true},
        {"D'A", "D'A", true, "CON APOSTROFE", false},
    };
    for (const Caso& k : casos) {
        // A new window for each case keeps the mode, texts and disabled boxes of one code from
        // leaking into the next.
        FrmTarmenoSuper w;
        // With this box ticked an unknown code raises a prompt, as the next test shows. The two
        // unknown codes here would then break the check for no messages after the loop.
        w.ChkLimpiar->setChecked(false);
        escribeCodigo(w, QString::fromLatin1(k.tecleado));
        EXPECT_FALSE(w.mError) << k.tecleado;
        EXPECT_EQ(w.txtFields[0]->text().trimmed(), QString::fromLatin1(k.enCaja)) << k.tecleado;
        // A settled code leaves the window in exactly one of two modes: modification for a stored
        // item, or new item for an unknown one.
        EXPECT_EQ(w.mModificacion, k.existe) << k.tecleado;
        EXPECT_EQ(w.mAlta, !k.existe) << k.tecleado;
        EXPECT_EQ(w.Txt("descripcion")->text(), QString::fromLatin1(k.descripcion)) << k.tecleado;
        if (k.existe)
            EXPECT_EQ(w.LblArt->text(), QString::fromLatin1(k.enCaja) + " " + k.descripcion) << k.tecleado;
        // Reorder limits kept per depot lock the item's own two boxes.
        EXPECT_EQ(w.Txt("PuntoPedido")->isEnabled(), k.puntosHabilitados) << k.tecleado;
        EXPECT_EQ(w.Txt("PuntoMaximo")->isEnabled(), k.puntosHabilitados) << k.tecleado;
        EXPECT_TRUE(w.Txt("descripcion")->isEnabled()) << k.tecleado;
    }
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// The same unknown code is entered with the keep-values box ticked and then unticked. Both start a
// new item, but only the ticked window tells the operator.
TEST_P(CodigoVentana, AvisoDeArticuloNuevoSoloConMantenerValores)
{
    for (const bool mantener : {true, false}) {
        // Prompts pile up in the scripted operator across iterations, so without this the second
        // pass would still count the notice of the first.
        testsupport::op().clear();
        FrmTarmenoSuper w;
        w.ChkLimpiar->setChecked(mantener);
        // An answer is queued only when a prompt is expected, so none is left over for a later
        // question to consume.
        if (mantener)
            testsupport::op().pushAnswer(Msg::Ok);
        escribeCodigo(w, "NUEVO-35");
        EXPECT_TRUE(w.mAlta);
        const auto& p = testsupport::op().prompts();
        ASSERT_EQ(p.size(), mantener ? 1u : 0u);
        if (mantener) {
            EXPECT_EQ(p[0].text, "Se dará de alta un nuevo articulo");
            EXPECT_EQ(p[0].title, "Altas");
        }
    }
}

// A code that was free when typed gets stored by someone else before the save. Validating it again
// during the save must refuse it and leave the operator's work in the window.
TEST_P(CodigoVentana, CodigoTomadoMientrasSeCargaba)
{
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(false);
    escribeCodigo(w, "TOMADO-35");
    ASSERT_TRUE(w.mAlta);
    w.Txt("descripcion")->setText("EL MIO");
    // Written straight to the table behind the window's back, this row stands for the other
    // operator's save.
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES ('TOMADO-35', 'EL OTRO', 0)");
    testsupport::op().clear();
    // The flag puts the window in its saving state, so the code box is validated as part of a save
    // and not as a newly typed code. It is lowered again right after the call.
    w.mGrabando = true;
    EXPECT_FALSE(w.CampoValida(w.txtFields[0]));
    w.mGrabando = false;
    EXPECT_TRUE(w.mError);
    EXPECT_TRUE(w.mCodigoDuplicado);
    const auto& p = testsupport::op().prompts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].text, " El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!");
    EXPECT_EQ(p[0].title, "Aviso al operador...");
    EXPECT_EQ(w.Txt("descripcion")->text(), "EL MIO") << "the entered values stay";
}

TEST_P(CodigoVentana, CodigoLargoDesconocidoPasaPorElAltaRapida)
{
    QString recibido;
    // The replacement records the code it is handed and answers with success and 000123. The
    // window must then load that item in place of the typed code, which the checks on the box and
    // the description confirm.
    Lanzadores::altaRapida() = [&](bool, const QString& codigo) {
        recibido = codigo;
        return Lanzadores::ResultadoAltaRapida{true, "000123"};
    };
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(false);
    escribeCodigo(w, "7790001234567");
    EXPECT_EQ(recibido, "7790001234567");
    EXPECT_TRUE(w.mModificacion);
    EXPECT_EQ(w.txtFields[0]->text().trimmed(), "000123");
    EXPECT_EQ(w.Txt("descripcion")->text(), "SEIS DIGITOS");
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// Rules that rewrite or empty the box they validate, through the window's
// own key handling.
TEST_P(CodigoVentana, ProveedorYCodigoDeProveedorEnLaVentana)
{
    ejecuta("DELETE FROM MA_CUENTAS WHERE CODIGO = 'PR0035'");
    // The optional code OPC35 is a second way to name this supplier. Typing it below must end with
    // the real code PR0035 in the box.
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, RAZON_SOCIAL, CODIGOOPCIONAL, TIPOVISTA, TITULO) VALUES "
            "('PR0035', 'PROVEEDOR 35', 'PROVEEDOR 35', 'OPC35', 'PR', 0)");
    // D'A now holds code 777 for supplier PR0035, so giving 777 to item 000123 under the same
    // supplier is a duplicate.
    ejecuta("UPDATE V_TARMENO SET CUENTAPROVEEDOR = 'PR0035', CODIGOARTPROVEEDOR = " + enForma("777")
            + " WHERE IDARTICULO = " + enForma("D'A"));
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(false);
    escribeCodigo(w, "123");
    ASSERT_TRUE(w.mModificacion);
    // Sets the text and calls the window's key handler with Enter (13), which triggers the
    // validation without needing a shown window or keyboard focus. The key is a named variable
    // because the handlers are passed one they can change.
    const auto enter = [&w](const char* campo, const QString& texto) {
        QLineEdit* t = w.Txt(campo);
        t->setText(texto);
        int tecla = 13;
        w.txtFields_KeyDown(w.IndiceTxt(campo), tecla, 0);
    };
    // The supplier has to be settled first, since the duplicate check on the article code that
    // follows is made per supplier.
    enter("CuentaProveedor", "OPC35");
    EXPECT_FALSE(w.mError);
    EXPECT_EQ(w.Txt("CuentaProveedor")->text(), "PR0035");
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Ok);
    enter("CodigoArtProveedor", "777");
    EXPECT_TRUE(w.mError);
    EXPECT_TRUE(w.Txt("CodigoArtProveedor")->text().isEmpty());
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "El Codigo Ingresado para ese proveedor ya existe!!!");
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso al operador...");
}

// The program started on its demo database: "10%" typed into the class-1
// price of the worked cost example gives its cost plus 10 % and the cost
// tab is recomputed from the new list price.
TEST(ArranqueValidacion, PorcentajeEnPrecio1RecalculaLaPestanaDeCosto)
{
    const QString base = QStringLiteral("ARRVAL35");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 5, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], "COSTO-EJEMPLO");
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    // The starting cost is checked first because the typed percentage is worked from it: 91,09
    // plus 10 % is 100,199, shown as 100,20.
    ASSERT_EQ(w->Txt("Costo")->text().trimmed(), "91,09");
    w->SSTab2->setCurrentIndex(1);
    QLineEdit* precio1 = w->Txt("precio1");
    ASSERT_TRUE(precio1->isEnabled());
    precio1->setFocus();
    precio1->selectAll();
    QTest::keyClicks(precio1, "10%");
    QTest::keyClick(precio1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(precio1->text(), "100,20");
    // List price 100,20 less the discounts, plus freight, insurance and taxes.
    EXPECT_EQ(w->PrecioNeto->text(), "86,76");
    // This is one hundredth of the new list price of 100,20, with its third decimal kept.
    EXPECT_EQ(w->Txt("precio3")->text(), "1,002");
    // The cost has moved from 91,09 because it is now derived from the new list price. The 10 %
    // was taken on the old cost and is not applied again to this one.
    EXPECT_EQ(w->Txt("Costo")->text(), "91,26");
    EXPECT_TRUE(testsupport::op().messages().empty());
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_validacion_precio1.png")));
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// The discount dates of the worked cost example move its cost, and a VAT
// rate the configuration does not enable is refused.
TEST(ArranqueValidacion, FechasDeDescuentoYTasaDeIva)
{
    const QString base = QStringLiteral("ARRVAL36");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 5, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], "COSTO-EJEMPLO");
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    w->SSTab2->setCurrentIndex(1);
    // Unlike a direct call to the handler, this sends Enter to the focused box and lets pending
    // events run, so the recalculated cost can be read as soon as it returns.
    const auto enter = [w](const char* campo, const QString& texto) {
        QLineEdit* t = w->Txt(campo);
        t->setFocus();
        t->setText(texto);
        QTest::keyClick(t, Qt::Key_Return);
        QApplication::processEvents();
    };
    // The dates are counted from today so that the test holds on any day. The range runs from
    // tomorrow to ten days ahead and therefore leaves today outside it.
    const QDate hoy = QDate::currentDate();
    enter("FhDtoDesde", hoy.addDays(1).toString("dd/MM/yyyy"));
    enter("FhDtoHasta", hoy.addDays(10).toString("dd/MM/yyyy"));
    EXPECT_FALSE(w->mError);
    // With today outside the range the cost rises from 91,09 to 93,71. Emptying both dates below
    // must bring back exactly 91,09.
    EXPECT_EQ(w->Txt("Costo")->text(), "93,71");
    enter("FhDtoDesde", "");
    enter("FhDtoHasta", "");
    EXPECT_EQ(w->Txt("Costo")->text(), "91,09");
    EXPECT_TRUE(testsupport::op().messages().empty());

    testsupport::op().pushAnswer(Msg::Ok);
    enter("TasaIVA", "22");
    EXPECT_TRUE(w->mError);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, QString::fromUtf8("Alicuota de IVA no habilitada en configuración"));
    // A refused rate is left in its box for correction, whereas the duplicate supplier code in the
    // earlier test is emptied.
    EXPECT_EQ(w->Txt("TasaIVA")->text(), "22") << "the typed rate stays";
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_validacion_tasaiva.png")));
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// A supply of cost 10 a unit taken by the dozen and a task of 100 an hour,
// typed into the started program: the rows' costs and the bill's total.
TEST(ArranqueValidacion, InsumoPorDocenaYTareaEnLaPestanaInsumos)
{
    const QString base = QStringLiteral("ARRVAL37");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 5, &error)) << error.toStdString();
    {
        // The rows are written through a separate connection, closed before the program starts, so
        // the program finds them already stored.
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
        const QString tortilla = enForma("TORTILLA"), huevo = enForma("HUEVO");
        // HUEVO costs 10 per base unit, and its equivalence row sets 12 DOC against one of them.
        // TORTILLA takes 1 DOC of it and 30 seconds of a task worth 100 an hour. The test later
        // types over the quantity and the minutes but leaves the 30 seconds alone.
        for (const QString& sql : {
                 QStringLiteral("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('DOC', 'DOCENA')"),
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, Moneda, SUSPENDIDO) VALUES (" + huevo
                     + ", 'HUEVO', '   1', 10, '   1', 0)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, Moneda, SUSPENDIDO) VALUES (" + tortilla
                     + ", 'TORTILLA', '   1', '   1', 0)",
                 "INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES (" + huevo
                     + ", '   1', 'DOC', 12)",
                 "INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES (" + tortilla
                     + ", " + huevo + ", 'DOC', 1)",
                 QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES ('   9', 'BATIDO', 100)"),
                 "INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) VALUES ("
                     + tortilla + ", '   9', 'BATIDO', 0, 30)"})
            cn.Execute(sql);
        cn.Close();
    }
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], "TORTILLA");
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    // The tab is looked up by its caption, ampersand included, so the test does not depend on its
    // position.
    for (int i = 0; i < w->SSTab1->count(); ++i)
        if (w->SSTab1->tabText(i) == "&Insumos")
            w->SSTab1->setCurrentIndex(i);
    QApplication::processEvents();
    FlexGrid* s = w->MSFlexGrid2;
    FlexGrid* t = w->MSFlexGrid4;
    // One heading row and the single supply. The row counts are asserted because row 1 of both
    // grids is edited next.
    ASSERT_EQ(s->Rows(), 2);
    ASSERT_GE(t->Rows(), 2);

    // 6 DOC: one UN is 12 DOC, so 0,8333 a dozenth.
    s->setFocus();
    s->setRow(1);
    s->setCol(3);
    // The first key goes to the grid, which opens its edit box with that character. Enter then has
    // to go to the edit box, not to the grid.
    QTest::keyClick(s, '6');
    QTest::keyClick(w->TxtEdit2, Qt::Key_Return);
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(s->TextMatrix(1, 4), "5,00");
    // 90 minutes 30 seconds at 100 an hour.
    t->setFocus();
    t->setRow(1);
    t->setCol(2);
    QTest::keyClick(t, '9');
    // The 9 opened the editor from the grid, so the second digit is typed into the editor itself
    // to make 90.
    QTest::keyClick(w->txtEdit3, '0');
    QTest::keyClick(w->txtEdit3, Qt::Key_Return);
    EXPECT_FALSE(w->mError);
    // The stored 30 seconds still count: 90,5 minutes are 1,50833 hours, which at 100 an hour
    // gives 150,83.
    EXPECT_EQ(t->TextMatrix(1, 4), "150,83");
    // The total is the sum of both grids, 5,00 for the supply and 150,83 for the task.
    EXPECT_EQ(w->LblCalculoInsumos->text(), "Calculo Insumos $ 155,83");
    EXPECT_TRUE(testsupport::op().messages().empty());
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_validacion_insumos.png")));
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// A price refused on Enter is told once, under its own box: leaving for
// "Datos Generales" and coming back to "Precios" (whose refresh validates
// the boxes again) tells nothing more, and F2 tells it again under the
// same box and stores nothing.
TEST(ArranqueValidacion, UnPrecioRechazadoSeAvisaUnaVezBajoSuCampo)
{
    const QString base = QStringLiteral("ARRVAL38");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 5, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    tecleaCodigo(*w, QStringLiteral("COSTO-EJEMPLO"));
    ASSERT_TRUE(w->mModificacion);
    QTabBar* solapas = w->SSTab2->tabBar();
    // Tabs are changed with a real mouse click on the tab bar and not by setting the index, so the
    // change goes through the same events as an operator's click.
    const auto solapa = [&](int i) {
        QTest::mouseClick(solapas, Qt::LeftButton, {}, solapas->tabRect(i).center());
        QApplication::processEvents();
    };
    solapa(1);
    QLineEdit* precio1 = w->Txt("precio1");
    ASSERT_TRUE(precio1->isVisible() && precio1->isEnabled());
    const QString antes = precio1->text();
    QTest::mouseClick(precio1, Qt::LeftButton, {}, precio1->rect().center());
    // Selecting everything first makes the typed text replace the loaded price instead of being
    // added to it.
    QTest::keyClick(precio1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(precio1, "1-2");
    testsupport::op().clear();
    QTest::keyClick(precio1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w->mError);
    EXPECT_EQ(precio1->text(), "1-2") << "the typed text stays";
    // Builds a new list from the operator's messages at each call, so it reflects whatever was
    // recorded or cleared since the last one.
    const auto mensajes = [] {
        QStringList m;
        for (const QString& t : testsupport::op().messages())
            m << t;
        return m;
    };
    ASSERT_EQ(mensajes().size(), 1) << mensajes().join(" | ").toStdString();
    const QString aviso = mensajes().first();
    EXPECT_EQ(aviso, "Debe ingresar un valor numérico.");
    EXPECT_EQ(QApplication::focusWidget(), precio1) << "the box keeps the keyboard";

    solapa(0);
    solapa(1);
    // The whole list is joined and compared with the single notice, so a second message would show
    // up in the failure text and not merely as a wrong count.
    EXPECT_EQ(mensajes().join(" | ").toStdString(), aviso.toStdString()) << "told once";
    EXPECT_EQ(precio1->text(), "1-2");

    // The tables are dumped before F2 and compared with a second dump afterwards. An empty
    // difference proves the refused save wrote nothing.
    const QStringList tablas = volcadotest::Volcado();
    testsupport::op().clear();
    QTest::keyClick(foco(*w), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(w->mError);
    ASSERT_EQ(mensajes().size(), 1) << mensajes().join(" | ").toStdString();
    EXPECT_EQ(mensajes().first(), "Debe ingresar un valor numérico.");
    EXPECT_FALSE(mensajes().first().contains("TasaIVA", Qt::CaseInsensitive)) << mensajes().first().toStdString();
    EXPECT_EQ(volcadotest::Diferencias(tablas, volcadotest::Volcado()).join('\n').toStdString(), "");
    // Confirms that the loaded price was not already 1-2, without which the checks that the typed
    // text stays would prove nothing.
    EXPECT_NE(antes, "1-2");
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

}  // namespace
