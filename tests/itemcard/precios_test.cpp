// The card's net prices and class mark-ups: the arithmetic over fields in
// memory, and typed in the card started as the program on demo item 1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QTest>

#include "../itemwindow/ventana_util.h"
#include "itemcard/preciosficha.h"
#include "programa_util.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;

// Cost 100, rate 21, class 1: a typed mark-up or price, with and without
// VAT in the prices; an exempt item; class 2 with "Clase2ConIva"; a cost of
// 0; a policy (no mark-up written).
class PreciosClase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QFile::remove(ConnString::sqliteFileFor(QStringLiteral("PRECIOS114")));
        listo_ = abreBaseDemo(QStringLiteral("PRECIOS114"), &error_);
    }
    static void TearDownTestSuite() { cierraBase(); }
    void SetUp() override
    {
        ASSERT_TRUE(listo_) << error_.toStdString();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        preparaSesion(QStringLiteral("PRECIOS"));
    }
    void TearDown() override { terminaSesion(); }
    static inline bool listo_ = false;
    static inline QString error_;
};

TEST_F(PreciosClase, NetPriceAndMarkUpOfAClass)
{
    struct Caso {
        const char* campo;
        const char* valor;
        bool conIva;
        bool exento;
        bool clase2Neto;
        const char* costo;
        const char* politica;
        const char* precio;   // the class price box after
        const char* utilidad; // the class mark-up box after
        const char* neto;     // the net label
    };
    const std::vector<Caso> casos{
        // The class prices in the window's amount form.
        {"Utl_P1", "30", true, false, false, "100", "", "157,30", "30", "130,00"},
        {"precio1", "157,30", true, false, false, "100", "", "157,30", "30,00", "130,00"},
        {"Utl_P1", "30", false, false, false, "100", "", "130,00", "30", "130,00"},
        {"precio1", "130", false, false, false, "100", "", "130,00", "30,00", "130,00"},
        {"precio1", "130", true, true, false, "100", "", "130,00", "30,00", "130,00"},
        {"Utl_P2", "30", false, false, true, "100", "", "157,30", "30", "130,00"},
        {"Utl_P1", "0", false, false, false, "100", "", "", "0", ""},
        {"Utl_P1", "0,5", false, false, false, "100", "", "100,50", "0,5", "100,50"},
        {"precio1", "130", false, false, false, "0", "", "130,00", "0,00", "130,00"},
        {"precio1", "130", false, false, false, "100", "FIJ2", "130,00", "7", "130,00"},
    };
    for (const Caso& k : casos) {
        CamposMapa c;
        EstadoArticulo e;
        e.mDecimales = 2;
        e.mMaestroArticuloConIva = k.conIva;
        e.mClase2ConIvaNeto = k.clase2Neto;
        c.escribe(QStringLiteral("Costo"), QString::fromLatin1(k.costo));
        c.escribe(QStringLiteral("TasaIVA"), QStringLiteral("21"));
        c.escribeCheck(QStringLiteral("Exento"), k.exento ? 1 : 0);
        c.escribe(QStringLiteral("PoliticaPrecios"), QString::fromLatin1(k.politica));
        const QString clase = QString::fromLatin1(k.campo).right(1);
        c.escribe("Utl_P" + clase, QStringLiteral("7"));
        c.escribe(QString::fromLatin1(k.campo), QString::fromLatin1(k.valor));
        PreciosFicha::CalculaPrecioSinIVA(c, e, QString::fromLatin1(k.campo), QString::fromLatin1(k.valor),
                                          QByteArray(k.campo).startsWith("Utl"));
        SCOPED_TRACE(std::string(k.campo) + " " + k.valor);
        EXPECT_EQ(c.texto("precio" + clase), QString::fromLatin1(k.precio));
        EXPECT_EQ(c.texto("Utl_P" + clase), QString::fromLatin1(k.utilidad));
        EXPECT_EQ(c.etiqueta("lblPrecioSinIVA" + clase), QString::fromLatin1(k.neto));
    }
}

class ProgramaPrecios : public fichatest::ProgramaDemo {
protected:
    ProgramaPrecios() : ProgramaDemo("FICHA114") {}
    static void teclea(QLineEdit* t, const QString& texto)
    {
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, Qt::Key_Return);
    }
};

// Demo item 1: cost 109,25, prices without VAT.
TEST_F(ProgramaPrecios, MarkUpAndPriceOfClassFourOnTheDemoItem)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    w->SSTab2->setCurrentIndex(1);
    ASSERT_EQ(w->Txt(QStringLiteral("Costo"))->text(), "109,25");
    // 142,025 goes up to the price step
    teclea(w->Txt(QStringLiteral("Utl_P4")), QStringLiteral("30"));
    EXPECT_EQ(w->Txt(QStringLiteral("precio4"))->text(), "142,03");
    EXPECT_EQ(w->lblPrecioSinIVA[4]->text(), "142,03");
    teclea(w->Txt(QStringLiteral("precio4")), QStringLiteral("130"));
    EXPECT_EQ(w->Txt(QStringLiteral("Utl_P4"))->text(), "18,99");
    EXPECT_EQ(w->lblPrecioSinIVA[4]->text(), "130,00");
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
}

// The rounding step of the settings rounds the class prices the card
// shows up to its multiple: with a step of 0,30 a price of 2,30 (at 0,30
// from its whole number, but no multiple) goes up to 2,40, one of 0,70 takes
// 1,70 to 2,10, and a step of 0,375 keeps 2,375 as it was; each shown
// with the window's four decimals.
TEST_F(ProgramaPrecios, TheRoundingStepTakesAPriceUpToItsMultiple)
{
    const struct {
        const char* paso;
        const char* tecleado;
        const char* mostrado;
    } casos[] = {{"0.3", "2,30", "2,4000"}, {"0.3", "2,70", "2,7000"}, {"0.7", "1,70", "2,1000"}, {"0.375", "2,375", "2,3750"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.paso) + " " + k.tecleado);
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base_ + ";");
        for (const QString& sql :
             {QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('RedondeoDecimalesArticulos', "
                             "'CantidadDecimalesArticulos')"),
              QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('RedondeoDecimalesArticulos', "
                             "'DATOS', '%1')")
                  .arg(QLatin1String(k.paso)),
              QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CantidadDecimalesArticulos', "
                             "'DATOS', '4')")})
            cn.Execute(sql);
        cn.Close();
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
        ASSERT_TRUE(w);
        w->SSTab2->setCurrentIndex(1);
        teclea(w->Txt(QStringLiteral("precio4")), QString::fromLatin1(k.tecleado));
        EXPECT_EQ(w->Txt(QStringLiteral("precio4"))->text(), QString::fromLatin1(k.mostrado));
        delete FichaArticulos::actual();
        if (ModGlobal::gDB().gOpenFlag)
            ventanatest::cierraBase();
    }
}

// A policy that fixes class 2 locks its price and mark-up; the cost comes
// from the supplier's list (class 1 in the demo): locked, with the note,
// and the net price of class 1 hidden.
TEST_F(ProgramaPrecios, PolicyLocksItsClassAndTheListLocksTheCost)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=FLETE-EJEMPLO;"));
    ASSERT_TRUE(w);
    w->SSTab2->setCurrentIndex(1);
    EXPECT_FALSE(w->Txt(QStringLiteral("precio2"))->isEnabled());
    EXPECT_FALSE(w->Txt(QStringLiteral("Utl_P2"))->isEnabled());
    for (const char* libre : {"precio3", "Utl_P3", "precio4", "Utl_P4"})
        EXPECT_TRUE(w->Txt(QString::fromLatin1(libre))->isEnabled()) << libre;
    EXPECT_FALSE(w->Txt(QStringLiteral("Costo"))->isEnabled());
    EXPECT_TRUE(w->lblTipPrecioProv->isVisible());
    EXPECT_FALSE(w->lblPrecioSinIVA[1]->isVisible());
    EXPECT_TRUE(w->lblPrecioSinIVA[2]->isVisible());
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_politica.png")));
}

// The clauses typed in the card on demo item 1 (class 1 the supplier's
// list price, no policy), with class 2 as class 1 with VAT and cigarettes
// in class 3: a price in class 1 prices class 2 and the cost (the item
// window's chain, class 2 added as it adds the freight); "20%" is the
// cost plus 20 %, "%20" and "0%" empty the class (0 after the rounding); a
// price in class 2 gives class 1 back; the cigarettes' taxes stay out of
// the list price.
TEST_F(ProgramaPrecios, ClassPricesTypedInTheCard)
{
    AdoConnection cn;
    cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base_ + ";");
    for (const char* sql : {"INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('Clase2ConIVA', 'DATOS', 'SI')",
                            "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CLASEPRECIOCIGARRILLO', 'DATOS', '3')"})
        cn.Execute(QString::fromLatin1(sql));
    cn.Close();
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    QTest::keyClick(w->Txt(QStringLiteral("descripcion")), Qt::Key_F12);
    ASSERT_EQ(w->SSTab2->currentIndex(), 1);
    const auto caja = [w](const char* campo) { return w->Txt(QString::fromLatin1(campo))->text(); };
    teclea(w->Txt(QStringLiteral("precio1")), QStringLiteral("100"));
    EXPECT_EQ(caja("precio2"), "121,00");
    // The item window's chain: class 2 is added to the cost.
    EXPECT_EQ(caja("Costo"), "221,00");
    struct {
        const char* texto;
        const char* precio5;
    } porcentajes[] = {{"20%", "265,20"}, {"%20", "0,00"}, {"0%", "0,00"}};
    for (const auto& k : porcentajes) {
        teclea(w->Txt(QStringLiteral("precio5")), QString::fromLatin1(k.texto));
        EXPECT_EQ(caja("precio5"), k.precio5) << k.texto;
    }
    teclea(w->Txt(QStringLiteral("precio2")), QStringLiteral("242"));
    EXPECT_EQ(caja("precio1"), "200,00");
    teclea(w->Txt(QStringLiteral("precio3")), QStringLiteral("500"));
    teclea(w->Txt(QStringLiteral("Impuestos")), QStringLiteral("120"));
    EXPECT_EQ(caja("precio1"), "500,00");
    EXPECT_EQ(caja("Costo"), "862,00");
    EXPECT_FALSE(w->lblPrecioSinIVA[3]->isVisible());
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
}

// The prices sub-tab: F12 puts the focus on the taxes when the cost comes
// from the list; "Precios segun porcentajes sobre costo" hides the mark-up
// box, cleared it shows it and empties the policy; Enter walks the
// conditional prices; the item's date of entry reads as a date; the
// supplier-list note stays clear of the second conditional price; a price
// in dollars shows its rate and its value in pesos.
TEST_F(ProgramaPrecios, PricesSubTab)
{
    AdoConnection cn;
    cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base_ + ";");
    // The dollar is currency 3, second in the list: its rate is its code's.
    for (const char* sql : {"DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'UsaMultilesMonedas'",
                            "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('UsaMultilesMonedas', 'DATOS', 'SI')",
                            "UPDATE TA_MONEDAS SET CODIGO = '   3' WHERE CODIGO = '   2'",
                            "UPDATE ta_Cotizacion SET moneda3 = 900",
                            "UPDATE V_TARMENO SET MONEDA = '   3', POLITICAPRECIOS = 'FIJ2' WHERE LTRIM(IDARTICULO) = '1'"})
        cn.Execute(QString::fromLatin1(sql));
    cn.Close();
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    EXPECT_EQ(w->Txt(QStringLiteral("FhAlta"))->text(), "02/01/2024 09:00:00");
    QTest::keyClick(w->Txt(QStringLiteral("descripcion")), Qt::Key_F12);
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(QStringLiteral("Impuestos")));

    QLineEdit* utilidad = w->Txt(QStringLiteral("UTILIDAD"));
    EXPECT_TRUE(utilidad->isVisible());
    QTest::mouseClick(w->ChkRespetaPorcentaje, Qt::LeftButton, {}, QPoint(4, w->ChkRespetaPorcentaje->height() / 2));
    EXPECT_FALSE(utilidad->isVisible());
    EXPECT_EQ(w->Txt(QStringLiteral("PoliticaPrecios"))->text().trimmed(), "FIJ2");
    QTest::mouseClick(w->ChkRespetaPorcentaje, Qt::LeftButton, {}, QPoint(4, w->ChkRespetaPorcentaje->height() / 2));
    EXPECT_TRUE(utilidad->isVisible());
    EXPECT_TRUE(w->Txt(QStringLiteral("PoliticaPrecios"))->text().isEmpty());
    EXPECT_TRUE(w->Txt(QStringLiteral("precio2"))->isEnabled());

    w->TxtCondicionMayor->setFocus();
    for (QLineEdit* siguiente : {w->TxtCondicionClase, w->TxtCondicionMayor1, w->TxtCondicionClase1}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), siguiente);
    }

    ASSERT_TRUE(w->lblTipPrecioProv->isVisible());
    const QRect nota = w->lblTipPrecioProv->geometry();
    for (QLabel* l : w->FrmPrecios->findChildren<QLabel*>())
        if (l != w->lblTipPrecioProv && l->isVisible())
            EXPECT_FALSE(nota.intersects(l->geometry())) << l->text().toStdString();
    EXPECT_FALSE(nota.intersects(w->TxtCondicionMayor1->geometry()));

    ASSERT_EQ(w->CmbMoneda->currentIndex(), 1);
    EXPECT_TRUE(w->LBLMONEDAPESOS[1]->isVisible());
    EXPECT_EQ(w->LBLMONEDAPESOS[1]->text(), "Cotiz: 900,00");
    teclea(w->Txt(QStringLiteral("precio4")), QStringLiteral("130"));
    EXPECT_EQ(w->LBLMONEDAPESOS[0]->text(), "117.000,00");
    w->CmbMoneda->setCurrentIndex(0);
    EXPECT_FALSE(w->LBLMONEDAPESOS[0]->isVisible());
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_pestanaprecios.png")));
}

}  // namespace
