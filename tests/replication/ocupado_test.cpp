// Through the program's start-up, an office and a point of sale on SQLite:
// a point whose file its own till holds (BEGIN EXCLUSIVE on a connection of
// its own) across more saves than the set-aside limit refused nothing, is
// told once per F2 and gets everything, oldest first, once released; a
// point whose data refuses a piece sets it aside after the limit, tells the
// clerk once in words about the items, and the administrator's tool sends
// it again.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "../itemwindow/ventana_util.h"
#include "replica_util.h"
#include "replication/lote.h"

namespace {

using namespace ventanatest;
using repltest::diferencia;
using repltest::filasCompuestos;
using repltest::leeEn;

// The office's demo database, with the set-aside limit and the busy wait
// given, and a point of sale that is a copy of it, listed as SUCURSAL (0001).
void oficinaYPunto(const testsupport::BaseCopiada& oficina, const testsupport::BaseCopiada& pdv)
{
    QString error;
    ASSERT_TRUE(creaBaseArranque(oficina.nombre, 30, &error)) << error.toStdString();
    for (const char* sql : {"DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('REPLICACION_INTENTOS', 'REPLICACION_ESPERA')",
                            "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('REPLICACION_INTENTOS', 'DATOS', '2')",
                            "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('REPLICACION_ESPERA', 'DATOS', '1')"})
        ASSERT_TRUE(repltest::ejecutaEn(oficina, sql));
    const QString archivo = ConnString::sqliteFileFor(pdv.nombre);
    QFile::remove(archivo);
    ASSERT_TRUE(QFile::copy(ConnString::sqliteFileFor(oficina.nombre), archivo));
    ASSERT_TRUE(repltest::ejecutaEn(oficina, "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, "
                                             "BAJA, PEND_ARTICULOS) VALUES ('0001', 'SUCURSAL', 'sqlite', "
                                             + DB_Dll::Comillas(pdv.nombre) + ", 0, 0, 0)"));
}

// One statement on the point on a connection of the test's own.
void enPunto(const testsupport::BaseCopiada& pdv, const QString& sql)
{
    {
        QString e;
        QSqlDatabase cn = testsupport::conexionSqlite("punto_aparte", pdv.nombre, &e);
        ASSERT_TRUE(cn.isOpen()) << e.toStdString();
        QSqlQuery q(cn);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("punto_aparte");
}

class PuntoOcupado : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (caja_.isValid())
            liberaCaja();
        ModGruposEmp::CierraDestino();
        if (w_) {
            cierraPrograma(*w_);
            limpiaArranque(w_, oficina_.nombre);
        }
        QFile::remove(ConnString::sqliteFileFor(pdv_.nombre));
    }
    // The item's description typed over and F2, as the clerk does it: the
    // messages it showed.
    QStringList graba(const QString& codigo, const QString& descripcion)
    {
        testsupport::op().clear();
        tecleaCodigo(*w_, codigo);
        EXPECT_TRUE(w_->mModificacion) << codigo.toStdString();
        QLineEdit* d = w_->Txt("descripcion");
        d->setFocus();
        d->selectAll();
        QTest::keyClick(d, Qt::Key_Delete);
        QTest::keyClicks(d, descripcion);
        QTest::keyClick(foco(*w_), Qt::Key_F2);
        EXPECT_FALSE(w_->mError) << descripcion.toStdString();
        EXPECT_EQ(repltest::leeEn(oficina_, "SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = "
                                                + DB_Dll::Comillas(codigo))
                      .toString()
                      .trimmed(),
                  descripcion);
        QStringList out;
        for (const auto& p : testsupport::op().prompts())
            out << p.text;
        testsupport::op().clear();
        return out;
    }
    // The office and its point, and the program started on the office.
    void arranca(const char* oficina, const char* punto)
    {
        oficina_ = {"sqlite", oficina};
        pdv_ = {"sqlite", punto};
        ASSERT_NO_FATAL_FAILURE(oficinaYPunto(oficina_, pdv_));
        w_ = arrancaPrograma(oficina_.nombre);
        ASSERT_TRUE(w_);
    }
    // The point's own till takes its file (BEGIN EXCLUSIVE on a connection
    // of its own) until `liberaCaja`.
    void tomaCaja()
    {
        QString e;
        caja_ = testsupport::conexionSqlite("caja_del_punto", pdv_.nombre, &e);
        ASSERT_TRUE(caja_.isOpen()) << e.toStdString();
        QSqlQuery bloqueo(caja_);
        ASSERT_TRUE(bloqueo.exec("BEGIN EXCLUSIVE")) << bloqueo.lastError().text().toStdString();
    }
    void liberaCaja()
    {
        {
            QSqlQuery fin(caja_);
            fin.exec("ROLLBACK");
        }
        caja_.close();
        caja_ = QSqlDatabase();
        QSqlDatabase::removeDatabase("caja_del_punto");
    }
    int pendientes(const char* donde)
    {
        return leeEn(oficina_, QStringLiteral("SELECT COUNT(*) FROM AUX_REPLICACION WHERE ") + QLatin1String(donde))
            .toInt();
    }

    testsupport::BaseCopiada oficina_;
    testsupport::BaseCopiada pdv_;
    FrmTarmenoSuper* w_ = nullptr;
    QSqlDatabase caja_;
};

// The till holds the point's file across three saves (the limit is two):
// each F2 says once, in Spanish first, that the office kept the change and
// the point was busy, the driver's words last; nothing is counted or set
// aside, and the save after the release brings the point level.
TEST_F(PuntoOcupado, ABusyPointIsWaitedForNeverSetAsideAndGetsEverythingOnceFree)
{
    ASSERT_NO_FATAL_FAILURE(arranca("REPL_OCUPADO", "REPL_OCUPADO_PDV"));
    ASSERT_NO_FATAL_FAILURE(tomaCaja());
    for (const char* texto : {"OCUPADO UNO", "OCUPADO DOS", "OCUPADO TRES"}) {
        const QStringList avisos = graba("12", texto);
        ASSERT_EQ(avisos.size(), 1) << texto << ": " << avisos.join("\n---\n").toStdString();
        const QString kPrimero = "No se pudo actualizar la base de datos " + pdv_.nombre
                               + " del punto de venta SUCURSAL (0001): no respondio a tiempo (estaba ocupada por otro "
                                 "programa o se perdio la conexion). Los cambios quedaron grabados en esta base y "
                                 "quedan pendientes para ese destino: se enviarán en la próxima replicación.\r\n\r\n";
        EXPECT_TRUE(avisos[0].startsWith(kPrimero)) << avisos[0].toStdString();
        EXPECT_TRUE(avisos[0].mid(kPrimero.size()).contains("locked")) << avisos[0].toStdString();
    }
    EXPECT_GE(pendientes("DESTINO = '0001'"), 3);
    EXPECT_EQ(pendientes("APARTADO = 1"), 0);
    EXPECT_EQ(pendientes("INTENTOS > 0"), 0);
    liberaCaja();

    EXPECT_EQ(graba("13", "LIBRE OTRA VEZ"), QStringList());
    EXPECT_EQ(leeEn(pdv_, "SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '12'").toString().trimmed(),
              "OCUPADO TRES");
    EXPECT_EQ(diferencia(filasCompuestos(pdv_), filasCompuestos(oficina_)), "");
    EXPECT_EQ(pendientes("1 = 1"), 0);
}

// The point's data refuses the item's change: the first F2 tells the
// refusal; at the limit the piece is set aside and told once, naming the
// item and the point without a table; once the point takes changes again
// the later work arrives, the set-aside piece waits for the administrator,
// and `articulos-datos --reenviar-apartados` sends it with the next save.
TEST_F(PuntoOcupado, ARefusedPieceIsSetAsideAtTheLimitToldOnceAndSentAgainByTheTool)
{
    ASSERT_NO_FATAL_FAILURE(arranca("REPL_APARTA", "REPL_APARTA_PDV"));
    ASSERT_NO_FATAL_FAILURE(enPunto(pdv_, "CREATE TRIGGER NO_TOMA BEFORE UPDATE ON V_TARMENO BEGIN "
                                          "SELECT RAISE(ABORT, 'el punto no toma el cambio'); END"));

    QStringList avisos = graba("12", "RECHAZO UNO");
    ASSERT_EQ(avisos.size(), 1) << avisos.join("\n---\n").toStdString();
    EXPECT_TRUE(avisos[0].startsWith("No se pudo actualizar la base de datos " + pdv_.nombre
                                     + " del punto de venta SUCURSAL (0001). Los cambios quedaron grabados"))
        << avisos[0].toStdString();
    EXPECT_EQ(pendientes("APARTADO = 1"), 0);

    avisos = graba("12", "RECHAZO DOS");
    ASSERT_EQ(avisos.size(), 1) << avisos.join("\n---\n").toStdString();
    const QString& aparte = avisos[0];
    EXPECT_TRUE(aparte.startsWith("En el punto de venta SUCURSAL (0001) quedaron desactualizados los datos del "
                                  "artículo 12: ese punto rechazó el cambio 2 veces"))
        << aparte.toStdString();
    EXPECT_TRUE(aparte.contains("articulos-datos --reenviar-apartados")) << aparte.toStdString();
    // the point's own words last
    EXPECT_GT(aparte.indexOf("el punto no toma el cambio"), aparte.indexOf("--reenviar-apartados"))
        << aparte.toStdString();
    for (const char* nunca : {"V_TARMENO", "AUX_REPLICACION", " a el punto"})
        EXPECT_FALSE(aparte.contains(nunca)) << aparte.toStdString();
    EXPECT_EQ(pendientes("APARTADO = 1"), 1);

    // The point takes changes again: the later work arrives, no notice.
    ASSERT_NO_FATAL_FAILURE(enPunto(pdv_, "DROP TRIGGER NO_TOMA"));
    EXPECT_EQ(graba("13", "OTRO ARTICULO"), QStringList());
    EXPECT_EQ(leeEn(pdv_, "SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '12'").toString().trimmed(),
              "RECHAZO DOS");
    EXPECT_EQ(pendientes("1 = 1"), 1);
    EXPECT_EQ(pendientes("APARTADO = 1"), 1);

#ifdef ARTICULOS_DATOS_PATH
    QProcess p;
    p.start(QStringLiteral(ARTICULOS_DATOS_PATH),
            {"--base", oficina_.nombre, "--reenviar-apartados", "--punto", "0001"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(pendientes("APARTADO = 1"), 0);
    EXPECT_EQ(pendientes("INTENTOS = 0"), 1);
    // the set-aside piece goes first, the save's own after it
    EXPECT_EQ(graba("12", "RECHAZO TRES"), QStringList());
    EXPECT_EQ(pendientes("1 = 1"), 0);
    EXPECT_EQ(diferencia(filasCompuestos(pdv_), filasCompuestos(oficina_)), "");
#endif
}

// A run's batch to a point whose till holds its file: told once, what the
// office kept after why in the clerk's words, the driver's words last; the
// try is not counted, and the batch arrives whole once the point is free.
TEST_F(PuntoOcupado, ABusyPointsBatchIsToldAsBusyAndWaitsUncounted)
{
    ASSERT_NO_FATAL_FAILURE(arranca("REPL_LOTE_OCUPADO", "REPL_LOTE_OCUPADO_PDV"));
    ASSERT_TRUE(repltest::ejecutaEn(oficina_, "UPDATE V_MA_PRECIOS SET PRECIO4 = 321 WHERE LTRIM(IDARTICULO) = '12' "
                                              "AND IDLISTA = '   1'"));
    const QString codigo = leeEn(oficina_, "SELECT IDARTICULO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '12'").toString();

    ASSERT_NO_FATAL_FAILURE(tomaCaja());
    testsupport::op().clear();
    {
        ModGruposEmp::LoteCorrida l;
        l.Agrega("V_MA_PRECIOS", {"IDARTICULO", "TIPOLISTA", "IDLISTA"}, {codigo, "V", "   1"});
        l.Envia();
    }
    QStringList avisos;
    for (const auto& p : testsupport::op().prompts())
        avisos << p.text;
    testsupport::op().clear();
    ASSERT_EQ(avisos.size(), 1) << avisos.join("\n---\n").toStdString();
    const QString kPrimero = "No se pudieron enviar los cambios al punto de venta SUCURSAL (0001): no respondio a "
                             "tiempo (estaba ocupada por otro programa o se perdio la conexion).\r\nLos cambios "
                             "quedaron grabados en esta base; la fila de este proceso queda pendiente para el punto de "
                             "venta SUCURSAL (0001) y se enviará en la próxima replicación.";
    EXPECT_TRUE(avisos[0].startsWith(kPrimero)) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].mid(kPrimero.size()).contains("locked")) << avisos[0].toStdString();
    EXPECT_EQ(pendientes("TIPO = 'L' AND (INTENTOS IS NULL OR INTENTOS = 0) AND (APARTADO IS NULL OR APARTADO = 0)"),
              1);
    liberaCaja();

    EXPECT_EQ(graba("13", "LIBRE OTRA VEZ"), QStringList());
    EXPECT_EQ(leeEn(pdv_, "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '12' AND IDLISTA = '   1'")
                  .toDouble(),
              321.0);
    EXPECT_EQ(pendientes("1 = 1"), 0);
}

}  // namespace
