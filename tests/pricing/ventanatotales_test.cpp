// The totals window (properties by name, inert operations, its grab), the
// display operations of the pricing class, and the tables the document
// totals read in a new database.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "base_precios.h"
#include "core/modglobal.h"
#include "data/esquema.h"
#include "pricing/clstotales.h"
#include "pricing/ventanatotales.h"
#include "totales_util.h"
#include "ui/barraestado.h"

namespace {

using preciostest::cfg;
using totalestest::cur;
using totalestest::grilla;

// Exercises the totals window as a plain model, FrmMvVentasTotales, whose properties are read and
// written by name, and as a Qt window, VentanaTotales, which shows the model's boxes and writes
// the typed text back through Devuelve. The Muestra tests then call the clsTotales operations that
// fill a status bar and label, share out perceptions and clear card surcharges, using small
// in-memory grids. They run on a SQLite database opened and closed around each test, which also
// serves to check the tables and their upgrade script.
TEST(VentanaTotales, PropiedadesPorNombre)
{
    FrmMvVentasTotales w;
    EXPECT_EQ(w.Caption, QStringLiteral("Form1"));
    const QStringList nombres = w.NombresPropiedades();
    // Stops the test on a wrong count, since the indexed reads below need a filled list. The
    // first, second and last names pin the order as well.
    ASSERT_EQ(nombres.size(), 96);
    EXPECT_EQ(nombres.first(), QStringLiteral("pCtaPercepcionesOtras"));
    EXPECT_EQ(nombres[1], QStringLiteral("PEnControladorFiscal"));
    EXPECT_EQ(nombres.last(), QStringLiteral("IvaComputable"));
    // Everything starts empty.
    EXPECT_EQ(w.Propiedad(QStringLiteral("pAlicIVA")).toString(), QString());
    EXPECT_FALSE(w.Propiedad(QStringLiteral("pAcepto")).toBool());
    EXPECT_TRUE(w.Propiedad(QStringLiteral("pTotal")).value<Currency>().isZero());
    // No exact total here: asking for it finds nothing, writing it does nothing.
    EXPECT_FALSE(w.Propiedad(QStringLiteral("pTotalExacto")).isValid());
    // An unknown name is reported by the false result and adds no property to the list.
    EXPECT_FALSE(w.AsignaPropiedad(QStringLiteral("pTotalExacto"), 5));
    EXPECT_FALSE(nombres.contains(QStringLiteral("pTotalExacto")));
    // By name, any case, converted to the property's type.
    EXPECT_TRUE(w.AsignaPropiedad(QStringLiteral("ptotal"), QStringLiteral("12.5")));
    EXPECT_EQ(w.pTotal, cur("12.5"));
    EXPECT_TRUE(w.AsignaPropiedad(QStringLiteral("scCuotas"), 3));
    EXPECT_EQ(w.scCuotas, 3);
    // The five operations change nothing.
    w.ObtieneTotales();
    w.ActualizarPagoEnDestino();
    w.CalcularTotales(true, true);
    w.MediosPagoDefault();
    w.InicializaGrids();
    // Still the amount assigned by name above, so none of the calls recalculated or reset it.
    EXPECT_EQ(w.pTotal, cur("12.5"));
    EXPECT_EQ(w.TxtFields.size(), 1u);
    EXPECT_EQ(w.TxtFields[0].Text, QStringLiteral("0.00"));
    // A new model has a single box, at index 0, found by its field name; -1 tells the caller that
    // the window lacks the box.
    EXPECT_EQ(w.IndiceControl(QStringLiteral("parcial")), 0);
    EXPECT_EQ(w.IndiceControl(QStringLiteral("AlicIVA")), -1);
}

// The window on screen shows the model's boxes and gives back what the
// operator typed; its grab is kept for review.
TEST(VentanaTotales, VentanaYCaptura)
{
    FrmMvVentasTotales w;
    w.TxtTot_Debitos.Text = QStringLiteral("121,00");
    w.TxtTot_Cobrado.Text = QStringLiteral("100,00");
    VentanaTotales v(w);
    v.adjustSize();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Form1"));
    // The widgets carry the names of the model's boxes, which is how they are found here. This one
    // is written to below, so a missing widget must end the test.
    auto* descuentos = v.findChild<QLineEdit*>(QStringLiteral("TxtTot_Descuentos"));
    ASSERT_TRUE(descuentos);
    EXPECT_TRUE(v.findChild<QLineEdit*>(QStringLiteral("TxtTot_Debitos"))->isReadOnly());
    EXPECT_FALSE(v.findChild<QLineEdit*>(QStringLiteral("TxtImporteRecargo"))->isEnabled());
    descuentos->setText(QStringLiteral("5"));
    // Grabbed after the typing and before Devuelve, so the image shows the 5 while it is in the
    // widget.
    const QImage imagen = v.grab().toImage();
    EXPECT_FALSE(imagen.isNull());
    EXPECT_TRUE(imagen.save(testsupport::capturaPath(QStringLiteral("issue41-totales.png"))));
    // Copies the widgets' text to the model. The read-only debits come back as they went in,
    // 121,00, not reformatted.
    v.Devuelve();
    EXPECT_EQ(w.TxtTot_Descuentos.Text, QStringLiteral("5"));
    EXPECT_EQ(w.TxtTot_Debitos.Text, QStringLiteral("121,00"));
}

class Muestra : public ::testing::Test {
protected:
    void SetUp() override
    {
        preciostest::abreBase(Engine::SQLite, QStringLiteral("PREMUESTRA"));
        // The setting is global to the process, so each test sets it rather than depend on what an
        // earlier one left.
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override { preciostest::cierraBase(); }
};

TEST_F(Muestra, MuestraImporte)
{
    clsTotales c;
    c.mTotalM3 = cur("1.5");
    c.mTotalKG = cur("20");
    {
        BarraEstado barra;
        barra.AgregaPanel(QStringLiteral("kg"));
        barra.AgregaPanel(QStringLiteral("M3"));
        barra.AgregaPanel(QStringLiteral("OTRO"));
        QLabel etiqueta;
        // Panels are numbered from 1 and matched by key whatever the case, so "kg" takes the KG
        // total. Without a net the amount goes to the last panel. 1234,567 is rounded to 1234,57,
        // and only the label gets the thousands separator.
        c.MuestraImporte(QStringLiteral("1234,567"), &barra, &etiqueta);
        EXPECT_EQ(barra.PanelEn(1)->text(), QStringLiteral("KG: 20,00"));
        EXPECT_EQ(barra.PanelEn(2)->text(), QStringLiteral("M3: 1,50"));
        EXPECT_EQ(barra.PanelEn(3)->text(), QStringLiteral("1234,57"));
        EXPECT_EQ(etiqueta.text(), QStringLiteral("1.234,57"));
    }
    {
        // With a net, the amount goes to the panel before the last, even a
        // keyed one.
        BarraEstado barra;
        barra.AgregaPanel(QStringLiteral("NETO"));
        barra.AgregaPanel(QStringLiteral("BL"));
        barra.AgregaPanel(QString());
        // Three panels put the amount in the second, over its key BL, and leave the third empty.
        // The null label is passed over.
        c.MuestraImporte(QStringLiteral("10"), &barra, nullptr, QStringLiteral("8,5"));
        EXPECT_EQ(barra.PanelEn(1)->text(), QStringLiteral("NETO: 8,50"));
        EXPECT_EQ(barra.PanelEn(2)->text(), QStringLiteral("10,00"));
        EXPECT_EQ(barra.PanelEn(3)->text(), QString());
    }
    c.MuestraImporte(QStringLiteral("10"));   // nothing to show it on
}

TEST_F(Muestra, PercepcionProporcionalYRecargoTarjeta)
{
    clsTotales c;
    GrillaMemoria tareas = grilla({{{4, "10"}}, {{4, "0"}}});
    GrillaMemoria articulos = grilla({{{18, "5"}}, {{18, "-5"}}});
    GrillaMemoria conceptos = grilla({{{2, "1"}}});
    // No perception has been set yet, so there is nothing to share out.
    EXPECT_TRUE(c.ImporteProporcionalPercep(&tareas, &articulos, &conceptos).isZero());
    c.mPercepcionIVA = cur("20");
    c.mPercepcionIBrutos = cur("10");
    // The perceptions are added and divided by the number of lines with a positive amount: 20 + 10
    // = 30 over the lines of 10, 5 and 1 gives 10. Counting the -5 line too would give 7,5.
    EXPECT_EQ(c.ImporteProporcionalPercep(&tareas, &articulos, &conceptos), cur("10"));
    c.mPercepcionIBrutos = {};
    c.mPercepcionGanancias = cur("-10");
    // A negative perception is subtracted: 20 - 10 = 10 over three lines, kept to four decimals.
    EXPECT_EQ(c.ImporteProporcionalPercep(&tareas, &articulos, &conceptos), cur("3.3333"));
    GrillaMemoria nada = grilla({{{4, "0"}}});
    // With no positive line the result is zero instead of a division by zero, and null grids count
    // as having no lines.
    EXPECT_TRUE(c.ImporteProporcionalPercep(&nada, nullptr, nullptr).isZero());

    // The account setting holds just a blank, yet the rows of account 43101 are still recognised
    // as surcharges.
    cfg(QStringLiteral("CtaRecargo"), QStringLiteral(" "));
    GrillaMemoria otros = grilla({
        {{0, "R"}, {1, "15"}, {3, " 43101"}},
        {{0, "C"}, {1, "20"}, {3, "41000"}},
    });
    otros.setTextMatrix(0, 3, QStringLiteral("43101"));   // the titles stay
    // The account is compared without its leading blank, so " 43101" matches and row 1 is cleared.
    c.EliminaRecargoTjt(&otros);
    for (int col = 0; col < otros.Cols(); ++col)
        EXPECT_EQ(otros.TextMatrix(1, col), QString()) << col;
    // The row is emptied, not removed: the count stays at 3 and the 20 of the next row does not
    // move up.
    EXPECT_EQ(otros.Rows(), 3);
    EXPECT_EQ(otros.TextMatrix(2, 1), QStringLiteral("20"));
    EXPECT_EQ(otros.TextMatrix(0, 3), QStringLiteral("43101"));
    c.EliminaRecargoTjt(nullptr);
}

// A new database has the three tables; the upgrade adds them to a database
// that lacks them and runs again on one that has them.
TEST_F(Muestra, TablasDeLosTotales)
{
    const char* tablas[] = {"libroivacompras", "C_PROVEEDORES_CCOMPRA", "V_TA_PERCEPCION"};
    for (const char* tabla : tablas)
        EXPECT_NO_THROW(preciostest::filas(QStringLiteral("SELECT * FROM ") + QLatin1String(tabla))) << tabla;
    // A lower bound, so that later schema versions do not break the test.
    EXPECT_GE(Esquema::versionActual(), 3);
    const QString mejora = Esquema::script(QStringLiteral("upgrades/003.sql"));
    ASSERT_FALSE(mejora.isEmpty());
    // Dropping the tables puts the database in the state the upgrade is meant for.
    for (const char* tabla : tablas)
        preciostest::ejecuta(QStringLiteral("DROP TABLE ") + QLatin1String(tabla));
    preciostest::ejecuta(mejora);
    // The second run finds the tables already there and must not fail.
    preciostest::ejecuta(mejora);
    preciostest::ejecuta(QStringLiteral("INSERT INTO V_TA_PERCEPCION (IdPercepcion, Percepcion) VALUES ('   1', 3)"));
    // The key keeps its leading blanks; the columns of a row come back joined by a bar.
    EXPECT_EQ(preciostest::filas(QStringLiteral("SELECT IdPercepcion, Percepcion FROM V_TA_PERCEPCION")),
              QStringList{QStringLiteral("   1|3")});
    for (const char* tabla : tablas)
        EXPECT_NO_THROW(preciostest::filas(QStringLiteral("SELECT * FROM ") + QLatin1String(tabla))) << tabla;
}

}  // namespace
