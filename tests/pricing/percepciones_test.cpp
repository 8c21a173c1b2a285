// Perceptions of the document totals, from the perception definitions of a
// real database.

#include <gtest/gtest.h>

#include "base_precios.h"
#include "core/modglobal.h"
#include "pricing/clstotales.h"
#include "pricing/pasos.h"
#include "totales_util.h"

namespace {

using preciostest::cfg;
using preciostest::ejecuta;
using totalestest::cur;

// Checks the perception amounts, rates and total that CalculaPercepciones works out for a
// document, on SQLite and PostgreSQL. SetUp opens a database and loads the settings and five
// perception definitions the tests share. Each row of the case table then sets its own price
// settings, fills a TotalesDocumento and runs the calculation, which changes that document in
// place and leaves the total and the rates in the clsTotales object. Both objects are therefore
// compared afterwards.
class Percepciones : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        preciostest::abreBase(GetParam(), QStringLiteral("PREPERC"));
        cfg(QStringLiteral("PIVA"), QStringLiteral("21"));
        cfg(QStringLiteral("AGENTEDERETENCION"), QStringLiteral("SI"));
        cfg(QStringLiteral("AGENTEDERETENCIONGAN"), QStringLiteral("SI"));
        cfg(QStringLiteral("PuntoVentaRentas"), QStringLiteral("1"));
        // Perceptions are rounded to these two decimals, while a backed-out net or VAT keeps four,
        // as in 98.374 and 20.6585.
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        // Identifiers are stored right-aligned in four characters, while the cases ask for them
        // unpadded, as "1" or "10".
        ejecuta(QStringLiteral(
            "INSERT INTO V_TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible, CIVA_Excluir3) "
            "VALUES ('   1', 'IVA 3', 3, 0, '0')"));
        // Without a column list the values go by position, so they must follow the table's column
        // order.
        ejecuta(QStringLiteral("INSERT INTO V_TA_PERCEPCION VALUES ('   2', 'IVA 3 minimo 100', 3, 100, '0')"));
        ejecuta(QStringLiteral("INSERT INTO V_TA_PERCEPCION VALUES ('   3', 'IVA excluida', 3, 0, '1')"));
        ejecuta(QStringLiteral("INSERT INTO V_TA_PERCEPCION VALUES ('  10', 'IB 2', 2, 0, NULL)"));
        ejecuta(QStringLiteral("INSERT INTO V_TA_PERCEPCION VALUES ('  11', 'IB sin tasa', 0, 0, NULL)"));
    }
    void TearDown() override { preciostest::cierraBase(); }
};

TEST_P(Percepciones, Casos)
{
    struct Caso {
        const char* nombre;
        const char* idIva;
        const char* idIb;
        // With finales set and a single VAT rate, the gross is split again: 124 / (1 + 0.21 +
        // 0.03) gives net 100, VAT 21 and perception 3.
        bool finales, finalesPerc, compra;
        // Matched against PuntoVentaRentas, which is 1. For "0001" the base includes internal
        // taxes: (100 + 10) * 0.02 = 2.2. For "0002" it does not: (131 - 10) / 1.23 = 98.374, and
        // 2 percent of that is 1.97.
        const char* sucursal;
        // The net must exceed the minimum: 100 against 100 gives nothing, 100.01 gives 3. A net of
        // -200 still gives -6.
        const char* neto;
        const char* iva;
        const char* internos;
        // A second VAT rate prevents the split, so the VAT of 24 stays as it came.
        float alic2;
        // Perceptions already on the document. The excluded definition keeps the 5, but a minimum
        // not reached clears it to 0.
        const char* ri;
        const char* rb;
        // Taken off the base first: (100 - 20) * 0.03 = 2.4.
        const char* recargo;
        // expected
        const char* total;
        const char* percIva;
        // An IB definition with rate 0 keeps the incoming 7, unless the net fails the VAT
        // definition's minimum, as 80 does against 100.
        const char* percIb;
        // With internal taxes in the base, their own perception leaves the gross too: (131 - 10 -
        // 0.2) / 1.23 = 98.2114.
        const char* netoDespues;
        const char* ivaDespues;
        const char* porcIva;
        const char* porcIb;
    } casos[] = {
        {"IVA vuelta atras", "1", "", true, false, false, "", "100", "24", "0", 0, "0", "0", "0",
         "124", "3", "0", "100", "21", "3", "0"},
        {"minimo igual", "2", "", false, false, false, "", "100", "21", "0", 0, "5", "0", "0",
         "121", "0", "0", "100", "21", "0", "0"},
        {"minimo superado", "2", "", false, false, false, "", "100.01", "21", "0", 0, "0", "0", "0",
         "121.01", "3", "0", "100.01", "21", "3", "0"},
        {"neto negativo", "2", "", false, false, false, "", "-200", "-42", "0", 0, "0", "0", "0",
         "-242", "-6", "0", "-200", "-42", "3", "0"},
        {"excluida", "3", "", false, false, false, "", "100", "21", "0", 0, "5", "0", "0",
         "121", "5", "0", "100", "21", "3", "0"},
        {"dos alicuotas", "1", "", true, false, false, "", "100", "24", "0", 10.5f, "0", "0", "0",
         "124", "3", "0", "100", "24", "3", "0"},
        {"recargo fuera de la base", "1", "", false, false, false, "", "100", "21", "0", 0, "0", "0", "20",
         "121", "2.4", "0", "100", "21", "3", "0"},
        {"IB mismo punto", "", "10", false, true, false, "0001", "100", "21", "10", 0, "0", "0", "0",
         "131", "0", "2.2", "100", "21", "0", "2"},
        {"IB otro punto", "", "10", false, true, false, "0002", "100", "21", "10", 0, "0", "0", "0",
         "131", "0", "1.97", "98.374", "20.6585", "0", "2"},
        {"IB neto e impuestos", "", "10", true, false, false, "1", "100", "21", "10", 0, "0", "0", "0",
         "131", "0", "2.16", "98.2114", "20.6244", "0", "2"},
        {"IB sin tasa, minimo del IVA", "2", "11", false, false, false, "", "150", "31.5", "0", 0, "0", "7", "0",
         "181.5", "4.5", "7", "150", "31.5", "3", "0"},
        {"minimo del IVA arrastrado", "2", "11", false, false, false, "", "80", "16.8", "0", 0, "0", "7", "0",
         "96.8", "0", "0", "80", "16.8", "0", "0"},
        {"sin identificador", "", "", false, false, false, "", "0", "0", "0", 0, "1.234", "0", "0",
         "0", "1.23", "0", "0", "0", "0", "0"},
        {"compra", "1", "10", false, false, true, "", "100", "21", "0", 0, "1.234", "0", "0",
         "121", "1.234", "0", "100", "21", "0", "0"},
    };
    for (const Caso& k : casos) {
        cfg(QStringLiteral("PreciosFinales"), k.finales ? QStringLiteral("SI") : QStringLiteral("NO"));
        cfg(QStringLiteral("PreciosFinalesPerc"), k.finalesPerc ? QStringLiteral("SI") : QStringLiteral("NO"));
        clsTotales c;
        // A purchase ignores both identifiers and keeps the incoming 1.234 unrounded, where a sale
        // without identifiers rounds it to 1.23.
        c.mEsProveedores = k.compra;
        ArgsTotalizar a;
        a.IdPercIVA = QString::fromLatin1(k.idIva);
        a.IDPercIB = QString::fromLatin1(k.idIb);
        a.Sucursal = QString::fromLatin1(k.sucursal);
        TotalesDocumento t;
        t.TotalNetoGravado = cur(k.neto);
        t.TotalIVA = cur(k.iva);
        t.TotalImpuestoInterno = cur(k.internos);
        t.AlicIVA1 = 21;
        t.AlicIVA2 = k.alic2;
        t.TotalPercepcionIVA = cur(k.ri);
        t.TotalPercepcionIB = cur(k.rb);
        t.RecargoConceptos = cur(k.recargo);
        Precios::Pasos paso(QStringLiteral("Totalizar"));
        c.CalculaPercepciones(a, t, paso);
        EXPECT_FALSE(paso.abandonado()) << k.nombre;
        EXPECT_EQ(c.mTotal, cur(k.total)) << k.nombre;
        EXPECT_EQ(t.TotalPercepcionIVA, cur(k.percIva)) << k.nombre;
        EXPECT_EQ(t.TotalPercepcionIB, cur(k.percIb)) << k.nombre;
        EXPECT_EQ(t.TotalNetoGravado, cur(k.netoDespues)) << k.nombre;
        EXPECT_EQ(t.TotalIVA, cur(k.ivaDespues)) << k.nombre;
        EXPECT_EQ(c.mPorcentajeRetIVA, cur(k.porcIva)) << k.nombre;
        EXPECT_EQ(c.mPorcentajeRetIB, cur(k.porcIb)) << k.nombre;
        // Only the two IB cases whose net changes get here; the first case is split back to the
        // same 100.
        if (cur(k.netoDespues) != cur(k.neto)) {
            // A back-out puts the net and its VAT in the first slot.
            EXPECT_EQ(t.TotalNetoGravado1, t.TotalNetoGravado) << k.nombre;
            EXPECT_EQ(t.TotalIVA1, t.TotalIVA) << k.nombre;
            EXPECT_EQ(t.TotalParcial, t.TotalNetoGravado) << k.nombre;
        }
    }
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// An identifier reaches the statement quoted: an apostrophe finds no row
// and breaks nothing.
TEST_P(Percepciones, IdentificadorConApostrofe)
{
    clsTotales c;
    ArgsTotalizar a;
    a.IdPercIVA = QStringLiteral("1' OR '1'='1");
    TotalesDocumento t;
    // Any 3 percent definition without a minimum would give 3 on this net, so a zero shows that no
    // row was matched.
    t.TotalNetoGravado = cur("100");
    Precios::Pasos paso(QStringLiteral("Totalizar"));
    c.CalculaPercepciones(a, t, paso);
    EXPECT_TRUE(t.TotalPercepcionIVA.isZero());
    EXPECT_TRUE(c.mPorcentajeRetIVA.isZero());
    EXPECT_TRUE(testsupport::op().messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Motores, Percepciones, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         preciostest::nombreMotor);

}  // namespace
