// Malformed statements on the statement path: statements reach the
// rewriter from configuration, saved masks and conditions built from the
// operator's text, so any text must come back (rewritten, or left for the
// engine to refuse) without a crash, a hang or a read past its tokens.
// Every input the fuzz target (tests/fuzz) found is a row of this table.
#include <gtest/gtest.h>

#include "statement_checks.h"

namespace {

TEST(RewriterMalformed, AnyTextComesBackSound)
{
    const QChar alto(0x00E9);
    const QString casos[] = {
        // a pattern-less LIKE (used to loop for ever)
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE DESCRIPCION LIKE = 'a'"),
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE (DESCRIPCION LIKE)"),
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE DESCRIPCION LIKE"),
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE DESCRIPCION NOT LIKE"),
        QStringLiteral("SELECT CODIGO, DGSCRIPCIM-ON F1OMCIPCION LIKE= 'x'"),
        QStringLiteral("SELECT 1 WHERE A LIKE, B"),
        // short texts with a letter above 127
        QStringLiteral("LIKE(LIKE;") + alto,
        QStringLiteral("LIKE(LIKE;") + QChar(0xFFFD),
        // statements cut short: nothing may be read before or after them
        QStringLiteral("CREATE VIEW "),
        QStringLiteral("CREATE VIEW"),
        QStringLiteral("ALTER TABLE "),
        QStringLiteral("ALTER TABLE"),
        QStringLiteral("CREATE TABLE x ("),
        QStringLiteral("CREATE TABLE "),
        QStringLiteral("SELECT CAST(PRECIO AS ) FROM V_TARMENO"),
        QStringLiteral("SELECT CAST(PRECIO AS"),
        QStringLiteral("SELECT CONVERT(varchar(10), "),
        QStringLiteral(" DROP COLUMN "),
        QStringLiteral("ALTER TABLE T DROP COLUMN "),
        QStringLiteral("ALTER TABLE T ADD "),
        QStringLiteral("IF NOT EXISTS ("),
        QStringLiteral("IF EXISTS (SELECT 1) "),
        QStringLiteral("SELECT TOP "),
        QStringLiteral("UPDATE V_TARMENO SET "),
        QStringLiteral("INSERT INTO T ("),
        QStringLiteral("DELETE "),
        // an unclosed, empty [name] at the end
        QStringLiteral("]######T CV A.CIPCION LIKE 'a%' A0DELE}}} DESCR") + QChar(0x99)
            + QStringLiteral("IPCIOhar(180C["),
        QStringLiteral("0["),
        // a column definition ending in PRIMARY, REFERENCES or IDENTITY (used
        // to start over from the first token for ever)
        QStringLiteral("CREATE TABLE X (a int identity(1,1) PRIMARY , b char(4) NOT NULL DEFAULT '', c money)"),
        QStringLiteral("CREATE TABLE X (a int PRIMARY)"),
        QStringLiteral("CREATE TABLE X (a int REFERENCES)"),
        QStringLiteral("CREATE TABLE X (a int NOT)"),
        QStringLiteral("CREATE TABLE X (a int DEFAULT)"),
        QStringLiteral("CREATE TABLE X (a int COLLATE)"),
        QStringLiteral("CREATE TABLE  X(a OOOi.t identitty(") + QString(3, QChar(0xFF))
            + QStringLiteral("2,1) PRIMARY)KY ,bc EhO DLT '', c m"),
        // a text holding the cache key's own marker characters, after one
        // whose literal stands at the same place (shared a cached rewrite
        // with a slot for a literal it does not have)
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE DESCRIPCION = 'x'"),
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE DESCRIPCION = ") + QChar(0x1),
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE PRECIO = 5"),
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE PRECIO = ") + QChar(0x2),
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE PRECIO = ") + QChar(0x3) + QChar(0x2),
        // TOP with a quoted count, after another count (the count was
        // written into the cached rewrite)
        QStringLiteral("SELECT TOP '5"),
        QStringLiteral("SELECT TOP '2 ISN*LL(x), GECIO AS y) FROM 1"),
        QStringLiteral("SELECT TOP 5 * FROM V_TARMENO"),
        QStringLiteral("SELECT TOP 7 * FROM V_TARMENO"),
        // literals the rewrite reads (a date part, a CONVERT style, a number
        // to truncate, a type written as text): each pair shares a key, and
        // the second was served the first one's rewrite
        QStringLiteral("SELECT DATEADD('day', 1, GETDATE())"),
        QStringLiteral("SELECT DATEADD('month', 1, GETDATE())"),
        QStringLiteral("(VALUES CONVERT(varchar(10), GETDATE(), 103))"),
        QStringLiteral("(VALUES CONVERT(varchar(10), GETDATE(), 112))"),
        QStringLiteral("(VALUES CONVERT(int, 5.5))"),
        QStringLiteral("(VALUES CONVERT(int, 5))"),
        QStringLiteral("SELECT CONVERT('int', x)"),
        QStringLiteral("SELECT CONVERT('money', x)"),
        QStringLiteral("SELECT CONVERT(va 'a', x)"),
        QStringLiteral("SELECT CONVERT(va 'b', x)"),
        QStringLiteral("SELECT TOP 5 It), CONVERT(va' +sB") + QChar(0x1C)
            + QStringLiteral("ET IN ('a',CT W1H  EREA NOT LIKE 'a[bc]%' x"),
        QStringLiteral("SELECT TOP 5 It), CONVERT(va' +sC") + QChar(0x1C)
            + QStringLiteral("ET IN ('a',CT W1H  EREA NOT LIKE 'a[bc]%' x"),
        // a NUL inside and outside literals
        QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'a") + QChar(0) + QStringLiteral("b' WHERE IDARTICULO = '11'"),
        QStringLiteral("DELETE FROM V_TARMENO") + QChar(0) + QStringLiteral(" WHERE IDARTICULO = '11'"),
        QString(QChar(0)),
        QString(),
        // an empty string as the name of "name = expression" (came back as
        // an empty quoted alias)
        QStringLiteral("SELECT '' = 1.5"),
        QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = (SELECT '' = 1.5) WHERE IDARTICULO = '11'"),
        // an empty string as the name after AS (the same)
        QStringLiteral("SELECT 1 AS ''"),
        QStringLiteral("SELECT TOP 'x' AS ''10), 2"),
    };
    auto sqlite = makeDialect(Engine::SQLite, &SchemaCatalog::builtin());
    auto postgres = makeDialect(Engine::PostgreSQL, &SchemaCatalog::builtin());
    for (const QString& c : casos)
        EXPECT_EQ(revision::revisa(c, *sqlite, *postgres).toStdString(), "") << c.toStdString();
    // the same texts where the items have their trigram index and search table
    const SchemaCatalog& indice = revision::catalogoConIndice();
    auto sqliteIndice = makeDialect(Engine::SQLite, &indice);
    auto postgresIndice = makeDialect(Engine::PostgreSQL, &indice);
    for (const QString& c : casos)
        EXPECT_EQ(revision::revisa(c, *sqliteIndice, *postgresIndice, indice).toStdString(), "") << c.toStdString();
    // that catalogue does lead the code box's first page to the search table
    const QString caja = QStringLiteral("SELECT TOP 100 DESCRIPCION, IDARTICULO FROM V_TARMENO WHERE "
                                        "(DESCRIPCION LIKE '%yer%' OR IDARTICULO LIKE '%yer%') AND SUSPENDIDO = 0 "
                                        "ORDER BY DESCRIPCION");
    for (auto* d : {sqliteIndice.get(), postgresIndice.get()}) {
        const auto st = d->rewrite(caja);
        ASSERT_EQ(st.size(), 1u);
        EXPECT_TRUE(st[0].text.contains(QStringLiteral("VL_BUSQUEDA_V_TARMENO"), Qt::CaseInsensitive))
            << st[0].text.toStdString();
    }
}

// A text size SQL Server would refuse (above 8000) is read as (max): the
// rewrite used to pad to it, half a gigabyte of blanks for char(444444422).
TEST(RewriterMalformed, ASizeBeyondTheLimitWritesNoBlanks)
{
    const QString casos[] = {
        QStringLiteral("CREATE TABLE X (a int, b char(444444422) NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TABLE X (b nchar(8001))"),
        QStringLiteral("SELECT CONVERT(char(444444422), 'a')"),
        QStringLiteral("SELECT CAST('a' AS nchar(99999999999))"),
        QStringLiteral("SELECT 1 FROM V_TARMENO WHERE CAST(IDARTICULO AS char(300000)) = 'a'"),
    };
    auto sqlite = makeDialect(Engine::SQLite, &SchemaCatalog::builtin());
    auto postgres = makeDialect(Engine::PostgreSQL, &SchemaCatalog::builtin());
    for (const QString& c : casos) {
        EXPECT_EQ(revision::revisa(c, *sqlite, *postgres).toStdString(), "") << c.toStdString();
        for (auto* d : {sqlite.get(), postgres.get()})
            for (const auto& st : d->rewrite(c))
                EXPECT_LT(st.text.size(), 2000) << c.toStdString();
    }
    // within the limit a char(n) is still padded to n
    const auto st = sqlite->rewrite(QStringLiteral("SELECT CONVERT(char(8000), 'a')"));
    ASSERT_EQ(st.size(), 1u);
    EXPECT_GT(st[0].text.size(), 8000);
}

// A literal holding NUL stays one literal: the statement keeps its WHERE.
TEST(RewriterMalformed, NulInsideALiteralKeepsTheStatement)
{
    const QString sql = QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'a") + QChar(0)
                      + QStringLiteral("b' WHERE IDARTICULO = '11'");
    const sqltok::Tokens t = sqltok::tokenize(sql);
    int strings = 0;
    for (const sqltok::Token& k : t)
        if (k.kind == sqltok::Kind::String) {
            ++strings;
            EXPECT_FALSE(k.flags & sqltok::Unclosed);
        }
    EXPECT_EQ(strings, 2);
    const auto st = makeDialect(Engine::SQLite, &SchemaCatalog::builtin())->rewrite(sql);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_TRUE(st[0].text.contains(QStringLiteral("WHERE"))) << st[0].text.toStdString();
    ASSERT_EQ(st[0].params.size(), 2);
    EXPECT_EQ(st[0].params[0].toString(), QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
}

}  // namespace
