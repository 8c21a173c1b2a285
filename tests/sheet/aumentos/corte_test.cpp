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

#include "aumento_util.h"
#include "pgserver.h"
#include "plantilla.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "replication/sentenciafila.h"
#include "sheet/aumentos/frmactualizacionlistasenlazadas.h"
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

class CorteOficina : public ::testing::TestWithParam<Corte> {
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
