/*
 * Checks how an item is added to a supplier's price list, and the question asked when a cost
 * changes too much. Alta bundles the arguments of AgregaArticuloListaProveedor and keeps what the
 * call wrote back, while filas() reads the tables to show the rows actually stored. The tests
 * follow the choice of list: the supplier's own, then the one used by its earlier rows, then a new
 * one with a header. They share one SQLite base, so a schema change made by a test has to be
 * undone in that test.
 */
#include <gtest/gtest.h>

#include "articulo_fixture.h"
#include "core/modglobal_proveedor.h"
#include "platform/operador.h"

using namespace ModGlobal;
using arttest::c25;
using arttest::filas;

namespace {

// The base is opened once for the whole suite and limpia() runs before each test. The expected row
// lists are complete, so they depend on starting without rows from the test before.
class ListaProveedor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { arttest::abreBase(Engine::SQLite, QStringLiteral("PROVEEDOR")); }
    static void TearDownTestSuite() { liberarConexiones(); }
    void SetUp() override { arttest::limpia(); }
};

// A null lista, the default, is stored as SQL NULL, meaning a supplier without a list of its own.
// arg() with several values replaces them in one pass, so a percent sign inside a name is not
// taken for a placeholder.
void proveedor(const QString& cuenta, const QString& nombre, const QString& lista = QString())
{
    arttest::ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA, idLista) "
                                    "VALUES (%1, %2, %2, 'PR', %3)")
                         .arg(arttest::q(cuenta), arttest::q(nombre),
                              lista.isNull() ? QStringLiteral("NULL") : arttest::q(lista)));
}

// The fields are both input and output, since the call may rewrite them. mensaje starts as
// "<sin>", so a test can tell a message that was not set from an empty one. The cost is written in
// es_AR form, and "1.234,50" is stored as 1234.5.
struct Alta {
    QString articulo = QStringLiteral("15");
    QString costo = QStringLiteral("1.234,50");
    QString cuenta;
    QString codigoProveedor = QStringLiteral("P-15");
    QString moneda = QStringLiteral("1");
    QString mensaje = QStringLiteral("<sin>");
    bool soloPropia = false;
    bool ok = false;

    Alta& agrega()
    {
        ok = AgregaArticuloListaProveedor(articulo, costo, cuenta, codigoProveedor, moneda, mensaje, soloPropia);
        return *this;
    }
};

Alta alta(const QString& cuenta, bool soloPropia = false)
{
    Alta a;
    a.cuenta = cuenta;
    a.soloPropia = soloPropia;
    return a.agrega();
}

// The column order here is the order of the values between bars in the expected rows.
const QString kFilas = QStringLiteral(
    "SELECT IDLISTA, NOMBRE, IDARTICULO, CONIVA, TIPOLISTA, COSTO, IDMONEDA, CUENTAPROVEEDOR, IDARTICULOPROVEEDOR "
    "FROM V_MA_PRECIOS ORDER BY ID");
const QString kCabeceras = QStringLiteral("SELECT IDLISTA, NOMBRE, TIPOLISTA FROM V_MA_PRECIOSCAB ORDER BY IDLISTA");

}  // namespace

TEST_F(ListaProveedor, TheSuppliersOwnListThenAnEarlierRowsList)
{
    proveedor(QStringLiteral("PR0007"), QStringLiteral("Molino Sur"), QStringLiteral("7"));
    // The account is passed with spaces around it and comes back trimmed, while the item code
    // comes back in its c25 form.
    Alta a = alta(QStringLiteral(" PR0007 "));
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.mensaje, QStringLiteral("OK"));
    EXPECT_EQ(a.articulo, c25(QStringLiteral("15")));
    EXPECT_EQ(a.codigoProveedor, QStringLiteral("P-15"));
    EXPECT_EQ(a.cuenta, QStringLiteral("PR0007"));
    EXPECT_EQ(filas(kFilas), QStringList{QStringLiteral("7|Molino Sur|15|false|C|1234.5|1|PR0007|P-15")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IDLISTA FROM V_MA_PRECIOS")), QStringList{QStringLiteral("7")});
    // The list code is stored right-aligned in four characters; the plain "7" above is how filas()
    // shows it.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDLISTA = '   7'")),
              QStringList{QStringLiteral("1")});

    // The same item a second time is refused, and the message names the list and the supplier.
    Alta otra = alta(QStringLiteral("PR0007"));
    EXPECT_FALSE(otra.ok);
    EXPECT_EQ(otra.mensaje, QStringLiteral("El articulo ya existe en la lista 7 del proveedor PR0007"));

    // No list of its own, but earlier rows in list X.
    proveedor(QStringLiteral("PR0008"), QStringLiteral("Sin lista"));
    arttest::ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CUENTAPROVEEDOR) "
                                    "VALUES ('X', 'C', ")
                     + arttest::q(c25(QStringLiteral("99"))) + QStringLiteral(", 'PR0008')"));
    EXPECT_TRUE(alta(QStringLiteral("PR0008")).ok);
    EXPECT_EQ(filas(QStringLiteral("SELECT IDLISTA FROM V_MA_PRECIOS WHERE CUENTAPROVEEDOR = 'PR0008' ORDER BY ID")),
              (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
    // Both lists used so far were found and not created, so no header was written.
    EXPECT_EQ(filas(kCabeceras), QStringList());

    // Only its own list: nothing without one, even with earlier rows.
    Alta propia = alta(QStringLiteral("PR0008"), true);
    EXPECT_FALSE(propia.ok);
    // The refusal leaves mensaje untouched, so a caller has just the false result to go by.
    EXPECT_EQ(propia.mensaje, QStringLiteral("<sin>"));
}

TEST_F(ListaProveedor, ANewListIsNamedAfterTheSupplierAndTakesAFreeCode)
{
    // The apostrophe has to survive the quoting both in the header and in the price row.
    proveedor(QStringLiteral("PR0123"), QStringLiteral("D'Angelo Hnos."));
    EXPECT_TRUE(alta(QStringLiteral("PR0123")).ok);
    // Account PR0123 gives the list code 0123, and the header takes the supplier's name.
    EXPECT_EQ(filas(kCabeceras), QStringList{QStringLiteral("0123|D'Angelo Hnos.|C")});
    EXPECT_EQ(filas(kFilas), QStringList{QStringLiteral("0123|D'Angelo Hnos.|15|false|C|1234.5|1|PR0123|P-15")});

    // List 0123 taken by another supplier's rows: the first free "LCnn".
    arttest::ejecuta(QStringLiteral("DELETE FROM V_MA_PRECIOS"));
    // Only the price rows were deleted; the header of 0123 is still there, so that code cannot be
    // used again. With LC00 taken as well, the next one is LC01.
    arttest::ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA) VALUES ('LC00', 'C')"));
    EXPECT_TRUE(alta(QStringLiteral("PR0123")).ok);
    EXPECT_EQ(filas(QStringLiteral("SELECT IDLISTA FROM V_MA_PRECIOS")), QStringList{QStringLiteral("LC01")});

    // LC00 and LC01 already exist, so the loop starts at 2 and fills the codes up to LC99, padded
    // to two digits.
    for (int i = 2; i < 100; ++i)
        arttest::ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA) VALUES ('LC%1', 'C')")
                             .arg(i, 2, 10, QLatin1Char('0')));
    // Without this the supplier's earlier row would supply its list, and no new code would be
    // looked for.
    arttest::ejecuta(QStringLiteral("DELETE FROM V_MA_PRECIOS"));
    Alta llena = alta(QStringLiteral("PR0123"));
    EXPECT_FALSE(llena.ok);
    EXPECT_EQ(llena.mensaje, QStringLiteral("No queda un codigo libre para una lista nueva del proveedor PR0123"));
}

TEST_F(ListaProveedor, ARefusedRowLeavesNoNewHeader)
{
    proveedor(QStringLiteral("PR0456"), QStringLiteral("Rechazado"));
    // An older row of list 0456 without a header, and a key that refuses a
    // second row of the same item in one list.
    arttest::ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CUENTAPROVEEDOR) "
                                    "VALUES ('0456', 'C', ")
                     + arttest::q(c25(QStringLiteral("15"))) + QStringLiteral(", 'OTRA')"));
    arttest::ejecuta(QStringLiteral("CREATE UNIQUE INDEX UX_PRUEBA ON V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO)"));
    Alta a = alta(QStringLiteral("PR0456"));
    // Dropped before the checks, because the base is shared and the index would still be there for
    // later tests.
    arttest::ejecuta(QStringLiteral("DROP INDEX UX_PRUEBA ON V_MA_PRECIOS"));
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.mensaje, QStringLiteral("<sin>"));
    EXPECT_FALSE(a.mensaje.isEmpty());
    // The refused price row must take the new header with it; the one row counted below is the
    // older one of account OTRA.
    EXPECT_EQ(filas(kCabeceras), QStringList());
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS")), QStringList{QStringLiteral("1")});
}

TEST_F(ListaProveedor, LargeCostChangesAsk)
{
    Currency anterior(100);
    bool cancelar = false;
    QString nuevo = QStringLiteral("200");
    VerificaCambioCosto(anterior, nuevo, cancelar);   // no setting: never asks
    EXPECT_TRUE(testsupport::op().prompts().empty());

    arttest::cfg(QStringLiteral("cfgVerificaCambioCosto"), QStringLiteral("10"));
    struct Caso {
        const char* nuevo;
        bool pregunta;
    };
    // The limit is 10 percent of 100 and is exclusive: 90 and 110 pass, while 89 and 111 ask. Text
    // that is not a number asks too.
    for (const Caso& c : {Caso{"90", false}, Caso{"110", false}, Caso{"100,5", false}, Caso{"89", true},
                          Caso{"111", true}, Caso{"abc", true}}) {
        testsupport::op().clear();
        // Queued for each case, needed or not; clear() at the start of the next pass discards an
        // unused answer. No sets cancelar, so it must match whether the question was asked.
        testsupport::op().pushAnswer(Msg::No);
        cancelar = false;
        nuevo = QString::fromLatin1(c.nuevo);
        VerificaCambioCosto(anterior, nuevo, cancelar);
        EXPECT_EQ(cancelar, c.pregunta) << c.nuevo;
        EXPECT_EQ(testsupport::op().prompts().size(), c.pregunta ? 1u : 0u) << c.nuevo;
    }
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    cancelar = false;
    // 100.5 to 150 is a rise of about 49 percent, so the question appears, and Yes leaves cancelar
    // false. The text shows the old cost without padding zeros, as 100,5.
    anterior = Currency::fromDouble(100.5);
    nuevo = QStringLiteral("150");
    VerificaCambioCosto(anterior, nuevo, cancelar);
    EXPECT_FALSE(cancelar);
    // front() needs at least one prompt, so the count is asserted first.
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    const OperatorPrompt& p = testsupport::op().prompts().front();
    EXPECT_EQ(p.title, QStringLiteral("Aviso"));
    EXPECT_EQ(p.style, Msg::YesNo | Msg::Information);
    EXPECT_EQ(p.text, QStringLiteral("El costo a actualizar difiere mas de 10% del costo anterior.\r\n"
                                     "Desea confirmar la modificacion?\r\nCosto Actual : 100,5\r\nCosto Informado : 150"));
}
