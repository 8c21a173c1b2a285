// The JSON reader: the tree of values and the tolerant reading of a text (the exact decimal in json_decimal.cpp).
#include "core/json.h"

namespace JSON {

// ================================================================ Value

bool Value::toBool() const
{
    // kind() is the index of the variant, so each std::get below matches its case as long as Kind
    // lists the alternatives in the order v_ declares them.
    switch (kind()) {
    case Kind::Boolean: return std::get<bool>(v_);
    case Kind::Number: return !std::get<Decimal>(v_).isZero();
    case Kind::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0
            || t.compare(u"verdadero", Qt::CaseInsensitive) == 0
            || t.compare(u"si", Qt::CaseInsensitive) == 0)
            return true;
        // A text that is not a number gives nullopt and so false; "0.0" parses but is zero, so it
        // is false too.
        const auto d = Decimal::parse(t);
        return d && !d->isZero();
    }
    default: return false;
    }
}

Decimal Value::toDecimal() const
{
    switch (kind()) {
    case Kind::Number: return std::get<Decimal>(v_);
    case Kind::Boolean: return Decimal::fromLongLong(std::get<bool>(v_) ? -1 : 0);
    // A text that does not parse becomes zero, so a caller cannot tell "abc" from "0" by this
    // result.
    case Kind::Text: return Decimal::parse(std::get<QString>(v_).trimmed()).value_or(Decimal());
    default: return Decimal();
    }
}

QString Value::toText() const
{
    switch (kind()) {
    case Kind::Text: return std::get<QString>(v_);
    case Kind::Number: return std::get<Decimal>(v_).toText();
    case Kind::Boolean: return std::get<bool>(v_) ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Null: return QStringLiteral("null");
    default: return QString();
    }
}

const Dictionary* Value::dictionary() const
{
    // get_if answers null for the other kinds instead of throwing. The raw pointer returned does
    // not own the dictionary: it is good only while some Value or shared_ptr still holds it.
    auto p = std::get_if<std::shared_ptr<JSON::Dictionary>>(&v_);
    return p ? p->get() : nullptr;
}

const Collection* Value::collection() const
{
    auto p = std::get_if<std::shared_ptr<JSON::Collection>>(&v_);
    return p ? p->get() : nullptr;
}

std::shared_ptr<Dictionary> Value::dictionaryPtr() const
{
    // Shares ownership, so the dictionary outlives this Value. It is the same object and not a
    // copy: a change made through the pointer shows in every Value that holds it.
    auto p = std::get_if<std::shared_ptr<JSON::Dictionary>>(&v_);
    return p ? *p : nullptr;
}

std::shared_ptr<Collection> Value::collectionPtr() const
{
    auto p = std::get_if<std::shared_ptr<JSON::Collection>>(&v_);
    return p ? *p : nullptr;
}

Value Value::operator[](const QString& key) const
{
    // An absent key and a value that is not a dictionary both give the empty value, so look-ups
    // can be chained without a check at each step.
    const Dictionary* d = dictionary();
    return d ? d->item(key) : Value();
}

Value Value::item(int n) const
{
    const Collection* c = collection();
    return c ? c->item(n) : Value();
}

int Value::count() const
{
    if (const Dictionary* d = dictionary())
        return d->count();
    if (const Collection* c = collection())
        return c->count();
    return 0;
}

namespace {
// Up to this many keys are searched one by one; the next key added builds the hash index.
constexpr int kLinearKeys = 8;
}

int Dictionary::find(const QString& key) const
{
    // An empty index_ means the dictionary is still small, not that it has no keys, so the keys
    // themselves are scanned.
    if (index_.isEmpty()) {
        for (int i = 0; i < int(keys_.size()); ++i)
            if (keys_[i] == key)
                return i;
        return -1;
    }
    return index_.value(key, -1);
}

Value Dictionary::item(const QString& key) const
{
    const int i = find(key);
    return i < 0 ? Value() : values_[size_t(i)];
}

bool Dictionary::add(const QString& key, Value v)
{
    if (find(key) >= 0)
        return false;
    // keys_ and values_ grow together, so a key and its value share one position, and that
    // position is what index_ stores.
    const int i = int(values_.size());
    keys_.append(key);
    values_.push_back(std::move(v));
    if (!index_.isEmpty()) {
        index_.insert(key, i);
    } else if (i + 1 > kLinearKeys) {
        // The ninth key arrives with i = 8, and positions 0 to 8 are indexed at once. From then on
        // find() relies on index_ alone, so a key left out here would never be found.
        for (int k = 0; k <= i; ++k)
            index_.insert(keys_[k], k);
    }
    return true;
}

void Dictionary::set(const QString& key, Value v)
{
    // Replacing keeps the key at its original place in the reading order; a new key goes to the
    // end.
    const int i = find(key);
    if (i >= 0)
        values_[size_t(i)] = std::move(v);
    else
        add(key, std::move(v));
}

Value Collection::item(int n) const
{
    // Positions start at 1, so 0 is out of range and n = count() is the last element, stored at n
    // - 1.
    if (n < 1 || n > count())
        return Value();
    return values_[size_t(n - 1)];
}

// ================================================================ reader

namespace {

// One per thread, so readings on different threads do not overwrite each other's messages.
thread_local QString t_errorText;

const QString kTypeMismatch = QStringLiteral("Type mismatch");
const QString kOverflow = QStringLiteral("Overflow");
const QString kDuplicateKey =
    QStringLiteral("This key is already associated with an element of this collection");

// Recursive descent over one text: the read methods share pos_ and each leaves it where the next
// one goes on. Problems travel in two ways: message() records one and lets reading continue, while
// a filled `failure` makes the enclosing container report it and end there. The text is held by
// pointer and reference, so it must outlive the reader.
class Reader {
public:
    explicit Reader(const QString& text)
        : s_(text.constData()), n_(text.size()), text_(text) {}

    Value run()
    {
        // Only the first object or array is read; whatever follows its closing mark is not looked
        // at.
        skipBlanks();
        if (pos_ < n_ && s_[pos_] == u'{')
            return readObject();
        if (pos_ < n_ && s_[pos_] == u'[')
            return readArray();
        err_ = QStringLiteral("Invalid JSON");
        return Value();
    }

    QString errors() const { return err_; }

private:
    const QChar* s_;
    qsizetype n_;
    const QString& text_;
    qsizetype pos_ = 0;      // 0-based here; messages show it 1-based
    QString err_;
    int messages_ = 0;
    int depth_ = 0;
    bool stop_ = false;      // nesting or message limit reached
    bool tooDeep_ = false;

    void message(const QString& m)
    {
        // Once stop_ is set nothing more is recorded, so the open containers can unwind without
        // adding a message for each level.
        if (stop_)
            return;
        // After kMaxMessages messages the next one is replaced by this closing line, and stop_
        // ends the loops of all open containers.
        if (messages_ >= kMaxMessages) {
            err_ += QStringLiteral("Too many errors: reading stopped at position %1\r\n")
                        .arg(pos_ + 1);
            stop_ = true;
            return;
        }
        ++messages_;
        err_ += m;
        err_ += QStringLiteral("\r\n");
    }

    QString lastChars(qsizetype k) const { return text_.right(k); }
    QString nextChars(qsizetype k) const { return text_.mid(pos_, k); }
    QString restQuoted() const
    {
        const qsizetype rest = n_ - pos_;
        if (rest <= kMaxQuoted)
            return text_.mid(pos_);
        return text_.mid(pos_, kMaxQuoted) + QStringLiteral("...");
    }

    void skipBlanks()
    {
        bool mark = false, comment = false, block = false;
        for (; pos_ < n_; ++pos_) {
            const char16_t c = s_[pos_].unicode();
            switch (c) {
            case u'\r':
            case u'\n':
                if (!block)
                    mark = comment = false;
                break;
            case u'\t':
            case u' ':
            case u'(':
            case u')':
                break;
            case u'/':
                if (block) {
                    if (mark)
                        mark = block = comment = false;
                } else if (mark) {
                    mark = false;
                    comment = true;
                } else {
                    mark = true;
                    comment = false;
                }
                break;
            case u'*':
                if (mark) {
                    mark = false;
                    block = comment = true;
                } else {
                    mark = true;
                }
                break;
            default:
                // Outside a comment this is the first meaningful character; pos_ stays on it for
                // the caller.
                if (!comment)
                    return;
            }
        }
    }

    // A value; `failure` receives the description when the value cannot be
    // read (a number that does not convert).
    Value readValue(QString& failure)
    {
        skipBlanks();
        // At the end of the text readNumber gives the empty value without a failure; the container
        // then finds its closing mark missing and reports that.
        if (pos_ >= n_)
            return readNumber(failure);
        switch (s_[pos_].unicode()) {
        case u'{': return readNested(true, failure);
        case u'[': return readNested(false, failure);
        case u'"':
        case u'\'': return readText();
        case u't':
        case u'f': return readBoolean();
        case u'n': return readNull();
        // Anything unknown is tried as a number. In [abc] no character is taken, the empty piece
        // does not parse, and the array reports "Type mismatch".
        default: return readNumber(failure);
        }
    }

    Value readNested(bool object, QString& failure)
    {
        // depth_ counts the containers now open, the outermost included, so with 1000 open the
        // next one is refused before the recursion goes deeper. The caller sets stop_ only after
        // its message, since message() is silent once stop_ is set.
        if (depth_ >= kMaxNesting) {
            failure = QStringLiteral("Nesting deeper than %1 levels at position %2")
                          .arg(kMaxNesting).arg(pos_ + 1);
            tooDeep_ = true;
            return Value();
        }
        return object ? readObject() : readArray();
    }

    // Before each member or element: steps over blanks and a separating
    // comma.  False when the container ends here: its closing mark (passed
    // over) or the end of the text (reported).
    bool nextItem(char16_t close)
    {
        skipBlanks();
        if (pos_ < n_ && s_[pos_] == close) {
            ++pos_;
            return false;
        }
        // The comma is optional: in [1 2] the blank is skipped, "2" is neither a comma nor the
        // closing mark, and it is read as the second element.
        if (pos_ < n_ && s_[pos_] == u',') {
            ++pos_;
            skipBlanks();
        } else if (pos_ >= n_) {
            message(QStringLiteral("Missing '") + QChar(close) + QStringLiteral("': ") + lastChars(20));
            return false;
        }
        return true;
    }

    Value readObject()
    {
        ++depth_;
        auto dict = std::make_shared<Dictionary>();
        ++pos_;   // past "{"
        // stop_ is tested before nextItem, so after a limit is reached no further text is consumed
        // at any level.
        while (!stop_ && nextItem(u'}')) {
            const QString key = readKey();
            if (stop_)
                break;
            QString failure;
            Value v = readValue(failure);
            // add() runs only when the value was read. For a repeated key the first value stays,
            // the key is reported and this object ends.
            if (failure.isEmpty() && !dict->add(key, std::move(v)))
                failure = kDuplicateKey;
            if (!failure.isEmpty()) {
                message(failure + QStringLiteral(": ") + key);
                if (tooDeep_)
                    stop_ = true;
                // Members read so far are kept and the object is still returned; the parent goes
                // on from the position where this one stopped.
                break;
            }
        }
        --depth_;
        return Value(dict);
    }

    Value readArray()
    {
        ++depth_;
        auto coll = std::make_shared<Collection>();
        ++pos_;   // past "["
        while (!stop_ && nextItem(u']')) {
            // Compared after the read to notice a value that took no characters.
            const qsizetype before = pos_;
            QString failure;
            Value v = readValue(failure);
            if (!failure.isEmpty()) {
                message(failure + QStringLiteral(": ") + nextChars(20));
                if (tooDeep_)
                    stop_ = true;
                break;
            }
            // A bad literal still fills its place, as false or as the empty value, so later
            // elements keep their numbers. Without the step below, the same word would be read and
            // reported again until the message limit.
            coll->add(std::move(v));
            if (pos_ == before && pos_ < n_) {
                // A bad true/false/null literal leaves the position where it
                // was: step over the word so that the array goes on.
                while (pos_ < n_ && s_[pos_].isLetterOrNumber())
                    ++pos_;
                if (pos_ == before)
                    ++pos_;
            }
        }
        --depth_;
        return Value(coll);
    }

    QString readKey()
    {
        skipBlanks();
        QString key;
        bool dbl = false, sgl = false;
        while (pos_ < n_) {
            const char16_t c = s_[pos_].unicode();
            if (c == u'"' || c == u'\'') {
                ++pos_;
                // Each kind of quote has its own switch: the first one opens the key, the next of
                // the same kind closes it.
                bool& sw = c == u'"' ? dbl : sgl;
                sw = !sw;
                if (!sw) {
                    skipBlanks();
                    // A closed key must be followed by ":". If it is not, the problem is reported
                    // but the key is still returned, so {"a" 1} gives a message and also the
                    // member a = 1.
                    if (pos_ >= n_ || s_[pos_] != u':') {
                        message(QStringLiteral("Invalid Key at position %1 : ").arg(pos_ + 1) + key);
                        return key;
                    }
                }
            } else if (c == u':') {
                ++pos_;
                // Outside quotes the colon ends the key; inside them it belongs to it. Thus {a:1}
                // gives the key a, and "a:b" keeps its colon.
                if (!dbl && !sgl)
                    return key;
                key += QChar(c);
            } else if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
                ++pos_;
            } else {
                key += QChar(c);
                ++pos_;
            }
        }
        return key;
    }

    static int hexDigit(char16_t c)
    {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    }

    Value readText()
    {
        skipBlanks();
        const char16_t quote = s_[pos_].unicode();
        ++pos_;
        QString out;
        // Runs of plain characters are copied in one piece.
        qsizetype runStart = pos_;
        // Must run before pos_ passes a backslash or the closing quote, or that character would be
        // copied into the text.
        auto flush = [&] {
            if (pos_ > runStart)
                out.append(s_ + runStart, pos_ - runStart);
        };
        while (pos_ < n_) {
            const char16_t c = s_[pos_].unicode();
            if (c == u'\\') {
                flush();
                ++pos_;
                if (pos_ < n_) {
                    const char16_t e = s_[pos_].unicode();
                    switch (e) {
                    case u'"': case u'\\': case u'/': case u'\'':
                        out += QChar(e); ++pos_; break;
                    case u'b': out += QChar(8); ++pos_; break;
                    case u'f': out += QChar(12); ++pos_; break;
                    case u'n': out += QChar(10); ++pos_; break;
                    case u'r': out += QChar(13); ++pos_; break;
                    case u't': out += QChar(9); ++pos_; break;
                    case u'u': {
                        ++pos_;
                        const qsizetype end = std::min(pos_ + 4, n_);
                        unsigned v = 0;
                        for (qsizetype k = pos_; k < end; ++k) {
                            const int h = hexDigit(s_[k].unicode());
                            if (h < 0)
                                break;
                            // Each digit shifts the earlier ones by 16: 00e9 gives 14 * 16 + 9 =
                            // 233. The result is one UTF-16 unit, so a character beyond that range
                            // is written as two escapes in a row.
                            v = v * 16 + unsigned(h);
                        }
                        out += QChar(char16_t(v));
                        pos_ = end;
                        break;
                    }
                    default:
                        // The backslash is dropped and pos_ stays on the character after it, so
                        // "\q" gives "q".
                        break;   // read next as an ordinary character
                    }
                }
                // The next run starts after the escape, whose result is already in out.
                runStart = pos_;
            } else if (c == quote) {
                flush();
                ++pos_;
                return Value(out);
            } else {
                ++pos_;
            }
        }
        // The text ended before the closing quote: what was collected is returned with no message
        // here, and the enclosing container reports its own missing mark.
        flush();
        return Value(out);
    }

    Value readNumber(QString& failure)
    {
        skipBlanks();
        const qsizetype start = pos_;
        // Gathers characters by kind without checking their order; parse() judges the whole piece,
        // so 1-2 is taken as one piece and rejected.
        while (pos_ < n_) {
            const char16_t c = s_[pos_].unicode();
            if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'
                || c == u'e' || c == u'E')
                ++pos_;
            else
                break;
        }
        // A number that touches the end of the text may be incomplete, so its digits are discarded
        // and no failure is set.
        if (pos_ >= n_)
            return Value();   // cut off by the end of the text
        bool overflow = false;
        const auto d = Decimal::parse(QStringView(s_ + start, pos_ - start), &overflow);
        if (!d) {
            failure = overflow ? kOverflow : kTypeMismatch;
            return Value();
        }
        return Value(*d);
    }

    bool startsWith(const char16_t* word, qsizetype len) const
    {
        // Checked first so that the comparison does not read past the end of the text.
        if (n_ - pos_ < len)
            return false;
        for (qsizetype k = 0; k < len; ++k)
            if (s_[pos_ + k].unicode() != word[k])
                return false;
        return true;
    }

    Value readBoolean()
    {
        skipBlanks();
        if (startsWith(u"true", 4)) {
            pos_ += 4;
            return Value(true);
        }
        if (startsWith(u"false", 5)) {
            pos_ += 5;
            return Value(false);
        }
        // Reported through message() and not through `failure`, so the container stores false and
        // goes on. pos_ is not moved, which readArray relies on to detect the case.
        message(QStringLiteral("Invalid Boolean at position %1 : ").arg(pos_ + 1) + restQuoted());
        return Value(false);
    }

    Value readNull()
    {
        skipBlanks();
        if (startsWith(u"null", 4)) {
            pos_ += 4;
            return Value::null();
        }
        message(QStringLiteral("Invalid null value at position %1 : ").arg(pos_ + 1) + restQuoted());
        // The empty value, not null: isNull() is false for a literal that could not be read.
        return Value();
    }
};

}  // namespace

Value ReadJSON(const QString& texto)
{
    // The messages belong to the latest reading on this thread, so a caller must fetch ErrorText()
    // before it reads another text.
    t_errorText.clear();
    Reader r(texto);
    Value v = r.run();
    t_errorText = r.errors();
    return v;
}

QString ErrorText()
{
    return t_errorText;
}

Value MiembroSinCaso(const Value& objeto, const QString& nombre)
{
    const Dictionary* d = objeto.dictionary();
    if (!d)
        return {};
    // With keys "ID" and "Id" in that order, asking for "Id" finds the second by its exact name,
    // while "id" falls through to the loop and gets the first.
    if (d->contains(nombre))
        return d->item(nombre);
    for (int i = 0; i < d->count(); ++i)
        if (d->keys().at(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return d->valueAt(i);
    return {};
}

}  // namespace JSON
