/*
 * Checks the file dialog, whose questions are answered from the test operator's queue instead of a
 * screen, and the shared objects that Componentes hands out.
 */
#include <gtest/gtest.h>

#include "platform/archivoini.h"
#include "platform/componentes.h"
#include "platform/dialogo.h"
#include "platform/reportes.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "testsupport.h"

TEST(Dialogo, ChoosesThroughTheOperator)
{
    // The operator is shared between tests, so its queue and recorded prompts are cleared before
    // and after use.
    auto& op = testsupport::op();
    op.clear();
    Dialogo d;
    d.Titulo = "Abrir base";
    d.Filtro = "Bases|*.db";
    op.pushText(QString("/tmp/x.db"));
    d.MuestraAbrir();
    EXPECT_FALSE(d.Cancelado);
    EXPECT_EQ(d.NombreArchivo, "/tmp/x.db");
    d.MuestraGuardar();   // nothing queued: cancelled
    EXPECT_TRUE(d.Cancelado);
    // Cancelling also wipes the name chosen by the earlier call.
    EXPECT_EQ(d.NombreArchivo, "");
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].kind, OperatorPrompt::OpenFile);
    EXPECT_EQ(op.prompts()[0].title, "Abrir base");
    EXPECT_EQ(op.prompts()[0].text, "Bases|*.db");
    EXPECT_EQ(op.prompts()[1].kind, OperatorPrompt::SaveFile);
    op.clear();
}

TEST(Componentes, SharedUntilReleased)
{
    Componentes::util().ArchivoLog = "x.log";
    Componentes::reportes().CarpetaReportes = "C:\\Rep";
    EXPECT_EQ(Componentes::util().ArchivoLog, "x.log");
    EXPECT_EQ(Componentes::reportes().carpetaLocal(), "C:/Rep");
    EXPECT_EQ(&Componentes::ini(), &Componentes::ini());
    EXPECT_EQ(&Componentes::sistema(), &Componentes::sistema());
    Componentes::liberar();
    // Access after liberar gives an object with default values again.
    EXPECT_EQ(Componentes::util().ArchivoLog, "");
    EXPECT_EQ(Componentes::reportes().CarpetaReportes, "");
    // The two checks above used the components again, so they are released once more.
    Componentes::liberar();
}
