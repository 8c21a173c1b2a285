// The review of drafts without a window, on SQLite and PostgreSQL: whose
// drafts a user may review, the per-user review rows rebuilt from the
// drafts (one row per item, groups numbered by their text, live prices
// beside the new ones, quotes in texts, groups beyond the table's eight)
// and the grid statement with its threshold run on the engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "../priceeditor/precios_util.h"
#include "data/db_dll.h"
#include "sheet/drafts/revisionborrador.h"

namespace {

using namespace preciostest;
using RevisionBorrador::TipoCodigo;

// Small helpers insert items, drafts and live prices, the code under test turns them into review
// rows or a grid statement, and the checks read the result back with SQL. The database tests share
// one fixture, which opens a base for the engine under test and empties the tables they fill.
// Drafts and live prices must be in place before GeneraAuxiliarBorrador runs, because its rows are
// a copy taken at that moment. The last test compares statement text only and needs no database.
QString q(const QString& t) { return DB_Dll::Comillas(t); }
// Codes are stored in the form FormateaCodigo gives for 25 characters, so inserts and lookups both
// go through here; a bare "1" might not match its own row.
QString cod(const QString& c) { return Utilidades::FormateaCodigo(c, 25); }

// The barcode is "779" plus the code, so item 1 gets 7791. Only DTO7 to DTO9 are filled; the
// discounts left out show as blanks in the review's DESCUENTOS text. An empty type is stored as
// NULL.
void articulo(const QString& c, const QString& descripcion, const QString& tipo = QString())
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRA, IDTIPO, DTO7, DTO8, DTO9) VALUES ("
            + q(cod(c)) + ", " + q(descripcion) + ", " + q("779" + c) + ", "
            + (tipo.isEmpty() ? QStringLiteral("NULL") : q(tipo)) + ", 0, 0, 5)");
}

// The price goes into the SQL as it stands, so it must be a number with a decimal point. The fixed
// cost 80, PRECIO1 70, DTO1 10 and REC1 4 differ from the item's own values, so a check can tell
// which of the two rows a review column was read from.
void borrador(const QString& c, const QString& lista, const QString& nombre, const QString& precio4,
              const QString& usuario = QStringLiteral("ADMIN"), const QString& tipo = QStringLiteral("V"))
{
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, PRECIO1, PRECIO2, "
            "PRECIO3, PRECIO4, PRECIO9, PRECIO10, DTO1, DTO2, DTO3, REC1, USUARIO, IDARTICULOPROVEEDOR) VALUES ("
            + q(lista) + ", " + q(tipo) + ", " + q(cod(c)) + ", " + q(nombre) + ", 80, 70, 2, 3, " + precio4
            + ", 11, 12, 10, 0, 0, 4, " + q(usuario) + ", 'PROV-" + c + "')");
}

void vivo(const QString& c, const QString& lista, const QString& precio4)
{
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO4) VALUES (" + q(lista) + ", 'V', "
            + q(cod(c)) + ", " + precio4 + ")");
}

// A null reads as 0 here; a check that must tell them apart uses valor() and isNull().
double num(const QString& sql) { return valor(sql).toDouble(); }

class Revision : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        // A fatal failure inside a helper returns only from that helper. The wrapper ends SetUp
        // too, so the statements below never run without an open base.
        ASSERT_NO_FATAL_FAILURE(abreBase(GetParam(), QStringLiteral("revborrador")));
        // Class 4 makes PRECIO4 the sale price, the column that borrador() and vivo() fill.
        cfg(QStringLiteral("ClasePrecioVenta"), QStringLiteral("4"));
        for (const char* t : {"V_MA_PRECIOS_BORRADOR", "AUX_BORRADOR_PRECIOS", "V_MA_PRECIOS", "V_TARMENO"})
            ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // The type is deleted first because the base may already hold it. The tab in its
        // description lets the rebuild test check that the brand comes out with a space.
        ejecuta("DELETE FROM V_TA_TIPOARTICULO WHERE IDTIPO = 'T1'");
        ejecuta("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T1', 'MARCA\tUNO')");
    }
    void TearDown() override { cierra(); }

    // The group number of a text in the last rebuild.
    static int grupo(const RevisionBorrador::Reconstruccion& r, const QString& texto)
    {
        // Entry 0 is a blank placeholder, so an index in the list is also the number in the
        // GRUPOLISTA column name. Case is ignored because "Lista Dos" and "LISTA DOS" are one
        // group, under whichever spelling was kept.
        for (int i = 1; i < r.grupos.size(); ++i)
            if (r.grupos[i].compare(texto, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // The user is part of the lookup because several reviewers can hold a row for the same item.
    static QString aux(const QString& columna, const QString& c, const QString& usuario = QStringLiteral("ADMIN"))
    {
        return "SELECT " + columna + " FROM AUX_BORRADOR_PRECIOS WHERE IDARTICULO = " + q(cod(c))
            + " AND USUARIO = " + q(usuario);
    }
};

TEST_P(Revision, UsersOfTheListByRightsAndOwnDrafts)
{
    ejecuta("DELETE FROM TA_USUARIOS WHERE NOMBRE = 'FANTASMA'");
    articulo("1", "UNO");
    struct Caso {
        const char* usuario;
        bool propio;  // a draft of the user's own
        QStringList entradas;
        const char* elegido;
        bool administrador;
    };
    const Caso casos[] = {
        {"ADMIN", false, {"Todos", "VENDEDOR", "ZETA"}, "Todos", true},
        {"ADMIN", true, {"Todos", "ADMIN", "VENDEDOR", "ZETA"}, "ADMIN", true},
        {"VENDEDOR", true, {"VENDEDOR"}, "VENDEDOR", false},
        {"VENDEDOR", false, {}, "", false},
        {"FANTASMA", true, {"FANTASMA"}, "FANTASMA", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + (c.propio ? " with own drafts" : " without"));
        const QString u = QString::fromLatin1(c.usuario);
        ejecuta("DELETE FROM V_MA_PRECIOS_BORRADOR");
        borrador("1", "   1", "L", "1", QStringLiteral("ZETA"));
        // VENDEDOR's draft is left out only when he is the user and should have none. ZETA's draft
        // is still there then, so his empty list is due to his rights and not to an empty table.
        if (c.propio || u != QLatin1String("VENDEDOR"))
            borrador("1", "   1", "L", "1", QStringLiteral("VENDEDOR"));
        if (c.propio && u != QLatin1String("VENDEDOR"))
            borrador("1", "   2", "L", "1", u);
        const RevisionBorrador::ListaUsuarios l = RevisionBorrador::Usuarios(u);
        QStringList resto = l.entradas;
        if (!resto.isEmpty() && resto.first() == QLatin1String("Todos"))
            resto.removeFirst();
        std::sort(resto.begin(), resto.end());
        QStringList esperado = c.entradas;
        if (!esperado.isEmpty() && esperado.first() == QLatin1String("Todos")) {
            esperado.removeFirst();
            ASSERT_FALSE(l.entradas.isEmpty());
            EXPECT_EQ(l.entradas.first(), QStringLiteral("Todos"));
        }
        EXPECT_EQ(resto, esperado);
        EXPECT_EQ(l.administrador, c.administrador);
        // A negative selection means that nothing is chosen and is compared as an empty text.
        EXPECT_EQ(l.seleccion >= 0 ? l.entradas[l.seleccion] : QString(), QString::fromLatin1(c.elegido));
    }
}

TEST_P(Revision, RebuildPivotsTheDraftsOfAnItemIntoOneRowPerUser)
{
    // The description is one character longer than the 50 that the review row keeps.
    articulo("1", QString(51, QLatin1Char('X')), QStringLiteral("T1"));
    articulo("2", QStringLiteral("D'ANGELO"));
    vivo("1", "   1", "150");
    vivo("1", "   3", "10");
    borrador("1", "   1", "LISTA UNO", "200");
    borrador("1", "   2", "Lista Dos", "300");   // no live row: 0
    borrador("1", "   3", "LISTA TRES", "20");
    borrador("2", "   2", "LISTA DOS", "55", QStringLiteral("ZETA"));
    borrador("1", "   9", "MASIVO", "999", QStringLiteral("ADMIN"), QStringLiteral("M"));
    // another reviewer's row, and a stale row of our own
    ejecuta("INSERT INTO AUX_BORRADOR_PRECIOS (IDARTICULO, USUARIO, GRUPOLISTA1) VALUES (" + q(cod("1"))
            + ", 'OTRO', 7)");
    ejecuta("INSERT INTO AUX_BORRADOR_PRECIOS (IDARTICULO, USUARIO, GRUPOLISTA1) VALUES (" + q(cod("9"))
            + ", 'ADMIN', 7)");

    const RevisionBorrador::Reconstruccion r = RevisionBorrador::GeneraAuxiliarBorrador(QStringLiteral("todos"),
                                                                                       QStringLiteral("ADMIN"));
    EXPECT_EQ(r.grupos.size(), 4) << r.grupos.join(QLatin1Char('|')).toStdString();  // "   2" once, "M" never
    EXPECT_TRUE(r.omitidos.isEmpty());
    EXPECT_TRUE(r.grupos.first().isEmpty());
    const int g1 = grupo(r, QStringLiteral("   1 - LISTA UNO"));
    const int g2 = grupo(r, QStringLiteral("   2 - LISTA DOS"));
    const int g3 = grupo(r, QStringLiteral("   3 - LISTA TRES"));
    // These stop the test when a group is missing, since -1 would build the column name
    // GRUPOLISTA-1 below.
    ASSERT_GT(g1, 0);
    ASSERT_GT(g2, 0);
    ASSERT_GT(g3, 0);
    const auto n = [](int g) { return QString::number(g); };

    // Items 1 and 2 only: the stale row of item 9 is gone, while the other reviewer's row, checked
    // next, is untouched.
    EXPECT_EQ(num(QStringLiteral("SELECT COUNT(*) FROM AUX_BORRADOR_PRECIOS WHERE USUARIO = 'ADMIN'")), 2);
    EXPECT_EQ(num(aux("GRUPOLISTA1", "1", "OTRO")), 7);
    EXPECT_EQ(num(aux("GRUPOLISTA" + n(g1), "1")), 200);
    EXPECT_EQ(num(aux("GRUPOLISTA" + n(g1) + "ANT", "1")), 150);
    EXPECT_EQ(num(aux("GRUPOLISTA" + n(g2), "1")), 300);
    EXPECT_EQ(num(aux("GRUPOLISTA" + n(g2) + "ANT", "1")), 0);
    EXPECT_EQ(num(aux("GRUPOLISTA" + n(g3), "1")), 20);
    EXPECT_EQ(num(aux("GRUPOLISTA" + n(g3) + "ANT", "1")), 10);
    EXPECT_EQ(num(aux("GRUPOLISTA" + n(g2), "2")), 55);
    // Item 2 has no draft in list 1, so the new price is null, not 0.
    EXPECT_TRUE(valor(aux("GRUPOLISTA" + n(g1), "2")).isNull());
    EXPECT_EQ(valor(aux("DESCRIPCION", "1")).toString(), QString(50, QLatin1Char('X')));
    EXPECT_EQ(valor(aux("DESCRIPCION", "2")).toString(), QStringLiteral("D'ANGELO"));
    EXPECT_EQ(valor(aux("MARCA", "1")).toString(), QStringLiteral("MARCA UNO"));
    EXPECT_EQ(valor(aux("CODIGOPROVEEDOR", "1")).toString().trimmed(), QStringLiteral("PROV-1"));
    EXPECT_EQ(valor(aux("EAN", "1")).toString().trimmed(), QStringLiteral("7791"));
    // the cost build-up is the item's (it has no base draft): a list
    // draft's class prices and discounts are the list's, its cost a new one
    EXPECT_EQ(valor(aux("DESCUENTOS", "1")).toString(), QStringLiteral(" +  +  +  +  +  + 0 + 0 + 5"));
    // The drafts' REC1 of 4 must not appear: the item has no surcharges, which leaves three blank
    // places.
    EXPECT_EQ(valor(aux("RECARGOS", "1")).toString(), QStringLiteral(" +  + "));
    EXPECT_EQ(num(aux("COSTO", "1")), 80);
    // The drafts' PRECIO1 of 70 belongs to the list, so it must not show as the supplier's price.
    EXPECT_EQ(num(aux("PRECIO_PROVEEDOR", "1")), 0);
    EXPECT_TRUE(testsupport::op().messages().empty());

    // one author only
    const RevisionBorrador::Reconstruccion z = RevisionBorrador::GeneraAuxiliarBorrador(QStringLiteral("ZETA"),
                                                                                       QStringLiteral("ADMIN"));
    // Groups are numbered anew on each rebuild: list 2 alone is now group 1, so item 2's price of
    // 55 moves to GRUPOLISTA1.
    EXPECT_EQ(z.grupos, (QStringList{QString(), QStringLiteral("   2 - LISTA DOS")}));
    EXPECT_EQ(num(QStringLiteral("SELECT COUNT(*) FROM AUX_BORRADOR_PRECIOS WHERE USUARIO = 'ADMIN'")), 1);
    EXPECT_EQ(num(aux("GRUPOLISTA1", "2")), 55);
}

TEST_P(Revision, ANinthGroupIsNamedAndLeftOutOfTheRow)
{
    articulo("1", QStringLiteral("UNO"));
    // List i is priced i * 10, so a price tells which list it came from.
    for (int i = 1; i <= 9; ++i)
        borrador("1", Utilidades::AlineaDerecha(QString::number(i), 4), QStringLiteral("L"), QString::number(i * 10));
    testsupport::op().pushAnswer(Msg::Ok);
    const RevisionBorrador::Reconstruccion r = RevisionBorrador::GeneraAuxiliarBorrador(QStringLiteral("ADMIN"),
                                                                                       QStringLiteral("ADMIN"));
    // Nine entries are the blank one and the eight groups that fit; the ninth group is only in
    // omitidos.
    EXPECT_EQ(r.grupos.size(), 9);
    ASSERT_EQ(r.omitidos.size(), 1);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages().front(),
              "Hay borradores en mas de 8 grupos de listas; no se muestran: " + r.omitidos.first());
    // No order of groups is assumed. The list number is read back from the group's text: "   3 -
    // L" gives 3, so that column must hold 30.
    for (int g = 1; g <= 8; ++g)
        EXPECT_EQ(num(aux("GRUPOLISTA" + QString::number(g), "1")),
                  r.grupos[g].trimmed().section(QLatin1Char(' '), 0, 0).toInt() * 10);
}

TEST_P(Revision, TheThresholdKeepsRowsThatMoveMoreThanIt)
{
    // differences 110, exactly 100, and 200 in group 3 only
    ejecuta("INSERT INTO AUX_BORRADOR_PRECIOS (IDARTICULO, USUARIO, GRUPOLISTA1, GRUPOLISTA1ANT) VALUES ('A', "
            "'ADMIN', 150, 40), ('B', 'ADMIN', 150, 50)");
    ejecuta("INSERT INTO AUX_BORRADOR_PRECIOS (IDARTICULO, USUARIO, GRUPOLISTA3, GRUPOLISTA3ANT) VALUES ('C', "
            "'ADMIN', 300, 500)");
    // This row moves by 900, more than any threshold below, but belongs to another user and must
    // never be listed.
    ejecuta("INSERT INTO AUX_BORRADOR_PRECIOS (IDARTICULO, USUARIO, GRUPOLISTA1, GRUPOLISTA1ANT) VALUES ('D', "
            "'OTRO', 900, 0)");
    const QStringList grupos{QString(), QStringLiteral("   1 - UNO"), QStringLiteral("   2 - DOS"),
                             QStringLiteral("   3 - TRES")};
    // The limit is strict: at 100, B's difference of exactly 100 drops out. "0", "abc" and "-5"
    // all switch the filter off, and 150 leaves only C with its 200.
    const struct {
        const char* umbral;
        QStringList filas;
    } casos[] = {{"100", {"A", "C"}}, {"0", {"A", "B", "C"}}, {"abc", {"A", "B", "C"}}, {"-5", {"A", "B", "C"}},
                 {"150", {"C"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.umbral);
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(
            RevisionBorrador::SentenciaGrilla(TipoCodigo::Interno, grupos, QString::fromLatin1(c.umbral),
                                              QStringLiteral("ADMIN")),
            rs);
        ASSERT_TRUE(rs.isOpen());
        QStringList filas;
        // The rows are compared in the order read, so this also checks that the statement sorts by
        // code.
        for (; !rs.EOF_(); rs.MoveNext())
            filas << rs.value(0).toString().trimmed();
        EXPECT_EQ(filas, c.filas);
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Revision, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

TEST(SentenciaRevision, TheGroupColumnsTheFilterAndTheOrder)
{
    const QString base =
        QStringLiteral(",DESCRIPCION,PRESENTACION,MARCA,CODIGOARTPROVEEDOR,PRECIO_PROVEEDOR,DESCUENTOS,RECARGOS,"
                       "PRECIO_FLETE,PRECIO_SEGURO,COSTO");
    // A threshold of 0 adds no condition. The single group brings two columns, and the previous
    // price takes a short heading cut from the start of the group's text.
    EXPECT_EQ(RevisionBorrador::SentenciaGrilla(TipoCodigo::Interno, {QString(), QStringLiteral("1 - LISTA PUBLICO")},
                                                QStringLiteral("0"), QStringLiteral("USUARIO1")),
              "SELECT IDARTICULO" + base
                  + ",GRUPOLISTA1 AS [1 - LISTA PUBLICO] ,GRUPOLISTA1ANT AS [ANT_1 -]  FROM AUX_BORRADOR_PRECIOS "
                    "WHERE USUARIO = 'USUARIO1'  ORDER BY  [IDARTICULO] ASC");
    // the shortest decimal text of the threshold, the user quoted, the
    // code kind's column and order
    const QString s = RevisionBorrador::SentenciaGrilla(TipoCodigo::EAN, {QString()}, QStringLiteral("12,50"),
                                                        QStringLiteral("D'ANGELO"));
    // No group is listed here, so there are no price columns, yet the filter still compares all
    // eight pairs. The decimal comma of "12,50" becomes a point, as SQL needs.
    EXPECT_EQ(s, "SELECT EAN" + base
                     + " FROM AUX_BORRADOR_PRECIOS WHERE USUARIO = 'D''ANGELO' and ((ABS(GrupoLista1-GrupoLista1Ant) "
                       "> 12.5) OR (ABS(GrupoLista2-GrupoLista2Ant) > 12.5 AND ABS(GrupoLista2-GrupoLista2Ant)  <> 0) "
                       "OR (ABS(GrupoLista3-GrupoLista3Ant) > 12.5 AND ABS(GrupoLista3-GrupoLista3Ant)  <> 0) OR "
                       "(ABS(GrupoLista4-GrupoLista4Ant) > 12.5 AND ABS(GrupoLista4-GrupoLista4Ant)  <> 0) OR "
                       "(ABS(GrupoLista5-GrupoLista5Ant) > 12.5 AND ABS(GrupoLista5-GrupoLista5Ant)  <> 0) OR "
                       "(ABS(GrupoLista6-GrupoLista6Ant) > 12.5 AND ABS(GrupoLista6-GrupoLista6Ant)  <> 0) OR "
                       "(ABS(GrupoLista7-GrupoLista7Ant) > 12.5 AND ABS(GrupoLista7-GrupoLista7Ant)  <> 0) OR "
                       "(ABS(GrupoLista8-GrupoLista8Ant) > 12.5 AND ABS(GrupoLista8-GrupoLista8Ant)  <> 0))  ORDER "
                       "BY  [EAN] ASC");
    // A group list without even the blank entry and an empty threshold are accepted too.
    EXPECT_TRUE(RevisionBorrador::SentenciaGrilla(TipoCodigo::Proveedor, {}, QString(), QStringLiteral("U"))
                    .startsWith(QStringLiteral("SELECT CODIGOPROVEEDOR,")));
}

}  // namespace
