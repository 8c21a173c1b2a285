// LIKE with a literal pattern on the item key (char(25)) and the
// description (varchar): the rows SQL Server returns under the suite's
// collation (case aside, accents counted, the key compared with its
// padding), on both engines; and the prefix range the writer adds keeps
// the look-up on the column's index.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/sqldialect.h"
#include "dbtest_util.h"
#include "engine_util.h"
#include "plantilla.h"

namespace {

class LikeOnKeys : public dbtest::PlantillaMotor {
protected:
    LikeOnKeys() : PlantillaMotor(QStringLiteral("PATRON")) {}

    // The codes (without their padding) of the rows, sorted, as "a|b|c".
    std::string codes(const QString& sql)
    {
        AdoRecordset rs;
        rs.Open(sql, &cn);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QString s = rs.value(0).toString();
            while (s.endsWith(u' '))
                s.chop(1);
            out << s;
        }
        out.sort();
        return out.join(u'|').toStdString();
    }

};

INSTANTIATE_TEST_SUITE_P(Motores, LikeOnKeys, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(LikeOnKeys, RowsAsTheServerReturnsThem)
{
    const QString largo = QStringLiteral("abcdefghijklmnopqrstuvwxy");   // the key's full 25
    const QStringList stored = {QStringLiteral("ab"),   QStringLiteral("ab1"),  QStringLiteral("AB2"),
                                QStringLiteral("ab_3"), QStringLiteral("ab%4"), QStringLiteral("abc"),
                                QStringLiteral("ab 5"), QStringLiteral("áb6"),  QStringLiteral("ac"),
                                QStringLiteral("a"),    QStringLiteral("xab"),  largo};
    for (const QString& s : stored)
        cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario) VALUES (%1, %2, 'patron')")
                       .arg(DB_Dll::Comillas(s), DB_Dll::Comillas(QStringLiteral("d") + s)));

    const std::string todos = "AB2|a|ab|ab 5|ab%4|ab1|ab_3|abc|" + largo.toStdString() + "|ac|xab|áb6";
    const std::string ab = "AB2|ab|ab 5|ab%4|ab1|ab_3|abc|" + largo.toStdString();
    struct Case {
        const char* pattern;
        std::string rows;
        const char* descriptionRows = nullptr;   // when the varchar's differ
    };
    const Case cases[] = {
        {"ab%", ab},
        {"AB%", ab},                        // case aside
        {"a%", "AB2|a|ab|ab 5|ab%4|ab1|ab_3|abc|" + largo.toStdString() + "|ac"},
        {"áb%", "áb6"},                     // the accent counts
        {"ÁB%", "áb6"},
        {"_b1%", "ab1"},
        {"a_c%", "abc|" + largo.toStdString()},
        {"ab[_]%", "ab_3"},
        {"ab[%]%", "ab%4"},
        {"ab[0-2]", "AB2|ab1"},
        {"ab %", "ab|ab 5", "ab 5"},        // a blank inside the prefix: the key's padding has it
        {"ab", "ab"},
        {"ab   ", "ab"},                    // the key is padded: its blanks match
        {"%", todos},                       // no prefix
        {"%b", "ab|xab"},
        {"", ""},
        {"abcdefghijklmnopqrstuvwxy%", largo.toStdString()},
        {"abcdefghijklmnopqrstuvwxyz%", ""},   // longer than the key
        {"zz%", ""},
    };
    for (const Case& c : cases) {
        const QString p = DB_Dll::Comillas(QString::fromUtf8(c.pattern));
        SCOPED_TRACE(std::string("LIKE '") + c.pattern + "'");
        EXPECT_EQ(codes(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE IDARTICULO LIKE %1 AND Usuario = 'patron'")
                            .arg(p)),
                  c.rows);
        // the description holds "d" + the code (varchar: kept as given,
        // without blanks to match a pattern's)
        const QByteArray pat(c.pattern);
        if (!pat.isEmpty() && !pat.startsWith('%') && !pat.startsWith('_') && !pat.endsWith(' '))
            EXPECT_EQ(codes(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE DESCRIPCION LIKE %1 AND Usuario = 'patron'")
                                .arg(DB_Dll::Comillas(QStringLiteral("d") + QString::fromUtf8(c.pattern)))),
                      c.descriptionRows ? std::string(c.descriptionRows) : c.rows);
    }
    // an escape character of the caller's
    EXPECT_EQ(codes(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE IDARTICULO LIKE 'ab!_%' ESCAPE '!' AND Usuario = 'patron'")),
              "ab_3");
    EXPECT_EQ(codes(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE IDARTICULO LIKE 'ab!%%' ESCAPE '!' AND Usuario = 'patron'")),
              "ab%4");
    EXPECT_EQ(codes(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE DESCRIPCION LIKE 'dab!_%' ESCAPE '!' AND Usuario = 'patron'")),
              "ab_3");
}

// A prefix look-up on a catalogue large enough for the planner to choose:
// the key (char(25)) and the description (varchar) are read through their
// indexes, not by reading the whole table.
TEST_P(LikeOnKeys, APrefixUsesTheColumnsIndex)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    QSqlQuery q(cn.db());
    ASSERT_TRUE(q.exec(pg ? QStringLiteral("INSERT INTO v_tarmeno (idarticulo, descripcion) "
                                           "SELECT lpad(g::text, 8, '0'), 'art ' || g FROM generate_series(1, 20000) g")
                          : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 20000) "
                                           "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) "
                                           "SELECT substr('0000000' || n, -8, 8), 'art ' || n FROM g")))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(pg ? QStringLiteral("ANALYZE v_tarmeno") : QStringLiteral("ANALYZE")))
        << q.lastError().text().toStdString();
    for (const char* sql : {"SELECT IDARTICULO, DESCRIPCION FROM V_TARMENO WHERE IDARTICULO LIKE '0001234%'",
                            "SELECT IDARTICULO, DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE 'art 1234%'"}) {
        SCOPED_TRACE(sql);
        const auto st = cn.dialect()->rewrite(QString::fromUtf8(sql));
        ASSERT_EQ(st.size(), 1u);
        const QString plan = dbtest::planDe(q, st[0], pg);
        EXPECT_TRUE(pg ? plan.contains("Index") : plan.contains("USING INDEX") || plan.contains("USING COVERING INDEX"))
            << st[0].text.toStdString() << "\n"
                                                                 << plan.toStdString();
        EXPECT_FALSE(plan.contains(pg ? "Seq Scan" : "SCAN V_TARMENO\n")) << plan.toStdString();
        // and the look-up finds its rows
        AdoRecordset rs;
        rs.Open(QString::fromUtf8(sql), &cn);
        EXPECT_EQ(rs.RecordCount(), QByteArray(sql).contains("art") ? 11 : 10);
    }
}

}  // namespace
