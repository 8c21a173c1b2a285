// The mass increase process: its arithmetic, whole runs on SQLite and
// PostgreSQL (sale list direct and as drafts, linked lists, cost components
// with and without the cost chain), the confirmation question, the items
// it leaves out, and a run that is cancelled or refused by the database.
#include <gtest/gtest.h>

#include "aumento_util.h"
#include "filasventa.h"
#include "pgserver.h"
#include "data/esquema.h"
#include "platform/operador.h"
#include "sheet/aumentos/aumentoprecios.h"
#include "sheet/aumentos/margenes.h"
#include "sheet/aumentos/modaplicaraumento.h"
#include "sheet/aumentos/reglasaumento.h"
#include "sheet/drafts/aplicacionborrador.h"

namespace {

using namespace aumentotest;
using namespace modAplicarAumento;

TEST(Variacion, PercentagesAndMargins)
{
    struct Caso {
        double valor, porcentaje, esperado;
    } variaciones[] = {{99.99, 10, 109.99}, {99.95, 10, 109.94}, {200, -25, 150}, {80, 0, 80}, {50, -100, 0}};
    for (const Caso& c : variaciones)
        EXPECT_EQ(DosDecimales(AplicaVariacion(cur(c.valor), c.porcentaje)), cur(c.esperado)) << c.valor << " " << c.porcentaje;
    // half to even where SQL's ROUND goes up
    EXPECT_EQ(AplicaVariacion(cur(99.95), 10), cur(109.945));

    struct Margen {
        double costo, precio, utilidad;
        bool conIva;
        double aumento, precioNuevo, utilidadNueva;
    } margenes[] = {
        {100, 150, 0, false, 10, 160, 60},
        {100, 181.5, 0, true, 10, 193.6, 60},
        {100, 150, 40, false, -5, 140, 40},   // a decrease keeps the stored margin
    };
    for (const Margen& m : margenes) {
        Currency u;
        const Currency p = AjustaMargen(IvaArticulo{cur(21), false}, cur(m.costo), cur(m.precio), cur(m.utilidad),
                                        m.conIva, m.aumento, u);
        EXPECT_EQ(DosDecimales(p), cur(m.precioNuevo)) << m.precio << " " << m.aumento;
        EXPECT_EQ(u, cur(m.utilidadNueva)) << m.precio << " " << m.aumento;
    }
}

class Aumento : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        ASSERT_NO_FATAL_FAILURE(abreBase(GetParam(), QStringLiteral("aumento")));
        cfg("ClasePrecioVenta", "4");
        cfg("RETAIL", "NO");
        cfg("PreciosArticulosPorBorrador", "NO");
        cfg("RespetarMKUP", "SI");
        cfg("ClasePrecioListaProv", "1");
        cfg("CantidadDecimalesArticulos", "2");
        ejecuta("DELETE FROM V_MA_PRECIOS_BORRADOR");
        gAumentoConfirmado = true;
        // A and D'1 in lists 91 and 92, a suspended S, a missing M
        for (const char* a : {"A", "D'1", "S"}) {
            articulo(a, "COSTO = 100, PRECIO1 = 100, UTILIDAD = 40");
            lista(a, "91", "50", 0, "150");
            lista(a, "92", "20", 1, "200");
        }
        ejecuta("UPDATE V_TARMENO SET SUSPENDIDO = 1 WHERE IDARTICULO = " + q(cod("S")));
        ejecuta("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = " + q(cod("M")));
        lista("M", "91", "50", 0, "150");
        ejecuta("UPDATE V_MA_PRECIOS SET COSTO = 100 WHERE IDARTICULO IN (" + q(cod("A")) + ", " + q(cod("D'1"))
                + ", " + q(cod("S")) + ", " + q(cod("M")) + ")");
    }
    void TearDown() override
    {
        gAumentoConfirmado = false;
        cierra();
    }

    FinAumento corre(double p, const QString& articulos, const QString& lista, bool markup = false,
                     const QString& destino = QString(), std::vector<Rechazo>* r = nullptr)
    {
        QString a = articulos, l = lista, d = destino;
        return ProcesoPirncipal(p, a, nullptr, l, markup, d, r);
    }
    static int trabajo() { return valor("SELECT COUNT(*) FROM AUX_AUMENTO_PRECIOS").toInt(); }
};

TEST_P(Aumento, ASaleListDirectSkipsSuspendedAndMissingItems)
{
    ASSERT_EQ(corre(10, "A,D'1,S,M", "91"), FinAumento::Terminado);
    for (const char* a : {"A", "D'1"}) {
        EXPECT_EQ(deLista(a, "91", "PRECIO4"), cur(165)) << a;
        EXPECT_EQ(deLista(a, "91", "UTILIDAD"), cur(65)) << a;
        EXPECT_EQ(deLista(a, "91", "DESDETRIGGER"), Currency()) << a;
        EXPECT_EQ(deLista(a, "92", "PRECIO4"), cur(200)) << a;
    }
    EXPECT_EQ(deLista("S", "91", "PRECIO4"), cur(150));
    EXPECT_EQ(deLista("M", "91", "PRECIO4"), cur(150));
    EXPECT_EQ(trabajo(), 0);

    // no item filter: every row of the list; markup: the margin plus P points
    const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    ASSERT_EQ(corre(10, "", "92", true), FinAumento::Terminado);
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes), QStringList());
    // 200 with VAT over 100: margin 65.2893 (the net price unrounded) + 10,
    // times 1.21 is 212.10; the row stores the margin 212.10 gives (75.2893)
    // at the items' two decimals
    EXPECT_EQ(deLista("A", "92", "UTILIDAD"), cur(75.29));
    EXPECT_EQ(deLista("A", "92", "PRECIO4"), cur(212.1));
    EXPECT_EQ(deLista("S", "92", "PRECIO4"), cur(200));
}

// A margin the run computes takes the item's cost as it stands, not the
// list row's older copy: the item's cost went from 100 to 150, and the row
// stores that cost beside the margin worked on it.
TEST_P(Aumento, TheMarginIsOnTheItemsCurrentCost)
{
    ejecuta("UPDATE V_TARMENO SET COSTO = 150 WHERE IDARTICULO = " + q(cod("A")));
    const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    ASSERT_EQ(corre(10, "A", "91"), FinAumento::Terminado);
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes), QStringList());
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(165));
    EXPECT_EQ(deLista("A", "91", "UTILIDAD"), cur(10));
    EXPECT_EQ(deLista("A", "91", "COSTO"), cur(150));
    // margin points: 10 % over 150, plus 5
    ASSERT_EQ(corre(5, "A", "91", true), FinAumento::Terminado);
    EXPECT_EQ(deLista("A", "91", "UTILIDAD"), cur(15));
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(172.5));
}

TEST_P(Aumento, DraftsAndLinkedLists)
{
    cfg("RETAIL", "si");
    cfg("PreciosArticulosPorBorrador", "SI");
    ejecuta("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 1");
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_EQ(corre(10, "A", "91"), FinAumento::Terminado);
    const QString b = " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + q(cod("A"));
    EXPECT_EQ(valor("SELECT COUNT(*)" + b).toInt(), 1);
    EXPECT_EQ(deLista("A", "91", "PRECIO4", "V_MA_PRECIOS_BORRADOR"), cur(165));   // from the live price again
    // the price only: no mark-up, no cost (see DraftRunsCarryWhatTheyChange)
    EXPECT_TRUE(valor("SELECT UTILIDAD" + b).isNull());
    EXPECT_TRUE(valor("SELECT COSTO" + b).isNull());
    EXPECT_EQ(valor("SELECT USUARIO" + b).toString(), "ADMIN");
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(150));
    EXPECT_EQ(deLista("A", "91", "DESDETRIGGER"), Currency());
    EXPECT_EQ(deLista("A", "92", "DESDETRIGGER"), cur(1));

    // markup as drafts: the margin is P itself
    ASSERT_EQ(corre(30, "A", "92", true), FinAumento::Terminado);
    EXPECT_EQ(deLista("A", "92", "PRECIO4", "V_MA_PRECIOS_BORRADOR"), cur(157.3));
    EXPECT_EQ(deLista("A", "92", "UTILIDAD", "V_MA_PRECIOS_BORRADOR"), cur(30));

    // linked, direct: list 92 from list 91's price; an item with two
    // origin rows takes its first; the margin is the one the new price
    // gives in list 92, whose prices include VAT (165 / 1.21 over 100)
    cfg("PreciosArticulosPorBorrador", "NO");
    lista("D'1", "91", "50", 0, "300");
    const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    ASSERT_EQ(corre(10, "", "91", false, "92"), FinAumento::Terminado);
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes), QStringList());
    EXPECT_EQ(deLista("A", "92", "PRECIO4"), cur(165));
    EXPECT_EQ(deLista("D'1", "92", "PRECIO4"), cur(165));
    EXPECT_EQ(deLista("A", "92", "UTILIDAD"), cur(36.36));
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(150));
    EXPECT_EQ(deLista("S", "92", "PRECIO4"), cur(200));
    EXPECT_EQ(trabajo(), 0);
}

// A run as drafts leaves for review what it changes and nothing else: the
// new price ("Aplicar aumento"), with the mark-up where the run assigns it
// ("Asignar % utilidad"); no cost, no other class price, the offer dates
// as the row holds them.  A pending draft of an earlier save keeps what
// it carried (its cost, another price) but not its mark-up, which went
// with its price.  Another station then stores the item's cost 120:
// applied, each list is priced over that cost with the mark-up its price
// gives, and nothing else of the rows changes.
TEST_P(Aumento, DraftRunsCarryWhatTheyChange)
{
    cfg("RETAIL", "si");
    cfg("PreciosArticulosPorBorrador", "SI");
    ejecuta("UPDATE V_MA_PRECIOS SET PRECIO1 = 90, PRECIO5 = 140, FHOFERTADESDE = '2024-03-01T00:00:00', "
            "FHOFERTAHASTA = '2024-03-31T00:00:00' WHERE IDARTICULO = " + q(cod("A")));
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, UTILIDAD, PRECIO4, "
            "PRECIO5, USUARIO) VALUES ('  91', 'V', " + q(cod("D'1")) + ", 'L91', 130, 12, 145.6, 77, 'ADMIN')");
    ASSERT_EQ(corre(10, "A,D'1", "91"), FinAumento::Terminado);
    ASSERT_EQ(corre(30, "A", "92", true), FinAumento::Terminado);
    // nothing live but the rows' marks
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(150));
    EXPECT_EQ(deLista("A", "92", "PRECIO4"), cur(200));

    const auto borrador = [](const char* articulo, const char* idLista) {
        return " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + q(cod(articulo)) + " AND IDLISTA = "
               + q(Utilidades::FormateaCodigo(idLista, 4));
    };
    const struct Fila {
        const char* articulo;
        const char* lista;
        double precio;
        const char* utilidad;   // the mark-up carried, or null
        const char* costo;
        const char* precio5;
    } filas[] = {
        {"A", "91", 165, nullptr, nullptr, nullptr},
        {"A", "92", 157.3, "30", nullptr, nullptr},   // 100 x 1,3 with VAT
        {"D'1", "91", 165, nullptr, "130", "77"},     // an earlier save's draft
    };
    for (const Fila& f : filas) {
        SCOPED_TRACE(std::string(f.articulo) + " " + f.lista);
        const QString b = borrador(f.articulo, f.lista);
        ASSERT_EQ(valor("SELECT COUNT(*)" + b).toInt(), 1);
        EXPECT_EQ(importe("SELECT PRECIO4" + b), cur(f.precio));
        const auto lleva = [&](const char* columna, const char* esperado) {
            const QVariant v = valor(QStringLiteral("SELECT ") + QLatin1String(columna) + b);
            if (!esperado)
                EXPECT_TRUE(v.isNull()) << columna << " " << v.toString().toStdString();
            else
                EXPECT_EQ(Currency::fromVariant(v), Currency::fromString(QLatin1String(esperado))) << columna;
        };
        lleva("UTILIDAD", f.utilidad);
        lleva("COSTO", f.costo);
        lleva("PRECIO5", f.precio5);
        for (const char* c : {"PRECIO1", "PRECIO2", "PRECIO3", "PRECIO6", "PRECIO7", "PRECIO8", "PRECIO9",
                              "PRECIO10", "CANTIDADOF2", "CANTIDADOF3", "IMPUESTOS", "TASAIVA"})
            lleva(c, nullptr);
    }
    // a new draft row takes the row's offer dates, which travel with it
    EXPECT_EQ(valor("SELECT FHOFERTADESDE" + borrador("A", "91")).toDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(0, 0)));

    // Another station stores item A's cost 120; its drafts are applied.
    ejecuta("UPDATE V_TARMENO SET COSTO = 120 WHERE IDARTICULO = " + q(cod("A")));
    const QStringList vivo = precios(ModGlobal::gDB().gCnn());
    const AplicacionBorrador::Resultado r = AplicacionBorrador::AplicaArticulo(cod("A"), "Todos");
    EXPECT_EQ(r.aplicados, 2);
    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.join('\n').toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + q(cod("A"))).toInt(), 0);
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(165));
    EXPECT_EQ(deLista("A", "91", "COSTO"), cur(120));
    EXPECT_EQ(deLista("A", "91", "UTILIDAD"), cur(37.5));    // 165 over 120
    EXPECT_EQ(deLista("A", "92", "PRECIO4"), cur(157.3));
    EXPECT_EQ(deLista("A", "92", "COSTO"), cur(120));
    EXPECT_EQ(deLista("A", "92", "UTILIDAD"), cur(8.33));    // 157,30 / 1,21 = 130 over 120
    // every other column of the rows as it was
    const QStringList despues = precios(ModGlobal::gDB().gCnn());
    ASSERT_EQ(despues.size(), vivo.size());
    for (int i = 0; i < vivo.size(); ++i) {
        const QStringList a = vivo[i].split('|'), d = despues[i].split('|');
        ASSERT_EQ(a.size(), d.size());
        for (int k = 0; k < a.size(); ++k) {
            const QString columna = a[k].section('=', 0, 0);
            if (a[k] != d[k])
                EXPECT_TRUE(QStringList({"COSTO", "UTILIDAD", "PRECIO4", "USUARIO", "DESDETRIGGER", "CONIVA",
                                         "FECHAMODIFICACION"})
                                .contains(columna))
                    << a[k].toStdString() << " -> " << d[k].toStdString();
        }
    }
}

TEST_P(Aumento, CostComponentsWithAndWithoutTheChain)
{
    QString lista = "p01";
    double p = 10;
    QString a = "A", d;
    ASSERT_EQ(ProcesoPirncipal(p, a, nullptr, lista, false, d), FinAumento::Terminado);
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(deArticulo("A", "PRECIO1"), cur(110));
    EXPECT_EQ(deArticulo("A", "UTILIDAD"), cur(40));
    EXPECT_EQ(deArticulo("A", "COSTO"), cur(100));
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(150));

    // with the chain: the cost and the lists follow
    cfg("RETAIL", "SI");
    ASSERT_EQ(corre(10, "A", "P01"), FinAumento::Terminado);
    EXPECT_EQ(deArticulo("A", "PRECIO1"), cur(121));
    EXPECT_EQ(deArticulo("A", "COSTO"), cur(121));
    EXPECT_EQ(deArticulo("A", "DESDETRIGGER"), cur(1));
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(181.5));
    EXPECT_EQ(deLista("A", "92", "COSTO"), cur(121));

    // as drafts: the item row keeps its component
    cfg("PreciosArticulosPorBorrador", "SI");
    ASSERT_EQ(corre(10, "A", "P01"), FinAumento::Terminado);
    EXPECT_EQ(deArticulo("A", "PRECIO1"), cur(121));
    EXPECT_EQ(deLista("A", "91", "COSTO", "V_MA_PRECIOS_BORRADOR"), cur(133.1));
    EXPECT_EQ(deLista("A", "91", "PRECIO1", "V_MA_PRECIOS_BORRADOR"), cur(133.1));

    // without kept mark-ups every list keeps its price beside the new cost
    // and stores the mark-up that price gives over it, net of VAT in a list
    // whose prices include it
    cfg("PreciosArticulosPorBorrador", "NO");
    cfg("RespetarMKUP", "NO");
    const Currency venta92 = deLista("A", "92", "PRECIO4");
    ASSERT_EQ(corre(10, "A", "P01"), FinAumento::Terminado);
    EXPECT_EQ(deArticulo("A", "COSTO"), cur(133.1));
    EXPECT_EQ(deLista("A", "91", "COSTO"), cur(133.1));
    EXPECT_EQ(deLista("A", "92", "COSTO"), cur(133.1));
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(181.5));
    EXPECT_EQ(deLista("A", "91", "UTILIDAD"), cur(36.36));   // 181,5 / 133,1
    EXPECT_EQ(deLista("A", "92", "PRECIO4"), venta92);
    EXPECT_EQ(deLista("A", "92", "UTILIDAD"), cur(9.09));    // 175,69 / 1,21 = 145,20 net
}

// A cost run as drafts, then a sale-list run on one of the same lists:
// that list's draft keeps the cost run's mark and new supplier price, so
// applied, the supplier price and the cost it gives reach the item (never
// the list's own class 1) and each list is priced over that cost.
TEST_P(Aumento, ALaterPriceRunKeepsACostRunsDraft)
{
    cfg("RETAIL", "SI");
    cfg("PreciosArticulosPorBorrador", "SI");
    ASSERT_EQ(corre(10, "A", "P01"), FinAumento::Terminado);
    ASSERT_EQ(corre(10, "A", "91"), FinAumento::Terminado);
    const QString b = " FROM V_MA_PRECIOS_BORRADOR WHERE IDLISTA = '  91' AND IDARTICULO = " + q(cod("A"));
    EXPECT_TRUE(valor("SELECT NOMBRE" + b).toString().startsWith('*'));
    EXPECT_EQ(importe("SELECT PRECIO1" + b), cur(110));
    EXPECT_EQ(importe("SELECT PRECIO4" + b), cur(165));
    EXPECT_EQ(deArticulo("A", "PRECIO1"), cur(100));

    const AplicacionBorrador::Resultado r = AplicacionBorrador::AplicaArticulo(cod("A"), "Todos");
    EXPECT_EQ(r.aplicados, 2);
    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.join('\n').toStdString();
    EXPECT_EQ(r.costoNuevo, cod("A"));
    EXPECT_EQ(deArticulo("A", "PRECIO1"), cur(110));
    EXPECT_EQ(deArticulo("A", "COSTO"), cur(110));
    EXPECT_EQ(deLista("A", "91", "COSTO"), cur(110));
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(165));
    EXPECT_EQ(deLista("A", "91", "UTILIDAD"), cur(50));
    EXPECT_TRUE(valor("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDLISTA = '  91' AND IDARTICULO = " + q(cod("A")))
                    .isNull());
    EXPECT_EQ(deLista("A", "92", "COSTO"), cur(110));
    EXPECT_EQ(deLista("A", "92", "PRECIO4"), cur(159.72));   // 110 x 1,2 with VAT
}

TEST_P(Aumento, TheQuestionZeroAndPricesThatWouldBeZero)
{
    gAumentoConfirmado = false;
    testsupport::op().pushAnswer(Msg::Yes);
    for (const char* l : {"91", "92", "91"})
        ASSERT_EQ(corre(10, "A", l), FinAumento::Terminado);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0],
              "Esta por aplicar una variación del 10% a todos los artículos con la siguiente condición:\r\n"
              "Artículos: A\r\n¿Confirma?");
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(181.5));

    testsupport::op().clear();
    gAumentoConfirmado = false;
    testsupport::op().pushAnswer(Msg::No);
    EXPECT_EQ(corre(10, "A", "91"), FinAumento::Declinado);
    testsupport::op().pushAnswer(Msg::Yes);
    EXPECT_EQ(corre(10, "A", "91", true), FinAumento::Terminado);
    EXPECT_EQ(testsupport::op().messages().size(), 2u);
    EXPECT_TRUE(testsupport::op().messages()[1].startsWith("Esta por asignar el Margen de utilidad en 10%"));

    testsupport::op().clear();
    EXPECT_EQ(corre(0.00004, "A", "91"), FinAumento::SinPorcentaje);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "Debe informar un valor entre 0.0001 y 100.00");
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso al operador");

    // -100 %: nothing written, both items named once
    testsupport::op().clear();
    const Currency antes = deLista("A", "91", "PRECIO4");
    std::vector<Rechazo> r;
    ASSERT_EQ(corre(-100, "A,D'1", "91", false, {}, &r), FinAumento::Terminado);
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), antes);
    EXPECT_EQ(deLista("D'1", "91", "PRECIO4"), cur(150));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text,
              "No se modificaron estos articulos porque su precio de venta quedaria en 0 o menos:\r\n"
              "A - lista 91\r\nD'1 - lista 91");

    // the chain with sale class 3 and no insurance leaves the item out
    testsupport::op().clear();
    cfg("RETAIL", "SI");
    cfg("ClasePrecioVenta", "3");
    ASSERT_EQ(corre(10, "A", "P01", false, {}, &r), FinAumento::Terminado);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].articulo, "A");
    EXPECT_EQ(deArticulo("A", "PRECIO1"), cur(100));
    EXPECT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(trabajo(), 0);
}

TEST_P(Aumento, TheDemosListOneForItemsOneAndTwo)
{
    // linked 1 -> 4: the origin's price raised; the row stores the margin
    // its new price gives over the item's cost, with no VAT in the price
    // (186.27 / 109.25 and 202.04 / 118.50), so the margin pass the
    // linked-lists window runs next has nothing to change in list 4
    filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    ASSERT_EQ(corre(10, "", "1", false, "4"), FinAumento::Terminado);
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes), QStringList());
    EXPECT_EQ(deLista("1", "4", "PRECIO4"), cur(186.27));
    EXPECT_EQ(deLista("1", "4", "UTILIDAD"), cur(70.5));
    EXPECT_EQ(deLista("2", "4", "UTILIDAD"), cur(70.5));
    EXPECT_EQ(deArticulo("1", "COSTO"), cur(109.25));
    EXPECT_EQ(deArticulo("2", "COSTO"), cur(118.5));
    EXPECT_EQ(deLista("1", "4", "COSTO"), cur(109.25));
    EXPECT_EQ(deLista("1", "4", "CONIVA"), Currency());
    antes = filasventa::Toma(ModGlobal::gDB());
    EXPECT_EQ(CorrigeMargenes([](const QString&) {}), QString());
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes), QStringList());
    EXPECT_EQ(deLista("1", "4", "UTILIDAD"), cur(70.5));
    EXPECT_EQ(deLista("2", "4", "UTILIDAD"), cur(70.5));

    const Currency l4 = deLista("1", "4", "PRECIO4"), l5 = deLista("2", "5", "PRECIO4");
    ASSERT_EQ(corre(10, "1,2", "1"), FinAumento::Terminado);
    EXPECT_EQ(deLista("1", "1", "PRECIO4"), cur(186.27));
    EXPECT_EQ(deLista("1", "1", "UTILIDAD"), cur(70.5));
    EXPECT_EQ(deLista("2", "1", "PRECIO4"), cur(202.04));
    EXPECT_EQ(deLista("2", "1", "UTILIDAD"), cur(70.5));
    EXPECT_EQ(deLista("2", "1", "DESDETRIGGER"), Currency());
    EXPECT_EQ(deLista("1", "4", "PRECIO4"), l4);
    EXPECT_EQ(deLista("2", "5", "PRECIO4"), l5);
    EXPECT_EQ(trabajo(), 0);

    // -100 % on the same items writes nothing and names both
    testsupport::op().clear();
    std::vector<Rechazo> r;
    ASSERT_EQ(corre(-100, "1,2", "1", false, {}, &r), FinAumento::Terminado);
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(deLista("1", "1", "PRECIO4"), cur(186.27));
    EXPECT_EQ(deLista("2", "1", "PRECIO4"), cur(202.04));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text,
              "No se modificaron estos articulos porque su precio de venta quedaria en 0 o menos:\r\n"
              "1 - lista 1\r\n2 - lista 1");
    EXPECT_EQ(trabajo(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motores, Aumento, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

// Cancels at its second progress step.
class CancelaALaMitad final : public Avance {
public:
    void Muestra(bool) override {}
    void Dibuja(double, const QString& t) override { textos.push_back(t); }
    bool Cancelado() override { return textos.size() >= 2; }
    std::vector<QString> textos;
};

class AumentoSQLite : public Aumento {};

TEST_P(AumentoSQLite, ACancelOrARefusedRowChangesNothing)
{
    for (int i = 0; i < 300; ++i)
        lista("N" + QString::number(i), "91", "10", 0, "100");
    Pedido pedido{10, "", "91", false, ""};
    AumentoPrecios run(pedido, AjustesAumento::lee());
    CancelaALaMitad avance;
    EXPECT_THROW(run.Ejecuta(&avance), AumentoCancelado);
    EXPECT_EQ(avance.textos[0], " Leidos: 1 DE 304 Avance: ");
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(150));
    EXPECT_EQ(trabajo(), 0);

    ASSERT_NO_FATAL_FAILURE(
        trigger("NO_PRECIO4", "UPDATE OF PRECIO4 ON V_MA_PRECIOS WHEN NEW.IDARTICULO = '" + cod("D'1").replace("'", "''") + "'",
                "lista cerrada"));
    // the error dialog: Retry with the trigger still there, then leave
    testsupport::op().pushAnswer(Msg::Retry);
    testsupport::op().pushAnswer(Msg::Abort);
    EXPECT_EQ(corre(10, "A,D'1", "91"), FinAumento::Fallido);
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(150));
    EXPECT_EQ(trabajo(), 0);
    int dialogos = 0;
    for (const OperatorPrompt& p : testsupport::op().prompts())
        dialogos += p.text.contains("lista cerrada");
    EXPECT_EQ(dialogos, 2);
    // Retry once the trigger is gone runs the call whole
    testsupport::op().clear();
    testsupport::op().push([](const OperatorPrompt&, ModalRequest*) {
        ejecuta("DROP TRIGGER NO_PRECIO4");
        return QVariant(int(Msg::Retry));
    });
    EXPECT_EQ(corre(10, "A,D'1", "91"), FinAumento::Terminado);
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(165));
    EXPECT_EQ(deLista("D'1", "91", "PRECIO4"), cur(165));
}

TEST_P(AumentoSQLite, AnEarlierWorkTableIsMadeAgain)
{
    ejecuta("DROP TABLE AUX_AUMENTO_PRECIOS");
    ejecuta("CREATE TABLE AUX_AUMENTO_PRECIOS (ID int identity(1,1) NOT NULL, CLAVE varchar(40) NOT NULL, "
            "TABLA varchar(30) NOT NULL, IDFILA int NOT NULL DEFAULT 0, IDARTICULO char(25) NOT NULL, "
            "PRECIO money NULL, UTILIDAD money NULL, CONSTRAINT PK_AUX_AUMENTO_PRECIOS PRIMARY KEY (ID))");
    ejecuta(Esquema::script("upgrades/007.sql"));
    EXPECT_TRUE(valor("SELECT COL_LENGTH('AUX_AUMENTO_PRECIOS', 'ID')").isNull());
    EXPECT_EQ(corre(10, "A", "91"), FinAumento::Terminado);
    EXPECT_EQ(deLista("A", "91", "PRECIO4"), cur(165));
    EXPECT_EQ(trabajo(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motor, AumentoSQLite, ::testing::Values(Engine::SQLite),
                         [](const auto&) { return "SQLite"; });

class AumentoPostgreSQL : public Aumento {};

// The server cuts the session's connection in the middle of a run: nothing
// changes, the operator reads why in Spanish, and Retry connects again and
// makes the run whole, once.
TEST_P(AumentoPostgreSQL, RetryAfterALostConnectionConnectsAndRunsAgain)
{
    PG_SERVER_OR_SKIP(pg);
    // the server ends the session's backend when the run writes its first
    // new price into the work table, once
    const QString base = ModGlobal::gDB().gDBName.toLower();
    ASSERT_TRUE(pg->adminExec("CREATE SEQUENCE corte_aumento", base));
    ASSERT_TRUE(pg->adminExec("GRANT ALL ON SEQUENCE corte_aumento TO PUBLIC", base));
    ASSERT_TRUE(pg->adminExec("CREATE FUNCTION corta_aumento() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ "
                              "BEGIN IF nextval('corte_aumento') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                              "PERFORM pg_sleep(5); END IF; RETURN NULL; END $$",
                              base));
    ASSERT_TRUE(pg->adminExec("CREATE TRIGGER corte_aumento AFTER INSERT ON aux_aumento_precios FOR EACH ROW "
                              "WHEN (NEW.tabla = 'V_MA_PRECIOS') EXECUTE FUNCTION corta_aumento()",
                              base));
    QStringList dialogos;
    testsupport::op().push([&](const OperatorPrompt& p, ModalRequest*) {
        dialogos << p.text;
        return QVariant(int(Msg::Retry));
    });
    EXPECT_EQ(corre(10, "A,D'1", "91"), FinAumento::Terminado);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains("Se perdio la conexion con el servidor de la base de datos.")) << dialogos[0].toStdString();
    EXPECT_TRUE(dialogos[0].contains("Reintentar vuelve a conectar")) << dialogos[0].toStdString();
    EXPECT_FALSE(dialogos[0].contains("terminating")) << dialogos[0].toStdString();
    for (const char* a : {"A", "D'1"})
        EXPECT_EQ(deLista(a, "91", "PRECIO4"), cur(165)) << a;
    EXPECT_EQ(trabajo(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motor, AumentoPostgreSQL, ::testing::Values(Engine::PostgreSQL),
                         [](const auto&) { return "PostgreSQL"; });

}  // namespace
