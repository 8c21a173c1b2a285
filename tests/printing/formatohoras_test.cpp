/*
 * Checks the text and the hour and minute outputs of FormatoHoras for a table of values and
 * SeparadorHora settings, and that a value that is not a number throws to the caller. The fixture
 * supplies the configuration base, where each case writes or deletes the separator key before the
 * call.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base_impresion.h"
#include "printing/text/formatohoras.h"

using namespace ModGlobal;

namespace {

class FormatoHorasTest : public impresiontest::ConConfiguracion {};

struct Caso {
    QVariant minutos;
    const char* separador;   // nullptr: no key at all
    bool fuerza;
    const char* texto;
    int horas;    // -999: left as it was
    int resto;
};

}  // namespace

TEST_F(FormatoHorasTest, TablaDeSeparadoresYValores)
{
    // Negative minutes put the sign on both parts: -90 gives "-01:-30". Halves round to the even
    // minute, so 90.5 gives 30 and 91.5 gives 32. With "." the text is decimal hours, 90 / 60 =
    // "1.50", and the outputs stay untouched unless fuerza is set.
    const Caso casos[] = {
        {90, nullptr, false, "01:30", 1, 30},
        {5, ":", false, "00:05", 0, 5},
        {6000, ":", false, "100:00", 100, 0},
        {0, ":", false, "00:00", 0, 0},
        {-90, ":", false, "-01:-30", -1, -30},
        {90.5, ":", false, "01:30", 1, 30},
        {91.5, ":", false, "01:32", 1, 32},
        {QStringLiteral("90,5"), ":", false, "01:30", 1, 30},
        {QVariant(), ":", false, "00:00", 0, 0},
        {90, "h", false, "01h30", 1, 30},
        {90, " ", false, "01:30", 1, 30},
        {90, "", false, "01:30", 1, 30},
        {90, ".", false, "1.50", -999, -999},
        {30, ".", false, ".50", -999, -999},
        {0, ".", false, ".00", -999, -999},
        {-30, ".", false, "-.50", -999, -999},
        {90.5, ".", false, "1.51", -999, -999},
        {6000, ".", false, "100.00", -999, -999},
        {90, ".", true, "01:30", 1, 30},
    };
    for (const Caso& c : casos) {
        if (c.separador)
            clave(QStringLiteral("SeparadorHora"), QString::fromUtf8(c.separador));
        else
            gDB().gCnn().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        // Set again for each case, so an output that was not written is still -999.
        int32_t horas = -999, resto = -999;
        EXPECT_EQ(FormatoHoras(c.minutos, horas, resto, c.fuerza), QString::fromUtf8(c.texto))
            << c.minutos.toString().toStdString() << " [" << (c.separador ? c.separador : "-") << "]";
        EXPECT_EQ(horas, c.horas) << c.texto;
        EXPECT_EQ(resto, c.resto) << c.texto;
    }
}

TEST_F(FormatoHorasTest, UnValorQueNoEsNumeroLlegaAlLlamador)
{
    int32_t h = 0, m = 0;
    // A null QString throws, unlike the empty QVariant in the table, which counts as 0.
    EXPECT_THROW(FormatoHoras(QVariant(QMetaType::fromType<QString>()), h, m), std::invalid_argument);
    EXPECT_THROW(FormatoHoras(QStringLiteral("abc"), h, m), std::invalid_argument);
    // The decimal form must refuse the text too.
    clave(QStringLiteral("SeparadorHora"), QStringLiteral("."));
    EXPECT_THROW(FormatoHoras(QStringLiteral("abc"), h, m), std::invalid_argument);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}
