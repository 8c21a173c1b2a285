#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "ui/activacion.h"
#include "ui/convenciones.h"
#include "ui/dll_display.h"

namespace {

TEST(Dll_Display, OpensUpdatesAndCloses)
{
    Dll_Display& d = ModGlobal::gDisplay();
    bool cancelado = true;
    d.CartelCerrar();   // nothing open: nothing happens
    EXPECT_EQ(d.ventana(), nullptr);
    d.CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
    Lbf_CtrlDisplay* w = d.ventana();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);   // not in the taskbar
    EXPECT_NEAR(w->windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_EQ(w->size(), QSize(7845 / 15, 2790 / 15));
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(w->geometry().center().x(), pantalla.center().x(), 2);
    EXPECT_EQ(d.titulo(), "Conectando Base de Datos");
    EXPECT_FALSE(d.cancelable());
    EXPECT_TRUE(d.animando());
    EXPECT_EQ(w->CmdDisplayCancelar->text(), "&Cancelar");
    EXPECT_EQ(w->FotogramaActual(), 1);

    d.CartelMostrar(cancelado, QVariant(QStringLiteral("Iniciando Aplicacion")), QVariant(QStringLiteral("V_TARMENO2")),
                    QVariant(QStringLiteral("Espere por favor")));
    EXPECT_FALSE(cancelado);
    // Only the middle line given; then a null line.
    d.CartelMostrar(cancelado, std::nullopt, QVariant(42));
    EXPECT_EQ(d.linea(0), "Iniciando Aplicacion");
    EXPECT_EQ(d.linea(1), "42");
    EXPECT_EQ(d.linea(2), "Espere por favor");
    d.CartelMostrar(cancelado, std::nullopt, std::nullopt, QVariant());
    EXPECT_EQ(d.linea(2), "");
    d.CartelCerrar();
    EXPECT_EQ(d.ventana(), nullptr);
}

TEST(Dll_Display, CancelLastsUntilCloseAndSurvivesANewStart)
{
    Dll_Display d;
    bool cancelado = false;
    d.CartelInicio(QStringLiteral("Buscando Numero disponible"), true);
    EXPECT_TRUE(d.cancelable());
    d.pulsaCancelar();
    EXPECT_EQ(d.ventana()->CmdDisplayCancelar->text(), "Abortado");
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    cancelado = false;
    d.CartelMostrar(cancelado, QVariant(QStringLiteral("x")));
    EXPECT_TRUE(cancelado);
    // A new start while the window lives keeps the request.
    d.CartelInicio(QStringLiteral("Otro"), true);
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    // Close and reopen: the design state again.
    d.CartelCerrar();
    d.CartelInicio(QStringLiteral("Otra vez"), true);
    EXPECT_EQ(d.ventana()->CmdDisplayCancelar->text(), "&Cancelar");
    EXPECT_EQ(d.ventana()->FotogramaActual(), 1);
    d.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    d.CartelCerrar();
}

TEST(Dll_Display, ShowWithoutWindowLoadsItHiddenAndTwelveFramesLoop)
{
    Dll_Display d;
    bool cancelado = true;
    d.CartelMostrar(cancelado, QVariant(QStringLiteral("sin abrir")));
    ASSERT_NE(d.ventana(), nullptr);
    EXPECT_FALSE(d.ventana()->isVisible());
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(d.linea(0), "sin abrir");
    Lbf_CtrlDisplay* w = d.ventana();
    std::vector<int> vistos;
    for (int i = 0; i < 13; ++i) {
        w->Timer1_Timer();
        vistos.push_back(w->FotogramaActual());
    }
    EXPECT_EQ(vistos, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
    EXPECT_NE(Lbf_CtrlDisplay::Fotograma(1).toImage(), Lbf_CtrlDisplay::Fotograma(2).toImage());

    d.Siempre_Visible(true);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->isVisible());
    d.Siempre_Visible(false);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // The window is themed when it loads: its labels lose the 12-point design font.
    EXPECT_NE(w->LblCtrol[0]->font().family(), "MS Sans Serif");
}

TEST(Dll_Display, ManyUpdatesRepaintAtMostEvery50ms)
{
    Dll_Display d;
    d.CartelInicio(QStringLiteral("Exportando"), true);
    int ticks = 0;
    QTimer t;
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start();
    bool cancelado = false;
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < 2000; ++i) {
        d.CartelMostrar(cancelado, QVariant(i));
        ASSERT_EQ(d.linea(0), QString::number(i));   // the text is exact on every call
    }
    const qint64 ms = reloj.elapsed();
    // Events ran at most once per 50 ms, plus the first call.
    EXPECT_LE(ticks, ms / Dll_Display::kRepintadoMs + 2);
    EXPECT_GE(ticks, 1);
    // The cancel answer is exact between repaints too.
    d.ventana()->CmdDisplayCancelar->click();
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    ModGlobal::LiberaDisplay();
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);
}

// The notice takes the activation while it is up; once closed, the window
// it was opened from is active again and its box has the focus at once,
// whether the notice's own activation had been delivered or was still
// queued when it closed (a short operation).
TEST(Dll_Display, ClosingGivesTheActivationBackAtOnce)
{
    for (const bool entregada : {true, false}) {
        SCOPED_TRACE(entregada ? "notice active" : "notice's activation still queued");
        QWidget ventana;
        auto* caja = new QLineEdit(&ventana);
        new QVBoxLayout(&ventana);
        ventana.layout()->addWidget(caja);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        caja->setFocus();

        Dll_Display d;
        d.CartelInicio(QStringLiteral("Buscando Numero disponible"), true);
        if (entregada) {
            QCoreApplication::processEvents();
            ASSERT_TRUE(Activacion::EsActiva(d.ventana()));
        }
        d.CartelCerrar();
        EXPECT_TRUE(Activacion::EsActiva(&ventana));
        EXPECT_EQ(QApplication::focusWidget(), caja);
        // Nothing queued takes it away afterwards.
        QCoreApplication::processEvents();
        EXPECT_TRUE(Activacion::EsActiva(&ventana));
        EXPECT_EQ(QApplication::focusWidget(), caja);
    }
}

}  // namespace
