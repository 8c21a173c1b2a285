// The real mark-up and the sale price of the editor's grid recomputed from
// the window's cost, VAT rate and exemption boxes and each row's "ConIVA".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>

#include "platform/flexgrid.h"
#include "sheet/priceeditor/frmpreciosventa.h"

namespace {

// One grid row with the window boxes around it, before and after a recalculation. The cell that
// was typed must keep its text exactly, and only the derived one is written with two decimals.
struct Caso {
    const char* nombre;
    const char* costo;
    const char* tasa;
    bool exento;
    const char* conIva;
    const char* mk;      // "MK REAL" before
    const char* precio;  // sale price before
    int columna;         // the grid's current column: 2 "MK REAL", 3 the sale price
    bool editandoMk;
    const char* mkDespues;
    const char* precioDespues;
};

// A mark-up gives price = cost x (1 + mark-up/100) x (1 + VAT/100): 100 at 30 and 21 is 157,30. A
// price runs it backwards: 157,3 / 1,21 = 130, so 30,00. The net price is not rounded on the way:
// 10 / 1,21 / 3 gives 175,48, where a net of 8,26 would give 175,33. VAT is left out for an exempt
// item or when ConIVA is "0", "Falso" or empty.
TEST(RecalculoPrecios, MarkUpAndPriceFromTheWindowsBoxes)
{
    // The cases are written with a decimal comma, so the locale must be set before any text is
    // read or formatted.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const Caso casos[] = {
        {"mark-up typed", "100", "21", false, "1", "30", "1", 2, true, "30", "157,30"},
        {"price typed", "100", "21", false, "1", "1", "157,3", 3, false, "30,00", "157,3"},
        {"net price unrounded", "3", "21", false, "1", "1", "10", 3, false, "175,48", "10"},
        {"row without VAT", "3", "21", false, "0", "1", "10", 3, false, "233,33", "10"},
        {"mark-up 0 gives the cost", "100", "21", false, "1", "0", "150", 2, true, "0", "100,00"},
        {"cost 0 changes nothing", "0", "21", false, "1", "12", "10", 3, false, "12", "10"},
        {"exempt item", "100", "21", true, "1", "1", "121", 3, false, "21,00", "121"},
        {"ConIVA Falso", "100", "21", false, "Falso", "1", "121", 3, false, "21,00", "121"},
        {"ConIVA empty", "100", "21", false, "", "1", "121", 3, false, "21,00", "121"},
        {"ConIVA Verdadero", "100", "21", false, "Verdadero", "1", "121", 3, false, "0,00", "121"},
        {"rate box 0", "100", "0", false, "1", "1", "110,5", 3, false, "0,00", "110,5"},
        {"rate box empty", "100", "", false, "1", "1", "110,5", 3, false, "0,00", "110,5"},
        {"price 0", "100", "21", false, "0", "1", "0", 3, false, "-100,00", "0"},
        {"negative cost", "-5", "21", false, "0", "1", "10", 3, false, "100,00", "10"},
        {"on MK REAL without an entry", "100", "21", false, "0", "30", "200", 2, false, "30", "200"},
        {"no stored mark-up", "100", "21", false, "0", "", "200", 3, false, "", "200"},
    };
    FrmPreciosVenta w;
    w.mNombreClaseVenta = QStringLiteral("Minorista ");
    w.mDecimales = 2;
    // This rate applies when the rate box is 0 or empty: 110,5 / 1,105 = 100, a mark-up of 0,00 on
    // a cost of 100.
    w.mPIVA = 10.5f;
    FlexGrid& g = *w.MSFlexGrid6;
    // Row 0 holds the headings, row 1 the case and row 2 stays empty, to show that only the
    // current row is worked on.
    g.setRows(3);
    g.setCols(16);
    const char* titulos[] = {"LISTA O GRUPO", "MKTEORICO", "MK REAL", "Minorista", "Competencia", "Sugerido",
                             "Oferta", "Oferta_Desde", "Oferta_Hasta", "CantidadOf2", "Precio9", "CantidadOf3",
                             "Precio10", "ConIVA", "", "ID"};
    for (int c = 0; c < 16; ++c)
        g.setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    for (const Caso& c : casos) {
        w.Txt(QStringLiteral("Costo"))->setText(QString::fromLatin1(c.costo));
        w.Txt(QStringLiteral("TasaIVA"))->setText(QString::fromLatin1(c.tasa));
        w.ChkFields[0]->setChecked(c.exento);
        g.setTextMatrix(1, 0, QStringLiteral("LISTA"));
        g.setTextMatrix(1, 2, QString::fromLatin1(c.mk));
        g.setTextMatrix(1, 3, QString::fromUtf8(c.precio));
        g.setTextMatrix(1, 13, QString::fromLatin1(c.conIva));
        g.setRow(1);
        // The current column picks the direction: on 3 the mark-up follows the price, on 2 the
        // price follows the mark-up, but only while mEditandoMKReal is set. On 2 without it,
        // neither cell changes.
        g.setCol(c.columna);
        w.mEditandoMKReal = c.editandoMk;
        w.CalculaUtilidadGrid();
        w.mEditandoMKReal = false;
        EXPECT_EQ(g.TextMatrix(1, 2), QString::fromLatin1(c.mkDespues)) << c.nombre;
        EXPECT_EQ(g.TextMatrix(1, 3), QString::fromUtf8(c.precioDespues)) << c.nombre;
        EXPECT_TRUE(g.TextMatrix(2, 2).isEmpty()) << "the spare row stays empty";
    }
    // the arithmetic itself, with the window's boxes
    w.Txt(QStringLiteral("TasaIVA"))->setText(QStringLiteral("21"));
    w.ChkFields[0]->setChecked(false);
    // Only the last argument differs between the two calls, and it adds the VAT: 100 x 1,30 x 1,21
    // = 157,3 against 130.
    EXPECT_EQ(w.CalPorcUtilidad(Currency::fromDouble(100), Currency::fromDouble(30), Currency(), false, true),
              Currency::fromDouble(157.3));
    EXPECT_EQ(w.CalPorcUtilidad(Currency::fromDouble(100), Currency::fromDouble(30), Currency(), false, false),
              Currency::fromDouble(130));
}

}  // namespace
