#include <gtest/gtest.h>

#include "imprime.h"

#include "session/dll_display.h"

namespace {

TEST(Dll_Display, ShowsUpdatesCancelsAndCloses)
{
    Dll_Display& d = ModGlobal::gDisplay();
    bool cancelado = true;
    d.CartelCerrar();   // nothing shown: nothing happens
    d.CartelInicio("Conectando Base de Datos", false);
    ASSERT_NE(d.ventana(), nullptr);
    EXPECT_TRUE(d.ventana()->isVisible());
    EXPECT_FALSE(d.ventana()->isModal());
    EXPECT_EQ(d.titulo(), "Conectando Base de Datos");
    EXPECT_FALSE(d.cancelable());
    EXPECT_TRUE(d.animando());

    d.CartelMostrar(cancelado, QVariant("Iniciando Aplicacion"), QVariant("V_TARMENO2"),
                    QVariant("Espere por favor"));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(d.linea(0), "Iniciando Aplicacion");
    // A missing line keeps its text; a null one empties it.
    d.CartelMostrar(cancelado, std::nullopt, QVariant());
    EXPECT_EQ(d.linea(0), "Iniciando Aplicacion");
    EXPECT_EQ(d.linea(1), "");
    EXPECT_EQ(d.linea(2), "Espere por favor");
    d.CartelCerrar();
    EXPECT_EQ(d.ventana(), nullptr);

    d.CartelInicio("Proceso", true);
    EXPECT_TRUE(d.cancelable());
    d.pulsaCancelar();
    d.CartelMostrar(cancelado, 5);
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(d.linea(0), "5");
    ModGlobal::LiberaDisplay();
    // A new one after the release, without a window yet.
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);
}
}  // namespace
