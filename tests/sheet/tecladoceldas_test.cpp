// The sheet's amount cells under every key that leaves them, through the
// program's own start-up on the demo, the whole database compared around
// each step: a cell ends stored as typed, refused with a message and
// nothing written, or untouched with nothing written; its box closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "controls/grid/vldbgrid.h"
#include "platform/vbconv.h"
#include "../itemwindow/volcado_util.h"
#include "planilla_util.h"
#include "salidasceldas.h"

namespace {

using namespace planillatest;

// Drives the sheet with simulated clicks and keys and checks each edit against the whole database.
// For each column, value and way of leaving, the test takes a snapshot, opens the cell, types,
// leaves, and then sorts the outcome by whether a message appeared. The window and the database
// are shared by all the rounds, so a value stored in one round is the starting point of the next.
// abre() must run first, because the grid and box helpers go through the window it loads.
class TecladoCeldas : public ConVentana {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        ASSERT_TRUE(creaDemo(Engine::SQLite, "TECLADOCELDAS", base_, 20));
    }
    Frm_PlanillaEdt* abre()
    {
        Frm_PlanillaEdt* w = arrancaYCarga("ADMIN", "admin", QString());
        // Set once the window is loaded, so fines_ counts only the calls made from here on; the
        // test expects it to stay 0.
        Programa::setHandler([this](int) { ++fines_; });
        return w;
    }
    FlexGrid& g() { return *w_->mGrilla; }
    QLineEdit* caja() { return w_->mTxtEdit; }
    int col(const QString& titulo) { return w_->ColId(titulo); }
    int filaDe(const QString& cod)
    {
        // The search starts at row 1, which leaves 0 free to mean "not found"; callers must check
        // for it before using the row.
        for (int r = 1; r < g().Rows(); ++r)
            if (g().TextMatrix(r, col("IdArticulo")).trimmed() == cod)
                return r;
        return 0;
    }
    static void pendientes()
    {
        // Several passes, so that work a handler queues for later can also run before the next
        // check.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void clic(int fila, int c)
    {
        // A cell scrolled out of sight has its rectangle outside the viewport, and the click would
        // miss it.
        g().scrollTo(g().model()->index(fila, c));
        QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(fila, c)).center());
        pendientes();
    }
    static void pulsa(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The key goes to whichever widget has the focus, since that changes between the grid and
        // its box as a cell is edited.
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        QTest::keyClick(w, k, m);
        pendientes();
    }
    static QStringList mensajes()
    {
        QStringList m;
        for (const auto& p : testsupport::op().prompts())
            m << p.title + ": " + p.text;
        return m;
    }
    int fines_ = 0;
};

// Item 10's cost, mark-up, first surcharge and retail price, each value
// typed (the stored text, typed amounts, a slip, an emptied cell) and left
// by each key.
TEST_F(TecladoCeldas, EveryAmountCellIsStoredAsTypedRefusedOrLeftAlone)
{
    ASSERT_TRUE(abre());
    const int fila = filaDe("10");
    ASSERT_GT(fila, 0);
    const int otra = filaDe("11");
    ASSERT_GT(otra, 0);
    const struct {
        const char* titulo;
        const char* campo;
    } columnas[] = {{"Costo", "COSTO"}, {"Utilidad", "UTILIDAD"}, {"Rec1", "REC1"}, {"Minorista", "PRECIO4"}};
    const QString item = DB_Dll::Comillas(codigo("10"));
    for (const auto& c : columnas) {
        const int columna = col(QString::fromLatin1(c.titulo));
        ASSERT_GT(columna, 0) << c.titulo;
        const QString leer = QStringLiteral("SELECT %1 FROM V_TARMENO WHERE IDARTICULO = %2").arg(c.campo, item);
        for (const char* v : salidasceldas::kValores)
            for (const auto& s : salidasceldas::kSalidas) {
                // A null value must be tested before it joins the string; it means the stored text
                // is left as it is.
                SCOPED_TRACE(std::string(c.titulo) + " [" + (v ? v : "as stored") + "] " + s.nombre);
                // Taken anew each round, because earlier rounds may have stored a value in this
                // same cell.
                const QStringList antes = volcadotest::Volcado();
                const QString mostrada = g().TextMatrix(fila, columna);
                // Without this, messages from the previous round would count as a refusal in this
                // one.
                testsupport::op().clear();
                clic(fila, columna);
                if (!v) {
                    // With nothing to type, a double click opens the box on the stored text.
                    QTest::mouseDClick(g().viewport(), Qt::LeftButton, {},
                                       g().visualRect(g().model()->index(fila, columna)).center());
                    pendientes();
                } else {
                    // the first key opens the box; an emptied cell is "1" and Backspace
                    const QString texto = *v ? QString::fromUtf8(v) : QStringLiteral("1\b");
                    for (QChar k : texto) {
                        // Looked up for every character: the first goes to the grid, the following
                        // ones to the box it opened.
                        QWidget* w = QApplication::focusWidget();
                        ASSERT_TRUE(w);
                        if (k == u'\b')
                            QTest::keyClick(w, Qt::Key_Backspace);
                        else
                            tecla(w, k, false);
                        pendientes();
                    }
                }
                ASSERT_FALSE(caja()->isHidden());
                // Read before leaving, while the box is open. The checks compare with this text
                // rather than with v; for "1" and Backspace it is empty.
                const QString tecleado = caja()->text();
                // Three ways out: a click on the description filter, a click on another row when
                // the key is Key_unknown, or the key itself.
                if (s.control) {
                    QLineEdit* filtro = w_->Txt(QStringLiteral("Descripcion"));
                    ASSERT_TRUE(filtro && filtro->isVisible());
                    QTest::mouseClick(filtro, Qt::LeftButton);
                    pendientes();
                } else if (s.tecla == Qt::Key_unknown)
                    clic(otra, col("Descripcion"));
                else
                    pulsa(s.tecla, s.mod);
                // Enter keeps a refused value in the box; the operator then
                // gives it up with Esc
                if (!caja()->isHidden() && s.tecla == Qt::Key_Return) {
                    EXPECT_EQ(mensajes().size(), 1) << mensajes().join(" / ").toStdString();
                    pulsa(Qt::Key_Escape);
                }
                EXPECT_TRUE(caja()->isHidden()) << "the box stays open";
                EXPECT_EQ(fines_, 0);
                const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
                bool ok = false;
                const Currency importe = Vb::typedAmount(tecleado, &ok);
                if (!v) {
                    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
                    EXPECT_TRUE(cambios.isEmpty()) << cambios.join("\n").toStdString();
                    EXPECT_EQ(g().TextMatrix(fila, columna), mostrada);
                } else if (!mensajes().isEmpty()) {
                    // The messages were not cleared after Enter, so this also proves that giving
                    // up with Esc adds no second one.
                    EXPECT_EQ(mensajes().size(), 1) << mensajes().join(" / ").toStdString();
                    EXPECT_TRUE(cambios.isEmpty()) << cambios.join("\n").toStdString();
                    EXPECT_EQ(g().TextMatrix(fila, columna), mostrada);
                } else {
                    // stored as typed: a text that is no amount never is
                    EXPECT_TRUE(ok || tecleado.isEmpty()) << tecleado.toStdString();
                    // Read from the table, not the grid, so a value that is only displayed does
                    // not pass; an emptied cell may be stored as NULL or as zero.
                    const QVariant guardado = valor(leer);
                    if (tecleado.isEmpty())
                        EXPECT_TRUE(guardado.isNull() || Currency::fromVariant(guardado).isZero());
                    else
                        EXPECT_EQ(Currency::fromVariant(guardado), importe) << tecleado.toStdString();
                }
            }
    }
}

}  // namespace
