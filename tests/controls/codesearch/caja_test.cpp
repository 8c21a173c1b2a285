/*
 * Drives the search box through a real window as an operator would: a field opens it through the
 * router or its host, keys and clicks work on its text and list, and the outcome is read from the
 * signal, the code or the field. Most tests share one window with a field and a box over a SQLite
 * base. The router tests call it by hand, while the host tests send keys to the field and let the
 * host open the box and write the result back. The logged-in user and the global connection text
 * outlive a test, so they are cleared after use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "data/demodata.h"
#include "data/modglobal_db.h"
#include "fixture.h"
#include "platform/teclas.h"
#include "testsupport.h"

namespace {

class CajaBusqueda : public ::testing::Test {
protected:
    void SetUp() override
    {
        cs = busqfx::base(Engine::SQLite);
        ASSERT_FALSE(cs.isEmpty());
        // The user decides whether the box offers to add a record, so a known one is set before
        // the box is used.
        ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
        ventana = std::make_unique<QWidget>();
        ventana->resize(700, 500);
        campo = new QLineEdit(ventana.get());
        campo->setGeometry(40, 60, 140, 19);
        campo->setProperty("Tag", QStringLiteral("V_TA_Rubros"));
        caja = new BusquedaCodigo(ventana.get());
        caja->setGConnString(cs);
        // Hidden explicitly before the window is shown, since Qt would otherwise show the child
        // together with its parent and the tests could not tell whether the router opened it.
        caja->hide();
        ventana->show();
        ventana->activateWindow();
        testsupport::op().clear();
    }
    void TearDown() override { ModGlobal::gUsuarioLogeado.clear(); }

    // The operator types `texto` into the field: the router opens the box.
    void abre(const QString& texto)
    {
        campo->setText(texto);
        // Setting the field's text sends no key, so the text is handed over in Buscar before the
        // router is called.
        caja->Buscar = texto;
        Rt_BusquedaCodigo::ActivaBusquedaCodigo(caja, campo, Teclas::vbKeyA, QStringLiteral("0"));
    }
    // Runs a choice and returns the code it left. The spy is set up before the action and wants at
    // least one signal, so a codigo left over from an earlier choice is not taken for a new
    // answer.
    QString elegido(const std::function<void()>& accion)
    {
        QSignalSpy spy(caja, &BusquedaCodigo::CodigoObtenido);
        accion();
        EXPECT_GE(spy.count(), 1);
        return caja->codigo;
    }

    QString cs;
    std::unique_ptr<QWidget> ventana;
    // Both are children of ventana, which deletes them; the raw pointers are only valid while it
    // lives.
    QLineEdit* campo = nullptr;
    BusquedaCodigo* caja = nullptr;
};

TEST_F(CajaBusqueda, EnterInformaLoEscritoYLaListaSuFila)
{
    abre(QStringLiteral("bebidas"));
    ASSERT_FALSE(caja->isHidden());
    ASSERT_EQ(busqfx::lista(caja)->count(), 2);
    // Enter in the text box with rows listed: the typed text.
    EXPECT_EQ(elegido([&] { QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Return); }), "bebidas");
    // Down selects the first row and shows it without searching again.
    QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Down);
    EXPECT_EQ(caja->TxtBusqueda()->text(), "BEBIDAS CON ALCOHOL");
    // Had the new text been searched, "BEBIDAS CON ALCOHOL" would have left one row. Two rows show
    // that browsing does not disturb the list.
    EXPECT_EQ(caja->LstBusqueda()->count(), 2);
    EXPECT_EQ(elegido([&] { QTest::keyClick(caja->LstBusqueda(), Qt::Key_Return); }), "13");
    QTest::keyClick(caja->LstBusqueda(), Qt::Key_Down);
    EXPECT_EQ(caja->LstBusqueda()->currentRow(), 1);
    EXPECT_EQ(caja->LstBusqueda()->count(), 2);
    auto* it = caja->LstBusqueda()->item(1);
    // The signal is emitted directly, so the test does not depend on where the row is drawn. Row 1
    // is BEBIDAS SIN ALCOHOL, code 12.
    EXPECT_EQ(elegido([&] { Q_EMIT caja->LstBusqueda()->itemDoubleClicked(it); }), "12");
}

TEST_F(CajaBusqueda, AltaDirectaSoloSePreguntaConTextoLargoSinFilas)
{
    campo->setProperty("Tag", QStringLiteral("V_TA_RUBROS"));
    abre(QStringLiteral("zzz"));
    ASSERT_FALSE(caja->imgMas()->isHidden());
    // Three characters without rows are reported as typed, with no question. Five, below, do bring
    // the question, so the limit lies between them.
    EXPECT_EQ(elegido([&] { QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Return); }), "zzz");
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // Enter on the question keeps the catalogue as it is: No is its default.
    caja->TxtBusqueda()->setText(QStringLiteral("zzzzz"));
    // The answer is queued before the key, because the question is asked and answered while the
    // key is being handled.
    testsupport::op().pushEnter();
    EXPECT_EQ(elegido([&] { QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Return); }), "zzzzz");
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    const OperatorPrompt& p = testsupport::op().prompts().front();
    EXPECT_EQ(p.text, "RUBROS\r\nDesea dar de alta un registro nuevo?");
    EXPECT_EQ(p.title, "Aviso al operador");
    EXPECT_EQ(p.style, Msg::YesNo | Msg::DefaultButton2);

    // Another operator without the right gets no add image and no question.
    ModGlobal::gUsuarioLogeado = QStringLiteral("VENDEDOR");
    // The add image is not refreshed by the change of user alone; asking for the table again works
    // it out for the new one.
    caja->BusquedaDisponible(QStringLiteral("V_TA_RUBROS"));
    EXPECT_TRUE(caja->imgMas()->isHidden());
}

TEST_F(CajaBusqueda, EleccionesVacias)
{
    abre(QStringLiteral("beb"));
    // Escape, the X image and Enter on an empty text all report a choice, with an empty code. The
    // signal still comes, so a listener must accept empty text.
    EXPECT_EQ(elegido([&] { QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Escape); }), "");
    caja->TxtBusqueda()->setText(QStringLiteral("beb"));
    EXPECT_EQ(elegido([&] { caja->imgX()->click(); }), "");
    caja->TxtBusqueda()->setText(QString());
    EXPECT_EQ(elegido([&] { QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Return); }), "");
}

TEST_F(CajaBusqueda, RetrocesoEnLaListaYClicSinConsulta)
{
    abre(QStringLiteral("ABC "));
    // Backspace in the list edits the text box: from "ABC " the trailing blank goes, and one
    // letter with it, which leaves "AB".
    QTest::keyClick(caja->LstBusqueda(), Qt::Key_Backspace);
    EXPECT_EQ(caja->TxtBusqueda()->text(), "AB");

    caja->TxtBusqueda()->setText(QStringLiteral("alcohol"));
    ASSERT_EQ(busqfx::lista(caja)->count(), 2);
    // Selected without any key or click, so the change of current row by itself must bring the
    // description into the text box.
    caja->LstBusqueda()->setCurrentRow(1);
    // The row's description is shown, and the rows stay as they were.
    EXPECT_EQ(caja->TxtBusqueda()->text(), "BEBIDAS SIN ALCOHOL");
    EXPECT_EQ(caja->LstBusqueda()->count(), 2);
    EXPECT_EQ(caja->LstBusqueda()->currentRow(), 1);
    // The next typed change searches again.
    caja->TxtBusqueda()->setText(QStringLiteral("almacen"));
    EXPECT_EQ(busqfx::lista(caja)->count(), 1);
}

TEST_F(CajaBusqueda, RouterUbicaYRespetaEtiquetas)
{
    auto* marco = new QWidget(ventana.get());
    marco->setGeometry(20, 30, 400, 300);
    campo->setParent(marco);
    campo->setGeometry(40, 60, 340, 19);   // 5100 twips wide
    // setParent() hides a widget, so the field has to be shown again.
    campo->show();
    abre(QStringLiteral("beb"));
    // Across, 20 + 40 = 60. Down, 30 + 60 = 90 pixels are 1350 twips at 15 to the pixel; less 20
    // is 1330, or 88.67 pixels, rounded to 89.
    EXPECT_EQ(caja->pos(), QPoint(60, 89));   // field + frame, 20 twips higher
    EXPECT_EQ(caja->size(), QSize(340, 190));

    // Hidden first, so that the check after the call tells whether this tag opened the box.
    caja->hide();
    campo->setProperty("Tag", QStringLiteral("zona"));
    abre(QStringLiteral("beb"));
    EXPECT_TRUE(caja->isHidden());

    // Keys that never open the box, and a tag given back after the call.
    campo->setProperty("Tag", QStringLiteral("Vt_TA_Cpte"));
    Rt_BusquedaCodigo::ActivaBusquedaCodigo(caja, campo, Teclas::vbKeyReturn, QStringLiteral("0"));
    EXPECT_TRUE(caja->isHidden());
    EXPECT_EQ(campo->property("Tag").toString(), "Vt_TA_Cpte");
}

TEST_F(CajaBusqueda, AnfitrionDevuelveElCodigoAlCampo)
{
    ModGlobal::gDB().gConnString = cs;
    AnfitrionBusquedaCodigo anfitrion(caja, ventana.get());
    anfitrion.agregaCampo(campo);
    QStringList confirmados;
    anfitrion.confirmaCampo = [&](QLineEdit* c) { confirmados << c->text(); };
    campo->setFocus();
    // The first key goes to the field and opens the box. The rest is typed into the box after it,
    // giving "bebidas sin", which matches one row.
    QTest::keyClicks(campo, QStringLiteral("b"));
    ASSERT_FALSE(caja->isHidden());
    // While the box is open Escape belongs to it, and the window must not act on the key. Once the
    // box has closed, the same call returns true.
    EXPECT_FALSE(anfitrion.teclaParaVentana(Teclas::vbKeyEscape));
    QTest::keyClicks(caja->TxtBusqueda(), QStringLiteral("ebidas sin"));
    ASSERT_EQ(busqfx::lista(caja)->count(), 1);
    QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Down);
    QTest::keyClick(caja->LstBusqueda(), Qt::Key_Return);
    EXPECT_TRUE(caja->isHidden());
    EXPECT_EQ(campo->text(), "12");
    // The field is confirmed once, and already holds the code at that moment, not the typed text.
    EXPECT_EQ(confirmados, QStringList{"12"});
    EXPECT_TRUE(anfitrion.teclaParaVentana(Teclas::vbKeyEscape));
    ModGlobal::gDB().gConnString.clear();
}

// Keys typed after the box opened stay with its field however the focus
// leaves the box: a click on another control, or Tab, which the field then
// gets as its own (it validates and moves on).  A row browsed to gives its
// code.
TEST_F(CajaBusqueda, AnfitrionDejaEnElCampoLoTecleadoAlSalir)
{
    ModGlobal::gDB().gConnString = cs;
    AnfitrionBusquedaCodigo anfitrion(caja, ventana.get());
    anfitrion.agregaCampo(campo);
    auto* otro = new QLineEdit(ventana.get());
    otro->setGeometry(40, 300, 140, 19);
    otro->show();
    QStringList tabs;
    // Notes what the field holds at the moment a Tab reaches it. Returning false lets the key go
    // on to the field, so watching does not change the behaviour under test.
    struct Tabs : QObject {
        QStringList* vistos;
        QLineEdit* c;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == c && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab)
                *vistos << c->text();
            return false;
        }
    } filtroTab;
    filtroTab.vistos = &tabs;
    filtroTab.c = campo;
    campo->installEventFilter(&filtroTab);
    // Looks up the focus again for every character, because the first key opens the box and moves
    // the focus there. Sending them all to the field would miss that change.
    const auto tecleaEnFoco = [](const QString& t) {
        for (QChar ch : t) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_TRUE(foco);
            QTest::keyClick(foco, ch.toLatin1());
        }
    };
    ventana->activateWindow();
    // Without an active window focusWidget() may be null, and the typing helper would stop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    // a click elsewhere
    campo->clear();
    campo->setFocus();
    tecleaEnFoco(QStringLiteral("1"));
    ASSERT_FALSE(caja->isHidden());
    tecleaEnFoco(QStringLiteral("23"));
    QTest::mouseClick(otro, Qt::LeftButton);
    EXPECT_TRUE(caja->isHidden());
    EXPECT_EQ(campo->text(), "123");
    // The focus ends on the field and not on the control clicked, which is why the next case types
    // without setting it again.
    EXPECT_TRUE(campo->hasFocus());
    // Tab: the field holds the text when its own Tab comes
    campo->clear();
    tecleaEnFoco(QStringLiteral("4"));
    ASSERT_FALSE(caja->isHidden());
    tecleaEnFoco(QStringLiteral("56"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(caja->isHidden());
    EXPECT_EQ(campo->text(), "456");
    // One entry only: the field gets a single Tab, after "456" was written into it. The mouse
    // click before added none.
    EXPECT_EQ(tabs, QStringList{"456"});
    // a row browsed to, then Tab: its code
    campo->clear();
    campo->setFocus();
    tecleaEnFoco(QStringLiteral("b"));
    tecleaEnFoco(QStringLiteral("ebidas sin"));
    QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Down);
    ASSERT_TRUE(caja->LstBusqueda()->hasFocus());
    QTest::keyClick(caja->LstBusqueda(), Qt::Key_Tab);
    // The text box shows the description of the row by now, yet the field must receive the code
    // 12.
    EXPECT_EQ(campo->text(), "12");
    campo->removeEventFilter(&filtroTab);
    ModGlobal::gDB().gConnString.clear();
}

TEST_F(CajaBusqueda, ErrorDelProcedimientoSinConexion)
{
    BusquedaCodigo sinConexion;
    QString aux;
    // A failure gives empty text and one prompt, unlike the single blank that an unknown key can
    // give on an open connection.
    EXPECT_EQ(sinConexion.sp_Cfg(QStringLiteral("X"), aux), "");
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    const OperatorPrompt& p = testsupport::op().prompts().front();
    EXPECT_TRUE(p.text.startsWith("Ha ocurrido el Siguiente Error (3704) ")) << p.text.toStdString();
    EXPECT_EQ(p.title, "BusquedaCodigo - sp_Cfg Aviso al operador!!! ");
    EXPECT_EQ(p.style, 18);
    EXPECT_EQ(sinConexion.TratamientoErrores(0, QStringLiteral("nada")), 0);
}

TEST_F(CajaBusqueda, CapturaSobreElCampoConLaDemo)
{
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("DEMOBUSQ"), &error)) << error.toStdString();
    dbtest::BaseNueva demo;
    demo.servidor = QStringLiteral("sqlite");
    demo.nombre = QStringLiteral("DEMOBUSQ");
    AdoConnection cn;
    cn.Open(dbtest::cadena(demo));
    DemoData::Opciones opciones;
    opciones.articulos = 20;
    ASSERT_TRUE(DemoData::cargar(cn, opciones, &error)) << error.toStdString();

    // Replaces the connection made in SetUp and must come before the box is opened, or the search
    // would run on the fixture's base, where "bebidas" has two rows.
    caja->setGConnString(dbtest::cadena(demo));
    abre(QStringLiteral("BEBIDAS"));
    ASSERT_EQ(busqfx::lista(caja)->count(), 1);
    EXPECT_EQ(caja->LstBusqueda()->item(0)->text().left(7), "BEBIDAS");
    // Taken after lista() has waited, so the rows are in the picture.
    EXPECT_TRUE(ventana->grab().save(testsupport::capturaPath(QStringLiteral("busquedacodigo.png"))));
}

}  // namespace
