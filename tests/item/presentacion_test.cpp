// What each step of the item display writes, worked out without a window.

#include <gtest/gtest.h>

#include <QSet>

#include "item/presentacionarticulo.h"

namespace {

using namespace PresentacionArticulo;

TEST(Presentacion, Importes)
{
    struct Caso {
        QVariant valor;
        int decimales;
        const char* esperado;
    };
    // 0.125 is an exact half in binary, so its row fixes the rounding: half to even would give
    // 0,12. Null and text that is no number count as 0, and thousands are not separated.
    const Caso casos[] = {
        {0.125, 2, "0,13"},   {0.375, 2, "0,38"},   {12.5, 3, "12,500"}, {QVariant(), 2, "0,00"},
        {1234.5, 2, "1234,50"}, {12.5, 0, "12,50"},  // 0: the locale's currency digits
        {QStringLiteral("abc"), 2, "0,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ImporteValor(c.valor, c.decimales), QString::fromLatin1(c.esperado)) << c.valor.toString().toStdString();
    EXPECT_EQ(Importe(QStringLiteral("7,25"), 1), QStringLiteral("7,3"));   // half away from zero
}

// The mark is recognised whatever its case and is shown in capitals. A marked item ticks the box
// and locks it, so the result for the next item must also carry the unlocked state.
TEST(Presentacion, MarcaDeProduccion)
{
    const Produccion p = MarcaProduccion(QStringLiteral("produccion"));
    EXPECT_TRUE(p.marcada);
    EXPECT_FALSE(p.habilitada);
    EXPECT_EQ(p.procedencia, QStringLiteral("PRODUCCION"));
    // The next item without the mark unlocks the box and shows its own text.
    const Produccion q = MarcaProduccion(QStringLiteral("IMPORTADO"));
    EXPECT_FALSE(q.marcada);
    EXPECT_TRUE(q.habilitada);
    EXPECT_EQ(q.procedencia, QStringLiteral("IMPORTADO"));
    EXPECT_EQ(MarcaProduccion(QVariant()).procedencia, QString());
}

// IndiceMoneda finds the position of a code in the list, while MonedaOriginal goes from a position
// back to its code. Neither may assume that position equals code less one, which is why the list
// with a gap is tested: code 5 sits at position 1.
TEST(Presentacion, MonedaPorCodigo)
{
    // Codes 1 and 2 in order, and a list whose codes have a gap.
    const QStringList seguidos = {"   1", "   2"};
    const QStringList conHueco = {"   1", "   5"};
    EXPECT_EQ(IndiceMoneda(2, seguidos), 1);
    // The stored code may come as a number or as text padded with blanks; both find the same
    // entry.
    EXPECT_EQ(IndiceMoneda(QStringLiteral("   2"), seguidos), 1);
    EXPECT_EQ(IndiceMoneda(5, conHueco), 1);
    EXPECT_EQ(IndiceMoneda(2, conHueco), -1);   // unknown code: no entry, not the last item's
    EXPECT_EQ(IndiceMoneda(QVariant(), seguidos), 0);   // none stored: the first currency
    EXPECT_EQ(IndiceMoneda(QStringLiteral("    "), seguidos), 0);
    // With nothing stored the search is for code 1, not for whatever entry comes first, so a list
    // without that code gives -1.
    EXPECT_EQ(IndiceMoneda(QVariant(), {"   2"}), -1);
    // A stored 0 is a value, not a missing one, so it does not fall back to the first currency.
    EXPECT_EQ(IndiceMoneda(0, seguidos), -1);
    EXPECT_EQ(IndiceMoneda(QStringLiteral("X"), seguidos), -1);
    EXPECT_EQ(MonedaOriginal(1, seguidos), QStringLiteral(" 2"));
    EXPECT_EQ(MonedaOriginal(1, conHueco), QStringLiteral(" 5"));
    // No selection gives code 0, in the same width of two as the other codes.
    EXPECT_EQ(MonedaOriginal(-1, seguidos), QStringLiteral(" 0"));
}

TEST(Presentacion, TalleColorSexo)
{
    const QStringList talles = DivideLista(QStringLiteral("S, M,L,"));
    // The blank before M is kept in the entry; only the commas divide the text.
    EXPECT_EQ(talles, (QStringList{"S", " M", "L", ""}));   // a trailing comma adds no entry
    const QStringList colores = DivideLista(QStringLiteral("ROJO,AZUL"));

    // With the first argument false there is no selection at all, even though "L" is in the list.
    // Callers must test the result before they read its positions.
    EXPECT_FALSE(SeleccionTalleColorSexo(false, QStringLiteral("L"), {}, {}, talles, colores));
    auto s = SeleccionTalleColorSexo(true, QStringLiteral("l"), QStringLiteral("azul"), QStringLiteral("m"), talles, colores);
    ASSERT_TRUE(s);
    // Matching ignores case, so "l" finds L at position 2 and "azul" finds AZUL at position 1.
    EXPECT_EQ(s->talle, 2);
    EXPECT_EQ(s->color, 1);
    EXPECT_EQ(s->sexo, 1);
    // Unknown size, the empty closing element and an unknown sex: first entries.
    s = SeleccionTalleColorSexo(true, QStringLiteral("XXL"), QString(), QStringLiteral("X"), talles, colores);
    EXPECT_EQ(s->talle, 0);
    EXPECT_EQ(s->color, 0);
    EXPECT_EQ(s->sexo, 0);
    s = SeleccionTalleColorSexo(true, QVariant(), QVariant(), QStringLiteral("O"), talles, colores);
    EXPECT_EQ(s->sexo, 4);

    const QStringList sexos = EntradasSexo();
    ASSERT_EQ(sexos.size(), 5);
    // Each entry checked ends in its one-letter code, here after the label and 100 blanks: 10 +
    // 100 + 1 = 111 characters. The last character is therefore enough to get the code back.
    EXPECT_EQ(sexos[0], QStringLiteral("H - HOMBRE") + QString(100, QLatin1Char(' ')) + QStringLiteral("H"));
    EXPECT_TRUE(sexos[4].endsWith(QLatin1String("O")));
}

// AplicaCasillas takes the twelve column values and the boxes' previous state, both by position.
// It returns the new state, and says whether Exento has just gone from clear to ticked.
TEST(Presentacion, CasillasExclusivas)
{
    std::array<QVariant, 12> v;
    v.fill(QVariant());
    v[2] = true;    // UsaLote
    // A number other than 0 ticks a box just as true does.
    v[3] = 1;       // Exento
    v[4] = true;    // Perecedero
    v[8] = true;    // UsaTalle
    Casillas c = AplicaCasillas(v, {});
    // With UsaTalle set, UsaLote and Perecedero end up clear although their own columns are true.
    EXPECT_FALSE(c.marcadas[2]);
    EXPECT_FALSE(c.marcadas[4]);
    EXPECT_TRUE(c.marcadas[8]);
    EXPECT_TRUE(c.marcadas[3]);
    EXPECT_TRUE(c.exentoRecienMarcado);
    // A null column clears its box; an unchanged Exento runs no rule.
    std::array<bool, 12> antes{};
    // Box 0 was ticked and its column in w is null, so it must come out clear. Exento was ticked
    // and stays so, which does not count as newly ticked.
    antes[0] = true;
    antes[3] = true;
    std::array<QVariant, 12> w;
    w[3] = true;
    c = AplicaCasillas(w, antes);
    EXPECT_FALSE(c.marcadas[0]);
    EXPECT_FALSE(c.exentoRecienMarcado);
}

// The negative words are recognised in capitals or small letters, and null or empty text also
// counts as clear. "X" is none of those words and gives 1.
TEST(Presentacion, CasillasDeTexto)
{
    for (const char* t : {"N", "0", "NO", "FALSE", "falso", ""})
        EXPECT_EQ(CasillaDeTexto(QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(CasillaDeTexto(QVariant()), 0);
    EXPECT_EQ(CasillaDeTexto(false), 0);
    EXPECT_EQ(CasillaDeTexto(true), 1);
    EXPECT_EQ(CasillaDeTexto(QStringLiteral("X")), 1);
}

TEST(Presentacion, EleccionDeImagen)
{
    const QString d = QStringLiteral("/img/");
    struct Caso {
        const char* ruta;
        QSet<QString> archivos;
        const char* muestra;
        bool ponerRuta;
    };
    // The rows follow the order of the search. With a stored path the thumbnails come first, even
    // when the full image exists; the full images come after them. The .bmp goes before the .jpg
    // in the rows that hold both in one folder. Finding a full image asks for the path to be
    // written, while finding a thumbnail or nothing does not.
    const Caso casos[] = {
        {"x.jpg", {"/img/thumbs4/1234.bmp", "/img/1234.bmp"}, "/img/thumbs4/1234.bmp", false},
        {"x.jpg", {"/img/thumbs4/1234.jpg"}, "/img/thumbs4/1234.jpg", false},
        {"x.jpg", {"/img/1234.jpg"}, "/img/1234.jpg", true},
        {"", {"/img/thumbs4/1234.bmp", "/img/1234.jpg"}, "/img/1234.jpg", true},   // no stored path: no thumbnail
        {"", {"/img/1234.bmp", "/img/1234.jpg"}, "/img/1234.bmp", true},
        {"", {}, "", false},
    };
    for (const Caso& c : casos) {
        QStringList miradas;
        // The function passed in stands for the disk: it answers from the row's set of files. The
        // code arrives with leading blanks, and they must be gone from the file names for the sets
        // to match.
        const EleccionImagen e = EligeImagen(QString::fromLatin1(c.ruta), QStringLiteral("  1234"), d, [&](const QString& f) {
            miradas << f;
            return c.archivos.contains(f);
        });
        EXPECT_EQ(e.archivo, QString::fromLatin1(c.muestra)) << c.ruta;
        EXPECT_EQ(e.ponerRuta, c.ponerRuta) << c.muestra;
    }
    // A code with separators cannot leave the folder.
    QStringList miradas;
    // Answering false every time makes the search go through its whole list of candidates, so all
    // the names it would try are collected. The stored path is empty on purpose: thumbnail names
    // would hold the slash of their own subfolder and fail the check below.
    EligeImagen(QString(), QStringLiteral("../../etc/passwd"), d, [&](const QString& f) {
        miradas << f;
        return false;
    });
    for (const QString& m : miradas)
        EXPECT_FALSE(m.mid(d.size()).contains(QLatin1Char('/'))) << m.toStdString();
}

// A row from the other unit to the item's unit is direct and gives its coefficient as it is. A
// reverse row gives 1 divided by its coefficient, and only when no direct row exists.
TEST(Presentacion, Coeficientes)
{
    const auto eq = [](const char* desde, const char* hacia, QVariant c) {
        return EquivalenciaFicha{QString::fromLatin1(desde), QString::fromLatin1(hacia), c};
    };
    UnidadesCoeficiente u;
    u.articulo = QStringLiteral("   1");
    u.unidades = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    u.barras = {QStringLiteral("5"), QStringLiteral("kg"), QString(), QString()};
    // Stock unit 3: only a reverse row of 12.  Transport unit 4: a reverse 0.
    // Purchase unit 2: a direct 0.  Barcode unit 5: only a reverse row.
    const std::vector<EquivalenciaFicha> filas = {
        eq("   2", "   1", 0.0), eq("   1", "   3", 12), eq("   1", "   4", 0), eq("   1", "   5", 6), eq("KG", "1", 1000)};
    Coeficientes c = CalculaCoeficientes(filas, u);
    // The direct 0 is kept, the reverse 12 gives 1/12 = 0,0833, and the reverse 0 cannot be
    // divided by, so the result is 1.
    EXPECT_EQ(c.unidades, (std::array<QString, 3>{"0", "0,0833", "1"}));
    // Barcode units take direct rows only: unit 5 has just a reverse one and stays empty. "kg"
    // matches "KG", and the item's "   1" matches "1", so case and padding do not count.
    EXPECT_EQ(c.barras, (std::array<QString, 4>{"", "1000", "", ""}));
    // No rows at all, and a negative reverse row.
    c = CalculaCoeficientes({eq("   1", "   2", -3)}, u);
    // A negative reverse coefficient is ignored like a missing row, and both give 1.
    EXPECT_EQ(c.unidades, (std::array<QString, 3>{"1", "1", "1"}));
}

TEST(Presentacion, CategoriasYTareas)
{
    const Categorias c = MuestraCategorias({{"   1", "PARRILLA"}, {"   2", "OFERTAS"}});
    // Each name is followed by a comma and a blank, the last one included.
    EXPECT_EQ(c.texto, QStringLiteral("PARRILLA, OFERTAS, "));
    // The codes start with an empty element, so the first category is at position 1, and an empty
    // one closes the list.
    EXPECT_EQ(c.codigos, (QStringList{"", "   1", "   2", ""}));

    // Cost of one hour 1200: 15 min 30 s is 0,2583 hours (each step to four
    // decimals); blank seconds count as 0.
    EXPECT_EQ(CostoTarea(Currency(1200), QStringLiteral("15"), QStringLiteral("30"), 2), QStringLiteral("309,96"));
    EXPECT_EQ(CostoTarea(Currency(1200), QStringLiteral("10"), QString(), 2), QStringLiteral("200,04"));   // 0,1667 hours
    // One minute is 0,0167 hours after rounding, which gives 1,67; the last argument only sets how
    // many decimals are written.
    EXPECT_EQ(CostoTarea(Currency(100), QStringLiteral("1"), QStringLiteral("0"), 3), QStringLiteral("1,670"));
    // Minutes may go past 60: 90 min 30 s is 1,5083 hours.
    EXPECT_EQ(CostoTarea(Currency(100), QStringLiteral("90"), QStringLiteral("30"), 2), QStringLiteral("150,83"));

    const std::vector<FilaGrilla> insumos = {{"a", "", "", "60", "10,00"}, {"b", "", "", "40", "5,50"}};
    const std::vector<FilaGrilla> tareas = {{"1", "", "", "", "310,00"}};
    // The amounts are in the fifth cell: 10,00 + 5,50 + 310,00. In percentage mode, the next
    // check, the supplies are left out and only the task's 310 remains.
    EXPECT_EQ(SumaCostos(insumos, tareas, false).toString(), QStringLiteral("325.5"));
    EXPECT_EQ(SumaCostos(insumos, tareas, true).toString(), QStringLiteral("310"));
    // The percentages are read from the fourth cell, the one that holds the quantity in the other
    // mode: 60 + 40.
    EXPECT_EQ(SumaPorcentajes(insumos), QStringLiteral("100 %"));

    // The bill's total against the cost box: an empty or unreadable cost
    // counts as 0, so a new item's total is always passed on.
    struct {
        const char* costo;
        int total;
        bool distinto;
    } casos[] = {{"", 0, false}, {"", 17, true}, {"abc", 17, true}, {"17,00", 17, false}, {" 17 ", 17, false},
                 {"16,99", 17, true}};
    // The amounts are compared, not the texts, so "17,00" and " 17 " both equal 17, while one cent
    // less counts as different.
    for (const auto& k : casos)
        EXPECT_EQ(CostoDistintoDelTotal(QString::fromLatin1(k.costo), Currency(k.total)), k.distinto) << k.costo;
}

// Booleans and the words for them become 1 or 0, a number is written with a decimal comma, and
// other text passes unchanged. Null gives an empty text, not 0.
TEST(Presentacion, Personalizados)
{
    EXPECT_EQ(ValorPersonalizado(true), QStringLiteral("1"));
    EXPECT_EQ(ValorPersonalizado(false), QStringLiteral("0"));
    EXPECT_EQ(ValorPersonalizado(QStringLiteral("Verdadero")), QStringLiteral("1"));
    EXPECT_EQ(ValorPersonalizado(QStringLiteral("falso")), QStringLiteral("0"));
    EXPECT_EQ(ValorPersonalizado(QVariant()), QString());
    EXPECT_EQ(ValorPersonalizado(2.5), QStringLiteral("2,5"));
    EXPECT_EQ(ValorPersonalizado(QStringLiteral("ROJO")), QStringLiteral("ROJO"));
}

// The result is the character to insert, or nothing when the key must be swallowed. With type 1 a
// point becomes the decimal separator, and a separator is refused once the text has one. With type
// 0 the point stays as typed, but the Enter key is still swallowed.
TEST(Presentacion, TeclasDelEditorPersonalizado)
{
    const QString sep = QStringLiteral(",");
    EXPECT_EQ(CaracterPersonalizado(QLatin1Char('.'), 1, QStringLiteral("12"), sep), QLatin1Char(','));
    EXPECT_EQ(CaracterPersonalizado(QLatin1Char(','), 1, QStringLiteral("12,5"), sep), std::nullopt);
    EXPECT_EQ(CaracterPersonalizado(QLatin1Char('.'), 0, QStringLiteral("12,5"), sep), QLatin1Char('.'));
    EXPECT_EQ(CaracterPersonalizado(QLatin1Char('7'), 1, QStringLiteral("12,5"), sep), QLatin1Char('7'));
    EXPECT_EQ(CaracterPersonalizado(QLatin1Char('\r'), 0, QString(), sep), std::nullopt);
}

TEST(Presentacion, CodigoInternoYRelleno)
{
    // The code is a 7, the number filled with zeros to 11 digits, and the EAN-13 check digit. For
    // 123 the weights 1 and 3 in turn give 7 + 3 + 2 + 9 = 21, and 9 more reach 30.
    const char* casos[][2] = {
        {"123", "7000000001239"}, {"  123 ", "7000000001239"}, {"", ""}, {"12345678901", "7123456789015"},
        {"123456789012345", "7123456789015"},   // a longer number keeps its first 11 digits
        {"ABCDEFGHIJKLMNO", ""},                // no number: cut to 12, no check digit of letters
    };
    for (const auto& c : casos) {
        const QString r = CodigoInterno(QString::fromLatin1(c[0]));
        // For the row of letters only the start is compared; its empty expected text is not used.
        if (QByteArray(c[0]).startsWith("ABC"))
            EXPECT_TRUE(r.startsWith(QLatin1String("ABCDEFGHIJKL"))) << r.toStdString();
        else
            EXPECT_EQ(r, QString::fromLatin1(c[1])) << c[0];
    }
    EXPECT_EQ(RellenaCodigo(QStringLiteral("4"), 6), QStringLiteral("000004"));
    // Only numbers are filled with zeros; a code with letters stays as it is. A length of 0,
    // below, turns the filling off.
    EXPECT_EQ(RellenaCodigo(QStringLiteral("AB"), 6), QStringLiteral("AB"));
    EXPECT_EQ(RellenaCodigo(QStringLiteral("4"), 0), QStringLiteral("4"));
}

TEST(Presentacion, AjustaProporcion)
{
    struct Caso {
        float w, h, mw, mh, ew, eh;
    };
    // One factor serves both sides, the smaller of the two ratios and never above 1. For 3000 x
    // 3000 in a box of 2000 x 1000 the ratios are 2/3 and 1/3, so both sides become 1000.
    const Caso casos[] = {
        {4000, 1000, 2000, 2000, 2000, 500},
        {1000, 3000, 2000, 2000, 666.67f, 2000},
        {500, 400, 2000, 2000, 500, 400},       // smaller: never enlarged
        {3000, 3000, 2000, 1000, 1000, 1000},   // both too big
        {3000, 4000, 2000, 2000, 1500, 2000},   // both too big, taller than wide
        {100, 100, 0, 50, 0, 0},                // a box without size
        {100, 100, -5, -5, 0, 0},
    };
    for (const Caso& c : casos) {
        // Starting from -1 shows that the call writes both results, also when they are 0.
        float w = -1, h = -1;
        AjustaProporcion(c.w, c.h, c.mw, c.mh, w, h);
        EXPECT_NEAR(w, c.ew, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(h, c.eh, 0.01) << c.w << "x" << c.h;
    }
    const Rectangulo r = EscalaImagen(4000, 1000, 2000, 2000);
    EXPECT_FLOAT_EQ(r.x, 0);
    // The scaled image is centred in its box: 500 high in 2000 leaves (2000 - 500) / 2 = 750 above
    // it.
    EXPECT_FLOAT_EQ(r.y, 750);
    EXPECT_FLOAT_EQ(r.ancho, 2000);
    EXPECT_FLOAT_EQ(r.alto, 500);
}

TEST(Presentacion, ColumnasDeInsumosYTareasYLineasLibres)
{
    const auto cantidad = ColumnasInsumos(8955, false);
    ASSERT_EQ(cantidad.size(), 5u);
    const QStringList titulos{"Codigo", "Descripción", "UD", "Cant.", "Importe"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(cantidad[size_t(c)].titulo, titulos[c]);
        // Each column gets a fifth of the width less 500, and the description a fifth plus 1500:
        // 8955 / 5 = 1791 gives 1291 and 3291.
        EXPECT_EQ(cantidad[size_t(c)].ancho, c == 1 ? 3291 : 1291) << c;
    }
    const auto porcentaje = ColumnasInsumos(8955, true);
    ASSERT_EQ(porcentaje.size(), 4u);
    EXPECT_EQ(porcentaje[3].titulo, "Porc.");
    // With only four columns the share is still a fifth of the width, so the columns keep their
    // sizes in both modes.
    EXPECT_EQ(porcentaje[3].ancho, 1291);
    const auto tareas = ColumnasTareas(8955);
    ASSERT_EQ(tareas.size(), 5u);
    EXPECT_EQ(tareas[2].titulo, "Minutos");
    EXPECT_EQ(tareas[4].titulo, "Costo");
    EXPECT_EQ(ColumnasTareas(9002)[1].ancho, 3300);   // 1800,4 + 1500 to the nearest twip

    // A line of free text and a supply line.
    EXPECT_EQ(FilaInsumo("*SAL GRUESA   ", "", " 1", "1 "), (FilaGrilla{"*", "SAL GRUESA", "1", "1", ""}));
    // Without the leading asterisk the code and its description stay in their own cells, trimmed.
    // The amount is left empty in both kinds of line.
    EXPECT_EQ(FilaInsumo("  HUEVO", "HUEVO BLANCO ", "DOC", "6"), (FilaGrilla{"HUEVO", "HUEVO BLANCO", "DOC", "6", ""}));

    // The bill's total: 10,50 + 4,25 and a task of 3,00; percentage mode
    // counts the tasks only; empty grids give 0.
    const std::vector<FilaGrilla> insumos = {{"a", "", "", "1", "10,50"}, {"b", "", "", "1", "4,25"}};
    const std::vector<FilaGrilla> tarea = {{"1", "", "", "", "3,00"}};
    EXPECT_EQ(SumaCostos(insumos, tarea, false).toString(), "17.75");
    EXPECT_EQ(SumaCostos(insumos, tarea, true).toString(), "3");
    // Each grid here holds one row of blank cells, and a blank amount adds 0.
    EXPECT_EQ(SumaCostos({{}}, {{}}, false).toString(), "0");
}

}  // namespace
