/*
 * Drives one reconnect window directly, with no database behind it, and checks that its message,
 * progress value and two buttons show up in its accessors.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "session/frmreconectar.h"

TEST(frmReconectar, ShowsTheSeriesAndItsButtonsEndIt)
{
    frmReconectar w;
    EXPECT_EQ(frmReconectar::instance(), &w);
    w.comienzaSerie(QStringLiteral("Intentando reconectar con el servidor...\r\nAbrirRecordset"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.lblMensaje->text().endsWith(QStringLiteral("AbrirRecordset")));
    // The second argument governs the retry button: false leaves it disabled, true enables it. The
    // click further down needs that, since a disabled QPushButton ignores click().
    w.intento(30, false);
    EXPECT_EQ(w.prgIntentos->value(), 30);
    EXPECT_FALSE(w.CmdReintentar->isEnabled());
    w.intento(100, true);
    EXPECT_TRUE(w.reintentarHabilitado());
    w.CmdReintentar->click();
    EXPECT_TRUE(w.reintentar());
    w.cmdCancelar->click();
    EXPECT_TRUE(w.cerrarSistema());
    // a new series forgets the buttons
    w.comienzaSerie(QStringLiteral("x"));
    EXPECT_FALSE(w.reintentar());
    EXPECT_FALSE(w.cerrarSistema());
    EXPECT_EQ(w.progreso(), 0);
}
