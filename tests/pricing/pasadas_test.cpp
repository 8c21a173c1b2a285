// The line passes of the document totals and the VAT-rate slots, on small
// in-memory grids.

#include <gtest/gtest.h>

#include "base_precios.h"
#include "core/modglobal.h"
#include "pricing/clstotales.h"
#include "pricing/pasos.h"
#include "totales_util.h"

namespace {

using preciostest::cfg;
using totalestest::cur;
using totalestest::grilla;

class Pasadas : public ::testing::Test {
protected:
    void SetUp() override
    {
        preciostest::abreBase(Engine::SQLite, QStringLiteral("PREPASADAS"));
        cfg(QStringLiteral("PIVA"), QStringLiteral("21"));
        cfg(QStringLiteral("PIVARec"), QStringLiteral("10,5"));
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        ModGlobal::gUnidadBL.clear();
        ModGlobal::gUnidadM3.clear();
        ModGlobal::gUnidadKG.clear();
    }
    void TearDown() override
    {
        ModGlobal::gUnidadM3.clear();
        ModGlobal::gUnidadKG.clear();
        preciostest::cierraBase();
    }
    Precios::Pasos paso{QStringLiteral("Totalizar")};
};

struct Slot {
    float alic;
    const char* iva;
    const char* neto;
};

void esperaSlots(const TotalesDocumento& t, std::initializer_list<Slot> slots)
{
    const float alic[] = {t.AlicIVA1, t.AlicIVA2, t.AlicIVA3};
    const Currency iva[] = {t.TotalIVA1, t.TotalIVA2, t.TotalIVA3};
    const Currency neto[] = {t.TotalNetoGravado1, t.TotalNetoGravado2, t.TotalNetoGravado3};
    int i = 0;
    for (const Slot& s : slots) {
        EXPECT_EQ(alic[i], s.alic) << "slot " << i + 1;
        EXPECT_EQ(iva[i], cur(s.iva)) << "slot " << i + 1;
        EXPECT_EQ(neto[i], cur(s.neto)) << "slot " << i + 1;
        ++i;
    }
    for (; i < 3; ++i)
        EXPECT_EQ(alic[i], 0.f) << "slot " << i + 1;
}

// Taxed and exempt tasks, a blank code, a rate of the line's own, and a
// line without time that claims its slot with nothing in it.  The VAT
// surcharge of a task is at half its rate.
TEST_F(Pasadas, Tareas)
{
    GrillaMemoria g = grilla({
        {{0, "T1"}, {2, "1:30"}, {6, "100"}},
        {{0, "T2"}, {2, "1"}, {6, "50"}, {5, "1"}},
        {{0, "  "}, {2, "5"}, {6, "999"}},
        {{0, "T4"}, {2, "2"}, {6, "100"}, {23, "10,5"}},
        {{0, "T5"}, {2, "0"}, {6, "100"}, {23, "27"}},
    });
    clsTotales c;
    c.totales().pCondicionIVA = QStringLiteral("2");   // surcharge applies
    ArgsTotalizar a;
    a.MSFlexGrid1 = &g;
    TotalesDocumento t;
    c.SumaTareas(a, t, paso);
    EXPECT_EQ(t.TotalParcial, cur("400"));
    EXPECT_EQ(t.TotalServiciosSinIVA, cur("400"));
    EXPECT_EQ(t.TotalNetoNoGravado, cur("50"));
    EXPECT_EQ(t.TotalNetoNOGravadoServicios, cur("50"));
    EXPECT_EQ(t.TotalNetoGravado, cur("350"));
    EXPECT_EQ(t.TotalNetoGravadoServicios, cur("350"));
    EXPECT_EQ(t.TotalIVA, cur("52.5"));
    EXPECT_EQ(t.TotalIvaServicios, cur("52.5"));
    EXPECT_EQ(t.TotalIVARec, cur("26.25"));
    EXPECT_TRUE(t.TieneTasaIVADiferencial);
    esperaSlots(t, {{21.f, "31.5", "150"}, {10.5f, "21", "200"}, {27.f, "0", "0"}});

    // Exempt services: everything untaxed, no slot, no VAT.
    a.ExIvaServicios = true;
    TotalesDocumento e;
    c.SumaTareas(a, e, paso);
    EXPECT_EQ(e.TotalNetoNoGravado, cur("400"));
    EXPECT_TRUE(e.TotalIVA.isZero());
    esperaSlots(e, {});
}

TEST_F(Pasadas, Articulos)
{
    GrillaMemoria g = grilla({
        {{0, "A1"}, {8, "2"}, {20, "100"}, {36, "21"}, {99, "10"}, {43, "1"}},
        {{0, "A2"}, {8, "1"}, {20, "100"}, {36, "10,5"}, {14, "10"}, {99, "-4"}, {96, "0,5"}},
        {{0, "A3"}, {8, "1"}, {20, "100"}, {19, " 1"}},
        {{0, "A4"}, {8, "1"}, {20, "100"}, {36, "27"}},
        {{0, "A5"}, {8, "1"}, {20, "100"}, {36, "5"}},
        {{0, ""}, {8, "7"}, {20, "100"}},
    });
    clsTotales c;
    ArgsTotalizar a;
    a.MSFlexGrid2 = &g;
    TotalesDocumento t;
    c.SumaArticulos(a, t, paso);
    EXPECT_EQ(t.TotalParcial, cur("596"));
    EXPECT_EQ(t.TotalRepuestosSinIVA, cur("596"));
    EXPECT_EQ(t.TotalNetoNoGravado, cur("100"));
    EXPECT_EQ(t.TotalNetoGravado, cur("496"));   // 490 of lines and 6 of column 99
    EXPECT_EQ(t.TotalNetoGravadoInsumos, cur("490"));
    EXPECT_EQ(t.TotalIVA, cur("83.45"));
    EXPECT_EQ(t.TotalIvaInsumos, cur("83.45"));
    EXPECT_EQ(c.mImporteIVAInsumos, cur("83.45"));
    EXPECT_EQ(t.TotalImpuestoInterno, cur("2"));
    EXPECT_EQ(t.TotalImpuestoITC, cur("0.5"));
    EXPECT_EQ(c.mTotalBL, cur("6"));   // no package unit: the quantities
    // The fourth rate (5) counts in the VAT but in no slot.
    esperaSlots(t, {{21.f, "42", "200"}, {10.5f, "9.45", "90"}, {27.f, "27", "100"}});

    // No grid: the quantity totals are still cleared.
    c.mTotalBL = cur("9");
    a.MSFlexGrid2 = nullptr;
    TotalesDocumento vacio;
    c.SumaArticulos(a, vacio, paso);
    EXPECT_TRUE(c.mTotalBL.isZero());
}

// Column 99: a negative sum stays out of the nets; a positive one goes to
// the untaxed net when the taxed net is not above zero.
TEST_F(Pasadas, ImporteAdicional)
{
    struct Caso {
        const char* nombre;
        const char* exento;
        const char* adicional;
        const char* gravado;
        const char* noGravado;
        const char* parcial;
    } casos[] = {
        {"negativo", "", "-10", "100", "0", "90"},
        {"positivo gravado", "", "10", "110", "0", "110"},
        {"positivo sin gravado", "1", "10", "0", "110", "110"},
    };
    for (const Caso& k : casos) {
        GrillaMemoria g = grilla({{{0, "A"}, {8, "1"}, {20, "100"}, {19, k.exento}, {99, k.adicional}}});
        clsTotales c;
        ArgsTotalizar a;
        a.MSFlexGrid2 = &g;
        TotalesDocumento t;
        c.SumaArticulos(a, t, paso);
        EXPECT_EQ(t.TotalNetoGravado, cur(k.gravado)) << k.nombre;
        EXPECT_EQ(t.TotalNetoNoGravado, cur(k.noGravado)) << k.nombre;
        EXPECT_EQ(t.TotalParcial, cur(k.parcial)) << k.nombre;
    }
}

// A line whose shown final price differs from net plus VAT is worked back
// from the shown price, unless it has a discount, the document is "NP", or
// neither the letter is B nor prices are final.
TEST_F(Pasadas, AjustePrecioFinal)
{
    struct Caso {
        const char* nombre;
        const char* letra;
        const char* tc;
        const char* dto;
        const char* neto;
        const char* iva;
    } casos[] = {
        {"ajustada", "b", "FC", "", "83.0579", "17.4421"},
        {"letra A", "A", "FC", "", "82.6446", "17.3554"},
        {"pedido NP", "B", "np", "", "82.6446", "17.3554"},
        {"con descuento", "B", "FC", "0,00001", "82.6446", "17.3554"},
    };
    for (const Caso& k : casos) {
        GrillaMemoria g = grilla({{{0, "A"}, {8, "1"}, {20, "82,6446"}, {17, "100,5"}, {36, "21"}, {14, k.dto}}});
        clsTotales c;
        c.mTc = QString::fromLatin1(k.tc);
        ArgsTotalizar a;
        a.MSFlexGrid2 = &g;
        a.Letra = QString::fromLatin1(k.letra);
        TotalesDocumento t;
        c.SumaArticulos(a, t, paso);
        EXPECT_EQ(t.TotalNetoGravado, cur(k.neto)) << k.nombre;
        EXPECT_EQ(t.TotalIVA, cur(k.iva)) << k.nombre;
        // The articles' own totals keep the unadjusted figures.
        EXPECT_EQ(t.TotalIvaInsumos, cur("17.3554")) << k.nombre;
        EXPECT_EQ(t.TotalNetoGravadoInsumos, cur("82.6446")) << k.nombre;
        esperaSlots(t, {{21.f, k.iva, k.neto}});
    }
}

TEST_F(Pasadas, OtrosConceptos)
{
    cfg(QStringLiteral("CtaRecargo"), QStringLiteral("   "));
    GrillaMemoria g = grilla({
        {{0, "C1"}, {1, "100"}},
        {{0, ""}, {1, "30"}, {3, " 43101 "}},
        {{0, "C3"}, {1, "50"}, {4, "rb"}},
        {{0, "C4"}, {1, "20"}, {4, "RI"}},
        {{0, "C5"}, {1, "40"}, {6, "-1"}},
        {{0, "C6"}, {1, "-50"}},
        {{0, "C7"}, {1, "10"}, {6, "1"}},
    });
    clsTotales c;
    ArgsTotalizar a;
    a.MSFlexGrid3 = &g;
    TotalesDocumento t;
    c.SumaOtrosConceptos(a, t, paso);
    EXPECT_EQ(t.RecargoConceptos, cur("30"));
    EXPECT_EQ(t.TotalPercepcionIB, cur("50"));
    EXPECT_EQ(t.TotalPercepcionIVA, cur("20"));
    EXPECT_EQ(t.TotalParcial, cur("100"));
    EXPECT_EQ(t.TotalOtrosSinIVA, cur("100"));
    EXPECT_EQ(t.TotalNetoGravado, cur("60"));
    EXPECT_EQ(t.TotalNetoNoGravado, cur("40"));
    EXPECT_EQ(t.TotalIVA, cur("12.6"));
    EXPECT_EQ(c.mImporteIVAOtros, cur("12.6"));
    EXPECT_TRUE(t.TieneTasaIVADiferencial);
    // The negative line files under the general rate; "1" in column 6 is
    // taxed at the general rate but filed under a slot of rate 1.
    esperaSlots(t, {{21.f, "10.5", "50"}, {1.f, "2.1", "10"}});
}

// Slots take the first three distinct rates in order of arrival; rates
// compare as singles.
TEST_F(Pasadas, Alicuotas)
{
    TotalesDocumento t;
    t.AcumulaPorAlicuota(float(21.0), cur("21"), cur("100"));
    t.AcumulaPorAlicuota(float(10.5), cur("1.05"), cur("10"));
    t.AcumulaPorAlicuota(float(27.0), cur("2.7"), cur("10"));
    t.AcumulaPorAlicuota(float(5.0), cur("5"), cur("100"));
    t.AcumulaPorAlicuota(21.f, cur("2.1"), cur("10"));
    t.AcumulaPorAlicuota(float(10.3), cur("1.03"), cur("10"));
    esperaSlots(t, {{21.f, "23.1", "110"}, {10.5f, "1.05", "10"}, {27.f, "2.7", "10"}});
    // A rate of zero claims nothing and files nowhere.
    TotalesDocumento cero;
    cero.AcumulaPorAlicuota(0.f, cur("1"), cur("1"));
    esperaSlots(cero, {});
}

}  // namespace
