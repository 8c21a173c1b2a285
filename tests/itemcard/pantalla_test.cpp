// What the clerk sees in articulos-ficha on a demo copy, driven by clicks
// and keys: the notes boxes of several lines, the custom fields and the
// currency list of the demo, the variants button of any item, the focus
// after an accepted unit, and a card whose controls never lie over each
// other on any tab.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/grid/vldbgrid.h"
#include "data/db_dll.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "programa_util.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Whether a combo box or a menu button shows its text whole beside its
// arrow; the failing texts.
QStringList flechasSobreTexto(const QWidget* ventana)
{
    QStringList r;
    for (const QComboBox* c : ventana->findChildren<QComboBox*>()) {
        if (!c->isVisible() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        const QRect texto = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        if (c->fontMetrics().horizontalAdvance(c->currentText()) > texto.width())
            r << c->objectName() + QStringLiteral(" \"") + c->currentText() + u'"';
    }
    for (const QToolButton* b : ventana->findChildren<QToolButton*>()) {
        if (!b->isVisible() || !b->menu() || b->text().isEmpty() || b->popupMode() != QToolButton::InstantPopup)
            continue;
        const int flecha = b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
        if (b->fontMetrics().horizontalAdvance(b->text()) + flecha + 4 > b->width())
            r << b->objectName() + QStringLiteral(" \"") + b->text() + u'"';
    }
    return r;
}


using ventanatest::valor;

// A click on a tab's caption.
void pestana(QTabWidget* tabs, const QString& titulo)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == titulo) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
            ASSERT_EQ(tabs->currentIndex(), i) << titulo.toStdString();
            return;
        }
    FAIL() << "no tab " << titulo.toStdString();
}

// A click into a box, as the operator puts the cursor there.
void clic(QWidget* w)
{
    QWidget* destino = w->focusProxy() ? w->focusProxy() : w;
    QTest::mouseClick(destino, Qt::LeftButton, {}, QPoint(6, destino->height() / 2));
}

// Typing into whatever has the focus.
void teclea(const QString& texto)
{
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), texto);
}

void tecla(Qt::Key k)
{
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), k);
}

void sinMensajes()
{
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    testsupport::op().clear();
}

class PantallaFicha : public fichatest::ProgramaDemo {
protected:
    PantallaFicha() : ProgramaDemo("PANTALLAFICHA") {}
    frmTarmeno* abre(const QString& extra) { return arrancaActiva(extra); }
};

// "nota uno", Enter, "nota dos" in "Notas" and two lines in
// "Observaciones", then F2: both are stored with their line breaks.  The
// boxes sit under their captions with both scroll bars.
TEST_F(PantallaFicha, NotesTakeSeveralLinesAndAreStoredSo)
{
    frmTarmeno* w = abre(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    testsupport::op().clear();
    pestana(w->SSTab1, QStringLiteral("&Observaciones"));
    for (const char* campo : {"Notas", "Observaciones"}) {
        QLineEdit* caja = w->Txt(QString::fromLatin1(campo));
        ASSERT_TRUE(caja && caja->isVisible()) << campo;
        auto* area = qobject_cast<QPlainTextEdit*>(caja->focusProxy());
        ASSERT_TRUE(area) << campo << " is a box of one line";
        EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_GE(caja->height(), 3 * caja->fontMetrics().lineSpacing()) << campo;
        QLabel* rotulo = w->lblLabels[Controles::Index(caja)];
        ASSERT_TRUE(rotulo && rotulo->isVisible()) << campo;
        EXPECT_LE(rotulo->geometry().bottom(), caja->geometry().top()) << campo;
    }
    EXPECT_EQ(w->lblLabels[16]->text(), "Especificaciones de Calidad / Recepcion");
    EXPECT_EQ(w->lblLabels[20]->text(), "Observaciones");

    clic(w->Txt(QStringLiteral("Notas")));
    ASSERT_TRUE(w->Txt(QStringLiteral("Notas"))->hasFocus());
    teclea(QStringLiteral("nota uno"));
    tecla(Qt::Key_Return);
    teclea(QStringLiteral("nota dos"));
    EXPECT_TRUE(w->Txt(QStringLiteral("Notas"))->hasFocus()) << "Enter left the notes";
    clic(w->Txt(QStringLiteral("Observaciones")));
    teclea(QStringLiteral("primera"));
    tecla(Qt::Key_Enter);
    teclea(QStringLiteral("segunda"));
    EXPECT_EQ(w->Txt(QStringLiteral("Notas"))->text(), "nota uno\nnota dos");
    EXPECT_EQ(w->Txt(QStringLiteral("Observaciones"))->text(), "primera\nsegunda");
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_notas.png")));
    sinMensajes();

    tecla(Qt::Key_F2);
    sinMensajes();
    EXPECT_FALSE(w->mError);
    const QString donde = QStringLiteral(" FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'");
    EXPECT_EQ(valor("SELECT NOTAS" + donde).toString(), "nota uno\nnota dos");
    EXPECT_EQ(valor("SELECT OBSERVACIONES" + donde).toString(), "primera\nsegunda");
}

// The demo's custom field on "Mas Datos" with the item's value, and the
// demo's two currencies in the list beside the picture.
TEST_F(PantallaFicha, TheDemoShowsItsCustomFieldAndCurrencies)
{
    frmTarmeno* w = abre(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    sinMensajes();
    pestana(w->SSTab2, QStringLiteral("Mas Datos"));
    FlexGrid* g = w->MSFlexGrid5;
    ASSERT_TRUE(g->isVisible()) << "the custom fields are out of sight";
    // Room for the titles and several fields, each column whole in sight.
    EXPECT_GE(g->viewport()->height(), 6 * g->rowHeight(0)) << "room for fewer than five fields";
    EXPECT_LE(g->columnViewportPosition(1) + g->columnWidth(1), g->viewport()->width())
        << "the values run out of sight";
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(0, 0), "Campo");
    EXPECT_EQ(g->TextMatrix(1, 0), "Temporada");
    EXPECT_EQ(g->TextMatrix(1, 1), "PERMANENTE");
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_masdatos.png")));

    // A click on the value and typing edit it; Enter and F2 store it.
    testsupport::op().clear();
    const QRect celda(g->columnViewportPosition(1), g->rowViewportPosition(1), g->columnWidth(1), g->rowHeight(1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
    teclea(QStringLiteral("I"));
    ASSERT_TRUE(w->txtEdit->isVisible());
    teclea(QStringLiteral("NVIERNO"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 1), "INVIERNO");
    // F2 from another box (QTest's key events carry no time stamp: an F2
    // on the grid right after a key in its editor would pass for that
    // key's delivery to the editor's parent).
    clic(w->Txt(QStringLiteral("CodigoBarraDun")));
    tecla(Qt::Key_F2);
    sinMensajes();
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(valor("SELECT P_Temporada FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'").toString(), "INVIERNO");

    // The demo's two currencies in the list, the item's (none stored: the
    // first) selected.
    ASSERT_TRUE(w->CmbMoneda->isVisible());
    ASSERT_EQ(w->CmbMoneda->count(), 2);
    EXPECT_EQ(w->CmbMoneda->itemText(0), "PESOS");
    EXPECT_EQ(w->CmbMoneda->itemText(1), "DOLARES");
    EXPECT_EQ(w->CmbMoneda->currentIndex(), 0);
}

// A code not stored yet: "Talles / Colores" stands on the general data,
// enabled with the detail, and asks to save the item first.
TEST_F(PantallaFicha, TheVariantsButtonOfANewItemAsksToSaveIt)
{
    frmTarmeno* w = abre({});
    ASSERT_TRUE(w);
    sinMensajes();
    EXPECT_FALSE(w->cmdTalles->isEnabled());
    clic(w->txtFields[0]);
    teclea(QStringLiteral("NUEVO-TALLES"));
    tecla(Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    testsupport::op().clear();
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->SSTab2->currentIndex(), 0);
    ASSERT_TRUE(w->cmdTalles->isVisible()) << "the button hides on a tab of its own";
    ASSERT_TRUE(w->cmdTalles->isEnabled());
    EXPECT_FALSE(w->SSTab3->isAncestorOf(w->cmdTalles));
    QTest::mouseClick(w->cmdTalles, Qt::LeftButton);
    const auto avisos = testsupport::op().prompts();
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].text, "Debe grabar el articulo para poder ingresar al detalle.");
    EXPECT_EQ(avisos[0].title, "Aviso");
}

// A unit accepted when the operator leaves its box keeps the focus where
// the click put it: what is typed next goes into the description.
TEST_F(PantallaFicha, AnAcceptedUnitLetsTheFocusGo)
{
    frmTarmeno* w = abre(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    sinMensajes();
    QLineEdit* unidad = w->Txt(QStringLiteral("IdUnidad"));
    QLineEdit* descripcion = w->Txt(QStringLiteral("descripcion"));
    const QString antes = unidad->text();
    const QString texto = descripcion->text();
    ASSERT_FALSE(antes.trimmed().isEmpty());
    clic(unidad);
    ASSERT_TRUE(unidad->hasFocus());
    clic(descripcion);
    EXPECT_TRUE(descripcion->hasFocus()) << "the unit took the focus back";
    QTest::keyClick(descripcion, Qt::Key_End);
    teclea(QStringLiteral("1QQ"));
    sinMensajes();
    EXPECT_EQ(unidad->text(), antes);
    EXPECT_EQ(descripcion->text(), texto + "1QQ");
    EXPECT_TRUE(w->BusquedaCodigo1->isHidden());
}

// The controls the operator sees: what shows or takes something, not the
// frames and pages that hold them nor the parts inside a control.
bool esControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
           || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QTabBar*>(w)
           || qobject_cast<const QProgressBar*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Every pair of visible controls that lie over each other, by name.
QStringList solapados(const QWidget* ventana)
{
    struct Pieza {
        const QWidget* w;
        QRect r;
    };
    std::vector<Pieza> piezas;
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisible() || !esControl(w))
            continue;
        bool dentro = false;
        for (const QWidget* p = w->parentWidget(); p && p != ventana && !dentro; p = p->parentWidget())
            dentro = esControl(p);
        const QRect r = ventanatest::aLaVista(w, ventana);
        if (!dentro && !r.isEmpty())
            piezas.push_back({w, r});
    }
    const auto nombre = [](const QWidget* w) {
        QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (w->property("Index").isValid())
            n += QLatin1Char('(') + w->property("Index").toString() + QLatin1Char(')');
        if (auto* l = qobject_cast<const QLabel*>(w))
            n += QStringLiteral(" \"") + l->text() + QLatin1Char('"');
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            n += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
        return n;
    };
    const auto donde = [](const QRect& r) {
        return QStringLiteral(" [%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList r;
    for (size_t i = 0; i < piezas.size(); ++i)
        for (size_t j = i + 1; j < piezas.size(); ++j)
            if (piezas[i].r.intersects(piezas[j].r) && !piezas[i].w->isAncestorOf(piezas[j].w)
                && !piezas[j].w->isAncestorOf(piezas[i].w))
                r << nombre(piezas[i].w) + donde(piezas[i].r) + QStringLiteral(" / ") + nombre(piezas[j].w)
                         + donde(piezas[j].r);
    return r;
}

// Every tab of the card at its size, the browse list of "&Planilla"
// included: no control lies over another, nor is too low for its text.
TEST_F(PantallaFicha, NoControlOverlapsOrIsCutOnAnyTab)
{
    frmTarmeno* w = abre(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    sinMensajes();
    ASSERT_EQ(w->width(), 804);
    ASSERT_GE(w->height(), 495);
    const auto revisa = [&](const QString& donde) {
        QApplication::processEvents();
        const QStringList s = solapados(w);
        EXPECT_TRUE(s.isEmpty()) << donde.toStdString() << ":\n  " << s.join(QStringLiteral("\n  ")).toStdString();
        const QStringList c = ventanatest::recortados(w);
        EXPECT_TRUE(c.isEmpty()) << donde.toStdString() << ", cut:\n  " << c.join(QStringLiteral("\n  ")).toStdString();
        if (!s.isEmpty() || !c.isEmpty())
            w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_solapa_") + QString(donde).remove(QLatin1Char('&')).replace(QLatin1Char(' '), QLatin1Char('_'))
                                                    + QStringLiteral(".png")));
    };
    for (int i = 0; i < w->SSTab1->count(); ++i) {
        const QString t1 = w->SSTab1->tabText(i);
        ASSERT_TRUE(w->SSTab1->isTabEnabled(i)) << t1.toStdString();
        pestana(w->SSTab1, t1);
        if (i != 0) {
            revisa(t1);
            continue;
        }
        for (int j = 0; j < w->SSTab2->count(); ++j) {
            const QString t2 = w->SSTab2->tabText(j);
            pestana(w->SSTab2, t2);
            if (j != 0) {
                revisa(t2);
                continue;
            }
            for (int k = 0; k < w->SSTab3->count(); ++k)
                if (w->SSTab3->isTabEnabled(k)) {
                    pestana(w->SSTab3, w->SSTab3->tabText(k));
                    revisa(t2 + QStringLiteral(" / ") + w->SSTab3->tabText(k));
                }
        }
    }
    // The browse list, then back: the picture panel returns.
    pestana(w->SSTab1, QStringLiteral("&Planilla"));
    ASSERT_TRUE(w->VlDbGrid1->isVisible());
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_planilla.png")));
    pestana(w->SSTab1, QStringLiteral("&Datos Generales"));
    EXPECT_FALSE(w->VlDbGrid1->isVisible());
    EXPECT_TRUE(w->PicLogo->isVisible());
}

// The longest codes of the demo read whole in the code box: the box shows
// the code from its first character and, where the code is longer than
// the box, its tip gives it whole.  The browse tab's "Orden" and field
// list ("Todos") show their captions beside their arrows.
TEST_F(PantallaFicha, LongCodesAndTheBrowseListsCombosReadWhole)
{
    frmTarmeno* w = abre({});
    ASSERT_TRUE(w);
    QLineEdit* caja = w->txtFields[0];
    for (const char* codigo : {"FLETE-EJEMPLO", "FICHA-REMERA|H|2|4", "COSTO-EJEMPLO"}) {
        SCOPED_TRACE(codigo);
        fichatest::abrePorCodigo(*w, QString::fromLatin1(codigo));
        testsupport::op().clear();
        QApplication::processEvents();
        if (!w->mModificacion) {   // a variant is refused: the cursor stays in the box
            w->Inicializa();
            continue;
        }
        ASSERT_FALSE(caja->hasFocus());
        const QMargins m = caja->textMargins();
        const int lugar = caja->contentsRect().width() - m.left() - m.right() - 4;
        const bool entra = caja->fontMetrics().horizontalAdvance(caja->text().trimmed()) <= lugar;
        EXPECT_EQ(caja->cursorPosition(), 0);
        if (!entra)
            EXPECT_EQ(caja->toolTip(), QString::fromLatin1(codigo));
        w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_codigo_largo.png")));
        w->Inicializa();
    }
    pestana(w->SSTab1, QStringLiteral("&Planilla"));
    ASSERT_TRUE(w->VlDbGrid1->isVisible());
    QApplication::processEvents();
    const QStringList tapados = flechasSobreTexto(w->VlDbGrid1);
    EXPECT_TRUE(tapados.isEmpty()) << tapados.join(QStringLiteral(", ")).toStdString();
    // The search prompt reads whole, from its first letter.
    QLineEdit* buscar = w->VlDbGrid1->cajaBusqueda();
    ASSERT_EQ(buscar->text(), QStringLiteral("Ingrese el texto a buscar..."));
    QStyleOptionFrame marco;
    marco.initFrom(buscar);
    const int lugar = buscar->style()->subElementRect(QStyle::SE_LineEditContents, &marco, buscar).width()
                    - buscar->textMargins().left() - buscar->textMargins().right() - 4;
    EXPECT_LE(buscar->fontMetrics().horizontalAdvance(buscar->text()), lugar);
    EXPECT_EQ(buscar->cursorPosition(), 0);
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_planilla_combos.png")));
}

}  // namespace
