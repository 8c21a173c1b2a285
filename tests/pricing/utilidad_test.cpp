// Mark-up and final price both ways, with and without VAT, as one table.

#include <gtest/gtest.h>

#include <stdexcept>

#include "pricing/utilidad.h"
#include "platform/utilidades.h"

namespace {

// Checks that Precios::CalPorcUtilidad gives the mark-up from cost and price when calUtilidad is
// set, and otherwise the price from cost and mark-up. Amounts are written as text with a decimal
// comma and go through one helper into Currency, so results are compared exactly, to four
// decimals. A table covers the figures; a second test covers arithmetic that must throw.
Currency m(const char* t) { return Utilidades::TextoACur(QString::fromLatin1(t)); }

TEST(CalPorcUtilidad, TablaDeCasos)
{
    struct Caso {
        const char* costo;
        const char* utilidad;
        const char* precio;
        bool calUtilidad;
        bool conIva;
        Precios::DatosUtilidad datos;
        const char* esperado;
        const char* nota;
    };
    // Fields go by position: exempt, rate, default rate, price decimals, mark-up respected. Rate
    // and default differ so that a mix-up shows: 130 becomes 157,3 at 21 but 143 at 10.
    const Precios::DatosUtilidad iva21{false, 21, 10, 2, false};
    const Precios::DatosUtilidad respeta{false, 21, 10, 2, true};
    // The VAT comes off before the mark-up is taken, with no rounding between: 157,31 / 1,21 =
    // 130,00826, so 30,0083 on a cost of 100. A net rounded to 130,01 would give 30,01.
    const Caso casos[] = {
        {"0", "0", "50", true, false, {}, "100", "no cost, a price"},
        {"0", "0", "0", true, false, {}, "0", "no cost, no price"},
        {"-1", "0", "0", true, false, {}, "0", "negative cost, no price"},
        {"-1", "0", "5", true, false, {}, "100", "negative cost, a price"},
        {"100", "25", "130", true, false, {}, "30", "a mark-up given but not respected"},
        {"100", "0", "0", true, false, {}, "-100", "no price"},
        {"100", "0", "0", false, true, iva21, "100", "mark-up 0: the cost, without VAT"},
        {"100", "30", "0", false, false, iva21, "130", "price without VAT"},
        {"100", "30", "0", false, true, iva21, "157,3", "price with VAT 21"},
        {"80", "12,5", "0", false, false, {}, "90", "decimal mark-up"},
        {"100", "0", "157,3", true, true, iva21, "30", "mark-up of a VAT price"},
        {"100", "0", "157,31", true, true, iva21, "30,0083", "net price unrounded"},
        {"100", "0", "130", true, false, iva21, "30", "mark-up without VAT"},
        {"3", "0", "4", true, false, {}, "33,3333", "through the general text"},
        {"100", "30", "999", true, false, respeta, "130", "mark-up respected: the price"},
        {"100", "30", "999", true, true, respeta, "157,3", "mark-up respected, with VAT"},
        {"100", "0", "130", true, false, respeta, "30", "mark-up respected but 0: the mark-up"},
        {"100", "30", "0", false, true, {true, 21, 10, 2, false}, "130", "exempt item"},
        {"100", "30", "0", false, true, {false, 0, 10, 2, false}, "143", "rate 0: the default rate"},
        {"100", "0", "157,31", true, true, {false, 21, 10, 0, false}, "30,0083", "price decimals play no part"},
        {"120", "0", "198,29", true, true, iva21, "36,5634", "36,57 would give 198,30 back"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(Precios::CalPorcUtilidad(m(k.costo), m(k.utilidad), m(k.precio), k.calUtilidad, k.conIva, k.datos),
                  m(k.esperado))
            << k.nota;
}

// A VAT factor of 0 or an amount out of range is an error, never a price.
TEST(CalPorcUtilidad, FallasDeAritmetica)
{
    // Rate -100 makes the factor 1 - 100/100 = 0. Not being 0 itself, the rate is used instead of
    // the default 21.
    const Precios::DatosUtilidad cero{false, -100, 21, 2, false};
    EXPECT_THROW(Precios::CalPorcUtilidad(m("100"), m("30"), m("0"), false, true, cero), std::domain_error);
    EXPECT_THROW(Precios::CalPorcUtilidad(m("100"), m("0"), m("130"), true, true, cero), std::domain_error);
    EXPECT_NO_THROW(Precios::CalPorcUtilidad(m("100"), m("30"), m("0"), false, false, cero))
        << "the rate is not used without VAT";
    // Half the range is a valid cost, but a mark-up of 500 multiplies it by six, three times the
    // limit.
    const Currency grande = Currency::fromRaw(INT64_MAX / 2);
    EXPECT_THROW(Precios::CalPorcUtilidad(grande, m("500"), m("0"), false, false, {}), std::overflow_error);
    // A respected mark-up makes the call return a price even with calUtilidad true, so the same
    // multiplication overflows.
    const Precios::DatosUtilidad r{false, 21, 21, 2, true};
    EXPECT_THROW(Precios::CalPorcUtilidad(grande, m("500"), m("0"), true, false, r), std::overflow_error);
    // Here the division overflows: a huge price over the smallest cost.
    EXPECT_THROW(Precios::CalPorcUtilidad(m("0,0001"), m("0"), grande, true, false, {}), std::overflow_error);
}

}  // namespace
