// The variants window through the program's start-up: the item window's
// "Talles / Colores" button on the demo's REMERA-LISA opens its codes and
// its stock, on
// an item not saved it only says so, and the item's unsaved edits stay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QStyle>
#include <QTest>

#include <QComboBox>

#include "../variants/ventana_variantes.h"
#include "controls/toolbar/utilvel.h"
#include "platform/flexgrid.h"
#include "testsupport.h"
#include "variants/frmarttalles.h"
#include "teclado_util.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("ARRANQUETALLES");
const QString kBaseEleccion = QStringLiteral("ARRANQUETALLESELIGE");

}  // namespace

TEST(ArranqueTalles, TheBarOpensTheVariantsOfTheStoredItem)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    QApplication::processEvents();

    // The button, after "Carga Rapida", with its whole caption.
    UtilVel* barra = w->UtilVel1;
    const UtilVelModelo& m = barra->modelo();
    const int i = m.FindItem("TALLES");
    ASSERT_GE(i, 0);
    EXPECT_EQ(i, m.FindItem("CARGARAPIDA") + 1);
    EXPECT_EQ(m.elementos(i).titulo.textoMostrado, QString("Talles / Colores").replace(' ', QChar(0x00A0)));
    EXPECT_EQ(m.boton(i).ToolTip, "TALLES / COLORES");
    EXPECT_TRUE(m.elementos(i).caja.visible);
    EXPECT_LE(m.elementos(i).caja.rect.right() / 15, barra->width());
    EXPECT_TRUE(barra->grab().save(testsupport::capturaPath("variantes-barra.png")));
    EXPECT_TRUE(w->grab().save(testsupport::capturaPath("variantes-articulos.png")));

    escribeCodigo(*w, "REMERA-LISA");
    ASSERT_TRUE(w->mModificacion);
    bool abierta = false;
    op.push([&](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
        EXPECT_EQ(p.text, "frmArtTalles");
        auto* t = r ? qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        EXPECT_NE(t, nullptr);
        if (!t)
            return 0;
        abierta = true;
        EXPECT_EQ(t->windowTitle(), "Detalle de Sexo, Talles y Colores del articulo REMERA-LISA - REMERA LISA");
        EXPECT_EQ(t->SSTab1->tabText(t->SSTab1->currentIndex()), "CODIGO");
        FlexGrid* g = t->MSFlexGrid1;
        QStringList codigos;
        for (int f = 1; f < g->Rows(); ++f)
            codigos << g->TextMatrix(f, 2);
        codigos.sort();
        EXPECT_EQ(codigos, QStringList({"", "REMERA-LISA|H|2|3", "REMERA-LISA|H|3|3"}));
        t->show();
        QApplication::processEvents();
        EXPECT_TRUE(t->grab().save(testsupport::capturaPath("variantes-ventana.png")));
        // ADMIN sees the repair's button; the stock tab shows the children's
        // stock: 5 + 2 of M and 4 of L in the row ROJO.
        EXPECT_TRUE(t->CmdTumbeca->isVisible());
        QTabBar* solapas = t->SSTab1->tabBar();
        QTest::mouseClick(solapas, Qt::LeftButton, {}, solapas->tabRect(4).center());
        FlexGrid* s = t->MSFlexGrid2;
        EXPECT_EQ(QStringList({s->TextMatrix(0, 1), s->TextMatrix(0, 2), s->TextMatrix(3, 0), s->TextMatrix(3, 1),
                               s->TextMatrix(3, 2)}),
                  QStringList({"L", "M", "ROJO", "4", "7"}));
        QTest::mouseClick(t->cmdSalir, Qt::LeftButton);
        EXPECT_TRUE(t->isHidden());
        return t->result();
    });
    pulsa(barra, "TALLES");
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(op.messages().empty());

    // An edit not saved stays in the item window and out of the database;
    // the window shows the description as the box holds it.
    w->txtFields[1]->setText("REMERA LISA NUEVA");
    QString titulo;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (auto* t = qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()))
            titulo = t->windowTitle();
        return 0;
    });
    pulsa(barra, "TALLES");
    EXPECT_EQ(titulo, "Detalle de Sexo, Talles y Colores del articulo REMERA-LISA - REMERA LISA NUEVA");
    EXPECT_EQ(w->txtFields[1]->text(), "REMERA LISA NUEVA");
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA'").toString(), "REMERA LISA");

    // A new item, not saved: the message, and no window.
    escribeCodigo(*w, "REMERA-NUEVA");
    ASSERT_TRUE(w->mAlta);
    op.clear();
    pulsa(barra, "TALLES");
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].kind, OperatorPrompt::Message);
    EXPECT_EQ(op.prompts()[0].text, "Debe grabar el articulo para poder ingresar al detalle.");
    EXPECT_EQ(op.prompts()[0].title, "Aviso");
    EXPECT_EQ(op.prompts()[0].style, int(Msg::OkOnly) | int(Msg::Information));

    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

// The variants window stores only what the clerk chose.  Opened and left
// with "Salir", or with a colour ticked and another tab chosen, it writes
// no row; Delete on a stored child asks with No as the button Enter
// presses, so Enter keeps the child; the view of the colours is stored
// once the clerk changes "Vista", and then only that.
TEST(ArranqueTalles, TheWindowStoresOnlyWhatTheClerkChose)
{
    using namespace variantestest;
    using volcadotest::Diferencias;
    using volcadotest::Volcado;
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBaseEleccion, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBaseEleccion);
    ASSERT_TRUE(w);
    QApplication::processEvents();
    escribeCodigo(*w, "REMERA-LISA");
    ASSERT_TRUE(w->mModificacion);
    const QStringList antes = Volcado();

    // The window opened by the bar's button; `pasos` is what the clerk
    // does in it, "Salir" ends it.
    const auto abre = [&](const std::function<void(frmArtTalles&)>& pasos) {
        bool abierta = false;
        op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
            auto* t = r ? qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
            EXPECT_NE(t, nullptr);
            if (!t)
                return 0;
            abierta = true;
            muestra(*t);
            pasos(*t);
            if (!t->isHidden())
                QTest::mouseClick(t->cmdSalir, Qt::LeftButton);
            EXPECT_TRUE(t->isHidden());
            return t->result();
        });
        pulsa(w->UtilVel1, "TALLES");
        EXPECT_TRUE(abierta);
    };

    abre([](frmArtTalles&) {});
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList()) << "opened and left";
    EXPECT_TRUE(op.messages().empty());

    abre([&](frmArtTalles& t) {
        pulsaSolapa(t, 2);
        clicCaja(t.lstColores, "AZUL");
        ASSERT_EQ(textos(t.lstColores, true), QStringList({"AZUL", "ROJO"}));
        pulsaSolapa(t, 1);
        ASSERT_EQ(t.SSTab1->currentIndex(), 1);
        // Left without saving, if asked.
        op.clear();
        op.pushAnswer(Msg::Yes);
        QTest::mouseClick(t.cmdSalir, Qt::LeftButton);
        for (const QString& m : op.messages())
            EXPECT_EQ(m, "Esta seguro que desea salir sin grabar?");
        op.clear();
    });
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList()) << "a colour ticked, another tab";

    // Delete on a stored child, then Enter on the question: No.
    std::vector<OperatorPrompt> preguntas;
    abre([&](frmArtTalles& t) {
        FlexGrid* g = t.MSFlexGrid1;
        const int fila = filaDe(g, "REMERA-LISA|H|2|3");
        ASSERT_GT(fila, 0);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila, FilasVariantes::kColDescripcion));
        ASSERT_EQ(g->Row(), fila);
        op.clear();
        op.pushEnter();
        QTest::keyClick(g, Qt::Key_Delete);
        preguntas = op.prompts();
        EXPECT_EQ(filaDe(g, "REMERA-LISA|H|2|3"), fila);
    });
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0].text, "Desea suspender el articulo REMERA-LISA|H|2|3?");
    EXPECT_EQ(preguntas[0].defaultAnswer(), int(Msg::No));
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList()) << "Enter on the suspension";

    // "Vista" changed with the keyboard: the detail view, stored.
    abre([&](frmArtTalles& t) {
        pulsaSolapa(t, 2);
        t.cmbVista->setFocus();
        QTest::keyClick(t.cmbVista, Qt::Key_Down);
        EXPECT_EQ(t.cmbVista->currentText(), "Detalle");
    });
    const QStringList cambios = Diferencias(antes, Volcado());
    ASSERT_EQ(cambios.size(), 1u);
    EXPECT_TRUE(cambios[0].startsWith("+ TA_CONFIGURACION: ")) << cambios[0].toStdString();
    EXPECT_TRUE(cambios[0].contains("CLAVE=TIPO_LISTA_COLORES")) << cambios[0].toStdString();
    EXPECT_TRUE(cambios[0].contains("VALOR=1")) << cambios[0].toStdString();

    cierraPrograma(*w);
    limpiaArranque(w, kBaseEleccion);
}

// FICHA-REMERA's variants, one of them with a code of the whole 25
// characters: the grid's code column shows each code whole.
TEST(ArranqueTalles, TheCodeColumnShowsTheLongestCodesWhole)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    // A child whose code takes the whole 25 characters.
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('FICHA-REMERA|H|101|WWWWWW', 'REMERA LARGA')");
    tecleaCodigo(*w, "FICHA-REMERA");
    ASSERT_TRUE(w->mModificacion);
    QStringList codigos;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* t = r ? qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (!t)
            return 0;
        t->show();
        QApplication::processEvents();
        FlexGrid* g = t->MSFlexGrid1;
        const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        for (int f = 1; f < g->Rows(); ++f) {
            const QString codigo = g->TextMatrix(f, 2).trimmed();
            if (codigo.isEmpty())
                continue;
            codigos << codigo;
            const QString visto = g->model()->data(g->model()->index(f, 2), Qt::DisplayRole).toString().trimmed();
            EXPECT_EQ(visto, codigo);
            EXPECT_LE(g->fontMetrics().horizontalAdvance(codigo) + margen, g->columnWidth(2)) << codigo.toStdString();
        }
        EXPECT_TRUE(t->grab().save(testsupport::capturaPath("variantes-codigos-largos.png")));
        QTest::mouseClick(t->cmdSalir, Qt::LeftButton);
        return t->result();
    });
    pulsa(w->UtilVel1, "TALLES");
    EXPECT_TRUE(codigos.contains("FICHA-REMERA|H|101|WWWWWW"));
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

// Esc in the box opened over a child's cell ends that edit only: the box
// goes, the cell keeps its text, the window stays, and an open look-up
// panel stays too; Esc with no box open is the window's own (the panel
// goes).  Nothing is stored.
TEST(ArranqueTalles, EscInTheCellBoxEndsOnlyThatEdit)
{
    using namespace variantestest;
    using volcadotest::Diferencias;
    using volcadotest::Volcado;
    const QString base = QStringLiteral("ARRANQUETALLESESC");
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::processEvents();
    escribeCodigo(*w, "FICHA-REMERA");
    ASSERT_TRUE(w->mModificacion);
    const QStringList antes = Volcado();

    bool abierta = false;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* t = r ? qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        EXPECT_NE(t, nullptr);
        if (!t)
            return 0;
        abierta = true;
        muestra(*t);
        FlexGrid* g = t->MSFlexGrid1;
        const int fila = filaDe(g, "FICHA-REMERA|H|2|4");
        EXPECT_GT(fila, 0);
        if (fila <= 0)
            return 0;
        const QString descripcion = g->TextMatrix(fila, FilasVariantes::kColDescripcion);
        const auto abreCaja = [&](bool teclado) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila, FilasVariantes::kColDescripcion));
            QApplication::processEvents();
            ventanatest::teclea(foco(*t), QStringLiteral("7"), teclado);
            ventanatest::teclea(foco(*t), QStringLiteral("5"), teclado);
            EXPECT_FALSE(t->txtEdit->isHidden());
            EXPECT_EQ(t->txtEdit->text(), QStringLiteral("75"));
            EXPECT_EQ(QApplication::focusWidget(), t->txtEdit);
        };

        for (const bool teclado : {false, true}) {
            abreCaja(teclado);
            QTest::keyClick(t->txtEdit, Qt::Key_Escape);
            EXPECT_TRUE(t->txtEdit->isHidden());
            EXPECT_EQ(g->TextMatrix(fila, FilasVariantes::kColDescripcion), descripcion);
            EXPECT_TRUE(t->isVisible());
        }

        // F5 on the child's colour opens the look-up panel; a box opened
        // meanwhile takes the first Esc, the panel the second
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila, FilasVariantes::kColColor));
        QTest::keyClick(foco(*t), Qt::Key_F5);
        QApplication::processEvents();
        EXPECT_TRUE(t->frmConsultar->isVisible());
        abreCaja(false);
        QTest::keyClick(t->txtEdit, Qt::Key_Escape);
        EXPECT_TRUE(t->txtEdit->isHidden());
        EXPECT_TRUE(t->frmConsultar->isVisible()) << "the box's Esc hid the panel";
        EXPECT_EQ(g->TextMatrix(fila, FilasVariantes::kColDescripcion), descripcion);
        QTest::keyClick(foco(*t), Qt::Key_Escape);
        EXPECT_FALSE(t->frmConsultar->isVisible());
        EXPECT_TRUE(t->isVisible());
        EXPECT_TRUE(op.messages().empty());

        // typed keys count as a change: leaving asks first
        op.pushAnswer(Msg::Yes);
        QTest::mouseClick(t->cmdSalir, Qt::LeftButton);
        EXPECT_TRUE(t->isHidden());
        return t->result();
    });
    pulsa(w->UtilVel1, "TALLES");
    EXPECT_TRUE(abierta);
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());

    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// FICHA-REMERA's variants: a child's description typed and its box left by
// a click on another tab of the window (no cell, no key) is entered into
// its cell there, the box closed, and "Grabar" stores it; a barcode of
// another child left the same way is told once, its cell given back and
// nothing of it written.
TEST(ArranqueTalles, ACellLeftForAnotherTabIsEnteredOrGivenBack)
{
    using namespace variantestest;
    using volcadotest::Diferencias;
    using volcadotest::Volcado;
    const QString base = QStringLiteral("ARRANQUETALLESFOCO");
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::processEvents();
    escribeCodigo(*w, "FICHA-REMERA");
    ASSERT_TRUE(w->mModificacion);
    const QStringList antes = Volcado();

    bool abierta = false;
    QString ajena, grabado;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* t = r ? qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        EXPECT_NE(t, nullptr);
        if (!t)
            return 0;
        abierta = true;
        muestra(*t);
        FlexGrid* g = t->MSFlexGrid1;
        const int fila = filaDe(g, "FICHA-REMERA|H|2|4");
        int otra = 0;   // another child with a barcode
        for (int f = 1; f < g->Rows() && !otra; ++f)
            if (f != fila && !g->TextMatrix(f, FilasVariantes::kColBarra).trimmed().isEmpty())
                otra = f;
        EXPECT_GT(fila, 0);
        EXPECT_GT(otra, 0);
        if (fila <= 0 || otra <= 0)
            return 0;
        // The text typed over the cell, then a click on another tab and
        // back on the grid's.
        const auto tecleaYSale = [&](int col, const QString& texto) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila, col));
            QApplication::processEvents();
            for (const QChar c : texto)
                ventanatest::teclea(foco(*t), QString(c));
            EXPECT_FALSE(t->txtEdit->isHidden());
            EXPECT_EQ(t->txtEdit->text(), texto);
            ventanatest::otraPestana(*t, g);
            EXPECT_FALSE(g->isVisible());
            EXPECT_TRUE(t->txtEdit->isHidden());
            ventanatest::muestraPestana(*t, g);
        };
        // another child's barcode: refused, its cell given back
        const QString barra = g->TextMatrix(fila, FilasVariantes::kColBarra);
        ajena = g->TextMatrix(otra, FilasVariantes::kColBarra).trimmed();
        op.clear();
        int avisos = 0;
        op.push([&](const OperatorPrompt&, ModalRequest*) -> QVariant {
            ++avisos;
            return 1;
        });
        tecleaYSale(FilasVariantes::kColBarra, ajena);
        EXPECT_EQ(avisos, 1);
        EXPECT_EQ(g->TextMatrix(fila, FilasVariantes::kColBarra), barra);
        // a description: entered, then stored by "Grabar"
        tecleaYSale(FilasVariantes::kColDescripcion, QStringLiteral("REMERA 75"));
        EXPECT_EQ(g->TextMatrix(fila, FilasVariantes::kColDescripcion), QStringLiteral("REMERA 75"));
        op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
            grabado = r ? r->fields.value("mensaje").toString() : QString();
            return 1;
        });
        QTest::mouseClick(t->cmdGrabarArticulos, Qt::LeftButton);
        QApplication::processEvents();
        if (!t->isHidden())
            QTest::mouseClick(t->cmdSalir, Qt::LeftButton);
        return t->result();
    });
    pulsa(w->UtilVel1, "TALLES");
    EXPECT_TRUE(abierta);
    // the description, and the refused barcode nowhere in the child's row
    EXPECT_EQ(grabado, QStringLiteral("Grabado correctamente!"));
    const QStringList escrito =
        Diferencias(antes, Volcado()).filter(QStringLiteral("+ V_TARMENO: ")).filter(QStringLiteral("FICHA-REMERA|H|2|4 "));
    ASSERT_EQ(escrito.size(), 1);
    EXPECT_TRUE(escrito[0].contains(QStringLiteral("DESCRIPCION=REMERA 75,"))) << escrito[0].toStdString();
    ASSERT_FALSE(ajena.isEmpty());
    EXPECT_FALSE(escrito[0].contains(ajena)) << escrito[0].toStdString();

    cierraPrograma(*w);
    limpiaArranque(w, base);
}
