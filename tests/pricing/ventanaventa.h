#pragma once
// Driving the sales-side windows offscreen: the window is shown through
// the operator service as its caller shows it, the test's driver works it
// by keys and mouse while the scripted operator holds it, and a picture of
// it is kept for the reviewer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "base_precios.h"
#include "core/modglobal.h"
#include "pricing/dialogoventa.h"
#include "testsupport.h"
#include "ui/convenciones.h"

namespace ventaventa {

// The window in front with the focus, as the operator gets it.
inline void activa(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QApplication::processEvents();
}

// Keys go where the operator's keyboard sends them: the focused control.
inline QWidget* foco() { return QApplication::focusWidget(); }
inline void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* f = foco();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, k, m);
}
inline void escribe(const QString& texto)
{
    QWidget* f = foco();
    ASSERT_NE(f, nullptr);
    QTest::keyClicks(f, texto);
}
inline void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

inline void captura(QWidget* w, const QString& nombre)
{
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(testsupport::capturaPath(nombre)));
}

// Shows `w` as its caller does (Muestra, through the operator service);
// `maneja` drives it while it is up.  False when the window never came.
template <class W>
bool muestra(W& w, const std::function<void(W&)>& maneja)
{
    bool vino = false;
    testsupport::op().push([&](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
        if (p.kind != OperatorPrompt::Window || !r)
            return QVariant();
        auto* v = qobject_cast<W*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>());
        EXPECT_EQ(v, &w);
        EXPECT_EQ(p.text, w.objectName());
        if (v != &w)
            return 0;
        vino = true;
        activa(v);
        maneja(*v);
        QApplication::processEvents();
        return v->result();
    });
    w.Muestra();
    return vino;
}

// The session's look of a focused field in the tests.
inline constexpr long kFondoFoco = 0x80FFFF;   // light yellow (BGR)
inline constexpr long kLetraFoco = 0x800000;   // dark blue

// A database of the suite's schema as the session's, two amount
// decimals, the focus colours above and the operator's script empty.
class VentanaVenta : public ::testing::Test {
protected:
    void abre(const QString& base)
    {
        testsupport::op().clear();
        preciostest::abreBase(Engine::SQLite, base);
        decimales_ = ModGlobal::gCantidadDecimales;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        fondo_ = ModGlobal::gCFondo;
        letra_ = ModGlobal::gCLetra;
        ModGlobal::gCFondo = kFondoFoco;
        ModGlobal::gCLetra = kLetraFoco;
    }
    void TearDown() override
    {
        ModGlobal::gCantidadDecimales = decimales_;
        ModGlobal::gCFondo = fondo_;
        ModGlobal::gCLetra = letra_;
        EXPECT_EQ(testsupport::op().pending(), 0) << "answers left in the script";
        testsupport::op().clear();
        preciostest::cierraBase();
    }
    QString decimales_;
    long fondo_ = 0, letra_ = 0;
};

inline QColor fondo(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }

}  // namespace ventaventa
