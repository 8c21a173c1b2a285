#pragma once
// A copy of the test template (db/schema.sql with the demo data: the size
// and colour catalogues, REMERA-LISA and its children) opened as the
// session's database, on the test's engine.

#include <gtest/gtest.h>

#include "../core/sql_sesion.h"
#include "../data/dbtest_util.h"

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

}  // namespace variantestest
