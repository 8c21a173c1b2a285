// A text anywhere in the item's description or code (LIKE '%text%', the
// code search box's statement): answered through the trigram index where
// the text allows it, with the same rows in the same order as the scan, on
// both engines; and the index follows every change of the items.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/sqldialect.h"
#include "data/tsqlrewriter.h"
#include "dbtest_util.h"
#include "engine_util.h"
#include "plantilla.h"

namespace {

class Trigramas : public dbtest::PlantillaMotor {
protected:
    Trigramas() : PlantillaMotor(QStringLiteral("TRIGRAMAS")) {}

    void SetUp() override
    {
        PlantillaMotor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        struct Fila {
            const char* codigo;
            const char* descripcion;   // null: NULL
            int suspendido;
        };
        const Fila filas[] = {
            {"123", "Yerba Mate Suave 1kg", 0},
            {"1234", "YERBA MATE INTENSA 500g", 0},
            {"654321", "Yérba con acento", 0},
            {"9654321", "Galletitas de agua", 0},
            {"A-654321", "Ñandú de peluche", 0},
            {"B 123", "ñandu sin acento", 0},
            {"C_1", "Te d'Alessandro", 0},
            {"C%2", "Oferta 50% descuento", 0},
            {"C[3", "Caja [grande] x12", 0},
            {"C4", "guion_bajo y mas", 0},
            {"C5", nullptr, 0},
            {"C6", "Yerba suspendida", 1},
            {"C7", "Árbol de navidad", 0},
            {"C8", "arbol chico", 0},
            {"C9", "Harina 000 leudante", 0},
            {"C10", "  Yerba con blancos  ", 0},
            {"yer", "Codigo que dice yer", 0},
            {"C11", "Café \"Tostado\"", 0},
        };
        for (const Fila& f : filas)
            cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO, Usuario) "
                                      "VALUES (%1, %2, %3, 'trg')")
                           .arg(DB_Dll::Comillas(QString::fromUtf8(f.codigo).rightJustified(25, u' ')),
                                f.descripcion ? DB_Dll::Comillas(QString::fromUtf8(f.descripcion))
                                              : QStringLiteral("NULL"),
                                QString::number(f.suspendido)));
    }

    // The box's statement for a pattern (its first `top` rows in the order
    // `orden`; `escaneo`: answered by the scan).
    static QString sentencia(const QString& patron, bool escaneo, int top = 100,
                             const QString& orden = QStringLiteral("DESCRIPCION, IDARTICULO"))
    {
        // an ESCAPE clause (with a character no pattern here holds) is read
        // by the scan only: the same condition, answered without the index
        const QString esc = escaneo ? QStringLiteral(" ESCAPE '~'") : QString();
        const QString p = DB_Dll::Comillas(patron);
        return QStringLiteral("SELECT TOP %3 DESCRIPCION, IDARTICULO FROM V_TARMENO "
                              "WHERE (DESCRIPCION LIKE %1%2 OR IDARTICULO LIKE %1%2) "
                              "AND SUSPENDIDO = 0 AND Usuario = 'trg' ORDER BY %4")
            .arg(p, esc, QString::number(top), orden);
    }

    // The rows as "code:description|...".
    std::string filas(const QString& patron, bool escaneo, int top = 100,
                      const QString& orden = QStringLiteral("DESCRIPCION, IDARTICULO"))
    {
        const QString sql = sentencia(patron, escaneo, top, orden);
        AdoRecordset rs;
        rs.Open(sql, &cn);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.value(1).toString().trimmed() + u':' + rs.value(0).toString();
        return out.join(u'|').toStdString();
    }

    // Whether the engine's statement for the pattern reads the index.
    bool leeIndice(const QString& patron)
    {
        const auto st = cn.dialect()->rewrite(
            QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE %1").arg(DB_Dll::Comillas(patron)));
        return !st.empty() && (st[0].text.contains(QLatin1String("MATCH")) || st[0].text.contains(QLatin1String("ILIKE")));
    }

    // Whether the engine's statement for the box reads the first page from
    // the search table.
    bool leePagina(const QString& patron, int top = 100)
    {
        const auto st = cn.dialect()->rewrite(sentencia(patron, false, top));
        return !st.empty() && st[0].text.contains(QLatin1String("vl_pag_c"));
    }

    // A table's rows as the search table copies them, in one order for
    // both: the search table follows the item table exactly (on SQLite under
    // its search key, which holds the item's rowid).
    std::string copia(const QString& tabla)
    {
        const bool pg = GetParam() == Engine::PostgreSQL;
        QSqlQuery q(cn.db());
        const QString sql = pg ? QStringLiteral("SELECT idarticulo, descripcion FROM %1 "
                                                "ORDER BY CAST(idarticulo AS text) COLLATE \"C\"")
                               : QStringLiteral("SELECT rowid & 2147483647, IDARTICULO, DESCRIPCION FROM %1 ORDER BY 1");
        EXPECT_TRUE(q.exec(sql.arg(tabla))) << q.lastError().text().toStdString();
        QStringList out;
        while (q.next()) {
            QStringList fila;
            for (int i = 0; i < q.record().count(); ++i)
                fila << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            out << fila.join(u'~');
        }
        return out.join(u'|').toStdString();
    }
    void copiaFiel()
    {
        const bool pg = GetParam() == Engine::PostgreSQL;
        EXPECT_EQ(copia(pg ? QStringLiteral("vl_busqueda_v_tarmeno") : QStringLiteral("VL_BUSQUEDA_V_TARMENO")),
                  copia(pg ? QStringLiteral("v_tarmeno") : QStringLiteral("V_TARMENO")));
        if (pg)
            return;
        // the index and the search table hold each item under the same key,
        // the one its description and rowid give
        QSqlQuery q(cn.db());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM V_TARMENO a WHERE NOT EXISTS (SELECT 1 FROM VL_BUSQUEDA_V_TARMENO s "
            "WHERE s.rowid = tsql_orden(a.DESCRIPCION, a.rowid))), "
            "(SELECT COUNT(*) FROM V_TARMENO a WHERE NOT EXISTS (SELECT 1 FROM VL_TRIGRAMAS_V_TARMENO t "
            "WHERE t.rowid = tsql_orden(a.DESCRIPCION, a.rowid))), "
            "(SELECT COUNT(*) FROM VL_TRIGRAMAS_V_TARMENO) - (SELECT COUNT(*) FROM V_TARMENO)")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        EXPECT_EQ(q.value(1).toInt(), 0);
        EXPECT_EQ(q.value(2).toInt(), 0);
    }

    static std::string ordenadas(const std::string& filas)
    {
        QStringList l = QString::fromStdString(filas).split(u'|', Qt::SkipEmptyParts);
        l.sort();
        return l.join(u'|').toStdString();
    }

    // Index against scan for every pattern of the table.
    void comparar(const std::vector<std::pair<QString, const char*>>& casos)
    {
        for (const auto& [patron, esperado] : casos) {
            SCOPED_TRACE(patron.toStdString());
            const std::string indice = filas(patron, false);
            EXPECT_EQ(indice, filas(patron, true));
            // (the order of equal keys is the engine's: the rows are compared as a set)
            if (esperado)
                EXPECT_EQ(ordenadas(indice), ordenadas(esperado));
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Motores, Trigramas, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(Trigramas, TheIndexAnswersAsTheScan)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    struct Caso {
        const char* texto;   // between the two %
        const char* filas;   // null: only compared with the scan
        bool indice;         // SQLite reads the index (PostgreSQL: for ASCII texts)
    };
    const Caso casos[] = {
        {"y", nullptr, false},   // one and two characters: the scan
        {"ye", nullptr, false},
        {"yer", "C10:  Yerba con blancos  |yer:Codigo que dice yer|1234:YERBA MATE INTENSA 500g|123:Yerba Mate Suave 1kg", true},
        {"YERBA", "C10:  Yerba con blancos  |1234:YERBA MATE INTENSA 500g|123:Yerba Mate Suave 1kg", true},
        {"yérba", "654321:Yérba con acento", true},          // the accent counts
        {"ÑANDÚ", "A-654321:Ñandú de peluche", true},
        {"ñandu", "B 123:ñandu sin acento", true},
        {"árbol", "C7:Árbol de navidad", true},
        {"d'Ale", "C_1:Te d'Alessandro", true},               // an apostrophe
        {"\"Tostado\"", "C11:Café \"Tostado\"", true},        // quotes of the index's own syntax
        {"[%]", "C%2:Oferta 50% descuento", false},           // the box's escaped wildcards
        {"[_]b", "C4:guion_bajo y mas", false},
        {"[[]gr", "C[3:Caja [grande] x12", false},
        {"0%", nullptr, false},                               // wildcards inside the text
        {"a_a", nullptr, false},
        {"123", "1234:YERBA MATE INTENSA 500g|123:Yerba Mate Suave 1kg|B 123:ñandu sin acento", true},
        {"654321", "9654321:Galletitas de agua|654321:Yérba con acento|A-654321:Ñandú de peluche", true},
        {"B 12", "B 123:ñandu sin acento", true},             // a code with a blank
        {" 123", "1234:YERBA MATE INTENSA 500g|123:Yerba Mate Suave 1kg|B 123:ñandu sin acento", true},   // the codes' padding
        {"123 ", nullptr, true},                              // a trailing blank counts in the pattern
        {"  Yerba", "C10:  Yerba con blancos  ", true},
        {"blancos  ", "C10:  Yerba con blancos  ", true},
        {"000", "C9:Harina 000 leudante", true},
        {"zzqqxx", "", true},                                  // in no row
    };
    std::vector<std::pair<QString, const char*>> tabla;
    for (const Caso& c : casos) {
        const QString patron = u'%' + QString::fromUtf8(c.texto) + u'%';
        bool ascii = true;
        for (QChar ch : patron)
            ascii = ascii && ch.unicode() < 0x7f;
        EXPECT_EQ(leeIndice(patron), c.indice && (!pg || ascii)) << c.texto;
        EXPECT_EQ(leePagina(patron), c.indice && (!pg || ascii)) << c.texto;
        tabla.emplace_back(patron, c.filas);
    }
    comparar(tabla);
}

// The first page read from the search table: more rows hold the text
// than the page takes, with ties at the cut (equal descriptions, equal but
// for capitals), a description that is NULL (sorted first), suspended
// items sorted before the others (the page's first candidates then keep
// too few rows: every candidate is read), and pages of 1 to 100 rows.
TEST_P(Trigramas, TheFirstPageAnswersAsTheScan)
{
    auto alta = [&](const QString& codigo, const QString& descripcion, int suspendido) {
        cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO, Usuario) "
                                  "VALUES (%1, %2, %3, 'trg')")
                       .arg(DB_Dll::Comillas(codigo.rightJustified(25, u' ')),
                            descripcion.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(descripcion),
                            QString::number(suspendido)));
    };
    // a run of equal descriptions, written in the reverse order of their codes
    for (int i = 12; i >= 1; --i)
        alta(QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), i % 2 ? QStringLiteral("Yerba igual")
                                                                         : QStringLiteral("YERBA IGUAL"), 0);
    for (int i = 1; i <= 5; ++i)
        alta(QStringLiteral("S%1").arg(i), QStringLiteral("Aaa yerba suspendida %1").arg(i), 1);
    alta(QStringLiteral("YERNULO"), QString(), 0);
    for (int i = 1; i <= 40; ++i)
        alta(QStringLiteral("Z%1").arg(i), QStringLiteral("Zzz yerba %1").arg(i % 7), 0);
    // sorted by the description alone, equal descriptions come in the order
    // of their codes, whichever way the page is read: the same rows for a
    // cut inside the run
    const QString solo = QStringLiteral("DESCRIPCION");
    for (const char* texto : {"yer", "YERBA", "igual", "zzz", "suspendida", "erba 3"}) {
        const QString patron = QStringLiteral("%%1%").arg(QLatin1String(texto));
        for (int top : {1, 3, 5, 12, 100}) {
            SCOPED_TRACE(std::string(texto) + " TOP " + std::to_string(top));
            EXPECT_TRUE(leePagina(patron, top));
            EXPECT_EQ(filas(patron, false, top), filas(patron, true, top));
            EXPECT_EQ(filas(patron, false, top, solo), filas(patron, true, top, solo));
        }
    }
    EXPECT_EQ(filas(QStringLiteral("%igual%"), false, 5, solo),
              "T01:Yerba igual|T02:YERBA IGUAL|T03:Yerba igual|T04:YERBA IGUAL|T05:Yerba igual");
    EXPECT_EQ(filas(QStringLiteral("%zzz yerba 3%"), false, 3, solo), "Z3:Zzz yerba 3|Z10:Zzz yerba 3|Z17:Zzz yerba 3");
    // two characters are read by the scan, with the same order
    EXPECT_EQ(filas(QStringLiteral("%ig%"), false, 3, solo), "yer:Codigo que dice yer|T01:Yerba igual|T02:YERBA IGUAL");
    EXPECT_EQ(filas(QStringLiteral("%yer%"), false, 3), "YERNULO:|C10:  Yerba con blancos  |yer:Codigo que dice yer");
    // a page the rewriter will not take stays as the scan reads it
    for (const char* sql : {"SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY DESCRIPCION DESC",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' OR SUSPENDIDO = 1 ORDER BY DESCRIPCION",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE NOT (DESCRIPCION LIKE '%yer%') ORDER BY DESCRIPCION",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY PRECIO1",
                            "SELECT TOP 3 PERCENT DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY DESCRIPCION",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%y_r%' ORDER BY DESCRIPCION",
                            "SELECT TOP 0 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY DESCRIPCION",
                            "SELECT DISTINCT TOP 3 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY DESCRIPCION"}) {
        const auto st = cn.dialect()->rewrite(QString::fromLatin1(sql));
        ASSERT_EQ(st.size(), 1u) << sql;
        EXPECT_FALSE(st[0].text.contains(QLatin1String("vl_pag_c"))) << sql;
    }
    // shapes cut short or broken: written as they come, for the engine to refuse
    for (const char* sql : {"SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE () ORDER BY DESCRIPCION",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE (DESCRIPCION LIKE '%yer%' OR) ORDER BY DESCRIPCION",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE (OR DESCRIPCION LIKE '%yer%') ORDER BY DESCRIPCION",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' AND ORDER BY DESCRIPCION",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY ,",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY DESCRIPCION ASC ASC",
                            "SELECT TOP 3 DESCRIPCION FROM V_TARMENO WHERE LIKE '%yer%' ORDER BY DESCRIPCION",
                            "SELECT TOP 3 FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY DESCRIPCION",
                            "SELECT TOP 3 DESCRIPCION FROM WHERE DESCRIPCION LIKE '%yer%' ORDER BY DESCRIPCION",
                            "SELECT TOP 99999999999999999999 DESCRIPCION FROM V_TARMENO WHERE DESCRIPCION LIKE '%yer%' ORDER BY DESCRIPCION"})
        EXPECT_EQ(cn.dialect()->rewrite(QString::fromLatin1(sql)).size(), 1u) << sql;
    // an alias, a qualified column and the order written ASC: the page
    const auto st = cn.dialect()->rewrite(QStringLiteral(
        "SELECT TOP 3 a.DESCRIPCION FROM V_TARMENO a WHERE a.DESCRIPCION LIKE '%yer%' AND a.SUSPENDIDO = 0 ORDER BY a.DESCRIPCION ASC"));
    ASSERT_EQ(st.size(), 1u);
    EXPECT_TRUE(st[0].text.contains(QLatin1String("vl_pag_c"))) << st[0].text.toStdString();
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT TOP 3 a.DESCRIPCION FROM V_TARMENO a WHERE a.DESCRIPCION LIKE '%yer%' "
                           "AND a.SUSPENDIDO = 0 AND a.Usuario = 'trg' ORDER BY a.DESCRIPCION ASC"), &cn);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("  Yerba con blancos  "));
}

// A database of the previous version gets the search table from the
// upgrade: made as a new database has it, holding its items, followed by
// the first page.
TEST_P(Trigramas, TheUpgradeMakesTheSearchTableOfANewDatabase)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    QSqlQuery q(cn.db());
    // the engine's own description of the search table and its triggers
    auto definicion = [&]() {
        const QString sql = pg ? QStringLiteral(
                                     "SELECT column_name || ' ' || data_type || ' ' || coalesce(collation_name, '') FROM "
                                     "information_schema.columns WHERE table_name = 'vl_busqueda_v_tarmeno' "
                                     "UNION ALL SELECT indexdef FROM pg_indexes WHERE tablename = 'vl_busqueda_v_tarmeno' "
                                     "UNION ALL SELECT tgname || ' ' || pg_get_triggerdef(oid) FROM pg_trigger "
                                     "WHERE tgname LIKE 'vl_busqueda%' ORDER BY 1")
                               : QStringLiteral("SELECT sql FROM sqlite_master WHERE name LIKE '%VL_BUSQUEDA%' "
                                                "OR name LIKE '%vlbus%' ORDER BY name");
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out.join(u'\n').toStdString();
    };
    const std::string nueva = definicion();
    ASSERT_NE(nueva.find("DESCRIPCION") == std::string::npos ? nueva.find("descripcion") : 0, std::string::npos);
    const char* const quitar[] = {"DROP TRIGGER \"V_TARMENO__vlbusi\"", "DROP TRIGGER \"V_TARMENO__vlbusu\"",
                                  "DROP TRIGGER \"V_TARMENO__vlbusd\""};
    const char* const quitarPg[] = {"DROP FUNCTION vl_busqueda_v_tarmeno_sigue CASCADE"};
    if (pg)
        for (const char* s : quitarPg)
            ASSERT_TRUE(q.exec(QString::fromLatin1(s))) << s << q.lastError().text().toStdString();
    else
        for (const char* s : quitar)
            ASSERT_TRUE(q.exec(QString::fromLatin1(s))) << s << q.lastError().text().toStdString();
    cn.Execute(QStringLiteral("DROP TABLE VL_BUSQUEDA_V_TARMENO"));
    cn.Execute(QStringLiteral("DELETE FROM VL_VERSIONESQUEMA WHERE VERSION >= 6"));
    cn.Execute(QStringLiteral("INSERT INTO VL_VERSIONESQUEMA (VERSION, FECHA) VALUES (5, GETDATE())"));
    ASSERT_EQ(Esquema::versionInstalada(cn), 5);
    EXPECT_FALSE(leePagina(QStringLiteral("%yer%")));
    QString error;
    ASSERT_TRUE(Esquema::instalar(cn, &error)) << error.toStdString();
    EXPECT_EQ(Esquema::versionInstalada(cn), Esquema::versionActual());
    EXPECT_EQ(definicion(), nueva);
    copiaFiel();
    // run again: nothing changes
    cn.Execute(Esquema::script(QStringLiteral("upgrades/006.sql")));
    EXPECT_EQ(definicion(), nueva);
    copiaFiel();
    EXPECT_TRUE(leePagina(QStringLiteral("%yer%")));
    EXPECT_EQ(filas(QStringLiteral("%yer%"), false, 2), filas(QStringLiteral("%yer%"), true, 2));
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'Fideos nuevos' WHERE IDARTICULO = '123'"));
    copiaFiel();
}

// A database brought to this version by an earlier build, whose index and
// search table held each item under its rowid: the current version's script
// runs again and makes both again under their search keys (PostgreSQL runs
// it too, and keeps its own).
TEST_P(Trigramas, AnUpToDateDatabaseOfAnEarlierBuildGetsTheKeyedIndex)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    QSqlQuery q(cn.db());
    if (!pg)
        for (const char* s : {"UPDATE VL_BUSQUEDA_V_TARMENO SET rowid = rowid & 2147483647",
                              "UPDATE VL_TRIGRAMAS_V_TARMENO SET rowid = rowid & 2147483647"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(s))) << s << q.lastError().text().toStdString();
    cn.Execute(QStringLiteral("UPDATE VL_VERSIONESQUEMA SET HUELLA = 'de un build anterior'"));
    QString error;
    ASSERT_TRUE(Esquema::instalar(cn, &error)) << error.toStdString();
    copiaFiel();
    EXPECT_TRUE(leePagina(QStringLiteral("%yer%"), 2));
    EXPECT_EQ(filas(QStringLiteral("%yer%"), false, 2), filas(QStringLiteral("%yer%"), true, 2));
}

// A LIKE the index would answer differently is left to the scan: under a
// NOT (a NULL description is neither in nor out) and through a view.
TEST_P(Trigramas, ANegatedContainsKeepsItsNulls)
{
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE Usuario = 'trg' AND NOT (DESCRIPCION LIKE '%yerba%')"), &cn);
    AdoRecordset todos;
    todos.Open(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE Usuario = 'trg' AND DESCRIPCION IS NOT NULL "
                              "AND NOT (DESCRIPCION LIKE '%yerba%' ESCAPE '~')"), &cn);
    EXPECT_EQ(rs.value(0).toInt(), todos.value(0).toInt());
    EXPECT_EQ(rs.value(0).toInt(), 13);
}

// Inserts, updates (of the description, of the code) and deletes: the
// index answers as the scan after each.
TEST_P(Trigramas, TheIndexFollowsEveryChange)
{
    const QString p = QStringLiteral("%mermelada%");
    EXPECT_EQ(filas(p, false), "");
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario) VALUES ('M1', 'Mermelada de durazno', 'trg')"));
    EXPECT_EQ(filas(p, false), "M1:Mermelada de durazno");
    copiaFiel();
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'Dulce de leche' WHERE IDARTICULO = 'M1'"));
    EXPECT_EQ(filas(p, false), "");
    EXPECT_EQ(filas(QStringLiteral("%DULCE%"), false), "M1:Dulce de leche");
    copiaFiel();
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET IDARTICULO = 'MERMELADA9' WHERE IDARTICULO = 'M1'"));
    EXPECT_EQ(filas(p, false), "MERMELADA9:Dulce de leche");
    copiaFiel();
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET PRECIO1 = 10 WHERE IDARTICULO = 'MERMELADA9'"));
    EXPECT_EQ(filas(p, false), "MERMELADA9:Dulce de leche");
    cn.Execute(QStringLiteral("DELETE FROM V_TARMENO WHERE IDARTICULO = 'MERMELADA9'"));
    EXPECT_EQ(filas(p, false), "");
    copiaFiel();
    // several rows in one statement, a description to NULL and back
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = DESCRIPCION + ' x' WHERE Usuario = 'trg'"));
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = NULL WHERE IDARTICULO = '123'"));
    copiaFiel();
    EXPECT_EQ(filas(QStringLiteral("%yerba%"), false), filas(QStringLiteral("%yerba%"), true));
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'Yerba Mate Suave 1kg' WHERE IDARTICULO = '123'"));
    copiaFiel();
    EXPECT_EQ(filas(QStringLiteral("%dulce%"), false), "");
    // a batch in one transaction, rolled back: the index goes back with it
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario) VALUES ('M2', 'Mermelada light', 'trg')"));
    EXPECT_EQ(filas(p, false), "M2:Mermelada light");
    cn.RollbackTrans();
    EXPECT_EQ(filas(p, false), "");
    copiaFiel();
    for (const char* t : {"%mermelada%", "%yerba%", "%123%"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(filas(QString::fromUtf8(t), false), filas(QString::fromUtf8(t), true));
    }
}

// A database of the previous version (items, no trigram index) gets the
// index from the upgrade script, filled with the items it already has; the
// script runs again without harm.
TEST_P(Trigramas, TheUpgradeCreatesAndFillsTheIndex)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    QSqlQuery q(cn.db());
    const char* const quitar[] = {"DROP TRIGGER \"V_TARMENO__vltrgi\"", "DROP TRIGGER \"V_TARMENO__vltrgu\"",
                                  "DROP TRIGGER \"V_TARMENO__vltrgd\"", "DROP TABLE VL_TRIGRAMAS_V_TARMENO",
                                  "DROP INDEX IX_V_TARMENO_BUSCADOR"};
    const char* const quitarPg[] = {"DROP INDEX ix_v_tarmeno_descripcion_trgm", "DROP INDEX ix_v_tarmeno_idarticulo_trgm",
                                    "DROP INDEX ix_v_tarmeno_buscador"};
    if (pg)
        for (const char* s : quitarPg)
            ASSERT_TRUE(q.exec(QString::fromLatin1(s))) << s << q.lastError().text().toStdString();
    else
        for (const char* s : quitar)
            ASSERT_TRUE(q.exec(QString::fromLatin1(s))) << s << q.lastError().text().toStdString();
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario) VALUES ('VIEJO', 'Fideos antiguos', 'trg')"));
    const QString upgrade = Esquema::script(QStringLiteral("upgrades/003.sql"));
    ASSERT_FALSE(upgrade.isEmpty());
    cn.Execute(upgrade);
    cn.Execute(upgrade);
    EXPECT_TRUE(leeIndice(QStringLiteral("%antiguos%")));
    EXPECT_EQ(filas(QStringLiteral("%ANTIGUOS%"), false), "VIEJO:Fideos antiguos");
    EXPECT_EQ(filas(QStringLiteral("%yerba%"), false), filas(QStringLiteral("%yerba%"), true));
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'Fideos nuevos' WHERE IDARTICULO = 'VIEJO'"));
    EXPECT_EQ(filas(QStringLiteral("%antiguos%"), false), "");
}

// On a catalogue large enough for the planner to choose, the box's
// statement for a text of three characters reads the trigram index.
TEST_P(Trigramas, TheBoxsStatementReadsTheIndex)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    QSqlQuery q(cn.db());
    ASSERT_TRUE(q.exec(pg ? QStringLiteral("INSERT INTO v_tarmeno (idarticulo, descripcion, suspendido) "
                                           "SELECT lpad((g + 500000)::text, 25, ' '), 'articulo ' || g, 0 FROM generate_series(1, 20000) g")
                          : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 20000) "
                                           "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) "
                                           "SELECT substr('                         ' || (n + 500000), -25, 25), 'articulo ' || n, 0 FROM g")))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(pg ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE")))
        << q.lastError().text().toStdString();
    const QString sql = QStringLiteral("select top 100 DESCRIPCION,IDARTICULO from V_TARMENO where (DESCRIPCION like "
                                       "'%%1%' or IDARTICULO like '%%1%' )  and SUSPENDIDO = 0 order by DESCRIPCION");
    for (const char* texto : {"654321", "zzqqxx", "1234"}) {
        SCOPED_TRACE(texto);
        const auto st = cn.dialect()->rewrite(sql.arg(QLatin1String(texto)));
        ASSERT_EQ(st.size(), 1u);
        const QString plan = dbtest::planDe(q, st[0], pg);
        EXPECT_TRUE(pg ? plan.contains("trgm") : plan.contains("VIRTUAL TABLE INDEX"))
            << st[0].text.toStdString() << "\n" << plan.toStdString();
    }
    AdoRecordset rs;
    rs.Open(sql.arg(QLatin1String("519999")), &cn);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.value(1).toString().trimmed(), "519999");
}

// One and two characters (no trigram) on a catalogue large enough for the
// planner to choose: the box's statement walks the covering index in its
// own order (NULL descriptions first, ties by code) and stops at its
// hundredth row, with the rows and order the engine gives when it has to
// sort the table itself.
TEST_P(Trigramas, ShortTextsWalkTheCoveringIndexInTheSearchOrder)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    QSqlQuery q(cn.db());
    ASSERT_TRUE(q.exec(pg ? QStringLiteral("INSERT INTO v_tarmeno (idarticulo, descripcion, suspendido) "
                                           "SELECT lpad((g + 500000)::text, 25, ' '), "
                                           "CASE WHEN g % 500 = 0 THEN NULL ELSE 'articulo ' || (g % 900) END, CASE WHEN g % 7 = 0 THEN 1 ELSE 0 END "
                                           "FROM generate_series(1, 20000) g")
                          : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 20000) "
                                           "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) "
                                           "SELECT substr('                         ' || (n + 500000), -25, 25), "
                                           "CASE WHEN n % 500 = 0 THEN NULL ELSE 'articulo ' || (n % 900) END, CASE WHEN n % 7 = 0 THEN 1 ELSE 0 END FROM g")))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(pg ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE")))
        << q.lastError().text().toStdString();
    const QString sql = QStringLiteral("select top 100 DESCRIPCION,IDARTICULO from V_TARMENO where (DESCRIPCION like "
                                       "'%%1%' or IDARTICULO like '%%1%' )  and SUSPENDIDO = 0 order by DESCRIPCION");
    const char* const textos[] = {"5", "00", "a", "12", "ñ", "zq"};
    const auto filasDe = [&](const char* texto) {
        AdoRecordset rs;
        rs.Open(sql.arg(QString::fromUtf8(texto)), &cn);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.value(1).toString().trimmed() + u':' + rs.value(0).toString();
        return out.join(u'|').toStdString();
    };
    std::vector<std::string> porIndice;
    for (const char* texto : textos) {
        SCOPED_TRACE(texto);
        porIndice.push_back(filasDe(texto));
        if (std::string(texto) == "zq" || std::string(texto) == "ñ")
            continue;
        const auto st = cn.dialect()->rewrite(sql.arg(QString::fromUtf8(texto)));
        ASSERT_EQ(st.size(), 1u);
        const QString plan = dbtest::planDe(q, st[0], pg);
        EXPECT_TRUE(plan.contains(QLatin1String("buscador"), Qt::CaseInsensitive)) << plan.toStdString();
        EXPECT_FALSE(pg ? plan.contains(QLatin1String("Sort")) : plan.contains(QLatin1String("TEMP B-TREE")))
            << st[0].text.toStdString() << "\n" << plan.toStdString();
    }
    // a NULL description whose code holds the text comes first
    const std::string primera = porIndice[0].substr(0, porIndice[0].find('|'));
    EXPECT_TRUE(!primera.empty() && primera.back() == ':') << porIndice[0];
    // the same statement on a table without the indexes: the engine sorts
    for (const char* s : {"DROP INDEX IX_V_TARMENO_BUSCADOR", "DROP INDEX IX_V_TARMENO_DESCRIPCION"})
        ASSERT_TRUE(q.exec(pg ? QString::fromLatin1(s).toLower() : QString::fromLatin1(s))) << s;
    for (size_t i = 0; i < std::size(textos); ++i) {
        SCOPED_TRACE(textos[i]);
        EXPECT_EQ(filasDe(textos[i]), porIndice[i]);
    }
}

// The embedded engine keeps the index and its search table in the order of
// the description: a description the text collation sorts first never gets
// a later key (capitals, accents, blanks, characters that fold to ASCII,
// short and empty texts, NULL), so a first page read from the smallest
// keys only gives the rows and order of the scan for every page size.
TEST_P(Trigramas, TheSearchKeyFollowsTheDescriptionsOrder)
{
    const bool sqlite = GetParam() == Engine::SQLite;
    const QStringList textos = {
        QString(), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("A"),
        QStringLiteral("ab"), QStringLiteral("ab\t"), QStringLiteral("ab "), QStringLiteral("AB  x"),
        QStringLiteral("abc"), QStringLiteral("abcd"), QStringLiteral("ABCDE"), QStringLiteral("abcz"),
        QStringLiteral("abd"), QStringLiteral("árbol"), QStringLiteral("Árbol"), QStringLiteral("arbol"),
        QStringLiteral("Arbolito"), QStringLiteral("zapato"), QStringLiteral("Zapato"), QStringLiteral("ñandú"),
        QStringLiteral("Ñandu"), QStringLiteral("nandu"), QStringLiteral("\u212Aelvin"), QStringLiteral("kelvin"),
        QStringLiteral("Kz"), QStringLiteral("0001"), QStringLiteral("1"), QStringLiteral("~~~"),
        QStringLiteral("a\u00E9b"), QStringLiteral("ae"), QStringLiteral("\U0001F600 cara"), QStringLiteral("\uFFFD"),
        QStringLiteral("  Yerba"), QStringLiteral("YERBA MATE"), QStringLiteral("yerba mate"), QStringLiteral("yerbb"),
    };
    QSqlQuery q(cn.db());
    // (the key is the embedded engine's; the pages below are both engines')
    if (sqlite) {
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TEMP TABLE textos (t VARCHAR(40) COLLATE VLNOCASE)")));
        q.prepare(QStringLiteral("INSERT INTO textos VALUES (?)"));
        for (const QString& t : textos) {
            q.addBindValue(t.isNull() ? QVariant() : QVariant(t));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT a.t, b.t FROM textos a, textos b WHERE (a.t IS NULL OR a.t < b.t) "
                                          "AND b.t IS NOT NULL AND tsql_orden(a.t, 0) > tsql_orden(b.t, 0)")));
        while (q.next())
            ADD_FAILURE() << q.value(0).toString().toStdString() << " sorts before "
                          << q.value(1).toString().toStdString() << " with a later key";
        // the row's own rowid comes back from its key; one that does not fit is refused
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT tsql_orden('Yerba', 2147483647) & 2147483647, tsql_orden(NULL, 7)")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toLongLong(), 2147483647LL);
        EXPECT_EQ(q.value(1).toLongLong(), 7LL);
        for (const char* sql : {"SELECT tsql_orden('a', 2147483648)", "SELECT tsql_orden('a', -1)"})
            EXPECT_FALSE(q.exec(QString::fromLatin1(sql))) << sql;
    }

    // every one of them an item whose code holds "qqz": the candidates span
    // every key, the page's cut falls anywhere
    int n = 0;
    for (const QString& t : textos)
        for (int copia = 0; copia < 2; ++copia) {
            ++n;
            cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO, Usuario) "
                                      "VALUES (%1, %2, %3, 'trg')")
                           .arg(DB_Dll::Comillas(QStringLiteral("QQZ%1").arg(n, 3, 10, QLatin1Char('0')).rightJustified(25, u' ')),
                                t.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(t), QString::number(n % 5 == 0)));
        }
    copiaFiel();
    const QString solo = QStringLiteral("DESCRIPCION");
    for (int top = 1; top <= 2 * n; top += (top < 12 ? 1 : 7)) {
        SCOPED_TRACE("TOP " + std::to_string(top));
        EXPECT_TRUE(leePagina(QStringLiteral("%qqz%"), top));
        EXPECT_EQ(filas(QStringLiteral("%qqz%"), false, top), filas(QStringLiteral("%qqz%"), true, top));
        EXPECT_EQ(filas(QStringLiteral("%qqz%"), false, top, solo), filas(QStringLiteral("%qqz%"), true, top, solo));
    }
    if (!sqlite)
        return;
    // an item under a rowid its key cannot hold (only written by hand) is
    // refused, and nothing changes
    const std::string antes = copia(QStringLiteral("V_TARMENO"));
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO V_TARMENO (rowid, ID, IDARTICULO, DESCRIPCION, Usuario) "
                                       "VALUES (3000000000, 3000000000, 'FUERA', 'Fuera de rango', 'trg')")));
    EXPECT_EQ(copia(QStringLiteral("V_TARMENO")), antes);
    copiaFiel();
}

}  // namespace
