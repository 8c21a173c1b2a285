// The settings snapshot and the VAT set-up of a new pricing instance.

#include <gtest/gtest.h>

#include "base_precios.h"
#include "pricing/clstotales.h"

namespace {

using preciostest::cfg;
using preciostest::ejecuta;

// Each test gets a newly created SQLite base, so settings written by one cannot reach the next;
// the case without keys depends on that.
class Creacion : public ::testing::Test {
protected:
    void SetUp() override { preciostest::abreBase(Engine::SQLite, QStringLiteral("PRECREA")); }
    void TearDown() override { preciostest::cierraBase(); }
};

TEST_F(Creacion, BanderasYClaseOferta)
{
    {
        clsTotales t;   // no keys at all
        EXPECT_EQ(t.claseOferta(), 0);
        EXPECT_FALSE(t.ofertaPorDescuento());
        EXPECT_FALSE(t.preciosFinales());
        EXPECT_EQ(t.gAlicIVA, 0.0);
    }
    // Case does not matter for these flags: "si" and "Si" both switch one on.
    cfg(QStringLiteral("OfertaPorDescuento"), QStringLiteral("si"));
    cfg(QStringLiteral("Clase2ConIVA"), QStringLiteral("Si"));
    cfg(QStringLiteral("PreciosFinales"), QStringLiteral("SI "));   // not trimmed: off
    cfg(QStringLiteral("PIVA"), QStringLiteral("21"));
    struct {
        const char* texto;
        int clase;
    } clases[] = {{"2.5", 2}, {"3.5", 4}, {"x3", 0}, {"7 oferta", 7}};
    // The settings are read when the instance is built, so each text is stored first and a new
    // clsTotales made after it. The leading number is rounded half to even (2.5 gives 2, 3.5 gives
    // 4), and text that does not start with a number gives 0.
    for (const auto& c : clases) {
        cfg(QStringLiteral("ClasePrecioOferta"), QString::fromLatin1(c.texto));
        clsTotales t;
        EXPECT_EQ(t.claseOferta(), c.clase) << c.texto;
        EXPECT_TRUE(t.ofertaPorDescuento());
        EXPECT_TRUE(t.clase2ConIVA());
        EXPECT_FALSE(t.preciosFinales());
        EXPECT_EQ(t.gAlicIVA, 21.0);
    }
}

TEST_F(Creacion, CondicionIvaYUnidadDeNegocio)
{
    cfg(QStringLiteral("PIVA"), QStringLiteral("21"));
    cfg(QStringLiteral("PIVARec"), QStringLiteral("10,5"));
    struct {
        const char* condicion;
        bool sinTasas;
    } casos[] = {{" 5", true}, {"5.0", true}, {"7", true}, {"50", false}, {"1", false}};
    // The condition is compared as a number, not as text: " 5" and "5.0" both count as 5 and, like
    // 7, set both rates to zero, while "50" keeps them. The member still holds the text exactly as
    // stored.
    for (const auto& c : casos) {
        cfg(QStringLiteral("CONDIVAEMPRESA"), QString::fromLatin1(c.condicion));
        clsTotales t;
        EXPECT_EQ(t.mCondicionIvaEmpresa, QString::fromLatin1(c.condicion));
        EXPECT_EQ(t.gAlicIVA, c.sinTasas ? 0.0 : 21.0) << c.condicion;
        EXPECT_EQ(t.gAlicIvaRec, c.sinTasas ? 0.0 : 10.5) << c.condicion;
        // The purchase side keeps the rates.
        t.mEsProveedores = true;
        // Changing a field has no effect on the rates until VerAlicIVA works them out again.
        t.VerAlicIVA();
        EXPECT_EQ(t.gAlicIVA, 21.0);
    }

    // A unit without "Cuit" takes the company's condition even when it has
    // its own key; a unit with "Cuit" takes its own (empty when missing).
    cfg(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("5"));
    cfg(QStringLiteral("CONDICIONIVA_UN_2"), QStringLiteral(" 1 "));
    ejecuta(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, Cuit) VALUES ('   2', '')"));
    ejecuta(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, Cuit) VALUES ('   3', '30-1')"));
    ejecuta(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, Cuit) VALUES ('   4', '30-2')"));
    clsTotales t;
    t.mUnegocio = QStringLiteral("2");
    t.VerAlicIVA();
    EXPECT_EQ(t.mCondicionIvaEmpresa, QStringLiteral("5"));
    EXPECT_EQ(t.gAlicIVA, 0.0);
    // With a Cuit, unit 2 now takes its own key. The stored " 1 " comes back trimmed, unlike the
    // company's condition above.
    ejecuta(QStringLiteral("UPDATE V_TA_UNIDADNEGOCIO SET Cuit = '30-9' WHERE CODIGO = '   2'"));
    t.VerAlicIVA();
    EXPECT_EQ(t.mCondicionIvaEmpresa, QStringLiteral("1"));
    EXPECT_EQ(t.gAlicIVA, 21.0);
    // Unit 4 has a Cuit but no key, so its condition is empty, which is not an exempting one, and
    // the rate stays at 21.
    t.mUnegocio = QStringLiteral("4");
    t.VerAlicIVA();
    EXPECT_EQ(t.mCondicionIvaEmpresa, QString());
    EXPECT_EQ(t.gAlicIVA, 21.0);
}

TEST_F(Creacion, InicializaCeroSoloLoMarcado)
{
    clsTotales t;
    t.mTotal = Currency(10);
    t.mNetoGravado1CDto = Currency(5);
    t.mTotalCobrado = Currency(7);
    t.mDescuento2 = 3;
    t.mCtaPercepcionesOTRAS = QStringLiteral("X");
    // The reset is partial: mNetoGravado1CDto and mTotalCobrado keep their values, so code that
    // reuses an instance cannot count on zeros there.
    t.Inicializa();
    EXPECT_TRUE(t.mTotal.isZero());
    EXPECT_EQ(t.mDescuento2, 0.0);
    EXPECT_TRUE(t.mCtaPercepcionesOTRAS.isEmpty());
    EXPECT_EQ(t.mNetoGravado1CDto, Currency(5));
    EXPECT_EQ(t.mTotalCobrado, Currency(7));
    // Before any totalling the customer's condition is empty: no surcharge VAT.
    EXPECT_TRUE(t.ImporteIVAREC(Currency(100), Currency(10)).isZero());
    // The condition is looked at on each call, so setting it is enough for the same arguments to
    // give 10 instead of zero.
    t.totales().pCondicionIVA = QStringLiteral("2");
    EXPECT_EQ(t.ImporteIVAREC(Currency(100), Currency(10)), Currency(10));
}

}  // namespace
