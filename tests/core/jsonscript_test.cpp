/*
 * Runs small JSON scripts through cJSONScript and compares the text they produce. A script is a
 * list whose elements are evaluated in order and joined; objects in it call functions by name.
 * Alerts, inputs and parser errors go to the shared test operator, so those tests queue the
 * answers before Eval and clear the operator afterwards. The nesting depth is part of the object's
 * state and must be back at 0 after a run, whether it succeeds or throws.
 */
#include <gtest/gtest.h>

#include "core/cjsonscript.h"
#include "testsupport.h"

namespace {
QString run(cJSONScript& s, const char* script)
{
    return s.Eval(QString::fromUtf8(script));
}
}  // namespace

TEST(JsonScript, TableOfScripts)
{
    struct C { const char* script; const char* out; };
    // A name that is no built-in function becomes a tag: upper-case name, with the object's values
    // joined by commas. Built-in names ignore case, as 'Return' shows. For B and b, eq holds
    // because case is ignored, yet LT holds too, so the order comparison does see case. An unknown
    // comparison type takes the 'false' branch.
    const C cases[] = {
        {"['a', 'b']", "ab"},
        {"[null]", "null"},
        {"[{'get': {'name': 'y', 'default': 'd'}}]", "d"},
        {"[{'if': {'value1': 'B', 'value2': 'b', 'type': 'eq', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'B', 'value2': 'b', 'type': 'gt', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"[{'if': {'value1': 'B', 'value2': 'b', 'type': 'LT', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'b', 'value2': 'b', 'type': 'gte', 'true': 'yes'}}]", "yes"},
        {"[{'if': {'value1': 'a', 'value2': 'b', 'type': 'other', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"[{'switch': {'case': 'X', 'default': 'none', 'items': [{'case': 'x', 'return': 'hit'}]}}]", "hit"},
        {"[{'switch': {'case': 'Q', 'default': 'none', 'items': [{'case': 'x', 'return': 'hit'}]}}]", "none"},
        {"[{'switch': {'case': '2', 'items': [{'case': 1, 'return': 'uno'}, {'case': 2, 'return': 'dos'}]}}]", "dos"},
        {"[{'pago': {'a': '1', 'b': '2'}}]", "<%PAGO(1,2)%>"},
        {"[{'pago': 'z'}]", "<%PAGO(z)%>"},
        {"[{'pago': [1, 2]}]", "<%PAGO()%>"},
        {"[{'Return': 'r'}, 'x']", "rx"},
        // Numbers nested in the script use "." although the tests run under es_AR.
        {"[['x', 2]]", "x2"},
        {"[[1.5, true, null]]", "1.5truenull"},
        {"[{'a': 'x', 'b': 'y'}]", "<%A(x)%><%B(y)%>"},
    };
    for (const C& c : cases) {
        // A fresh object per row keeps variables set by one script away from the next.
        cJSONScript s;
        EXPECT_EQ(run(s, c.script), QString::fromUtf8(c.out)) << c.script;
        EXPECT_EQ(s.depth(), 0);
    }
}

TEST(JsonScript, VariablesLastAcrossScripts)
{
    // The same object serves all three scripts, because variables belong to it and outlive one
    // Eval. Names are compared with case, so X is unset and gives its default.
    cJSONScript s;
    EXPECT_EQ(run(s, "[{'Set': {'name': 'x', 'value': 'v'}}, {'get': {'name': 'x'}}]"), QStringLiteral("v"));
    EXPECT_EQ(run(s, "[{'get': {'name': 'x', 'default': 'd'}}]"), QStringLiteral("v"));
    EXPECT_EQ(run(s, "[{'get': {'name': 'X', 'default': 'd'}}]"), QStringLiteral("d"));
}

TEST(JsonScript, AlertAndInputGoThroughTheOperator)
{
    auto& op = testsupport::op();
    op.clear();
    // Answers must be queued before the script runs: one button for the alert, one text for the
    // input.
    op.pushAnswer(Msg::Ok);
    op.pushText(QStringLiteral("Juan"));
    cJSONScript s;
    const QString out = run(s,
        "[{'alert': {'message': 'Hola', 'title': 'Aviso'}},"
        " 'Nombre: ', {'input': {'prompt': 'Su nombre', 'title': 'Pregunta', 'default': 'x'}}]");
    // The alert adds nothing to the output; the input adds what was typed, and its default x is
    // not used.
    EXPECT_EQ(out, QStringLiteral("Nombre: Juan"));
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].text, QStringLiteral("Hola"));
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(op.prompts()[0].style, int(Msg::Information));
    EXPECT_EQ(op.prompts()[1].kind, OperatorPrompt::Input);
    EXPECT_EQ(op.prompts()[1].text, QStringLiteral("Su nombre"));

    // A cancelled input gives the empty text.
    op.clear();
    // An empty optional stands for the operator cancelling.
    op.pushText(std::nullopt);
    EXPECT_EQ(run(s, "['<', {'input': {'prompt': 'p'}}, '>']"), QStringLiteral("<>"));
    op.clear();
}

TEST(JsonScript, ParserErrorShowsTheReaderMessages)
{
    auto& op = testsupport::op();
    op.clear();
    op.pushAnswer(Msg::Ok);
    cJSONScript s;
    // Unreadable text gives a dialog and an empty result, not an exception. The 'a' read before
    // the error is not returned either.
    EXPECT_EQ(run(s, "['a', 1,]"), QString());
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("Parser Error"));
    EXPECT_EQ(op.prompts()[0].text, QStringLiteral("Type mismatch: ]\r\n"));
    op.clear();
    op.pushAnswer(Msg::Ok);
    EXPECT_EQ(run(s, "nothing"), QString());
    EXPECT_EQ(op.prompts()[0].text, QStringLiteral("Invalid JSON"));
    op.clear();
}

TEST(JsonScript, NestingLevelIsBounded)
{
    cJSONScript s;
    // Builds 'x' inside n lists. The outermost list is the script itself, so 41 brackets mean 40
    // nested lists.
    auto nested = [](int n) {
        return (QStringLiteral("[").repeated(n) + QStringLiteral("'x'") + QStringLiteral("]").repeated(n));
    };
    EXPECT_EQ(s.Eval(nested(41)), QStringLiteral("x"));   // 40 nested lists + the text
    EXPECT_EQ(s.Eval(nested(42)), QStringLiteral("ERROR: Nesting level exceeded."));
    EXPECT_EQ(s.depth(), 0);
    // Exceeding the limit replaces just the element that goes too deep; its neighbours a and b are
    // still output.
    EXPECT_EQ(s.Eval(QStringLiteral("[['a', ") + nested(60) + QStringLiteral(", 'b']]")),
              QStringLiteral("aERROR: Nesting level exceeded.b"));
}

TEST(JsonScript, BadScriptsFailAndLeaveTheDepthBalanced)
{
    cJSONScript s;
    // These parse as JSON but are not valid scripts, so they throw instead of showing a dialog. A
    // bare number fails at the top level, although the table above accepts one inside a nested
    // list.
    for (const char* bad : {"[1]", "[true]", "{'a': 'b'}", "[{'alert': 'texto'}]", "[{'x': 5}]",
                            "[{'switch': {'case': 'a', 'items': 'no'}}]", "[[{'pago': {'a': {'b': 1}}}]]"}) {
        EXPECT_THROW(run(s, bad), cJSONScript::Error) << bad;
        EXPECT_EQ(s.depth(), 0) << bad;
    }
    // The deepest permitted script still runs on the same object. Had a failed run left a level
    // behind, it would exceed the limit.
    EXPECT_EQ(s.Eval(QStringLiteral("[") .repeated(41) + QStringLiteral("'ok'") + QStringLiteral("]").repeated(41)),
              QStringLiteral("ok"));
}
