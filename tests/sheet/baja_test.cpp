// The deletion of the selected items: the rows marked with the mouse, F10,
// the two questions; each item in one transaction with its history row, the
// deletions repeated at a point of sale; an item with stock movements
// suspended instead; a statement refused by the database undone whole.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "controls/grid/vldbgrid.h"
#include "data/connstring.h"
#include "pgserver.h"
#include "planilla_util.h"
#include "plantilla.h"
#include "platform/columnabit.h"
#include "replication/lote.h"
#include "replication/sentenciafila.h"
#include "sheet/bajaplanilla.h"
#include "ui/barraestado.h"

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

// Every row of the sheet's items a deletion touches (a freed warehouse
// position too): table, columns, condition (%1 the items' codes), order.
struct Consulta {
    const char* tabla;
    const char* columnas;
    const char* donde;
    const char* orden;
};
const Consulta kFilasArticulos[] = {
    {"V_TARMENO", "IDARTICULO, DESCRIPCION, SUSPENDIDO", "IDARTICULO IN (%1)", "IDARTICULO"},
    {"S_TA_EQUIV", "IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE", "IDARTICULO IN (%1)", "IDARTICULO, IDUNIDAD"},
    {"V_MA_PRECIOS", "IDARTICULO, TIPOLISTA, IDLISTA, PRECIO4", "IDARTICULO IN (%1)", "IDARTICULO, TIPOLISTA, IDLISTA"},
    {"V_MA_PRECIOS_BORRADOR", "IDARTICULO, TIPOLISTA, IDLISTA", "IDARTICULO IN (%1)", "IDARTICULO, TIPOLISTA, IDLISTA"},
    {"CATALOGOS_DETALLE", "IDCATALOGO, IDARTICULO", "IDARTICULO IN (%1)", "IDARTICULO"},
    {"MA_POSICIONES", "IDPOSICION, IdArticulo", "IDPOSICION LIKE 'LOTE-_'", "IDPOSICION"},
};

QString donde(const Consulta& c)
{
    QStringList codigos;
    for (const char* x : {"12", "100", "300", "1200"})
        codigos << DB_Dll::Comillas(codigo(QLatin1String(x)));
    return QStringLiteral(" WHERE ") + QString::fromLatin1(c.donde).replace("%1", codigos.join(", "));
}

// Those rows on a database, one line each, in one form on both engines.
QStringList filasArticulos(AdoConnection& cn)
{
    QStringList out;
    for (const Consulta& c : kFilasArticulos) {
        AdoRecordset rs;
        cn.Execute(QStringLiteral("SELECT ") + QLatin1String(c.columnas) + QStringLiteral(" FROM ") + QLatin1String(c.tabla)
                       + donde(c) + QStringLiteral(" ORDER BY ") + QLatin1String(c.orden),
                   nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList v;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                AdoField& f = rs.Fields(i);
                const QVariant x = f.Value();
                if (x.isNull())
                    v << "NULL";
                else if (f.Type == AdoType::Boolean)
                    v << (Vb::ValorBit(x) ? "1" : "0");
                else if (f.Type == AdoType::Currency || f.Type == AdoType::Decimal || f.Type == AdoType::Numeric
                         || f.Type == AdoType::Double)
                    v << QString::number(x.toDouble());
                else
                    v << x.toString().trimmed();
            }
            out << QLatin1String(c.tabla) + ": " + v.join('|');
        }
    }
    return out;
}

QStringList filasArticulosEn(const testsupport::BaseCopiada& b)
{
    AdoConnection cn;
    cn.Open(testsupport::cadenaConexion(b));
    return filasArticulos(cn);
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
        borraOtras();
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

    QString estado() const
    {
        QLabel* l = w_->sbStatusBar->Panel("MENSAJE");
        return l ? l->text() : QString();
    }
    // The office's sheet with two warehouse positions held by items 300
    // and 1200, and its points of sale gone: those of the test follow.
    void conPosiciones()
    {
        ejecuta("INSERT INTO MA_POSICIONES (IDPOSICION, IdDeposito, IdArticulo) VALUES ('LOTE-1', '   1', "
                + DB_Dll::Comillas(codigo("300")) + ")");
        ejecuta("INSERT INTO MA_POSICIONES (IDPOSICION, IdDeposito, IdArticulo) VALUES ('LOTE-2', '   1', "
                + DB_Dll::Comillas(codigo("1200")) + ")");
        ejecuta("DELETE FROM V_TA_TPV");
    }
    void punto(const QString& cod, const QString& descripcion, const BaseCopiada& b)
    {
        ejecuta("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES ("
                + DB_Dll::Comillas(cod) + ", " + DB_Dll::Comillas(descripcion) + ", " + DB_Dll::Comillas(b.servidor)
                + ", " + DB_Dll::Comillas(b.nombre) + ", 0, 0)");
    }
    // A point of sale that is a copy of the office as it is now.
    BaseCopiada copiaSqlite(const QString& nombre)
    {
        BaseCopiada b{"sqlite", nombre};
        QFile::remove(ConnString::sqliteFileFor(nombre));
        {
            QString error;
            QSqlDatabase cn = testsupport::conexionSqlite("copia_baja", ModGlobal::gDB().gDBName, &error);
            EXPECT_TRUE(cn.isOpen()) << error.toStdString();
            QSqlQuery q(cn);
            EXPECT_TRUE(q.exec("VACUUM INTO '" + ConnString::sqliteFileFor(nombre) + "'"))
                << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("copia_baja");
        otras_ << b;
        return b;
    }
    // A PostgreSQL point of sale whose rows of the sheet's items are the
    // office's (copied with their own statements).
    BaseCopiada copiaPostgres(const QString& nombre)
    {
        QString error;
        BaseCopiada b = testsupport::basePlantilla(Engine::PostgreSQL, nombre, &error);
        EXPECT_FALSE(b.nombre.isEmpty()) << error.toStdString();
        if (b.nombre.isEmpty())
            return b;
        otras_ << b;
        AdoConnection pg;
        pg.Open(testsupport::cadenaConexion(b));
        for (const Consulta& c : kFilasArticulos) {
            const QString tabla = QLatin1String(c.tabla);
            pg.Execute("DELETE FROM " + tabla + donde(c));
            AdoRecordset rs;
            ModGlobal::gDB().gCnn().Execute("SELECT * FROM " + tabla + donde(c), nullptr, &rs);
            QStringList columnas;
            for (int i = 0; i < rs.fieldCount(); ++i)
                if (rs.Fields(i).Name.compare("ID", Qt::CaseInsensitive) != 0)
                    columnas << rs.Fields(i).Name;
            for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
                pg.Execute(ModGruposEmp::SentenciasFila::Insert(tabla, columnas, ModGruposEmp::SentenciasFila::LeeFila(rs)));
        }
        pg.Close();
        return b;
    }
    void borraOtras()
    {
        for (const BaseCopiada& b : std::as_const(otras_)) {
            if (b.servidor == "sqlite") {
                QFile::remove(ConnString::sqliteFileFor(b.nombre));
                QFile::remove(ConnString::sqliteFileFor(b.nombre) + ".fuera");
            } else if (auto* pg = testsupport::PgServer::instance(); pg && pg->isRunning()) {
                pg->dropDatabase(b.nombre);
            }
        }
    }
    // Items 300 and 1200 (rows 3 and 4) deleted with the mouse, F10 and
    // the two questions.
    void borraDosArticulos()
    {
        auto& op = testsupport::op();
        clic(3);
        clic(4, Qt::ShiftModifier);
        op.pushAnswer(Msg::Yes);
        op.pushAnswer(Msg::Yes);
        f10();
    }

    BaseCopiada pdv_;
    dbtest::BaseNueva base_;
    QPointer<Frm_PlanillaEdt> w_;
    QList<BaseCopiada> otras_;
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
    // Both delete: No is the default button, so Enter deletes nothing.
    EXPECT_EQ(op.prompts()[0].style, Msg::YesNo | Msg::Question | Msg::DefaultButton2);
    EXPECT_EQ(op.prompts()[1].title, "Ultimo Aviso?");
    EXPECT_EQ(op.prompts()[1].text, "Esta seguro que desea borrar los articulos seleccionados?");
    EXPECT_EQ(op.prompts()[1].style, Msg::YesNo | Msg::Question | Msg::DefaultButton2);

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
    // the sheet shows the database again
    EXPECT_EQ(columna(*w_->mGrilla, 1), (QStringList{"12", "100", "1200"}));
}

// Several items deleted reach each point of sale as one batch: a SQLite
// and a PostgreSQL point end equal to the office (a freed position freed
// there too); one that does not answer keeps the walk's deletions as one
// piece, is told once in the status line, and takes them at its next
// replication.
TEST_F(BajaPlanilla_, SeveralItemsReachEachPointOfSaleAsOneBatchAndADeadOneGetsThemLater)
{
    PG_SERVER_OR_SKIP(pg);
    auto& op = testsupport::op();
    conPosiciones();
    const BaseCopiada vivo = copiaSqlite("BAJALOTE1");
    punto("0001", "SUCURSAL 1", vivo);
    const BaseCopiada postgres = copiaPostgres("bajalote2");
    ASSERT_FALSE(postgres.nombre.isEmpty());
    punto("0002", "SUCURSAL 2", postgres);
    const BaseCopiada fuera = copiaSqlite("BAJALOTE3");
    punto("0003", "SUCURSAL 3", fuera);
    const QString archivo = ConnString::sqliteFileFor(fuera.nombre);
    ASSERT_TRUE(QFile::rename(archivo, archivo + ".fuera"));
    const QStringList antes = filasArticulos(ModGlobal::gDB().gCnn());
    ASSERT_EQ(filasArticulosEn(vivo), antes);
    ASSERT_EQ(filasArticulosEn(postgres), antes);

    borraDosArticulos();
    EXPECT_EQ(op.prompts().size(), 2u);
    const QStringList despues = filasArticulos(ModGlobal::gDB().gCnn());
    ASSERT_NE(despues, antes);
    ASSERT_TRUE(despues.contains("MA_POSICIONES: LOTE-1|NULL")) << despues.join('\n').toStdString();
    EXPECT_EQ(filasArticulosEn(vivo), despues);
    EXPECT_EQ(filasArticulosEn(postgres), despues);

    // the dead point: one piece of work with both items' rows
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 1);
    EXPECT_EQ(valor("SELECT DESTINO FROM AUX_REPLICACION").toString().trimmed(), "0003");
    for (const char* c : {"PEND_ARTICULOS", "PEND_PRECIOS"})
        EXPECT_EQ(valor(QStringLiteral("SELECT ") + QLatin1String(c) + " FROM V_TA_TPV WHERE CODIGO = '0003'").toInt(), 1)
            << c;
    EXPECT_EQ(estado(), "Pendiente de envío a 1 punto de venta");

    // back: the next walk (item 12 only suspended) brings it level
    ASSERT_TRUE(QFile::rename(archivo + ".fuera", archivo));
    ASSERT_EQ(columna(*w_->mGrilla, 1), (QStringList{"12", "100"}));
    clic(1);
    op.pushAnswer(Msg::Yes);
    op.pushAnswer(Msg::Yes);
    f10();
    const QStringList luego = filasArticulos(ModGlobal::gDB().gCnn());
    ASSERT_NE(luego, despues);
    EXPECT_EQ(filasArticulosEn(fuera), luego);
    EXPECT_EQ(filasArticulosEn(vivo), luego);
    EXPECT_EQ(filasArticulosEn(postgres), luego);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    EXPECT_EQ(estado(), "");
}

// A point of sale that refuses one item's deletion takes none of the
// walk's: nothing there changes, the walk is kept whole for it and told
// once, and once it takes it the next walk brings it level.
TEST_F(BajaPlanilla_, APointOfSaleThatRefusesOneItemTakesNoneOfTheWalk)
{
    auto& op = testsupport::op();
    conPosiciones();
    const BaseCopiada roto = copiaSqlite("BAJAROTO");
    punto("0001", "SUCURSAL 1", roto);
    {
        QString error;
        QSqlDatabase cn = testsupport::conexionSqlite("trigger_pdv", roto.nombre, &error);
        ASSERT_TRUE(cn.isOpen()) << error.toStdString();
        QSqlQuery q(cn);
        ASSERT_TRUE(q.exec("CREATE TRIGGER TRG_NO_BORRA BEFORE DELETE ON V_MA_PRECIOS WHEN old.IDARTICULO = '"
                           + codigo("1200") + "' BEGIN SELECT RAISE(ABORT, 'precio protegido en el punto'); END"))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("trigger_pdv");
    const QStringList antes = filasArticulosEn(roto);
    ASSERT_EQ(antes, filasArticulos(ModGlobal::gDB().gCnn()));

    borraDosArticulos();
    EXPECT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(cuenta("V_TARMENO", "300") + cuenta("V_TARMENO", "1200"), 0);
    EXPECT_EQ(filasArticulosEn(roto), antes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 1);
    EXPECT_TRUE(valor("SELECT ERROR FROM AUX_REPLICACION").toString().contains("precio protegido en el punto"));
    EXPECT_EQ(valor("SELECT PEND_PRECIOS FROM V_TA_TPV WHERE CODIGO = '0001'").toInt(), 1);
    EXPECT_EQ(estado(), "Pendiente de envío a 1 punto de venta");

    {
        QString error;
        QSqlDatabase cn = testsupport::conexionSqlite("trigger_pdv", roto.nombre, &error);
        ASSERT_TRUE(cn.isOpen()) << error.toStdString();
        QSqlQuery q(cn);
        ASSERT_TRUE(q.exec("DROP TRIGGER TRG_NO_BORRA")) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("trigger_pdv");
    clic(1);
    op.pushAnswer(Msg::Yes);
    op.pushAnswer(Msg::Yes);
    f10();
    EXPECT_EQ(filasArticulosEn(roto), filasArticulos(ModGlobal::gDB().gCnn()));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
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

namespace {

// The office on PostgreSQL ends the session while the walk deletes its
// second item: the first item's deletion was committed with the piece
// that carries it to the point of sale, so the point is one replication
// away from the office; the second item stays whole everywhere.
TEST(BajaCorte, ALostOfficeKeepsTheCommittedDeletionOnItsWayToThePoint)
{
    PG_SERVER_OR_SKIP(pg);
    ModGlobal::liberarConexiones();
    QString error;
    const BaseCopiada pdv = abrePuntoDeVenta("BAJACORTEPDV", &error);
    ASSERT_FALSE(pdv.nombre.isEmpty()) << error.toStdString();
    ModGlobal::liberarConexiones();
    const dbtest::BaseNueva oficina = creaBase(Engine::PostgreSQL, "bajacorte");
    ASSERT_FALSE(oficina.nombre.isEmpty());
    listaPuntoDeVenta(pdv);
    ModGlobal::gUsuarioLogeado = "ADMIN";
    const QString base = ModGlobal::gDB().gDBName.toLower();
    // the server ends the session at the second item's history row
    ASSERT_TRUE(pg->endSessionAt(base, "corte_baja", "AFTER INSERT ON v_mv_precioshis FOR EACH ROW", 2));
    const auto id = [](const char* c) {
        return valor("SELECT ID FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(QLatin1String(c))))
            .toLongLong();
    };
    const qint64 primero = id("300"), segundo = id("1200");
    const auto enPunto = [&](const char* c) {
        return leeEn(pdv, "SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(QLatin1String(c))))
            .toInt();
    };
    ASSERT_EQ(enPunto("300"), 1);
    ASSERT_EQ(enPunto("1200"), 1);
    const BajaPlanilla::Dialogo dialogo = [](long, const QString&) { return int(Msg::Abort); };
    testsupport::op().clear();
    {
        // the walk, as F10 makes it
        ModGruposEmp::LoteCorrida lote;
        EXPECT_EQ(BajaPlanilla::BorraArticulo(ModGlobal::gDB(), primero, dialogo), BajaPlanilla::Resultado::Borrado);
        EXPECT_EQ(BajaPlanilla::BorraArticulo(ModGlobal::gDB(), segundo, dialogo), BajaPlanilla::Resultado::Abandonado);
        lote.Envia();
    }
    ModGruposEmp::CierraDestino();
    ASSERT_TRUE(ModGlobal::gDB().AsegurarConexion());
    ASSERT_TRUE(pg->dropSessionEnd(base, "corte_baja"));
    EXPECT_EQ(cuenta("V_TARMENO", "300"), 0);
    EXPECT_EQ(cuenta("V_TARMENO", "1200"), 1);
    EXPECT_EQ(enPunto("300"), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001'").toInt(), 1);

    // the next replication of the point, of any kind
    {
        ModGruposEmp::LoteCorrida lote;
        lote.Agrega("V_TARMENO", {"IDARTICULO"}, {codigo("12")});
        lote.Envia();
    }
    EXPECT_EQ(enPunto("300"), 0);
    EXPECT_EQ(enPunto("1200"), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    ModGruposEmp::CierraDestino();
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(pdv.nombre));
}

}  // namespace

namespace {

// The office on PostgreSQL ends the program's session while F10 deletes
// rows 2 to 4 (items 100, suspended for its stock, 300 and 1200), at item
// 300's history row.  The clerk reads first, in Spanish, that item 300 was
// not deleted and what stayed, the driver's words after; "Reintentar"
// connects again and deletes 300 and 1200; "Anular" leaves them whole.
// Either way the sheet shows the database again.
class BajaReintento : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override
    {
        termina(w_);
        ModGlobal::liberarConexiones();
    }
    QPointer<Frm_PlanillaEdt> w_;
};

TEST_P(BajaReintento, ALostSessionIsToldInSpanishAndRetryConnectsAgain)
{
    PG_SERVER_OR_SKIP(pg);
    const bool reintenta = GetParam();
    ModGlobal::liberarConexiones();
    const dbtest::BaseNueva b = creaBase(Engine::PostgreSQL, "bajareintento");
    ASSERT_FALSE(b.nombre.isEmpty());
    ModGlobal::gUsuarioLogeado = "ADMIN";
    ASSERT_TRUE(pg->endSessionAt(b.nombre.toLower(), "corte_f10", "AFTER INSERT ON v_mv_precioshis FOR EACH ROW", 2));
    w_ = arranca(lineaComando(b));
    ASSERT_TRUE(w_);
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    FlexGrid& g = *w_->mGrilla;
    ASSERT_EQ(columna(g, 1), (QStringList{"12", "100", "300", "1200"}));
    for (auto [fila, m] : {std::pair{2, Qt::KeyboardModifiers{}}, std::pair{4, Qt::KeyboardModifiers{Qt::ShiftModifier}}})
        QTest::mouseClick(g.viewport(), Qt::LeftButton, m, g.visualRect(g.modelo().index(fila, 2)).center());
    auto& op = testsupport::op();
    op.clear();
    op.pushAnswer(Msg::Yes);
    op.pushAnswer(Msg::Yes);
    op.pushAnswer(reintenta ? Msg::Retry : Msg::Abort);
    op.pushAnswer(Msg::Ok);   // item 100 only suspended
    QTest::keyClick(&g, Qt::Key_F10);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    ASSERT_GE(op.prompts().size(), 3u);
    const QString aviso = op.prompts()[2].text;
    EXPECT_TRUE(aviso.startsWith("Se perdio la conexion con el servidor: el articulo 300 no se borro y quedo como "
                                 "estaba; los articulos borrados antes quedaron borrados."))
        << aviso.toStdString();
    // the driver's own words come after
    EXPECT_GT(aviso.indexOf("\r\n\r\n"), 0) << aviso.toStdString();
    for (const auto& p : op.prompts())
        EXPECT_FALSE(p.text.contains("Error general de red")) << p.text.toStdString();
    EXPECT_EQ(op.prompts().size(), 4u);
    ASSERT_TRUE(ModGlobal::gDB().AsegurarConexion());
    ASSERT_TRUE(pg->dropSessionEnd(b.nombre.toLower(), "corte_f10"));
    EXPECT_EQ(cuenta("V_TARMENO", "300"), reintenta ? 0 : 1);
    EXPECT_EQ(cuenta("V_TARMENO", "1200"), reintenta ? 0 : 1);
    EXPECT_EQ(Vb::ValorBit(valor("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("100")))),
              true);
    EXPECT_EQ(columna(g, 1), reintenta ? QStringList{"12"} : (QStringList{"12", "300", "1200"}));
}

INSTANTIATE_TEST_SUITE_P(Respuesta, BajaReintento, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Reintentar" : "Anular"; });

}  // namespace
