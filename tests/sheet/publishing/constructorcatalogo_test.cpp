// The catalogue's rows built from a price list or the item master, on a
// copy of the demo database (SQLite and PostgreSQL).
#include <QRegularExpression>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "pgserver.h"
#include "sheet/publishing/constructorcatalogo.h"
#include "tienda_fixture.h"

namespace {

using namespace ConstructorCatalogo;

// Runs the catalogue builder on each database engine and checks the rows it leaves in V_MV_INSERT.
// A test opens its own copy, changes prices, items or settings by SQL, calls Construye, then
// compares the returned Resultado with what filas and cuenta read back. These helpers and the
// builder share the connection behind ModGlobal::gDB(), so SetUp has to open the copy before any
// of them is used. The last test needs no database: it checks the SQL text of a single row and the
// choice of price column.
class Catalogo : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            // Leaves SetUp before a copy is opened when no PostgreSQL server can be had; the cast
            // below only marks pg as used.
            PG_SERVER_OR_SKIP(pg);
            (void)pg;
        }
        tiendatest::abreCopiaSuite(QStringLiteral("CATALOGO"), GetParam());
        testsupport::op().clear();
    }
    void TearDown() override { ModGlobal::liberarConexiones(); }
    static void sql(const QString& s) { ModGlobal::gDB().gCnn().Execute(s); }
    static void cfg(const QString& clave, const QString& valor) { ModGlobal::GrabaCfg(clave, valor); }
    // The catalogue's rows: code|list|type|cost|price|until, by code.
    static QStringList filas(int catalogo)
    {
        QStringList r;
        AdoRecordset rs;
        // The text has nine fields: after the date come the description, FINALIZADO and a mark for
        // the load date, which is empty when there is a date and "sin fecha" when it is Null. The
        // fixed order lets two readings be compared as whole lists.
        ModGlobal::gDB().AbrirRecordset(
            QStringLiteral("SELECT IdArticulo, IdLista, marca, COSTO, PRECIO, VigenciaHasta, DescripcionArticulo, "
                           "FINALIZADO, FECHACARGA FROM V_MV_INSERT WHERE IdInsert = %1 ORDER BY IdArticulo")
                .arg(catalogo),
            rs);
        // A query that did not open gives an empty list, the same as a catalogue without rows.
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            r << QStringList{Utilidades::ValorCampoTexto(rs.Fields(0).Value()).trimmed(),
                             Utilidades::ValorCampoTexto(rs.Fields(1).Value()).trimmed(),
                             Utilidades::ValorCampoTexto(rs.Fields(2).Value()).trimmed(),
                             rs.Fields(3).Moneda().toString(),
                             rs.Fields(4).Moneda().toString(),
                             rs.Fields(5).Value().toDate().toString(Qt::ISODate),
                             Utilidades::ValorCampoTexto(rs.Fields(6).Value()),
                             Utilidades::ValorCampoTexto(rs.Fields(7).Value()),
                             rs.Fields(8).Value().isNull() ? QStringLiteral("sin fecha") : QString()}
                     .join(u'|');
        return r;
    }
    // Gives the first column of the first row, or -1 when the query did not open or had no row, so
    // a failed count cannot pass for a real 0.
    static int cuenta(const QString& consulta)
    {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(consulta, rs);
        return rs.isOpen() && !rs.EOF_() ? rs.Fields(0).Value().toInt() : -1;
    }
};

TEST_P(Catalogo, AListsPricedRowsReplaceTheCataloguesRows)
{
    // List 5 in the demo's sale class, one price 0 and one Null; an old row
    // of the catalogue and a row of another catalogue.
    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    // The class is part of the column's name: class 4 reads PRECIO4.
    const QString precio = "PRECIO" + clase;
    // List ids are matched with their padding, four characters with the digit last, while item
    // codes are compared through LTRIM.
    sql("UPDATE V_MA_PRECIOS SET " + precio + " = 0 WHERE IDLISTA = '   5' AND LTRIM(IDARTICULO) = '2'");
    sql("UPDATE V_MA_PRECIOS SET " + precio + " = NULL WHERE IDLISTA = '   5' AND LTRIM(IDARTICULO) = '3'");
    sql(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'ACEITE D''ORO', IDTIPO = '   2' WHERE LTRIM(IDARTICULO) = '1'"));
    sql(QStringLiteral("UPDATE V_MA_PRECIOS SET DESCRIPCIONARTICULO = 'ACEITE D''ORO', COSTO = 1234.5 "
                       "WHERE IDLISTA = '   5' AND LTRIM(IDARTICULO) = '1'"));
    // The new build has to remove this row, since the list has no such item.
    sql(QStringLiteral("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo, FINALIZADO) VALUES (5, 'VIEJO', 1)"));
    cfg(QStringLiteral("PELK_LISTAPR"), QStringLiteral("1"));
    cfg(QStringLiteral("PELK_ClasePr"), clase);
    // A Null price is not greater than 0 in SQL, so this one condition leaves out both item 2 and
    // item 3.
    const int lista5 = cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDLISTA = '   5' AND " + precio + " > 0");
    ASSERT_GT(lista5, 3);
    // Taken before the build and compared after it: replacing catalogue 5 must not touch the rows
    // of other catalogues.
    const int otros = cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_INSERT WHERE IdInsert <> 5"));

    QStringList vistos;
    // The callback receives an item code and answers whether to go on. It also hears of items that
    // end up without a row, as the check for item 3 shows further down.
    const Resultado r = Construye(ModGlobal::gDB(), QStringLiteral("5"), false, [&](const QString& c) {
        vistos << c.trimmed();
        return true;
    });
    ASSERT_EQ(r.fin, Resultado::Completo) << r.error.toStdString();
    EXPECT_EQ(r.filas, lista5);
    const QStringList f = filas(5);
    ASSERT_EQ(f.size(), lista5) << f.join('\n').toStdString();
    EXPECT_TRUE(f.filter("VIEJO").isEmpty());
    // Item 1: its type, the exact cost, the list's price of class 4, the
    // dates in the server's form, the apostrophe kept.
    const QString precio1 = Utilidades::ValorCampoTexto(ModGlobal::gDB().DatosTabla(
        QStringLiteral("V_MA_PRECIOS"), QStringLiteral("1"), precio, QStringLiteral("IDARTICULO"), 8,
        QStringLiteral("IDLISTA = '   5'")));
    // The anchored pattern picks item 1 without 10 or 11, and value(0) turns a missing row into an
    // empty text that fails the comparison. The type stored as '   2' reads 2 because filas trims
    // it, and the closing bar with nothing after it means that the load date is filled.
    EXPECT_EQ(f.filter(QRegularExpression("^1\\|")).value(0),
              "1|5|2|1234.5|" + Utilidades::TextoACur(precio1).toString() + "|9999-12-31|ACEITE D'ORO|false|")
        << f.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(f.filter(QRegularExpression("^2\\|")).isEmpty());   // price 0
    EXPECT_TRUE(f.filter(QRegularExpression("^3\\|")).isEmpty());   // no price
    EXPECT_TRUE(vistos.contains("3"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_INSERT WHERE IdInsert <> 5")), otros);
    EXPECT_TRUE(r.titulo.startsWith("Publicar Catalogo Nro 5 ")) << r.titulo.toStdString();
    EXPECT_TRUE(r.titulo.endsWith(" Clase de precio " + clase)) << r.titulo.toStdString();

    // "Ignorar precio 0" writes every row, the Null price as 0.
    const Resultado todos = Construye(ModGlobal::gDB(), QStringLiteral("5"), true, {});
    // Items 2 and 3, set to 0 and Null above, are the two extra rows.
    EXPECT_EQ(todos.filas, lista5 + 2);
    // Section 4 counts from 0, so it is the fifth field, the price.
    EXPECT_EQ(filas(5).filter(QRegularExpression("^3\\|")).value(0).section('|', 4, 4), "0");
}

TEST_P(Catalogo, TheCatalogueZeroTakesTheConfiguredListOrEveryActiveItem)
{
    // Item 4 is suspended for sale only, with SUSPENDIDO left as it was; that alone must keep it
    // out in every case below.
    sql(QStringLiteral("UPDATE V_TARMENO SET SUSPENDIDOV = 1 WHERE LTRIM(IDARTICULO) = '4'"));
    const int activos = cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE SUSPENDIDO = 0 AND SUSPENDIDOV = 0 "
                                              "AND PRECIO1 > 0"));
    // A blank setting and a missing one are different cases: with a blank list the item master is
    // used, with no list setting the result is Vacio. A class that is not exactly one of the
    // column numbers falls back to PRECIO1.
    const struct {
        const char* lista;   // nullptr: no setting
        const char* clase;   // nullptr: no setting
        Resultado::Fin fin;
        const char* columna;
    } casos[] = {
        {"", "9", Resultado::Completo, "PRECIO1"},   // every active item, class 9 reads precio1
        {"", "01", Resultado::Completo, "PRECIO1"},
        {"", nullptr, Resultado::Completo, "PRECIO1"},
        {"", "2", Resultado::Completo, "PRECIO2"},
        {nullptr, "2", Resultado::Vacio, nullptr},   // a blank list id: its (no) rows
    };
    for (const auto& c : casos) {
        // Both settings go first, so that nullptr means no row at all and not the value of the
        // case before.
        sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('PELK_LISTAPR', 'PELK_CLASEPR')"));
        if (c.lista)
            sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('PELK_LISTAPR', 'DATOS', '%1')")
                    .arg(QLatin1String(c.lista)));
        if (c.clase)
            sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('PELK_CLASEPR', 'DATOS', '%1')")
                    .arg(QLatin1String(c.clase)));
        // The settings were written by plain SQL and not through GrabaCfg, so the cached values
        // must be dropped or Construye would still see those of the previous case.
        ModGlobal::BorraCacheCfg(QString());
        const Resultado r = Construye(ModGlobal::gDB(), QStringLiteral("0"), false, {});
        EXPECT_EQ(r.fin, c.fin) << c.clase << " " << r.error.toStdString();
        // The earlier cases left rows in catalogue 0, so finding none here shows that an empty
        // result also clears the old ones.
        if (!c.columna) {
            EXPECT_TRUE(filas(0).isEmpty());
            continue;
        }
        // Counts with the column the case expects: for class 2 the items with PRECIO2 above 0, for
        // 9, 01 or no class those with PRECIO1 above 0.
        const int esperadas = cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE SUSPENDIDO = 0 AND "
                                                    "SUSPENDIDOV = 0 AND %1 > 0")
                                         .arg(QLatin1String(c.columna)));
        EXPECT_EQ(r.filas, esperadas) << c.clase;
        const QStringList f = filas(0);
        EXPECT_EQ(f.size(), esperadas) << c.clase;
        EXPECT_TRUE(f.filter(QRegularExpression("^4\\|")).isEmpty());
        EXPECT_EQ(f.value(0).section('|', 1, 1), "") << c.clase;   // IdLista: the empty list id
    }
    Q_UNUSED(activos);
}

TEST_P(Catalogo, ACancelOrAFailureKeepsThePreviousRows)
{
    cfg(QStringLiteral("PELK_ClasePr"), QStringLiteral("1"));
    ASSERT_EQ(Construye(ModGlobal::gDB(), QStringLiteral("1"), true, {}).fin, Resultado::Completo);
    const QStringList antes = filas(1);
    // The cancel below comes at the tenth item, so the list must be longer than that for the build
    // to stop halfway.
    ASSERT_GE(antes.size(), 12);

    int n = 0;
    // Answers true nine times and false on the tenth call. That n stays at 10 proves the builder
    // asks no more once it has been told to stop.
    const Resultado r = Construye(ModGlobal::gDB(), QStringLiteral("1"), true, [&](const QString&) { return ++n < 10; });
    EXPECT_EQ(r.fin, Resultado::Cancelado);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(filas(1), antes);

    // A line the database refuses (a code twice in the list's source).
    sql(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, PRECIO1) SELECT IDLISTA, 'C', "
                       "IDARTICULO, NOMBRE, 5 FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND LTRIM(IDARTICULO) = '7'"));
    const Resultado f = Construye(ModGlobal::gDB(), QStringLiteral("1"), true, {});
    EXPECT_EQ(f.fin, Resultado::Fallido);
    EXPECT_FALSE(f.error.isEmpty());
    EXPECT_EQ(filas(1), antes);

    // A catalogue number that is no number.
    EXPECT_EQ(Construye(ModGlobal::gDB(), QStringLiteral("1a"), true, {}).fin, Resultado::Fallido);
    // Catalogue 1 is the one to look at, because reading "1a" as 1 would have replaced its rows.
    EXPECT_EQ(filas(1), antes);
}

INSTANTIATE_TEST_SUITE_P(Motores, Catalogo, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

TEST(FilaCatalogo, DatesAndAmountsKeepOneFormWhateverTheWorkstation)
{
    // The end date is left unset, and the sentence must still carry 9999-12-31 as its third date.
    FilaCatalogo f;
    f.idInsert = 3;
    f.fechaCarga = QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9));
    f.vigenciaDesde = f.fechaCarga;
    f.idLista = QStringLiteral("1");
    f.marca = QStringLiteral("   1");
    // The apostrophes here and in the description must come out doubled, or they would end the SQL
    // text early.
    f.idArticulo = QStringLiteral("O'K");
    f.descripcion = QStringLiteral("D'ORO");
    f.costo = Currency::fromString(QStringLiteral("12.5"));
    // Four decimals must arrive uncut, with a point and without quotes.
    f.precio = Currency::fromString(QStringLiteral("1234.5678"));
    const QString s = SentenciaFila(f);
    EXPECT_TRUE(s.contains("'2026-03-05T14:05:09', '2026-03-05T14:05:09', '9999-12-31T00:00:00',3,")) << s.toStdString();
    EXPECT_TRUE(s.endsWith(",'1','   1','O''K','D''ORO' ,12.5,1234.5678)")) << s.toStdString();
    EXPECT_EQ(ColumnaPrecio(QStringLiteral("8")), "precio8");
    // The class is compared as it stands, neither trimmed nor read as a number: " 2" and "01" give
    // precio1, not precio2 or a match by value.
    for (const char* otra : {"0", "9", "01", " 2", " ", ""})
        EXPECT_EQ(ColumnaPrecio(QLatin1String(otra)), "precio1") << otra;
}

}  // namespace
