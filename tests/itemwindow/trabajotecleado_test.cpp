// The item window through the program's own start-up on the demo, driven
// with keys and clicks: "Macar Todo" on the tab "Listas" shows the lists
// that hold the item as they are stored and F2 adds only the new ones; an
// item left by Esc or a row of "Planilla" while the clerk's typed
// work is on it asks first, No the default and keeping item and work.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/utilvel.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "teclado_util.h"
#include "testsupport.h"
#include "trabajotecleado_util.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("TRABAJOTECLEADO");

class TrabajoTecleado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
        arrancaActiva(w_, kBase);
    }
    static void TearDownTestSuite() { terminaArranque(w_, kBase); }
    void SetUp() override { reiniciaActiva(w_); }
    void TearDown() override { testsupport::op().clear(); }

    static QWidget* foco() { return QApplication::focusWidget() ? QApplication::focusWidget() : w_; }
    static void pestana(QTabWidget* t, const QString& titulo)
    {
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i).remove(u'&').trimmed().startsWith(titulo)) {
                QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no tab " << titulo.toStdString();
    }
    static int columna(const FlexGrid* g, const QString& titulo)
    {
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(0, c).trimmed().compare(titulo, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    // A double click on the row of item `codigo` in "Planilla".
    static void eligeEnPlanilla(const QString& codigo)
    {
        pestana(w_->SSTab1, QStringLiteral("Planilla"));
        ASSERT_FALSE(w_->VlDbGrid1->isHidden());
        FlexGrid* g = w_->VlDbGrid1->MsFlexGrid;
        const int clave = columna(g, QStringLiteral("Articulo"));
        ASSERT_GE(clave, 0);
        int fila = -1;
        for (int r = 1; r < g->Rows() && fila < 0; ++r)
            if (g->TextMatrix(r, clave).trimmed() == codigo)
                fila = r;
        ASSERT_GT(fila, 0) << codigo.toStdString();
        g->scrollTo(g->model()->index(fila, clave));
        const QPoint centro = g->visualRect(g->model()->index(fila, clave)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
        QApplication::processEvents();
    }

    static inline FrmTarmenoSuper* w_ = nullptr;
};

// Item 5 is in LISTA GENERAL and both SUCURSALES lists, not in MAYORISTA.
// "Macar Todo": every list ticked, the three that hold the item showing
// their stored rows untouched (not the item's own boxes), MAYORISTA the
// item's prices; nothing said.  F2 adds MAYORISTA's row and changes
// nothing else of the database.
TEST_F(TrabajoTecleado, MarkAllShowsTheStoredRowsAndF2AddsOnlyTheNewList)
{
    FrmTarmenoSuper& w = *w_;
    tecleaCodigo(w, QStringLiteral("5"));
    ASSERT_TRUE(w.mModificacion);
    pestana(w.SSTab1, QStringLiteral("Listas"));
    QTreeWidget* l = w.LvwVentas;
    ASSERT_GE(l->topLevelItemCount(), 4);
    const ListasDelCinco listas = listasDelCinco(*l);
    QTreeWidgetItem* mayorista = listas.mayorista;
    ASSERT_TRUE(mayorista);
    ASSERT_EQ(mayorista->checkState(0), Qt::Unchecked);
    // the stored rows differ from the item's own boxes, as on the demo
    EXPECT_NE(Utilidades::TextoACur(l->topLevelItem(0)->text(3)), Utilidades::TextoACur(w.Txt("Precio1")->text()));
    const QStringList antes = volcadotest::Volcado();

    testsupport::op().clear();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdMarcarV")), Qt::LeftButton);
    marcadasConSusFilas(*l, listas);
    EXPECT_GT(Utilidades::TextoACur(mayorista->text(3 + 3)), Currency());   // a real sale price

    testsupport::op().clear();
    QTest::keyClick(foco(), Qt::Key_F2);
    EXPECT_FALSE(w.mError);
    const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
    ASSERT_EQ(cambios.size(), 1) << cambios.join('\n').toStdString();
    EXPECT_TRUE(cambios[0].startsWith("+ V_MA_PRECIOS: ") && cambios[0].contains("NOMBRE=MAYORISTA"))
        << cambios[0].toStdString();
}

// Typed into an item, each as the clerk types it: its description, a
// supply's quantity, its categories, a sale price in its grid, a custom
// field.  Esc asks first, No by default: No keeps the item, what was typed
// and the database; Yes clears the window, nothing written.  Without
// anything typed Esc asks nothing.
TEST_F(TrabajoTecleado, EscAsksBeforeTypedWorkGoes)
{
    FrmTarmenoSuper& w = *w_;
    // The typed work and the text that shows it is still there.
    struct Caso {
        const char* nombre;
        const char* codigo;
        std::function<void()> teclea;
        std::function<QString()> muestra;
    };
    const auto celda = [&](FlexGrid* g, const char* pestanaTitulo, int fila, int col, const char* texto,
                           QLineEdit* editor) {
        pestana(w.SSTab1, QString::fromLatin1(pestanaTitulo));
        ASSERT_TRUE(g->isVisible());
        tecleaEnCelda(g, g->model()->index(fila, col), texto, &w);
        ASSERT_FALSE(editor->isHidden());
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    const Caso casos[] = {
        {"description", "2", [&] { reemplaza(w.Txt("Descripcion"), QStringLiteral("EDITADO")); },
         [&] { return w.Txt("Descripcion")->text(); }},
        {"supply quantity", "COMBO-ASADO",
         [&] { celda(w.MSFlexGrid2, "Insumos", 1, 3, "7", w.TxtEdit2); },
         [&] { return w.MSFlexGrid2->TextMatrix(1, 3); }},
        {"categories", "3", [&] { reemplaza(w.Txt("IdCategoria"), QStringLiteral("1, 2")); },
         [&] { return w.Txt("IdCategoria")->text(); }},
        {"sale price", "1",
         [&] {
             pestana(w.SSTab1, QStringLiteral("Datos Generales"));
             celda(w.MSFlexGrid6, "Datos Generales", 1, columna(w.MSFlexGrid6, QStringLiteral("Minorista")), "300",
                   w.txtEditV);
         },
         [&] { return w.MSFlexGrid6->TextMatrix(1, columna(w.MSFlexGrid6, QStringLiteral("Minorista"))); }},
        {"custom field", "1",
         [&] {
             muestraPestana(w, w.MSFlexGrid5);
             tecleaEnCelda(w.MSFlexGrid5, w.MSFlexGrid5->model()->index(1, 1), "ZZTOP", &w);
             QTest::keyClick(foco(), Qt::Key_Return);
         },
         [&] { return w.MSFlexGrid5->TextMatrix(1, 1); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString codigo = QString::fromLatin1(k.codigo);
        w.Inicializa();
        tecleaCodigo(w, codigo);
        ASSERT_TRUE(w.mModificacion);
        const QString mostrado = k.muestra();
        const QStringList antes = volcadotest::Volcado();
        k.teclea();
        const QString tecleado = k.muestra();
        ASSERT_NE(tecleado, mostrado);
        testsupport::op().clear();

        testsupport::op().pushAnswer(Msg::No);
        QTest::keyClick(foco(), Qt::Key_Escape);
        EXPECT_EQ(preguntasAbandono(), 1);
        EXPECT_TRUE(w.mModificacion);
        EXPECT_EQ(w.txtFields[0]->text().trimmed(), codigo);
        EXPECT_EQ(k.muestra(), tecleado);

        testsupport::op().pushAnswer(Msg::Yes);
        QTest::keyClick(foco(), Qt::Key_Escape);
        EXPECT_EQ(preguntasAbandono(), 1);
        EXPECT_FALSE(w.mModificacion);
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
    }
    // nothing typed: nothing asked
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        w.Inicializa();
        tecleaCodigo(w, QString::fromLatin1(k.codigo));
        ASSERT_TRUE(w.mModificacion);
        pestana(w.SSTab1, QStringLiteral("Listas"));
        pestana(w.SSTab1, QStringLiteral("Datos Generales"));
        QTest::keyClick(foco(), Qt::Key_Escape);
        EXPECT_EQ(preguntasAbandono(), 0);
        EXPECT_FALSE(w.mModificacion);
    }
}

// Item 2's description typed over, then item 3 chosen with a double click
// in "Planilla": asked first; No keeps item 2 and the typed description,
// Yes shows item 3.  Item 2
// left as shown: item 3 comes unasked.
TEST_F(TrabajoTecleado, PlanillaAsksBeforeTypedWorkGoes)
{
    FrmTarmenoSuper& w = *w_;
    tecleaCodigo(w, QStringLiteral("2"));
    ASSERT_TRUE(w.mModificacion);
    const QStringList antes = volcadotest::Volcado();
    reemplaza(w.Txt("Descripcion"), QStringLiteral("EDITADO"));
    testsupport::op().clear();

    testsupport::op().pushAnswer(Msg::No);
    eligeEnPlanilla(QStringLiteral("3"));
    EXPECT_EQ(preguntasAbandono(), 1);
    EXPECT_TRUE(w.mModificacion);
    EXPECT_EQ(w.txtFields[0]->text().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(w.Txt("Descripcion")->text(), QStringLiteral("EDITADO"));

    testsupport::op().pushAnswer(Msg::Yes);
    eligeEnPlanilla(QStringLiteral("3"));
    EXPECT_EQ(preguntasAbandono(), 1);
    EXPECT_TRUE(w.mModificacion);
    EXPECT_EQ(w.txtFields[0]->text().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());

    // item 3 as shown: item 2 comes unasked
    eligeEnPlanilla(QStringLiteral("2"));
    EXPECT_EQ(preguntasAbandono(), 0);
    EXPECT_EQ(w.txtFields[0]->text().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
}

}  // namespace

namespace {

// The item window's close box (its X), the program started afresh each
// time: with a supply's quantity typed into COMBO-ASADO, and with item
// 2's description typed over, it asks first, No the default, and so does
// "Cerrar"; No keeps the window, the item and what was typed, and writes
// nothing.  Yes then
// closes the program without a write; with nothing typed the close box
// closes it without a question.
TEST(CierreVentana, TheCloseBoxAsksBeforeTypedWorkGoes)
{
    const QString base = QStringLiteral("CIERRETECLEADO");
    auto& op = testsupport::op();
    for (const bool tecleado : {true, false}) {
        SCOPED_TRACE(tecleado ? "typed work, then Yes" : "nothing typed");
        QString error;
        ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
        FrmTarmenoSuper* w = arrancaPrograma(base);
        ASSERT_TRUE(w);
        w->ChkLimpiar->setChecked(false);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // The database as another program sees it, also once this one ended.
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
        const auto volcado = [&] { return volcadotest::Volcado(&cn); };
        // what changed but the session's own row, which the end of the
        // program closes
        const auto cambios = [&](const QStringList& antes) {
            QStringList out;
            for (const QString& l : volcadotest::Diferencias(antes, volcado()))
                if (!l.mid(2).startsWith(QStringLiteral("Control_Acceso: "), Qt::CaseInsensitive))
                    out << l;
            return out;
        };
        const QStringList antes = volcado();
        // An end of the program is told, never the test's own end.
        int fin = -1;
        Programa::setHandler([&](int codigo) { fin = codigo; });
        if (tecleado) {
            const auto insumo = [&] {
                muestraPestana(*w, w->MSFlexGrid2);
                tecleaEnCelda(w->MSFlexGrid2, w->MSFlexGrid2->model()->index(1, 3), "7", w);
                ASSERT_FALSE(w->TxtEdit2->isHidden());
                QTest::keyClick(w->TxtEdit2, Qt::Key_Return);
                QApplication::processEvents();
            };
            const struct Caso {
                const char* nombre;
                const char* codigo;
                std::function<void()> teclea;
                std::function<QString()> muestra;
            } casos[] = {
                {"supply quantity", "COMBO-ASADO", insumo, [&] { return w->MSFlexGrid2->TextMatrix(1, 3); }},
                {"description", "2", [&] { reemplaza(w->Txt("Descripcion"), QStringLiteral("EDITADO")); },
                 [&] { return w->Txt("Descripcion")->text(); }},
            };
            for (const Caso& k : casos) {
                SCOPED_TRACE(k.nombre);
                w->Inicializa();
                tecleaCodigo(*w, QString::fromLatin1(k.codigo));
                ASSERT_TRUE(w->mModificacion);
                const QString mostrado = k.muestra();
                k.teclea();
                const QString escrito = k.muestra();
                ASSERT_NE(escrito, mostrado);
                op.clear();
                op.pushAnswer(Msg::No);
                EXPECT_FALSE(w->close());
                EXPECT_EQ(preguntasAbandono(), 1);
                EXPECT_TRUE(w->isVisible());
                EXPECT_TRUE(w->mModificacion);
                EXPECT_EQ(w->txtFields[0]->text().trimmed(), QString::fromLatin1(k.codigo));
                EXPECT_EQ(k.muestra(), escrito);
                // "Cerrar" of the command bar the same
                op.pushAnswer(Msg::No);
                QString cerrar = QStringLiteral("CERRAR");
                w->UtilVel1_click(cerrar);
                EXPECT_EQ(preguntasAbandono(), 1);
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(k.muestra(), escrito);
                EXPECT_EQ(fin, -1);
                EXPECT_EQ(volcadotest::Diferencias(antes, volcado()), QStringList());
            }
            op.pushAnswer(Msg::Yes);
        } else {
            tecleaCodigo(*w, QStringLiteral("2"));
            ASSERT_TRUE(w->mModificacion);
            op.clear();
        }
        // The window goes, and the program with it.
        EXPECT_THROW(w->close(), ProgramaTerminado);
        Programa::setHandler({});
        EXPECT_EQ(fin, 0);
        EXPECT_EQ(preguntasAbandono(), tecleado ? 1 : 0);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(cambios(antes), QStringList());
        cn.Close();
        limpiaArranque(w, base);
    }
}

}  // namespace
