// Amount helpers and price rounding: worked cases.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/currency.h"
#include "pricing/articulos_precios.h"
#include "pricing/clstotales.h"
#include "pricing/pasos.h"
#include "testsupport.h"

namespace {

Currency cur(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

TEST(Montos, IvaYDescuentos)
{
    struct Caso {
        const char* nombre;
        Currency obtenido;
        const char* esperado;
    } casos[] = {
        {"sin IVA 100 al 21", clsTotales::ImporteSinAlicIva(cur("100"), 21), "82.6446"},
        {"sin IVA 121 al 21", clsTotales::ImporteSinAlicIva(cur("121"), 21), "100"},
        {"sin IVA 10 al 10.5", clsTotales::ImporteSinAlicIva(cur("10"), 10.5), "9.0498"},
        {"con IVA 100 al 21", clsTotales::ImporteConIva(cur("100"), 21), "121"},
        {"dto 12.5 de 80", clsTotales::ImportePorcentajeDto(cur("80"), 12.5), "10"},
        {"80 menos 12.5", clsTotales::ImporteMenosPorcDto(cur("80"), 12.5), "70"},
        {"dto 0", clsTotales::ImportePorcentajeDto(cur("80"), 0), "0"},
        {"menos 0", clsTotales::ImporteMenosPorcDto(cur("80"), 0), "80"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtenido.toString(), QString::fromLatin1(c.esperado)) << c.nombre;
}

TEST(Montos, RedondeoDePrecios)
{
    struct Caso {
        const char* valor;
        const char* paso;
        int16_t decimales;
        const char* esperado;
    } casos[] = {
        {"12.31", "0.05", 2, "12.35"}, {"12.35", "0.05", 2, "12.35"}, {"0.30", "0.05", 2, "0.3"},
        {"1.01", "0.1", 2, "1.1"},     {"1.00", "0.1", 2, "1"},       {"0.70", "0.1", 2, "0.7"},
        {"101", "10", 0, "110"},       {"100", "10", 0, "100"},       {"0", "10", 0, "0"},
        {"10.001", "1", 2, "11"},      {"-10.30", "1", 2, "-9"},      {"2.375", "0.375", 4, "2.375"},
        {"2.40", "0.375", 4, "2.625"}, {"-1.625", "0.375", 4, "-1.625"}, {"2.5", "0.5", 2, "2.5"},
        {"1.25", "0.25", 2, "1.25"},
        // Steps without an exact single form: a value whose distance to its
        // whole number equals the step is not kept for that (0.3 as a single
        // is 0.300000011920929, never a distance of four decimals).
        {"2.30", "0.3", 2, "2.4"},     {"2.40", "0.3", 2, "2.4"},     {"0.30", "0.3", 2, "0.3"},
        {"2.10", "0.3", 2, "2.1"},     {"-2.30", "0.3", 2, "-1.8"},   {"1258.51", "0.3", 2, "1258.8"},
        {"1.40", "0.4", 2, "1.6"},     {"1.70", "0.7", 2, "2.1"},     {"2.80", "0.7", 2, "2.8"},
        {"0.05", "0.7", 2, "0.7"},     {"-1.30", "0.7", 2, "0"},      {"2936.55", "0.7", 2, "2937.2"},
        // The demo's step of a cent: a price on the step stays at any size
        // (prices above about 2.237 used to gain a cent on every pass); a
        // price off the step goes up to the next cent once.
        {"2236.99", "0.01", 2, "2236.99"}, {"2237", "0.01", 2, "2237"},     {"2237.01", "0.01", 2, "2237.01"},
        {"2449", "0.01", 2, "2449"},       {"2449.03", "0.01", 2, "2449.03"}, {"2305.625", "0.01", 2, "2305.63"},
        {"2305.63", "0.01", 2, "2305.63"}, {"99999.99", "0.01", 2, "99999.99"}, {"1234567.5", "0.01", 2, "1234567.5"},
        {"2449.0001", "0.01", 2, "2449.01"}, {"-2449", "0.01", 2, "-2449"},
    };
    for (const Caso& c : casos) {
        const Currency paso = cur(c.paso);
        const Currency una = Articulos::RedondeaPaso(cur(c.valor), c.decimales, paso);
        EXPECT_EQ(una.toString(), QString::fromLatin1(c.esperado)) << c.valor << " step " << c.paso;
        // Rounding what was rounded changes nothing: a window that rounds on
        // every visit keeps the price.
        EXPECT_EQ(Articulos::RedondeaPaso(una, c.decimales, paso), una) << c.valor << " rounded twice";
    }

    // The entry reads the start-up settings; a step of 0 leaves prices alone.
    Articulos::gRedondeo = Currency();
    Articulos::gDecimales = 3;
    EXPECT_EQ(Articulos::RedondeaPrecio(cur("12.3456")).toString(), QStringLiteral("12.3456"));
    Articulos::gRedondeo = cur("0.05");
    Articulos::gDecimales = 2;
    EXPECT_EQ(Articulos::RedondeaPrecio(cur("12.31")).toString(), QStringLiteral("12.35"));
    Articulos::gRedondeo = Currency();
    Articulos::gDecimales = 0;
}

// A rate of -100 or an amount out of range is an error for the caller,
// never a crash.
TEST(Montos, ErroresAritmeticos)
{
    EXPECT_THROW(clsTotales::ImporteSinAlicIva(cur("100"), -100), std::domain_error);
    const Currency enorme = Currency::fromRaw(INT64_MAX - 5);
    EXPECT_THROW(clsTotales::ImporteConIva(enorme, 21), std::overflow_error);
    EXPECT_THROW(Articulos::RedondeaPaso(enorme, 2, cur("10")), std::overflow_error);
}

// A failing step goes to the error dialog under the routine's name: retry
// runs it again, ignore goes on, anything else leaves the routine.
TEST(Montos, PasosConReintento)
{
    auto& op = testsupport::op();
    op.clear();
    op.pushAnswer(4);   // retry
    op.pushAnswer(5);   // ignore
    op.pushAnswer(3);   // abort
    Precios::Pasos paso(QStringLiteral("ImporteLista"));
    int intentos = 0;
    EXPECT_TRUE(paso([&] {
        if (++intentos < 2)
            throw std::overflow_error("x");
    }));
    EXPECT_EQ(intentos, 2);
    EXPECT_TRUE(paso([] { throw std::domain_error("x"); }));
    EXPECT_FALSE(paso([] { throw std::invalid_argument("x"); }));
    bool corrio = false;
    EXPECT_FALSE(paso([&] { corrio = true; }));
    EXPECT_FALSE(corrio);
    ASSERT_EQ(op.prompts().size(), 3u);
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("clsTotales - ImporteLista Aviso al operador!!! - 2 "));
    EXPECT_TRUE(op.prompts()[0].text.contains(QStringLiteral("(6)")));
    EXPECT_TRUE(op.prompts()[1].text.contains(QStringLiteral("(11)")));
    EXPECT_TRUE(op.prompts()[2].text.contains(QStringLiteral("(13)")));
    op.clear();
}

}  // namespace
