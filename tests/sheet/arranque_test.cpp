// articulos-planilla through its own start-up, offscreen, with only the
// scripted operator installed: the window, its controls by mode, the
// user's price right, the keys and the closing that ends the program.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "controls/grid/vldbgrid.h"
#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "platform/busqueda.h"
#include "platform/controles.h"
#include "session/estacion.h"
#include "ui/barraestado.h"
#include "planilla_util.h"
#include "plantilla.h"

namespace {

using namespace planillatest;

class ArranquePlanilla : public ConVentana {
protected:
    void SetUp() override
    {
        creaBaseSqlite("ARRANQUEPL");
        if (HasFatalFailure())
            return;
        ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  20', 'V', 'MAYORISTAS')");
    }
    Frm_PlanillaEdt* abre(const QString& usuario = "ADMIN", const QString& clave = "admin",
                          const QString& adicional = QString())
    {
        return arrancaComo(usuario, clave, adicional);
    }
    // The visible-and-enabled state of every control the modes change.
    static QString estado(const Frm_PlanillaEdt& w)
    {
        QString s;
        for (const QWidget* c : std::initializer_list<const QWidget*>{
                 w.CmdCompletar, w.CmdPreciosVenta, w.cmdArticulos, w.Label2, w.ChkAbajo, w.cmdVerBorrador,
                 w.frmOptStock, w.cmdIncluirListas})
            s += c->isHidden() ? u'-' : u'+';
        return s;
    }
};

TEST_F(ArranquePlanilla, OpensConnectedWithItsSettingsAndControls)
{
    Frm_PlanillaEdt* w = abre();
    ASSERT_TRUE(w);
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->objectName(), "Frm_PlanillaEdt");
    EXPECT_EQ(w->windowTitle(), "Planilla Edición de Articulos");
    EXPECT_EQ(InicioPlanilla::actual(), w);
    EXPECT_TRUE(ModGlobal::gDB().gOpenFlag);
    EXPECT_GT(ModGlobal::gIdControlAcceso, 0);

    // settings and the user's right
    EXPECT_EQ(w->mNomClase1, "Lista");
    EXPECT_EQ(w->mNomClase3, "Clase 3");
    EXPECT_EQ(w->mDecimales, 2);
    EXPECT_TRUE(w->mModificaPrecio);
    EXPECT_EQ(w->LblUsuario->text(), "ADMIN");
    EXPECT_TRUE(w->LblAviso->isHidden());
    EXPECT_TRUE(w->LBLAVISOIVA->isHidden());
    EXPECT_FALSE(w->mBorrador);
    EXPECT_FALSE(w->mSoloCodigosBarra);
    EXPECT_EQ(estado(*w), "+-+++-++");
    // the bar: four buttons off, the others on
    for (const char* t : {"REPORTE", "CANCELAR", "PLANILLA", "GRABAR"})
        EXPECT_FALSE(w->UtilVel1->ItemEnabled(t)) << t;
    for (const char* t : {"NUEVO", "BORRAR", "CONSULTAR", "CERRAR"})
        EXPECT_TRUE(w->UtilVel1->ItemEnabled(t) && w->UtilVel1->ItemVisible(t)) << t;
    EXPECT_FALSE(w->UtilVel1->ItemVisible("PLANILLA"));
    // the sale lists in code order, the templates with "General"
    const int listas = w->lstListas->topLevelItemCount();
    ASSERT_EQ(listas, valor("SELECT COUNT(*) FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V'").toInt());
    EXPECT_EQ(w->lstListas->topLevelItem(listas - 1)->text(0), "20 - MAYORISTAS" + QString(100, ' ') + "20");
    EXPECT_EQ(w->lstListas->topLevelItem(listas - 1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(w->CboPlantilla->currentText(), "General");
    EXPECT_TRUE(w->FrmUdCpra->isHidden());
    EXPECT_TRUE(w->BusquedaCodigo1->isHidden());
    // the filter boxes by field, with their look-up tables
    EXPECT_EQ(w->Txt("DEPOSITO"), w->txtFields[6]);
    EXPECT_EQ(w->txtFields[6]->maxLength(), 4);
    EXPECT_EQ(Controles::Tag(w->txtFields[14]), "FECHA");

    // "&Ejecutar" with blank filters: the active items in code order, "ID" last.
    QTest::mouseClick(w->CmdCargar, Qt::LeftButton);
    EXPECT_EQ(columna(*w->mGrilla, 1), (QStringList{"12", "100", "300", "1200"}));
    EXPECT_EQ(w->mGrilla->TextMatrix(0, w->mGrilla->Cols() - 1), "ID");
    QApplication::processEvents();
    w->grab().save(testsupport::capturaPath(QStringLiteral("planilla_arranque.png")));
    // the grid fits the window less the bar, the command area and the status bar
    EXPECT_EQ(w->VlDbGrid1->height(),
              w->height() - w->UtilVel1->height() - w->Frame1->height() - w->sbStatusBar->height() - 80);
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// The command bar as the program lays it out: its commands in one row, left
// to right, the same gap between neighbours, each whole inside the bar and
// showing its caption.
TEST_F(ArranquePlanilla, TheCommandBarShowsItsButtonsInOneRow)
{
    Frm_PlanillaEdt* w = abre();
    ASSERT_TRUE(w);
    const UtilVelModelo& m = w->UtilVel1->modelo();
    const QRect barra(0, 0, w->UtilVel1->width() * 15, w->UtilVel1->height() * 15);
    QStringList fila;
    QList<int> huecos;
    QRect anterior;
    for (int i = 0; i < m.ItemCount(); ++i) {
        if (!m.boton(i).Visible)
            continue;
        const UtilVelModelo::Elementos& e = m.elementos(i);
        const QString tag = m.boton(i).Tag.trimmed().toUpper();
        const QRect caja = e.caja.rect;
        fila << tag;
        EXPECT_TRUE(caja.left() >= 0 && caja.right() < barra.right() && caja.bottom() < barra.bottom())
            << tag.toStdString();
        EXPECT_TRUE(e.titulo.visible) << tag.toStdString();
        EXPECT_EQ(QString(e.titulo.textoMostrado).replace(QChar(0xA0), u' '), m.boton(i).Caption);
        if (!anterior.isNull()) {
            EXPECT_EQ(caja.top(), anterior.top()) << tag.toStdString();
            EXPECT_EQ(caja.height(), anterior.height()) << tag.toStdString();
            huecos << caja.left() - anterior.right() - 1;
        }
        anterior = caja;
    }
    EXPECT_EQ(fila, QStringList({"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"}));
    ASSERT_FALSE(huecos.isEmpty());
    EXPECT_GT(huecos.front(), 0);
    EXPECT_EQ(huecos, QList<int>(huecos.size(), huecos.front()));
}

TEST_F(ArranquePlanilla, ModesByTheAdditionalParameter)
{
    // "cbar" in any case: barcodes only, the controls as designed
    Frm_PlanillaEdt* w = abre("ADMIN", "admin", "cbar");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->mSoloCodigosBarra);
    EXPECT_FALSE(w->mBorrador);
    EXPECT_EQ(w->windowTitle(), "SOLO PARA EDITAR CODIGOS DE BARRA");
    EXPECT_EQ(estado(*w), "+-+++-++");
    w->grab().save(testsupport::capturaPath(QStringLiteral("planilla_cbar.png")));

    w = abre("ADMIN", "admin", "BORRADOR");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->mBorrador);
    EXPECT_FALSE(w->mSoloCodigosBarra);
    EXPECT_EQ(w->windowTitle(), "Borrador de Cambios de Precios");
    // Completar, Articulo, the notice, the Enter box and the stock options
    // go; the sale prices, the draft and the lists come
    EXPECT_EQ(estado(*w), "-+---+-+");
    w->grab().save(testsupport::capturaPath(QStringLiteral("planilla_borrador.png")));
    // In draft mode "NUEVO" and "BORRADOR" do nothing; F11 neither.
    QString t = "BORRAR";
    w->UtilVel1_click(t);
    t = "NUEVO";
    w->UtilVel1_click(t);
    QTest::keyClick(w->VlDbGrid1->MsFlexGrid, Qt::Key_F11);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// The window's keys: F12 and F11 press their buttons, F5 the look-up (with
// the search box open, after taking what was typed there), F3 the item
// master as a program of its own.
TEST_F(ArranquePlanilla, KeysReachTheirCommands)
{
    Frm_PlanillaEdt* w = abre();
    ASSERT_TRUE(w);
    QSignalSpy precio(w->cmdEditar, &QPushButton::clicked);
    QSignalSpy articulo(w->cmdArticulos, &QPushButton::clicked);
    QSignalSpy consulta(w, &Frm_PlanillaEdt::Consultar);
    QWidget* g = w->mGrilla;
    QTest::keyClick(g, Qt::Key_F12);
    QTest::keyClick(g, Qt::Key_F11);
    EXPECT_EQ(precio.count(), 1);
    EXPECT_EQ(articulo.count(), 1);
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(consulta.count(), 1);

    // the search box open under the description box: only F5 acts, the
    // text typed there taken into the box before its look-up
    w->mIndiceFiltro = 7;
    w->BusquedaCodigo1->show();
    QTest::keyClick(w->txtFields[7], Qt::Key_F3);
    w->BusquedaCodigo1->TextoIngresado = "torni";
    QString antesDeConsultar;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        antesDeConsultar = w->txtFields[7]->text() + "|" + (r ? r->window : QString());
        return 0;
    });
    QTest::keyClick(w->txtFields[7], Qt::Key_F5);
    EXPECT_EQ(antesDeConsultar, "torni|Lib_FrmCons3");
    EXPECT_EQ(consulta.count(), 2);
    EXPECT_TRUE(w->BusquedaCodigo1->isHidden());
    testsupport::op().clear();

    // "Nuevo": articulos from the programs' folder with the session's
    // parameter string and no additional parameter; "Borrar" on again.
    const QString carpeta = testsupport::scratchDir("programas_planilla");
    QFile f(carpeta + "/articulos");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf '%s' \"$*\" > \"$0.args.tmp\"\n/bin/mv \"$0.args.tmp\" \"$0.args\"\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    Estacion::setCarpetaProgramas(carpeta);
    w->UtilVel1->setBorrarEnabled(false);
    QTest::keyClick(g, Qt::Key_F3);
    Estacion::setCarpetaProgramas({});
    EXPECT_TRUE(w->UtilVel1->ItemEnabled("BORRAR"));
    QString argumentos;
    QElapsedTimer t;
    t.start();
    while (argumentos.isEmpty() && t.elapsed() < 10000) {
        QFile a(carpeta + "/articulos.args");
        if (a.open(QIODevice::ReadOnly))
            argumentos = QString::fromUtf8(a.readAll());
        else
            QThread::msleep(20);
    }
    EXPECT_TRUE(argumentos.contains("@dbname=ARRANQUEPL;")) << argumentos.toStdString();
    EXPECT_TRUE(argumentos.contains("@ParametroAdicional=;")) << argumentos.toStdString();
    // the password goes in the environment, not on the command line
    EXPECT_TRUE(argumentos.contains("@Password=;")) << argumentos.toStdString();
    EXPECT_FALSE(argumentos.contains("admin", Qt::CaseSensitive)) << argumentos.toStdString();
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(ArranquePlanilla, UserLabelByPriceRight)
{
    // a user without the price right
    Frm_PlanillaEdt* w = abre("VENDEDOR", "vendedor");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->mModificaPrecio);
    EXPECT_EQ(w->LblUsuario->text(), "(No autorizado para modificar precios) ");

    w = abre();
    ASSERT_TRUE(w);
    // no row: allowed, an empty label; a stored NULL: allowed, the name
    ModGlobal::gUsuarioLogeado = "NADIE";
    w->DatosUsuario();
    EXPECT_TRUE(w->mModificaPrecio);
    EXPECT_EQ(w->LblUsuario->text(), "");
    ejecuta("UPDATE TA_USUARIOS SET V_ModificaPrecio = NULL WHERE NOMBRE = 'VENDEDOR'");
    ModGlobal::gUsuarioLogeado = "VENDEDOR";
    w->DatosUsuario();
    EXPECT_TRUE(w->mModificaPrecio);
    EXPECT_EQ(w->LblUsuario->text(), "VENDEDOR");
    // a read that fails grants nothing
    QString error;
    QSqlDatabase cn = ModGlobal::gDB().gCnn().db();
    ASSERT_TRUE(testsupport::renombraTabla(cn, "TA_USUARIOS", "TA_USUARIOS_FUERA", &error)) << error.toStdString();
    testsupport::op().pushAnswer(Msg::Cancel);
    w->DatosUsuario();
    EXPECT_FALSE(w->mModificaPrecio);
    EXPECT_EQ(w->LblUsuario->text(), "(No autorizado para modificar precios) ");
    ASSERT_TRUE(testsupport::renombraTabla(cn, "TA_USUARIOS_FUERA", "TA_USUARIOS", &error)) << error.toStdString();
    ModGlobal::gUsuarioLogeado = "ADMIN";
}

TEST_F(ArranquePlanilla, EscSavesTheFormStateAndEndsTheProgram)
{
    Frm_PlanillaEdt* w = abre();
    ASSERT_TRUE(w);
    const int id = ModGlobal::gIdControlAcceso;
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtFields[7]->setFocus();
    QTest::keyClicks(w->txtFields[7], "tornillo");
    // the code search opened under the box; a click on another box closes it
    QTest::mouseClick(w->txtFields[0], Qt::LeftButton);
    ASSERT_TRUE(w->BusquedaCodigo1->isHidden());
    int terminado = -1;
    Programa::setHandler([&](int code) { terminado = code; });
    QTest::keyClick(w->txtFields[0], Qt::Key_Escape);
    EXPECT_EQ(terminado, 0);
    EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(ModGlobal::gDB().gOpenFlag);

    // the rows written under the window's name and the user, and the exit
    dbtest::BaseNueva b = base_;
    dbtest::abrir(ModGlobal::gDB(), b);
    EXPECT_GT(valor("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = 'Frm_PlanillaEdt' AND USUARIO = 'ADMIN'")
                  .toInt(),
              20);
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = 'Frm_PlanillaEdt' AND NOMBRE = 'txtFields' "
                    "AND DATAFIELD = 'Descripcion'")
                  .toString(),
              "tornillo");
    EXPECT_FALSE(valor("SELECT EGRESO FROM Control_Acceso WHERE ID = " + QString::number(id)).isNull());

    // the draft mode keeps its own rows
    w = abre("ADMIN", "admin", "BORRADOR");
    ASSERT_TRUE(w);
    Programa::setHandler([](int) {});
    w->close();
    dbtest::abrir(ModGlobal::gDB(), b);
    EXPECT_GT(valor("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = 'Frm_PlanillaEdtBORRADOR' AND "
                    "USUARIO = 'ADMIN'")
                  .toInt(),
              20);
}

// A text with the null character pasted (Ctrl+V) into a filter box is
// refused there with one message that names the filter; the box keeps its
// text and the keyboard, and loading the sheet afterwards reaches no engine
// error.
TEST_F(ArranquePlanilla, ANulPastedIntoAFilterIsRefusedAtTheBox)
{
    Frm_PlanillaEdt* w = arrancaYCarga("ADMIN", "admin", QString());
    ASSERT_TRUE(w);
    auto& op = testsupport::op();
    const struct {
        int indice;
        const char* nombre;
    } cajas[] = {{7, "Filtro Descripción"}, {0, "Filtro Código Desde"}, {3, "Filtro Proveedor Hasta"}};
    for (const auto& c : cajas) {
        SCOPED_TRACE(c.nombre);
        op.clear();
        QLineEdit* caja = w->txtFields[c.indice];
        ASSERT_TRUE(caja);
        caja->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("AB") + QChar(u'\0') + QStringLiteral("C"));
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(caja->text(), "");
        ASSERT_EQ(op.messages().size(), 1u) << (op.messages().empty() ? std::string() : op.messages().back().toStdString());
        EXPECT_EQ(op.messages()[0], Busqueda::AvisoNulo(QString::fromUtf8(c.nombre)));
        EXPECT_TRUE(caja->hasFocus());
    }
    op.clear();
    QTest::mouseClick(w->CmdCargar, Qt::LeftButton);
    for (const auto& p : op.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
}

}  // namespace
