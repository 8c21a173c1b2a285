#pragma once
// The main connection on a fresh copy of the test template, with its
// configuration table emptied, for the routines that read settings.

#include "../core/cfg_fixture.h"

namespace impresiontest {

class ConConfiguracion : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(Engine::SQLite, QStringLiteral("IMPRTEXTO"));
    }
    void TearDown() override
    {
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    // Replaces the value of one key of group "DATOS".
    static void clave(const QString& nombre, const QString& valor)
    {
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") +
                                        DB_Dll::SQLValue(nombre));
        cfgtest::fila(nombre, valor);
    }
};

}  // namespace impresiontest
