// The check of a typed value by its column, without a window: price cells
// through the calculator (slips refused, never read as prices), the offer
// dates, the theoretical mark-up and the notice of a running offer.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "sheet/formulas/cformulas.h"
#include "sheet/priceeditor/validacioncelda.h"

namespace {

using ValidacionCelda::Entrada;
using ValidacionCelda::Resultado;

// Runs typed cell values through ValidacionCelda and compares the whole outcome: refused or not,
// the message, the accepted price text and the two side flags. The helper entrada builds the input
// and the fixture's valida passes it on with a calculator and a fixed clock, counting how often
// that clock is read. The tables of cases then pin the rules by column, the wording for a list or
// a group, and the notice of a running offer. The last test calls the text filter directly, with
// no calculator involved.
const QString kIncorrecto = QStringLiteral("El valor del campo Minorista es Incorrecto");
const QString kDesdeMayor = QStringLiteral("Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo");
// Ten in the morning, not midnight, so that an offer ending 10/05/2024, read as 00:00 of that day,
// is already over, while one ending 11/05/2024 still runs.
const QDateTime kAhora(QDate(2024, 5, 10), QTime(10, 0));

// Gives a complete input in which only the column, the value and the two offer dates vary. Tests
// that need a list, a group or an insert price set those fields afterwards on the returned copy.
Entrada entrada(const QString& columna, const QString& valor, const QString& desde = {}, const QString& hasta = {})
{
    Entrada e;
    e.columna = columna;
    e.valor = valor;
    // These names decide which columns count as prices. "minorista " is still matched despite its
    // case and trailing blank, whereas "Precio9" is not among them and passes with no rule
    // applied.
    e.nombresClase = {"Lista", "Mayorista", "Minorista", "Distribuidor", "Oferta", "Sugerido", "Competencia", "Especial"};
    e.nombreOferta = QStringLiteral("Oferta");
    // A zero insert price keeps avisoInsert off, so the notice test has to overwrite it.
    e.precioInsert = QStringLiteral("0.00");
    e.desde = desde;
    e.hasta = hasta;
    e.articulo = QStringLiteral("1");
    return e;
}

// One row of the first test: the cell and the dates that go in, and the outcome expected.
struct Caso {
    const char* columna;
    const char* valor;
    const char* desde;
    const char* hasta;
    bool rechazado;
    // A null here means accepted but not a price. An empty string is different: it is an accepted
    // price whose text is empty, as for a cleared Minorista cell.
    const char* mensaje;   // the refusal's, or the price accepted
    // Defaults to false so that rows can leave it out. Clearing Oferta_Desde while an end date is
    // present is the case that expects true.
    bool vaciaHasta = false;
};

class ValidacionCeldaTest : public ::testing::Test {
protected:
    // The expected texts depend on this locale: a decimal comma and a dot for thousands. The
    // default is process-wide and is not put back afterwards.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
    // The one route from the tests to Valida. Calling it directly would bypass the count of clock
    // reads that the first test checks at its end.
    Resultado valida(const Entrada& e)
    {
        int consultas = 0;
        // The clock goes in as a callable, so Valida decides whether to ask for the time at all,
        // and each request is counted.
        const Resultado r = ValidacionCelda::Valida(e, formulas, [&] {
            ++consultas;
            return kAhora;
        });
        relojes += consultas;
        return r;
    }
    cFormulas formulas;
    // Adds up over all the calls of one test. GoogleTest builds a new fixture object for each
    // test, so it starts again from zero.
    int relojes = 0;
};

TEST_F(ValidacionCeldaTest, EachColumnByItsRule)
{
    // Worked readings: in "1000+200%15" the last part is 15 per cent of 200, which is 30, hence
    // 1030. A lone dot is a decimal mark, so "1.5" gives "1,5", but a dot ahead of a comma groups
    // thousands, so "$ 1.250,50" gives "1250,50".
    const Caso casos[] = {
        // price classes: arithmetic, the calculator's reading of numbers
        {"Minorista", "10+5", "", "", false, "15"},
        {"Minorista", "1000+200%15", "", "", false, "1030"},
        {"minorista ", "(10+5)*2", "", "", false, "30"},
        {"Minorista", "1.5", "", "", false, "1,5"},
        {"Minorista", "$ 1.250,50", "", "", false, "1250,50"},
        {"Minorista", "", "", "", false, ""},
        // slips and failures are refused, whatever the calculator would say
        {"Minorista", "abc", "", "", true, "El valor del campo Minorista es Incorrecto"},
        // a price below zero in any class, the item named
        {"Sugerido", "-10", "", "", true, "El precio Sugerido del articulo 1 quedaria en -10,00; no se grabo el cambio."},
        {"Minorista", "5-20", "", "", true,
         "El precio Minorista del articulo 1 quedaria en -15,00; no se grabo el cambio."},
        {"Sugerido", "0", "", "", false, "0"},
        // both separators in one number, other than the regional grouping
        {"Minorista", "1,5.5", "", "", true, "El valor del campo Minorista es Incorrecto"},
        {"Minorista", "1.234,5+1,5.5", "", "", true, "El valor del campo Minorista es Incorrecto"},
        {"Minorista", "1.234,5", "", "", false, "1234,5"},
        {"Minorista", "150*", "", "", true, "El valor del campo Minorista es Incorrecto"},
        {"Minorista", "1O0", "", "", true, "El valor del campo Minorista es Incorrecto"},
        {"Minorista", "100/0", "", "", true, "El valor del campo Minorista es Incorrecto"},
        {"Minorista", "10^400", "", "", true, "El valor del campo Minorista es Incorrecto"},
        {"Minorista", "9999999999999999", "", "", true, "El valor del campo Minorista es Incorrecto"},
        // offer dates
        {"Oferta_Desde", "10/05/2024", "", "01/05/2024", true, kDesdeMayor.toUtf8().constData()},
        {"Oferta_Desde", "01/05/2024", "", "01/05/2024", false, nullptr},
        {"Oferta_Desde", "01/05/2024", "", "31/05/2024", false, nullptr},
        {"Oferta_Desde", "", "", "31/05/2024", false, nullptr, true},
        {"Oferta_Desde", "32/13/2024", "", "", true, "El valor del campo Oferta_Desde es Incorrecto"},
        {"Oferta_Hasta", "30/04/2024", "01/05/2024", "", true, kDesdeMayor.toUtf8().constData()},
        {"Oferta_Hasta", "01/05/2024", "01/05/2024", "", false, nullptr},
        {"Oferta_Hasta", "", "01/05/2024", "", true, "Debe informar la Fecha Hasta"},
        {"Oferta_Hasta", "", "", "", false, nullptr},
        {"Oferta_Hasta", "01/05/2024", "", "", false, nullptr},
        {"Oferta_Hasta", "mañana", "", "", true, "El valor del campo Oferta_Hasta es Incorrecto"},
        // the theoretical mark-up
        {"MKTEORICO", "100,01", "", "", true, "El valor ingresado para el Mk Teórico debe ser entre 0 y 100."},
        {"MKTEORICO", "-1", "", "", true, "El valor ingresado para el Mk Teórico debe ser entre 0 y 100."},
        {"MKTEORICO", "100", "", "", false, nullptr},
        {"MKTEORICO", "abc", "", "", false, nullptr},
        {"MKTEORICO", "  ", "", "", true, "El MKTEORICO no puede quedar vacío; se conserva el valor anterior."},
        // the real mark-up: one typed number, kept in the regional form
        {"MK REAL", "1O0*", "", "", true, "El valor del campo MK REAL es Incorrecto"},
        {"MK REAL", "nan", "", "", true, "El valor del campo MK REAL es Incorrecto"},
        {"MK REAL", "1E5", "", "", true, "El valor del campo MK REAL es Incorrecto"},
        {"MK REAL", "12.5", "", "", false, "12,5"},
        {"MK REAL", "-1.234,5", "", "", false, "-1234,5"},
        {"MK REAL", "", "", "", true, "El MK REAL no puede quedar vacío; se conserva el valor anterior."},
        // no rule
        {"Precio9", "1O0*", "", "", false, nullptr},
    };
    for (const Caso& c : casos) {
        // The literals hold accented letters, as in "mañana", so they are decoded as UTF-8
        // explicitly.
        const Resultado r = valida(entrada(QString::fromUtf8(c.columna), QString::fromUtf8(c.valor),
                                           QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)));
        // Names the row in a failure report, since every row passes through the same assertions.
        const std::string caso = std::string(c.columna) + " <" + c.valor + ">";
        EXPECT_EQ(r.rechazado, c.rechazado) << caso;
        // Three outcomes are told apart: a refusal compares its message, a non-null text demands a
        // price with exactly that value, and a null demands that the result is not marked as a
        // price.
        if (c.rechazado)
            EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje)) << caso;
        else if (c.mensaje) {
            EXPECT_TRUE(r.esPrecio) << caso;
            EXPECT_EQ(r.valor, QString::fromUtf8(c.mensaje)) << caso;
        } else {
            EXPECT_FALSE(r.esPrecio) << caso;
        }
        // Checked on refused rows too, so a refusal must not ask for the end date to be emptied.
        EXPECT_EQ(r.vaciaHasta, c.vaciaHasta) << caso;
        EXPECT_FALSE(r.avisoInsert) << caso;
    }
    EXPECT_EQ(relojes, 0) << "the clock is read only for a running offer";
}

// A refused price names the grid's row as what it is: one list, or the
// row of a group of lists.
TEST_F(ValidacionCeldaTest, ARefusedPriceNamesItsListOrGroup)
{
    // This local type hides the Caso declared above for the length of this test.
    const struct Caso {
        const char* lista;
        bool grupo;
        const char* mensaje;
    } casos[] = {
        {"LISTA GENERAL", false,
         "El precio Minorista del articulo 1 en la lista LISTA GENERAL quedaria en -10,00; no se grabo el cambio."},
        {"SUCURSALES", true,
         "El precio Minorista del articulo 1 en el grupo SUCURSALES quedaria en -10,00; no se grabo el cambio."},
    };
    for (const Caso& c : casos) {
        Entrada e = entrada(QStringLiteral("Minorista"), QStringLiteral("-10"), {}, {});
        // entrada leaves lista unset, and then the message names no list, as the first test's
        // refusals show. With a name set, grupo picks between "en la lista" and "en el grupo".
        e.lista = QString::fromUtf8(c.lista);
        e.grupo = c.grupo;
        const Resultado r = valida(e);
        EXPECT_TRUE(r.rechazado) << c.lista;
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    }
}

TEST_F(ValidacionCeldaTest, APriceInTheOfferClassDuringAnInsertIsNoticed)
{
    struct Aviso {
        const char* columna;
        const char* precioInsert;
        const char* hasta;
        bool aviso;
    };
    // Each row expecting false drops one condition from the first: the end date is past, the end
    // date is missing, the insert price is zero, or the column is not the offer class.
    const Aviso casos[] = {
        {"Oferta", "159,9", "11/05/2024", true},
        {"oferta", "159,9", "11/05/2024 00:00:00", true},
        {"Oferta", "159,9", "10/05/2024", false},   // today at midnight is past
        {"Oferta", "159,9", "", false},
        {"Oferta", "0.00", "11/05/2024", false},
        {"Minorista", "159,9", "11/05/2024", false},
    };
    for (const Aviso& c : casos) {
        Entrada e = entrada(QString::fromUtf8(c.columna), QStringLiteral("150"), {}, QString::fromUtf8(c.hasta));
        e.precioInsert = QString::fromUtf8(c.precioInsert);
        const Resultado r = valida(e);
        // The notice does not block the change: the price is accepted and returned in every row,
        // with or without it.
        EXPECT_FALSE(r.rechazado) << c.columna << " " << c.hasta;
        EXPECT_EQ(r.valor, QStringLiteral("150"));
        EXPECT_EQ(r.avisoInsert, c.aviso) << c.columna << " " << c.precioInsert << " " << c.hasta;
    }
}

TEST(TextoPrecio, OnlyArithmeticIsGivenToTheCalculator)
{
    // An empty text is admitted, which agrees with the first test, where clearing a price cell is
    // accepted.
    for (const char* t : {"10+5", "1.250,50", "$ 100", "(1+2)*3", "7\\2", "2^3", "-5", ""})
        EXPECT_TRUE(ValidacionCelda::TextoPrecioAdmitido(QString::fromUtf8(t))) << t;
    // A percent sign needs a number after it: "100+5%" is refused here, while "1000+200%15" gets
    // through in the first test. "12,345.5" fails because its separators are the reverse of the
    // regional grouping.
    for (const char* t : {"150*", "10+", "1O0", "abc", "Sqr(4)", "A=3", "1e5", "5 -", "100+5%", "1,5.5", "1,2,3",
                          "1.234,5+1,5.5", "12,345.5"})
        EXPECT_FALSE(ValidacionCelda::TextoPrecioAdmitido(QString::fromUtf8(t))) << t;
    // a text the calculator would take long over
    EXPECT_TRUE(ValidacionCelda::TextoPrecioAdmitido(QString(300, u'1')));
    // The pair fixes that 300 digits pass and that the same digits with "+1", 302 characters in
    // all, do not.
    EXPECT_FALSE(ValidacionCelda::TextoPrecioAdmitido(QString(300, u'1') + "+1"));
}

}  // namespace
