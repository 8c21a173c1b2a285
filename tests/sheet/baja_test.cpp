// The deletion of the selected items: the rows marked with the mouse, F10,
// the two questions; each item in one transaction with its history row, the
// deletions repeated at a point of sale; an item with stock movements
// suspended instead; a statement refused by the database undone whole.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "controls/grid/vldbgrid.h"
#include "planilla_util.h"
#include "plantilla.h"
#include "sheet/bajaplanilla.h"

namespace {

using namespace planillatest;
using testsupport::BaseCopiada;

// Rows hanging from an item: a unit equivalence, a sale price, a draft, a
// place in a catalogue.
void satelites(const QString& cod)
{
    const QString c = DB_Dll::Comillas(codigo(cod));
    ejecuta("INSERT INTO CATALOGOS_DETALLE (IDCATALOGO, IDARTICULO) VALUES (77, " + c + ")");
    ejecuta("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES (" + c
            + ", 'CAJA', 'UNID', 12)");
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO4) VALUES ('   1', 'V', " + c + ", 100)");
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO) VALUES ('   1', 'V', " + c + ")");
}

int cuenta(const QString& tabla, const QString& cod)
{
    return valor("SELECT COUNT(*) FROM " + tabla + " WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(cod))).toInt();
}

class BajaPlanilla_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        QString error;
        // The point of sale holds the same sheet.
        pdv_ = abrePuntoDeVenta("BAJAPDV", &error);
        ASSERT_FALSE(pdv_.nombre.isEmpty()) << error.toStdString();
        for (const char* c : {"12", "300", "1200"})
            satelites(QLatin1String(c));
        cierraBase();

        base_ = creaBase(Engine::SQLite, "BAJAPL");
        ASSERT_FALSE(base_.nombre.isEmpty());
        for (const char* c : {"12", "300", "1200"})
            satelites(QLatin1String(c));
        listaPuntoDeVenta(pdv_);
        w_ = arranca(lineaComando(base_));
        ASSERT_TRUE(w_);
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        ASSERT_EQ(columna(*w_->mGrilla, 1), (QStringList{"12", "100", "300", "1200"}));
    }
    void TearDown() override
    {
        termina(w_);
        ModGlobal::liberarConexiones();
    }
    // A click on a cell of the sheet, with Shift to stretch the selection.
    void clic(int fila, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        FlexGrid& g = *w_->mGrilla;
        const QRect r = g.visualRect(g.modelo().index(fila, 2));
        ASSERT_TRUE(g.viewport()->rect().contains(r.center())) << fila;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, m, r.center());
    }
    void f10() { QTest::keyClick(w_->mGrilla, Qt::Key_F10); }
    QStringList historicos()
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT IDARTICULO FROM V_MV_PRECIOSHIS ORDER BY ID", nullptr, &rs);
        QStringList out;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            out << rs.value(0).toString().trimmed();
        return out;
    }

    BaseCopiada pdv_;
    dbtest::BaseNueva base_;
    QPointer<Frm_PlanillaEdt> w_;
};

TEST_F(BajaPlanilla_, DownwardSelectionDeletesItemsHereAndAtThePointOfSale)
{
    auto& op = testsupport::op();
    // The column chooser puts the description first: the items are still
    // the rows' items.
    w_->VlDbGrid1->setSelectorColumnas([](SeleccionColumnas& s) {
        s.Cargar();
        for (int i = 0; i < int(s.lista.size()); ++i)
            if (s.lista[size_t(i)].titulo == "Descripcion")
                s.Sube(i);
        for (auto& e : s.lista)
            e.marcada = e.titulo == "Descripcion" || e.titulo == "IdArticulo";
        s.Aplicar();
        return true;
    });
    QPushButton* columnas = w_->VlDbGrid1->findChild<QPushButton*>("cmdColumnas");
    ASSERT_TRUE(columnas && columnas->isVisibleTo(w_));
    QTest::mouseClick(columnas, Qt::LeftButton);
    ASSERT_EQ(w_->mGrilla->TextMatrix(0, 1), "Descripcion");
    ASSERT_EQ(w_->mGrilla->TextMatrix(3, 1), "CLAVO_10");
    clic(3);
    clic(4, Qt::ShiftModifier);
    EXPECT_EQ(w_->mGrilla->Row(), 3);
    EXPECT_EQ(w_->mGrilla->RowSel(), 4);
    op.pushAnswer(Msg::Yes);
    op.pushAnswer(Msg::Yes);
    f10();
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].title, "Atención!");
    EXPECT_EQ(op.prompts()[0].text,
              "Muy importante...\nEsta opcion borra todos los registros seleccionados\n-Esta seguro de Continuar...?");
    EXPECT_EQ(op.prompts()[0].style, Msg::YesNo | Msg::Question);
    EXPECT_EQ(op.prompts()[1].title, "Ultimo Aviso?");
    EXPECT_EQ(op.prompts()[1].text, "Esta seguro que desea borrar los articulos seleccionados?");

    for (const char* c : {"300", "1200"}) {
        SCOPED_TRACE(c);
        for (const char* t : {"V_TARMENO", "S_TA_EQUIV", "V_MA_PRECIOS", "V_MA_PRECIOS_BORRADOR", "CATALOGOS_DETALLE"})
            EXPECT_EQ(cuenta(QLatin1String(t), QLatin1String(c)), 0) << t;
        for (const char* t : {"V_TARMENO", "S_TA_EQUIV", "V_MA_PRECIOS", "V_MA_PRECIOS_BORRADOR", "CATALOGOS_DETALLE"})
            EXPECT_EQ(leeEn(pdv_, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t) + " WHERE IDARTICULO = "
                                      + DB_Dll::Comillas(codigo(QLatin1String(c))))
                          .toInt(),
                      0)
                << t;
    }
    // item 12 is untouched, here and there
    EXPECT_EQ(cuenta("S_TA_EQUIV", "12"), 1);
    EXPECT_EQ(leeEn(pdv_, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12")))
                  .toInt(),
              1);

    // one history row per item, in the order of the walk, written as the
    // server's time
    EXPECT_EQ(historicos(), (QStringList{"300", "1200"}));
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute("SELECT * FROM V_MV_PRECIOSHIS ORDER BY ID", nullptr, &rs);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.value("OBSERVACIONES").toString(), "BAJA DESDE LA PLANILLA");
    EXPECT_EQ(rs.value("USUARIO").toString(), BajaPlanilla::UsuarioBaja());
    EXPECT_TRUE(rs.value("USUARIO").toString().endsWith("|ADMIN"));
    EXPECT_EQ(rs.value("IDUNIDAD").toString().trimmed(), "");
    EXPECT_EQ(rs.value("IDLISTA").toString().trimmed(), "");
    EXPECT_EQ(rs.value("MONEDA").toString().trimmed(), "");
    for (const char* c : {"COSTO", "PRECIO1", "PRECIO8"})
        EXPECT_EQ(rs.value(QLatin1String(c)).toDouble(), 0.0) << c;
    EXPECT_LE(qAbs(rs.value("FECHAHORA").toDateTime().secsTo(ModGlobal::FechaServidor())), 60);

    // the sheet is loaded again
    EXPECT_EQ(columna(*w_->mGrilla, w_->ColId("IdArticulo")), (QStringList{"12", "100"}));
}

TEST_F(BajaPlanilla_, UpwardSelectionSuspendsItemsWithStockMovements)
{
    auto& op = testsupport::op();
    clic(2);
    clic(1, Qt::ShiftModifier);
    EXPECT_EQ(w_->mGrilla->Row(), 2);
    EXPECT_EQ(w_->mGrilla->RowSel(), 1);
    // No to either question deletes nothing.
    op.pushAnswer(Msg::No);
    f10();
    op.pushAnswer(Msg::Yes);
    op.pushAnswer(Msg::No);
    f10();
    EXPECT_EQ(op.prompts().size(), 3u);
    EXPECT_TRUE(historicos().isEmpty());

    op.pushAnswer(Msg::Yes);
    op.pushAnswer(Msg::Yes);
    f10();
    // walked from the current row up; both keep their rows, suspended
    EXPECT_EQ(historicos(), (QStringList{"100", "12"}));
    for (const char* c : {"12", "100"}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(valor("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(QLatin1String(c))))
                      .toInt(),
                  1);
        EXPECT_GT(cuenta("V_MV_STOCK", QLatin1String(c)), 0);
    }
    EXPECT_EQ(cuenta("V_MA_PRECIOS", "12"), 1);
    EXPECT_EQ(cuenta("S_TA_EQUIV", "12"), 1);
    // the suspension reaches the point of sale
    EXPECT_EQ(leeEn(pdv_, "SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12"))).toInt(),
              1);
    EXPECT_EQ(columna(*w_->mGrilla, 1), (QStringList{"300", "1200"}));
}

TEST_F(BajaPlanilla_, AStatementRefusedAndAbandonedKeepsThatItemWhole)
{
    auto& op = testsupport::op();
    // The embedded engine refuses the prices of item 1200 on deletion.
    QString error;
    {
        QSqlDatabase cn = testsupport::conexionSqlite("trigger_baja", base_.nombre, &error);
        ASSERT_TRUE(cn.isOpen()) << error.toStdString();
        QSqlQuery q(cn);
        ASSERT_TRUE(q.exec("CREATE TRIGGER TRG_NO_BORRA BEFORE DELETE ON V_MA_PRECIOS WHEN old.IDARTICULO = '"
                           + codigo("1200") + "' BEGIN SELECT RAISE(ABORT, 'precio protegido'); END"))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("trigger_baja");
    clic(3);
    clic(4, Qt::ShiftModifier);
    op.pushAnswer(Msg::Yes);
    op.pushAnswer(Msg::Yes);
    op.pushAnswer(Msg::Retry);   // the same statement again: refused again
    op.pushAnswer(Msg::Abort);
    f10();
    ASSERT_EQ(op.prompts().size(), 4u);
    EXPECT_TRUE(op.prompts()[2].text.contains("precio protegido")) << op.prompts()[2].text.toStdString();

    // 300 went before; 1200 keeps every row, with no history row
    EXPECT_EQ(cuenta("V_TARMENO", "300"), 0);
    for (const char* t : {"V_TARMENO", "S_TA_EQUIV", "V_MA_PRECIOS", "V_MA_PRECIOS_BORRADOR"})
        EXPECT_EQ(cuenta(QLatin1String(t), "1200"), 1) << t;
    EXPECT_EQ(historicos(), QStringList{"300"});
    // the sheet is left as it was
    EXPECT_EQ(columna(*w_->mGrilla, 1), (QStringList{"12", "100", "300", "1200"}));
}

// The routine on its own, on each engine: an item deleted with its rows and
// history, one with stock movements suspended, a key no item has.
class BajaMotores : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(GetParam(), "bajamot");
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(base_.nombre.isEmpty());
        satelites("300");
    }
    void TearDown() override
    {
        Claves::setIteraciones(0);
        ModGlobal::liberarConexiones();
    }
    dbtest::BaseNueva base_;
};

TEST_P(BajaMotores, DeletesOrSuspendsOneItem)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    ModGlobal::gUsuarioLogeado = "ADMIN";
    const auto id = [](const char* c) {
        return valor("SELECT ID FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(QLatin1String(c))))
            .toLongLong();
    };
    int errores = 0;
    const BajaPlanilla::Dialogo dialogo = [&](long, const QString&) {
        ++errores;
        return int(Msg::Abort);
    };
    QString c;
    EXPECT_EQ(BajaPlanilla::BorraArticulo(ModGlobal::gDB(), id("300"), dialogo, &c), BajaPlanilla::Resultado::Borrado);
    EXPECT_EQ(c, codigo("300"));
    for (const char* t : {"V_TARMENO", "S_TA_EQUIV", "V_MA_PRECIOS", "V_MA_PRECIOS_BORRADOR"})
        EXPECT_EQ(cuenta(QLatin1String(t), "300"), 0) << t;
    EXPECT_EQ(BajaPlanilla::BorraArticulo(ModGlobal::gDB(), id("12"), dialogo), BajaPlanilla::Resultado::Suspendido);
    EXPECT_EQ(cuenta("V_TARMENO", "12"), 1);
    EXPECT_EQ(BajaPlanilla::BorraArticulo(ModGlobal::gDB(), 999999, dialogo), BajaPlanilla::Resultado::NoExiste);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_PRECIOSHIS WHERE OBSERVACIONES = 'BAJA DESDE LA PLANILLA'").toInt(), 2);
    EXPECT_EQ(errores, 0);
    // who deleted it fits the history's column, however long the names
    ModGlobal::gUsuarioLogeado = QString(60, 'U');
    satelites("1200");
    EXPECT_EQ(BajaPlanilla::BorraArticulo(ModGlobal::gDB(), id("1200"), dialogo), BajaPlanilla::Resultado::Borrado);
    EXPECT_EQ(errores, 0);
    EXPECT_EQ(valor("SELECT USUARIO FROM V_MV_PRECIOSHIS WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("1200")))
                  .toString(),
              BajaPlanilla::UsuarioBaja());
    EXPECT_EQ(BajaPlanilla::UsuarioBaja().size(), 50);
    ModGlobal::gUsuarioLogeado = "ADMIN";
}

INSTANTIATE_TEST_SUITE_P(Motores, BajaMotores, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
