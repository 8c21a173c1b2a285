// The drafts window through articulos-planilla's own start-up on a demo
// copy, offscreen, driven by clicks and keys: "&Ver Borrador" opens a new
// window each time with the user list and the review grid of the demo's
// draft, Enter opens the sale price editor for the row's item by either
// code kind, Esc keeps the window's values for the next one (the user by
// name); and the sheet's command that opens the item window and reads
// the row again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "../../itemwindow/dosestaciones_util.h"
#include "../../itemwindow/ventana_util.h"
#include "../../itemwindow/volcado_util.h"
#include "../planilla_util.h"
#include "controls/grid/frmcampos.h"
#include "controls/grid/vldbgrid.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "session/articulos.h"
#include "replication/frmconfirmar.h"
#include "sheet/aumentos/frmaumentoborradorprecios.h"
#include "sheet/drafts/frmborradorprecios.h"
#include "sheet/priceeditor/frmpreciosventa.h"
#include "sheet/priceeditor/preciosventa.h"
#include "variants/tablasarticulo.h"

namespace {

using planillatest::ejecuta;
using planillatest::valor;

QString q(const QString& t) { return DB_Dll::Comillas(t); }

QList<FrmBorradorPrecios*> ventanas()
{
    QList<FrmBorradorPrecios*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<FrmBorradorPrecios*>(w); b && b->isVisible())
            out << b;
    return out;
}

void cierraVentanas()
{
    for (FrmBorradorPrecios* b : ventanas())
        b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList titulos(const FlexGrid& g)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.TextMatrix(0, c);
    return out;
}

// The headings as one text, for readable failures.
std::string fila0(const FlexGrid& g) { return titulos(g).join('|').toStdString(); }

QStringList entradas(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out << c.itemText(i);
    return out;
}

void clic(FlexGrid& g, int f, int c, Qt::KeyboardModifiers m = {})
{
    QTest::mouseClick(g.viewport(), Qt::LeftButton, m, g.visualRect(g.model()->index(f, c)).center());
    QApplication::processEvents();
}

class VentanaBorrador : public ::testing::Test {
protected:
    void arranca(const QString& adicional)
    {
        base_ = QStringLiteral("BORRADORES");
        QString error;
        ASSERT_TRUE(ventanatest::creaBaseArranque(base_, 20, &error)) << error.toStdString();
        dbtest::BaseNueva b;
        b.servidor = QStringLiteral("sqlite");
        b.nombre = base_;
        // the item window serves the sheet's calls, as the program installs it
        VentanaArticulos::instala();
        w_ = planillatest::arranca(planillatest::lineaComando(b, "ADMIN", "admin", adicional));
        ASSERT_TRUE(w_);
        clase_ = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    }
    void TearDown() override
    {
        cierraVentanas();
        PreciosVenta::Libera();
        planillatest::termina(w_);
        ModGlobal::liberarConexiones();
        QFile::remove(ConnString::sqliteFileFor(base_));
    }
    // A list draft of item `codigo` as the sale price editor leaves it,
    // here or on another database.
    void borrador(const QString& usuario, const QString& precio, const QString& codigo = QStringLiteral("1"),
                  const std::function<void(const QString&)>& sql = ejecuta)
    {
        sql("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, UTILIDAD, PRECIO"
            + clase_ + ", USUARIO) VALUES ('   1', 'V', " + q(Utilidades::FormateaCodigo(codigo, 25))
            + ", 'LISTA GENERAL', 109.25, 83.07, " + precio + ", " + q(usuario) + ")");
    }
    FrmBorradorPrecios* verBorrador()
    {
        const int antes = int(ventanas().size());
        QTest::mouseClick(w_->cmdVerBorrador, Qt::LeftButton);
        QApplication::processEvents();
        const QList<FrmBorradorPrecios*> v = ventanas();
        if (v.size() != antes + 1)
            return nullptr;
        for (FrmBorradorPrecios* b : v)
            if (!vistas_.contains(b)) {
                vistas_ << b;
                return b;
            }
        return nullptr;
    }

    QString base_;
    QString clase_;
    QPointer<Frm_PlanillaEdt> w_;
    QList<QPointer<FrmBorradorPrecios>> vistas_;
};

TEST_F(VentanaBorrador, ReviewOfTheDemoDraftAndTheEditorFromARow)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    ASSERT_FALSE(w_->cmdVerBorrador->isHidden());
    borrador(QStringLiteral("ADMIN"), QStringLiteral("200"));

    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Borrador de Cambios de Precios"));
    EXPECT_EQ(entradas(*b->cboUsuarios), (QStringList{"Todos", "ADMIN"}));
    EXPECT_EQ(b->cboUsuarios->currentText(), QStringLiteral("ADMIN"));
    const QString fila = " FROM AUX_BORRADOR_PRECIOS WHERE USUARIO = 'ADMIN'";
    EXPECT_EQ(valor("SELECT COUNT(*)" + fila).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT GRUPOLISTA1" + fila).toDouble(), 200);
    EXPECT_DOUBLE_EQ(valor("SELECT GRUPOLISTA1ANT" + fila).toDouble(), 169.3375);
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    const QStringList t = titulos(g);
    // (the grid shows its titles trimmed)
    EXPECT_TRUE(t.contains(QStringLiteral("1 - LISTA GENERAL"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ANT_1"))) << t.join('|').toStdString();
    ASSERT_GE(g.Rows(), 2);
    for (const QString& m : testsupport::op().messages())
        ADD_FAILURE() << m.toStdString();
    b->grab().save(testsupport::capturaPath(QStringLiteral("borrador_revision.png")));

    // a second click, a second window
    FrmBorradorPrecios* otra = verBorrador();
    ASSERT_TRUE(otra);
    EXPECT_NE(otra, b);
    EXPECT_EQ(ventanas().size(), 2);
    otra->close();

    // Enter on the row: the sale price editor for item 1
    clic(g, 1, 1);
    QTest::keyClick(&g, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(PreciosVenta::Ventana().isVisible());
    EXPECT_EQ(PreciosVenta::Ventana().pIdArticulo.trimmed(), QStringLiteral("1"));
    EXPECT_TRUE(Articulos::gBorrador);
    PreciosVenta::Libera();

    // by barcode
    QTest::mouseClick(b->OptEAN, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(b->OptEAN->isChecked());
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("EAN"));
    clic(g, 1, 1);
    QTest::keyClick(&g, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(PreciosVenta::Ventana().isVisible());
    EXPECT_EQ(PreciosVenta::Ventana().pIdArticulo.trimmed(), QStringLiteral("1"));
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_F(VentanaBorrador, EscKeepsTheValuesAndTheUserByName)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    borrador(QStringLiteral("ADMIN"), QStringLiteral("200"));
    borrador(QStringLiteral("ZETA"), QStringLiteral("210"));
    QPointer<FrmBorradorPrecios> b = verBorrador();
    ASSERT_TRUE(b);
    EXPECT_EQ(entradas(*b->cboUsuarios), (QStringList{"Todos", "ADMIN", "ZETA"}));
    b->cboUsuarios->setFocus();
    QTest::keyClick(b->cboUsuarios, Qt::Key_Z);
    ASSERT_EQ(b->cboUsuarios->currentText(), QStringLiteral("ZETA"));
    QTest::mouseClick(b->OptEAN, Qt::LeftButton, {}, QPoint(5, 5));
    b->TxtOmitir->setFocus();
    b->TxtOmitir->selectAll();
    QTest::keyClicks(b->TxtOmitir, QStringLiteral("25"));
    QTest::keyClick(b->TxtOmitir, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(b);

    // a new author sorts before the saved one
    borrador(QStringLiteral("BETA"), QStringLiteral("220"));
    FrmBorradorPrecios* n = verBorrador();
    ASSERT_TRUE(n);
    EXPECT_EQ(entradas(*n->cboUsuarios), (QStringList{"Todos", "ADMIN", "BETA", "ZETA"}));
    EXPECT_EQ(n->cboUsuarios->currentText(), QStringLiteral("ZETA"));
    EXPECT_TRUE(n->OptEAN->isChecked());
    EXPECT_EQ(n->TxtOmitir->text(), QStringLiteral("25"));

    // the close box keeps nothing
    n->TxtOmitir->setText(QStringLiteral("99"));
    n->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrmBorradorPrecios* m = verBorrador();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->TxtOmitir->text(), QStringLiteral("25"));
}

// Runs `accion` on the item window as soon as it shows (it is modal).
void alAbrirModal(std::function<void(QWidget*)> accion)
{
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, accion] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            accion(m);
        }
    });
    t->start();
}

TEST_F(VentanaBorrador, TheSheetOpensTheItemWindowAndReadsTheRowAgain)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QString()));
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    FlexGrid& g = *w_->mGrilla;
    ASSERT_GE(g.Rows(), 2);
    const int desc = w_->ColId("Descripcion");
    const int id = w_->ColId("IdArticulo");
    const QString codigo = g.TextMatrix(1, id).trimmed();
    clic(g, 1, id);

    bool visto = false;
    alAbrirModal([&](QWidget* m) {
        visto = true;
        EXPECT_TRUE(Articulos::gLlamadaInterna);
        EXPECT_FALSE(Articulos::gLlamadaPrecios);
        EXPECT_EQ(Articulos::gCod.trimmed(), codigo);
        // what the item window saved
        ejecuta("UPDATE V_TARMENO SET DESCRIPCION = 'NUEVA DESCRIPCION' WHERE IDARTICULO = "
                + q(Utilidades::FormateaCodigo(codigo, 25)));
        m->close();
    });
    QTest::mouseClick(w_->cmdArticulos, Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_EQ(g.TextMatrix(1, desc).trimmed(), QStringLiteral("NUEVA DESCRIPCION"));

    // a key of 0: the code comes from the "IdArticulo" cell
    g.setTextMatrix(1, g.Cols() - 1, QStringLiteral("0"));
    visto = false;
    alAbrirModal([&](QWidget* m) {
        visto = true;
        EXPECT_EQ(Articulos::gCod.trimmed(), codigo);
        m->close();
    });
    QTest::mouseClick(w_->cmdArticulos, Qt::LeftButton);
    EXPECT_TRUE(visto);
}

TEST_F(VentanaBorrador, F12InDraftModeOpensTheItemWindowOnceAsAPriceDraft)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    FlexGrid& g = *w_->mGrilla;
    ASSERT_GE(g.Rows(), 2);
    const int id = w_->ColId("IdArticulo");
    const QString codigo = g.TextMatrix(1, id).trimmed();
    clic(g, 1, id);

    // Every item window that shows is looked at and closed; a window that
    // opened again after its close would be counted.
    int veces = 0;
    QTimer cierra;
    cierra.setInterval(20);
    QObject::connect(&cierra, &QTimer::timeout, [&] {
        auto* f = qobject_cast<FrmTarmenoSuper*>(QApplication::activeModalWidget());
        if (!f)
            return;
        ++veces;
        EXPECT_TRUE(f->pBorrador);
        EXPECT_TRUE(f->pLlamadaPrecios);
        EXPECT_TRUE(f->windowTitle().startsWith("Borrador de Cambios de Precios (" + codigo + " - "))
            << f->windowTitle().toStdString();
        f->close();
    });
    cierra.start();
    QTest::keyClick(&g, Qt::Key_F12);
    QTest::qWait(100);
    cierra.stop();
    EXPECT_EQ(veces, 1);
    EXPECT_TRUE(Articulos::gBorrador);
    EXPECT_TRUE(Articulos::gLlamadaPrecios);
}

// The first row of a grid whose code column holds `codigo`; -1 if none.
int filaDe(const FlexGrid& g, const QString& codigo)
{
    for (int f = 1; f < g.Rows(); ++f)
        if (g.TextMatrix(f, 1).trimmed() == codigo)
            return f;
    return -1;
}

TEST_F(VentanaBorrador, AplicarOnARowMakesItsDraftTheLivePrice)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    const QString otro = valor("SELECT MAX(IDARTICULO) FROM V_TARMENO").toString().trimmed();
    ASSERT_NE(otro, QStringLiteral("1"));
    borrador(QStringLiteral("ADMIN"), QStringLiteral("200"));
    borrador(QStringLiteral("ADMIN"), QStringLiteral("300"), otro);
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    ASSERT_EQ(g.Rows(), 3);

    // No: nothing changes
    clic(g, filaDe(g, "1"), 1);
    testsupport::op().pushAnswer(Msg::No);
    QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 2);

    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
    ASSERT_FALSE(testsupport::op().prompts().empty());
    const OperatorPrompt& p = testsupport::op().prompts().front();
    EXPECT_EQ(p.title, QStringLiteral("Atención!"));
    EXPECT_EQ(p.text, QStringLiteral("Atención, hay solo un registro seleccionado, \r\n Para aplicar a todos "
                                     "recuerde seleccionarlos \r\n-Esta seguro de Continuar...?"));
    const QString vivo = " FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO = "
                         + q(Utilidades::FormateaCodigo("1", 25));
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO" + clase_ + vivo).toDouble(), 200);
    EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD" + vivo).toDouble(), 83.07);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = "
                    + q(Utilidades::FormateaCodigo("1", 25)))
                  .toInt(),
              0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 1);
    // the grid was loaded again and the notice is gone
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(filaDe(g, "1"), -1);
    EXPECT_TRUE(b->FrmCartel->isHidden());
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
}

// One save's drafts of an item, a new cost ('B') and a new price in
// "LISTA GENERAL" ('V', its mark-up worked out over the old cost, as the
// sale price editor leaves it), applied together in either order: the list
// keeps the new price with the mark-up that price gives over the new cost.
TEST_F(VentanaBorrador, ANewCostAndAListsNewPriceAppliedTogetherGiveTheMarkUpOverTheNewCost)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    const QString item = q(Utilidades::FormateaCodigo("2", 25));
    const QString donde = " WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO = " + item;
    const QString lista = " FROM V_MA_PRECIOS" + donde;
    ASSERT_EQ(valor("SELECT CONIVA" + lista).toInt(), 0);
    const double viejo = valor("SELECT COSTO" + lista).toDouble();
    const QString guardada = "UPDATE V_MA_PRECIOS SET COSTO = " + valor("SELECT COSTO" + lista).toString()
                             + ", PRECIO" + clase_ + " = " + valor("SELECT PRECIO" + clase_ + lista).toString()
                             + ", UTILIDAD = " + valor("SELECT UTILIDAD" + lista).toString() + donde;
    ASSERT_GT(viejo, 0);
    ASSERT_NE(viejo, 200);
    const QString marca = QString::number((300 / viejo - 1) * 100, 'f', 2);
    const auto base = [&] {
        ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, PRECIO1, USUARIO) "
                "VALUES ('', 'B', " + item + ", 'Lista Base', 200, 200, 'ADMIN')");
    };
    const auto deLista = [&] {
        ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, UTILIDAD, PRECIO"
                + clase_ + ", USUARIO) VALUES ('   1', 'V', " + item + ", 'LISTA GENERAL', "
                + QString::number(viejo, 'f', 4) + ", " + marca + ", 300, 'ADMIN')");
    };
    for (const bool baseAntes : {true, false}) {
        SCOPED_TRACE(baseAntes ? "base draft first" : "list draft first");
        ejecuta(guardada);
        if (baseAntes) {
            base();
            deLista();
        } else {
            deLista();
            base();
        }
        FrmBorradorPrecios* b = verBorrador();
        ASSERT_TRUE(b);
        FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
        const int fila = filaDe(g, "2");
        ASSERT_GT(fila, 0);
        clic(g, fila, 1);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + item).toInt(), 0);
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + item).toDouble(), 200);
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + lista).toDouble(), 200);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO" + clase_ + lista).toDouble(), 300);
        EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD" + lista).toDouble(), 50);
        cierraVentanas();
    }
}

// The groups' price columns, new and previous, show with the window's
// decimals beside the grid's other amounts; the cells keep the stored
// values, and "&Aplicar" stores the draft's own price, not the one shown.
TEST_F(VentanaBorrador, TheGroupsPricesShowInTheGridsAmountFormAndApplyAsStored)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    const QString otro = valor("SELECT MAX(IDARTICULO) FROM V_TARMENO").toString().trimmed();
    borrador(QStringLiteral("ADMIN"), QStringLiteral("298.375"));
    borrador(QStringLiteral("ADMIN"), QStringLiteral("280"), otro);
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    ASSERT_EQ(g.Rows(), 3);
    const QStringList t = titulos(g);
    const int nuevo = int(t.indexOf(QStringLiteral("1 - LISTA GENERAL")));
    const int ant = int(t.indexOf(QStringLiteral("ANT_1")));
    const int costo = ModGlobal::ColumnaGrilla(t, QStringLiteral("COSTO"));
    ASSERT_TRUE(nuevo > 0 && ant > 0 && costo > 0) << fila0(g);
    const int f1 = filaDe(g, "1"), f2 = filaDe(g, otro);
    ASSERT_TRUE(f1 > 0 && f2 > 0);
    const FlexGridModel& m = g.modelo();
    const auto mostrado = [&](int f, int c) { return m.data(m.index(f, c), Qt::DisplayRole).toString(); };
    EXPECT_EQ(mostrado(f1, nuevo), QStringLiteral("298,38"));
    EXPECT_EQ(mostrado(f2, nuevo), QStringLiteral("280,00"));
    EXPECT_EQ(mostrado(f1, ant), QStringLiteral("169,34"));
    EXPECT_EQ(mostrado(f1, costo), QStringLiteral("109,25"));
    EXPECT_EQ(g.TextMatrix(f1, nuevo), QStringLiteral("298,375"));

    // another code kind loads the grid again in the same form
    QTest::mouseClick(b->OptEAN, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(b->OptEAN->isChecked());
    const int columna = int(titulos(g).indexOf(QStringLiteral("1 - LISTA GENERAL")));
    QStringList otraCarga;
    for (int f = 1; f < g.Rows(); ++f)
        otraCarga << mostrado(f, columna);
    otraCarga.sort();
    EXPECT_EQ(otraCarga, (QStringList{"280,00", "298,38"}));
    QTest::mouseClick(b->OptIdArticulo, Qt::LeftButton, {}, QPoint(5, 5));

    clic(g, filaDe(g, "1"), 1);
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
    const QString vivo = " FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO = "
                         + q(Utilidades::FormateaCodigo("1", 25));
    EXPECT_EQ(valor("SELECT PRECIO" + clase_ + vivo).toString(), QStringLiteral("298.375"));
}

// A draft of the group SUCURSALES made on its first list (no VAT) raises
// that list's sale price: "&Aplicar" writes it and its mark-up there only;
// the group's list with VAT prices and every other list keep their rows,
// and the columns the draft left alone stay null.
TEST_F(VentanaBorrador, AGroupDraftChangesOnlyTheListsThatAgreeWithItsRow)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    const QString item = q(Utilidades::FormateaCodigo("1", 25));
    const auto fila = [&](const char* lista) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset("SELECT * FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = " + item
                                            + " AND IDLISTA = " + q(QLatin1String(lista)),
                                        rs);
        QStringList r;
        for (int i = 0; rs.isOpen() && !rs.EOF_() && i < rs.fieldCount(); ++i) {
            const QString n = rs.Fields(i).Name.toUpper();
            if (n == "USUARIO" || n == "DESDETRIGGER")
                continue;
            const QVariant v = rs.Fields(i).Value();
            r << n + "=" + (v.isNull() ? QString("<null>") : v.toString());
        }
        return r;
    };
    const QStringList general = fila("   1"), centro = fila("   4"), norte = fila("   5");
    ASSERT_FALSE(centro.isEmpty());
    ASSERT_FALSE(norte.isEmpty());
    // the draft as the save writes a group row's: the first list's row with
    // the new sale price and mark-up
    QStringList precios;
    for (int n = 1; n <= 8; ++n)
        precios << (QString::number(n) == clase_ ? QStringLiteral("300") : QStringLiteral("PRECIO%1").arg(n));
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, UTILIDAD, PRECIO1, "
            "PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, FHOFERTADESDE, FHOFERTAHASTA, USUARIO) "
            "SELECT IDLISTA, 'G', IDARTICULO, 'SUCURSALES', COSTO, 71.5, "
            + precios.join(", ") + ", FHOFERTADESDE, FHOFERTAHASTA, 'ADMIN' FROM V_MA_PRECIOS WHERE IDLISTA = '   4' "
            "AND TIPOLISTA = 'V' AND IDARTICULO = " + item);
    ASSERT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'G'").toInt(), 1);
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    ASSERT_GT(filaDe(g, "1"), 0);
    clic(g, filaDe(g, "1"), 1);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'G'").toInt(), 0);

    EXPECT_EQ(fila("   5"), norte);
    EXPECT_EQ(fila("   1"), general);
    // list 4: the sale price and its mark-up, nothing else
    QStringList esperado = centro;
    for (QString& c : esperado) {
        if (c.startsWith("PRECIO" + clase_ + "="))
            c = "PRECIO" + clase_ + "=" + fila("   4").filter(QRegularExpression("^PRECIO" + clase_ + "=")).value(0).section('=', 1);
        if (c.startsWith("UTILIDAD="))
            c = "UTILIDAD=" + fila("   4").filter(QRegularExpression("^UTILIDAD=")).value(0).section('=', 1);
    }
    EXPECT_EQ(fila("   4"), esperado);
    const QString vivo = " FROM V_MA_PRECIOS WHERE IDLISTA = '   4' AND TIPOLISTA = 'V' AND IDARTICULO = " + item;
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO" + clase_ + vivo).toDouble(), 300);
    // the mark-up 300 gives over the row's cost, not the draft's 71,5
    const double costo = valor("SELECT COSTO" + vivo).toDouble();
    EXPECT_NEAR(valor("SELECT UTILIDAD" + vivo).toDouble(), (300 / costo - 1) * 100, 0.005);
}

// The operator's own draft: Enter on the review row opens the sale price
// editor, the new sale price typed in the list's row and saved with F2
// becomes the item's draft; "&Cargar" shows it and "&Aplicar" makes it the
// live price with the mark-up the editor worked out.
TEST_F(VentanaBorrador, ADraftTypedInTheEditorIsReviewedAndApplied)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    borrador(QStringLiteral("ADMIN"), QStringLiteral("150"));
    ejecuta("UPDATE V_MA_PRECIOS_BORRADOR SET UTILIDAD = 0");
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    const int fila = filaDe(g, "1");
    ASSERT_GT(fila, 0);
    clic(g, fila, 1);
    QTest::keyClick(&g, Qt::Key_Return);
    QApplication::processEvents();
    FrmPreciosVenta& e = PreciosVenta::Ventana();
    ASSERT_TRUE(e.isVisible());
    FlexGrid& p = *e.MSFlexGrid6;
    ASSERT_EQ(p.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
    ASSERT_EQ(p.TextMatrix(0, 3), QStringLiteral("Minorista"));
    clic(p, 1, 3);
    QTest::keyClicks(&p, QStringLiteral("2"));
    QTest::keyClicks(e.txtEditV, QStringLiteral("00"));
    QTest::keyClick(e.txtEditV, Qt::Key_Return);
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : &p, Qt::Key_F2);
    QApplication::processEvents();

    const QString item = q(Utilidades::FormateaCodigo("1", 25));
    const QString suyo = " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + item;
    ASSERT_EQ(valor("SELECT COUNT(*)" + suyo).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO" + clase_ + suyo).toDouble(), 200);
    // the price typed onto the pending draft, not the mark-up it gave over
    // the cost shown: the draft's own stays as it was
    EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD" + suyo).toDouble(), 0);
    PreciosVenta::Libera();

    QTest::mouseClick(b->CmdCargar, Qt::LeftButton);
    const int nuevo = titulos(g).indexOf(QStringLiteral("1 - LISTA GENERAL"));
    ASSERT_GT(nuevo, 0);
    EXPECT_DOUBLE_EQ(Utilidades::TextoACur(g.TextMatrix(filaDe(g, "1"), nuevo)).toDouble(), 200);

    clic(g, filaDe(g, "1"), 1);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
    const QString vivo = " FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO = " + item;
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO" + clase_ + vivo).toDouble(), 200);
    // 200 over the cost of 109.25
    EXPECT_NEAR(valor("SELECT UTILIDAD" + vivo).toDouble(), 83.07, 0.005);
    EXPECT_EQ(valor("SELECT COUNT(*)" + suyo).toInt(), 0);
}

// The review's cost build-up is the item's: its base draft's cost and
// supplier price, whichever draft was saved first, else the item's own
// (a list draft's class prices are the list's, not the supplier's).
TEST_F(VentanaBorrador, TheReviewShowsTheItemsCostAndSupplierPriceFromItsBaseDraftOrTheItem)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    const auto codigo = [](const char* c) { return q(Utilidades::FormateaCodigo(QLatin1String(c), 25)); };
    // item 5: a list draft that carries a cost, then a base draft
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, PRECIO1, PRECIO"
            + clase_ + ", USUARIO) VALUES ('   1', 'V', " + codigo("5") + ", 'LISTA GENERAL', 204.75, 146.25, 300, "
            "'ADMIN')");
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, PRECIO1, USUARIO) "
            "VALUES ('', 'B', " + codigo("5") + ", 'Lista Base', 200, 175, 'ADMIN')");
    // item 4: a list draft of its sale price only, the list's class 1 beside
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, PRECIO1, PRECIO" + clase_
            + ", USUARIO) VALUES ('   1', 'V', " + codigo("4") + ", 'LISTA GENERAL', 191.80, 300, 'ADMIN')");
    const QString cuatro = " FROM V_TARMENO WHERE IDARTICULO = " + codigo("4");
    const double costo4 = valor("SELECT COSTO" + cuatro).toDouble(), lista4 = valor("SELECT PRECIO1" + cuatro).toDouble();
    ASSERT_NE(lista4, 191.80);
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    const int costo = titulos(g).indexOf(QStringLiteral("COSTO")),
              proveedor = titulos(g).indexOf(QStringLiteral("PRECIO_PROVEEDOR"));
    ASSERT_GT(costo, 0) << fila0(g);
    ASSERT_GT(proveedor, 0) << fila0(g);
    const struct Caso {
        const char* codigo;
        double costo, proveedor;
    } casos[] = {{"5", 200, 175}, {"4", costo4, lista4}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        const int f = filaDe(g, k.codigo);
        ASSERT_GT(f, 0);
        EXPECT_NEAR(Utilidades::TextoACur(g.TextMatrix(f, costo)).toDouble(), k.costo, 0.005);
        EXPECT_NEAR(Utilidades::TextoACur(g.TextMatrix(f, proveedor)).toDouble(), k.proveedor, 0.005);
    }
}

TEST_F(VentanaBorrador, BorrarTakesTheSelectedRowsHereAndAtThePointOfSale)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    const QString pdv = QStringLiteral("BORRADORESPDV");
    QString error;
    ASSERT_TRUE(ventanatest::creaBaseArranque(pdv, 20, &error)) << error.toStdString();
    AdoConnection cn;
    cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + pdv + ";");
    const auto enPdv = [&cn](const QString& sql) { cn.Execute(sql); };
    ejecuta("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES ('0001', "
            "'SUCURSAL 1', 'sqlite', " + q(pdv) + ", 0, 0)");
    QStringList codigos;
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute("SELECT IDARTICULO FROM V_TARMENO ORDER BY IDARTICULO", nullptr, &rs);
    for (; !rs.EOF_() && codigos.size() < 3; rs.MoveNext())
        codigos << rs.value(0).toString().trimmed();
    ASSERT_EQ(codigos.size(), 3);
    for (const QString& c : codigos)
        for (const char* u : {"ADMIN", "ZETA"}) {
            borrador(QString::fromLatin1(u), QStringLiteral("200"), c);
            borrador(QString::fromLatin1(u), QStringLiteral("200"), c, enPdv);
        }
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    ASSERT_EQ(b->cboUsuarios->currentText(), QStringLiteral("ADMIN"));
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    ASSERT_EQ(g.Rows(), 4);

    // the last two rows, selected upwards
    const QString ultimo = g.TextMatrix(3, 1).trimmed(), medio = g.TextMatrix(2, 1).trimmed();
    clic(g, 3, 1);
    clic(g, 2, 1, Qt::ShiftModifier);
    ASSERT_EQ(g.Row(), 3);
    ASSERT_EQ(g.RowSel(), 2);
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(b->cmdBorrar, Qt::LeftButton);
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts().front().text,
              QStringLiteral("Muy importante...\r\nEsta opcion borra todos los registros seleccionados\r\n-Esta seguro "
                             "de Continuar...?"));
    // it deletes: Enter answers No
    EXPECT_EQ(testsupport::op().prompts().front().style, Msg::YesNo | Msg::Question | Msg::DefaultButton2);
    const auto cuenta = [](const QString& c, const char* u) {
        return "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + q(Utilidades::FormateaCodigo(c, 25))
               + " AND USUARIO = '" + QLatin1String(u) + "'";
    };
    const auto cuentaPdv = [&cn](const QString& sql) {
        AdoRecordset r;
        cn.Execute(sql, nullptr, &r);
        return r.value(0).toInt();
    };
    for (const QString& c : codigos) {
        SCOPED_TRACE(c.toStdString());
        const int queda = (c == ultimo || c == medio) ? 0 : 1;
        EXPECT_EQ(valor(cuenta(c, "ADMIN")).toInt(), queda);
        EXPECT_EQ(cuentaPdv(cuenta(c, "ADMIN")), queda);
        // another author's drafts are not the window's to delete
        EXPECT_EQ(valor(cuenta(c, "ZETA")).toInt(), 1);
        EXPECT_EQ(cuentaPdv(cuenta(c, "ZETA")), 1);
    }
    EXPECT_EQ(g.Rows(), 2);

    // by barcode, a row whose barcode belongs to no item deletes nothing
    QTest::mouseClick(b->OptEAN, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(g.TextMatrix(0, 1), QStringLiteral("EAN"));
    ejecuta("UPDATE AUX_BORRADOR_PRECIOS SET EAN = 'NINGUNO'");
    b->VlDbGrid1->LoadVlDBGrid();
    b->VlDbGrid1->CargarPagina(1);
    clic(g, 1, 1);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(b->cmdBorrar, Qt::LeftButton);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE USUARIO = 'ADMIN'").toInt(), 1);
    EXPECT_EQ(testsupport::op().messages().size(), 1u);
    cn.Close();
    QFile::remove(ConnString::sqliteFileFor(pdv));
}

// The tool bar's button of a template command, clicked.
void botonPlantilla(FrmBorradorPrecios& b, const QString& clave)
{
    for (QAction* a : b.TbarPlantilla->actions())
        if (a->data().toString() == clave) {
            QTest::mouseClick(b.TbarPlantilla->widgetForAction(a), Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button " << clave.toStdString();
}

// The combo's entry `nombre` chosen with the keyboard, as the operator does.
void eligePlantilla(QComboBox& c, const QString& nombre)
{
    const int i = c.findText(nombre);
    ASSERT_GE(i, 0) << nombre.toStdString();
    c.setFocus();
    // activated() follows the operator's choice, not the code's
    c.setCurrentIndex(i == 0 ? 1 : 0);
    c.setCurrentIndex(i);
    Q_EMIT c.activated(i);
}

TEST_F(VentanaBorrador, TemplatesMarkerAndKeysOfTheReviewWindow)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    QStringList codigos;
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT IDARTICULO FROM V_TARMENO ORDER BY IDARTICULO", nullptr, &rs);
        for (; !rs.EOF_() && codigos.size() < 2; rs.MoveNext())
            codigos << rs.value(0).toString().trimmed();
    }
    ASSERT_EQ(codigos.size(), 2);
    for (const QString& c : codigos)
        borrador(QStringLiteral("ADMIN"), QStringLiteral("200"), c);
    // another window's and another user's form states
    ejecuta("INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, NOMBRE, VALOR) VALUES ('Frm_PlanillaEdt', 'ZETA', "
            "'txtFields', 'x')");
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    for (QRadioButton* o : {b->OptIdArticulo, b->OptEAN, b->OptProveedor})
        EXPECT_FALSE(o->isHidden());
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    ASSERT_EQ(g.Rows(), 3);

    // "Nueva Plantilla" empties the box; with an empty box it says so
    testsupport::op().clear();
    ASSERT_FALSE(b->CboPlantilla->currentText().isEmpty());
    botonPlantilla(*b, QStringLiteral("Nueva"));
    EXPECT_TRUE(b->CboPlantilla->currentText().isEmpty());
    EXPECT_TRUE(testsupport::op().messages().empty());
    botonPlantilla(*b, QStringLiteral("Nueva"));
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages().front(), QStringLiteral("Debe seleccionar una plantilla"));

    // "Grabar" under a typed name: shared rows of this window, listed
    b->CboPlantilla->setFocus();
    QTest::keyClicks(b->CboPlantilla, QStringLiteral("LISTA A"));
    botonPlantilla(*b, QStringLiteral("Grabar"));
    const QString plantilla = "FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE 'FrmBorradorPrecios@Trovanda2@LISTA A%'";
    EXPECT_GT(valor("SELECT COUNT(*) " + plantilla).toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) " + plantilla + " AND LTRIM(RTRIM(USUARIO)) <> ''").toInt(), 0);
    EXPECT_GE(b->CboPlantilla->findText(QStringLiteral("LISTA A")), 0);
    EXPECT_EQ(b->CboPlantilla->currentText(), QStringLiteral("LISTA A"));

    // a changed option comes back with the template
    QTest::mouseClick(b->OptEAN, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(b->OptEAN->isChecked());
    eligePlantilla(*b->CboPlantilla, QStringLiteral("LISTA A"));
    EXPECT_TRUE(b->OptIdArticulo->isChecked());
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("IDARTICULO"));

    // a name that is a piece of SQL deletes its own rows only
    const QString raro = QStringLiteral("x' OR '1'='1");
    b->CboPlantilla->setEditText(QString());
    b->CboPlantilla->setFocus();
    QTest::keyClicks(b->CboPlantilla, raro);
    botonPlantilla(*b, QStringLiteral("Grabar"));
    const int todas = valor("SELECT COUNT(*) FROM TA_CONFIG_FORM").toInt();
    const int suyas = valor("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE 'FrmBorradorPrecios@Trovanda2@x''%'")
                          .toInt();
    ASSERT_GT(suyas, 0);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    botonPlantilla(*b, QStringLiteral("Eliminar"));
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages().front(), "Seguro desea borrar la plantilla " + raro);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIG_FORM").toInt(), todas - suyas);
    EXPECT_GT(valor("SELECT COUNT(*) " + plantilla).toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE USUARIO = 'ZETA'").toInt(), 1);
    EXPECT_LT(b->CboPlantilla->findText(raro), 0);

    // the marker lies on the lower edge of the current row
    clic(g, 2, 2);
    ASSERT_EQ(g.Row(), 2);
    EXPECT_FALSE(b->PicRegla->isHidden());
    const QRect celda = g.visualRect(g.model()->index(2, 2));
    const QPoint abajo = g.viewport()->mapTo(b, celda.bottomLeft());
    EXPECT_NEAR(b->PicRegla->y(), abajo.y() + 1, 2);
    EXPECT_EQ(b->PicRegla->x(), b->VlDbGrid1->x() + 100 / 15);
    b->grab().save(testsupport::capturaPath(QStringLiteral("borrador_plantillas.png")));

    // another key does nothing, Enter opens the editor for the row's item
    QTest::keyClick(&g, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_FALSE(PreciosVenta::Ventana().isVisible());
    clic(g, 2, 1);
    QTest::keyClick(&g, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(PreciosVenta::Ventana().isVisible());
    EXPECT_EQ(PreciosVenta::Ventana().pIdArticulo.trimmed(), g.TextMatrix(2, 1).trimmed());
    PreciosVenta::Libera();

    // by barcode, first and ascending
    QTest::mouseClick(b->OptEAN, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("EAN"));
    EXPECT_LE(g.TextMatrix(1, 1), g.TextMatrix(2, 1));

    // a window too small keeps a grid of positive size
    b->showNormal();
    b->resize(20, 20);
    QApplication::processEvents();
    EXPECT_GT(b->VlDbGrid1->width(), 0);
    EXPECT_GT(b->VlDbGrid1->height(), 0);
}

// The grid's real column chooser, worked by the operator while it is open:
// `accion` on its list, then its "Aplicar".
void eligeColumnas(VlDbGrid& grilla, const std::function<void(FrmCampos&)>& accion)
{
    setOperador(std::make_shared<QtOperator>());
    bool visto = false;
    int vueltas = 0;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* f = qobject_cast<FrmCampos*>(QApplication::activeModalWidget());
        if (!f) {
            // no chooser after two seconds: whatever is open is closed
            if (++vueltas > 100 && QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        t.stop();
        visto = true;
        accion(*f);
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("CmdAplica")), Qt::LeftButton);
    });
    t.start();
    QTest::mouseClick(grilla.findChild<QPushButton*>(QStringLiteral("cmdColumnas")), Qt::LeftButton);
    t.stop();
    testsupport::reinstalaOperador();
    EXPECT_TRUE(visto);
}

// An entry of the chooser clicked, and ticked with the space bar.
void entrada(FrmCampos& f, const QString& titulo, bool tilde = true)
{
    QListWidget* l = f.lista();
    const QList<QListWidgetItem*> e = l->findItems(titulo, Qt::MatchExactly);
    ASSERT_EQ(e.size(), 1) << titulo.toStdString();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(e.front()).center());
    if (tilde)
        QTest::keyClick(l->viewport(), Qt::Key_Space);
}

// A template named after a "Nueva", typed, with the columns `accion`
// chooses, saved.
void grabaPlantilla(FrmBorradorPrecios& b, const QString& nombre, const std::function<void(FrmCampos&)>& accion)
{
    botonPlantilla(b, QStringLiteral("Nueva"));
    QTest::keyClicks(b.CboPlantilla, nombre);
    eligeColumnas(*b.VlDbGrid1, accion);
    botonPlantilla(b, QStringLiteral("Grabar"));
}

TEST_F(VentanaBorrador, EachTemplateKeepsTheGridsChosenColumns)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    borrador(QStringLiteral("ADMIN"), QStringLiteral("200"));
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    const std::string todas = fila0(*b->VlDbGrid1->MsFlexGrid);

    // "LISTA A": the description moved before the code, the cost and the
    // list group's new price; "LISTA B": the code and the brand
    grabaPlantilla(*b, QStringLiteral("LISTA A"), [](FrmCampos& f) {
        entrada(f, QStringLiteral("DESCRIPCION"), false);
        QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("ImgSube")), Qt::LeftButton);
        for (const char* c : {"DESCRIPCION", "IDARTICULO", "COSTO", "1 - LISTA GENERAL"})
            entrada(f, QString::fromLatin1(c));
    });
    const QStringList a = titulos(*b->VlDbGrid1->MsFlexGrid);
    const std::string listaA = a.join('|').toStdString();
    EXPECT_EQ(listaA, "|DESCRIPCION|IDARTICULO|COSTO|1 - LISTA GENERAL|ID");
    grabaPlantilla(*b, QStringLiteral("LISTA B"), [](FrmCampos& f) {
        // the chooser opens with the last choice ticked
        for (const char* c : {"DESCRIPCION", "COSTO", "1 - LISTA GENERAL", "MARCA"})
            entrada(f, QString::fromLatin1(c));
    });
    const std::string listaB = fila0(*b->VlDbGrid1->MsFlexGrid);
    EXPECT_EQ(listaB, "|IDARTICULO|MARCA|ID");
    QTest::mouseClick(b->cmdSalir, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // a new window shows every column until a template is chosen; each
    // template brings its own columns back, and a reload keeps them
    b = verBorrador();
    ASSERT_TRUE(b);
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    EXPECT_EQ(fila0(g), todas);
    eligePlantilla(*b->CboPlantilla, QStringLiteral("LISTA B"));
    EXPECT_EQ(fila0(g), listaB);
    eligePlantilla(*b->CboPlantilla, QStringLiteral("LISTA A"));
    EXPECT_EQ(fila0(g), listaA);
    // with the widths it was saved with, its last column hidden
    QStringList anchos;
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE "
                                        "'FrmBorradorPrecios@Trovanda2@LISTA A%' AND PROPIEDAD = 'ColWidth' ORDER BY ID",
                                        nullptr, &rs);
        for (; !rs.EOF_(); rs.MoveNext())
            anchos << rs.value(0).toString().trimmed();
    }
    ASSERT_EQ(anchos.size(), a.size());
    EXPECT_EQ(anchos.last(), QStringLiteral("0"));
    for (int c = 0; c < g.Cols(); ++c)
        EXPECT_NEAR(g.ColWidth(c), anchos[c].toInt(), 15) << c;
    QTest::mouseClick(b->CmdCargar, Qt::LeftButton);
    EXPECT_EQ(fila0(g), listaA);
    // a later choice that was not saved gives way to the template; the
    // chooser opens with the template's columns ticked
    eligeColumnas(*b->VlDbGrid1, [](FrmCampos& f) { entrada(f, QStringLiteral("MARCA")); });
    EXPECT_EQ(fila0(g), "|DESCRIPCION|IDARTICULO|COSTO|1 - LISTA GENERAL|MARCA|ID");
    eligePlantilla(*b->CboPlantilla, QStringLiteral("LISTA B"));
    EXPECT_EQ(fila0(g), listaB);
    eligePlantilla(*b->CboPlantilla, QStringLiteral("LISTA A"));
    EXPECT_EQ(fila0(g), listaA);
    b->grab().save(testsupport::capturaPath(QStringLiteral("borrador_columnas.png")));
}

TEST_F(VentanaBorrador, ExportarWritesTheShownPageUnderTheChosenName)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    borrador(QStringLiteral("ADMIN"), QStringLiteral("200"));
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    const QString carpeta = testsupport::scratchDir(QStringLiteral("r x.y"));
    testsupport::op().clear();
    testsupport::op().pushText(carpeta + QStringLiteral("/precios.txt"));
    testsupport::op().pushAnswer(Msg::No);
    QTest::mouseClick(b->cmdExportar, Qt::LeftButton);
    const QString ruta = carpeta + QStringLiteral("/precios.xls");
    const QByteArray html = testsupport::contenido(ruta);
    EXPECT_TRUE(html.contains("\r\n<H1 ALIGN = CENTER>Borrador de Cambios de Precios</H1>\r\n")) << html.left(400).toStdString();
    EXPECT_TRUE(html.contains("<TR> <TD>1<TD>1<TD>")) << html.toStdString();
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages().front(), "Se ha creado la planilla: " + ruta + "\n-Desea abrirla ahora?");

    // a folder that cannot be written
    testsupport::op().clear();
    const QString mala = carpeta + QStringLiteral("/no/existe/borrador");
    testsupport::op().pushText(mala);
    testsupport::op().pushAnswer(Msg::Ok);
    QTest::mouseClick(b->cmdExportar, Qt::LeftButton);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages().front(), "No se pudo grabar el archivo " + mala + ".xls");
}

// The review shows the discounts of the draft where it has them, and the
// item's where it leaves them null.
TEST_F(VentanaBorrador, TheReviewShowsTheDraftsOwnDiscounts)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    const QString item = q(Utilidades::FormateaCodigo("1", 25));
    ejecuta("UPDATE V_TARMENO SET DTO1 = 3, DTO7 = 2 WHERE IDARTICULO = " + item);
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, DTO7, DTO8, USUARIO) VALUES "
            "('', 'B', " + item + ", 'Lista Base', 10, 5, 'ADMIN')");
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
    const int col = titulos(g).indexOf(QStringLiteral("DESCUENTOS"));
    ASSERT_GT(col, 0) << fila0(g);
    ASSERT_GT(filaDe(g, "1"), 0);
    EXPECT_EQ(g.TextMatrix(filaDe(g, "1"), col), QStringLiteral("3 +  +  +  +  +  + 10 + 5 + "));
}

// F12 on item 2 in drafts mode, "Bonificación" (DTO4) typed in the item
// window and F2: the review shows that discount in its place among the
// nine, none of them blank for the draft.
TEST_F(VentanaBorrador, TheReviewShowsADraftsBonusFromTheItemWindow)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    const QString item = q(Utilidades::FormateaCodigo("2", 25));
    ejecuta("UPDATE V_TARMENO SET DTO1 = 0, DTO2 = 0, DTO3 = 0, DTO4 = 0, DTO5 = 0, DTO6 = 0, DTO7 = 0, DTO8 = 0, "
            "DTO9 = 0 WHERE IDARTICULO = " + item);
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    FlexGrid& g = *w_->mGrilla;
    const int id = w_->ColId("IdArticulo");
    ASSERT_EQ(g.TextMatrix(2, id).trimmed(), QStringLiteral("2"));
    clic(g, 2, id);
    testsupport::op().clear();
    bool hecho = false;
    QTimer opera;
    opera.setInterval(20);
    QObject::connect(&opera, &QTimer::timeout, [&] {
        auto* f = qobject_cast<FrmTarmenoSuper*>(QApplication::activeModalWidget());
        if (!f || hecho || !f->isVisible() || QApplication::focusWidget() != f->Txt(QStringLiteral("TasaIVA")))
            return;
        hecho = true;
        QLineEdit* bonificacion = f->Txt(QStringLiteral("DTO4"));
        QTest::mouseClick(bonificacion, Qt::LeftButton, {}, bonificacion->rect().center());
        QTest::keyClick(bonificacion, Qt::Key_Home);
        QTest::keyClick(bonificacion, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(bonificacion, Qt::Key_1, Qt::KeypadModifier);
        QTest::keyClick(bonificacion, Qt::Key_2, Qt::KeypadModifier);
        QTest::keyClick(bonificacion, Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : f, Qt::Key_F2);
    });
    opera.start();
    QTest::keyClick(&g, Qt::Key_F12);
    QTest::qWait(200);
    opera.stop();
    ASSERT_TRUE(hecho);
    EXPECT_DOUBLE_EQ(
        valor("SELECT DTO4 FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B' AND IDARTICULO = " + item).toDouble(), 12);

    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    FlexGrid& r = *b->VlDbGrid1->MsFlexGrid;
    const int col = titulos(r).indexOf(QStringLiteral("DESCUENTOS"));
    ASSERT_GT(col, 0) << fila0(r);
    ASSERT_GT(filaDe(r, "2"), 0);
    EXPECT_EQ(r.TextMatrix(filaDe(r, "2"), col), QStringLiteral("0 + 0 + 0 + 12 + 0 + 0 + 0 + 0 + 0"));
}

// The columns of a row dumped as "TABLE: COL=v, COL=v" that differ from
// another dump of the same row.
QStringList columnasCambiadas(const QString& antes, const QString& despues)
{
    const QStringList a = antes.section(QStringLiteral(": "), 1).split(QStringLiteral(", "));
    const QStringList d = despues.section(QStringLiteral(": "), 1).split(QStringLiteral(", "));
    QStringList r;
    for (int i = 0; i < a.size() && i < d.size(); ++i)
        if (a[i] != d[i])
            r << a[i].section('=', 0, 0).toUpper();
    return r;
}

// The operator's road in drafts mode: F12 on a row opens the item window as
// a price draft, a new list price typed there and F2 save the item's draft
// and close the window once, and the sheet has the keys again; the drafts
// window applies it, and the database changes in that item's drafted
// columns and stamps and its lists' cost only.
TEST_F(VentanaBorrador, F12DraftSavedWithF2ReturnsToTheSheetAndAppliesOnlyWhatWasTyped)
{
    ASSERT_NO_FATAL_FAILURE(arranca(QStringLiteral("BORRADOR")));
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    FlexGrid& g = *w_->mGrilla;
    const int id = w_->ColId("IdArticulo");
    ASSERT_GE(g.Rows(), 3);
    ASSERT_EQ(g.TextMatrix(2, id).trimmed(), QStringLiteral("2"));
    const QString item = q(Utilidades::FormateaCodigo("2", 25));
    const QStringList antes = volcadotest::Volcado();
    clic(g, 2, id);
    testsupport::op().clear();

    // Each item window that shows: the first takes the keys, any other
    // (the F12 run again) is counted and closed.
    int veces = 0;
    bool ocupado = false;
    QTimer opera;
    opera.setInterval(20);
    QObject::connect(&opera, &QTimer::timeout, [&] {
        auto* f = qobject_cast<FrmTarmenoSuper*>(QApplication::activeModalWidget());
        // (the first one once its activation has read the item and put
        // the cursor in the VAT rate, as the operator sees it)
        if (!f || ocupado || !f->isVisible()
            || (veces == 0 && QApplication::focusWidget() != f->Txt(QStringLiteral("TasaIVA"))))
            return;
        ocupado = true;
        if (++veces == 1) {
            QLineEdit* lista = f->Txt(QStringLiteral("precio1"));
            QTest::mouseClick(lista, Qt::LeftButton, {}, lista->rect().center());
            QTest::keyClick(lista, Qt::Key_Home);
            QTest::keyClick(lista, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClicks(lista, QStringLiteral("250"));
            QTest::keyClick(lista, Qt::Key_Tab);
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : f, Qt::Key_F2);
        } else {
            f->close();
        }
        ocupado = false;
    });
    opera.start();
    QTest::keyClick(&g, Qt::Key_F12);
    QTest::qWait(200);
    opera.stop();
    EXPECT_EQ(veces, 1);
    EXPECT_FALSE(QApplication::activeModalWidget());
    // the window said where the new cost goes, once
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_TRUE(testsupport::op().messages().front().startsWith("El nuevo costo del articulo 2 queda en el borrador"));

    // the item's draft, by the logged user; nothing live
    const QString borrador = " FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B' AND IDARTICULO = " + item;
    ASSERT_EQ(valor("SELECT COUNT(*)" + borrador).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1" + borrador).toDouble(), 250);
    EXPECT_EQ(valor("SELECT USUARIO" + borrador).toString().trimmed(), QStringLiteral("ADMIN"));
    for (const QString& f : volcadotest::Diferencias(antes, volcadotest::Volcado()))
        EXPECT_TRUE(f.startsWith("+ V_MA_PRECIOS_BORRADOR: ") || f.startsWith("+ Control_Acceso: ")) << f.toStdString();

    // the sheet has the keys again: Down moves its current row
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 3);

    // the drafts window applies it
    FrmBorradorPrecios* b = verBorrador();
    ASSERT_TRUE(b);
    FlexGrid& r = *b->VlDbGrid1->MsFlexGrid;
    const int fila = filaDe(r, "2");
    ASSERT_GT(fila, 0);
    clic(r, fila, 1);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
    EXPECT_EQ(valor("SELECT COUNT(*)" + borrador).toInt(), 0);
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1 FROM V_TARMENO WHERE IDARTICULO = " + item).toDouble(), 250);

    // Whole database: the item's row in its drafted columns and stamps, its
    // sale lists in their cost and the mark-up their kept prices give over
    // it, and the access log; nothing else.
    const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
    QStringList quitadas, nuevas;
    for (const QString& f : cambios) {
        if (f.startsWith("+ Control_Acceso: "))
            continue;
        (f.startsWith("- ") ? quitadas : nuevas) << f.mid(2);
    }
    ASSERT_EQ(quitadas.size(), nuevas.size()) << cambios.join('\n').toStdString();
    const QString codigo = "IDARTICULO=" + Utilidades::FormateaCodigo("2", 25);
    bool item2 = false;
    for (int i = 0; i < quitadas.size(); ++i) {
        const QString tabla = quitadas[i].section(QStringLiteral(": "), 0, 0);
        EXPECT_TRUE(quitadas[i].contains(codigo)) << quitadas[i].toStdString();
        const QStringList cols = columnasCambiadas(quitadas[i], nuevas[i]);
        const QStringList permitidas = tabla == "V_TARMENO"
                                           ? QStringList{"PRECIO1", "COSTO", "UTILIDAD", "FHULTIMOCOSTO"}
                                           : QStringList{"COSTO", "UTILIDAD", "FECHAMODIFICACION"};
        EXPECT_TRUE(tabla == "V_TARMENO" || tabla == "V_MA_PRECIOS") << tabla.toStdString();
        for (const QString& c : cols)
            EXPECT_TRUE(permitidas.contains(c)) << tabla.toStdString() << " " << c.toStdString();
        item2 = item2 || (tabla == "V_TARMENO" && cols.contains("PRECIO1"));
    }
    EXPECT_TRUE(item2) << cambios.join('\n').toStdString();
}

// Station B (a connection of its own) deletes item 1 once the review
// shows its draft, on SQLite and PostgreSQL, with its drafts (as the
// suite's deletion does) or only its item and sale rows: "&Aplicar" tells
// that the item is gone, writes nothing and keeps what drafts are left.
class BorradorDosEstaciones : public dosestaciones::DosEstaciones {
protected:
    void SetUp() override
    {
        creaOficina("DOSBORRADOR");
        if (IsSkipped() || HasFatalFailure())
            return;
        VentanaArticulos::instala();
        w_ = planillatest::arranca(planillatest::lineaComando(b_, "ADMIN", "admin", "BORRADOR"));
        ASSERT_TRUE(w_);
    }
    void TearDown() override
    {
        cierraVentanas();
        PreciosVenta::Libera();
        planillatest::termina(w_);
        DosEstaciones::TearDown();
    }
    // The office's settings (key, value) as another station stores them,
    // read again here.
    void ajustes(const QList<std::pair<QString, QString>>& valores)
    {
        QStringList s;
        for (const auto& [clave, v] : valores)
            s << "DELETE FROM TA_CONFIGURACION WHERE CLAVE = " + q(clave)
              << "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES (" + q(clave) + ", 'DATOS', "
                     + q(v) + ", '')";
        estacionB(s);
        ModGlobal::LiberaCacheCfg();
    }

    QPointer<Frm_PlanillaEdt> w_;
};

TEST_P(BorradorDosEstaciones, AplicarOnAnItemDeletedAtAnotherStationTellsItAndWritesNothing)
{
    const QString uno = q(Utilidades::FormateaCodigo(QStringLiteral("1"), 25));
    const QString borradores = "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + uno;
    const QString borrador = "INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, "
                             "UTILIDAD, PRECIO" + ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed()
                             + ", USUARIO) VALUES ('   1', 'V', " + uno + ", 'LISTA GENERAL', 109.25, 83.07, 200, 'ADMIN')";
    const struct Caso {
        const char* nombre;
        QStringList enB;   // B's deletion of item 1
    } casos[] = {
        {"the item and its drafts", TablasArticulo::SentenciasBaja(Utilidades::FormateaCodigo(QStringLiteral("1"), 25))},
        {"the item and its sale rows", {"DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = " + uno,
                                        "DELETE FROM V_TARMENO WHERE IDARTICULO = " + uno}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        estacionB({"DELETE FROM V_MA_PRECIOS_BORRADOR", borrador});
        if (valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + uno).toInt() == 0)
            estacionB({"INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES (" + uno + ", 'DE NUEVO')"});
        QTest::mouseClick(w_->cmdVerBorrador, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(ventanas().isEmpty());
        FrmBorradorPrecios* b = ventanas().back();
        FlexGrid& g = *b->VlDbGrid1->MsFlexGrid;
        const int fila = filaDe(g, "1");
        ASSERT_GT(fila, 0);

        estacionB(k.enB);
        const int quedan = valor(borradores).toInt();
        const QStringList antes = volcadotest::Volcado();
        clic(g, fila, 1);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);   // one row selected: go on
        QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
        const auto& mensajes = testsupport::op().messages();
        ASSERT_EQ(mensajes.size(), 2u) << dosestaciones::mensajes().toStdString();
        EXPECT_EQ(mensajes[1], "El articulo 1 ya no existe: fue borrado en otra estacion. No se grabaron sus cambios.");
        EXPECT_EQ(valor(borradores).toInt(), quedan);
        // nothing written but the review's own rows, loaded again
        for (const QString& l : dosestaciones::Cambios(antes))
            EXPECT_TRUE(l.mid(2).startsWith("AUX_", Qt::CaseInsensitive)) << l.toStdString();
        cierraVentanas();
    }
}

// Station A, the sheet in drafts mode: item 19, Enter opens the sale price
// editor, LISTA GENERAL "Minorista" 480, Enter, F2: the draft carries that
// price and nothing the clerk did not change.  Station B then stores the
// item's cost 320; "Ver Borrador", "Aplicar", "Sí" prices the list over
// the cost stored then: 480 with the mark-up 50 it gives, and nothing else
// of the item changes.
TEST_P(BorradorDosEstaciones, ADraftCarriesWhatTheClerkChangedAndIsAppliedOverTheCostStoredThen)
{
    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    const QString item = q(Utilidades::FormateaCodigo(QStringLiteral("19"), 25));
    const QString suyo = " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + item;
    const QString vivo = " FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO = " + item;
    ASSERT_EQ(valor("SELECT COUNT(*)" + vivo).toInt(), 1);
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    FlexGrid& g = *w_->mGrilla;
    const int id = w_->ColId("IdArticulo");
    int fila = -1;
    for (int f = 1; f < g.Rows() && fila < 0; ++f)
        if (g.TextMatrix(f, id).trimmed() == QStringLiteral("19"))
            fila = f;
    ASSERT_GT(fila, 0);
    QStringList antes = volcadotest::Volcado();
    clic(g, fila, id);
    testsupport::op().clear();
    QTest::keyClick(&g, Qt::Key_Return);
    QApplication::processEvents();
    FrmPreciosVenta& e = PreciosVenta::Ventana();
    ASSERT_TRUE(e.isVisible());
    FlexGrid& p = *e.MSFlexGrid6;
    ASSERT_EQ(p.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
    ASSERT_EQ(p.TextMatrix(0, 3), QStringLiteral("Minorista"));
    clic(p, 1, 3);
    QTest::keyClicks(&p, QStringLiteral("4"));
    QTest::keyClicks(e.txtEditV, QStringLiteral("80"));
    QTest::keyClick(e.txtEditV, Qt::Key_Return);
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : &p, Qt::Key_F2);
    QApplication::processEvents();
    PreciosVenta::Libera();
    ASSERT_EQ(valor("SELECT COUNT(*)" + suyo).toInt(), 1) << dosestaciones::mensajes().toStdString();
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO" + clase + suyo).toDouble(), 480);
    for (const char* c : {"COSTO", "UTILIDAD", "PRECIO1", "PRECIO2", "PRECIO3", "IMPUESTOS", "TASAIVA"})
        EXPECT_TRUE(valor(QStringLiteral("SELECT ") + QLatin1String(c) + suyo).isNull()) << c;
    // nothing live
    for (const QString& l : dosestaciones::Cambios(antes))
        EXPECT_TRUE(l.startsWith("+ ") && (l.mid(2).startsWith("V_MA_PRECIOS_BORRADOR: ", Qt::CaseInsensitive)
                                           || l.mid(2).startsWith("Control_Acceso", Qt::CaseInsensitive)))
            << l.toStdString();

    estacionB({"UPDATE V_TARMENO SET COSTO = 320 WHERE IDARTICULO = " + item});
    antes = volcadotest::Volcado();
    QTest::mouseClick(w_->cmdVerBorrador, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(ventanas().isEmpty());
    FrmBorradorPrecios* b = ventanas().back();
    FlexGrid& r = *b->VlDbGrid1->MsFlexGrid;
    const int enRevision = filaDe(r, "19");
    ASSERT_GT(enRevision, 0);
    clic(r, enRevision, 1);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);   // one row selected: go on
    QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
    ASSERT_EQ(testsupport::op().messages().size(), 1u) << dosestaciones::mensajes().toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*)" + suyo).toInt(), 0);
    EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + vivo).toDouble(), 320);
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO" + clase + vivo).toDouble(), 480);
    EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD" + vivo).toDouble(), 50);
    // the list row's priced columns and stamps, the draft gone, the
    // review's own rows: nothing else
    QString quitada, puesta;
    for (const QString& l : dosestaciones::Cambios(antes)) {
        const QString fila = l.mid(2);
        if (fila.startsWith("AUX_", Qt::CaseInsensitive)
            || (l.startsWith("- ") && fila.startsWith("V_MA_PRECIOS_BORRADOR: ", Qt::CaseInsensitive)))
            continue;
        if (l.startsWith("- ") && fila.startsWith("V_MA_PRECIOS: ", Qt::CaseInsensitive) && quitada.isEmpty())
            quitada = l;
        else if (l.startsWith("+ ") && fila.startsWith("V_MA_PRECIOS: ", Qt::CaseInsensitive) && puesta.isEmpty())
            puesta = l;
        else
            ADD_FAILURE() << l.toStdString();
    }
    ASSERT_FALSE(puesta.isEmpty());
    for (const QString& c : columnasCambiadas(quitada, puesta))
        EXPECT_TRUE(QStringList({"COSTO", "UTILIDAD", "PRECIO" + clase, "USUARIO", "DESDETRIGGER"}).contains(c))
            << c.toStdString();
    cierraVentanas();
}

// The amount columns of a sale-list draft that hold a value, named.
QStringList llevadas(const QString& donde)
{
    QStringList out;
    for (const char* c : {"COSTO", "UTILIDAD", "PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5", "PRECIO6",
                          "PRECIO7", "PRECIO8", "PRECIO9", "PRECIO10", "CANTIDADOF2", "CANTIDADOF3", "IMPUESTOS",
                          "TASAIVA", "DTO1", "PORCSEGURO"})
        if (!valor(QStringLiteral("SELECT ") + QLatin1String(c) + donde).isNull())
            out << QLatin1String(c);
    return out;
}

// The review's row of item `codigo` chosen and "Aplicar" answered Yes, as
// the clerk does; `tras` answers what the run asks then.
void aplicaEnRevision(Frm_PlanillaEdt& w, const QString& codigo,
                      const std::function<void()>& tras = {})
{
    QTest::mouseClick(w.cmdVerBorrador, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(ventanas().isEmpty());
    FrmBorradorPrecios* b = ventanas().back();
    FlexGrid& r = *b->VlDbGrid1->MsFlexGrid;
    const int fila = filaDe(r, codigo);
    ASSERT_GT(fila, 0) << codigo.toStdString();
    clic(r, fila, 1);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);   // one row selected: go on
    if (tras)
        tras();
    QTest::mouseClick(b->cmdAplicar, Qt::LeftButton);
    QApplication::processEvents();
    cierraVentanas();
}

// The increase window as the clerk runs it: its first entry ticked, 10
// typed, "Aplicar" answered Yes, then "Salir".
void diezPorCientoAlPrimero(frmAumentoBorradorPrecios& v)
{
    QTreeWidget& l = *v.lstListas;
    const QRect fila = l.visualItemRect(l.topLevelItem(0));
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, QPoint(fila.left() + 10, fila.center().y()));
    if (l.topLevelItem(0)->checkState(0) != Qt::Checked)   // the box sits after the indentation
        l.topLevelItem(0)->setCheckState(0, Qt::Checked);
    v.txtAumento->setFocus();
    v.txtAumento->selectAll();
    QTest::keyClick(v.txtAumento, Qt::Key_Delete);
    QTest::keyClicks(v.txtAumento, QStringLiteral("10"));
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(v.cmdAplicar, Qt::LeftButton);
    QTest::mouseClick(v.cmdSalir, Qt::LeftButton);
}

// The sheet's increase button pressed, `prepara` done in the window it
// opens, then 10 % on its first entry; false when no window came.
bool diezPorCiento(QAbstractButton& cmdAumento, const std::function<void(frmAumentoBorradorPrecios&)>& prepara = {})
{
    bool visto = false;
    testsupport::op().clear();
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) {
        auto* v = r ? qobject_cast<frmAumentoBorradorPrecios*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (!v)
            return QVariant(0);
        visto = true;
        v->show();
        if (prepara)
            prepara(*v);
        diezPorCientoAlPrimero(*v);
        return QVariant(0);
    });
    QTest::mouseClick(&cmdAumento, Qt::LeftButton);
    return visto;
}

// Station A, the sheet in drafts mode: "Aumentar % o MarkUP", LISTA
// GENERAL, 10, "Aplicar aumento", Yes: item 19's draft holds its new price
// and nothing else (no cost, no mark-up, no other price), and nothing live
// changes price.  Station B then stores the item's cost 320; "Ver
// Borrador", "Aplicar" prices the list over that cost: the drafted price
// with the mark-up it gives over 320.
TEST_P(BorradorDosEstaciones, AMassIncreaseDraftsItsNewPriceOnlyAndIsAppliedOverTheCostStoredThen)
{
    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    const QString item = q(Utilidades::FormateaCodigo(QStringLiteral("19"), 25));
    const QString suyo = " FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = " + item;
    const QString vivo = " FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO = " + item;
    ASSERT_EQ(valor("SELECT CONIVA" + vivo).toInt(), 0);
    ajustes({{"RETAIL", "SI"}, {"PreciosArticulosPorBorrador", "SI"}});
    const Currency precio = Currency::fromVariant(valor("SELECT PRECIO" + clase + vivo));
    const Currency nuevo = Currency::fromDouble(precio.toDouble() * 1.1).round(2);
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(diezPorCiento(*w_->cmdAumento));
    ASSERT_EQ(valor("SELECT COUNT(*)" + suyo).toInt(), 1) << dosestaciones::mensajes().toStdString();
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO" + clase + suyo)), nuevo);
    EXPECT_EQ(llevadas(suyo), QStringList({"PRECIO" + clase}));
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO" + clase + vivo)), precio);

    estacionB({"UPDATE V_TARMENO SET COSTO = 320 WHERE IDARTICULO = " + item});
    ASSERT_NO_FATAL_FAILURE(aplicaEnRevision(*w_, QStringLiteral("19")));
    EXPECT_EQ(valor("SELECT COUNT(*)" + suyo).toInt(), 0) << dosestaciones::mensajes().toStdString();
    EXPECT_EQ(Currency::fromVariant(valor("SELECT COSTO" + vivo)), Currency(320));
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO" + clase + vivo)), nuevo);
    EXPECT_NEAR(valor("SELECT UTILIDAD" + vivo).toDouble(), (nuevo.toDouble() / 320 - 1) * 100, 0.005);
}

// Station A, the sheet in drafts mode, mark-ups kept: item 1's base draft
// of a new cost applied, and "Aceptar" in the composites' confirmation:
// COMBO-ASADO (made of item 1) and COMBO-FAMILIAR (made of COMBO-ASADO)
// take their new costs, and each list of COMBO-FAMILIAR a draft of the
// price its kept mark-up gives over its cost, and nothing else (no cost,
// no mark-up, no other price).  Station B then stores COMBO-FAMILIAR's
// cost 5000; its drafts applied price each list over 5000, with the
// mark-up the drafted price gives.
TEST_P(BorradorDosEstaciones, ACompositeRepricedAsDraftsCarriesItsNewPriceOnly)
{
    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    ASSERT_EQ(clase, QStringLiteral("4"));
    ajustes({{"RespetarMKUP", "SI"}, {"PreciosArticulosPorBorrador", "SI"}});
    const QString uno = q(Utilidades::FormateaCodigo(QStringLiteral("1"), 25));
    const QString combo = q(Utilidades::FormateaCodigo(QStringLiteral("COMBO-FAMILIAR"), 25));
    const QString suyos = " FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V' AND IDARTICULO = " + combo;
    const QString vivos = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = " + combo;
    const double costoCombo = valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + combo).toDouble();
    const QStringList listas = [&] {
        QStringList l;
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT IDLISTA" + vivos + " ORDER BY IDLISTA", nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            l << rs.value(0).toString();
        return l;
    }();
    ASSERT_FALSE(listas.isEmpty());
    const auto deLista = [&](const QString& tabla, const QString& columna, const QString& lista) {
        return valor("SELECT " + columna + " FROM " + tabla + " WHERE TIPOLISTA = 'V' AND IDARTICULO = " + combo
                     + " AND IDLISTA = " + q(lista));
    };
    QHash<QString, double> precios;
    for (const QString& l : listas)
        precios[l] = deLista("V_MA_PRECIOS", "PRECIO4", l).toDouble();

    estacionB({"INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, USUARIO) VALUES "
               "('', 'B', " + uno + ", 'Lista Base', 200, 'ADMIN')"});
    int confirmados = 0;
    const auto confirma = [&](const OperatorPrompt& p, ModalRequest*) {
        if (p.text == QLatin1String("FrmConfirmar"))
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<FrmConfirmar*>(v); d && d->Insumos) {
                    ++confirmados;
                    QTest::mouseClick(d->cmdAutorizar, Qt::LeftButton);
                }
        return QVariant(1);
    };
    ASSERT_NO_FATAL_FAILURE(aplicaEnRevision(*w_, QStringLiteral("1"), [&] {
        for (int i = 0; i < 3; ++i)
            testsupport::op().push(confirma);
    }));
    ASSERT_EQ(confirmados, 1) << dosestaciones::mensajes().toStdString();
    const double nuevoCosto = valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + combo).toDouble();
    ASSERT_NE(nuevoCosto, costoCombo);
    ASSERT_EQ(valor("SELECT COUNT(*)" + suyos).toInt(), int(listas.size())) << dosestaciones::mensajes().toStdString();
    QHash<QString, double> drafted;
    for (const QString& l : listas) {
        SCOPED_TRACE(l.toStdString());
        const QString suyo = suyos + " AND IDLISTA = " + q(l);
        EXPECT_EQ(llevadas(suyo), QStringList({"PRECIO4"}));
        drafted[l] = valor("SELECT PRECIO4" + suyo).toDouble();
        EXPECT_NE(drafted[l], precios[l]);
        // nothing live changes price
        EXPECT_EQ(deLista("V_MA_PRECIOS", "PRECIO4", l).toDouble(), precios[l]);
    }

    estacionB({"UPDATE V_TARMENO SET COSTO = 5000 WHERE IDARTICULO = " + combo});
    ASSERT_NO_FATAL_FAILURE(aplicaEnRevision(*w_, QStringLiteral("COMBO-FAMILIAR")));
    EXPECT_EQ(valor("SELECT COUNT(*)" + suyos).toInt(), 0) << dosestaciones::mensajes().toStdString();
    for (const QString& l : listas) {
        SCOPED_TRACE(l.toStdString());
        EXPECT_DOUBLE_EQ(deLista("V_MA_PRECIOS", "PRECIO4", l).toDouble(), drafted[l]);
        EXPECT_DOUBLE_EQ(deLista("V_MA_PRECIOS", "COSTO", l).toDouble(), 5000);
        const double neto = deLista("V_MA_PRECIOS", "CONIVA", l).toInt() ? drafted[l] / 1.21 : drafted[l];
        EXPECT_NEAR(deLista("V_MA_PRECIOS", "UTILIDAD", l).toDouble(), (neto / 5000 - 1) * 100, 0.005);
    }
}

// Station A, the sheet in drafts mode with mark-ups kept: "Aumentar % o
// MarkUP", "Sobre Costos", "1 - PRECIO PROVEEDOR", 10, "Aplicar aumento",
// Yes: nothing live changes, and item 19's draft holds the new supplier
// price, the cost it gives and the list's new price, nothing else (no
// mark-up, freight, insurance or other price).  Station B then stores the
// item's freight 10 (its cost with it) and the list's "Oferta" price 999;
// "Ver Borrador", "Aplicar" brings the supplier price into the item as
// stored then: the cost counts B's freight, the list takes that cost and
// its drafted price with the mark-up it gives, B's price stays, and
// nothing else of the item or the list changes.
TEST_P(BorradorDosEstaciones, ACostRunDraftsWhatItChangesAndIsAppliedOverTheItemStoredThen)
{
    ASSERT_EQ(ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed(), QStringLiteral("4"));
    ajustes({{"RETAIL", "SI"}, {"PreciosArticulosPorBorrador", "SI"}, {"RespetarMKUP", "SI"}});
    const QString item = q(Utilidades::FormateaCodigo(QStringLiteral("19"), 25));
    const QString suyo = " FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = " + item;
    const QString vivo = " FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO = " + item;
    const QString articulo = " FROM V_TARMENO WHERE IDARTICULO = " + item;
    const auto importe = [](const QString& sql) { return Currency::fromVariant(valor(sql)); };
    ASSERT_EQ(valor("SELECT CONIVA" + vivo).toInt(), 0);
    ASSERT_EQ(importe("SELECT PRECIO2" + articulo), Currency());
    ASSERT_EQ(importe("SELECT COSTO" + articulo), importe("SELECT PRECIO1" + articulo));
    const Currency proveedor = importe("SELECT PRECIO1" + articulo);
    const Currency deLaLista = importe("SELECT PRECIO1" + vivo);
    const Currency nuevo = Currency::fromDouble(proveedor.toDouble() * 1.1).round(2);
    const Currency venta = Currency::fromDouble(nuevo.toDouble() * 1.4);   // the list's mark-up 40 over it
    ASSERT_NE(venta, importe("SELECT PRECIO4" + vivo));

    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    QApplication::processEvents();
    QStringList antes = volcadotest::Volcado();
    ASSERT_TRUE(diezPorCiento(*w_->cmdAumento, [](frmAumentoBorradorPrecios& v) {
        QTest::mouseClick(v.ChkProveedor, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(5, 5));
        EXPECT_EQ(v.lstListas->topLevelItem(0)->text(0), QStringLiteral("1 - PRECIO PROVEEDOR"));
    }));
    ASSERT_EQ(valor("SELECT COUNT(*)" + suyo).toInt(), 1) << dosestaciones::mensajes().toStdString();
    EXPECT_EQ(llevadas(suyo), QStringList({"COSTO", "PRECIO1", "PRECIO4"}));
    EXPECT_EQ(importe("SELECT PRECIO1" + suyo), nuevo);
    EXPECT_EQ(importe("SELECT COSTO" + suyo), nuevo);
    EXPECT_EQ(importe("SELECT PRECIO4" + suyo), venta);
    EXPECT_TRUE(valor("SELECT NOMBRE" + suyo).toString().startsWith('*'));
    // nothing live: the whole database but the new drafts (and the run's
    // own work rows) as it was
    int borradores = 0;
    for (const QString& l : dosestaciones::Cambios(antes)) {
        const QString fila = l.mid(2);
        if (fila.startsWith("AUX_", Qt::CaseInsensitive) || fila.startsWith("Control_Acceso", Qt::CaseInsensitive))
            continue;
        EXPECT_TRUE(l.startsWith("+ ") && fila.startsWith("V_MA_PRECIOS_BORRADOR: ", Qt::CaseInsensitive))
            << l.toStdString();
        ++borradores;
    }
    EXPECT_GT(borradores, 0);

    estacionB({"UPDATE V_TARMENO SET PRECIO2 = 10, COSTO = " + (proveedor + Currency(10)).toString()
                   + " WHERE IDARTICULO = " + item,
               "UPDATE V_MA_PRECIOS SET PRECIO5 = 999 WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO = "
                   + item});
    antes = volcadotest::Volcado();
    ASSERT_NO_FATAL_FAILURE(aplicaEnRevision(*w_, QStringLiteral("19"), [] {
        // the new cost's confirmation for the items that follow it, if asked
        testsupport::op().pushAnswer(Msg::Yes);
    }));
    EXPECT_EQ(valor("SELECT COUNT(*)" + suyo).toInt(), 0) << dosestaciones::mensajes().toStdString();
    const Currency costo = nuevo + Currency(10);
    EXPECT_EQ(importe("SELECT PRECIO1" + articulo), nuevo);
    EXPECT_EQ(importe("SELECT PRECIO2" + articulo), Currency(10));
    EXPECT_EQ(importe("SELECT COSTO" + articulo), costo);
    EXPECT_EQ(importe("SELECT COSTO" + vivo), costo);
    EXPECT_EQ(importe("SELECT PRECIO4" + vivo), venta);
    EXPECT_NEAR(valor("SELECT UTILIDAD" + vivo).toDouble(), (venta.toDouble() / costo.toDouble() - 1) * 100, 0.005);
    EXPECT_EQ(importe("SELECT PRECIO5" + vivo), Currency(999));
    EXPECT_EQ(importe("SELECT PRECIO1" + vivo), deLaLista);
    // item 19's row and list row in their changed columns and stamps, its
    // draft gone, the review's own rows: nothing else
    for (const QString& l : dosestaciones::Cambios(antes)) {
        const QString fila = l.mid(2);
        if (fila.startsWith("AUX_", Qt::CaseInsensitive))
            continue;
        if (l.startsWith("- ") && fila.startsWith("V_MA_PRECIOS_BORRADOR: ", Qt::CaseInsensitive)) {
            EXPECT_TRUE(fila.contains("IDARTICULO=" + Utilidades::FormateaCodigo(QStringLiteral("19"), 25),
                                      Qt::CaseInsensitive))
                << l.toStdString();
            continue;
        }
        if (!l.startsWith("- "))
            continue;
        const QString tabla = fila.section(QStringLiteral(": "), 0, 0).toUpper();
        ASSERT_TRUE(tabla == "V_TARMENO" || tabla == "V_MA_PRECIOS") << l.toStdString();
        QString puesta;
        for (const QString& m : dosestaciones::Cambios(antes))
            if (m.startsWith("+ ") && m.mid(2).section(QStringLiteral(": "), 0, 0).toUpper() == tabla)
                puesta = m;
        ASSERT_FALSE(puesta.isEmpty()) << l.toStdString();
        const QStringList permitidas = tabla == "V_TARMENO"
                                           ? QStringList{"PRECIO1", "COSTO", "FHULTIMOCOSTO", "USUARIO", "DESDETRIGGER",
                                                         "FECHAMODIFICACION"}
                                           : QStringList{"COSTO", "UTILIDAD", "PRECIO4", "USUARIO", "DESDETRIGGER",
                                                         "FECHAMODIFICACION"};
        for (const QString& c : columnasCambiadas(l, puesta))
            EXPECT_TRUE(permitidas.contains(c)) << tabla.toStdString() << " " << c.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, BorradorDosEstaciones, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
