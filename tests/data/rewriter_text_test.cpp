// Tokenizer, script splitting, catalogue, rewrite cache and the Oracle
// rewrite: text in, text out.

#include <QSqlQuery>

#include "data/oracledialect.h"
#include "data/schemacatalog.h"
#include "data/sqltokenizer.h"
#include "data/tsqlrewriter.h"
#include "rewriter_support.h"

using namespace sqltok;

namespace {

// Checks the SQL text layers mainly by comparing strings: token lists, split scripts and the
// PostgreSQL and Oracle rewrites against exact text, other rewrites by fragments, parameters and
// cache hits. The helper here flattens a token list into "letter:text" pieces so that a table row
// can hold the expected result. A dialect keeps its cache and its hit count between calls, so the
// order of the rewrites inside a cache test matters. The two index tests are the ones that open a
// real SQLite database, and they read its query plan instead of rows.
QStringList kinds(const QString& sql)
{
    QStringList out;
    for (const Token& t : tokenize(sql)) {
        // Blanks and comments go no further than this, so "b -- c 'd\nc" gives just W:b W:c.
        if (!t.significant())
            continue;
        // A kind without a case below keeps the "?", so it shows up as a mismatch in the
        // comparison instead of vanishing.
        const char* k = "?";
        switch (t.kind) {
        case Kind::Word: k = "W"; break;
        case Kind::Quoted: k = "Q"; break;
        case Kind::String: k = "S"; break;
        case Kind::Number: k = "N"; break;
        case Kind::Variable: k = "V"; break;
        case Kind::Op: k = "O"; break;
        case Kind::LParen: k = "("; break;
        case Kind::RParen: k = ")"; break;
        case Kind::Comma: k = ","; break;
        case Kind::Semicolon: k = ";"; break;
        case Kind::Dot: k = "."; break;
        default: break;
        }
        // The token's text is cut from the source passed in, so it must be the same string that
        // was tokenized. Prefix, brackets and doubled quotes are kept as written.
        out << QString::fromLatin1(k) + QLatin1Char(':') + t.text(sql).toString();
    }
    return out;
}

TEST(Tokenizer, NastyLiteralsAndNames)
{
    struct C {
        const char* sql;
        const char* tokens;
    };
    const C cases[] = {
        {"SELECT 'it''s; GO -- no' , N'ñ''x'",
         "W:SELECT S:'it''s; GO -- no' ,:, S:N'ñ''x'"},
        {"[a]]b] \"c\"\"d\" [x y].[z]", "Q:[a]]b] Q:\"c\"\"d\" Q:[x y] .:. Q:[z]"},
        {"a/* x /* nested */ 'y' */b -- c 'd\nc", "W:a W:b W:c"},
        {"x<>1 AND y>=.5e3 OR z!=0x1F", "W:x O:<> N:1 W:AND W:y O:>= N:.5e3 W:OR W:z O:!= N:0x1F"},
        {"@@IDENTITY + @p", "V:@@IDENTITY O:+ V:@p"},
        {"'unclosed ; GO", "S:'unclosed ; GO"},
        {"#tmp.col", "W:#tmp .:. W:col"},
        {"''''", "S:''''"},
    };
    // The pieces are joined with a blank although tokens may hold blanks too; that is enough for
    // comparing, but the joined text cannot be split back into tokens.
    for (const C& c : cases)
        EXPECT_EQ(kinds(QString::fromUtf8(c.sql)).join(u' ').toStdString(), c.tokens) << c.sql;
    // The value loses its N prefix and outer quotes, and each doubled quote becomes one; quote()
    // goes the opposite way, without adding an N.
    EXPECT_EQ(stringValue(u"N'it''s'"), "it's");
    EXPECT_EQ(quote("o'brien"), "'o''brien'");
    const QString nested = "f(a, (b), c)";
    // Index 1 is the first "(", right after "f". The match must be the last token: stopping at the
    // ")" of the inner "(b)" would mean nesting was not counted.
    const Tokens t = tokenize(nested);
    EXPECT_EQ(matchParen(t, 1, int(t.size())), int(t.size()) - 1);
}

// T-SQL needs no separator between statements, so the splitter has to tell a keyword that starts a
// statement from the same keyword inside one. SELECT after INSERT INTO T (a) or UNION ALL
// continues the statement, SET after UPDATE T belongs to it, but SET XACT_ABORT starts a new one.
// Semicolons inside a BEGIN block or a procedure body do not split.
TEST(Tokenizer, SplitsScripts)
{
    struct C {
        const char* script;
        std::vector<const char*> statements;
    };
    // The expected pieces come without the outer blanks, the separating semicolons, the GO lines
    // and the comments between statements. An empty statement leaves no piece: "SELECT 1; ;SELECT
    // 2;" gives two, not three.
    const C cases[] = {
        // lists joined by a lone carriage return
        {"INSERT INTO T VALUES ('a;b')\rINSERT INTO T VALUES ('GO')\rUPDATE T SET A = 1",
         {"INSERT INTO T VALUES ('a;b')", "INSERT INTO T VALUES ('GO')", "UPDATE T SET A = 1"}},
        // GO lines, a GO inside a literal and a comment
        {"SELECT 1\nGO\nSELECT 'x\nGO\ny' -- GO\n  go  \nSELECT 3",
         {"SELECT 1", "SELECT 'x\nGO\ny'", "SELECT 3"}},
        // INSERT ... SELECT, UNION, subqueries stay whole
        {"INSERT INTO T (a) SELECT a FROM U UNION ALL SELECT b FROM V\nDELETE T",
         {"INSERT INTO T (a) SELECT a FROM U UNION ALL SELECT b FROM V", "DELETE T"}},
        {"UPDATE T SET a = (SELECT MAX(b) FROM U) WHERE c IN (SELECT c FROM W) SELECT 1",
         {"UPDATE T SET a = (SELECT MAX(b) FROM U) WHERE c IN (SELECT c FROM W)", "SELECT 1"}},
        // transactions and options
        {"SET NOCOUNT ON BEGIN TRAN INSERT INTO T VALUES (1) COMMIT TRAN",
         {"SET NOCOUNT ON", "BEGIN TRAN", "INSERT INTO T VALUES (1)", "COMMIT TRAN"}},
        // IF keeps its statement, its block and its ELSE
        {"IF NOT EXISTS (SELECT 1 FROM T WHERE k = 'x') INSERT INTO T VALUES ('x')\rSELECT 2",
         {"IF NOT EXISTS (SELECT 1 FROM T WHERE k = 'x') INSERT INTO T VALUES ('x')", "SELECT 2"}},
        {"IF @a = 1 BEGIN UPDATE T SET a = 1; DELETE U END ELSE SELECT CASE WHEN 1=1 THEN 2 END\n"
         "SELECT 3",
         {"IF @a = 1 BEGIN UPDATE T SET a = 1; DELETE U END ELSE SELECT CASE WHEN 1=1 THEN 2 END",
          "SELECT 3"}},
        {"IF NOT EXISTS (SELECT 1 FROM T) UPDATE T SET a = 1 ELSE UPDATE U SET b = 2\r"
         "IF @x = 1 IF @y = 2 UPDATE T SET a = 2\rWITH c AS (SELECT 1 a) UPDATE T SET a = 3\rSELECT 4",
         {"IF NOT EXISTS (SELECT 1 FROM T) UPDATE T SET a = 1 ELSE UPDATE U SET b = 2",
          "IF @x = 1 IF @y = 2 UPDATE T SET a = 2", "WITH c AS (SELECT 1 a) UPDATE T SET a = 3",
          "SELECT 4"}},
        // semicolons, CTEs, table hints, ON DELETE in DDL
        {"SELECT 1; ;SELECT 2;", {"SELECT 1", "SELECT 2"}},
        {"SET NOCOUNT ON\rUPDATE T SET a = 1\rSET XACT_ABORT ON\nDELETE FROM T\rSET ANSI_WARNINGS OFF "
         "INSERT INTO T VALUES (1)",
         {"SET NOCOUNT ON", "UPDATE T SET a = 1", "SET XACT_ABORT ON", "DELETE FROM T",
          "SET ANSI_WARNINGS OFF", "INSERT INTO T VALUES (1)"}},
        {"WITH x AS (SELECT 1 a) SELECT a FROM x WITH (NOLOCK)",
         {"WITH x AS (SELECT 1 a) SELECT a FROM x WITH (NOLOCK)"}},
        {"CREATE TABLE T (a int REFERENCES U (a) ON DELETE SET NULL ON UPDATE CASCADE)\nDROP TABLE X",
         {"CREATE TABLE T (a int REFERENCES U (a) ON DELETE SET NULL ON UPDATE CASCADE)",
          "DROP TABLE X"}},
        {"CREATE VIEW V AS SELECT a FROM T\nGO\nCREATE PROCEDURE P AS BEGIN SELECT 1; SELECT 2 END",
         {"CREATE VIEW V AS SELECT a FROM T",
          "CREATE PROCEDURE P AS BEGIN SELECT 1; SELECT 2 END"}},
    };
    for (const C& c : cases) {
        // Both lists are joined before comparing, so a missing or extra piece and a wrong text
        // fail in the same check, and the message shows the whole split.
        const QStringList got = splitScript(QString::fromUtf8(c.script));
        QStringList want;
        for (const char* s : c.statements)
            want << QString::fromUtf8(s);
        EXPECT_EQ(got.join(" || ").toStdString(), want.join(" || ").toStdString()) << c.script;
    }
}

TEST(SchemaCatalog, ParsesTablesViewsAndAlters)
{
    // The ALTER follows the scratch tables in the same text, so its two columns must be added to a
    // table that was read earlier.
    const SchemaCatalog cat = SchemaCatalog::fromDdl(
        rwtest::tablasPrueba()
        + "\nGO\nALTER TABLE dbo.TMP_ARTICULOS ADD PESO numeric(10,3) NULL, MARCA varchar(20)\nGO\n");
    // Brackets, the dbo prefix and letter case do not count in a look-up: this finds the table
    // created as [dbo].[TMP_ARTICULOS].
    const SchemaCatalog::Table* t = cat.table("[dbo].[tmp_articulos]");
    // A failed look-up gives null, and this stops the test before the pointer is used.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->primaryKey, QStringList{"CODIGO"});
    const SchemaCatalog::Column* codigo = cat.column("TMP_ARTICULOS", "codigo");
    ASSERT_TRUE(codigo);
    EXPECT_EQ(codigo->type, "char");
    EXPECT_EQ(codigo->size, 10);
    EXPECT_FALSE(codigo->nullable);
    const SchemaCatalog::Column* peso = cat.column("TMP_ARTICULOS", "PESO");
    ASSERT_TRUE(peso);
    // For numeric(10,3) the size holds the total digits, 10, and the scale the decimals, 3; for
    // char and varchar the size is the length.
    EXPECT_EQ(peso->size, 10);
    EXPECT_EQ(peso->scale, 3);
    EXPECT_TRUE(cat.column("TMP_ARTICULOS", "MARCA"));
    EXPECT_TRUE(cat.column("TMP_LOG", "Id")->identity);
    EXPECT_TRUE(cat.column("TMP_ARTICULOS", "ALTA")->isDateTime());
    // the view lists the columns of its table
    const SchemaCatalog::Table* v = cat.table("TMP_ACTIVOS");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isView);
    ASSERT_EQ(v->columns.size(), 2u);
    // The second column of the view is DESCRIPCION. Its 40 comes from varchar(40) in the table,
    // since the view's own text states no type.
    EXPECT_EQ(v->columns[1].size, 40);
    // RUBRO is char in both tables; STOCK numeric only
    EXPECT_TRUE(cat.isTextColumnAnywhere("rubro"));
    // These look-ups take a column name without a table and answer across the whole catalogue.
    EXPECT_FALSE(cat.isTextColumnAnywhere("STOCK"));
    EXPECT_TRUE(cat.isNumericColumnAnywhere("STOCK"));
    EXPECT_FALSE(cat.table("NOPE"));
}

TEST(RewriteCache, HitsWhenOnlyValuesChange)
{
    // The dialect is given this catalogue's address, so the catalogue is declared first and
    // outlives it.
    const SchemaCatalog cat = SchemaCatalog::fromDdl(rwtest::esquemaCompleto());
    auto d = makeDialect(Engine::SQLite, &cat);
    // The hit counter belongs to the caching class, not to the interface makeDialect returns. This
    // pointer only borrows the object; d still owns it.
    auto* cached = dynamic_cast<tsql::CachedDialect*>(d.get());
    ASSERT_TRUE(cached);
    // The first call fills the cache. The second has the same shape with other values, so it must
    // get the same text with its own parameters.
    const auto a = d->rewrite("SELECT TOP 3 CODIGO FROM TMP_ARTICULOS WHERE CODIGO = 'A' AND STOCK > 5");
    const auto b = d->rewrite("SELECT TOP 3 CODIGO FROM TMP_ARTICULOS WHERE CODIGO = 'it''s' AND STOCK > 7");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].text, b[0].text);
    // The bound value is the literal's content, with the doubled quote undone, and 7 travels as a
    // number. The 3 of TOP is missing because it stays in the text.
    EXPECT_EQ(b[0].params, (QVariantList{"it's", 7}));
    // The count runs from the creation of the dialect, so it is checked before the rewrites below
    // can add to it.
    EXPECT_EQ(cached->cacheHits(), 1);
    // the TOP count is part of the statement, not a value
    const auto c = d->rewrite("SELECT TOP 4 CODIGO FROM TMP_ARTICULOS WHERE CODIGO = 'A' AND STOCK > 5");
    EXPECT_NE(c[0].text, a[0].text);
    // a LIKE pattern with a literal prefix gets the index range; one without does not
    const auto p1 = d->rewrite("SELECT 1 FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE 'ab%'");
    // 'ab%' and '%ab%' differ only in a literal's value, yet need different texts, so a key built
    // from the shape alone would serve the wrong one. 'xy%' has a prefix again and shares the text
    // of 'ab%'.
    const auto p2 = d->rewrite("SELECT 1 FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE '%ab%'");
    const auto p3 = d->rewrite("SELECT 1 FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE 'xy%'");
    EXPECT_TRUE(p1[0].text.contains("tsql_likelo"));
    EXPECT_FALSE(p2[0].text.contains("tsql_likelo"));
    EXPECT_EQ(p3[0].text, p1[0].text);
    // The whole pattern is still bound, with its "%": the index range comes in addition to the
    // LIKE and does not replace it.
    EXPECT_EQ(p3[0].params.first(), "xy%");
    // a blank text in place of a missing number is 0; another text is not
    const auto n1 = d->rewrite("SELECT ISNULL(STOCK, '5') FROM TMP_ARTICULOS");
    const auto n2 = d->rewrite("SELECT ISNULL(STOCK, '') FROM TMP_ARTICULOS");
    const auto n3 = d->rewrite("SELECT ISNULL(STOCK, '  ') FROM TMP_ARTICULOS");
    // STOCK is an int, but '5' stays a bound text; only a blank text is turned into a number, and
    // that one is written into the statement, which leaves no parameter.
    EXPECT_EQ(n1[0].params, QVariantList{"5"});
    EXPECT_TRUE(n2[0].params.isEmpty()) << n2[0].text.toStdString();
    EXPECT_EQ(n3[0].text, n2[0].text);
    // DDL literals stay in the text
    const auto ddl = d->rewrite("CREATE TABLE X (A varchar(5) DEFAULT ('a''b'))");
    // A CREATE TABLE cannot take its default as a bound value, so the literal stays, still escaped
    // with its doubled quote.
    EXPECT_TRUE(ddl[0].text.contains("'a''b'")) << ddl[0].text.toStdString();
    EXPECT_TRUE(ddl[0].params.isEmpty());
}

// The statements the windows send over and over are served from the
// cache whatever their values, on both engines: only a literal that the
// rewrite itself reads (a LIKE prefix, a padded comparison) is pinned.
TEST(RewriteCache, EverydayStatementsHitWithOtherValues)
{
    const SchemaCatalog cat = SchemaCatalog::fromDdl(rwtest::esquemaCompleto());
    // Within a pair only the literals change. The first two also swap a decimal with a whole
    // number (1.5 with 27, 2 with 3.25), so a hit must not depend on the kind of number. The LIKE
    // pair keeps a prefix on both sides, because losing it would change the rewrite.
    const char* const pares[][2] = {
        {"UPDATE TMP_ARTICULOS SET DESCRIPCION = 'a', PRECIO = 1.5 WHERE CODIGO = '11'",
         "UPDATE TMP_ARTICULOS SET DESCRIPCION = 'otra', PRECIO = 27 WHERE CODIGO = '12'"},
        {"INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, PRECIO) VALUES ('1', 'x', 2)",
         "INSERT INTO TMP_ARTICULOS (CODIGO, DESCRIPCION, PRECIO) VALUES ('2', 'yy', 3.25)"},
        {"SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION IN ('a', 'b') AND CODIGO BETWEEN 'a' AND 'b'",
         "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION IN ('c', 'd') AND CODIGO BETWEEN 'c' AND 'e'"},
        {"SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE 'ab%' ORDER BY DESCRIPCION",
         "SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE 'cd%' ORDER BY DESCRIPCION"},
        {"SELECT ISNULL(DESCRIPCION, 'x') + 'y' FROM TMP_ARTICULOS WHERE PRECIO > 5",
         "SELECT ISNULL(DESCRIPCION, 'z') + 'w' FROM TMP_ARTICULOS WHERE PRECIO > 6"},
        {"DELETE FROM TMP_ARTICULOS WHERE CODIGO = 'A1' AND DESCRIPCION <> 'b'",
         "DELETE FROM TMP_ARTICULOS WHERE CODIGO = 'B2' AND DESCRIPCION <> 'c'"},
    };
    for (Engine motor : {Engine::SQLite, Engine::PostgreSQL}) {
        // A new dialect for each engine starts with an empty cache, so neither engine can be
        // served the other's text.
        auto d = makeDialect(motor, &cat);
        auto* cached = dynamic_cast<tsql::CachedDialect*>(d.get());
        ASSERT_TRUE(cached);
        for (const auto& par : pares) {
            (void)d->rewrite(QString::fromUtf8(par[0]));
            // The count is read after the first statement of the pair, so the check measures the
            // second alone, whatever the earlier pairs did.
            const int antes = cached->cacheHits();
            (void)d->rewrite(QString::fromUtf8(par[1]));
            EXPECT_EQ(cached->cacheHits(), antes + 1) << int(motor) << ": " << par[1];
        }
    }
}

TEST(SqliteDialect, OffsetFetchBecomesLimit)
{
    // No catalogue is given: this rewrite works from the statement's words and needs no column
    // types.
    auto d = makeDialect(Engine::SQLite, nullptr);
    struct C {
        const char* in;
        const char* out;
    };
    // SQLite writes the row count before the offset, so the two numbers change places: OFFSET 10
    // with FETCH NEXT 5 becomes LIMIT 5 OFFSET 10. It accepts OFFSET only after a LIMIT, so an
    // offset alone gets LIMIT -1, which means no limit. In a subquery the clause must land before
    // its closing parenthesis.
    const C cases[] = {
        {"SELECT A FROM T ORDER BY A OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY",
         "LIMIT 5 OFFSET 10"},
        {"SELECT A FROM T ORDER BY A offset 0 row fetch first 1 row only", "LIMIT 1 OFFSET 0"},
        {"SELECT A FROM T ORDER BY A OFFSET 3 ROWS", "LIMIT -1 OFFSET 3"},
        {"SELECT * FROM (SELECT A FROM T ORDER BY A OFFSET 4 ROWS FETCH NEXT 2 ROWS ONLY) AS P",
         "LIMIT 2 OFFSET 4) AS P"},
    };
    for (const C& c : cases) {
        const auto st = d->rewrite(QString::fromUtf8(c.in));
        ASSERT_EQ(st.size(), 1u) << c.in;
        // Only the end is compared, which leaves the rest of the rewrite free to change but lets
        // nothing follow the clause.
        EXPECT_TRUE(st[0].text.endsWith(QString::fromUtf8(c.out))) << st[0].text.toStdString();
        EXPECT_FALSE(st[0].text.contains("FETCH", Qt::CaseInsensitive)) << c.in;
    }
}

// Finding the range function in the text does not prove that SQLite can use it, so this asks the
// engine for its plan.
TEST(SqliteDialect, PrefixLikeUsesTheIndex)
{
    rwtest::EngineDb db(Engine::SQLite);
    // open() returns the error text, so an empty string means that the database, its connection
    // set-up and the scratch tables are ready.
    ASSERT_EQ(db.open(), QString());
    const auto st = db.dialect().rewrite("SELECT CODIGO FROM TMP_ARTICULOS WHERE DESCRIPCION LIKE 'yer%'");
    ASSERT_EQ(st.size(), 1u);
    QSqlQuery q(db.db());
    // With this prefix SQLite returns its plan as rows and does not run the SELECT. The parameters
    // are bound as for the statement itself.
    ASSERT_TRUE(q.prepare("EXPLAIN QUERY PLAN " + st[0].text));
    bindParams(q, st[0].params, st[0].namedParams);
    ASSERT_TRUE(q.exec());
    QString plan;
    // Column 3 of each plan row is the readable detail, which names the index.
    while (q.next())
        plan += q.value(3).toString() + "\n";
    EXPECT_TRUE(plan.contains("IX_TMP_ARTICULOS_DESCRIPCION")) << plan.toStdString();
}

TEST(SqliteDialect, TrimmedEqualityUsesTheIndex)
{
    rwtest::EngineDb db(Engine::SQLite);
    ASSERT_EQ(db.open(), QString());
    // The trims may be nested either way, LTRIM may stand alone, and the column may carry its
    // table's name. The first three look up CODIGO through its primary key, the last DESCRIPCION
    // through its own index.
    const char* const forms[] = {
        "SELECT TOP 1 * FROM TMP_ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='ab'",
        "SELECT * FROM TMP_ARTICULOS WHERE RTRIM(LTRIM(TMP_ARTICULOS.CODIGO)) = 'ab' AND STOCK > 1",
        "SELECT * FROM TMP_ARTICULOS WHERE STOCK > 1 AND LTRIM(CODIGO) = N'ab'",
        "SELECT * FROM TMP_ARTICULOS WHERE LTRIM(RTRIM(DESCRIPCION)) = 'ab'",
    };
    for (const char* f : forms) {
        SCOPED_TRACE(f);
        const auto st = db.dialect().rewrite(QString::fromUtf8(f));
        ASSERT_EQ(st.size(), 1u);
        QSqlQuery q(db.db());
        ASSERT_TRUE(q.prepare("EXPLAIN QUERY PLAN " + st[0].text)) << q.lastError().text().toStdString();
        bindParams(q, st[0].params, st[0].namedParams);
        ASSERT_TRUE(q.exec());
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + "\n";
        // "USING INDEX" alone could be a walk through the whole index. "CODIGO=?" shows a seek by
        // equality, which is what the rewrite is for.
        EXPECT_TRUE(plan.contains("USING INDEX") && (plan.contains("CODIGO=?") || plan.contains("DESCRIPCION=?")))
            << st[0].text.toStdString() << "\n" << plan.toStdString();
    }
    // the IN list goes up to n - len(value) blanks: the cached rewrite serves
    // values of the same length only
    const auto a = db.dialect().rewrite("SELECT * FROM TMP_ARTICULOS WHERE LTRIM(RTRIM(CODIGO)) = 'a'");
    // Trailing blanks do not count towards the length: 'a' and 'z  ' both have length 1, so in a
    // char(10) both allow up to 10 - 1 = 9 leading blanks and share one text. 'abcdefghij' fills
    // the column, leaves 0 and needs another text.
    const auto b = db.dialect().rewrite("SELECT * FROM TMP_ARTICULOS WHERE LTRIM(RTRIM(CODIGO)) = 'z  '");
    const auto c = db.dialect().rewrite("SELECT * FROM TMP_ARTICULOS WHERE LTRIM(RTRIM(CODIGO)) = 'abcdefghij'");
    // the value is bound once, however many forms use it
    EXPECT_EQ(a[0].text, b[0].text);
    EXPECT_EQ(a[0].params, QVariantList{"a"});
    // Sharing the text does not trim the value: it is bound with the blanks it was written with.
    EXPECT_EQ(b[0].params, QVariantList{"z  "});
    // Binding by name is what lets a single value fill every place where the list repeats it.
    EXPECT_TRUE(a[0].namedParams);
    EXPECT_NE(c[0].text, a[0].text);
    EXPECT_EQ(c[0].params, QVariantList{"abcdefghij"});
    // left alone: an expression on the other side, a long or unknown column, RTRIM alone
    for (const char* f : {"SELECT * FROM TMP_ARTICULOS WHERE LTRIM(RTRIM(CODIGO)) = 'a' + RUBRO",
                          "SELECT * FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(VALOR)) = 'a'",
                          "SELECT * FROM TMP_ARTICULOS WHERE LTRIM(RTRIM(NADA)) = 'a'",
                          "SELECT * FROM TMP_ARTICULOS WHERE RTRIM(CODIGO) = 'a'"})
        EXPECT_FALSE(db.dialect().rewrite(QString::fromUtf8(f))[0].text.contains(" IN (")) << f;
}

TEST(PostgresDialect, RewritesText)
{
    // The types matter here: RUBRO is padded to 4 because it is char(4), and STOCK is cast without
    // trunc because it is already an int.
    const SchemaCatalog cat = SchemaCatalog::fromDdl(rwtest::esquemaCompleto());
    auto d = makeDialect(Engine::PostgreSQL, &cat);
    struct C {
        const char* in;
        const char* out;
    };
    // SQL Server sorts nulls as the lowest values and PostgreSQL as the highest, so ascending
    // order gets NULLS FIRST and descending NULLS LAST. PostgreSQL drops a char's trailing blanks
    // when joining texts, hence the rpad, and rounds a numeric cast to integer where SQL Server
    // cuts the decimals, hence the trunc. Bracketed names go to lower case and keep quotes only
    // where needed, as in "order" or "mi nombre".
    const C cases[] = {
        {"SELECT [IdArticulo], [Order] FROM [dbo].[TMP_ARTICULOS] WITH (NOLOCK) WHERE CODIGO = N'x'",
         "SELECT idarticulo, \"order\" FROM tmp_articulos  WHERE CODIGO = 'x'"},
        {"SELECT TOP 5 * FROM T ORDER BY B", "SELECT * FROM T ORDER BY B NULLS FIRST LIMIT 5"},
        {"SELECT A FROM T ORDER BY A OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY",
         "SELECT A FROM T ORDER BY A NULLS FIRST OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY"},
        {"SELECT A FROM T ORDER BY CASE WHEN A = 1 THEN 0 ELSE 1 END DESC, B ASC",
         "SELECT A FROM T ORDER BY CASE WHEN A = 1 THEN 0 ELSE 1 END DESC NULLS LAST, B ASC NULLS FIRST"},
        {"SELECT ISNULL(A, 0), GETDATE(), @@IDENTITY", "SELECT coalesce(A, 0), LOCALTIMESTAMP(3), tsql_lastval()"},
        {"SELECT RUBRO + 'x' FROM TMP_ARTICULOS", "SELECT rpad(RUBRO, 4) || 'x' FROM TMP_ARTICULOS"},
        {"SELECT 1 WHERE A NOT LIKE 'a[bc]%' + B",
         "SELECT 1 WHERE A !~# ('a[bc]%' || B)"},
        {"SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE NOT IN ('a', N'b') AND GRUPO IN ('x')",
         "SELECT 1 FROM TA_CONFIGURACION WHERE NOT (CLAVE = 'a' OR CLAVE = 'b') AND (GRUPO = 'x')"},
        {"SELECT CAST(PRECIO AS int), CONVERT(int, STOCK) FROM TMP_ARTICULOS",
         "SELECT CAST(trunc(CAST(PRECIO AS NUMERIC)) AS INTEGER), CAST(STOCK AS INTEGER) FROM TMP_ARTICULOS"},
        // "name = expression" in a select list; a variable's "=" and the WHERE's stay
        {"SELECT PAGA = SUM(PRECIO), [Mi Nombre] = CODIGO,'X'=1 FROM TMP_ARTICULOS WHERE STOCK = 1",
         "SELECT SUM(PRECIO) AS PAGA, CODIGO AS \"mi nombre\",1 AS x FROM TMP_ARTICULOS WHERE STOCK = 1"},
        {"SELECT @n = COUNT(*) FROM T", "SELECT @n = COUNT(*) FROM T"},
    };
    for (const C& c : cases) {
        const auto st = d->rewrite(QString::fromUtf8(c.in));
        ASSERT_EQ(st.size(), 1u) << c.in;
        // A statement with bound literals holds $1, $2 in its text, so the version with the
        // literals written in is compared; the others have just the plain text.
        EXPECT_EQ((st[0].hasInlineText() ? st[0].inlineText() : st[0].text).toStdString(), c.out);
    }
}

// The server gets the literals bound, each place its own parameter: a
// number keeps its literal's type through a cast and travels as written;
// the text with the literals written in comes along for a statement whose
// parameters the server cannot type.
TEST(PostgresDialect, BindsLiteralsKeepingTheirTypes)
{
    const auto d = makeDialect(Engine::PostgreSQL, &SchemaCatalog::builtin());
    const auto st = d->rewrite(QStringLiteral(
        "SELECT 'a' FROM V_TARMENO WHERE DESCRIPCION = 'x' AND ID > 5 AND COSTO > 2.50 AND ID <> 5000000000 "
        "AND DESCRIPCION <> 'x'"));
    ASSERT_EQ(st.size(), 1u);
    // Parameters are numbered from left to right, and the repeated 'x' gets both $2 and $6. Texts
    // go without a cast; numbers carry one by their form: 5 is integer, 2.50 numeric, and
    // 5000000000 bigint because it exceeds 2147483647.
    EXPECT_EQ(st[0].text.toStdString(),
              "SELECT $1 FROM V_TARMENO WHERE DESCRIPCION = $2 AND ID > CAST($3 AS integer) AND COSTO > CAST($4 AS numeric) "
              "AND ID <> CAST($5 AS bigint) AND DESCRIPCION <> $6");
    // 2.50 is bound as text so that its final zero survives; a floating-point value would arrive
    // as 2.5. Whole numbers are bound as 64-bit integers.
    EXPECT_EQ(st[0].params, (QVariantList{"a", "x", 5LL, "2.50", 5000000000LL, "x"}));
    EXPECT_FALSE(st[0].namedParams);
    // the value of a trimmed code look-up, written in every form, is one parameter
    const auto codigo = d->rewrite(QStringLiteral("SELECT * FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = 'ab'"));
    ASSERT_EQ(codigo.size(), 1u);
    EXPECT_EQ(codigo[0].params, QVariantList{"ab"});
    // Each form in the list repeats $1 for the same value; a $2 would mean that it had been bound
    // again.
    EXPECT_GT(codigo[0].text.count(QStringLiteral("$1")), 20);
    EXPECT_FALSE(codigo[0].text.contains(QStringLiteral("$2")));
    // This is the first statement again, not the code look-up: its inline text must give back the
    // source exactly.
    EXPECT_EQ(st[0].inlineText().toStdString(),
              "SELECT 'a' FROM V_TARMENO WHERE DESCRIPCION = 'x' AND ID > 5 AND COSTO > 2.50 AND ID <> 5000000000 "
              "AND DESCRIPCION <> 'x'");
}

TEST(Oracle, RewritesStatements)
{
    struct C {
        const char* in;
        const char* out;
    };
    // Oracle numbers rows before it sorts them, so TOP with ORDER BY needs the sorted query inside
    // and ROWNUM outside. The OR goes in parentheses because AND binds tighter: without them the
    // limit would apply to B = 2 alone. Dates are read day first, so '5/3/2024' is 5 March, and
    // converted only beside a comparison or BETWEEN. Oracle treats '' as null, so B = '' becomes
    // IS NULL while the assignment stays.
    const C cases[] = {
        {"LEN", "LENGTH"},
        {"SELECT TOP 5 * FROM T WHERE A = 1 OR B = 2",
         "SELECT * FROM T WHERE (A = 1 OR B = 2) AND ROWNUM <= 5"},
        {"SELECT TOP 5 * FROM T WHERE A = 1 ORDER BY B",
         "SELECT * FROM (SELECT * FROM T WHERE A = 1 ORDER BY B) WHERE ROWNUM <= 5"},
        {"SELECT TOP 1 CODIGO FROM T GROUP BY CODIGO ORDER BY CODIGO",
         "SELECT * FROM (SELECT CODIGO FROM T GROUP BY CODIGO ORDER BY CODIGO) WHERE ROWNUM <= 1"},
        {"SELECT TOP 2 A FROM T", "SELECT A FROM T WHERE ROWNUM <= 2"},
        // literals untouched: a bracket, ISNULL( or 103 inside a text stays
        {"SELECT [Cod], ISNULL(a, '[x] ISNULL( 103'), LEN (b) FROM T WHERE c = 'top 5'",
         "SELECT \"Cod\", NVL(a, '[x] ISNULL( 103'), LENGTH(b) FROM T WHERE c = 'top 5'"},
        {"SELECT CONVERT(NVARCHAR, F, 103), CONVERT(INT, '7'), SUBSTRING(a, 1, 2) FROM T",
         "SELECT TO_CHAR(F, 'DD/MM/YYYY'), TO_NUMBER('7'), SUBSTR(a, 1, 2) FROM T"},
        {"SELECT CHARINDEX('x', a) FROM T", "SELECT INSTR(a, 'x') FROM T"},
        // dates compared with a value; texts that look like dates elsewhere stay
        {"SELECT * FROM T WHERE F >= '5/3/2024' AND F < '2024-03-06T10:30:00'",
         "SELECT * FROM T WHERE F >= TO_DATE('05/03/2024','DD/MM/YYYY') AND F < "
         "TO_DATE('06/03/2024 10:30:00','DD/MM/YYYY HH24:MI:SS')"},
        {"SELECT * FROM T WHERE F BETWEEN '01/02/2024' AND '29/02/2024'",
         "SELECT * FROM T WHERE F BETWEEN TO_DATE('01/02/2024','DD/MM/YYYY') AND "
         "TO_DATE('29/02/2024','DD/MM/YYYY')"},
        {"INSERT INTO T (OBS, COD) VALUES ('5/3/2024', '20240305')",
         "INSERT INTO T (OBS, COD) VALUES ('5/3/2024', '20240305')"},
        {"SELECT * FROM T WHERE F = TO_DATE('05/03/2024','DD/MM/YYYY')",
         "SELECT * FROM T WHERE F = TO_DATE('05/03/2024','DD/MM/YYYY')"},
        {"UPDATE T SET A = '' WHERE B = '' AND C = 'x'", "UPDATE T SET A = '' WHERE B  IS NULL  AND C = 'x'"},
    };
    for (const C& c : cases)
        EXPECT_EQ(oracleRewrite(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
}

TEST(Oracle, SplitsScriptsAndKeepsGuards)
{
    // The literals hold DROP and COMMIT as traps: words inside a text must neither split the
    // script nor be rewritten, and 'DROP ' must keep its trailing blank.
    const QStringList pieces = oracleSplit(
        "SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\n"
        "IF NOT EXISTS (SELECT 1 FROM T WHERE K = 'DROP ') INSERT INTO T (K) VALUES ('DROP ')\r\n"
        "UPDATE T SET V = 'COMMIT' WHERE K = 'x'\r\nGO\r\nCOMMIT TRANSACTION\r\n");
    // Six lines give four pieces: SET NOCOUNT and GO leave none. The check must stop the test on
    // failure because the pieces are indexed below.
    ASSERT_EQ(pieces.size(), 4) << pieces.join(" || ").toStdString();
    EXPECT_EQ(pieces[0], "SET TRANSACTION");
    // Oracle SQL has no IF around a statement, so the guard becomes a PL/SQL block. It counts at
    // most one row, which is enough to know whether any exists, and NOT EXISTS becomes vl_n = 0.
    EXPECT_EQ(pieces[1].toStdString(),
              "DECLARE vl_n NUMBER; BEGIN SELECT COUNT(*) INTO vl_n FROM (SELECT 1 FROM T WHERE "
              "K = 'DROP ') WHERE ROWNUM <= 1; IF vl_n = 0 THEN INSERT INTO T (K) VALUES "
              "('DROP '); END IF; END;");
    EXPECT_EQ(pieces[2], "UPDATE T SET V = 'COMMIT' WHERE K = 'x'");
    EXPECT_EQ(pieces[3], "COMMIT");
}

TEST(SqlDateTime, ReadsTheSuiteForms)
{
    // The forms below all stand for 5 March 2024, a day that also reads as a valid 3 May, so a
    // swap of day and month would show.
    const QDateTime want(QDate(2024, 3, 5), QTime(10, 0));
    EXPECT_EQ(sqlDateTimeFromText(u"2024-03-05 10:00:00.000"), want);
    EXPECT_EQ(sqlDateTimeFromText(u"2024-03-05T10:00:00"), want);
    // The style decides the order: 103 puts the day first and 101 the month, so "05/03" and
    // "03/05" give the same date.
    EXPECT_EQ(sqlDateTimeFromText(u"05/03/2024 10:00", 103), want);
    EXPECT_EQ(sqlDateTimeFromText(u"03/05/2024 10:00", 101), want);
    // This form has no time, so only the date is compared.
    EXPECT_EQ(sqlDateTimeFromText(u"20240305").date(), want.date());
    // A day that does not exist is refused, not carried over into March.
    EXPECT_FALSE(sqlDateTimeFromText(u"31/02/2024").isValid());
    EXPECT_FALSE(sqlDateTimeFromText(u"abc").isValid());
    // Writing gives three digits of milliseconds, the same text as the first form read above, so a
    // value survives the round trip.
    EXPECT_EQ(sqlDateTimeText(want), "2024-03-05 10:00:00.000");
}

}  // namespace
