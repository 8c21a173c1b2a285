// The insurance panel's rules without a window: the invoice number's parts,
// the percentage from the net freight, what the run does with a row, and
// the three item lists on a real database of every engine.

#include <gtest/gtest.h>

#include "../data/engine_util.h"
#include "data/db_dll.h"
#include "item/panelseguro.h"
#include "plantilla.h"

namespace {

using namespace PanelSeguro;

TEST(PanelSeguro, PartesDelNumeroDeComprobante)
{
    struct Caso {
        const char* texto;
        int digitos;
        const char* esperado;
    };
    const Caso casos[] = {
        {"7", 4, "0007"},
        {"123", 8, "00000123"},
        {"12a", 4, "0012"},          // the number at the start
        {" 1 2", 4, "0012"},         // blanks ignored
        {"abc", 8, "00000000"},      // no number: 0
        {"12.6", 4, "0013"},         // rounded to a whole number
        {"123456", 4, "123456"},     // never cut
        {"", 4, ""},                 // blank: unchanged
        {"   ", 8, "   "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RellenaNumero(QString::fromLatin1(c.texto), c.digitos), QString::fromLatin1(c.esperado)) << c.texto;
    EXPECT_EQ(NumeroComprobante("0002", "00000185", "A"), "000200000185A");
}

TEST(PanelSeguro, PorcentajeDelFleteSobreElNetoDeLaFactura)
{
    struct Caso {
        const char* netoFactura;
        const char* flete;
        std::optional<const char*> porcentaje;
        const char* neto;
    };
    const Caso casos[] = {
        {"1.000,00", "150", "15,00", "150,00"},
        {"1.093,08", "100", "9,15", "100,00"},       // two decimals
        {"1.000,00", "12345,5", "1234,55", "12.345,50"},   // no thousands in the percentage
        {"0", "150", std::nullopt, "150,00"},        // no invoice: only the freight reformatted
        {"1.000,00", "flete", "0,00", "0,00"},       // no number: 0
    };
    for (const Caso& c : casos) {
        const std::optional<Flete> f = CalculaFlete(QString::fromLatin1(c.netoFactura), QString::fromLatin1(c.flete));
        ASSERT_TRUE(f) << c.flete;
        EXPECT_EQ(f->neto, QString::fromLatin1(c.neto)) << c.flete;
        ASSERT_EQ(f->porcentaje.has_value(), c.porcentaje.has_value()) << c.flete;
        if (c.porcentaje)
            EXPECT_EQ(*f->porcentaje, QString::fromLatin1(*c.porcentaje)) << c.flete;
    }
    EXPECT_FALSE(CalculaFlete("1.000,00", " "));   // a blank box does nothing
    EXPECT_EQ(FormateaNeto("1093,08"), "1.093,08");
}

TEST(PanelSeguro, QueHaceLaCorridaConCadaFila)
{
    for (const char* p : {"", "0", "-5", "abc", "1e40"})
        EXPECT_FALSE(PorcentajeAplicable(QString::fromLatin1(p))) << p;
    for (const char* p : {"15", " 2,5 ", "0,01"})
        EXPECT_TRUE(PorcentajeAplicable(QString::fromLatin1(p))) << p;

    EXPECT_EQ(AccionFila("", "0", "15"), Accion::Saltar);          // no code
    EXPECT_EQ(AccionFila("12", "15", "15,00"), Accion::Saltar);    // already there, as a number
    EXPECT_EQ(AccionFila("12", "14,99", "15"), Accion::Aplicar);
    EXPECT_EQ(AccionFila("12", "", "15"), Accion::Aplicar);        // no percentage yet
}

TEST(PanelSeguro, FechaDelCuadro)
{
    EXPECT_EQ(LeeFecha("14/12/2026"), QDate(2026, 12, 14));
    EXPECT_EQ(LeeFecha("1/2/26"), QDate(2026, 2, 1));
    EXPECT_FALSE(LeeFecha("31/02/2026").isValid());
    EXPECT_FALSE(LeeFecha("12-").isValid());
}

class ListasSeguro : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        const testsupport::BaseCopiada c = testsupport::basePlantilla(GetParam(), QStringLiteral("SEGURO"), &error);
        ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
        dbtest::abrir(db_, dbtest::BaseNueva{GetParam(), c.servidor, c.nombre});
        RETURN_IF_SKIPPED_OR_FAILED();
        db_.SinMensajes = true;
        ejecuta("DELETE FROM V_TARMENO");
        struct Articulo {
            const char* codigo;
            const char* cuenta;
            const char* alta;
            const char* seguro;
        };
        const Articulo articulos[] = {
            {"A1", "PR1", "2026-03-05T00:00:00", "2,5"},    // the day's first second
            {"A2", "PR1", "2026-03-05T23:59:30", "NULL"},   // its last minute
            {"A3", "PR1", "2026-03-06T00:00:00", "0"},      // the next day
            {"A4", "D'A", "2026-03-04T23:59:59", "1"},      // the day before
            {"A5", "", "2026-03-01T10:00:00", "0"},         // no supplier
        };
        for (const Articulo& a : articulos)
            ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CuentaProveedor, FhAlta, PorcSeguro) "
                                   "VALUES ('%1', 'ITEM %1', %2, '%3', %4)")
                        .arg(QString::fromLatin1(a.codigo), DB_Dll::Comillas(QString::fromLatin1(a.cuenta)),
                             QString::fromLatin1(a.alta),
                             QString::fromLatin1(a.seguro).replace(QLatin1Char(','), QLatin1Char('.'))));
        // An invoice whose lines are out of code order, one item twice and
        // a line of an item that no longer exists; another supplier's
        // invoice with the same number.
        const char* lineas[][4] = {
            {"PR1", "1", "A3", "LINEA TRES"}, {"PR1", "2", "A1", "LINEA UNO"}, {"PR1", "3", "A3", "OTRA VEZ"},
            {"PR1", "4", "BORRADO", "NO ESTA"}, {"D'A", "1", "A4", "DE OTRO"},
        };
        for (const auto& l : lineas)
            ejecuta(QStringLiteral("INSERT INTO c_mv_cpteinsumos (TC, IDCOMPROBANTE, CUENTA, SECUENCIA, IDARTICULO, "
                                   "DESCRIPCION, CANTIDAD) VALUES ('FCC', '000200000185A', %1, %2, '%3', '%4', 1)")
                        .arg(DB_Dll::Comillas(QString::fromLatin1(l[0])), QString::fromLatin1(l[1]),
                             QString::fromLatin1(l[2]), QString::fromLatin1(l[3])));
        ejecuta("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, Importe_S_IVA) VALUES ('FCC', '000200000185A', "
                "'PR1', 1000)");
    }
    void TearDown() override { db_.gCnn().Close(); }
    void ejecuta(const QString& s) { db_.gCnn().Execute(s); }
    QStringList lista(const QString& sql)
    {
        QStringList r;
        for (const Fila& f : Filas(db_, sql))
            r << f.codigo + "|" + f.descripcion + "|" + f.porcentaje;
        return r;
    }
    DB_Dll db_;
};

TEST_P(ListasSeguro, PorFacturaEnOrdenDeLinea)
{
    EXPECT_EQ(lista(SentenciaFactura("PR1", "000200000185A")),
              QStringList({"A3|LINEA TRES|0", "A1|LINEA UNO|2,5", "A3|OTRA VEZ|0"}));
    EXPECT_EQ(lista(SentenciaFactura("D'A", "000200000185A")), QStringList({"A4|DE OTRO|1"}));
    EXPECT_TRUE(lista(SentenciaFactura("PR1", "000200000185B")).isEmpty());
    // The header: found by voucher and account, typed quotes are text.
    EXPECT_TRUE(db_.ExisteEnTabla("c_mv_cpte", "", "", nullptr, 8, CondicionCabecera("PR1", "000200000185A"), true));
    EXPECT_FALSE(db_.ExisteEnTabla("c_mv_cpte", "", "", nullptr, 8, CondicionCabecera("D'A", "000200000185A"), true));
    EXPECT_FALSE(db_.ExisteEnTabla("c_mv_cpte", "", "", nullptr, 8,
                                   CondicionCabecera("x' OR '1'='1", "000200000185A"), true));
}

TEST_P(ListasSeguro, PorFechaDeAltaElDiaEntero)
{
    EXPECT_EQ(lista(SentenciaFecha(QDate(2026, 3, 5))), QStringList({"A1|ITEM A1|2,5", "A2|ITEM A2|"}));
    EXPECT_EQ(lista(SentenciaFecha(QDate(2026, 3, 6))), QStringList({"A3|ITEM A3|0"}));
    EXPECT_TRUE(lista(SentenciaFecha(QDate(2026, 3, 7))).isEmpty());
}

TEST_P(ListasSeguro, PorProveedor)
{
    EXPECT_EQ(lista(SentenciaProveedor("PR1")), QStringList({"A1|ITEM A1|2,5", "A2|ITEM A2|", "A3|ITEM A3|0"}));
    EXPECT_EQ(lista(SentenciaProveedor("D'A")), QStringList({"A4|ITEM A4|1"}));
    // An empty supplier box: the items whose supplier account is empty.
    EXPECT_EQ(lista(SentenciaProveedor("")), QStringList({"A5|ITEM A5|0"}));
    EXPECT_TRUE(lista(SentenciaProveedor("x' OR '1'='1")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Motores, ListasSeguro, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
