#include <gtest/gtest.h>

#include <QDateTime>

#include "data/ado.h"
#include "sheet/publishing/qolmysql.h"
#include "sheet/publishing/valoresfila.h"

using QOLMySQL::FilaOrigen;

namespace {

const QVariant kNulo;

QStringList textos(const QVariantList& valores)
{
    QStringList t;
    for (const QVariant& v : valores)
        t << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return t;
}

// A sale-list price row with one price in class 1, the others null.
FilaOrigen filaPrecio(const QVariant& precio1, const QVariant& tasa, const QVariant& conIva,
                      const QVariant& precio9 = kNulo)
{
    return FilaOrigen{{"IDLISTA", "   1"},      {"NOMBRE", "  LISTA GENERAL"}, {"IDARTICULO", "                        1"},
                      {"CONIVA", conIva},       {"tasaiva", tasa},             {"PRECIO1", precio1},
                      {"PRECIO2", kNulo},       {"PRECIO3", kNulo},            {"PRECIO4", kNulo},
                      {"PRECIO5", kNulo},       {"PRECIO6", kNulo},            {"PRECIO7", kNulo},
                      {"PRECIO8", kNulo},       {"PRECIO9", precio9},          {"PRECIO10", QVariant(2.5)}};
}

}  // namespace

// A price row: each price above 0 of a net list gets the item's VAT
// (product to four decimals, division in floating point, back to four
// decimals); a list quoting with VAT, zero and negative prices stay; a
// rate that is missing, null, 0 or no number counts as 21; the ninth and
// tenth values are the offers' percentages and go as stored.
TEST(ValoresPrecio, VatOnNetPricesOnly)
{
    struct Caso {
        const char* nombre;
        QVariant precio;
        QVariant tasa;
        QVariant conIva;
        const char* esperado;
    };
    const Caso casos[] = {
        {"100 at 21", 100.0, 21.0, false, "121"},
        {"99.99 at 21", 99.99, 21.0, 0, "120.9879"},
        {"10 at 10.5", 10.0, 10.5, QString(), "11.05"},
        {"ConIva 1", 100.0, 21.0, QStringLiteral("1"), "100"},
        {"ConIva S", 100.0, 21.0, QStringLiteral("S"), "100"},
        {"ConIva true", 100.0, 21.0, true, "100"},
        {"ConIva other text", 100.0, 21.0, QStringLiteral("X"), "121"},
        {"rate 0", 100.0, 0.0, false, "121"},
        {"rate null (no item)", 100.0, kNulo, false, "121"},
        {"rate no number", 100.0, QStringLiteral("abc"), false, "121"},
        {"regional text rate", 10.0, QStringLiteral("10,5"), false, "11.05"},
        {"null price", kNulo, 21.0, false, "0"},
        {"zero price", 0.0, 21.0, false, "0"},
        {"negative price", -5.0, 21.0, false, "-5"},
    };
    for (const Caso& c : casos) {
        const QStringList v = textos(QOLMySQL::ValoresPrecio(filaPrecio(c.precio, c.tasa, c.conIva)));
        ASSERT_EQ(v.size(), 13) << c.nombre;
        EXPECT_EQ(v[3], QLatin1String(c.esperado)) << c.nombre;
        EXPECT_EQ(v.mid(4, 7), QStringList(7, QStringLiteral("0"))) << c.nombre;
    }
    const QStringList v = textos(QOLMySQL::ValoresPrecio(filaPrecio(100.0, 21.0, false, 10.0)));
    EXPECT_EQ(v.mid(0, 3), (QStringList{"1", "LISTA GENERAL", "1"}));
    EXPECT_EQ(v.mid(11), (QStringList{"10", "2.5"}));
    EXPECT_EQ(textos(QOLMySQL::ValoresPrecio(filaPrecio(100.0, 21.0, false)))[11], QStringLiteral("0"));
}

// An item row: the description with a blank and the presentation (the
// blank stays without one), codes without leading blanks, the eighth price
// three times, Exento as stored or NULL, texts '' for a null date and
// barcode, and the date in the regional form.
TEST(ValoresArticulo, TheTwentyValuesOfAnItem)
{
    FilaOrigen yerba{{"IDARTICULO", "                       42"},
                     {"DESCRIPCION", "YERBA 1KG"},
                     {"Presentacion", kNulo},
                     {"IDRUBRO", "   7"},
                     {"Exento", kNulo},
                     {"PRECIO1", kNulo},
                     {"PRECIO2", kNulo},
                     {"PRECIO3", kNulo},
                     {"PRECIO4", kNulo},
                     {"PRECIO5", kNulo},
                     {"PRECIO6", kNulo},
                     {"PRECIO7", kNulo},
                     {"PRECIO8", 12.5},
                     {"cantidadpropuesta", kNulo},
                     {"FHULTIMOCOSTO", kNulo},
                     {"CODIGOBARRA", kNulo}};
    const QVariantList v = QOLMySQL::ValoresArticulo(yerba);
    EXPECT_EQ(textos(v), (QStringList{"42", "YERBA 1KG ", "7", "0", "0", "NULL", "0", "0", "0", "0", "0", "0", "0",
                                      "12.5", "12.5", "12.5", "", "0", "", ""}));
    // Empty texts go as texts, never as NULL.
    for (int i : {16, 18, 19})
        EXPECT_FALSE(v[i].isNull()) << i;

    FilaOrigen azucar{{"IDARTICULO", "COSTO-EJEMPLO"},
                      {"DESCRIPCION", kNulo},
                      {"Presentacion", "500 G"},
                      {"IDRUBRO", "  10"},
                      {"Exento", true},
                      {"PRECIO1", 1.5},
                      {"PRECIO2", QStringLiteral("2,25")},
                      {"PRECIO3", 3.0},
                      {"PRECIO4", 4.0},
                      {"PRECIO5", 5.0},
                      {"PRECIO6", 6.0},
                      {"PRECIO7", 7.0},
                      {"PRECIO8", kNulo},
                      {"cantidadpropuesta", 2.5},
                      {"FHULTIMOCOSTO", QDateTime(QDate(2024, 3, 5), QTime(10, 0))},
                      {"CODIGOBARRA", "            7790000000010"}};
    EXPECT_EQ(textos(QOLMySQL::ValoresArticulo(azucar)),
              (QStringList{"COSTO-EJEMPLO", " 500 G", "10", "0", "0", "1", "1.5", "2.25", "3", "4", "5", "6", "7",
                           "0", "0", "0", "", "2.5", "05/03/2024 10:00:00", "            7790000000010"}));
}

// A column the row lacks is an error, as on a recordset.
TEST(ValoresArticulo, AMissingColumnIsAnError)
{
    FilaOrigen corta{{"IDARTICULO", "1"}};
    try {
        QOLMySQL::ValoresArticulo(corta);
        FAIL() << "no error";
    } catch (const AdoException& e) {
        EXPECT_EQ(e.number(), AdoErr::ItemNotFound);
        EXPECT_TRUE(e.description().contains(QLatin1String("nombre o el ordinal pedido: "))) << e.description().toStdString();
    }
}

// A client row as the source statement gives it: numbers as amounts (an
// empty discount 0), names, streets and towns with their control
// characters made blanks, the sixth seller empty, and no value NULL.
TEST(ValoresCliente, TheTwentyThreeValuesOfAClient)
{
    FilaOrigen cliente{{"codigo", "CL0001"},
                       {"codigoopcional", ""},
                       {"razon_social", "D'ANGELO\r\nHNOS"},
                       {"calle", "AV.\tSAN MARTIN"},
                       {"numero", 1450},
                       {"piso", ""},
                       {"departamento", ""},
                       {"localidad", "ROSARIO"},
                       {"numero_documento", "20123456789"},
                       {"iva", "1"},
                       {"clase", "1"},
                       {"descuento", ""},
                       {"idvendedor", "V1  "},
                       {"TELEFONO", ""},
                       {"mail", "a@b.c"},
                       {"idlista", "   1"},
                       {"idvendedor1", ""},
                       {"idvendedor2", ""},
                       {"idvendedor3", ""},
                       {"idvendedor4", ""},
                       {"idvendedor5", "   5"},
                       {"idvendedor6", "no se lee"},
                       {"clave", "k1"}};
    const QVariantList v = QOLMySQL::ValoresCliente(cliente);
    EXPECT_EQ(textos(v), (QStringList{"CL0001", "", "D'ANGELO  HNOS", "AV. SAN MARTIN", "1450", "", "", "ROSARIO",
                                      "20123456789", "1", "1", "0", "V1  ", "", "a@b.c", "   1", "", "", "", "",
                                      "   5", "", "k1"}));
    for (int i = 0; i < v.size(); ++i)
        EXPECT_FALSE(v[i].isNull()) << i;

    EXPECT_EQ(textos(QOLMySQL::ValoresCliente(FilaOrigen{{"codigo", "C"},           {"codigoopcional", ""},
                                                         {"razon_social", ""},      {"calle", ""},
                                                         {"numero", 0},             {"piso", ""},
                                                         {"departamento", ""},      {"localidad", ""},
                                                         {"numero_documento", ""},  {"iva", ""},
                                                         {"clase", 3},              {"descuento", 12.5},
                                                         {"idvendedor", ""},        {"TELEFONO", ""},
                                                         {"mail", ""},              {"idlista", ""},
                                                         {"idvendedor1", ""},       {"idvendedor2", ""},
                                                         {"idvendedor3", ""},       {"idvendedor4", ""},
                                                         {"idvendedor5", ""},       {"clave", ""}}))
                  .mid(10, 2),
              (QStringList{"3", "12.5"}));
}

// Each item row adds its category to both filters, a repeated one again;
// a code with an apostrophe stays inside its literal.
TEST(AgregaRubro, OneTermPerItem)
{
    QOLMySQL::Subida s;
    for (const QVariant& rubro : {QVariant("  10"), QVariant("  10"), QVariant("   7"), QVariant(), QVariant("O'K ")})
        QOLMySQL::AgregaRubro(s, rubro);
    EXPECT_EQ(s.FiltroRubros1,
              QStringLiteral(" idrubro='  10'  or idrubro='  10'  or idrubro='   7'  or idrubro=''  or idrubro='O''K ' "));
    EXPECT_EQ(s.FiltroRubros2,
              QStringLiteral(" idrubro='10'  or idrubro='10'  or idrubro='7'  or idrubro=''  or idrubro='O''K' "));
}
