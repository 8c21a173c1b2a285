// The price recalculation and the policy formulas with the item card's
// profile beside the item window's, over fields in memory and the
// policies and settings of a demo database.
#include <gtest/gtest.h>

#include "../itemwindow/ventana_util.h"
#include "core/modglobal_cfg.h"
#include "itemcard/preciosficha.h"
#include "item/evaluaformula.h"
#include "item/recalculaprecios.h"
#include "pricing/articulos_precios.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;
using Cajas = std::vector<std::pair<const char*, const char*>>;

class Recalculo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QFile::remove(ConnString::sqliteFileFor(QStringLiteral("RECALCULO114")));
        listo_ = abreBaseDemo(QStringLiteral("RECALCULO114"), &error_);
        if (!listo_)
            return;
        for (const char* sql : {
                 "INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion, clase1) VALUES ('P30', 'TREINTA', 30)",
                 "INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion, clase1, clase2, fcosto, fclase1, fclase2) "
                 "VALUES ('PMM', 'MAS Y MENOS', 10, -10, '<COSTO>', '<COSTO>*2', '')",
                 "INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion, fcosto, fclase1, fclase4) "
                 "VALUES ('FOR', 'FORMULAS', '<COSTO>', '<CLASE4>+1', '<COSTO>*2')",
             })
            sesiontest::ejecuta(QString::fromLatin1(sql));
    }
    static void TearDownTestSuite() { cierraBase(); }
    void SetUp() override
    {
        ASSERT_TRUE(listo_) << error_.toStdString();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        preparaSesion(QStringLiteral("RECALCULO"));
    }
    void TearDown() override { terminaSesion(); }

    static inline bool listo_ = false;
    static inline QString error_;
};

struct Corrida {
    CamposMapa c;
    EstadoArticulo e;
    int costosValidados = 0;
    explicit Corrida(const PerfilArticulo& perfil, const Cajas& cajas)
    {
        e.mPerfil = &perfil;
        e.mDecimales = 2;
        e.mPIVA = 21;
        for (const auto& [campo, texto] : cajas)
            c.escribe(QString::fromLatin1(campo), QString::fromLatin1(texto));
    }
    RecalculoPrecios recalculo()
    {
        RecalculoPrecios r(c, e);
        r.hoy = [] { return QDate(2024, 5, 15); };
        r.redondeaPrecios = [this] { PreciosFicha::RedondeaPreciosVenta(c, e); };
        r.validaCosto = [this] { ++costosValidados; };
        return r;
    }
};

// One table, both profiles: each case's boxes, its list class and policy,
// and the boxes after one run in the item window and in the item card
// (nullptr: not looked at).
TEST_F(Recalculo, BothProfiles)
{
    struct Caso {
        const char* nombre;
        Cajas cajas;
        const char* lista;
        bool conIva;
        Cajas ventana;
        Cajas ficha;
    };
    const std::vector<Caso> casos{
        {"chain 100 less 10, 5, plus 2, taxes 3",
         {{"precio1", "100"}, {"Dto1", "10"}, {"Dto2", "5"}, {"Rec1", "2"}, {"Impuestos", "3"}},
         "1", false, {{"Costo", "90,21"}, {"precio3", "0"}}, {{"Costo", "90,21"}, {"precio3", "0"}}},
        // The card's chain ends at Dto5 and knows no dated discounts, nor
        // freight or insurance in the cost.
        {"chain with Dto6, freight and insurance",
         {{"precio1", "100"}, {"Dto1", "10"}, {"Dto6", "50"}, {"precio2", "5"}, {"PorcSeguro", "1"}},
         "1", false, {{"Costo", "51,00"}}, {{"Costo", "90,00"}, {"precio2", "5"}}},
        {"percentage 30 on 87,21",
         {{"Costo", "87,21"}, {"PoliticaPrecios", "P30"}, {"precio2", "55,5"}}, "", false,
         {{"precio1", "113,37"}, {"precio2", "55,5"}, {"Utl_P1", ""}},
         {{"precio1", "113,37"}, {"precio2", "55,5"}, {"Utl_P1", "30,00"}, {"Utl_P2", "0,00"}}},
        {"percentage 30 with VAT 21",
         {{"Costo", "87,21"}, {"PoliticaPrecios", "P30"}, {"TasaIVA", "21"}}, "", true,
         {{"precio1", "113,37"}}, {{"precio1", "137,18"}}},
        {"percentage 30 with VAT 21 on the price less taxes 10",
         {{"Costo", "87,21"}, {"PoliticaPrecios", "P30"}, {"TasaIVA", "21"}, {"Impuestos", "10"}}, "", true,
         {{"precio1", "113,37"}}, {{"precio1", "135,08"}}},
        {"percentage 30, exempt: no VAT",
         {{"Costo", "87,21"}, {"PoliticaPrecios", "P30"}, {"TasaIVA", "21"}}, "", true, {}, {{"precio1", "113,37"}}},
        // 10 and -10 add up to 0: the formulas price, class 2's empty one
        // gives 0 in the card (the item window leaves freight alone).
        {"percentages 10 and -10",
         {{"Costo", "87,21"}, {"PoliticaPrecios", "PMM"}, {"precio2", "4"}}, "", false,
         {{"precio1", "174,42"}, {"precio2", "4"}}, {{"Costo", "87,21"}, {"precio1", "174,42"}, {"precio2", "0"}}},
        {"formulas settle over three passes, empty Fclase3",
         {{"Costo", "100"}, {"PoliticaPrecios", "FOR"}, {"precio4", "5"}, {"precio3", "9"}}, "", false,
         {{"Costo", "100"}, {"precio1", "6,00"}, {"precio4", "200,00"}},
         {{"Costo", "100,00"}, {"precio1", "201"}, {"precio4", "200"}, {"precio3", "0"}}},
        {"a policy that does not exist prices nothing",
         {{"Costo", "100"}, {"PoliticaPrecios", "NOEX"}, {"precio4", "5"}}, "", false,
         {{"Costo", "100"}, {"precio4", "5"}}, {{"Costo", "100"}, {"precio4", "5"}}},
        {"a list class outside 1 to 8 takes no part",
         {{"Costo", "100"}, {"Impuestos", "3"}}, "9", false, {}, {{"Costo", "100"}}},
    };
    for (const Caso& k : casos)
        for (const PerfilArticulo* p : {&PerfilArticulo::Ventana(), &PerfilArticulo::Ficha()}) {
            const bool ficha = p == &PerfilArticulo::Ficha();
            Corrida x(*p, k.cajas);
            x.e.mClaseListaProv = QString::fromLatin1(k.lista);
            x.e.mMaestroArticuloConIva = k.conIva;
            if (QByteArray(k.nombre).contains("exempt"))
                x.c.marca(QStringLiteral("Exento"), 1);
            x.recalculo().RecalculaPrecios();
            for (const auto& [campo, texto] : ficha ? k.ficha : k.ventana)
                EXPECT_EQ(x.c.texto(QString::fromLatin1(campo)), QString::fromLatin1(texto))
                    << k.nombre << ", " << campo << (ficha ? " (ficha)" : " (ventana)");
        }
}

// The card's formula passes count to three and validate the cost once; a
// second run before a reset recomputes nothing and only rounds; the run
// happens while saving too.  The supplier's list class is left out of the
// rounding.
TEST_F(Recalculo, PassesAndRounding)
{
    const Cajas cajas{{"Costo", "100"}, {"PoliticaPrecios", "FOR"}, {"precio4", "5"}};
    Corrida x(PerfilArticulo::Ficha(), cajas);
    x.e.mGrabando = true;
    x.recalculo().RecalculaPrecios();
    EXPECT_EQ(x.e.mPasadasRecalculo, 3);
    EXPECT_TRUE(x.e.mRecalculandoCosto);
    EXPECT_EQ(x.costosValidados, 1);

    const float redondeo = Articulos::gRedondeo;
    Articulos::gRedondeo = 0.5f;
    x.e.mClaseListaProvRedondeo = QStringLiteral("1");
    x.c.escribe(QStringLiteral("Costo"), QStringLiteral("1"));
    x.c.escribe(QStringLiteral("precio1"), QStringLiteral("10,2"));
    x.c.escribe(QStringLiteral("precio5"), QStringLiteral("10,2"));
    x.recalculo().RecalculaPrecios();
    Articulos::gRedondeo = redondeo;
    EXPECT_EQ(x.e.mPasadasRecalculo, 3);
    EXPECT_EQ(x.costosValidados, 1);
    EXPECT_EQ(x.c.texto(QStringLiteral("precio4")), "200");
    EXPECT_EQ(x.c.texto(QStringLiteral("precio1")), "10,2");
    EXPECT_EQ(x.c.texto(QStringLiteral("precio5")), "10,5");
}

// The formula language's examples, with the default rate of each profile:
// the item window's own rate, the card's "PIVA" read at each evaluation.
// Cost 100, class 1 150, class 2 empty, rate 21, not exempt.
TEST_F(Recalculo, FormulaExamples)
{
    struct Caso {
        const char* formula;
        const char* resultado;   // nullptr: a failure
        Cajas cambios = {};
    };
    const std::vector<Caso> casos{
        {"<COSTO>%+30", "130"},
        {"<COSTO>+10*2", "220"},
        {"10+<COSTO>*2", "200"},
        {"<COSTO>%+<IVA>", "121"},
        {"<CLASE1>%-10%-5", "128.25"},
        {"<COSTO>/3", "33.3333"},
        {"<COSTO>\\3", "33"},
        {"< costo > + 10", "110"},
        // The evaluator applies a last operand of 0 and takes a value's own
        // minus as its sign (the item window's rule).
        {"<COSTO>*<CLASE2>", "0"},
        {"<COSTO>*<CLASE2>+5", "5"},
        {"<CLASE2>+10", "0"},
        {"", "0"},
        {"100", "0"},
        {"<COSTO>*-5", "-500"},
        {"<COSTO>%10", "100"},
        {"<COSTO>+<PESO>*2", "200"},
        {"<COSTO>+<PESO>", nullptr},
        {"<COSTO>5+2", "102"},
        {"<COSTO>/0", nullptr},
        {"<COSTO>/0+1", nullptr},
        {"<COSTO>+", nullptr},
        {"<CLASE1>-<COSTO>", "155", {{"Costo", "-5"}}},
        {"<PESO>+10", "0"},   // a start token that names none of the six
        {"<IVA>", "0", {{"Exento", "1"}}},
        {"<COSTO>%+<IVA>", "100", {{"Exento", "1"}}},
        {"<COSTO>%+<IVA>", "121", {{"TasaIVA", ""}}},
    };
    for (const PerfilArticulo* p : {&PerfilArticulo::Ventana(), &PerfilArticulo::Ficha()})
        for (const Caso& k : casos) {
            Corrida x(*p, {{"Costo", "100"}, {"precio1", "150"}, {"precio2", ""}, {"TasaIVA", "21"}});
            for (const auto& [campo, texto] : k.cambios) {
                if (campo == std::string("Exento"))
                    x.c.marca(QStringLiteral("Exento"), 1);
                else
                    x.c.escribe(QString::fromLatin1(campo), QString::fromLatin1(texto));
            }
            const float iva = x.recalculo().ivaDefecto();
            SCOPED_TRACE(std::string(k.formula) + (p == &PerfilArticulo::Ficha() ? " (ficha)" : " (ventana)"));
            if (!k.resultado) {
                EXPECT_THROW(EvaluaFormula(QString::fromLatin1(k.formula), x.c, iva), ErrorFormula);
                continue;
            }
            EXPECT_EQ(EvaluaFormula(QString::fromLatin1(k.formula), x.c, iva).toString(), QString::fromLatin1(k.resultado));
        }
    // Without a rate in the box nor a "PIVA" setting: the card adds no VAT.
    ModGlobal::GrabaCfg(QStringLiteral("PIVA"), QString(), QString(), false, QStringLiteral("DATOS"), true, true);
    Corrida x(PerfilArticulo::Ficha(), {{"Costo", "100"}});
    EXPECT_EQ(EvaluaFormula(QStringLiteral("<COSTO>%+<IVA>"), x.c, x.recalculo().ivaDefecto()), Currency(100));
}

}  // namespace
