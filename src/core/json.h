#pragma once
// Tolerant reader of JSON replies (web services, product look-ups, scripts).
//
// JSON::ReadJSON turns a text into a tree of values.  Beside standard JSON it
// accepts keys without quotes, texts and keys in single quotes, comments,
// parentheses as blanks and missing commas.  It never throws: every problem
// becomes one line of JSON::ErrorText() and the caller gets what was read up
// to that point.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace JSON {

// Exact decimal number: a 96-bit magnitude with 0 to 28 decimal places
// (at most 28-29 significant digits, magnitude below about 7.9e28).
class Decimal {
public:
    Decimal() = default;

    // Reads "[+-]digits[.digits][(e|E)[+-]digits]" with "." as decimal point.
    // Fails (nullopt) on an empty or malformed text; `overflow` tells the
    // two failures apart.  Digits beyond 28 decimal places are rounded half
    // to even.
    static std::optional<Decimal> parse(QStringView text, bool* overflow = nullptr);
    static Decimal fromLongLong(long long v);

    bool isNegative() const { return neg_ && mant_ != 0; }
    bool isZero() const { return mant_ == 0; }
    int scale() const { return scale_; }

    // Shortest text with "." as decimal point and no trailing zeros ("12.5",
    // "-3", "0.001").
    QString toText() const;
    double toDouble() const;
    // Rounded half to even to a whole number (saturates at the int64 range).
    long long toLongLong() const;
    // Rounded half to even to `decimals` places (0..28).
    Decimal rounded(int decimals) const;
    // Count of ten-thousandths rounded half to even (an amount); saturates.
    long long toTenThousandths() const;

    bool operator==(const Decimal& o) const;

private:
    unsigned __int128 mant_ = 0;
    std::uint8_t scale_ = 0;
    bool neg_ = false;
};

class Dictionary;
class Collection;

struct NullTag {
    bool operator==(const NullTag&) const { return true; }
};

// One value of the tree.  A default-constructed value is the empty value
// (no value: a failed null literal, or a number cut off by the end of the
// text; also what Dictionary::item answers for an absent key).
class Value {
public:
    enum class Kind { Empty, Null, Boolean, Number, Text, Dictionary, Collection };

    Value() = default;
    static Value null() { Value v; v.v_ = NullTag{}; return v; }
    Value(bool b) : v_(b) {}
    Value(const Decimal& d) : v_(d) {}
    Value(const QString& s) : v_(s) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(std::shared_ptr<JSON::Dictionary> d) : v_(std::move(d)) {}
    Value(std::shared_ptr<JSON::Collection> c) : v_(std::move(c)) {}

    Kind kind() const { return Kind(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isCollection() const { return kind() == Kind::Collection; }
    // A dictionary or a collection (what ReadJSON returns when it reads).
    bool isObject() const { return isDictionary() || isCollection(); }

    // Truth value: a boolean as is, a number when not zero, a text "true"/
    // "verdadero"/"si" or a nonzero number; false otherwise.
    bool toBool() const;
    // A number as is; a text read as a number ("." decimal point); a
    // boolean as -1/0; anything else 0.
    Decimal toDecimal() const;
    double toDouble() const { return toDecimal().toDouble(); }
    long long toLongLong() const { return toDecimal().toLongLong(); }
    // Text form: a text as is, a number with "." as decimal point, a boolean
    // "true"/"false", null "null", the empty value and objects "".
    QString toText() const;

    // Null when the value is not of that kind.
    const JSON::Dictionary* dictionary() const;
    const JSON::Collection* collection() const;
    std::shared_ptr<JSON::Dictionary> dictionaryPtr() const;
    std::shared_ptr<JSON::Collection> collectionPtr() const;

    // Shortcuts: the member `key` of a dictionary, element n (1-based) of a
    // collection; the empty value otherwise.  Count of either, else 0.
    Value operator[](const QString& key) const;
    Value item(int n) const;
    int count() const;

private:
    std::variant<std::monostate, NullTag, bool, Decimal, QString,
                 std::shared_ptr<JSON::Dictionary>, std::shared_ptr<JSON::Collection>> v_;
};

// Key -> value, keys in reading order, compared exactly (with regard to case).
class Dictionary {
public:
    int count() const { return int(keys_.size()); }
    const QStringList& keys() const { return keys_; }
    bool contains(const QString& key) const { return find(key) >= 0; }
    // The empty value when the key is absent.
    Value item(const QString& key) const;
    const Value& valueAt(int i) const { return values_[size_t(i)]; }   // 0-based
    // False (nothing added) when the key is already there.
    bool add(const QString& key, Value v);
    void set(const QString& key, Value v);   // adds or replaces

private:
    int find(const QString& key) const;
    QStringList keys_;
    std::vector<Value> values_;
    QHash<QString, int> index_;   // built once the dictionary has many keys
};

// Values in reading order, addressed 1 to count().
class Collection {
public:
    int count() const { return int(values_.size()); }
    // The empty value outside 1..count().
    Value item(int n) const;
    void add(Value v) { values_.push_back(std::move(v)); }
    const std::vector<Value>& values() const { return values_; }

private:
    std::vector<Value> values_;
};

// Deepest nesting of objects and arrays that the reader follows.
constexpr int kMaxNesting = 1000;
// Messages kept for one reading; the reading stops after them.
constexpr int kMaxMessages = 1000;
// Longest piece of the input quoted in one message.
constexpr int kMaxQuoted = 200;

// Reads `texto`: a dictionary, a collection, or the empty value when the text
// does not start (after blanks and comments) with "{" or "[".  Clears the
// error text first.
Value ReadJSON(const QString& texto);
// Member `nombre` of a dictionary, its exact key first, else the first key
// equal without regard to case (outside services are not strict about
// capitals); the empty value otherwise.
Value MiembroSinCaso(const Value& objeto, const QString& nombre);
// Messages of the last ReadJSON on this thread, each ended by CR LF
// ("Invalid JSON" alone has no line end); empty when it met no problem.
QString ErrorText();

}  // namespace JSON
