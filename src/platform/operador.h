#pragma once
// src/platform: stand-ins for the outside components: HTTP, conversions,
// Windows-1252, INI files, the operator service, key codes, safe files, kept
// passwords.
//
// The operator service: every message box, input box, file dialog and
// "open with" of the program goes through here.  The program installs the
// Qt implementation; tests install ScriptedOperator and queue the answers.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

// Button sets, icons and answers keep the suite's numeric values so that
// code written against them reads like the original routines.
namespace Msg {
enum Buttons : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
};
enum Icon : int {
    NoIcon = 0,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
};
enum Answer : int {
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};
enum DefaultButton : int {
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
// A style is a button set, an icon and a default button or-ed together.
constexpr int operator|(Buttons b, Icon i) { return int(b) | int(i); }
constexpr int operator|(Icon i, Buttons b) { return int(i) | int(b); }
constexpr int operator|(Buttons b, DefaultButton d) { return int(b) | int(d); }
constexpr int operator|(Icon i, DefaultButton d) { return int(i) | int(d); }
constexpr int ButtonsMask = 7;
constexpr int IconMask = 112;
constexpr int DefaultMask = 768;
QString answerName(int answer);   // "Aceptar", "Reintentar", ... as logged
// The answers of a button set, left to right.
std::vector<int> answers(int style);
// The answer of the button Enter presses: the one the default-button bits
// name (256 the second, 512 the third), the first when the set has fewer.
int defaultAnswer(int style);
}  // namespace Msg

// What the operator was asked; kept by the scripted operator for tests.
struct OperatorPrompt {
    enum Kind { Message, Input, OpenFile, SaveFile, OpenExternal, Window };
    Kind kind = Message;
    QString title;
    QString text;      // message, prompt, file filter, address, window name
    int style = 0;     // buttons | icon | default button for messages
    // For messages: the answer of the button Enter presses.
    int defaultAnswer() const { return Msg::defaultAnswer(style); }
};

// One modal window of the program that a test must be able to answer
// (login dialog, reconnect window...).  `fields` carries what the window
// shows on entry and what the operator typed on exit.
struct ModalRequest {
    QString window;            // "frmAcceso", "frmReconectar", ...
    QVariantMap fields;
};

class OperatorService {
public:
    virtual ~OperatorService() = default;

    virtual int msgBox(const QString& text, int style = Msg::OkOnly,
                       const QString& title = QString()) = 0;
    // nullopt when the operator cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt,
                                            const QString& title = QString(),
                                            const QString& def = QString()) = 0;
    // Empty when cancelled.  `filter` uses the suite's "Description|*.ext" form.
    virtual QString openFileName(const QString& title, const QString& filter,
                                 const QString& folder = QString()) = 0;
    virtual QString saveFileName(const QString& title, const QString& filter,
                                 const QString& folder = QString()) = 0;
    // Opens a file, folder or address with its program.  False on failure.
    virtual bool openExternal(const QString& target) = 0;
    // Runs one of the program's own modal windows.  The real service calls
    // `show`, which builds, shows and reads back the window; a scripted one
    // answers from the test's queue instead.  Returns the window's result.
    virtual int runModal(ModalRequest& request,
                         const std::function<int(ModalRequest&)>& show) = 0;
    // Lets the operator pick a date on a calendar that opens on `inicial`
    // (today when it is not valid); nullopt when cancelled.  It is the
    // modal window "EligeFecha" with the field "fecha" (a QDate) in and
    // out, so a scripted service answers it like the program's other
    // windows.
    std::optional<QDate> eligeFecha(const QDate& inicial, const QString& titulo = QString());
};

// The program-wide service.  Defaults to the Qt implementation.
OperatorService& operador();
void setOperador(std::shared_ptr<OperatorService> service);

// Qt dialogs.
class QtOperator final : public OperatorService {
public:
    int msgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& def) override;
    QString openFileName(const QString& title, const QString& filter,
                         const QString& folder) override;
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& folder) override;
    bool openExternal(const QString& target) override;
    int runModal(ModalRequest& request,
                 const std::function<int(ModalRequest&)>& show) override;
};

// Answers from a queue.  Each answer may be a fixed value or a callback
// that sees the prompt (a test can restart a server when asked to reconnect).
// An unexpected prompt (empty queue) records the prompt and answers with
// the "negative" default: Cancel / No / empty text / 0, so that no test hangs.
class ScriptedOperator final : public OperatorService {
public:
    struct Answer {
        std::function<QVariant(const OperatorPrompt&, ModalRequest*)> fn;
    };
    void pushAnswer(int msgAnswer);                 // for msgBox
    // Enter on the message box: the answer of its default button.
    void pushEnter();
    void pushText(std::optional<QString> text);     // for inputBox / file dialogs
    void pushModal(int result, QVariantMap fields = {});  // for runModal
    void push(std::function<QVariant(const OperatorPrompt&, ModalRequest*)> fn);

    const std::vector<OperatorPrompt>& prompts() const { return prompts_; }
    std::vector<QString> messages() const;   // texts of message prompts
    int pending() const { return int(queue_.size()); }
    void clear() { queue_.clear(); prompts_.clear(); }
    int defaultAnswer = Msg::Cancel;         // used when the queue is empty

    int msgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& def) override;
    QString openFileName(const QString& title, const QString& filter,
                         const QString& folder) override;
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& folder) override;
    bool openExternal(const QString& target) override;
    int runModal(ModalRequest& request,
                 const std::function<int(ModalRequest&)>& show) override;

private:
    QVariant next(const OperatorPrompt& p, ModalRequest* r, bool* had);
    std::deque<Answer> queue_;
    std::vector<OperatorPrompt> prompts_;
};
