// articulos-ficha on an office on PostgreSQL with a SQLite point of sale:
// the office's server ends the session after the save committed, while
// its pieces are being delivered.  The barcode the save gives the item
// (copied as stored, not by the item script) was kept pending in the same
// transaction, and the next replication brings the point level.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "../data/engine_util.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "programa_util.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"

namespace {

QVariant leeEnPunto(const QString& base, const QString& sql)
{
    AdoConnection cn;
    cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
    AdoRecordset rs;
    cn.Execute(sql, nullptr, &rs);
    const QVariant v = rs.isOpen() && !rs.EOF_() ? rs.value(0) : QVariant();
    cn.Close();
    return v;
}

QVariant enOficina(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute(sql, nullptr, &rs);
    return rs.isOpen() && !rs.EOF_() ? rs.value(0) : QVariant();
}

TEST(ReplicaFicha, ABarcodeGivenByTheSaveReachesThePointAfterALostOffice)
{
    PG_SERVER_OR_SKIP(pg);
    const QString kPunto = QStringLiteral("FICHA_CORTE_PDV");
    QString error;
    // the point: the same demo, on SQLite
    ASSERT_TRUE(ventanatest::creaBaseArranque(kPunto, 20, &error)) << error.toStdString();
    // the office: the demo on PostgreSQL, the point listed
    dbtest::BaseNueva b;
    dbtest::crearBase(Engine::PostgreSQL, "fichacorte", b);
    ASSERT_FALSE(b.nombre.isEmpty());
    dbtest::abrir(ModGlobal::gDB(), b);
    DemoData::Opciones o;
    o.articulos = 20;
    o.guardaClave = [](const QString& c) { return Claves::Hash(c); };
    ASSERT_TRUE(Esquema::instalar(ModGlobal::gDB().gCnn(), &error)) << error.toStdString();
    ASSERT_TRUE(DemoData::cargar(ModGlobal::gDB().gCnn(), o, &error)) << error.toStdString();
    DB_Dll& db = ModGlobal::gDB();
    db.gCnn().Execute("UPDATE V_TARMENO SET CODIGOBARRA = NULL WHERE LTRIM(IDARTICULO) = '12'");
    db.gCnn().Execute("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CodigoBarraAutomatico'");
    db.gCnn().Execute("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CodigoBarraAutomatico', 'SI')");
    db.gCnn().Execute("DELETE FROM V_TA_TPV");
    db.gCnn().Execute("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES ('0001', "
                      "'SUCURSAL', 'sqlite', " + DB_Dll::Comillas(kPunto) + ", 0, 0)");
    const QString barraPunto = "SELECT CODIGOBARRA FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '12'";
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kPunto + ";");
        cn.Execute("UPDATE V_TARMENO SET CODIGOBARRA = NULL WHERE LTRIM(IDARTICULO) = '12'");
        cn.Close();
    }
    ventanatest::cierraBase();

    // the card started on the office, item 12 opened and renamed
    const QString linea = "@Server=" + b.servidor + ";@DbName=" + b.nombre
                        + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;";
    Ganchos::lineaComando() = [linea] { return linea; };
    FichaArticulos::instala();
    Articulos::Main(linea);
    frmTarmeno* w = FichaArticulos::actual();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    fichatest::abrePorCodigo(*w, "12");
    ASSERT_TRUE(w->mModificacion);
    QLineEdit* descripcion = w->Txt(QStringLiteral("descripcion"));
    descripcion->setFocus();
    descripcion->selectAll();
    QTest::keyClicks(descripcion, "TORNILLO RENOMBRADO");

    // the server ends the session at the first piece it deletes as delivered
    const QString base = b.nombre.toLower();
    ASSERT_TRUE(pg->endSessionAt(base, "corte_ficha", "AFTER DELETE ON aux_replicacion FOR EACH ROW"))
        << testsupport::PgServer::lastError().toStdString();
    testsupport::op().clear();
    QTest::keyClick(descripcion, Qt::Key_F2);
    ModGruposEmp::CierraDestino();

    ASSERT_TRUE(ModGlobal::gDB().AsegurarConexion());
    ASSERT_TRUE(pg->dropSessionEnd(base, "corte_ficha"));
    const QString barra = enOficina(barraPunto).toString().trimmed();
    EXPECT_FALSE(barra.isEmpty());
    EXPECT_EQ(enOficina("SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '12'").toString().trimmed(),
              "TORNILLO RENOMBRADO");
    // the script reached the point; the barcode row waits for it
    EXPECT_EQ(leeEnPunto(kPunto, "SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '12'")
                  .toString()
                  .trimmed(),
              "TORNILLO RENOMBRADO");
    EXPECT_GE(enOficina("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001' AND TIPO = 'F'").toInt(), 1);

    // the next replication of the point, of any kind
    {
        ModGruposEmp::LoteCorrida lote;
        lote.Agrega("V_TARMENO", {"IDARTICULO"}, {Utilidades::FormateaCodigo("13", 25)});
        lote.Envia();
    }
    EXPECT_EQ(leeEnPunto(kPunto, barraPunto).toString().trimmed(), barra);
    EXPECT_EQ(enOficina("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);

    ModGruposEmp::CierraDestino();
    delete FichaArticulos::actual();
    if (ModGlobal::gDB().gOpenFlag)
        ventanatest::cierraBase();
    ventanatest::limpiaArranque(nullptr, kPunto);
}

}  // namespace
