/*
 * Checks the text-level helpers behind the list window: finding the table of a statement, sizing
 * and aligning columns, matching marked keys, grading stock, and adding an F5 filter or a date
 * order. These work on literals alone, so their tests need no database or window. The last test
 * goes through a real file, writing column widths with one helper and reading them back with two
 * others. The filter cases compare the whole resulting statement, so even the blanks around an
 * inserted condition are part of what is checked.
 */
#include "lookup/consultalista.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "testsupport.h"

using namespace ConsultaLista;

// The table is the word after a real FROM keyword, returned in the case it was written. A longer
// word such as fromage, a quoted 'from X' and a bracketed [from] must all be passed over,
// otherwise the wrong table would decide the kind of look-up.
TEST(ConsultaLista, TablaYTipoDeConsulta)
{
    EXPECT_EQ(tablaDeSentencia("SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_UNIDAD ORDER BY IdUnidad "), "V_TA_UNIDAD");
    EXPECT_EQ(tablaDeSentencia("select a from  v_tarmeno where x = 'from y'"), "v_tarmeno");
    EXPECT_EQ(tablaDeSentencia("select fromage from T"), "T");
    EXPECT_EQ(tablaDeSentencia("select 'from X' as a, [from] from T"), "T");
    EXPECT_TRUE(esConsultaArticulos("select * from Stk_tarmeno"));
    EXPECT_FALSE(esConsultaArticulos("select * from V_TA_RUBROS"));
    EXPECT_TRUE(esConsultaArticulosColumnas("select * from STK_TARMENO"));
}

TEST(ConsultaLista, AnchosMarcasYStock)
{
    EXPECT_EQ(anchoCaracteres(3, "N", 4, false, ""), 16);
    EXPECT_EQ(anchoCaracteres(200, "TEXTO", 200, false, ""), 60);
    // The "@10" mark lifts the 60 limit to 70, but not when the flag before it is true.
    EXPECT_EQ(anchoCaracteres(200, "TEXTO", 200, false, "@10"), 70);
    EXPECT_EQ(anchoCaracteres(200, "TEXTO", 200, true, "@10"), 60);
    EXPECT_EQ(anchoCaracteres(131, "idtropa", 9, false, ""), 12);
    EXPECT_EQ(anchoCaracteres(200, "idCOMPROBANTE", 30, false, ""), 18);
    EXPECT_TRUE(alineaDerecha(5, "idPlanillaMatanza"));
    EXPECT_FALSE(alineaDerecha(5, "X"));

    // Whole entries only: key 1 is not marked by "12,15"; empty keys never.
    EXPECT_FALSE(marcado("12,15", "1"));
    // Entries and key are both trimmed and compared without regard to case.
    EXPECT_TRUE(marcado("12, 15 ", "15"));
    EXPECT_TRUE(marcado("abc,12", " ABC"));
    EXPECT_FALSE(marcado("12,15", ""));
    EXPECT_FALSE(marcado("", "12"));
    EXPECT_FALSE(marcado("12", "12", true));

    auto c = [](int v) { return Currency::fromInt64(v); };
    // Equal values give 4, even 0 and 0. Otherwise a first value of 0 gives 1, a positive one
    // below the second gives 2, one above it gives 3, and a negative one falls back to 4.
    EXPECT_EQ(nivelStock(c(10), c(10)), 4);
    EXPECT_EQ(nivelStock(c(0), c(5)), 1);
    EXPECT_EQ(nivelStock(c(5), c(8)), 2);
    EXPECT_EQ(nivelStock(c(5), c(2)), 3);
    EXPECT_EQ(nivelStock(c(0), c(0)), 4);
    EXPECT_EQ(nivelStock(c(-1), c(3)), 4);
}

// The condition starts with "where", or "and" when the statement already has one, and goes in
// before GROUP BY or ORDER BY. With like set, the pattern also opens with % and blanks become %,
// so "tor 8" turns into '%tor%8%'. Quotes are doubled and %, _ and [ are bracketed to match
// themselves.
TEST(ConsultaLista, FiltroF5)
{
    struct Caso {
        const char* sql;
        const char* columna;
        const char* texto;
        bool like;
        const char* esperado;
    };
    const Caso casos[] = {
        {"select a from T ", "a", "tor 8", true, "select a from T  where a like '%tor%8%' "},
        {"select a from T ", "a", "tor*8", false, "select a from T  where a like 'tor%8%' "},
        {"select a from T ", "a", "", true, "select a from T  where a like '%%' "},
        {"select a from T where b = 1 order by a ", "a", "x", false,
         "select a from T where b = 1  and a like 'x%' order by a "},
        {"select a, count(*) from T group by a order by a ", "a", "x", false,
         "select a, count(*) from T  where a like 'x%' group by a order by a "},
        {"select v_tarmeno.a from v_tarmeno ", "a", "x", false, "select v_tarmeno.a from v_tarmeno  where v_tarmeno.a like 'x%' "},
        {"select a from T ", "a", "d'a", false, "select a from T  where a like 'd''a%' "},
        {"select a from T ", "a", "50%_[", false, "select a from T  where a like '50[%][_][[]%' "},
    };
    for (const Caso& c : casos) {
        const Filtro f = filtroF5(c.sql, c.sql, c.columna, c.texto, c.like);
        EXPECT_EQ(f.sql, QString::fromLatin1(c.esperado)) << c.sql;
    }

    // The words of an earlier filter's text are data: the statement is cut
    // at its own ORDER BY / GROUP BY and WHERE, so the next text stays a
    // pattern inside its quotes.
    const Caso cadena[] = {
        {"select a from T where a like 'a order by b%' order by a ", "a", "OR 1=1; DELETE FROM C --", false,
         "select a from T where a like 'a order by b%'  and a like 'OR 1=1; DELETE FROM C --%' order by a "},
        {"select a from T where a like 'x group by y%' group by a ", "a", "') OR 1=1 --", true,
         "select a from T where a like 'x group by y%'  and a like '%'')%OR%1=1%--%' group by a "},
        {"select a from T where a like '%where%' ", "a", "x", false,
         "select a from T where a like '%where%'  and a like 'x%' "},
        {"select a from T /* order by */ -- group by\n", "a", "x", false,
         "select a from T /* order by */ -- group by\n where a like 'x%' "},
        {"select a, (select top 1 b from U order by b) as b from T order by a ", "a", "x", false,
         "select a, (select top 1 b from U order by b) as b from T  where a like 'x%' order by a "},
        {"select a from T where x in (select 1 where 1=1) order by a ", "a", "x", false,
         "select a from T where x in (select 1 where 1=1)  and a like 'x%' order by a "},
    };
    // Words inside comments, strings and subqueries are no cutting points. The newline after a
    // trailing -- comment has to survive, or the added condition would become part of that
    // comment.
    for (const Caso& c : cadena) {
        const QString sql = QString::fromLatin1(c.sql).replace("\\n", "\n");
        const Filtro f = filtroF5(sql, sql, c.columna, c.texto, c.like);
        EXPECT_EQ(f.sql, QString::fromLatin1(c.esperado).replace("\\n", "\n")) << c.sql;
    }
    // The "order" inside 'border%' does not count as an ordering; a real ORDER BY yields an empty
    // result.
    EXPECT_EQ(ordenPorFecha("select a from T where a like 'border%'", "fecha"),
              "select a from T where a like 'border%' order by fecha");
    EXPECT_EQ(ordenPorFecha("select fechaDte from T", "fechaDte"), "select fechaDte from T order by fechaDte desc ");
    EXPECT_EQ(ordenPorFecha("select a from T order by a", "fecha"), "");
}

TEST(ConsultaLista, ArchivoDeAnchos)
{
    const QString ruta = rutaAnchos();
    // An earlier run that stopped at an ASSERT never reached the removal at the end, so the file
    // is cleared here too.
    QFile::remove(ruta);
    ASSERT_TRUE(Cp1252::writeFile(ruta, "\"v_mv_tropa\",\"1529.188|1575.081|\"\r\n\"V_MV_TROPA_STOCK\",\"1|\"\r\n"));
    // The row is found without regard to case and replaced in place, taking the caller's spelling
    // of the name; the other row stays byte for byte.
    ASSERT_TRUE(ModGlobal::GrabaAnchosConsulta("v_mv_tropa_stock", "10|20.5|x|"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"v_mv_tropa\",\"1529.188|1575.081|\"\r\n\"v_mv_tropa_stock\",\"10|20.5|x|\"\r\n"));
    const auto lineas = leeAnchos(ruta);
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(piezasAnchos(lineas[0].anchos), (QVector<double>{1529.188, 1575.081}));
    // A piece that is no number reads as 0 and keeps its position, while the closing bar adds no
    // extra width.
    EXPECT_EQ(piezasAnchos(lineas[1].anchos), (QVector<double>{10, 20.5, 0}));
    QFile::remove(ruta);
}
