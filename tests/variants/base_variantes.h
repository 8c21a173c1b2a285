#pragma once
// A copy of the test template (db/schema.sql with the demo data: the size
// and colour catalogues, REMERA-LISA and its children) opened as the
// session's database, on the test's engine.

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "../core/sql_sesion.h"
#include "../data/dbtest_util.h"
#include "../replication/replica_util.h"

namespace variantestest {

using sesiontest::cfg;
using sesiontest::ejecuta;
using sesiontest::valor;

// An item with only the columns these tests look at.
inline void articulo(const QString& id, const QString& descripcion, const QString& procedencia = QString(),
                     const QString& url1 = QString(), int suspendido = 0)
{
    const auto texto = [](const QString& v) { return v.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(v); };
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, URL1, SUSPENDIDO) VALUES (" + texto(id)
            + ", " + texto(descripcion) + ", " + texto(procedencia) + ", " + texto(url1) + ", "
            + QString::number(suspendido) + ")");
}

class BaseVariantes : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { abre(GetParam()); }
    void TearDown() override
    {
        ModGlobal::liberarConexiones();
        ModGlobal::InicializaCacheCfg();
        testsupport::op().clear();
    }

    void abre(Engine motor)
    {
        ModGlobal::liberarConexiones();
        testsupport::op().clear();
        ModGlobal::gDB().gConnString.clear();
        dbtest::abrirPlantilla(ModGlobal::gDB(), motor, QStringLiteral("variantes"));
        if (HasFatalFailure() || IsSkipped())
            return;
        ModGlobal::gDB().SinMensajes = true;
        ModGlobal::InicializaCacheCfg();
    }
};

// Procedencia mode on: the parent CAMISA (BOLSA, cost 500, shown on the
// web) and its child CAMISA-1, linked by PROCEDENCIA.
inline void camisaConHijo()
{
    cfg("PROCEDENCIACOMOID", "SI");
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Presentacion, COSTO, URL1) VALUES ('CAMISA', 'CAMISA "
            "LISA', 'BOLSA', 500, '1')");
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, SexoDefault, TalleDefault, ColorDefault, "
            "URL1) VALUES ('CAMISA-1', 'CAMISA H S', 'CAMISA', 'H', 'S', 'ROJO', '1')");
}

// A trigger that refuses, with the text "bloqueado", the INSERT or UPDATE
// (`evento`) of the item `codigo` on the session's database.
inline void bloquea(Engine motor, const QString& evento, const QString& codigo)
{
    QSqlQuery q(ModGlobal::gDB().gCnn().db());
    if (motor == Engine::SQLite) {
        ASSERT_TRUE(q.exec("CREATE TRIGGER BLOQUEADO BEFORE " + evento + " ON V_TARMENO WHEN NEW.IDARTICULO = '" + codigo
                           + "' BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"))
            << q.lastError().text().toStdString();
    } else {
        ASSERT_TRUE(q.exec("CREATE FUNCTION bloqueado() RETURNS trigger AS $$ BEGIN IF NEW.idarticulo = '" + codigo
                           + "' THEN RAISE EXCEPTION 'bloqueado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec("CREATE TRIGGER bloqueado BEFORE " + evento
                           + " ON v_tarmeno FOR EACH ROW EXECUTE FUNCTION bloqueado()"))
            << q.lastError().text().toStdString();
    }
}

// The same with a point of sale on the test's engine, made on demand.
class ConPuntoDeVenta : public BaseVariantes {
protected:
    void TearDown() override
    {
        ModGruposEmp::CierraDestino();
        if (!pdv_.nombre.isEmpty()) {
            if (GetParam() == Engine::SQLite)
                QFile::remove(ConnString::sqliteFileFor(pdv_.nombre));
            else if (auto* pg = testsupport::PgServer::instance(); pg && pg->isRunning())
                pg->dropDatabase(pdv_.nombre);
        }
        BaseVariantes::TearDown();
    }
    // A copy of the same template, the point of sale "0001".
    testsupport::BaseCopiada puntoDeVenta()
    {
        QString error;
        pdv_ = testsupport::basePlantilla(GetParam(), QStringLiteral("VARIANTES_PDV"), &error);
        EXPECT_FALSE(pdv_.nombre.isEmpty()) << error.toStdString();
        repltest::punto(QStringLiteral("0001"), pdv_);
        return pdv_;
    }
    testsupport::BaseCopiada pdv_;
};

}  // namespace variantestest
