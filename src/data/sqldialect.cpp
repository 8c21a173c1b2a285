#include "data/sqldialect.h"

#include <QSqlError>

#include "data/sqltokenizer.h"
#include "data/tsqlrewriter.h"

QString sqlDateTimeText(const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

namespace {

// Reads up to `max` digits at s[*i]; -1 when there is none.
int digits(QStringView s, qsizetype* i, int max)
{
    int v = 0, n = 0;
    while (*i < s.size() && n < max && s[*i].isDigit()) {
        v = v * 10 + s[*i].digitValue();
        ++*i;
        ++n;
    }
    return n == 0 ? -1 : v;
}

bool timePart(QStringView s, qsizetype i, QTime* t)
{
    while (i < s.size() && (s[i] == u' ' || s[i] == u'T'))
        ++i;
    if (i >= s.size()) {
        *t = QTime(0, 0);
        return true;
    }
    const int h = digits(s, &i, 2);
    if (h < 0 || i >= s.size() || s[i] != u':')
        return false;
    ++i;
    const int m = digits(s, &i, 2);
    if (m < 0)
        return false;
    int sec = 0, ms = 0;
    if (i < s.size() && s[i] == u':') {
        ++i;
        sec = digits(s, &i, 2);
        if (sec < 0)
            return false;
        if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
            ++i;
            const qsizetype from = i;
            int frac = digits(s, &i, 9);
            if (frac < 0)
                return false;
            int len = int(i - from);
            while (len > 3) {
                frac /= 10;
                --len;
            }
            while (len < 3) {
                frac *= 10;
                ++len;
            }
            ms = frac;
        }
    }
    while (i < s.size() && s[i] == u' ')
        ++i;
    if (i + 1 < s.size() && (s.mid(i).compare(u"AM", Qt::CaseInsensitive) == 0
                             || s.mid(i).compare(u"PM", Qt::CaseInsensitive) == 0)) {
        int hh = h % 12;
        if (s[i].toUpper() == u'P')
            hh += 12;
        *t = QTime(hh, m, sec, ms);
        return t->isValid();
    }
    if (i != s.size())
        return false;
    *t = QTime(h, m, sec, ms);
    return t->isValid();
}

}  // namespace

QDateTime sqlDateTimeFromText(QStringView text, int style)
{
    const QStringView s = text.trimmed();
    if (s.isEmpty())
        return QDateTime();
    qsizetype i = 0;
    int y = -1, mo = -1, d = -1;
    const int first = digits(s, &i, 8);
    if (first < 0)
        return QDateTime();
    const qsizetype firstLen = i;
    if (firstLen == 8 && (i == s.size() || s[i] == u' ' || s[i] == u'T')) {
        y = first / 10000;
        mo = first / 100 % 100;
        d = first % 100;
    } else if (firstLen == 4 && i < s.size() && (s[i] == u'-' || s[i] == u'/' || s[i] == u'.')) {
        const QChar sep = s[i++];
        y = first;
        mo = digits(s, &i, 2);
        if (i >= s.size() || s[i] != sep)
            return QDateTime();
        ++i;
        d = digits(s, &i, 2);
    } else if (firstLen <= 2 && i < s.size() && (s[i] == u'/' || s[i] == u'-' || s[i] == u'.')) {
        const QChar sep = s[i++];
        const int second = digits(s, &i, 2);
        if (second < 0 || i >= s.size() || s[i] != sep)
            return QDateTime();
        ++i;
        const qsizetype yFrom = i;
        int third = digits(s, &i, 4);
        if (third < 0)
            return QDateTime();
        if (i - yFrom <= 2)
            third += third < 50 ? 2000 : 1900;
        y = third;
        if (style == 101 || style == 1 || style == 110 || style == 10) {
            mo = first;
            d = second;
        } else {
            d = first;
            mo = second;
        }
    } else {
        return QDateTime();
    }
    const QDate date(y, mo, d);
    if (!date.isValid())
        return QDateTime();
    QTime time;
    if (!timePart(s, i, &time))
        return QDateTime();
    return QDateTime(date, time);
}

namespace {

// SQL Server itself: statements go as they are written, split so that the
// transaction statements reach the connection.
class SqlServerDialect : public SqlDialect {
public:
    Engine engine() const override { return Engine::SqlServer; }

    std::vector<SqlStatement> rewrite(const QString& tsql) const override
    {
        const QStringView src(tsql);
        const sqltok::Tokens toks = sqltok::tokenize(src);
        std::vector<SqlStatement> out;
        for (const sqltok::Range& r : sqltok::splitStatements(src, toks, 0, int(toks.size()))) {
            SqlStatement s;
            const auto& t = toks[size_t(r.begin)];
            auto is = [&](const char* k) {
                return sqltok::isWord(t, src, QLatin1StringView(k));
            };
            const int second = sqltok::nextSig(toks, r.begin, r.end);
            const bool tran = second >= 0
                              && (sqltok::isWord(toks[size_t(second)], src,
                                                 QLatin1StringView("TRAN"))
                                  || sqltok::isWord(toks[size_t(second)], src,
                                                    QLatin1StringView("TRANSACTION")));
            if (is("BEGIN") && tran)
                s.kind = SqlStatement::Begin;
            else if (is("COMMIT"))
                s.kind = SqlStatement::Commit;
            else if (is("ROLLBACK"))
                s.kind = SqlStatement::Rollback;
            else {
                s.text = src.mid(t.pos, toks[size_t(r.end - 1)].end() - t.pos).toString();
                s.returnsRows = is("SELECT");
            }
            out.push_back(std::move(s));
        }
        return out;
    }

    bool prepareConnection(QSqlDatabase&, QString*) const override { return true; }

    int nativeCode(const QSqlError& e) const override
    {
        const QString code = e.nativeErrorCode();
        bool ok = false;
        const int n = code.section(u';', 0, 0).trimmed().toInt(&ok);
        return ok ? n : 0;
    }
};

}  // namespace

std::unique_ptr<SqlDialect> makeDialect(Engine engine, const SchemaCatalog* catalog)
{
    switch (engine) {
    case Engine::SQLite:
        return tsql::makeSqliteDialect(catalog);
    case Engine::PostgreSQL:
        return tsql::makePostgresDialect(catalog);
    case Engine::SqlServer:
        return std::make_unique<SqlServerDialect>();
    case Engine::None:
        break;
    }
    return nullptr;
}
