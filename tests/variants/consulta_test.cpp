// The consult panel's rules without a window: the entry a typed sex text
// makes, size words, the likeness conditions, a catalogue cell's values
// and where passed items go in the grid.
#include <gtest/gtest.h>

#include "platform/grilla.h"
#include "variants/consultavariantes.h"
#include "variants/filasvariantes.h"
#include "variants/listasexos.h"

using namespace ConsultaVariantes;
using namespace FilasVariantes;

TEST(ConsultaVariantes, SexEntryFromATypedText)
{
    const auto sexos = ListaSexos::entradas(false);
    struct {
        const char* texto;
        const char* letra;
        const char* entrada;
        bool nueva;
    } casos[] = {
        {"x-extra", "X", "X - EXTRA", true},
        {" h ", "H", "H - H", false},   // "H" is there already
        {"-", "", "", false},           // no letter before the dash
        {"   ", "", "", false},
        {"z", "Z", "Z - Z", true},
        {"q - ", "Q", "Q - Q", true},   // an empty word is the letter
    };
    for (const auto& c : casos) {
        const ListaSexos::AltaSexo a = ListaSexos::altaSexo(sexos, c.texto);
        EXPECT_EQ(a.letra, c.letra) << c.texto;
        EXPECT_EQ(a.texto, c.entrada) << c.texto;
        EXPECT_EQ(a.nueva, c.nueva) << c.texto;
    }
}

TEST(ConsultaVariantes, SizeWordsAndLikeness)
{
    struct {
        const char* palabra;
        bool talle;
    } palabras[] = {{"XL", true}, {"xl", true}, {"Xxl", true}, {"42", true}, {"1.5", true},
                    {"", false},  {"XXXXL", false}, {"LISA", false}, {"M2", false}};
    for (const auto& p : palabras)
        EXPECT_EQ(esPalabraTalle(p.palabra), p.talle) << p.palabra;

    EXPECT_EQ(armaFiltroSimilares(" REMERA LISA XL 42 "),
              " AND DESCRIPCION LIKE '%REMERA%' AND DESCRIPCION LIKE '%LISA%'");
    // Only sizes and numbers: the whole description.
    EXPECT_EQ(armaFiltroSimilares("XL 40"), " AND DESCRIPCION LIKE '%XL 40%'");
    // Apostrophes doubled, wildcards taken literally.
    EXPECT_EQ(armaFiltroSimilares("D'ORO 100%"), " AND DESCRIPCION LIKE '%D''ORO%' AND DESCRIPCION LIKE '%100[%]%'");

    const QString sql = sentenciaSimilares("REMERA-LISA", "REMERA LISA", "");
    EXPECT_EQ(sql, "SELECT IDARTICULO, DESCRIPCION, CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO <> 'REMERA-LISA' AND "
                   "((DESCRIPCION LIKE '%REMERA%' AND DESCRIPCION LIKE '%LISA%')) ORDER BY DESCRIPCION, IDARTICULO");
    // The typed text is an alternative to the likeness, never to the
    // parent's exclusion.
    EXPECT_TRUE(sentenciaSimilares("7", "X", "a_b").contains(
        "IDARTICULO <> '                        7' AND ((DESCRIPCION LIKE '%X%') or (IDARTICULO LIKE '%a[_]b%' OR "
        "DESCRIPCION LIKE '%a[_]b%' OR CODIGOBARRA LIKE '%a[_]b%')) ORDER BY"));
}

TEST(ConsultaVariantes, CatalogueValuesOfACell)
{
    const auto sexos = ListaSexos::entradas(false);
    const QStringList talles = {" S", "M", "XL"};
    const QStringList colores = {"AZUL", "ROJO", "AMARILLO"};
    // "mujer" is "M": every entry whose text or key holds an M.
    EXPECT_EQ(valoresCatalogo(kColSexo, sexos, talles, colores, "mujer"),
              QStringList({"H - HOMBRE", "M - MUJER"}));
    EXPECT_EQ(valoresCatalogo(kColSexo, sexos, talles, colores, " ").size(), sexos.size());
    EXPECT_EQ(valoresCatalogo(kColTalle, sexos, talles, colores, "s"), QStringList({"S"}));
    EXPECT_EQ(valoresCatalogo(kColTalle, sexos, talles, colores, ""), QStringList({"S", "M", "XL"}));
    EXPECT_EQ(valoresCatalogo(kColColor, sexos, talles, colores, "a"), QStringList({"AZUL", "AMARILLO"}));
    EXPECT_TRUE(valoresCatalogo(kColCodigo, sexos, talles, colores, "").isEmpty());
}

TEST(ConsultaVariantes, FreeRowsOfTheGrid)
{
    GrillaMemoria g(4, kColumnas);
    g.setTextMatrix(1, kColCodigo, "A");
    g.setTextMatrix(3, kColCodigo, " b ");
    EXPECT_TRUE(existeEnGrilla(g, "B"));
    EXPECT_FALSE(existeEnGrilla(g, "C"));
    EXPECT_EQ(filaLibre(g), 2);
    g.setTextMatrix(2, kColCodigo, "C");
    // No free row: one is appended.
    EXPECT_EQ(filaLibre(g), 4);
    EXPECT_EQ(g.Rows(), 5);
}
