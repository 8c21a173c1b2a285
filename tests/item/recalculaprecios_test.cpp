// The price recalculation of the item window on a map of boxes, with the
// policies in a real SQLite database.

#include <gtest/gtest.h>

#include "../pricing/base_precios.h"
#include "item/evaluaformula.h"
#include "item/recalculaprecios.h"
#include "data/demodata.h"
#include "platform/utilidades.h"

namespace {

using preciostest::ejecuta;

// The worked example: list price 100 less 10 %, 5 % and the dated 3 %,
// plus 2 %; freight 3.5, insurance 1 %, internal taxes 2.
CamposMapa ejemplo()
{
    CamposMapa c;
    const char* valores[][2] = {{"precio1", "100"}, {"Dto1", "10"},     {"Dto2", "5"},         {"Dto4", "3"},
                                {"Rec1", "2"},      {"precio2", "3,5"}, {"PorcSeguro", "1"},   {"Impuestos", "2"},
                                {"FhDtoDesde", ""}, {"FhDtoHasta", ""}, {"PoliticaPrecios", ""}, {"Costo", "0"}};
    for (const auto& v : valores)
        c.escribe(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]));
    return c;
}

EstadoArticulo estado()
{
    EstadoArticulo e;
    e.mClaseListaProv = QStringLiteral("1");
    e.mDecimales = 2;
    e.mPIVA = 21;
    return e;
}

const QDate kHoy(2024, 5, 15);

TEST(RecalculaPrecios, EjemploDelCosto)
{
    CamposMapa c = ejemplo();
    EstadoArticulo e = estado();
    RecalculoPrecios r(c, e);
    r.hoy = [] { return kHoy; };
    int grilla = 0;
    r.calculaUtilidadGrid = [&] { ++grilla; };
    r.RecalculaPrecios();
    EXPECT_EQ(c.texto(QStringLiteral("Costo")), QStringLiteral("91,09"));
    EXPECT_EQ(c.precioNeto(), QStringLiteral("86,59"));
    // The insurance keeps three decimals; a third that is zero is not shown.
    EXPECT_EQ(c.texto(QStringLiteral("precio3")), QStringLiteral("1,00"));
    EXPECT_EQ(e.precioNetoExacto.toString(), QStringLiteral("86.5937"));
    EXPECT_TRUE(e.precioNetoCalculado);
    EXPECT_EQ(grilla, 1);

    // With the dated discount in the future the 3 % is left out.
    c.escribe(QStringLiteral("FhDtoDesde"), QStringLiteral("16/05/2024"));
    c.escribe(QStringLiteral("FhDtoHasta"), QStringLiteral("30/05/2024"));
    r.RecalculaPrecios();
    EXPECT_EQ(c.texto(QStringLiteral("Costo")), QStringLiteral("93,71"));

    // A third decimal that counts stays, and enters the cost: 123,4 × 1 %.
    c.escribe(QStringLiteral("FhDtoDesde"), QString());
    c.escribe(QStringLiteral("FhDtoHasta"), QString());
    c.escribe(QStringLiteral("precio1"), QStringLiteral("123,4"));
    r.RecalculaPrecios();
    EXPECT_EQ(c.texto(QStringLiteral("precio3")), QStringLiteral("1,234"));
    EXPECT_EQ(c.texto(QStringLiteral("Costo")), QStringLiteral("111,12"));
    EXPECT_EQ(ImporteSeguro(QStringLiteral("2,500"), 0), QStringLiteral("2,50"));
    EXPECT_EQ(ImporteSeguro(QStringLiteral("2,500"), 3), QStringLiteral("2,500"));

    // No insurance: both boxes become "0".
    c.escribe(QStringLiteral("PorcSeguro"), QString());
    r.RecalculaPrecios();
    EXPECT_EQ(c.texto(QStringLiteral("precio3")), QStringLiteral("0"));
    EXPECT_EQ(c.texto(QStringLiteral("PorcSeguro")), QStringLiteral("0"));
}

TEST(RecalculaPrecios, DescuentosFechados)
{
    struct {
        const char* desde;
        const char* hasta;
        bool vigentes;
    } casos[] = {
        {"", "", true},
        {"15/05/2024", "20/05/2024", true},   // starts today
        {"01/05/2024", "15/05/2024", true},   // ends today
        {"16/05/2024", "20/05/2024", false},  // starts tomorrow
        {"01/05/2024", "14/05/2024", false},  // ended yesterday
        {"20/05/2024", "10/05/2024", false},  // last before first
        {"10/05/2024", "", false},
        {"", "20/05/2024", false},
        {"10/05/2024", "mañana", false},
    };
    for (const auto& k : casos) {
        CamposMapa c = ejemplo();
        c.escribe(QStringLiteral("FhDtoDesde"), QString::fromUtf8(k.desde));
        c.escribe(QStringLiteral("FhDtoHasta"), QString::fromUtf8(k.hasta));
        EstadoArticulo e = estado();
        RecalculoPrecios r(c, e);
        r.hoy = [] { return kHoy; };
        EXPECT_EQ(r.descuentosFechadosVigentes(), k.vigentes) << k.desde << " - " << k.hasta;
        EXPECT_EQ(r.formulaDescuentos().contains(QStringLiteral("%-3 ")), k.vigentes);
    }
    CamposMapa c = ejemplo();
    c.escribe(QStringLiteral("Dto3"), QStringLiteral("-4"));   // negative: ignored
    EstadoArticulo e = estado();
    RecalculoPrecios r(c, e);
    EXPECT_EQ(r.formulaDescuentos(), QStringLiteral("<CLASE1>%-10 %-5 %-3 %+2 "));
}

// During a save only the final revalidation call recalculates.
TEST(RecalculaPrecios, DuranteLaGrabacion)
{
    CamposMapa c = ejemplo();
    const auto antes = c.textos();
    EstadoArticulo e = estado();
    e.mGrabando = true;
    RecalculoPrecios r(c, e);
    int grilla = 0;
    r.calculaUtilidadGrid = [&] { ++grilla; };
    r.RecalculaPrecios();
    EXPECT_EQ(c.textos(), antes);
    EXPECT_EQ(c.precioNeto(), QString());
    EXPECT_EQ(grilla, 0);
    e.mRevalidando = true;
    r.RecalculaPrecios();
    EXPECT_EQ(c.texto(QStringLiteral("Costo")), QStringLiteral("91,09"));
    EXPECT_EQ(grilla, 1);
}

// A formula that fails stops the run with its description; what was
// written before stays and the grid is not recomputed.
TEST(RecalculaPrecios, FalloDeLaCadena)
{
    CamposMapa c = ejemplo();
    c.escribe(QStringLiteral("precio1"), QStringLiteral("cien"));
    EstadoArticulo e = estado();
    RecalculoPrecios r(c, e);
    int grilla = 0;
    r.calculaUtilidadGrid = [&] { ++grilla; };
    EXPECT_THROW(r.RecalculaPrecios(), ErrorFormula);
    EXPECT_EQ(c.texto(QStringLiteral("Costo")), QStringLiteral("0"));
    EXPECT_EQ(grilla, 0);
}

class Politica : public ::testing::Test {
protected:
    static void SetUpTestSuite() { preciostest::abreBase(Engine::SQLite, QStringLiteral("RECALC")); }
    static void TearDownTestSuite() { preciostest::cierraBase(); }
    void SetUp() override { ejecuta(QStringLiteral("DELETE FROM V_TA_POLITICAPRECIOS")); }

    static void porcentajes(const char* codigo, const QStringList& p)
    {
        ejecuta(QStringLiteral("INSERT INTO V_TA_POLITICAPRECIOS (codigo, clase1, clase2, clase3, clase4, clase5, "
                               "clase6, clase7, clase8) VALUES ('%1', %2)")
                    .arg(QString::fromLatin1(codigo), p.join(QLatin1Char(','))));
    }
    static void formulas(const char* codigo, const QStringList& f)
    {
        QStringList lit;
        for (const QString& x : f)
            lit << (x.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(x));
        ejecuta(QStringLiteral("INSERT INTO V_TA_POLITICAPRECIOS (codigo, clase1, clase2, clase3, clase4, clase5, "
                               "clase6, clase7, clase8, FCOSTO, fClase1, fClase2, fClase3, fClase4, fClase5, fClase6, "
                               "fClase7, fClase8) VALUES ('%1', 0, 0, 0, 0, 0, 0, 0, 0, %2)")
                    .arg(QString::fromLatin1(codigo), lit.join(QLatin1Char(','))));
    }
    // Boxes without a supplier-list class: only the policy steps work.
    static CamposMapa cajas(const char* costo, const char* politica)
    {
        CamposMapa c;
        c.escribe(QStringLiteral("Costo"), QString::fromLatin1(costo));
        c.escribe(QStringLiteral("PoliticaPrecios"), QString::fromLatin1(politica));
        // Without a supplier-list class the insurance is a share of 0.
        c.escribe(QStringLiteral("PorcSeguro"), QStringLiteral("1"));
        for (int k = 1; k <= 8; ++k)
            c.escribe(QStringLiteral("precio%1").arg(k), QStringLiteral("7"));
        return c;
    }
    static QStringList clases(const CamposMapa& c)
    {
        QStringList out;
        for (int k = 1; k <= 8; ++k)
            out << c.texto(QStringLiteral("precio%1").arg(k));
        return out;
    }
};

TEST_F(Politica, Porcentajes)
{
    porcentajes("   1", {"25", "0", "-5", "12.5", "0", "0", "0", "0"});
    porcentajes("   2", {"33.3333", "0", "0", "0", "0", "0", "0", "0"});
    porcentajes("   3", {"-10", "-10", "-10", "-10", "-10", "-10", "-10", "-10"});
    porcentajes("   4", {"10", "20", "30", "0", "0", "0", "0", "0"});
    struct {
        const char* costo;
        const char* politica;
        QStringList esperado;
    } casos[] = {
        {"80", " 1 ", {"100,00", "7", "0,00", "90,00", "7", "7", "7", "7"}},
        {"10,1234", "2", {"13,50", "7", "0,00", "7", "7", "7", "7", "7"}},
        {"50", "3", {"7", "7", "0,00", "7", "7", "7", "7", "7"}},
        // classes 2 and 3 hold the freight and the insurance: never written
        {"100", "4", {"110,00", "7", "0,00", "7", "7", "7", "7", "7"}},
        // no such policy: nothing written
        {"100", "99", {"7", "7", "0,00", "7", "7", "7", "7", "7"}},
    };
    for (const auto& k : casos) {
        CamposMapa c = cajas(k.costo, k.politica);
        EstadoArticulo e = estado();
        e.mClaseListaProv.clear();
        RecalculoPrecios r(c, e);
        int grilla = 0;
        r.calculaUtilidadGrid = [&] { ++grilla; };
        r.RecalculaPrecios();
        EXPECT_EQ(clases(c), k.esperado) << k.politica;
        EXPECT_EQ(grilla, 1);
        EXPECT_EQ(c.texto(QStringLiteral("Costo")), QString::fromLatin1(k.costo));
    }
}

TEST_F(Politica, Formulas)
{
    // Cost formula first; class 1 reads the cost written in this pass, class 4
    // reads class 1 written in this pass and class 5 the old class 6.
    formulas("   5", {"<COSTO>*2", "<COSTO>%+10", "<CLASE1>", "", "<CLASE1>+1", "<CLASE6>*2", "", "", ""});
    CamposMapa c = cajas("5,06171", "5");
    c.escribe(QStringLiteral("precio6"), QStringLiteral("100"));
    EstadoArticulo e = estado();
    e.mClaseListaProv.clear();
    RecalculoPrecios r(c, e);
    r.RecalculaPrecios();
    EXPECT_EQ(c.texto(QStringLiteral("Costo")), QStringLiteral("10,12"));   // 10.12342 written with 2
    EXPECT_EQ(clases(c), (QStringList{"11,13", "7", "0,00", "12,13", "200,00", "100", "7", "7"}));

    // The identity cost formula keeps the chain's cost; empty formulas and
    // a policy of empty formulas leave their boxes alone.
    ejecuta(QStringLiteral("DELETE FROM V_TA_POLITICAPRECIOS"));
    formulas("   6", {"<COSTO>", "", QString(), "", "", "", "", "", ""});
    CamposMapa d = ejemplo();
    d.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("6"));
    d.escribe(QStringLiteral("precio5"), QStringLiteral("7"));
    RecalculoPrecios s(d, e = estado());
    s.hoy = [] { return kHoy; };
    s.RecalculaPrecios();
    EXPECT_EQ(d.texto(QStringLiteral("Costo")), QStringLiteral("91,09"));
    EXPECT_EQ(d.texto(QStringLiteral("precio1")), QStringLiteral("100"));
    EXPECT_EQ(d.texto(QStringLiteral("precio5")), QStringLiteral("7"));

    // A failing formula: boxes written before keep their texts.
    ejecuta(QStringLiteral("DELETE FROM V_TA_POLITICAPRECIOS"));
    formulas("   7", {"<COSTO>+1", "<COSTO>/0+1", "", "", "<COSTO>", "", "", "", ""});
    CamposMapa f = cajas("10", "7");
    EstadoArticulo g = estado();
    g.mClaseListaProv.clear();
    RecalculoPrecios t(f, g);
    int grilla = 0;
    t.calculaUtilidadGrid = [&] { ++grilla; };
    EXPECT_THROW(t.RecalculaPrecios(), ErrorFormula);
    EXPECT_EQ(f.texto(QStringLiteral("Costo")), QStringLiteral("11,00"));
    EXPECT_EQ(f.texto(QStringLiteral("precio1")), QStringLiteral("7"));
    EXPECT_EQ(f.texto(QStringLiteral("precio4")), QStringLiteral("7"));
    EXPECT_EQ(grilla, 0);
}

}  // namespace

namespace {

// The demo database holds an item whose stored values are the worked
// example: recalculating its boxes gives back what it stores.
TEST(RecalculaPrecios, ArticuloDeEjemploDeLaDemo)
{
    preciostest::abreBase(Engine::SQLite, QStringLiteral("RECDEMO"));
    DemoData::Opciones op;
    op.articulos = 1;
    QString error;
    ASSERT_TRUE(DemoData::cargar(ModGlobal::gDB().gCnn(), op, &error)) << error.toStdString();
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO = 'COSTO-EJEMPLO'"), &ModGlobal::gDB().gCnn());
    ASSERT_FALSE(rs.EOF_());
    CamposMapa c;
    for (const char* campo : {"Costo", "precio1", "precio2", "precio3", "Dto1", "Dto2", "Dto3", "Dto4", "Dto5", "Dto6",
                              "Dto7", "Dto8", "Dto9", "Rec1", "Rec2", "Rec3", "FhDtoDesde", "FhDtoHasta",
                              "PorcSeguro", "Impuestos", "PoliticaPrecios"})
        c.escribe(QString::fromLatin1(campo),
                  Utilidades::ValorCampoTexto(rs.value(QString::fromLatin1(campo))).trimmed());
    EXPECT_EQ(c.texto(QStringLiteral("Costo")), QStringLiteral("91,09"));
    EstadoArticulo e = estado();
    RecalculoPrecios r(c, e);
    r.RecalculaPrecios();
    EXPECT_EQ(c.texto(QStringLiteral("Costo")), QStringLiteral("91,09"));
    EXPECT_EQ(c.precioNeto(), QStringLiteral("86,59"));
    EXPECT_EQ(c.texto(QStringLiteral("precio3")), QStringLiteral("1,00"));
    preciostest::cierraBase();
}

}  // namespace

namespace {

// The policy the window keeps (the row that locked its price boxes) prices
// the boxes when it is the row of the code in the policy box; another code,
// or none kept, is read from the table.
TEST_F(Politica, LaFilaGuardadaPorLaVentana)
{
    formulas("   8", {"", "<COSTO>%+10", "", "", "", "", "", "", ""});
    const auto guardada = [](const char* codigo, const char* formula1, const char* porcentaje1) {
        CostoTab::FilaPolitica f;
        f.codigo = QString::fromLatin1(codigo);
        f.fclase[0] = QString::fromLatin1(formula1);
        f.clase[0] = QString::fromLatin1(porcentaje1);
        return std::optional<CostoTab::FilaPolitica>(f);
    };
    struct {
        const char* caso;
        std::optional<CostoTab::FilaPolitica> fila;
        const char* precio1;
    } casos[] = {
        {"kept row of the code", guardada("   8", "<COSTO>*2", "0"), "200,00"},
        {"kept row, stored code in other form", guardada("8 ", "<COSTO>*3", "0"), "300,00"},
        {"kept percentages", guardada("8", "", "50"), "150,00"},
        {"kept row of another code", guardada("9", "<COSTO>*2", "0"), "110,00"},
        {"nothing kept", std::nullopt, "110,00"},
    };
    for (const auto& k : casos) {
        CamposMapa c = cajas("100", " 8");
        EstadoArticulo e = estado();
        e.mClaseListaProv.clear();
        e.mRsPolitica = k.fila;
        RecalculoPrecios r(c, e);
        r.RecalculaPrecios();
        EXPECT_EQ(c.texto(QStringLiteral("precio1")), QString::fromLatin1(k.precio1)) << k.caso;
    }
}

}  // namespace
