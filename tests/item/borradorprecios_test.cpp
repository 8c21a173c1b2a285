// The price-draft comparisons of the cost tab: which boxes differ from the
// draft once both are formatted alike, which sale-list cells differ and
// the summary line, and the draft statements with awkward names.

#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>

#include "core/modglobal.h"
#include "item/borradorprecios.h"

namespace {

using namespace BorradorPrecios;

class Borrador : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        decimales_ = ModGlobal::gCantidadDecimales;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override { ModGlobal::gCantidadDecimales = decimales_; }
    QString decimales_;
};

TEST_F(Borrador, CamposQueDifierenDelBorrador)
{
    // the draft row in column order: UTILIDAD, COSTO, PRECIO1..8, DTO1..5,
    // REC1..3, POLITICAPRECIOS, IMPUESTOS, TASAIVA
    QStringList borrador(21);
    borrador[0] = QStringLiteral("40");
    borrador[1] = QStringLiteral("10,004");    // equal to 10,00 once rounded
    borrador[2] = QStringLiteral("120,5");     // differs
    borrador[10] = QStringLiteral("5");        // DTO1 5 against a blank box
    borrador[18] = QStringLiteral("P2");       // no number on either side
    borrador[20] = QString();                  // null against "0"
    const QHash<QString, QString> cajas = {
        {QStringLiteral("UTILIDAD"), QStringLiteral("40,00")}, {QStringLiteral("COSTO"), QStringLiteral("10")},
        {QStringLiteral("PRECIO1"), QStringLiteral("120")},    {QStringLiteral("POLITICAPRECIOS"), QStringLiteral("X")},
        {QStringLiteral("TASAIVA"), QStringLiteral("0")},
    };
    const std::vector<Marca> m = MarcasCampos(borrador, [&](const QString& c) { return cajas.value(c); });
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].campo, QStringLiteral("PRECIO1"));
    EXPECT_EQ(m[0].tooltip, QStringLiteral("120,50"));
    EXPECT_EQ(m[1].campo, QStringLiteral("DTO1"));
    EXPECT_EQ(m[1].tooltip, QStringLiteral("5,00"));
}

TEST_F(Borrador, ListaYResumen)
{
    const std::array<QString, 7> cols = {QStringLiteral("UTILIDAD"),     QStringLiteral("Minorista"),
                                         QStringLiteral("Competencia "), QStringLiteral("Sugerido "),
                                         QStringLiteral("Oferta "),      QStringLiteral("Oferta_Desde"),
                                         QStringLiteral("Oferta_Hasta")};
    const QString vacia = QStringLiteral("");   // an empty cell, not a null value
    const std::array<QString, 7> celdas = {QStringLiteral("40"), QStringLiteral("170"), vacia, vacia, vacia, vacia,
                                           vacia};
    std::array<QString, 7> draft = celdas;
    draft[0] = QStringLiteral("45");
    draft[5] = QStringLiteral("01/03/2025");
    const MarcasLista a = ComparaLista(QStringLiteral("LISTA GENERAL"), cols, draft, celdas, false);
    EXPECT_EQ(a.columnas, (std::vector<int>{2, 7}));
    draft = celdas;
    draft[1] = QStringLiteral("180");
    const MarcasLista b = ComparaLista(QStringLiteral("MAYORISTA"), cols, draft, celdas, false);
    EXPECT_EQ(Resumen({a.linea, b.linea}),
              QStringLiteral("LISTA GENERAL: \tMK REAL = 45\tOferta_Desde = 01/03/2025\r\nMAYORISTA: \tMinorista = 180"));

    // equal drafts: the name alone; with the mark-up kept every column
    const MarcasLista igual = ComparaLista(QStringLiteral("X"), cols, celdas, celdas, false);
    EXPECT_TRUE(igual.columnas.empty());
    EXPECT_EQ(igual.linea, QStringLiteral("X: "));
    const MarcasLista todas = ComparaLista(QStringLiteral("X"), cols, celdas, celdas, true);
    EXPECT_EQ(todas.columnas, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(todas.linea.startsWith(QStringLiteral("X: \tMK REAL = 40\tMinorista = 170\tCompetencia  = ")));

    // a mark-up or price the draft does not carry (null) is never marked
    std::array<QString, 7> parcial = celdas;
    parcial[0] = QString();
    parcial[1] = QStringLiteral("180");
    const MarcasLista p = ComparaLista(QStringLiteral("X"), cols, parcial, celdas, true);
    EXPECT_EQ(p.columnas, (std::vector<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(p.linea.contains(QStringLiteral("MK REAL")));
}

TEST_F(Borrador, SentenciasCitanNombresYCodigos)
{
    EXPECT_EQ(SentenciaArticulo(QStringLiteral("D'1")),
              QStringLiteral("SELECT UTILIDAD,COSTO,PRECIO1,PRECIO2,PRECIO3,PRECIO4,PRECIO5,PRECIO6,PRECIO7,PRECIO8,"
                             "DTO1,DTO2,DTO3,DTO4,DTO5,REC1,REC2,REC3,POLITICAPRECIOS,IMPUESTOS,TASAIVA FROM "
                             "V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'D''1' AND (TIPOLISTA = 'B')"));
    Clases k{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
             QStringLiteral("Venta [a]"), QStringLiteral("Comp"), QStringLiteral("Sug"), QStringLiteral("Of")};
    const QString s = SentenciaLista(k, QStringLiteral("1"), QStringLiteral("D'ANGELO"));
    EXPECT_TRUE(s.contains(QStringLiteral(" PRECIO1  AS [Venta [a]]], ")));
    EXPECT_TRUE(s.contains(QStringLiteral(" PRECIO4  AS [Comp ], ")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("NOMBRE = 'D''ANGELO'")));
}

}  // namespace
