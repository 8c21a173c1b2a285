// Field entry rules of the item window.

#include <gtest/gtest.h>

#include "item/entradaarticulo.h"

using namespace EntradaArticulo;

namespace {

// Checks the entry rules as plain functions, with no window or database: they take field names,
// texts, key codes and flags, and return a value or a small struct of effects for the caller to
// apply. The larger rule sets are tables of cases, and each loop prints the failing case's inputs.
// The tests share no state, so their order does not matter.
TEST(EntradaArticulo, TypingInPriceBoxesAndOthers)
{
    // The general rule of the other boxes: upper-cases letters, so its
    // effect is visible.
    const auto general = [](int k) { return k >= 'a' && k <= 'z' ? k - 32 : k; };
    struct Caso {
        const char* campo;
        const char* texto;
        int tecla;
        // Rows 1 and 3 differ in this separator, yet a typed comma comes back as a comma in both.
        const char* sep;
        // The character that goes in, or 0 when the key is swallowed. The letter a gives 0 in
        // precio2, but in precio8 it reaches the general rule and gives A.
        int esperado;
    } casos[] = {
        {"precio1", "12", ',', ",", ','},   // the separators stay as typed:
        {"PRECIO3", "12", '.', ",", '.'},   // the validation reads the amount
        {"Precio7", "12", ',', ".", ','},
        {"precio1", "1.234", ',', ",", ','},
        {"precio1", "12", '+', ",", '+'},
        {"Costo", "1", '.', ",", '.'},      // every amount box alike
        {"dto4", "", '+', ",", '+'},
        {"precio2", "", 'a', ",", 0},
        {"precio2", "", '7', ",", '7'},
        {"precio2", "", '-', ",", '-'},
        {"precio2", "", '%', ",", '%'},
        {"precio2", "1", 8, ",", 8},
        {"precio2", "", ' ', ",", 0},
        {"precio2", "", 13, ",", 0},        // Enter never goes in
        {"precio8", "", 'a', ",", 'A'},     // general rule
        {"precio8", "1,2", ',', ",", ','},
        {"Descripcion", "", 'x', ",", 'X'},
        {"Notas", "", 13, ",", 0},
        {"Notas", "", 10, ",", 10},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(TeclaCampo(QString::fromLatin1(k.campo), QString::fromLatin1(k.texto), k.tecla,
                             QString::fromLatin1(k.sep), general),
                  k.esperado)
            << k.campo << " '" << k.texto << "' " << k.tecla;
}

TEST(EntradaArticulo, AdvanceKeysValidateAndMoveOn)
{
    EXPECT_TRUE(ValidaConTecla(QStringLiteral("Descripcion"), true));
    // NOTAS refuses the same flag that lets Descripcion validate.
    EXPECT_FALSE(ValidaConTecla(QStringLiteral("NOTAS"), true));
    EXPECT_FALSE(ValidaConTecla(QStringLiteral("Descripcion"), false));
    EXPECT_TRUE(AvanzaTrasValidar(QStringLiteral("Descripcion"), false));
    EXPECT_FALSE(AvanzaTrasValidar(QStringLiteral("Descripcion"), true));
    // With the flag at false Descripcion moves on, but the code box keeps the focus.
    EXPECT_FALSE(AvanzaTrasValidar(QStringLiteral("IDARTICULO"), false));
    EXPECT_TRUE(ConsultaHabilitada(QStringLiteral(" V_TA_Rubros ")));
    // A name made only of blanks counts as no name.
    EXPECT_FALSE(ConsultaHabilitada(QStringLiteral("   ")));
    // Outer blanks are left out: the text is 6 characters long, but only the 2 digits count.
    EXPECT_EQ(LargoSeleccion(QStringLiteral("  12  ")), 2);
}

TEST(EntradaArticulo, TitleIsCodeAndDescription)
{
    // Only the code is trimmed; the description keeps its trailing blank. The separator is an en
    // dash, so a plain hyphen would fail here.
    EXPECT_EQ(TituloArticulo(QStringLiteral("   1001 "), QStringLiteral("Yerba 1kg ")),
              QStringLiteral("1001 \u2013 Yerba 1kg "));
}

TEST(EntradaArticulo, FlagBoxes)
{
    struct Caso {
        const char* campo;
        bool marcado;
        // Perecedero, UsaLote and UsaTalle exclude one another: ticking one lists the other two,
        // and unticking UsaTalle lists none. QStringList compares in order, so the names must come
        // back in this sequence.
        QStringList desmarcar;
        bool ivaCero;
        // True for Pesable whether ticked or not, so it does not carry the state of the tick.
        bool unidad;
    } casos[] = {
        {"Perecedero", true, {"UsaLote", "UsaTalle"}, false, false},
        {"usalote", true, {"Perecedero", "UsaTalle"}, false, false},
        {"UsaTalle", true, {"Perecedero", "UsaLote"}, false, false},
        {"UsaTalle", false, {}, false, false},
        {"Exento", true, {}, true, false},
        {"Exento", false, {}, false, false},
        {"Pesable", true, {}, false, true},
        {"Pesable", false, {}, false, true},
        {"Suspendido", true, {}, false, false},
    };
    for (const Caso& k : casos) {
        const EfectoCheck e = AlCambiarCheck(QString::fromLatin1(k.campo), k.marcado);
        EXPECT_EQ(e.desmarcar, k.desmarcar) << k.campo << k.marcado;
        EXPECT_EQ(e.tasaIvaCero, k.ivaCero) << k.campo << k.marcado;
        EXPECT_EQ(e.habilitaUnidad, k.unidad) << k.campo << k.marcado;
    }
}

TEST(EntradaArticulo, ShelfLifeBox)
{
    // The box's own prompt text counts as empty, just like no text at all.
    EXPECT_TRUE(DiasCaducidadVacio(kTextoDiasCaducidad));
    EXPECT_TRUE(DiasCaducidadVacio(QString()));
    EXPECT_TRUE(DiasCaducidadVacio(QStringLiteral("0")));
    EXPECT_FALSE(DiasCaducidadVacio(QStringLiteral("30")));
    // Zero is empty but a negative number is not, so the rule cannot be written as "not above
    // zero".
    EXPECT_FALSE(DiasCaducidadVacio(QStringLiteral("-2")));
}

TEST(EntradaArticulo, WindowKeys)
{
    struct Caso {
        // shift is a bit mask: 1 is Shift and 2 is Ctrl, so 3 means both are held.
        int tecla, shift;
        bool busqueda;
        // Independent flags, so one key can set several: F5 with the search open sets copia and
        // barra, while Esc there sets cancela alone.
        bool cancela, ciclo, copia, barra;
    } casos[] = {
        {27, 0, false, true, false, false, true},    // Esc: flag, then the bar
        {13, 1, false, false, true, false, false},   // Shift+Enter cycles only
        {13, 3, false, false, false, false, true},   // Ctrl+Shift+Enter does not
        {113, 0, false, false, false, false, true},  // F2 to the bar
        {113, 0, true, false, false, false, false},  // not with the search box open
        {116, 0, true, false, false, true, true},    // F5 copies the search text first
        {27, 0, true, true, false, false, false},
    };
    for (const Caso& k : casos) {
        const TeclaVentana t = TeclaDeVentana(k.tecla, k.shift, k.busqueda);
        EXPECT_EQ(t.cancelarProceso, k.cancela) << k.tecla << "/" << k.shift << "/" << k.busqueda;
        EXPECT_EQ(t.cicloPestanas, k.ciclo) << k.tecla << "/" << k.shift << "/" << k.busqueda;
        EXPECT_EQ(t.copiaBusqueda, k.copia) << k.tecla << "/" << k.shift << "/" << k.busqueda;
        EXPECT_EQ(t.aBarra, k.barra) << k.tecla << "/" << k.shift << "/" << k.busqueda;
    }
    EXPECT_EQ(SiguientePestana(0, 3), 1);
    EXPECT_EQ(SiguientePestana(1, 3), 2);
    // The second argument is the number of tabs, not the last index: after tab 2 of 3 comes 0.
    EXPECT_EQ(SiguientePestana(2, 3), 0);
}

}  // namespace
