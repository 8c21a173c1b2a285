// The item window on a demo database: set-up from the settings, reset for
// a new item, keys, close, tabs, commands and the item grid.
#include <gtest/gtest.h>

#include <QHelpEvent>

#include <QToolTip>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ui/barraestado.h"
#include "../data/dbtest_util.h"
#include "../data/engine_util.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "core/modglobal_articulo.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "controls/grid/vldbgrid.h"
#include "itemwindow/ventanaarticulos.h"
#include "platform/archivoini.h"
#include "platform/flexgrid.h"
#include "platform/programa.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("VENTANA23");

class Ventana : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(abreBaseDemo(kBase, &error)) << error.toStdString();
        ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'MultiplesDescuentosArticulos'");
        guardado_ = true;
    }
    static void TearDownTestSuite() { cierraBase(); }

    void SetUp() override
    {
        ASSERT_TRUE(guardado_);
        preparaSesion(QStringLiteral("PC23|PRUEBA"));
    }
    void TearDown() override
    {
        ModGlobal::gParametroAdicional.clear();
        terminaSesion();
    }

    static inline bool guardado_ = false;
};

TEST_F(Ventana, LoadReadsTheSettings)
{
    struct Caso {
        const char* tipoEan;
        int digitos;
    };
    for (const Caso& c : {Caso{"20PPPPPCCCCC5", 5}, Caso{"", 5}, Caso{"ccccccX", 6}}) {
        cfg("TIPOEAN", c.tipoEan);
        FrmTarmenoSuper w;
        EXPECT_EQ(w.mDigitosCodigoPesable, c.digitos) << c.tipoEan;
        EXPECT_EQ(ModGlobal::gTipoEAN, QString::fromLatin1(c.tipoEan));
    }
    cfg("NOM_PCLASE3", "   ");
    cfg("ClasePrecioListaProv", " ");
    cfg("MultiplesDescuentosArticulos", "no");
    FrmTarmenoSuper w;
    EXPECT_EQ(w.NOM_PCLASE[2], "Clase 3");
    EXPECT_EQ(w.NOM_PCLASE[0], "Lista");
    EXPECT_EQ(w.lblClase[0]->text(), "Lista");
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(w.Txt(QString("Dto%1").arg(i))->isHidden(), i != 9) << i;
    EXPECT_TRUE(w.Txt("Rec1")->isHidden());
    EXPECT_TRUE(w.LblDescuentos->isHidden());
    EXPECT_EQ(w.mClaseListaProv, "1");
    w.Inicializa();
    EXPECT_EQ(w.mClaseListaProv, "");
    // The window is waiting for a code: detail locked, NUEVO and CERRAR on.
    EXPECT_TRUE(w.txtFields[0]->isEnabled());
    EXPECT_FALSE(w.txtFields[1]->isEnabled());
    EXPECT_TRUE(w.UtilVel1->ItemEnabled("NUEVO"));
    EXPECT_FALSE(w.UtilVel1->ItemEnabled("GRABAR"));
    EXPECT_EQ(w.windowTitle(), "Zulvera");
    // The design's size, grown at the foot as far as the status bar needs
    // to show a whole line of its text.
    EXPECT_EQ(w.width(), 799);
    EXPECT_GE(w.height(), 679);
    EXPECT_EQ(w.sbStatusBar->geometry().bottom(), w.height() - 1);
    EXPECT_GE(w.sbStatusBar->height(), w.sbStatusBar->fontMetrics().height() + 10);
    cfg("NOM_PCLASE3", "Minorista");
    cfg("ClasePrecioListaProv", "1");
    cfg("MultiplesDescuentosArticulos", "SI");
    cfg("TIPOEAN", "");
}

TEST_F(Ventana, ItemNamedByTheCallerIsShownWithItsCurrency)
{
    ejecuta("UPDATE V_TARMENO SET Moneda = '   2' WHERE LTRIM(RTRIM(IDARTICULO)) = '123'");
    cfg("UsaMultilesMonedas", "SI");
    Ganchos::lineaComando() = [] { return QString("@DbName=X; @idarticulo = 123 ; @Caja=1;"); };
    {
        FrmTarmenoSuper w;
        EXPECT_EQ(w.txtFields[0]->text(), "123");
        EXPECT_TRUE(w.mModificacion);
        EXPECT_FALSE(w.txtFields[1]->text().isEmpty());
        EXPECT_EQ(w.mMonedaOriginal, " 2");
        EXPECT_EQ(w.CmbMoneda->currentText(), "DOLARES");
    }
    cfg("UsaMultilesMonedas", "NO");
    Ganchos::lineaComando() = [] { return QString("@IdArticulo=;"); };
    {
        FrmTarmenoSuper w;
        EXPECT_EQ(w.txtFields[0]->text(), "");
        EXPECT_FALSE(w.mModificacion || w.mAlta);
    }
    Ganchos::lineaComando() = [] { return QString(); };
    ModGlobal::gParametroAdicional = "pea00042";
    {
        FrmTarmenoSuper w;
        EXPECT_TRUE(w.mModificacion || w.mAlta);
        EXPECT_FALSE(w.txtFields[0]->isEnabled());   // the code was settled
    }
    ejecuta("UPDATE V_TARMENO SET Moneda = '   1' WHERE LTRIM(RTRIM(IDARTICULO)) = '123'");
}

TEST_F(Ventana, UserWithoutThePriceRight)
{
    ModGlobal::gUsuarioLogeado = "VENDEDOR";
    FrmTarmenoSuper w;
    EXPECT_EQ(w.LblUsuario->text(), "VENDEDOR");   // the load writes the user over
    EXPECT_FALSE(w.SSTab1->isTabEnabled(2));
    w.Inicializa();
    EXPECT_EQ(w.LblUsuario->text(), "(No autorizado para modificar precios) ");
    escribeCodigo(w, "7");
    EXPECT_TRUE(w.UtilVel1->ItemEnabled("GRABAR"));
    EXPECT_FALSE(w.UtilVel1->ItemEnabled("BORRAR"));
}

TEST_F(Ventana, ResetKeepsOrClearsTheValues)
{
    const QString ini = "Kestrum.INI";
    const QString seccion = ModGlobal::gEstacion + "LimpiarPantallaDeArticulos";
    ArchivoIni().GrabaIni(ini, seccion, "Valor", "1");
    FrmTarmenoSuper w;
    ASSERT_TRUE(w.ChkLimpiar->isChecked());
    escribeCodigo(w, "5");
    ASSERT_TRUE(w.mModificacion);
    const QString descripcion = w.Txt("descripcion")->text();
    ASSERT_FALSE(descripcion.isEmpty());
    ASSERT_FALSE(w.Txt("CODIGOBARRA")->text().isEmpty());
    w.Txt("FhUltimoCosto")->setText("01/02/2024");
    w.Chk("Perecedero")->setChecked(true);
    w.mCategorias = QStringList{"   7"};

    w.Inicializa();   // keep values on
    EXPECT_EQ(w.Txt("descripcion")->text(), descripcion);
    EXPECT_EQ(w.Txt("CODIGOBARRA")->text(), "");
    EXPECT_EQ(w.Txt("CodigoArtProveedor")->text(), "");
    EXPECT_EQ(w.Txt("FhUltimoCosto")->text(), "");
    EXPECT_EQ(w.Txt("IdUnidad")->text(), "1");
    EXPECT_TRUE(w.Chk("Perecedero")->isChecked());
    EXPECT_EQ(w.mCategorias, QStringList{"   7"});
    EXPECT_FALSE(w.mModificacion);

    w.ChkLimpiar->setChecked(false);
    EXPECT_EQ(ArchivoIni().LeeIni(ini, seccion, "Valor", "x"), "0");
    w.CmbMoneda->setCurrentIndex(w.CmbMoneda->count() - 1);
    w.Inicializa();   // keep values off
    EXPECT_EQ(w.Txt("descripcion")->text(), "");
    EXPECT_FALSE(w.Chk("Perecedero")->isChecked());
    EXPECT_EQ(w.CmbMoneda->currentIndex(), w.CmbMoneda->isHidden() ? -1 : 0);
    EXPECT_EQ(w.Txt("IdUnidad")->text(), "1");
    // The next item is not saved with the categories of the one shown before.
    EXPECT_EQ(w.mCategorias, QStringList{""});

    // A station without the setting: unchecked at the first reset.
    ArchivoIni().GrabaIni(ini, seccion, "Valor", "1");
    ModGlobal::gEstacion = "OTRA|ESTACION";
    FrmTarmenoSuper otra;
    EXPECT_FALSE(otra.ChkLimpiar->isChecked());
}

TEST_F(Ventana, UnknownCodeStartsANewItem)
{
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(true);
    testsupport::op().pushAnswer(Msg::Ok);
    escribeCodigo(w, "NOEXISTE-23");
    EXPECT_TRUE(w.mAlta);
    EXPECT_FALSE(w.mModificacion);
    EXPECT_EQ(testsupport::op().messages().size(), 1u);   // a new item will be created
    EXPECT_FALSE(w.txtFields[0]->isEnabled());
    EXPECT_TRUE(w.txtFields[1]->isEnabled());
    EXPECT_TRUE(w.UtilVel1->ItemEnabled("GRABAR"));
    EXPECT_FALSE(w.UtilVel1->ItemEnabled("CERRAR"));
}

TEST_F(Ventana, InternalCallForPrices)
{
    FrmTarmenoSuper w;
    w.txtFields[0]->setText("12");
    w.pLlamadaInterna = true;
    w.pLlamadaPrecios = true;
    w.show();
    w.Form_Activate();
    EXPECT_TRUE(w.mModificacion);
    EXPECT_EQ(w.SSTab2->currentIndex(), 1);
    EXPECT_EQ(w.SSTab2->tabText(1), "&Precios ");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.Txt("TasaIVA"));
    // A second activation does not validate the code again.
    w.Txt("descripcion")->setText("CAMBIADA");
    w.Form_Activate();
    EXPECT_EQ(w.Txt("descripcion")->text(), "CAMBIADA");
    // Closing only hides the window, the typed description given up
    // after the question.
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QString tag = "CANCELAR";
    w.UtilVel1_click(tag);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "¿Realmente desea abandonar la carga de datos?");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.pCancelar);
}

TEST_F(Ventana, StandAloneCloseEndsTheSession)
{
    ejecuta("INSERT INTO Control_Acceso (NombreUsuario, Maquina, Ingreso) VALUES ('ADMIN', 'PC23', '2024-01-01')");
    const int acceso = valor("SELECT MAX(ID) FROM Control_Acceso").toInt();
    ModGlobal::gIdControlAcceso = acceso;
    int codigo = -1;
    Programa::setHandler([&codigo](int c) { codigo = c; });
    {
        FrmTarmenoSuper w;
        w.show();
        int esc = 27;
        const int antes = Programa::terminaciones();
        w.Form_KeyDown(esc, 0);   // no item: Esc is CERRAR
        EXPECT_EQ(Programa::terminaciones(), antes + 1);
        EXPECT_TRUE(w.mCancelarProceso);
        EXPECT_FALSE(w.isVisible());
    }
    Programa::setHandler({});
    EXPECT_EQ(codigo, 0);
    EXPECT_FALSE(ModGlobal::gDB().gOpenFlag);   // the session end released the connection
    dbtest::BaseNueva b;
    b.servidor = QStringLiteral("sqlite");
    b.nombre = kBase;
    dbtest::abrir(ModGlobal::gDB(), b);
    ModGlobal::InicializaCacheCfg();
    EXPECT_FALSE(valor("SELECT EGRESO FROM Control_Acceso WHERE ID = " + QString::number(acceso)).isNull());
}

TEST_F(Ventana, KeysOfTheWindow)
{
    FrmTarmenoSuper w;
    w.show();
    escribeCodigo(w, "8");
    ASSERT_TRUE(w.mModificacion);
    // Esc while an item is edited cancels it.
    int esc = 27;
    w.Form_KeyDown(esc, 0);
    EXPECT_FALSE(w.mModificacion);
    EXPECT_TRUE(w.txtFields[0]->isEnabled());
    EXPECT_TRUE(w.isVisible());
    // Shift+Enter: first main tab, sub-tabs in turn; Ctrl+Shift+Enter nothing.
    escribeCodigo(w, "8");
    w.SSTab1->setCurrentIndex(1);
    for (int esperado : {1, 2, 0}) {
        int enter = 13;
        w.Form_KeyDown(enter, 1);
        EXPECT_EQ(w.SSTab1->currentIndex(), 0);
        EXPECT_EQ(w.SSTab2->currentIndex(), esperado);
    }
    int enter = 13;
    w.Form_KeyDown(enter, 3);
    EXPECT_EQ(w.SSTab2->currentIndex(), 0);

    // Typing: the price rule for precio1 (the percent sign passes), the
    // column's rule for precio8; Enter never goes into a box.
    QLineEdit* p1 = w.Txt("precio1");
    QLineEdit* p8 = w.Txt("precio8");
    p1->setText("");
    p8->setText("");
    p8->setEnabled(true);
    for (QLineEdit* p : {p1, p8})
        for (QChar c : QString("1x5%"))
            QTest::keyClick(p, c.toLatin1());
    EXPECT_EQ(p1->text(), "15%");
    EXPECT_EQ(p8->text(), "15");
    QLineEdit* notas = w.Txt("Notas");
    notas->setText("a");
    QTest::keyClick(notas, Qt::Key_Return);
    EXPECT_EQ(notas->text(), "a");

    // Flag boxes: perishable, lot and size exclude each other.
    w.Chk("Perecedero")->setChecked(true);
    w.Chk("UsaLote")->setChecked(true);
    EXPECT_FALSE(w.Chk("Perecedero")->isChecked());
    w.Chk("UsaTalle")->setChecked(true);
    EXPECT_FALSE(w.Chk("UsaLote")->isChecked());
    EXPECT_FALSE(w.FrmTalleColorSexo->isHidden());
    w.Chk("Exento")->setChecked(true);
    EXPECT_EQ(w.Txt("TasaIVA")->text(), "0");
    // The title follows the description.
    w.Txt("descripcion")->setText("ACEITE");
    EXPECT_EQ(w.lbltitulo->text(), QString("8 \u2013 ACEITE"));
}

TEST_F(Ventana, SaveInsertsUpdatesAndKeepsTheWindowOnFailure)
{
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(false);
    w.Inicializa();
    testsupport::op().pushAnswer(Msg::Ok);
    escribeCodigo(w, "NUEVO-23");
    ASSERT_TRUE(w.mAlta);
    w.Txt("descripcion")->setText("ARTICULO O'HIGGINS");
    // The cost follows the list price (class 1) through the discounts.
    w.Txt("precio1")->setText("12,5");
    w.Txt("Costo")->setText("12,5");
    w.Txt("FhDtoDesde")->setText("31/02/2024");   // not a date
    w.Chk("Pesable")->setChecked(true);
    QString grabar = "GRABAR";
    w.UtilVel1_click(grabar);
    EXPECT_TRUE(w.mError);
    EXPECT_FALSE(w.mGrabando);
    EXPECT_TRUE(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-23'").toInt() == 0);
    EXPECT_EQ(w.Txt("descripcion")->text(), "ARTICULO O'HIGGINS");   // nothing lost
    EXPECT_TRUE(w.mAlta);

    // A valid start date needs one of the dated discounts.
    w.Txt("FhDtoDesde")->setText("01/03/2024");
    w.Txt("Dto4")->setText("3");
    testsupport::op().clear();
    w.UtilVel1_click(grabar);
    EXPECT_FALSE(w.mError);
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-23'").toString(), "ARTICULO O'HIGGINS");
    EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-23'").toDouble(), 12.5);
    EXPECT_EQ(valor("SELECT Pesable FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-23'").toInt(), 1);
    EXPECT_TRUE(w.txtFields[0]->isEnabled());   // reset for the next item

    // The same code again: the stored item is shown and updated.
    escribeCodigo(w, "NUEVO-23");
    ASSERT_TRUE(w.mModificacion);
    EXPECT_EQ(w.Txt("descripcion")->text(), "ARTICULO O'HIGGINS");
    EXPECT_TRUE(w.Chk("Pesable")->isChecked());
    w.Txt("descripcion")->setText("ARTICULO NUEVO");
    w.UtilVel1_click(grabar);
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-23'").toString(), "ARTICULO NUEVO");

    // BORRAR answered No keeps it; Yes deletes it (no stock movements).
    escribeCodigo(w, "NUEVO-23");
    QString borrar = "BORRAR";
    testsupport::op().pushAnswer(Msg::No);
    w.UtilVel1_click(borrar);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-23'").toInt(), 1);
    testsupport::op().pushAnswer(Msg::Yes);
    w.UtilVel1_click(borrar);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-23'").toInt(), 0);
    EXPECT_TRUE(w.txtFields[0]->isEnabled());
}

TEST_F(Ventana, ItemWithStockMovementsIsOnlySuspended)
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('MOV-23', 'CON MOVIMIENTOS')");
    ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO) VALUES ('FC', 'A1', 0, 1, 'MOV-23')");
    FrmTarmenoSuper w;
    escribeCodigo(w, "MOV-23");
    ASSERT_TRUE(w.mModificacion);
    testsupport::op().pushAnswer(Msg::Yes);
    QString borrar = "BORRAR";
    w.UtilVel1_click(borrar);
    EXPECT_EQ(valor("SELECT Suspendido FROM V_TARMENO WHERE IDARTICULO = 'MOV-23'").toInt(), 1);
}

TEST_F(Ventana, SheetTabLoadsOnceAndOpensTheItem)
{
    FrmTarmenoSuper w;
    w.show();
    w.SSTab1->setCurrentIndex(6);
    ASSERT_FALSE(w.VlDbGrid1->isHidden());
    FlexGrid* g = w.VlDbGrid1->MsFlexGrid;
    ASSERT_GT(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(0, 1), "Articulo");
    w.grab().save(testsupport::capturaPath("itemwindow_planilla.png"));
    g->setRow(3);
    const QString codigo = g->TextMatrix(3, 1).trimmed();
    w.VlDbGrid1_MsFlexGridDblClick();
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_TRUE(w.VlDbGrid1->isHidden());
    EXPECT_EQ(w.txtFields[0]->text(), codigo);
    EXPECT_TRUE(w.mModificacion);
    // A code no item has starts a new one.
    w.Inicializa();
    w.SSTab1->setCurrentIndex(6);
    g->setTextMatrix(3, 1, "SIN-ITEM-23");
    int enter = 13;
    w.VlDbGrid1_MSFlexGridKeyPress(enter);
    EXPECT_TRUE(w.mAlta);
}

TEST_F(Ventana, PicturesOfEveryTab)
{
    // A supplier whose name is longer than any box.
    const QString nombre = valor("SELECT Razon_Social FROM MA_CUENTAS WHERE CODIGO = 'PR0001'").toString();
    ejecuta("UPDATE MA_CUENTAS SET Razon_Social = 'DISTRIBUIDORA DEMO DEL LITORAL Y DE LA MESOPOTAMIA "
            "ARGENTINA S.R.L.' WHERE CODIGO = 'PR0001'");
    FrmTarmenoSuper w;
    w.show();
    escribeCodigo(w, "3");
    ejecuta("UPDATE MA_CUENTAS SET Razon_Social = " + DB_Dll::Comillas(nombre) + " WHERE CODIGO = 'PR0001'");
    for (int i = 0; i < w.SSTab1->count() - 1; ++i) {
        w.SSTab1->setCurrentIndex(i);
        if (i == 0)
            for (int j = 0; j < w.SSTab2->count(); ++j) {
                w.SSTab2->setCurrentIndex(j);
                QApplication::processEvents();
                EXPECT_TRUE(w.grab().save(testsupport::capturaPath(QString("itemwindow_tab0_%1.png").arg(j))));
            }
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(testsupport::capturaPath(QString("itemwindow_tab%1.png").arg(i))));
    }
    // A supplier's description longer than its box shows whole as its tip.
    w.SSTab1->setCurrentIndex(0);
    w.SSTab2->setCurrentIndex(0);
    QApplication::processEvents();
    QLabel* proveedor = nullptr;
    for (QLabel* l : w.lblDesc)
        if (l && l->isVisible() && l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            proveedor = l;
    ASSERT_TRUE(proveedor) << "a description longer than its box";
    QHelpEvent ayuda(QEvent::ToolTip, QPoint(5, 5), proveedor->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(proveedor, &ayuda);
    EXPECT_EQ(QToolTip::text(), proveedor->text());
    QToolTip::hideText();

    // The barcode boxes show their thirteen and fourteen digits whole.
    w.SSTab2->setCurrentIndex(2);
    QApplication::processEvents();
    ASSERT_EQ(w.txtFields[2]->text().trimmed().size(), 13);
    for (QLineEdit* e : {w.txtFields[2], w.txtFields[26]})
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance("77900000000340") + 8) << e->objectName().toStdString();
}

}  // namespace

namespace {

// The internal call of the start-up hook: the window is shown modally with
// the caller's code validated at its first activation, and returns when a
// command closes it.
TEST_F(Ventana, InternalCallThroughTheStartUpHook)
{
    VentanaArticulos::instala();
    bool visto = false;
    int intentos = 0;
    QString descripcion, titulo;
    std::function<void()> espera = [&] {
        FrmTarmenoSuper* w = nullptr;
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<FrmTarmenoSuper*>(v); f && f->isVisible() && f->pLlamadaInterna)
                w = f;
        if (!w) {
            QTimer::singleShot(20, espera);
            return;
        }
        // The window's own activation may still be showing the item (its
        // display lets events through): give it a few seconds to finish.
        w->Form_Activate();
        if (w->Txt("descripcion")->text().isEmpty() && ++intentos < 250) {
            QTimer::singleShot(20, espera);
            return;
        }
        {
            visto = true;
            descripcion = w->Txt("descripcion")->text();
            titulo = w->windowTitle();
            EXPECT_TRUE(w->pLlamadaInterna);
            EXPECT_TRUE(w->ChkLimpiar->isHidden());
            QString tag = "CERRAR";
            w->UtilVel1_click(tag);
        }
    };
    QTimer::singleShot(0, espera);
    Ganchos::LlamadaVentana v;
    v.interna = true;
    v.borrador = true;
    v.cod = " 12 ";
    Ganchos::ventanaArticulos()(v);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(descripcion.isEmpty());
    EXPECT_EQ(titulo, "Borrador de Cambios de Precios (12 - " + descripcion + ")");
}

// BORRAR when the stock look-up cannot be read (the movements table is
// gone, or the user may not read it): nothing is deleted or suspended, the
// save reports the error and the item stays in the window, on every engine.
class BajaSinStock : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("BAJA33"));
        RETURN_IF_SKIPPED_OR_FAILED();
        preparaSesion(QStringLiteral("PC33|PRUEBA"));
    }
    void TearDown() override
    {
        terminaSesion();
        ModGlobal::liberarConexiones();
    }
};

INSTANTIATE_TEST_SUITE_P(Motores, BajaSinStock, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(BajaSinStock, UnaConsultaFallidaNoBorraNada)
{
    struct Caso {
        const char* movimientos;   // what becomes of the movements table
        int filas;                 // item rows left
    };
    const Caso casos[] = {
        {"", 0},   // the table read and empty: the item goes
        {"DROP TABLE V_MV_STOCK", 1},
    };
    for (const Caso& c : casos) {
        ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO = 'BAJA-33'");
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES ('BAJA-33', 'SIN STOCK LEIDO', 0)");
        if (*c.movimientos) {
            ejecuta("DROP VIEW VT_PLANILLA_ART");   // (it reads the stock view)
            ejecuta("DROP VIEW Stk_Stock_UDKG");   // (it reads the table)
            ejecuta(QString::fromLatin1(c.movimientos));
        }
        else
            ejecuta("DELETE FROM V_MV_STOCK");
        FrmTarmenoSuper w;
        escribeCodigo(w, "BAJA-33");
        ASSERT_TRUE(w.mModificacion) << c.movimientos;
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);
        QString borrar = "BORRAR";
        w.UtilVel1_click(borrar);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'BAJA-33'").toInt(), c.filas)
            << c.movimientos;
        if (c.filas == 1) {
            EXPECT_TRUE(w.mError);
            EXPECT_EQ(valor("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = 'BAJA-33'").toInt(), 0);
            EXPECT_EQ(w.txtFields[0]->text().trimmed(), "BAJA-33");   // not cleared
            EXPECT_EQ(w.Txt("descripcion")->text(), "SIN STOCK LEIDO");
            EXPECT_FALSE(testsupport::op().messages().empty());   // the failed read was reported
        } else {
            EXPECT_FALSE(w.mError);
        }
    }
}

}  // namespace
