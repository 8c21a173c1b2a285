// The price recalculation and the policy formulas with the item card's
// profile beside the item window's (one chain for both: the card's missing
// boxes take the stored item's values), over fields in memory and the
// policies and settings of a demo database.
#include <gtest/gtest.h>

#include "../itemwindow/ventana_util.h"
#include "core/modglobal_cfg.h"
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
        return r;
    }
};

// One table, both profiles: each case's boxes, its list class and policy,
// and the boxes after one run, the same in the item window and in the item
// card (one cost for one item).
TEST_F(Recalculo, BothProfilesRunOneChain)
{
    struct Caso {
        const char* nombre;
        Cajas cajas;
        const char* lista;
        bool conIva;
        Cajas despues;
    };
    const std::vector<Caso> casos{
        {"chain 100 less 10, 5, plus 2, taxes 3",
         {{"precio1", "100"}, {"Dto1", "10"}, {"Dto2", "5"}, {"Rec1", "2"}, {"Impuestos", "3"}},
         "1", false, {{"Costo", "90,21"}, {"precio3", "0"}}},
        {"chain with Dto6, freight and insurance",
         {{"precio1", "100"}, {"Dto1", "10"}, {"Dto6", "50"}, {"precio2", "5"}, {"PorcSeguro", "1"}},
         "1", false, {{"Costo", "51,00"}, {"precio2", "5"}}},
        {"percentage 30 on 87,21",
         {{"Costo", "87,21"}, {"PoliticaPrecios", "P30"}, {"precio2", "55,5"}}, "", false,
         {{"precio1", "113,37"}, {"precio2", "55,5"}}},
        {"percentages 10 and -10",
         {{"Costo", "87,21"}, {"PoliticaPrecios", "PMM"}, {"precio2", "4"}}, "", false,
         {{"precio1", "174,42"}, {"precio2", "4"}}},
        {"formulas, empty Fclase3",
         {{"Costo", "100"}, {"PoliticaPrecios", "FOR"}, {"precio4", "5"}, {"precio3", "9"}}, "", false,
         {{"Costo", "100"}, {"precio1", "6,00"}, {"precio4", "200,00"}}},
        {"a policy that does not exist prices nothing",
         {{"Costo", "100"}, {"PoliticaPrecios", "NOEX"}, {"precio4", "5"}}, "", false,
         {{"Costo", "100"}, {"precio4", "5"}}},
    };
    for (const Caso& k : casos)
        for (const PerfilArticulo* p : {&PerfilArticulo::Ventana(), &PerfilArticulo::Ficha()}) {
            const bool ficha = p == &PerfilArticulo::Ficha();
            Corrida x(*p, k.cajas);
            x.e.mClaseListaProv = QString::fromLatin1(k.lista);
            x.e.mMaestroArticuloConIva = k.conIva;
            x.recalculo().RecalculaPrecios();
            for (const auto& [campo, texto] : k.despues)
                EXPECT_EQ(x.c.texto(QString::fromLatin1(campo)), QString::fromLatin1(texto))
                    << k.nombre << ", " << campo << (ficha ? " (ficha)" : " (ventana)");
        }
}

// The card shows no insurance, dated discounts nor discounts 6 to 9: the
// chain takes them from the item as stored, so that the card's cost is the
// item window's.  A new item (nothing stored) has none.
TEST_F(Recalculo, TheCardsMissingBoxesTakeTheStoredValues)
{
    const Cajas cajas{{"precio1", "100"}, {"Dto1", "10"}, {"precio2", "5"}};
    Corrida x(PerfilArticulo::Ficha(), cajas);
    for (const char* campo : {"PorcSeguro", "Dto4", "Dto6", "FhDtoDesde", "FhDtoHasta"})
        x.c.quita(QString::fromLatin1(campo));
    x.e.mClaseListaProv = QStringLiteral("1");
    x.e.mGuardados = {{QStringLiteral("PORCSEGURO"), 1.0},
                      {QStringLiteral("DTO4"), 20.0},
                      {QStringLiteral("DTO6"), 50.0},
                      {QStringLiteral("FHDTODESDE"), QDateTime(QDate(2024, 5, 1), QTime())},
                      {QStringLiteral("FHDTOHASTA"), QDateTime(QDate(2024, 5, 31), QTime())}};
    x.recalculo().RecalculaPrecios();
    // 100 - 10 % - 20 % - 50 % = 36, + freight 5 + insurance 1.
    EXPECT_EQ(x.c.texto(QStringLiteral("Costo")), "42,00");
    EXPECT_EQ(x.c.texto(QStringLiteral("precio3")), "1,00");

    // Out of their dates the dated discounts (4 to 6) take no part.
    x.e.mGuardados.insert(QStringLiteral("FHDTOHASTA"), QDateTime(QDate(2024, 5, 10), QTime()));
    x.recalculo().RecalculaPrecios();
    EXPECT_EQ(x.c.texto(QStringLiteral("Costo")), "96,00");

    Corrida nuevo(PerfilArticulo::Ficha(), cajas);
    nuevo.c.quita(QStringLiteral("PorcSeguro"));
    nuevo.e.mClaseListaProv = QStringLiteral("1");
    nuevo.recalculo().RecalculaPrecios();
    EXPECT_EQ(nuevo.c.texto(QStringLiteral("Costo")), "95,00");
}

// The formula language's examples, with the default rate of both profiles.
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
}

}  // namespace
