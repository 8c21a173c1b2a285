#pragma once
// Evaluates a small command language written in JSON.  A script is an array
// whose texts are copied to the output and whose command objects can show a
// message, ask the operator for a text, choose among cases, keep named
// variables, compare values and produce template markers ("<%NAME(args)%>").

#include <QHash>
#include <QString>
#include <stdexcept>

#include "core/json.h"

class cJSONScript {
public:
    // A script that cannot be evaluated (a top-level element that is a
    // number or a boolean, a top-level object, a command whose argument is
    // of the wrong kind, a "switch" without a collection in "items"...).
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Evaluations deeper than this yield "ERROR: Nesting level exceeded.".
    static constexpr int kMaxDepth = 41;

    // Runs a script given as JSON text.  A text that the JSON reader does not
    // accept shows its messages under "Parser Error" and gives "".
    // Throws Error when the script cannot be evaluated.
    QString Eval(const QString& sJSON);
    // Evaluates one value of a script.  Throws Error as Eval does.
    QString ExecCommand(const JSON::Value& obj);

    int depth() const { return depth_; }
    // Variables kept by "set" across scripts.
    const QHash<QString, QString>& variables() const { return vars_; }

private:
    QString runCommand(const QString& key, const JSON::Value& arg);
    QString member(const JSON::Dictionary* args, const QString& name);

    QHash<QString, QString> vars_;
    int depth_ = 0;
};
