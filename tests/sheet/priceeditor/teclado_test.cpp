// The sale price editor's price cells under every key that leaves them,
// opened from the spreadsheet started through its own start-up on the
// demo, and saved with F2; the whole database compared around each case:
// a cell ends stored as typed, refused with a message and nothing written,
// dropped by Esc, or untouched with nothing written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "../../itemwindow/ventana_util.h"
#include "../../itemwindow/volcado_util.h"
#include "../planilla_util.h"
#include "platform/vbconv.h"
#include "precios_util.h"
#include "clic.h"
#include "salidasceldas.h"

namespace {

// Three passes rather than one, so that work queued by a handler in one pass gets its turn in the
// next.
void pendientes()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Holds the messages since the operator's script was last cleared, so a test clears it just before
// the step whose messages it counts.
QStringList mensajes()
{
    QStringList m;
    for (const auto& p : testsupport::op().prompts())
        m << p.title + ": " + p.text;
    return m;
}

// The price editor of item 1, as the sheet opens it: its row's description
// clicked and Enter.
FrmPreciosVenta* abreDesdePlanilla(Frm_PlanillaEdt& planilla)
{
    // Returns null when the sheet does not become active, item 1 is not in the grid, or Enter
    // leaves no visible, active editor. The sheet must be active first, or the key would not act
    // on its grid as the operator's does.
    planilla.activateWindow();
    if (!QTest::qWaitForWindowActive(&planilla))
        return nullptr;
    FlexGrid& g = *planilla.mGrilla;
    const int descripcion = planilla.ColId(QStringLiteral("Descripcion"));
    const int codigo = planilla.ColId(QStringLiteral("IdArticulo"));
    // Row 0 holds the headings, and the code is trimmed before comparing because it may carry
    // padding.
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, codigo).trimmed() == QLatin1String("1")) {
            const QRect celda = g.visualRect(g.model()->index(r, descripcion));
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, celda.center());
            QTest::keyClick(&g, Qt::Key_Return);
            pendientes();
            FrmPreciosVenta& w = PreciosVenta::Ventana();
            return w.isVisible() && preciostest::activa(w) ? &w : nullptr;
        }
    return nullptr;
}

// Each value is combined with each way of leaving the cell, for two price columns. The case
// compares a dump of the database from before the editor opens with one from after it closes, so a
// write by any step in between is seen. What the operator was told and what was stored must then
// agree.
TEST(TecladoPrecios, EveryPriceCellIsStoredAsTypedRefusedDroppedOrLeftAlone)
{
    const QString base = QStringLiteral("TECLADOPV");
    QString error;
    ASSERT_TRUE(ventanatest::creaBaseArranque(base, 20, &error)) << error.toStdString();
    dbtest::BaseNueva b;
    b.servidor = QStringLiteral("sqlite");
    b.nombre = base;
    QPointer<Frm_PlanillaEdt> planilla = planillatest::arranca(planillatest::lineaComando(b));
    ASSERT_TRUE(planilla);
    // Counts the calls to the program's end handler; keys meant for the editor must never end the
    // program, so it has to stay 0.
    int fines = 0;
    Programa::setHandler([&fines](int) { ++fines; });
    planilla->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(planilla));
    // The sheet's rows are loaded here; abreDesdePlanilla finds item 1 only among loaded rows.
    QTest::mouseClick(planilla->CmdCargar, Qt::LeftButton);
    pendientes();

    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    const QString venta = ModGlobal::Cfg(QStringLiteral("NOM_PCLASE") + clase).trimmed();
    // the sale class and the class after it, on LISTA GENERAL's row
    for (const int columna : {3, 4}) {
        FrmPreciosVenta* w = abreDesdePlanilla(*planilla);
        ASSERT_TRUE(w);
        const QString titulo = w->MSFlexGrid6->TextMatrix(0, columna).trimmed();
        if (columna == 3)
            ASSERT_EQ(titulo, venta);
        int numero = 0;
        // The column shows a class name while the table's columns are numbered, so the number is
        // found by matching the heading with the NOM_PCLASE settings. It stays 0 when no name
        // matches.
        for (int k = 1; k <= 8; ++k)
            if (ModGlobal::Cfg(QStringLiteral("NOM_PCLASE") + QString::number(k)).trimmed() == titulo)
                numero = k;
        ASSERT_GT(numero, 0) << titulo.toStdString();
        // This window was opened only to read its heading; it is released before the cases start.
        PreciosVenta::Libera();
        const QString leer = QStringLiteral("SELECT PRECIO%1 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND "
                                            "TIPOLISTA = 'V' AND NOMBRE = 'LISTA GENERAL'")
                                 .arg(numero);
        // A null value means the cell is opened and left without typing anything.
        for (const char* v : salidasceldas::kValores)
            for (const auto& s : salidasceldas::kSalidas) {
                SCOPED_TRACE(titulo.toStdString() + " [" + (v ? v : "as stored") + "] " + s.nombre);
                const QStringList antes = volcadotest::Volcado();
                w = abreDesdePlanilla(*planilla);
                ASSERT_TRUE(w);
                FlexGrid& g = *w->MSFlexGrid6;
                ASSERT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
                const QString mostrada = g.TextMatrix(1, columna);
                // Cleared after opening, so that only messages from editing, leaving and saving
                // are counted.
                testsupport::op().clear();
                preciostest::clic(g, 1, columna);
                if (!v) {
                    // A double click opens the cell's editor without changing its text.
                    preciostest::clic(g, 1, columna, true);
                } else {
                    // For an empty value a "1" is typed and erased again, which leaves the editor
                    // open with nothing in it.
                    const QString texto = *v ? QString::fromUtf8(v) : QStringLiteral("1\b");
                    for (QChar k : texto) {
                        // The focus is looked up for every key because it moves: the first key
                        // goes to the grid, and later ones to the editor box that has opened.
                        QWidget* f = QApplication::focusWidget();
                        ASSERT_TRUE(f);
                        if (k == u'\b')
                            QTest::keyClick(f, Qt::Key_Backspace);
                        else
                            planillatest::tecla(f, k, false);
                        pendientes();
                    }
                }
                ASSERT_FALSE(w->txtEditV->isHidden());
                // Read before leaving the cell, since the later checks compare the stored price
                // with what was typed.
                const QString tecleado = w->txtEditV->text();
                // The cell is left by the accept button, by a click on another cell (row 2, column
                // 1) when the key is Key_unknown, or by the key itself.
                if (s.control)
                    QTest::mouseClick(w->cmdAceptar, Qt::LeftButton);
                else if (s.tecla == Qt::Key_unknown)
                    preciostest::clic(g, 2, 1);
                else
                    QTest::keyClick(QApplication::focusWidget(), s.tecla, s.mod);
                pendientes();
                bool retenido = false;
                if (w->isVisible() && !w->txtEditV->isHidden()) {
                    // only Enter keeps a refused value open, for mending
                    EXPECT_EQ(s.tecla, Qt::Key_Return);
                    retenido = true;
                    QTest::keyClick(w->txtEditV, Qt::Key_Escape);
                    pendientes();
                }
                EXPECT_TRUE(w->txtEditV->isHidden());
                // Taken before F2 is pressed, so it tells whether leaving the cell was refused,
                // not whether saving was.
                const bool rechazado = !mensajes().isEmpty();
                if (w->isVisible() && (rechazado || !v || s.tecla == Qt::Key_Escape))
                    EXPECT_EQ(g.TextMatrix(1, columna), mostrada) << "the cell shows its stored value";
                else if (w->isVisible())
                    EXPECT_EQ(g.TextMatrix(1, columna).isEmpty(), tecleado.isEmpty());
                // saved with F2 (a refused save answered and given up with Esc)
                if (w->isVisible()) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
                    pendientes();
                }
                // After a successful save the window is already closed; it is still open here only
                // when the save did not go through.
                if (w->isVisible()) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    pendientes();
                }
                EXPECT_FALSE(w->isVisible());
                EXPECT_EQ(fines, 0);
                const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
                bool ok = false;
                const Currency importe = Vb::typedAmount(tecleado, &ok);
                // A value held open by Enter has given one message; an untouched or dropped cell
                // must give none. In all three cases the database stays as it was, even though F2
                // was pressed afterwards.
                if (!v || s.tecla == Qt::Key_Escape || retenido) {
                    // untouched, dropped, or refused and given up
                    EXPECT_EQ(mensajes().size(), retenido ? 1 : 0) << mensajes().join(" / ").toStdString();
                    EXPECT_TRUE(cambios.isEmpty()) << cambios.join("\n").toStdString();
                } else if (rechazado) {
                    EXPECT_EQ(mensajes().size(), 1) << mensajes().join(" / ").toStdString();
                    EXPECT_TRUE(cambios.isEmpty()) << cambios.join("\n").toStdString();
                } else {
                    // An entry taken without a message must be a readable amount or empty.
                    EXPECT_TRUE(ok || tecleado.isEmpty()) << tecleado.toStdString();
                    const QVariant guardado = preciostest::valor(leer);
                    // An emptied cell may be stored as null or as zero; both count as no price.
                    if (tecleado.isEmpty())
                        EXPECT_TRUE(guardado.isNull() || Utilidades::ValorACur(guardado).isZero());
                    else
                        EXPECT_EQ(Utilidades::ValorACur(guardado), importe) << tecleado.toStdString();
                }
            }
    }
    // The editor goes before the sheet that opened it, and the connections are closed before the
    // file is removed, since some platforms refuse to delete an open file.
    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

// One click on "[F2] Aceptar" with a "Minorista" box open enters the cell,
// stores it and closes the window, also when the click's release comes
// while the cell is being entered; a refused price is told, the cell given
// back, and the window stays with nothing stored.
TEST(TecladoPrecios, AceptarConUnaCeldaAbiertaLaEntraYGuarda)
{
    const QString base = QStringLiteral("ACEPTARPV");
    QString error;
    ASSERT_TRUE(ventanatest::creaBaseArranque(base, 20, &error)) << error.toStdString();
    dbtest::BaseNueva b;
    b.servidor = QStringLiteral("sqlite");
    b.nombre = base;
    QPointer<Frm_PlanillaEdt> planilla = planillatest::arranca(planillatest::lineaComando(b));
    ASSERT_TRUE(planilla);
    int fines = 0;
    Programa::setHandler([&fines](int) { ++fines; });
    planilla->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(planilla));
    QTest::mouseClick(planilla->CmdCargar, Qt::LeftButton);
    pendientes();
    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    // The number of the sale class goes straight into the column name, as column 3 of the grid
    // shows that class.
    const QString leer = QStringLiteral("SELECT PRECIO%1 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND "
                                        "TIPOLISTA = 'V' AND NOMBRE = 'LISTA GENERAL'")
                             .arg(clase);
    // Stored amounts are compared as raw Currency values, counted in ten-thousandths: 210 is
    // 2100000 and 211,5 is 2115000.
    const struct {
        const char* texto;
        bool apurado;
        qint64 guardado;   // 0: refused
    } casos[] = {{"abc", false, 0}, {"xyz", true, 0}, {"210", false, 2100000}, {"211,5", true, 2115000}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.apurado ? " (release queued)" : ""));
        // Taken anew for each case, so a price stored by an earlier case does not count as a
        // change in this one.
        const QStringList antes = volcadotest::Volcado();
        FrmPreciosVenta* w = abreDesdePlanilla(*planilla);
        ASSERT_TRUE(w);
        FlexGrid& g = *w->MSFlexGrid6;
        ASSERT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
        const QString mostrada = g.TextMatrix(1, 3);
        testsupport::op().clear();
        preciostest::clic(g, 1, 3);
        for (QChar k : QString::fromLatin1(c.texto)) {
            QWidget* f = QApplication::focusWidget();
            ASSERT_TRUE(f);
            planillatest::tecla(f, k, false);
            pendientes();
        }
        ASSERT_FALSE(w->txtEditV->isHidden());
        // Both kinds of click must end alike; in the hurried one the button's release arrives
        // while the cell is still being entered.
        if (c.apurado)
            testsupport::clicApurado(w->cmdAceptar);
        else
            QTest::mouseClick(w->cmdAceptar, Qt::LeftButton);
        pendientes();
        EXPECT_TRUE(w->txtEditV->isHidden());
        if (c.guardado) {
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
            EXPECT_FALSE(w->isVisible());
            // Read from the table after the window has closed, so it proves that a single click
            // both entered the cell and saved it.
            EXPECT_EQ(Utilidades::ValorACur(preciostest::valor(leer)).raw(), c.guardado);
        } else {
            // Exactly one message: the click must not have the same bad price refused a second
            // time.
            EXPECT_EQ(mensajes().size(), 1) << mensajes().join(" / ").toStdString();
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(g.TextMatrix(1, 3), mostrada);
            EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
            // A refusal leaves the window open, so it is cancelled here for the next case to open
            // the editor from the sheet again.
            QTest::mouseClick(w->cmdCancelar, Qt::LeftButton);
            pendientes();
            EXPECT_FALSE(w->isVisible());
        }
    }
    EXPECT_EQ(fines, 0);
    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

}  // namespace
