// The purchase-unit panel driven as the operator does: "Cambiar
// Equivalencia " ticked, a row clicked, a quantity typed and Enter; the
// equivalence and the item's units stored together and sent to the point
// of sale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "planilla_util.h"

namespace {

using namespace planillatest;
using testsupport::BaseCopiada;

class EquivalenciaVentana : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        QString error;
        pdv_ = abrePuntoDeVenta("EQUIVPDV", &error);
        ASSERT_FALSE(pdv_.nombre.isEmpty()) << error.toStdString();
        cierraBase();
        base_ = creaBase(Engine::SQLite, "EQUIVPL");
        ASSERT_FALSE(base_.nombre.isEmpty());
        listaPuntoDeVenta(pdv_);
        // 12: sold by unit, bought by kilo at 6 a kilo; 100: no purchase
        // unit; 300: a description holding ";"
        ejecuta("UPDATE V_TARMENO SET IDUNIDAD = '   1', UD_CPRA = '   2' WHERE IDARTICULO = "
                + DB_Dll::Comillas(codigo("12")));
        ejecuta("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES ("
                + DB_Dll::Comillas(codigo("12")) + ", '   2', '   1', 6)");
        ejecuta("UPDATE V_TARMENO SET IDUNIDAD = '   1', UD_CPRA = NULL WHERE IDARTICULO = "
                + DB_Dll::Comillas(codigo("100")));
        ejecuta("UPDATE V_TARMENO SET DESCRIPCION = 'CLAVO;10;X', IDUNIDAD = '   1', UD_CPRA = '   1' WHERE IDARTICULO = "
                + DB_Dll::Comillas(codigo("300")));
        w_ = arranca(lineaComando(base_));
        ASSERT_TRUE(w_);
        w_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        QTest::mouseClick(w_->ChkUdCompra, Qt::LeftButton);
        ASSERT_TRUE(w_->ChkUdCompra->isChecked());
        testsupport::op().clear();
    }
    void TearDown() override
    {
        termina(w_);
        ModGlobal::liberarConexiones();
    }
    FlexGrid& g() { return *w_->mGrilla; }
    int fila(const char* cod) { return int(columna(g(), w_->ColId("IdArticulo")).indexOf(cod)) + 1; }
    void clic(int r)
    {
        const int c = w_->ColId("Descripcion");
        g().scrollTo(g().model()->index(r, c));
        QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(r, c)).center());
        QApplication::processEvents();
    }
    // Typed into a box of the panel (the old text replaced).
    static void escribe(QLineEdit* t, const QString& texto)
    {
        t->setFocus();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, texto);
    }
    QLineEdit* compra() { return w_->Txt("ud_cpra"); }
    QVariant coeficiente(const char* art, const char* udc, const char* udv)
    {
        return valor(QString("SELECT COEFICIENTE FROM S_TA_EQUIV WHERE IDARTICULO = %1 AND IDUNIDAD = '%2' AND "
                             "IDUNIDAD_EQUIV = '%3'")
                         .arg(DB_Dll::Comillas(codigo(art)), udc, udv));
    }
    QString unidades(const char* art)
    {
        return valor("SELECT UD_CPRA || '/' || IDUNIDAD || '/' || COALESCE(USUARIO, '') FROM V_TARMENO WHERE IDARTICULO = "
                     + DB_Dll::Comillas(codigo(art)))
            .toString();
    }
    QStringList mensajes() const
    {
        QStringList m;
        for (const auto& p : testsupport::op().prompts())
            m << p.title + ": " + p.text;
        return m;
    }

    BaseCopiada pdv_;
    dbtest::BaseNueva base_;
    QPointer<Frm_PlanillaEdt> w_;
};

TEST_F(EquivalenciaVentana, ANewCoefficientAndANewPurchaseUnitAreStoredAndSent)
{
    const int r = fila("12");
    clic(r);
    EXPECT_TRUE(w_->FrmUdCpra->isVisible());
    EXPECT_TRUE(w_->PicRegla->isVisible());
    EXPECT_TRUE(w_->txtUdCompra->hasFocus()) << "a click goes to the quantity box";
    EXPECT_EQ(w_->txtUdCompra->text(), "6");
    EXPECT_EQ(compra()->text().trimmed(), "2");
    EXPECT_EQ(w_->Txt("IDUNIDAD")->text().trimmed(), "1");

    escribe(w_->txtUdCompra, "4");
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    EXPECT_EQ(coeficiente("12", "   2", "   1").toDouble(), 4);
    EXPECT_EQ(unidades("12"), "   2/   1/ADMIN");
    EXPECT_EQ(leeEn(pdv_, "SELECT COEFICIENTE FROM S_TA_EQUIV WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12")))
                  .toDouble(),
              4);
    EXPECT_EQ(g().Row(), r + 1) << "Enter moves down";
    EXPECT_TRUE(w_->txtUdCompra->hasFocus());
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();

    // a new purchase unit: a row for the new pair, the old one kept; the
    // point of sale gets the units
    clic(r);
    escribe(compra(), "3");
    escribe(w_->txtUdCompra, "2,5");
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    EXPECT_EQ(coeficiente("12", "   3", "   1").toDouble(), 2.5);
    EXPECT_EQ(coeficiente("12", "   2", "   1").toDouble(), 4);
    EXPECT_EQ(unidades("12"), "   3/   1/ADMIN");
    EXPECT_EQ(leeEn(pdv_, "SELECT UD_CPRA FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12")))
                  .toString(),
              "   3");
    EXPECT_EQ(leeEn(pdv_, "SELECT COUNT(*) FROM S_TA_EQUIV WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12")))
                  .toInt(),
              2);

    // Up without a change only moves
    clic(r);
    const QString antes = unidades("12");
    ejecuta("UPDATE V_TARMENO SET USUARIO = 'OTRO' WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12")));
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Up);
    EXPECT_EQ(g().Row(), r - 1 >= 1 ? r - 1 : r);
    EXPECT_EQ(unidades("12"), "   3/   1/OTRO");
    (void)antes;
}

// Another station deletes item 12 while the panel shows it: a new quantity
// is told gone, no equivalence row is made for it here or at the point of
// sale, and its row leaves the sheet.
TEST_F(EquivalenciaVentana, AnItemDeletedAtAnotherStationIsToldAndLeavesTheSheet)
{
    clic(fila("12"));
    ASSERT_EQ(w_->txtUdCompra->text(), "6");
    {
        AdoConnection otra;
        otra.Open(testsupport::cadenaConexion(BaseCopiada{base_.servidor, base_.nombre}));
        for (const char* t : {"S_TA_EQUIV", "V_TARMENO"})
            otra.Execute(QString("DELETE FROM %1 WHERE IDARTICULO = ").arg(QLatin1String(t))
                         + DB_Dll::Comillas(codigo("12")));
    }
    const int antes = leeEn(pdv_, "SELECT COUNT(*) FROM S_TA_EQUIV").toInt();
    escribe(w_->txtUdCompra, "4");
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(mensajes(), QStringList{"Aviso al operador: El articulo 12 ya no existe: no se grabo el cambio."});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM S_TA_EQUIV WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12"))).toInt(), 0);
    EXPECT_EQ(leeEn(pdv_, "SELECT COUNT(*) FROM S_TA_EQUIV").toInt(), antes);
    EXPECT_EQ(fila("12"), 0);
}

TEST_F(EquivalenciaVentana, UnknownAndEqualUnitsAndADescriptionWithSemicolons)
{
    auto& op = testsupport::op();
    // the notices of the panel (FrmMsgBox): title, text and wait
    QStringList avisos;
    auto anota = [&](const OperatorPrompt&, ModalRequest* m) {
        avisos << m->fields.value("titulo").toString() + ": " + m->fields.value("mensaje").toString() + " ("
                      + m->fields.value("espera").toString() + ")";
        return QVariant(1);
    };
    const int r = fila("12");
    clic(r);
    escribe(compra(), "ZZ");
    op.push(anota);
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    EXPECT_EQ(avisos, QStringList{"Aviso al operador: codigo inexistente ZZ (4)"});
    EXPECT_EQ(g().Row(), r) << "no move";
    EXPECT_EQ(unidades("12"), "   2/   1/" + valor("SELECT USUARIO FROM V_TARMENO WHERE IDARTICULO = "
                                                 + DB_Dll::Comillas(codigo("12")))
                                              .toString());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM S_TA_EQUIV").toInt(), 1);

    // equal units with 5: told, stored as 1
    op.clear();
    avisos.clear();
    escribe(compra(), "1");
    escribe(w_->txtUdCompra, "5");
    op.push(anota);
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    EXPECT_EQ(avisos, QStringList{"Aviso al operador: Si las unidades de compra y venta son iguales, las unidades "
                                  "equivalentes debe ser uno 1 (4)"});
    EXPECT_EQ(coeficiente("12", "   1", "   1").toDouble(), 1);

    // the item whose description holds ";" is stored like any other
    op.clear();
    clic(fila("300"));
    EXPECT_EQ(w_->lblart->text().count(';'), 6);
    escribe(w_->txtUdCompra, "1");
    escribe(compra(), "2");
    escribe(w_->txtUdCompra, "12");
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Down);
    EXPECT_EQ(coeficiente("300", "   2", "   1").toDouble(), 12);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();

    // an item without purchase unit shows its own coefficient, 1, not the
    // 12 of the item before; clearing the box leaves the panel on its last
    // item
    clic(fila("100"));
    EXPECT_EQ(compra()->text().trimmed(), "");
    EXPECT_EQ(w_->txtUdCompra->text(), "1");
    EXPECT_EQ(w_->lblart->text().section(';', 4), "1");
    QTest::mouseClick(w_->ChkUdCompra, Qt::LeftButton);
    EXPECT_FALSE(w_->ChkUdCompra->isChecked());
    clic(fila("12"));
    EXPECT_TRUE(w_->FrmUdCpra->isVisible());
    EXPECT_EQ(compra()->text().trimmed(), "") << "the panel stays on item 100";
}

// A purchase unit given to an item that had none is stored with the
// quantity the panel shows for that item, never with the one the item
// before left in the box.
TEST_F(EquivalenciaVentana, AnItemWithoutPurchaseUnitTakesItsOwnQuantity)
{
    clic(fila("12"));
    EXPECT_EQ(w_->txtUdCompra->text(), "6");
    clic(fila("100"));
    EXPECT_EQ(w_->txtUdCompra->text(), "1");
    escribe(compra(), "2");
    w_->txtUdCompra->setFocus();
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    EXPECT_EQ(coeficiente("100", "   2", "   1").toDouble(), 1);
    EXPECT_EQ(unidades("100"), "   2/   1/ADMIN");
    EXPECT_EQ(coeficiente("12", "   2", "   1").toDouble(), 6) << "the item before is untouched";
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();

    // a row whose item is gone since the load shows nothing of the one
    // before, and Enter there stores nothing
    ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("300")));
    clic(fila("12"));
    clic(fila("300"));
    EXPECT_EQ(compra()->text(), "");
    EXPECT_EQ(w_->Txt("IDUNIDAD")->text(), "");
    EXPECT_EQ(w_->txtUdCompra->text(), "");
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM S_TA_EQUIV WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("300"))).toInt(),
              0);
}

// The panel filled as a clerk fills it, by keys alone: Enter in each unit
// box moves on to the next box of the panel, the quantity last.
TEST_F(EquivalenciaVentana, EnterInTheUnitBoxesMovesOnWithinThePanel)
{
    clic(fila("12"));
    QLineEdit* venta = w_->Txt("IDUNIDAD");
    venta->setFocus();
    QTest::keyClick(venta, Qt::Key_Return);
    EXPECT_TRUE(compra()->hasFocus());
    compra()->selectAll();
    QTest::keyClicks(compra(), "3");
    QTest::keyClick(compra(), Qt::Key_Return);
    ASSERT_TRUE(w_->txtUdCompra->hasFocus()) << "Enter in the purchase unit goes to the quantity";
    w_->txtUdCompra->selectAll();
    QTest::keyClicks(w_->txtUdCompra, "5");
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    EXPECT_EQ(coeficiente("12", "   3", "   1").toDouble(), 5);
    EXPECT_EQ(unidades("12"), "   3/   1/ADMIN");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

// A point of sale that does not answer is told only after the pieces that
// carry both rows wait for it: a program ended while the message is open
// leaves no change without its piece.  Once the point is back, the next
// save delivers them.
TEST_F(EquivalenciaVentana, BothPiecesWaitBeforeAnUnreachablePointIsTold)
{
    const QString archivo = ConnString::sqliteFileFor(pdv_.nombre);
    ASSERT_TRUE(QFile::rename(archivo, archivo + ".fuera"));
    QStringList alAviso;
    auto anota = [&](const OperatorPrompt& p, ModalRequest*) {
        alAviso << p.text + ": " + pendientes();
        return QVariant(int(Msg::Ok));
    };
    testsupport::op().push(anota);
    testsupport::op().push(anota);
    clic(fila("12"));
    escribe(w_->txtUdCompra, "4");
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    ASSERT_TRUE(QFile::rename(archivo + ".fuera", archivo));
    ASSERT_FALSE(alAviso.isEmpty());
    for (const QString& a : std::as_const(alAviso))
        EXPECT_EQ(a, "No se pudo conectar al Punto de ventas SUCURSAL 1: 0001 S_TA_EQUIV, 0001 V_TARMENO");
    EXPECT_EQ(coeficiente("12", "   2", "   1").toDouble(), 4);

    // the point back: the next save brings it level
    testsupport::op().clear();
    clic(fila("300"));
    escribe(w_->txtUdCompra, "1");
    escribe(compra(), "2");
    escribe(w_->txtUdCompra, "3");
    QTest::keyClick(w_->txtUdCompra, Qt::Key_Return);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(pendientes(), "");
    EXPECT_EQ(leeEn(pdv_, "SELECT COEFICIENTE FROM S_TA_EQUIV WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12")))
                  .toDouble(),
              4);
    EXPECT_EQ(leeEn(pdv_, "SELECT UD_CPRA FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12")))
                  .toString(),
              "   2");
    EXPECT_EQ(leeEn(pdv_, "SELECT COEFICIENTE FROM S_TA_EQUIV WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("300")))
                  .toDouble(),
              3);
}

}  // namespace
