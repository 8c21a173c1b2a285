// The office's PostgreSQL server ends the session in the middle of a
// linked-lists run (the links, the margin pass, the delivery to a SQLite
// point of sale), at one chosen statement: whatever the moment, the office
// and the point are left equal, or the rows the office kept wait in
// AUX_REPLICACION and the next replication makes them equal; the clerk
// reads what the office kept.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "aumento_util.h"
#include "pgserver.h"
#include "plantilla.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "replication/sentenciafila.h"
#include "controls/grid/vldbgrid.h"
#include "platform/flexgrid.h"
#include "replication/costocompuestos.h"
#include "replication/frmconfirmar.h"
#include "sheet/aumentos/frmactualizacionlistasenlazadas.h"
#include "sheet/aumentos/frmaumentoborradorprecios.h"
#include "sheet/aumentos/modaplicaraumento.h"

namespace {

using namespace aumentotest;
using namespace modAplicarAumento;

void escribe(QLineEdit* t, const QString& texto)
{
    t->setFocus();
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    QTest::keyClicks(t, texto);
}

// Where the server ends the session: a trigger on `tabla` that ends its
// own backend the first time it fires.
struct Corte {
    const char* nombre;
    const char* disparo;   // "AFTER INSERT ON aux_replicacion FOR EACH ROW ..."
    bool enlaceGrabado;    // the link's rows were committed before it
};

void PrintTo(const Corte& c, std::ostream* os) { *os << c.nombre; }

// The office on PostgreSQL, a SQLite point of sale holding its sale lists.
class OficinaYPunto : public ::testing::Test {
protected:
    void SetUp() override
    {
        PG_SERVER_OR_SKIP(pg);
        pg_ = pg;
        ASSERT_NO_FATAL_FAILURE(abreBase(Engine::PostgreSQL, QStringLiteral("corte")));
        cfg("ClasePrecioVenta", "4");
        cfg("RETAIL", "NO");
        cfg("PreciosArticulosPorBorrador", "NO");
        ejecuta("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0");
        // the point of sale holds the office's sale lists as they are
        QString error;
        pdv_ = testsupport::basePlantilla(Engine::SQLite, QStringLiteral("CORTEPDV"), &error);
        ASSERT_FALSE(pdv_.nombre.isEmpty()) << error.toStdString();
        copiaPrecios(pdv_);
        ejecuta("DELETE FROM V_TA_TPV");
        ejecuta("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES "
                "('0001', 'SUCURSAL 1', 'sqlite', " + q(pdv_.nombre) + ", 0, 0)");
        gAumentoConfirmado = false;
    }
    void TearDown() override
    {
        gAumentoConfirmado = false;
        ModGruposEmp::CierraDestino();
        cierra();
        if (!pdv_.nombre.isEmpty())
            QFile::remove(ConnString::sqliteFileFor(pdv_.nombre));
    }
    QStringList enPunto()
    {
        AdoConnection cn;
        cn.Open(testsupport::cadenaConexion(pdv_));
        const QStringList out = precios(cn);
        cn.Close();
        return out;
    }
    int pendientes() { return valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(); }
    // The server ends the session at the statement `disparo` names, once.
    void corta(const QString& disparo)
    {
        ASSERT_TRUE(pg_->endSessionAt(ModGlobal::gDB().gDBName.toLower(), "corte_oficina", disparo))
            << testsupport::PgServer::lastError().toStdString();
    }

    testsupport::PgServer* pg_ = nullptr;
    testsupport::BaseCopiada pdv_;
};

class CorteOficina : public OficinaYPunto, public ::testing::WithParamInterface<Corte> {};

TEST_P(CorteOficina, TheOfficeAndThePointAreEqualOrOneReplicationAway)
{
    const Corte& c = GetParam();
    const QStringList antes = precios(ModGlobal::gDB().gCnn());
    ASSERT_GT(antes.size(), 20);
    ASSERT_TRUE(enPunto() == antes);
    ASSERT_NO_FATAL_FAILURE(corta(QString::fromLatin1(c.disparo)));

    // list 1 into list 4, 10 %, as the clerk does it; a lost connection
    // during a link is declined at its error dialog
    testsupport::op().clear();
    QString fin;
    {
        frmActualizacionListasEnlazadas e;
        e.show();
        escribe(e.txtOrigen[0], "1");
        escribe(e.txtDestino[0], "4");
        escribe(e.txtPorcentaje[0], "10");
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(e.cmdAplicar, Qt::LeftButton);
        fin = e.lblEstado->text();
        // read whole: the status line is tall enough for its wrapped text
        EXPECT_TRUE(e.lblEstado->wordWrap());
        EXPECT_GE(e.lblEstado->height(), e.lblEstado->heightForWidth(e.lblEstado->width())) << fin.toStdString();
    }
    ModGruposEmp::CierraDestino();

    // the office again, as a reconnect leaves it
    ASSERT_TRUE(ModGlobal::gDB().AsegurarConexion());
    ASSERT_TRUE(pg_->dropSessionEnd(ModGlobal::gDB().gDBName.toLower(), "corte_oficina"));
    const QStringList oficina = precios(ModGlobal::gDB().gCnn());
    EXPECT_EQ(oficina != antes, c.enlaceGrabado) << fin.toStdString();
    if (!c.enlaceGrabado)
        EXPECT_FALSE(fin.contains("puntos de venta")) << fin.toStdString();
    // a margin pass the server cut rolled back whole
    if (fin.contains("No se corrigieron los margenes"))
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE DESDETRIGGER = 1").toInt(), 0);
    if (enPunto() != oficina) {
        // not equal: the office keeps the run's rows pending for the point
        EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001' AND TIPO = 'L'").toInt(), 1);
        EXPECT_TRUE(fin.contains("quedaron grabados")) << fin.toStdString();
        EXPECT_TRUE(fin.contains("Los puntos de venta no se actualizaron: se actualizarán en la próxima replicación."))
            << fin.toStdString();
        QStringList avisos, todos;
        for (const QString& m : testsupport::op().messages()) {
            todos << m;
            if (m.contains("próxima replicación"))
                avisos << m;
        }
        EXPECT_EQ(avisos.size(), 1) << todos.join("\n").toStdString();
    }

    // the next replication of the point, of any kind, makes it equal
    {
        ModGruposEmp::LoteCorrida lote;
        lote.Agrega("V_MA_PRECIOS", {"IDARTICULO", "TIPOLISTA", "IDLISTA"}, {cod("1"), "V", "   1"});
        lote.Envia();
    }
    EXPECT_TRUE(enPunto() == precios(ModGlobal::gDB().gCnn()));
    EXPECT_EQ(pendientes(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pasos, CorteOficina,
    ::testing::Values(
        // while the link writes its new prices: nothing is kept
        Corte{"EnElEnlace", "AFTER INSERT ON aux_aumento_precios FOR EACH ROW WHEN (NEW.tabla = 'V_MA_PRECIOS')",
              false},
        // while the piece for the point is kept: the link goes with it
        Corte{"AlGuardarLaPieza", "AFTER INSERT ON aux_replicacion FOR EACH ROW", false},
        // after the link's commit, while its work rows are cleared
        Corte{"TrasElEnlace", "AFTER DELETE ON aux_aumento_precios FOR EACH STATEMENT", true},
        // in the margin pass: the link's rows are kept, the pass's not
        Corte{"EnLosMargenes", "AFTER UPDATE ON v_ma_precios FOR EACH ROW WHEN (NEW.desdetrigger = 1)", true},
        // the point took the batch; the office's piece is not deleted
        Corte{"AlBorrarLaPieza", "AFTER DELETE ON aux_replicacion FOR EACH ROW", true}),
    [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace

namespace {

// The runs that write the office and then deliver to the points of sale,
// each driven as the clerk or the calling program drives it, the office's
// session ended after some of its writes were committed: what the office
// kept reaches the point at the next replication, and the clerk is told
// once that the points were not brought up to date.
struct Corrida {
    const char* nombre;
    const char* disparo;   // the statement at which the server ends the session
    // the run; what the clerk reads in the window, if it has a status line
    QString (*corre)();
};

void PrintTo(const Corrida& c, std::ostream* os) { *os << c.nombre; }

class CorteCorrida : public OficinaYPunto, public ::testing::WithParamInterface<Corrida> {
protected:
    // Every item's cost and prices and every sale-list row.
    static QStringList todo(AdoConnection& cn)
    {
        QStringList out = precios(cn);
        AdoRecordset rs;
        cn.Execute("SELECT IDARTICULO, COSTO, PRECIO1, PRECIO2, PRECIO4 FROM V_TARMENO ORDER BY IDARTICULO", nullptr,
                   &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList f{rs.value(0).toString().trimmed()};
            for (int i = 1; i < 5; ++i)
                f << Currency::fromVariant(rs.value(i)).toString();
            out << f.join("|");
        }
        return out;
    }
    QStringList enElPunto()
    {
        AdoConnection cn;
        cn.Open(testsupport::cadenaConexion(pdv_));
        const QStringList out = todo(cn);
        cn.Close();
        return out;
    }
    // Item 1 at a new cost at both ends, as its save leaves it.
    void nuevoCosto()
    {
        const QString sql = "UPDATE V_TARMENO SET COSTO = 200 WHERE IDARTICULO = " + q(cod("1"));
        ejecuta(sql);
        AdoConnection cn;
        cn.Open(testsupport::cadenaConexion(pdv_));
        cn.Execute(sql);
        cn.Close();
    }
};

struct Barra : RT_ARTICULOS::ProgresoActualizacion {
    void Min(int) override {}
    void Max(int) override {}
    void Value(int) override {}
};

// The mass increase window on its own: lists 1 and 4 checked, 10 %.
QString ventanaAumento()
{
    VlDbGrid planilla;
    QStringList codigos;
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute("SELECT IDARTICULO FROM V_TARMENO ORDER BY IDARTICULO", nullptr, &rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        codigos << rs.value(0).toString();
    planilla.MsFlexGrid->setRows(codigos.size() + 1);
    planilla.MsFlexGrid->setCols(2);
    planilla.MsFlexGrid->setTextMatrix(0, 1, "IdArticulo");
    for (int i = 0; i < codigos.size(); ++i)
        planilla.MsFlexGrid->setTextMatrix(i + 1, 1, codigos[i]);
    frmAumentoBorradorPrecios v(&planilla, nullptr);
    v.show();
    for (int i = 0; i < v.lstListas->topLevelItemCount(); ++i) {
        QTreeWidgetItem* e = v.lstListas->topLevelItem(i);
        if (e->text(0).startsWith("1 -") || e->text(0).startsWith("4 -")) {
            const QRect r = v.lstListas->visualItemRect(e);
            QTest::mouseClick(v.lstListas->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
            if (e->checkState(0) != Qt::Checked)   // the box sits after the indentation
                e->setCheckState(0, Qt::Checked);
        }
    }
    escribe(v.txtAumento, "10");
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(v.cmdAplicar, Qt::LeftButton);
    // the failed run names its own list: list 1 did change
    bool dichoLista = false;
    for (const QString& m : testsupport::op().messages())
        dichoLista = dichoLista || m.contains("Ningun precio de la lista 4 cambio.");
    EXPECT_TRUE(dichoLista);
    EXPECT_TRUE(v.lblEstado->wordWrap());
    EXPECT_GE(v.lblEstado->height(), v.lblEstado->heightForWidth(v.lblEstado->width()))
        << v.lblEstado->text().toStdString();
    return v.lblEstado->text();
}

// The cost-change confirmation of item 1's composites, authorised.
QString confirmacion()
{
    FrmConfirmar w;
    w.Insumos = true;
    w.codigoArticulo = cod("1");
    w.pMonedaOriginal = "1";
    w.Carga();
    EXPECT_TRUE(w.HayDatos);
    w.show();
    QTest::mouseClick(w.cmdAutorizar, Qt::LeftButton);
    return QString();
}

// The roll-up of item 1's new cost into its composites, as a save calls it.
QString compuestos()
{
    Barra barra;
    RT_ARTICULOS::ActualizaCostoCompuestos(barra, "1", "1", true);
    return QString();
}

TEST_P(CorteCorrida, WhatTheOfficeKeptReachesThePointAtTheNextReplication)
{
    const Corrida& c = GetParam();
    cfg("RespetarMKUP", "SI");
    nuevoCosto();
    const QStringList antes = todo(ModGlobal::gDB().gCnn());
    ASSERT_TRUE(enElPunto() == antes);
    ASSERT_NO_FATAL_FAILURE(corta(QString::fromLatin1(c.disparo)));

    testsupport::op().clear();
    const QString estado = c.corre();
    ModGruposEmp::CierraDestino();
    QStringList todos, avisos;
    for (const QString& m : testsupport::op().messages()) {
        todos << m;
        if (m.contains("próxima replicación"))
            avisos << m;
    }
    const std::string dicho = (estado + "\n" + todos.join("\n")).toStdString();

    ASSERT_TRUE(ModGlobal::gDB().AsegurarConexion());
    ASSERT_TRUE(pg_->dropSessionEnd(ModGlobal::gDB().gDBName.toLower(), "corte_oficina"));
    const QStringList oficina = todo(ModGlobal::gDB().gCnn());
    // the office kept the writes committed before the session ended
    EXPECT_TRUE(oficina != antes) << dicho;
    EXPECT_TRUE(enElPunto() != oficina) << dicho;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001' AND TIPO = 'L'").toInt(), 1);
    // told once, read whole: what the office kept, the points not brought
    // up to date, the next replication
    ASSERT_EQ(avisos.size(), 1) << dicho;
    EXPECT_TRUE(avisos[0].contains("quedaron grabados")) << dicho;
    EXPECT_TRUE(avisos[0].contains("no llegaron al punto de venta") || avisos[0].contains("no llegó al punto de venta"))
        << dicho;
    // nothing says the run finished
    EXPECT_FALSE(todos.join("\n").contains("Finalizada")) << dicho;
    if (!estado.isEmpty()) {
        EXPECT_TRUE(estado.contains("quedaron grabados")) << dicho;
        EXPECT_TRUE(estado.contains("Los puntos de venta no se actualizaron: se actualizarán en la próxima replicación."))
            << dicho;
    }

    // the next replication of the point, of any kind, makes it equal
    {
        ModGruposEmp::LoteCorrida lote;
        lote.Agrega("V_MA_PRECIOS", {"IDARTICULO", "TIPOLISTA", "IDLISTA"}, {cod("1"), "V", "   1"});
        lote.Envia();
    }
    EXPECT_TRUE(enElPunto() == todo(ModGlobal::gDB().gCnn()));
    EXPECT_EQ(pendientes(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Corridas, CorteCorrida,
    ::testing::Values(
        // list 1 committed with its piece; list 4's run cut
        Corrida{"VentanaAumento", "AFTER UPDATE ON v_ma_precios FOR EACH ROW WHEN (NEW.idlista = '   4')",
                ventanaAumento},
        // the first composite's cost committed; its prices cut
        Corrida{"Confirmacion", "AFTER UPDATE ON v_ma_precios FOR EACH ROW", confirmacion},
        // the first composite whole; the second's cost cut
        Corrida{"Compuestos",
                "AFTER UPDATE ON v_tarmeno FOR EACH ROW WHEN (NEW.idarticulo = 'COMBO-FAMILIAR')", compuestos}),
    [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
