#include "platform/teclas.h"

#include <QKeyEvent>

namespace Teclas {

namespace {
struct Par {
    int qt;
    int vb;
};
// Keys whose code is not derived arithmetically below.
constexpr Par kFijas[] = {
    {Qt::Key_Backspace, vbKeyBack},   {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},      {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},     {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},  {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},      {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Escape, vbKeyEscape},    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},          {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},        {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},      {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Insert, vbKeyInsert},    {Qt::Key_Delete, vbKeyDelete},
};
}  // namespace

int codigoTecla(int qtKey, Qt::KeyboardModifiers mods)
{
    const bool keypad = mods.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? vbKeyNumpad0 : vbKey0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return vbKeyA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return vbKeyF1 + (qtKey - Qt::Key_F1);
    if (keypad) {
        switch (qtKey) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        default: break;
        }
    }
    for (const Par& p : kFijas)
        if (p.qt == qtKey)
            return p.vb;
    return 0;
}

int codigoTecla(const QKeyEvent* e)
{
    return e ? codigoTecla(e->key(), e->modifiers()) : 0;
}

int estadoShift(Qt::KeyboardModifiers mods)
{
    int s = 0;
    if (mods.testFlag(Qt::ShiftModifier)) s |= ShiftMask;
    if (mods.testFlag(Qt::ControlModifier)) s |= CtrlMask;
    if (mods.testFlag(Qt::AltModifier)) s |= AltMask;
    return s;
}

int teclaQt(int codigo)
{
    if (codigo >= vbKey0 && codigo <= vbKey0 + 9) return Qt::Key_0 + (codigo - vbKey0);
    if (codigo >= vbKeyNumpad0 && codigo <= vbKeyNumpad0 + 9)
        return Qt::Key_0 + (codigo - vbKeyNumpad0);
    if (codigo >= vbKeyA && codigo <= vbKeyA + 25) return Qt::Key_A + (codigo - vbKeyA);
    if (codigo >= vbKeyF1 && codigo <= vbKeyF12) return Qt::Key_F1 + (codigo - vbKeyF1);
    switch (codigo) {
    case vbKeyMultiply: return Qt::Key_Asterisk;
    case vbKeyAdd: return Qt::Key_Plus;
    case vbKeySubtract: return Qt::Key_Minus;
    case vbKeyDecimal: return Qt::Key_Period;
    case vbKeyDivide: return Qt::Key_Slash;
    default: break;
    }
    for (const Par& p : kFijas)
        if (p.vb == codigo)
            return p.qt;
    return 0;
}

}  // namespace Teclas
