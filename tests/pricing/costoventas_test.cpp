// A sale row under the item's new cost, as one table: the price kept, the
// mark-up it gives over the new cost (net of VAT in a list whose prices
// include it, not for an exempt item), a row without price or cost.

#include <gtest/gtest.h>

#include "platform/utilidades.h"
#include "pricing/costoventas.h"

namespace {

Currency m(const char* t) { return Utilidades::TextoACur(QString::fromLatin1(t)); }

TEST(ConCosto, TablaDeCasos)
{
    struct Caso {
        const char* nota;
        bool conIva, exento;
        const char* precio;
        const char* costo;
        const char* utilidad;   // stored after the new cost
        const char* costoFila;  // stored after the new cost
    };
    const Caso casos[] = {
        {"without VAT", false, false, "150", "120", "25", "120"},
        {"prices with VAT, net first", true, false, "217,8", "120", "50", "120"},
        {"exempt item: no VAT to take off", true, true, "217,8", "120", "81,5", "120"},
        {"a loss", false, false, "100", "120", "-16,67", "120"},
        {"no price: mark-up kept", false, false, "0", "120", "40", "120"},
        {"no cost: the row as stored", false, false, "150", "0", "40", "100"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nota);
        Precios::ReglasCosto r;
        r.datos = {c.exento, 21, 10, 2, false};
        r.decimalesUtilidad = 2;
        const Precios::FilaCosto guardada{QStringLiteral("   4"), c.conIva, m("100"), m(c.precio), m("40")};
        const Precios::FilaCosto f = Precios::ConCosto(guardada, m(c.costo), r);
        EXPECT_EQ(f.lista, guardada.lista);
        EXPECT_EQ(f.precio, guardada.precio);
        EXPECT_EQ(f.costo, m(c.costoFila));
        EXPECT_EQ(f.utilidad, m(c.utilidad));
    }
}

// The row every writer stores: the mark-up is worked out from the price as
// stored (with VAT taken off unrounded), so that it gives that price back.
TEST(FilaVenta, ElMargenEsElQueDaElPrecioGuardado)
{
    struct Caso {
        const char* nota;
        bool conIva;
        const char* costo;
        const char* precio;
        const char* utilidad;   // stored
    } const casos[] = {
        {"VAT list: 36,57 would give 198,30", true, "120", "198,29", "36,56"},
        {"VAT list, the list's own price", true, "1395", "2162,25", "28,1"},
        {"a price rounded to the cent", false, "100", "0,01", "-99,99"},
        {"100,56 over 109,25", false, "109,25", "100,56", "-7,95"},
        {"no cost: the mark-up given", false, "0", "150", "40"},
        {"no price: the mark-up given", true, "120", "0", "40"},
    };
    Precios::ReglasCosto r;
    r.datos = {false, 21, 10, 2, false};
    r.decimalesUtilidad = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nota);
        const Precios::FilaCosto f =
            Precios::Fila(QStringLiteral("   5"), c.conIva, m(c.costo), m(c.precio), r, m("40"));
        EXPECT_EQ(f.costo, m(c.costo));
        EXPECT_EQ(f.precio, m(c.precio));
        EXPECT_EQ(f.utilidad, m(c.utilidad));
    }
    // cost, price of the class, mark-up, VAT kind and DESDETRIGGER 0 together
    const Precios::FilaCosto f = Precios::Fila(QStringLiteral("   5"), true, m("120"), m("198,29"), r);
    const auto columnas = Precios::Columnas(f, 4);
    const std::vector<std::pair<QString, QString>> esperadas = {{"COSTO", "120"},  {"PRECIO4", "198.29"},
                                                                {"UTILIDAD", "36.56"}, {"CONIVA", "1"},
                                                                {"DESDETRIGGER", "0"}};
    EXPECT_EQ(columnas, esperadas);
    // a new cost keeps the row's price as stored
    EXPECT_FALSE(Precios::SentenciaCosto(QStringLiteral("X"), f).contains(QStringLiteral("PRECIO4")));
}

// A row priced from its kept mark-up: the price unrounded, so that the
// mark-up kept gives it back; a mark-up of 0 in a list with VAT is the
// cost with VAT, not the bare cost.
TEST(FilaVenta, ElPrecioDeUnMargenConservado)
{
    struct Caso {
        const char* nota;
        bool conIva, exento;
        const char* costo;
        const char* utilidad;
        const char* precio;
    } const casos[] = {
        {"without VAT", false, false, "109,25", "40", "152,95"},
        {"with VAT, unrounded", true, false, "109,25", "50", "198,2888"},
        {"mark-up 0 with VAT", true, false, "100", "0", "121"},
        {"mark-up 0 without VAT", false, false, "100", "0", "100"},
        {"exempt item", true, true, "100", "50", "150"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nota);
        Precios::ReglasCosto r;
        r.datos = {c.exento, 21, 10, 2, false};
        const Precios::FilaCosto f =
            Precios::FilaDeUtilidad(QStringLiteral("   5"), c.conIva, m(c.costo), m(c.utilidad), r);
        EXPECT_EQ(f.costo, m(c.costo));
        EXPECT_EQ(f.utilidad, m(c.utilidad));
        EXPECT_EQ(f.precio, m(c.precio));
    }
}

// A mark-up given with a price is kept when the two agree (the price is the
// one the mark-up gives, or the mark-up the price's within half its last
// decimal, at least the mark-up decimals); otherwise it is the price's.
// No price step is configured here: the price must be the mark-up's exact.
TEST(FilaVenta, UnMargenQueConcuerdaConSuPrecioSeConserva)
{
    struct Caso {
        const char* nota;
        bool conIva;
        const char* costo;
        const char* precio;
        const char* dado;
        const char* utilidad;   // stored
    } const casos[] = {
        {"33,33 beside 200 over 150", false, "150", "200", "33,33", "33,33"},
        {"33,333 beside 200 over 150", false, "150", "200", "33,333", "33,333"},
        {"33,3 is a price of its own", false, "150", "200", "33,3", "33,33"},
        {"the mark-up's exact price", false, "109,25", "175,8925", "61", "61"},
        {"61 beside a price rounded up", false, "109,25", "175,9", "61", "61,01"},
        {"a cent away, with VAT", true, "743,75", "743,75", "-9,5", "-9,5"},
        {"two cents away, with VAT", true, "743,75", "743,73", "-9,5", "-9,5"},
        {"far away, with VAT", true, "743,75", "750", "-9,5", "-8,74"},
    };
    Precios::ReglasCosto r;
    r.datos = {false, 10.5f, 21, 2, false};
    r.decimalesUtilidad = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nota);
        const Precios::FilaCosto f =
            Precios::Fila(QStringLiteral("   5"), c.conIva, m(c.costo), m(c.precio), r, m(c.dado));
        EXPECT_EQ(f.precio, m(c.precio));
        EXPECT_EQ(f.utilidad, m(c.utilidad));
        EXPECT_EQ(Precios::Concuerdan(m(c.costo), m(c.precio), f.utilidad, c.conIva, r), true);
    }
}

}  // namespace
