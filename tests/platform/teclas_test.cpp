#include "platform/teclas.h"

#include <gtest/gtest.h>

TEST(Teclas, CodigosDeLaSuite)
{
    struct Caso { int qt; Qt::KeyboardModifiers mods; int codigo; };
    const Caso casos[] = {
        {Qt::Key_F1, Qt::NoModifier, 112},   {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_0, Qt::NoModifier, 48},     {Qt::Key_9, Qt::NoModifier, 57},
        {Qt::Key_7, Qt::KeypadModifier, 103}, {Qt::Key_0, Qt::KeypadModifier, 96},
        {Qt::Key_A, Qt::NoModifier, 65},     {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_Escape, Qt::NoModifier, 27}, {Qt::Key_Backspace, Qt::NoModifier, 8},
        {Qt::Key_Delete, Qt::NoModifier, 46}, {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Period, Qt::KeypadModifier, 110}, {Qt::Key_Egrave, Qt::NoModifier, 0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Teclas::codigoTecla(c.qt, c.mods), c.codigo) << c.qt;
        if (c.codigo)
            EXPECT_EQ(Teclas::codigoTecla(Teclas::teclaQt(c.codigo), c.mods), c.codigo);
    }
    EXPECT_EQ(Teclas::estadoShift(Qt::ShiftModifier | Qt::ControlModifier), 3);
}
