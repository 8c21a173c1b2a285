// The children's grid edited as an operator does, offscreen on a copy of
// the demo database: keys typed on the grid and in its editor, clicks and
// double clicks on cells, in code mode and in Procedencia mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "base_variantes.h"
#include "ventana_variantes.h"

using namespace variantestest;
using namespace FilasVariantes;

namespace {

class EdicionVariantes : public BaseVariantes {
protected:
    void SetUp() override { abre(Engine::SQLite); }

    static void clic(FlexGrid* g, int fila, int col)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila, col));
    }
    // A text typed on the current cell: its first character opens the
    // editor, the rest goes into it, then `tecla`.
    static void escribe(frmArtTalles& w, const QString& texto, Qt::Key tecla = Qt::Key_Return)
    {
        QTest::keyClicks(w.MSFlexGrid1, texto.left(1));
        QTest::keyClicks(w.txtEdit, texto.mid(1));
        QTest::keyClick(w.txtEdit, tecla);
    }
};

}  // namespace

// Code mode: only the description, the barcode and the supplier code
// open; a typed character replaces, Enter keeps the text; Enter writes and
// moves down only from the barcode; Esc writes nothing; Up and Down; what
// is typed is typed ("S.A."); a barcode of another row is refused in the
// editor, which stays open.
TEST_F(EdicionVariantes, CodeModeKeys)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    ASSERT_EQ(g->Rows(), 4);
    const QString desc1 = g->TextMatrix(1, kColDescripcion);

    clic(g, 1, kColDescripcion);
    QTest::keyClicks(g, "A");
    EXPECT_TRUE(w.txtEdit->isVisible());
    EXPECT_EQ(w.txtEdit->text(), "A");
    EXPECT_TRUE(w.mGrillaModificada) << "the character that opens the editor is typed";
    QTest::keyClick(w.txtEdit, Qt::Key_Escape);
    EXPECT_FALSE(w.txtEdit->isVisible());
    EXPECT_EQ(g->TextMatrix(1, kColDescripcion), desc1);
    EXPECT_TRUE(w.isVisible()) << "Esc in the editor leaves the window open";

    w.mGrillaModificada = false;
    QTest::keyClick(g, Qt::Key_Return);
    ASSERT_TRUE(w.txtEdit->isVisible());
    EXPECT_EQ(w.txtEdit->text(), desc1);
    EXPECT_EQ(w.txtEdit->cursorPosition(), desc1.size());
    QTest::keyClicks(w.txtEdit, " S.A.");
    QTest::keyClick(w.txtEdit, Qt::Key_Return);
    EXPECT_FALSE(w.txtEdit->isVisible());
    EXPECT_EQ(g->TextMatrix(1, kColDescripcion), desc1 + " S.A.");
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), kColDescripcion);
    EXPECT_TRUE(w.mGrillaModificada);

    // The code, sex, size and colour come from the generation.
    for (int col : {kColCodigo, kColSexo, kColTalle, kColColor}) {
        clic(g, 1, col);
        QTest::keyClick(g, Qt::Key_Z);
        EXPECT_FALSE(w.txtEdit->isVisible()) << col;
    }

    // The barcode: down a row; on the empty last row nothing moves.
    clic(g, 1, kColBarra);
    escribe(w, "123");
    EXPECT_EQ(g->TextMatrix(1, kColBarra), "123");
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), kColBarra);
    clic(g, 3, kColBarra);
    QTest::keyClick(g, Qt::Key_Return);
    QTest::keyClick(w.txtEdit, Qt::Key_Return);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Rows(), 4) << "no row after one without a code";
    // The supplier code stays.
    clic(g, 2, kColProveedor);
    escribe(w, "PR-2");
    EXPECT_EQ(g->TextMatrix(2, kColProveedor), "PR-2");
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), kColProveedor);

    // Up keeps the column; Down goes to column 0 of the next row.
    clic(g, 2, kColDescripcion);
    escribe(w, "DOS", Qt::Key_Up);
    EXPECT_EQ(g->TextMatrix(2, kColDescripcion), "DOS");
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), kColDescripcion);
    escribe(w, "UNO", Qt::Key_Up);
    EXPECT_EQ(g->Row(), 1);
    escribe(w, "UNO", Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 0);

    // Row 2's barcode typed into row 1: refused, the editor keeps it.
    const QString barra2 = g->TextMatrix(2, kColBarra);
    ASSERT_FALSE(barra2.isEmpty());
    testsupport::op().clear();
    QVariantMap aviso;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        aviso = r ? r->fields : QVariantMap();
        return 1;
    });
    clic(g, 1, kColBarra);
    escribe(w, barra2 + " ");
    EXPECT_EQ(aviso.value("mensaje").toString(),
              "Ya se informo el codigo de barras ingresado.\r\nArticulo : " + g->TextMatrix(2, kColCodigo) + " - "
                  + g->TextMatrix(2, kColDescripcion) + "\r\nCodigo de Barra : " + barra2);
    EXPECT_EQ(aviso.value("estilo").toInt(), 64);
    EXPECT_TRUE(w.txtEdit->isVisible());
    EXPECT_EQ(w.txtEdit->text(), barra2 + " ");
    EXPECT_EQ(g->TextMatrix(1, kColBarra), "123");
    QTest::keyClick(w.txtEdit, Qt::Key_Escape);
    EXPECT_EQ(g->TextMatrix(1, kColBarra), "123");

    // "Grabar" with the editor still open saves what it holds.
    g->setTextMatrix(1, kColBarra, "");
    clic(g, 2, kColDescripcion);
    QTest::keyClicks(g, "R");
    QTest::keyClicks(w.txtEdit, "EMERA GRABADA");
    QString grabado;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        grabado = r ? r->fields.value("mensaje").toString() : QString();
        return 1;
    });
    QTest::mouseClick(w.cmdGrabarArticulos, Qt::LeftButton);
    EXPECT_EQ(grabado, "Grabado correctamente!");
    EXPECT_FALSE(w.txtEdit->isVisible());
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(g->TextMatrix(2, kColCodigo)))
                  .toString()
                  .trimmed(),
              "REMERA GRABADA");
    EXPECT_FALSE(w.mGrillaModificada);
}

// A barcode of another row left by any key but Enter: told once, the cell
// given back its stored text, the box closed and, saved then, nothing
// written; a cell opened and left unchanged marks nothing as modified.
TEST_F(EdicionVariantes, ARefusedBarcodeLeftByAnyKeyIsGivenBack)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    ASSERT_EQ(g->Rows(), 4);
    const QString barra1 = g->TextMatrix(1, kColBarra), barra2 = g->TextMatrix(2, kColBarra);
    ASSERT_FALSE(barra2.isEmpty());
    for (const Qt::Key salida : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_unknown}) {
        SCOPED_TRACE(int(salida));
        testsupport::op().clear();
        int avisos = 0;
        testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) -> QVariant {
            ++avisos;
            return 1;
        });
        clic(g, 1, kColBarra);
        QTest::keyClicks(g, barra2.left(1));
        QTest::keyClicks(w.txtEdit, barra2.mid(1));
        if (salida == Qt::Key_unknown)
            clic(g, 3, kColDescripcion);
        else
            QTest::keyClick(w.txtEdit, salida);
        QApplication::processEvents();
        EXPECT_EQ(avisos, 1);
        EXPECT_TRUE(w.txtEdit->isHidden());
        EXPECT_EQ(g->TextMatrix(1, kColBarra), barra1);
    }
    w.mGrillaModificada = false;
    clic(g, 1, kColDescripcion);
    QTest::keyClick(g, Qt::Key_Return);
    ASSERT_TRUE(w.txtEdit->isVisible());
    QTest::keyClick(w.txtEdit, Qt::Key_Tab);
    EXPECT_TRUE(w.txtEdit->isHidden());
    EXPECT_FALSE(w.mGrillaModificada) << "an unchanged cell is no change";
}

// Procedencia mode: a child typed in from the keyboard, Enter walking code,
// sex, size, colour, barcode and supplier code, the row's key following
// its sex and size, a new row after it; the web flag's double click;
// Insert and End on the grid.
TEST_F(EdicionVariantes, ProcedenciaModeTypingAndTheWebFlag)
{
    camisaConHijo();
    frmArtTalles w;
    carga(w, "CAMISA", "CAMISA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    ASSERT_EQ(g->Rows(), 3);

    clic(g, 2, kColCodigo);
    const struct {
        const char* texto;
        int col;   // where Enter leaves the current cell
    } pasos[] = {{"CAMISA-9", kColSexo}, {"H", kColTalle}, {"38", kColColor}, {"AZUL", kColBarra},
                 {"7790000000103", kColProveedor}};
    for (const auto& p : pasos) {
        escribe(w, QLatin1String(p.texto));
        EXPECT_EQ(g->Row(), 2) << p.texto;
        EXPECT_EQ(g->Col(), p.col) << p.texto;
    }
    EXPECT_EQ(g->TextMatrix(2, kColProcedencia), "CAMISA|H|38");
    escribe(w, "PR-9");
    EXPECT_EQ(g->Rows(), 4) << "a row after the one with a code";
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), kColCodigo);
    const QStringList fila = {"", "", "CAMISA-9", "", "H", "38", "AZUL", "7790000000103", "PR-9", "CAMISA|H|38"};
    for (int c = 0; c < fila.size(); ++c)
        EXPECT_EQ(g->TextMatrix(2, c), fila[c]) << c;
    // Enter on the description stays.
    clic(g, 2, kColDescripcion);
    escribe(w, "CAMISA NUEVA");
    EXPECT_EQ(g->Col(), kColDescripcion);

    // The web flag: a double click turns "SI" into "NO"; on red it does nothing.
    w.mGrillaModificada = false;
    ASSERT_EQ(g->TextMatrix(1, kColWeb), "SI");
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro(g, 1, kColWeb));
    EXPECT_EQ(g->TextMatrix(1, kColWeb), "NO");
    EXPECT_EQ(fondo(g, 1, kColWeb), kRojo);
    EXPECT_TRUE(w.mGrillaModificada);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro(g, 1, kColWeb));
    EXPECT_EQ(g->TextMatrix(1, kColWeb), "NO");
    EXPECT_FALSE(w.txtEdit->isVisible());
    // Typed, a web cell reads "SI" or "NO" once left.
    clic(g, 1, kColWeb);
    QTest::keyClicks(g, "s");
    clic(g, 1, kColDescripcion);
    EXPECT_EQ(g->TextMatrix(1, kColWeb), "SI");
    EXPECT_EQ(fondo(g, 1, kColWeb), kVerde);
    // A double click elsewhere opens the editor on the cell's text.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro(g, 1, kColColor));
    EXPECT_TRUE(w.txtEdit->isVisible());
    EXPECT_EQ(w.txtEdit->text(), "ROJO");
    QTest::keyClick(w.txtEdit, Qt::Key_Escape);

    // Insert: an empty row at the current one.  End: the focus moves on.
    clic(g, 1, kColDescripcion);
    QTest::keyClick(g, Qt::Key_Insert);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->TextMatrix(1, kColCodigo), "");
    EXPECT_EQ(g->TextMatrix(2, kColCodigo), "CAMISA-1");
    g->setFocus();
    QTest::keyClick(g, Qt::Key_End);
    EXPECT_NE(QApplication::focusWidget(), g);
}
