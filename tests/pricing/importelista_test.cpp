// The item price on a real SQLite database.

#include <gtest/gtest.h>

#include <QLocale>

#include "base_precios.h"
#include "core/modglobal.h"
#include "data/ado.h"
#include "pricing/clstotales.h"
#include "pricing/grilla.h"

namespace {

using preciostest::cfg;
using preciostest::ejecuta;

// Right-justifies the code in 25 characters and lets Comillas turn it into an SQL literal, so "1"
// is stored as 24 spaces and a 1. Seed rows, the look-up by IDARTICULO and the later UPDATE go
// through here and therefore agree on the key; a code written without the padding would not match
// the rows.
QString cod(const char* c) { return DB_Dll::Comillas(QString::fromLatin1(c).rightJustified(25)); }

// Seeds one SQLite base for the whole suite and resets the settings and globals before each test.
// A test fills an ArgsImporteLista with args(), runs it through precio(), then reads both the
// returned text and the fields that ImporteLista wrote back into the same object. Rows are shared
// between tests, so a test that changes one leaves it changed for those that follow. Each
// clsTotales is built after the settings it is meant to work under.
class ImporteLista : public ::testing::Test {
protected:
    // Runs once, before the first test, so the rows must serve every test in the suite. The base
    // has to be open before the inserts run.
    static void SetUpTestSuite()
    {
        preciostest::abreBase(Engine::SQLite, QStringLiteral("PRELISTA"));
        // The figures are chosen so that a wrong source shows in the result. Item 1 costs 50 by
        // itself but 40 in lists 1 and 4, and its own price 121.2345 has four decimals, so a
        // rounded answer differs from a raw one. List 2 gets no rows on purpose: it is the list
        // that lacks the item.
        const QStringList filas = {
            QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO, PRECIO1, PRECIO2, PRECIO3, Moneda, "
                           "Exento, Impuestos, CODIGOBARRA) VALUES (%1, 'UNO', 50, 121.2345, 80, 70, '   1', 0, 0, %2)")
                .arg(cod("1"), cod("7790001000019")),
            QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO, PRECIO1, Moneda, Exento) "
                           "VALUES (%1, 'EXENTO', 10, 100, '   1', 1)")
                .arg(cod("2")),
            QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1, Moneda) VALUES (%1, 'REALES', 10, "
                           "'   3')")
                .arg(cod("3")),
            // List 1: dated offer in May 2024 (class 3) and quantity offers 6 and 12.
            QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, IDMONEDA, "
                           "CONIVA, COSTO, PRECIO1, PRECIO3, PRECIO9, PRECIO10, CantidadOf2, CantidadOf3, "
                           "FhOfertaDesde, FhOfertaHasta) VALUES ('   1', 'V', %1, 'PROV-1', '   1', 0, 40, 100, 90, "
                           "60, 100, 6, 12, '2024-05-01T00:00:00', '2024-05-31T00:00:00')")
                .arg(cod("1")),
            // List 4: prices with VAT.
            QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA, Exento, COSTO, PRECIO1) "
                           "VALUES ('   4', 'V', %1, 1, 0, 40, 121)")
                .arg(cod("1")),
            QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA, Exento, PRECIO1) "
                           "VALUES ('   4', 'V', %1, 1, 1, 50)")
                .arg(cod("2")),
            // List 5: foreign currency and a currency "0".
            QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDMONEDA, PRECIO1, IMPUESTOS) "
                           "VALUES ('   5', 'V', %1, '   3', 10, 2)")
                .arg(cod("3")),
            QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDMONEDA, PRECIO1) "
                           "VALUES ('   5', 'V', %1, '   0', 20)")
                .arg(cod("1")),
            // List 6: a supplier cost list.
            QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1, REC1, DTO7, DTO9) "
                           "VALUES ('   6', 'C', %1, 100, 10, 0, 3)")
                .arg(cod("1")),
            QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1, DTO4) "
                           "VALUES ('   6', 'C', %1, 100, 10)")
                .arg(cod("3")),
            // List 7: a threshold whose whole value is 0.
            QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1, PRECIO9, CantidadOf2) "
                           "VALUES ('   7', 'V', %1, 100, 1, 0.4)")
                .arg(cod("1")),
            QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2, moneda3) "
                           "VALUES ('2024-05-10T00:00:00', 1, 900, 2.5)"),
        };
        for (const QString& s : filas)
            ejecuta(s);
    }
    static void TearDownTestSuite() { preciostest::cierraBase(); }

    // Also called by hand inside OfertasPorCantidad to return to a neutral state between cases, so
    // it must stay repeatable.
    void SetUp() override
    {
        // Settings live in the shared base and would otherwise pass from one test to the next: a
        // "SI" left in OfertaPorDescuento would send a later quantity offer to the grid instead of
        // into the price.
        for (const char* k : {"ClasePrecioOferta", "OfertaCantidadPrecioUnitario", "OfertaPorDescuento", "PreciosFinales",
                              "MaestroArticuloConIVA", "CompraSoloLoDeLista", "CompraImporteListaBruto"})
            cfg(QString::fromLatin1(k), QString());
        ModGlobal::gUsaMultilesMonedas = false;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        testsupport::op().clear();
        AdoConnection::setRefuseWritesInRead(true);   // it only reads: a write inside would be refused
    }
    void TearDown() override
    {
        // Puts back the value found before SetUp, not a fixed false, so other suites in the same
        // process keep the mode they had.
        AdoConnection::setRefuseWritesInRead(rechazo_);
        ModGlobal::gUsaMultilesMonedas = false;
        testsupport::op().clear();
    }

    // The default date lies inside the May offer of list 1 and is the day of the seeded exchange
    // rate. Tests that must stay clear of the dated offer pass 10/06/2024. The list is given
    // without padding although the rows store it as three spaces and a digit.
    static ArgsImporteLista args(const char* lista, int clase, const char* codigo, const char* fecha = "10/05/2024")
    {
        ArgsImporteLista a;
        a.idLista = QString::fromLatin1(lista);
        a.ClasePR = int16_t(clase);
        a.CodArticulo = QString::fromLatin1(codigo);
        a.FechaCPte = QString::fromLatin1(fecha);
        return a;
    }
    // Takes the arguments by reference because ImporteLista answers through them too: ClasePR,
    // CodArtPro, FechaCPte, TieneIVA and PrecioConIVA are read back by the tests. Reusing one
    // object therefore carries over what the previous call wrote.
    static QString precio(clsTotales& t, ArgsImporteLista& a) { return t.ImporteLista(a).toString(); }
    // Initialised when the fixture object is built, which comes before SetUp, so it holds the mode
    // from before the switch. A second call of SetUp does not alter it.
    const bool rechazo_ = AdoConnection::refuseWritesInRead();
};

TEST_F(ImporteLista, PrecioPropioYDeLista)
{
    clsTotales t;
    // Class 0 asks for the cost, here the item's own 50 because no list is named.
    auto a = args("", 0, "1");
    EXPECT_EQ(precio(t, a), QStringLiteral("50"));
    a = args("", 1, "  1 ");
    EXPECT_EQ(precio(t, a), QStringLiteral("121.2345"));
    // The item's own prices take any code the item resolver accepts.
    a = args("", 1, "7790001000019");
    EXPECT_EQ(precio(t, a), QStringLiteral("121.2345"));
    a = args("1", 1, "1", "10/06/2024");
    EXPECT_EQ(precio(t, a), QStringLiteral("100"));
    EXPECT_EQ(a.CodArtPro.trimmed(), QStringLiteral("PROV-1"));
    EXPECT_EQ(a.ClasePR, 1);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    // A code with no row in the seed: the price is 0, and the prompts are cleared so that they do
    // not count in later checks.
    a = args("", 1, "7790001000095");
    EXPECT_EQ(precio(t, a), QStringLiteral("0"));
    testsupport::op().clear();

    // An empty date becomes the server's moment as the workstation writes it.
    a = args("1", 1, "1", "");
    EXPECT_EQ(precio(t, a), QStringLiteral("100"));
    EXPECT_TRUE(ModGlobal::LeeFechaRegional(a.FechaCPte).isValid()) << a.FechaCPte.toStdString();

    // The caller's item row stands in for the look-up and is not moved.
    AdoRecordset rs;
    // The row belongs to item 2 while the code passed is "1". The expected 100 is item 2's price;
    // a look-up by code would give 121.2345.
    rs.Open(QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO = ") + cod("2"), &ModGlobal::gDB().gCnn());
    a = args("", 1, "1");
    a.RsArt23 = &rs;
    EXPECT_EQ(precio(t, a), QStringLiteral("100"));
    EXPECT_FALSE(rs.EOF_());
}

// The setting names class 3 as the offer class, so inside the dates the price comes from PRECIO3
// (90) and ClasePR comes back as 3. Outside them, or with a date that cannot be read, class 1 and
// its 100 remain.
TEST_F(ImporteLista, OfertaPorFechaHastaElUltimoDia)
{
    cfg(QStringLiteral("ClasePrecioOferta"), QStringLiteral("3"));
    clsTotales t;
    struct {
        const char* fecha;
        int clase;
        const char* precio;
    } casos[] = {
        {"31/05/2024", 3, "90"},            // the last day at 00:00 is inside
        {"31/05/2024 10:00:00", 1, "100"},  // later that day is not
        {"01/05/2024", 3, "90"},
        {"30/04/2024 23:59:59", 1, "100"},
        {"no es fecha", 1, "100"},
    };
    for (const auto& c : casos) {
        // Built anew for each case, since an accepted offer overwrites ClasePR with 3 and the next
        // case would start from that class.
        auto a = args("1", 1, "1", c.fecha);
        EXPECT_EQ(precio(t, a), QString::fromLatin1(c.precio)) << c.fecha;
        EXPECT_EQ(a.ClasePR, c.clase) << c.fecha;
    }
}

// Thresholds 6 and 12 go with PRECIO9 (60) and PRECIO10 (100). In pack mode the quantity must be a
// multiple of the threshold and the price is divided by it: 60 / 6 = 10 and 100 / 12 = 8.3333. In
// unit-price mode reaching the threshold is enough and the price is taken as stored, so 7 gives 60
// and 12 gives 100. When both thresholds fit, the second wins.
TEST_F(ImporteLista, OfertasPorCantidad)
{
    struct Caso {
        const char* modo;   // setting turned on, "" packs
        double cantidad;
        int clase;
        const char* precio;
    } casos[] = {
        {"", 6, 9, "10"},       // pack of 6 at 60: unit price
        {"", 12, 10, "8.3333"}, // 12 is a multiple of both: class 10, pack 12
        {"", 13, 1, "100"},
        {"", 0.4, 10, "8.3333"},  // the whole quantity 0 is a multiple of every pack
        {"OfertaCantidadPrecioUnitario", 12, 10, "100"},
        {"OfertaCantidadPrecioUnitario", 7, 9, "60"},
        {"OfertaCantidadPrecioUnitario", 5, 1, "100"},
    };
    for (const Caso& c : casos) {
        // Clears the setting turned on by the previous case; without it the pack and unit-price
        // modes would mix if cases were reordered.
        SetUp();
        if (*c.modo)
            cfg(QString::fromLatin1(c.modo), QStringLiteral("SI"));
        clsTotales t;
        auto a = args("1", 1, "1", "10/06/2024");
        a.CantidadOferta = c.cantidad;
        EXPECT_EQ(precio(t, a), QString::fromLatin1(c.precio)) << c.modo << " " << c.cantidad;
        EXPECT_EQ(a.ClasePR, c.clase) << c.modo << " " << c.cantidad;
    }
    // A threshold whose whole value is 0 gives no pack.
    SetUp();
    clsTotales t;
    // List 7 has CantidadOf2 = 0.4, whose whole part is 0. As a pack size it would mean a
    // remainder by zero, so the offer is passed over and the price of class 1 stays.
    auto a = args("7", 1, "1");
    a.CantidadOferta = 5;
    EXPECT_EQ(precio(t, a), QStringLiteral("100"));
    EXPECT_EQ(a.ClasePR, 1);
}

// In this mode the offer does not replace the price: the call still returns 100 with class 1,
// while the offer figure goes to column 14 and the thresholds 6 and 12 to columns 104 and 105 of
// the grid row.
TEST_F(ImporteLista, OfertaPorDescuentoEnLaGrilla)
{
    cfg(QStringLiteral("OfertaPorDescuento"), QStringLiteral("SI"));
    clsTotales t;
    GrillaMemoria g(2, 110, 1);
    // Filled beforehand so that the later check for an empty cell proves the call cleared it.
    g.setTextMatrix(1, 90, QStringLiteral("Precio Oferta"));
    auto a = args("1", 1, "1", "10/06/2024");
    a.MsFlexGrid = &g;
    a.CantidadOferta = 6;
    EXPECT_EQ(precio(t, a), QStringLiteral("100"));
    EXPECT_EQ(a.ClasePR, 1);
    EXPECT_EQ(g.TextMatrix(1, 14), QStringLiteral("60"));
    EXPECT_EQ(g.TextMatrix(1, 90), QString());
    EXPECT_EQ(g.TextMatrix(1, 104), QStringLiteral("6"));
    EXPECT_EQ(g.TextMatrix(1, 105), QStringLiteral("12"));
    a.CantidadOferta = 12;
    precio(t, a);
    // Quantity 12 reaches the second threshold, so column 14 changes from 60 to PRECIO10, which is
    // 100. That value is also the old offer which the next step expects to see removed.
    EXPECT_EQ(g.TextMatrix(1, 14), QStringLiteral("100"));
    // With a global discount nothing is offered, and an old offer below the
    // first threshold is cleared.
    a.DtoGlobal = 5;
    a.CantidadOferta = 3;
    precio(t, a);
    EXPECT_EQ(g.TextMatrix(1, 14), QString());
    // Without a grid there is nowhere to write the offer: the price alone.
    auto b = args("1", 1, "1", "10/06/2024");
    b.CantidadOferta = 6;
    EXPECT_EQ(precio(t, b), QStringLiteral("100"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
    a = args("", 1, "7790001000095");
    EXPECT_EQ(precio(t, a), QStringLiteral("0"));
    testsupport::op().clear();
}

// Conversion needs gUsaMultilesMonedas and a document in currency 1. Item 3 of list 5 costs 10 in
// currency 3, and the seeded rate 2.5 makes it 25.
TEST_F(ImporteLista, Monedas)
{
    ModGlobal::gUsaMultilesMonedas = true;
    clsTotales t;
    auto a = args("5", 1, "3");
    a.MonedaCpte = QStringLiteral("2");
    EXPECT_EQ(precio(t, a), QStringLiteral("10"));   // a foreign document keeps the row's currency
    a.MonedaCpte = QStringLiteral("1");
    EXPECT_EQ(precio(t, a), QStringLiteral("25"));   // rate of currency 3 on the document date
    auto b = args("5", 1, "1");
    b.MonedaCpte = QStringLiteral("1");
    EXPECT_EQ(precio(t, b), QStringLiteral("20"));   // currency "0" is the local one
    // Internal taxes are in the row's currency: off before converting.
    cfg(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    clsTotales finales;
    a.MonedaCpte = QStringLiteral("1");
    // The row has internal taxes of 2, so (10 - 2) * 2.5 = 20. Converting first and subtracting
    // afterwards would give 23.
    EXPECT_EQ(precio(finales, a), QStringLiteral("20"));
}

TEST_F(ImporteLista, FilasQueFaltan)
{
    auto& op = testsupport::op();
    clsTotales t;
    // The list lacks the item: silent gives 0, otherwise the notice and the
    // item's own price rounded to the configured decimals.
    auto a = args("2", 1, "1");
    a.SinMensajeError = true;
    EXPECT_EQ(precio(t, a), QStringLiteral("0"));
    EXPECT_TRUE(op.prompts().empty());
    a.SinMensajeError = false;
    // The same item asked for without a list gives 121.2345. Falling back from a list that lacks
    // it rounds to gCantidadDecimales, set to 2 in SetUp, hence 121.23.
    EXPECT_EQ(precio(t, a), QStringLiteral("121.23"));
    // ASSERT rather than EXPECT, because the next lines index the first prompt and an empty list
    // must stop the test here.
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].text, QStringLiteral("El Articulo informado no existe en la lista de precios "
                                                   "especificada, se tomaran los precios de la lista base"));
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(op.prompts()[0].style, Msg::OkOnly | Msg::Question);
    op.clear();

    // No item at all: the message even in silent mode.
    struct {
        const char* lista;
        int clase;
        const char* codigo;
        const char* mensaje;
    } casos[] = {
        {"", 1, "99", "El Articulo informado no existe!!!"},
        {"2", 1, "99", "El Articulo informado no existe!!!"},
        {"   ", 1, "99", "El Articulo informado no existe!!!"},
        {"", 9, "1", "La Clase de Precio informada no es valida!!! (Debe ser de 1 a 8) y 0 para el costo"},
        {"1", -1, "1", "La Clase de Precio informada no es valida!!! (Debe ser de 1 a 8) y 0 para el costo"},
    };
    for (const auto& c : casos) {
        auto b = args(c.lista, c.clase, c.codigo);
        b.SinMensajeError = true;
        EXPECT_EQ(precio(t, b), QStringLiteral("0")) << c.lista << "/" << c.codigo;
        ASSERT_EQ(op.prompts().size(), 1u) << c.lista << "/" << c.codigo;
        EXPECT_EQ(op.prompts()[0].text, QString::fromLatin1(c.mensaje));
        EXPECT_EQ(op.prompts()[0].title, QStringLiteral("Error de Carga!!!"));
        EXPECT_EQ(op.prompts()[0].style, Msg::OkOnly | Msg::Critical);
        op.clear();
    }

    // A blank code answers 0 and touches nothing.
    GrillaMemoria g(2, 110, 1);
    // Marks in the grid and in CodArtPro that must survive, showing that the call returns before
    // it clears or fills its outputs.
    g.setTextMatrix(1, 90, QStringLiteral("x"));
    auto b = args("1", 1, "  ");
    b.MsFlexGrid = &g;
    b.CodArtPro = QStringLiteral("y");
    EXPECT_EQ(precio(t, b), QStringLiteral("0"));
    EXPECT_EQ(g.TextMatrix(1, 90), QStringLiteral("x"));
    EXPECT_EQ(b.CodArtPro, QStringLiteral("y"));
    EXPECT_TRUE(op.prompts().empty());
}

// List 4 stores prices with VAT, so at 21 % the stored 121 is returned as 121 / 1.21 = 100, and
// the stored figure is handed back in PrecioConIVA.
TEST_F(ImporteLista, IvaDeLaLista)
{
    clsTotales t;
    auto a = args("4", 1, "1");
    a.TasaIVA = 21;
    EXPECT_EQ(precio(t, a), QStringLiteral("100"));
    EXPECT_TRUE(a.TieneIVA);
    EXPECT_EQ(a.PrecioConIVA, Currency(121));
    // The cost keeps what the caller passed.
    a = args("4", 0, "1");
    a.TasaIVA = 21;
    // A value the call could not produce by itself, so finding 7 again shows the field was left
    // alone. The cost 40 is returned without taking VAT off, even though the list is marked as
    // including it.
    a.PrecioConIVA = Currency(7);
    EXPECT_EQ(precio(t, a), QStringLiteral("40"));
    EXPECT_FALSE(a.TieneIVA);
    EXPECT_EQ(a.PrecioConIVA, Currency(7));
    // An exempt item: the price as stored, no VAT price.
    a = args("4", 1, "2");
    a.TasaIVA = 21;
    // Both outputs start with stale values, so the checks below prove that an exempt item resets
    // them.
    a.TieneIVA = true;
    a.PrecioConIVA = Currency(7);
    EXPECT_EQ(precio(t, a), QStringLiteral("50"));
    EXPECT_FALSE(a.TieneIVA);
    EXPECT_TRUE(a.PrecioConIVA.isZero());
    // Item prices with VAT by setting.
    cfg(QStringLiteral("MaestroArticuloConIVA"), QStringLiteral("SI"));
    clsTotales conIva;
    a = args("", 2, "1");
    a.TasaIVA = 21;
    // Class 2 is the item's own 80, read as including VAT: 80 / 1.21 = 66.1157, with 80 kept as
    // the VAT price.
    EXPECT_EQ(precio(conIva, a), QStringLiteral("66.1157"));
    EXPECT_EQ(a.PrecioConIVA, Currency(80));
}

TEST_F(ImporteLista, CadenaDelProveedor)
{
    clsTotales t;
    GrillaMemoria g(2, 110, 1);
    // Columns 50 to 52 hold the line's first three discounts, which the call reads from the grid.
    // The remaining discounts and the surcharge come from the list row and are written to the
    // columns after them.
    g.setTextMatrix(1, 50, QStringLiteral("10"));
    g.setTextMatrix(1, 51, QStringLiteral("5"));
    g.setTextMatrix(1, 52, QStringLiteral("0"));
    auto a = args("6", 1, "1");
    a.TipoLista = QStringLiteral("C");
    a.esproveedores = true;
    a.MsFlexGrid = &g;
    a.TasaIVA = 21;
    // 100 less 10 % less 5 % = 85.5, less Dto9 3 % = 82.935, plus Rec1 10 % = 91.2285
    EXPECT_EQ(precio(t, a), QStringLiteral("91.2285"));
    EXPECT_EQ(a.Precio_Lista, Currency(100));
    // 91.2285 * 1.21 = 110.386485, kept to four decimals.
    EXPECT_EQ(a.PrecioConIVA.toString(), QStringLiteral("110.3865"));
    EXPECT_EQ(g.TextMatrix(1, 53), QStringLiteral("0"));   // Dto4
    EXPECT_EQ(g.TextMatrix(1, 58), QStringLiteral("3"));   // Dto9
    EXPECT_EQ(g.TextMatrix(1, 59), QStringLiteral("10"));  // Rec1

    // Without the further discounts the grid still receives them.
    t.NoCalculaDescuentos = true;
    a.PrecioConIVA = {};
    // Only Dto9 drops out: 100 less 10 % less 5 % is 85.5, and the 10 % surcharge still applies,
    // giving 94.05.
    EXPECT_EQ(precio(t, a), QStringLiteral("94.05"));
    EXPECT_EQ(g.TextMatrix(1, 58), QStringLiteral("3"));

    // Dated discounts: both dates empty count as open; one date alone closes.
    auto b = args("6", 1, "3");
    b.TipoLista = QStringLiteral("C");
    b.esproveedores = true;
    EXPECT_EQ(precio(t, b), QStringLiteral("90"));
    // Used as an end date at 00:00 today. The window has closed by then, so the last day itself
    // gives no discount.
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    struct {
        QString desde, hasta;
        const char* precio;
    } ventanas[] = {
        {QStringLiteral("'2020-01-01T00:00:00'"), QStringLiteral("NULL"), "100"},
        {QStringLiteral("'2020-01-01T00:00:00'"), QStringLiteral("'2099-01-01T00:00:00'"), "90"},
        {QStringLiteral("'2099-01-01T00:00:00'"), QStringLiteral("'2020-01-01T00:00:00'"), "100"},
        {QStringLiteral("'2020-01-01T00:00:00'"), QStringLiteral("'") + hoy + QStringLiteral("T00:00:00'"), "100"},
    };
    for (const auto& v : ventanas) {
        // Changes the shared seed row, and the last window stays in the base for the rest of the
        // suite. A new test that relies on item 3 of list 6 must set its dates first.
        ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET FhDtoDesde = %1, FhDtoHasta = %2 WHERE IDLISTA = '   6' AND "
                               "IDARTICULO = %3")
                    .arg(v.desde, v.hasta, cod("3")));
        EXPECT_EQ(precio(t, b), QString::fromLatin1(v.precio)) << v.desde.toStdString() << v.hasta.toStdString();
    }

    // The gross list price when asked for.
    cfg(QStringLiteral("CompraImporteListaBruto"), QStringLiteral("SI"));
    clsTotales bruto;
    // Emptied first, so that the zero found afterwards shows that the gross path fills in no VAT
    // price.
    a.PrecioConIVA = {};
    EXPECT_EQ(precio(bruto, a), QStringLiteral("100"));
    EXPECT_TRUE(a.PrecioConIVA.isZero());
}

}  // namespace
