// The window's rules without a window: columns by heading, the discount and
// surcharge columns, the settings and the mode read at opening.
#include <gtest/gtest.h>

#include <QHash>

#include "planilla_util.h"
#include "platform/grilla.h"
#include "sheet/configplanilla.h"
#include "sheet/hojaplanilla.h"

namespace {

TEST(HojaPlanilla, ColIdMatchesHeadingsIgnoringCaseNotBlanks)
{
    // When two headings differ only in case, the leftmost wins: "lista" gives 3, not 4. A blank
    // counts as part of the heading, so "Tipo" misses "Tipo " and gives -1, the same answer as for
    // a heading that is absent.
    GrillaMemoria g(2, 6);
    const QStringList titulos{"", "IdArticulo", "Tipo ", "Lista", "LISTA", "ID"};
    for (int c = 0; c < titulos.size(); ++c)
        g.setTextMatrix(0, c, titulos[c]);
    struct C {
        const char* titulo;
        int col;
    };
    for (const C c : {C{"idarticulo", 1}, C{"Tipo", -1}, C{"Tipo ", 2}, C{"lista", 3}, C{"Id", 5}, C{"Rubro", -1}})
        EXPECT_EQ(HojaPlanilla::ColId(g, QLatin1String(c.titulo)), c.col) << c.titulo;
}

TEST(HojaPlanilla, DiscountAndSurchargeColumnsAreFoundByTheirHeadings)
{
    // Here, unlike in ColId, blanks around the heading don't matter: " dto9 " is still recognised.
    for (const char* t : {"Dto7", "DTO8", " dto9 ", "Rec1", "REC2", "rec3"})
        EXPECT_TRUE(HojaPlanilla::EsColumnaNumero(QLatin1String(t))) << t;
    for (const char* t : {"Dto1", "Rec4", "Costo", ""})
        EXPECT_FALSE(HojaPlanilla::EsColumnaNumero(QLatin1String(t))) << t;
    GrillaMemoria g(2, 7);
    // Column 0 carries a matching heading on purpose, to show that position alone leaves it out.
    // Of the others only "Costo" (2) and "Dto1" (5) fail the heading rule, which leaves 1, 3, 4
    // and 6.
    const QStringList titulos{"Dto7", "Dto7", "Costo", "rec3", " DTO8 ", "Dto1", "Rec2"};
    for (int c = 0; c < titulos.size(); ++c)
        g.setTextMatrix(0, c, titulos[c]);
    g.setTextMatrix(1, 1, "12,345");
    // the fixed column aside; the cells keep the stored value whole
    EXPECT_EQ(HojaPlanilla::ColumnasNumero(g), (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(g.TextMatrix(1, 1), "12,345");
}

TEST(HojaPlanilla, RowReadAgainLeavesAddedColumnsOut)
{
    GrillaMemoria g(2, 7);
    const QStringList titulos{"", "IdArticulo", "Lista", "Utilidad", "Utilidad    1", "   1 GENERAL*", "ID"};
    for (int c = 0; c < titulos.size(); ++c)
        g.setTextMatrix(0, c, titulos[c]);
    // Translates a heading into the column the database knows, brackets included on both sides.
    // The select uses the result as it is, while campos holds the name without brackets next to
    // its grid column, so "Lista" in column 2 becomes {2, "Precio1"}.
    const auto equi = [](const QString& t) { return t == "[Lista]" ? QStringLiteral("[Precio1]") : t; };
    const HojaPlanilla::Relectura r = HojaPlanilla::ArmaRelectura(g, equi, 42);
    EXPECT_EQ(r.sentencia, "select [IdArticulo],[Precio1],[ID] from vt_planilla_art where id = 42");
    ASSERT_EQ(r.campos.size(), 3u);
    EXPECT_EQ(r.campos[1], (std::pair<int, QString>{2, "Precio1"}));
}

TEST(ConfigPlanilla, SettingsAsTheOpeningReadsThem)
{
    struct C {
        QHash<QString, QString> cfg;
        const char* clase3;
        const char* clase1;
        bool aviso;
        const char* retail;
        short decimales;
    };
    // A blank class name falls back to "Clase n", but one with text keeps its padding. The notice
    // needs "si" in either case with no blank around it, so "SI " turns it off although Retail
    // itself is trimmed to "SI". Decimals take a comma and round halves to the even number: "2,5"
    // gives 2 and "3,5" gives 4; text that is no number gives 0.
    const C casos[] = {
        {{{"NOM_PCLASE3", "   "}, {"NOM_PCLASE1", " Lista "}, {"Retail", "si"}, {"CantidadDecimalesArticulos", "2,5"}},
         "Clase 3", " Lista ", true, "si", 2},
        {{{"NOM_PCLASE3", ""}, {"Retail", "SI "}, {"CantidadDecimalesArticulos", "3,5"}}, "Clase 3", "Clase 1", false,
         "SI", 4},
        {{{"NOM_PCLASE3", "Minorista"}, {"Retail", " "}, {"CantidadDecimalesArticulos", "dos"}}, "Minorista", "Clase 1",
         false, "", 0},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.clase3);
        // A missing key reads as one blank, so the second case, which has no NOM_PCLASE1, also
        // ends up with "Clase 1".
        const ConfigPlanilla p = ConfigPlanilla::lee([&](const QString& k) { return c.cfg.value(k, " "); });
        EXPECT_EQ(p.NomClase[2], QString::fromUtf8(c.clase3));
        EXPECT_EQ(p.NomClase[0], QString::fromUtf8(c.clase1));
        EXPECT_EQ(p.AvisoRetail, c.aviso);
        EXPECT_EQ(p.Retail, QString::fromUtf8(c.retail));
        EXPECT_EQ(p.Decimales, c.decimales);
    }

    struct M {
        const char* parametro;
        bool cbar, borrador;
    };
    // The parameter must match whole: "BORRADOR " with its trailing blank sets neither flag, just
    // like an empty or unrelated one.
    for (const M m : {M{"CBAR", true, false}, M{"cBar", true, false}, M{"BORRADOR", false, true},
                      M{"BORRADOR ", false, false}, M{"", false, false}, M{"PEA12", false, false}}) {
        const ModoPlanilla p = ModoPlanilla::de(QLatin1String(m.parametro));
        EXPECT_EQ(p.soloCodigosBarra, m.cbar) << m.parametro;
        EXPECT_EQ(p.borrador, m.borrador) << m.parametro;
    }
}

}  // namespace
