// The similar-items window offscreen on both engines, with the scripted
// operator: loading both lists, typing codes through the grid's editor,
// saving, and the failures the operator sees.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../core/cfg_fixture.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "quickadd/frmsimilares.h"
#include "quickadd/similares.h"

namespace {

class VentanaSimilares : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("SIMILARES"));
        exec("DELETE FROM b_articulos_equivalencias");
        articulo("A1", "ARROZ", "");
        articulo("B2", "BATATA", "");
        articulo("C3", "CEBOLLA", "7790001000019");
        par("A1", "B2");
        par("A1", "ZZ");   // an item that is gone
        par("C3", "A1");
    }
    void TearDown() override
    {
        FrmSimilares::instancia().hide();
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    static void exec(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }
    static QString c25(const char* c) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(QLatin1String(c), 25)); }
    static void articulo(const char* id, const char* desc, const char* barra)
    {
        exec(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRA) VALUES (%1, '%2', %3)")
                 .arg(c25(id), QLatin1String(desc), c25(barra)));
    }
    static void par(const char* a, const char* b)
    {
        exec(QStringLiteral("INSERT INTO b_articulos_equivalencias (IDARTICULO1, IDARTICULO2) VALUES (%1, %2)")
                 .arg(c25(a), c25(b)));
    }
    static QStringList pares()
    {
        return cfgtest::filas(QStringLiteral("SELECT RTRIM(LTRIM(IDARTICULO1)) + '>' + RTRIM(LTRIM(IDARTICULO2)) "
                                             "FROM b_articulos_equivalencias ORDER BY 1"));
    }
    static QStringList grilla(FlexGrid* g)
    {
        QStringList r;
        for (int f = 1; f < g->Rows(); ++f)
            r << g->TextMatrix(f, 1) + "|" + g->TextMatrix(f, 2);
        return r;
    }
    // Types `texto` on the left grid's current cell and confirms with Enter.
    static void tipea(FrmSimilares& w, const QString& texto)
    {
        w.MSFlexGrid5->setFocus();
        QTest::keyClicks(w.MSFlexGrid5, texto.left(1));
        QTest::keyClicks(w.txtEdit, texto.mid(1));
        QTest::keyClick(w.txtEdit, Qt::Key_Return);
    }
};

TEST_P(VentanaSimilares, CargaEditaYGraba)
{
    FrmSimilares::Muestra(QStringLiteral("A1"));
    FrmSimilares& w = FrmSimilares::instancia();
    ASSERT_FALSE(w.isHidden());
    EXPECT_EQ(w.windowTitle(), "Articulos Similares para la Venta");
    EXPECT_EQ(w.LblDescripcion->text(), "Articulos Similares a A1 | ARROZ");
    EXPECT_EQ(grilla(w.MSFlexGrid5), (QStringList{"B2|BATATA", "ZZ|", "|"}));
    EXPECT_EQ(grilla(w.MSFlexGrid1), (QStringList{"C3|CEBOLLA", "|"}));
    EXPECT_EQ(w.MSFlexGrid5->TextMatrix(0, 2), "Descripción");

    // A barcode typed in the entry row becomes its item's code.
    w.MSFlexGrid5->setRow(3);
    w.MSFlexGrid5->setCol(1);
    tipea(w, QStringLiteral("7790001000019"));
    EXPECT_EQ(grilla(w.MSFlexGrid5), (QStringList{"B2|BATATA", "ZZ|", "C3|CEBOLLA", "|"}));
    EXPECT_EQ(w.MSFlexGrid5->Row(), 4);
    EXPECT_TRUE(w.txtEdit->isHidden());

    // Enter on an empty editor, and an unknown code: the editor stays.
    w.MSFlexGrid5->setFocus();
    QTest::keyClick(w.MSFlexGrid5, Qt::Key_Return);
    ASSERT_FALSE(w.txtEdit->isHidden());
    QTest::keyClick(w.txtEdit, Qt::Key_Return);
    QTest::keyClicks(w.txtEdit, QStringLiteral("NOEXISTE"));
    QTest::keyClick(w.txtEdit, Qt::Key_Return);
    EXPECT_EQ(testsupport::op().messages(),
              (std::vector<QString>{" Debe informar el Codigo!", "El Articulo Informado No existe"}));
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso al operador...");
    EXPECT_FALSE(w.txtEdit->isHidden());
    EXPECT_EQ(w.txtEdit->text(), "NOEXISTE");
    QTest::keyClick(w.txtEdit, Qt::Key_Escape);   // not an advance key: the text stays
    w.txtEdit->hide();

    // A middle row confirmed: a row is added at the end and becomes current.
    w.MSFlexGrid5->setRow(1);
    w.MSFlexGrid5->setCol(1);
    tipea(w, QStringLiteral("c3"));
    EXPECT_EQ(grilla(w.MSFlexGrid5), (QStringList{"C3|CEBOLLA", "ZZ|", "C3|CEBOLLA", "|", "|"}));
    EXPECT_EQ(w.MSFlexGrid5->Row(), 5);

    // The same code twice and empty rows: each pair is written once.
    testsupport::op().clear();
    QTest::mouseClick(w.CmdGrabar, Qt::LeftButton);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(pares(), (QStringList{"A1>C3", "A1>ZZ", "C3>A1"}));
}

TEST_P(VentanaSimilares, SinListaPropiaYFilasBorradas)
{
    FrmSimilares::Muestra(QStringLiteral("C3"));
    FrmSimilares& w = FrmSimilares::instancia();
    EXPECT_EQ(grilla(w.MSFlexGrid5), (QStringList{"A1|ARROZ", "|"}));
    EXPECT_EQ(grilla(w.MSFlexGrid1), (QStringList{"|"}));
    // Another item set while open: its own lists are shown.
    FrmSimilares::Muestra(QStringLiteral("B2"));
    EXPECT_EQ(w.LblDesc->text(), "Otros Articulos que tienen informado como similar al articulo B2 | BATATA");
    EXPECT_EQ(grilla(w.MSFlexGrid5), (QStringList{"|"}));
    EXPECT_EQ(grilla(w.MSFlexGrid1), (QStringList{"A1|ARROZ", "|"}));
    // Delete keeps the last data row; Insert puts a row below the current.
    w.MSFlexGrid5->setFocus();
    QTest::keyClick(w.MSFlexGrid5, Qt::Key_Delete);
    EXPECT_EQ(w.MSFlexGrid5->Rows(), 2);
    w.MSFlexGrid5->setTextMatrix(1, 1, QStringLiteral("A1"));
    QTest::keyClick(w.MSFlexGrid5, Qt::Key_Insert);
    EXPECT_EQ(grilla(w.MSFlexGrid5), (QStringList{"A1|", "|"}));
    w.MSFlexGrid5->setRow(1);
    QTest::keyClick(w.MSFlexGrid5, Qt::Key_Delete);
    EXPECT_EQ(grilla(w.MSFlexGrid5), (QStringList{"|"}));
    QTest::mouseClick(w.CmdGrabar, Qt::LeftButton);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(pares(), (QStringList{"A1>B2", "A1>ZZ", "C3>A1"}));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// A save the database refuses shows its error; the window and its grid
// stay, and the list is as it was.
TEST_P(VentanaSimilares, UnaGrabacionRechazadaNoCambiaNada)
{
    FrmSimilares::Muestra(QStringLiteral("A1"));
    FrmSimilares& w = FrmSimilares::instancia();
    w.MSFlexGrid5->setTextMatrix(3, 1, QString(30, u'X'));   // longer than the column
    const QStringList antes = grilla(w.MSFlexGrid5);
    // The column takes 25 characters: a 30-character code breaks the
    // statement on every engine through its check.
    exec("DROP TABLE b_articulos_equivalencias");
    exec("CREATE TABLE b_articulos_equivalencias (IDARTICULO1 char(25) NOT NULL, IDARTICULO2 char(25) NOT NULL "
         "CHECK (LEN(IDARTICULO2) <= 25), CONSTRAINT PK_b_articulos_equivalencias PRIMARY KEY (IDARTICULO1, "
         "IDARTICULO2))");
    par("A1", "B2");
    QTest::mouseClick(w.CmdGrabar, Qt::LeftButton);
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_FALSE(w.isHidden());
    EXPECT_EQ(grilla(w.MSFlexGrid5), antes);
    EXPECT_EQ(pares(), (QStringList{"A1>B2"}));
}

// The editor's typing filter, and a cell left with the editor open keeps the
// typed text unvalidated; the description column never opens the editor.
TEST_P(VentanaSimilares, ElEditorFiltraYDejaElTextoAlSalir)
{
    FrmSimilares::Muestra(QStringLiteral("A1"));
    FrmSimilares& w = FrmSimilares::instancia();
    w.MSFlexGrid5->setRow(1);
    w.MSFlexGrid5->setCol(2);
    w.MSFlexGrid5->setFocus();
    QTest::keyClicks(w.MSFlexGrid5, QStringLiteral("Q"));
    EXPECT_TRUE(w.txtEdit->isHidden());
    w.MSFlexGrid5->setCol(1);
    QTest::keyClicks(w.MSFlexGrid5, QStringLiteral("1"));
    ASSERT_FALSE(w.txtEdit->isHidden());
    QTest::keyClicks(w.txtEdit, QStringLiteral(".2,3.X"));
    EXPECT_EQ(w.txtEdit->text(), "1,23X");
    w.MSFlexGrid5->setCurrentIndex(w.MSFlexGrid5->model()->index(2, 1));
    EXPECT_TRUE(w.txtEdit->isHidden());
    EXPECT_EQ(grilla(w.MSFlexGrid5), (QStringList{"1,23X|BATATA", "ZZ|", "|"}));
    EXPECT_EQ(w.MSFlexGrid5->Row(), 2);
    // A double-click on a filled code cell opens it with its text.
    QTest::mouseDClick(w.MSFlexGrid5->viewport(), Qt::LeftButton, {},
                       w.MSFlexGrid5->visualRect(w.MSFlexGrid5->model()->index(2, 1)).center());
    ASSERT_FALSE(w.txtEdit->isHidden());
    EXPECT_EQ(w.txtEdit->text(), "ZZ");
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(VentanaSimilares, ElGuionReemplazaSoloLaListaPropia)
{
    EXPECT_EQ(Similares::ScriptGrabar(QStringLiteral("12"), {"7", "", " ", "7", "o'k"}),
              (QStringList{"DELETE FROM b_articulos_equivalencias WHERE IDARTICULO1='                       12'",
                           " INSERT INTO b_articulos_equivalencias (IDARTICULO1,IDARTICULO2) VALUES "
                           "('                       12','                        7')",
                           " INSERT INTO b_articulos_equivalencias (IDARTICULO1,IDARTICULO2) VALUES "
                           "('                       12',' ')",
                           " INSERT INTO b_articulos_equivalencias (IDARTICULO1,IDARTICULO2) VALUES "
                           "('                       12','o''k')"}));
}

INSTANTIATE_TEST_SUITE_P(Motores, VentanaSimilares, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

}  // namespace

namespace {

// A list that cannot be read goes to the error dialog; the window still
// opens with its empty grids.
TEST(VentanaSimilaresSinTabla, LaListaIlegibleSeAvisa)
{
    testsupport::op().clear();
    cfgtest::abreBase(Engine::SQLite, QStringLiteral("SIMILARESMAL"));
    ModGlobal::gDB().gCnn().Execute(QStringLiteral("DROP TABLE b_articulos_equivalencias"));
    testsupport::op().pushAnswer(Msg::Abort);
    FrmSimilares::Muestra(QStringLiteral("X9"));
    FrmSimilares& w = FrmSimilares::instancia();
    EXPECT_FALSE(w.isHidden());
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts()[0].text.startsWith("Ha ocurrido el Siguiente Error"));
    EXPECT_EQ(w.MSFlexGrid5->Rows(), 2);
    w.hide();
    testsupport::op().clear();
    cfgtest::cierraBase();
}

}  // namespace
