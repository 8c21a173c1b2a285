// The cell editor and the filter boxes as the operator uses them, through
// the program's own start-up on a demo copy: keys typed on cells, Enter in
// the edit box, clicks away, the modes and the price right, the filter boxes
// validated once per visit, and F5's look-ups into a box or a cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/utilvel.h"
#include "item/reglasceldaventa.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/lib_frmcons3tree.h"
#include "platform/controles.h"
#include "platform/programa.h"
#include "sheet/priceeditor/frmpreciosventa.h"
#include "sheet/priceeditor/preciosventa.h"
#include "../itemwindow/volcado_util.h"
#include "clic.h"
#include "planilla_util.h"

namespace {

using namespace planillatest;

class EditorVentana : public ConVentana {
protected:
    void SetUp() override
    {
        creaBaseSqlite("EDITORPL");
        if (HasFatalFailure())
            return;
        for (const char* s : {
                 "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('  77', 'MARCA 77')",
                 "UPDATE V_TARMENO SET COSTO = 10, CODIGOBARRA = '7790001000019' WHERE ID = (SELECT MIN(ID) FROM "
                 "V_TARMENO)",
             })
            ejecuta(QString::fromUtf8(s));
    }
    // The program started and the sheet loaded with blank filters.
    Frm_PlanillaEdt* abre(const QString& usuario = "ADMIN", const QString& clave = "admin",
                          const QString& adicional = QString())
    {
        return arrancaYCarga(usuario, clave, adicional);
    }
    FlexGrid& g() { return *w_->mGrilla; }
    QLineEdit* caja() { return w_->mTxtEdit; }
    int col(const char* titulo) { return w_->ColId(QLatin1String(titulo)); }
    // A click on a cell's rectangle.
    void clic(int fila, int c)
    {
        g().scrollTo(g().model()->index(fila, c));
        QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(fila, c)).center());
    }
    // Posted arrows and the focus changes run.
    static void pendientes()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // The operator of a look-up list: the row holding `texto` in any column
    // accepted, or the list cancelled; the list's statement kept.
    static auto eligeEnLista(const QString& texto, QString* sentencia = nullptr)
    {
        return [texto, sentencia](const OperatorPrompt&, ModalRequest* r) -> QVariant {
            auto* l = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
            if (!l)
                return 0;
            if (sentencia)
                *sentencia = r->fields.value("sql").toString();
            for (int i = 0; i < l->modelo()->rowCount(); ++i)
                for (int c = 0; c < l->modelo()->columnCount(); ++c)
                    if (l->textoCelda(i, c).trimmed() == texto) {
                        l->seleccionaFila(i);
                        l->Aceptar();
                        return l->result();
                    }
            l->Cancelar();
            return l->result();
        };
    }
    QStringList mensajes() const
    {
        QStringList m;
        for (const auto& p : testsupport::op().prompts())
            m << p.title + ": " + p.text;
        return m;
    }

};

TEST_F(EditorVentana, TypingOpensTheBoxAndEnterValidatesAndMovesOn)
{
    ASSERT_TRUE(abre());
    const int costo = col("Costo");
    ASSERT_GT(costo, 0);
    clic(1, costo);
    EXPECT_EQ(Controles::DataField(caja()), "Costo");
    EXPECT_TRUE(caja()->isHidden()) << "a click never opens";

    // "5" typed on the cost opens the box over the cell with "5"
    QTest::keyClick(&g(), Qt::Key_5);
    ASSERT_FALSE(caja()->isHidden());
    EXPECT_EQ(caja()->text(), "5");
    EXPECT_EQ(caja()->cursorPosition(), 1);
    EXPECT_TRUE(caja()->hasFocus());
    const QRect celda = g().visualRect(g().model()->index(1, costo));
    EXPECT_EQ(caja()->geometry().topLeft(), g().viewport()->mapTo(w_->VlDbGrid1, celda.topLeft()));

    // a refused value keeps the box, its text and the current cell
    QTest::keyClicks(caja(), "x");
    QTest::keyClick(caja(), Qt::Key_Return);
    pendientes();
    EXPECT_EQ(mensajes(), QStringList{"Aviso al operador...: Debe ingresar un valor numérico."});
    EXPECT_EQ(testsupport::op().prompts()[0].style, int(Msg::OkOnly) | Msg::Critical);
    EXPECT_TRUE(w_->mError);
    EXPECT_FALSE(caja()->isHidden());
    EXPECT_EQ(caja()->text(), "5x");
    EXPECT_EQ(g().Col(), costo);
    EXPECT_EQ(g().Row(), 1);

    // the point stays as typed and reads as the decimal point; Enter takes
    // the value into the cell and moves one column right
    testsupport::op().clear();
    QTest::keyClick(caja(), Qt::Key_Backspace);
    QTest::keyClicks(caja(), ".25");
    EXPECT_EQ(caja()->text(), "5.25");
    QTest::keyClick(caja(), Qt::Key_Return);
    pendientes();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_TRUE(caja()->isHidden());
    // (the cell shows the stored value as the load shows it)
    EXPECT_EQ(g().TextMatrix(1, costo), "5,25");
    EXPECT_EQ(Currency::fromVariant(valor("SELECT COSTO FROM V_TARMENO WHERE ID = "
                                          + g().TextMatrix(1, g().Cols() - 1))),
              Currency::fromDouble(5.25));
    EXPECT_EQ(g().Row(), 1);
    EXPECT_EQ(g().Col(), costo + 1);
    EXPECT_TRUE(g().hasFocus());
    EXPECT_EQ(Controles::DataField(caja()), g().TextMatrix(0, costo + 1));

    // "ChkAbajo" ticked: Enter moves down, its caption says so
    QTest::mouseClick(w_->ChkAbajo, Qt::LeftButton);
    EXPECT_EQ(w_->ChkAbajo->text(), "&Próxima Fila");
    EXPECT_TRUE(g().hasFocus());
    const int descripcion = col("Descripcion");
    clic(2, descripcion);
    QTest::keyClick(&g(), 'S');
    QTest::keyClicks(caja(), ".A.");
    EXPECT_EQ(caja()->text(), "S.A.");
    QTest::keyClick(caja(), Qt::Key_Return);
    pendientes();
    EXPECT_EQ(g().TextMatrix(2, descripcion), "S.A.");
    EXPECT_EQ(g().Row(), 3);
    EXPECT_EQ(g().Col(), descripcion);
    // on the last row it stays
    clic(g().Rows() - 1, descripcion);
    QTest::keyClick(&g(), Qt::Key_Space);
    EXPECT_EQ(caja()->text(), g().TextMatrix(g().Rows() - 1, descripcion).trimmed());
    QTest::keyClick(caja(), Qt::Key_Return);
    pendientes();
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().Row(), g().Rows() - 1);
    // (on the box, beside its shorter caption)
    QTest::mouseClick(w_->ChkAbajo, Qt::LeftButton, {}, QPoint(6, w_->ChkAbajo->height() / 2));
    EXPECT_EQ(w_->ChkAbajo->text(), "&Próxima Columna");

    // unticked, the last editable column moves down in that column
    const int ultima = g().Cols() - 2;
    clic(1, ultima);
    QTest::keyClick(&g(), Qt::Key_Space);
    ASSERT_FALSE(caja()->isHidden());
    QTest::keyClick(caja(), Qt::Key_Return);
    pendientes();
    EXPECT_EQ(g().Row(), 2);
    EXPECT_EQ(g().Col(), ultima);

    // Enter on the grid asks for the sale prices; it never opens the box
    QSignalSpy precios(w_->CmdPreciosVenta, &QPushButton::clicked);
    QTest::keyClick(&g(), Qt::Key_Return);
    EXPECT_EQ(precios.count(), 1);
    EXPECT_TRUE(caja()->isHidden());
    // a double-click opens on the cell's text
    const QRect r = g().visualRect(g().model()->index(1, descripcion));
    // (the first click of a double-click presses the cell)
    QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g().viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_FALSE(caja()->isHidden());
    EXPECT_EQ(caja()->text(), g().TextMatrix(1, descripcion).trimmed());
    w_->grab().save(testsupport::capturaPath(QStringLiteral("planilla_editor.png")));
}

// A clerk typing ahead of the program: the keys pressed while a cell is
// judged, a value checked and written or the next cell reached are taken
// afterwards, in the order typed, by the box or the cell they follow.
TEST_F(EditorVentana, KeysTypedAheadAreTakenInTheOrderTyped)
{
    ASSERT_TRUE(abre());
    QTest::mouseClick(w_->ChkAbajo, Qt::LeftButton);
    const auto id = [this](int fila) { return "ID=" + g().TextMatrix(fila, g().Cols() - 1); };
    const QString fila1 = id(1), fila2 = id(2);
    const int descripcion = col("Descripcion");
    const int costo = col("Costo");
    TecladoEnCola teclado;

    // two rows typed in one go, each value Enter'd into its own row
    QStringList antes = volcadotest::Volcado();
    clic(1, descripcion);
    QTest::qWait(30);
    teclado.escribe("HARINA Q\nAZUCAR X\n");
    ASSERT_NO_FATAL_FAILURE(teclado.termina());
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(g().TextMatrix(1, descripcion), "HARINA Q");
    EXPECT_EQ(g().TextMatrix(2, descripcion), "AZUCAR X");
    EXPECT_EQ(g().Row(), 3);
    EXPECT_TRUE(caja()->isHidden());
    QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
    QStringList filas;
    for (const QString& f : std::as_const(cambios))
        if (f.startsWith("+ V_TARMENO: ")) {
            EXPECT_TRUE(f.contains(fila1 + ",") || f.contains(fila2 + ",")) << f.toStdString();
            filas << f.section("DESCRIPCION=", 1).section(',', 0, 0);
        } else {
            EXPECT_TRUE(f.startsWith("- V_TARMENO: ") || f.mid(2).startsWith("VL_")) << f.toStdString();
        }
    filas.sort();
    EXPECT_EQ(filas, (QStringList{"AZUCAR X", "HARINA Q"}));

    // a refused value: the box keeps it, the keys after the message mend it
    antes = volcadotest::Volcado();
    testsupport::op().clear();
    clic(1, costo);
    QTest::qWait(30);
    teclado.escribe("5x\n\b.25\n");
    ASSERT_NO_FATAL_FAILURE(teclado.termina());
    EXPECT_EQ(mensajes(), QStringList{"Aviso al operador...: Debe ingresar un valor numérico."});
    EXPECT_EQ(g().TextMatrix(1, costo), "5,25");
    EXPECT_EQ(g().Row(), 2);
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(Currency::fromVariant(valor("SELECT COSTO FROM V_TARMENO WHERE " + fila1)), Currency::fromDouble(5.25));
    cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
    for (const QString& f : std::as_const(cambios))
        EXPECT_TRUE(f.contains("V_TARMENO: ") ? f.contains(fila1 + ",") : f.mid(2).startsWith("VL_")) << f.toStdString();
}

// A value left by a click on another cell is entered as Enter enters it:
// stored, the box closed, the clicked cell current; one refused is told and
// the cell shows its stored value again.
TEST_F(EditorVentana, AValueLeftByAClickIsEnteredAsEnterEntersIt)
{
    ASSERT_TRUE(abre());
    const int descripcion = col("Descripcion");
    clic(1, descripcion);
    QTest::keyClick(&g(), 'N');
    QTest::keyClicks(caja(), "UEVA");
    ASSERT_FALSE(caja()->isHidden());
    clic(2, descripcion);
    pendientes();
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
    EXPECT_EQ(g().TextMatrix(1, descripcion), "NUEVA");
    EXPECT_EQ(g().Row(), 2);
    const qint64 id = g().TextMatrix(1, col("ID")).toLongLong();
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE ID = " + QString::number(id)).toString().trimmed(),
              "NUEVA");

    const int costo = col("Costo");
    const QString guardado = g().TextMatrix(1, costo);
    const QVariant antes = valor("SELECT COSTO FROM V_TARMENO WHERE ID = " + QString::number(id));
    clic(1, costo);
    QTest::keyClick(&g(), 'x');
    clic(2, descripcion);
    pendientes();
    EXPECT_EQ(mensajes(), QStringList{"Aviso al operador...: Debe ingresar un valor numérico."});
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().TextMatrix(1, costo), guardado);
    EXPECT_EQ(valor("SELECT COSTO FROM V_TARMENO WHERE ID = " + QString::number(id)), antes);
}

// A key typed on a cell the clerk may not change is refused where it was
// typed (with its reason, or without a word on a column that never opens):
// the current cell stays, and no key after it reaches another column.
TEST_F(EditorVentana, RefusedCellsSayWhyAndKeepTheCurrentCell)
{
    // A user without the price right
    ASSERT_TRUE(abre("VENDEDOR", "vendedor"));
    ASSERT_FALSE(w_->mModificaPrecio);
    const int costo = col("Costo");
    clic(1, costo);
    QTest::keyClick(&g(), Qt::Key_5);
    pendientes();
    EXPECT_EQ(mensajes(), QStringList{"Aviso al Operador: Su usuario No esta autorizado para modificar los importes"});
    EXPECT_EQ(testsupport::op().prompts()[0].style, int(Msg::OkOnly) | Msg::Information);
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().Col(), costo);
    // the columns that never open: "70" and Tab write nothing anywhere, the
    // column after them (the description, beside the code) as it was
    const QStringList antes = volcadotest::Volcado();
    int probadas = 0;
    for (const char* t : {"IdArticulo", "Imagen", "Stock", "Usuario", "Deposito", "ID"}) {
        const int c = col(t);
        if (c < 1 || c >= g().Cols() - 1)
            continue;
        SCOPED_TRACE(t);
        ++probadas;
        testsupport::op().clear();
        const QString siguiente = g().TextMatrix(1, c + 1);
        clic(1, c);
        QTest::keyClick(&g(), Qt::Key_7);
        pendientes();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
        pendientes();
        EXPECT_TRUE(caja()->isHidden());
        EXPECT_EQ(g().Col(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        pendientes();
        EXPECT_TRUE(caja()->isHidden());
        EXPECT_EQ(g().TextMatrix(1, c + 1), siguiente);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
    }
    EXPECT_GE(probadas, 1);
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
    // other columns open for that user
    clic(1, col("Descripcion"));
    QTest::keyClick(&g(), Qt::Key_A);
    EXPECT_FALSE(caja()->isHidden());
}

TEST_F(EditorVentana, BarcodeModeOpensOnlyTheBarcodeColumns)
{
    ASSERT_TRUE(abre("ADMIN", "admin", "CBAR"));
    for (const char* t : {"Descripcion", "Costo", "IdTipo", "Pesable"}) {
        clic(1, col(t));
        QTest::keyClick(&g(), Qt::Key_1);
        pendientes();
        EXPECT_TRUE(caja()->isHidden()) << t;
        EXPECT_EQ(g().Col(), col(t)) << t;
    }
    EXPECT_TRUE(mensajes().isEmpty());
    // F5 on a type cell looks nothing up and writes nothing there
    clic(1, col("IdTipo"));
    const QString tipo = g().TextMatrix(1, col("IdTipo"));
    QTest::keyClick(&g(), Qt::Key_F5);
    pendientes();
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(g().TextMatrix(1, col("IdTipo")), tipo);
    for (const char* t : {"CodigoBarra", "CodigoBarraDun", "CodigoBarra1", "CodigoBarra2", "CodigoBarra3",
                          "CodigoBarra4"}) {
        clic(2, col(t));
        const QString guardado = g().TextMatrix(2, col(t)).trimmed();
        QTest::keyClick(&g(), Qt::Key_7);
        EXPECT_FALSE(caja()->isHidden()) << t;
        EXPECT_EQ(caja()->text(), "7");
        // (the stored code typed back: leaving writes nothing)
        QTest::keyClick(caja(), Qt::Key_Backspace);
        QTest::keyClicks(caja(), guardado);
        clic(3, col(t));
        pendientes();
        EXPECT_TRUE(caja()->isHidden());
    }
    // a barcode another item holds is refused in the cell
    clic(2, col("CodigoBarra3"));
    QTest::keyClick(&g(), Qt::Key_7);
    QTest::keyClicks(caja(), "790001000019");
    QTest::keyClick(caja(), Qt::Key_Return);
    pendientes();
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].startsWith("Aviso al operador...: El código de barras se repite en el artículo "))
        << mensajes()[0].toStdString();
    EXPECT_FALSE(caja()->isHidden());
}

TEST_F(EditorVentana, UpAndDownCommitAndChangeTheRow)
{
    ASSERT_TRUE(abre());
    const int costo = col("Costo");
    clic(3, costo);
    QTest::keyClick(&g(), '8');
    QTest::keyClick(caja(), Qt::Key_Up);
    pendientes();
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().TextMatrix(3, costo), "8,00");
    EXPECT_EQ(g().Row(), 2);
    EXPECT_EQ(g().Col(), costo);
    // Down goes to the row's first column; a key typed there only moves on
    QTest::keyClick(&g(), '7');
    QTest::keyClick(caja(), Qt::Key_Down);
    pendientes();
    EXPECT_EQ(g().TextMatrix(2, costo), "7,00");
    EXPECT_EQ(g().Row(), 3);
    EXPECT_EQ(g().Col(), 0);
    // a key on the column that numbers the rows opens nothing there and
    // stays where it was typed
    QTest::keyClick(&g(), '1');
    pendientes();
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().Col(), 0);
    // a value refused by an arrow is told, the cell given back its stored
    // value and the box closed; the current cell stays
    clic(1, costo);
    const QString guardado = g().TextMatrix(1, costo);
    QTest::keyClick(&g(), 'x');
    QTest::keyClick(caja(), Qt::Key_Down);
    pendientes();
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().TextMatrix(1, costo), guardado);
    EXPECT_EQ(g().Row(), 1);
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
}

TEST_F(EditorVentana, DraftModeIgnoresTypingButADoubleClickOpens)
{
    ASSERT_TRUE(abre("ADMIN", "admin", "BORRADOR"));
    const int descripcion = col("Descripcion");
    ASSERT_GT(descripcion, 0);
    w_->UtilVel1->setConsultaEnabled(false);
    w_->CmdCompletar->setEnabled(true);
    clic(1, col("IdTipo"));
    EXPECT_FALSE(w_->UtilVel1->ItemEnabled("CONSULTAR")) << "entering a cell leaves the buttons";
    clic(1, descripcion);
    QTest::keyClick(&g(), 'Z');
    pendientes();
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().Col(), descripcion);
    const QRect r = g().visualRect(g().model()->index(1, descripcion));
    QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g().viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_FALSE(caja()->isHidden());
    caja()->selectAll();
    QTest::keyClicks(caja(), "OTRA");
    // the cell goes to the item at once, not to a draft: the window says so
    // first, and No leaves the row as stored
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);
    QTest::keyClick(caja(), Qt::Key_Return);
    pendientes();
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages().front(), Frm_PlanillaEdt::AvisoEscrituraDirecta());
    EXPECT_NE(g().TextMatrix(1, descripcion), "OTRA");
    const QString id = g().TextMatrix(1, g().Cols() - 1).trimmed();
    const auto guardada = [&] {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT DESCRIPCION FROM V_TARMENO WHERE ID = " + id, nullptr, &rs);
        return rs.value(0).toString().trimmed();
    };
    EXPECT_NE(guardada(), "OTRA");
    // Yes writes it
    const QRect r2 = g().visualRect(g().model()->index(1, descripcion));
    QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, r2.center());
    QTest::mouseDClick(g().viewport(), Qt::LeftButton, {}, r2.center());
    ASSERT_FALSE(caja()->isHidden());
    caja()->selectAll();
    QTest::keyClicks(caja(), "OTRA");
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::keyClick(caja(), Qt::Key_Return);
    pendientes();
    EXPECT_EQ(testsupport::op().messages().size(), 1u);
    // the grid's focus leaves the box; the move to the next cell takes it in
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().TextMatrix(1, descripcion), "OTRA");
    EXPECT_EQ(g().Col(), descripcion + 1);
    EXPECT_EQ(guardada(), "OTRA");
}

TEST_F(EditorVentana, FilterBoxesValidateOncePerVisitAndFillTheirUpperBox)
{
    ASSERT_TRUE(abre());
    QLineEdit* hasta = w_->Txt("FamiliaHasta");
    QLineEdit* desde = w_->Txt("FamiliaDesde");
    QLineEdit* rubro = w_->Txt("RubroHasta");
    BusquedaCodigo* busqueda = w_->BusquedaCodigo1;
    const QStringList familia{"Aviso al operador...: El código ingresado no pertenece a una familia informada."};

    // Typing opens the code search under the box; Enter there brings the
    // code back, validated once, and the focus moves on.
    QTest::mouseClick(hasta, Qt::LeftButton);
    ASSERT_TRUE(hasta->hasFocus());
    QTest::keyClick(hasta, 'Z');
    ASSERT_FALSE(busqueda->isHidden());
    ASSERT_TRUE(busqueda->TxtBusqueda()->hasFocus());
    QTest::keyClick(busqueda->TxtBusqueda(), 'Z');
    const QString tecleado = busqueda->TxtBusqueda()->text().trimmed();
    QTest::keyClick(busqueda->TxtBusqueda(), Qt::Key_Return);
    pendientes();
    EXPECT_TRUE(busqueda->isHidden());
    EXPECT_EQ(hasta->text(), tecleado);
    EXPECT_EQ(mensajes(), familia);
    EXPECT_FALSE(hasta->hasFocus());
    // leaving the next box does not validate it again
    QTest::mouseClick(rubro, Qt::LeftButton);
    pendientes();
    EXPECT_EQ(mensajes(), familia);

    // Back in the box: Tab out validates it once, as does a click elsewhere.
    for (const bool tab : {true, false}) {
        SCOPED_TRACE(tab ? "Tab" : "click");
        testsupport::op().clear();
        QTest::mouseClick(hasta, Qt::LeftButton);
        ASSERT_TRUE(hasta->hasFocus());
        if (tab)
            QTest::keyClick(hasta, Qt::Key_Tab);
        else
            QTest::mouseClick(rubro, Qt::LeftButton);
        pendientes();
        EXPECT_FALSE(hasta->hasFocus());
        EXPECT_EQ(mensajes(), familia);
        QTest::mouseClick(rubro, Qt::LeftButton);
        pendientes();
        EXPECT_EQ(mensajes(), familia);
    }

    // The lower bound is no look-up: it fills the blank upper box.
    testsupport::op().clear();
    hasta->clear();
    QTest::mouseClick(desde, Qt::LeftButton);
    QTest::keyClick(desde, 'Z');
    QTest::keyClick(busqueda->TxtBusqueda(), Qt::Key_Return);
    pendientes();
    EXPECT_EQ(desde->text(), "Z");
    EXPECT_EQ(hasta->text(), "Z");
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(EditorVentana, F5LooksUpIntoABoxOrACellThroughItsEnter)
{
    ASSERT_TRUE(abre());
    ScriptedOperator& op = testsupport::op();
    // A type chosen for a cell reaches it through the editor's Enter.
    const int tipo = col("IdTipo");
    clic(1, tipo);
    EXPECT_TRUE(w_->UtilVel1->ItemEnabled("CONSULTAR"));
    QString listado;
    op.push(eligeEnLista("77", &listado));
    QTest::keyClick(&g(), Qt::Key_F5);
    pendientes();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(listado.contains("V_TA_TIPOARTICULO", Qt::CaseInsensitive)) << listado.toStdString();
    // (in its stored form, as the load shows the codes)
    EXPECT_EQ(g().TextMatrix(1, tipo), "  77");
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().Col(), tipo + 1);
    EXPECT_TRUE(mensajes().size() == 1) << mensajes().join("\n").toStdString();

    // A look-up given up on a cell leaves it alone.
    op.clear();
    clic(2, tipo);
    const QString antes = g().TextMatrix(2, tipo);
    op.push([](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* l = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (l)
            l->Cancelar();
        return 0;
    });
    QTest::keyClick(&g(), Qt::Key_F5);
    pendientes();
    EXPECT_EQ(g().TextMatrix(2, tipo), antes);
    EXPECT_TRUE(caja()->isHidden());

    // The family boxes look up in the tree; the box is validated and the
    // focus moves on.  The look-up's window holds the activation meanwhile,
    // so the box is left without a focus-out: its visit still ends.
    op.clear();
    QLineEdit* desde = w_->Txt("FamiliaDesde");
    desde->setFocus();
    pendientes();
    const QString entrada = desde->styleSheet();
    QWidget delante;
    op.push([&delante](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* t = r ? qobject_cast<Lib_FrmCons3Tree*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (!t || !t->nodo("BA"))
            return 0;
        delante.show();
        delante.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&delante));
        t->TreeV()->setCurrentItem(t->nodo("BA"));
        t->Aceptar();
        return t->result();
    });
    QTest::keyClick(desde, Qt::Key_F5);
    delante.hide();
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    pendientes();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(desde->text(), "BA");
    EXPECT_EQ(w_->Txt("FamiliaHasta")->text(), "BA");
    EXPECT_FALSE(desde->hasFocus());
    auto* siguiente = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(siguiente && siguiente != desde);
    EXPECT_EQ(siguiente->styleSheet(), entrada);
    EXPECT_NE(desde->styleSheet(), entrada) << "the box left keeps the entry colours";

    // The description box takes the item's description; a cancelled
    // look-up empties it.
    op.clear();
    QLineEdit* descripcion = w_->Txt("Descripcion");
    descripcion->setFocus();
    pendientes();
    op.push(eligeEnLista("CLAVO_10"));
    QTest::keyClick(descripcion, Qt::Key_F5);
    pendientes();
    EXPECT_EQ(descripcion->text(), "CLAVO_10");
    descripcion->setFocus();
    pendientes();
    QTest::keyClick(descripcion, Qt::Key_F5);
    pendientes();
    EXPECT_EQ(descripcion->text(), "");
}

}  // namespace

namespace {

// The demo as it is made (its items, lists and settings), opened as the
// session's database.
class EditorVentanaDemo : public EditorVentana {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        ASSERT_TRUE(creaDemo(Engine::SQLite, "EDITORDEMO", base_));
    }
    int filaDe(const QString& cod)
    {
        for (int r = 1; r < g().Rows(); ++r)
            if (g().TextMatrix(r, col("IdArticulo")).trimmed() == cod)
                return r;
        return 0;
    }
    QString textoLista(const QString& cod) { return g().TextMatrix(filaDe(cod), col("Lista")); }
    // The value typed on the "Lista" cell of the item's row, then Enter.
    void tecleaLista(const QString& cod, const QString& texto)
    {
        testsupport::op().clear();
        const int fila = filaDe(cod);
        ASSERT_GT(fila, 0) << cod.toStdString();
        ASSERT_GT(col("Lista"), 0);
        clic(fila, col("Lista"));
        QTest::keyClick(&g(), texto.at(0).toLatin1());
        ASSERT_FALSE(caja()->isHidden());
        QTest::keyClicks(caja(), texto.mid(1));
        ASSERT_EQ(caja()->text(), texto);
        QTest::keyClick(caja(), Qt::Key_Return);
        pendientes();
    }
};

// Typed values on demo item 1's row, each started on the closed cell (the
// first key opens the box holding it) and confirmed with Enter: what the
// cell stores, or the refusal with nothing stored anywhere.
TEST_F(EditorVentanaDemo, EveryTypedValueIsStoredAsTypedOrRefused)
{
    ASSERT_TRUE(abre());
    const int fila = filaDe("1");
    ASSERT_GT(fila, 0);
    struct Caso {
        const char* columna;
        const char* campo;      // the item table's column
        const char* texto;
        bool teclado;           // digits, sign and point from the keypad
        const char* guardado;   // the stored value; null: refused
        const char* mensaje;
    };
    const Caso casos[] = {
        {"Descripcion", "DESCRIPCION", "(PROMO) LAVANDINA", false, "(PROMO) LAVANDINA", nullptr},
        {"Rec3", "REC3", ".5", false, "0.5", nullptr},
        {"Rec3", "REC3", ".75", true, "0.75", nullptr},
        {"Costo", "COSTO", "1.234,50", false, "1234.5", nullptr},
        {"Costo", "COSTO", "12.5", true, "12.5", nullptr},
        {"Rec2", "REC2", "-5", false, nullptr, "El recargo Rec2 debe estar entre 0 y 1000."},
        {"Dto7", "DTO7", "1,2,3", false, nullptr, "Debe ingresar un valor numérico."},
        {"Dto7", "DTO7", "1E5", false, nullptr, "Debe ingresar un valor numérico."},
        {"Dto7", "DTO7", "150", false, nullptr, "El descuento Dto7 debe estar entre 0 y 100."},
        {"Dto7", "DTO7", "10,5", false, "10.5", nullptr},
        {"Oferta", "PRECIO5", "-10", true, nullptr, "El precio Oferta quedaria en -10,00; no se grabo el cambio."},
        {"Oferta", "PRECIO5", "-10", false, nullptr, "El precio Oferta quedaria en -10,00; no se grabo el cambio."},
        {"Costo", "COSTO", "1.2345,6", false, nullptr, "Debe ingresar un valor numérico."},
        {"Costo", "COSTO", "1.234", true, nullptr,
         "El valor 1.234 puede leerse de dos maneras: escriba 1234 o 1,234."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " " + c.texto + (c.teclado ? " (keypad)" : ""));
        const int columna = col(c.columna);
        ASSERT_GT(columna, 0);
        const QString leer = QStringLiteral("SELECT %1 FROM V_TARMENO WHERE IDARTICULO = %2")
                                 .arg(QLatin1String(c.campo), DB_Dll::Comillas(codigo("1")));
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        // (a click leaves a refused box without storing it)
        clic(fila, columna);
        const QString texto = QString::fromUtf8(c.texto);
        tecla(&g(), texto.front(), c.teclado);
        ASSERT_FALSE(caja()->isHidden());
        for (qsizetype i = 1; i < texto.size(); ++i)
            tecla(caja(), texto[i], c.teclado);
        EXPECT_EQ(caja()->text(), texto);
        QTest::keyClick(caja(), c.teclado ? Qt::Key_Enter : Qt::Key_Return, c.teclado ? Qt::KeypadModifier : Qt::NoModifier);
        pendientes();
        const QStringList despues = volcadotest::Volcado();
        QStringList cambiadas;
        for (const QString& f : despues)
            if (!antes.contains(f))
                cambiadas << f;
        if (c.guardado) {
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
            const QVariant v = valor(leer);
            EXPECT_EQ(c.campo == QLatin1String("DESCRIPCION") ? v.toString()
                                                              : Currency::fromVariant(v).toString(),
                      QString::fromUtf8(c.guardado));
            // the item's row only (its derived prices may follow; the
            // search indexes of its description too); a new cost also
            // reaches the item's sale lists, with the mark-up their kept
            // prices give over it
            const bool costo = c.campo == QLatin1String("COSTO");
            for (const QString& f : std::as_const(cambiadas)) {
                const bool lista = costo && f.startsWith("V_MA_PRECIOS: ");
                EXPECT_TRUE(f.startsWith("VL_")
                            || ((f.startsWith("V_TARMENO: ") || lista) && f.contains("IDARTICULO=" + codigo("1"))))
                    << f.toStdString();
                if (lista)
                    EXPECT_TRUE(f.contains(", COSTO=" + QString::fromUtf8(c.guardado) + ",")) << f.toStdString();
            }
        } else {
            // (the message names the column as the sheet heads it)
            EXPECT_EQ(mensajes(), QStringList{"Aviso al operador...: "
                                              + QString::fromUtf8(c.mensaje).replace(QLatin1String(c.columna),
                                                                                     g().TextMatrix(0, columna))});
            EXPECT_FALSE(caja()->isHidden()) << "the box keeps the typed text";
            EXPECT_EQ(caja()->text(), texto);
            EXPECT_TRUE(cambiadas.isEmpty()) << cambiadas.join("\n").toStdString();
        }
    }
}

// Retail: "Lista" typed on a row re-costs the item and re-prices its sale
// lists.  With class 3 as the sale class, item 1's lists would sell at 0
// (their class 3 is empty): the edit is refused naming item 1 and nothing
// changes; with class 4 (the demo's) list 1 gets cost 200 plus its margin.
TEST_F(EditorVentanaDemo, RetailListPriceRefusedOrRepricedByTheSaleClass)
{
    const QString lista1 = "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND "
                           "IDARTICULO = " + DB_Dll::Comillas(codigo("1"));
    const QString item1 = "SELECT PRECIO1 FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("1"));
    cfg("Retail", "SI");
    const QVariant antesLista = valor(lista1), antesItem = valor(item1);
    ASSERT_TRUE(antesLista.isValid());
    for (const char* clase : {"3", "4"}) {
        cfg("ClasePrecioVenta", clase);
        ASSERT_TRUE(abre());
        const QString celda = textoLista("1");
        tecleaLista("1", "200");
        if (QLatin1String(clase) == "3") {
            // the row shows what is stored, the refused cell too
            EXPECT_EQ(textoLista("1"), celda);
            ASSERT_EQ(mensajes().size(), 1);
            EXPECT_TRUE(mensajes()[0].endsWith(
                "El precio de venta del articulo 1 quedaria en 0,00; no se grabo el cambio."))
                << mensajes()[0].toStdString();
            EXPECT_EQ(valor(lista1), antesLista);
            EXPECT_EQ(valor(item1), antesItem);
        } else {
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
            EXPECT_EQ(Currency::fromVariant(valor(item1)), Currency::fromDouble(200));
            EXPECT_EQ(Currency::fromVariant(valor(lista1)), Currency::fromDouble(280));
            // the example item is costed as the item window costs it
            tecleaLista("COSTO-EJEMPLO", "200");
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
            EXPECT_EQ(valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = 'COSTO-EJEMPLO'").toDouble(), 176.69);
        }
    }
}

}  // namespace

namespace {

// The demo with its first twenty numbered items, through the program's
// start-up; keys go where a keyboard sends them, to the control that has
// the focus when each arrives.
// The cells of a column beside each other through the grid's model: what
// the grid paints in them.
QString mostrado(const FlexGrid& g, int fila, int col)
{
    return g.model()->data(g.model()->index(fila, col), Qt::DisplayRole).toString();
}

// The rows of a whole-database difference that name item `cod`.
QStringList delArticulo(const QStringList& diferencias, const QString& cod)
{
    QStringList r;
    for (const QString& f : diferencias)
        if (f.contains("IDARTICULO=" + codigo(cod) + ",") || f.contains("IDARTICULO=" + codigo(cod) + "|")
            || f.endsWith("IDARTICULO=" + codigo(cod)))
            r << f;
    return r;
}

class TeclasPlanillaDemo : public EditorVentana {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        ASSERT_TRUE(creaDemo(Engine::SQLite, "TECLASDEMO", base_, 20));
    }
    // Started and loaded; an end of the program is counted, not run.
    Frm_PlanillaEdt* abre()
    {
        Frm_PlanillaEdt* w = EditorVentana::abre();
        Programa::setHandler([this](int) { ++fines_; });
        return w;
    }
    void TearDown() override
    {
        PreciosVenta::Libera();
        EditorVentana::TearDown();
    }
    int filaDe(const QString& cod)
    {
        for (int r = 1; r < g().Rows(); ++r)
            if (g().TextMatrix(r, col("IdArticulo")).trimmed() == cod)
                return r;
        return 0;
    }
    // "Completar" from item 3's cell of `columna` over items 4 and 5, as the
    // clerk selects them (a click, a Shift+click), answered Yes: the
    // question names `nuevo`, items 3 to 5 hold `raw` in `campo` and show
    // `mostradoEsperado`, and item 3's own row is not written again.
    void completaTresACinco(const char* columna, const char* campo, const QString& nuevo, qint64 raw,
                            const QString& mostradoEsperado)
    {
        const int desde = filaDe("3"), hasta = filaDe("5"), c = col(columna);
        ASSERT_GT(desde, 0);
        ASSERT_EQ(hasta, desde + 2);
        const QStringList antes = volcadotest::Volcado();
        clic(desde, c);
        QTest::mouseClick(g().viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          g().visualRect(g().model()->index(hasta, c)).center());
        ASSERT_TRUE(w_->CmdCompletar->isEnabled());
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
        pendientes();
        ASSERT_FALSE(testsupport::op().prompts().empty());
        EXPECT_TRUE(testsupport::op().prompts()[0].text.contains("\n Nuevo valor: " + nuevo + "\n"))
            << testsupport::op().prompts()[0].text.toStdString();
        EXPECT_EQ(testsupport::op().prompts().size(), 1u) << mensajes().join(" / ").toStdString();
        for (const char* cod : {"3", "4", "5"}) {
            SCOPED_TRACE(cod);
            EXPECT_EQ(Currency::fromVariant(valor("SELECT " + QString::fromLatin1(campo)
                                                  + " FROM V_TARMENO WHERE IDARTICULO = "
                                                  + DB_Dll::Comillas(codigo(QLatin1String(cod)))))
                          .raw(),
                      raw);
            EXPECT_EQ(mostrado(g(), filaDe(QLatin1String(cod)), c), mostradoEsperado);
        }
        const QStringList cambios = diferencias(antes);
        EXPECT_EQ(delArticulo(cambios, "3"), QStringList());
        EXPECT_FALSE(delArticulo(cambios, "4").isEmpty());
        EXPECT_FALSE(delArticulo(cambios, "5").isEmpty());
        EXPECT_EQ(g().Row(), desde);
        EXPECT_EQ(g().Col(), c);
    }
    static QWidget* foco() { return QApplication::focusWidget(); }
    // Each character typed into whatever has the focus as it arrives.
    static void teclea(const QString& texto, bool teclado)
    {
        for (QChar c : texto) {
            QWidget* w = foco();
            ASSERT_TRUE(w);
            tecla(w, c, teclado);
            pendientes();
        }
    }
    static void pulsa(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* w = foco();
        ASSERT_TRUE(w);
        QTest::keyClick(w, k, m);
        pendientes();
    }
    static QStringList diferencias(const QStringList& antes)
    {
        return volcadotest::Diferencias(antes, volcadotest::Volcado());
    }
    int fines_ = 0;
};

// Esc in the open box of a cell ends that edit as the commit does (the value
// stored, the box closed where it is) and the window stays; on a value just
// refused it gives the edit up, nothing stored.  Esc with no box open still
// closes the window and ends the program.
TEST_F(TeclasPlanillaDemo, EscInAnOpenCellEndsTheEditAndTheWindowStays)
{
    ASSERT_TRUE(abre());
    const int fila = filaDe("2");
    ASSERT_GT(fila, 0);
    const int rec1 = col("Rec1"), rec2 = col("Rec2");
    ASSERT_GT(rec1, 0);
    ASSERT_GT(rec2, 0);
    const QString item2 = "IDARTICULO=" + codigo("2");
    for (const bool teclado : {false, true}) {
        SCOPED_TRACE(teclado ? "keypad" : "main keyboard");
        const QString tecleado = teclado ? "8" : "7";
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        clic(fila, rec1);
        teclea(tecleado, teclado);
        ASSERT_FALSE(caja()->isHidden());
        EXPECT_EQ(caja()->text(), tecleado);
        pulsa(Qt::Key_Escape);
        EXPECT_EQ(fines_, 0) << "the program ended";
        ASSERT_TRUE(w_ && w_->isVisible());
        EXPECT_TRUE(caja()->isHidden());
        EXPECT_TRUE(g().hasFocus());
        EXPECT_EQ(g().Row(), fila);
        EXPECT_EQ(g().Col(), rec1);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
        EXPECT_EQ(Currency::fromVariant(valor("SELECT REC1 FROM V_TARMENO WHERE IDARTICULO = "
                                              + DB_Dll::Comillas(codigo("2")))),
                  Currency::fromDouble(tecleado.toDouble()));
        EXPECT_EQ(g().TextMatrix(fila, rec1), tecleado + ",00");
        for (const QString& f : diferencias(antes))
            EXPECT_TRUE(f.mid(2).startsWith("VL_") || (f.mid(2).startsWith("V_TARMENO: ") && f.contains(item2)))
                << f.toStdString();
    }

    // A value refused by Enter ("-5" in Rec2, "1,2,3" in PuntoMaximo), the
    // message answered, then Esc: the refused text cannot be stored, so Esc
    // gives the edit up: no message again, the box closed, the cell showing
    // the stored value, nothing stored, the window stays.
    const QStringList antes = volcadotest::Volcado();
    const struct {
        const char* columna;
        const char* tecleado;
        QString mensaje;
    } refusals[] = {
        {"Rec2", "-5", "El recargo " + g().TextMatrix(0, rec2) + " debe estar entre 0 y 1000."},
        {"PuntoMaximo", "1,2,3", "Debe ingresar un valor numérico."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.columna);
        const int c = col(r.columna);
        ASSERT_GT(c, 0);
        const QString guardada = g().TextMatrix(fila, c);
        testsupport::op().clear();
        clic(fila, c);
        teclea(QString::fromUtf8(r.tecleado), false);
        pulsa(Qt::Key_Return);
        const QStringList rechazo{"Aviso al operador...: " + r.mensaje};
        EXPECT_EQ(mensajes(), rechazo);
        ASSERT_FALSE(caja()->isHidden());
        EXPECT_EQ(caja()->text(), QString::fromUtf8(r.tecleado));
        pulsa(Qt::Key_Escape);
        EXPECT_EQ(fines_, 0) << "the program ended";
        ASSERT_TRUE(w_ && w_->isVisible());
        EXPECT_EQ(mensajes(), rechazo);
        EXPECT_TRUE(caja()->isHidden());
        EXPECT_TRUE(g().hasFocus());
        EXPECT_EQ(g().Row(), fila);
        EXPECT_EQ(g().Col(), c);
        EXPECT_EQ(g().TextMatrix(fila, c), guardada);
        EXPECT_TRUE(diferencias(antes).isEmpty()) << diferencias(antes).join("\n").toStdString();
    }
    // A refused value corrected before Esc is a new value: Esc commits it.
    testsupport::op().clear();
    clic(fila, rec2);
    teclea("-5", false);
    pulsa(Qt::Key_Return);
    ASSERT_FALSE(caja()->isHidden());
    pulsa(Qt::Key_Backspace);
    pulsa(Qt::Key_Backspace);
    teclea("6", false);
    pulsa(Qt::Key_Escape);
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(mensajes().size(), 1);
    EXPECT_EQ(Currency::fromVariant(valor("SELECT REC2 FROM V_TARMENO WHERE IDARTICULO = "
                                          + DB_Dll::Comillas(codigo("2")))),
              Currency::fromDouble(6));
    EXPECT_EQ(g().TextMatrix(fila, rec2), "6,00");

    // Esc on the grid is the window's again
    clic(fila, rec1);
    EXPECT_TRUE(caja()->isHidden());
    pulsa(Qt::Key_Escape);
    EXPECT_EQ(fines_, 1);
}

// A value typed into a column the sheet does not write (a description
// beside a code, a sale list's price or offer) is refused with its message
// and nothing is stored: the cell goes on showing what it showed, never the
// refused text, and the current cell moves on as after any commit.
TEST_F(TeclasPlanillaDemo, AValueTheSheetDoesNotWriteLeavesTheCellAsItWas)
{
    ASSERT_TRUE(abre());
    QTest::mouseClick(w_->cmdIncluirListas, Qt::LeftButton);
    QTreeWidget* listas = w_->lstListas;
    for (int i = 0; i < listas->topLevelItemCount(); ++i)
        if (listas->topLevelItem(i)->text(0).right(10).trimmed() == "1") {
            listas->setCurrentItem(listas->topLevelItem(i));
            QTest::keyClick(listas, Qt::Key_Space);
        }
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    pendientes();
    const int fila = filaDe("1");
    ASSERT_GT(fila, 0);
    const int precio = g().Cols() - 6;
    ASSERT_EQ(g().TextMatrix(0, precio), "   1    LISTA GENERAL*");
    const struct {
        int columna;
        QString mensaje;
    } casos[] = {
        {col("Rubro"), "Aviso al operador: No se puede Actualizar el campo Rubro"},
        {precio, "Aviso al operador: No se puede Actualizar el campo 1    LISTA GENERAL*"},
        {precio + 1, "Aviso: Este campo solo se puede actualizar desde la opción de listas de precios de venta o "
                     "desde el mestro de articulos"},
    };
    const QStringList antes = volcadotest::Volcado();
    for (const auto& c : casos) {
        SCOPED_TRACE(g().TextMatrix(0, c.columna).toStdString());
        ASSERT_GT(c.columna, 0);
        const QString mostrada = g().TextMatrix(fila, c.columna);
        testsupport::op().clear();
        clic(fila, c.columna);
        teclea("999", false);
        ASSERT_FALSE(caja()->isHidden());
        pulsa(Qt::Key_Return);
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_TRUE(caja()->isHidden());
        EXPECT_EQ(g().TextMatrix(fila, c.columna), mostrada);
        EXPECT_EQ(g().Col(), c.columna + 1);
    }
    // filled down: the row below refused alike keeps what it showed (the
    // row the value comes from is not written again)
    const int rubro = col("Rubro");
    const int desde = filaDe("3"), hasta = filaDe("4");
    ASSERT_EQ(hasta, desde + 1);
    const QString otra = g().TextMatrix(hasta, rubro);
    ASSERT_NE(otra, g().TextMatrix(desde, rubro));
    clic(desde, rubro);
    QTest::mouseClick(g().viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      g().visualRect(g().model()->index(hasta, rubro)).center());
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
    pendientes();
    EXPECT_EQ(mensajes().size(), 2) << mensajes().join(" / ").toStdString();
    EXPECT_EQ(g().TextMatrix(hasta, rubro), otra);
    EXPECT_TRUE(diferencias(antes).isEmpty()) << diferencias(antes).join("\n").toStdString();
}

// A written cell shows the stored value as the sheet's load shows it, by
// Enter or by Esc, typed on the main keyboard or the keypad.
TEST_F(TeclasPlanillaDemo, AWrittenCellShowsItsValueAsTheLoadDoes)
{
    ASSERT_TRUE(abre());
    struct Caso {
        const char* columna;
        const char* texto;
        bool teclado;
        Qt::Key tecla;
        const char* celda;
    };
    const Caso casos[] = {
        {"Rec3", ".5", false, Qt::Key_Return, "0,50"},
        {"Rec3", ".75", true, Qt::Key_Enter, "0,75"},
        {"Dto7", "10,5", false, Qt::Key_Escape, "10,50"},
        {"Costo", "1.234,5", false, Qt::Key_Return, "1234,50"},
        {"Costo", "150", true, Qt::Key_Escape, "150,00"},
    };
    const int fila = filaDe("1");
    ASSERT_GT(fila, 0);
    const qint64 id = g().TextMatrix(fila, g().Cols() - 1).toLongLong();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " " + c.texto);
        const int columna = col(c.columna);
        ASSERT_GT(columna, 0);
        testsupport::op().clear();
        clic(fila, columna);
        teclea(QString::fromUtf8(c.texto), c.teclado);
        ASSERT_FALSE(caja()->isHidden());
        pulsa(c.tecla, c.tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
        EXPECT_TRUE(caja()->isHidden());
        EXPECT_EQ(g().TextMatrix(fila, columna), QString::fromUtf8(c.celda));
        // the sheet loaded again shows the same
        const QString escrita = g().TextMatrix(fila, columna);
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        pendientes();
        const int otra = filaDe("1");
        ASSERT_GT(otra, 0);
        EXPECT_EQ(g().TextMatrix(otra, g().Cols() - 1).toLongLong(), id);
        EXPECT_EQ(g().TextMatrix(otra, col(c.columna)), escrita);
    }
}

// "12" typed key by key into "Codigo Desde": the code search opens under it
// at the first key and takes the next; however the focus leaves (Tab, a
// click on another box, a click on "Ejecutar"), the box holds "12", "Hasta"
// follows and the sheet loads item 12 alone.  A row browsed to in the
// search and left by Tab gives its code.
TEST_F(TeclasPlanillaDemo, ATypedCodeFilterKeepsWhatWasTypedHoweverTheFocusLeaves)
{
    ASSERT_TRUE(abre());
    QLineEdit* desde = w_->Txt("CodigoDesde");
    QLineEdit* hasta = w_->Txt("CodigoHasta");
    QLineEdit* descripcion = w_->Txt("Descripcion");
    BusquedaCodigo* busqueda = w_->BusquedaCodigo1;
    enum class Salida { Tab, ClicEnOtraCaja, ClicEnEjecutar };
    const auto codigos = [&] {
        QStringList c = columna(g(), col("IdArticulo"));
        c.removeDuplicates();
        return c;
    };
    for (const Salida salida : {Salida::Tab, Salida::ClicEnOtraCaja, Salida::ClicEnEjecutar})
        for (const bool teclado : {false, true}) {
            SCOPED_TRACE(std::string(salida == Salida::Tab              ? "Tab"
                                     : salida == Salida::ClicEnOtraCaja ? "click on another box"
                                                                        : "click on Ejecutar")
                         + (teclado ? ", keypad" : ", main keyboard"));
            desde->clear();
            hasta->clear();
            const QStringList antes = volcadotest::Volcado();
            testsupport::op().clear();
            QTest::mouseClick(desde, Qt::LeftButton);
            ASSERT_TRUE(desde->hasFocus());
            teclea("1", teclado);
            ASSERT_FALSE(busqueda->isHidden()) << "the search opens at the first key";
            ASSERT_TRUE(busqueda->isAncestorOf(foco()));
            teclea("2", teclado);
            EXPECT_EQ(busqueda->TxtBusqueda()->text(), "12");
            switch (salida) {
            case Salida::Tab:
                pulsa(Qt::Key_Tab);
                EXPECT_EQ(foco(), hasta);
                break;
            case Salida::ClicEnOtraCaja:
                QTest::mouseClick(descripcion, Qt::LeftButton);
                pendientes();
                EXPECT_EQ(foco(), descripcion);
                break;
            case Salida::ClicEnEjecutar:
                QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
                pendientes();
                break;
            }
            EXPECT_TRUE(busqueda->isHidden());
            EXPECT_EQ(desde->text(), "12");
            EXPECT_EQ(hasta->text(), "12");
            if (salida != Salida::ClicEnEjecutar)
                QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
            pendientes();
            EXPECT_EQ(codigos(), QStringList{"12"});
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
            EXPECT_TRUE(diferencias(antes).isEmpty()) << diferencias(antes).join("\n").toStdString();
        }

    // Down into the list, a row browsed to, Tab: that row's code.
    desde->clear();
    hasta->clear();
    QTest::mouseClick(desde, Qt::LeftButton);
    teclea("1", false);
    teclea("5", false);
    ASSERT_FALSE(busqueda->isHidden());
    pulsa(Qt::Key_Down);
    ASSERT_TRUE(busqueda->LstBusqueda()->hasFocus());
    ASSERT_GT(busqueda->LstBusqueda()->count(), 0);
    const QString elegido = busqueda->LstBusqueda()->currentItem()->data(Qt::UserRole).toString();
    EXPECT_FALSE(elegido.isEmpty());
    pulsa(Qt::Key_Tab);
    EXPECT_TRUE(busqueda->isHidden());
    EXPECT_EQ(desde->text(), elegido);
    EXPECT_EQ(foco(), hasta);
}

// The sale price editor opened by Enter on item 1's row: Esc in its open
// cell editor gives up that cell's edit and the window stays; F2 then
// stores nothing.  Esc with no cell open closes it, nothing stored.
TEST_F(TeclasPlanillaDemo, EscInThePriceEditorsOpenCellEndsOnlyThatEdit)
{
    ASSERT_TRUE(abre());
    const int fila = filaDe("1");
    ASSERT_GT(fila, 0);
    const QStringList antes = volcadotest::Volcado();
    for (const bool teclado : {false, true}) {
        SCOPED_TRACE(teclado ? "keypad" : "main keyboard");
        clic(fila, col("Descripcion"));
        pulsa(Qt::Key_Return);
        FrmPreciosVenta& v = PreciosVenta::Ventana();
        ASSERT_TRUE(v.isVisible());
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        FlexGrid& pg = *v.MSFlexGrid6;
        ASSERT_EQ(pg.TextMatrix(1, 0), "LISTA GENERAL");
        const QString celda = pg.TextMatrix(1, 3);
        pg.setFocus();
        const QModelIndex i = pg.model()->index(1, 3);
        QTest::mouseClick(pg.viewport(), Qt::LeftButton, {}, pg.visualRect(i).center());
        pendientes();
        teclea("7", teclado);
        ASSERT_FALSE(v.txtEditV->isHidden());
        EXPECT_EQ(v.txtEditV->text(), "7");
        pulsa(Qt::Key_Escape);
        EXPECT_TRUE(v.isVisible()) << "the window closed";
        EXPECT_TRUE(v.txtEditV->isHidden());
        EXPECT_EQ(pg.TextMatrix(1, 3), celda);
        EXPECT_TRUE(pg.hasFocus());
        if (teclado) {
            pulsa(Qt::Key_Escape);
        } else {
            pulsa(Qt::Key_F2);
        }
        EXPECT_FALSE(v.isVisible());
        EXPECT_TRUE(diferencias(antes).isEmpty()) << diferencias(antes).join("\n").toStdString();
        EXPECT_EQ(fines_, 0);
        ASSERT_TRUE(w_ && w_->isVisible());
        w_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    }
}

}  // namespace


// A mark-up emptied in the sheet ("Utilidad" of item 1: Ctrl+A, BackSpace,
// Enter) is refused as in every grid, the stored one given back and kept.
TEST_F(TeclasPlanillaDemo, AnEmptiedMarkupIsRefusedAndTheStoredOneKept)
{
    ASSERT_TRUE(abre());
    const int fila = filaDe("1"), utilidad = col("Utilidad");
    ASSERT_GT(fila, 0);
    ASSERT_GT(utilidad, 0);
    const QString guardada = g().TextMatrix(fila, utilidad);
    ASSERT_FALSE(guardada.trimmed().isEmpty());
    const QStringList antes = volcadotest::Volcado();
    clic(fila, utilidad);
    pulsa(Qt::Key_Space);
    ASSERT_FALSE(caja()->isHidden());
    pulsa(Qt::Key_A, Qt::ControlModifier);
    pulsa(Qt::Key_Backspace);
    EXPECT_EQ(caja()->text(), "");
    pulsa(Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{"Aviso al operador...: " + ReglasCeldaVenta::kMkRealVacio});
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_EQ(g().TextMatrix(fila, utilidad), guardada);
    EXPECT_EQ(diferencias(antes), QStringList());
}

// A click on the grid's "Columnas" with a "Costo" box open enters the cell
// and opens the column chooser in that one click, also when the click's
// release comes while the cell is being written; a refused value is told,
// given back, and the chooser does not open.
TEST_F(TeclasPlanillaDemo, AClickOnColumnasWithACellOpenEntersItAndOpensTheChooser)
{
    ASSERT_TRUE(abre());
    QPushButton* columnas = w_->VlDbGrid1->findChild<QPushButton*>("cmdColumnas");
    ASSERT_TRUE(columnas);
    ASSERT_TRUE(columnas->isVisible());
    const int fila = filaDe("2"), costo = col("Costo");
    ASSERT_GT(fila, 0);
    const QString item = "SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("2"));
    const auto ventanas = [] {
        int n = 0;
        for (const auto& p : testsupport::op().prompts())
            n += p.kind == OperatorPrompt::Window && p.text == "FrmCampos" ? 1 : 0;
        return n;
    };
    const auto avisos = [] {
        QStringList m;
        for (const auto& p : testsupport::op().prompts())
            if (p.kind == OperatorPrompt::Message)
                m << p.title + ": " + p.text;
        return m;
    };
    struct Caso {
        const char* texto;
        bool apurado;
        qint64 guardado;   // -1: refused
    };
    for (const Caso& c : {Caso{"150", false, 1500000}, Caso{"275,5", true, 2755000}, Caso{"5x", false, -1},
                          Caso{"6x", true, -1}}) {
        SCOPED_TRACE(std::string(c.texto) + (c.apurado ? " (release queued)" : ""));
        const QStringList antes = volcadotest::Volcado();
        const QString celda = g().TextMatrix(fila, costo);
        testsupport::op().clear();
        clic(fila, costo);
        teclea(QString::fromLatin1(c.texto), false);
        ASSERT_FALSE(caja()->isHidden());
        if (c.apurado)
            testsupport::clicApurado(columnas);
        else
            QTest::mouseClick(columnas, Qt::LeftButton);
        pendientes();
        EXPECT_TRUE(caja()->isHidden());
        if (c.guardado >= 0) {
            EXPECT_TRUE(avisos().isEmpty()) << avisos().join(" / ").toStdString();
            EXPECT_EQ(ventanas(), 1);
            EXPECT_EQ(Currency::fromVariant(valor(item)).raw(), c.guardado);
        } else {
            EXPECT_EQ(avisos(), QStringList{"Aviso al operador...: Debe ingresar un valor numérico."});
            EXPECT_EQ(ventanas(), 0);
            EXPECT_EQ(g().TextMatrix(fila, costo), celda);
            EXPECT_EQ(diferencias(antes), QStringList());
        }
    }
}

namespace {

// A double click on a cell, as the clerk opens its box.
void dobleClic(FlexGrid& g, int fila, int col)
{
    g.scrollTo(g.model()->index(fila, col));
    const QPoint centro = g.visualRect(g.model()->index(fila, col)).center();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, centro);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}


}  // namespace

// Item 10's cost stored with three decimals (100,555) shows rounded,
// "100,56", and a double click opens the box on the stored value: Enter on
// it as it opened writes nothing; End, 9, Enter stores 100,5559 (the value
// the clerk extended, never the rounded one).
TEST_F(TeclasPlanillaDemo, TheBoxOpensOnTheStoredValueNotOnTheRoundedOneShown)
{
    ejecuta("UPDATE V_TARMENO SET COSTO = 100.555 WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("10")));
    ASSERT_TRUE(abre());
    const int fila = filaDe("10"), costo = col("Costo");
    ASSERT_GT(fila, 0);
    ASSERT_GT(costo, 0);
    EXPECT_EQ(mostrado(g(), fila, costo), "100,56");
    const QString leer = "SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("10"));

    const QStringList antes = volcadotest::Volcado();
    dobleClic(g(), fila, costo);
    ASSERT_FALSE(caja()->isHidden());
    EXPECT_EQ(caja()->text(), "100,555");
    pulsa(Qt::Key_Return);
    EXPECT_TRUE(caja()->isHidden());
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
    EXPECT_EQ(diferencias(antes), QStringList());
    EXPECT_EQ(mostrado(g(), fila, costo), "100,56");

    dobleClic(g(), fila, costo);
    ASSERT_FALSE(caja()->isHidden());
    EXPECT_EQ(caja()->text(), "100,555");
    pulsa(Qt::Key_End);
    teclea("9", false);
    pulsa(Qt::Key_Return);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
    EXPECT_EQ(Currency::fromVariant(valor(leer)).raw(), 1005559);
    EXPECT_EQ(mostrado(g(), fila, costo), "100,56");
    // item 10 alone changed (its row and its sale lists' cost)
    const QStringList cambios = diferencias(antes);
    EXPECT_FALSE(cambios.isEmpty());
    for (const QString& f : cambios)
        EXPECT_TRUE(f.mid(2).startsWith("VL_") || delArticulo({f}, "10").size() == 1) << f.toStdString();
    // and opens on what it stores now
    dobleClic(g(), fila, costo);
    ASSERT_FALSE(caja()->isHidden());
    EXPECT_EQ(caja()->text(), "100,5559");
    pulsa(Qt::Key_Escape);
}

// A discount and a surcharge of item 10 stored with three decimals (12,345)
// show "12,35" and hold the stored value: a double click opens the box on
// 12,345 and Enter on it writes nothing; "12,35" typed (what the cell
// shows) is a change and is stored as typed.  "Completar" from item 3's
// discount copies 12,345 to items 4 and 5.
TEST_F(TeclasPlanillaDemo, DiscountsAndSurchargesHoldTheStoredValueWhole)
{
    const QString items = " WHERE IDARTICULO IN (" + DB_Dll::Comillas(codigo("10")) + ", "
                          + DB_Dll::Comillas(codigo("3")) + ")";
    ejecuta("UPDATE V_TARMENO SET DTO7 = 12.345, REC3 = 12.345" + items);
    ASSERT_TRUE(abre());
    const int fila = filaDe("10");
    ASSERT_GT(fila, 0);
    for (const char* columna : {"Dto7", "Rec3"}) {
        SCOPED_TRACE(columna);
        const int c = col(columna);
        ASSERT_GT(c, 0);
        const QString leer = "SELECT " + QString::fromLatin1(columna)
                             + " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("10"));
        EXPECT_EQ(mostrado(g(), fila, c), "12,35");

        QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        dobleClic(g(), fila, c);
        ASSERT_FALSE(caja()->isHidden());
        EXPECT_EQ(caja()->text(), "12,345");
        pulsa(Qt::Key_Return);
        EXPECT_TRUE(caja()->isHidden());
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
        EXPECT_EQ(diferencias(antes), QStringList());
        EXPECT_EQ(mostrado(g(), fila, c), "12,35");

        antes = volcadotest::Volcado();
        clic(fila, c);
        teclea("12,35", false);
        ASSERT_FALSE(caja()->isHidden());
        pulsa(Qt::Key_Return);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
        EXPECT_EQ(Currency::fromVariant(valor(leer)).raw(), 123500);
        const QStringList cambios = diferencias(antes);
        EXPECT_FALSE(cambios.isEmpty());
        for (const QString& f : cambios)
            EXPECT_TRUE(f.mid(2).startsWith("VL_") || delArticulo({f}, "10").size() == 1) << f.toStdString();
        dobleClic(g(), fila, c);
        ASSERT_FALSE(caja()->isHidden());
        EXPECT_EQ(caja()->text(), "12,35");
        pulsa(Qt::Key_Escape);
    }

    completaTresACinco("Dto7", "DTO7", "12,345", 123450, "12,35");
}

// "Completar" from item 3's cost, stored 100,555 and shown "100,56", over
// items 4 and 5: the question names the stored value, items 4 and 5 store
// it, and item 3's own row is not written again (nor dated anew).
TEST_F(TeclasPlanillaDemo, CompletarCopiesTheStoredValueAndLeavesItsSourceRowAlone)
{
    ejecuta("UPDATE V_TARMENO SET COSTO = 100.555 WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("3")));
    ASSERT_TRUE(abre());
    EXPECT_EQ(mostrado(g(), filaDe("3"), col("Costo")), "100,56");
    completaTresACinco("Costo", "COSTO", "100,555", 1005550, "100,56");
}

// A mark-up typed into "Utilidad" is stored as typed and its sale price is
// the one it gives up to the price step, as the item window prices it:
// 1.234,50 over item 1's cost 109,25 gives 1457,95.
TEST_F(TeclasPlanillaDemo, ATypedUtilidadIsStoredAsTypedAndPricedUpToTheStep)
{
    ASSERT_TRUE(abre());
    const int fila = filaDe("1"), utilidad = col("Utilidad");
    ASSERT_GT(fila, 0);
    ASSERT_GT(utilidad, 0);
    const QString donde = " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("1"));
    ASSERT_EQ(Currency::fromVariant(valor("SELECT COSTO" + donde)).raw(), 1092500);
    struct Caso {
        const char* tecleado;
        qint64 utilidad, precio;
    } const casos[] = {{"1.234,50", 12345000, 14579500}, {"33,333", 333330, 1456700}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        clic(fila, utilidad);
        teclea(QString::fromLatin1(c.tecleado), false);
        ASSERT_FALSE(caja()->isHidden());
        pulsa(Qt::Key_Return);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
        EXPECT_EQ(Currency::fromVariant(valor("SELECT UTILIDAD" + donde)).raw(), c.utilidad);
        EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO4" + donde)).raw(), c.precio);
        for (const QString& f : diferencias(antes))
            EXPECT_TRUE(f.mid(2).startsWith("VL_") || delArticulo({f}, "1").size() == 1) << f.toStdString();
    }
}
