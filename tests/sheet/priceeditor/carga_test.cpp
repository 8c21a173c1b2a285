// The editor's grid loaded from the database on SQLite and PostgreSQL: lists
// without a group by name, one row per run of a group's lists, the quantity
// offers, the mark-ups recomputed from the cost, the ungroup button and the
// group view of a group whose name holds an apostrophe, and a blank class
// setting.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "precios_util.h"

namespace {

using namespace preciostest;

class CargaPrecios : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        ASSERT_NO_FATAL_FAILURE(abreBase(GetParam(), QStringLiteral("precioscarga")));
        // Lists A1 and A2 in group X, B1 in Y, C1 in X, D1 in "D'ARTE";
        // LIBRE without group, VACIA with an empty group (and the lower list
        // number: the lists come by name), OCULTA not shown.  The lists of
        // X quote the same prices, without VAT.
        const char* listas[][3] = {{"  21", "A1", "'X'"},      {"  22", "A2", "'X'"},     {"  23", "B1", "'Y'"},
                                   {"  24", "C1", "'X'"},      {"  25", "D1", "'D''ARTE'"}, {"  26", "LIBRE", "NULL"},
                                   {"  20", "VACIA", "''"},    {"  28", "OCULTA", "NULL"}};
        for (const auto& l : listas)
            ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE, GRUPO, ACTUALIZABASE) "
                                   "VALUES ('%1', 'V', '%2', %3, %4)")
                        .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2]),
                             QLatin1String(qstrcmp(l[1], "OCULTA") == 0 ? "1" : "0")));
        for (const char* item : {"PRUEBA", "PRUEBA2"})
            ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO, TasaIVA, Moneda) "
                                   "VALUES ('%1', 'ARTICULO DE %1', 100, 21, '   1')")
                        .arg(QLatin1String(item)));
        // item, list, name, ConIVA, mark-up, sale price (class 4)
        const char* precios[][6] = {
            {"PRUEBA", "  21", "A1", "0", "1", "130"},     {"PRUEBA", "  22", "A2", "0", "1", "130"},
            {"PRUEBA", "  23", "B1", "0", "NULL", "125"},  {"PRUEBA", "  25", "D1", "1", "1", "145,2"},
            {"PRUEBA", "  26", "LIBRE", "0", "1", "150"},  {"PRUEBA", "  20", "VACIA", "1", "1", "121"},
            {"PRUEBA", "  28", "OCULTA", "0", "1", "999"}, {"PRUEBA2", "  21", "A1", "0", "1", "110"},
            {"PRUEBA2", "  23", "B1", "0", "1", "120"},    {"PRUEBA2", "  24", "C1", "0", "1", "110"}};
        for (const auto& p : precios)
            ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, "
                                   "COSTO, UTILIDAD, MKTEORICO, PRECIO4) VALUES ('%1', 'V', '%2', '%3', %4, 100, %5, "
                                   "40, %6)")
                        .arg(QLatin1String(p[1]), QLatin1String(p[0]), QLatin1String(p[2]),
                             QLatin1String(p[3]), QLatin1String(p[4]), QString::fromLatin1(p[5]).replace(u',', u'.')));
        ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET CantidadOf2 = 6, PRECIO9 = 5 WHERE NOMBRE = 'LIBRE'"));
    }
    void TearDown() override { cierra(); }

    // Name, marker, mark-up, sale price of each data row.
    static QStringList filas(const FlexGrid& g)
    {
        QStringList out;
        for (int f = 1; f < g.Rows(); ++f)
            if (!g.TextMatrix(f, 0).isEmpty())
                out << QStringList{g.TextMatrix(f, 0), g.TextMatrix(f, g.Cols() - 2), g.TextMatrix(f, 2),
                                   g.TextMatrix(f, 3)}
                           .join(u'|');
        return out;
    }
    static QString id(const QString& nombre)
    {
        return valor(QStringLiteral("SELECT ID FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = 'PRUEBA' AND NOMBRE = '")
                     + nombre + u'\'')
            .toString();
    }
};

TEST_P(CargaPrecios, ListsByNameThenOneRowPerRunOfAGroup)
{
    FrmPreciosVenta& w = abre(QStringLiteral("PRUEBA"));
    const FlexGrid& g = *w.MSFlexGrid6;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modificacion de Precios de Venta"));
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("PRUEBA"));
    EXPECT_EQ(w.txtFields[2]->text(), QStringLiteral("100,00"));   // the window's form
    ASSERT_EQ(g.Cols(), 16);
    QStringList titulos = fila(g, 0);
    for (QString& t : titulos)
        t = t.trimmed().toUpper();
    EXPECT_EQ(titulos, QStringList({"LISTA O GRUPO", "MKTEORICO", "MK REAL", "MINORISTA", "COMPETENCIA", "SUGERIDO",
                                    "OFERTA", "OFERTA_DESDE", "OFERTA_HASTA", "CANTIDADOF2", "PRECIO9", "CANTIDADOF3",
                                    "PRECIO10", "CONIVA", "", "ID"}));
    // lists by name, the empty group among them, the hidden list left out;
    // then X with A1's values, Y with B1's (no stored mark-up: left as it
    // is), D'ARTE; the mark-ups follow the prices (VACIA quotes with VAT)
    EXPECT_EQ(filas(g), QStringList({"LIBRE|L|50,00|150", "VACIA|L|0,00|121", "X|G|30,00|130", "Y|G||125",
                                     "D'ARTE|G|20,00|145,2"}));
    EXPECT_EQ(g.Rows(), 1 + 5 + 2) << "two spare rows after the groups";
    EXPECT_EQ(g.TextMatrix(1, 9), QStringLiteral("6"));
    EXPECT_EQ(g.TextMatrix(1, 10), QStringLiteral("5"));
    EXPECT_EQ(g.TextMatrix(3, 15), id(QStringLiteral("A1")));
    EXPECT_EQ(g.ColWidth(0), 2500 / 15 * 15);
    EXPECT_EQ(g.ColWidth(14), 0);
    EXPECT_EQ(g.ColWidth(15), 0);
    // the first list's sale price is the current cell
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 3);

    // a group whose lists are not adjacent by name shows once per run
    PreciosVenta::Libera();
    FrmPreciosVenta& w2 = abre(QStringLiteral("PRUEBA2"));
    EXPECT_EQ(filas(*w2.MSFlexGrid6), QStringList({"X|G|10,00|110", "Y|G|20,00|120", "X|G|10,00|110"}));
}

// A group whose lists disagree in a class price, or in quoting with VAT or
// without it, shows each list on a row of its own, under the list's name,
// with its own price row: no group row stands for prices it does not
// show.  A list quoting with VAT gets its mark-up net of VAT.
TEST_P(CargaPrecios, AGroupWhoseListsDisagreeShowsEachListApart)
{
    ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO4 = 140 WHERE NOMBRE = 'A2'"));
    ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET CONIVA = 1 WHERE NOMBRE = 'C1'"));
    FrmPreciosVenta& w = abre(QStringLiteral("PRUEBA"));
    FlexGrid& g = *w.MSFlexGrid6;
    EXPECT_EQ(filas(g), QStringList({"LIBRE|L|50,00|150", "VACIA|L|0,00|121", "A1|L|30,00|130", "A2|L|40,00|140",
                                     "Y|G||125", "D'ARTE|G|20,00|145,2"}));
    EXPECT_EQ(g.TextMatrix(3, 15), id(QStringLiteral("A1")));
    EXPECT_EQ(g.TextMatrix(4, 15), id(QStringLiteral("A2")));
    w.show();
    g.setRow(4);
    g.setCol(0);
    EXPECT_TRUE(w.cmdDesagrupar->isHidden()) << "a list shown apart is no group to open";
    g.setRow(5);
    EXPECT_FALSE(w.cmdDesagrupar->isHidden());
    // the group view of another group shows X's lists apart too
    w.cmdDesagrupar->click();
    QStringList filasY = CargaPrecios::filas(g);
    filasY.sort();
    EXPECT_EQ(filasY, QStringList({"A1|L|30,00|130", "A2|L|40,00|140", "B1|L||125", "D'ARTE|G|20,00|145,2",
                                   "LIBRE|L|50,00|150", "VACIA|L|0,00|121"}));

    // the same price, one list with VAT: 110 there is 90,91 net of VAT
    PreciosVenta::Libera();
    FrmPreciosVenta& w2 = abre(QStringLiteral("PRUEBA2"));
    EXPECT_EQ(filas(*w2.MSFlexGrid6), QStringList({"A1|L|10,00|110", "Y|G|20,00|120", "C1|L|-9,09|110"}));
}

TEST_P(CargaPrecios, UngroupingAGroupWhoseNameHoldsAnApostrophe)
{
    FrmPreciosVenta& w = abre(QStringLiteral("PRUEBA"));
    FlexGrid& g = *w.MSFlexGrid6;
    ASSERT_EQ(g.TextMatrix(5, 0), QStringLiteral("D'ARTE"));
    w.show();
    // the button shows on column 0 of a group row only
    g.setRow(5);
    g.setCol(1);
    EXPECT_TRUE(w.cmdDesagrupar->isHidden());
    g.setCol(0);
    ASSERT_FALSE(w.cmdDesagrupar->isHidden());
    const QRect celda = g.visualRect(g.model()->index(5, 0));
    EXPECT_EQ(w.cmdDesagrupar->geometry().right(), g.viewport()->mapTo(&w, celda.topRight()).x());
    g.setRow(1);
    EXPECT_TRUE(w.cmdDesagrupar->isHidden()) << "a list row has none";
    g.setRow(5);
    w.cmdDesagrupar->click();
    EXPECT_TRUE(w.cmdDesagrupar->isHidden());
    EXPECT_TRUE(testsupport::op().messages().empty());
    ASSERT_EQ(g.Cols(), 12);
    EXPECT_EQ(g.TextMatrix(0, 9).toUpper(), QStringLiteral("CONIVA"));
    QStringList filas = CargaPrecios::filas(g);
    filas.sort();
    EXPECT_EQ(filas, QStringList({"D1|L|20,00|145,2", "LIBRE|L|50,00|150", "VACIA|L|0,00|121", "X|G|30,00|130",
                                  "Y|G||125"}));
}

TEST_P(CargaPrecios, ABlankClassSettingLeavesTheGridEmpty)
{
    cfg(QStringLiteral("ClasePrecioOferta"), QStringLiteral(" "));
    FrmPreciosVenta& w = abre(QStringLiteral("PRUEBA"));
    const FlexGrid& g = *w.MSFlexGrid6;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 14);
    EXPECT_EQ(fila(g, 0).join(QString()), QString());
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_P(CargaPrecios, HeaderOfExemptAndUntaxedItems)
{
    ejecuta(QStringLiteral("UPDATE V_TARMENO SET Exento = 1 WHERE LTRIM(IDARTICULO) = 'PRUEBA'"));
    ejecuta(QStringLiteral("UPDATE V_TARMENO SET TasaIVA = 0 WHERE LTRIM(IDARTICULO) = 'PRUEBA2'"));
    cfg(QStringLiteral("piva"), QStringLiteral("10.5"));
    FrmPreciosVenta& w = abre(QStringLiteral("PRUEBA"));
    EXPECT_TRUE(w.ChkFields[0]->isChecked());
    EXPECT_EQ(w.txtFields[3]->text(), QStringLiteral("0"));
    // exempt: no VAT taken off the list quoting with it
    EXPECT_EQ(w.MSFlexGrid6->TextMatrix(2, 2), QStringLiteral("21,00"));
    PreciosVenta::Libera();
    FrmPreciosVenta& w2 = abre(QStringLiteral("PRUEBA2"));
    EXPECT_FALSE(w2.ChkFields[0]->isChecked());
    EXPECT_EQ(w2.txtFields[3]->text(), QStringLiteral("10,5"));
}

INSTANTIATE_TEST_SUITE_P(Motores, CargaPrecios, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
