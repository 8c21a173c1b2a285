// The variants window offscreen on a copy of the demo database: its load in
// both modes, its caption, tabs and rows, F5 in the grid and the drag-fill.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "base_variantes.h"
#include "ventana_variantes.h"
#include "lookup/lib_frmcons3.h"
#include "platform/flexgrid.h"
#include "ui/convenciones.h"
#include "variants/frmarttalles.h"

using namespace variantestest;
using namespace FilasVariantes;

namespace {

// Drives the real frmArtTalles window on a SQLite database and checks what an operator would see,
// along with the state flags behind it. A test first changes the settings or items it needs,
// because the window reads them while loading, and then loads it through carga or
// frmArtTalles::Abre. Clicks, keys and drags go to the widgets as mouse and key events. Modal
// windows are answered by handlers queued in testsupport::op(), which must be pushed before the
// action that opens them; the prompts shown are recorded there too.
class VentanaVariantes : public BaseVariantes {
protected:
    // Replaces the base set-up: the TEST_F tests here have no parameter to take an engine from, so
    // it is named.
    void SetUp() override { abre(Engine::SQLite); }

    // Procedencia mode: the shirt and its children, linked by PROCEDENCIA.
    static void camisas()
    {
        // The setting has to be stored before a window loads, since it decides how the children
        // are found.
        cfg("PROCEDENCIACOMOID", "SI");
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, URL1) VALUES ('CAMISA', 'CAMISA LISA', '1')");
        // Code, sex, size, colour and web flag. The five colours all differ, which lets the drag
        // test tell a filled cell from an untouched one.
        const char* hijos[][5] = {
            {"CAMISA-1", "H", "S", "ROJO", "1"},  {"CAMISA-2", "H", "M", "AZUL", "1"},
            {"CAMISA-3", "M", "S", "NEGRO", "1"}, {"CAMISA-4", "M", "M", "BLANCO", "1"},
            {"CAMISA-5", "M", "L", "VERDE", "1"},
        };
        // %2 is used twice, for the end of the description and for SexoDefault.
        for (const auto& h : hijos)
            ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, SexoDefault, "
                                   "TalleDefault, ColorDefault, URL1) VALUES ('%1', 'CAMISA %2', 'CAMISA', '%2', '%3', "
                                   "'%4', '%5')")
                        .arg(QLatin1String(h[0]), QLatin1String(h[1]), QLatin1String(h[2]), QLatin1String(h[3]),
                             QLatin1String(h[4])));
    }
};

}  // namespace

TEST_F(VentanaVariantes, RemeraLisaOpensOnItsCodes)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    EXPECT_EQ(w.windowTitle(), "Detalle de Sexo, Talles y Colores del articulo REMERA-LISA - REMERA LISA");
    EXPECT_EQ(w.SSTab1->currentIndex(), 3);
    EXPECT_EQ(w.SSTab1->tabText(3), "CODIGO");
    EXPECT_TRUE(w.SSTab1->isTabVisible(0));
    EXPECT_FALSE(w.frmInfo->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdBuscarart->isVisibleTo(&w));

    // The two active children, not the suspended one, and the empty row.
    FlexGrid* g = w.MSFlexGrid1;
    // Four rows: the headings, two children and the empty row for a new entry.
    ASSERT_EQ(g->Rows(), 4);
    // Sorted before comparing, so the test does not depend on the order of the rows.
    QStringList vistos = codigos(g);
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, QStringList({"REMERA-LISA|H|2|3", "REMERA-LISA|H|3|3"}));
    const int m = filaDe(g, "REMERA-LISA|H|2|3");
    // One text per grid column, in column order. The codes in the item's key are shown as names:
    // size 2 is M and colour 3 is ROJO.
    const QStringList fila = {"REMERA-LISA|H|2|3", "NO", "REMERA-LISA|H|2|3", "REMERA LISA H M ROJO", "H", "M", "ROJO",
                              "7791234000012", "", "", "0"};
    for (int c = 0; c < kColumnas; ++c)
        EXPECT_EQ(g->TextMatrix(m, c), fila[c]) << c;
    EXPECT_EQ(g->TextMatrix(filaDe(g, "REMERA-LISA|H|3|3"), kColTalle), "L");
    EXPECT_EQ(fondo(g, m, kColCodigo), kBlanco);
    EXPECT_EQ(fondo(g, m, kColWeb), kRojo);
    EXPECT_EQ(g->TextMatrix(3, kColCodigo), "");
    // The web column is filled and coloured as in the other mode, but a width of 0 hides it here.
    EXPECT_EQ(g->ColWidth(kColWeb), 0);
    // Filling the grid during the load must not count as a change by the operator.
    EXPECT_FALSE(w.mGrillaModificada);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    muestra(w);
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath("variantes-remera-lisa.png")));

    // In the side wording the caption and the titles say so.
    frmArtTalles l;
    carga(l, "REMERA-LISA", "REMERA LISA", true);
    EXPECT_EQ(l.windowTitle(), "Detalle de Lado, Medida y Colores del articulo REMERA-LISA - REMERA LISA");
    EXPECT_EQ(l.MSFlexGrid1->TextMatrix(0, kColSexo), "Lado");
    EXPECT_EQ(l.MSFlexGrid1->TextMatrix(0, kColTalle), "Medida");
}

TEST_F(VentanaVariantes, StartingTabFollowsTheStoredChildren)
{
    // No children: the sizes, without a message.
    {
        frmArtTalles w;
        carga(w, "1", "UNO");
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        // Only the headings and the empty row.
        EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
        EXPECT_TRUE(testsupport::op().prompts().empty());
    }
    // Every child suspended: the codes, with only the empty row.
    ejecuta("UPDATE V_TARMENO SET SUSPENDIDO = 1 WHERE IDARTICULO LIKE 'REMERA-LISA|%'");
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    // Suspended children still count when the starting tab is chosen, although none of them gets a
    // row.
    EXPECT_EQ(w.SSTab1->currentIndex(), 3);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, kColCodigo), "");
}

TEST_F(VentanaVariantes, TabMovesCheckTheTicksGoingForward)
{
    frmArtTalles w;
    carga(w, "1", QString(), true);
    muestra(w);
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    QTabBar* barra = w.SSTab1->tabBar();
    // Clicks the tab bar instead of setting the index, so the move goes through the window as an
    // operator's does.
    const auto pulsa = [&](int t) { QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(t).center()); };
    auto& op = testsupport::op();

    std::vector<QVariantMap> avisos;
    // Queues the answer to one notice and keeps its fields. It has to run before the click that
    // brings the notice up.
    const auto aviso = [&] {
        op.push([&](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
            EXPECT_EQ(p.text, "FrmMsgBox");
            avisos.push_back(r->fields);
            return 1;
        });
    };

    // Forward to the colours with nothing ticked: the sides are missing.
    ASSERT_EQ(w.LstSexo->item(2)->checkState(), Qt::Checked);   // "U - INDISTINTO", ticked at load
    w.LstSexo->item(2)->setCheckState(Qt::Unchecked);
    // A made-up value, so that the "." expected below proves that the label was reset.
    w.lblCodTalle->setText("7");
    aviso();
    pulsa(2);
    // The click asked for tab 2, but the window goes to the first tab that lacks a tick, here the
    // sides.
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.lblCodTalle->text(), ".");
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].value("mensaje").toString(), "Debe seleccionar al menos un lado.");
    // Backwards, and to the stock, nothing is checked.
    op.clear();
    ASSERT_EQ(w.LstSexo->item(0)->text(), "D - DERECHA");
    w.LstSexo->item(0)->setCheckState(Qt::Checked);
    // No measure is ticked yet, so this move would be stopped if the stock tab were checked like
    // the colours.
    pulsa(4);
    EXPECT_EQ(w.SSTab1->currentIndex(), 4);
    EXPECT_TRUE(w.cmdExcel->isVisible());
    pulsa(1);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_FALSE(w.cmdExcel->isVisible());
    EXPECT_TRUE(op.prompts().empty());
    // A side ticked, no measure: forward to the colours stops at the measures.
    pulsa(0);
    aviso();
    pulsa(2);
    // The side passes this time, so the window stops one tab further on.
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_EQ(avisos[1].value("mensaje").toString(), "Debe seleccionar al menos una medida.");
    EXPECT_EQ(avisos[1].value("estilo").toInt(), 64);
    EXPECT_EQ(avisos[1].value("titulo").toString(), "Aviso");

    // Leaving the codes with changes clears the flag (the save runs first).
    pulsa(3);
    // Raised by hand, without editing a cell; the move from tab 3 to tab 4 is what lowers it.
    w.mGrillaModificada = true;
    pulsa(4);
    EXPECT_FALSE(w.mGrillaModificada);
}

TEST_F(VentanaVariantes, ProcedenciaModeOpenedOnAChild)
{
    camisas();
    frmArtTalles w;
    // Lower case and a wrong description on purpose: the code is still found, and the caption
    // below shows the stored description of the parent.
    carga(w, "camisa-4", "LO QUE DIGA LA FICHA");
    // The child's PROCEDENCIA is the parent shown; the child is marked.
    EXPECT_EQ(w.pCodArtPadre, "CAMISA");
    EXPECT_EQ(w.pCodArtSeleccionado, "CAMISA-4");
    EXPECT_EQ(w.windowTitle(), "Detalle de Sexo, Talles y Colores del articulo CAMISA - CAMISA LISA");
    EXPECT_TRUE(w.frmInfo->isVisibleTo(&w));
    EXPECT_EQ(w.lblIdarticulo->text(), "CAMISA");
    EXPECT_EQ(w.lblDetalle->text(), "CAMISA LISA");
    EXPECT_TRUE(w.cmdBuscarart->isVisibleTo(&w));
    EXPECT_TRUE(w.chkMostrarWeb->isChecked());
    // In this mode the codes tab is the only one of the five left visible.
    for (int t : {0, 1, 2, 4})
        EXPECT_FALSE(w.SSTab1->isTabVisible(t)) << t;
    EXPECT_EQ(w.SSTab1->currentIndex(), 3);
    EXPECT_EQ(w.SSTab1->tabText(3), "ARTICULOS");

    FlexGrid* g = w.MSFlexGrid1;
    // The headings, five children and the empty row; the parent has no row of its own.
    ASSERT_EQ(g->Rows(), 7);
    const int f = filaDe(g, "CAMISA-4");
    ASSERT_GT(f, 0);
    // The cursor is placed on the child the window was opened with, besides the yellow marking of
    // its row.
    EXPECT_EQ(g->Row(), f);
    EXPECT_EQ(g->Col(), int(kColCodigo));
    for (int c = kColCodigo; c < kColumnas; ++c)
        EXPECT_EQ(fondo(g, f, c), kAmarillo) << c;
    EXPECT_EQ(fondo(g, filaDe(g, "CAMISA-1"), kColCodigo), kBlanco);
    EXPECT_EQ(g->TextMatrix(f, kColWeb), "SI");
    EXPECT_EQ(fondo(g, f, kColWeb), kVerde);
    // Parent, sex and size joined by bars. The colour is not part of this key.
    EXPECT_EQ(g->TextMatrix(f, kColProcedencia), "CAMISA|M|M");
    // The width is kept in whole steps of 15: 2200 / 15 is 146 in integers, and 146 * 15 gives
    // 2190.
    EXPECT_EQ(g->ColWidth(kColProcedencia), 2200 / 15 * 15);
    muestra(w);
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath("variantes-procedencia.png")));

    // Opened on the parent itself: it stays the parent, no child is marked.
    frmArtTalles p;
    // No description is passed, so the one checked below comes from the stored item.
    carga(p, "CAMISA");
    EXPECT_EQ(p.pCodArtPadre, "CAMISA");
    EXPECT_EQ(p.pCodArtSeleccionado, "");
    EXPECT_EQ(p.pDescPadre, "CAMISA LISA");
}

TEST_F(VentanaVariantes, MixedWebFlagsShowARedCaption)
{
    camisas();
    // The caption colour tells equal flags from mixed ones: 0 when all agree, kRojo when they
    // differ.
    const auto colorCaja = [](frmArtTalles& w) {
        return Convenciones::aColorVB(w.chkMostrarWeb->palette().color(QPalette::WindowText));
    };
    {
        frmArtTalles w;
        carga(w, "CAMISA");
        EXPECT_TRUE(w.chkMostrarWeb->isChecked());
        EXPECT_EQ(colorCaja(w), 0);
        // Ticking the box during the load must not raise the flag that stands for a change to be
        // saved.
        EXPECT_FALSE(w.mWebModificado);
    }
    ejecuta("UPDATE V_TARMENO SET URL1 = 'NO' WHERE IDARTICULO = 'CAMISA-3'");
    // A new window, because the flags are read when it loads.
    frmArtTalles w;
    carga(w, "CAMISA");
    EXPECT_EQ(colorCaja(w), kRojo);

    // All rows marked and saved at once: one flag again, the caption black.
    w.chkMostrarWeb->setChecked(true);
    w.marcaWebTodos(true);
    w.mWebModificado = true;
    w.grabaMostrarWeb();
    EXPECT_FALSE(w.mWebModificado);
    EXPECT_EQ(colorCaja(w), 0);
    // The parent and its five children make 6, so the save also covers the parent and turns the
    // 'NO' of CAMISA-3 back into '1'.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE URL1 = '1' AND (IDARTICULO = 'CAMISA' OR PROCEDENCIA = "
                    "'CAMISA')")
                  .toInt(),
              6);
    // Stops before the last row, which is the empty one.
    for (int f = 1; f < w.MSFlexGrid1->Rows() - 1; ++f)
        EXPECT_EQ(w.MSFlexGrid1->TextMatrix(f, kColWeb), "SI");
}

TEST_F(VentanaVariantes, F5OnACodeCellLoadsTheChosenItem)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    // The empty row's code cell, clicked and F5: the list of items.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, 3, kColCodigo));
    ASSERT_EQ(g->Row(), 3);
    ASSERT_EQ(g->Col(), int(kColCodigo));
    bool listada = false;
    // Runs while the key press below is still being handled: it takes the look-up window from the
    // request, finds the item in whichever column shows it, and accepts that row. Returning 0
    // leaves the look-up without a choice.
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* l = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        EXPECT_NE(l, nullptr);
        if (!l)
            return 0;
        for (int f = 0; f < l->ListView1()->model()->rowCount(); ++f)
            for (int c = 0; c < l->ListView1()->model()->columnCount(); ++c)
                if (l->textoCelda(f, c).trimmed() == "COSTO-EJEMPLO") {
                    listada = true;
                    l->seleccionaFila(f);
                    l->Aceptar();
                    return l->result();
                }
        return 0;
    });
    QTest::keyClick(g, Qt::Key_F5);
    // Without this check, a look-up that never opened or did not list the item would be harder to
    // tell from a row that was not filled.
    EXPECT_TRUE(listada);
    EXPECT_EQ(g->TextMatrix(3, kColCodigo), "COSTO-EJEMPLO");
    EXPECT_EQ(g->TextMatrix(3, kColClave), "COSTO-EJEMPLO");
    EXPECT_EQ(g->TextMatrix(3, kColDescripcion), "EJEMPLO DE CADENA DE COSTO");
    EXPECT_EQ(fondo(g, 3, kColDescripcion), kBlanco);
    // After the look-up closes, the cursor and the focus must be back in the grid so that typing
    // can go on there.
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), int(kColCodigo));
    EXPECT_EQ(QApplication::focusWidget(), g);

    // A look-up left without a choice leaves the row as it was.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, 1, kColDescripcion));
    const QString antes = g->TextMatrix(1, kColCodigo);
    testsupport::op().push([](const OperatorPrompt&, ModalRequest*) -> QVariant { return 0; });
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(g->TextMatrix(1, kColCodigo), antes);
    // The queued answer was used up, so F5 did open a look-up and the unchanged row is not due to
    // a key that did nothing.
    EXPECT_EQ(testsupport::op().pending(), 0);
}

TEST_F(VentanaVariantes, DragFromRowFiveUpToRowTwoFillsTheColour)
{
    camisas();
    frmArtTalles w;
    carga(w, "CAMISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    ASSERT_EQ(g->Rows(), 7);
    QWidget* vp = g->viewport();
    // Read before the drag: the cell where the button goes down is the source, even when the drag
    // goes upwards.
    const QString quinta = g->TextMatrix(5, kColColor);
    const QString primera = g->TextMatrix(1, kColColor);
    QTest::mousePress(vp, Qt::LeftButton, {}, centro(g, 5, kColColor));
    QTest::mouseMove(vp, centro(g, 3, kColColor));
    // The release row ends the range. Rows 2 to 5 are filled, though the only move event was over
    // row 3.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centro(g, 2, kColColor));
    for (int f = 2; f <= 5; ++f)
        EXPECT_EQ(g->TextMatrix(f, kColColor), quinta) << f;
    EXPECT_EQ(g->TextMatrix(1, kColColor), primera);
    EXPECT_TRUE(w.mGrillaModificada);
    // The drag state must be back at rest, or the next press would start from an old column.
    EXPECT_FALSE(w.mArrastrando);
    EXPECT_EQ(w.mColArrastre, -1);

    // The sex column: the Procedencia keys follow.
    const QString sexo = g->TextMatrix(1, kColSexo);
    QTest::mousePress(vp, Qt::LeftButton, {}, centro(g, 1, kColSexo));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centro(g, 5, kColSexo));
    for (int f = 1; f <= 5; ++f)
        EXPECT_EQ(g->TextMatrix(f, kColProcedencia),
                  "CAMISA|" + sexo + "|" + g->TextMatrix(f, kColTalle)) << f;

    // A drag that ends in another column, or one over the size column,
    // fills nothing.
    const QString tercera = g->TextMatrix(3, kColColor);
    // Row 3 now holds the colour dragged from row 5, which differs from that of row 1, so a wrong
    // fill would show.
    QTest::mousePress(vp, Qt::LeftButton, {}, centro(g, 1, kColColor));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centro(g, 3, kColTalle));
    EXPECT_EQ(g->TextMatrix(3, kColColor), tercera);
    const QString talle = g->TextMatrix(4, kColTalle);
    QTest::mousePress(vp, Qt::LeftButton, {}, centro(g, 1, kColTalle));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centro(g, 4, kColTalle));
    EXPECT_EQ(g->TextMatrix(4, kColTalle), talle);
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath("variantes-relleno.png")));
}

TEST_F(VentanaVariantes, OpenerRefusesAnItemNotStored)
{
    // Three refusals: a code that is not stored, an empty code, and the barcode of an existing
    // child. Each one gives a single message and no window.
    frmArtTalles::Abre(nullptr, "NO-EXISTE", "ALGO");
    frmArtTalles::Abre(nullptr, "", "");
    // A barcode is not the item's code.
    frmArtTalles::Abre(nullptr, "7791234000012", "");
    const auto& p = testsupport::op().prompts();
    ASSERT_EQ(p.size(), 3u);
    for (const OperatorPrompt& x : p) {
        EXPECT_EQ(x.kind, OperatorPrompt::Message);
        EXPECT_EQ(x.text, "Debe grabar el articulo para poder ingresar al detalle.");
        EXPECT_EQ(x.title, "Aviso");
        EXPECT_EQ(x.style, int(Msg::OkOnly) | int(Msg::Information));
    }
    testsupport::op().clear();

    // A stored item: the window, with the side wording of the setting.
    cfg("SincronizaPrecios", "si");
    frmArtTalles* vista = nullptr;
    // The window's fields are checked in here, while it is open; after Abre returns, the pointer
    // is only compared with null.
    testsupport::op().push([&](const OperatorPrompt& pr, ModalRequest* r) -> QVariant {
        EXPECT_EQ(pr.text, "frmArtTalles");
        vista = r ? qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        EXPECT_NE(vista, nullptr);
        if (vista) {
            EXPECT_TRUE(vista->pLados);
            EXPECT_EQ(vista->pCodArtPadre, "REMERA-LISA");
            // Four rows, as in the first test, so the opener had loaded the window before showing
            // it.
            EXPECT_EQ(vista->MSFlexGrid1->Rows(), 4);
        }
        return 0;
    });
    frmArtTalles::Abre(nullptr, "REMERA-LISA", "REMERA LISA");
    EXPECT_NE(vista, nullptr);
}
