// Wheel scrolling by lines and the event-watching service under it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QWheelEvent>

#include "testsupport.h"
#include "ui/clsmw.h"

namespace {

// Sends one wheel notch (towards the user when `abajo`) to a widget.
void rueda(QWidget* w, bool abajo)
{
    // Qt counts a wheel turn in eighths of a degree, so a usual notch of 15 degrees is 120; a
    // negative value turns towards the user and scrolls down.
    const QPointF p(5, 5);
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, abajo ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The messages the scripted operator was shown, as "title: text" in order of appearance; clsMW
// reports its errors that way, so an empty list means none was reported.
QStringList errores()
{
    QStringList r;
    for (const auto& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::Message)
            r << p.title + QLatin1String(": ") + p.text;
    return r;
}

class Rueda : public ::testing::Test {
protected:
    // The operator is shared by the whole test binary, so prompts left by an earlier test would
    // show up in errores().
    void SetUp() override { testsupport::op().clear(); }
    // A fixture member, so it outlives the widgets local to a test body and sees them destroyed
    // while still watching them.
    clsMW mw;
    clsMW::Manejador nada = [](bool, bool&, qintptr&, QWidget*, QEvent*, qintptr&) {};
};

TEST_F(Rueda, OneNotchMovesATableViewByExactlyOneRow)
{
    QStandardItemModel modelo(100, 3);
    QTableView vista;
    vista.setModel(&modelo);
    vista.resize(300, 200);
    vista.show();
    mw.InitMouseWheel(&vista);
    EXPECT_EQ(vista.rowAt(0), 0);
    // The view was registered, but the wheel goes to its viewport, the child widget that receives
    // mouse input in a Qt scroll area.
    rueda(vista.viewport(), true);
    EXPECT_EQ(vista.rowAt(0), 1);
    rueda(vista.viewport(), true);
    rueda(vista.viewport(), true);
    EXPECT_EQ(vista.rowAt(0), 3);
    rueda(vista.viewport(), false);
    EXPECT_EQ(vista.rowAt(0), 2);
    EXPECT_TRUE(errores().isEmpty());

    QScrollBar barra(Qt::Vertical);
    barra.setRange(0, 50);
    mw.InitMouseWheel(&barra);
    rueda(&barra, true);
    EXPECT_EQ(barra.value(), 1);

    // Another widget is watched but never scrolled; its wheel goes on to it.
    QLineEdit texto;
    mw.InitMouseWheel(&texto);
    EXPECT_TRUE(mw.subclaseado(&texto));
    rueda(&texto, true);

    // Twice on one widget, or on none: reported.
    mw.InitMouseWheel(&vista);
    mw.InitMouseWheel(nullptr);
    EXPECT_EQ(errores(), (QStringList{"Error in clsMW.ssc_Subclass: Window handle is already subclassed.",
                                      "Error in clsMW.ssc_Subclass: Invalid window handle."}));
    // From row 2 to row 3: had the refused second registration taken effect, the notch would have
    // moved two rows.
    rueda(vista.viewport(), true);
    EXPECT_EQ(vista.rowAt(0), 3);   // still one line per notch
}

TEST_F(Rueda, MessageTablesKeepTheirRules)
{
    // The table is used on its own here, with no widget watched. A message added twice takes one
    // entry.
    clsMW::TablaMsg t;
    mw.zAddMsg(10, t);
    mw.zAddMsg(10, t);
    EXPECT_EQ(t.cuenta, 1);
    mw.zAddMsg(11, t);
    // Deleting zeroes the entry and moves nothing, so the count stays at 2 until the next new
    // message fills the hole.
    mw.zDelMsg(10, t);
    EXPECT_EQ(t.cuenta, 2);
    EXPECT_EQ(t.msg[0], 0);
    mw.zAddMsg(12, t);   // takes the free entry
    EXPECT_EQ(t.cuenta, 2);
    EXPECT_EQ(t.msg[0], 12);
    EXPECT_TRUE(errores().isEmpty());

    // A message not in the table is reported, with its number in hexadecimal, and leaves the table
    // as it was.
    mw.zDelMsg(0x20A, t);
    // Two entries are in use (12 and 11), and the numbers from 100 up are new, so each pass fills
    // one more until the table is full.
    for (int m = 100; t.cuenta < clsMW::MSG_ENTRIES; ++m)
        mw.zAddMsg(m, t);
    mw.zAddMsg(999, t);   // the 33rd
    EXPECT_FALSE(t.coincide(999));
    EXPECT_EQ(errores(),
              (QStringList{"Error in clsMW.zDelMsg: Message &H20A not found in table.",
                           "Error in clsMW.zAddMsg: Message table overflow. Either increase the value of Const "
                           "MSG_ENTRIES or use ALL_MESSAGES instead of specific message values."}));

    // Works on a full table too, as it stands for any message and needs no entry of its own.
    mw.zAddMsg(clsMW::ALL_MESSAGES, t);
    EXPECT_TRUE(t.coincide(12345));
    mw.zAddMsg(7, t);   // every event becomes this one only
    EXPECT_EQ(t.cuenta, 1);
    EXPECT_FALSE(t.coincide(12345));
}

TEST_F(Rueda, HandlerPhasesDecideWhatTheWidgetGets)
{
    QLineEdit w;
    QStringList fases;
    qintptr valor = 0;
    bool tomar = false;
    ASSERT_TRUE(mw.ssc_Subclass(&w, 42, [&](bool antes, bool& manejado, qintptr& ret, QWidget*, QEvent* e, qintptr& uv) {
        // KeyPress is event type 6, so a record such as "antes:6:" reads phase, type and the text
        // the box held at that moment.
        fases << QStringLiteral("%1:%2:%3").arg(antes ? "antes" : "despues").arg(int(e->type())).arg(w.text());
        valor = uv;
        // Marking the event as handled in the before phase keeps it from the widget and also drops
        // the after phase; the value in ret can be read later with ultimoRetorno.
        if (antes && tomar) {
            manejado = true;
            ret = 7;
        }
    }));
    mw.ssc_WatchMsg(&w, QEvent::KeyPress, clsMW::AntesYDespues);
    QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&w, &k);
    // The after phase sees the widget's own handling done.
    EXPECT_EQ(fases, (QStringList{"antes:6:", "despues:6:a"}));
    EXPECT_EQ(valor, 42);

    fases.clear();
    tomar = true;
    QKeyEvent k2(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(&w, &k2);
    EXPECT_EQ(w.text(), "a");   // kept from the widget
    EXPECT_EQ(fases, QStringList{"antes:6:a"});
    EXPECT_EQ(mw.ultimoRetorno(&w), 7);

    // Unwatched events never reach the handler; a released widget is left alone.
    fases.clear();
    QApplication::sendEvent(&w, new QEvent(QEvent::User));
    EXPECT_TRUE(fases.isEmpty());
    mw.ssc_Release(&w);
    EXPECT_FALSE(mw.subclaseado(&w));
    // The same key that was held back above now reaches the box and turns "a" into "ab".
    QApplication::sendEvent(&w, &k2);
    EXPECT_TRUE(fases.isEmpty());
    EXPECT_EQ(w.text(), "ab");

    // A destroyed widget ends its record; a new one may be watched.
    auto* otro = new QLineEdit;
    ASSERT_TRUE(mw.ssc_Subclass(otro, 0, nada));
    delete otro;
    // The record must end with the widget, because a later widget can be given the same address.
    EXPECT_FALSE(mw.subclaseado(otro));
    EXPECT_TRUE(errores().isEmpty());
}

TEST_F(Rueda, ReleaseFromInsideTheHandlerWaitsForTheOutermostCall)
{
    QLineEdit w;
    int llamadas = 0;
    ASSERT_TRUE(mw.ssc_Subclass(&w, 0, [&](bool, bool&, qintptr&, QWidget*, QEvent*, qintptr&) {
        ++llamadas;
        EXPECT_EQ(mw.enUso(&w), 1);
        // The handler is still running, so the release only marks the record as ending: enUso is 1
        // at this point.
        mw.ssc_Release(&w);
    }));
    mw.ssc_WatchMsg(&w, QEvent::KeyPress, clsMW::AntesYDespues);
    QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&w, &k);
    QApplication::sendEvent(&w, &k);
    EXPECT_EQ(llamadas, 1);   // no after phase once ending, nothing afterwards
    EXPECT_EQ(w.text(), "aa");
}

TEST_F(Rueda, CallbacksByOrdinalAndLookUpErrors)
{
    // Two parameters under ordinal 5. The first is multiplied by ten so that the result also shows
    // their order: 3 and 4 give 34.
    auto f = mw.scb_SetCallbackAddr(2, 5, [](const std::vector<qintptr>& a, qintptr& r) { r = a[0] * 10 + a[1]; });
    ASSERT_TRUE(f);
    EXPECT_EQ(f({3, 4}), 34);
    // The same ordinal gives the same callback again.
    auto g = mw.scb_SetCallbackAddr(2, 5, nullptr);
    EXPECT_EQ(g({1, 2}), 12);
    EXPECT_FALSE(mw.scb_SetCallbackAddr(-1, 6, [](const std::vector<qintptr>&, qintptr&) {}));
    // Without a function the call is a look-up, and nothing was registered under ordinal 7.
    EXPECT_FALSE(mw.scb_SetCallbackAddr(1, 7, nullptr));
    mw.scb_Release(5);
    // The copy of the callback held here can still be called after the release; it answers 0 and
    // no longer runs the function.
    EXPECT_EQ(f({3, 4}), 0);

    QLineEdit w;
    mw.ssc_WatchMsg(&w, QEvent::KeyPress, clsMW::Antes);   // nothing registered yet
    // From here on one widget is registered, so the next failed look-up gets the other message,
    // the one that names the widget's address.
    ASSERT_TRUE(mw.ssc_Subclass(&w, 0, nada));
    QLineEdit otro;
    mw.ssc_WatchMsg(&otro, QEvent::KeyPress, clsMW::Antes);
    EXPECT_EQ(errores(),
              (QStringList{"Error in clsMW.scb_SetCallbackAddr: Invalid Parameter count.",
                           "Error in clsMW.scb_SetCallbackAddr: Callback address not found..",
                           "Error in clsMW.zMap_VFunction: Thunk hasn't been initialized.",
                           QStringLiteral("Error in clsMW.zMap_VFunction: Thunk type for ID of %1 does not exist.")
                               .arg(qlonglong(reinterpret_cast<qintptr>(&otro)))}));
}

}  // namespace
