// articulos-ficha's start-up: the item card installed on the start-up
// entry opens on a demo database waiting for a code, loads the item named
// on the command line, takes draft mode from the additional parameter and
// ends the program with Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "../itemwindow/ventana_util.h"
#include "controls/toolbar/utilvel.h"
#include "itemcard/fichaarticulos.h"
#include "itemcard/frmtarmeno.h"
#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("ARRANQUEFICHA");
const QString kLinea = QStringLiteral("@Server=sqlite;@DbName=ARRANQUEFICHA;@Usuario=ADMIN;@Password=admin;"
                                      "@UsuarioLogeado=ADMIN;@Caja=1;");

// The program started as articulos-ficha is with `extra` on its line.
frmTarmeno* arranca(const QString& extra)
{
    const QString linea = kLinea + extra;
    Ganchos::lineaComando() = [linea] { return linea; };
    FichaArticulos::instala();
    Articulos::Main(linea);
    return FichaArticulos::actual();
}

// Esc with nothing to cancel closes the card: the session and the program
// end.
void terminaConEsc(frmTarmeno& w)
{
    Programa::setHandler([](int) {});
    const int antes = Programa::terminaciones();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    EXPECT_EQ(Programa::terminaciones(), antes + 1);
    EXPECT_FALSE(ModGlobal::gDB().gOpenFlag);
    Programa::setHandler({});
}

class ArranqueFicha : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
        testsupport::op().clear();
        ModGlobal::gParametroAdicional.clear();
        Articulos::gBorrador = false;
    }
    void TearDown() override
    {
        Articulos::gBorrador = false;
        ModGlobal::gParametroAdicional.clear();
        delete FichaArticulos::actual();
        // The next start-up connects and reads its parameters again.
        if (ModGlobal::gDB().gOpenFlag)
            cierraBase();
        limpiaArranque(nullptr, kBase);
    }
};

TEST_F(ArranqueFicha, OpensWaitingForACode)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->objectName(), "frmTarmeno");
    EXPECT_EQ(w->windowTitle(), "Zulvera");
    // the designed size, taller only by what the boxes need of the font
    EXPECT_EQ(w->width(), 804);
    EXPECT_GE(w->height(), 495);
    EXPECT_FALSE(w->pBorrador);
    EXPECT_TRUE(w->txtFields[0]->isEnabled());
    EXPECT_TRUE(w->UtilVel1->ItemEnabled(QStringLiteral("NUEVO")));
    EXPECT_TRUE(w->UtilVel1->ItemEnabled(QStringLiteral("CERRAR")));
    for (const char* t : {"GRABAR", "BORRAR", "CANCELAR"})
        EXPECT_FALSE(w->UtilVel1->ItemEnabled(QString::fromLatin1(t))) << t;
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_arranque.png")));

    // F12 shows the prices; Esc (nothing to cancel) ends the program.
    w->txtFields[0]->setFocus();
    QTest::keyClick(w->txtFields[0], Qt::Key_F12);
    EXPECT_EQ(w->SSTab2->tabText(w->SSTab2->currentIndex()), QStringLiteral("Precios  (F12)"));
    terminaConEsc(*w);
}

TEST_F(ArranqueFicha, LoadsTheItemOfTheCommandLine)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtFields[0]->text().trimmed(), "1");
    EXPECT_TRUE(w->mModificacion);
    const QString descripcion =
        valor(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'")).toString().trimmed();
    ASSERT_FALSE(descripcion.isEmpty());
    EXPECT_EQ(w->Txt(QStringLiteral("descripcion"))->text().trimmed(), descripcion);
    EXPECT_TRUE(w->UtilVel1->ItemEnabled(QStringLiteral("GRABAR")));
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_articulo1.png")));
}

// The item of the command line is the card's row: its currency is selected,
// and choosing another currency shows the same item again.
TEST_F(ArranqueFicha, TheItemOfTheCommandLineIsTheCardsRow)
{
    AdoConnection cn;
    cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
    for (const char* sql : {"DELETE FROM TA_MONEDAS", "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (1, 'pesos')",
                            "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (2, 'dolares')",
                            "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'UsaMultilesMonedas'",
                            "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) "
                            "VALUES ('UsaMultilesMonedas', 'DATOS', 'SI', '')"})
        cn.Execute(QString::fromLatin1(sql));
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET MONEDA = 2 WHERE LTRIM(IDARTICULO) = '2'"));
    cn.Close();

    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=2;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    EXPECT_EQ(w->mRsArticulo->value(QStringLiteral("IDARTICULO")).toString().trimmed(), "2");
    EXPECT_EQ(w->CmbMoneda->currentIndex(), 1);
    const QString descripcion = w->Txt(QStringLiteral("descripcion"))->text();
    w->CmbMoneda->setCurrentIndex(0);
    EXPECT_EQ(w->Txt(QStringLiteral("descripcion"))->text(), descripcion);
    EXPECT_EQ(w->mMonedaOriginal.trimmed(), "1");
}

TEST_F(ArranqueFicha, DraftModeFromTheAdditionalParameter)
{
    frmTarmeno* w = arranca(QStringLiteral("@ParametroAdicional=borrador;"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->pBorrador);
    EXPECT_FALSE(w->mModificacion);
}

TEST_F(ArranqueFicha, ItemOfTheAdditionalParameter)
{
    frmTarmeno* w = arranca(QStringLiteral("@ParametroAdicional=pea1;"));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->pBorrador);
    EXPECT_TRUE(w->mModificacion);
    EXPECT_EQ(w->txtFields[0]->text().trimmed(), "1");
}

// Every column of a row but those named, read on the program's connection.
QStringList columnas(const QString& sql, const QStringList& salvo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    QStringList r;
    for (int i = 0; rs.isOpen() && !rs.EOF_() && i < rs.fieldCount(); ++i)
        if (!salvo.contains(rs.Fields(i).Name, Qt::CaseInsensitive))
            r << rs.Fields(i).Name + QLatin1Char('=') + rs.Fields(i).Value().toString();
    return r;
}

// The code typed into the code box and Enter.
void abreConEnter(frmTarmeno& w, const QString& codigo)
{
    w.txtFields[0]->setFocus();
    w.txtFields[0]->selectAll();
    QTest::keyClicks(w.txtFields[0], codigo);
    QTest::keyClick(w.txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w.mModificacion);
}

// F2 typed on the description box: the card saves, and no message is
// expected.
void grabaSinAvisos(frmTarmeno& w)
{
    testsupport::op().clear();
    w.Txt(QStringLiteral("descripcion"))->setFocus();
    QTest::keyClick(w.Txt(QStringLiteral("descripcion")), Qt::Key_F2);
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
}

// F2 on the item of the command line stores it as it stands: every column
// of its row but the user and the trigger mark keeps its value, the class-4
// price too, whether it is in step with the cost and the mark-up or not
// (the demo's NULL stays NULL), and the prices-by-percentage setting is not
// written while it says what the box says.
TEST_F(ArranqueFicha, SavingTheLoadedItemKeepsItsRow)
{
    const char* casos[] = {"COSTO * 1.4", "NULL", "152.95", "300"};
    const QString donde = QStringLiteral(" FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'");
    const QStringList salvo{QStringLiteral("USUARIO"), QStringLiteral("DESDETRIGGER")};
    for (const char* precio4 : casos) {
        SCOPED_TRACE(precio4);
        {
            AdoConnection cn;
            cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
            cn.Execute("UPDATE V_TARMENO SET PRECIO4 = " + QString::fromLatin1(precio4)
                       + " WHERE LTRIM(IDARTICULO) = '1'");
            cn.Close();
        }
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->mModificacion);
        const QStringList antes = columnas("SELECT *" + donde, salvo);
        ASSERT_FALSE(antes.isEmpty());
        grabaSinAvisos(*w);
        EXPECT_FALSE(w->mError);
        EXPECT_EQ(columnas("SELECT *" + donde, salvo), antes);
        EXPECT_EQ(valor("SELECT USUARIO" + donde).toString().trimmed(), "ADMIN");
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'RespetaPorcentaje'"))
                      .toInt(),
                  0);
    }
}

// F10 answered Yes on an item with stock movements suspends it, says so
// and keeps its price rows; the card is left for a new item.
void ejecutaLocal(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }

TEST_F(ArranqueFicha, DeletingAnItemWithMovementsSuspendsIt)
{
    const QString donde = QStringLiteral(" WHERE IDARTICULO = ")
                          + DB_Dll::Comillas(Utilidades::FormateaCodigo(QStringLiteral("COSTO-EJEMPLO"), 25));
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=COSTO-EJEMPLO;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    ASSERT_GT(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK") + donde).toInt(), 0);
    ejecutaLocal(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1) VALUES ('   1', "
                                "'V', ")
                 + DB_Dll::Comillas(Utilidades::FormateaCodigo(QStringLiteral("COSTO-EJEMPLO"), 25))
                 + QStringLiteral(", 5)"));
    const int precios = valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS") + donde).toInt();
    ASSERT_GT(precios, 0);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    w->Txt(QStringLiteral("descripcion"))->setFocus();
    QTest::keyClick(w->Txt(QStringLiteral("descripcion")), Qt::Key_F10);
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts().front().text, "Confirma la baja de este registro?");
    ASSERT_EQ(testsupport::op().prompts().size(), 2u) << testsupport::op().prompts().back().text.toStdString();
    EXPECT_TRUE(testsupport::op().prompts().back().text.contains("quedo suspendido"));
    EXPECT_FALSE(w->mError);
    EXPECT_FALSE(w->mBaja);
    EXPECT_EQ(valor(QStringLiteral("SELECT CASE WHEN SUSPENDIDO <> 0 THEN 1 ELSE 0 END FROM V_TARMENO") + donde).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS") + donde).toInt(), precios);
    EXPECT_TRUE(w->txtFields[0]->text().trimmed().isEmpty());
}

// F2 on the demo's T-shirt unchanged rewrites no variant; a change to it
// copies it to its variants: their descriptions from the catalogue's names,
// the parent's cost and class-3 price, their own barcodes, sex and short
// description; the two-part row is no variant.
// "Talles / Colores" on a code not stored refuses to open the variants.
TEST_F(ArranqueFicha, SavingAParentCopiesItToItsVariants)
{
    AdoConnection cn;
    cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'X', COSTO = 0, DESCRIPABREV = 'CORTA' "
                              "WHERE IDARTICULO LIKE 'FICHA-REMERA|%'"));
    cn.Close();
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=FICHA-REMERA;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    const QString sql = QStringLiteral(
        "SELECT DESCRIPCION, COSTO, PRECIO3, LTRIM(CODIGOBARRA), COALESCE(LTRIM(CODIGOBARRA1), '-'), SEXODEFAULT, "
        "COALESCE(DESCRIPABREV, '-'), CASE WHEN COSTOINSUMOINDEPENDIENTE = 0 THEN 0 ELSE 1 END FROM V_TARMENO "
        "WHERE IDARTICULO = '%1'");
    const auto fila = [&](const char* codigo) {
        AdoRecordset rs;
        QString s = sql.arg(QLatin1String(codigo));
        ModGlobal::gDB().AbrirRecordset(s, rs);
        QStringList r;
        for (int i = 0; rs.isOpen() && !rs.EOF_() && i < rs.fieldCount(); ++i)
            r << rs.Fields(i).Value().toString().trimmed();
        return r.join(QLatin1Char('|'));
    };
    grabaSinAvisos(*w);
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(fila("FICHA-REMERA|H|2|4"), "X|0|155|7791234000036|-|H|CORTA|1");

    abreConEnter(*w, QStringLiteral("FICHA-REMERA"));
    QLineEdit* notas = w->Txt(QStringLiteral("Notas"));
    ASSERT_TRUE(notas);
    notas->setFocus();
    QTest::keyClicks(notas, QStringLiteral("lavar en frio"));
    grabaSinAvisos(*w);
    EXPECT_FALSE(w->mError);
    const QString padre = fila("FICHA-REMERA");
    const QString costo = padre.section(QLatin1Char('|'), 1, 1);
    // The parent's Null supply-cost flag reaches its variants as Null.
    EXPECT_EQ(fila("FICHA-REMERA|H|2|4"), "REMERA LISA H M AZUL|" + costo + "|155|7791234000036|-|H|CORTA|1");
    EXPECT_EQ(fila("FICHA-REMERA|M|2|3"), "REMERA LISA M M ROJO|" + costo + "|155|7791234000043|-|M|CORTA|1");
    EXPECT_EQ(fila("FICHA-REMERA|X"), "X|0|155||-||CORTA|1");

    testsupport::op().clear();
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], QStringLiteral("NO-GRABADO"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    testsupport::op().clear();
    // "Usa Talle" is ticked by code: it opens the tab of the button.
    w->Chk(QStringLiteral("UsaTalle"))->setChecked(true);
    w->SSTab3->setCurrentIndex(1);
    QTest::mouseClick(w->cmdTalles, Qt::LeftButton);
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts().front().text, "Debe grabar el articulo para poder ingresar al detalle.");
    EXPECT_EQ(testsupport::op().prompts().front().title, "Aviso");
}

}  // namespace
