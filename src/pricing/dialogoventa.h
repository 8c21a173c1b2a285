#pragma once
// What the small modal windows of the sales side (and the variants window)
// share.  Their public variables are their interface: the caller sets the
// inputs, shows the window through Muestra (the operator service runs it
// modally), reads the outputs once the window has hidden itself and then
// deletes it.
//
// The window watches the keys and the focus of its controls and hands
// them to the handlers below in the suite's terms: a key code that a
// handler sets to 0 is cancelled (the control never sees it), a typed
// character is offered to the control's KeyPress before it is inserted.

#include <QDialog>
#include <QString>

class QWidget;

class DialogoVenta : public QDialog {
    Q_OBJECT
public:
    explicit DialogoVenta(QWidget* parent = nullptr);

    // Loads the window the first time and shows it modally through the
    // operator service; the request names the window and carries it as
    // "ventana".  Returns when the window hides (accept, cancel, close box).
    int Muestra();
    bool cargada() const { return cargada_; }

    // Text of an entry field (one-line or multi-line box) and its
    // replacement; the change handlers run as when the operator types.
    static QString Texto(const QWidget* campo);
    static void PoneTexto(QWidget* campo, const QString& texto);
    // Colours of an entry field: the configured focus colours
    // (ModGlobal::gCFondo, gCLetra) while it has the focus, white
    // background and black text otherwise.
    static void ColoresFoco(QWidget* campo, bool conFoco);

protected:
    virtual void Form_Load() {}
    // The close box: the window unloads (the handler runs, then it hides).
    virtual void Form_Unload() {}
    // Esc anywhere in the window: the window's cancel button, when it has
    // one.  Nothing by default.
    virtual void TeclaEscape() {}
    // Keys before any control sees them (only when KeyPreview is set).
    virtual void Form_KeyDown(int& keyCode, int shift);
    virtual void Control_KeyDown(QWidget* control, int& keyCode, int shift);
    virtual void Control_KeyPress(QWidget* control, int& keyAscii);
    virtual void Control_GotFocus(QWidget* control);
    // `destino` is the control that takes the focus (null when none of
    // this window).
    virtual void Control_LostFocus(QWidget* control, QWidget* destino);
    virtual void Control_Click(QWidget* control);

    // Watches every control created so far; call once the window is built.
    void VigilaControles();

    bool KeyPreview = false;

    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool cargada_ = false;
    QWidget* conFoco_ = nullptr;   // the control whose GotFocus ran last
};
