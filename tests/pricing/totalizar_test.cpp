// Document totals end to end: totals-only and card modes, the totals
// window's dialogue answered by the scripted operator, the purchase book
// and the supplier's purchase conditions.

#include <gtest/gtest.h>

#include <QDir>

#include "base_precios.h"
#include "core/modglobal.h"
#include "data/modglobal_db.h"
#include "pricing/clstotales.h"
#include "totales_util.h"

namespace {

using preciostest::cfg;
using preciostest::ejecuta;
using totalestest::cur;
using totalestest::grilla;

class Totalizar : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        preciostest::abreBase(GetParam(), QStringLiteral("PRETOTAL"));
        cfg(QStringLiteral("PIVA"), QStringLiteral("21"));
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        ModGlobal::gUsuarioLogeado.clear();
        testsupport::op().clear();
    }
    void TearDown() override
    {
        ModGlobal::gUsuarioLogeado.clear();
        testsupport::op().clear();
        preciostest::cierraBase();
    }
    // Two articles (one at 10.5 %, both showing their price with VAT), a
    // task and a concept.
    GrillaMemoria tareas = grilla({{{0, "T1"}, {2, "1"}, {6, "100"}}});
    GrillaMemoria articulos = grilla({
        {{0, "A1"}, {8, "2"}, {20, "50,1234"}, {17, "60,6493"}, {36, "21"}},
        {{0, "A2"}, {8, "1"}, {20, "100"}, {17, "110,5"}, {36, "10,5"}},
    });
    GrillaMemoria conceptos = grilla({{{0, "C1"}, {1, "10"}, {6, "-1"}}});

    ArgsTotalizar args(bool muestra)
    {
        ArgsTotalizar a;
        a.MSFlexGrid1 = &tareas;
        a.MSFlexGrid2 = &articulos;
        a.MSFlexGrid3 = &conceptos;
        a.Letra = QStringLiteral("A");
        a.MuestraFormTotales = muestra;
        a.Proveedor = QStringLiteral("NOENVIADO");
        return a;
    }
};

// Net 100 (task) + 100.2468 + 100 taxed, 10 untaxed; VAT 21 + 21.0518 + 10.5.
const char* const kTotal = "362.8";
const char* const kNeto = "310.2468";

TEST_P(Totalizar, SoloTotales)
{
    clsTotales c;
    c.apTC = QStringLiteral("FC");
    c.mTotalDebitos = cur("1");
    EXPECT_EQ(c.ObtieneImporte(&tareas, &articulos, &conceptos), cur(kTotal));
    EXPECT_EQ(c.mTotalDebitos, c.mTotal);
    EXPECT_EQ(c.mNetoGravado, cur("300.2468"));
    EXPECT_EQ(c.mNetoNoGravado, cur("10"));
    EXPECT_EQ(c.mRepuestosSinIVA, cur("200.25"));
    EXPECT_EQ(c.mAlicIVA, QStringLiteral("21,00"));
    EXPECT_EQ(c.ObtieneImporteNeto(&tareas, &articulos, &conceptos), cur(kNeto));
    // The window is created for the set-up and nothing else; it is never shown.
    ASSERT_TRUE(c.FrmMvVTotales);
    EXPECT_EQ(c.FrmMvVTotales->apTC, QStringLiteral("FC"));
    EXPECT_TRUE(c.FrmMvVTotales->pNetoGravado.isZero());
    EXPECT_TRUE(testsupport::op().prompts().empty());

    GrillaMemoria vacia = grilla({});
    EXPECT_TRUE(c.ObtieneImporte(&vacia, &vacia, &vacia).isZero());
    EXPECT_TRUE(c.ObtieneImporteNeto(nullptr, nullptr, nullptr).isZero());
}

// Card mode: taken as accepted without a dialogue; the amount to collect is
// the total; the window is released unless payments were loaded.
TEST_P(Totalizar, Tarjeta)
{
    clsTotales c;
    ArgsTotalizar a = args(true);
    a.TotalizaTarjeta = true;
    c.Totalizar(a);
    EXPECT_TRUE(c.Aceptar);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(c.mTotalCobrarComanda, cur(kTotal));
    EXPECT_EQ(c.mTotal, cur(kTotal));   // read back from pTotal
    EXPECT_EQ(c.mImporteNetoDelIVA, cur("300.25"));
    EXPECT_EQ(c.mNetoGravado, cur("300.25"));
    EXPECT_EQ(c.mImporteIVA, cur("42.05"));
    EXPECT_EQ(c.mAlicIVA, QStringLiteral("21,00"));
    EXPECT_EQ(c.mAlicIVA2, QStringLiteral("10,50"));
    EXPECT_FALSE(c.FrmMvVTotales);
}

TEST_P(Totalizar, DialogoCanceladoYAceptado)
{
    auto& op = testsupport::op();
    clsTotales c;
    c.mTotalDebitos = cur("-1");
    c.mDescuento = 7;
    op.pushModal(0, {{QStringLiteral("pAcepto"), false}});
    ArgsTotalizar a = args(true);
    c.Totalizar(a);
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].text, QStringLiteral("FrmMvVentasTotales"));
    EXPECT_FALSE(c.Aceptar);
    EXPECT_EQ(c.mTotalDebitos, cur("-1"));
    EXPECT_FALSE(c.FrmMvVTotales);   // released

    // Accepted with payments: the figures come back and the window stays,
    // hidden, for the next totalling.
    op.clear();
    c.mCotizacion = cur("350.5");
    op.pushModal(1, {{QStringLiteral("pAcepto"), true},
                     {QStringLiteral("pCargoMediosDePago"), true},
                     {QStringLiteral("pDescuento"), 5.5},
                     {QStringLiteral("TxtTot_Debitos"), QStringLiteral("123,456")},
                     {QStringLiteral("ChkNoPasarACosto"), 2}});
    c.Totalizar(a);
    EXPECT_TRUE(c.Aceptar);
    EXPECT_TRUE(c.mTienePagos);
    EXPECT_EQ(c.mDescuento, 5.5);
    EXPECT_EQ(c.mTotalDebitos, cur("123.46"));
    EXPECT_TRUE(c.mNoTrasladarDtoACosto);
    EXPECT_TRUE(c.mTotalDescuentos.isZero());
    ASSERT_TRUE(c.FrmMvVTotales);
    const FrmMvVentasTotales& w = *c.FrmMvVTotales;
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(w.TxtTot_Descuentos.Text, QStringLiteral("0"));
    // The rate and the differential-rate flag as they are.
    EXPECT_EQ(w.pCotizacion, cur("350.5"));
    EXPECT_TRUE(w.pTieneTasaIVADiferencial);
    EXPECT_TRUE(w.YaPaso);
    EXPECT_EQ(w.pAlicIVA, QStringLiteral("21,00"));
    EXPECT_EQ(w.pImporteIVA2, cur("10.5"));

    // The window kept is shown again; one still marked as shown is hidden
    // first, without a message.
    op.clear();
    c.FrmMvVTotales->Visible = true;
    op.pushModal(1, {{QStringLiteral("pAcepto"), true}});
    c.Totalizar(a);
    EXPECT_TRUE(c.Aceptar);
    EXPECT_EQ(op.prompts().size(), 1u);
    EXPECT_TRUE(op.messages().empty());
    // The kept window still holds its payments: it stays.
    EXPECT_TRUE(c.mTienePagos);
    EXPECT_TRUE(c.FrmMvVTotales);
}

// A letter B document keeps four decimals in the letter-rounded figures.
TEST_P(Totalizar, LetraB)
{
    struct Caso {
        const char* letra;
        const char* neto;
        const char* iva;
    } casos[] = {{"b", "300.2468", "42.0518"}, {"A", "300.25", "42.05"}, {"", "300.25", "42.05"}};
    for (const Caso& k : casos) {
        clsTotales c;
        ArgsTotalizar a = args(false);
        a.Letra = QString::fromLatin1(k.letra);
        c.Totalizar(a);
        EXPECT_TRUE(c.Aceptar) << k.letra;
        EXPECT_EQ(c.mNetoGravado, cur(k.neto)) << k.letra;
        EXPECT_EQ(c.mImporteIVA, cur(k.iva)) << k.letra;
        EXPECT_FALSE(c.FrmMvVTotales) << k.letra;
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// An existing purchase voucher whose lines sum to nothing takes its figures
// from the VAT purchase book; keys with apostrophes are quoted.
TEST_P(Totalizar, LibroIvaCompras)
{
    ejecuta(QStringLiteral(
        "INSERT INTO libroivacompras (cuenta, tc, sucursal, numero, letra, LIVA_TOTAL, liva_impnetograv, "
        "LIVA_ImpNetoNGrav, Liva_AlicIva, Liva_AlicIva2, Liva_AlicIva3, Liva_ImpIva, Liva_ImpIva2, Liva_ImpIva3, "
        "Liva_AlicIvaRec, Liva_ImpIvaRec, Liva_Exento) VALUES ('O''Brien', 'FC', '0001', '00000123', 'A', 1, "
        "1000, 50, 21, 10.5, 0, 210, 0, 0, 0, 0, 7)"));
    clsTotales c;
    c.mEsProveedores = true;
    c.mEsModificacion = true;
    c.mProveedor = QStringLiteral("O'Brien");
    c.mTc = QStringLiteral("FC");
    c.mSucursal = QStringLiteral("0001");
    c.mNumero = QStringLiteral("00000123");
    c.mLetra = QStringLiteral("A");
    GrillaMemoria vacia = grilla({});
    ArgsTotalizar a;
    a.MSFlexGrid1 = a.MSFlexGrid2 = a.MSFlexGrid3 = &vacia;
    a.Proveedor = QStringLiteral("O'Brien");
    c.Totalizar(a);
    EXPECT_TRUE(a.Totalmanual);
    EXPECT_EQ(c.mNetoGravado, cur("1000"));
    EXPECT_EQ(c.mNetoNoGravado, cur("50"));
    EXPECT_EQ(c.mImporteIVA, cur("210"));
    EXPECT_EQ(c.mImpuestoInterno, cur("7"));
    EXPECT_EQ(c.mAlicIVA, QStringLiteral("21"));
    EXPECT_EQ(c.mAlicIVA2, QStringLiteral("10,5"));
    EXPECT_TRUE(testsupport::op().messages().empty());

    // Another voucher: no row, the figures of the (empty) lines.
    clsTotales d;
    d.mEsProveedores = d.mEsModificacion = true;
    d.mProveedor = QStringLiteral("X");
    ArgsTotalizar b = a;
    b.Totalmanual = false;
    d.Totalizar(b);
    EXPECT_FALSE(b.Totalmanual);
    EXPECT_TRUE(d.mNetoGravado.isZero());

    // Outside totals replace the book's when the total was entered by hand.
    clsTotales e;
    e.mEsProveedores = e.mEsModificacion = true;
    e.mProveedor = c.mProveedor;
    e.mTc = c.mTc;
    e.mSucursal = c.mSucursal;
    e.mNumero = c.mNumero;
    e.mLetra = c.mLetra;
    e.ia_TotFinal = 1500;
    e.ia_TotNetoGravado = 1200;
    e.ia_TotIVA21 = 252;
    ArgsTotalizar f = a;
    e.Totalizar(f);
    EXPECT_EQ(e.mNetoGravado, cur("1200"));
    EXPECT_EQ(e.mImporteIVA, cur("252"));
    EXPECT_EQ(e.mAlicIVA, QStringLiteral("21"));
}

// The supplier's purchase conditions give the window its five manual
// discounts, at four decimals.
TEST_P(Totalizar, CondicionesDeCompra)
{
    cfg(QStringLiteral("UsaMultiplesDescuentosCompras"), QStringLiteral("SI"));
    ejecuta(QStringLiteral("INSERT INTO C_PROVEEDORES_CCOMPRA VALUES ('PROV1', '   1', 5.123456, 2, 0, 0, 1.5)"));
    struct Caso {
        const char* nombre;
        const char* proveedor;
        const char* condicion;
        double dto1, dto5;
    } casos[] = {
        {"con condicion", "PROV1", "1", 5.1235, 1.5},
        {"sin proveedor", "noenviado", "1", 0, 0},
        {"condicion en blanco", "PROV1", "   ", 0, 0},
        {"sin fila", "PROV1", "2", 0, 0},
    };
    for (const Caso& k : casos) {
        clsTotales c;
        c.mEsProveedores = true;
        ArgsTotalizar a = args(false);
        a.Proveedor = QString::fromLatin1(k.proveedor);
        a.CondicionCpra = QString::fromLatin1(k.condicion);
        c.Totalizar(a);
        EXPECT_DOUBLE_EQ(c.MPorcMDescuento1, k.dto1) << k.nombre;
        EXPECT_DOUBLE_EQ(c.MPorcMDescuento5, k.dto5) << k.nombre;
    }
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// The discount right of the logged user enables or disables the window's
// discount boxes; a box the window lacks is passed over.  A purchase shows
// its first rate.
TEST_P(Totalizar, DerechoDeDescuento)
{
    ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, V_Descuentos) VALUES ('ANA', 0), ('BETO', 1), "
                           "('CATA', NULL)"));
    struct Caso {
        const char* usuario;
        bool compra;
        bool habilitada;
    } casos[] = {{"ANA", false, false}, {"BETO", false, true}, {"CATA", false, true}, {"ANA", true, true}};
    for (const Caso& k : casos) {
        ModGlobal::gUsuarioLogeado = QString::fromLatin1(k.usuario);
        clsTotales c;
        c.mEsProveedores = k.compra;
        FrmMvVentasTotales::CajaTexto caja;
        caja.DataField = QStringLiteral("ImpDescuento");
        c.totales().TxtFields.push_back(caja);
        caja.DataField = QStringLiteral("AlicIVA");
        c.totales().TxtFields.push_back(caja);
        testsupport::op().pushModal(1, {{QStringLiteral("pAcepto"), true},
                                        {QStringLiteral("pCargoMediosDePago"), true}});
        ArgsTotalizar a = args(true);
        c.Totalizar(a);
        ASSERT_TRUE(c.FrmMvVTotales) << k.usuario;
        const auto& campos = c.FrmMvVTotales->TxtFields;
        EXPECT_EQ(campos[1].Enabled, k.habilitada) << k.usuario;
        EXPECT_EQ(campos[2].Enabled, k.habilitada) << k.usuario;
        if (k.compra) {
            EXPECT_EQ(c.FrmMvVTotales->pAlicIVA, QStringLiteral("21"));
            EXPECT_EQ(campos[2].Text, QStringLiteral("21"));
        }
    }
    EXPECT_TRUE(testsupport::op().messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Motores, Totalizar, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         preciostest::nombreMotor);

}  // namespace
