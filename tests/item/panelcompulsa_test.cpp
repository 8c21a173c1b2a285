// The competitor and offer panel's texts: the row's ID as a whole number,
// the survey labels and the offer labels from what the statements return.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "core/modglobal.h"
#include "item/panelcompulsa.h"

namespace {

using namespace PanelCompulsa;

// IdFila drops the blanks around a number, and gives a result that tests false for a blank cell or
// one that is not wholly a number. Callers check it before they build a statement.
TEST(PanelCompulsa, IdDeLaFilaYSentencias)
{
    EXPECT_EQ(IdFila(" 47 "), 47);
    EXPECT_FALSE(IdFila(""));
    EXPECT_FALSE(IdFila("47 OR 1=1")) << "no statement for a cell that is no number";
    EXPECT_TRUE(SentenciaCompulsa(47).endsWith("WHERE V_MA_PRECIOS.ID=47"));
    EXPECT_TRUE(SentenciaOferta(47).endsWith("WHERE V_MA_PRECIOS.ID=47"));
}

TEST(PanelCompulsa, TextosDeCompulsaYOferta)
{
    // The comma in the expected prices comes from the default locale, so it has to be set before
    // the texts are built.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const QString decimales = ModGlobal::gCantidadDecimales;
    // The decimals setting is global: it is saved, set to 2 for this one call and put back before
    // the checks.
    ModGlobal::gCantidadDecimales = QStringLiteral("2");
    const Compulsa c = TextosCompulsa(12, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), "ADMIN",
                                      {QVariant("SUPER NORTE"), QVariant("  "), QVariant()},
                                      {QVariant(1234.5), QVariant(), QVariant(168.9)}, "nota");
    ModGlobal::gCantidadDecimales = decimales;
    EXPECT_EQ(c.numero, "00000012");
    EXPECT_EQ(c.fecha, QLocale().toString(QDate(2025, 3, 1), QLocale::ShortFormat));
    EXPECT_EQ(c.competidor[0], "SUPER NORTE");
    // Blank and null names both fall back to a label numbered from 1, so index 1 gives "Competidor
    // 2".
    EXPECT_EQ(c.competidor[1], "Competidor 2");
    EXPECT_EQ(c.competidor[2], "Competidor 3");
    EXPECT_EQ(c.precio[0], "1234,50");
    EXPECT_EQ(c.precio[1], "0,00");
    EXPECT_EQ(c.observaciones, "nota");
    EXPECT_EQ(CompulsaVacia().competidor[1], "Competidor 2....:");

    const Oferta o = TextosOferta(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QVariant(), 159.9);
    EXPECT_EQ(o.desde, "Oferta Desde....: " + QLocale().toString(QDate(2025, 3, 1), QLocale::ShortFormat));
    EXPECT_EQ(o.hasta, "Oferta Hasta....:     Precio Oferta ..: ");
    // The offer price is not padded to two decimals, unlike the survey prices above.
    EXPECT_EQ(o.precio, "159,9");
    EXPECT_EQ(OfertaVacia().precio, "0.00");
}

}  // namespace
