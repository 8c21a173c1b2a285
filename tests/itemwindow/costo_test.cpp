// The cost tab's refresh on both engines, offscreen with the scripted
// operator: the supplier's standard discounts, the freight of the tariff,
// the cost chain and the sale lists, the price-draft marks with their
// summary; and through the program's start-up on the demo database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "../data/dbtest_util.h"
#include "itemwindow/frmtarmenosuper.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "session/articulos.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kItem = Utilidades::FormateaCodigo(QStringLiteral("44"), 25);
const QString kItemSql = DB_Dll::Comillas(kItem);

bool rojo(const QLineEdit* t) { return t->palette().color(QPalette::Text) == QColor(192, 0, 0) && t->font().bold(); }

class PestanaCosto : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("COSTO44"));
        RETURN_IF_SKIPPED_OR_FAILED();
        preparaSesion(QStringLiteral("PC44|PRUEBA"));
        for (const auto& [clave, valor] :
             {std::pair{"ClasePrecioVenta", "3"}, {"ClasePrecioCompulsa", "7"}, {"ClasePrecioSugerido", "6"},
              {"ClasePrecioOferta", "5"}, {"NOM_PCLASE3", "Minorista"}, {"NOM_PCLASE7", "Competencia"},
              {"NOM_PCLASE6", "Sugerido"}, {"NOM_PCLASE5", "Oferta"}, {"CantidadDecimalesArticulos", "2"},
              {"RespetarMKUP", "NO"}})
            cfg(QString::fromLatin1(clave), QString::fromLatin1(valor));
        for (const char* t : {"V_MA_PRECIOS_BORRADOR", "V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_TA_TARIFAFLETE"})
            ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        ejecuta("DELETE FROM MA_CUENTAS WHERE CODIGO = 'PR0044'");
        ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO = " + kItemSql);
        ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, CODIGOOPCIONAL, TIPOVISTA, TITULO, Dto1, "
                "Dto2, Dto3) VALUES ('PR0044', 'PROVEEDOR 44', 'PROVEEDOR 44 S.A.', 'OPC44', 'PR', 0, 10, 5, 0)");
        ejecuta("DELETE FROM MA_CUENTAS WHERE CODIGO = 'PR0045'");
        ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA, TITULO, Dto2) "
                "VALUES ('PR0045', 'PROVEEDOR 45', 'PROVEEDOR 45 S.A.', 'PR', 0, 5)");
        // tariff "  44" per cubic metre written in lower case
        ejecuta("INSERT INTO V_TA_TARIFAFLETE (IdTarifaFlete, Descripcion, Tipo, Importe) "
                "VALUES ('  44', 'Flete44', 'm', 12.5)");
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, PRECIO1, PRECIO2, Dto1, Dto2, Dto3, "
                "TasaIVA, CuentaProveedor, IdTarifaFlete, M3, Kilos, SUSPENDIDO) VALUES ("
                + kItemSql + ", 'ARTICULO 44', '   1', 100, 100, 0, 20, 0, 1, 21, 'PR0044', '44', 2, 7, 0)");
        ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('   1', 'V', 'LISTA CUARENTA')");
        ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('   2', 'V', 'D''ANGELO')");
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, UTILIDAD, PRECIO3) VALUES "
                "('   1', 'V', " + kItemSql + ", 'LISTA CUARENTA', 110.5, 50, 166)");
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, UTILIDAD, PRECIO3) VALUES "
                "('   2', 'V', " + kItemSql + ", 'D''ANGELO', 110.5, 20, 133)");
        borrador_ = Articulos::gBorrador;
        cod_ = Articulos::gCod;
    }
    void TearDown() override
    {
        Articulos::gBorrador = borrador_;
        Articulos::gCod = cod_;
        terminaSesion();
        ModGlobal::liberarConexiones();
    }
    void borrador(const QString& lista, const QString& tipo, const QString& nombre, const QString& columnas,
                  const QString& valores)
    {
        ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, IDLISTA, TIPOLISTA, NOMBRE, " + columnas + ") VALUES ("
                + kItemSql + ", " + DB_Dll::Comillas(lista) + ", " + DB_Dll::Comillas(tipo) + ", "
                + DB_Dll::Comillas(nombre) + ", " + valores + ")");
    }
    bool borrador_ = false;
    QString cod_;
};

INSTANTIATE_TEST_SUITE_P(Motores, PestanaCosto, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(PestanaCosto, DescuentosDelProveedorFleteYCosto)
{
    // account as typed -> the discounts the boxes show after the refresh
    struct Caso {
        const char* cuenta;
        const char* dtos;
        const char* costo;
        const char* mk;   // of the sale list at 166
    } casos[] = {
        {"PR0044", "10|5|0", "110,50", "50,23"},   // the supplier's: 100 less 10 % and 5 %, freight 25
        {"OPC44", "10|5|0", "110,50", "50,23"},    // found by its optional code
        {"", "20,00|0,00|1,00", "104,20", "59,31"},         // the item's own: 100 less 20 % and 1 %
        {"NOESTA", "20,00|0,00|1,00", "104,20", "59,31"},
        {"PR0045", "20,00|5|1,00", "100,24", "65,60"},   // an account without Dto1 and Dto3: the item's stay
    };
    for (const Caso& k : casos) {
        ejecuta("UPDATE V_TARMENO SET CuentaProveedor = " + DB_Dll::Comillas(QString::fromLatin1(k.cuenta))
                + " WHERE IDARTICULO = " + kItemSql);
        FrmTarmenoSuper w;
        w.ChkLimpiar->setChecked(false);
        escribeCodigo(w, QStringLiteral("44"));
        ASSERT_TRUE(w.mModificacion) << k.cuenta;
        w.SSTab2->setCurrentIndex(1);
        QStringList dtos;
        for (const char* d : {"DTO1", "DTO2", "DTO3"}) {
            dtos << w.Txt(QString::fromLatin1(d))->text();
            EXPECT_FALSE(w.Txt(QString::fromLatin1(d))->isEnabled()) << d;
        }
        EXPECT_EQ(dtos.join(u'|'), QString::fromLatin1(k.dtos)) << k.cuenta;
        EXPECT_EQ(w.Txt(QStringLiteral("precio2"))->text(), QStringLiteral("25")) << k.cuenta;
        EXPECT_EQ(w.LblDescFlete->text(), QStringLiteral("Flete44 (m 12,5 X 2)"));
        EXPECT_EQ(w.Txt(QStringLiteral("Costo"))->text(), QString::fromLatin1(k.costo)) << k.cuenta;
        EXPECT_TRUE(w.Txt(QStringLiteral("Costo"))->isReadOnly());
        EXPECT_EQ(w.LblDesc1[0]->text(), QStringLiteral("Cod: 44"));
        // the sale list keeps its price; its real mark-up follows the cost
        const FlexGrid& g = *w.MSFlexGrid6;
        EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA CUARENTA"));
        EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("166"));
        EXPECT_EQ(g.TextMatrix(1, 2), k.mk)
            << k.cuenta;
        // (a code that is no account's code has no description beside it)
        if (QString::fromLatin1(k.cuenta).startsWith(QStringLiteral("PR")) || !*k.cuenta)
            EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().prompts()[0].text.toStdString();
        testsupport::op().clear();
    }
}

TEST_P(PestanaCosto, FocoSegunIvaYMarcoDeCosto)
{
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(false);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    escribeCodigo(w, QStringLiteral("44"));
    ASSERT_TRUE(w.mModificacion);
    w.SSTab2->setCurrentIndex(1);
    // Enter on the VAT rate moves on, Shift+Tab comes back to it
    EXPECT_EQ(QApplication::focusWidget(), w.Txt(QStringLiteral("TasaIVA")));
    w.FrmCosto->setEnabled(false);
    w.DatosTab1();
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid6);
    w.SSTab2->setCurrentIndex(2);
    EXPECT_EQ(QApplication::focusWidget(), w.Txt(QStringLiteral("UD_CPRA")));
    w.SSTab2->setCurrentIndex(0);
    EXPECT_EQ(QApplication::focusWidget(), w.Txt(QStringLiteral("DESCRIPCION")));
}

// The class prices follow the policy row that locked their boxes: a row
// changed in the table behind the window's back prices nothing until the
// policy code is validated again, and then the locks move with it.
TEST_P(PestanaCosto, FormulasYBloqueosDeUnaMismaPolitica)
{
    ejecuta("DELETE FROM V_TA_POLITICAPRECIOS WHERE codigo = 'P44'");
    ejecuta("INSERT INTO V_TA_POLITICAPRECIOS (codigo, clase1, clase2, clase3, clase4, clase5, clase6, clase7, "
            "clase8, fClase4) VALUES ('P44', 0, 0, 0, 0, 0, 0, 0, 0, '<COSTO>*2')");
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(false);
    escribeCodigo(w, QStringLiteral("44"));
    ASSERT_TRUE(w.mModificacion);
    w.SSTab2->setCurrentIndex(1);
    ASSERT_EQ(w.Txt(QStringLiteral("Costo"))->text(), QStringLiteral("110,50"));
    QLineEdit* clase4 = w.Txt(QStringLiteral("precio4"));
    QLineEdit* clase5 = w.Txt(QStringLiteral("precio5"));
    w.Txt(QStringLiteral("PoliticaPrecios"))->setText(QStringLiteral("P44"));
    w.validaCampo(QStringLiteral("PoliticaPrecios"));
    EXPECT_EQ(clase4->text(), QStringLiteral("221,00"));
    EXPECT_FALSE(clase4->isEnabled());
    EXPECT_TRUE(clase5->isEnabled());

    ejecuta("UPDATE V_TA_POLITICAPRECIOS SET fClase4 = NULL, fClase5 = '<COSTO>*3' WHERE codigo = 'P44'");
    clase4->setText(QStringLiteral("1"));
    clase5->setText(QStringLiteral("7"));
    w.validaCampo(QStringLiteral("PorcSeguro"));   // a recalculation by the row shown
    EXPECT_EQ(clase4->text(), QStringLiteral("221,00"));
    EXPECT_EQ(clase5->text(), QStringLiteral("7"));
    EXPECT_FALSE(clase4->isEnabled());
    EXPECT_TRUE(clase5->isEnabled());

    w.validaCampo(QStringLiteral("PoliticaPrecios"));   // read again: prices and locks together
    EXPECT_EQ(clase5->text(), QStringLiteral("331,50"));
    EXPECT_FALSE(clase5->isEnabled());
    EXPECT_TRUE(clase4->isEnabled());
    EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().prompts()[0].text.toStdString();
}

// A shown item's policy box is empty; its stored policy both locks the class
// boxes and prices them when the cost changes.
TEST_P(PestanaCosto, LaPoliticaGuardadaBloqueaYPrecia)
{
    ejecuta("DELETE FROM V_TA_POLITICAPRECIOS WHERE codigo = 'P44'");
    ejecuta("INSERT INTO V_TA_POLITICAPRECIOS (codigo, clase1, clase2, clase3, clase4, clase5, clase6, clase7, "
            "clase8, fClase4) VALUES ('P44', 0, 0, 0, 0, 0, 0, 0, 0, '<COSTO>*2')");
    ejecuta("UPDATE V_TARMENO SET POLITICAPRECIOS = 'P44' WHERE IDARTICULO = " + kItemSql);
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(false);
    escribeCodigo(w, QStringLiteral("44"));
    ASSERT_TRUE(w.mModificacion);
    w.SSTab2->setCurrentIndex(1);
    ASSERT_TRUE(w.Txt(QStringLiteral("PoliticaPrecios"))->text().trimmed().isEmpty());
    QLineEdit* clase4 = w.Txt(QStringLiteral("precio4"));
    EXPECT_FALSE(clase4->isEnabled());
    w.Txt(QStringLiteral("PRECIO1"))->setText(QStringLiteral("200"));
    w.validaCampo(QStringLiteral("PRECIO1"));
    const Currency costo = Utilidades::TextoACur(w.Txt(QStringLiteral("Costo"))->text());
    ASSERT_GT(costo, Currency(150));
    EXPECT_EQ(Utilidades::TextoACur(clase4->text()), costo * 2);
    EXPECT_FALSE(clase4->isEnabled());
}

TEST_P(PestanaCosto, MarcasDelBorradorYSuResumen)
{
    Articulos::gBorrador = true;
    Articulos::gCod.clear();
    // the item's own draft: the cost equal once rounded, the list price not
    borrador(QStringLiteral("   0"), QStringLiteral("B"), QStringLiteral("ARTICULO 44"), QStringLiteral("COSTO, PRECIO1, DTO1, TASAIVA"),
             QStringLiteral("110.504, 120, 10, 21"));
    // two lists with drafts: a new sale price, a new mark-up
    borrador(QStringLiteral("   1"), QStringLiteral("V"), QStringLiteral("LISTA CUARENTA"), QStringLiteral("UTILIDAD, PRECIO3"),
             QStringLiteral("50.23, 170"));
    borrador(QStringLiteral("   2"), QStringLiteral("V"), QStringLiteral("D'ANGELO"), QStringLiteral("UTILIDAD, PRECIO3"),
             QStringLiteral("25, 133"));
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(false);
    escribeCodigo(w, QStringLiteral("44"));
    ASSERT_TRUE(w.mModificacion);
    EXPECT_EQ(Articulos::gCod, kItem);
    const FlexGrid& g = *w.MSFlexGrid6;
    const int angelo = g.TextMatrix(1, 0) == QStringLiteral("D'ANGELO") ? 1 : 2;
    const int cuarenta = 3 - angelo;
    // (the box shows the CR LF between the lines as one line break)
    const QString resumen = QStringLiteral("LISTA CUARENTA: \tMinorista = 170\nD'ANGELO: \tMK REAL = 25");
    const QString resumenAlReves = QStringLiteral("D'ANGELO: \tMK REAL = 25\nLISTA CUARENTA: \tMinorista = 170");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        w.DatosTab1();
        EXPECT_TRUE(rojo(w.Txt(QStringLiteral("PRECIO1"))));
        EXPECT_EQ(w.Txt(QStringLiteral("PRECIO1"))->toolTip(), QStringLiteral("120,00"));
        EXPECT_FALSE(rojo(w.Txt(QStringLiteral("Costo")))) << "110,504 is 110,50";
        EXPECT_FALSE(rojo(w.Txt(QStringLiteral("TasaIVA"))));
        EXPECT_TRUE(rojo(w.Txt(QStringLiteral("DTO1"))) == false) << "the supplier's 10 % is the draft's";
        EXPECT_EQ(w.txtToolsTips->toPlainText().toStdString(), (angelo == 2 ? resumen : resumenAlReves).toStdString());
        EXPECT_FALSE(w.ImgToolTips->isHidden());
        w.MSFlexGrid6->setRow(cuarenta);
        w.MSFlexGrid6->setCol(3);
        EXPECT_TRUE(w.MSFlexGrid6->CellFontBold());
        EXPECT_EQ(w.MSFlexGrid6->CellForeColor(), 192);
        w.MSFlexGrid6->setCol(2);
        EXPECT_FALSE(w.MSFlexGrid6->CellFontBold());
        w.MSFlexGrid6->setRow(angelo);
        EXPECT_TRUE(w.MSFlexGrid6->CellFontBold());
    }

    // the mark sits clear of the item's lines; its click shows the summary
    // inside the sub-tab
    w.show();
    w.SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    const auto enVentana = [&w](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    const QRect pagina = enVentana(w.FrmCosto->parentWidget());
    ASSERT_TRUE(w.ImgToolTips->isVisible());
    EXPECT_TRUE(pagina.contains(enVentana(w.ImgToolTips)));
    for (const QLabel* l : w.LblDesc1)
        EXPECT_FALSE(enVentana(w.ImgToolTips).intersects(enVentana(l))) << "LblDesc1(" << Controles::Index(l) << ")";
    QTest::mouseClick(w.ImgToolTips, Qt::LeftButton);
    ASSERT_TRUE(w.txtToolsTips->isVisible());
    EXPECT_TRUE(pagina.contains(enVentana(w.txtToolsTips)));
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_borrador_resumen.png"))));

    // keeping the mark-ups lists what each list's draft carries (its mark-up
    // and price here) and its offer dates
    w.mRespetarMKUP = true;
    w.DatosTab1();
    const QStringList lineas = w.txtToolsTips->toPlainText().split(u'\n');
    ASSERT_EQ(lineas.size(), 2);
    for (const QString& l : lineas)
        EXPECT_EQ(l.count(u'\t'), 4) << l.toStdString();
    w.mRespetarMKUP = false;

    // no draft of any kind: the marks go, the summary empties
    ejecuta("DELETE FROM V_MA_PRECIOS_BORRADOR");
    w.DatosTab1();
    EXPECT_FALSE(rojo(w.Txt(QStringLiteral("PRECIO1"))));
    EXPECT_TRUE(w.Txt(QStringLiteral("PRECIO1"))->toolTip().isEmpty());
    EXPECT_TRUE(w.txtToolsTips->toPlainText().isEmpty());
    EXPECT_TRUE(w.ImgToolTips->isHidden());
    w.MSFlexGrid6->setRow(cuarenta);
    w.MSFlexGrid6->setCol(3);
    EXPECT_FALSE(w.MSFlexGrid6->CellFontBold());
    EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().prompts()[0].text.toStdString();

    // outside draft mode the code of the draft is left alone
    Articulos::gBorrador = false;
    Articulos::gCod = QStringLiteral("OTRO");
    w.DatosTab1();
    EXPECT_EQ(Articulos::gCod, QStringLiteral("OTRO"));
}

// The program started on its demo database: the freight example's cost
// tab shows the tariff "Reparto", the supplier's discounts and the cost;
// its stored policy locks the class-2 box.
TEST(ArranqueCosto, FleteDeTarifaYDescuentosDelProveedor)
{
    const QString base = QStringLiteral("ARRCOS44");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 5, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], QStringLiteral("FLETE-EJEMPLO"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    w->SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(w->Txt(QStringLiteral("precio2"))->text(), QStringLiteral("300"));
    EXPECT_EQ(w->LblDescFlete->text(), QStringLiteral("Reparto (M 150 X 2)"));
    EXPECT_EQ(w->Txt(QStringLiteral("Dto1"))->text(), QStringLiteral("8"));
    EXPECT_EQ(w->Txt(QStringLiteral("Dto2"))->text(), QStringLiteral("2"));
    EXPECT_FALSE(w->Txt(QStringLiteral("Dto1"))->isEnabled());
    // 200 less 8 % and 2 %, plus the freight
    EXPECT_EQ(w->Txt(QStringLiteral("Costo"))->text(), QStringLiteral("480,32"));
    EXPECT_EQ(w->MSFlexGrid6->TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
    w->grab().save(QStringLiteral("/work/notes/png/issue44_pestana_costo.png"));
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_pestana_costo.png")));

    // Shown, the item's stored policy locks class 2 although the display
    // leaves the policy box empty; a policy emptied by hand frees it, and
    // typed again locks it.
    EXPECT_TRUE(w->Txt(QStringLiteral("PoliticaPrecios"))->text().isEmpty());
    EXPECT_FALSE(w->Txt(QStringLiteral("precio2"))->isEnabled());
    EXPECT_TRUE(w->Txt(QStringLiteral("precio3"))->isEnabled());
    w->validaCampo(QStringLiteral("PoliticaPrecios"));
    EXPECT_TRUE(w->Txt(QStringLiteral("precio2"))->isEnabled());
    w->Txt(QStringLiteral("PoliticaPrecios"))->setText(QStringLiteral("FIJ2"));
    w->validaCampo(QStringLiteral("PoliticaPrecios"));
    EXPECT_FALSE(w->Txt(QStringLiteral("precio2"))->isEnabled());
    EXPECT_TRUE(w->Txt(QStringLiteral("precio4"))->isEnabled());
    ASSERT_TRUE(w->mRsPolitica.has_value());
    EXPECT_EQ(Utilidades::ValorACur(w->mRsPolitica->clase[1]), Currency(10));

    cierraPrograma(*w);
    limpiaArranque(w, base);
}

}  // namespace

namespace {

// The competitor and offer panel for the sale row under the cursor: survey
// only, offer only, both, neither; nothing before a click on the grid.
TEST_P(PestanaCosto, PanelDeCompulsaYOferta)
{
    ejecuta("DELETE FROM v_mv_compulsa");
    ejecuta("DELETE FROM V_MV_INSERT");
    ejecuta("INSERT INTO v_mv_compulsa (idcompulsa, idarticulo, fechacarga, usuario, competidor1, competidor2, "
            "compulsa1, compulsa2, observaciones) VALUES (12, " + kItemSql
            + ", '2025-03-01T00:00:00', 'ANA', 'SUPER', '', 1234.5, NULL, 'gondola')");
    ejecuta("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo, VigenciaDesde, VigenciaHasta, PrecioOferta) VALUES (7, "
            + kItemSql + ", '2025-03-01T00:00:00', '2025-03-31T00:00:00', 159.9)");
    FrmTarmenoSuper w;
    w.ChkLimpiar->setChecked(false);
    escribeCodigo(w, QStringLiteral("44"));
    ASSERT_TRUE(w.mModificacion);
    w.SSTab2->setCurrentIndex(1);
    FlexGrid& g = *w.MSFlexGrid6;
    g.setRow(1);
    const auto enlaza = [&](int compulsa, int oferta) {
        ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET IDCOMPULSA = %1, IDINSERT = %2 WHERE IDLISTA = '   1'")
                    .arg(compulsa)
                    .arg(oferta));
        w.MostrarCompulsaOferta();
    };
    const QString fecha = QLocale().toString(QDate(2025, 3, 1), QLocale::ShortFormat);

    w.mClickGrilla6 = false;
    enlaza(12, 7);
    EXPECT_TRUE(w.FrmCompulsa->isHidden()) << "no click on the grid yet";
    w.mClickGrilla6 = true;

    enlaza(12, 0);   // survey only
    ASSERT_FALSE(w.FrmCompulsa->isHidden());
    EXPECT_EQ(w.lblNumeroCompulsa->text(), QStringLiteral("00000012"));
    EXPECT_EQ(w.lblFechaCargaCompulsa->text(), fecha);
    EXPECT_EQ(w.lblUsuarioCompulsa->text(), QStringLiteral("ANA"));
    EXPECT_EQ(w.lblCompetidor[0]->text(), QStringLiteral("SUPER"));
    EXPECT_EQ(w.lblCompetidor[1]->text(), QStringLiteral("Competidor 2"));
    EXPECT_EQ(w.lblCompulsa[0]->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(w.lblCompulsa[1]->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w.LblPrecioInsert->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.lblOfertDesde->text(), QStringLiteral("Oferta Desde....:"));

    enlaza(12, 7);   // both
    EXPECT_EQ(w.lblOfertHasta->text(),
              QStringLiteral("Oferta Hasta....: ") + QLocale().toString(QDate(2025, 3, 31), QLocale::ShortFormat)
                  + QStringLiteral("    Precio Oferta ..: "));
    EXPECT_EQ(w.LblPrecioInsert->text(), QStringLiteral("159,9"));
    w.grab().save(QStringLiteral("/work/notes/png/issue45_panel_compulsa_%1.png").arg(dbtest::nombreMotor({GetParam(), 0}).c_str()));

    enlaza(0, 7);   // offer only: the survey labels go back to their design texts
    ASSERT_FALSE(w.FrmCompulsa->isHidden());
    EXPECT_EQ(w.lblNumeroCompulsa->text(), QStringLiteral("..."));
    EXPECT_EQ(w.lblCompetidor[0]->text(), QStringLiteral("Competidor 1....:"));
    EXPECT_EQ(w.LblPrecioInsert->text(), QStringLiteral("159,9"));

    enlaza(0, 0);   // neither
    EXPECT_TRUE(w.FrmCompulsa->isHidden());
    EXPECT_EQ(w.LblPrecioInsert->text(), QStringLiteral("0.00"));

    enlaza(12, 7);
    w.lblOcultarCompulsa->click();
    EXPECT_TRUE(w.FrmCompulsa->isHidden());
    EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().prompts()[0].text.toStdString();
}

}  // namespace
