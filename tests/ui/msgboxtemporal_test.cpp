/*
 * Tests the timed notice window at three levels: the widget built by itself, the call that goes
 * through the operator service, and the real notice run by MsgBoxTemporal::Muestra. Muestra blocks
 * until the notice is over, so a test that has to press the button arms its timers before the call
 * and lets them fire from the event loop running inside it. Elapsed times are checked with some
 * slack below the nominal wait.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/operador.h"
#include "ui/convenciones.h"
#include "ui/msgboxtemporal.h"
#include "testsupport.h"

namespace {

// Runs `f` on the notice once it is on screen, however long the machine
// takes to show it.
void alMostrarse(QObject* contexto, const std::function<void(FrmMsgBox*)>& f)
{
    auto* t = new QTimer(contexto);
    t->setInterval(20);
    // Both captures are by value because alMostrarse returns before the first tick.
    QObject::connect(t, &QTimer::timeout, contexto, [t, f] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<FrmMsgBox*>(w); m && m->isVisible()) {
                // Stopped before f runs, so that events handled inside f cannot run it a second
                // time. The deletion is deferred because deleting the timer here would destroy
                // this lambda, and its f, while it executes.
                t->stop();
                t->deleteLater();
                f(m);
                return;
            }
    });
    t->start();
}

TEST(FrmMsgBox, IconByExactStyleAndLayout)
{
    // The icon depends on the whole style value, not on its bits: 16 shows Image1[0], but 16 + 4 =
    // 20 shows Image1[4], as 0 and 1 do.
    struct Caso {
        int estilo, posicion;
    } casos[] = {{16, 0}, {64, 1}, {32, 2}, {48, 3}, {0, 4}, {16 + 4, 4}, {1, 4}};
    for (const Caso& c : casos) {
        FrmMsgBox w;
        w.MuestraIcono(c.estilo);
        // The window is never shown, so isVisible() would be false for all five images; isHidden()
        // tells the explicit setting.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(!w.Image1[i]->isHidden(), i == c.posicion) << c.estilo << " " << i;
    }
    FrmMsgBox w;
    EXPECT_EQ(w.size(), QSize(6720 / 15, 2010 / 15));
    EXPECT_TRUE(w.CmdAceptar->isDefault());
    EXPECT_EQ(w.CmdAceptar->text(), "&Aceptar");
    w.Titulo = QStringLiteral("Aviso");
    w.mensaje = QStringLiteral("Debe ingresar un valor.");
    w.ActualizarLeyenda();
    EXPECT_EQ(w.windowTitle(), "Aviso");
    EXPECT_EQ(w.LblMensaje->text(), "Debe ingresar un valor.");
}

TEST(FrmMsgBox, GoesThroughTheOperatorService)
{
    ScriptedOperator& op = testsupport::op();
    op.clear();
    op.pushModal(1);
    MsgBoxTemporal::MensajeTemporal(QStringLiteral("Debe ingresar un valor."), 64, QStringLiteral("Aviso"), 0);
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].kind, OperatorPrompt::Window);
    EXPECT_EQ(op.prompts()[0].text, "FrmMsgBox");
    op.clear();
}

TEST(FrmMsgBox, TimedNoticeClosesItselfAfterOneSecond)
{
    ModalRequest r;
    r.window = QStringLiteral("FrmMsgBox");
    r.fields = {{QStringLiteral("mensaje"), QStringLiteral("Grabado")},
                {QStringLiteral("estilo"), 48},
                {QStringLiteral("titulo"), QStringLiteral("Aviso al operador")},
                {QStringLiteral("espera"), 1}};
    // Another window's events keep running during the wait.
    int ticks = 0;
    // Ticks every 50 ms, about 20 in the one-second wait. Asking for 5 tolerates a slow machine,
    // while a wait that blocked the event loop would leave 0.
    QTimer otro;
    QObject::connect(&otro, &QTimer::timeout, [&] { ++ticks; });
    otro.start(50);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(MsgBoxTemporal::Muestra(r), 1);
    const qint64 ms = reloj.elapsed();
    EXPECT_GE(ms, 950);
    EXPECT_LT(ms, 3000);
    EXPECT_GE(ticks, 5);
}

TEST(FrmMsgBox, AcceptBeforeTheWaitEndsClosesButTheCallerWaits)
{
    ModalRequest r;
    // No title is given, so the notice must fall back to "ATENCION".
    r.fields = {{QStringLiteral("mensaje"), QStringLiteral("x")}, {QStringLiteral("espera"), 1}};
    QString tituloAlCerrar;
    QObject contexto;
    alMostrarse(&contexto, [&](FrmMsgBox* m) {
        m->CmdAceptar->click();
        tituloAlCerrar = m->windowTitle();
    });
    QElapsedTimer reloj;
    reloj.start();
    MsgBoxTemporal::Muestra(r);
    EXPECT_EQ(tituloAlCerrar, "ATENCION");
    // The click comes as soon as the notice is seen, yet Muestra must still take the full second.
    EXPECT_GE(reloj.elapsed(), 950);
}

TEST(FrmMsgBox, UntimedNoticeWaitsForTheButton)
{
    ModalRequest r;
    r.fields = {{QStringLiteral("mensaje"), QStringLiteral("Debe ingresar un valor.")},
                {QStringLiteral("estilo"), 64},
                {QStringLiteral("titulo"), QStringLiteral("Aviso")},
                {QStringLiteral("espera"), 0}};
    bool visto = false;
    QObject contexto;
    // The search starts only after 300 ms. If an "espera" of 0 closed the notice at once, Muestra
    // would return first and visto would stay false.
    QTimer::singleShot(300, &contexto, [&] {
        alMostrarse(&contexto, [&](FrmMsgBox* m) {
            visto = m->windowTitle() == QLatin1String("Aviso") && !m->Image1[1]->isHidden();
            m->CmdAceptar->click();
        });
    });
    QElapsedTimer reloj;
    reloj.start();
    MsgBoxTemporal::Muestra(r);
    EXPECT_TRUE(visto);
    EXPECT_GE(reloj.elapsed(), 250);
}

}  // namespace
