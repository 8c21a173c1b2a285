// One cell edit's life over a real box and grid (offscreen): what each way
// out does with the typed text, how often the window's entry runs, what
// the cell shows afterwards, and that the box always closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

#include "clic.h"
#include "controls/grid/edicioncelda.h"

namespace {

struct Ventana {
    QWidget w;
    QTableWidget* rejilla = new QTableWidget(3, 3, &w);
    QLineEdit* caja = new QLineEdit(&w);
    QLineEdit* otra = new QLineEdit(&w);   // another control of the window
    QPushButton* boton = new QPushButton(QStringLiteral("Aceptar"), &w);   // takes the focus when clicked
    QToolButton* herramienta = new QToolButton(&w);                       // takes none
    int pulsados = 0;         // clicks the buttons got
    bool procesa = false;     // the entry lets events through, as a write does
    QString celda;            // what the cell was last given
    int entradas = 0;         // how often the window's entry ran
    bool acepta = true;       // the entry's verdict
    bool devuelveGuardado = false;   // a refusal puts the stored text back in the box
    EdicionCelda edicion{caja, rejilla, [this](int, int, const QString& t) { celda = t; }};

    Ventana()
    {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(rejilla);
        l->addWidget(caja);
        l->addWidget(otra);
        l->addWidget(boton);
        l->addWidget(herramienta);
        QObject::connect(boton, &QPushButton::clicked, [this] { ++pulsados; });
        QObject::connect(herramienta, &QToolButton::clicked, [this] { ++pulsados; });
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The box opened over (1, 1), stored "192,50", holding `texto`.
    void abre(const QString& texto)
    {
        caja->setText(texto);
        caja->show();
        caja->setFocus();
        edicion.Abre(1, 1, QStringLiteral("192,50"));
        celda.clear();
    }
    EdicionCelda::Entrada entra()
    {
        return [this] {
            ++entradas;
            if (procesa)
                QApplication::processEvents();
            if (!acepta && devuelveGuardado)
                caja->setText(QStringLiteral("192,50"));
            return acepta;
        };
    }
};

using Fin = EdicionCelda::Fin;

TEST(EdicionCelda, EachWayOutEntersOnceRefusesOrDrops)
{
    struct Caso {
        const char* nombre;
        const char* texto;
        bool acepta, devuelveGuardado;
        int salida;   // 0 Enter, 1 any other leave, 2 Esc
        Fin fin;
        int entradas;
        bool abierta;   // the box still open
        const char* celda;
        bool cierraVacia = false;   // a grid whose emptied values are given back
    } casos[] = {
        {"unchanged Enter", "192,50", true, false, 0, Fin::SinCambio, 0, false, "192,50"},
        {"unchanged but blanks", " 192,50 ", true, false, 1, Fin::SinCambio, 0, false, "192,50"},
        {"typed Enter", "100,555", true, false, 0, Fin::Entrada, 1, false, "100,555"},
        {"typed Tab", "100,555", true, false, 1, Fin::Entrada, 1, false, "100,555"},
        {"refused Enter keeps the box", "abc", false, false, 0, Fin::Retenida, 1, true, ""},
        {"refused Enter, stored text given back", "", false, true, 0, Fin::Rechazada, 1, false, "192,50"},
        {"refused Enter of an emptied box gives the stored text back", "", false, false, 0, Fin::Rechazada, 1, false,
         "192,50", true},
        {"refused Enter of blanks too", "  ", false, false, 0, Fin::Rechazada, 1, false, "192,50", true},
        {"elsewhere a refused emptied box stays open", "", false, false, 0, Fin::Retenida, 1, true, ""},
        {"refused leave gives the cell back", "abc", false, false, 1, Fin::Rechazada, 1, false, "192,50"},
        {"Esc drops", "100,555", true, false, 2, Fin::Descartada, 0, false, "192,50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventana v;
        v.acepta = c.acepta;
        v.devuelveGuardado = c.devuelveGuardado;
        v.edicion.CierraVacia(c.cierraVacia);
        v.abre(QString::fromUtf8(c.texto));
        const Fin fin = c.salida == 0   ? v.edicion.Confirma(v.entra())
                        : c.salida == 1 ? v.edicion.Deja(v.entra())
                                        : v.edicion.Descarta();
        EXPECT_EQ(int(fin), int(c.fin));
        EXPECT_EQ(v.entradas, c.entradas);
        EXPECT_EQ(!v.caja->isHidden(), c.abierta);
        EXPECT_EQ(v.edicion.Abierta(), c.abierta);
        EXPECT_EQ(v.celda, QString::fromUtf8(c.celda));
        // a closed box leaves the keyboard to the grid
        if (!c.abierta)
            EXPECT_TRUE(v.rejilla->hasFocus());
        // ended once: another way out does nothing more
        if (!c.abierta)
            EXPECT_EQ(int(v.edicion.Deja(v.entra())), int(Fin::Ninguno));
    }
}

// A value refused by Enter and left as it was is not told twice: the next
// way out gives it up; mended, it is entered.  An entry under way (its
// message moving the focus) is not ended again from inside.
TEST(EdicionCelda, ARefusedValueIsToldOnceAndAnEntryRunsOnce)
{
    Ventana v;
    v.acepta = false;
    v.abre(QStringLiteral("abc"));
    ASSERT_EQ(v.edicion.Confirma(v.entra()), Fin::Retenida);
    EXPECT_EQ(v.edicion.Deja(v.entra()), Fin::Rechazada);
    EXPECT_EQ(v.entradas, 1);
    EXPECT_TRUE(v.caja->isHidden());
    EXPECT_EQ(v.celda, QStringLiteral("192,50"));

    v.abre(QStringLiteral("abc"));
    ASSERT_EQ(v.edicion.Confirma(v.entra()), Fin::Retenida);
    v.caja->setText(QStringLiteral("7"));
    v.acepta = true;
    EXPECT_EQ(v.edicion.Confirma(v.entra()), Fin::Entrada);
    EXPECT_EQ(v.entradas, 3);
    EXPECT_EQ(v.celda, QStringLiteral("7"));

    v.abre(QStringLiteral("8"));
    Fin dentro = Fin::Entrada;
    const Fin fin = v.edicion.Deja([&] {
        ++v.entradas;
        dentro = v.edicion.Deja(v.entra());
        return true;
    });
    EXPECT_EQ(fin, Fin::Entrada);
    EXPECT_EQ(dentro, Fin::Ninguno);
    EXPECT_EQ(v.entradas, 4);
}

// The focus going from the open box to another control of its window ends
// the edit as any leave does: entered once, or refused with the cell given
// back, the box closed and the clicked control keeping the keyboard.  The
// focus going to another window (a message, a look-up list) is no leave.
TEST(EdicionCelda, TheFocusLeavingForAnotherControlEndsTheEdit)
{
    for (const bool acepta : {true, false}) {
        SCOPED_TRACE(acepta ? "accepted" : "refused");
        Ventana v;
        v.acepta = acepta;
        v.edicion.DejaAlPerderFoco(v.entra());
        v.abre(QStringLiteral("100,555"));
        QTest::mouseClick(v.otra, Qt::LeftButton, {}, v.otra->rect().center());
        EXPECT_EQ(v.entradas, 1);
        EXPECT_TRUE(v.caja->isHidden());
        EXPECT_FALSE(v.edicion.Abierta());
        EXPECT_EQ(v.celda, acepta ? QStringLiteral("100,555") : QStringLiteral("192,50"));
        EXPECT_TRUE(v.otra->hasFocus());
    }
    // unchanged: nothing entered
    Ventana v;
    v.edicion.DejaAlPerderFoco(v.entra());
    v.abre(QStringLiteral("192,50"));
    v.otra->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(v.caja->isHidden());
    EXPECT_EQ(v.entradas, 0);
    // another window taking the focus: the box waits
    v.abre(QStringLiteral("7"));
    QWidget mensaje;
    auto* suya = new QLineEdit(&mensaje);
    mensaje.show();
    mensaje.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mensaje));
    suya->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(v.caja->isHidden());
    EXPECT_TRUE(v.edicion.Abierta());
    EXPECT_EQ(v.entradas, 0);
}

// One click on a button of the window with the box open enters the box and
// then presses the button, once; a refused value is given back and the
// button is not pressed.  The same when the click's release comes while
// the entry runs, for a button that takes the focus and one that takes none.
TEST(EdicionCelda, AClickOnAButtonEntersTheBoxThenPressesIt)
{
    for (const bool herramienta : {false, true})
        for (const bool apurado : {false, true})
            for (const bool acepta : {true, false}) {
                SCOPED_TRACE(std::string(herramienta ? "tool button" : "push button") + (apurado ? ", queued" : "")
                             + (acepta ? ", accepted" : ", refused"));
                Ventana v;
                v.acepta = acepta;
                v.procesa = true;
                v.edicion.DejaAlPerderFoco(v.entra());
                v.abre(QStringLiteral("100,555"));
                QAbstractButton* b = herramienta ? static_cast<QAbstractButton*>(v.herramienta) : v.boton;
                if (apurado)
                    testsupport::clicApurado(b);
                else
                    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                EXPECT_EQ(v.entradas, 1);
                EXPECT_TRUE(v.caja->isHidden());
                EXPECT_EQ(v.celda, acepta ? QStringLiteral("100,555") : QStringLiteral("192,50"));
                EXPECT_EQ(v.pulsados, acepta ? 1 : 0);
                EXPECT_FALSE(b->isDown());
                // the next click on it, with no box open, presses it
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                EXPECT_EQ(v.pulsados, acepta ? 2 : 1);
            }
}

}  // namespace
