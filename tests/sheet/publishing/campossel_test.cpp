// The shop cart's statement: the picker "Seleccionar Campos" on a demo copy,
// reached from the publishing window's "Campos del carrito", and the
// statement texts it builds.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "core/modglobal_cfg.h"
#include "publicar_fixture.h"
#include "sheet/publishing/camposcarrito.h"
#include "sheet/publishing/frmcampossel.h"
#include "sheet/publishing/transferencia.h"

namespace {

using namespace publicartest;

// Checks how the cart's SELECT statement is put together, first through the plain functions of
// CamposCarrito and then through the picker window driven by mouse and keys. The picker shows a
// statement on loading, rebuilds it from the ticked rows on request, and hands it back in Consulta
// when accepted. The last test opens the picker from the publishing window and follows the
// accepted text into the stored configuration and back into a new picker. The server name reaches
// the picker through a global, which has to be set before the form loads.
TEST(CamposCarrito, TheStatementsAndTheWebAddress)
{
    const struct {
        const char *servidor, *direccion;
    } direcciones[] = {
        {"", ""},
        {"tienda.com.ar", "http://tienda.com.ar"},
        {"http://tienda.com.ar", "http://tienda.com.ar"},
        {"https://x", "https://x"},
    };
    for (const auto& d : direcciones)
        EXPECT_EQ(CamposCarrito::DireccionWeb(d.servidor), d.direccion) << d.servidor;

    EXPECT_EQ(CamposCarrito::SentenciaCampos({"IDARTICULO", "DESCRIPCION", "PRECIO1"}, false, "http://x"),
              "SELECT IDARTICULO,DESCRIPCION,PRECIO1 FROM VT_TARMENO");
    // With no fields chosen a fixed list is used. The comparison is exact, so the two blanks after
    // SELECT are part of what is expected.
    EXPECT_EQ(CamposCarrito::SentenciaCampos({}, false, ""),
              "SELECT  IDARTICULO,DESCRIPCION,PRECIO1,DESCRUBRO FROM VT_TARMENO");
    // With images on and no server, the image path starts at the slash, with no host before it.
    EXPECT_EQ(CamposCarrito::SentenciaCampos({"IDARTICULO", "DESCRIPCION"}, true, ""),
              "SELECT IDARTICULO,DESCRIPCION,'/QueltaShopCart/' +  ltrim(IDARTICULO) + '.bmp' AS Imagen FROM VT_TARMENO");
    EXPECT_TRUE(CamposCarrito::SentenciaPorDefecto("http://x").contains(
        " dbo.V_TARMENO.PRECIO1 AS PRECIO, 'http://x/QueltaShopCart/' +   ltrim(dbo.V_TARMENO.IDARTICULO)"));
}

class CamposSel : public ProgramaPublicar {
protected:
    static QListWidgetItem* fila(FrmCamposSel& s, const QString& texto)
    {
        // Matches the whole text regardless of case, so looking for "ID" does not find
        // "IDARTICULO".
        const auto l = s.LstCampos->findItems(texto, Qt::MatchFixedString);
        // Null means the row is absent, which the tests use to show that a column is not offered.
        return l.isEmpty() ? nullptr : l.front();
    }
    // A click on the row's check box, as the operator ticks it.
    static void marca(FrmCamposSel& s, const QString& texto)
    {
        QListWidgetItem* i = fila(s, texto);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(i) << texto.toStdString();
        // The rectangle below is relative to the viewport, so a row scrolled out of sight would
        // not receive the click.
        s.LstCampos->scrollToItem(i);
        const QRect r = s.LstCampos->visualItemRect(i);
        QTest::mouseClick(s.LstCampos->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    }
};

TEST_F(CamposSel, ThePickerListsTheViewAndBuildsTheStatement)
{
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    // Empties the notices gathered during start-up; otherwise the exact comparison after the click
    // on the mandatory row would include them.
    avisos();
    // Must come before Form_Load, because the statement shown on loading already carries this
    // address.
    QOLMySQL::gServidorFTP = QStringLiteral("tienda.com.ar");
    FrmCamposSel s;
    s.Form_Load();
    s.show();
    ASSERT_GT(s.LstCampos->count(), 10);
    EXPECT_EQ(s.LstCampos->item(0)->text().toUpper(), "IDARTICULO");
    EXPECT_FALSE(fila(s, "ID")) << "the view's first column is not offered";
    EXPECT_FALSE(fila(s, "IMAGEN"));
    EXPECT_EQ(fila(s, "IDARTICULO")->checkState(), Qt::Checked);
    EXPECT_EQ(fila(s, "DESCRIPCION")->checkState(), Qt::Checked);
    EXPECT_EQ(fila(s, "PRECIO1")->checkState(), Qt::Unchecked);
    EXPECT_TRUE(s.TxtSentencia->toPlainText().startsWith("SELECT dbo.V_TARMENO.IDARTICULO"));
    EXPECT_TRUE(s.TxtSentencia->toPlainText().contains("'http://tienda.com.ar/QueltaShopCart/'"));

    // A mandatory row stays ticked.
    marca(s, "IDARTICULO");
    EXPECT_EQ(fila(s, "IDARTICULO")->checkState(), Qt::Checked);
    EXPECT_EQ(avisos(), QStringList{"Aviso al Operador|16|No puede destildar este campo, es obligatorio."});

    marca(s, "PRECIO1");
    QTest::mouseClick(s.CmdSentencia, Qt::LeftButton);
    EXPECT_EQ(s.Consulta, "SELECT IDARTICULO,DESCRIPCION,PRECIO1 FROM VT_TARMENO");
    EXPECT_EQ(s.TxtSentencia->toPlainText(), s.Consulta);

    // "&Cancelar" after generating gives nothing back.
    QTest::mouseClick(s.CmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(s.jAceptar);
    EXPECT_TRUE(s.Consulta.isEmpty());

    // "&Aceptar" with blanks builds it; with a text, takes it as typed.
    s.TxtSentencia->setPlainText("   ");
    QTest::mouseClick(s.ChkIncluirImg, Qt::LeftButton, {}, QPoint(6, s.ChkIncluirImg->height() / 2));
    QTest::mouseClick(s.CmdAceptar, Qt::LeftButton);
    EXPECT_TRUE(s.jAceptar);
    // PRECIO1 appears because its tick from earlier in the test survived the cancel.
    EXPECT_EQ(s.Consulta, "SELECT IDARTICULO,DESCRIPCION,PRECIO1,'http://tienda.com.ar/QueltaShopCart/' +  "
                          "ltrim(IDARTICULO) + '.bmp' AS Imagen FROM VT_TARMENO");
    s.TxtSentencia->clear();
    QTest::keyClicks(s.TxtSentencia, " select a ");
    QTest::mouseClick(s.CmdAceptar, Qt::LeftButton);
    // The blanks around the typed text are kept, so a typed statement is not trimmed.
    EXPECT_EQ(s.Consulta, " select a ");
}

TEST_F(CamposSel, TheWindowsButtonStoresTheAcceptedStatement)
{
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    avisos();
    QTabBar* barra = w->SSTab1->tabBar();
    // The button clicked below sits on this second tab, so the tab has to be in front first.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
    // The operator ticks PRECIO1 with images off, generates and accepts.
    testsupport::op().push([](const OperatorPrompt&, ModalRequest*) {
        // Runs while the click further down is still being handled, which is why it is queued
        // beforehand. If no modal widget is active, the picker is looked for among the top-level
        // windows.
        auto* s = qobject_cast<FrmCamposSel*>(QApplication::activeModalWidget());
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!s)
                s = qobject_cast<FrmCamposSel*>(t);
        if (!s)
            return QVariant(0);
        s->show();
        marca(*s, "PRECIO1");
        QTest::mouseClick(s->CmdSentencia, Qt::LeftButton);
        QTest::mouseClick(s->CmdAceptar, Qt::LeftButton);
        return QVariant(1);
    });
    QTest::mouseClick(w->cmdCamposCarrito, Qt::LeftButton);
    EXPECT_EQ(ModGlobal::CfgAux(CamposCarrito::kClave), "SELECT IDARTICULO,DESCRIPCION,PRECIO1 FROM VT_TARMENO");

    // The next opening shows the stored statement.
    FrmCamposSel s;
    // A new form object has no memory of the first picker, so the text it shows has to come from
    // storage.
    s.Form_Load();
    EXPECT_EQ(s.TxtSentencia->toPlainText(), "SELECT IDARTICULO,DESCRIPCION,PRECIO1 FROM VT_TARMENO");
}

}  // namespace
