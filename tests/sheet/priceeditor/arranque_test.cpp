// The sale price editor opened through articulos-planilla's own start-up,
// offscreen, with only the scripted operator installed: the opener the
// spreadsheet's command calls shows demo item 1, its lists and group, the
// real mark-ups, the panel of the clicked row, arithmetic in a price cell
// and a slip refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "../../itemwindow/ventana_util.h"
#include "../planilla_util.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "precios_util.h"

namespace {

// articulos-planilla started on a fresh demo database `base`.
void arrancaDemo(const QString& base, QPointer<Frm_PlanillaEdt>& planilla)
{
    QString error;
    ASSERT_TRUE(ventanatest::creaBaseArranque(base, 20, &error)) << error.toStdString();
    dbtest::BaseNueva b;
    b.servidor = QStringLiteral("sqlite");
    b.nombre = base;
    planilla = planillatest::arranca(planillatest::lineaComando(b));
    ASSERT_TRUE(planilla);
}

TEST(ArranquePrecios, TheSpreadsheetsOpenerShowsDemoItemOne)
{
    const QString base = QStringLiteral("ARRANQUEPV");
    QPointer<Frm_PlanillaEdt> planilla;
    ASSERT_NO_FATAL_FAILURE(arrancaDemo(base, planilla));

    FrmPreciosVenta& w = PreciosVenta::Abrir(QStringLiteral("1"));
    QApplication::processEvents();
    ASSERT_TRUE(preciostest::activa(w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modificacion de Precios de Venta"));
    EXPECT_FALSE(w.isModal());
    FlexGrid& g = *w.MSFlexGrid6;
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
    // the group SUCURSALES quotes without VAT in one list and with it in
    // the other: each list on its own row, its mark-up net of VAT
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("SUCURSAL CENTRO"));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("SUCURSAL NORTE"));
    EXPECT_EQ(g.TextMatrix(2, 14), QStringLiteral("L"));
    EXPECT_EQ(g.TextMatrix(3, 14), QStringLiteral("L"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("MK REAL"));
    EXPECT_EQ(g.TextMatrix(0, 13), QStringLiteral("ConIVA"));
    EXPECT_EQ(g.TextMatrix(0, 10), QStringLiteral("Precio9"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("55,00"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("60,00"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("50,00"));

    // the clicked row's survey
    preciostest::clic(g, 1, 3);
    ASSERT_FALSE(w.FrmCompulsa->isHidden());
    EXPECT_EQ(w.lblNumeroCompulsa->text(), QStringLiteral("00000012"));
    w.grab().save(testsupport::capturaPath(QStringLiteral("preciosventa_demo.png")));

    // arithmetic in "Minorista"; a slip refused
    ASSERT_EQ(g.TextMatrix(0, 3), QStringLiteral("Minorista"));
    QTest::keyClicks(&g, QStringLiteral("1"));
    QTest::keyClicks(w.txtEditV, QStringLiteral("000+200%15"));
    QTest::keyClick(w.txtEditV, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("1030"));
    EXPECT_EQ(g.Row(), 2);
    testsupport::op().pushAnswer(Msg::Ok);
    QTest::keyClicks(&g, QStringLiteral("1"));
    QTest::keyClicks(w.txtEditV, QStringLiteral("50*"));
    QTest::keyClick(w.txtEditV, Qt::Key_Return);
    EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{"El valor del campo Minorista es Incorrecto"});
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("174,8"));
    w.grab().save(testsupport::capturaPath(QStringLiteral("preciosventa_rechazo.png")));

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

// "200" in the sale class of "LISTA GENERAL", Enter and F2: that list's
// row gets the price and its real mark-up, the group's list keeps its row;
// in draft work the same edit is a draft of the list and the live row
// keeps its price.
TEST(ArranquePrecios, F2StoresTheEditOfDemoItemOne)
{
    const QString base = QStringLiteral("ARRANQUEPV2");
    QPointer<Frm_PlanillaEdt> planilla;
    ASSERT_NO_FATAL_FAILURE(arrancaDemo(base, planilla));
    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    const auto columna = [&](const char* lista, const QString& col) {
        return Utilidades::ValorACur(
                   preciostest::valor(QStringLiteral("SELECT %1 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND "
                                                     "TIPOLISTA = 'V' AND NOMBRE = '%2'")
                                          .arg(col, QLatin1String(lista))))
            .toString();
    };
    const QString norte = columna("SUCURSAL NORTE", QStringLiteral("PRECIO") + clase);
    const QString general = columna("LISTA GENERAL", QStringLiteral("PRECIO") + clase);

    const auto edita = [] {
        FrmPreciosVenta& w = PreciosVenta::Abrir(QStringLiteral("1"));
        QApplication::processEvents();
        EXPECT_TRUE(preciostest::activa(w));
        FlexGrid& g = *w.MSFlexGrid6;
        EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
        preciostest::clic(g, 1, 3);
        QTest::keyClicks(&g, QStringLiteral("2"));
        QTest::keyClicks(w.txtEditV, QStringLiteral("00"));
        QTest::keyClick(w.txtEditV, Qt::Key_Return);
        w.grab().save(testsupport::capturaPath(QStringLiteral("preciosventa_f2.png")));
        QTest::keyClick(&g, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
    };
    edita();
    EXPECT_EQ(columna("LISTA GENERAL", QStringLiteral("PRECIO") + clase), QStringLiteral("200"));
    EXPECT_EQ(columna("LISTA GENERAL", QStringLiteral("UTILIDAD")), QStringLiteral("83.07"));
    EXPECT_EQ(columna("SUCURSAL NORTE", QStringLiteral("PRECIO") + clase), norte);

    preciostest::ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO%1 = %2 WHERE NOMBRE = 'LISTA GENERAL'")
                             .arg(clase, general));
    preciostest::cfg(QStringLiteral("PreciosArticulosPorBorrador"), QStringLiteral("SI"));
    ModGlobal::InicializaCacheCfg();
    edita();
    EXPECT_EQ(columna("LISTA GENERAL", QStringLiteral("PRECIO") + clase), general);
    EXPECT_EQ(Utilidades::ValorACur(preciostest::valor(
                                        QStringLiteral("SELECT PRECIO%1 FROM V_MA_PRECIOS_BORRADOR WHERE IDLISTA = "
                                                       "'   1' AND TIPOLISTA = 'V' AND USUARIO = 'ADMIN'")
                                            .arg(clase)))
                  .toString(),
              QStringLiteral("200"));

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

// Another station takes item 1 out of "LISTA GENERAL" while the editor
// shows it: a price typed on that row and F2 say which row is gone, nothing
// is stored (the row is not made again), and the editor stays open with
// what was typed.
TEST(ArranquePrecios, F2OnARowAnotherStationDeletedNamesItAndKeepsTheEditor)
{
    const QString base = QStringLiteral("ARRANQUEPV4");
    QPointer<Frm_PlanillaEdt> planilla;
    ASSERT_NO_FATAL_FAILURE(arrancaDemo(base, planilla));
    FrmPreciosVenta& w = PreciosVenta::Abrir(QStringLiteral("1"));
    QApplication::processEvents();
    ASSERT_TRUE(preciostest::activa(w));
    FlexGrid& g = *w.MSFlexGrid6;
    ASSERT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
    {
        AdoConnection otra;
        otra.Open(ModGlobal::gDB().gCnn().ConnectionString());
        otra.Execute(QStringLiteral("DELETE FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND TIPOLISTA = 'V' AND "
                                    "NOMBRE = 'LISTA GENERAL'"));
    }
    const auto filas = [] {
        return preciostest::valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1'"))
            .toInt();
    };
    const int antes = filas();
    preciostest::clic(g, 1, 3);
    QTest::keyClicks(&g, QStringLiteral("2"));
    QTest::keyClicks(w.txtEditV, QStringLiteral("50"));
    QTest::keyClick(w.txtEditV, Qt::Key_Return);
    testsupport::op().clear();
    QTest::keyClick(&g, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(testsupport::op().messages(),
              std::vector<QString>{"El articulo 1 ya no esta en la lista LISTA GENERAL: se quito en otra estacion y no "
                                   "se grabo el cambio."});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("250"));
    EXPECT_EQ(filas(), antes);

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

// The group SUCURSALES mixes a list without VAT and one with it: each
// shows on its own row.  A price typed on the list without VAT stays off
// the list with VAT, which keeps its row; a price typed on the list with
// VAT is that list's alone, its mark-up net of VAT.
TEST(ArranquePrecios, AGroupRowsPriceStaysOffTheGroupsVatList)
{
    const QString base = QStringLiteral("ARRANQUEPV3");
    QPointer<Frm_PlanillaEdt> planilla;
    ASSERT_NO_FATAL_FAILURE(arrancaDemo(base, planilla));
    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    const auto fila = [](const char* lista) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND "
                                                       "TIPOLISTA = 'V' AND NOMBRE = '%1'")
                                            .arg(QLatin1String(lista)),
                                        rs);
        QStringList r;
        for (int i = 0; rs.isOpen() && !rs.EOF_() && i < rs.fieldCount(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            r << rs.Fields(i).Name + "=" + (v.isNull() ? QString("<null>") : v.toString());
        }
        return r;
    };
    const QStringList norte = fila("SUCURSAL NORTE");
    ASSERT_FALSE(norte.isEmpty());
    const QStringList general = fila("LISTA GENERAL");
    ASSERT_FALSE(general.isEmpty());
    const auto escribe = [](FrmPreciosVenta& v, int f, const QString& texto) {
        FlexGrid& g = *v.MSFlexGrid6;
        preciostest::clic(g, f, 3);
        QTest::keyClicks(&g, texto.left(1));
        QTest::keyClicks(v.txtEditV, texto.mid(1));
        QTest::keyClick(v.txtEditV, Qt::Key_Return);
    };

    FrmPreciosVenta& w = PreciosVenta::Abrir(QStringLiteral("1"));
    QApplication::processEvents();
    ASSERT_TRUE(preciostest::activa(w));
    FlexGrid& g = *w.MSFlexGrid6;
    ASSERT_EQ(g.TextMatrix(2, 0), QStringLiteral("SUCURSAL CENTRO"));
    escribe(w, 2, QStringLiteral("121"));
    QTest::keyClick(&g, Qt::Key_F2);
    QApplication::processEvents();

    const QString centro = QStringLiteral(" FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND NOMBRE = 'SUCURSAL CENTRO'");
    const QString enNorte = QStringLiteral(" FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND NOMBRE = 'SUCURSAL NORTE'");
    EXPECT_DOUBLE_EQ(preciostest::valor("SELECT PRECIO" + clase + centro).toDouble(), 121);
    EXPECT_EQ(fila("SUCURSAL NORTE"), norte);

    // 242 with VAT on the list with VAT: 200 net over the cost of 109,25
    FrmPreciosVenta& v = PreciosVenta::Abrir(QStringLiteral("1"));
    QApplication::processEvents();
    ASSERT_TRUE(preciostest::activa(v));
    ASSERT_EQ(v.MSFlexGrid6->TextMatrix(3, 0), QStringLiteral("SUCURSAL NORTE"));
    escribe(v, 3, QStringLiteral("242"));
    EXPECT_EQ(v.MSFlexGrid6->TextMatrix(3, 2), QStringLiteral("83,07"));
    QTest::keyClick(v.MSFlexGrid6, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(preciostest::valor("SELECT PRECIO" + clase + enNorte).toDouble(), 242);
    EXPECT_DOUBLE_EQ(preciostest::valor("SELECT UTILIDAD" + enNorte).toDouble(), 83.07);
    EXPECT_DOUBLE_EQ(preciostest::valor("SELECT PRECIO" + clase + centro).toDouble(), 121);
    EXPECT_EQ(fila("LISTA GENERAL"), general);

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

// Every table of the session's database, row by row, sorted.
QStringList volcado()
{
    QStringList out;
    QSqlDatabase db = ModGlobal::gDB().gCnn().db();
    for (const QString& tabla : db.tables(QSql::Tables)) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + tabla)) {
            ADD_FAILURE() << tabla.toStdString() << ": " << q.lastError().text().toStdString();
            continue;
        }
        while (q.next()) {
            QStringList fila{tabla};
            for (int i = 0; i < q.record().count(); ++i)
                fila << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << fila.join(u'|');
        }
    }
    out.sort();
    return out;
}

// Demo item 1's "MK REAL" and sale price typed as a keyboard types them:
// a margin that is no number, or one that would sell below zero, is refused
// at Enter with nothing changed; a typed amount reads as the sheet reads it
// ("1.234,5"); Ctrl+A selects the cell's text; the accepted margin is what
// F2 stores.
TEST(ArranquePrecios, MarginsAndPricesAreReadOneWayWhenTyped)
{
    const QString base = QStringLiteral("ARRANQUEPV5");
    QPointer<Frm_PlanillaEdt> planilla;
    ASSERT_NO_FATAL_FAILURE(arrancaDemo(base, planilla));
    const QStringList antes = volcado();
    auto& op = testsupport::op();

    FrmPreciosVenta& w = PreciosVenta::Abrir(QStringLiteral("1"));
    QApplication::processEvents();
    ASSERT_TRUE(preciostest::activa(w));
    FlexGrid& g = *w.MSFlexGrid6;
    ASSERT_EQ(g.TextMatrix(0, 2), QStringLiteral("MK REAL"));
    ASSERT_EQ(g.TextMatrix(0, 3), QStringLiteral("Minorista"));
    ASSERT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
    const QString mk = g.TextMatrix(1, 2), precio = g.TextMatrix(1, 3);
    // Typed on the closed cell, or over the text of a refused box that
    // Ctrl+A selects.
    const auto teclea = [&](int col, const QString& texto, bool teclado = false) {
        op.clear();
        qsizetype i = 0;
        if (w.txtEditV->isHidden()) {
            preciostest::clic(g, 1, col);
            planillatest::tecla(&g, texto.front(), teclado);
            i = 1;
        } else {
            ASSERT_EQ(g.Col(), col);
            QTest::keyClick(w.txtEditV, Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(w.txtEditV->selectedText(), w.txtEditV->text());
        }
        for (; i < texto.size(); ++i)
            planillatest::tecla(w.txtEditV, texto[i], teclado);
        EXPECT_EQ(w.txtEditV->text(), texto);
        QTest::keyClick(w.txtEditV, Qt::Key_Return);
        QApplication::processEvents();
    };
    for (const char* t : {"abc", "nan", "inf", "-inf", "1E5", "1,2,3"}) {
        SCOPED_TRACE(t);
        teclea(2, QString::fromLatin1(t));
        EXPECT_EQ(op.messages(), std::vector<QString>{"El valor del campo MK REAL es Incorrecto"});
        EXPECT_TRUE(w.mError);
        EXPECT_EQ(g.TextMatrix(1, 2), mk);
        EXPECT_EQ(g.TextMatrix(1, 3), precio);
    }
    // a margin that sells below zero
    teclea(2, QStringLiteral("-160"), true);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_TRUE(op.messages()[0].startsWith(
        QStringLiteral("El precio de venta del articulo 1 en la lista LISTA GENERAL quedaria en -")))
        << op.messages()[0].toStdString();
    EXPECT_TRUE(w.mError);
    EXPECT_EQ(g.TextMatrix(1, 3), precio);
    // the margin it had is taken again
    teclea(2, mk);
    EXPECT_TRUE(op.messages().empty());
    EXPECT_TRUE(w.txtEditV->isHidden());
    // the grouping of a typed price reads as in the sheet
    teclea(3, QStringLiteral("1.234,5"));
    EXPECT_TRUE(op.messages().empty());
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("1234,5"));
    // Ctrl+A selects the text of the cell's box
    preciostest::clic(g, 1, 3);
    QTest::keyClick(&g, Qt::Key_Space);
    ASSERT_FALSE(w.txtEditV->isHidden());
    QTest::keyClick(w.txtEditV, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.txtEditV->selectedText(), QStringLiteral("1234,5"));
    EXPECT_EQ(w.txtEditV->text(), QStringLiteral("1234,5"));
    // Esc ends the cell's edit, another leaves the window: nothing was
    // stored
    QTest::keyClick(w.txtEditV, Qt::Key_Escape);
    EXPECT_TRUE(w.txtEditV->isHidden());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    QApplication::processEvents();
    EXPECT_EQ(volcado(), antes);

    // a margin typed with the keypad's point is stored as typed by F2
    FrmPreciosVenta& v = PreciosVenta::Abrir(QStringLiteral("1"));
    QApplication::processEvents();
    ASSERT_TRUE(preciostest::activa(v));
    op.clear();
    preciostest::clic(*v.MSFlexGrid6, 1, 2);
    for (QChar c : QStringLiteral("12.5"))
        planillatest::tecla(v.txtEditV->isHidden() ? static_cast<QWidget*>(v.MSFlexGrid6) : v.txtEditV, c, true);
    QTest::keyClick(v.txtEditV, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_TRUE(op.messages().empty());
    EXPECT_EQ(v.MSFlexGrid6->TextMatrix(1, 2), QStringLiteral("12,5"));
    QTest::keyClick(v.MSFlexGrid6, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(preciostest::valor(QStringLiteral("SELECT UTILIDAD FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = "
                                                       "'1' AND TIPOLISTA = 'V' AND NOMBRE = 'LISTA GENERAL'"))
                         .toDouble(),
                     12.5);

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

// The editor opened as the clerk opens it: "&Ejecutar" in the sheet, a
// click on item 1's row and Enter.
FrmPreciosVenta& abrePorEnter(Frm_PlanillaEdt& planilla)
{
    QTest::mouseClick(planilla.CmdCargar, Qt::LeftButton);
    QApplication::processEvents();
    FlexGrid& hoja = *planilla.mGrilla;
    int fila = -1;
    for (int f = 1; f < hoja.Rows() && fila < 0; ++f)
        if (hoja.TextMatrix(f, 1).trimmed() == QStringLiteral("1"))
            fila = f;
    EXPECT_GT(fila, 0);
    const QModelIndex celda = hoja.model()->index(std::max(fila, 1), 1);
    hoja.scrollTo(celda);
    QTest::mouseClick(hoja.viewport(), Qt::LeftButton, {}, hoja.visualRect(celda).center());
    QTest::keyClick(&hoja, Qt::Key_Return);
    QApplication::processEvents();
    FrmPreciosVenta& w = PreciosVenta::Ventana();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(preciostest::activa(w));
    return w;
}

// "abc" typed onto LISTA GENERAL's closed "MK REAL" and refused at Enter,
// while the message takes the keyboard away as a real one does: once it is
// answered the cell's box has the keyboard again, holding what was typed;
// a click on another cell or F2 then gives the refused value up without
// telling it again (the cell shows its stored margin) and stores nothing;
// a margin typed afterwards with the keypad is what F2 stores.
TEST(ArranquePrecios, ARefusedMarginNeverReachesTheSave)
{
    const QString base = QStringLiteral("ARRANQUEPV6");
    QPointer<Frm_PlanillaEdt> planilla;
    ASSERT_NO_FATAL_FAILURE(arrancaDemo(base, planilla));
    const QStringList antes = volcado();
    auto& op = testsupport::op();
    const std::vector<QString> incorrecto{"El valor del campo MK REAL es Incorrecto"};
    // The message as a real one: another window has the keyboard while it
    // is up, and none when it is gone.
    QWidget mensaje;
    const auto respondeComoVentana = [&] {
        op.push([&](const OperatorPrompt&, ModalRequest*) {
            mensaje.show();
            mensaje.activateWindow();
            QTest::qWaitForWindowActive(&mensaje);
            mensaje.hide();
            QApplication::processEvents();
            return QVariant(int(Msg::Ok));
        });
    };
    for (const bool clic : {false, true}) {
        SCOPED_TRACE(clic ? "a click on another cell, F2" : "F2");
        FrmPreciosVenta& w = abrePorEnter(*planilla);
        FlexGrid& g = *w.MSFlexGrid6;
        ASSERT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
        ASSERT_EQ(g.TextMatrix(0, 2), QStringLiteral("MK REAL"));
        const QString mk = g.TextMatrix(1, 2);
        preciostest::clic(g, 1, 3);
        QTest::keyClick(&g, Qt::Key_Left);
        ASSERT_EQ(g.Col(), 2);
        op.clear();
        respondeComoVentana();
        planillatest::tecla(&g, u'a', false);
        ASSERT_FALSE(w.txtEditV->isHidden());
        for (QChar c : QStringLiteral("bc"))
            planillatest::tecla(w.txtEditV, c, false);
        QTest::keyClick(w.txtEditV, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(op.messages(), incorrecto);
        // the keyboard is the box's again, what was typed selected
        EXPECT_TRUE(w.isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), w.txtEditV);
        EXPECT_EQ(w.txtEditV->text(), QStringLiteral("abc"));
        EXPECT_EQ(w.txtEditV->selectedText(), QStringLiteral("abc"));
        EXPECT_EQ(g.TextMatrix(1, 2), mk);
        op.clear();
        if (clic) {
            preciostest::clic(g, 1, 3);
            QApplication::processEvents();
            EXPECT_TRUE(op.messages().empty());
            EXPECT_TRUE(w.txtEditV->isHidden());
            EXPECT_EQ(g.Col(), 3);
            EXPECT_EQ(g.TextMatrix(1, 2), mk);
        }
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        QTest::keyClick(foco, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_TRUE(op.messages().empty());
        EXPECT_TRUE(w.txtEditV->isHidden());
        EXPECT_EQ(g.TextMatrix(1, 2), mk);
        EXPECT_EQ(volcado(), antes);
        if (!w.isVisible())
            continue;
        w.cmdCancelar_Click();
        QApplication::processEvents();
    }

    // a margin typed after the refusal, on the keypad, is stored
    FrmPreciosVenta& w = abrePorEnter(*planilla);
    FlexGrid& g = *w.MSFlexGrid6;
    preciostest::clic(g, 1, 2);
    op.clear();
    respondeComoVentana();
    planillatest::tecla(&g, u'n', false);
    for (QChar c : QStringLiteral("an"))
        planillatest::tecla(w.txtEditV, c, false);
    QTest::keyClick(w.txtEditV, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    ASSERT_EQ(op.messages(), incorrecto);
    ASSERT_EQ(QApplication::focusWidget(), w.txtEditV);
    for (QChar c : QStringLiteral("42.5"))
        planillatest::tecla(QApplication::focusWidget(), c, true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("42,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(preciostest::valor(QStringLiteral("SELECT UTILIDAD FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = "
                                                       "'1' AND TIPOLISTA = 'V' AND NOMBRE = 'LISTA GENERAL'"))
                         .toDouble(),
                     42.5);

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

// "200" typed key by key into LISTA GENERAL's "Minorista" of demo item 1
// (the editor opened by Enter in the sheet) and left every way a clerk
// leaves a cell: each stores what Enter and F2 store, the price with the
// real mark-up it gives, and nothing else.  A value that is no number,
// left the same ways, is refused once and nothing is stored: Enter keeps
// its box for the correction, every other way gives the cell back.
TEST(ArranquePrecios, APriceLeftAnyWayIsEnteredAsEnterEntersIt)
{
    const QString base = QStringLiteral("ARRANQUEPV7");
    QPointer<Frm_PlanillaEdt> planilla;
    ASSERT_NO_FATAL_FAILURE(arrancaDemo(base, planilla));
    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    const QString general =
        QStringLiteral(" FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND TIPOLISTA = 'V' AND NOMBRE = 'LISTA GENERAL'");
    const QString clasePrecio = QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO%1 = %2, UTILIDAD = %3")
                                    .arg(clase, preciostest::valor("SELECT PRECIO" + clase + general).toString(),
                                         preciostest::valor("SELECT UTILIDAD" + general).toString())
                                + general.mid(general.indexOf(QStringLiteral(" WHERE")));
    auto& op = testsupport::op();
    enum class Salida { Enter, Tab, ShiftTab, Abajo, Arriba, OtraCelda, Aceptar, F2 };
    const struct Caso {
        Salida salida;
        const char* nombre;
    } casos[] = {{Salida::Enter, "Enter"},         {Salida::Tab, "Tab"},
                 {Salida::ShiftTab, "Shift+Tab"},  {Salida::Abajo, "Down"},
                 {Salida::Arriba, "Up"},           {Salida::OtraCelda, "a click on another cell"},
                 {Salida::Aceptar, "a click on Aceptar"}, {Salida::F2, "F2"}};
    // The text typed into row 1's "Minorista" and the cell left.
    const auto tecleaYSale = [&](FrmPreciosVenta& w, const QString& texto, Salida salida) {
        FlexGrid& g = *w.MSFlexGrid6;
        ASSERT_EQ(g.TextMatrix(0, 3), QStringLiteral("Minorista"));
        ASSERT_EQ(g.TextMatrix(1, 0), QStringLiteral("LISTA GENERAL"));
        ASSERT_TRUE(preciostest::activa(w));
        preciostest::clic(g, 1, 3);
        planillatest::tecla(&g, texto.front(), false);
        ASSERT_FALSE(w.txtEditV->isHidden());
        ASSERT_EQ(QApplication::focusWidget(), w.txtEditV);
        for (const QChar c : texto.mid(1))
            planillatest::tecla(w.txtEditV, c, false);
        switch (salida) {
        case Salida::Enter:
            QTest::keyClick(w.txtEditV, Qt::Key_Return);
            break;
        case Salida::Tab:
            QTest::keyClick(w.txtEditV, Qt::Key_Tab);
            break;
        case Salida::ShiftTab:
            QTest::keyClick(w.txtEditV, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Salida::Abajo:
            QTest::keyClick(w.txtEditV, Qt::Key_Down);
            break;
        case Salida::Arriba:
            QTest::keyClick(w.txtEditV, Qt::Key_Up);
            break;
        case Salida::OtraCelda:
            preciostest::clic(g, 2, 1);
            break;
        case Salida::Aceptar:
            QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
            break;
        case Salida::F2:
            break;
        }
        QApplication::processEvents();
    };
    std::optional<QStringList> conEnter;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        preciostest::ejecuta(clasePrecio);
        const QStringList antes = volcado();
        planilla->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(planilla));
        FrmPreciosVenta& w = abrePorEnter(*planilla);
        op.clear();
        ASSERT_NO_FATAL_FAILURE(tecleaYSale(w, QStringLiteral("200"), k.salida));
        EXPECT_TRUE(op.messages().empty());
        if (k.salida != Salida::F2 && k.salida != Salida::Aceptar) {
            EXPECT_TRUE(w.txtEditV->isHidden());
            EXPECT_EQ(w.MSFlexGrid6->TextMatrix(1, 2), QStringLiteral("83,07"));
        }
        if (k.salida != Salida::Aceptar) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            QApplication::processEvents();
        }
        EXPECT_FALSE(w.isVisible());
        EXPECT_DOUBLE_EQ(preciostest::valor("SELECT PRECIO" + clase + general).toDouble(), 200);
        EXPECT_DOUBLE_EQ(preciostest::valor("SELECT UTILIDAD" + general).toDouble(), 83.07);
        // the same rows as Enter and F2 store
        QStringList cambio;
        const QStringList despues = volcado();
        for (const QString& f : despues)
            if (!antes.contains(f))
                cambio << QStringLiteral("+ ") + f;
        for (const QString& f : antes)
            if (!despues.contains(f))
                cambio << QStringLiteral("- ") + f;
        if (!conEnter)
            conEnter = cambio;
        else
            EXPECT_EQ(cambio, *conEnter);
        EXPECT_FALSE(cambio.isEmpty());
    }

    // refused however it is left, told once and nothing stored: Enter keeps
    // the box, its text and the keyboard for the correction; any other way
    // out gives the cell back its stored value and closes the box
    preciostest::ejecuta(clasePrecio);
    const QStringList antes = volcado();
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string("refused, ") + k.nombre);
        planilla->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(planilla));
        FrmPreciosVenta& w = abrePorEnter(*planilla);
        const QString guardada = w.MSFlexGrid6->TextMatrix(1, 3);
        op.clear();
        op.pushAnswer(Msg::Ok);
        ASSERT_NO_FATAL_FAILURE(tecleaYSale(w, QStringLiteral("2x0"), k.salida));
        if (k.salida == Salida::F2) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            QApplication::processEvents();
        }
        EXPECT_EQ(op.messages(), std::vector<QString>{"El valor del campo Minorista es Incorrecto"});
        if (k.salida == Salida::Enter) {
            EXPECT_FALSE(w.txtEditV->isHidden());
            EXPECT_EQ(w.txtEditV->text(), QStringLiteral("2x0"));
            EXPECT_EQ(QApplication::focusWidget(), w.txtEditV);
            EXPECT_EQ(w.MSFlexGrid6->Row(), 1);
            EXPECT_EQ(w.MSFlexGrid6->Col(), 3);
            // given up, as told, by F2: nothing stored, the window stays
            QTest::keyClick(w.txtEditV, Qt::Key_F2);
            QApplication::processEvents();
            EXPECT_EQ(op.messages().size(), 1u);
            EXPECT_TRUE(w.isVisible());
        }
        EXPECT_TRUE(w.txtEditV->isHidden());
        if (w.isVisible()) {
            EXPECT_EQ(w.MSFlexGrid6->TextMatrix(1, 3), guardada);
            w.cmdCancelar_Click();
            QApplication::processEvents();
        }
        EXPECT_EQ(volcado(), antes);
    }
    EXPECT_EQ(volcado(), antes);

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

// Every demo item with sale prices opened in the editor and accepted with
// F2 without a change: the database keeps every row as it was.
// The cost box at the top shows the cost in the window's form beside the
// grid's amounts, never rounded (the rows are worked out from it); an
// unchanged F2 stores nothing, the cost that shows more decimals included.
TEST(ArranquePrecios, TheCostBoxShowsTheWindowsFormAndAnUnchangedSaveKeepsIt)
{
    const QString base = QStringLiteral("ARRANQUEPV6");
    QPointer<Frm_PlanillaEdt> planilla;
    ASSERT_NO_FATAL_FAILURE(arrancaDemo(base, planilla));
    struct Caso {
        const char* codigo;
        const char* costo;
        const char* mostrado;
    };
    const Caso casos[] = {{"1", "256.5", "256,50"}, {"2", "137", "137,00"}, {"3", "298.375", "298,375"}};
    for (const Caso& c : casos)
        preciostest::ejecuta(QStringLiteral("UPDATE V_TARMENO SET COSTO = %1 WHERE IDARTICULO = ")
                                 .arg(QLatin1String(c.costo))
                             + DB_Dll::Comillas(Utilidades::FormateaCodigo(QString::fromLatin1(c.codigo), 25)));
    const QStringList antes = volcado();
    for (const Caso& c : casos) {
        FrmPreciosVenta& w = PreciosVenta::Abrir(QString::fromLatin1(c.codigo));
        QApplication::processEvents();
        ASSERT_TRUE(preciostest::activa(w)) << c.codigo;
        EXPECT_EQ(w.Txt(QStringLiteral("Costo"))->text(), QString::fromLatin1(c.mostrado)) << c.codigo;
        QTest::keyClick(w.MSFlexGrid6, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible()) << c.codigo;
        EXPECT_FALSE(w.mError) << c.codigo;
    }
    EXPECT_EQ(volcado(), antes);

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

TEST(ArranquePrecios, AnUnchangedSaveWritesNothing)
{
    const QString base = QStringLiteral("ARRANQUEPV4");
    QPointer<Frm_PlanillaEdt> planilla;
    ASSERT_NO_FATAL_FAILURE(arrancaDemo(base, planilla));
    QStringList articulos;
    {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(
            QStringLiteral("SELECT DISTINCT IDARTICULO FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' ORDER BY IDARTICULO"), rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            articulos << rs.value(0).toString().trimmed();
    }
    ASSERT_GE(articulos.size(), 10);
    const QStringList antes = volcado();
    for (const QString& codigo : std::as_const(articulos)) {
        FrmPreciosVenta& w = PreciosVenta::Abrir(codigo);
        QApplication::processEvents();
        ASSERT_TRUE(preciostest::activa(w)) << codigo.toStdString();
        ASSERT_GT(w.MSFlexGrid6->Rows(), 2) << codigo.toStdString();
        QTest::keyClick(w.MSFlexGrid6, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible()) << codigo.toStdString();
        EXPECT_FALSE(w.mError) << codigo.toStdString();
    }
    EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().prompts()[0].text.toStdString();
    const QStringList despues = volcado();
    QStringList cambiadas;
    for (const QString& f : despues)
        if (!antes.contains(f))
            cambiadas << QStringLiteral("+ ") + f;
    for (const QString& f : antes)
        if (!despues.contains(f))
            cambiadas << QStringLiteral("- ") + f;
    EXPECT_TRUE(cambiadas.isEmpty()) << cambiadas.join(u'\n').toStdString();

    PreciosVenta::Libera();
    planillatest::termina(planilla);
    ModGlobal::liberarConexiones();
    QFile::remove(ConnString::sqliteFileFor(base));
}

}  // namespace
