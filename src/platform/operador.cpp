/*
 * Puts the program's questions to the operator, either through Qt dialogs or from a queue of
 * prepared answers. Callers reach the current service through operador(), which makes the Qt one
 * when none is set. Both services speak in the Msg numbers: a style is taken apart with masks into
 * buttons, icon and default button, and the answer comes back as a Msg value. Modal windows pass
 * through runModal with a request whose fields carry values in and out; the date picker is built
 * on that, so it works with either service.
 */
#include "platform/operador.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/programa.h"

namespace Msg {
// These names are not the captions msgBox puts on its buttons: Abort is "Abortar" here and
// "Anular" there.
QString answerName(int answer)
{
    // The names the error log writes.
    switch (answer) {
    case Cancel: return QStringLiteral("Cancelar");
    case Abort: return QStringLiteral("Abortar");
    case Retry: return QStringLiteral("Reintentar");
    case Ignore: return QStringLiteral("Ignorar");
    case Yes: return QStringLiteral("Si");
    case No: return QStringLiteral("No");
    default: return QString();
    }
}

// The order matters: defaultAnswer picks by position in this list. Set numbers without a case, 6
// and 7, give Ok alone.
std::vector<int> answers(int style)
{
    switch (style & ButtonsMask) {
    case OkCancel: return {Ok, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    default: return {Ok};
    }
}

int defaultAnswer(int style)
{
    const std::vector<int> a = answers(style);
    // YesNo | DefaultButton2 is 4 + 256 = 260, so i is 1 and the answer is No. With OkCancel and
    // DefaultButton3, i is 2 but there are two answers, so it falls back to Ok.
    const size_t i = (style & DefaultMask) == DefaultButton3 ? 2 : (style & DefaultMask) == DefaultButton2 ? 1 : 0;
    return a[i < a.size() ? i : 0];
}
}  // namespace Msg

namespace {
// The one holder that operador() and setOperador() share; empty until either fills it.
std::shared_ptr<OperatorService>& current()
{
    static std::shared_ptr<OperatorService> s;
    return s;
}

// "Imagenes|*.jpg;*.bmp|Todos|*.*" -> "Imagenes (*.jpg *.bmp);;Todos (*.*)"
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes description and pattern in pairs; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pat = parts[i + 1].trimmed();
        pat.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), pat);
    }
    // A text without any "|" makes no pair and is passed to Qt as it stands.
    if (out.isEmpty() && !filter.isEmpty())
        out << filter;
    return out.join(QStringLiteral(";;"));
}
}  // namespace

// The reference is good while the service stays installed; fetch it again after setOperador
// instead of keeping it.
OperatorService& operador()
{
    auto& s = current();
    if (!s)
        s = std::make_shared<QtOperator>();
    return *s;
}

// Setting a null service makes the next operador() call create the Qt one again.
void setOperador(std::shared_ptr<OperatorService> service)
{
    current() = std::move(service);
}

// ---------------------------------------------------------------- Qt

namespace {

// The window and the box that had the keyboard before a message: once the
// message is answered they have it again (on a display without a window
// manager nothing else gives it back).
class FocoDevuelto {
public:
    // Must be built before the message shows, while the earlier window and box still have the
    // keyboard.
    FocoDevuelto() : ventana_(QApplication::activeWindow()), foco_(QApplication::focusWidget()) {}
    ~FocoDevuelto()
    {
        // The window may have been closed or hidden while the message was open.
        if (!ventana_ || !ventana_->isVisible())
            return;
        if (!ventana_->isActiveWindow())
            ventana_->activateWindow();
        // The box gets the keyboard only if it is still in that window and can take it; a box
        // disabled or hidden meanwhile is left alone.
        if (foco_ && foco_->window() == ventana_ && foco_->isVisible() && foco_->isEnabled()
            && QApplication::focusWidget() != foco_)
            foco_->setFocus(Qt::ActiveWindowFocusReason);
    }

private:
    // QPointer turns null when its widget is deleted, which the destructor relies on.
    QPointer<QWidget> ventana_;
    QPointer<QWidget> foco_;
};

}  // namespace

// Turns the style into Qt buttons, runs the box and maps the pressed button back to its Msg
// answer.
int QtOperator::msgBox(const QString& text, int style, const QString& title)
{
    // Declared before the box so that it is destroyed after it: the keyboard goes back once the
    // box is gone.
    FocoDevuelto foco;
    QMessageBox box;
    box.setWindowTitle(title.isEmpty() ? Programa::titulo() : title);
    box.setText(text);
    switch (style & Msg::IconMask) {
    case Msg::Critical: box.setIcon(QMessageBox::Critical); break;
    case Msg::Question: box.setIcon(QMessageBox::Question); break;
    case Msg::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Msg::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // The suite's captions of each answer.
    const auto boton = [](int answer) -> std::pair<QMessageBox::StandardButton, QString> {
        switch (answer) {
        case Msg::Cancel: return {QMessageBox::Cancel, QStringLiteral("Cancelar")};
        case Msg::Abort: return {QMessageBox::Abort, QStringLiteral("Anular")};
        case Msg::Retry: return {QMessageBox::Retry, QStringLiteral("Reintentar")};
        case Msg::Ignore: return {QMessageBox::Ignore, QStringLiteral("Omitir")};
        case Msg::Yes: return {QMessageBox::Yes, QStringLiteral("Sí")};
        case Msg::No: return {QMessageBox::No, QStringLiteral("No")};
        default: return {QMessageBox::Ok, QStringLiteral("Aceptar")};
        }
    };
    // Ties each Qt button to its answer and caption, since Qt numbers its buttons differently from
    // Msg.
    struct B { QMessageBox::StandardButton qt; int answer; QString text; };
    std::vector<B> buttons;
    for (int a : Msg::answers(style)) {
        const auto [qt, texto] = boton(a);
        buttons.push_back({qt, a, texto});
    }
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons)
        set |= b.qt;
    // The buttons must exist before the next loop, because button() gives null for one that is not
    // in the set.
    box.setStandardButtons(set);
    for (const auto& b : buttons) {
        box.button(b.qt)->setText(b.text);
        // Enter presses the button the style names, not the first one.
        if (b.answer == Msg::defaultAnswer(style))
            box.setDefaultButton(b.qt);
    }
    const auto chosen = QMessageBox::StandardButton(box.exec());
    for (const auto& b : buttons)
        if (b.qt == chosen)
            return b.answer;
    // Closed with Escape or the close box.
    return (style & Msg::ButtonsMask) == Msg::YesNo ? Msg::No
         : (style & Msg::ButtonsMask) == Msg::OkOnly ? Msg::Ok : Msg::Cancel;
}

std::optional<QString> QtOperator::inputBox(const QString& prompt, const QString& title,
                                            const QString& def)
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        nullptr, title.isEmpty() ? Programa::titulo() : title, prompt, QLineEdit::Normal, def, &ok);
    // The flag separates a cancel from an empty text that was accepted; the text alone would look
    // the same.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtOperator::openFileName(const QString& title, const QString& filter, const QString& folder)
{
    return QFileDialog::getOpenFileName(nullptr, title, folder, qtFilter(filter));
}

QString QtOperator::saveFileName(const QString& title, const QString& filter, const QString& folder)
{
    return QFileDialog::getSaveFileName(nullptr, title, folder, qtFilter(filter));
}

bool QtOperator::openExternal(const QString& target)
{
    // Only a target with "://" is parsed as an address. Others are taken as paths, so a "#" or "%"
    // in a file name stays part of the name.
    const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target)
                                                            : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

int QtOperator::runModal(ModalRequest& request, const std::function<int(ModalRequest&)>& show)
{
    // Without a function to show the window the result is 0, which eligeFecha reads as cancelled.
    return show ? show(request) : 0;
}

// The date travels in the "fecha" field both ways, and runModal decides whether the calendar is
// really shown.
std::optional<QDate> OperatorService::eligeFecha(const QDate& inicial, const QString& titulo)
{
    ModalRequest pedido;
    pedido.window = QStringLiteral("EligeFecha");
    pedido.fields.insert(QStringLiteral("fecha"), inicial.isValid() ? inicial : QDate::currentDate());
    // Runs only if the service calls it; ScriptedOperator does not. The title is captured by
    // reference, which holds because runModal calls this before it returns.
    const int r = runModal(pedido, [&titulo](ModalRequest& rq) {
        QDialog d(QApplication::activeWindow());
        d.setObjectName(QStringLiteral("EligeFecha"));
        d.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Elegir fecha") : titulo);
        // The layout, calendar and buttons belong to the dialog and are deleted with it.
        auto* lay = new QVBoxLayout(&d);
        auto* cal = new QCalendarWidget(&d);
        cal->setObjectName(QStringLiteral("Calendario"));
        cal->setGridVisible(true);
        cal->setSelectedDate(rq.fields.value(QStringLiteral("fecha")).toDate());
        lay->addWidget(cal);
        auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
        botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
        lay->addWidget(botones);
        QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        // Double click or Enter on a day accepts it without going to the button.
        QObject::connect(cal, &QCalendarWidget::activated, &d, &QDialog::accept);
        const int res = d.exec();
        // After a cancel the field still holds the starting date, so the result code has to tell
        // the two apart.
        if (res == QDialog::Accepted)
            rq.fields.insert(QStringLiteral("fecha"), cal->selectedDate());
        return res;
    });
    const QDate elegida = pedido.fields.value(QStringLiteral("fecha")).toDate();
    // 0 is QDialog::Rejected. The validity check covers a scripted answer that left something
    // other than a date in the field.
    if (r == 0 || !elegida.isValid())
        return std::nullopt;
    return elegida;
}

// ---------------------------------------------------------------- scripted

void ScriptedOperator::pushAnswer(int msgAnswer)
{
    // All the push methods feed one queue, whatever the kind of prompt, so answers must be queued
    // in the order the program asks.
    queue_.push_back({[msgAnswer](const OperatorPrompt&, ModalRequest*) { return QVariant(msgAnswer); }});
}

void ScriptedOperator::pushEnter()
{
    // Worked out when the message arrives, as its style is not known while queueing.
    queue_.push_back({[](const OperatorPrompt& p, ModalRequest*) { return QVariant(p.defaultAnswer()); }});
}

void ScriptedOperator::pushText(std::optional<QString> text)
{
    // An invalid QVariant stands for cancel: inputBox turns it into nullopt and the file dialogs
    // into an empty name. An empty text is still a valid one.
    queue_.push_back({[text](const OperatorPrompt&, ModalRequest*) {
        return text ? QVariant(*text) : QVariant();
    }});
}

// Overwrites only the fields named here; the others keep what the window was opened with. The
// request is null when the answer is used up by a prompt that is not a modal window.
void ScriptedOperator::pushModal(int result, QVariantMap fields)
{
    queue_.push_back({[result, fields](const OperatorPrompt&, ModalRequest* r) {
        if (r)
            for (auto it = fields.begin(); it != fields.end(); ++it)
                r->fields[it.key()] = it.value();
        return QVariant(result);
    }});
}

void ScriptedOperator::push(std::function<QVariant(const OperatorPrompt&, ModalRequest*)> fn)
{
    queue_.push_back({std::move(fn)});
}

std::vector<QString> ScriptedOperator::messages() const
{
    std::vector<QString> out;
    for (const auto& p : prompts_)
        if (p.kind == OperatorPrompt::Message)
            out.push_back(p.text);
    return out;
}

// Common path of every scripted prompt: records it, takes the first answer and runs it. `had`
// tells the caller whether there was one, since an invalid value may also be a queued cancel.
QVariant ScriptedOperator::next(const OperatorPrompt& p, ModalRequest* r, bool* had)
{
    // Recorded before the queue is looked at, so unexpected prompts show up too.
    prompts_.push_back(p);
    if (queue_.empty()) {
        *had = false;
        return {};
    }
    *had = true;
    // Taken off the queue before it runs, so the callback may queue more answers or cause another
    // prompt.
    auto a = std::move(queue_.front());
    queue_.pop_front();
    return a.fn(p, r);
}

int ScriptedOperator::msgBox(const QString& text, int style, const QString& title)
{
    bool had = false;
    const QVariant v = next({OperatorPrompt::Message, title, text, style}, nullptr, &had);
    // A queued cancel is invalid and goes on to the defaults below, like an empty queue.
    if (had && v.isValid())
        return v.toInt();
    // Sets without a Cancel button, or with Ok alone, get an answer of their own; the rest use the
    // defaultAnswer member, which a test can change.
    switch (style & Msg::ButtonsMask) {
    case Msg::OkOnly: return Msg::Ok;
    case Msg::YesNo: return Msg::No;
    case Msg::AbortRetryIgnore: return Msg::Abort;
    default: return defaultAnswer;
    }
}

// The proposed text is neither recorded nor used as the answer.
std::optional<QString> ScriptedOperator::inputBox(const QString& prompt, const QString& title,
                                                  const QString&)
{
    bool had = false;
    const QVariant v = next({OperatorPrompt::Input, title, prompt, 0}, nullptr, &had);
    if (!had || !v.isValid())
        return std::nullopt;
    return v.toString();
}

QString ScriptedOperator::openFileName(const QString& title, const QString& filter, const QString&)
{
    bool had = false;
    // The prompt keeps the filter as the caller wrote it, not in Qt's form. With no answer the
    // invalid value becomes an empty name, which means cancelled.
    return next({OperatorPrompt::OpenFile, title, filter, 0}, nullptr, &had).toString();
}

QString ScriptedOperator::saveFileName(const QString& title, const QString& filter, const QString&)
{
    bool had = false;
    return next({OperatorPrompt::SaveFile, title, filter, 0}, nullptr, &had).toString();
}

bool ScriptedOperator::openExternal(const QString& target)
{
    bool had = false;
    const QVariant v = next({OperatorPrompt::OpenExternal, QString(), target, 0}, nullptr, &had);
    // With nothing queued the target counts as opened; a test that wants a failure must queue a
    // false value.
    return had ? v.toBool() : true;
}

// The function that shows the window is ignored, so none is built. The answer gets the request
// itself and can fill in its fields, as the operator would.
int ScriptedOperator::runModal(ModalRequest& request, const std::function<int(ModalRequest&)>&)
{
    bool had = false;
    const QVariant v = next({OperatorPrompt::Window, request.window, request.window, 0}, &request, &had);
    return had ? v.toInt() : 0;
}
