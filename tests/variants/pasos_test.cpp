// The plain rules of the variants window's lists and steps: the sex words
// and look-ups, the colours entries are drawn in, the busy line's spinner,
// the wording of both modes, the repair's guard, the rows of a generation
// and the children a suspension picks.
#include <gtest/gtest.h>

#include <QFile>
#include <QPalette>

#include "platform/archivoini.h"
#include "platform/grilla.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/generacion.h"
#include "variants/listasexos.h"
#include "variants/pasosvariantes.h"
#include "variants/suspension.h"

using namespace FilasVariantes;
using namespace GeneracionVariantes;

// A word is trimmed and matched in any case. One that names no sex or side, such as "xl", comes
// back in capitals, and an empty one stays empty.
TEST(ListaSexos, WordsAndLookUps)
{
    struct {
        const char* palabra;
        const char* codigo;
    } palabras[] = {
        {"  femenino ", "M"}, {"f", "M"},       {"Otro", "O"}, {"xl", "XL"}, {"HOMBRE", "H"},
        {"indistinto", "U"},  {"Izquierda", "I"}, {"", ""},
    };
    for (const auto& p : palabras)
        EXPECT_EQ(ListaSexos::traduceSexo(p.palabra), p.codigo) << p.palabra;

    // The same look-up runs over either list, so its answer depends on the list passed: "junior"
    // finds nothing among the sides.
    const auto sexos = ListaSexos::entradas(false);
    const auto lados = ListaSexos::entradas(true);
    struct {
        bool lados;
        const char* texto;
        const char* clave;
    } busquedas[] = {
        {false, "HOMB", "H"},
        {false, "mujer", "M"},
        // "N" is in "U - UNISEX" and "J - JUNIOR": the later entry wins.
        {false, "N", "J"},
        {false, "  ", ""},
        {false, "Z", ""},
        {true, "derecha", "D"},
        {true, "izq", "I"},
        {true, "junior", ""},
    };
    // Part of an entry's text is enough to find it. Blank text gives an empty code instead of
    // matching the spaces inside the entries.
    for (const auto& b : busquedas)
        EXPECT_EQ(ListaSexos::buscaCodigoSexo(b.lados ? lados : sexos, b.texto), b.clave) << b.texto;

    // Either the code or the whole entry text is enough, in any case and with outer spaces
    // ignored. An "X" passes here only through the text beside it.
    EXPECT_TRUE(ListaSexos::existeSexo(sexos, "h", ""));
    EXPECT_TRUE(ListaSexos::existeSexo(sexos, "X", " m - mujer "));
    EXPECT_FALSE(ListaSexos::existeSexo(sexos, "X", "X - EXTRA"));
    EXPECT_FALSE(ListaSexos::existeSexo(lados, "H", ""));
    EXPECT_FALSE(ListaSexos::existeSexo({}, "H", "H - HOMBRE"));
}

TEST(ListaColores, EntriesAreDrawnInTheirStoredColour)
{
    // The face colour is passed in, so the expected result does not depend on the desktop's
    // palette.
    const QColor cara(212, 208, 200);
    struct {
        const char* valor;
        QColor color;
    } casos[] = {
        {"16777215", Qt::black},       // white would not show on the list
        {"255", QColor(255, 0, 0)},
        {"16711680", QColor(0, 0, 255)},
        {"32768", QColor(0, 128, 0)},
        {"", Qt::black},
        {"x", Qt::black},
        {"99999999999999999999", Qt::black},
        {"-2147483633", cara},         // the system colour of button faces
    };
    // The number holds red in its lowest byte, then green, then blue: 255 is pure red, 16711680
    // (255 * 65536) pure blue, and 32768 (128 * 256) a green of 128. Text that is empty, not a
    // number or too large for an integer falls back to black.
    for (const auto& c : casos)
        EXPECT_EQ(CatalogoTallesColores::colorLista(c.valor, cara), c.color) << c.valor;
}

TEST(PasosVariantes, SpinnerWordingAndGuard)
{
    // The object remembers its place between calls, so the whole sequence has to run on this one
    // instance.
    PasosVariantes::LineaEspera l;
    // "@" appears only on the first call. After it the four marks "0", "O", "o" and empty repeat,
    // and the nine calls cover that cycle twice.
    const char* giro[] = {"@", "0", "O", "o", "", "0", "O", "o", ""};
    for (const char* c : giro)
        EXPECT_EQ(l.siguiente("P|H|1|1"), QStringLiteral("Espere (%1) P|H|1|1").arg(QLatin1String(c)));

    const PasosVariantes::Redaccion s = PasosVariantes::redaccion(false);
    const PasosVariantes::Redaccion d = PasosVariantes::redaccion(true);
    EXPECT_EQ(QStringList({s.solapaSexo, s.solapaTalle, s.instruccionSexo, s.instruccionTalle}),
              QStringList({"SEXO", "TALLE", "Tilde los sexos deseados y presione siguiente.",
                           "Tilde los talles deseados y presione siguiente."}));
    EXPECT_EQ(QStringList({d.solapaSexo, d.solapaTalle, d.instruccionSexo, d.instruccionTalle}),
              QStringList({"LADO", "MEDIDAS", "Tilde los lados deseados y presione siguiente.",
                           "Tilde las medidas deseados y presione siguiente."}));
    // Step 1 is the sizes, whose wording follows the mode. Step 2 is the colours, which keep their
    // name in measures mode.
    EXPECT_EQ(PasosVariantes::avisoSinTilde(1, false), "Debe seleccionar al menos un talle.");
    EXPECT_EQ(PasosVariantes::avisoSinTilde(1, true), "Debe seleccionar al menos una medida.");
    EXPECT_EQ(PasosVariantes::avisoSinTilde(2, true), "Debe seleccionar al menos un color.");

    // The code of the station, kept encoded; "KUPE@" when it has none.
    ArchivoIni().GrabaIni("Kestrum.INI", "Variantes", "ClaveRenumerar", "");
    // The entry is blanked first because the INI file outlives a run, and a code left in it would
    // hide the default.
    EXPECT_EQ(PasosVariantes::claveRenumerar(), "KUPE@");
    struct {
        std::optional<QString> respuesta;
        bool aceptada;
    } respuestas[] = {
        {QString("KUPE@"), true}, {QString("kupe@"), true}, {QString("KUPE@ "), false},
        {QString(" KUPE@"), false}, {QString(""), false},   {std::nullopt, false},
    };
    // Case is ignored but spaces count, so the answer is not trimmed. No answer at all is refused
    // just like an empty one.
    for (const auto& r : respuestas)
        EXPECT_EQ(PasosVariantes::claveCorrecta(r.respuesta, "KUPE@"), r.aceptada) << r.respuesta.value_or("(nada)").toStdString();
    ArchivoIni().GrabaIni("Kestrum.INI", "Variantes", "ClaveRenumerar", Utilidades::Codifica("Otra#9"));
    EXPECT_EQ(PasosVariantes::claveRenumerar(), "Otra#9");
    // Once the station has its own code, the default no longer opens the repair.
    EXPECT_FALSE(PasosVariantes::claveCorrecta(QString("KUPE@"), PasosVariantes::claveRenumerar()));
    // Blanked again so that later tests meet the default.
    ArchivoIni().GrabaIni("Kestrum.INI", "Variantes", "ClaveRenumerar", "");
}

TEST(GeneracionVariantes, CombinationsInListOrder)
{
    // The pair with neither name nor code is skipped, while a size with a name but no code stays
    // and leaves its part of the code empty.
    const QList<Valor> talles = {{"38", "   5"}, {"", ""}, {"40", "6"}, {"SIN CODIGO", ""}};
    const QList<Valor> colores = {{"ROJO", "3"}, {"VERDE AGUA", "12"}};
    const auto k = combinaciones(" REMERA ", " REMERA LISA ", {"H", "", "U"}, talles, colores);
    QStringList codigos, descripciones;
    for (const Combinacion& c : k) {
        codigos << c.codigo;
        descripciones << c.descripcion;
    }
    // Sex changes slowest and colour fastest: 2 sexes, 3 sizes and 2 colours give 12 codes. The
    // empty sex is skipped and the padding of "   5" is dropped.
    EXPECT_EQ(codigos, QStringList({"REMERA|H|5|3", "REMERA|H|5|12", "REMERA|H|6|3", "REMERA|H|6|12", "REMERA|H||3",
                                    "REMERA|H||12", "REMERA|U|5|3", "REMERA|U|5|12", "REMERA|U|6|3", "REMERA|U|6|12",
                                    "REMERA|U||3", "REMERA|U||12"}));
    EXPECT_EQ(descripciones.mid(0, 2), QStringList({"REMERA LISA H 38 ROJO", "REMERA LISA H 38 VERDE AGUA"}));
    // The unisex letter (the indistinct side too) is left out.
    EXPECT_EQ(descripciones[6], "REMERA LISA 38 ROJO");
    // A long parent: the code is cut at 25 characters.
    const auto largo = combinaciones("PARENT-OF-TWENTY-ONE-X", "P", {"D"}, {{"M", "2"}}, {{"AZUL", "4"}});
    ASSERT_EQ(largo.size(), 1u);
    // The parent has 22 characters and "|D|" fills the remaining 3, so the size and colour codes
    // fall off the end.
    EXPECT_EQ(largo[0].codigo, "PARENT-OF-TWENTY-ONE-X|D|");
    // One empty list is enough to leave no combinations.
    EXPECT_TRUE(combinaciones("P", "P", {"H"}, talles, {}).empty());

    // Written into a row: "NO", no barcode and "0", or the stored child's
    // web flag and barcode.
    GrillaMemoria g(2, kColumnas);
    const Contexto c{"REMERA", "", false, false};
    DatosHijo guardado;
    guardado.url1 = " si ";
    guardado.codigoBarra = "779123";
    escribeCombinacion(g, 1, k[0], c, nullptr);
    escribeCombinacion(g, 2, k[1], c, &guardado);
    const QStringList fila1 = {"REMERA|H|5|3", "NO", "REMERA|H|5|3", "REMERA LISA H 38 ROJO", "H", "38", "ROJO", "",
                               "", "", "0"};
    for (int col = 0; col < kColumnas; ++col)
        EXPECT_EQ(g.TextMatrix(1, col), fila1[col]) << col;
    // The stored flag " si " is trimmed and put in capitals.
    EXPECT_EQ(g.TextMatrix(2, kColWeb), "SI");
    EXPECT_EQ(g.TextMatrix(2, kColBarra), "779123");
    EXPECT_EQ(g.TextMatrix(2, kColProveedor), "");
}

TEST(GeneracionVariantes, StoredChildrenMissingFromTheRowsInCodeOrder)
{
    // Only rows 1 and 2 get a code; the other two stay blank.
    GrillaMemoria g(4, kColumnas);
    g.setTextMatrix(1, kColCodigo, "P|H|2|3");
    g.setTextMatrix(2, kColCodigo, "p|m|2|3");
    const auto hijo = [](const char* id) {
        DatosHijo d;
        d.idArticulo = QLatin1String(id);
        return d;
    };
    QStringList r;
    for (const DatosHijo& d : faltantes(g, {hijo("P|H|1|1"), hijo("P|M|2|3"), hijo("P|H|10|1"), hijo("P|H|2|3"),
                                            hijo("P|a|1|1"), hijo("P|H|1")}))
        r << d.idArticulo;
    // Digits before "|", any case: the same on every engine.
    EXPECT_EQ(r, QStringList({"P|a|1|1", "P|H|1", "P|H|10|1", "P|H|1|1"}));
}

TEST(SuspensionVariantes, ChildrenOfUntickedValues)
{
    // The second value is the suspended flag: a null or the text "0" counts as active, like 0.
    // Codes with three or five parts, or with no separator, are never picked.
    const std::vector<SuspensionVariantes::Hijo> hijos = {
        {"P|M|1|1", 0},  {"P|M|2|1", 1}, {"P|H|1|1", 0}, {"P|M|1", 0},  {"P|M|3|7|X", 0},
        {"P|H|4|2", QVariant()}, {"P|h||2", 0},  {"CAMISA-3", 0}, {"P|U|4|12", "0"},
    };
    struct {
        const char* caso;
        // Unticked sexes, sizes and colours, in that order. A child is picked when any one of its
        // parts matches.
        SuspensionVariantes::Objetivos o;
        QStringList esperado;
    } casos[] = {
        {"sex M: only the active child with four parts", {{"M"}, {}, {}}, {"P|M|1|1"}},
        {"sex h, any case", {{"h"}, {}, {}}, {"P|H|1|1", "P|H|4|2", "P|h||2"}},
        {"size code 4", {{}, {"4"}, {}}, {"P|H|4|2", "P|U|4|12"}},
        {"colour code 2", {{}, {}, {"2"}}, {"P|H|4|2", "P|h||2"}},
        {"a size without a code takes only an empty part", {{}, {""}, {}}, {"P|h||2"}},
        {"several at once, each child once", {{"U"}, {"1"}, {"12"}}, {"P|M|1|1", "P|H|1|1", "P|U|4|12"}},
        {"nothing unticked", {}, {}},
    };
    // Parts are compared whole, so colour "2" does not pick "P|U|4|12". In the combined case that
    // child matches by sex and by colour yet is listed once, and the results keep the order of the
    // children.
    for (const auto& c : casos)
        EXPECT_EQ(SuspensionVariantes::aSuspender(hijos, c.o), c.esperado) << c.caso;
}
