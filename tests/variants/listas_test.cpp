// The first three tabs offscreen on a copy of the demo: the lists and what
// their clicks fill in, the colour list's view, the wording and step
// buttons of both modes, the repair's guard and the stock tab's export.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base_variantes.h"
#include "lectorxlsx.h"
#include "platform/archivoini.h"
#include "platform/utilidades.h"
#include "session/modglobal_sesion.h"
#include "ventana_variantes.h"

using namespace variantestest;
using namespace FilasVariantes;

namespace {

// Each test gets its own fixture object, so avisos starts empty. The queue behind
// testsupport::op() is reached through a function and not held here, so a test that raises prompts
// more than once clears both.
class VentanaListas : public BaseVariantes {
protected:
    void SetUp() override { abre(Engine::SQLite); }

    // A notice of the window: its fields, answered.
    std::vector<QVariantMap> avisos;
    // Queues the answer to a single notice and so has to be called before the click that raises
    // it. A notice without a request still adds an empty map, which keeps avisos.size() equal to
    // the number of notices answered.
    void esperaAviso()
    {
        testsupport::op().push([this](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
            EXPECT_EQ(p.text, "FrmMsgBox");
            avisos.push_back(r ? r->fields : QVariantMap());
            return 1;
        });
    }
};

}  // namespace

TEST_F(VentanaListas, ListsComeFromTheCataloguesAndClicksFillTheEditors)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    EXPECT_EQ(textos(w.LstSexo), QStringList({"H - HOMBRE", "M - MUJER", "U - UNISEX", "J - JUNIOR", "O - OTROS"}));
    EXPECT_EQ(w.LstSexo->item(3)->data(Qt::UserRole).toString(), "J");
    // The active children's values ticked; the suspended woman's are not.
    EXPECT_EQ(textos(w.LstSexo, true), QStringList{"H - HOMBRE"});
    EXPECT_EQ(textos(w.lstTalles), QStringList({"L", "M", "S", "XL"}));
    EXPECT_EQ(textos(w.lstTalles, true), QStringList({"L", "M"}));
    EXPECT_EQ(textos(w.lstColores), QStringList({"AZUL", "BLANCO", "NEGRO", "ROJO"}));
    EXPECT_EQ(textos(w.lstColores, true), QStringList{"ROJO"});
    EXPECT_EQ(entrada(w.lstColores, "ROJO")->foreground().color(), QColor(255, 0, 0));
    // Colour numbers hold red in the lowest byte and blue in the highest: 255 is red, and 16711680
    // (FF0000 in hexadecimal) is blue. The conversion to QColor has to swap the order.
    EXPECT_EQ(entrada(w.lstColores, "AZUL")->foreground().color(), QColor(0, 0, 255));
    // The white entry is written in black, unlike ROJO and AZUL, which are written in their own
    // colour.
    EXPECT_EQ(entrada(w.lstColores, "BLANCO")->foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(w.lblmensaje->isVisible());
    // Filling the lists and setting their ticks while loading must not count as a change by the
    // operator.
    EXPECT_FALSE(w.mGrillaModificada);

    pulsaSolapa(w, 2);
    clicTexto(w.lstColores, "AZUL");
    EXPECT_EQ(w.txtNombre->text(), "AZUL");
    EXPECT_EQ(w.txtColor->text(), "16711680");
    EXPECT_EQ(w.txtColor->palette().color(QPalette::Base), QColor(0, 0, 255));
    EXPECT_EQ(w.lblCodColor->text(), "4");
    // Picking a name is enough to set the change flag, although no tick has moved yet.
    EXPECT_TRUE(w.mGrillaModificada);
    EXPECT_EQ(textos(w.lstColores, true), QStringList{"ROJO"});   // a click on the name ticks nothing
    clicCaja(w.lstColores, "AZUL");
    EXPECT_EQ(textos(w.lstColores, true), QStringList({"AZUL", "ROJO"}));
    // Back to the sizes: the code labels are cleared, a click fills them.
    pulsaSolapa(w, 1);
    EXPECT_EQ(w.lblCodColor->text(), ".");
    // The flag is still set from the colour tab. It is put back by hand so that the check below
    // proves that the click on the size sets it.
    w.mGrillaModificada = false;
    clicTexto(w.lstTalles, "XL");
    EXPECT_EQ(w.txtNombreTalle->text(), "XL");
    EXPECT_EQ(w.lblCodTalle->text(), "4");
    EXPECT_TRUE(w.mGrillaModificada);
    pulsaSolapa(w, 0);
    w.mGrillaModificada = false;
    clicTexto(w.LstSexo, "J - JUNIOR");
    EXPECT_TRUE(w.mGrillaModificada);
    // The three look-ups ignore case. A sex is found by its name ("junior" gives J), and a
    // catalogue value by a part of it: "zu" is inside AZUL and in none of the other three colours.
    EXPECT_EQ(w.buscaCodigoSexo("junior"), "J");
    EXPECT_TRUE(w.existeSexo("o", ""));
    EXPECT_EQ(w.buscaValorCatalogo("COLOR_ART_", "zu"), "AZUL");
}

TEST_F(VentanaListas, ColourViewIsKeptForTheNextWindow)
{
    {
        // The inner block destroys this window before the second one is built, so the second has
        // to find the view again by itself.
        frmArtTalles w;
        carga(w, "REMERA-LISA", "REMERA LISA");
        muestra(w);
        EXPECT_EQ(w.cmbVista->currentText(), "Lista");
        // Wrapping is what tells the two views apart: "Lista" wraps its entries into columns and
        // "Detalle" does not.
        EXPECT_TRUE(w.lstColores->isWrapping());
        pulsaSolapa(w, 2);
        w.cmbVista->setCurrentIndex(1);
        EXPECT_FALSE(w.lstColores->isWrapping());
        // The stored number is not the combo's index. Index 1 (Detalle) is stored as 1, but index
        // 0 (Lista) is stored as 2, as the end of the test shows.
        EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIPO_LISTA_COLORES'").toString().trimmed(),
                  "1");
        EXPECT_TRUE(w.grab().save(testsupport::capturaPath("variantes-colores-detalle.png")));
    }
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    EXPECT_EQ(w.cmbVista->currentText(), "Detalle");
    EXPECT_FALSE(w.lstColores->isWrapping());
    w.cmbVista->setCurrentIndex(0);
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIPO_LISTA_COLORES'").toString().trimmed(), "2");
}

TEST_F(VentanaListas, WordingAndStepButtonsOfBothModes)
{
    for (bool lados : {false, true}) {
        SCOPED_TRACE(lados);
        frmArtTalles w;
        carga(w, "1", "UNO", lados);
        muestra(w);
        // The expected wording is taken from redaccion itself, so this test proves that the window
        // shows it in the right places, not what the words are. The colour texts are literals
        // because they are the same in both modes.
        const PasosVariantes::Redaccion r = PasosVariantes::redaccion(lados);
        EXPECT_EQ(QStringList({w.SSTab1->tabText(0), w.SSTab1->tabText(1), w.SSTab1->tabText(2)}),
                  QStringList({r.solapaSexo, r.solapaTalle, "COLOR"}));
        EXPECT_EQ(QStringList({w.Label6->text(), w.Label2->text(), w.Label7->text(), w.Label8->text()}),
                  QStringList({r.solapaSexo, r.solapaTalle, r.instruccionSexo, r.instruccionTalle}));
        EXPECT_EQ(w.Label3->text(), "COLORES");
        EXPECT_EQ(w.Label4->text(), "Tilde los colores deseados y presione generar.");
        // Created hidden: the tabs are the steps.
        for (QPushButton* b : {w.cmdContinuar[0], w.cmdContinuar[1], w.cmdVolver[0], w.cmdVolver[1], w.cmdGenerar,
                               w.CmdTumbeca})
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        EXPECT_TRUE(w.grab().save(
            testsupport::capturaPath(QStringLiteral("variantes-talles%1.png").arg(lados ? "-lados" : ""))));
        // Shown, the step buttons check their list as the tabs do.
        ASSERT_EQ(w.SSTab1->currentIndex(), 1);
        tilda(w.lstTalles, {});
        // The button was created hidden and is shown first, because a simulated click is meant for
        // a visible widget.
        w.cmdContinuar[1]->show();
        esperaAviso();
        QTest::mouseClick(w.cmdContinuar[1], Qt::LeftButton);
        // With no size ticked the button raises the notice and the window stays on tab 1. With "S"
        // ticked the same button moves to tab 2, and no notice is queued for that click.
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_EQ(avisos[0].value("mensaje").toString(), PasosVariantes::avisoSinTilde(1, lados));
        tilda(w.lstTalles, {"S"});
        QTest::mouseClick(w.cmdContinuar[1], Qt::LeftButton);
        EXPECT_EQ(w.SSTab1->currentIndex(), 2);
        w.cmdVolver[1]->show();
        QTest::mouseClick(w.cmdVolver[1], Qt::LeftButton);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        // The fixture outlives a pass of the loop. Without this the second mode would find two
        // notices where it asserts one.
        avisos.clear();
        testsupport::op().clear();
    }
}

TEST_F(VentanaListas, RepairButtonAsksForTheStationCode)
{
    {
        // Not for a user who is no administrator.
        ModGlobal::gEsAdministrador = false;
        frmArtTalles w;
        carga(w, "REMERA-LISA", "REMERA LISA");
        muestra(w);
        EXPECT_FALSE(w.CmdTumbeca->isVisible());
    }
    // The administrator flag is global and outlives the test. A failed ASSERT returns at once, so
    // the flag is put back by a destructor and not by a last statement.
    struct Restaura {
        ~Restaura() { ModGlobal::gEsAdministrador = false; }
    } restaura;
    ModGlobal::gEsAdministrador = true;
    // A colour stored without a code gets the next one (the demo's are 1 to 4).
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('COLOR_ART_VERDE', 'DATOS', 'VERDE')");
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    ASSERT_TRUE(w.CmdTumbeca->isVisible());
    // QRect counts its right edge inside the rectangle, so a button flush with the top right
    // corner ends at width - 1.
    EXPECT_EQ(w.CmdTumbeca->geometry().topRight(), QPoint(w.width() - 1, 0));
    auto& op = testsupport::op();
    // An empty optional stands for a question left without an answer. The second text differs from
    // the first both in case and by a trailing blank, so its refusal does not tell which of the
    // two decides.
    struct Caso {
        std::optional<QString> respuesta;
        bool aceptada;
    } casos[] = {{QString("kupe@"), true}, {QString("KUPE@ "), false}, {std::nullopt, false}};
    for (const Caso& c : casos) {
        op.clear();
        avisos.clear();
        op.pushText(c.respuesta);
        // The refusal is queued after the text because the answers are used in the order of the
        // prompts: first the code is asked for, then the notice comes.
        if (!c.aceptada)
            esperaAviso();
        QTest::mouseClick(w.CmdTumbeca, Qt::LeftButton);
        ASSERT_FALSE(op.prompts().empty());
        EXPECT_EQ(op.prompts()[0].text, "clave");
        EXPECT_EQ(op.prompts()[0].title, "no usar RENUMERAR");
        ASSERT_EQ(avisos.size(), c.aceptada ? 0u : 1u);
        if (!c.aceptada) {
            EXPECT_EQ(avisos[0].value("mensaje").toString(), "CLAVE INCORRECTA");
            EXPECT_EQ(avisos[0].value("titulo").toString(), "ATENCION");
            EXPECT_EQ(avisos[0].value("estilo").toInt(), 0);
        }
    }
    // VERDE was inserted without a DESCRIPCION, the column that holds a catalogue entry's code.
    // The one accepted answer has filled it in.
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VERDE'").toString(),
              Utilidades::FormateaCodigo("5", 25));
}

TEST_F(VentanaListas, StockTabShowsAndExportsItsMatrix)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    pulsaSolapa(w, 4);
    ASSERT_TRUE(w.cmdExcel->isVisible());
    // Sizes by name; colours by code (BLANCO, NEGRO, ROJO, AZUL) and two
    // spare rows; 5 + 2 units of M and 4 of L in red.
    FlexGrid* m = w.MSFlexGrid2;
    // One heading column and four sizes. The seven rows are the heading, four colours and the two
    // spare ones.
    ASSERT_EQ(m->Cols(), 5);
    ASSERT_EQ(m->Rows(), 7);
    EXPECT_EQ(QStringList({m->TextMatrix(0, 1), m->TextMatrix(0, 2), m->TextMatrix(0, 3), m->TextMatrix(0, 4)}),
              QStringList({"L", "M", "S", "XL"}));
    EXPECT_EQ(m->TextMatrix(3, 0), "ROJO");
    EXPECT_EQ(m->TextMatrix(3, 2), "7");
    EXPECT_EQ(m->TextMatrix(3, 1), "4");
    EXPECT_EQ(m->modelo().estilo(3, 0).backColor, 255);
    // White is drawn as stored; black (0) has no colour of its own.
    EXPECT_EQ(m->modelo().estilo(1, 0).backColor, 16777215);
    EXPECT_EQ(m->modelo().estilo(2, 0).backColor, -1);
    EXPECT_EQ(m->ColWidth(0), 1500);
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath("variantes-stock.png")));

    // Earlier prompts are dropped, so that an OpenExternal found below can only come from this
    // export. Its text is the path of the file written.
    testsupport::op().clear();
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    QString archivo;
    for (const OperatorPrompt& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::OpenExternal)
            archivo = p.text;
    ASSERT_FALSE(archivo.isEmpty());
    const LectorXlsx x(archivo);
    ASSERT_TRUE(x.ok());
    // No title rows: the matrix from the first row on, not the children.
    EXPECT_EQ(x.celda("C1").valor.toString(), "M");
    // The sheet counts from A and 1 where the grid counts from 0, so grid cell (3, 0) is A4 and
    // the 7 at (3, 2) is C4.
    EXPECT_EQ(x.celda("A4").valor.toString(), "ROJO");
    EXPECT_EQ(x.celda("C4").valor.toDouble(), 7.0);
    EXPECT_EQ(x.celda("B4").valor.toDouble(), 4.0);
    QFile::remove(archivo);

    // A visit again rebuilds it from the database.
    ejecuta("DELETE FROM V_MV_STOCK WHERE IDARTICULO = 'REMERA-LISA|H|3|3'");
    // Going to tab 3 first makes the click on tab 4 a new visit. The deleted row was the stock of
    // size 3 (L) in colour 3 (ROJO), so that cell falls from 4 to "0" and is not left blank.
    pulsaSolapa(w, 3);
    pulsaSolapa(w, 4);
    EXPECT_EQ(m->TextMatrix(3, 1), "0");
}
