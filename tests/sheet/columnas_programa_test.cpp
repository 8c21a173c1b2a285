// articulos-planilla through its own start-up: the grid's "Columnas" button
// clicked, the column chooser that opens driven with the keyboard and the
// mouse as the operator does, the grid's columns, the saved choice and the
// next start of the program.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "controls/grid/frmcampos.h"
#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/modutilvelbar.h"
#include "../itemwindow/volcado_util.h"
#include "planilla_util.h"

namespace {

using namespace planillatest;

class ColumnasPlanilla : public ConVentana {
protected:
    void SetUp() override
    {
        creaBaseSqlite("COLUMNASPLAN");
        setOperador(std::make_shared<QtOperator>());
        // a message box the program shows is read and answered with Enter
        mensajes_.setInterval(20);
        QObject::connect(&mensajes_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                textos_ << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        mensajes_.start();
    }
    void TearDown() override
    {
        mensajes_.stop();
        EXPECT_EQ(textos_, QStringList());
        setOperador(std::shared_ptr<OperatorService>(&testsupport::op(), [](OperatorService*) {}));
        ModUtilVelBar::setLineaComandos({});
        ConVentana::TearDown();
    }
    // Started with its parameter string as its only argument, as a station
    // starts it.
    Frm_PlanillaEdt* abre()
    {
        const QString linea = lineaComando(base_);
        ModUtilVelBar::setLineaComandos([linea] { return linea; });
        return arrancaYCarga("ADMIN", "admin", QString());
    }
    FlexGrid& g() { return *w_->mGrilla; }
    QStringList titulos()
    {
        QStringList t;
        for (int c = 0; c < g().Cols(); ++c)
            t << g().TextMatrix(0, c);
        return t;
    }
    QTimer mensajes_;
    QStringList textos_;
    QPushButton* boton() { return w_->VlDbGrid1->findChild<QPushButton*>("cmdColumnas"); }

    // The "Columnas" button clicked where the operator sees it; `opera`
    // drives the chooser once it shows.  False when no chooser opened.
    bool columnas(const std::function<void(FrmCampos&)>& opera)
    {
        QPushButton* b = boton();
        if (!b || !b->isVisible()) {
            ADD_FAILURE() << "no \"Columnas\" button in sight";
            return false;
        }
        const QPoint centro = b->mapTo(w_, b->rect().center());
        EXPECT_EQ(w_->childAt(centro), b) << "the button is covered";
        bool abierta = false;
        QTimer espera;
        espera.setInterval(10);
        int vueltas = 0;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* f = qobject_cast<FrmCampos*>(QApplication::activeModalWidget());
            if (!f) {
                if (++vueltas > 300)
                    espera.stop();
                return;
            }
            espera.stop();
            abierta = true;
            // the window system gives the keyboard to the window that opened
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([f] {
                QWidget* foco = QApplication::focusWidget();
                return QApplication::activeWindow() == f && foco && foco->window() == f;
            }));
            opera(*f);
            if (f->isVisible()) {
                ADD_FAILURE() << "the chooser stayed open";
                f->reject();
            }
        });
        espera.start();
        QTest::mouseClick(b, Qt::LeftButton);
        espera.stop();
        return abierta;
    }
    // The entry clicked in the list, then Space: its tick turned.
    static void marca(FrmCampos& f, const QString& titulo)
    {
        QListWidget* l = f.lista();
        const QList<QListWidgetItem*> e = l->findItems(titulo, Qt::MatchExactly);
        ASSERT_EQ(e.size(), 1) << titulo.toStdString();
        l->scrollToItem(e[0]);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(e[0]).center());
        ASSERT_EQ(QApplication::focusWidget(), l);
        QTest::keyClick(l, Qt::Key_Space);
    }
    static QStringList entradas(FrmCampos& f)
    {
        QStringList t;
        for (int i = 0; i < f.lista()->count(); ++i)
            t << (f.lista()->item(i)->checkState() == Qt::Checked ? "x " : "  ") + f.lista()->item(i)->text();
        return t;
    }
};

// The operator ticks, moves and applies: the grid shows the chosen columns
// in the chosen order (the key last), the choice is the one row of the
// program, user and grid in TA_CONFIG_FORM and nothing else is written, and
// the next start shows it again, the chooser opening with it ticked.  Esc
// and the close image leave grid and database as they were; nothing ticked
// shows every column.
TEST_F(ColumnasPlanilla, ChosenColumnsShowInTheirOrderAndComeBack)
{
    ASSERT_TRUE(abre());
    const QStringList todas = titulos();
    ASSERT_GT(todas.size(), 20);
    ASSERT_EQ(todas.last(), "ID");
    const QStringList antes = volcadotest::Volcado();

    // tick IdArticulo and Descripcion, move Descripcion to the top, tick
    // Rubro, Esc: nothing happens
    QStringList vistas;
    ASSERT_TRUE(columnas([&](FrmCampos& f) {
        vistas = entradas(f);
        marca(f, "IdArticulo");
        QTest::keyClick(f.lista(), Qt::Key_Escape);
    }));
    EXPECT_EQ(vistas.size(), todas.size() - 2) << "every column but the key, none ticked";
    EXPECT_EQ(vistas.mid(0, 3), (QStringList{"  IdArticulo", "  Descripcion", "  CuentaProveedor"}));
    EXPECT_EQ(titulos(), todas);
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());

    ASSERT_TRUE(columnas([&](FrmCampos& f) {
        marca(f, "IdArticulo");
        marca(f, "Descripcion");
        QTest::mouseClick(f.findChild<QToolButton*>("ImgSube"), Qt::LeftButton);
        marca(f, "Rubro");
        vistas = entradas(f);
        QTest::mouseClick(f.findChild<QPushButton*>("CmdAplica"), Qt::LeftButton);
    }));
    EXPECT_EQ(vistas.mid(0, 3), (QStringList{"x Descripcion", "x IdArticulo", "  CuentaProveedor"}));
    const QStringList elegidas{"", "Descripcion", "IdArticulo", "Rubro", "ID"};
    EXPECT_EQ(titulos(), elegidas);
    ASSERT_GT(g().Rows(), 1);
    EXPECT_EQ(g().TextMatrix(1, 1).trimmed(), "TORNILLO HEXAGONAL");
    EXPECT_EQ(g().TextMatrix(1, 3).trimmed(), "ALMACEN");

    // the one row of the choice, under the program's name and arguments
    // (never the password), the user and the grid
    const QString formulario = "V_TARMENO2" + lineaComando(base_).remove("@Password=admin;");
    const QStringList escrito = volcadotest::Diferencias(antes, volcadotest::Volcado());
    ASSERT_EQ(escrito.size(), 1) << escrito.join("\n").toStdString();
    EXPECT_TRUE(escrito[0].startsWith("+ TA_CONFIG_FORM: ")) << escrito[0].toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE TIPOOBJETO = '@VlDbGrid'").toInt(), 1);
    EXPECT_EQ(valor("SELECT FORMULARIO FROM TA_CONFIG_FORM WHERE TIPOOBJETO = '@VlDbGrid'").toString().trimmed(),
              formulario);
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIG_FORM WHERE TIPOOBJETO = '@VlDbGrid'").toString(),
              "[Descripcion]|[IdArticulo]|[Rubro]|ID");

    // the next start shows the choice; the chooser opens with it ticked in
    // its order, the other columns after
    ASSERT_TRUE(abre());
    EXPECT_EQ(titulos(), elegidas);
    ASSERT_TRUE(columnas([&](FrmCampos& f) {
        vistas = entradas(f);
        QTest::mouseClick(f.findChild<QToolButton*>("ImgCancelar"), Qt::LeftButton);
    }));
    EXPECT_EQ(vistas.mid(0, 4), (QStringList{"x Descripcion", "x IdArticulo", "x Rubro", "  CuentaProveedor"}));
    EXPECT_EQ(vistas.size(), todas.size() - 2);
    EXPECT_EQ(titulos(), elegidas);

    // every tick taken off and applied: every column again
    ASSERT_TRUE(columnas([&](FrmCampos& f) {
        for (const char* c : {"Descripcion", "IdArticulo", "Rubro"})
            marca(f, c);
        vistas = entradas(f);
        QTest::mouseClick(f.findChild<QPushButton*>("CmdAplica"), Qt::LeftButton);
    }));
    EXPECT_FALSE(vistas.join("").contains("x ")) << vistas.join("|").toStdString();
    const QStringList otra = titulos();
    EXPECT_EQ(QSet<QString>(otra.begin(), otra.end()), QSet<QString>(todas.begin(), todas.end()));
    EXPECT_EQ(otra.last(), "ID");
}

// The chooser from the keyboard: it opens with the keyboard in the list on
// its first entry, Space ticks, Enter applies what is ticked (never every
// column) and saves it.
TEST_F(ColumnasPlanilla, KeyboardTicksAndEnterAppliesTheTicked)
{
    ASSERT_TRUE(abre());
    ASSERT_TRUE(columnas([&](FrmCampos& f) {
        EXPECT_EQ(QApplication::focusWidget(), f.lista());
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return}) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_TRUE(foco && foco->window() == &f);
            QTest::keyClick(foco, k);
        }
    }));
    EXPECT_EQ(titulos(), (QStringList{"", "IdArticulo", "CuentaProveedor", "ID"}));
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIG_FORM WHERE TIPOOBJETO = '@VlDbGrid'").toString(),
              "[IdArticulo]|[CuentaProveedor]|ID");
}

}  // namespace
