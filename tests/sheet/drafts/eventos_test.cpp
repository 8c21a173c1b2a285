// The drafts window's template commands over a recorder of the template
// routines and the scripted operator, and the geometry of its grid and row
// marker.
#include <gtest/gtest.h>

#include <stdexcept>

#include "sheet/drafts/eventosborrador.h"
#include "testsupport.h"

namespace {

using EventosBorrador::AplicarPlantilla;

// A table of template names and commands is run through AplicarPlantilla with callbacks that only
// record their own name, so each case shows which routine ran and what the operator saw. The
// scripted operator behind testsupport::op() is shared state: it has to be cleared before each run
// and given its answer before the call that asks. The geometry test needs none of this and
// compares the fields that two calculations return.
TEST(PlantillasBorrador, TheCommandsOnTheTemplateName)
{
    // A blank name is refused before the command is looked at, so even the unknown "Otra" gives
    // the warning. With a name, commands match in any letter case and "Otra" does nothing,
    // silently.
    const struct {
        const char* nombre;
        const char* comando;
        int respuesta;        // to the question, 0 when none is expected
        const char* llamada;  // the routine run, "" none
        const char* mensaje;  // the message shown, "" none
    } casos[] = {
        {"", "Aplicar", 0, "", "Debe seleccionar una plantilla"},
        {"  ", "Nueva", 0, "", "Debe seleccionar una plantilla"},
        {"", "Grabar", 0, "", "Debe seleccionar una plantilla"},
        {"", "Eliminar", 0, "", "Debe seleccionar una plantilla"},
        {"", "Otra", 0, "", "Debe seleccionar una plantilla"},
        {"LISTA A", "aplicar", 0, "aplicar", ""},
        {"LISTA A", "nueva", 0, "nueva", ""},
        {"LISTA A", "GRABAR", 0, "grabar", ""},
        {"LISTA A", "Eliminar", Msg::No, "", "Seguro desea borrar la plantilla LISTA A"},
        {"LISTA A", "Eliminar", Msg::Yes, "eliminar", "Seguro desea borrar la plantilla LISTA A"},
        {"LISTA A", "Otra", 0, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + "/" + c.comando);
        testsupport::op().clear();
        if (c.respuesta)
            testsupport::op().pushAnswer(c.respuesta);
        QStringList llamadas;
        EventosBorrador::Rutinas r;
        r.aplicar = [&] { llamadas << "aplicar"; };
        r.nueva = [&] { llamadas << "nueva"; };
        r.grabar = [&] { llamadas << "grabar"; };
        r.eliminar = [&] { llamadas << "eliminar"; };
        AplicarPlantilla(QString::fromLatin1(c.nombre), QString::fromLatin1(c.comando), r);
        // Joining the record catches a routine run twice as well as a wrong one: "grabar,grabar"
        // differs from "grabar".
        EXPECT_EQ(llamadas.join(','), QString::fromLatin1(c.llamada));
        const auto& p = testsupport::op().prompts();
        if (*c.mensaje) {
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p.front().text, QString::fromLatin1(c.mensaje));
            EXPECT_EQ(p.front().title, QStringLiteral("Aviso al Operador"));
            // the question: Yes and No, No preselected, no icon
            EXPECT_EQ(p.front().style, c.respuesta ? int(Msg::YesNo) | Msg::DefaultButton2 : int(Msg::Information));
        } else {
            EXPECT_TRUE(p.empty());
        }
        // An answer left in the queue would mean that the question was never asked.
        EXPECT_EQ(testsupport::op().pending(), 0);
    }
}

TEST(PlantillasBorrador, AFailingRoutineIsPassedOverWithoutAMessage)
{
    testsupport::op().clear();
    EventosBorrador::Rutinas r;
    r.grabar = [] { throw std::runtime_error("sin conexion"); };
    EXPECT_NO_THROW(AplicarPlantilla(QStringLiteral("LISTA A"), QStringLiteral("Grabar"), r));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST(GeometriaBorrador, TheGridAndTheMarkerFollowTheWindowAndTheRow)
{
    // The width loses 50, and the height loses both bars and 500 more: 9000 - 855 - 315 - 500 =
    // 7330.
    EventosBorrador::Tamano t = EventosBorrador::TamanoGrilla(15000, 9000, 855, 315);
    EXPECT_EQ(t.ancho, 14950);
    EXPECT_EQ(t.alto, 9000 - 855 - 315 - 500);
    // a window too small leaves the size that cannot be positive alone
    t = EventosBorrador::TamanoGrilla(40, 1500, 855, 315);
    EXPECT_FALSE(t.ancho);
    EXPECT_FALSE(t.alto);
    // Here the height comes to exactly 0 (1670 - 855 - 315 - 500), which counts as not positive,
    // while the width is still given.
    t = EventosBorrador::TamanoGrilla(3000, 1670, 855, 315);
    EXPECT_EQ(t.ancho, 2950);
    EXPECT_FALSE(t.alto);

    // The marker starts 100 to the right of the grid and is 400 narrower: 120 + 100 = 220 and
    // 10935 - 400 = 10535. A grid 400 wide therefore leaves it no width.
    EventosBorrador::Regla r = EventosBorrador::PosicionRegla(120, 1200, 10935, 450, 600, 240);
    EXPECT_EQ(r.izquierda, 220);
    EXPECT_EQ(r.arriba, 1200 + 450 + 600 + 240);
    EXPECT_EQ(r.ancho, 10535);
    EXPECT_FALSE(EventosBorrador::PosicionRegla(0, 0, 400, 0, 0, 0).ancho);
}

}  // namespace
