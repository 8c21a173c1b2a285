/*
 * Evaluates a script written as a JSON list and returns the text of its elements, joined in order.
 * Eval parses and walks the list, ExecCommand turns one value into text, and runCommand carries
 * out one key with its argument. Most arguments go through member, which calls ExecCommand again,
 * so commands can be nested and depth_ counts the levels. What "set" puts into vars_ is read by
 * "get", so the order of the elements matters.
 */
#include "core/cjsonscript.h"

#include "platform/operador.h"

namespace {
const QString kErrorNesting = QStringLiteral("ERROR: Nesting level exceeded.");

// Depth is counted in and out also when the evaluation fails part-way, so a
// failed script does not leave the object with fewer levels to use.
struct DepthGuard {
    int& d;
    explicit DepthGuard(int& depth) : d(depth) { ++d; }
    ~DepthGuard() { --d; }
};

// Throws instead of returning null, so the commands can use the result without a check.
const JSON::Dictionary* needArgs(const QString& key, const JSON::Value& arg)
{
    const JSON::Dictionary* d = arg.dictionary();
    if (!d)
        throw cJSONScript::Error(
            QStringLiteral("El comando \"%1\" necesita un objeto de argumentos").arg(key).toStdString());
    return d;
}
}  // namespace

QString cJSONScript::Eval(const QString& sJSON)
{
    const JSON::Value res = JSON::ReadJSON(sJSON);
    const QString err = JSON::ErrorText();
    // Text that cannot be parsed is shown to the user and gives an empty result, while a readable
    // object that is not a list throws Error.
    if (!err.isEmpty() || !res.isObject()) {
        operador().msgBox(err, Msg::Exclamation, QStringLiteral("Parser Error"));
        return QString();
    }
    const JSON::Collection* list = res.collection();
    if (!list)
        throw Error("El guion debe ser una lista JSON");
    QString out;
    // Items of a JSON list are counted from 1 here, whereas the dictionaries below are read from
    // 0.
    for (int i = 1; i <= list->count(); ++i) {
        const JSON::Value el = list->item(i);
        switch (el.kind()) {
        case JSON::Value::Kind::Null: out += QStringLiteral("null"); break;
        case JSON::Value::Kind::Text: out += el.toText(); break;
        case JSON::Value::Kind::Number:
        case JSON::Value::Kind::Boolean:
            // Bare numbers and booleans are refused only at this top level. Inside a command
            // ExecCommand turns them into text.
            throw Error(QStringLiteral("Elemento %1 del guion: se esperaba un texto o un comando")
                            .arg(i).toStdString());
        default: out += ExecCommand(el); break;
        }
    }
    return out;
}

QString cJSONScript::ExecCommand(const JSON::Value& obj)
{
    // Too deep a script does not throw: the message becomes part of the output in place of the
    // value.
    if (depth_ >= kMaxDepth)
        return kErrorNesting;
    DepthGuard guard(depth_);
    switch (obj.kind()) {
    case JSON::Value::Kind::Null: return QStringLiteral("null");
    case JSON::Value::Kind::Text:
    case JSON::Value::Kind::Boolean:
    case JSON::Value::Kind::Number:
    case JSON::Value::Kind::Empty: return obj.toText();
    case JSON::Value::Kind::Dictionary: {
        const JSON::Dictionary* d = obj.dictionary();
        QString out;
        // An object with several keys runs them one after another and joins their texts.
        for (int i = 0; i < d->count(); ++i)
            out += runCommand(d->keys().at(i), d->valueAt(i));
        return out;
    }
    case JSON::Value::Kind::Collection: {
        QString out;
        for (const JSON::Value& v : obj.collection()->values())
            out += ExecCommand(v);
        return out;
    }
    }
    return QString();
}

QString cJSONScript::member(const JSON::Dictionary* args, const QString& name)
{
    // The member is evaluated at each call, so a nested "input" or "alert" opens its window at
    // this moment. Commands therefore read a member only when they need it.
    return ExecCommand(args->item(name));
}

QString cJSONScript::runCommand(const QString& key, const JSON::Value& arg)
{
    if (!arg.isText() && !arg.isObject())
        throw Error(QStringLiteral("El comando \"%1\" tiene un argumento que no es texto ni objeto")
                        .arg(key).toStdString());
    const QString cmd = key.toLower();

    if (cmd == u"alert") {
        const auto* a = needArgs(key, arg);
        const QString message = member(a, QStringLiteral("message"));
        const QString title = member(a, QStringLiteral("title"));
        operador().msgBox(message, Msg::Information, title);
        return QString();
    }
    if (cmd == u"input") {
        const auto* a = needArgs(key, arg);
        const QString prompt = member(a, QStringLiteral("prompt"));
        const QString title = member(a, QStringLiteral("title"));
        const QString def = member(a, QStringLiteral("default"));
        // When the box gives no value, the result is empty text and not the default.
        return operador().inputBox(prompt, title, def).value_or(QString());
    }
    if (cmd == u"switch") {
        const auto* a = needArgs(key, arg);
        // The default is evaluated before any case is compared, so commands nested in it run even
        // when a case matches.
        QString result = member(a, QStringLiteral("default"));
        const QString selector = member(a, QStringLiteral("case")).toLower();
        const JSON::Collection* items = a->item(QStringLiteral("items")).collection();
        if (!items)
            throw Error("El comando \"switch\" necesita una lista en \"items\"");
        for (const JSON::Value& it : items->values()) {
            const JSON::Dictionary* d = it.dictionary();
            // The "case" of an item is taken as plain text and not run as a command. The first
            // match, without regard to case, ends the search, and only its "return" is evaluated.
            if (d && d->item(QStringLiteral("case")).toText().toLower() == selector) {
                result = member(d, QStringLiteral("return"));
                break;
            }
        }
        return result;
    }
    if (cmd == u"set") {
        const auto* a = needArgs(key, arg);
        vars_.insert(a->item(QStringLiteral("name")).toText(), member(a, QStringLiteral("value")));
        return QString();
    }
    if (cmd == u"get") {
        const auto* a = needArgs(key, arg);
        QString v = vars_.value(a->item(QStringLiteral("name")).toText());
        // A variable set to empty text counts as not set and gives the default.
        if (v.isEmpty())
            v = member(a, QStringLiteral("default"));
        return v;
    }
    if (cmd == u"if") {
        const auto* a = needArgs(key, arg);
        const QString v1 = member(a, QStringLiteral("value1"));
        const QString v2 = member(a, QStringLiteral("value2"));
        const QString type = a->item(QStringLiteral("type")).toText().toLower();
        // The order is that of text, not of numbers: "10" is less than "9". It also minds case,
        // while "eq" does not, so "abc" and "ABC" pass both "eq" and "gt".
        const int c = v1.compare(v2, Qt::CaseSensitive);
        bool test = false;
        if (type == u"eq")
            test = v1.compare(v2, Qt::CaseInsensitive) == 0;
        else if (type == u"gt")
            test = c > 0;
        else if (type == u"lt")
            test = c < 0;
        else if (type == u"gte")
            test = c >= 0;
        else if (type == u"lte")
            test = c <= 0;
        // Only the chosen branch is evaluated. An unknown type leaves the test false and takes the
        // "false" branch.
        return member(a, test ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (cmd == u"return") {
        if (!arg.isText())
            throw Error("El comando \"return\" necesita un texto");
        return arg.toText();
    }

    // Any other key is a template marker.
    QString params;
    if (arg.isText()) {
        params = arg.toText();
    } else if (const JSON::Dictionary* d = arg.dictionary()) {
        QStringList parts;
        for (int i = 0; i < d->count(); ++i) {
            const JSON::Value& v = d->valueAt(i);
            if (v.isObject())
                throw Error(QStringLiteral("El marcador \"%1\" tiene un argumento que es un objeto")
                                .arg(key).toStdString());
            // Only the values go into the marker, not their names, and they are not run as
            // commands. The key "fecha" with the values "x" and "y" gives <%FECHA(x,y)%>.
            parts << v.toText();
        }
        params = parts.join(u',');
    }
    return QStringLiteral("<%") + key.toUpper() + u'(' + params + QStringLiteral(")%>");
}
