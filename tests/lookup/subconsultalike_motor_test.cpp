#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardItemModel>

#include "imprime.h"

#include "../data/dbtest_util.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/modglobal_db.h"
#include "lookup/consultastock.h"
#include "lookup/lib_frmcons3.h"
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
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("CONSLIKE"));
        RETURN_IF_SKIPPED_OR_FAILED();
        for (const char* t : {"V_TARMENO", "V_MV_STOCK", "V_MA_PRECIOS", "MA_DESTINATARIOS", "V_MV_TROPA"})
            ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t));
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

// A deposit code shorter than its char(4) column is stored padded; through
// the grouped stock view it still equals the code as the operator writes it.
TEST_P(ConsultaLikeMotor, DepositoCortoEnLaVistaDeStock)
{
    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDADUD, IDDEPOSITO) "
        "VALUES ('RE', '2', 0, 1, '                        2', 4, '7')"));
    const auto cuenta = [&](const QString& sql) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(sql, rs);
        return rs.isOpen() && !rs.EOF_() ? rs.Fields(0).Value().toInt() : -1;
    };
    for (const char* c : {"SELECT COUNT(*) FROM Stk_Stock_UDKG WHERE IdDeposito = '7'",
                          "SELECT COUNT(*) FROM Stk_Stock_UDKG WHERE IdDeposito = '7   '",
                          "SELECT COUNT(*) FROM Stk_Stock_UDKG S WHERE S.IdDeposito IN ('7', '9')",
                          "SELECT COUNT(*) FROM V_TARMENO A LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO "
                          "= S.IDArticulo AND (S.IdDeposito = '7') WHERE S.IdDeposito IS NOT NULL"})
        EXPECT_EQ(cuenta(QString::fromLatin1(c)), 1) << c;

    AjustesConsultaLike a;
    a.rutaMascaras = ruta;
    ModGlobal::gMostrarStockEnConsultas = true;
    const PlanConsultaLike p = ConsultaLike::arma("STK_TARMENO", "torn", false, "(Deposito = '7')", a);
    EXPECT_EQ(filas(p.sql, {"DESCRIPCION", "Deposito", "Stock"}),
              QStringList({"TORNILLO 10 MM|7|4", "TORNILLO 8 MM||0"}));
}

Lib_FrmCons3* ventanaDe(ModalRequest* r)
{
    return r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>()) : nullptr;
}

// What the operator saw in one list window.
struct Vista {
    QString sql;
    QStringList filas;   // the trimmed cells of each row, joined by "|"
};

// Queues the operator's answer to the next list window: the row that holds
// `valor` in one of its cells, or a cancel when `valor` is empty.
void eligeEnLaVentana(std::vector<Vista>& vistas, const QString& valor)
{
    testsupport::op().push([&vistas, valor](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        Lib_FrmCons3* w = ventanaDe(r);
        if (!w)
            return 0;
        Vista v{w->sql, {}};
        int elegida = -1;
        for (int i = 0; i < w->modelo()->rowCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < w->modelo()->columnCount(); ++c)
                celdas << w->textoCelda(i, c).trimmed();
            if (!valor.isEmpty() && celdas.contains(valor))
                elegida = i;
            v.filas << celdas.join('|');
        }
        vistas.push_back(v);
        if (elegida >= 0) {
            w->seleccionaFila(elegida);
            w->Aceptar();
        } else {
            w->Cancelar();
        }
        return w->result();
    });
}

TEST_P(ConsultaLikeMotor, SubConsultaLikeEntregaLoElegidoPorElServicio)
{
    // A recipient and a cattle batch; the batch's id is the one the table gives it.
    for (const char* s : {
             "INSERT INTO MA_DESTINATARIOS (Cliente, Codigo, Sucursal, Nombre, Domicilio) VALUES ('C001', 'DEST-42', "
             "'SUC01', 'ANA SUR', 'SALTA 10')",
             "INSERT INTO V_MV_TROPA (Dte, IdTropa) VALUES ('7788', 3)",
         })
        ModGlobal::gDB().EjecutaConsultaSQL(QString::fromUtf8(s));
    const QStringList idTropa = filas("SELECT id FROM V_MV_TROPA WHERE Dte = '7788'", {"id"});
    ASSERT_EQ(idTropa.size(), 1);
    ModGlobal::InicializaCacheCfg();
    std::vector<Vista> vistas;
    QString resultado = "antes", d1 = "d1", d2 = "d2", d3 = "d3";

    // Items with stock: the connection options run first, then the look-up
    // shows one row per item and deposit.
    eligeEnLaVentana(vistas, "TORNILLO 10 MM");
    ModGlobal::SubConsultaLike("STK_TARMENO", "torn", resultado, false, false, "", d1, d2, d3);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_TRUE(vistas[0].sql.contains("Stk_Stock_UDKG S WITH(NOEXPAND)")) << vistas[0].sql.toStdString();
    EXPECT_EQ(vistas[0].filas.size(), 3);
    EXPECT_EQ(resultado, "2");
    EXPECT_EQ(ModGlobal::gConsulta().CampoDevuelto, "");

    // The plain item search reads the item view the service names.
    eligeEnLaVentana(vistas, "YERBA 500 G");
    ModGlobal::SubConsultaLike("V_Tarmeno", "yer", resultado, false, false, "", d1, d2, d3);
    EXPECT_TRUE(vistas.back().sql.contains("FROM VT_TARMENO")) << vistas.back().sql.toStdString();
    EXPECT_EQ(vistas.back().filas.size(), 2);
    EXPECT_EQ(resultado, "4");

    // A recipient's Id of 26 characters: customer, code, branch.
    eligeEnLaVentana(vistas, "ANA SUR");
    ModGlobal::SubConsultaLike("MA_DESTINATARIOS", "ana", resultado, false, false, "", d1, d2, d3);
    EXPECT_EQ(resultado, "DEST-42");
    EXPECT_EQ(d1, "SUC01");
    EXPECT_EQ(d2, "");
    EXPECT_EQ(d3, "C001");

    // A cattle batch gives its id; a cancel empties the result and keeps it.
    eligeEnLaVentana(vistas, "7788");
    ModGlobal::SubConsultaLike("V_MV_TROPA", "77", resultado, false, false, "", d1, d2, d3);
    EXPECT_EQ(resultado, "7788");
    EXPECT_EQ(d1, idTropa[0]);
    EXPECT_EQ(ModGlobal::gConsulta().CmpsDevueltos, QStringList());   // emptied for the next caller
    eligeEnLaVentana(vistas, "");
    ModGlobal::SubConsultaLike("V_MV_TROPA", "77", resultado, false, false, "", d1, d2, d3);
    EXPECT_EQ(resultado, "");
    EXPECT_EQ(d1, idTropa[0]);

    // A message and no look-up: the result stays.
    resultado = "antes";
    const size_t n = vistas.size();
    ModGlobal::gExigeClaveConsultaLike = true;
    ModGlobal::SubConsultaLike("V_TARMENO", " ", resultado, false, false, "", d1, d2, d3);
    ModGlobal::gExigeClaveConsultaLike = false;
    EXPECT_EQ(vistas.size(), n);
    EXPECT_EQ(resultado, "antes");
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts().back().title, "Aviso al Operador");
}

// A mask file that is there and cannot be read goes to the error dialog at
// the step that reads it: retry reads it again, ignore goes on without it,
// abort ends the search.
TEST_P(ConsultaLikeMotor, ErrorDeUnPasoSeReintentaOSeSalta)
{
    auto& op = testsupport::op();
    const QString bloqueada = testsupport::scratchDir(QStringLiteral("conslike_dir")) + QStringLiteral("/consultas.vlx");
    QFile::remove(bloqueada);
    ASSERT_TRUE(QDir().mkpath(bloqueada));
    ModGlobal::gConsulta().gRutaMascaraConsultas = bloqueada;
    std::vector<Vista> vistas;
    QString resultado = "antes", d1, d2, d3;
    const auto dialogos = [&] {
        int n = 0;
        for (const auto& p : op.prompts())
            n += p.kind == OperatorPrompt::Message && p.text.contains("No se puede leer el archivo");
        return n;
    };

    // Abort: no look-up, the result stays.
    op.pushAnswer(Msg::Abort);
    ModGlobal::SubConsultaLike("V_Tarmeno", "torn", resultado, false, false, "", d1, d2, d3);
    EXPECT_EQ(dialogos(), 1);
    EXPECT_EQ(resultado, "antes");
    EXPECT_EQ(op.pending(), 0);

    // Ignore the mask filter and the column list: every column of the items.
    op.clear();
    op.pushAnswer(Msg::Ignore);
    op.pushAnswer(Msg::Ignore);
    eligeEnLaVentana(vistas, "TORNILLO 8 MM");
    ModGlobal::SubConsultaLike("V_Tarmeno", "torn", resultado, false, false, "", d1, d2, d3);
    EXPECT_EQ(dialogos(), 2);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_TRUE(vistas[0].sql.startsWith("SELECT top 1000 * FROM VT_TARMENO")) << vistas[0].sql.toStdString();
    EXPECT_EQ(resultado, "1");

    // Retry after the file is put right: the same step reads the masks.
    op.clear();
    op.push([&](const OperatorPrompt&, ModalRequest*) -> QVariant {
        QDir(bloqueada).removeRecursively();
        for (const auto& m : Mascaras::porDefecto())
            Mascaras::agrega(bloqueada, m);
        return Msg::Retry;
    });
    eligeEnLaVentana(vistas, "TORNILLO 10 MM");
    ModGlobal::SubConsultaLike("V_Tarmeno", "torn", resultado, false, false, "", d1, d2, d3);
    EXPECT_EQ(dialogos(), 1);
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_TRUE(vistas[1].sql.startsWith("SELECT top 1000 VT_TARMENO.DESCRIPCION,VT_TARMENO.IDARTICULO FROM"))
        << vistas[1].sql.toStdString();
    EXPECT_EQ(resultado, "2");
}

INSTANTIATE_TEST_SUITE_P(Motores, ConsultaLikeMotor, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
