// The item card over a demo database, offscreen: its set-up and clearing
// by the settings, the keep-values choice of the station, the operator's
// keys in its boxes and check boxes, the descriptions of coded fields and
// the currency list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "../itemwindow/ventana_util.h"
#include "itemcard_util.h"
#include "controls/toolbar/utilvel.h"
#include "controls/codesearch/busquedacodigo.h"
#include "itemcard/frmtarmeno.h"
#include "lookup/lib_frmcons3.h"
#include "platform/archivoini.h"
#include "platform/controles.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("FICHA111");
const QString kAviso = QStringLiteral("Aviso al operador...");

class Ficha : public ::testing::Test {
protected:
    // One demo database of twenty items for the suite.
    static void SetUpTestSuite()
    {
        DemoData::Opciones veinte;
        veinte.articulos = 20;
        listo_ = abreBaseDemo(kBase, &error_, veinte);
    }
    static void TearDownTestSuite() { cierraBase(); }

    void SetUp() override
    {
        ASSERT_TRUE(listo_) << error_.toStdString();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        // A station of its own for every test: no keep-values entry yet.
        preparaSesion(QStringLiteral("FICHA%1").arg(++estacion_));
        for (const char* clave : {"UsaNroSerie", "ClasePrecioVenta", "NOM_PCLASE3", "PROCEDENCIACOMOID",
                                  "ValidaFamilia", "UsaMultilesMonedas"})
            ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(clave)));
        ModGlobal::InicializaCacheCfg();
    }
    void TearDown() override { terminaSesion(); }

    static std::unique_ptr<frmTarmeno> abre()
    {
        auto w = std::make_unique<frmTarmeno>();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // The operator types `texto` in the box and presses Enter.
    static void teclea(frmTarmeno& w, const QString& campo, const QString& texto)
    {
        QLineEdit* t = w.Txt(campo);
        ASSERT_TRUE(t) << campo.toStdString();
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, Qt::Key_Return);
    }
    static QString codigoDemo(int n)
    {
        return valor(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO ORDER BY IDARTICULO LIMIT 1 OFFSET %1").arg(n))
            .toString()
            .trimmed();
    }
    static QLabel* leyenda(frmTarmeno& w, const QString& campo)
    {
        for (QLabel* l : w.lblDesc)
            if (Controles::DataField(l).compare(campo, Qt::CaseInsensitive) == 0)
                return l;
        return nullptr;
    }

    static inline bool listo_ = false;
    static inline QString error_;
    static inline int estacion_ = 0;
};

TEST_F(Ficha, SetUpAndClearingFollowTheSettings)
{
    struct Caso {
        const char* clave;
        const char* valor;
        std::function<void(frmTarmeno&)> comprueba;
    };
    const std::vector<Caso> casos{
        {"UsaNroSerie", "no", [](frmTarmeno& w) { EXPECT_TRUE(w.Chk(QStringLiteral("UsaSerie"))->isHidden()); }},
        {"UsaNroSerie", " NO", [](frmTarmeno& w) { EXPECT_FALSE(w.Chk(QStringLiteral("UsaSerie"))->isHidden()); }},
        {"NOM_PCLASE3", " ", [](frmTarmeno& w) { EXPECT_EQ(w.lblClase[2]->text(), "3: Clase 3"); }},
        {"NOM_PCLASE3", " Minorista ", [](frmTarmeno& w) { EXPECT_EQ(w.lblClase[2]->text(), "3:  Minorista "); }},
        {"ClasePrecioVenta", " ",
         [](frmTarmeno& w) {
             EXPECT_EQ(w.mClaseVenta, "");
             EXPECT_TRUE(w.Txt(QStringLiteral("UTILIDAD"))->isHidden());
             EXPECT_FALSE(w.Txt(QStringLiteral("UTILIDAD"))->isEnabled());
         }},
        {"PROCEDENCIACOMOID", "si",
         [](frmTarmeno& w) {
             EXPECT_TRUE(w.UsaProcedenciaComoId);
             EXPECT_FALSE(w.ChkFields[14]->isHidden());
             EXPECT_TRUE(w.Txt(QStringLiteral("URL1"))->isHidden());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clave) + "=" + c.valor);
        cfg(QString::fromLatin1(c.clave), QString::fromLatin1(c.valor));
        auto w = abre();
        c.comprueba(*w);
        // The card waits for a code: new and close offered, nothing else.
        EXPECT_TRUE(w->txtFields[0]->isEnabled());
        EXPECT_FALSE(w->txtFields[1]->isEnabled());
        EXPECT_TRUE(w->UtilVel1->ItemEnabled(QStringLiteral("NUEVO")));
        EXPECT_TRUE(w->UtilVel1->ItemEnabled(QStringLiteral("CERRAR")));
        for (const char* t : {"GRABAR", "BORRAR", "CANCELAR"})
            EXPECT_FALSE(w->UtilVel1->ItemEnabled(QString::fromLatin1(t))) << t;
        ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(c.clave)));
        ModGlobal::InicializaCacheCfg();
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// An item made in house: its origin stays locked once the detail is
// released for it, as in the item window, and a plain item's is open.
TEST_F(Ficha, OriginOfAnItemMadeInHouseStaysLocked)
{
    const QString propio = codigoDemo(6), comun = codigoDemo(7);
    const QString donde = QStringLiteral(" WHERE TRIM(IDARTICULO) = '%1'");
    const QString antes = valor(QStringLiteral("SELECT PROCEDENCIA FROM V_TARMENO") + donde.arg(propio)).toString();
    ejecuta(QStringLiteral("UPDATE V_TARMENO SET PROCEDENCIA = 'PRODUCCION'") + donde.arg(propio));
    auto w = abre();
    teclea(*w, QStringLiteral("IdArticulo"), propio);
    QLineEdit* origen = w->Txt(QStringLiteral("Procedencia"));
    EXPECT_TRUE(w->ChkProduccion->isChecked());
    EXPECT_EQ(origen->text(), "PRODUCCION");
    EXPECT_FALSE(origen->isEnabled());
    EXPECT_TRUE(w->Txt(QStringLiteral("Descripcion"))->isEnabled());

    // Escape abandons it (the question answered yes); the next item's
    // origin is open again.
    testsupport::op().pushAnswer(Msg::Yes);
    w->txtFields[1]->setFocus();
    QTest::keyClick(w->txtFields[1], Qt::Key_Escape);
    ASSERT_TRUE(w->txtFields[0]->isEnabled());
    teclea(*w, QStringLiteral("IdArticulo"), comun);
    EXPECT_FALSE(w->ChkProduccion->isChecked());
    EXPECT_TRUE(origen->isEnabled());
    ejecuta(QStringLiteral("UPDATE V_TARMENO SET PROCEDENCIA = '%1'").arg(antes) + donde.arg(propio));
}

TEST_F(Ficha, KeepValuesChoiceOfTheStation)
{
    const QString seccion = ModGlobal::gEstacion + QStringLiteral("LimpiarPantallaDeArticulos");
    auto w = abre();
    // A station without the entry: the box ends unticked and says so.
    EXPECT_FALSE(w->ChkLimpiar->isChecked());
    EXPECT_EQ(ArchivoIni().LeeIni(QStringLiteral("Kestrum.INI"), seccion, QStringLiteral("Valor"), QStringLiteral("?")),
              "0");

    // Values off: a new code after an item empties what the item showed.
    const QString codigo = codigoDemo(1);
    teclea(*w, QStringLiteral("IdArticulo"), codigo);
    ASSERT_TRUE(w->mModificacion);
    ASSERT_FALSE(w->Txt(QStringLiteral("descripcion"))->text().isEmpty());
    w->Txt(QStringLiteral("CodigoBarra"))->setText(QStringLiteral("7790001000012"));
    QString tag = QStringLiteral("NUEVO");
    w->UtilVel1_click(tag);
    EXPECT_EQ(w->Txt(QStringLiteral("descripcion"))->text(), "");
    EXPECT_EQ(leyenda(*w, QStringLiteral("IdRubro"))->text(), "...");

    // Values on (the operator's click is stored): the description stays,
    // the three codes and the dates go.
    QTest::mouseClick(w->ChkLimpiar, Qt::LeftButton, {}, QPoint(8, w->ChkLimpiar->height() / 2));
    ASSERT_TRUE(w->ChkLimpiar->isChecked());
    EXPECT_EQ(ArchivoIni().LeeIni(QStringLiteral("Kestrum.INI"), seccion, QStringLiteral("Valor"), {}), "1");
    w->UtilVel1_click(tag = QStringLiteral("CANCELAR"));
    teclea(*w, QStringLiteral("IdArticulo"), codigo);
    const QString descripcion = w->Txt(QStringLiteral("descripcion"))->text();
    w->Txt(QStringLiteral("CodigoBarra"))->setText(QStringLiteral("7790001000012"));
    w->Txt(QStringLiteral("CodigoArtProveedor"))->setText(QStringLiteral("PRV-1"));
    w->Txt(QStringLiteral("FhAlta"))->setText(QStringLiteral("01/01/2020"));
    w->UtilVel1_click(tag = QStringLiteral("NUEVO"));
    EXPECT_EQ(w->Txt(QStringLiteral("descripcion"))->text(), descripcion);
    EXPECT_EQ(w->Txt(QStringLiteral("CodigoBarra"))->text(), "");
    EXPECT_EQ(w->Txt(QStringLiteral("CodigoArtProveedor"))->text(), "");
    EXPECT_TRUE(w->ChkLimpiar->isChecked());
}

TEST_F(Ficha, KeysInTheBoxes)
{
    auto w = abre();
    const QString codigo = codigoDemo(2);
    // Enter in the code field loads the item and unlocks the detail; Enter
    // in an accepted description moves on.
    teclea(*w, QStringLiteral("IdArticulo"), codigo);
    ASSERT_TRUE(w->mModificacion);
    EXPECT_FALSE(w->txtFields[0]->isEnabled());
    EXPECT_TRUE(w->txtFields[1]->isEnabled());
    teclea(*w, QStringLiteral("descripcion"), QStringLiteral("YERBA MATE"));
    EXPECT_NE(QApplication::focusWidget(), w->txtFields[1]);

    // The title: the code without blanks, the broken bar, the description.
    w->txtFields[0]->setText(QStringLiteral("  123"));
    w->Txt(QStringLiteral("descripcion"))->setText(QStringLiteral("YERBA"));
    EXPECT_EQ(w->lbltitulo->text(), QStringLiteral("123 \u00a6 YERBA"));

    // The price rule in precio3; precio8 follows its column's rule.
    w->SSTab1->setCurrentIndex(0);
    w->SSTab2->setCurrentIndex(1);
    QLineEdit* p3 = w->Txt(QStringLiteral("precio3"));
    p3->setFocus();
    p3->clear();
    QTest::keyClicks(p3, QStringLiteral("1,5x-%"));
    EXPECT_EQ(p3->text(), QStringLiteral("1,5-%"));
    // Not one number: left empty before the focus moves on.
    p3->clear();
    QLineEdit* p8 = w->Txt(QStringLiteral("precio8"));
    p8->setFocus();
    p8->clear();
    QTest::keyClicks(p8, QStringLiteral("2%"));
    EXPECT_EQ(p8->text(), QStringLiteral("2"));

    // Enter in "Notas" validates nothing, makes a new line and leaves the
    // focus there.
    w->SSTab1->setCurrentIndex(1);
    QLineEdit* notas = w->Txt(QStringLiteral("Notas"));
    notas->setFocus();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("fragil"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(notas->hasFocus());
    EXPECT_TRUE(notas->text().contains(QStringLiteral("fragil\n")));

    // F12 anywhere: the price tab.
    w->SSTab1->setCurrentIndex(1);
    QTest::keyClick(editor, Qt::Key_F12);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->SSTab2->tabText(w->SSTab2->currentIndex()), QStringLiteral("Precios  (F12)"));
    EXPECT_TRUE(testsupport::op().messages().empty())
        << (testsupport::op().messages().empty() ? "" : testsupport::op().messages()[0].toStdString());
}

// F2 stores what the operator typed, apostrophes and all; in draft mode
// the item row is left as stored.
TEST_F(Ficha, SaveStoresTheTypedTextAndDraftModeLeavesTheRow)
{
    auto w = abre();
    const QString codigo = codigoDemo(4);
    const QString sql = QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = %1")
                            .arg(DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)));
    for (const bool borrador : {true, false}) {
        w->pBorrador = borrador;
        teclea(*w, QStringLiteral("IdArticulo"), codigo);
        ASSERT_TRUE(w->mModificacion);
        const QString guardada = valor(sql).toString().trimmed();
        QLineEdit* descripcion = w->Txt(QStringLiteral("descripcion"));
        descripcion->setFocus();
        descripcion->selectAll();
        QTest::keyClicks(descripcion, QStringLiteral("MESA 3' x 2'"));
        testsupport::op().clear();
        QTest::keyClick(descripcion, Qt::Key_F2);
        EXPECT_TRUE(testsupport::op().messages().empty()) << testsupport::op().messages().size();
        EXPECT_FALSE(w->mError);
        EXPECT_EQ(valor(sql).toString().trimmed(), borrador ? guardada : QStringLiteral("MESA 3' x 2'"));
    }
}

TEST_F(Ficha, FlagBoxesExcludeEachOtherAndMoveTheSmallTabs)
{
    auto w = abre();
    teclea(*w, QStringLiteral("IdArticulo"), QStringLiteral("FICHA-CHK"));
    ASSERT_TRUE(w->mAlta);
    QCheckBox* perecedero = w->Chk(QStringLiteral("Perecedero"));
    QCheckBox* talle = w->Chk(QStringLiteral("UsaTalle"));
    QCheckBox* medidas = w->Chk(QStringLiteral("PideMedidas"));
    QTest::mouseClick(perecedero, Qt::LeftButton, {}, QPoint(8, perecedero->height() / 2));
    ASSERT_TRUE(perecedero->isChecked());
    // "Usa Talle" is hidden at design: the variants tick it by code.
    talle->setChecked(true);
    EXPECT_FALSE(perecedero->isChecked());
    EXPECT_TRUE(w->SSTab3->isTabEnabled(1));
    EXPECT_EQ(w->SSTab3->currentIndex(), 1);

    medidas->show();
    medidas->setChecked(true);
    EXPECT_TRUE(perecedero->isHidden());
    EXPECT_TRUE(w->TxtDiasCaducidad->isHidden());
    EXPECT_EQ(w->SSTab3->currentIndex(), 2);
    medidas->setChecked(false);
    EXPECT_FALSE(perecedero->isHidden());
    EXPECT_FALSE(w->TxtDiasCaducidad->isHidden());
    EXPECT_EQ(w->SSTab3->currentIndex(), 0);
}

TEST_F(Ficha, DescriptionsOfCodedFields)
{
    auto w = abre();
    auto& op = testsupport::op();
    teclea(*w, QStringLiteral("IdArticulo"), QStringLiteral("FICHA-REL"));
    ASSERT_TRUE(w->mAlta);
    op.clear();

    // A blank rubro: "..." and no message.
    teclea(*w, QStringLiteral("IdRubro"), QString());
    EXPECT_EQ(leyenda(*w, QStringLiteral("IdRubro"))->text(), "...");
    EXPECT_TRUE(op.messages().empty());

    // A supplier account is described from the accounts table.
    const QString cuenta =
        valor(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'PR' ORDER BY CODIGO LIMIT 1")).toString().trimmed();
    ASSERT_FALSE(cuenta.isEmpty());
    teclea(*w, QStringLiteral("CuentaProveedor"), cuenta);
    EXPECT_EQ(leyenda(*w, QStringLiteral("CuentaProveedor"))->text().trimmed(),
              valor(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '%1'").arg(cuenta)).toString().trimmed());

    // Missing codes: with ValidaFamilia "NO" the description refresh reports
    // them, never the family (the save creates it); with any other value
    // the box refuses them itself, the family included.  A code with an
    // apostrophe is looked up, not pasted.
    // The label: emptied by the refresh; a box's own refusal leaves it as
    // it was.
    struct Caso {
        const char* validaFamilia;
        const char* campo;
        const char* codigo;
        const char* mensaje;   // nullptr: none
        const char* leyenda;
    };
    const std::vector<Caso> casos{
        {"SI", "IdRubro", "ZZ", "No existe el rubro \"ZZ\": ingrese un código de la tabla de rubros o elíjalo con F5.",
         "..."},
        {"SI", "IdFamilia", "NOEXISTE",
         "No existe la familia \"NOEXISTE\": ingrese un código de la tabla de familias o elíjala con F5.", "..."},
        {"NO", "IdRubro", "ZZ", "Codigo Inexistente, Tabla v_ta_rubros", ""},
        {"NO", "IdRubro", "Z'Z", "Codigo Inexistente, Tabla v_ta_rubros", ""},
        {"NO", "IdFamilia", "NOEXISTE", nullptr, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.validaFamilia) + " " + c.campo + " " + c.codigo);
        cfg(QStringLiteral("ValidaFamilia"), QString::fromLatin1(c.validaFamilia));
        QString cancelar = QStringLiteral("CANCELAR");
        op.pushAnswer(Msg::Yes);   // abandon the entry
        w->UtilVel1_click(cancelar);
        teclea(*w, QStringLiteral("IdArticulo"), QStringLiteral("FICHA-REL"));
        op.clear();
        teclea(*w, QString::fromLatin1(c.campo), QString::fromLatin1(c.codigo));
        EXPECT_EQ(leyenda(*w, QString::fromLatin1(c.campo))->text(), QString::fromLatin1(c.leyenda));
        const auto& m = op.prompts();
        if (c.mensaje) {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0].text, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(m[0].title, kAviso);
            EXPECT_TRUE(w->mError);
            // The refused code stays selected for the operator to retype.
            EXPECT_EQ(w->Txt(QString::fromLatin1(c.campo))->selectedText(), QString::fromLatin1(c.codigo));
        } else {
            EXPECT_TRUE(m.empty());
        }
    }
}

TEST_F(Ficha, F5LooksUpTheFocusedField)
{
    auto w = abre();
    auto& op = testsupport::op();
    teclea(*w, QStringLiteral("IdArticulo"), QStringLiteral("FICHA-F5"));
    ASSERT_TRUE(w->mAlta);
    // The card refuses an empty description whenever the box is left.
    w->Txt(QStringLiteral("descripcion"))->setText(QStringLiteral("PRUEBA F5"));
    op.clear();

    // A table: the chosen key lands in the box, which is validated.
    QLineEdit* unidad = w->Txt(QStringLiteral("IdUnidad"));
    unidad->setFocus();
    respondeLista({QStringLiteral("KILO")});
    QTest::keyClick(unidad, Qt::Key_F5);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(unidad->text(), "2");
    EXPECT_EQ(leyenda(*w, QStringLiteral("IdUnidad"))->text(), "KILO");

    // The accepted unit moved the focus on; back in the box, a cancelled
    // look-up writes and validates nothing.  (The release of F5 laid the
    // code search box under the box.)
    EXPECT_NE(QApplication::focusWidget(), unidad);
    w->BusquedaCodigo1->hide();
    unidad->setFocus();
    leyenda(*w, QStringLiteral("IdUnidad"))->setText(QStringLiteral("sin validar"));
    respondeLista({});
    QTest::keyClick(unidad, Qt::Key_F5);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(unidad->text(), "2");
    EXPECT_EQ(leyenda(*w, QStringLiteral("IdUnidad"))->text(), "sin validar");

    // Categories: the ticked ones' descriptions, each followed by ", ".
    w->SSTab2->setCurrentIndex(1);
    QLineEdit* categoria = w->Txt(QStringLiteral("IdCategoria"));
    w->BusquedaCodigo1->hide();
    categoria->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), categoria);
    respondeLista({QStringLiteral("PROMOCIONES"), QStringLiteral("PARRILLA")}, true);
    QTest::keyClick(categoria, Qt::Key_F5);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(categoria->text(), "PARRILLA, PROMOCIONES, ");
    EXPECT_EQ(w->mCategorias, (QStringList{"", "   1", "   2"}));
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(Ficha, CurrencyEntriesKeepTheirCodes)
{
    // Codes with a gap: the second entry is currency 3.
    ejecuta(QStringLiteral("DELETE FROM TA_MONEDAS"));
    ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (1, 'pesos')"));
    ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (3, 'dolares')"));
    cfg(QStringLiteral("UsaMultilesMonedas"), QStringLiteral("SI"));
    const QString codigo = codigoDemo(3);
    ejecuta(QStringLiteral("UPDATE V_TARMENO SET MONEDA = 3 WHERE IDARTICULO = %1")
                .arg(DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25))));
    auto w = abre();
    ASSERT_FALSE(w->CmbMoneda->isHidden());
    ASSERT_EQ(w->CmbMoneda->count(), 2);
    EXPECT_EQ(w->CmbMoneda->itemText(1), "DOLARES");
    teclea(*w, QStringLiteral("IdArticulo"), codigo);
    ASSERT_TRUE(w->mModificacion);
    EXPECT_EQ(w->CmbMoneda->currentIndex(), 1);
    EXPECT_EQ(w->mMonedaOriginal.trimmed(), "3");
    EXPECT_EQ(w->codigoMoneda(), "3");
}

// The card never shown (the worker of the other windows) clears as a
// shown one: values not kept, its currency list goes back to the first
// entry, whatever the item before left in it.
TEST_F(Ficha, HiddenCardClearingResetsTheCurrency)
{
    cfg(QStringLiteral("UsaMultilesMonedas"), QStringLiteral("SI"));
    frmTarmeno w;
    ASSERT_FALSE(w.isVisible());
    ASSERT_FALSE(w.keepValues());   // a station without the entry
    ASSERT_FALSE(w.CmbMoneda->isHidden());
    ASSERT_GE(w.CmbMoneda->count(), 2);
    w.CmbMoneda->setCurrentIndex(1);
    w.Inicializa();
    EXPECT_EQ(w.CmbMoneda->currentIndex(), 0);
}

}  // namespace
