#pragma once
// The suite's key codes (the Windows virtual-key numbers its windows
// compare against) and the one mapping from Qt's keys to them.  The
// command bar, the code search router, the number pad and the item
// windows all translate through here.

#include <Qt>
#include <functional>
#include <initializer_list>

class QLineEdit;

class QString;

class QKeyEvent;
class QObject;
class QWidget;

namespace Teclas {

// Shift state as the suite passes it to KeyDown handlers.
enum Shift : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

enum Codigo : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKeyA = 65,
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF12 = 123,
};

// Key code of a Qt key.  Digits give 48-57, or 96-105 when they come from
// the keypad; letters 65-90 whatever the shift; F1..F12 112..123.  Keys
// the suite has no code for give 0.
int codigoTecla(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
int codigoTecla(const QKeyEvent* e);

// Shift state (ShiftMask | CtrlMask | AltMask) of Qt's modifiers.
int estadoShift(Qt::KeyboardModifiers mods);

// Qt key of a suite key code (for synthesising key events); 0 when none.
int teclaQt(int codigo);

// The character code a key press gives (KeyAscii): a letter pressed with
// Ctrl gives its control character (Ctrl+A is 1, Ctrl+Z 26), never the
// letter; Enter 13, Esc 27, Backspace 8; otherwise the first character of
// the text, or 0 when the key types nothing.
int caracterTecla(int qtKey, Qt::KeyboardModifiers mods, const QString& texto);
int caracterTecla(const QKeyEvent* e);

// True for a key pressed with Ctrl or Alt: it is a command to the control
// (select all, copy, paste...), not typing, and no search or code routine
// takes it as a letter or digit.
bool esComando(const QKeyEvent* e);

// The keyboard rules of every window, installed on the application once
// (later calls do nothing): the suite's command buttons answer Enter (and
// Space) when they have the focus, whatever their default-button settings;
// Space ticks or unticks the focused row of a list with ticks; in the
// program's own dialogs only a button made the window's default
// (setDefault) is pressed by Enter from another control; Qt's automatic
// default buttons are off there.  Qt's own dialogs keep theirs.
void instalaReglasTeclado();

// A key pressed in a floating cell editor handed to its KeyDown and KeyPress
// routines as the suite raises them: KeyDown with the key code (a routine
// that sets it to 0 swallows the key), then KeyPress with the character for
// printable keys and Enter (0 swallows it, another character is typed in its
// place).  True when the key was taken; false lets the box handle it.
bool entregaAEditor(QKeyEvent* k, QLineEdit* caja, const std::function<void(int&, int)>& keyDown,
                    const std::function<void(int&)>& keyPress);

// A box laid over a grid's cell while a value is typed in it.  While it is
// open (shown), Esc belongs to it: it ends that cell's edit as the grid's
// window says, and the window's own Esc (cancel, close) acts only when no
// such box is open.
void marcaEditorCelda(QWidget* caja);
bool esEditorCeldaAbierto(const QObject* receptor);
// Esc delivered to an open cell editor: the window's shortcuts leave it to
// the editor.
bool escEnEditorCelda(const QObject* receptor, const QKeyEvent* k);

// Keys typed while a key's routine is still at work on some widgets (a grid
// and the box laid over its cells): the routine may let pending events
// through (a read of the database, a connection won back, a write), and a
// key that reached those widgets then would be handled in the middle of it,
// by a box not yet open or already written, or be undone by what the routine
// does after.  While an object of this class lives such keys are held; when
// the last one goes they are handed on in the order typed, each to the
// widget that has the focus when its turn comes and after what the key
// before posted (a move to the next cell); keys typed while they are handed
// on wait behind them.  Keys that go to another window meanwhile (a message,
// a look-up list) are that window's.
class TeclasEnEspera {
public:
    explicit TeclasEnEspera(std::initializer_list<QWidget*> receptores);
    ~TeclasEnEspera() noexcept(false);
    TeclasEnEspera(const TeclasEnEspera&) = delete;
    TeclasEnEspera& operator=(const TeclasEnEspera&) = delete;

private:
    int excepciones_;
};

}  // namespace Teclas
