// The freight of a tariff and the price boxes a policy leaves free, as
// tables of cases.

#include <gtest/gtest.h>

#include "item/fletepolitica.h"

namespace {

using namespace CostoTab;

// Type M, in either letter case, multiplies the tariff's 150 by the cubic metres; K and the empty
// type use the kilos. So 1,5 metres give 225 and 7 kilos give 1050. A quantity that is no number
// counts as 0, yet the label shows it as typed.
TEST(CalculoFlete, TiposYCantidades)
{
    struct {
        const char* tipo;
        const char* m3;
        const char* kilos;
        const char* importe;
        const char* etiqueta;
    } casos[] = {
        {"M", "2", "7", "300", "Reparto (M 150 X 2)"},
        {"m", "1,5", "7", "225", "Reparto (m 150 X 1,5)"},
        {"", "2", "7", "1050", "Reparto ( 150 X 7)"},
        {"K", "2", "0,5", "75", "Reparto (K 150 X 0,5)"},
        {"M", "dos", "7", "0", "Reparto (M 150 X dos)"},
    };
    for (const auto& k : casos) {
        const Flete f = CalculoFlete(TarifaFlete{QStringLiteral("Reparto"), QString::fromLatin1(k.tipo), 150},
                                     QString::fromLatin1(k.m3), QString::fromLatin1(k.kilos));
        // Must stop the test when empty, since the next line dereferences the optional.
        ASSERT_TRUE(f.importe) << k.tipo;
        EXPECT_EQ(*f.importe, QString::fromLatin1(k.importe)) << k.tipo;
        EXPECT_EQ(f.etiqueta, QString::fromLatin1(k.etiqueta)) << k.tipo;
    }
    const Flete sin = CalculoFlete(std::nullopt, QStringLiteral("2"), QStringLiteral("7"));
    EXPECT_FALSE(sin.importe) << "no tariff: the amount is kept";
    EXPECT_TRUE(sin.etiqueta.isEmpty());
}

// The arrays are indexed by class number less one. A class box stays free while its formula is
// null or its own marker, in either letter case, and its value is null or 0.
TEST(DecidePolitica, NulosYMarcadores)
{
    EXPECT_TRUE(DecidePolitica(std::nullopt).costo);
    EXPECT_TRUE(DecidePolitica(std::nullopt).clase[7]);

    FilaPolitica p;
    p.fcosto = QStringLiteral("<costo>");
    p.clase[2] = 10;                          // class 3 locked by its value
    p.fclase[2] = QStringLiteral("<CLASE3>");
    p.clase[4] = 0;                           // class 5: its own marker, value 0
    p.fclase[4] = QStringLiteral("<clase5>");
    p.fclase[1] = QString(QLatin1String(""));  // class 2: an empty formula locks
    p.fclase[0] = QStringLiteral("<CLASE2>"); // class 1: another class's marker
    // A variant built from the type alone is null, unlike the empty string given to class 2.
    p.fclase[5] = QVariant(QMetaType(QMetaType::QString));   // null formula: free
    Habilitados h = DecidePolitica(p);
    EXPECT_TRUE(h.costo);
    EXPECT_FALSE(h.clase[0]);
    EXPECT_FALSE(h.clase[1]);
    EXPECT_FALSE(h.clase[2]);
    EXPECT_TRUE(h.clase[3]) << "nulls everywhere";
    EXPECT_TRUE(h.clase[4]);
    EXPECT_TRUE(h.clase[5]);

    // Only the bare marker leaves the cost free; the same marker inside a longer formula locks it.
    p.fcosto = QStringLiteral("<COSTO> * 2");
    EXPECT_FALSE(DecidePolitica(p).costo);
    p.fcosto = QVariant();
    EXPECT_TRUE(DecidePolitica(p).costo) << "a null cost formula takes no part";
}

}  // namespace
