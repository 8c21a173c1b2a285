// SQL Server itself: the program's dialect, nothing to rewrite.
#include "data/sqlserverdialect.h"

#include <QSqlError>

#include "data/sqltokenizer.h"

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
            bool sinFilas = false;
            if (const int m = sqltok::raiseAt(src, toks, r.begin, r.end, &sinFilas); m >= 0) {
                // the runner raises it, judging the rows the statement
                // before changed as every engine does
                s.kind = sinFilas ? SqlStatement::RaiseIfNoRows : SqlStatement::Raise;
                s.text = toks[size_t(m)].text(src).toString();
            } else if (is("BEGIN") && tran)
                s.kind = SqlStatement::Begin;
            else if (is("COMMIT"))
                s.kind = SqlStatement::Commit;
            else if (is("ROLLBACK"))
                s.kind = SqlStatement::Rollback;
            else if (is("CREATE") && second >= 0
                     && sqltok::isWord(toks[size_t(second)], src, QLatin1StringView("FULLTEXT")))
                // the trigram index of the other engines: the server plans
                // its own searches, and its full-text search is not ours
                s.kind = SqlStatement::Nothing;
            else {
                s.text = src.mid(t.pos, toks[size_t(r.end - 1)].end() - t.pos).toString();
                s.returnsRows = is("SELECT");
            }
            out.push_back(std::move(s));
        }
        return out;
    }

    bool prepareConnection(QSqlDatabase&, QString*) const override { return true; }

    bool lostConnection(const QSqlError& e) const override
    {
        if (e.type() == QSqlError::ConnectionError)
            return true;
        const QString t = e.text().toLower();
        return t.contains(QLatin1String("communication link")) || t.contains(QLatin1String("network"));
    }

    int nativeCode(const QSqlError& e) const override
    {
        const QString code = e.nativeErrorCode();
        bool ok = false;
        const int n = code.section(u';', 0, 0).trimmed().toInt(&ok);
        return ok ? n : 0;
    }
};

}  // namespace

std::unique_ptr<SqlDialect> makeSqlServerDialect()
{
    return std::make_unique<SqlServerDialect>();
}
