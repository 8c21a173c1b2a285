// The sale-price grid without a window: its recomputation over a grid in
// memory, its widths, and its load from the suite's schema on SQLite and
// PostgreSQL.

#include <gtest/gtest.h>

#include <set>

#include "../data/engine_util.h"
#include "../pricing/base_precios.h"
#include "data/esquema.h"
#include "item/rejillaventas.h"
#include "pricing/articulos_precios.h"
#include "platform/utilidades.h"
#include "testsupport.h"

namespace {

using preciostest::ejecuta;

// A grid of one data row in the loaded layout's order of the columns the
// recomputation reads.
struct Rejilla {
    // The order of these members matters: r is built from c and e, so both must be declared before
    // it. The tests change c and e after construction and r works with the changed values.
    CamposMapa c;
    EstadoArticulo e;
    RejillaVentas r{c, e};
    // Points at the grid that c hands out by reference, so it is good only as long as c lives.
    GrillaMemoria* g = nullptr;
    // With conIva false the fifth title reads "Otra", which leaves the recomputation without the
    // VAT column it looks up by title.
    explicit Rejilla(bool conIva = true)
    {
        e.mNombreClaseVenta = QStringLiteral("Minorista");
        e.mDecimales = 2;
        e.mDecimalesMarkup = 3;
        e.mPIVA = 21;
        // Row 0 holds the titles and rows 1 and 2 the data. A test that fills row 1 alone leaves
        // the mark-up cell of row 2 blank, and such a row is skipped.
        g = &c.agregaGrilla(QStringLiteral("MSFlexGrid6"), 3, 7);
        const char* t[] = {"LISTA O GRUPO", "MKTEORICO", "MK REAL", "Minorista ", conIva ? "ConIVA" : "Otra", "", "ID"};
        for (int col = 0; col < 7; ++col)
            g->setTextMatrix(0, col, QString::fromLatin1(t[col]));
        g->setTextMatrix(1, 0, QStringLiteral("GENERAL"));
        // The cursor starts outside MK REAL, which is column 2, so case a applies just where a
        // test moves it there.
        g->setCol(1);
        c.escribe(QStringLiteral("Costo"), QStringLiteral("100"));
        c.escribe(QStringLiteral("TasaIVA"), QStringLiteral("21"));
    }
    // Fills the three cells the recomputation works from in data row f: mark-up, sale price and
    // VAT mark, in columns 2, 3 and 4.
    void fila(int f, const char* mk, const char* venta, const char* iva)
    {
        g->setTextMatrix(f, 2, QString::fromLatin1(mk));
        g->setTextMatrix(f, 3, QString::fromLatin1(venta));
        g->setTextMatrix(f, 4, QString::fromLatin1(iva));
    }
};

// Sets the price step for one scope. The step is a static of Articulos, so without the restore in
// the destructor it would carry over into the tests that run later.
struct Redondeo {
    // Member initialisers run before the constructor body, so this takes the old step before the
    // body overwrites it.
    Currency antes = Articulos::gRedondeo;
    explicit Redondeo(const char* paso) { Articulos::gRedondeo = Currency::fromString(QString::fromLatin1(paso)); }
    ~Redondeo() { Articulos::gRedondeo = antes; }
};

// Cases a-f, first match wins; b and d write the mark-up decimals, f the
// price decimals; a sale price the grid works out (a, c, e) ends as the
// plain text of its value up to the price step, one the row holds (b, d,
// f: stored or typed) stays as written.
TEST(CalculaUtilidadGrid, CasosPorFila)
{
    // One row of input, the three switches and the cursor column that choose the case, and the two
    // cells expected afterwards. The note is printed when a check fails.
    struct Caso {
        const char* nota;
        const char* mk;
        const char* venta;
        const char* iva;
        bool respetaMK, respetaPrecio, editandoMK;
        int col;
        const char* mkEsperado;
        const char* ventaEsperada;
    };
    // The cost is 100 and the VAT 21 throughout. Without VAT a price of 130 is a mark-up of 30;
    // with VAT 157,3 / 1,21 = 130 gives the same 30. The other way round, a mark-up of 30 gives
    // 130, or 130 * 1,21 = 157,3. The decimals tell the cases apart: f writes "30,00" with
    // mDecimales = 2, b writes "30,000" with mDecimalesMarkup = 3.
    const Caso casos[] = {
        {"f: the mark-up follows", "10", "130,00", "0", false, false, false, 1, "30,00", "130,00"},
        {"f with VAT", "10", "157,3", "1", false, false, false, 1, "30,00", "157,3"},
        {"f: an empty ConIVA is no VAT", "10", "130", "", false, false, false, 1, "30,00", "130"},
        {"f: SI is VAT", "10", "157,3", "SI", false, false, false, 1, "30,00", "157,3"},
        {"f: N is no VAT", "10", "130", "N", false, false, false, 1, "30,00", "130"},
        {"b: price respected", "10", "130", "0", true, true, false, 1, "30,000", "130"},
        {"c: the price follows", "30", "999", "0", true, false, false, 1, "30", "130"},
        {"c with VAT", "30", "999", "S", true, false, false, 1, "30", "157,3"},
        {"d: mark-up 0, price respected", "0", "125", "0", true, true, false, 1, "25,000", "125"},
        {"e: mark-up 0: the cost without VAT", "0", "999", "1", true, false, false, 1, "0", "100"},
        {"a: editing MK REAL gives the price", "40", "1", "0", false, false, true, 2, "40", "140"},
        {"a: cursor in MK REAL, not editing: left as it stands", "40", "1,50", "0", true, false, false, 2, "40", "1,50"},
    };
    // A new grid and item state for each case, so that no switch or cell of one case reaches the
    // next.
    for (const Caso& k : casos) {
        Rejilla t;
        t.fila(1, k.mk, k.venta, k.iva);
        t.e.mRespetarMKUP = k.respetaMK;
        t.e.mRespetarPrecio = k.respetaPrecio;
        t.e.mEditandoMKReal = k.editandoMK;
        // Both a cases have the cursor in column 2; mEditandoMKReal then decides between working
        // out the price, 100 + 40 % = 140, and leaving the row as it is.
        t.g->setCol(k.col);
        t.r.CalculaUtilidadGrid();
        EXPECT_EQ(t.g->TextMatrix(1, 2), QString::fromLatin1(k.mkEsperado)) << k.nota;
        EXPECT_EQ(t.g->TextMatrix(1, 3), QString::fromLatin1(k.ventaEsperada)) << k.nota;
    }
}

// What is left as it was: cost 0 or no number, a save running, rows whose
// mark-up cell is blank, a price a row holds.
TEST(CalculaUtilidadGrid, LoQueNoSeToca)
{
    // The mark-up is a ratio to the cost, so neither a zero nor a text that is no number gives
    // anything to work with, and both cells keep their text.
    for (const char* costo : {"0", "abc"}) {
        Rejilla t;
        t.fila(1, "10", "130,00", "0");
        t.c.escribe(QStringLiteral("Costo"), QString::fromLatin1(costo));
        t.r.CalculaUtilidadGrid();
        EXPECT_EQ(t.g->TextMatrix(1, 2), QStringLiteral("10")) << costo;
        EXPECT_EQ(t.g->TextMatrix(1, 3), QStringLiteral("130,00")) << "not even rounded";
    }
    {
        Rejilla t;
        t.fila(1, "10", "130,00", "0");
        // The row would otherwise go from 10 to 30,00 as in case f; the flag alone holds it back.
        t.e.mGrabando = true;
        t.r.CalculaUtilidadGrid();
        EXPECT_EQ(t.g->TextMatrix(1, 2), QStringLiteral("10"));
    }
    {
        // A step of 0.05 would turn 130,01 into 130,00, so row 2 shows whether a held price gets
        // rounded.
        Redondeo paso("0.05");
        Rejilla t;
        // The mark-up cell is a single blank, not an empty text, and still counts as blank. The
        // row after it must be worked out all the same: 130,01 over 100 gives 30,01.
        t.fila(1, " ", "130,00", "0");
        t.fila(2, "10", "130,01", "0");
        t.r.CalculaUtilidadGrid();
        EXPECT_EQ(t.g->TextMatrix(1, 3), QStringLiteral("130,00")) << "a blank mark-up cell keeps its row";
        EXPECT_EQ(t.g->TextMatrix(2, 2), QStringLiteral("30,01"));
        EXPECT_EQ(t.g->TextMatrix(2, 3), QStringLiteral("130,01")) << "a price the row holds is not rounded";
    }

}

// A failure goes to the error dialog under the routine's name: Ignore goes
// on with the next row, another answer leaves the rest unchanged and
// unrounded.  A VAT factor of 0 never reaches a cell.
TEST(CalculaUtilidadGrid, ErroresAlDialogo)
{
    auto& op = testsupport::op();
    {
        // Both rows fail here, so the first answer, Ignore, leads to a second dialog, and Cancel
        // ends the run there.
        Rejilla t(false);   // no "ConIVA" column
        t.fila(1, "10", "130,00", "0");
        t.fila(2, "10", "130,00", "0");
        op.clear();
        // The answers are queued before the call, because the dialogs come up while it runs, and
        // are used in this order.
        op.pushAnswer(Msg::Ignore);
        op.pushAnswer(Msg::Cancel);
        t.r.CalculaUtilidadGrid();
        // Two prompts prove that Ignore went on to row 2; with fewer, the checks on that row would
        // say nothing about Cancel.
        ASSERT_EQ(op.prompts().size(), 2u);
        EXPECT_EQ(t.g->TextMatrix(2, 2), QStringLiteral("10"));
        EXPECT_EQ(t.g->TextMatrix(2, 3), QStringLiteral("130,00"));
    }
    {
        Rejilla t;
        t.fila(1, "10", "157,3", "1");
        t.fila(2, "10", "130,00", "0");
        // A rate of -100 makes the VAT factor 1 + (-100 / 100) = 0. Row 1 carries VAT and has to
        // divide by it; row 2 has no VAT and comes out at 30,00.
        t.c.escribe(QStringLiteral("TasaIVA"), QStringLiteral("-100"));
        op.clear();
        op.pushAnswer(Msg::Ignore);
        t.r.CalculaUtilidadGrid();
        ASSERT_EQ(op.messages().size(), 1u);
        EXPECT_TRUE(op.messages()[0].contains(QStringLiteral("División por cero"))) << op.messages()[0].toStdString();
        EXPECT_EQ(t.g->TextMatrix(1, 2), QStringLiteral("10"));
        EXPECT_EQ(t.g->TextMatrix(2, 2), QStringLiteral("30,00")) << "the next row goes on";
    }
    // The recorder is shared by the tests, so what this one left in it is cleared.
    op.clear();
}

// The VAT boxes of the item: an exempt item, a rate box of 0 or letters.
TEST(RejillaVentas, CajasDeIva)
{
    // Cost 100 and mark-up 30 give 130 before VAT. At 21 % that is 157,3 and at 10,5 % it is
    // 143,65. A rate box of 0 or letters falls back on mPIVA, again 157,3, and an Exento of 1 or 2
    // leaves the 130 without VAT.
    struct {
        const char* tasa;
        int exento;
        const char* esperado;
    } casos[] = {{"21", 0, "157,3"}, {"10,5", 0, "143,65"}, {"0", 0, "157,3"}, {"abc", 0, "157,3"}, {"21", 1, "130"},
                 {"21", 2, "130"}};
    for (const auto& k : casos) {
        Rejilla t;
        t.e.mPIVA = 21;
        t.c.escribe(QStringLiteral("TasaIVA"), QString::fromLatin1(k.tasa));
        t.c.marca(QStringLiteral("Exento"), k.exento);
        EXPECT_EQ(t.r.CalPorcUtilidad(100, 30, 0, false, true), Utilidades::TextoACur(QString::fromLatin1(k.esperado)))
            << k.tasa << " " << k.exento;
    }
}

TEST(RejillaVentas, ColumnasYAnchos)
{
    Rejilla t;
    // Titles are compared without regard to case or outer blanks: the cell holds "Minorista " and
    // the search text has a blank on each side.
    EXPECT_EQ(t.r.ColGrid(QStringLiteral(" minorista ")), 3);
    EXPECT_EQ(t.r.ColGrid(QStringLiteral("mk real")), 2);
    EXPECT_EQ(t.r.ColGrid(QStringLiteral("Nada")), -1);
    // The two lookups report a missing title differently. ColGrid gives -1, while IndiceGrid6
    // gives 8, which is beyond the last column, 6, so a caller can't test both in the same way.
    EXPECT_EQ(t.r.IndiceGrid6(QStringLiteral("Nada")), 8);
    EXPECT_EQ(t.r.IndiceGrid6(QStringLiteral("id")), 6);

    t.g->setTextMatrix(0, 1, QStringLiteral("Venta"));
    t.g->setTextMatrix(0, 4, QString(25, u'N'));
    t.g->setTextMatrix(1, 0, QString());
    // Stands in for the measuring of text, at 100 a letter, so the expected widths can be worked
    // out by hand: letters * 100 + 100 for an ordinary title, as in 7 * 100 + 100 = 800.
    t.r.anchoX = [](int n) { return 100 * n; };
    t.r.AjustaAnchosGrid6();
    EXPECT_EQ(t.g->ColWidth(0), 2000);
    EXPECT_EQ(t.g->ColWidth(1), 1100) << "VENTA counts 10";
    EXPECT_EQ(t.g->ColWidth(2), 800) << "MK REAL: 7 letters";
    EXPECT_EQ(t.g->ColWidth(3), 1100) << "the trailing blank counts";
    EXPECT_EQ(t.g->ColWidth(4), 2400) << "from 20 letters on, minus 100";
    // A column with a blank title and the ID column get width 0, which hides them while their
    // cells stay readable.
    EXPECT_EQ(t.g->ColWidth(5), 0);
    EXPECT_EQ(t.g->ColWidth(6), 0);

    // the sale price editor's grid: a title beginning with "venta" counts
    // five letters more, the name column is wider
    t.r.perfil = RejillaVentas::PerfilEditorPrecios();
    t.g->setTextMatrix(0, 1, QStringLiteral("ventas mayor"));
    t.g->setTextMatrix(0, 2, QStringLiteral("Venta"));
    t.r.AjustaAnchosGrid6();
    EXPECT_EQ(t.g->ColWidth(0), 2500);
    EXPECT_EQ(t.g->ColWidth(1), 1800) << "12 letters and 5";
    EXPECT_EQ(t.g->ColWidth(2), 1100) << "5 letters and 5";
    EXPECT_EQ(t.g->ColWidth(4), 2400);
}

TEST(RejillaVentas, SentenciasCitanLoQueVieneDeAfuera)
{
    // Filled by position: four class numbers, then their four names in the same order. Class 3 has
    // a name with a closing bracket and class 6 an empty one.
    RejillaVentas::Clases k{"3", "7", "6", "5", "Min]orista", "Comp", "", "Oferta"};
    const QString agrupada = RejillaVentas::Sentencia(true, true, k, QStringLiteral("D'A"), QString(), true);
    EXPECT_TRUE(agrupada.contains(QStringLiteral("a.IDARTICULO = 'D''A'")));
    // Inside a bracketed name a closing bracket is written twice; single, it would end the alias
    // after "Min".
    EXPECT_TRUE(agrupada.contains(QStringLiteral("AS [Min]]orista]")));
    // An empty class name becomes an alias of one blank, since a name of no length is not a valid
    // alias.
    EXPECT_TRUE(agrupada.contains(QStringLiteral("a.PRECIO6  AS [ ]")));
    EXPECT_TRUE(agrupada.contains(QStringLiteral("'G', a.ID")));
    // The ungrouped statement also takes the group's name as a text value, so its quote has to be
    // doubled like the item code's.
    const QString suelta = RejillaVentas::Sentencia(false, false, k, QStringLiteral("A1"), QStringLiteral("D'ARTE"), false);
    EXPECT_TRUE(suelta.contains(QStringLiteral("GRUPO ='D''ARTE')")));
    EXPECT_TRUE(suelta.contains(QStringLiteral("'L', ID FROM VT_MA_PRECIOS2")));
}

// ---- loading from the database

class Carga : public ::testing::TestWithParam<Engine> {
protected:
    // Runs before each test and engine: opens the base, writes the settings, fills the lists of
    // item A1 and sets the item state and the boxes the load reads.
    void SetUp() override
    {
        preciostest::abreBase(GetParam(), QStringLiteral("REJILLA"));
        // The base may be skipped or fail to open; going on would run the inserts below without a
        // database.
        RETURN_IF_SKIPPED_OR_FAILED();
        testsupport::op().clear();
        // The class names become column titles. "Comp]a" carries the bracket through a real query
        // on both engines.
        const QStringList cfg = {"NOM_PCLASE3=Minorista", "NOM_PCLASE7=Comp]a", "NOM_PCLASE6=Sugerido",
                                 "NOM_PCLASE5=Oferta", "OfertaPorDescuento=NO"};
        // The key is the part before the first equals sign and the value all that follows it.
        for (const QString& kv : cfg)
            preciostest::cfg(kv.section(u'=', 0, 0), kv.section(u'=', 1));
        // list, name, group, ACTUALIZABASE, VAT
        struct L {
            // Codes are padded with blanks to four characters, so that their order as text is the
            // order of the numbers: "   9" comes before "  10". The rows are inserted out of order
            // so that the load has to sort them.
            const char* id;
            const char* nombre;
            const char* grupo;
            int oculta;
            int iva;
            const char* precio;
        } listas[] = {
            {"   2", "MAYOR", nullptr, 0, 0, "150"},   {"   1", "GENERAL", nullptr, 0, 1, "157,3"},
            {"   3", "WEB", nullptr, 0, 0, "120"},     {"   9", "VACIO", "", 0, 0, "110"},
            {"   4", "NORTE A", "NORTE", 0, 0, "140"}, {"   5", "NORTE B", "NORTE", 0, 0, "141"},
            {"   6", "DA 1", "D'ARTE", 0, 0, "160"},  {"   7", "DB", "OTRO", 0, 0, "170"},
            {"   8", "DC", "D'ARTE", 0, 0, "180"},    {"  10", "OCULTA", nullptr, 1, 0, "190"},
        };
        for (const L& l : listas) {
            // A null group goes in as NULL and an empty one as an empty text. VACIO has the empty
            // one and must still load as a list without group.
            const QString grupo = l.grupo ? DB_Dll::Comillas(QString::fromLatin1(l.grupo)) : QStringLiteral("NULL");
            ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE, GRUPO, ACTUALIZABASE) "
                                   "VALUES ('%1', 'V', '%2', %3, %4)")
                        .arg(QString::fromLatin1(l.id), QString::fromLatin1(l.nombre), grupo)
                        .arg(l.oculta));
            // PRECIO6 is not given and stays null. The price is written with a comma in the table
            // above and passes through Currency, whose text has the decimal point SQL needs.
            ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, UTILIDAD, "
                                   "MKTEORICO, PRECIO3, PRECIO7, FhOfertaDesde, CantidadOf2, PRECIO9) VALUES ('%1', 'V', "
                                   "'A1', '%2', %3, 1, 35, %4, 99.5, '2026-03-05T00:00:00', 3, 10)")
                        .arg(QString::fromLatin1(l.id), QString::fromLatin1(l.nombre))
                        .arg(l.iva)
                        .arg(Utilidades::TextoACur(QString::fromLatin1(l.precio)).toString()));
        }
        // a cost list of the same item, and an item in no list
        ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO) "
                               "VALUES ('  11', 'C', 'A1', 'PROVEEDOR', 80)"));
        e.mClasePrecioVenta = QStringLiteral("3");
        e.mClaseCompulsa = QStringLiteral("7");
        e.mClaseSugerido = QStringLiteral("6");
        e.mClaseOferta = QStringLiteral("5");
        e.mNombreClaseVenta = QStringLiteral("Minorista");
        e.mDecimales = 2;
        e.mDecimalesMarkup = 2;
        // Starts at two rows by two columns, so the sizes checked later come from the load.
        g = &c.agregaGrilla(QStringLiteral("MSFlexGrid6"), 2, 2);
        c.escribe(QStringLiteral("IdArticulo"), QStringLiteral("A1"));
        c.escribe(QStringLiteral("Costo"), QStringLiteral("100"));
        c.escribe(QStringLiteral("TasaIVA"), QStringLiteral("21"));
    }
    void TearDown() override { preciostest::cierraBase(); }
    // The database assigns the ID, so the tests ask for it by list instead of fixing a number. A
    // list that is not found gives an empty text.
    QString id(const char* lista)
    {
        return preciostest::filas(QStringLiteral("SELECT ID FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '%1'")
                                      .arg(QString::fromLatin1(lista)))
            .value(0);
    }
    // The cells of one column from row desde to row hasta, both included.
    QStringList columna(int col, int desde, int hasta)
    {
        QStringList out;
        for (int f = desde; f <= hasta; ++f)
            out << g->TextMatrix(f, col);
        return out;
    }
    CamposMapa c;
    EstadoArticulo e;
    // As in Rejilla, declared after c and e because it is built from them.
    RejillaVentas r{c, e};
    GrillaMemoria* g = nullptr;
};

// The grouped layout: lists without group in list order, one row per run
// of a group's name in list-name order marked "G" with the values of its
// first list, two spare rows; titles with "MK REAL"; each row recomputed.
TEST_P(Carga, Agrupada)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    bool mostrada = false;
    r.muestraGrilla = [&] { mostrada = true; };
    r.CargarListasDeVentas(QString());
    EXPECT_TRUE(mostrada);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    ASSERT_EQ(g->Cols(), 16);
    // One title row, four lists without group, four group rows and two spare ones. OCULTA, the one
    // list with ACTUALIZABASE 1, is left out.
    ASSERT_EQ(g->Rows(), 11);
    QStringList titulos;
    for (int col = 0; col < 16; ++col)
        titulos << g->TextMatrix(0, col).trimmed().toUpper();
    EXPECT_EQ(titulos, QStringList({"LISTA O GRUPO", "MKTEORICO", "MK REAL", "MINORISTA", "COMP]A", "SUGERIDO", "OFERTA",
                                    "OFERTA_DESDE", "OFERTA_HASTA", "CANTIDADOF2", "PRECIO9", "CANTIDADOF3", "PRECIO10",
                                    "CONIVA", "", "ID"}));
    // By list name the grouped lists run DA 1, DB, DC, NORTE A, NORTE B. DB belongs to OTRO and
    // splits D'ARTE into two runs, hence its two rows, while the two NORTE lists are neighbours
    // and share one.
    EXPECT_EQ(columna(0, 1, 10), QStringList({"GENERAL", "MAYOR", "WEB", "VACIO", "D'ARTE", "OTRO", "D'ARTE", "NORTE",
                                               "", ""}));
    EXPECT_EQ(columna(14, 1, 8), QStringList({"L", "L", "L", "L", "G", "G", "G", "G"}));
    // A group row carries the ID of the first list in its run: NORTE has that of list 4, not of
    // list 5.
    EXPECT_EQ(columna(15, 1, 8), QStringList({id("   1"), id("   2"), id("   3"), id("   9"), id("   6"), id("   7"),
                                               id("   8"), id("   4")}));
    // GENERAL has VAT, so 157,3 / 1,21 = 130 and 30,00; the others compare their price with the
    // cost directly, as 150 to 100 gives 50,00.
    EXPECT_EQ(columna(2, 1, 4), QStringList({"30,00", "50,00", "20,00", "10,00"})) << "MK REAL from the cost";
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("157,3"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("35"));
    EXPECT_EQ(g->TextMatrix(1, 4), QStringLiteral("99,5"));
    EXPECT_EQ(g->TextMatrix(1, 5), QString()) << "a null price is an empty cell";
    EXPECT_EQ(g->TextMatrix(1, 7), QStringLiteral("05/03/2026"));
    EXPECT_EQ(g->TextMatrix(1, 9), QStringLiteral("3"));
    // The engines give a boolean back as different texts, so both forms are accepted.
    EXPECT_TRUE(g->TextMatrix(1, 13) == "1" || g->TextMatrix(1, 13).compare("true", Qt::CaseInsensitive) == 0)
        << g->TextMatrix(1, 13).toStdString();
    EXPECT_EQ(g->ColWidth(0), 2000);
    EXPECT_EQ(g->ColWidth(14), 0);
    EXPECT_EQ(g->ColWidth(15), 0);
    // No anchoX is set here, so this is the built-in measure of 120 a letter, for the nine letters
    // of "Minorista".
    EXPECT_EQ(g->ColWidth(3), 120 * 9 + 100);
    EXPECT_EQ(r.ColGrid(QStringLiteral("mk real")), 2);
}

// The ungroup of one group: its lists as list rows, the other groups
// collapsed, 12 columns; the quantity titles of OfertaPorDescuento.
TEST_P(Carga, DesagrupadaYOfertaPorDescuento)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    r.CargarListasDeVentas(QStringLiteral("D'ARTE"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
    ASSERT_EQ(g->Cols(), 12);
    ASSERT_EQ(g->Rows(), 11);
    std::multiset<QString> listas, grupos;
    // Sorts the row names by their mark in column 10. The spare rows have no mark and fall in with
    // the lists, which is where the two empty names expected there come from.
    for (int f = 1; f < g->Rows(); ++f) {
        const QString marca = g->TextMatrix(f, 10);
        (marca == "G" ? grupos : listas).insert(g->TextMatrix(f, 0));
        if (marca.isEmpty())
            EXPECT_TRUE(g->TextMatrix(f, 0).isEmpty());
    }
    // Multisets compare the names without their order but keep duplicates, so the two empty names
    // have to be there twice.
    EXPECT_EQ(listas, (std::multiset<QString>{"GENERAL", "MAYOR", "WEB", "VACIO", "DA 1", "DC", "", ""}));
    EXPECT_EQ(grupos, (std::multiset<QString>{"OTRO", "NORTE"}));
    EXPECT_EQ(g->TextMatrix(0, 9).trimmed().toUpper(), QStringLiteral("CONIVA"));

    // Changed after a first load, and in lower case: the next load has to read the setting again
    // and accept "si". It also has to bring the same grid back from 12 to 16 columns.
    preciostest::cfg(QStringLiteral("OfertaPorDescuento"), QStringLiteral("si"));
    r.CargarListasDeVentas(QString());
    ASSERT_EQ(g->Cols(), 16);
    QStringList cantidades;
    for (int col = 9; col <= 12; ++col)
        cantidades << g->TextMatrix(0, col).toUpper();   // PostgreSQL answers in lower case
    EXPECT_EQ(cantidades, QStringList({"CANT. 1", "% DESC. 1", "CANT. 2", "% DESC. 2"}));
    // Only the titles change; the cell still holds the stored PRECIO9.
    EXPECT_EQ(g->TextMatrix(1, 10), QStringLiteral("10"));
}

// No list, lists only, a blank class setting.
TEST_P(Carga, CasosChicos)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    // An item in no list: the grid says what its columns are, and has no row.
    c.escribe(QStringLiteral("IdArticulo"), QStringLiteral("B2"));
    r.CargarListasDeVentas(QString());
    // The title row and one blank row remain, although the item has no list.
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->Cols(), 16);
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("MK REAL"));
    EXPECT_EQ(g->TextMatrix(0, 0).trimmed().toUpper(), QStringLiteral("LISTA O GRUPO"));
    for (int col = 0; col < 16; ++col)
        EXPECT_TRUE(g->TextMatrix(1, col).isEmpty());

    // Without groups the nine visible lists each get a row of their own.
    ejecuta(QStringLiteral("UPDATE V_MA_PRECIOSCAB SET GRUPO = NULL"));
    c.escribe(QStringLiteral("IdArticulo"), QStringLiteral("A1"));
    r.CargarListasDeVentas(QString());
    EXPECT_EQ(g->Rows(), 11) << "nine lists and one spare row";
    EXPECT_FALSE(g->TextMatrix(9, 0).isEmpty());
    EXPECT_TRUE(g->TextMatrix(10, 0).isEmpty());

    bool mostrada = false;
    r.muestraGrilla = [&] { mostrada = true; };
    // A full grid has just been loaded, so the checks below also show that a blank class clears
    // the old rows and titles, shows nothing and asks nothing.
    e.mClaseOferta = QStringLiteral("  ");
    r.CargarListasDeVentas(QString());
    EXPECT_FALSE(mostrada);
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->Cols(), 10);
    EXPECT_TRUE(g->TextMatrix(0, 0).isEmpty());
    EXPECT_TRUE(g->TextMatrix(1, 0).isEmpty());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// The upgrade step runs on a database that has its changes already and
// puts the view back where it is missing.
TEST_P(Carga, MejoraDelEsquema)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    const QString mejora = Esquema::script(QStringLiteral("upgrades/005.sql"));
    // An empty script would change nothing, and the first run below would then prove nothing.
    ASSERT_FALSE(mejora.isEmpty());
    ejecuta(mejora);
    // The load reads through this view, so the checks at the end depend on the second run creating
    // it again.
    ejecuta(QStringLiteral("DROP VIEW VT_MA_PRECIOS2"));
    ejecuta(mejora);
    r.CargarListasDeVentas(QString());
    EXPECT_EQ(g->Cols(), 16);
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("GENERAL"));
}

// Each TEST_P above runs once for each engine, with the engine in the test's name.
INSTANTIATE_TEST_SUITE_P(Motores, Carga, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         preciostest::nombreMotor);

}  // namespace
