// Editing the sale-price grid in place, through the program's start-up on
// a demo database: cells that do not open, the date aid, a refused value
// keeping the editor, a real mark-up that recomputes every row, the mouse
// moving the current cell; and a supplies row inserted in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "data/modglobal_sentencias.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "filasventa.h"
#include "item/reglasceldaventa.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace {

using namespace ventanatest;

void celda(FlexGrid& g, int fila, int col)
{
    g.setRow(fila);
    g.setCol(col);
    g.setFocus();
}

void clic(FlexGrid& g, int fila, int col, bool doble = false)
{
    const QRect r = g.visualRect(g.model()->index(fila, col));
    if (doble)
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, r.center());
    else
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
}

// The sale grid's column titled `titulo`; -1 when there is none.
int columnaTitulada(FlexGrid& g, const char* titulo)
{
    for (int c = 0; c < g.Cols(); ++c)
        if (g.TextMatrix(0, c).trimmed() == QLatin1String(titulo))
            return c;
    return -1;
}

// The first row's cell of column `col` emptied as a clerk does ("1", then
// Backspace) and left by `tecla`.
void vaciaCelda(FlexGrid& g, QLineEdit* e, int col, Qt::Key tecla, int fila = 1)
{
    clic(g, fila, col);
    QTest::keyClick(&g, Qt::Key_1);
    ASSERT_FALSE(e->isHidden());
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, tecla);
    QApplication::processEvents();
}

// The program started on a small demo base, item 1 shown and its price
// sub-tab open; null (and a failure told) when any step did not happen.
FrmTarmenoSuper* abreUnoEnPrecios(const QString& base, const std::function<void()>& prepara = {})
{
    QString error;
    if (!creaBaseArranque(base, 20, &error)) {
        ADD_FAILURE() << error.toStdString();
        return nullptr;
    }
    FrmTarmenoSuper* w = arrancaPrograma(base);
    if (!w) {
        ADD_FAILURE() << "the program did not start";
        return nullptr;
    }
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w)) {
        ADD_FAILURE() << "the window did not become active";
        return nullptr;
    }
    if (prepara)
        prepara();
    QTest::keyClicks(w->txtFields[0], QStringLiteral("1"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    if (!w->mModificacion) {
        ADD_FAILURE() << "item 1 was not shown";
        return nullptr;
    }
    w->SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    return w;
}

TEST(EdicionVentas, CeldasFechasYMarkUpReal)
{
    const QString base = QStringLiteral("EDVEN45");
    FrmTarmenoSuper* w = abreUnoEnPrecios(base);
    ASSERT_TRUE(w);
    FlexGrid& g = *w->MSFlexGrid6;
    QLineEdit* e = w->txtEditV;
    ASSERT_EQ(g.Cols(), 16);
    ASSERT_EQ(g.TextMatrix(0, 8), QStringLiteral("Oferta_Hasta"));

    // a click moves the current cell; a 5 on the list's name opens nothing
    // and the current cell stays where it was typed
    clic(g, 1, 0);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_TRUE(w->mClickGrilla6);
    // the demo's survey and offer of that list show in the panel
    ASSERT_FALSE(w->FrmCompulsa->isHidden());
    EXPECT_EQ(w->lblNumeroCompulsa->text(), QStringLiteral("00000012"));
    EXPECT_EQ(w->lblCompetidor[1]->text(), QStringLiteral("Competidor 2"));
    EXPECT_EQ(w->LblPrecioInsert->text(), QStringLiteral("159,9"));
    w->grab().save(QStringLiteral("/work/notes/png/issue45_panel_demo.png"));
    QTest::keyClick(&g, Qt::Key_5);
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g.Col(), 0);
    // and a 0 after it does not reach the next column
    QTest::keyClick(&g, Qt::Key_0);
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
    // neither the VAT flag nor a spare row opens
    celda(g, 1, 13);
    QTest::keyClick(&g, Qt::Key_1);
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g.Col(), 13);
    celda(g, 3, 3);
    QTest::keyClick(&g, Qt::Key_1);
    EXPECT_TRUE(e->isHidden());

    // eight digits in an offer date come out with their slashes
    celda(g, 1, 8);
    QTest::keyClick(&g, Qt::Key_3);
    QTest::keyClicks(e, QStringLiteral("1122025"));
    ASSERT_FALSE(e->isHidden());
    EXPECT_EQ(e->text(), QStringLiteral("31/12/2025"));
    EXPECT_EQ(Controles::Tag(e), QStringLiteral("Fecha"));
    EXPECT_EQ(e->maxLength(), 10);
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_TRUE(e->isHidden());
    EXPECT_TRUE(g.TextMatrix(1, 8).isEmpty()) << "Esc writes nothing";

    // a theoretical mark-up of 150 is refused and the editor stays
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Ok);
    celda(g, 1, 1);
    QTest::keyClick(&g, Qt::Key_1);
    QTest::keyClicks(e, QStringLiteral("50"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_FALSE(e->isHidden());
    EXPECT_EQ(e->text(), QStringLiteral("150"));
    // leaving it for another cell gives it up, told once already: the
    // editor closes, the cell keeps its text and the clicked cell is current
    const QString teorico = g.TextMatrix(1, 1);
    clic(g, 1, 3);
    QApplication::processEvents();
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.TextMatrix(1, 1), teorico);
    // refused when another box is clicked: told, the cell given back
    celda(g, 1, 1);
    QTest::keyClick(&g, Qt::Key_1);
    QTest::keyClicks(e, QStringLiteral("50"));
    testsupport::op().pushAnswer(Msg::Ok);
    w->txtFields[1]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(testsupport::op().prompts().size(), 2u);
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g.TextMatrix(1, 1), teorico);
    // an accepted value leaves for the next cell and reaches its own
    celda(g, 1, 1);
    QTest::keyClick(&g, Qt::Key_3);
    QTest::keyClicks(e, QStringLiteral("0"));
    clic(g, 1, 4);
    QApplication::processEvents();
    EXPECT_EQ(testsupport::op().prompts().size(), 2u);
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("30"));
    EXPECT_EQ(g.Col(), 4);

    // a double click opens the real mark-up with its text; a new one
    // gives its row's sale price, the other rows stay as they are
    clic(g, 1, 2, true);
    ASSERT_FALSE(e->isHidden());
    EXPECT_EQ(e->text(), QStringLiteral("55,00"));
    EXPECT_EQ(e->cursorPosition(), 5);
    const QString grupo = g.TextMatrix(2, 3);
    e->clear();
    QTest::keyClicks(e, QStringLiteral("100"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(e->isHidden());
    EXPECT_EQ(g.TextMatrix(1, 2).toStdString(), "100");
    // cost 109,25 doubled, to the cent of the demo's step
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("218,5"));
    EXPECT_EQ(g.TextMatrix(2, 3), grupo) << "the group keeps its own mark-up";
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 3);
    w->grab().save(QStringLiteral("/work/notes/png/issue45_rejilla_edicion.png"));
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemwindow_rejilla_edicion.png")));

    // the save's hand-over: a cell of a named row adds its field; a title
    // without a column only tells the operator; a spare row adds nothing
    testsupport::op().clear();
    g.setRow(1);
    Controles::setDataField(e, QStringLiteral("MK REAL"));
    e->setText(QStringLiteral("25,5"));
    w->UpdateaCampo(e, true);
    ASSERT_EQ(ModGlobal::gCamposValores.size(), 1u);
    EXPECT_EQ(ModGlobal::gCamposValores[0].Campo, QStringLiteral("UTILIDAD"));
    EXPECT_EQ(ModGlobal::gCamposValores[0].Valor, QStringLiteral("25.5"));
    Controles::setDataField(e, QStringLiteral("ConIVA"));
    w->UpdateaCampo(e, false);
    EXPECT_EQ(ModGlobal::gCamposValores.size(), 1u);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, QStringLiteral("No se puede Actualizar el campo ConIVA"));
    EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Aviso al operador"));
    // ...and, handed as a row's first cell, leaves none of the previous
    // row's fields behind
    g.setRow(3);
    Controles::setDataField(e, QStringLiteral("MK REAL"));
    w->UpdateaCampo(e, true);
    EXPECT_TRUE(ModGlobal::gCamposValores.empty());

    // Insert on the supplies grid puts the empty row at the current one
    FlexGrid& s = *w->MSFlexGrid2;
    s.setEnabled(true);
    s.setRows(4);
    for (int f = 1; f < 4; ++f)
        s.setTextMatrix(f, 0, QString::number(f));
    s.setRow(3);
    w->MsflexKey(&s, Teclas::vbKeyInsert);
    ASSERT_EQ(s.Rows(), 5);
    EXPECT_TRUE(s.TextMatrix(3, 0).isEmpty());
    EXPECT_EQ(s.TextMatrix(4, 0), QStringLiteral("3"));
    EXPECT_EQ(s.Row(), 3);

    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// F2 right after a cell's edit closed with Enter saves the item: the two
// keys reach the window one after the other, through the editor and then
// through the grid that holds it.
TEST(EdicionVentas, F2TrasEditarUnaCeldaGraba)
{
    const QString base = QStringLiteral("EDVENF2");
    FrmTarmenoSuper* w = abreUnoEnPrecios(base);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    FlexGrid& g = *w->MSFlexGrid6;
    QLineEdit* e = w->txtEditV;

    clic(g, 1, 3);
    QTest::keyClick(&g, Qt::Key_1);
    ASSERT_FALSE(e->isHidden());
    QTest::keyClicks(e, QStringLiteral("80"));
    QTest::keyClick(e, Qt::Key_Return);
    ASSERT_TRUE(e->isHidden());
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("180"));
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco);
    QTest::keyClick(foco, Qt::Key_F2);
    EXPECT_FALSE(w->mError);
    // "Minorista", the demo's sale class 4.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' "
                                          "AND LTRIM(IDLISTA) = '1'")).toDouble(),
                     180.0);

    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// A mark-up typed into "MK REAL" gives a price that goes up to the price
// step, as the card's prices do (cost 109,25: 1,001 gives 110,3436), and
// F2 stores it with the mark-up it gives.
TEST(EdicionVentas, UnPrecioDeUnMargenTecleadoSubeAlPaso)
{
    const QString base = QStringLiteral("EDVENPASO");
    FrmTarmenoSuper* w = abreUnoEnPrecios(base);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    FlexGrid& g = *w->MSFlexGrid6;
    QLineEdit* e = w->txtEditV;
    const int mk = columnaTitulada(g, "MK REAL");
    ASSERT_GE(mk, 0);
    const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    clic(g, 1, mk);
    QTest::keyClick(&g, Qt::Key_1);
    ASSERT_FALSE(e->isHidden());
    QTest::keyClicks(e, QStringLiteral(",001"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("110,35"));
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : static_cast<QWidget*>(&g), Qt::Key_F2);
    EXPECT_FALSE(w->mError);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND "
                                          "LTRIM(IDLISTA) = '1'")).toDouble(),
                     110.35);
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join(u'\n').toStdString(), "");
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// "MK REAL" of LISTA GENERAL emptied (1, BackSpace) and left by Enter:
// refused with its message; F2 then never stores a mark-up beside a price
// it does not give.
TEST(EdicionVentas, UnMargenVaciadoSeRechaza)
{
    const QString base = QStringLiteral("EDVENMKVACIO");
    FrmTarmenoSuper* w = abreUnoEnPrecios(base);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    FlexGrid& g = *w->MSFlexGrid6;
    QLineEdit* e = w->txtEditV;
    const int mk = columnaTitulada(g, "MK REAL");
    ASSERT_GE(mk, 0);
    const QString mostrado = g.TextMatrix(1, mk);
    const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Ok);
    ASSERT_NO_FATAL_FAILURE(vaciaCelda(g, e, mk, Qt::Key_Return));
    ASSERT_GE(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, ReglasCeldaVenta::kMkRealVacio);
    EXPECT_EQ(g.TextMatrix(1, mk), mostrado);
    testsupport::op().clear();
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : static_cast<QWidget*>(&g), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_NE(valor(QStringLiteral("SELECT UTILIDAD FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND "
                                   "LTRIM(IDLISTA) = '1'")).toDouble(),
              0.0);
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join(u'\n').toStdString(), "");
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// "Minorista" emptied (1, BackSpace) and left by Tab, on LISTA GENERAL
// (one list) and on SUCURSALES (the row of a group of lists): refused
// naming the item and the row as the list or group it is, the cell given
// back; F2 then stores no price of 0 beside a mark-up of -100.
TEST(EdicionVentas, UnPrecioDeVentaVaciadoSeRechaza)
{
    const QString base = QStringLiteral("EDVENPRVACIO");
    FrmTarmenoSuper* w = abreUnoEnPrecios(base);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    FlexGrid& g = *w->MSFlexGrid6;
    QLineEdit* e = w->txtEditV;
    const int minorista = columnaTitulada(g, "Minorista");
    ASSERT_GE(minorista, 0);
    const struct Caso {
        int fila;
        const char* nombre;
        const char* listas;   // the lists the row stands for
        const char* mensaje;
    } casos[] = {
        {1, "LISTA GENERAL", "SELECT IDLISTA FROM V_MA_PRECIOSCAB WHERE NOMBRE = 'LISTA GENERAL'",
         "El precio de venta del articulo 1 en la lista LISTA GENERAL quedaria en 0,00; no se grabo el cambio."},
        {2, "SUCURSALES", "SELECT IDLISTA FROM V_MA_PRECIOSCAB WHERE GRUPO = 'SUCURSALES'",
         "El precio de venta del articulo 1 en el grupo SUCURSALES quedaria en 0,00; no se grabo el cambio."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(g.TextMatrix(c.fila, 0).trimmed(), QLatin1String(c.nombre));
        const QString mostrado = g.TextMatrix(c.fila, minorista);
        const QString leer = QStringLiteral("SELECT SUM(PRECIO4) FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' "
                                            "AND TIPOLISTA = 'V' AND IDLISTA IN (%1)")
                                 .arg(QLatin1String(c.listas));
        const double precio = valor(leer).toDouble();
        ASSERT_GT(precio, 0.0);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Ok);
        ASSERT_NO_FATAL_FAILURE(vaciaCelda(g, e, minorista, Qt::Key_Tab, c.fila));
        ASSERT_EQ(testsupport::op().prompts().size(), 1u);
        EXPECT_EQ(testsupport::op().prompts()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_TRUE(e->isHidden());
        EXPECT_EQ(g.TextMatrix(c.fila, minorista), mostrado);
        testsupport::op().clear();
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : static_cast<QWidget*>(&g), Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(valor(leer).toDouble(), precio);
        // F2 emptied the window: item 1 again, its prices in sight
        QTest::keyClicks(w->txtFields[0], QStringLiteral("1"));
        QTest::keyClick(w->txtFields[0], Qt::Key_Return);
        ASSERT_TRUE(w->mModificacion);
        w->SSTab2->setCurrentIndex(1);
        QApplication::processEvents();
    }
    cierraPrograma(*w);
    limpiaArranque(w, base);
}


// The sale row of item 1 in list `lista`: its mark-up and its sale price.
[[maybe_unused]] std::pair<QString, QString> filaUno(const char* lista)
{
    const QString donde = QStringLiteral(" FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND TIPOLISTA = 'V' AND "
                                         "LTRIM(IDLISTA) = '%1'")
                              .arg(QLatin1String(lista));
    return {Vb::CStr(Utilidades::ValorACur(valor(QStringLiteral("SELECT UTILIDAD") + donde))),
            Vb::CStr(Utilidades::ValorACur(valor(QStringLiteral("SELECT PRECIO4") + donde)))};
}

// Item `codigo` shown again as the clerk does: the code box's text
// replaced, Enter.
[[maybe_unused]] void muestra(FrmTarmenoSuper& w, const QString& codigo)
{
    w.txtFields[0]->setFocus();
    w.txtFields[0]->selectAll();
    QTest::keyClicks(w.txtFields[0], codigo);
    QTest::keyClick(w.txtFields[0], Qt::Key_Return);
    QApplication::processEvents();
}

// Types `texto` into the cell (fila, col) and leaves it by `tecla`.
[[maybe_unused]] void teclea(FlexGrid& g, QLineEdit* e, int fila, int col, const QString& texto, Qt::Key tecla = Qt::Key_Return)
{
    clic(g, fila, col);
    QTest::keyClicks(&g, texto.left(1));
    ASSERT_FALSE(e->isHidden());
    QTest::keyClicks(e, texto.mid(1));
    QTest::keyClick(e, tecla);
    QApplication::processEvents();
}

// An F2 with nothing typed writes nothing, on items whose stored mark-up
// differs from the one their price gives only by rounding (priced in the
// card, by quick creation, by a typed mark-up up to the step), the item's
// own mark-up as its sale rows'.
TEST(EdicionVentas, UnF2SinCambiosNoReescribeElMargen)
{
    const QString base = QStringLiteral("EDVENF2IGUAL");
    FrmTarmenoSuper* w = abreUnoEnPrecios(base);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    struct Caso {
        const char* costo;
        const char* precio;
        const char* utilidad;
        const char* mostrado;   // LISTA GENERAL's "MK REAL" on screen: the stored mark-up
    } const casos[] = {
        {"150", "200", "33.33", "33,33"},
        {"150", "200", "33.333", "33,33"},
        {"109.25", "175.9", "61", "61,00"},
        {"109.25", "145.67", "33.33", "33,33"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.costo) + " " + c.precio + " " + c.utilidad);
        const QString uno = QStringLiteral(" WHERE LTRIM(IDARTICULO) = '1'");
        ejecuta(QStringLiteral("UPDATE V_TARMENO SET COSTO = %1, PRECIO4 = %2, UTILIDAD = %3").arg(
                    QLatin1String(c.costo), QLatin1String(c.precio), QLatin1String(c.utilidad))
                + uno);
        ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET COSTO = %1, PRECIO4 = %2, UTILIDAD = %3").arg(
                    QLatin1String(c.costo), QLatin1String(c.precio), QLatin1String(c.utilidad))
                + uno + " AND TIPOLISTA = 'V' AND CONIVA = 0");
        muestra(*w, QStringLiteral("1"));
        ASSERT_TRUE(w->mModificacion);
        FlexGrid& g = *w->MSFlexGrid6;
        const int mk = columnaTitulada(g, "MK REAL");
        ASSERT_GE(mk, 0);
        ASSERT_EQ(g.TextMatrix(1, 0).trimmed(), QStringLiteral("LISTA GENERAL"));
        EXPECT_EQ(g.model()->data(g.model()->index(1, mk), Qt::DisplayRole).toString(), QString::fromUtf8(c.mostrado));
        const QStringList antes = volcadotest::Volcado();
        QTest::keyClick(foco(*w), Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_FALSE(w->mError);
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()).join(u'\n').toStdString(), "");
    }
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

}  // namespace

namespace {

// LISTA GENERAL's price of item 1 is stored with four decimals (169,3375)
// and shown with two: a double click opens the box on the stored value,
// and "169,34" typed over it, Enter, F2 stores 169,34 (the value typed is
// a new one, never mistaken for the one shown); an unchanged box writes
// nothing.
TEST(EdicionVentas, LaCeldaAbreSobreElPrecioGuardado)
{
    const QString base = QStringLiteral("EDVENGUARDADO");
    FrmTarmenoSuper* w = abreUnoEnPrecios(base);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    FlexGrid& g = *w->MSFlexGrid6;
    QLineEdit* e = w->txtEditV;
    ASSERT_EQ(g.TextMatrix(1, 0).trimmed(), QStringLiteral("LISTA GENERAL"));
    const QString precio = QStringLiteral("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND "
                                          "TIPOLISTA = 'V' AND LTRIM(IDLISTA) = '1'");
    ASSERT_EQ(Currency::fromVariant(valor(precio)).raw(), 1693375);
    EXPECT_EQ(g.model()->data(g.model()->index(1, 3), Qt::DisplayRole).toString(), QStringLiteral("169,34"));

    // opened and left as it was: nothing written
    const QStringList antes = volcadotest::Volcado();
    clic(g, 1, 3, true);
    ASSERT_FALSE(e->isHidden());
    EXPECT_EQ(e->text(), QStringLiteral("169,3375"));
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
    QTest::keyClick(foco(*w), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()).join(u'\n').toStdString(), "");

    // the shown value typed over the stored one is stored
    muestra(*w, QStringLiteral("1"));
    w->SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    clic(g, 1, 3, true);
    ASSERT_FALSE(e->isHidden());
    EXPECT_EQ(e->text(), QStringLiteral("169,3375"));
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("169,34"));
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
    QTest::keyClick(foco(*w), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(Currency::fromVariant(valor(precio)).raw(), 1693400);
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

}  // namespace
