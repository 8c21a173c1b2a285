/*
 * Runs the upgrade script 002.sql on a fresh database of each engine, removes some of the objects
 * it provides and runs it again. Rows are then inserted and read back to show that the restored
 * view and tables work.
 */
#include <gtest/gtest.h>

#include "articulo_fixture.h"
#include "data/esquema.h"

using namespace ModGlobal;

namespace {

// The engine comes in as the test parameter; connections are released after each test so the next
// one opens its own.
class EsquemaArticulos : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { arttest::abreBase(GetParam(), QStringLiteral("ESQART")); }
    void TearDown() override { liberarConexiones(); }
};

}  // namespace

// The upgrade script adds what an older database lacks and runs again on
// one that has it.
TEST_P(EsquemaArticulos, TheUpgradeAddsTheSupplierViewIndexesAndTablesOnlyWhenMissing)
{
    const QString upgrade = Esquema::script(QStringLiteral("upgrades/002.sql"));
    ASSERT_FALSE(upgrade.isEmpty());
    arttest::ejecuta(upgrade);
    arttest::ejecuta(QStringLiteral("DROP VIEW VT_PROVEEDORES"));
    arttest::ejecuta(QStringLiteral("DROP INDEX IX_V_TARMENO_CodigoBarra3 ON V_TARMENO"));
    arttest::ejecuta(QStringLiteral("DROP TABLE MA_DESTINATARIOS"));
    arttest::ejecuta(QStringLiteral("DROP TABLE V_MV_TROPA"));
    // This run has to put back the four dropped objects; the next one finds them all present and
    // must still succeed.
    arttest::ejecuta(upgrade);
    arttest::ejecuta(upgrade);
    arttest::ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Razon_Social, TIPOVISTA, idLista) VALUES "
                                    "('PR1', 'Proveedor', 'PR', '7')"));
    // A customer, there to show that the view filters on TIPOVISTA: only PR1 may come out of it.
    arttest::ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Razon_Social, TIPOVISTA) VALUES "
                                    "('CL1', 'Cliente', 'CL')"));
    EXPECT_EQ(arttest::filas(QStringLiteral("SELECT Codigo, razon_social, idLista FROM VT_PROVEEDORES")),
              QStringList{QStringLiteral("PR1|Proveedor|7")});
    // the recipients and cattle batches the look-ups read
    arttest::ejecuta(QStringLiteral("INSERT INTO MA_DESTINATARIOS (Cliente, Codigo, Sucursal, Nombre) VALUES "
                                    "('C1', 'D1', 'S1', 'Ana')"));
    arttest::ejecuta(QStringLiteral("INSERT INTO V_MV_TROPA (Dte, IdTropa) VALUES ('7788', 3)"));
    arttest::ejecuta(QStringLiteral("INSERT INTO V_MV_TROPA (Dte, IdTropa) VALUES ('7789', 4)"));
    // Cliente comes back padded to four characters, "C1" plus two blanks, and Codigo is padded
    // too. Both engines must give the same text.
    EXPECT_EQ(arttest::filas(QStringLiteral("SELECT Cliente + Codigo + Sucursal, Nombre FROM MA_DESTINATARIOS")),
              QStringList{QStringLiteral("C1  D1              S1|Ana")});
    // The inserts give no id, so the database must number the rows itself. Nulls would count as 0
    // and a repeated value as 1.
    EXPECT_EQ(arttest::filas(QStringLiteral("SELECT COUNT(DISTINCT id) FROM V_MV_TROPA")), QStringList{QStringLiteral("2")});
}

// Every test of the fixture runs once per engine, with nombreMotor supplying the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(Motores, EsquemaArticulos, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         arttest::nombreMotor);
