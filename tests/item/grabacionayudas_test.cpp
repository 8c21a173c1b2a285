// The helpers of the item save on a real database: the price-change test
// of draft mode against stored rows, the supplier code written into the
// supplier cost lists and the shared-supplier mark, and the save's error
// handling answered by the operator.

#include <gtest/gtest.h>

#include <stdexcept>

#include "../data/dbtest_util.h"
#include "../data/engine_util.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/cambioprecios.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/pasosgrabacion.h"
#include "item/proveedorarticulo.h"
#include "pricing/grilla.h"
#include "testsupport.h"

namespace {

const QString kItem = QStringLiteral("                       77");   // item 77 in stored form

class Ayudas : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("AYUDAS38"));
        RETURN_IF_SKIPPED_OR_FAILED();
        ModGlobal::gDB().SinMensajes = true;
    }
    void TearDown() override
    {
        ModGlobal::gDB().SinMensajes = false;
        ModGlobal::liberarConexiones();
        testsupport::op().clear();
    }
    static void ejecuta(const QString& s) { ModGlobal::gDB().gCnn().Execute(s); }
    static void abre(const QString& sql, AdoRecordset& rs)
    {
        ModGlobal::gDB().AbrirRecordset(sql, rs);
        ASSERT_TRUE(rs.isOpen() && !rs.EOF_()) << sql.toStdString();
    }
};

INSTANTIATE_TEST_SUITE_P(Motores, Ayudas, dbtest::kMotores, dbtest::nombreMotor);

// The item's own price boxes against the item row.
TEST_P(Ayudas, PriceChangeOfTheItemBoxes)
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO, PRECIO1, PRECIO2, PoliticaPrecios, UTILIDAD, "
            "Dto1, Rec1, Impuestos, TasaIVA) VALUES ('" + kItem + "', 'X', 10.5, 12.345, NULL, 'P001', 30, 5, 0, "
            "1.5, 21)");
    AdoRecordset rs;
    abre("SELECT * FROM V_TARMENO WHERE IDARTICULO = '" + kItem + "'", rs);
    auto pantalla = [] {
        CamposMapa c;
        c.escribe("Costo", "10,5");
        c.escribe("precio1", "12,345");
        c.escribe("PoliticaPrecios", "P001");
        c.escribe("Utilidad", "30");
        c.escribe("Dto1", "5");
        c.escribe("Rec1", "0");
        c.escribe("Impuestos", "1,5");
        c.escribe("TasaIva", "21,00");
        return c;
    };
    struct Caso {
        const char* campo;
        const char* texto;
        bool cambio;
    };
    const Caso casos[] = {
        {"", "", false},                 // as stored
        {"Costo", "10,5000", false},
        {"precio1", "12,35", true},      // no rounding to what the screen shows
        {"precio1", "12,3451", true},
        {"precio2", "99", false},        // stored null: never a difference
        {"Rec1", "abc", false},          // no number reads 0, as stored
        {"Rec1", "", false},
        {"PoliticaPrecios", "p001", false},
        {"PoliticaPrecios", "P001 ", true},
        {"PoliticaPrecios", " P001", true},
        {"TasaIva", "21,0001", true},
        {"Impuestos", "1,49", true},
        {"Dto2", "3", false},            // stored null
    };
    for (const Caso& c : casos) {
        CamposMapa campos = pantalla();
        if (*c.campo)
            campos.escribe(c.campo, c.texto);
        EXPECT_EQ(CambioPrecios::CambioArticulo(rs, campos), c.cambio) << c.campo << " = " << c.texto;
    }

    // The first difference ends the test: a row without the later columns
    // answers when the cost differs and raises when the cost is the same.
    AdoRecordset solo;
    abre("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = '" + kItem + "'", solo);
    CamposMapa campos = pantalla();
    campos.escribe("Costo", "11");
    EXPECT_TRUE(CambioPrecios::CambioArticulo(solo, campos));
    campos.escribe("Costo", "10,5");
    EXPECT_THROW(CambioPrecios::CambioArticulo(solo, campos), AdoException);
}

// A row of the sale-price grid against its price-list row.
TEST_P(Ayudas, PriceChangeOfASaleGridRow)
{
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO9, "
            "PRECIO10, CantidadOf2, CantidadOf3, FhOfertaDesde, FhOfertaHasta) VALUES ('   1', 'V', '" + kItem
            + "', 100, 90, NULL, 80, 10, NULL, NULL, 3, '2024-03-05T00:00:00', NULL)");
    AdoRecordset rs;
    abre("SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = '" + kItem + "'", rs);
    const CambioPrecios::ClasesVenta clases{"1", " 2", "3 ", "4"};
    auto grilla = [] {
        GrillaMemoria g(3, 16);
        const QStringList fila{"LISTA 1", "30", "25", "100", "90,00", "", "80", "05/03/2024", "", "", "10", "3", "",
                               "1", "V", "1"};
        for (int c = 0; c < fila.size(); ++c)
            g.setTextMatrix(1, c, fila[c]);
        return g;
    };
    struct Caso {
        int columna;
        const char* texto;
        bool cambio;
    };
    const Caso casos[] = {
        {-1, "", false},
        {1, "99", false},            // the mark-ups take no part
        {2, "1", false},
        {13, "0", false},            // nor the columns after the offers
        {3, "100,0001", true},
        {5, "0", false},             // stored null reads 0
        {5, "1", true},
        {7, "06/03/2024", true},
        {7, "", true},
        {8, "", false},              // no end date stored, none shown
        {8, "31/03/2024", true},
        {9, "0", false},             // a blank quantity or 0 against a null
        {9, "5", true},
        {12, "1", true},
        {11, "4", true},
    };
    for (const Caso& c : casos) {
        GrillaMemoria g = grilla();
        if (c.columna >= 0)
            g.setTextMatrix(1, c.columna, c.texto);
        EXPECT_EQ(CambioPrecios::CambioFila(rs, g, 1, clases, false), c.cambio) << c.columna << " = " << c.texto;
    }

    // The lists of one group: the VAT flag, the row kind and the ID from
    // the tenth column on, which are not compared.
    GrillaMemoria grupo(2, 12);
    const QStringList fila{"LISTA 1", "30", "25", "100", "90", "", "80", "05/03/2024", "", "1", "V", "99"};
    for (int c = 0; c < fila.size(); ++c)
        grupo.setTextMatrix(1, c, fila[c]);
    EXPECT_FALSE(CambioPrecios::CambioFila(rs, grupo, 1, clases, true));
    EXPECT_TRUE(CambioPrecios::CambioFila(rs, grupo, 1, clases, false));
    grupo.setTextMatrix(1, 6, "81");
    EXPECT_TRUE(CambioPrecios::CambioFila(rs, grupo, 1, clases, true));
}

// A changed supplier code reaches every supplier cost-list row of the
// item, whichever supplier's list it is in, and no sale-list row.
TEST_P(Ayudas, SupplierCodeReachesTheCostLists)
{
    const QString otro = QStringLiteral("                       78");
    for (const QString& fila : {"'   1', 'C', '" + kItem + "', 'VIEJO', 'PROV1'", "'   2', 'C', '" + kItem + "', 'OTRO', 'PROV2'",
                                "'   3', 'V', '" + kItem + "', 'VENTA', NULL", "'   1', 'C', '" + otro + "', 'AJENO', 'PROV1'"})
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, CUENTAPROVEEDOR) VALUES ("
                + fila + ")");
    const QString sql = ProveedorArticulo::UpdatearListasP("77", "A'B-7");
    ejecuta(sql);
    AdoRecordset rs;
    abre("SELECT IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR FROM V_MA_PRECIOS WHERE IDARTICULO IN ('" + kItem
             + "', '" + otro + "') ORDER BY IDARTICULO, IDLISTA",
         rs);
    QStringList filas;
    for (; !rs.EOF_(); rs.MoveNext())
        filas << rs.value(0).toString().trimmed() + rs.value(1).toString() + rs.value(2).toString().trimmed() + ":"
                     + rs.value(3).toString().trimmed();
    EXPECT_EQ(filas, QStringList({"1C77:A'B-7", "2C77:A'B-7", "3V77:VENTA", "1C78:AJENO"}));

    // A numeric supplier code takes the item code form.
    ejecuta(ProveedorArticulo::UpdatearListasP(kItem, " 123"));
    AdoRecordset num;
    abre("SELECT IDARTICULOPROVEEDOR FROM V_MA_PRECIOS WHERE IDLISTA = '   2' AND IDARTICULO = '" + kItem + "'", num);
    EXPECT_EQ(num.value(0).toString(), QString(22, ' ') + "123");

    // Only a change other than blanks around it or letter case counts.
    struct Caso {
        const char* texto;
        const char* original;
        bool cambio;
    };
    const Caso casos[] = {{"  abc-1 ", "ABC-1", false}, {"ABC-2", "ABC-1", true}, {"", "", false},
                          {"X", "", true},             {"", "ABC", true}};
    for (const Caso& c : casos)
        EXPECT_EQ(ProveedorArticulo::CambioCodigo(c.texto, c.original), c.cambio) << c.texto << "/" << c.original;
}

TEST_P(Ayudas, SharedSupplierMark)
{
    ejecuta("INSERT INTO MA_CUENTASADIC (CODIGO, ProveedorCompartido) VALUES ('NULO', NULL)");
    ejecuta("INSERT INTO MA_CUENTASADIC (CODIGO, ProveedorCompartido) VALUES ('CERO', 0)");
    ejecuta("INSERT INTO MA_CUENTASADIC (CODIGO, ProveedorCompartido) VALUES ('UNO', 1)");
    ejecuta("INSERT INTO MA_CUENTASADIC (CODIGO, ProveedorCompartido) VALUES ('O''K', 1)");
    struct Caso {
        const char* cuenta;
        bool compartido;
    };
    const Caso casos[] = {{"SINFILA", false}, {"NULO", false}, {"CERO", false}, {"UNO", true},
                          {"UNO  ", true},    {" UNO", false}, {"O'K", true},   {"", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(ProveedorArticulo::EsProveedorCompartido(c.cuenta), c.compartido) << "'" << c.cuenta << "'";
    // A blank supplier field looks up the blank code.
    ejecuta("INSERT INTO MA_CUENTASADIC (CODIGO, ProveedorCompartido) VALUES ('', 1)");
    EXPECT_TRUE(ProveedorArticulo::EsProveedorCompartido(""));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// The save's error handling: the operator's answer decides what follows;
// the save counts as failed whatever the answer.
TEST(PasosGrabacion, TheAnswerDecidesWhatFollows)
{
    auto& op = testsupport::op();
    struct Caso {
        const char* nombre;
        int respuesta;
        int intentos;          // runs of the failing step
        bool sigue;            // the next step ran
    };
    const Caso casos[] = {
        {"retry", Msg::Retry, 2, true},
        {"ignore", Msg::Ignore, 1, true},
        {"abort", Msg::Abort, 1, false},
        {"cancel", Msg::Cancel, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        op.clear();
        op.pushAnswer(c.respuesta);
        EstadoArticulo e;
        PasosGrabacion paso(e, [] { return QStringLiteral("Costo"); });
        int intentos = 0;
        bool siguio = false;
        paso([&] {
            if (++intentos == 1)
                throw std::overflow_error("x");
        });
        paso([&] { siguio = true; });
        EXPECT_EQ(intentos, c.intentos);
        EXPECT_EQ(siguio, c.sigue);
        EXPECT_EQ(paso.abandonado(), !c.sigue);
        EXPECT_TRUE(paso.fallo());
        EXPECT_TRUE(e.mError);
        ASSERT_EQ(op.prompts().size(), 1u);
        EXPECT_TRUE(op.prompts()[0].text.contains("Desbordamiento")) << op.prompts()[0].text.toStdString();
    }

    // A conversion error names the box and leaves without a question.
    op.clear();
    EstadoArticulo e;
    PasosGrabacion paso(e, [] { return QStringLiteral("FhVencimiento"); });
    bool siguio = false;
    paso([] { throw AdoException(3421, QStringLiteral("tipo incorrecto")); });
    paso([&] { siguio = true; });
    EXPECT_FALSE(siguio);
    EXPECT_TRUE(e.mError);
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].title, "Error en conversion de datos");
    EXPECT_TRUE(op.prompts()[0].text.endsWith("En el campo: FhVencimiento"));

    // Steps that run clean leave the save as it was.
    op.clear();
    EstadoArticulo limpio;
    PasosGrabacion bien(limpio, {});
    EXPECT_TRUE(bien([] {}));
    EXPECT_FALSE(bien.fallo());
    EXPECT_FALSE(limpio.mError);
    EXPECT_TRUE(op.prompts().empty());
}

}  // namespace
