#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <set>

#include "controls/grid/grillalogica.h"
#include "controls/grid/sentenciagrilla.h"
#include "core/modglobal.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"
#include "pgserver.h"
#include "platform/busqueda.h"
#include "plantilla.h"

namespace {

SentenciaGrilla conSql(const char* sql)
{
    SentenciaGrilla g;
    g.sql = QString::fromUtf8(sql);
    g.Equias();
    return g;
}

}  // namespace

TEST(SentenciaGrilla, AliasMapAndLookup)
{
    struct C {
        const char* sql;
        const char* campo;
        bool equivalencia;
        const char* esperado;
    };
    const C cases[] = {
        // no " as ": the argument comes back, an empty one too
        {"SELECT Codigo FROM V_TARMENO", "[Codigo]", false, "[Codigo]"},
        {"SELECT Codigo FROM V_TARMENO", "", false, ""},
        // the spreadsheet editor's form, blanks ignored either side
        {"SELECT Codigo, Precio1 AS [Clase 1] FROM V_TARMENO", "[Clase 1]", false, "[Precio1]"},
        {"SELECT Codigo, Precio1 AS [Clase 1] FROM V_TARMENO", "[Clase1]", false, "[Precio1]"},
        {"SELECT Codigo, Precio1 AS [Clase 1] FROM V_TARMENO", "[Precio1]", true, "[Clase 1]"},
        // plain alias followed by a comma; an expression after a comma
        {"SELECT a.Codigo as Cod,b.Descripcion as Des FROM X", "[Des]", false, "[b.Descripcion]"},
        {"SELECT a.Codigo as Cod,b.Descripcion as Des FROM X", "[Cod]", false, "[a.Codigo]"},
        // an alias that ends the statement
        {"SELECT Codigo AS Cod", "[Cod]", false, "[Codigo]"},
        // the same pair written twice with other spacing: the scan still ends
        {"SELECT Stock  as  S, Stock as S FROM T", "[S]", false, "[Stock]"},
    };
    for (const C& c : cases) {
        const SentenciaGrilla g = conSql(c.sql);
        EXPECT_TRUE(g.mEquivalencias.back().Alias.isEmpty()) << c.sql;
        EXPECT_EQ(g.EquiCampo(QString::fromUtf8(c.campo), c.equivalencia).toStdString(), c.esperado) << c.sql;
    }
    EXPECT_EQ(conSql("SELECT Stock  as  S, Stock as S FROM T").mEquivalencias.size(), 3u);
}

TEST(SentenciaGrilla, TableAfterFromAndStatementTest)
{
    struct C {
        const char* sql;
        const char* tabla;
        bool paginable;
    };
    const C cases[] = {
        {"SELECT * FROM vt_pl_articulos WHERE Stock > 0", "vt_pl_articulos", true},
        {"SELECT * FROM vt_pl_articulos", "vt_pl_articulos", true},
        {"SELECT * FROM T with(nolock) ORDER BY A", "T with(nolock)", true},
        {"SELECT R, COUNT(*) FROM T group by R", "T", false},
        {"SELECT * FROM T inner JOIN U ON T.A = U.A", "T inner JOIN U ON T.A = U.A", false},
    };
    for (const C& c : cases) {
        const SentenciaGrilla g = conSql(c.sql);
        EXPECT_EQ(g.TablaFrom().toStdString(), c.tabla);
        EXPECT_EQ(g.Paginable(), c.paginable) << c.sql;
    }
}

TEST(SentenciaGrilla, ColumnLists)
{
    using F = CampoResultado;
    // all columns: dates and amounts get one display form, long texts are
    // left out, the key is appended once
    SentenciaGrilla g = conSql("SELECT * FROM V");
    g.PrimaryKey = "Articulo";
    g.CargarCampos({F{"Codigo", AdoType::VarChar}, F{"Notas", AdoType::LongVarWChar}, F{"Precio", AdoType::Currency},
                    F{"Alta", AdoType::DBTimeStamp}, F{"Foto", AdoType::LongVarBinary}},
                   QString(), QString());
    EXPECT_EQ(g.Campos.toStdString(),
              "[Codigo], CONVERT(Decimal(14\u00E22),[Precio]) AS [Precio], CONVERT(NVARCHAR,[Alta],103) AS [Alta], "
              "Articulo");
    EXPECT_EQ(g.mListaCampos.toStdString(), "[Codigo],[Precio],[Alta], Articulo");
    EXPECT_EQ(g.mColumnasFecha.toStdString(), "|3|");
    EXPECT_EQ(g.filtros, (QStringList{"Todos", "Codigo", "Precio", "Alta"}));
    // amounts whole: money and decimal columns read as stored
    g.ImportesCompletos = true;
    g.CargarCampos({F{"Codigo", AdoType::VarChar}, F{"Precio", AdoType::Currency}, F{"Dto", AdoType::Numeric},
                    F{"Alta", AdoType::DBTimeStamp}},
                   QString(), QString());
    EXPECT_EQ(g.Campos.toStdString(), "[Codigo], [Precio], [Dto], CONVERT(NVARCHAR,[Alta],103) AS [Alta], Articulo");

    // a date first begins with a blank; an amount the statement already
    // renames stays plain; an ID column is the key already
    SentenciaGrilla h = conSql("SELECT Alta, Precio1 AS [Precio], ID FROM V");
    h.CargarCampos({F{"Alta", AdoType::DBTimeStamp}, F{"Precio", AdoType::Numeric}, F{"ID", AdoType::Integer}},
                   QString(), QString());
    EXPECT_EQ(h.Campos.toStdString(), " CONVERT(NVARCHAR,[Alta],103) AS [Alta], [Precio], [ID]");
    EXPECT_EQ(h.mListaCampos.toStdString(), "[Alta],[Precio], [ID]");

    // a column choice: search fields are the chosen columns less the key
    SentenciaGrilla k = conSql("SELECT * FROM V");
    k.CargarCampos({F{"Codigo", AdoType::VarChar}, F{"Alta", AdoType::DBTimeStamp}}, "[Codigo], [Alta]",
                   "[Codigo], [Descripcion], ID");
    EXPECT_EQ(k.Campos.toStdString(), "[Codigo],convert(nvarchar,[Alta],103) as [Alta], ID");
    EXPECT_EQ(k.filtros, (QStringList{"Todos", "Codigo", "Descripcion"}));
    k.CargarCampos({F{"Codigo", AdoType::VarChar}}, "[Codigo]", QString());
    EXPECT_EQ(k.filtros, (QStringList{"Todos"}));
}

TEST(SentenciaGrilla, ServerPageTexts)
{
    SentenciaGrilla g;
    g.sql = "SELECT * FROM vt_pl_articulos WHERE Stock > 0 ORDER BY Articulo";
    g.PrimaryKey = "Articulo";
    g.OrderBy = "ORDER BY Articulo";
    g.PageSize = 5000;
    g.ArmarClausulaWhere();
    EXPECT_EQ(g.mClausulaWhere.toStdString(), "WHERE Stock > 0 ");
    EXPECT_EQ(g.ArmarPaginacion(1, EstiloPagina::TopNotIn).toStdString(),
              " FROM (SELECT TOP 5000 *  FROM vt_pl_articulos WHERE Articulo NOT IN (SELECT TOP 0 Articulo FROM "
              "vt_pl_articulos WHERE Stock > 0  ORDER BY Articulo)  and Stock > 0  ORDER BY Articulo) AS Paginacion ");
    EXPECT_EQ(g.ArmarPaginacion(2, EstiloPagina::Rownum).toStdString(),
              " FROM (SELECT *  FROM vt_pl_articulos WHERE ROWNUM<=5000 AND Articulo NOT IN (SELECT Articulo FROM "
              "vt_pl_articulos WHERE Stock > 0  AND  ROWNUM<=5000 ORDER BY Articulo)  and Stock > 0  ORDER BY "
              "Articulo)  Paginacion ");

    // a search filter: appended unless Find is 1, and taken out of the repeat
    g.mFiltroBusqueda = "Codigo LIKE '%a%'";
    g.ArmarClausulaWhere();
    const QString conFiltro = g.ArmarPaginacion(1, EstiloPagina::TopNotIn);
    EXPECT_TRUE(conFiltro.contains(")  and Codigo LIKE '%a%' and Stock > 0 ")) << conFiltro.toStdString();
    g.Find = 1;
    EXPECT_TRUE(g.ArmarPaginacion(1, EstiloPagina::TopNotIn).endsWith(")  and Stock > 0  ORDER BY Articulo) AS Paginacion "));

    // the whole page: the column list's stand-ins become commas again
    const QString st = g.SentenciaPagina(1, EstiloPagina::TopNotIn, QString::fromUtf8("[Codigo]| CONVERT(Decimal(14\u00E22),[Precio]) AS [Precio]"));
    EXPECT_TRUE(st.startsWith("SELECT  [Codigo], CONVERT(Decimal(14,2),[Precio]) AS [Precio]  FROM (SELECT TOP 5000"))
        << st.toStdString();
    g.sql = "SELECT a.X FROM T a inner join U b ON a.X = b.X";
    EXPECT_EQ(g.SentenciaPagina(2, EstiloPagina::TopNotIn, "[X]"), g.sql);

    // an empty key becomes ID and stays
    SentenciaGrilla h;
    h.sql = "SELECT * FROM T";
    h.PageSize = 10;
    h.ArmarClausulaWhere();
    EXPECT_EQ(h.ArmarPaginacion(3, EstiloPagina::TopNotIn).toStdString(),
              " FROM (SELECT TOP 10 *  FROM T WHERE ID NOT IN (SELECT TOP 20 ID FROM T  )  ) AS Paginacion ");
    EXPECT_EQ(h.PrimaryKey, "ID");
}

// The statement is cut at its own WHERE, ORDER BY and FROM: those words in a
// literal or a comment are data, so a search text appended after the clause
// stays inside its quotes.
TEST(SentenciaGrilla, ClausesCutOutsideLiterals)
{
    struct C {
        const char* sql;
        const char* where;
        const char* tabla;
    };
    const C cases[] = {
        {"SELECT * FROM T WHERE N = 'x order by y' ORDER BY N", "WHERE N = 'x order by y' ", "T"},
        {"SELECT 'where' AS W, * FROM T ORDER BY N", "", "T"},
        {"SELECT ' FROM X' AS W FROM T WHERE A IN (SELECT A FROM U ORDER BY A) ORDER BY N",
         "WHERE A IN (SELECT A FROM U ORDER BY A) ", "T"},
        {"SELECT * FROM T /* where */ -- order by\n WHERE A = 1", "WHERE A = 1", "T /* where */ -- order by"},
    };
    for (const C& c : cases) {
        SentenciaGrilla g;
        g.sql = QString::fromLatin1(c.sql).replace("\\n", "\n");
        g.ArmarClausulaWhere();
        EXPECT_EQ(g.mClausulaWhere.toStdString(), c.where) << c.sql;
        EXPECT_EQ(g.TablaFrom().toStdString(), c.tabla) << c.sql;
    }
    SentenciaGrilla f;
    f.sql = "SELECT 'where' AS W, * FROM T";
    f.mFiltroBusqueda = "Codigo LIKE 'a%'";
    EXPECT_EQ(f.Filtrada().toStdString(), "SELECT 'where' AS W, * FROM T WHERE (Codigo LIKE 'a%')");
}

TEST(SentenciaGrilla, CountAndOrderRemoval)
{
    EXPECT_EQ(SentenciaGrilla::SinOrdenFinal("SELECT * FROM (SELECT TOP 5 A FROM T ORDER BY A) X ORDER BY A DESC")
                  .toStdString(),
              "SELECT * FROM (SELECT TOP 5 A FROM T ORDER BY A) X");
    EXPECT_EQ(SentenciaGrilla::SinOrdenFinal("SELECT 'order by' AS [order by] FROM T").toStdString(),
              "SELECT 'order by' AS [order by] FROM T");
    SentenciaGrilla g;
    g.sql = "SELECT * FROM T WHERE A = 1 ORDER BY B";
    g.mFiltroBusqueda = "C = 'x'";
    EXPECT_EQ(g.SentenciaConteo().toStdString(),
              "SELECT COUNT(*) FROM (SELECT * FROM T WHERE A = 1 AND (C = 'x')) AS Conteo");
    g.sql = "exec sp_lista";
    EXPECT_TRUE(g.SentenciaConteo().isEmpty());
    struct P {
        long registros;
        int paginas;
    };
    for (const P p : {P{0, 1}, P{1, 1}, P{10000, 2}, P{10001, 3}, P{5000, 1}})
        EXPECT_EQ(SentenciaGrilla::Paginas(p.registros, 5000), p.paginas) << p.registros;
}

// ------------------------------------------------------------ on the engines

class GrillaBase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        DB_Dll& db = ModGlobal::gDB();
        db.SinMensajes = true;
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        const testsupport::BaseCopiada b = testsupport::basePlantilla(GetParam(), "grilla", &error);
        ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
        db.gServidor = b.servidor;
        db.gDBName = b.nombre;
        db.gUsuario = db.gDBName;
        db.gUserPassWord = db.gDBName;
        db.gConnString.clear();
        db.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
        AdoConnection& cn = db.gCnn();
        cn.Execute("CREATE TABLE TMP_GRILLA_DIG (N int)");
        cn.Execute("INSERT INTO TMP_GRILLA_DIG (N) VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)");
        cn.Execute("CREATE TABLE TMP_GRILLA_PRUEBA (ID int PRIMARY KEY, Codigo varchar(20), Rubro char(4))");
        cn.Execute("INSERT INTO TMP_GRILLA_PRUEBA (ID, Codigo, Rubro) SELECT a.N * 1000 + b.N * 100 + c.N * 10 + d.N + 1, "
                   "'C' + CAST(a.N * 1000 + b.N * 100 + c.N * 10 + d.N + 1 AS varchar(10)), 'R' + CAST(d.N AS "
                   "varchar(1)) FROM TMP_GRILLA_DIG a, TMP_GRILLA_DIG b, TMP_GRILLA_DIG c, TMP_GRILLA_DIG d");
        cn.Execute("CREATE TABLE TMP_GRILLA_RUBRO (Rubro char(4), Nombre varchar(20))");
        cn.Execute("INSERT INTO TMP_GRILLA_RUBRO (Rubro, Nombre) SELECT 'R' + CAST(N AS varchar(1)), 'Rubro ' + "
                   "CAST(N AS varchar(1)) FROM TMP_GRILLA_DIG");
    }
    void TearDown() override { ModGlobal::liberarConexiones(); }

    std::vector<long> pagina(SentenciaGrilla& g, int p)
    {
        AdoRecordset rs;
        g.AbrirPagina(ModGlobal::gDB(), p, g.Campos.isEmpty() ? QStringLiteral("*") : g.Campos, rs);
        std::vector<long> ids;
        EXPECT_TRUE(rs.isOpen()) << g.SentenciaPagina(p, EstiloPagina::OffsetFetch, "*").toStdString();
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            ids.push_back(rs.value("ID").toLongLong());
        return ids;
    }
};

TEST_P(GrillaBase, PagesAreDisjointAndComplete)
{
    ModGlobal::gDB().gCnn().Execute("INSERT INTO TMP_GRILLA_PRUEBA (ID, Codigo, Rubro) VALUES (10001, 'D''Angelo', 'R1')");
    SentenciaGrilla g;
    g.sql = "SELECT ID, Codigo, Rubro FROM TMP_GRILLA_PRUEBA";
    g.PageSize = 5000;
    ASSERT_EQ(SentenciaGrilla::EstiloDe(ModGlobal::gDB()), EstiloPagina::OffsetFetch);
    const long total = g.Contar(ModGlobal::gDB());
    EXPECT_EQ(total, 10001);
    ASSERT_EQ(SentenciaGrilla::Paginas(total, g.PageSize), 3);
    std::set<long> vistos;
    std::vector<size_t> tamanos;
    for (int p = 1; p <= 3; ++p) {
        const auto ids = pagina(g, p);
        tamanos.push_back(ids.size());
        vistos.insert(ids.begin(), ids.end());
        if (p == 1 && !ids.empty())
            EXPECT_EQ(ids.front(), 1);   // no order: pages follow the key
    }
    EXPECT_EQ(tamanos, (std::vector<size_t>{5000, 5000, 1}));
    EXPECT_EQ(vistos.size(), 10001u);

    // a search filter narrows the count and the pages; a quote is no error
    g.mFiltroBusqueda = "Codigo = " + DB_Dll::Comillas("D'Angelo");
    EXPECT_EQ(g.Contar(ModGlobal::gDB()), 1);
    EXPECT_EQ(pagina(g, 1), (std::vector<long>{10001}));

    // an order of its own, descending: page 2 starts where page 1 ended
    g.mFiltroBusqueda.clear();
    g.OrderBy = "ORDER BY ID DESC";
    EXPECT_EQ(pagina(g, 2).front(), 5001);
}

TEST_P(GrillaBase, JoinsAndGroupsArePagedAsDerivedTables)
{
    SentenciaGrilla g;
    g.sql = "SELECT P.ID, P.Codigo, R.Nombre FROM TMP_GRILLA_PRUEBA P inner join TMP_GRILLA_RUBRO R ON R.Rubro = P.Rubro "
            "ORDER BY P.ID";
    g.PageSize = 4000;
    g.OrderBy = "ORDER BY ID";
    EXPECT_EQ(g.Contar(ModGlobal::gDB()), 10000);
    std::set<long> vistos;
    for (int p = 1; p <= 3; ++p) {
        const auto ids = pagina(g, p);
        vistos.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(vistos.size(), 10000u);

    SentenciaGrilla grupos;
    grupos.sql = "SELECT Rubro, COUNT(*) AS Cantidad FROM TMP_GRILLA_PRUEBA group by Rubro";
    grupos.PageSize = 4;
    EXPECT_EQ(grupos.Contar(ModGlobal::gDB()), 10);
    AdoRecordset rs;
    grupos.AbrirPagina(ModGlobal::gDB(), 3, "*", rs);
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST_P(GrillaBase, EmptyResultHasOnePage)
{
    SentenciaGrilla g;
    g.sql = "SELECT ID, Codigo FROM TMP_GRILLA_PRUEBA WHERE Codigo = 'nada'";
    g.PageSize = 5000;
    const long total = g.Contar(ModGlobal::gDB());
    EXPECT_EQ(total, 0);
    EXPECT_EQ(SentenciaGrilla::Paginas(total, g.PageSize), 1);
    AdoRecordset rs;
    g.AbrirPagina(ModGlobal::gDB(), 1, "ID, Codigo", rs);
    ASSERT_TRUE(rs.isOpen());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.fieldCount(), 2);   // the headings are still known
}

// The next and previous pages, a page read again and a jump (the offset
// over the key alone) hold the rows the plain offset gives, walked forward,
// back, again and with jumps, on an integer and on a text key (one with a
// quote at a page's edge).
TEST_P(GrillaBase, PagesByKeyAreThePagesByOffset)
{
    DB_Dll& db = ModGlobal::gDB();
    db.gCnn().Execute("INSERT INTO TMP_GRILLA_PRUEBA (ID, Codigo, Rubro) VALUES (10001, 'D''Angelo', 'R1')");
    for (const char* clave : {"ID", "Codigo"}) {
        SCOPED_TRACE(clave);
        const QString k = QString::fromUtf8(clave);
        // rows of one page as text, read by statement
        const auto leer = [&](SentenciaGrilla& g, int p, bool recordar, QString* sentencia) {
            AdoRecordset rs;
            const QString columnas = QStringLiteral("ID, Codigo");
            if (sentencia)
                *sentencia = g.SentenciaPagina(p, EstiloPagina::OffsetFetch, columnas);
            g.AbrirPagina(db, p, columnas, rs);
            EXPECT_TRUE(rs.isOpen());
            QStringList filas;
            QVariant primera, ultima;
            for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
                ultima = rs.value(k);
                if (filas.isEmpty())
                    primera = ultima;
                filas << rs.value(0).toString() + '/' + rs.value(1).toString();
            }
            if (recordar && !filas.isEmpty())
                g.RecordarPagina(primera, ultima);
            return filas;
        };
        SentenciaGrilla porOffset;
        porOffset.sql = "SELECT ID, Codigo, Rubro FROM TMP_GRILLA_PRUEBA";
        porOffset.PrimaryKey = k;
        porOffset.PageSize = 1000;
        SentenciaGrilla porClave = porOffset;
        // the same order, not spelt as the key alone: every page by plain offset
        porOffset.OrderBy = "ORDER BY " + k + ", Rubro";
        ASSERT_EQ(SentenciaGrilla::Paginas(porOffset.Contar(db), 1000), 11);

        const int recorrido[] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1,
                                 6, 6, 7, 5, 11, 10, 1, 2, 1};
        int anterior = 0;
        for (int p : recorrido) {
            QString st;
            const QStringList esperadas = leer(porOffset, p, false, nullptr);
            const QStringList vistas = leer(porClave, p, true, &st);
            ASSERT_EQ(vistas, esperadas) << "page " << p << ": " << st.toStdString();
            EXPECT_EQ(esperadas.size(), p == 11 ? 1 : 1000);
            const bool vecina = anterior && (p == anterior + 1 || p == anterior - 1);
            const bool otraVez = p == anterior;   // the same page read again
            EXPECT_EQ(st.contains("AS Paginacion WHERE"), vecina || otraVez || p > 1) << p << ": " << st.toStdString();
            EXPECT_EQ(st.contains("AS Paginacion WHERE " + k + " >= "), otraVez || (!vecina && p > 1))
                << p << ": " << st.toStdString();
            EXPECT_EQ(st.contains("AS Salto"), !otraVez && !vecina && p > 1) << p;   // a jump
            EXPECT_EQ(st.contains("AS Previa"), vecina && p == anterior - 1) << p;
            anterior = p;
        }
        EXPECT_EQ(leer(porOffset, 11, false, nullptr).join(""), "10001/D'Angelo");   // the quote was an edge

        // another order or a search: the offset again, then keys anew
        porClave.OrderBy = "ORDER BY Codigo DESC";
        QString st;
        leer(porClave, 2, true, &st);
        EXPECT_FALSE(st.contains("AS Paginacion WHERE")) << st.toStdString();
        porClave.OrderBy.clear();
        porClave.mFiltroBusqueda = "Rubro <> 'R3'";
        porOffset.mFiltroBusqueda = porClave.mFiltroBusqueda;
        EXPECT_EQ(leer(porClave, 1, true, &st).size(), 1000);
        EXPECT_FALSE(st.contains("AS Paginacion WHERE")) << st.toStdString();
        EXPECT_EQ(leer(porClave, 2, true, &st), leer(porOffset, 2, false, nullptr));
        EXPECT_TRUE(st.contains("AS Paginacion WHERE")) << st.toStdString();
        // a jump under the search skips only the rows the search keeps
        EXPECT_EQ(leer(porClave, 7, true, &st), leer(porOffset, 7, false, nullptr));
        EXPECT_TRUE(st.contains("AS Salto")) << st.toStdString();
    }
}

// A statement that does not read the key: the pages read it all the same,
// as the last column, and the count is the statement's.
TEST_P(GrillaBase, KeyMissingFromTheListIsReadLast)
{
    using F = CampoResultado;
    SentenciaGrilla g;
    g.sql = "SELECT Codigo, Rubro FROM TMP_GRILLA_PRUEBA WHERE Rubro = 'R1' Order by [Codigo] Asc";
    g.PrimaryKey = "ID";
    g.PageSize = 100;
    g.OrderBy = "Order by [Codigo] Asc";
    g.Equias();
    g.CargarCampos({F{"Codigo", AdoType::VarChar}, F{"Rubro", AdoType::Char}}, QString(), QString());
    EXPECT_TRUE(g.Campos.endsWith(", ID")) << g.Campos.toStdString();
    EXPECT_EQ(g.Contar(ModGlobal::gDB()), 1000);
    const std::vector<long> p = pagina(g, 1);
    ASSERT_EQ(p.size(), 100u);
    // C1002, C1012, ... in the order of the codes
    EXPECT_EQ(p[0], 1002);
    EXPECT_EQ(p[1], 1012);
}

// Texts as an operator types them, written into a statement's own literal
// and into the grid's search, find their rows and only them: the commas
// that stand in for the column list's "|" never reach a text, and no quote,
// backslash or wildcard changes what the statement does, on every engine
// and, on PostgreSQL, in a session that has standard_conforming_strings off
// (a pooler's or another tool's) as well as on.
TEST_P(GrillaBase, HostileTextsFindTheirRowsAndOnlyThem)
{
    DB_Dll& db = ModGlobal::gDB();
    const QString textos[] = {
        QStringLiteral("FICHA-REMERA|ROJO"),   // a variant's code
        QStringLiteral("ZQ (A|B)"),
        QStringLiteral("ZQ (A,B)"),
        QString::fromUtf8("ch\u00e2teau"),
        QStringLiteral("CH,TEAU"),
        QStringLiteral("\\' OR true --"),
        QStringLiteral("x\\"),
        QStringLiteral("a''b'"),
        QStringLiteral("50%_[x]!^"),
        QStringLiteral("$$ $x$ E'\\n'"),
        QString::fromUtf8("\U0001F600|\u00e9"),
    };
    const long primero = 20001;
    for (size_t i = 0; i < std::size(textos); ++i)
        db.gCnn().Execute(QStringLiteral("INSERT INTO TMP_GRILLA_PRUEBA (ID, Codigo, Rubro) VALUES (%1, %2, 'RX')")
                              .arg(primero + long(i))
                              .arg(DB_Dll::Comillas(textos[i])));
    // PostgreSQL: first a fresh session with the setting off (the helper
    // functions compile there), then on
    std::vector<const char*> sesiones{""};
    if (GetParam() == Engine::PostgreSQL)
        sesiones = {"SET standard_conforming_strings = off", "SET standard_conforming_strings = on"};
    for (const char* sesion : sesiones) {
        SCOPED_TRACE(sesion);
        if (*sesion) {
            QSqlQuery q(db.gCnn().db());
            ASSERT_TRUE(q.exec(QString::fromLatin1(sesion))) << q.lastError().text().toStdString();
        }
        for (size_t i = 0; i < std::size(textos); ++i) {
            const QString& t = textos[i];
            SCOPED_TRACE(t.toStdString());
            // the text as a literal of the statement (also beside a
            // constant column, which PostgreSQL takes written in)
            for (const char* columnas : {"ID, Codigo, Rubro", "ID, Codigo, 'ok' AS Marca"}) {
                SentenciaGrilla g;
                g.sql = QStringLiteral("SELECT %1 FROM TMP_GRILLA_PRUEBA WHERE Codigo = %2")
                            .arg(QLatin1String(columnas), DB_Dll::Comillas(t));
                g.PageSize = 50;
                g.Equias();
                EXPECT_EQ(g.Contar(db), 1) << columnas;
                EXPECT_EQ(pagina(g, 1), (std::vector<long>{primero + long(i)})) << columnas;
            }
            // the text in the grid's search box, on the code column
            SentenciaGrilla g;
            g.sql = QStringLiteral("SELECT ID, Codigo, Rubro FROM TMP_GRILLA_PRUEBA");
            g.PageSize = 50;
            g.Equias();
            g.mFiltroBusqueda =
                GrillaLogica::CondicionBusqueda(t, QStringLiteral("Codigo"), 2, {"ID", "Codigo", "Rubro"}, g).condicion;
            std::vector<long> esperados;
            for (size_t k = 0; k < std::size(textos); ++k)
                if (textos[k].contains(t, Qt::CaseInsensitive))
                    esperados.push_back(primero + long(k));
            EXPECT_EQ(pagina(g, 1), esperados) << g.mFiltroBusqueda.toStdString();
        }
    }
}

// A search text as long as a box takes: one that is all wildcards ends
// with no row or with a message in Spanish, and cut to what a search takes
// it runs as any other.  PostgreSQL's pattern for 32,000 characters is
// built in one pass, in well under a second.
TEST_P(GrillaBase, AnOverlongPatternEndsAtOnce)
{
    DB_Dll& db = ModGlobal::gDB();
    db.gCnn().Execute("INSERT INTO TMP_GRILLA_PRUEBA (ID, Codigo, Rubro) VALUES (20001, 'aaaa', 'RX')");
    if (GetParam() == Engine::PostgreSQL) {
        QSqlQuery q(db.gCnn().db());
        QElapsedTimer reloj;
        reloj.start();
        ASSERT_TRUE(q.exec("SELECT length(tsql_likere(repeat('a[', 16000)))") && q.next())
            << q.lastError().text().toStdString();
        EXPECT_LT(reloj.elapsed(), 1000);
        EXPECT_EQ(q.value(0).toInt(), 48004);   // ^ (a\[)... blanks $
    }
    struct Caso {
        QString texto;
        qint64 ms;   // at most
    };
    const Caso casos[] = {
        {QStringLiteral("a*").repeated(16000), 5000},
        {Busqueda::Acota(QStringLiteral("a*").repeated(16000)), 1000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.left(4).toStdString() + " x " + std::to_string(c.texto.size()));
        SentenciaGrilla g;
        g.sql = QStringLiteral("SELECT ID, Codigo, Rubro FROM TMP_GRILLA_PRUEBA");
        g.PageSize = 50;
        QString patron = c.texto;
        patron.replace(u'*', u'%');
        g.mFiltroBusqueda = QStringLiteral("Codigo LIKE ") + DB_Dll::Comillas(patron);
        QElapsedTimer reloj;
        reloj.start();
        AdoRecordset rs;
        QString error;
        db.gCnn().Errors().clear();
        try {
            g.AbrirPagina(db, 1, QStringLiteral("*"), rs);
        } catch (const AdoException& e) {
            error = e.description();
        }
        if (error.isEmpty() && !rs.isOpen() && !db.gCnn().Errors().empty())
            error = db.gCnn().Errors().back().description;
        if (error.isEmpty() && !rs.isOpen())
            error = QStringLiteral("no page");
        EXPECT_LT(reloj.elapsed(), c.ms);
        if (c.texto.size() <= Busqueda::Largo)
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else if (!error.isEmpty())
            EXPECT_TRUE(error.startsWith("El texto buscado es demasiado complejo")) << error.toStdString();
        if (error.isEmpty())
            EXPECT_TRUE(rs.isOpen() && rs.EOF_());   // no code is that long
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, GrillaBase, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

TEST(SentenciaGrilla, HeadingsTakeTheStatementsSpelling)
{
    struct C {
        const char* sql;
        const char* campo;   // as an engine that folds names gives it
        const char* esperado;
    };
    const C cases[] = {
        {"SELECT ID, Codigo, [Rubro] FROM TMP_VLG_PRUEBA", "codigo", "Codigo"},
        {"SELECT ID, Codigo, [Rubro] FROM TMP_VLG_PRUEBA", "rubro", "Rubro"},
        {"SELECT ID, Codigo, [Rubro] FROM TMP_VLG_PRUEBA", "id", "ID"},
        // the alias, not the column it renames
        {"SELECT codigo AS CodigoArt, Precio1 AS [Clase 1] FROM V_TARMENO", "codigoart", "CodigoArt"},
        {"SELECT codigo AS CodigoArt, Precio1 AS [Clase 1] FROM V_TARMENO", "clase 1", "Clase 1"},
        // SELECT *: the program's schema of the view read
        {"SELECT * FROM vt_pl_articulos", "articulo", "Articulo"},
        {"SELECT * FROM vt_pl_articulos", "descripabrev", "DescripAbrev"},
        // a name nobody spells stays as it came
        {"SELECT * FROM TMP_VLG_PRUEBA", "otra", "otra"},
    };
    for (const C& c : cases) {
        SentenciaGrilla s = conSql(c.sql);
        EXPECT_EQ(s.Titulo(QString::fromUtf8(c.campo)), QString::fromUtf8(c.esperado)) << c.sql << " / " << c.campo;
    }
    // a new statement is learnt again
    SentenciaGrilla s = conSql("SELECT Codigo FROM A");
    EXPECT_EQ(s.Titulo("CODIGO"), "Codigo");
    s.sql = "SELECT CODIGO FROM A";
    EXPECT_EQ(s.Titulo("codigo"), "CODIGO");
}
