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

}  // namespace
