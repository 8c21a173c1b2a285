// A text anywhere in the item's description or code (LIKE '%text%', the
// code search box's statement): answered through the trigram index where
// the text allows it, with the same rows in the same order as the scan, on
// both engines; and the index follows every change of the items.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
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

    // The box's statement for a pattern: the rows as "code:description|...".
    std::string filas(const QString& patron, bool escaneo)
    {
        // an ESCAPE clause (with a character no pattern here holds) is read
        // by the scan only: the same condition, answered without the index
        const QString esc = escaneo ? QStringLiteral(" ESCAPE '~'") : QString();
        const QString p = DB_Dll::Comillas(patron);
        const QString sql = QStringLiteral("SELECT TOP 100 DESCRIPCION, IDARTICULO FROM V_TARMENO "
                                           "WHERE (DESCRIPCION LIKE %1%2 OR IDARTICULO LIKE %1%2) "
                                           "AND SUSPENDIDO = 0 AND Usuario = 'trg' ORDER BY DESCRIPCION, IDARTICULO")
                                .arg(p, esc);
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
        tabla.emplace_back(patron, c.filas);
    }
    comparar(tabla);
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
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'Dulce de leche' WHERE IDARTICULO = 'M1'"));
    EXPECT_EQ(filas(p, false), "");
    EXPECT_EQ(filas(QStringLiteral("%DULCE%"), false), "M1:Dulce de leche");
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET IDARTICULO = 'MERMELADA9' WHERE IDARTICULO = 'M1'"));
    EXPECT_EQ(filas(p, false), "MERMELADA9:Dulce de leche");
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET PRECIO1 = 10 WHERE IDARTICULO = 'MERMELADA9'"));
    EXPECT_EQ(filas(p, false), "MERMELADA9:Dulce de leche");
    cn.Execute(QStringLiteral("DELETE FROM V_TARMENO WHERE IDARTICULO = 'MERMELADA9'"));
    EXPECT_EQ(filas(p, false), "");
    EXPECT_EQ(filas(QStringLiteral("%dulce%"), false), "");
    // a batch in one transaction, rolled back: the index goes back with it
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Usuario) VALUES ('M2', 'Mermelada light', 'trg')"));
    EXPECT_EQ(filas(p, false), "M2:Mermelada light");
    cn.RollbackTrans();
    EXPECT_EQ(filas(p, false), "");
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
                                  "DROP INDEX IX_V_TARMENO_BUSQUEDA"};
    const char* const quitarPg[] = {"DROP INDEX ix_v_tarmeno_descripcion_trgm", "DROP INDEX ix_v_tarmeno_idarticulo_trgm",
                                    "DROP INDEX ix_v_tarmeno_busqueda"};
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

}  // namespace
