// Items edited as a clerk edits them, through the program's own start-up
// on the demo: Enter on a question, an item opened by another of its codes,
// what a save writes of the cost chain, a new item put into a list before
// F2, a mark-up typed in a group row, the search box over a field, a
// refused barcode, and what the window shows at its own size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "controls/codesearch/busquedacodigo.h"
#include "core/modglobal_articulo.h"
#include "itemwindow/layout_controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "testsupport.h"
#include "ventana_util.h"
#include "volcado_util.h"
#include "mensajesreales.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("EDICIONOFICIO");

// A column of an item's row, as text.
QString Columna(const QString& codigo, const QString& columna)
{
    return valor("SELECT " + columna + " FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '" + codigo + "'").toString();
}

// Every column of an item's row, name=value.
QStringList Fila(const QString& codigo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset("SELECT * FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '" + codigo + "'", rs);
    QStringList r;
    for (int i = 0; rs.isOpen() && !rs.EOF_() && i < rs.fieldCount(); ++i)
        r << rs.Fields(i).Name + "=" + rs.Fields(i).Value().toString();
    return r;
}

// The first column of each row of the sale-price grid that names a list.
QStringList Listas(const FlexGrid& g)
{
    QStringList r;
    for (int f = 1; f < g.Rows(); ++f)
        if (!g.TextMatrix(f, 0).trimmed().isEmpty())
            r << g.TextMatrix(f, 0).trimmed();
    return r;
}

int FilaDe(const FlexGrid& g, const QString& lista)
{
    for (int f = 1; f < g.Rows(); ++f)
        if (g.TextMatrix(f, 0).trimmed() == lista)
            return f;
    return -1;
}

class EdicionOficio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(creaBaseArranque(kBase, 220, &error)) << error.toStdString();
        // The site's scale labels: "2", the code in five digits, the price.
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
        cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('TIPOEAN', 'DATOS', "
                   "'2CCCCCTTTTTT0', '')");
        cn.Close();
        arrancaActiva(w_, kBase);
    }
    static void TearDownTestSuite() { terminaArranque(w_, kBase); }
    void SetUp() override { reiniciaActiva(w_); }
    void TearDown() override { testsupport::op().clear(); }

    static QWidget* foco() { return QApplication::focusWidget() ? QApplication::focusWidget() : w_; }
    static void abre(const QString& codigo) { tecleaCodigo(*w_, codigo); }
    static void graba() { QTest::keyClick(foco(), Qt::Key_F2); }
    // Clicks a box and types over what it holds, then Enter.
    static void teclea(QLineEdit* caja, const QString& texto)
    {
        QTest::mouseClick(caja, Qt::LeftButton);
        caja->selectAll();
        QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // Types into a cell of the sale-price grid and confirms it with Enter.
    static void tecleaCelda(int fila, int col, const QString& texto, bool doble = false)
    {
        FlexGrid& g = *w_->MSFlexGrid6;
        const QRect r = g.visualRect(g.model()->index(fila, col));
        if (doble) {
            QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, r.center());
            w_->txtEditV->clear();
            QTest::keyClicks(w_->txtEditV, texto);
        } else {
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
            QTest::keyClicks(&g, texto.left(1));
            QTest::keyClicks(w_->txtEditV, texto.mid(1));
        }
        QTest::keyClick(w_->txtEditV, Qt::Key_Return);
    }

    // A click on the check box of the row of the list named `nombre`; the
    // row, nullptr when the view has none.
    static QTreeWidgetItem* marcaLista(QTreeWidget* lista, const QString& nombre)
    {
        QTreeWidgetItem* fila = nullptr;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->text(1).trimmed() == nombre)
                fila = lista->topLevelItem(i);
        if (!fila)
            return nullptr;
        QStyleOptionViewItem opcion;
        opcion.initFrom(lista);
        const QRect r = lista->visualItemRect(fila);
        opcion.rect = QRect(r.left(), r.top(), lista->columnWidth(0), r.height());
        opcion.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect marca = lista->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcion, lista);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, marca.center());
        return fila;
    }
    // A click on a tab's caption.
    static void clicEnPestana(QTabWidget* pestanas, const QString& titulo)
    {
        for (int i = 0; i < pestanas->count(); ++i)
            if (pestanas->tabText(i).remove(QLatin1Char('&')).trimmed() == titulo)
                QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {}, pestanas->tabBar()->tabRect(i).center());
        QApplication::processEvents();
    }

    static inline FrmTarmenoSuper* w_ = nullptr;
};

// Enter on "Confirma la baja de este registro?" answers its default, No:
// the item stays.  The scripted operator sees the default asked for, the
// real message box takes the Enter key.
TEST_F(EdicionOficio, EnterOnTheDeletionQuestionKeepsTheItem)
{
    FrmTarmenoSuper& w = *w_;
    const QString sigue = "SELECT COUNT(*) FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '3'";
    abre("3");
    ASSERT_TRUE(w.mModificacion);
    testsupport::op().pushEnter();
    QTest::keyClick(foco(), Qt::Key_F10);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "Confirma la baja de este registro?");
    EXPECT_EQ(testsupport::op().prompts()[0].defaultAnswer(), Msg::No);
    EXPECT_EQ(valor(sigue).toInt(), 1);

    {
        testsupport::MensajesReales enter;
        QTest::keyClick(foco(), Qt::Key_F10);
        EXPECT_EQ(enter.textos, QStringList{"Confirma la baja de este registro?"});
    }
    EXPECT_EQ(valor(sigue).toInt(), 1);
    EXPECT_TRUE(w.mModificacion);
}

// A barcode, another of the item's barcodes or a scale label in the empty
// code box opens the item under its own code: the grid shows its lists, the
// title names it, and F2 saves it unchanged.
TEST_F(EdicionOficio, AnotherCodeOfTheItemOpensItUnderItsOwnCode)
{
    FrmTarmenoSuper& w = *w_;
    // Item 3 packed by the dozen: its DUN-14; item 12 sold by weight: its
    // scale code is its barcode.
    const QString dun = "1779000000003" + ModGlobal::DigitoVerificadorEAN("1779000000003");
    ejecuta("UPDATE V_TARMENO SET CODIGOBARRADUN = " + DB_Dll::Comillas(Utilidades::FormateaCodigo(dun, 25))
            + " WHERE LTRIM(IDARTICULO) = '3'");
    ejecuta("UPDATE V_TARMENO SET Pesable = 1, CODIGOBARRA = "
            + DB_Dll::Comillas(Utilidades::FormateaCodigo("00012", 25)) + " WHERE LTRIM(IDARTICULO) = '12'");
    const struct {
        QString tecleado;
        QString codigo;
        QStringList listas;
    } casos[] = {
        {"7790000000010", "1", {"LISTA GENERAL", "SUCURSALES"}},
        {dun, "3", {"LISTA GENERAL", "SUCURSALES"}},
        {"2000120015000", "12", {"LISTA GENERAL"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tecleado.toStdString());
        w.Inicializa();
        const QStringList antes = Fila(k.codigo);
        abre(k.tecleado);
        ASSERT_TRUE(w.mModificacion);
        EXPECT_EQ(w.txtFields[0]->text(), k.codigo);
        EXPECT_TRUE(w.lbltitulo->text().startsWith(k.codigo + QStringLiteral(" \u2013 "))) << w.lbltitulo->text().toStdString();
        EXPECT_EQ(Listas(*w.MSFlexGrid6), k.listas);
        graba();
        EXPECT_FALSE(w.mError);
        EXPECT_TRUE(testsupport::op().messages().empty())
            << testsupport::op().messages().front().toStdString();
        EXPECT_EQ(Fila(k.codigo), antes);
        testsupport::op().clear();
    }
}

// An unchanged F2 writes what the cost chain derives from what the window
// brings in (a freight tariff, the supplier's standard discounts) where it
// differs from the stored row, and the date of the last cost exactly with
// the cost; a stored cost that the stored inputs do not give, and a value
// that differs only by its rounding on screen, stay as stored.
TEST_F(EdicionOficio, TheSaveWritesWhatTheChainDerivesAndTheCostDateWithTheCost)
{
    FrmTarmenoSuper& w = *w_;
    // Odd rows, as a clerk found them: a dated discount running (no
    // dates), a cost and list price of four decimals, a freight tariff
    // whose amount is not stored, a supplier whose standard discounts the
    // item does not hold.
    ejecuta("UPDATE V_TARMENO SET Dto4 = 5 WHERE LTRIM(IDARTICULO) = '204'");
    ejecuta("UPDATE V_TARMENO SET COSTO = 12.3456, PRECIO1 = 12.3456 WHERE LTRIM(IDARTICULO) = '205'");
    ejecuta("UPDATE V_TARMENO SET PRECIO2 = 0 WHERE IDARTICULO = 'FLETE-EJEMPLO'");
    ejecuta("UPDATE V_TARMENO SET CuentaProveedor = 'PR0003', Dto1 = 5 WHERE LTRIM(IDARTICULO) = '206'");
    const struct {
        const char* codigo;
        const char* columnas;
        const char* despues;
        bool fecha;   // the date of the last cost stamped
    } casos[] = {
        // A cost the stored list price and discounts do not give (another
        // program wrote the discount) stays as stored.
        {"204", "COSTO, PRECIO1, Dto4", "1987|1987|5", false},
        {"205", "COSTO, PRECIO1", "12.3456|12.3456", false},
        {"FLETE-EJEMPLO", "COSTO, PRECIO1, PRECIO2", "480.32|200|300", false},
        // 2005.5 less 8 % and 2 %
        {"206", "COSTO, Dto1, Dto2, COALESCE(Dto3, 0)", "1808.16|8|2|0", true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        w.Inicializa();
        ASSERT_TRUE(Columna(k.codigo, "FHULTIMOCOSTO").isEmpty());
        abre(k.codigo);
        ASSERT_TRUE(w.mModificacion);
        graba();
        EXPECT_FALSE(w.mError);
        QStringList leidos;
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(QString("SELECT %1 FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '%2'")
                                            .arg(k.columnas, k.codigo),
                                        rs);
        for (int i = 0; rs.isOpen() && !rs.EOF_() && i < rs.fieldCount(); ++i)
            leidos << QString::number(rs.Fields(i).Value().toDouble(), 'g', 10);
        EXPECT_EQ(leidos.join('|'), k.despues);
        const QDateTime fecha = valor("SELECT FHULTIMOCOSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '"
                                      + QString(k.codigo) + "'")
                                    .toDateTime();
        EXPECT_EQ(fecha.isValid(), k.fecha);
        if (k.fecha)
            EXPECT_EQ(fecha.date(), QDate::currentDate());
        testsupport::op().clear();
    }
}

// A new item ticked into a list is stored by the tick: its row shows in
// the grid at once, a price typed there is saved by F2 as a change of the
// stored item.
TEST_F(EdicionOficio, ANewItemTickedIntoAListIsUpdatedByF2)
{
    FrmTarmenoSuper& w = *w_;
    abre("NUEVO04");
    ASSERT_TRUE(w.mAlta);
    teclea(w.txtFields[1], "ARTICULO NUEVO CUATRO");
    w.SSTab2->setCurrentIndex(1);
    teclea(w.Txt("PRECIO1"), "50");
    EXPECT_EQ(w.Txt("PRECIO1")->text(), "50,00");
    w.SSTab1->setCurrentIndex(3);
    QApplication::processEvents();
    QTreeWidgetItem* general = marcaLista(w.LvwVentas, "LISTA GENERAL");
    ASSERT_TRUE(general);
    ASSERT_EQ(general->checkState(0), Qt::Checked);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'NUEVO04'").toInt(), 1);
    EXPECT_FALSE(w.mAlta);
    EXPECT_TRUE(w.mModificacion);

    // The list's row is complete without a reload.
    const FlexGrid& g = *w.MSFlexGrid6;
    const int fila = FilaDe(g, "LISTA GENERAL");
    ASSERT_GT(fila, 0);
    EXPECT_FALSE(g.TextMatrix(fila, 2).trimmed().isEmpty());
    EXPECT_FALSE(g.TextMatrix(fila, 3).trimmed().isEmpty());

    tecleaCelda(fila, 3, "75");
    graba();
    EXPECT_FALSE(w.mError);
    EXPECT_TRUE(testsupport::op().messages().empty()) << testsupport::op().messages().front().toStdString();
    EXPECT_EQ(valor("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE IDARTICULO = 'NUEVO04' AND IDLISTA = '   1'").toDouble(),
              75.0);
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'NUEVO04'").toString(),
              "ARTICULO NUEVO CUATRO");
}

// A sale list ticked for a new item prices it from the cost the clerk
// typed: the list's row holds the item's cost, before and after F2.
TEST_F(EdicionOficio, ASaleListTickedForANewItemTakesItsCost)
{
    FrmTarmenoSuper& w = *w_;
    abre("NUEVO05");
    ASSERT_TRUE(w.mAlta);
    teclea(w.txtFields[1], "ARTICULO NUEVO CINCO");
    clicEnPestana(w.SSTab2, "Precios");
    teclea(w.Txt("PRECIO1"), "98,76");
    clicEnPestana(w.SSTab1, "Listas");
    QTreeWidgetItem* general = marcaLista(w.LvwVentas, "LISTA GENERAL");
    ASSERT_TRUE(general);
    ASSERT_EQ(general->checkState(0), Qt::Checked);
    const QString costo = "SELECT COSTO FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = 'NUEVO05' AND IDLISTA = '   1'";
    EXPECT_DOUBLE_EQ(valor(costo).toDouble(), 98.76);
    graba();
    EXPECT_FALSE(w.mError);
    EXPECT_DOUBLE_EQ(valor(costo).toDouble(), 98.76);
    EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = 'NUEVO05'").toDouble(), 98.76);
}

// A real mark-up typed in a group row reaches its lists with the sale
// price it gives, to the cent of the demo's rounding step "0.01"; a sale
// price that a mark-up makes 0 or less is refused, naming the item.
TEST_F(EdicionOficio, AMarkUpTypedInAGroupRowGivesPricesToTheCent)
{
    FrmTarmenoSuper& w = *w_;
    abre("2");
    const int fila = FilaDe(*w.MSFlexGrid6, "SUCURSALES");
    ASSERT_GT(fila, 0);
    const auto precio = [&](const char* lista) {
        return valor(QString("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '2' AND IDLISTA = '%1'")
                         .arg(lista))
            .toDouble();
    };
    const double conIva = precio("   5");
    tecleaCelda(fila, 2, "70", true);
    EXPECT_EQ(w.MSFlexGrid6->TextMatrix(fila, 3), "201,45");
    graba();
    EXPECT_FALSE(w.mError);
    // the row stands for the group's list without VAT; the list whose
    // prices include VAT keeps its own
    EXPECT_EQ(precio("   4"), 201.45);
    EXPECT_EQ(precio("   5"), conIva);

    w.Inicializa();
    abre("2");
    const QString antes = valor("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '2' AND IDLISTA = '   1'")
                              .toString();
    tecleaCelda(FilaDe(*w.MSFlexGrid6, "LISTA GENERAL"), 2, "-100", true);
    graba();
    EXPECT_TRUE(w.mError);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0],
              "El precio de venta del articulo 2 en la lista LISTA GENERAL quedaria en 0,00; no se grabo el cambio.");
    EXPECT_EQ(valor("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '2' AND IDLISTA = '   1'").toString(),
              antes);

    // The item's own sale class, from a mark-up typed in its box.
    w.Inicializa();
    testsupport::op().clear();
    abre("2");
    const QStringList filaAntes = Fila("2");
    w.SSTab2->setCurrentIndex(1);
    teclea(w.Txt("UTILIDAD"), "-150");
    graba();
    EXPECT_TRUE(w.mError);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    const QString aviso = testsupport::op().messages()[0];
    EXPECT_TRUE(aviso.startsWith("El precio precio4 quedaria en -")
                && aviso.endsWith("; no se grabo el cambio."))
        << aviso.toStdString();
    EXPECT_EQ(Fila("2"), filaAntes);
}

// The search box opens on what its field holds: Ctrl+A (Ctrl let go
// first) opens nothing, a digit opens it with that digit, and F5 or
// Backspace in an empty code box opens it empty.
TEST_F(EdicionOficio, TheSearchBoxOpensOnWhatItsFieldHolds)
{
    FrmTarmenoSuper& w = *w_;
    BusquedaCodigo& caja = *w.BusquedaCodigo1;
    abre("NUEVO03");
    ASSERT_TRUE(w.mAlta);
    QLineEdit* rubro = w.Txt("IdRubro");
    QTest::mouseClick(rubro, Qt::LeftButton);
    QTest::keyPress(rubro, Qt::Key_A, Qt::ControlModifier);
    QTest::keyRelease(rubro, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(caja.isHidden());
    QTest::keyClick(rubro, Qt::Key_1);
    ASSERT_FALSE(caja.isHidden());
    EXPECT_EQ(caja.TxtBusqueda()->text(), "1");
    const int rubros = valor("SELECT COUNT(*) FROM V_TA_RUBROS").toInt();
    testsupport::op().pushEnter();
    QTest::keyClick(caja.TxtBusqueda(), Qt::Key_Return);
    EXPECT_EQ(rubro->text(), "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TA_RUBROS").toInt(), rubros);
    EXPECT_TRUE(testsupport::op().prompts().empty());

    for (const Qt::Key tecla : {Qt::Key_F5, Qt::Key_Backspace}) {
        w.Inicializa();
        w.txtFields[0]->setFocus();
        QTest::keyClick(w.txtFields[0], tecla);
        ASSERT_FALSE(caja.isHidden()) << tecla;
        EXPECT_EQ(caja.TxtBusqueda()->text(), "") << tecla;
        QTest::keyClick(foco(), Qt::Key_Escape);
    }
}

// Esc in the code search open over a coded box of item 1 closes the
// search: the box keeps what was typed, before the search opened and in
// it, with the cursor; the item stays open and nothing is stored.
TEST_F(EdicionOficio, EscInTheCodeSearchKeepsWhatWasTyped)
{
    FrmTarmenoSuper& w = *w_;
    BusquedaCodigo& caja = *w.BusquedaCodigo1;
    abre("1");
    ASSERT_TRUE(w.mModificacion);
    const QStringList antes = volcadotest::Volcado();
    QLineEdit* rubro = w.Txt("IdRubro");
    QTest::mouseClick(rubro, Qt::LeftButton);
    rubro->selectAll();
    QTest::keyClick(rubro, Qt::Key_1);
    ASSERT_FALSE(caja.isHidden());
    ASSERT_EQ(foco(), caja.TxtBusqueda());
    QTest::keyClick(foco(), Qt::Key_2);
    EXPECT_EQ(caja.TxtBusqueda()->text(), "12");
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_TRUE(caja.isHidden());
    EXPECT_EQ(rubro->text(), "12");
    EXPECT_EQ(foco(), rubro);
    EXPECT_EQ(rubro->cursorPosition(), 2);
    EXPECT_TRUE(w.mModificacion) << "the item was left";
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
    // the window's own Esc, with no search open, leaves the item
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_FALSE(w.mModificacion);
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
}

// A barcode whose check digit is wrong is refused by F2 with the box named
// and the box in sight, on its own sub-tab.
TEST_F(EdicionOficio, ABadBarcodeIsNamedAndShown)
{
    FrmTarmenoSuper& w = *w_;
    const QString cuerpo = "1779000000214";
    const int bueno = ModGlobal::DigitoVerificadorEAN(cuerpo).toInt();
    const QString malo = cuerpo + QString::number((bueno + 1) % 10);
    ejecuta("UPDATE V_TARMENO SET CODIGOBARRADUN = " + DB_Dll::Comillas(Utilidades::FormateaCodigo(malo, 25))
            + " WHERE LTRIM(IDARTICULO) = '214'");
    const QStringList antes = Fila("214");
    abre("214");
    ASSERT_EQ(w.SSTab2->currentIndex(), 0);
    graba();
    EXPECT_TRUE(w.mError);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "El Codigo de barra ingresado en \"DUN14\" no es valido.");
    QLineEdit* dun = w.Txt("CodigoBarraDun");
    EXPECT_EQ(QApplication::focusWidget(), dun);
    EXPECT_TRUE(dun->isVisible());
    EXPECT_EQ(w.SSTab2->currentIndex(), 2);
    EXPECT_EQ(Fila("214"), antes);
}

// At the window's own size: a long abbreviation shows its start, the
// descriptions beside the coded boxes and the sale grid's titles show
// whole, extra barcodes without their padding, a typed list price and the
// insurance in the amount form, the sale grid back at its first column for
// the next item, an item in no list with the grid's titles, and the
// supplies' titles in sight however far their rows scroll.
TEST_F(EdicionOficio, TextsAndFormatsAtTheWindowsOwnSize)
{
    FrmTarmenoSuper& w = *w_;
    abre("1");
    QApplication::processEvents();
    for (QLabel* d : {w.lblDesc[3], w.lblDesc[7]}) {
        auto* e = dynamic_cast<Disposicion::EtiquetaDescripcion*>(d);
        ASSERT_TRUE(e);
        EXPECT_FALSE(d->text().isEmpty());
        EXPECT_FALSE(e->recortada()) << d->text().toStdString();
    }
    EXPECT_EQ(w.lblDesc[3]->text(), "DISTRIBUIDORA DEMO S.R.L.");
    const FlexGrid& g = *w.MSFlexGrid6;
    for (int c = 1; c < g.Cols(); ++c)
        if (g.ColWidth(c) > 0)
            EXPECT_GE(g.columnWidth(c), g.fontMetrics().horizontalAdvance(g.TextMatrix(0, c).trimmed()))
                << g.TextMatrix(0, c).toStdString();
    EXPECT_EQ(w.Txt("CodigoBarra1")->text(), DemoData::ean13("781000000001"));
    w.MSFlexGrid6->horizontalScrollBar()->setValue(w.MSFlexGrid6->horizontalScrollBar()->maximum());

    w.Inicializa();
    abre("7");
    EXPECT_EQ(w.MSFlexGrid6->horizontalScrollBar()->value(), 0);
    QLineEdit* abreviada = w.Txt("DescripAbrev");
    ASSERT_GT(abreviada->fontMetrics().horizontalAdvance(abreviada->text()), abreviada->width());
    EXPECT_EQ(abreviada->cursorPosition(), 0);
    w.SSTab2->setCurrentIndex(1);
    teclea(w.Txt("PRECIO1"), "120");
    EXPECT_EQ(w.Txt("PRECIO1")->text(), "120,00");
    teclea(w.Txt("PorcSeguro"), "1");
    EXPECT_EQ(w.Txt("PRECIO3")->text(), "1,20");
    w.grab().save(testsupport::capturaPath("oficio-edicion-precios.png"));

    w.Inicializa();
    abre("COMBO-ASADO");
    EXPECT_EQ(g.TextMatrix(0, 2), "MK REAL");
    EXPECT_TRUE(Listas(g).isEmpty());
    w.SSTab1->setCurrentIndex(4);
    FlexGrid& insumos = *w.MSFlexGrid2;
    ASSERT_GE(insumos.Rows(), 5);
    insumos.scrollTo(insumos.model()->index(insumos.Rows() - 1, 0));
    QApplication::processEvents();
    ASSERT_GT(insumos.verticalScrollBar()->value(), 0);
    bool titulos = false;
    for (QTableView* v : insumos.findChildren<QTableView*>())
        titulos = titulos || (v->isVisible() && v->height() >= insumos.rowHeight(0) && v->rowViewportPosition(0) == 0);
    EXPECT_TRUE(titulos);
    w.grab().save(testsupport::capturaPath("oficio-edicion-insumos.png"));
}

}  // namespace

namespace {

// Item 5 has no class-4 price of its own and a price in LISTA GENERAL:
// MAYORISTA ticked on the tab "Listas" stores its row at once,
// with that price, and adds nothing else to the database.  A new item
// without cost or price: the tick is refused with a message and taken
// back, and nothing is stored.
TEST_F(EdicionOficio, ATickedSaleListStartsFromARealPrice)
{
    FrmTarmenoSuper& w = *w_;
    abre("5");
    ASSERT_TRUE(w.mModificacion);
    const QString general =
        "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDARTICULO) = '5' AND LTRIM(IDLISTA) = '1'";
    // The price as the tab shows it, to the item decimals.
    const double precio = Currency::fromDouble(valor(general).toDouble()).round(2).toDouble();
    ASSERT_GT(precio, 0);
    clicEnPestana(w.SSTab1, "Listas");
    QStringList antes = volcadotest::Volcado();
    QTreeWidgetItem* fila = marcaLista(w.LvwVentas, "MAYORISTA");
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->checkState(0), Qt::Checked);
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.text.toStdString();
    const QString lista = fila->text(2).trimmed();
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDARTICULO) = '5' AND "
                           "LTRIM(IDLISTA) = '"
                           + lista + "'")
                         .toDouble(),
                     precio);
    QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
    ASSERT_EQ(cambios.size(), 1) << cambios.join('\n').toStdString();
    EXPECT_TRUE(cambios.front().startsWith("+ V_MA_PRECIOS: ")) << cambios.front().toStdString();

    w.Inicializa();
    abre("SIN-PRECIO");
    ASSERT_TRUE(w.mAlta);
    teclea(w.txtFields[1], "ARTICULO SIN PRECIO");
    clicEnPestana(w.SSTab1, "Listas");
    testsupport::op().clear();
    antes = volcadotest::Volcado();
    fila = marcaLista(w.LvwVentas, "LISTA GENERAL");
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->checkState(0), Qt::Unchecked);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts().front().text.contains("no tiene precio de venta"));
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
}

// A new item without cost or sale price, "Macar Todo" under the sale
// lists: no list is ticked, one message names them all, and F2 stores the
// item without a sale-list row.  With a sale price typed first every list
// is ticked with it, nothing is said, and F2 stores each at that price.
TEST_F(EdicionOficio, MarkAllTicksNoSaleListWithoutAPrice)
{
    FrmTarmenoSuper& w = *w_;
    for (const char* precio : {"", "150"}) {
        SCOPED_TRACE(precio);
        const bool conPrecio = *precio != 0;
        const QString codigo = conPrecio ? QStringLiteral("MARCA-CON") : QStringLiteral("MARCA-SIN");
        w.Inicializa();
        const QStringList antes = volcadotest::Volcado();
        abre(codigo);
        ASSERT_TRUE(w.mAlta);
        teclea(w.txtFields[1], "ARTICULO " + codigo);
        if (conPrecio) {
            clicEnPestana(w.SSTab2, "Precios");
            teclea(w.Txt("PRECIO4"), QString::fromLatin1(precio));
        }
        clicEnPestana(w.SSTab1, "Listas");
        auto* marcar = w.findChild<QPushButton*>("cmdMarcarV");
        ASSERT_TRUE(marcar && marcar->isVisible());
        testsupport::op().clear();
        QTest::mouseClick(marcar, Qt::LeftButton);
        const int listas = w.LvwVentas->topLevelItemCount();
        ASSERT_GT(listas, 1);
        if (conPrecio) {
            for (const auto& p : testsupport::op().prompts())
                ADD_FAILURE() << p.text.toStdString();
        } else {
            EXPECT_EQ(testsupport::op().prompts().size(), 1u);
            const QString aviso =
                testsupport::op().prompts().empty() ? QString() : testsupport::op().prompts().front().text;
            EXPECT_TRUE(aviso.startsWith("El articulo no tiene precio de venta para las listas ")) << aviso.toStdString();
            for (int i = 0; i < listas; ++i)
                EXPECT_TRUE(aviso.contains(w.LvwVentas->topLevelItem(i)->text(1).trimmed())) << aviso.toStdString();
        }
        for (int i = 0; i < listas; ++i)
            EXPECT_EQ(w.LvwVentas->topLevelItem(i)->checkState(0), conPrecio ? Qt::Checked : Qt::Unchecked);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::No);   // not into every sale list, if asked
        graba();
        EXPECT_FALSE(w.mError);
        testsupport::op().clear();
        int filasVenta = 0;
        for (const QString& l : volcadotest::Diferencias(antes, volcadotest::Volcado())) {
            if (l.contains("VL_TRIGRAMAS"))   // the search index of descriptions
                continue;
            EXPECT_TRUE(l.startsWith(u'+') && l.contains(codigo)) << l.toStdString();
            if (l.contains("V_MA_PRECIOS:") && l.contains("TIPOLISTA=V")) {
                ++filasVenta;
                EXPECT_TRUE(l.contains("PRECIO4=150")) << l.toStdString();
            }
        }
        EXPECT_EQ(filasVenta, conPrecio ? listas : 0);
    }
}

}  // namespace
