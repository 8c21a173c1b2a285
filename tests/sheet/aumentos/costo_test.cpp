// Sale prices from a new cost: the draft routine and the direct routine on
// SQLite and PostgreSQL, their values beside the item window's own
// recalculation, what each writes and leaves alone, and the refusal of an
// item whose sale price would come out at 0 or below.
#include <gtest/gtest.h>

#include "aumento_util.h"
#include "data/ado.h"
#include "item/configventanaarticulo.h"
#include "item/estadoarticulo.h"
#include "item/recalculaprecios.h"
#include "sheet/aumentos/recalculacosto.h"

namespace {

using namespace aumentotest;
using modAplicarAumento::RecalculaBorradorCosto;
using modAplicarAumento::RecalculaPreciosCosto;

const QString kCadena = QStringLiteral(
    "PRECIO1 = 1000, PRECIO2 = 50, DTO1 = 10, DTO2 = 10, REC1 = 5, PORCSEGURO = 2, IMPUESTOS = 0");

// The item window's recalculation of the stored item, with `componente`
// typed into its box first.
CamposMapa ventana(const QString& c, const QString& componente, const QString& texto)
{
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute("SELECT * FROM V_TARMENO WHERE IDARTICULO = " + q(cod(c)), nullptr, &rs);
    CamposMapa m;
    for (int i = 0; i < rs.fieldCount(); ++i)
        m.escribe(rs.Fields(i).Name, Utilidades::ValorCampoTexto(rs.value(i)).trimmed());
    if (!componente.isEmpty())
        m.escribe(componente, texto);
    EstadoArticulo e;
    e.aplicaConfiguracion(ConfigCargaArticulo::lee());
    RecalculoPrecios r(m, e);
    r.RecalculaPrecios();
    return m;
}

class CostoNuevo : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        ASSERT_NO_FATAL_FAILURE(abreBase(GetParam(), QStringLiteral("costonuevo")));
        cfg("RespetarMKUP", "si");
        cfg("ClasePrecioListaProv", "1");
        cfg("ClasePrecioVenta", "4");
        ejecuta("DELETE FROM V_MA_PRECIOS_BORRADOR");
        ejecuta("DELETE FROM V_MA_PRECIOSCAB WHERE IDLISTA IN ('  91', '  92')");
        ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  91', 'V', 'MAYORISTA')");
    }
    void TearDown() override { cierra(); }

    static int borradores(const QString& c)
    {
        return valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + q(cod(c))).toInt();
    }
};

TEST_P(CostoNuevo, DraftValuesAreTheItemWindowsChain)
{
    struct Caso {
        const char* caso;
        QString columnas;
        const char* componente;
        double nuevo;
        const char* clase;      // ClasePrecioListaProv
        double costo;           // 0: only beside the window
        double lista40, lista50;
    } casos[] = {
        {"two discounts of 10", "PRECIO1 = 100, DTO1 = 10, DTO2 = 10", "Precio1", 100, "1", 81, 113.4, 147.015},
        {"the example item",
         "PRECIO1 = 100, PRECIO2 = 3.5, PRECIO3 = 1, DTO1 = 10, DTO2 = 5, DTO4 = 3, REC1 = 2, PORCSEGURO = 1, "
         "IMPUESTOS = 2",
         "Precio1", 100, "1", 91.09, 0, 0},
        {"discounts, surcharge, freight and insurance", kCadena, "Precio1", 1000, "1", 920.5, 1288.7, 1670.7075},
        {"a new freight", kCadena, "Precio2", 60, "1", 930.5, 0, 0},
        {"a name that is no component", kCadena, "PrecioX", 999, "1", 920.5, 0, 0},
        // class 3 as the list price: the insurance box takes over the price the
        // discounts started from, and the window's cost comes out below 0
        {"class 3 holds the list price", kCadena + ", PRECIO3 = 700", "Precio3", 800, "3", -1, 0, 0},
        {"dated discounts without dates", "PRECIO1 = 100, DTO4 = 10, FHDTODESDE = NULL, FHDTOHASTA = NULL", "Precio1",
         100, "1", 0, 0, 0},
        {"a percentage policy", kCadena + ", POLITICAPRECIOS = ' PC5'", "Precio1", 1000, "1", 920.5, 0, 0},
    };
    ejecuta("DELETE FROM V_TA_POLITICAPRECIOS WHERE CODIGO = ' PC5'");
    ejecuta("INSERT INTO V_TA_POLITICAPRECIOS (CODIGO, DESCRIPCION, CLASE5) VALUES (' PC5', 'CINCO', 30)");
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caso);
        cfg("ClasePrecioListaProv", k.clase);
        articulo("C1", k.columnas);
        lista("C1", "91", "40");
        lista("C1", "92", "50", 1);
        ejecuta("DELETE FROM V_MA_PRECIOS_BORRADOR");
        const QString comp = QString::fromLatin1(k.componente);
        const auto rechazo = RecalculaBorradorCosto(cod("C1"), comp, cur(k.nuevo));
        const bool componente = comp.right(1).toInt() >= 1;
        const CamposMapa w = ventana("C1", componente ? comp : QString(),
                                     Utilidades::ValorCampoTexto(k.nuevo));
        if (k.costo < 0) {
            // refused at the first list: its price from the window's cost
            ASSERT_TRUE(rechazo);
            EXPECT_EQ(rechazo->lista, "91");
            EXPECT_EQ(rechazo->valor, cur(Utilidades::TextoACur(w.texto("Costo")).toDouble() * 1.4));
            EXPECT_EQ(borradores("C1"), 0);
            continue;
        }
        ASSERT_FALSE(rechazo);
        const Currency costo = deLista("C1", "91", "COSTO", "V_MA_PRECIOS_BORRADOR");
        EXPECT_EQ(costo, Utilidades::TextoACur(w.texto("Costo")));
        if (k.costo > 0)
            EXPECT_EQ(costo, cur(k.costo));
        // the item's cost columns the chain changes, as the window has them;
        // nothing of the item or the list that the run leaves alone
        for (const char* p : {"PRECIO1", "PRECIO2", "PRECIO3"}) {
            const QVariant v = valor(QStringLiteral("SELECT ") + QLatin1String(p)
                                     + " FROM V_MA_PRECIOS_BORRADOR WHERE IDLISTA = '  92'");
            const Currency enVentana = Utilidades::TextoACur(w.texto(p));
            if (enVentana == deArticulo("C1", p))
                EXPECT_TRUE(v.isNull()) << p << " " << v.toString().toStdString();
            else
                EXPECT_EQ(Currency::fromVariant(v), enVentana) << p;
        }
        for (const char* p : {"PRECIO5", "PRECIO6", "PRECIO7", "PRECIO8", "PRECIO9", "PRECIO10", "UTILIDAD",
                              "CANTIDADOF2", "CANTIDADOF3", "IDMONEDA"})
            EXPECT_TRUE(valor(QStringLiteral("SELECT ") + QLatin1String(p)
                              + " FROM V_MA_PRECIOS_BORRADOR WHERE IDLISTA = '  92'")
                            .isNull())
                << p;
        EXPECT_EQ(deLista("C1", "91", "PRECIO4", "V_MA_PRECIOS_BORRADOR"), cur(costo.toDouble() * 1.4));
        if (k.lista40 != 0) {
            EXPECT_EQ(deLista("C1", "91", "PRECIO4", "V_MA_PRECIOS_BORRADOR"), cur(k.lista40));
            EXPECT_EQ(deLista("C1", "92", "PRECIO4", "V_MA_PRECIOS_BORRADOR"), cur(k.lista50));
        }
        // the item and its live lists are left alone
        EXPECT_EQ(deLista("C1", "91", "PRECIO4"), cur(1));
        EXPECT_EQ(deArticulo("C1", "COSTO"), Currency());
    }
}

TEST_P(CostoNuevo, DraftsOnePerListRewrittenWithTheirColumns)
{
    articulo("D'1", kCadena + ", PRECIO5 = 5, PRECIO8 = 8");
    lista("D'1", "91", "40");
    lista("D'1", "92", "50", 1);
    ejecuta("UPDATE V_MA_PRECIOS SET IDMONEDA = '   2', DESCRIPCIONARTICULO = 'UNO', PRECIO9 = 9, PRECIO10 = NULL, "
            "CANTIDADOF2 = 3, CANTIDADOF3 = NULL, FHOFERTADESDE = '2026-01-02T00:00:00' WHERE IDLISTA = '  91'");
    ASSERT_FALSE(RecalculaBorradorCosto("D'1", "Precio1", cur(1000)));
    ASSERT_FALSE(RecalculaBorradorCosto("D'1", "Precio1", cur(2000)));
    EXPECT_EQ(borradores("D'1"), 2);
    const QString b = " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + q(cod("D'1"));
    EXPECT_EQ(valor("SELECT NOMBRE" + b + " AND IDLISTA = '  91'").toString(), "*MAYORISTA");
    EXPECT_EQ(valor("SELECT NOMBRE" + b + " AND IDLISTA = '  92'").toString(), "*");
    // a new draft row takes the row's description and offer dates, which
    // travel with it; the run's columns only, no other of the list's
    EXPECT_EQ(valor("SELECT DESCRIPCIONARTICULO" + b + " AND IDLISTA = '  91'").toString(), "UNO");
    EXPECT_EQ(valor("SELECT USUARIO" + b + " AND IDLISTA = '  91'").toString(), "ADMIN");
    EXPECT_EQ(valor("SELECT DESDETRIGGER" + b + " AND IDLISTA = '  91'").toInt(), 0);
    EXPECT_FALSE(valor("SELECT FHOFERTADESDE" + b + " AND IDLISTA = '  91'").isNull());
    for (const char* c : {"IDMONEDA", "CANTIDADOF2", "CANTIDADOF3", "PRECIO2", "PRECIO5", "PRECIO8", "PRECIO9",
                          "PRECIO10", "UTILIDAD"})
        EXPECT_TRUE(valor(QStringLiteral("SELECT ") + QLatin1String(c) + b + " AND IDLISTA = '  91'").isNull()) << c;
    // the second call's values: 2000 - 10 % - 10 % + 5 % + 50 + 40
    EXPECT_EQ(deLista("D'1", "91", "COSTO", "V_MA_PRECIOS_BORRADOR"), cur(1791));
    EXPECT_EQ(deLista("D'1", "91", "PRECIO1", "V_MA_PRECIOS_BORRADOR"), cur(2000));
    EXPECT_EQ(deLista("D'1", "91", "PRECIO3", "V_MA_PRECIOS_BORRADOR"), cur(40));
    EXPECT_EQ(deLista("D'1", "91", "PRECIO4", "V_MA_PRECIOS_BORRADOR"), cur(1791 * 1.4));
    EXPECT_EQ(deArticulo("D'1", "PRECIO1"), cur(1000));

    // without kept markups, or without lists, no draft at all
    ejecuta("DELETE FROM V_MA_PRECIOS_BORRADOR");
    cfg("RespetarMKUP", "NO");
    EXPECT_FALSE(RecalculaBorradorCosto("D'1", "Precio1", cur(3000)));
    cfg("RespetarMKUP", "SI");
    articulo("SOLO", kCadena);
    EXPECT_FALSE(RecalculaBorradorCosto("SOLO", "Precio1", cur(3000)));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 0);
}

TEST_P(CostoNuevo, DirectWritesTheItemAndItsLists)
{
    articulo("E1", kCadena + ", COSTO = 1, PRECIO3 = 7, DESDETRIGGER = 0");
    lista("E1", "91", "40");
    lista("E1", "92", "50", 1);
    ASSERT_FALSE(RecalculaPreciosCosto("E1"));
    EXPECT_EQ(deArticulo("E1", "COSTO"), cur(920.5));
    EXPECT_EQ(deArticulo("E1", "PRECIO3"), cur(20));
    EXPECT_EQ(deArticulo("E1", "DESDETRIGGER"), cur(1));
    EXPECT_FALSE(valor("SELECT FHULTIMOCOSTO FROM V_TARMENO WHERE IDARTICULO = " + q(cod("E1"))).isNull());
    for (const char* l : {"91", "92"}) {
        EXPECT_EQ(deLista("E1", l, "COSTO"), cur(920.5)) << l;
        EXPECT_EQ(deLista("E1", l, "PRECIO3"), cur(20)) << l;
        EXPECT_EQ(deLista("E1", l, "DESDETRIGGER"), Currency()) << l;   // a program's write
    }
    EXPECT_EQ(deLista("E1", "91", "PRECIO4"), cur(1288.7));
    EXPECT_EQ(deLista("E1", "92", "PRECIO4"), cur(1670.7075));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 0);

    // without kept markups the cost still goes in, the sale prices stay
    cfg("RespetarMKUP", "NO");
    ejecuta("UPDATE V_TARMENO SET PRECIO1 = 2000 WHERE IDARTICULO = " + q(cod("E1")));
    ASSERT_FALSE(RecalculaPreciosCosto("E1"));
    EXPECT_EQ(deArticulo("E1", "COSTO"), cur(1791));
    EXPECT_EQ(deLista("E1", "92", "COSTO"), cur(1791));
    EXPECT_EQ(deLista("E1", "91", "PRECIO4"), cur(1288.7));
    // each kept price with the mark-up it gives over the new cost (list
    // 92's prices include VAT: 1670,7075 is 1380,75 net)
    EXPECT_EQ(deLista("E1", "91", "UTILIDAD"), cur(-28.05));
    EXPECT_EQ(deLista("E1", "92", "PRECIO4"), cur(1670.7075));
    EXPECT_EQ(deLista("E1", "92", "UTILIDAD"), cur(-22.91));

    // an item without lists gets its cost only
    articulo("E2", "PRECIO1 = 10.25");
    ASSERT_FALSE(RecalculaPreciosCosto("E2"));
    EXPECT_EQ(deArticulo("E2", "COSTO"), cur(10.25));
}

TEST_P(CostoNuevo, ASalePriceAtZeroRefusesTheWholeItem)
{
    struct Caso {
        const char* caso;
        const char* claseVenta;
        QString columnas;
        const char* utilidad;
        bool rechazado;
        double valor;
    } casos[] = {
        {"sale class 3 without insurance", "3", "PRECIO1 = 100, PORCSEGURO = 0, PRECIO3 = 0", "40", true, 0},
        {"sale class 4 without insurance", "4", "PRECIO1 = 100, PORCSEGURO = 0, PRECIO3 = 0", "40", false, 0},
        {"no margin on a cost of 0", "4", "PRECIO1 = 0", "0", true, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caso);
        cfg("ClasePrecioVenta", k.claseVenta);
        articulo("Z1", k.columnas + ", COSTO = 5");
        lista("Z1", "91", k.utilidad);
        ejecuta("DELETE FROM V_MA_PRECIOS_BORRADOR");
        for (bool borrador : {false, true}) {
            const auto r = borrador ? RecalculaBorradorCosto("Z1", "Precio1", deArticulo("Z1", "PRECIO1"))
                                    : RecalculaPreciosCosto("Z1");
            ASSERT_EQ(bool(r), k.rechazado) << borrador;
            if (r) {
                EXPECT_EQ(r->articulo, "Z1");
                EXPECT_EQ(r->lista, "91");
                EXPECT_EQ(r->valor, cur(k.valor));
            }
        }
        EXPECT_EQ(deArticulo("Z1", "COSTO"), k.rechazado ? cur(5) : cur(100));
        EXPECT_EQ(deLista("Z1", "91", "PRECIO4"), k.rechazado ? cur(1) : cur(140));
        // the draft run after the direct one changes nothing: no draft
        EXPECT_EQ(borradores("Z1"), 0);
    }
}

TEST_P(CostoNuevo, TheDemoItems)
{
    // the example keeps its stored chain: 91.09 and insurance 1
    cfg("RespetarMKUP", "NO");
    ASSERT_FALSE(RecalculaPreciosCosto("COSTO-EJEMPLO"));
    EXPECT_EQ(deArticulo("COSTO-EJEMPLO", "COSTO"), cur(91.09));
    EXPECT_EQ(deArticulo("COSTO-EJEMPLO", "PRECIO3"), cur(1));
    EXPECT_EQ(deArticulo("COSTO-EJEMPLO", "DESDETRIGGER"), cur(1));
    // item 1 has no insurance: selling in class 3 it is refused, untouched
    cfg("RespetarMKUP", "SI");
    cfg("ClasePrecioVenta", "3");
    ejecuta("UPDATE V_TARMENO SET DESDETRIGGER = 0 WHERE IDARTICULO = " + q(cod("1")));
    const Currency costo = deArticulo("1", "COSTO");
    const auto r = RecalculaPreciosCosto("1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->articulo, "1");
    EXPECT_EQ(r->lista, "1");
    EXPECT_EQ(deArticulo("1", "COSTO"), costo);
    EXPECT_EQ(deArticulo("1", "DESDETRIGGER"), Currency());
}

INSTANTIATE_TEST_SUITE_P(Motores, CostoNuevo, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

// A list price the database refuses leaves the item and its lists as they
// were, the cost included.
TEST(CostoNuevoSQLite, ARefusedListPriceUndoesTheItem)
{
    ASSERT_NO_FATAL_FAILURE(abreBase(Engine::SQLite, QStringLiteral("costorechazo")));
    cfg("RespetarMKUP", "SI");
    cfg("ClasePrecioListaProv", "1");
    cfg("ClasePrecioVenta", "4");
    articulo("T1", kCadena + ", COSTO = 5, PRECIO3 = 7");
    lista("T1", "91", "40");
    lista("T1", "92", "50");
    ASSERT_NO_FATAL_FAILURE(
        trigger("NO_PRECIO4", "UPDATE OF PRECIO4 ON V_MA_PRECIOS WHEN NEW.IDLISTA = '  92'", "lista 92 cerrada"));
    EXPECT_THROW(RecalculaPreciosCosto("T1"), std::exception);
    EXPECT_EQ(deArticulo("T1", "COSTO"), cur(5));
    EXPECT_EQ(deArticulo("T1", "PRECIO3"), cur(7));
    EXPECT_EQ(deLista("T1", "91", "COSTO"), cur(1));
    EXPECT_EQ(deLista("T1", "91", "PRECIO4"), cur(1));
    cierra();
}

}  // namespace
