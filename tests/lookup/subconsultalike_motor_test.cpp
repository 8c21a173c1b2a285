#include <gtest/gtest.h>

#include "imprime.h"

#include "../data/engine_util.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "lookup/consultastock.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "testsupport.h"

namespace {

// Four items, stock of one in two deposits, a price list, a recipient and a
// cattle batch, on each engine; the default search masks plus one for items
// with a price column.
class ConsultaLikeMotor : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        dbtest::BaseNueva b;
        dbtest::crearBase(GetParam(), QStringLiteral("CONSLIKE"), b);
        RETURN_IF_SKIPPED_OR_FAILED();
        dbtest::abrir(ModGlobal::gDB(), b);
        RETURN_IF_SKIPPED_OR_FAILED();
        QString error;
        ASSERT_TRUE(Esquema::instalar(ModGlobal::gDB().gCnn(), &error)) << error.toStdString();
        for (const char* s : {
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1, PuntoPedido) VALUES ('                        1', 'TORNILLO 8 MM', 1.5, 2)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1, PuntoPedido) VALUES ('                        2', 'TORNILLO 10 MM', 2, 0)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1) VALUES ('                        3', 'YERBA 50%', 3)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1) VALUES ('                        4', 'YERBA 500 G', 4)",
                 "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDADUD, IDDEPOSITO) VALUES ('RE', '1', 0, 1, '                        1', 5, '0001')",
                 "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDADUD, IDDEPOSITO) VALUES ('RE', '1', 0, 2, '                        1', 3, '0002')",
                 "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1) VALUES ('3', 'V', '                        1', 99)",
                 "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1) VALUES ('4', 'V', '                        2', 77)",
             })
            ModGlobal::gDB().EjecutaConsultaSQL(QString::fromUtf8(s));
        ruta = testsupport::scratchDir(QStringLiteral("conslike")) + QStringLiteral("/consultas.vlx");
        for (const auto& m : Mascaras::porDefecto())
            Mascaras::agrega(ruta, m);
        rutaPrecios = testsupport::scratchDir(QStringLiteral("conslike2")) + QStringLiteral("/consultas.vlx");
        Mascaras::agrega(rutaPrecios, {"ARTICULOS", "V_TARMENO", "|DESCRIPCION|PRECIO1|IDARTICULO|", ""});
        ModGlobal::gConsulta().gRutaMascaraConsultas = ruta;
    }
    void TearDown() override
    {
        busquedaConsultaLike() = muestraListaConsulta;
        ModGlobal::gMostrarStockEnConsultas = false;
        ModGlobal::gDB().gCnn().Close();
    }
    // Rows of a statement: the trimmed values of the named columns, joined by "|".
    QStringList filas(const QString& sql, const QStringList& columnas)
    {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(sql, rs);
        QStringList r;
        while (rs.isOpen() && !rs.EOF_()) {
            QStringList f;
            for (const QString& c : columnas)
                f << DB_Dll::ValorCampo(rs.value(c)).trimmed();
            r << f.join('|');
            rs.MoveNext();
        }
        r.sort();
        return r;
    }
    QString ruta, rutaPrecios;
};

TEST_P(ConsultaLikeMotor, SentenciasDeArticulosDevuelvenSusFilas)
{
    AjustesConsultaLike a;
    a.rutaMascaras = ruta;
    const QStringList desc{"DESCRIPCION"};
    EXPECT_EQ(filas(ConsultaLike::arma("V_Tarmeno", "torn", false, "", a).sql, desc),
              QStringList({"TORNILLO 10 MM", "TORNILLO 8 MM"}));
    a.usaLike = true;
    EXPECT_EQ(filas(ConsultaLike::arma("V_Tarmeno", "8 mm", false, "", a).sql, desc), QStringList({"TORNILLO 8 MM"}));
    // The operator's "%" is a letter like any other.
    EXPECT_EQ(filas(ConsultaLike::arma("V_Tarmeno", "50%", false, "", a).sql, desc), QStringList({"YERBA 50%"}));
    EXPECT_EQ(filas(ConsultaLike::arma("V_Tarmeno", "1", true, "", a).sql, desc), QStringList({"TORNILLO 8 MM"}));

    // Prices of the list named by the filter.
    a.rutaMascaras = rutaPrecios;
    a.usaLike = false;
    EXPECT_EQ(filas(ConsultaLike::arma("V_TARMENO", "torn", false, "V_MA_Precios.IDLISTA = '3'", a).sql,
                    {"DESCRIPCION", "PRECIO1"}),
              QStringList({"TORNILLO 8 MM|99"}));
    // By code the list still restricts the rows.
    a.usaLike = true;
    EXPECT_EQ(filas(ConsultaLike::arma("V_TARMENO", "2", true, "V_MA_Precios.IDLISTA = '4'", a).sql, desc),
              QStringList({"TORNILLO 10 MM"}));

    // Stock per deposit; the deposit condition restricts the stock, not the items.
    ModGlobal::gMostrarStockEnConsultas = true;
    a.rutaMascaras = ruta;
    a.usaLike = false;
    const PlanConsultaLike p = ConsultaLike::arma("STK_TARMENO", "torn", false, "(Deposito = '0001')", a);
    ASSERT_TRUE(p.opcionesVista);
    ModGlobal::gDB().EjecutaConsultaSQL(ModGlobal::OpcionesVistaIndexada());
    EXPECT_EQ(filas(p.sql, {"DESCRIPCION", "Deposito", "Stock", "PuntoPedido"}),
              QStringList({"TORNILLO 10 MM||0|0", "TORNILLO 8 MM|0001|5|2"}));
}

TEST_P(ConsultaLikeMotor, SubConsultaLikeEntregaLoElegido)
{
    std::vector<PeticionConsultaLike> pedidas;
    RespuestaConsultaLike respuesta;
    busquedaConsultaLike() = [&](const PeticionConsultaLike& p) {
        pedidas.push_back(p);
        return respuesta;
    };
    QString resultado = "antes", d1 = "d1", d2 = "d2", d3 = "d3";

    // Items with stock: the connection options run first, then the look-up.
    respuesta.valorDevuelto = QStringLiteral("                        1");
    ModGlobal::SubConsultaLike("STK_TARMENO", "torn", resultado, false, false, "", d1, d2, d3);
    ASSERT_EQ(pedidas.size(), 1u);
    EXPECT_EQ(pedidas[0].campoDevuelto, "IDARTICULO");
    // One row per item and deposit.
    EXPECT_EQ(filas(pedidas[0].sql, {"DESCRIPCION"}),
              QStringList({"TORNILLO 10 MM", "TORNILLO 8 MM", "TORNILLO 8 MM"}));
    EXPECT_EQ(resultado, "1");

    // A recipient's Id of 26 characters: customer, code, branch.
    respuesta.valorDevuelto = QStringLiteral("C001DEST-0000000042  SUC01 ");
    ModGlobal::SubConsultaLike("MA_DESTINATARIOS", "ana", resultado, false, false, "", d1, d2, d3);
    EXPECT_EQ(resultado, "DEST-0000000042");
    EXPECT_EQ(d1, "SUC01");
    EXPECT_EQ(d2, "");
    EXPECT_EQ(d3, "C001");

    // A cattle batch gives its id; a cancel empties the result and keeps it.
    respuesta.valorDevuelto = QStringLiteral("  7788 ");
    respuesta.valores = {QStringLiteral("7788"), 15};
    ModGlobal::SubConsultaLike("V_MV_TROPA", "77", resultado, false, false, "", d1, d2, d3);
    EXPECT_EQ(pedidas.back().cmpsDevueltos, QStringList({"DTE", "id"}));
    EXPECT_EQ(resultado, "7788");
    EXPECT_EQ(d1, "15");
    respuesta = {};
    ModGlobal::SubConsultaLike("V_MV_TROPA", "77", resultado, false, false, "", d1, d2, d3);
    EXPECT_EQ(resultado, "");
    EXPECT_EQ(d1, "15");

    // A message and no look-up: the result stays.
    resultado = "antes";
    const size_t n = pedidas.size();
    ModGlobal::gExigeClaveConsultaLike = true;
    ModGlobal::SubConsultaLike("V_TARMENO", " ", resultado, false, false, "", d1, d2, d3);
    ModGlobal::gExigeClaveConsultaLike = false;
    EXPECT_EQ(pedidas.size(), n);
    EXPECT_EQ(resultado, "antes");
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts().back().title, "Aviso al Operador");
}

INSTANTIATE_TEST_SUITE_P(Motores, ConsultaLikeMotor, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
