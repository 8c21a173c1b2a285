// The item window as a clerk uses it, through the program's own start-up:
// the sheet opens the item of its key column after a column choice, keys
// pressed with Ctrl act on the box, Enter presses a focused button, the
// command bar takes the window's style and lays itself out, the status bar
// shows the session, an export that nothing opens says where it went, and
// the price sub-tab keeps each heading over its boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/grid/grillalogica.h"
#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/utilvel.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "testsupport.h"
#include "ui/barraestado.h"
#include "ui/estilos.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("OFICIO32");

class Oficio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(creaBaseArranque(kBase, 40, &error)) << error.toStdString();
        w_ = arrancaPrograma(kBase);
        ASSERT_TRUE(w_);
        w_->ChkLimpiar->setChecked(false);
    }
    static void TearDownTestSuite() { terminaArranque(w_, kBase); }
    void SetUp() override
    {
        ASSERT_TRUE(w_);
        testsupport::op().clear();
        w_->Inicializa();
        QApplication::processEvents();
    }
    void TearDown() override { testsupport::op().clear(); }

    static void abre(const QString& codigo) { tecleaCodigo(*w_, codigo); }

    static inline FrmTarmenoSuper* w_ = nullptr;
};

TEST_F(Oficio, SheetOpensTheItemOfItsKeyColumnAfterAColumnChoice)
{
    FrmTarmenoSuper& w = *w_;
    w.SSTab1->setCurrentIndex(6);
    ASSERT_FALSE(w.VlDbGrid1->isHidden());
    w.VlDbGrid1->setSelectorColumnas([](SeleccionColumnas& s) {
        s.Cargar();
        for (auto& e : s.lista)
            e.marcada = e.titulo.compare("DESCRIPCION", Qt::CaseInsensitive) == 0
                        || e.titulo.compare("COSTO", Qt::CaseInsensitive) == 0
                        || e.titulo.compare("PRECIO1", Qt::CaseInsensitive) == 0;
        s.Aplicar();
        return true;
    });
    w.VlDbGrid1->cmdColumnas_Click();
    w.VlDbGrid1->setSelectorColumnas({});
    QApplication::processEvents();
    FlexGrid* g = w.VlDbGrid1->MsFlexGrid;
    const int clave = GrillaLogica::IndexColGrid("Articulo", g->modelo());
    const int costo = GrillaLogica::IndexColGrid("COSTO", g->modelo());
    ASSERT_LT(clave, g->Cols());
    ASSERT_LT(costo, g->Cols());
    EXPECT_EQ(clave, g->Cols() - 1);   // the key column came last
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath("issue32-planilla-columnas.png")));

    // Amounts in the regional form with two decimals.
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_TRUE(QRegularExpression("^\\d+,\\d\\d$").match(g->TextMatrix(r, costo)).hasMatch())
            << g->TextMatrix(r, costo).toStdString();

    g->setRow(3);
    const QString codigo = g->TextMatrix(3, clave).trimmed();
    w.VlDbGrid1_MsFlexGridDblClick();
    EXPECT_EQ(w.txtFields[0]->text(), codigo);
    EXPECT_TRUE(w.mModificacion);
    EXPECT_FALSE(w.mAlta);
}

// With the installed font the sheet's filter row and the command bar show
// their captions whole at the window's own size: the page-size box shows
// "5000", "Registros:" is not covered by it, every button stays inside the
// frame, and the bar's "Carga Rapida" is not cut to "Carga...".
TEST_F(Oficio, NoCaptionIsCutOnTheSheetOrTheBar)
{
    FrmTarmenoSuper& w = *w_;
    w.SSTab1->setCurrentIndex(6);
    QApplication::processEvents();
    VlDbGrid* g = w.VlDbGrid1;
    auto* filtros = g->findChild<QFrame*>("FrmFiltros");
    auto* etiqueta = filtros->findChild<QLabel*>("Label1");
    auto* registros = filtros->findChild<QComboBox*>("CboRegistros");
    ASSERT_TRUE(etiqueta && registros);
    EXPECT_EQ(registros->currentText(), "5000");
    EXPECT_GE(registros->width(), registros->fontMetrics().horizontalAdvance("5000") + 20);
    EXPECT_GE(registros->x(), etiqueta->x() + etiqueta->fontMetrics().horizontalAdvance("Registros:"));
    int anterior = registros->geometry().right();
    for (const char* n : {"txtBuscar", "CboFiltroCampo", "BUSCAR", "ACTUALIZAR", "AJUSTACOL", "Excel"}) {
        QWidget* c = filtros->findChild<QWidget*>(n);
        ASSERT_TRUE(c) << n;
        EXPECT_GT(c->x(), anterior) << n;   // no overlap with the control before it
        EXPECT_LE(c->geometry().right(), filtros->width()) << n;
        if (auto* b = qobject_cast<QToolButton*>(c))
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << n;
        anterior = c->geometry().right();
    }
    EXPECT_LE(g->x() + filtros->geometry().right(), w.width());
    // The search box keeps room for its prompt.
    auto* buscar = filtros->findChild<QLineEdit*>("txtBuscar");
    EXPECT_GE(buscar->width(), buscar->fontMetrics().horizontalAdvance("Ingrese el texto a buscar...") + 4);
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath("issue32-planilla.png")));

    const UtilVelModelo& m = w.UtilVel1->modelo();
    const int i = m.FindItem("CARGARAPIDA");
    ASSERT_GE(i, 0);
    EXPECT_EQ(m.elementos(i).titulo.textoMostrado, QString("Carga Rapida").replace(' ', QChar(0x00A0)));
    w.SSTab1->setCurrentIndex(0);
}

// The offer note of the price sub-tab shows whole at the window's own
// size: its lines fit the room it is given, and it covers no other box.
TEST_F(Oficio, TheOfferNoteShowsWhole)
{
    FrmTarmenoSuper& w = *w_;
    abre("1");
    w.SSTab1->setCurrentIndex(0);
    w.SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    QLabel* nota = w.lblLabels[1];
    ASSERT_TRUE(nota->isVisible());
    ASSERT_TRUE(nota->text().startsWith("Cantidad de articulos disponibles"));
    EXPECT_LE(nota->heightForWidth(nota->width()), nota->height());
    QWidget* marco = nota->parentWidget();
    EXPECT_LE(nota->geometry().bottom(), marco->height());
    EXPECT_LE(nota->geometry().right(), marco->width());
    for (QWidget* otro : marco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (otro != nota && otro->isVisible())
            EXPECT_FALSE(otro->geometry().intersects(nota->geometry())) << otro->objectName().toStdString();
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath("issue32-nota-oferta.png")));
}

// The sale-price grid below the tabs leaves the picture panel's barcode box
// and its note in sight.
TEST_F(Oficio, TheSaleGridCoversNoPartOfThePicturePanel)
{
    FrmTarmenoSuper& w = *w_;
    abre("1");
    QApplication::processEvents();
    const QRect rejilla(w.MSFlexGrid6->mapTo(&w, QPoint(0, 0)), w.MSFlexGrid6->size());
    for (QWidget* c : {static_cast<QWidget*>(w.txtCodigoBarra), static_cast<QWidget*>(w.lblLabels[30])}) {
        ASSERT_TRUE(c->isVisible()) << c->objectName().toStdString();
        EXPECT_FALSE(rejilla.intersects(c->geometry())) << c->objectName().toStdString();
    }
}

// The browse grid of "Planilla" spans the window (its filter bar needs the
// room): the picture panel steps aside while it is shown, so that no part
// of the panel lies under the grid, and comes back with another tab.
TEST_F(Oficio, ThePlanillaGridLiesOverNoPartOfThePicturePanel)
{
    FrmTarmenoSuper& w = *w_;
    abre("1");
    QApplication::processEvents();
    QList<QWidget*> panel{w.PicLogo, w.txtCodigoBarra, w.lblLabels[30], w.LblMensaje, w.imglogo};
    for (QPushButton* b : w.botones)
        panel << b;
    QList<QWidget*> vistos;
    for (QWidget* c : panel)
        if (c->isVisible())
            vistos << c;
    ASSERT_TRUE(vistos.contains(w.PicLogo) && vistos.contains(w.txtCodigoBarra));
    QTabBar* barra = w.SSTab1->tabBar();
    const auto clic = [&](const QString& titulo) {
        for (int i = 0; i < w.SSTab1->count(); ++i)
            if (w.SSTab1->tabText(i) == titulo)
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        QApplication::processEvents();
    };
    for (int vez = 0; vez < 2; ++vez) {
        clic("Planilla");
        ASSERT_TRUE(w.VlDbGrid1->isVisible());
        const QRect rejilla(w.VlDbGrid1->mapTo(&w, QPoint(0, 0)), w.VlDbGrid1->size());
        for (QWidget* c : panel)
            if (c->isVisible())
                EXPECT_FALSE(rejilla.intersects(QRect(c->mapTo(&w, QPoint(0, 0)), c->size())))
                    << c->objectName().toStdString();
        if (vez == 0)
            EXPECT_TRUE(w.grab().save(testsupport::capturaPath("itemwindow_planilla_sin_panel.png")));
        clic(w.SSTab1->tabText(0));
        EXPECT_TRUE(w.VlDbGrid1->isHidden());
        for (QWidget* c : panel)
            EXPECT_EQ(c->isVisible(), vistos.contains(c)) << c->objectName().toStdString();
    }
}

// The price sub-tab: each heading stands right over the boxes it names,
// and the discount boxes say which discount they hold.
TEST_F(Oficio, PriceHeadingsStandOverTheirBoxes)
{
    FrmTarmenoSuper& w = *w_;
    abre("1");
    w.SSTab1->setCurrentIndex(0);
    w.SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    // A heading by its text; the class titles are not headings (class 2 of
    // the demo is named "Flete", as the freight's heading).
    const auto titulo = [&w](const char* texto) -> QWidget* {
        for (QLabel* l : w.FrmCosto->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(texto) && l != w.lblClase[0] && l != w.lblClase[1])
                return l;
        return nullptr;
    };
    const auto cajas = [&w](std::initializer_list<const char*> campos) {
        std::vector<QWidget*> v;
        for (const char* c : campos)
            v.push_back(w.Txt(QString::fromLatin1(c)));
        return v;
    };
    const auto rect = [&w](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    const struct {
        const char* caso;
        QWidget* encabezado;
        std::vector<QWidget*> debajo;
    } casos[] = {
        {"last cost", titulo(" Ultima  Act. de Costo"), cajas({"FhUltimoCosto"})},
        {"dated discounts", titulo("Bonificacion %."), cajas({"Dto4", "Dto5", "Dto6"})},
        {"their dates", titulo("Fecha Desde/Hasta"), cajas({"FhDtoDesde", "FhDtoHasta"})},
        {"VAT", titulo("IVA %"), cajas({"TasaIVA"})},
        {"list price", w.lblClase[0], cajas({"precio1"})},
        {"discounts", titulo("Descuentos %."), cajas({"Dto1", "Dto2", "Dto3", "Dto7", "Dto8", "Dto9"})},
        {"surcharges", titulo("            Recargos    %."), cajas({"Rec1", "Rec2", "Rec3"})},
        {"internal taxes", titulo("Impuesto.Int."), cajas({"Impuestos"})},
        {"net price", titulo("P.N .Prov."), {w.PrecioNeto}},
        {"tariff", titulo("Cod."), cajas({"IdTarifaFlete"})},
        {"freight label", titulo("Flete"), {w.LblDescFlete}},
        {"freight amount", w.lblClase[1], cajas({"precio2"})},
        {"insurance", titulo("   %     Seguro "), cajas({"PorcSeguro", "precio3"})},
        {"cost", titulo("Costo:"), cajas({"Costo"})},
        {"notes", titulo(" Observaciones"), cajas({"Observaciones"})},
        {"offer stock",
         titulo("Cantidad de articulos disponibles para las ofertas. Una vez vendida esta cantidad, la oferta "
                "perderá vigencia."),
         cajas({"StockOferta"})},
    };
    for (const auto& k : casos) {
        ASSERT_TRUE(k.encabezado) << k.caso;
        ASSERT_TRUE(k.encabezado->isVisible()) << k.caso;
        const QRect e = rect(k.encabezado);
        for (QWidget* c : k.debajo) {
            ASSERT_TRUE(c->isVisible()) << k.caso;
            const QRect r = rect(c);
            EXPECT_GE(r.top(), e.bottom()) << k.caso << " " << c->objectName().toStdString();
            EXPECT_LE(r.top() - e.bottom(), 6) << k.caso << " " << c->objectName().toStdString();
            EXPECT_TRUE(e.left() <= r.center().x() && r.center().x() <= e.right())
                << k.caso << " " << c->objectName().toStdString();
        }
    }
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(w.Txt(QStringLiteral("Dto%1").arg(i))->toolTip(), QStringLiteral("Dto %1").arg(i));
}

// On every tab and sub-tab of a demo item, no check box, button or
// one-line caption shows less than its text (the descriptions beside coded
// boxes give way by design: they end in "..." and show the whole text as a
// tip).
TEST_F(Oficio, NoCaptionIsCutOnAnyTab)
{
    FrmTarmenoSuper& w = *w_;
    abre("1");
    auto revisa = [&](const std::string& donde) {
        QApplication::processEvents();
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (!c->isVisible() || c->width() <= 0)
                continue;
            QString texto;
            if (auto* b = qobject_cast<QAbstractButton*>(c))
                texto = b->text();
            else if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap()
                     && l->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored && l->pixmap().isNull())
                texto = l->text();
            if (texto.trimmed().isEmpty() || qobject_cast<QToolButton*>(c))
                continue;
            texto.remove(u'&');
            const int necesita = c->fontMetrics().horizontalAdvance(texto);
            EXPECT_GE(c->contentsRect().width() + 2, qobject_cast<QAbstractButton*>(c) ? c->sizeHint().width() - 8 : necesita)
                << donde << ": " << c->objectName().toStdString() << " \"" << texto.toStdString() << "\"";
        }
    };
    for (int t = 0; t < w.SSTab1->count() - 1; ++t) {
        w.SSTab1->setCurrentIndex(t);
        if (t == 0)
            for (int s = 0; s < w.SSTab2->count(); ++s) {
                w.SSTab2->setCurrentIndex(s);
                revisa("tab 0." + std::to_string(s));
            }
        else
            revisa("tab " + std::to_string(t));
    }
    w.SSTab1->setCurrentIndex(0);
}

TEST_F(Oficio, KeysWithCtrlActOnTheBoxAndNeverAsLetters)
{
    FrmTarmenoSuper& w = *w_;
    abre("1");
    ASSERT_TRUE(w.mModificacion);
    QLineEdit* rubro = w.Txt("IdRubro");
    rubro->setFocus();
    const QString antes = rubro->text();
    ASSERT_FALSE(antes.isEmpty());

    QTest::keyClick(rubro, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(w.BusquedaCodigo1->isHidden());
    EXPECT_EQ(rubro->text(), antes);
    EXPECT_EQ(rubro->selectedText(), antes);

    QTest::keyClick(rubro, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), antes);
    QTest::keyClick(rubro, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(rubro->text(), "");
    QTest::keyClick(rubro, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rubro->text(), antes);
    QTest::keyClick(rubro, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rubro->text(), "");
    EXPECT_TRUE(w.BusquedaCodigo1->isHidden());

    // A plain letter still opens the search box.
    QTest::keyClick(rubro, Qt::Key_A);
    EXPECT_FALSE(w.BusquedaCodigo1->isHidden());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// F2 in a box saves and puts the focus in the code box: the key released
// there is no typing in it, so the search box stays closed.
TEST_F(Oficio, TheKeyThatSavedOpensNoSearchInTheCodeBox)
{
    FrmTarmenoSuper& w = *w_;
    abre("1");
    ASSERT_TRUE(w.mModificacion);
    QLineEdit* descripcion = w.txtFields[1];
    descripcion->setFocus();
    ASSERT_TRUE(w.BusquedaCodigo1->isHidden());
    QTest::keyPress(descripcion, Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_TRUE(w.BusquedaCodigo1->isHidden()) << "after the press";
    QTest::keyRelease(w.txtFields[0], Qt::Key_F2);
    EXPECT_TRUE(w.BusquedaCodigo1->isHidden());

    // Typing in the code box itself still opens it.
    w.txtFields[0]->setFocus();
    QTest::keyClick(w.txtFields[0], Qt::Key_1);
    EXPECT_FALSE(w.BusquedaCodigo1->isHidden());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

TEST_F(Oficio, EnterPressesTheFocusedButton)
{
    FrmTarmenoSuper& w = *w_;
    w.txtFields[0]->setText("XYZ");
    w.cmdlibre->setFocus();
    QTest::keyClick(w.cmdlibre, Qt::Key_Return);
    EXPECT_NE(w.txtFields[0]->text(), "XYZ");   // the first free code
    EXPECT_FALSE(w.txtFields[0]->text().isEmpty());
}

TEST_F(Oficio, CommandBarTakesTheWindowStyle)
{
    FrmTarmenoSuper& w = *w_;
    UtilVel* barra = w.UtilVel1;
    // The window's style reaches the real bar (the load then gives it the
    // configured theme of its own).
    const int propio = barra->Theme();
    ModGlobal::AplicaEstiloFormulario(&w, true, -1);
    EXPECT_EQ(barra->Theme(), 5);
    const QImage img = barra->grab().toImage();
    img.save(testsupport::capturaPath("issue32-barra.png"));
    EXPECT_EQ(QColor(img.pixel(img.width() - 3, 3)), QColor(122, 122, 122));
    barra->setTheme(propio);
}

// A bar configured before its window is shown lays itself out when shown:
// the panel band below the buttons is there, in the style's colour.
TEST(BarraComandos, LaysItselfOutWhenShownAndResized)
{
    QWidget host;
    host.setObjectName("FrmPrueba");
    host.resize(640, 140);
    auto* barra = new UtilVel(&host);
    barra->setObjectName("UtilVel1");
    barra->setGeometry(0, 0, 640, 100);
    barra->LoadDefaultItems();
    ModGlobal::AplicaEstiloFormulario(&host, true, -1);
    EXPECT_EQ(barra->Theme(), 5);
    host.show();
    QApplication::processEvents();
    QImage img = barra->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(630, 5)), QColor(122, 122, 122));
    EXPECT_EQ(QColor(img.pixel(630, 90)), QColor(150, 150, 150));
    // Taller: the band follows the new size.
    barra->resize(640, 130);
    QApplication::processEvents();
    img = barra->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(630, 120)), QColor(150, 150, 150));
}

TEST_F(Oficio, StatusBarShowsTheSession)
{
    FrmTarmenoSuper& w = *w_;
    BarraEstado* b = w.sbStatusBar;
    ASSERT_TRUE(b->Panel("SERVER"));
    EXPECT_EQ(b->Panel("SERVER")->text(), "Srv: sqlite");
    EXPECT_EQ(b->Panel("BASEDEDATOS")->text(), "Db: " + kBase);
    EXPECT_EQ(b->Panel("USUARIO")->text(), "Uid: ADMIN");
    EXPECT_TRUE(b->Panel("CAJA")->text().startsWith("1 "));
    EXPECT_TRUE(b->Panel("VERSION")->text().startsWith("V."));
    EXPECT_TRUE(b->Panel("SERVER")->isVisible());
    EXPECT_GT(b->Panel("SERVER")->width(), 20);
}

TEST_F(Oficio, ExportThatNothingOpensSaysWhereTheWorkbookWent)
{
    FrmTarmenoSuper& w = *w_;
    w.SSTab1->setCurrentIndex(6);
    auto& op = testsupport::op();
    QString abierto;
    op.push([&](const OperatorPrompt& p, ModalRequest*) {
        abierto = p.text;
        return QVariant(false);   // no program opens it
    });
    op.pushAnswer(Msg::Yes);
    const QString destino = QDir::temp().filePath("issue32-copia.xlsx");
    QFile::remove(destino);
    op.pushText(destino);
    w.VlDbGrid1->ExportarExcel();
    ASSERT_FALSE(abierto.isEmpty());
    const auto mensajes = op.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].contains(QDir::toNativeSeparators(abierto))) << mensajes[0].toStdString();
    EXPECT_TRUE(QFile::exists(destino));
    QFile::remove(destino);
    w.SSTab1->setCurrentIndex(0);
}

}  // namespace
