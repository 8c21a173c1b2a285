// The size and colour editors, the consult panel and the parent panel
// offscreen on a copy of the demo, used with clicks and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "base_variantes.h"
#include "lookup/lib_frmcons3.h"
#include "platform/utilidades.h"
#include "ventana_variantes.h"

using namespace variantestest;
using namespace FilasVariantes;

namespace {

// A number in the form in which the catalogues store their codes. An entry keeps its name in the
// key (COLOR_ART_VERDE), its code in DESCRIPCION and, for a colour, the colour number in VALORAUX.
QString cod(int n)
{
    return Utilidades::FormateaCodigo(QString::number(n), 25);
}

// The answers of esperaAvisos and responde go into one queue, so a test has to queue them in the
// order in which the window will raise the prompts. What was shown ends up in avisos or preguntas,
// and the tests compare those lists whole, which also catches a notice too many or too few.
class PanelesVariantes : public BaseVariantes {
protected:
    void SetUp() override { abre(Engine::SQLite); }

    // The notices shown, answered as they come: message, style and title.
    QStringList avisos;
    void esperaAvisos(int n)
    {
        for (int i = 0; i < n; ++i)
            testsupport::op().push([this](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
                // A notice shown through FrmMsgBox carries its parts in the request's fields. For
                // other prompts the plain text is noted, which makes the comparison in the test
                // fail with that text visible.
                if (r && p.text == "FrmMsgBox")
                    avisos << r->fields.value("mensaje").toString() + " | " + r->fields.value("estilo").toString()
                                  + " | " + r->fields.value("titulo").toString();
                else
                    avisos << p.text;
                // Prompts of the Message kind expect one of the Msg values as an answer, while a
                // modal window expects its result, here 1.
                return p.kind == OperatorPrompt::Message ? QVariant(int(Msg::Yes)) : QVariant(1);
            });
    }
    // A question answered.
    QStringList preguntas;
    void responde(int respuesta)
    {
        testsupport::op().push([this, respuesta](const OperatorPrompt& p, ModalRequest*) -> QVariant {
            preguntas << p.text + " | " + p.title;
            return respuesta;
        });
    }

    // Procedencia mode: CAMISA (CAMISA LISA) with two children, and items
    // that resemble it.
    static void camisas()
    {
        camisaConHijo();
        // The PROCEDENCIA column makes this item a child of CAMISA. Its code alone would not, as
        // CAMISAS-VERANO shows in the last test.
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, SexoDefault, TalleDefault, ColorDefault, "
                "URL1) VALUES ('CAMISA-2', 'CAMISA LISA H M', 'CAMISA', 'H', 'M', 'AZUL', '1')");
        // SIM-1 and SIM-2 resemble the parent by the words of their description, SIM-2 with the
        // words in reverse order. GORRA-1 shares no word with it and can be found only by typing
        // its text.
        articulo("SIM-1", "CAMISA LISA CELESTE");
        articulo("SIM-2", "LISA CAMISA XL");
        articulo("GORRA-1", "GORRA D'ORO");
    }

    // The text is entered with keys and not with setText, so the field reacts as it does for an
    // operator. Selecting everything and deleting it first keeps the old text out of the result.
    static void escribe(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
};

QStringList entradas(QTreeWidget* l, int col = 0)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(col);
    return r;
}

// Clicks the tick box of the first entry with this text. A click on the text would not do, so the
// style is asked where it draws the box, and the option must say that the item has one for that
// place to be worked out. The rectangles are in the viewport's coordinates, hence the click on the
// viewport.
void clicTilde(QTreeWidget* l, const QString& texto)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0) == texto) {
            const QRect r = l->visualItemRect(l->topLevelItem(i));
            QStyleOptionViewItem o;
            o.initFrom(l->viewport());
            o.rect = r;
            o.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
            const QRect caja = l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, l);
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, caja.center());
            return;
        }
    // A missing entry marks the test as failed but does not stop it, so later checks may fail as a
    // consequence.
    ADD_FAILURE() << texto.toStdString();
}

}  // namespace

TEST_F(PanelesVariantes, ColourAndSizeEditors)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    pulsaSolapa(w, 2);
    ASSERT_EQ(w.SSTab1->currentIndex(), 2);

    // A new colour from the dialog: the next code, "Grabado Correctamente.".
    QTest::mouseClick(w.CmdNuevocol, Qt::LeftButton);
    escribe(w.txtNombre, "VERDE");
    // The colour dialog's answer has to be waiting before the button is clicked. 65280 is 00FF00
    // in hexadecimal, the middle byte full, which is green in either byte order.
    testsupport::op().pushModal(1, {{"color", 65280}});
    QTest::mouseClick(w.cmdSelColor, Qt::LeftButton);
    EXPECT_EQ(w.txtColor->text(), "65280");
    EXPECT_EQ(w.txtColor->palette().color(QPalette::Base), QColor(0, 255, 0));
    QTest::mouseClick(w.cmdNuevoColor, Qt::LeftButton);
    EXPECT_EQ(w.lblEstadoColores->text(), "Grabado Correctamente.");
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VERDE'").toString(), cod(5));
    EXPECT_EQ(valor("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VERDE'").toString(), "65280");
    ASSERT_TRUE(entrada(w.lstColores, "VERDE"));
    EXPECT_EQ(entrada(w.lstColores, "VERDE")->foreground().color(), QColor(0, 255, 0));
    // A save empties the editor, so a second click on the save button cannot store the same colour
    // again.
    EXPECT_TRUE(w.txtNombre->text().isEmpty());

    // ROJO is used by the children: refused.
    clicTexto(w.lstColores, "ROJO");
    EXPECT_EQ(w.txtNombre->text(), "ROJO");
    esperaAvisos(1);
    QTest::mouseClick(w.cmdEliminarColor, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList{"No puede eliminar el color ya que hay articulos que lo utilizan! | 64 | Aviso"});
    // The refusal must leave the catalogue as it was, so the entry is counted in the database and
    // not in the list.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_ROJO'").toInt(), 1);

    // White picked and renamed keeps white; the parent's child takes the
    // name.
    clicTexto(w.lstColores, "BLANCO");
    EXPECT_EQ(w.txtColor->text(), "16777215");
    EXPECT_EQ(w.lblCodColor->text(), "1");
    // The code label still holds 1 from the click, and that makes this save a rename of entry 1
    // and not a new colour.
    escribe(w.txtNombre, "BLANCO HUESO");
    QTest::mouseClick(w.cmdNuevoColor, Qt::LeftButton);
    // The name is part of the key, so a rename moves the entry to a new key. The colour number and
    // the code have to move with it.
    EXPECT_EQ(valor("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_BLANCO HUESO'").toString(),
              "16777215");
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_BLANCO HUESO'").toString(),
              cod(1));
    // The last part of the item's code is the colour's code, 1. Since the rename keeps that code,
    // the item's own code stays valid and just its COLORDEFAULT changes.
    EXPECT_EQ(valor("SELECT COLORDEFAULT FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA|M|2|1'").toString().trimmed(),
              "BLANCO HUESO");
    EXPECT_TRUE(entrada(w.lstColores, "BLANCO HUESO"));
    EXPECT_EQ(w.lblCodColor->text(), ".");

    // An unused colour deleted: the code label goes back to ".", so the
    // next save makes a new entry.
    clicTexto(w.lstColores, "NEGRO");
    EXPECT_EQ(w.lblCodColor->text(), "2");
    // No answer is queued here: a successful deletion is reported in the label, while a refusal
    // comes as a notice.
    QTest::mouseClick(w.cmdEliminarColor, Qt::LeftButton);
    EXPECT_EQ(w.lblEstadoColores->text(), "Eliminado correctamente.");
    EXPECT_FALSE(entrada(w.lstColores, "NEGRO"));
    EXPECT_EQ(w.lblCodColor->text(), ".");

    // Sizes: S is unused, L is not.
    pulsaSolapa(w, 1);
    clicTexto(w.lstTalles, "S");
    QTest::mouseClick(w.cmdEliminarTalle, Qt::LeftButton);
    EXPECT_EQ(w.lblEstadoTalle->text(), "Eliminado correctamente.");
    EXPECT_FALSE(entrada(w.lstTalles, "S"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'TALLE_ART_S'").toInt(), 0);
    clicTexto(w.lstTalles, "L");
    // The list is compared whole below, so the notice about ROJO has to go first.
    avisos.clear();
    esperaAvisos(1);
    QTest::mouseClick(w.cmdEliminarTalle, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList{"No puede eliminar el talle ya que hay articulos que lo utilizan! | 64 | Aviso"});
    EXPECT_TRUE(entrada(w.lstTalles, "L"));

    // A new size shows with a leading blank; renamed, it keeps its code.
    QTest::mouseClick(w.CmdNuevo, Qt::LeftButton);
    escribe(w.txtNombreTalle, "XXL");
    QTest::mouseClick(w.cmdNuevoTalle, Qt::LeftButton);
    EXPECT_EQ(w.lblEstadoTalle->text(), "Grabado correctamente.");
    ASSERT_TRUE(entrada(w.lstTalles, " XXL"));
    // Puts the new size to use, so that the rename below has an item whose TALLEDEFAULT must
    // follow.
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, TALLEDEFAULT) VALUES ('REMERA-LISA|H|5|3', 'X', 'XXL')");
    clicTexto(w.lstTalles, " XXL");
    // With S deleted three sizes were left, XL among them with code 4. The new size gets 5 and not
    // 4, so the next code does not come from counting the entries.
    EXPECT_EQ(w.lblCodTalle->text(), "5");
    escribe(w.txtNombreTalle, "2XL");
    QTest::mouseClick(w.cmdNuevoTalle, Qt::LeftButton);
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'TALLE_ART_2XL'").toString(), cod(5));
    EXPECT_EQ(valor("SELECT TALLEDEFAULT FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA|H|5|3'").toString().trimmed(),
              "2XL");

    // Blank names are refused.
    avisos.clear();
    esperaAvisos(2);
    QTest::mouseClick(w.cmdNuevoTalle, Qt::LeftButton);
    pulsaSolapa(w, 2);
    QTest::mouseClick(w.CmdNuevocol, Qt::LeftButton);
    // Here the name is given and the colour is missing, which is refused with a text of its own.
    // The size above was refused for its empty name, left so by the last save.
    escribe(w.txtNombre, "GRIS");
    QTest::mouseClick(w.cmdNuevoColor, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList({"Debe informar un talle! | 64 | Aviso", "Debe informar el color | 64 | Aviso"}));
    // An answer still waiting would mean that an expected prompt never came.
    EXPECT_EQ(testsupport::op().pending(), 0);
}

TEST_F(PanelesVariantes, CatalogueCellsTakeAPickOrANewEntry)
{
    // The items have to be in the database before carga, which fills the grid from it.
    camisas();
    frmArtTalles w;
    carga(w, "CAMISA", "CAMISA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    const int fila = filaDe(g, "CAMISA-1");
    // Row 0 is the heading and filaDe gives -1 for a code it does not find, so a usable row is
    // above 0.
    ASSERT_GT(fila, 0);

    // "mujer" in the sex column lists the entries holding an M.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila, kColSexo));
    QTest::keyClick(g, Qt::Key_F5);
    ASSERT_TRUE(w.frmConsultar->isVisible());
    EXPECT_EQ(w.lblConsultar->text(), "Consultar Sexo");
    // The search starts from what the cell holds.
    EXPECT_EQ(w.txtConsultar->text(), "H");
    EXPECT_EQ(w.cmdPasarConsultar->text(), "Dar de alta");
    EXPECT_FALSE(w.cmdSeleccionarTodoConsultar->isVisible());
    // The search text is selected and has the focus: typing replaces it.
    ASSERT_EQ(QApplication::focusWidget(), w.txtConsultar);
    // Typed without escribe on purpose: if the old text were not selected, the field would read
    // "Hmujer".
    QTest::keyClicks(w.txtConsultar, "mujer");
    EXPECT_EQ(w.txtConsultar->text(), "mujer");
    EXPECT_EQ(entradas(w.lstConsultar), QStringList({"H - HOMBRE", "M - MUJER"}));
    // The first Down moves the focus from the field to the list, the second moves from HOMBRE to
    // MUJER, and Return takes that entry. The cell gets the code M, not the name.
    QTest::keyClick(w.txtConsultar, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.lstConsultar);
    QTest::keyClick(w.lstConsultar, Qt::Key_Down);
    QTest::keyClick(w.lstConsultar, Qt::Key_Return);
    EXPECT_FALSE(w.frmConsultar->isVisible());
    EXPECT_EQ(g->TextMatrix(fila, kColSexo), "M");
    // The key is put together again from the parent, the sex and the size as soon as a cell
    // changes. With the sex gone from H to M it reads CAMISA|M|S, and the colour has no part in
    // it.
    EXPECT_EQ(g->TextMatrix(fila, kColProcedencia), "CAMISA|M|S");
    EXPECT_TRUE(w.mGrillaModificada);

    // "x-extra" given as a new entry: the cell takes "X".
    QTest::keyClick(g, Qt::Key_F5);
    ASSERT_TRUE(w.frmConsultar->isVisible());
    escribe(w.txtConsultar, "x-extra");
    EXPECT_TRUE(entradas(w.lstConsultar).isEmpty());
    QTest::mouseClick(w.cmdPasarConsultar, Qt::LeftButton);
    // The typed text is split at the dash and put in capitals: "x" becomes the code X and "extra"
    // the name EXTRA. The new entry also appears in the list of the sex tab.
    EXPECT_EQ(g->TextMatrix(fila, kColSexo), "X");
    EXPECT_EQ(g->TextMatrix(fila, kColProcedencia), "CAMISA|X|S");
    EXPECT_TRUE(entrada(w.LstSexo, "X - EXTRA"));
    EXPECT_EQ(QApplication::focusWidget(), g);

    // A colour typed that the catalogue lacks: made, and written.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila, kColColor));
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(w.lblConsultar->text(), "Consultar Color");
    escribe(w.txtConsultar, "VIOLETA");
    // Return in the field does what the button does when the text matches no entry.
    QTest::keyClick(w.txtConsultar, Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(fila, kColColor), "VIOLETA");
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VIOLETA'").toString(), cod(5));
    // An existing one makes nothing.
    QTest::keyClick(g, Qt::Key_F5);
    escribe(w.txtConsultar, "ROJO");
    QTest::mouseClick(w.cmdPasarConsultar, Qt::LeftButton);
    EXPECT_EQ(g->TextMatrix(fila, kColColor), "ROJO");
    // The demo's four colours and VIOLETA. The prefix has ten characters and is compared with LEFT
    // because LIKE would take its underscores as wildcards.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) = 'COLOR_ART_'").toInt(), 5);

    // Escape closes the panel and leaves the cell.
    QTest::keyClick(g, Qt::Key_F5);
    ASSERT_TRUE(w.frmConsultar->isVisible());
    QTest::keyClick(w.txtConsultar, Qt::Key_Escape);
    EXPECT_FALSE(w.frmConsultar->isVisible());
    // 0 means that no search is open. Escape must end at the panel, so the window itself stays
    // visible.
    EXPECT_EQ(w.mTipoConsulta, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(g->TextMatrix(fila, kColColor), "ROJO");
}

TEST_F(PanelesVariantes, SimilarItemsArePassedIntoTheGrid)
{
    camisas();
    frmArtTalles w;
    carga(w, "CAMISA", "CAMISA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    // Counted before anything is passed, to show later that exactly one row was added.
    const int filas = g->Rows();
    ASSERT_TRUE(w.cmdBuscarart->isVisible());
    QTest::mouseClick(w.cmdBuscarart, Qt::LeftButton);
    ASSERT_TRUE(w.frmConsultar->isVisible());
    EXPECT_EQ(w.lblConsultar->text(), "Articulos similares");
    EXPECT_EQ(w.txtConsultar->text(), "CAMISA LISA");
    // The parent is never offered, not even through the typed text.
    EXPECT_EQ(entradas(w.lstConsultar), QStringList({"SIM-1", "CAMISA-2", "SIM-2"}));
    // The entries come in the order of their descriptions, not of their codes, which is why
    // CAMISA-2 stands between the two SIM items.
    EXPECT_EQ(entradas(w.lstConsultar, 1), QStringList({"CAMISA LISA CELESTE", "CAMISA LISA H M", "LISA CAMISA XL"}));
    EXPECT_TRUE(w.cmdSeleccionarTodoConsultar->isVisible());
    EXPECT_EQ(w.cmdPasarConsultar->text(), "Pasar seleccionados");

    // The typed text is searched off the window's thread; its apostrophe
    // is no fault.
    escribe(w.txtConsultar, "D'ORO");
    QTRY_VERIFY(entradas(w.lstConsultar).contains("GORRA-1"));
    escribe(w.txtConsultar, "CAMISA LISA");
    // The ticks and the item pointer below need a settled list, so the test waits until the answer
    // to this text has replaced that of the search before.
    QTRY_COMPARE(entradas(w.lstConsultar), QStringList({"SIM-1", "CAMISA-2", "SIM-2"}));
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath("variantes-similares.png")));

    // Two ticked, one listed already: only the other is added.
    clicTilde(w.lstConsultar, "CAMISA-2");
    clicTilde(w.lstConsultar, "SIM-1");
    // A double click inverts a tick and passes nothing.
    QTreeWidgetItem* sim2 = w.lstConsultar->topLevelItem(2);
    ASSERT_EQ(sim2->text(0), "SIM-2");
    // The point is the middle of the entry and not its tick box, so a changed tick can come only
    // from the double click.
    const auto dobleClic = [&w, sim2] {
        const QPoint p = w.lstConsultar->visualItemRect(sim2).center();
        QTest::mouseClick(w.lstConsultar->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(w.lstConsultar->viewport(), Qt::LeftButton, {}, p);
    };
    dobleClic();
    EXPECT_EQ(sim2->checkState(0), Qt::Checked);
    dobleClic();
    // SIM-2 ends unticked, so it must be missing from the grid after the pass.
    EXPECT_EQ(sim2->checkState(0), Qt::Unchecked);
    QTest::mouseClick(w.cmdPasarConsultar, Qt::LeftButton);
    EXPECT_FALSE(w.frmConsultar->isVisible());
    const int f = filaDe(g, "SIM-1");
    ASSERT_GT(f, 0);
    EXPECT_EQ(g->TextMatrix(f, kColDescripcion), "CAMISA LISA CELESTE");
    EXPECT_EQ(filaDe(g, "SIM-2"), -1);
    // CAMISA-2 was already in the grid as a child of the parent and must not be listed twice.
    EXPECT_EQ(codigos(g).count("CAMISA-2"), 1);
    // An empty row stays at the end.
    EXPECT_EQ(g->Rows(), filas + 1);
    EXPECT_TRUE(g->TextMatrix(g->Rows() - 1, kColCodigo).isEmpty());
    EXPECT_TRUE(w.mGrillaModificada);

    // Nothing new: said so.
    QTest::mouseClick(w.cmdBuscarart, Qt::LeftButton);
    QTest::mouseClick(w.cmdSeleccionarTodoConsultar, Qt::LeftButton);
    // With SIM-2 unticked, what remains selected is SIM-1 and CAMISA-2, both in the grid by now.
    clicTilde(w.lstConsultar, "SIM-2");
    esperaAvisos(1);
    QTest::mouseClick(w.cmdPasarConsultar, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList{"No se agregaron articulos nuevos al listado. | 64 | Aviso"});

    // A parent nothing resembles: no panel.
    avisos.clear();
    esperaAvisos(1);
    // The similar items are searched by this description, so changing the field is enough and no
    // other parent has to be loaded.
    w.pDescPadre = "NADA PARECIDO";
    QTest::mouseClick(w.cmdBuscarart, Qt::LeftButton);
    EXPECT_FALSE(w.frmConsultar->isVisible());
    EXPECT_EQ(avisos, QStringList{"No se encontraron articulos similares para el articulo padre. | 64 | Aviso"});
}

TEST_F(PanelesVariantes, NewParentAnsweredNoThenYes)
{
    camisas();
    // Gives the parent a barcode in every one of its five columns, first to have its code check
    // meet one of them and then to show that a new parent does not inherit them.
    ejecuta("UPDATE V_TARMENO SET CODIGOBARRA = '7790000000011', CodigoBarra1 = 'B1', CodigoBarra2 = 'B2', "
            "CodigoBarra3 = 'B3', CodigoBarra4 = 'B4' WHERE IDARTICULO = 'CAMISA'");
    frmArtTalles w;
    carga(w, "CAMISA", "CAMISA LISA");
    muestra(w);
    ASSERT_TRUE(w.cmdCrearArt->isVisible());

    // With changes, "No" keeps everything.
    QTest::mouseClick(w.chkMostrarWeb, Qt::LeftButton);
    EXPECT_TRUE(w.mGrillaModificada);
    // The check box writes its state into the web column of the rows, which is what makes the grid
    // count as changed.
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, kColWeb), "NO");
    responde(Msg::No);
    QTest::mouseClick(w.cmdCrearArt, Qt::LeftButton);
    EXPECT_EQ(preguntas, QStringList{"Hay cambios sin grabar. Desea continuar? | Aviso"});
    EXPECT_FALSE(w.fraCrearArt->isVisible());

    responde(Msg::Yes);
    QTest::mouseClick(w.cmdCrearArt, Qt::LeftButton);
    ASSERT_TRUE(w.fraCrearArt->isVisible());
    EXPECT_EQ(w.txtCrearCodigo->text(), "CAMISA");
    EXPECT_EQ(w.txtCrearDescripcion->text(), "CAMISA LISA");
    EXPECT_EQ(QApplication::focusWidget(), w.txtCrearCodigo);
    // The current parent's own code, then a barcode: refused.
    esperaAvisos(2);
    QTest::keyClick(w.txtCrearCodigo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtCrearDescripcion);
    // Return in the description accepts the panel. The code is still CAMISA, so this raises the
    // first of the two notices.
    QTest::keyClick(w.txtCrearDescripcion, Qt::Key_Return);
    // B2 is no item's code but the second extra barcode of CAMISA. A new code must not match a
    // barcode either.
    escribe(w.txtCrearCodigo, "B2");
    QTest::mouseClick(w.cmdAceptarCrearArt, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList({"Ya existe un articulo con ese codigo. | 64 | Aviso",
                                   "Ya existe un articulo con ese codigo. | 64 | Aviso"}));
    EXPECT_TRUE(w.fraCrearArt->isVisible());

    // "7B", answered No: the window reopens on it, with no items.
    avisos.clear();
    preguntas.clear();
    // The blanks around the code are dropped, and the item is stored as "7B".
    escribe(w.txtCrearCodigo, " 7B ");
    responde(Msg::No);
    esperaAvisos(1);
    QTest::mouseClick(w.cmdAceptarCrearArt, Qt::LeftButton);
    EXPECT_EQ(preguntas,
              QStringList{"Desea relacionar todos los articulos del listado con el nuevo articulo padre? | Aviso"});
    EXPECT_EQ(avisos, QStringList{"Articulo padre creado correctamente. | 64 | Aviso"});
    EXPECT_FALSE(w.fraCrearArt->isVisible());
    EXPECT_EQ(w.pCodArtPadre, "7B");
    EXPECT_EQ(w.lblIdarticulo->text(), "7B");
    EXPECT_FALSE(w.mGrillaModificada);
    EXPECT_TRUE(codigos(w.MSFlexGrid1).isEmpty());
    // COALESCE tells a blank barcode from a missing one. The main barcode must be blank, since
    // NULL would come back as "nulo", while the extra ones are NULL.
    EXPECT_EQ(valor("SELECT COALESCE(CODIGOBARRA, 'nulo') FROM V_TARMENO WHERE IDARTICULO = '7B'").toString().trimmed(),
              "");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = '7B' AND CodigoBarra1 IS NULL AND "
                    "CodigoBarra4 IS NULL")
                  .toInt(),
              1);
    // After the answer No the two children still belong to the old parent, although the window now
    // shows the new one.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE PROCEDENCIA = 'CAMISA'").toInt(), 2);

    // Back on CAMISA, "Crear" answered Yes: its items follow the new parent.
    carga(w, "CAMISA", "CAMISA LISA");
    // The window has just been loaded and has no changes, so the question about unsaved changes
    // does not come and none is queued.
    QTest::mouseClick(w.cmdCrearArt, Qt::LeftButton);
    escribe(w.txtCrearCodigo, "CAMISA-NUEVA");
    escribe(w.txtCrearDescripcion, "CAMISA NUEVA");
    responde(Msg::Yes);
    esperaAvisos(1);   // the creation, written with the rows: one notice
    QTest::keyClick(w.txtCrearDescripcion, Qt::Key_Return);
    EXPECT_EQ(w.pCodArtPadre, "CAMISA-NUEVA");
    EXPECT_EQ(codigos(w.MSFlexGrid1), QStringList({"CAMISA-1", "CAMISA-2"}));
    // The grid alone could show the rows without their being saved, so the new PROCEDENCIA is also
    // counted in the database.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE PROCEDENCIA = 'CAMISA-NUEVA'").toInt(), 2);
    EXPECT_EQ(testsupport::op().pending(), 0);
}

TEST_F(PanelesVariantes, AnotherParentAndLeaving)
{
    camisas();
    articulo("CAMISAS-VERANO", "CAMISAS DE VERANO");
    frmArtTalles w;
    carga(w, "CAMISA", "CAMISA LISA");
    muestra(w);
    // "Buscar Articulo": the look-up's choice becomes the parent.
    testsupport::op().push([](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        // The look-up hands itself over in the request. With any other prompt the cast gives null
        // and the answer is 0, a cancelled look-up.
        auto* l = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (!l)
            return 0;
        for (int f = 0; f < l->ListView1()->model()->rowCount(); ++f)
            for (int c = 0; c < l->ListView1()->model()->columnCount(); ++c)
                if (l->textoCelda(f, c).trimmed() == "CAMISAS-VERANO") {
                    // The row must be selected before Aceptar, and the result read after it,
                    // because Aceptar is what takes over the choice.
                    l->seleccionaFila(f);
                    l->Aceptar();
                    return l->result();
                }
        // Without the item in the list the look-up counts as cancelled, the parent stays CAMISA
        // and the check after the click fails.
        return 0;
    });
    QTest::mouseClick(w.cmdCambiarArt, Qt::LeftButton);
    EXPECT_EQ(w.pCodArtPadre, "CAMISAS-VERANO");
    EXPECT_EQ(w.lblDetalle->text(), "CAMISAS DE VERANO");
    EXPECT_TRUE(codigos(w.MSFlexGrid1).isEmpty());

    // "&Salir" with changes asks; No keeps the window.
    QTest::mouseClick(w.chkMostrarWeb, Qt::LeftButton);
    ASSERT_TRUE(w.mGrillaModificada);
    responde(Msg::No);
    QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    responde(Msg::Yes);
    QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // The same question twice: the first No left the changes in place, so the second click had to
    // ask again before closing.
    EXPECT_EQ(preguntas, QStringList(2, "Esta seguro que desea salir sin grabar? | Aviso al operador"));
}
