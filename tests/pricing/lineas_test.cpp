// Line totals of the document grids: shown prices, discounts and amounts of
// one line, cell by cell.

#include <gtest/gtest.h>

#include "base_precios.h"
#include "core/modglobal.h"
#include "pricing/clstotales.h"
#include "totales_util.h"

namespace {

using preciostest::cfg;
using preciostest::ejecuta;
using totalestest::Fila;
using totalestest::grilla;

// Opens a fresh base for every test with a general VAT rate of 21, which applies where a line
// gives no rate of its own. Each case builds a one-row grid, runs one totalling routine on row 1
// and compares the cells by column number. Cells and rates are text with a decimal comma.
class Lineas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the setting and the task rows below are written into this base.
        preciostest::abreBase(Engine::SQLite, QStringLiteral("PRELINEAS"));
        cfg(QStringLiteral("PIVA"), QStringLiteral("21"));
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        ModGlobal::gMaderera = false;
        // The three tasks differ in Exento: 0, 1 and NULL. The NULL row is there to show that a
        // missing mark counts as taxed.
        ejecuta(QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto, Exento) VALUES "
                               "('   1', 'Corte', 0, 0), ('   2', 'Exenta', 0, 1), ('   3', 'Sin marca', 0, NULL)"));
    }
    void TearDown() override
    {
        // A process-wide flag, reset here so that it does not reach other suites.
        ModGlobal::gMaderera = false;
        preciostest::cierraBase();
    }
};

using Celdas = std::vector<std::pair<int, const char*>>;

// Compares just the listed columns of row 1, so a cell a case leaves out is not checked. An empty
// text in the list demands an empty cell.
void espera(const GrillaMemoria& g, const Celdas& celdas, const char* nombre)
{
    for (const auto& [col, texto] : celdas)
        EXPECT_EQ(g.TextMatrix(1, col), QString::fromUtf8(texto)) << nombre << " column " << col;
}

// Time multiplies the price in column 6: 1:30 is 1.5 hours, so 100 gives 150,00 with letter A and
// 121 * 1.5 = 181,50 with B, in either case of the letter. A time that cannot be read counts as
// zero. With exempt services VAT is left off but column 5 stays 0, since that cell follows the
// task's own mark. With totalFinal the 50 already in column 3 is kept and only the amount is
// worked out, 50 * 1.5 = 75,00.
TEST_F(Lineas, Tareas)
{
    struct Caso {
        const char* nombre;
        Fila fila;
        const char* letra;
        const char* tarea;
        bool totalFinal, exentoServicios;
        Celdas esperado;
    } casos[] = {
        {"letra A", {{2, "1:30"}, {6, "100"}}, "A", "1", false, false,
         {{3, "100,00"}, {4, "150,00"}, {5, "0"}, {6, "100"}}},
        {"letra b", {{2, "1:30"}, {6, "100"}}, "b", "1", false, false, {{3, "121,00"}, {4, "181,50"}}},
        {"tasa propia", {{2, "1"}, {6, "100"}, {23, "10,5"}}, "B", "1", false, false, {{3, "110,50"}}},
        {"tarea exenta", {{2, "1"}, {6, "100"}}, "B", "2", false, false, {{3, "100,00"}, {5, "1"}}},
        {"exento sin marca", {{2, "1"}, {6, "100"}}, "B", "3", false, false, {{3, "121,00"}, {5, "0"}}},
        {"servicios exentos", {{2, "1"}, {6, "100"}}, "B", "1", false, true, {{3, "100,00"}, {5, "0"}}},
        {"dos horas", {{2, "2"}, {6, "100"}}, "A", "1", false, false, {{4, "200,00"}}},
        {"minutos", {{2, ":45"}, {6, "100"}}, "A", "1", false, false, {{4, "75,00"}}},
        {"sin tiempo", {{2, "x"}, {6, "100"}}, "A", "1", false, false, {{4, "0,00"}}},
        {"total final", {{2, "1:30"}, {3, "50"}, {6, "100"}}, "B", "1", true, false,
         {{3, "50"}, {4, "75,00"}, {5, ""}, {6, "100"}}},
    };
    for (const Caso& k : casos) {
        clsTotales c;
        GrillaMemoria g = grilla({k.fila});
        c.TotalizaLineaTareas(&g, 1, QString::fromLatin1(k.letra), QString::fromLatin1(k.tarea), k.totalFinal,
                              k.exentoServicios);
        espera(g, k.esperado, k.nombre);
    }
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// Letter B works on the price with VAT: 2 * 121 = 242, less 10 % (24,2) is 217,8. Letter A works
// on the net: 200 less 20 is 180, while column 30 still gets one unit discounted with VAT, 90 *
// 1.21 = 108,9. In the taxes case columns 43 and 96 count per unit and column 99 once: 300 + 3 * 2
// + 5 = 311 in column 118, and with 3 * 1,5 = 4,5 more, 315,5 in column 21.
TEST_F(Lineas, Articulos)
{
    const Fila base = {{20, "100"}, {14, "10"}, {8, "2"}, {36, "21"}, {12, "1"}};
    struct Caso {
        const char* nombre;
        Fila fila;
        const char* letra;
        bool redondear, maderera;
        const char* tc;
        QVariant roba;
        const char* letraFinal;
        Celdas esperado;
    } casos[] = {
        {"letra B", base, "B", true, false, "", {}, "B",
         {{17, "121,00"}, {32, "24,2"}, {18, "217,8"}, {21, "217,8"}, {117, "0"}, {118, "217,8"}}},
        {"letra A", base, "A", true, false, "", {}, "A",
         {{17, "100,00"}, {20, "100,00"}, {32, "20"}, {18, "180"}, {30, "108,9"}, {21, "180"}}},
        {"letra C", base, "c", true, false, "", {}, "B", {{17, "121,00"}}},
        {"proforma sin IVA", {{20, "100"}, {8, "1"}, {12, "1"}}, "B", true, false, "fp", {}, "B",
         {{17, "100,00"}, {18, "100"}}},
        {"proforma con IVA", {{20, "100"}, {8, "1"}, {12, "1"}}, "B", true, false, "FP", QVariant(true), "B",
         {{17, "121,00"}}},
        {"tres decimales", {{20, "100"}, {8, "1"}, {12, "2"}}, "B", false, false, "", {}, "B", {{17, "121,000"}}},
        {"columna 12 vacia", {{20, "100"}, {8, "1"}}, "B", false, false, "", {}, "B", {{17, "121"}}},
        {"maderera", {{20, "100,5"}, {8, "1"}, {12, "2"}}, "A", false, true, "", {}, "A",
         {{17, "100,5"}, {20, "100,5"}}},
        {"no maderera", {{20, "100,5"}, {8, "1"}, {12, "2"}}, "A", false, false, "", {}, "A",
         {{17, "100,500"}, {20, "100,500"}}},
        {"impuestos por unidad", {{20, "100"}, {8, "3"}, {12, "1"}, {43, "1,5"}, {96, "2"}, {99, "5"}}, "A", true,
         false, "", {}, "A", {{18, "300"}, {21, "315,5"}, {117, "4,5"}, {118, "311"}}},
    };
    for (const Caso& k : casos) {
        ModGlobal::gMaderera = k.maderera;
        clsTotales c;
        GrillaMemoria g = grilla({k.fila});
        // A named variable because the routine rewrites the letter: "c" comes back as "B". Callers
        // must go on with the returned letter.
        QString letra = QString::fromLatin1(k.letra);
        c.TotalizaLineaArticulos(&g, 1, letra, QString(), false, {}, false, k.redondear, QString::fromLatin1(k.tc),
                                 k.roba);
        EXPECT_EQ(letra, QString::fromLatin1(k.letraFinal)) << k.nombre;
        espera(g, k.esperado, k.nombre);
    }
    ModGlobal::gMaderera = false;
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// With final prices a line totalled again with TotalFinal keeps its shown
// price, and its amounts come from its own quantity and price.
TEST_F(Lineas, ArticuloTotalFinal)
{
    cfg(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    clsTotales c;
    GrillaMemoria g = grilla({{{17, "121"}, {20, "100"}, {8, "1"}, {36, "21"}, {43, "1"}, {12, "1"}}});
    QString letra = QStringLiteral("A");
    // The second pass starts from the cells the first one wrote. Adding VAT to the shown 121 again
    // would turn it into 146,41, so equal results show that totalling can be repeated.
    for (int i = 0; i < 2; ++i) {
        c.TotalizaLineaArticulos(&g, 1, letra, QString(), true, {}, false, true);
        espera(g, {{17, "121"}, {18, "121"}, {21, "122"}, {117, "1"}, {118, "121"}}, "total final");
    }
    // The line started with letter A; final prices make it a B.
    EXPECT_EQ(letra, QStringLiteral("B"));
}

// Column 1 is the net and column 2 the amount with VAT. A -1 in column 6 or an exempt document
// leaves both equal; totalFinal neither reformats column 1 nor fills column 2.
TEST_F(Lineas, OtrosConceptosYPercepcion5329)
{
    struct Caso {
        const char* nombre;
        const char* col6;
        bool exento, totalFinal;
        const char* col1;
        const char* col2;
    } casos[] = {
        {"gravado", "", false, false, "100,00", "121,00"},
        {"sin IVA por columna", "-1", false, false, "100,00", "100,00"},
        {"documento exento", "", true, false, "100,00", "100,00"},
        {"total final", "", false, true, "100", ""},
    };
    for (const Caso& k : casos) {
        clsTotales c;
        GrillaMemoria g = grilla({{{1, "100"}, {6, k.col6}}});
        c.TotalizaLineaOtrosConceptos(&g, 1, QString(), k.totalFinal, {}, k.exento);
        espera(g, {{1, k.col1}, {2, k.col2}}, k.nombre);
    }
    clsTotales c;
    EXPECT_TRUE(c.ImportePercep5329().isZero());
}

// A task code with no row is an error for the operator (the line keeps
// what was written before it).
TEST_F(Lineas, TareaInexistente)
{
    auto& op = testsupport::op();
    op.clear();
    // Queued before the call, because the error dialog takes its answer while the routine is
    // running. Abort makes it leave at the failing step.
    op.pushAnswer(Msg::Abort);
    clsTotales c;
    GrillaMemoria g = grilla({{{2, "1"}, {6, "100"}}});
    c.TotalizaLineaTareas(&g, 1, QStringLiteral("A"), QStringLiteral("O'99"));
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_TRUE(op.messages()[0].startsWith(QStringLiteral("Ha ocurrido el Siguiente Error")));
    // Still empty: the routine left before writing the shown price.
    EXPECT_EQ(g.TextMatrix(1, 3), QString());
    op.clear();
}

}  // namespace
