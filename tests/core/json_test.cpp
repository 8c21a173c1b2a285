/*
 * Exercises the tolerant JSON reader and its decimal numbers, from short malformed inputs to very
 * deep and very large ones. ReadJSON returns a tree, and its messages stay in ErrorText until the
 * next read, so a test must look at them before it reads again. For the main table dump() turns
 * the tree into compact text and errorLines() splits the messages, which lets each row state both
 * as literals. The later tests look up members and items directly and check the limits on nesting
 * and on message text.
 */
#include <gtest/gtest.h>


#include "core/json.h"

using JSON::Value;

namespace {

// Compact form of a tree: {a:1,b:'x'} [1,2] true null ~ (empty value).
QString dump(const Value& v)
{
    // Containers recurse, and their members appear in stored order, so the comparison also checks
    // order. Text is not escaped: a quote or line break inside a value appears as it is.
    switch (v.kind()) {
    case Value::Kind::Empty: return QStringLiteral("~");
    case Value::Kind::Null: return QStringLiteral("null");
    case Value::Kind::Boolean:
    case Value::Kind::Number: return v.toText();
    case Value::Kind::Text: return u'\'' + v.toText() + u'\'';
    case Value::Kind::Dictionary: {
        QStringList parts;
        const JSON::Dictionary* d = v.dictionary();
        // Dictionary positions count from 0 here, while item() on a collection counts from 1.
        for (int i = 0; i < d->count(); ++i)
            parts << d->keys()[i] + u':' + dump(d->valueAt(i));
        return u'{' + parts.join(u',') + u'}';
    }
    case Value::Kind::Collection: {
        QStringList parts;
        for (const Value& e : v.collection()->values())
            parts << dump(e);
        return u'[' + parts.join(u',') + u']';
    }
    }
    return {};
}

QStringList errorLines()
{
    // Reader messages end with CR LF, and splitting without removing the last one would add an
    // empty entry. "Invalid JSON" has no line end, hence the test first. An empty text must give
    // an empty list, because split() would return one empty string.
    QString e = JSON::ErrorText();
    if (e.endsWith(QStringLiteral("\r\n")))
        e.chop(2);
    return e.isEmpty() ? QStringList() : e.split(QStringLiteral("\r\n"));
}

// The tree is written in dump() form. The errors are prefixes in the order reported, since a
// message goes on with the rest of the input. Rows whose tree is ~ leave the list empty and are
// checked against a fixed text instead.
struct Case {
    const char* input;
    const char* tree;
    std::vector<const char*> errors;   // each line starts with this
};

}  // namespace

TEST(JsonReader, TableOfInputs)
{
    // Commas between items are optional, keys need no quotes and lose their spaces, and text after
    // the first complete value is ignored. In the last row the reader resumes inside the inner
    // dictionary after the bad x, so everything up to the next colon becomes one key, "x]},c",
    // with the value 2. The only closing brace left then ends the inner dictionary, and the outer
    // one is reported as unclosed.
    const std::vector<Case> cases = {
        {"", "~", {}},
        {"   \r\n ", "~", {}},
        {"x{}", "~", {}},
        {"[1, 2]", "[1,2]", {}},
        {"[1 2]", "[1,2]", {}},
        {"{a:1, 'b':'x', 'c d':true}", "{a:1,b:'x',cd:true}", {}},
        {"{\"first name\" : \"Ana\"}", "{firstname:'Ana'}", {}},
        {"{'a':1} and then anything [", "{a:1}", {}},
        {"{'a':1,'a':2,'b':3}", "{a:1}",
         {"This key is already associated with an element of this collection: a"}},
        {"[1,]", "[1]", {"Type mismatch: ]"}},
        {"[(1)]", "[1]", {}},
        {"[1.5, -2e3, 0.0001, 1e-30, +7]", "[1.5,-2000,0.0001,0,7]", {}},
        {"[1.2.3]", "[]", {"Type mismatch: ]"}},
        {"[79228162514264337593543950336]", "[]", {"Overflow: ]"}},
        {"[79228162514264337593543950335]", "[79228162514264337593543950335]", {}},
        {"[1, // a comment\n 2]", "[1,2]", {}},
        {"[1 /* a comment */ 2]", "[1,2]", {}},
        {"[/***/ 1 */ 2]", "[2]", {}},
        {"[// a / 1]", "[1]", {}},
        {"[* 1 / 2]", "[1,2]", {}},
        {"['\\u00e9']", "['\u00e9']", {}},
        {"['\\u41'x', 5]", "['A',5]", {}},
        {"[\"a\\nb\\\\\\\"\\x\\/\"]", "['a\nb\\\"x/']", {}},
        {"['\\ud83d\\ude00']", "['\U0001F600']", {}},
        {"['abc", "['abc']", {"Missing ']': ['abc"}},
        {"{'a':[1", "{a:[~]}", {"Missing ']': {'a':[1", "Missing '}': {'a':[1"}},
        {"{'a' 1}", "{a:1}", {"Invalid Key at position 6 : a"}},
        {"[true, false, null]", "[true,false,null]", {}},
        {"[True]", "[]", {"Type mismatch: True]"}},
        // A bad literal inside an array is stepped over; the array goes on.
        {"[tru, 1]", "[false,1]", {"Invalid Boolean at position 2 : tru, 1]"}},
        {"[nul]", "[~]", {"Invalid null value at position 2 : nul]"}},
        {"[[nul], 3]", "[[~],3]", {"Invalid null value at position 3 : nul], 3]"}},
        // After a failure the enclosing reader goes on from where it stopped.
        {"{'a':{'b':[x]}, 'c':2}", "{a:{b:[],x]},c:2}}",
         {"Type mismatch: x]}, 'c':2}", "Missing '}': "}},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.input);
        const Value v = JSON::ReadJSON(in);
        SCOPED_TRACE(c.input);
        EXPECT_EQ(dump(v), QString::fromUtf8(c.tree));
        const QStringList lines = errorLines();
        // Input that yields no tree has this one message, without a line end, and the row's own
        // error list is not looked at.
        if (v.isEmpty()) {
            EXPECT_EQ(JSON::ErrorText(), QStringLiteral("Invalid JSON"));
            continue;
        }
        // The loop below indexes lines by the number of expected errors, so a shorter list must
        // stop the test before it is read past its end.
        ASSERT_EQ(lines.size(), qsizetype(c.errors.size())) << JSON::ErrorText().toStdString();
        for (size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_TRUE(lines[qsizetype(i)].startsWith(QString::fromUtf8(c.errors[i])))
                << lines[qsizetype(i)].toStdString();
    }
}

TEST(JsonReader, MessagesEndWithCrLfAndAreClearedByTheNextCall)
{
    // The first read has to fail and the second to succeed: the text can then be empty only
    // because the new call cleared it.
    JSON::ReadJSON(QStringLiteral("[1,]"));
    EXPECT_EQ(JSON::ErrorText(), QStringLiteral("Type mismatch: ]\r\n"));
    JSON::ReadJSON(QStringLiteral("[1]"));
    EXPECT_TRUE(JSON::ErrorText().isEmpty());
}

TEST(JsonReader, DictionaryKeepsOrderAndComparesKeysWithCase)
{
    const Value v = JSON::ReadJSON(QStringLiteral("{z:1, a:2, A:3, m:'x'}"));
    ASSERT_TRUE(v.isDictionary());
    EXPECT_EQ(v.dictionary()->keys(), (QStringList{"z", "a", "A", "m"}));
    EXPECT_EQ(v[QStringLiteral("A")].toLongLong(), 3);
    EXPECT_EQ(v[QStringLiteral("a")].toLongLong(), 2);
    // An absent member reads as the empty value and does not fail.
    EXPECT_TRUE(v[QStringLiteral("missing")].isEmpty());
    // A null and an empty QString compare equal, so this accepts either.
    EXPECT_EQ(v[QStringLiteral("missing")].toText(), QString());
    // Larger objects: look-up and duplicate keys alike.
    QString many = QStringLiteral("{");
    // Twelve keys, k1 to k12, then k10 a second time. The first value stays, and reading stops at
    // the duplicate, so z is not added and the count remains 12.
    for (int i = 1; i <= 12; ++i)
        many += QStringLiteral("k%1:%1,").arg(i);
    const Value m = JSON::ReadJSON(many + QStringLiteral("k10:99, z:1}"));
    EXPECT_EQ(m.count(), 12);
    EXPECT_EQ(m[QStringLiteral("k11")].toLongLong(), 11);
    EXPECT_EQ(m[QStringLiteral("k10")].toLongLong(), 10);
    EXPECT_TRUE(JSON::ErrorText().endsWith(QStringLiteral(": k10\r\n")));
    const Value c = JSON::ReadJSON(QStringLiteral("[10, 20]"));
    // Collection items count from 1; positions 0 and 3 lie just outside the two items and give the
    // empty value.
    EXPECT_EQ(c.item(1).toLongLong(), 10);
    EXPECT_EQ(c.item(2).toLongLong(), 20);
    EXPECT_TRUE(c.item(0).isEmpty());
    EXPECT_TRUE(c.item(3).isEmpty());
}

TEST(JsonReader, NumbersUsePointWhateverTheRegionalSettings)
{
    // The tests run under es_AR, where "." groups thousands.
    const Value v = JSON::ReadJSON(QStringLiteral("{precio: 1234.5, cant: 2}"));
    EXPECT_EQ(v[QStringLiteral("precio")].toText(), QStringLiteral("1234.5"));
    EXPECT_DOUBLE_EQ(v[QStringLiteral("precio")].toDouble(), 1234.5);
    // 1234.5 * 10000 = 12345000, the four-decimal scale of money amounts.
    EXPECT_EQ(v[QStringLiteral("precio")].toDecimal().toTenThousandths(), 12345000);
}

TEST(JsonDecimal, ParseRoundAndConvert)
{
    struct D { const char* in; const char* text; };
    // At most 28 decimals are kept, and a ten-digit whole part leaves room for 19, which makes 29
    // digits in all. Trailing zeros, leading zeros and the sign of a zero are dropped.
    const D ok[] = {
        {"0.1", "0.1"}, {"-0", "0"}, {"1.50", "1.5"}, {"007", "7"}, {".5", "0.5"}, {"5.", "5"},
        {"1e28", "10000000000000000000000000000"},
        {"1.5e-28", "0.0000000000000000000000000002"},   // half to even at 28 places
        {"2.5e-28", "0.0000000000000000000000000002"},
        {"5e-29", "0"},
        {"1234567890.12345678901234567890123", "1234567890.1234567890123456789"},
    };
    for (const D& d : ok) {
        const auto v = JSON::Decimal::parse(QString::fromLatin1(d.in));
        // The optional is dereferenced on the next line, so a failed parse has to end the test
        // here.
        ASSERT_TRUE(v.has_value()) << d.in;
        EXPECT_EQ(v->toText(), QString::fromLatin1(d.text)) << d.in;
    }
    for (const char* bad : {"", "-", ".", "1e", "1-2", "--1", "1.2.3", "e5", "12a"})
        EXPECT_FALSE(JSON::Decimal::parse(QString::fromLatin1(bad)).has_value()) << bad;
    bool overflow = false;
    // Too large and badly written both return nothing; the flag tells them apart.
    EXPECT_FALSE(JSON::Decimal::parse(QStringLiteral("1e29"), &overflow));
    EXPECT_TRUE(overflow);

    // The result is dereferenced without a check, so pass only literals that parse.
    auto dec = [](const char* s) { return *JSON::Decimal::parse(QString::fromLatin1(s)); };
    // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The same holds in
    // ten-thousandths, where 2.00005 is 20000.5 and gives 20000, while 2.00015 is 20001.5 and
    // gives 20002.
    EXPECT_EQ(dec("2.5").toLongLong(), 2);
    EXPECT_EQ(dec("3.5").toLongLong(), 4);
    EXPECT_EQ(dec("-2.5").toLongLong(), -2);
    EXPECT_EQ(dec("2.00005").toTenThousandths(), 20000);
    EXPECT_EQ(dec("2.00015").toTenThousandths(), 20002);
    EXPECT_EQ(dec("-1.23456").toTenThousandths(), -12346);
    EXPECT_EQ(dec("1.005").rounded(2).toText(), QStringLiteral("1"));
}

TEST(JsonReader, DeepNestingIsBoundedWithAMessage)
{
    // Both kinds of container are opened 100000 times and left open. Short unfinished inputs
    // report each open level, but here a single message must remain.
    for (const QString& open : {QStringLiteral("["), QStringLiteral("{a:")}) {
        const QString text = open.repeated(100000);
        const Value v = JSON::ReadJSON(text);
        SCOPED_TRACE(open.toStdString());
        EXPECT_TRUE(v.isObject());
        const QStringList lines = errorLines();
        ASSERT_EQ(lines.size(), 1) << JSON::ErrorText().left(300).toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Nesting deeper than 1000 levels at position ")))
            << lines[0].toStdString();
    }
    // Exactly the limit is read whole.
    const QString ok = QStringLiteral("[").repeated(JSON::kMaxNesting) + QStringLiteral("7")
                       + QStringLiteral("]").repeated(JSON::kMaxNesting);
    // Each step replaces v by its only element, so reaching 7 after kMaxNesting steps shows that
    // no level was lost.
    Value v = JSON::ReadJSON(ok);
    EXPECT_TRUE(JSON::ErrorText().isEmpty());
    for (int i = 0; i < JSON::kMaxNesting; ++i)
        v = v.item(1);
    EXPECT_EQ(v.toLongLong(), 7);
}

TEST(JsonReader, ManyBadLiteralsEndWithABoundedMessageText)
{
    const QString text = u'[' + QStringLiteral("tru, ").repeated(200000) + u']';
    const Value v = JSON::ReadJSON(text);
    EXPECT_TRUE(v.isCollection());
    const QStringList lines = errorLines();
    // The extra line is the closing notice, which comes after the last message kept.
    EXPECT_EQ(lines.size(), JSON::kMaxMessages + 1);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Too many errors")));
    // Each quoted rest of the text is cut.
    EXPECT_LT(lines.first().size(), JSON::kMaxQuoted + 60);
}

TEST(JsonReader, LargeReplyIsReadWhole)
{
    // arg() fills each %1 of an item with the same i, numbered from 0. The quotes around comillas
    // are escaped once more for JSON, so the reader has to unescape them in every item.
    auto make = [](int n) {
        QString s = QStringLiteral("{\"items\":[");
        for (int i = 0; i < n; ++i) {
            if (i)
                s += u',';
            s += QStringLiteral("{\"codigo\":\"%1\",\"descripcion\":\"Articulo de prueba numero %1 con \\\"comillas\\\"\",\"precio\":%1.25,\"activo\":true,\"extra\":null}")
                     .arg(i);
        }
        return s + QStringLiteral("]}");
    };
    // (how its time grows with the size: bench/json_bench.cpp)
    const Value v = JSON::ReadJSON(make(100000));
    EXPECT_TRUE(JSON::ErrorText().isEmpty());
    const Value items = v[QStringLiteral("items")];
    ASSERT_EQ(items.count(), 100000);
    // item() counts from 1 and codigo from 0, so item 100000 carries 99999 and item 5 carries 4.
    EXPECT_EQ(items.item(100000)[QStringLiteral("codigo")].toText(), QStringLiteral("99999"));
    EXPECT_EQ(items.item(5)[QStringLiteral("descripcion")].toText(),
              QStringLiteral("Articulo de prueba numero 4 con \"comillas\""));
}
