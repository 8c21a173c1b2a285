#pragma once
// "Crear" of the new purchase list, driven the same way in the item window
// and in the item card: the purchase row is written with the item's save,
// never at "Crear", and not at all when the item is abandoned or its save
// is refused.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>

#include "platform/utilidades.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace crearlistatest {

// The operator's moves in one window: open an item by its code, "Crear" a
// purchase row for an account, the widget that has the focus, an F2 that
// must not ask anything.
struct Movimientos {
    std::function<void(const QString&)> abre;
    std::function<void(const QString&)> crea;
    std::function<QWidget*()> foco;
    std::function<void(const char*)> graba;
};

// `w` shows item 1 of the start-up base `base`, which has no purchase row
// for PR0002.
template <class Ventana>
void SoloConLaGrabacion(Ventana& w, const QString& base, const Movimientos& m)
{
    const QString uno = DB_Dll::Comillas(Utilidades::FormateaCodigo(QStringLiteral("1"), 25));
    const QString fila = "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'C' AND CUENTAPROVEEDOR = 'PR0002' "
                         "AND IDARTICULO = " + uno;
    ASSERT_TRUE(w.mModificacion);
    ASSERT_EQ(ventanatest::valor(fila).toInt(), 0);
    const QStringList antes = volcadotest::Volcado();
    const auto diferencias = [&] {
        return volcadotest::Diferencias(antes, volcadotest::Volcado()).join('\n').toStdString();
    };

    // Crear, then Esc: nothing written, and the entry went with the item.
    m.crea(QStringLiteral("PR0002"));
    EXPECT_EQ(diferencias(), "");
    testsupport::op().pushAnswer(Msg::Yes);   // Esc asks before abandoning
    QTest::keyClick(m.foco(), Qt::Key_Escape);
    testsupport::op().clear();
    ASSERT_FALSE(w.mModificacion);
    m.abre(QStringLiteral("1"));
    ASSERT_TRUE(w.mModificacion);
    m.graba("after Esc");
    EXPECT_EQ(diferencias(), "");

    // Crear and a save the database refuses: still nothing.
    m.abre(QStringLiteral("1"));
    ASSERT_TRUE(w.mModificacion);
    m.crea(QStringLiteral("PR0002"));
    ASSERT_TRUE(volcadotest::EjecutaEnArchivo(
        base, "CREATE TRIGGER RECHAZA_CAMBIO BEFORE UPDATE ON V_TARMENO BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    QLineEdit* caja = w.Txt(QStringLiteral("descripcion"));
    caja->setFocus();
    caja->end(false);
    QTest::keyClicks(caja, QStringLiteral(" X"));
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Ignore);   // the save's error
    QTest::keyClick(m.foco(), Qt::Key_F2);
    EXPECT_TRUE(w.mError);
    EXPECT_TRUE(w.mModificacion);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts().front().text.contains(QStringLiteral("rechazado")));
    testsupport::op().clear();
    EXPECT_EQ(ventanatest::valor(fila).toInt(), 0);

    // The refusal gone, F2 again where the focus stayed: the item and its
    // purchase row.
    ASSERT_TRUE(volcadotest::EjecutaEnArchivo(base, "DROP TRIGGER RECHAZA_CAMBIO"));
    m.graba("saved");
    EXPECT_EQ(ventanatest::valor(fila).toInt(), 1);
    // No currency was chosen: none is stored, as the item's own list rows
    // store none.
    EXPECT_TRUE(ventanatest::valor("SELECT IDMONEDA FROM V_MA_PRECIOS WHERE TIPOLISTA = 'C' AND CUENTAPROVEEDOR = "
                                   "'PR0002' AND IDARTICULO = " + uno)
                    .isNull());
    EXPECT_TRUE(ventanatest::valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + uno)
                    .toString()
                    .endsWith(" X"));
}

}  // namespace crearlistatest
