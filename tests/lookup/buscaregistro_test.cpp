#include "lookup/buscaregistro.h"

#include <gtest/gtest.h>

#include "imprime.h"

#include "../data/dbtest_util.h"
#include "core/modglobal.h"
#include "data/modglobal_db.h"
#include "testsupport.h"

namespace {

// A few accounts, one branch and two items on the suite's schema, on the
// main connection, on each engine.
class BuscaRegistroTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("BUSCAREG"));
        RETURN_IF_SKIPPED_OR_FAILED();
        for (const char* t : {"MA_CUENTAS", "MA_CUENTASSUC", "V_TARMENO"})
            ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        for (const char* s : {
                 "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TIPOVISTA) VALUES ('1120001', 'ALMACEN LA ESQUINA', 'ESQ', 'CL')",
                 "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TIPOVISTA) VALUES ('1120002', 'KIOSCO D''ANGELO', 'KDA', NULL)",
                 "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TIPOVISTA) VALUES ('2110001', 'DISTRIBUIDORA SUR', '1120009', 'PR')",
                 "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TIPOVISTA) VALUES ('O''BRIEN', 'CUENTA CON APOSTROFE', NULL, 'PR')",
                 "INSERT INTO MA_CUENTASSUC (CODIGO, SUCURSAL, DESCRIPCION) VALUES ('1120001', 2, 'SUCURSAL CENTRO')",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1) VALUES ('                        1', ' X ', 1.5)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1) VALUES ('                        2', 'YERBA', 2)",
             })
            ModGlobal::gDB().EjecutaConsultaSQL(QString::fromUtf8(s));
        ModGlobal::gTituloClientes = QStringLiteral("112");
    }
    void TearDown() override
    {
        ModGlobal::gTituloClientes.clear();
        // Closed before the program's exit tears the driver down.
        ModGlobal::gDB().gCnn().Close();
    }
};

TEST(BuscaRegistroSentencia, FormasDeLaSentencia)
{
    struct Caso {
        int tipo;
        const char* valor;
        const char* condicion;
        const char* esperado;
    } casos[] = {
        {8, "O'Brien", "", "SELECT * FROM T  with(nolock)  WHERE LTRIM(RTRIM(C)) ='O''Brien'"},
        {7, " '2024-03-05' ", "", "SELECT * FROM T  with(nolock)  WHERE C = '2024-03-05' "},
        {3, "12,5", "", "SELECT * FROM T  with(nolock)  WHERE C = 12"},
        {5, "1.25abc", "", "SELECT * FROM T  with(nolock)  WHERE C = 1.25"},
        {4, "x';DROP TABLE T--", "", "SELECT * FROM T  with(nolock)  WHERE C = 0"},
        {2, "a'b", "", "SELECT * FROM T  with(nolock)  WHERE C = 'a''b'"},
        {8, "", "A = 1", "SELECT * FROM T with(nolock)   WHERE A = 1"},
        {8, "", "JOIN U ON U.ID = T.ID where A = 1",
         "SELECT * FROM T with(nolock)   JOIN U ON U.ID = T.ID where A = 1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ModGlobal::SentenciaBuscaRegistro("T", c.valor, "C", c.tipo, c.condicion), c.esperado) << c.valor;
}

TEST_P(BuscaRegistroTest, BuscaRegistroPorColumnaYCondicion)
{
    // The column is trimmed on the server, the value is not.
    EXPECT_TRUE(ModGlobal::BuscaRegistro("V_TARMENO", "X", "DESCRIPCION"));
    EXPECT_FALSE(ModGlobal::BuscaRegistro("V_TARMENO", " X", "DESCRIPCION"));
    EXPECT_TRUE(ModGlobal::BuscaRegistro("MA_CUENTAS", "O'BRIEN", "CODIGO"));
    EXPECT_TRUE(ModGlobal::BuscaRegistro("V_TARMENO", "2", "PRECIO1", nullptr, 5));

    // With a recordset: an open one is closed and reopened on the new rows.
    AdoRecordset rs;
    ASSERT_TRUE(ModGlobal::BuscaRegistro("MA_CUENTAS", "1120001", "CODIGO", &rs));
    EXPECT_EQ(rs.value("DESCRIPCION").toString(), "ALMACEN LA ESQUINA");
    ASSERT_TRUE(ModGlobal::BuscaRegistro("MA_CUENTAS", "", "", &rs, 8, "TIPOVISTA = 'PR' AND CODIGO LIKE '2%'"));
    EXPECT_EQ(rs.value("DESCRIPCION").toString(), "DISTRIBUIDORA SUR");
    EXPECT_FALSE(ModGlobal::BuscaRegistro("MA_CUENTAS", "NADA", "CODIGO", &rs));
    EXPECT_TRUE(rs.isOpen());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(BuscaRegistroTest, BuscaRegistroPreguntaAnteUnError)
{
    // Retry repeats the open, Ignore goes on to the row test (which fails
    // and asks again), Abort leaves with false.
    auto& op = testsupport::op();
    op.pushAnswer(Msg::Retry);
    op.pushAnswer(Msg::Ignore);
    op.pushAnswer(Msg::Abort);
    EXPECT_FALSE(ModGlobal::BuscaRegistro("NO_EXISTE", "1", "CODIGO"));
    ASSERT_EQ(op.prompts().size(), 3u);
    for (const auto& p : op.prompts()) {
        EXPECT_EQ(p.title, "Aviso al Operador");
        EXPECT_EQ(p.style, Msg::AbortRetryIgnore | Msg::Critical);
    }
}

TEST_P(BuscaRegistroTest, ExisteCliProCodigoOpcionalSucursalYReparacion)
{
    AdoRecordset rs;
    QString codigo = "  1120001 ";
    EXPECT_TRUE(ModGlobal::ExisteCliPro("VT_CLIENTES", codigo, rs));
    EXPECT_EQ(codigo, "  1120001 ");

    // By optional code: the main code comes back.
    codigo = "ESQ";
    EXPECT_TRUE(ModGlobal::ExisteCliPro("vt_clientes", codigo, rs));
    EXPECT_EQ(codigo, "1120001");

    // A branch row; the table is not used.
    codigo = "1120001";
    EXPECT_TRUE(ModGlobal::ExisteCliPro("", codigo, rs, true, 2));
    EXPECT_EQ(rs.value("DESCRIPCION").toString(), "SUCURSAL CENTRO");
    EXPECT_FALSE(ModGlobal::ExisteCliPro("", codigo, rs, true, 3));
    EXPECT_TRUE(rs.isOpen());

    // The branches' name reads the accounts.
    codigo = "KDA";
    EXPECT_TRUE(ModGlobal::ExisteCliPro("ma_cuentassuc", codigo, rs));
    EXPECT_EQ(codigo, "1120002");

    // A code with an apostrophe is quoted, not pasted.
    codigo = "O'BRIEN";
    EXPECT_TRUE(ModGlobal::ExisteCliPro("VT_PROVEEDORES", codigo, rs));

    // Under the customers' heading but not a customer yet: marked and found.
    codigo = "1120002";
    EXPECT_TRUE(ModGlobal::ExisteCliPro("VT_CLIENTES", codigo, rs, false));
    EXPECT_EQ(rs.value("TIPOVISTA").toString().trimmed(), "CL");
    EXPECT_EQ(codigo, "1120002");

    // Not under the heading: left alone; the optional code of the supplier
    // "1120009" does not make it a customer either.
    codigo = "2110001";
    EXPECT_FALSE(ModGlobal::ExisteCliPro("VT_CLIENTES", codigo, rs));
    ModGlobal::gTituloClientes.clear();
    codigo = "1120009";
    EXPECT_FALSE(ModGlobal::ExisteCliPro("VT_CLIENTES", codigo, rs));
    EXPECT_TRUE(rs.isOpen());
    EXPECT_TRUE(rs.EOF_());
    AdoRecordset tipo;
    ASSERT_TRUE(ModGlobal::BuscaRegistro("MA_CUENTAS", "2110001", "CODIGO", &tipo));
    EXPECT_EQ(tipo.value("TIPOVISTA").toString().trimmed(), "PR");
}

TEST_P(BuscaRegistroTest, ExisteCuentaEnAmbosOrdenes)
{
    AdoRecordset rs;
    struct Caso {
        const char* codigo;
        bool opcional;
        bool encontrada;
        const char* codigoDespues;
        bool opcionalDespues;
    } casos[] = {
        {"1120001", false, true, "1120001", false},
        {"KDA", false, true, "1120002", true},
        {"ESQ", true, true, "1120001", true},
        {"1120002", true, true, "1120002", true},    // found by the main code: left as they were
        {"NADA", false, false, "NADA", false},
        {"NADA", true, false, "NADA", true},
    };
    for (const Caso& c : casos) {
        QString codigo = c.codigo;
        bool opcional = c.opcional;
        EXPECT_EQ(ModGlobal::ExisteCuenta(codigo, rs, true, opcional), c.encontrada) << c.codigo;
        EXPECT_EQ(codigo, c.codigoDespues) << c.codigo;
        EXPECT_EQ(opcional, c.opcionalDespues) << c.codigo;
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, BuscaRegistroTest, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
