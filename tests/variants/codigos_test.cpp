// Child codes, descriptions, the readers of a child's row and the grid's
// row rules, without a database.
#include <gtest/gtest.h>

#include "platform/grilla.h"
#include "variants/catalogotallescolores.h"
#include "variants/filasvariantes.h"

using namespace FilasVariantes;
using C = CatalogoTallesColores;

TEST(CodigoVariante, ComposedAndSplit)
{
    struct Caso {
        QString padre, sexo, talle, color, codigo;
    } casos[] = {
        // a numeric parent kept right-aligned; the parts trimmed
        {"                     100", "H", "                        3", "12", "100|H|3|12"},
        {" 100 ", " H ", "3", "12 ", "100|H|3|12"},
        // a size without catalogue code leaves its part empty
        {"100", "H", "", "12", "100|H||12"},
        // 22 characters of parent: cut at 25 and trimmed
        {"ABCDEFGHIJKLMNOPQRSTUV", "H", "3", "12", "ABCDEFGHIJKLMNOPQRSTUV|H|"},
        {"ABCDEFGHIJKLMNOPQRSTU", "M", "3", "12", "ABCDEFGHIJKLMNOPQRSTU|M|3"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(C::CodigoVariante(c.padre, c.sexo, c.talle, c.color), c.codigo) << c.padre.toStdString();

    struct Partes {
        QString codigo, sexo, talle, color;
    } partes[] = {
        {"100|H|3|12", "H", "3", "12"},
        {"  P|M| 2 | 5  ", "M", "2", "5"},
        {"100|H||12", "H", "", "12"},
        // fewer than three bars: no size, the whole code as colour
        {"7", "", "", "7"},
        {"P|H", "H", "", "P|H"},
        // everything after the third bar is the colour
        {"P|H|1|2|3", "H", "1", "2|3"},
    };
    for (const Partes& p : partes) {
        const PartesVariante v = C::partes(p.codigo);
        EXPECT_EQ(v.sexo, p.sexo) << p.codigo.toStdString();
        EXPECT_EQ(v.talle, p.talle) << p.codigo.toStdString();
        EXPECT_EQ(v.color, p.color) << p.codigo.toStdString();
    }
}

TEST(CodigoVariante, ChildDescription)
{
    struct Caso {
        QString padre, sexo, talle, color;
        bool sexoSiempre;
        QString descripcion;
    } casos[] = {
        {"REMERA LISA", "H", "M", "AZUL", false, "REMERA LISA H M AZUL"},
        // the unisex letter (or the indistinct side) is left out...
        {" REMERA ", "U", "38", "ROJO", false, "REMERA 38 ROJO"},
        {"REMERA", "u", "38", "ROJO", false, "REMERA 38 ROJO"},
        // ...unless the letter is always kept
        {"REMERA", "U", "38", "ROJO", true, "REMERA U 38 ROJO"},
        {"REMERA", "D", "38", "ROJO", false, "REMERA D 38 ROJO"},
        // a missing size name leaves two blanks; a missing pair ends at the letter
        {"CAMISA", "M", "", "ROJO", true, "CAMISA M  ROJO"},
        {"CAMISA", "M", "", "", true, "CAMISA M"},
        // a parent without description begins with the letter
        {"", "M", "2", "5", true, "M 2 5"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(C::descripcionHijo(c.padre, c.sexo, c.talle, c.color, c.sexoSiempre), c.descripcion)
            << c.descripcion.toStdString();
    // cut to 100 characters, the blanks the cut leaves at the end removed
    const QString largo = QString(98, u'X') + QStringLiteral("  YZ");
    EXPECT_EQ(C::descripcionHijo(largo, "H", "M", "ROJO"), QString(98, u'X'));
}

TEST(LectoresHijo, SexSizeColourAndWebFlag)
{
    struct Sexo {
        QString codigo, sexoDefault, sexo;
    } sexos[] = {
        {"100|M|3|12", "", "M"},
        {"100|M|3|12", " J ", "J"},        // the stored default holds
        {"X|H|O|3", "", "O"},              // the last marker tried that the code holds
        {"X|U|H|3", "", "U"},
        {"100|h|3|1", "", "H"},            // any case
        {"100", "", ""},
        {"100|X|3|1", "", ""},
    };
    for (const Sexo& s : sexos) {
        DatosHijo d;
        d.idArticulo = s.codigo;
        d.sexoDefault = s.sexoDefault.trimmed();
        EXPECT_EQ(leerSexo(d), s.sexo) << s.codigo.toStdString();
    }

    struct SiNo {
        QVariant url1;
        const char* web;
    } valores[] = {
        {QStringLiteral("1"), "SI"},  {QStringLiteral(" si "), "SI"}, {QStringLiteral("S"), "SI"},
        {QStringLiteral("True"), "SI"}, {QStringLiteral("verdadero"), "SI"}, {QStringLiteral("0"), "NO"},
        {QStringLiteral("N"), "NO"},  {QStringLiteral(""), "NO"},     {QVariant(), "NO"},
        {QStringLiteral("-1"), "NO"},
    };
    for (const SiNo& v : valores) {
        DatosHijo d;
        d.url1 = v.url1.toString();
        EXPECT_EQ(leerMostrarWeb(d), QLatin1String(v.web)) << v.url1.toString().toStdString();
        EXPECT_EQ(codificaSiNo(v.url1.toString()), QLatin1String(v.web) == QLatin1String("SI") ? "1" : "0");
    }

    // The suspended flag as the engines return it.
    struct Susp {
        QVariant v;
        bool suspendido;
    } susp[] = {{1, true}, {0, false}, {true, true}, {QVariant(), false}, {QStringLiteral("1"), true}};
    for (const Susp& s : susp) {
        DatosHijo d;
        d.suspendido = s.v;
        EXPECT_EQ(d.estaSuspendido(), s.suspendido) << s.v.toString().toStdString();
    }
}

TEST(LectoresHijo, ProcedenciaKey)
{
    Contexto c;
    c.padre = QStringLiteral(" P ");
    EXPECT_EQ(armaProcedencia(c, "H", "38"), "");   // code mode
    c.procedencia = true;
    struct Caso {
        QString sexo, talle, clave;
    } casos[] = {{"", "", "P"}, {" H ", "", "P|H"}, {"", "38", "P|38"}, {"H", " 38 ", "P|H|38"}};
    for (const Caso& k : casos)
        EXPECT_EQ(armaProcedencia(c, k.sexo, k.talle), k.clave) << k.clave.toStdString();
}

namespace {

// Five children: the third suspended, the fourth the child the window was
// opened from (in other capitals).
GrillaMemoria cincoHijos(const Contexto& c)
{
    GrillaMemoria g;
    inicializa(g, c);
    const char* codigos[] = {"P-1", "P-2", "P-3", "p-4", "P-5"};
    const char* colores[] = {"ROJO", "AZUL", "NEGRO", "BLANCO", "VERDE"};
    for (int i = 0; i < 5; ++i) {
        const int f = g.Rows() - 1;
        g.setTextMatrix(f, kColCodigo, QLatin1String(codigos[i]));
        g.setTextMatrix(f, kColSexo, i < 2 ? QStringLiteral("H") : QStringLiteral("M"));
        g.setTextMatrix(f, kColTalle, QStringLiteral("38"));
        g.setTextMatrix(f, kColColor, QLatin1String(colores[i]));
        g.setTextMatrix(f, kColSuspendido, i == 2 ? QStringLiteral("1") : QStringLiteral("0"));
        g.setRows(g.Rows() + 1);
    }
    return g;
}

}  // namespace

TEST(FilasVariantes, LayoutColoursAndSelectedChild)
{
    Contexto c;
    c.padre = QStringLiteral("P");
    c.seleccionado = QStringLiteral("P-4");
    GrillaMemoria g = cincoHijos(c);
    ASSERT_EQ(g.Rows(), 7);   // titles, five children, the empty row
    EXPECT_EQ(g.Cols(), int(kColumnas));
    EXPECT_EQ(g.TextMatrix(0, kColSexo), "Sexo");
    EXPECT_EQ(g.ColWidth(kColWeb), 0);
    EXPECT_EQ(g.ColWidth(kColProcedencia), 0);
    EXPECT_EQ(g.ColWidth(kColDescripcion), 2500);

    EXPECT_EQ(colorFila(g, 1, c), kBlanco);
    EXPECT_EQ(colorFila(g, 3, c), kRojo);
    EXPECT_EQ(colorFila(g, 4, c), kAmarillo);
    EXPECT_EQ(filaSeleccionada(g, c), 4);
    // a suspended row stays red even when it is the selected child
    c.seleccionado = QStringLiteral(" p-3 ");
    EXPECT_EQ(colorFila(g, 3, c), kRojo);
    EXPECT_EQ(filaSeleccionada(g, c), 3);
    c.seleccionado.clear();
    EXPECT_EQ(filaSeleccionada(g, c), 0);
    EXPECT_EQ(colorWeb(" si"), kVerde);
    EXPECT_EQ(colorWeb("x"), kRojo);

    marcaWebTodos(g, true);
    EXPECT_EQ(g.TextMatrix(5, kColWeb), "SI");
    EXPECT_EQ(g.TextMatrix(6, kColWeb), "");   // the empty row has no code

    // Side wording and Procedencia mode: their titles and columns.
    c.lados = c.procedencia = true;
    GrillaMemoria h;
    inicializa(h, c);
    EXPECT_EQ(h.TextMatrix(0, kColSexo), "Lado");
    EXPECT_EQ(h.TextMatrix(0, kColTalle), "Medida");
    EXPECT_EQ(h.ColWidth(kColWeb), 1300);
    EXPECT_EQ(h.ColWidth(kColProcedencia), 2200);
}

TEST(FilasVariantes, DragFillOfSexAndColour)
{
    Contexto c;
    c.padre = QStringLiteral("P");
    c.procedencia = true;
    GrillaMemoria g = cincoHijos(c);
    // From row 5 up to row 2 in the colour column: rows 2 to 5 take row 5's.
    EXPECT_TRUE(rellena(g, kColColor, 5, 2, g.TextMatrix(5, kColColor), c));
    for (int f = 2; f <= 5; ++f)
        EXPECT_EQ(g.TextMatrix(f, kColColor), "VERDE") << f;
    EXPECT_EQ(g.TextMatrix(1, kColColor), "ROJO");
    // Each filled row gets its Procedencia key again, from its sex and size.
    EXPECT_EQ(g.TextMatrix(2, kColProcedencia), "P|H|38");
    EXPECT_EQ(g.TextMatrix(1, kColProcedencia), "");
    EXPECT_TRUE(rellena(g, kColSexo, 1, 3, QStringLiteral("J"), c));
    EXPECT_EQ(g.TextMatrix(1, kColProcedencia), "P|J|38");
    EXPECT_EQ(g.TextMatrix(3, kColSexo), "J");
    EXPECT_EQ(g.TextMatrix(4, kColSexo), "M");

    // Nothing for one row, the other columns, or in code mode.
    EXPECT_FALSE(rellena(g, kColColor, 2, 2, QStringLiteral("X"), c));
    EXPECT_FALSE(rellena(g, kColTalle, 1, 5, QStringLiteral("X"), c));
    EXPECT_FALSE(rellena(g, kColBarra, 1, 5, QStringLiteral("X"), c));
    c.procedencia = false;
    EXPECT_FALSE(rellena(g, kColColor, 1, 5, QStringLiteral("X"), c));
    EXPECT_EQ(g.TextMatrix(1, kColColor), "ROJO");

    // A row past the grid or above the data stays on the data rows.
    EXPECT_EQ(filaDeDatos(g, 40), 6);
    EXPECT_EQ(filaDeDatos(g, 0), 1);
    EXPECT_EQ(filaDeDatos(g, -1), 1);
}
