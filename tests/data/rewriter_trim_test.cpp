// A look-up by trimmed code, LTRIM(RTRIM(col)) = 'v', finds every stored
// form of the code (right-aligned, left-aligned, padded in between, in any
// case) on a char(n) and a varchar(n) column of the real schema, for codes
// of many lengths one after another on one connection (the rewrite is kept
// per length of the code).
#include <gtest/gtest.h>

#include <QStringList>

#include "data/ado.h"
#include "data/db_dll.h"
#include "dbtest_util.h"
#include "engine_util.h"
#include "plantilla.h"

namespace {

class TrimmedLookup : public dbtest::PlantillaMotor {
protected:
    TrimmedLookup() : PlantillaMotor(QStringLiteral("RECORTE")) {}

    // The first column of every row, sorted, as "a|b|c".
    std::string codes(const QString& sql)
    {
        AdoRecordset rs;
        rs.Open(sql, &cn);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.value(0).toString();
        out.sort();
        return out.join(u'|').toStdString();
    }

};

INSTANTIATE_TEST_SUITE_P(Motores, TrimmedLookup, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(TrimmedLookup, EveryStoredFormOfACodeIsFound)
{
    // The stored texts: IDARTICULO is char(25) (padded by the engine),
    // Usuario varchar(50) keeps the text as given.
    QStringList stored;
    for (int len = 1; len <= 12; ++len)
        stored << QString(len, u'K').rightJustified(25, u' ');   // right-aligned
    stored << QStringLiteral("ab") << QStringLiteral("Cd9") << QStringLiteral("   xY") << QStringLiteral("x 1")
           << QStringLiteral("  O'Neil") << QString(25, u'z') << QStringLiteral(" KK");
    for (int i = 0; i < stored.size(); ++i)
        cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario) VALUES (%1, 'prueba', %1)")
                       .arg(DB_Dll::Comillas(stored[i])));

    // What SQL Server answers: the code without its blanks equals the value
    // without its trailing blanks, case aside.
    auto expected = [&](const QString& v) {
        QString want = v;
        while (want.endsWith(u' '))
            want.chop(1);
        QStringList out;
        for (const QString& s : stored)
            if (s.trimmed().compare(want, Qt::CaseInsensitive) == 0)
                out << s;
        return out;
    };

    QStringList values;
    for (int len = 1; len <= 12; ++len)   // lengths up, then down: each length in turn
        values << QString(len, u'K');
    for (int len = 12; len >= 1; --len)
        values << QString(len, u'K') + QStringLiteral("  ");
    values << QStringLiteral("AB") << QStringLiteral("cd9 ") << QStringLiteral("xy") << QStringLiteral("X 1")
           << QStringLiteral("o'neil") << QString(25, u'Z') << QString(26, u'z') << QStringLiteral(" KK")
           << QStringLiteral("nada") << QString();
    int found = 0;
    for (const QString& v : values) {
        SCOPED_TRACE("'" + v.toStdString() + "'");
        const QStringList want = expected(v);
        const QStringList padded = [&] {
            QStringList p;
            for (const QString& s : want)
                p << s.leftJustified(25, u' ');
            p.sort();
            return p;
        }();
        EXPECT_EQ(codes(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = %1")
                            .arg(DB_Dll::Comillas(v))),
                  padded.join(u'|').toStdString());
        // Usuario keeps the text as given: its trailing blanks do not count
        QStringList wantTrimmed = want;
        for (QString& u : wantTrimmed)
            while (u.endsWith(u' '))
                u.chop(1);
        wantTrimmed.sort();
        EXPECT_EQ(codes(QStringLiteral("SELECT RTRIM(Usuario) FROM V_TARMENO WHERE LTRIM(RTRIM(Usuario)) = %1")
                            .arg(DB_Dll::Comillas(v))),
                  wantTrimmed.join(u'|').toStdString());
        // the single-row look-up of the suite finds the row as well
        const QString one = DB_Dll::SentenciaDatosTabla(QStringLiteral("V_TARMENO"), v, QStringLiteral("IDARTICULO"), 8,
                                                        QString(), true);
        AdoRecordset rs;
        rs.Open(one, &cn);
        EXPECT_EQ(rs.RecordCount(), std::min<qsizetype>(1, expected(v.trimmed()).size()));
        found += int(padded.size());
    }
    EXPECT_GT(found, 30);
}

// The code is bound once however many forms use it, in a guard as well as
// in the statement it guards; a second literal keeps its own value.
TEST_P(TrimmedLookup, ACodeUsedInAGuardAndAStatement)
{
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario) VALUES ('   AB1', 'antes', 'u')"));
    for (const char* guard : {"IF EXISTS (SELECT 1 FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'ab1' AND "
                              "DESCRIPCION LIKE 'ant%')",
                              "IF NOT EXISTS (SELECT 1 FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'zz9')"}) {
        SCOPED_TRACE(guard);
        cn.Execute(QString::fromUtf8(guard) + QStringLiteral(" UPDATE V_TARMENO SET DESCRIPCION = 'despues' "
                                                             "WHERE LTRIM(RTRIM(IDARTICULO)) = 'AB1' AND Usuario = 'u'"));
        EXPECT_EQ(codes(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'ab1'")),
                  "despues");
        cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'antes' WHERE IDARTICULO = '   AB1'"));
    }
    // a guard that fails leaves the row alone
    cn.Execute(QStringLiteral("IF EXISTS (SELECT 1 FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'ab2') "
                              "UPDATE V_TARMENO SET DESCRIPCION = 'no' WHERE LTRIM(RTRIM(IDARTICULO)) = 'ab1'"));
    EXPECT_EQ(codes(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'AB1'")),
              "antes");
}

// The same look-up run again after the kept statements were pushed out by
// many others, and after a change of schema, still reads the right rows.
TEST_P(TrimmedLookup, ALookupAfterManyStatementsAndASchemaChange)
{
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario) VALUES ('  Q7', 'uno', 'u')"));
    const QString sql = QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'q7'");
    EXPECT_EQ(codes(sql), "uno");
    for (int i = 0; i < 80; ++i)   // more texts than the statements kept
        codes(QStringLiteral("SELECT DESCRIPCION AS D%1 FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'q7'").arg(i));
    EXPECT_EQ(codes(sql), "uno");
    cn.Execute(QStringLiteral("CREATE TABLE TMP_OTRA (A int)"));
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'dos' WHERE IDARTICULO = '  Q7'"));
    EXPECT_EQ(codes(sql), "dos");
    EXPECT_EQ(codes(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'Q8'")), "");
}

}  // namespace
