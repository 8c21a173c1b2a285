// The sheet's price-list blocks, its rows coloured by stock, the fill down
// and the templates: the rules without a window, then the program started
// on a database of each engine and driven as the operator does.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "controls/grid/vldbgrid.h"
#include "planilla_util.h"
#include "sheet/listasplanilla.h"
#include "sheet/stockplanilla.h"
#include "ui/dll_display.h"

namespace {

using namespace planillatest;

// ------------------------------------------------------------ plain rules

TEST(ListasPlanilla, ConditionQuotesTheIdsOfTheTickedEntries)
{
    EXPECT_EQ(ListasPlanilla::Condicion({}), "");
    const QString relleno(100, ' ');
    EXPECT_EQ(ListasPlanilla::Condicion({"1 - LISTA" + relleno + "1", "2 - OTRA" + relleno + "2"}),
              " AND ( IDLISTA = '   1'  OR  IDLISTA = '   2' ) ");
    // an id holding a quote stays a literal
    EXPECT_EQ(ListasPlanilla::Condicion({relleno + "1'or"}), " AND ( IDLISTA = '1''or' ) ");
    // a code that is no number keeps its stored form, not the entry's padding
    EXPECT_EQ(ListasPlanilla::Condicion({"A1 - LISTA" + relleno + "A1"}), " AND ( IDLISTA = 'A1' ) ");
}

TEST(ListasPlanilla, BlocksGoBeforeTheKeyColumn)
{
    GrillaMemoria g(3, 3);
    g.setTextMatrix(0, 1, "Descripcion");
    g.setTextMatrix(0, 2, "ID");
    g.setColWidth(2, 600);
    ListasPlanilla::AgregaBloques(g, {{"   1", "LISTA GENERAL"}, {"2", "MAYORISTA"}});
    ASSERT_EQ(g.Cols(), 3 + 12);
    QStringList t;
    for (int c = 0; c < g.Cols(); ++c)
        t << g.TextMatrix(0, c);
    EXPECT_EQ(t.mid(2), (QStringList{"Utilidad 1", "   1    LISTA GENERAL*", "CantOf1", "DescOf1", "CantOf2", "DescOf2",
                                     "Utilidad 2", "2    MAYORISTA*", "CantOf1", "DescOf1", "CantOf2", "DescOf2", "ID"}));
    EXPECT_EQ(g.ColWidth(2), 800);
    EXPECT_EQ(g.ColWidth(3), 1250);
    EXPECT_EQ(g.ColWidth(14), 600);
    for (int c = 2; c < 14; ++c)
        EXPECT_EQ(g.ColAlignment(c), 7) << c;
    // the price columns name their lists in the 4-character form
    EXPECT_EQ(ListasPlanilla::ColumnasPrecio(g, 3), (std::vector<int>{3, 9}));
    EXPECT_EQ(ListasPlanilla::ListaDeColumna(g.TextMatrix(0, 9)), "   2");
    EXPECT_EQ(ListasPlanilla::ListaDeColumna("ID"), "");
}

TEST(ListasPlanilla, CellsOfAnItemInAList)
{
    ModGlobal::gCantidadDecimales = "2";
    ListasPlanilla::ArticuloListas a;
    a.codigo = codigo("12");
    a.costo = Currency(1000);
    ListasPlanilla::PrecioLista p;
    p.precio = 1234.5;
    p.cantOf2 = 6.0;
    p.precio9 = 5.5;
    a.precios.insert("   1", p);
    ListasPlanilla::Formato f;
    EXPECT_EQ(ListasPlanilla::Celdas(a, "   1", f), (QStringList{"23,45", "1.234,50", "6", "5,5", "", ""}));
    EXPECT_EQ(ListasPlanilla::Celdas(a, "   2", f), QStringList(6, "0"));
    // margins never carry thousands separators; a cost of 0 shows zero
    a.costo = Currency(1);
    EXPECT_EQ(ListasPlanilla::Celdas(a, "   1", f)[0], "123350,00");
    a.costo = Currency();
    EXPECT_EQ(ListasPlanilla::Celdas(a, "   1", f)[0], "0,00");
    // a price with VAT is taken net first: the item's rate, else "piva"
    a.costo = Currency(100);
    a.precios["   1"].conIva = true;
    a.precios["   1"].precio = 145.2;
    a.tasaIva = Currency(21);
    EXPECT_EQ(ListasPlanilla::Celdas(a, "   1", f)[0], "20,00");
    a.tasaIva = Currency();
    f.piva = Currency(10);
    EXPECT_EQ(ListasPlanilla::Celdas(a, "   1", f)[0], "32,00");
    a.exento = true;
    EXPECT_EQ(ListasPlanilla::Celdas(a, "   1", f)[0], "45,20");
}

TEST(StockPlanilla, LevelsAndColours)
{
    const struct {
        int s, p, nivel;
    } casos[] = {{10, 0, 1}, {10, 5, 2}, {3, 5, 3}, {5, 5, 4}, {0, 0, 4}, {-2, 5, 4}, {10, -1, 4}, {0, 5, 4}};
    for (const auto& c : casos)
        EXPECT_EQ(StockPlanilla::Nivel(Currency(c.s), Currency(c.p)), c.nivel) << c.s << " " << c.p;
    EXPECT_EQ(StockPlanilla::Color("255"), 255);
    EXPECT_EQ(StockPlanilla::Color("16711680"), 16711680);
    for (const char* blanco : {"", " ", "0", "abc", "12.5", "-3"})
        EXPECT_EQ(StockPlanilla::Color(QString::fromLatin1(blanco)), StockPlanilla::kBlanco) << blanco;
    EXPECT_EQ(StockPlanilla::Color(QVariant()), StockPlanilla::kBlanco);
}

// ------------------------------------------------------ the running program

// The sheet's items with prices in lists 1 and 2 (the demo's sale lists;
// the sale class is 4): item 12 in both, 100 only in list 2 with VAT, 300
// in none, 1200 in list 1 at twenty times its cost.
void precios()
{
    ejecuta("UPDATE V_TARMENO SET COSTO = 1000 WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12")));
    ejecuta("UPDATE V_TARMENO SET COSTO = 50, TASAIVA = 21 WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("100")));
    ejecuta("UPDATE V_TARMENO SET COSTO = 1 WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("1200")));
    auto fila = [](const char* lista, const char* art, const char* coniva, const char* precio, const char* of) {
        ejecuta(QString("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA, PRECIO4, CantidadOf2, "
                        "PRECIO9, CantidadOf3, PRECIO10) VALUES ('%1', 'V', %2, %3, %4, %5)")
                    .arg(lista, DB_Dll::Comillas(codigo(art)), coniva, precio, of));
    };
    fila("   1", "12", "0", "1234.5", "6, 5.5, NULL, NULL");
    fila("   2", "12", "0", "1100", "10, 1000, 20, 900");
    fila("   2", "100", "1", "72.6", "NULL, NULL, NULL, NULL");
    fila("   1", "1200", "0", "20", "NULL, NULL, NULL, NULL");
}

class ListasMotores : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(GetParam(), "listaspl");
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(base_.nombre.isEmpty());
        precios();
        w_ = arranca(lineaComando(base_));
        ASSERT_TRUE(w_);
    }
    void TearDown() override
    {
        termina(w_);
        ModGlobal::liberarConexiones();
    }
    // The operator ticks the entries of those lists with the space bar.
    void tilda(const QStringList& ids)
    {
        QTest::mouseClick(w_->cmdIncluirListas, Qt::LeftButton);
        QTreeWidget* l = w_->lstListas;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (ids.contains(l->topLevelItem(i)->text(0).right(10).trimmed())) {
                l->setCurrentItem(l->topLevelItem(i));
                QTest::keyClick(l, Qt::Key_Space);
            }
    }
    void ejecutar() { QTest::mouseClick(w_->CmdCargar, Qt::LeftButton); }
    int fila(const QString& cod) const { return int(columna(*w_->mGrilla, w_->ColId("IdArticulo")).indexOf(cod)) + 1; }
    QStringList bloque(int r, int desde) const
    {
        QStringList out;
        for (int c = desde; c < desde + 6; ++c)
            out << w_->mGrilla->TextMatrix(r, c);
        return out;
    }

    dbtest::BaseNueva base_;
    QPointer<Frm_PlanillaEdt> w_;
};

TEST_P(ListasMotores, TickedListsAddTheirBlocksWithEachItemsPrices)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    FlexGrid& g = *w_->mGrilla;
    ejecutar();
    const int n = g.Cols();
    ASSERT_EQ(g.TextMatrix(0, n - 1).toUpper(), "ID");
    ASSERT_EQ(g.Rows(), 5);
    QStringList claves = columna(g, n - 1);

    // nothing ticked: the sheet as loaded, no busy notice
    EXPECT_FALSE(ModGlobal::gDisplay().ventana());

    tilda({"1", "2"});
    EXPECT_EQ(w_->cmdIncluirListas->text(), "Ocultar");
    EXPECT_TRUE(w_->frmIncluirListas->isVisible());
    ejecutar();
    ASSERT_EQ(g.Cols(), n + 12);
    EXPECT_EQ(w_->cmdIncluirListas->text(), "Incluir Listas de Precios >>");
    EXPECT_EQ(g.TextMatrix(0, n - 1), "Utilidad 1");
    EXPECT_EQ(g.TextMatrix(0, n), "   1    LISTA GENERAL*");
    EXPECT_EQ(g.TextMatrix(0, n + 5), "Utilidad 2");
    EXPECT_EQ(g.TextMatrix(0, n + 6), "   2    MAYORISTA*");
    EXPECT_EQ(g.TextMatrix(0, n + 11).toUpper(), "ID");
    EXPECT_EQ(columna(g, n + 11), claves);
    EXPECT_NEAR(g.ColWidth(n - 1), 800, 15);
    EXPECT_EQ(g.ColAlignment(n), 7);

    EXPECT_EQ(bloque(fila("12"), n - 1), (QStringList{"23,45", "1.234,50", "6", "5,5", "", ""}));
    EXPECT_EQ(bloque(fila("12"), n + 5), (QStringList{"10,00", "1.100,00", "10", "1000", "20", "900"}));
    // with VAT: 72.6 is 60 net of 21 %, 20 % over 50
    EXPECT_EQ(bloque(fila("100"), n - 1), QStringList(6, "0"));
    EXPECT_EQ(bloque(fila("100"), n + 5)[0], "20,00");
    EXPECT_EQ(bloque(fila("300"), n - 1), QStringList(6, "0"));
    EXPECT_EQ(bloque(fila("300"), n + 5), QStringList(6, "0"));
    EXPECT_EQ(bloque(fila("1200"), n - 1).mid(0, 2), (QStringList{"1900,00", "20,00"}));
    EXPECT_FALSE(ModGlobal::gDisplay().ventana()) << "the notice is closed";

    // a row read again keeps its block cells
    const int r = fila("12");
    ejecuta("UPDATE V_TARMENO SET DESCRIPCION = 'TORNILLO LARGO' WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12")));
    w_->ReleerFila(r, g.TextMatrix(r, g.Cols() - 1).toInt());
    EXPECT_EQ(g.TextMatrix(r, w_->ColId("Descripcion")), "TORNILLO LARGO");
    EXPECT_EQ(bloque(r, n - 1), (QStringList{"23,45", "1.234,50", "6", "5,5", "", ""}));
}

TEST_P(ListasMotores, ListsThatAreNoSaleListsKeysOfZeroAndAnEmptySheet)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    FlexGrid& g = *w_->mGrilla;
    ejecutar();
    const int n = g.Cols();
    // list 2 stopped being a sale list after the window opened
    ejecuta("UPDATE V_MA_PRECIOSCAB SET TIPOLISTA = 'C' WHERE IDLISTA = '   2'");
    tilda({"1", "2"});
    ejecutar();
    ASSERT_EQ(g.Cols(), n + 6);
    EXPECT_EQ(g.TextMatrix(0, n + 5).toUpper(), "ID");

    // a row whose key is 0 is left as it was
    const int k = g.Cols() - 1;
    g.setTextMatrix(2, k, "0");
    w_->AgregaListas();
    ASSERT_EQ(g.Cols(), k + 7);
    EXPECT_EQ(g.TextMatrix(2, k), "0");
    EXPECT_EQ(g.TextMatrix(2, g.Cols() - 1), "");
    EXPECT_EQ(g.TextMatrix(2, k + 1), "");
    EXPECT_NE(g.TextMatrix(1, g.Cols() - 1), "");
    EXPECT_NE(g.TextMatrix(1, k + 1), "");

    // an empty sheet gets the headings only
    w_->Txt("Descripcion")->setText("NO EXISTE");
    ejecutar();
    EXPECT_EQ(columna(g, w_->ColId("IdArticulo")).join(""), "");
    EXPECT_EQ(g.Cols(), n + 6);
    EXPECT_EQ(g.TextMatrix(0, n), "   1    LISTA GENERAL*");
}

// A list coded with letters is matched as stored: it gets its block and
// its prices like a numbered one.
TEST_P(ListasMotores, AListCodedWithLettersGetsItsBlock)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('A1', 'V', 'LISTA LETRAS')");
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA, PRECIO4) VALUES ('A1', 'V', "
            + DB_Dll::Comillas(codigo("12")) + ", 0, 77)");
    termina(w_);
    w_ = arranca(lineaComando(base_));
    ASSERT_TRUE(w_);
    FlexGrid& g = *w_->mGrilla;
    ejecutar();
    const int n = g.Cols();
    tilda({"A1"});
    ejecutar();
    ASSERT_EQ(g.Cols(), n + 6);
    EXPECT_TRUE(g.TextMatrix(0, n).trimmed().startsWith("A1")) << g.TextMatrix(0, n).toStdString();
    EXPECT_TRUE(g.TextMatrix(0, n).endsWith("LISTA LETRAS*")) << g.TextMatrix(0, n).toStdString();
    EXPECT_EQ(bloque(fila("12"), n - 1)[1], "77,00");
}

INSTANTIATE_TEST_SUITE_P(Motores, ListasMotores, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         dbtest::nombreMotor);

// The window on the sheet's database (SQLite) with the messages it showed.
class HerramientasPlanilla : public ConVentana {
protected:
    void SetUp() override
    {
        creaBaseSqlite("HERRAMPL");
    }
    Frm_PlanillaEdt* abre(const QString& usuario = "ADMIN", const QString& adicional = QString())
    {
        return arrancaYCarga(usuario, usuario.toLower(), adicional);
    }
    FlexGrid& g() { return *w_->mGrilla; }
    void clic(int fila, int c, Qt::KeyboardModifiers m = {})
    {
        g().scrollTo(g().model()->index(fila, c));
        QTest::mouseClick(g().viewport(), Qt::LeftButton, m, g().visualRect(g().model()->index(fila, c)).center());
    }
    QStringList mensajes() const
    {
        QStringList m;
        for (const auto& p : testsupport::op().prompts())
            m << p.title + ": " + p.text;
        return m;
    }
    QString campo(const char* art, const char* columna)
    {
        return valor(QString("SELECT %1 FROM V_TARMENO WHERE IDARTICULO = ").arg(columna)
                     + DB_Dll::Comillas(codigo(art)))
            .toString()
            .trimmed();
    }
};

TEST_F(HerramientasPlanilla, StockRowsTakeTheColourOfTheirLevel)
{
    cfg("TROVANDA", "SI");
    cfg("Stk_Nivel3", "16711680");
    ASSERT_TRUE(abre());
    for (QCheckBox* c : {w_->chkStockMinimo, w_->chkMuestraStock}) {
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
    }
    EXPECT_TRUE(w_->chkMuestraStock->isChecked());
    EXPECT_FALSE(w_->chkStockMinimo->isChecked()) << "the boxes exclude each other";
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // one row per item and depot: 12 (5 and 3 against 10: level 3), 100
    // (50 without reorder point: level 1), 300 and 1200 (no stock: level 4,
    // "Stk_Nivel4" blank)
    const QStringList cods = columna(g(), w_->ColId("IdArticulo"));
    const QHash<QString, long> esperado{{"12", 16711680}, {"100", 255}, {"300", 0xFFFFFF}, {"1200", 0xFFFFFF}};
    FlexGridModel& m = g().modelo();
    for (int r = 1; r < g().Rows(); ++r) {
        EXPECT_EQ(m.estilo(r, 0).backColor, -1) << "the fixed column keeps its colour";
        for (int c : {1, g().Cols() - 1})
            EXPECT_EQ(m.estilo(r, c).backColor, esperado.value(cods[r - 1])) << cods[r - 1].toStdString();
    }

    // a ticked list's block is painted with its row
    const int antes = g().Cols();
    QTest::mouseClick(w_->cmdIncluirListas, Qt::LeftButton);
    ASSERT_GT(w_->lstListas->topLevelItemCount(), 0);
    w_->lstListas->setCurrentItem(w_->lstListas->topLevelItem(0));
    QTest::keyClick(w_->lstListas, Qt::Key_Space);
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    ASSERT_EQ(g().Cols(), antes + 6);
    for (int r = 1; r < g().Rows(); ++r)
        for (int c : {antes - 1, antes + 4})
            EXPECT_EQ(m.estilo(r, c).backColor, esperado.value(cods[r - 1])) << cods[r - 1].toStdString() << " " << c;

    // without "TROVANDA" nothing is painted
    cfg("TROVANDA", " ");
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    EXPECT_EQ(m.estilo(1, 1).backColor == 255 || m.estilo(1, 1).backColor == 16711680, false);

    // a sheet without the stock columns says why and clears both boxes
    g().setTextMatrix(0, w_->ColId("Stock"), "Existencia");
    w_->VlDbGrid1_PaginaCargada();
    EXPECT_EQ(mensajes(), QStringList{"Aviso al Usuario: Imposible mostrar Stock.\nPara realizar esta operación es "
                                      "condición obligatoria que se encuentren en el Grid los campos ''Stock'' y "
                                      "''PuntoPedido''"});
    EXPECT_FALSE(w_->chkMuestraStock->isChecked());
    EXPECT_FALSE(w_->chkStockMinimo->isChecked());
}

TEST_F(HerramientasPlanilla, FillDownWritesEachSelectedRowAsIfTyped)
{
    ASSERT_TRUE(abre());
    auto& op = testsupport::op();
    const int pp = w_->ColId("PuntoPedido");
    ASSERT_GT(pp, 0);
    // "7" typed on the first row's cell and left there by a click elsewhere
    clic(1, pp);
    QTest::keyClick(&g(), Qt::Key_7);
    clic(2, pp);
    clic(1, pp);
    ASSERT_EQ(g().Text(), "7");
    clic(3, pp, Qt::ShiftModifier);
    op.pushAnswer(Msg::Yes);
    QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
    ASSERT_GE(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].title, "Atención!");
    EXPECT_EQ(op.prompts()[0].style, Msg::YesNo | Msg::Question);
    EXPECT_EQ(op.prompts()[0].text,
              "MUY IMPORTANTE...\nEsta opcion copia el contenido el primer campo seleccionado, al resto de los "
              "campos seleccionados\n\nSeleccionados: 3\nCampo: PuntoPedido\n Nuevo valor: 7\n\n-Esta seguro de "
              "Continuar...?");
    EXPECT_EQ(op.prompts().size(), 1u) << mensajes().join("\n").toStdString();
    for (const char* art : {"12", "100", "300"})
        EXPECT_EQ(campo(art, "PuntoPedido").toDouble(), 7) << art;
    EXPECT_NE(campo("1200", "PuntoPedido").toDouble(), 7);
    EXPECT_EQ(g().Row(), 1);
    EXPECT_EQ(g().Col(), pp);
    EXPECT_TRUE(w_->mTxtEdit->isHidden());

    // upward: none selected, nothing written
    op.clear();
    clic(4, pp);
    clic(2, pp, Qt::ShiftModifier);
    ASSERT_EQ(g().RowSel(), 2);
    op.pushAnswer(Msg::Yes);
    QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
    EXPECT_TRUE(op.prompts()[0].text.contains("Seleccionados: 0\n"));
    EXPECT_NE(campo("1200", "PuntoPedido").toDouble(), 7);

    // No to the question: nothing written
    op.clear();
    clic(1, pp);
    QTest::keyClick(&g(), Qt::Key_9);
    clic(2, pp);
    clic(1, pp);
    clic(4, pp, Qt::ShiftModifier);
    op.pushAnswer(Msg::No);
    QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
    EXPECT_EQ(campo("1200", "PuntoPedido").toDouble(), 0);
    EXPECT_EQ(op.prompts().size(), 1u);

    // cancel pressed as the fill starts, answered No: every row below the
    // first follows; pressed again after the first row written and
    // answered Yes: only that row (pressed as soon as the notice shows).
    // Each round starts from the sheet loaded again and 9 typed on the
    // first row.
    std::function<void(int)> pulsa = [&pulsa](int intentos) {
        if (ModGlobal::gDisplay().cancelable())
            ModGlobal::gDisplay().pulsaCancelar();
        else if (intentos > 0)
            QTimer::singleShot(0, [&pulsa, intentos] { pulsa(intentos - 1); });
    };
    auto cancela = [&] { QTimer::singleShot(0, [&] { pulsa(1000); }); };
    for (const int escritas : {4, 2}) {
        ejecuta("UPDATE V_TARMENO SET PuntoPedido = 0");
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        op.clear();
        clic(1, pp);
        QTest::keyClick(&g(), Qt::Key_9);
        QTest::keyClick(w_->mTxtEdit, Qt::Key_Return);
        ASSERT_EQ(campo("12", "PuntoPedido").toDouble(), 9);
        clic(1, pp);
        clic(4, pp, Qt::ShiftModifier);
        op.push([&](const OperatorPrompt&, ModalRequest*) {
            cancela();
            return QVariant(Msg::Yes);
        });
        op.push([&](const OperatorPrompt& p, ModalRequest*) {
            EXPECT_EQ(p.text, "Desea cancelar el proceso");
            EXPECT_EQ(p.style, Msg::YesNo | Msg::Question);
            if (escritas == 2)
                cancela();
            return QVariant(Msg::No);
        });
        if (escritas == 2)
            op.pushAnswer(Msg::Yes);
        QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
        QStringList con9;
        for (const char* art : {"12", "100", "300", "1200"})
            if (campo(art, "PuntoPedido").toDouble() == 9)
                con9 << art;
        EXPECT_EQ(con9.size(), escritas) << mensajes().join("\n").toStdString();
        EXPECT_EQ(op.pending(), 0);
    }
}

TEST_F(HerramientasPlanilla, FillDownRefusedValuesAndCellsWriteNothing)
{
    ASSERT_TRUE(abre());
    auto& op = testsupport::op();
    const int pp = w_->ColId("PuntoPedido");
    clic(1, pp);
    QTest::keyClicks(&g(), "abc");
    clic(2, pp);
    clic(1, pp);
    clic(3, pp, Qt::ShiftModifier);
    // "abc" left by a click is refused there, the cell given back what it
    // stores: no refused text is left in a cell for the fill-down to copy
    ASSERT_GE(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].text, "Debe ingresar un valor numérico.");
    const QString guardado = g().TextMatrix(1, pp);
    EXPECT_NE(guardado.trimmed(), "abc");
    op.clear();
    op.pushAnswer(Msg::Yes);
    QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
    EXPECT_EQ(op.prompts().size(), 1u) << mensajes().join("\n").toStdString();
    for (const char* art : {"12", "100", "300"})
        EXPECT_NE(campo(art, "PuntoPedido"), "abc");
    EXPECT_EQ(g().TextMatrix(2, pp), guardado);

    // a user without the price right fills no price, told once
    ASSERT_TRUE(abre("VENDEDOR"));
    const int lista = w_->ColId("Lista");
    ASSERT_GT(lista, 0);
    clic(1, lista);
    clic(3, lista, Qt::ShiftModifier);
    op.pushAnswer(Msg::Yes);
    const QString antes = campo("100", "PRECIO1");
    QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
    EXPECT_EQ(mensajes().mid(1),
              QStringList{"Aviso al Operador: Su usuario No esta autorizado para modificar los importes"});
    EXPECT_EQ(campo("100", "PRECIO1"), antes);

    // barcode mode fills no description
    ASSERT_TRUE(abre("ADMIN", "CBAR"));
    const int d = w_->ColId("Descripcion");
    clic(1, d);
    clic(2, d, Qt::ShiftModifier);
    op.pushAnswer(Msg::Yes);
    QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
    EXPECT_EQ(campo("100", "DESCRIPCION"), "ARANDELA PARA TORNILLO");
}

TEST_F(HerramientasPlanilla, TemplatesKeepFiltersAndColumnsUnderTheirName)
{
    ASSERT_TRUE(abre());
    auto& op = testsupport::op();
    EXPECT_EQ(w_->CboPlantilla->currentText(), "General");
    // a template named "Corta": a filter and two chosen columns
    w_->VlDbGrid1->setSelectorColumnas([](SeleccionColumnas& s) {
        s.Cargar();
        for (auto& e : s.lista)
            e.marcada = e.titulo == "Descripcion" || e.titulo == "IdArticulo";
        s.Aplicar();
        return true;
    });
    QTest::mouseClick(w_->CmdPlantilla[0], Qt::LeftButton);   // Nueva
    EXPECT_EQ(w_->CboPlantilla->currentText(), "");
    EXPECT_EQ(w_->VlDbGrid1->pOnlyObjectName, "@trovanda@");
    QTest::keyClicks(w_->CboPlantilla, "Corta");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    QTest::mouseClick(w_->CmdPlantilla[3], Qt::LeftButton);   // Aplicar: sets the grid's column set
    EXPECT_EQ(w_->VlDbGrid1->pOnlyObjectName, "@trovanda@Corta");
    QTest::mouseClick(w_->VlDbGrid1->findChild<QPushButton*>("cmdColumnas"), Qt::LeftButton);
    QLineEdit* desc = w_->Txt("Descripcion");
    desc->setFocus();
    QTest::keyClicks(desc, "TORNILLO");
    QTest::mouseClick(w_->CmdPlantilla[1], Qt::LeftButton);   // Grabar
    EXPECT_EQ(w_->CboPlantilla->currentText(), "Corta");
    EXPECT_GT(valor("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = 'Frm_PlanillaEdt@trovanda@Corta' AND "
                    "(USUARIO IS NULL OR USUARIO = '')")
                  .toInt(),
              0);
    EXPECT_GE(w_->CboPlantilla->findText("Corta"), 0);

    // another template name, then "Corta" picked in the combo: its filter
    // and its columns come back at the next load, after a restart too
    QTest::mouseClick(w_->CmdPlantilla[0], Qt::LeftButton);
    QTest::keyClicks(w_->CboPlantilla, "Otra");
    QTest::mouseClick(w_->CmdPlantilla[3], Qt::LeftButton);
    desc->clear();
    ASSERT_TRUE(abre());
    EXPECT_GE(w_->CboPlantilla->findText("Corta"), 0);
    w_->CboPlantilla->setFocus();
    w_->CboPlantilla->showPopup();
    QTest::qWait(20);
    QAbstractItemView* vista = w_->CboPlantilla->view();
    vista->setCurrentIndex(vista->model()->index(w_->CboPlantilla->findText("Corta"), 0));
    QTest::keyClick(vista, Qt::Key_Return);
    EXPECT_EQ(w_->CboPlantilla->currentText(), "Corta");
    EXPECT_EQ(w_->VlDbGrid1->pOnlyObjectName, "@trovanda@Corta");
    EXPECT_EQ(w_->Txt("Descripcion")->text(), "TORNILLO");
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    EXPECT_EQ(g().Cols(), 4) << "fixed, IdArticulo, Descripcion, ID";
    EXPECT_EQ(columna(g(), 1), (QStringList{"12"}));

    // a name that would widen the deletion deletes nothing else
    const int filas = valor("SELECT COUNT(*) FROM TA_CONFIG_FORM").toInt();
    QTest::mouseClick(w_->CmdPlantilla[0], Qt::LeftButton);
    QTest::keyClicks(w_->CboPlantilla, "x' OR '1'='1");
    op.pushAnswer(Msg::Yes);
    QTest::mouseClick(w_->CmdPlantilla[2], Qt::LeftButton);
    EXPECT_EQ(op.prompts().back().text, "Seguro desea borrar la plantilla x' OR '1'='1");
    EXPECT_EQ(op.prompts().back().style, Msg::YesNo | Msg::DefaultButton2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIG_FORM").toInt(), filas);

    // "Corta" deleted (No first keeps it); a blank name only warns
    w_->CboPlantilla->setEditText("Corta");
    op.pushAnswer(Msg::No);
    QTest::mouseClick(w_->CmdPlantilla[2], Qt::LeftButton);
    EXPECT_GE(w_->CboPlantilla->findText("Corta"), 0);
    op.pushAnswer(Msg::Yes);
    QTest::mouseClick(w_->CmdPlantilla[2], Qt::LeftButton);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = 'Frm_PlanillaEdt@trovanda@Corta'").toInt(),
              0);
    EXPECT_LT(w_->CboPlantilla->findText("Corta"), 0);
    op.clear();
    w_->CboPlantilla->setEditText(" ");
    QTest::mouseClick(w_->CmdPlantilla[1], Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"Aviso al Operador: Debe seleccionar una plantilla"});
}

}  // namespace
