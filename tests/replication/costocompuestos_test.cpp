// Composite items that follow their supplies' cost: the mark-up and hours
// arithmetic, the two-level roll-up on both engines, the re-pricing of the
// sale lists live and as drafts, and the rows repeated on a point of sale.
#include <gtest/gtest.h>

#include "../core/cfg_fixture.h"
#include "core/modglobal.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "replica_util.h"
#include "replication/costocompuestos.h"
#include "replication/lote.h"

namespace {

using namespace RT_ARTICULOS;

Currency C(const char* t) { return Currency::fromString(QLatin1String(t)); }

TEST(MargenCompuestos, MarkupAndPriceBothWays)
{
    ModGlobal::gCantidadDecimales = "2";
    struct Caso {
        const char* costo;
        const char* utilidad;
        const char* final;
        bool calculaUtilidad, conIVA, exento;
        const char* tasa;
        const char* piva;
        const char* esperado;
    } casos[] = {
        {"100", "30", "0", false, true, false, "21", "0", "157.3"},
        {"100", "30", "0", false, false, false, "21", "0", "130"},
        {"100", "0", "0", false, true, false, "21", "0", "100"},       // mark-up 0: the cost, no VAT
        {"100", "30", "0", false, true, false, "0", "10.5", "143.65"},  // rate 0 takes piva
        {"100", "30", "0", false, true, true, "21", "0", "130"},        // exempt: no VAT
        {"100", "0", "157.3", true, true, false, "21", "0", "30"},
        {"100", "0", "121", true, true, true, "21", "0", "21"},         // exempt: the price as it is
        {"100", "0", "0", true, false, false, "0", "0", "-100"},
        {"0", "0", "50", true, false, false, "0", "0", "100"},
        {"0", "0", "0", true, false, false, "0", "0", "0"},
        {"-5", "0", "50", true, false, false, "0", "0", "100"},
    };
    for (const Caso& c : casos) {
        EntradaMargen e;
        e.costo = C(c.costo);
        e.utilidad = C(c.utilidad);
        e.final = C(c.final);
        e.calculaUtilidad = c.calculaUtilidad;
        e.conIVA = c.conIVA;
        e.exento = c.exento;
        e.tasa = C(c.tasa);
        e.piva = C(c.piva);
        EXPECT_EQ(MargenArticulo(e).toString(), QLatin1String(c.esperado)) << c.costo << " " << c.final;
    }
}

TEST(MargenCompuestos, HoursLinesAndTasks)
{
    ModGlobal::gCantidadDecimales = "2";
    Currency m = 90;
    EXPECT_EQ(CalculaHoras(m, 30).toString(), "1.5083");
    EXPECT_EQ(m.toString(), "90.5");
    Currency n;
    EXPECT_EQ(CalculaHoras(n, 20).toString(), "0.0056");
    EXPECT_EQ(n.toString(), "0.3333");
    EXPECT_EQ(CalculaHoras(n, 20).toString(), "0.0111");   // called twice adds twice
    EXPECT_EQ(n.toString(), "0.6666");

    EXPECT_EQ(CostoTareas({{90, 30, 10}}).toString(), "15.083");
    EXPECT_EQ(CostoTareas({{90, 30, 10}, {0, 0, 1000}, {60, 0, 0}}).toString(), "15.083");

    // The line: rounded to the configured decimals after the product.
    EXPECT_EQ(CostoLinea(C("3.3333"), 3, std::nullopt).toString(), "10");
    EXPECT_EQ(CostoLinea(C("10"), 5, Conversion{"/", 4}).toString(), "12.5");
    EXPECT_EQ(CostoLinea(C("10"), 1.5, Conversion{"*", 2.5}).toString(), "37.5");
    EXPECT_EQ(CostoLinea(C("10"), 2, Conversion{"/", 0}).toString(), "20");   // no factor: as it is
}

// The progress bar of the confirmation window, recorded.
struct Barra : ProgresoActualizacion {
    QStringList pasos;
    void Min(int v) override { pasos << "min" + QString::number(v); }
    void Max(int v) override { pasos << "max" + QString::number(v); }
    void Value(int v) override { pasos << QString::number(v); }
};

QString c25(const QString& c) { return Utilidades::FormateaCodigo(c, 25); }
QString q25(const QString& c) { return DB_Dll::Comillas(c25(c)); }

// Supply 500 (cost 10) used by the composites 900, C-B and C-F, which
// follow their supplies, and by C-Z, which does not.  900 has a second
// supply in another unit with an equivalence and a task line; C-B a supply
// without equivalence and the cycle C-B <-> C-Y; C-D uses 900, C-E uses
// C-D (three levels up).
class Compuestos : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("COMPUESTOS"));
        if (HasFatalFailure() || IsSkipped())
            return;
        ModGlobal::gUsuarioLogeado = "ADMIN";
        ModGlobal::gCantidadDecimales = "2";
        ModGlobal::LiberaCacheCfg();
        for (const char* t : {"V_MA_INSUMOS", "V_MA_INSUMOSTAREAS", "V_MA_PRECIOS_BORRADOR"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        articulo("500", "   1", "10", false);
        articulo("K1", "   2", "4", false);
        articulo("N1", "   3", "7", false);
        articulo("900", "   1", "99", true);
        articulo("C-B", "   1", "99", true);
        articulo("C-F", "   1", "99", true);
        articulo("C-Z", "   1", "99", false);
        articulo("C-Y", "   1", "3", true);
        articulo("C-D", "   1", "99", true);
        articulo("C-E", "   1", "99", true);
        linea("900", "500", "   1", "2");
        linea("900", "K1", "   1", "5");
        linea("C-B", "500", "   1", "1");
        linea("C-B", "N1", "   1", "1");
        linea("C-B", "C-Y", "   1", "1");
        linea("C-Y", "C-B", "   1", "1");
        linea("C-F", "500", "   1", "3");
        linea("C-Z", "500", "   1", "1");
        linea("C-D", "900", "   1", "1");
        linea("C-E", "C-D", "   1", "1");
        exec("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES (" + q25("K1")
             + ", '   2', '   1', 10)");
        exec("DELETE FROM V_TA_TAREAS WHERE IdTarea = '  77'");
        exec("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES ('  77', 'T', 10)");
        exec("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, Minutos, Segundos) VALUES (" + q25("900")
             + ", '  77', 90, 30)");
    }
    void TearDown() override
    {
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    static void exec(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }
    static QVariant lee(const QString& sql)
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute(sql, nullptr, &rs);
        return rs.isOpen() && !rs.EOF_() ? rs.value(0) : QVariant();
    }
    static void articulo(const QString& id, const char* unidad, const char* costo, bool sigue)
    {
        exec("DELETE FROM V_TARMENO WHERE IDARTICULO = " + q25(id));
        exec(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, Moneda, COSTO, TasaIVA, "
                            "ActualizaCosto) VALUES (%1, 'X', '%2', '   1', %3, 21, %4)")
                 .arg(q25(id), QLatin1String(unidad), QLatin1String(costo), QString::number(sigue ? 1 : 0)));
    }
    static void linea(const QString& compuesto, const QString& insumo, const char* unidad, const char* cantidad)
    {
        exec(QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) "
                            "VALUES (%1, %2, '%3', %4)")
                 .arg(q25(compuesto), q25(insumo), QLatin1String(unidad), QLatin1String(cantidad)));
    }
    static QString costo(const QString& id)
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + q25(id), nullptr, &rs);
        return rs.moneda("COSTO").toString();
    }
    static QString precio(const char* lista, const char* columna)
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("SELECT %1 FROM V_MA_PRECIOS WHERE IDARTICULO = %2 AND "
                                                       "TIPOLISTA = 'V' AND IDLISTA = '%3'")
                                            .arg(QLatin1String(columna), q25("900"), QLatin1String(lista)),
                                        nullptr, &rs);
        return rs.moneda(QLatin1String(columna)).toString();
    }
    void listas()
    {
        for (const char* l : {"   1", "   2"}) {
            exec(QStringLiteral("DELETE FROM V_MA_PRECIOSCAB WHERE IDLISTA = '%1' AND TIPOLISTA = 'V'").arg(QLatin1String(l)));
            exec(QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('%1', 'V', 'LISTA%1')")
                     .arg(QLatin1String(l)));
        }
        exec("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA, COSTO, UTILIDAD, PRECIO1, PRECIO4) "
             "VALUES ('   1', 'V', " + q25("900") + ", 1, 99, 30, 5, 6)");
        exec("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA, COSTO, UTILIDAD, PRECIO1, PRECIO4) "
             "VALUES ('   2', 'V', " + q25("900") + ", 1, 99, 0, 5, 6)");
    }
};

TEST_P(Compuestos, RollsTheCostTwoLevelsUp)
{
    cfgtest::fila("CLASEPRECIOLISTAPROV", " 2 ");
    ModGlobal::LiberaCacheCfg();
    Barra barra;
    testsupport::op().pushAnswer(Msg::Ok);
    ActualizaCostoCompuestos(barra, "500", "1", true);

    // 2 x 10 + 5 x (4 / 10) + 90 min 30 s at 10 an hour.
    EXPECT_EQ(costo("900"), "37.083");
    // 10 + 0 (no equivalence, after the message) + C-Y's 3.
    EXPECT_EQ(costo("C-B"), "13");
    EXPECT_EQ(costo("C-Y"), "13");       // the cycle ends at the second level
    EXPECT_EQ(costo("C-F"), "30");
    EXPECT_EQ(costo("C-Z"), "99");       // does not follow its supplies
    EXPECT_EQ(costo("C-D"), "37.08");    // one level further
    EXPECT_EQ(costo("C-E"), "99");       // three levels up: untouched
    EXPECT_EQ(barra.pasos.join(' '), "min0 max100 33 66 100");

    const auto& p = testsupport::op().prompts();
    ASSERT_EQ(p.size(), 1u);   // C-B is worked once
    EXPECT_EQ(p[0].text, "No tiene equivalencia informada");
    EXPECT_EQ(p[0].title, "ATENCION");

    // The supplier-list class takes the cost; the observation names the
    // item of that call.
    EXPECT_EQ(lee("SELECT PRECIO2 FROM V_TARMENO WHERE IDARTICULO = " + q25("900")).toDouble(), 37.083);
    EXPECT_EQ(lee("SELECT Observaciones FROM V_TARMENO WHERE IDARTICULO = " + q25("900")).toString().trimmed(),
              "CAMBIA COSTO 500");
    EXPECT_EQ(lee("SELECT Observaciones FROM V_TARMENO WHERE IDARTICULO = " + q25("C-D")).toString().trimmed(),
              "CAMBIA COSTO 900");

    // The cycle from the other side: C-Y changed recomputes C-B, then C-Y
    // once more, and stops.
    testsupport::op().pushAnswer(Msg::Ok);
    Barra otra;
    ActualizaCostoCompuestos(otra, "C-Y", "1", true);
    EXPECT_EQ(costo("C-B"), "23");
    EXPECT_EQ(costo("C-Y"), "23");
    EXPECT_EQ(otra.pasos.join(' '), "min0 max100 100");
}

TEST_P(Compuestos, RetailBlankClassWritesTheFirstPriceAndNoUseMovesOnlyTheBar)
{
    cfgtest::fila("RETAIL", "SI");
    ModGlobal::LiberaCacheCfg();
    exec("UPDATE V_TARMENO SET PRECIO1 = 0");
    Barra barra;
    testsupport::op().pushAnswer(Msg::Ok);
    ActualizaCostoCompuestos(barra, "500", "1", true);
    EXPECT_EQ(lee("SELECT PRECIO1 FROM V_TARMENO WHERE IDARTICULO = " + q25("C-F")).toDouble(), 30.0);

    Barra otra;
    ActualizaCostoCompuestos(otra, "C-E", "1", true);   // no composite uses it
    EXPECT_EQ(otra.pasos.join(' '), "min0 max100");
}

TEST_P(Compuestos, RepricesTheSaleListsLive)
{
    listas();
    cfgtest::fila("RespetarMKUP", "SI");
    ModGlobal::LiberaCacheCfg();
    Barra barra;
    testsupport::op().pushAnswer(Msg::Ok);
    ActualizaCostoCompuestos(barra, "500", "1", true);
    // 37.083 x 1.3 x 1.21; mark-up 0 in a list with VAT: the cost with VAT
    // (37.083 x 1.21), so that the row's mark-up gives its price.
    EXPECT_EQ(precio("   1", "PRECIO4"), "58.3316");
    EXPECT_EQ(precio("   2", "PRECIO4"), "44.8704");
    EXPECT_EQ(precio("   1", "COSTO"), "37.083");
    EXPECT_EQ(precio("   1", "PRECIO1"), "5");
    EXPECT_EQ(precio("   1", "UTILIDAD"), "30");
    EXPECT_EQ(lee("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 0);
}

// As drafts, each list's draft carries its new price and nothing else: no
// cost (the composite's own row holds it), no mark-up (kept as it is).  A
// pending draft of an earlier save keeps what that save put in it (its
// cost, another price) but not its mark-up, which went with its price.
TEST_P(Compuestos, RepricesTheSaleListsAsDrafts)
{
    listas();
    exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, COSTO, UTILIDAD, PRECIO4, PRECIO1, "
         "USUARIO) VALUES ('   1', 'V', " + q25("900") + ", 1, 12, 1, 7, 'OTRO')");
    ActualizaPreciosCompuesto(c25("900"), 100, true);
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute("SELECT IDLISTA, NOMBRE, COSTO, UTILIDAD, PRECIO4, PRECIO1, USUARIO FROM "
                                    "V_MA_PRECIOS_BORRADOR ORDER BY IDLISTA",
                                    nullptr, &rs);
    const auto importe = [&](const char* c) {
        return rs.value(QLatin1String(c)).isNull() ? QStringLiteral("null") : rs.moneda(QLatin1String(c)).toString();
    };
    QStringList filas;
    for (; !rs.EOF_(); rs.MoveNext())
        filas << rs.value(0).toString() + "|" + rs.value(1).toString().trimmed() + "|" + importe("COSTO") + "|"
                     + importe("UTILIDAD") + "|" + importe("PRECIO4") + "|" + importe("PRECIO1") + "|"
                     + rs.value(6).toString();
    // list 2's mark-up of 0 with VAT: the cost with VAT
    EXPECT_EQ(filas.join(" ; "),
              "   1|LISTA   1|1|null|157.3|7|ADMIN ;    2|LISTA   2|null|null|121|null|ADMIN");
    EXPECT_EQ(precio("   1", "PRECIO4"), "6");   // the live row untouched
}

INSTANTIATE_TEST_SUITE_P(Motores, Compuestos, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace

namespace {

using namespace repltest;

QString costoEn(const BaseCopiada& b, const char* id)
{
    return Currency::fromVariant(leeEn(b, "SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = "
                                              + DB_Dll::Comillas(QLatin1String(id))))
        .toString();
}

QString precioFamiliar(const BaseCopiada& b, const char* tabla)
{
    return Currency::fromVariant(leeEn(b, QStringLiteral("SELECT PRECIO4 FROM %1 WHERE IDARTICULO = 'COMBO-FAMILIAR' "
                                                         "AND TIPOLISTA = 'V' AND IDLISTA = '   1'")
                                              .arg(QLatin1String(tabla))))
        .toString();
}

using CompuestosPunto = Grupo;

// A new cost of the demo's first item climbs into COMBO-ASADO and
// COMBO-FAMILIAR; their item rows and the re-priced list rows, live and as
// drafts, reach the point of sale file.
TEST_F(CompuestosPunto, TheDemoCombosFollowAndReachThePointOfSale)
{
    const BaseCopiada pdv = base(Engine::SQLite, "PDV_COMBO");
    ASSERT_FALSE(HasFailure());
    punto("0001", pdv);
    cfg("RespetarMKUP", "SI");
    ModGlobal::gCantidadDecimales = "2";
    ModGlobal::LiberaCacheCfg();
    const QString uno = Utilidades::FormateaCodigo("1", 25);
    ejecutaLocal("UPDATE V_TARMENO SET COSTO = 200 WHERE IDARTICULO = " + DB_Dll::Comillas(uno));

    struct : RT_ARTICULOS::ProgresoActualizacion {
        void Min(int) override {}
        void Max(int) override {}
        void Value(int) override {}
    } barra;
    RT_ARTICULOS::ActualizaCostoCompuestos(barra, "1", "1", true);

    // 200 + 2 x 118.5 + 3 x 127.75 + 4 x 137, 15 min at 1200 and 5 min 30 s
    // at 900 an hour; the family combo holds two of them.
    const BaseCopiada& loc = local;
    EXPECT_EQ(costoEn(loc, "COMBO-ASADO"), "1750.78");
    EXPECT_EQ(costoEn(loc, "COMBO-FAMILIAR"), "3501.56");
    EXPECT_EQ(precioFamiliar(loc, "V_MA_PRECIOS"), "5931.6426");   // x 1.4 x 1.21
    EXPECT_EQ(costoEn(pdv, "COMBO-ASADO"), "1750.78");
    EXPECT_EQ(costoEn(pdv, "COMBO-FAMILIAR"), "3501.56");
    EXPECT_EQ(Currency::fromVariant(leeEn(pdv, "SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = "
                                                   + DB_Dll::Comillas(Utilidades::FormateaCodigo("COMBO-FAMILIAR", 25))))
                  .toString(),
              "3501.56");
    EXPECT_EQ(precioFamiliar(pdv, "V_MA_PRECIOS"), "5931.6426");

    cfg("PreciosArticulosPorBorrador", "SI");
    ModGlobal::LiberaCacheCfg();
    ejecutaLocal("UPDATE V_TARMENO SET COSTO = 100 WHERE IDARTICULO = " + DB_Dll::Comillas(uno));
    RT_ARTICULOS::ActualizaCostoCompuestos(barra, "1", "1", true);
    EXPECT_EQ(costoEn(pdv, "COMBO-FAMILIAR"), "3301.56");
    EXPECT_EQ(precioFamiliar(pdv, "V_MA_PRECIOS"), "5931.6426");   // live row kept
    EXPECT_EQ(precioFamiliar(pdv, "V_MA_PRECIOS_BORRADOR"), "5592.8426");
    EXPECT_EQ(leeEn(pdv, "SELECT NOMBRE FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'COMBO-FAMILIAR'").toString(),
              "LISTA GENERAL");
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// Within a run that gathers its rows for the points of sale, the roll-up's
// rows join them and leave with the run's, in one piece for each point.
TEST_F(CompuestosPunto, InsideAnOpenBatchTheRollUpJoinsIt)
{
    const BaseCopiada pdv = base(Engine::SQLite, "PDV_JUNTO");
    ASSERT_FALSE(HasFailure());
    punto("0001", pdv);
    const QString uno = Utilidades::FormateaCodigo("1", 25);
    ejecutaLocal("UPDATE V_TARMENO SET COSTO = 200 WHERE IDARTICULO = " + DB_Dll::Comillas(uno));
    struct : RT_ARTICULOS::ProgresoActualizacion {
        void Min(int) override {}
        void Max(int) override {}
        void Value(int) override {}
    } barra;
    {
        ModGruposEmp::LoteCorrida corrida;
        corrida.Agrega("V_TARMENO", {"IDARTICULO"}, {uno}, {"COSTO"});
        RT_ARTICULOS::ActualizaCostoCompuestos(barra, "1", "1", true);
        EXPECT_EQ(costoEn(pdv, "COMBO-ASADO"), "0");   // not sent on its own
        EXPECT_EQ(corrida.Filas(), 4);   // item 1, both combos and COMBO-FAMILIAR's sale row
        // kept with the roll-up's writes: one piece for the point
        EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 1);
        corrida.Envia();
    }
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    EXPECT_EQ(costoEn(pdv, "COMBO-ASADO"), "1750.78");
    EXPECT_EQ(costoEn(pdv, "COMBO-FAMILIAR"), "3501.56");
    EXPECT_EQ(Currency::fromVariant(leeEn(pdv, "SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = "
                                                   + DB_Dll::Comillas(Utilidades::FormateaCodigo("COMBO-FAMILIAR", 25))))
                  .toString(),
              "3501.56");
    EXPECT_EQ(Currency::fromVariant(leeEn(pdv, "SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(uno)))
                  .toString(),
              "200");
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

}  // namespace
