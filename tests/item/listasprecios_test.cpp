// The lists that hold an item, without a window: the rows of a view, the
// loading from the database and the statements that follow the ticks, on a
// real database of every engine.

#include <gtest/gtest.h>

#include <QLocale>

#include "../data/engine_util.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/transaccion.h"
#include "item/listasprecios.h"
#include "plantilla.h"

namespace {

using ListasPrecios::Fila;
using ListasPrecios::Filas;

// The second and third codes are the same once blanks and case are ignored, which lets a test see
// which of two matches is taken.
Filas tres()
{
    Filas f(3);
    f[0].codigo = QStringLiteral("   1");
    f[1].codigo = QStringLiteral(" ab ");
    f[2].codigo = QStringLiteral("AB");
    return f;
}

TEST(FilasLista, ExisteEnListHallaElCodigoYMarcaSoloParaElArticuloCargado)
{
    struct Caso {
        const char* lista;
        const char* articulo;
        // Index of the row found; no value means that the list is not there.
        std::optional<int> posicion;
        bool marca;   // the row found ends ticked
    };
    const Caso casos[] = {
        {"1", "  A1", 0, true},          // blanks around the code and the item code
        {"aB", "a1", 1, true},           // other case; the first match wins
        {"ab", "OTRO", 1, false},        // another item: found, not ticked
        {"9", "A1", std::nullopt, false},
    };
    for (const Caso& c : casos) {
        // The rows are built anew for each case, because the search itself ticks the row it finds
        // and that tick would carry over.
        Filas f = tres();
        const auto p = ListasPrecios::ExisteEnList(f, QString::fromLatin1(c.lista), QString::fromLatin1(c.articulo),
                                                   QStringLiteral("A1   "));
        EXPECT_EQ(p, c.posicion) << c.lista;
        int marcadas = 0;
        // Adds up the ticks of all rows, so a tick on a wrong row is noticed as well as a missing
        // one. For "aB" with item "a1", row 1 is ticked and row 2, which also matches, is not.
        for (const Fila& x : f)
            marcadas += x.marcada;
        EXPECT_EQ(marcadas, c.marca ? 1 : 0) << c.lista;
        if (p)
            EXPECT_EQ(f[size_t(*p)].marcada, c.marca) << c.lista;
    }
}

TEST(FilasLista, MarcarTodoCopiaLosPreciosYDesmarcarLosDeja)
{
    std::array<QString, 8> precios;
    precios[0] = QStringLiteral("10,5");
    precios[7] = QStringLiteral("8");
    Filas vacia;
    ListasPrecios::MarcarLista(vacia, true, precios, QStringLiteral("PESOS"));
    EXPECT_TRUE(vacia.empty());

    Filas f = tres();
    // A price of its own that differs from the new ones, to show that ticking all the rows
    // overwrites it.
    f[1].precios[0] = QStringLiteral("99");
    ListasPrecios::MarcarLista(f, true, precios, QStringLiteral("PESOS"));
    for (const Fila& x : f) {
        EXPECT_TRUE(x.marcada);
        EXPECT_EQ(x.precios, precios);
        EXPECT_EQ(x.moneda, "PESOS");
    }
    // Empty prices and currency are passed on purpose: unticking must ignore them, so the rows
    // keep "10,5" and PESOS.
    ListasPrecios::MarcarLista(f, false, {}, QString());
    for (const Fila& x : f) {
        EXPECT_FALSE(x.marcada);
        EXPECT_EQ(x.precios[0], "10,5");
        EXPECT_EQ(x.moneda, "PESOS");
    }
}

TEST(FilasLista, CadaClicInvierteElOrdenDeLaVista)
{
    // The order is one flag for the whole view and clic() takes no column. A click on a second
    // header therefore turns the order once more instead of starting afresh: the third click gives
    // the same as the first.
    ListasPrecios::Orden o;
    EXPECT_FALSE(o.descendente());
    const bool primero = o.clic();   // header 1
    const bool segundo = o.clic();   // header 1 again
    const bool tercero = o.clic();   // header 2
    EXPECT_NE(primero, segundo);
    EXPECT_EQ(tercero, primero);
}

TEST(FilasLista, PanelNuevaLista)
{
    // An empty result means that nothing is missing. An account or an article code made only of
    // blanks counts as missing.
    EXPECT_EQ(ListasPrecios::FaltaDatoNuevaLista("   ", "X", "1"), "Debe informar la cuenta del proveedor!");
    EXPECT_EQ(ListasPrecios::FaltaDatoNuevaLista("PR1", " ", "1"), "Debe informar el Codigo de articulo del proveedor!");
    EXPECT_EQ(ListasPrecios::FaltaDatoNuevaLista("PR1", "X", ""), "Debe informar el costo del producto!");
    EXPECT_EQ(ListasPrecios::FaltaDatoNuevaLista("PR1", "X", "1"), "");
    const QString e = ListasPrecios::EntradaMoneda(" DOLARES ", "   2");
    // One text carries both parts: the trimmed name, 100 blanks and the trimmed code.
    // CodigoDeEntrada gets the code back from its end, so the two functions must agree on this
    // layout.
    EXPECT_EQ(e, "DOLARES" + QString(100, ' ') + "2");
    EXPECT_EQ(ListasPrecios::CodigoDeEntrada(e), "2");
}

// ---- on the database

const QString kArt = QStringLiteral("                       A1");
const QString kOtro = QStringLiteral("                       B2");

// Runs each test on a fresh copy of the template for each engine, with the price tables emptied
// and a small known set of lists and currencies put in their place.
class ListasBase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Prices are shown and read as text with a decimal comma, so the locale is fixed here
        // instead of being left to the machine. The default locale applies to the whole process.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        const testsupport::BaseCopiada c = testsupport::basePlantilla(GetParam(), QStringLiteral("LISTASP"), &error);
        ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
        dbtest::abrir(db_, dbtest::BaseNueva{GetParam(), c.servidor, c.nombre});
        RETURN_IF_SKIPPED_OR_FAILED();
        db_.SinMensajes = true;
        // The rows that come with the template are removed, since the tests count rows and rely on
        // the position of each list.
        for (const char* t : {"V_MA_PRECIOS", "V_MA_PRECIOSCAB", "TA_MONEDAS"})
            ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        ejecuta("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   1', 'PESOS')");
        ejecuta("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   2', 'DOLARES')");
        // six sale lists; the supplier list 2 shares its code with a sale list
        for (int i = 1; i <= 6; ++i)
            ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('   %1', 'V', "
                                   "'VENTA %1')")
                        .arg(i));
        ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('   2', 'C', 'PROV DOS')");
        ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  C7', 'C', 'PROV SIETE')");
    }
    void TearDown() override { db_.gCnn().Close(); }
    void ejecuta(const QString& s) { db_.gCnn().Execute(s); }
    // Inserts one price row. The optional columns and their values are two matching pieces of SQL
    // that each begin with a comma. The values go in as written, so the caller has to quote texts
    // and double their apostrophes.
    void precio(const QString& lista, const QString& tipo, const QString& art, const QString& resto = QString(),
                const QString& valores = QString())
    {
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO" + resto + ") VALUES ("
                + DB_Dll::Comillas(lista) + ", " + DB_Dll::Comillas(tipo) + ", " + DB_Dll::Comillas(art) + valores + ")");
    }
    // Gives the first row as one text, each value trimmed and joined with a bar. Booleans become 0
    // or 1, so that the same expected text serves engines that return a bool and engines that
    // return a number.
    QString leer(const QString& sql)
    {
        AdoRecordset rs;
        db_.AbrirRecordset(sql, rs);
        // The dash tells a missing row from a row whose only value is empty.
        if (!rs.isOpen() || rs.EOF_())
            return QStringLiteral("-");
        QStringList t;
        for (int i = 0; i < rs.fieldCount(); ++i)
            t << (rs.value(i).typeId() == QMetaType::Bool ? QString::number(rs.value(i).toInt())
                                                          : rs.value(i).toString().trimmed());
        return t.join(u'|');
    }
    int cuenta(const QString& donde)
    {
        return leer("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE " + donde).toInt();
    }
    DB_Dll db_;
};

TEST_P(ListasBase, VentasMuestraCadaListaYMarcaLasDelArticulo)
{
    // no list at all
    Filas v = ListasPrecios::CargaVentas(db_, kArt, 2);
    // All six sale lists appear although the item is in none of them, whereas the purchases show
    // only the lists that hold the item and so come back empty.
    ASSERT_EQ(v.size(), 6u);
    for (const Fila& f : v) {
        EXPECT_FALSE(f.marcada);
        EXPECT_EQ(f.precios[0], "");
        EXPECT_EQ(f.moneda, "");
    }
    EXPECT_TRUE(ListasPrecios::CargaCompras(db_, kArt, 2).empty());

    // lists 2 and 5, and a row whose list has no sale header
    precio("   2", "V", kArt, ", PRECIO1, PRECIO8, IDMONEDA", ", 10.125, 3, '   2'");
    precio("   5", "V", kArt, ", PRECIO1, IDMONEDA", ", 7, '   9'");
    // List 99 has no header, so its name can only come from the price row itself.
    precio("  99", "V", kArt, ", NOMBRE, PRECIO2", ", 'HUERFANA', 1.5");
    precio("   3", "V", kOtro, ", PRECIO1", ", 50");
    v = ListasPrecios::CargaVentas(db_, kArt, 2);
    ASSERT_EQ(v.size(), 7u);
    // Indexes 1 and 4 are lists 2 and 5. List 3 has a row too, but of another item, so it must
    // stay unticked.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(v[i].marcada, i == 1 || i == 4) << i;
    EXPECT_EQ(v[1].precios[0], "10,13");   // half away from zero, as prices are stored
    EXPECT_EQ(v[1].precios[7], "3,00");
    EXPECT_EQ(v[1].precios[1], "0,00");    // a null price
    EXPECT_EQ(v[1].moneda, "DOLARES");
    EXPECT_EQ(v[4].precios[0], "7,00");
    EXPECT_EQ(v[4].moneda, "");             // unknown currency code
    EXPECT_EQ(v[2].precios[0], "");
    EXPECT_TRUE(v[6].marcada);              // the item is in that list
    EXPECT_EQ(v[6].nombre, "HUERFANA");
    EXPECT_EQ(v[6].codigo.trimmed(), "99");
    EXPECT_EQ(v[6].precios[1], "1,50");
}

TEST_P(ListasBase, ComprasMuestraNombreYCodigoDelProveedor)
{
    precio("   2", "C", kArt, ", IDARTICULOPROVEEDOR, PRECIO1, IDMONEDA", ", 'PX-1', 4, '   1'");
    precio("  C7", "C", kArt, ", IDARTICULOPROVEEDOR", ", 'Q''7'");
    precio("   2", "V", kArt);   // a sale row of the same code is no supplier row
    const Filas c = ListasPrecios::CargaCompras(db_, kArt, 2);
    ASSERT_EQ(c.size(), 2u);
    QStringList nombres;
    for (const Fila& f : c) {
        // Supplier rows come unticked even though each one exists because the item is in that
        // list; the caller sets the ticks.
        EXPECT_FALSE(f.marcada);
        nombres << f.nombre;
    }
    // Sorted here because the test does not depend on the order in which the lists are returned.
    nombres.sort();
    // The name joins the header's name and the supplier's article code with an en dash. The
    // statements that remove a supplier row depend on that dash, as the test with a dashless name
    // shows.
    EXPECT_EQ(nombres, QStringList({QStringLiteral("PROV DOS \u2013 PX-1"), QStringLiteral("PROV SIETE \u2013 Q'7")}));
    for (const Fila& f : c)
        if (f.codigo.trimmed() == "2") {
            EXPECT_EQ(f.precios[0], "4,00");
            EXPECT_EQ(f.moneda, "PESOS");
        }
}

TEST_P(ListasBase, GrabarListasDirectoSigueLasMarcas)
{
    // list 1 holds the item already; list 2 is empty; list 3 holds another
    // item with VAT in dollars; list 4 holds the item, unticked
    precio("   1", "V", kArt, ", PRECIO1", ", 11");
    precio("   3", "V", kOtro, ", CONIVA, IDMONEDA", ", 1, '   2'");
    precio("   4", "V", kArt);
    // Lists 1 and 4 come back ticked because the item has a row in each; the ticks are then
    // changed by hand to differ from the database.
    Filas v = ListasPrecios::CargaVentas(db_, kArt, 2);
    ASSERT_EQ(v.size(), 6u);
    v[0].marcada = true;
    v[0].precios[0] = QStringLiteral("999");   // an existing row keeps its prices
    v[1].marcada = true;
    v[1].precios[0] = QStringLiteral("12,5");
    v[1].precios[1] = QStringLiteral("abc");   // no number
    v[1].moneda = QStringLiteral("DOLARES");
    v[2].marcada = true;
    v[2].moneda = QStringLiteral("PESOS");
    v[3].marcada = false;
    v[4].marcada = false;   // no row: nothing
    const QStringList s = ListasPrecios::SentenciasGrabarListas(db_, v, "V", kArt);
    // One insert for list 2, one for list 3 and one delete for list 4. List 1 is ticked and
    // already has its row, and the lists without tick or row need nothing.
    ASSERT_EQ(s.size(), 3);
    ASSERT_TRUE(EjecutaTodoONada(db_, s, true));
    const QString cols = "SELECT CONIVA, IDMONEDA, PRECIO1, PRECIO2, NOMBRE, DESDETRIGGER FROM V_MA_PRECIOS WHERE "
                         "TIPOLISTA = 'V' AND IDARTICULO = " + DB_Dll::Comillas(kArt) + " AND IDLISTA = ";
    // The cast to int gives a plain "11" on each engine, whatever number of decimals it prints for
    // a price. It proves that the 999 typed on an existing row was not written.
    EXPECT_EQ(leer("SELECT CAST(PRECIO1 AS int) FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND IDARTICULO = "
                   + DB_Dll::Comillas(kArt)),
              "11");
    const QString dos = leer(cols + "'   2'");
    // Only the beginning is compared, since the engines may print a different number of zeros
    // after 12.5.
    EXPECT_TRUE(dos.startsWith("0|2|12.5")) << dos.toStdString();   // the first of an empty list
    // The text "abc" is stored as a price of 0, and the name comes from the header of the list.
    EXPECT_TRUE(dos.endsWith("|0|VENTA 2|0")) << dos.toStdString();
    EXPECT_EQ(leer("SELECT IDMONEDA FROM V_MA_PRECIOS WHERE IDLISTA = '   2'"), "2");
    // The row was set to PESOS, yet it is stored with currency 2 and with VAT: a list that already
    // has rows imposes its own values on the new one.
    EXPECT_EQ(leer("SELECT CONIVA, IDMONEDA FROM V_MA_PRECIOS WHERE IDLISTA = '   3' AND IDARTICULO = "
                   + DB_Dll::Comillas(kArt)),
              "1|2");   // from the list's other row
    EXPECT_EQ(cuenta("IDLISTA = '   4'"), 0);
    // leer trims what it reads, so the blanks in front of the currency code have to be checked in
    // the condition of a count.
    EXPECT_EQ(cuenta("IDLISTA = '   2' AND IDMONEDA = '   2'"), 1);   // stored in code form

    // the same ticks again write nothing
    v = ListasPrecios::CargaVentas(db_, kArt, 2);
    // After a reload the ticks agree with the rows, so there is nothing to insert or delete and
    // saving twice does no harm.
    EXPECT_TRUE(ListasPrecios::SentenciasGrabarListas(db_, v, "V", kArt).isEmpty());
}

TEST_P(ListasBase, GrabarListasDeProveedorBorraSoloLaFilaDelArticulo)
{
    precio("   2", "C", kArt, ", IDARTICULOPROVEEDOR", ", 'PX-1'");
    precio("   2", "C", kOtro, ", IDARTICULOPROVEEDOR", ", 'PX-1'");   // same supplier code, another item
    precio("  C7", "C", kArt, ", IDARTICULOPROVEEDOR", ", 'Q''7'");
    Filas c = ListasPrecios::CargaCompras(db_, kArt, 2);
    ASSERT_EQ(c.size(), 2u);
    // Only C7 keeps its tick, so the row in list 2 is the one to be removed.
    for (Fila& f : c)
        f.marcada = f.codigo.trimmed() == "C7";
    Fila sinGuion;
    sinGuion.codigo = QStringLiteral("  C7");
    sinGuion.nombre = QStringLiteral("PROV SIETE");
    c.push_back(sinGuion);   // unticked, no dash: left alone
    const QStringList s = ListasPrecios::SentenciasGrabarListas(db_, c, "C", kArt);
    // The single statement is the delete for list 2. The ticked C7 already has its row, and the
    // unticked C7 without a dash yields no statement.
    ASSERT_EQ(s.size(), 1);
    ASSERT_TRUE(EjecutaTodoONada(db_, s, true));
    EXPECT_EQ(cuenta("IDLISTA = '   2' AND IDARTICULO = " + DB_Dll::Comillas(kArt)), 0);
    // Both items share the supplier code PX-1 in list 2, so a delete that looked only at list and
    // supplier code would take this row as well.
    EXPECT_EQ(cuenta("IDLISTA = '   2' AND IDARTICULO = " + DB_Dll::Comillas(kOtro)), 1);
    EXPECT_EQ(cuenta("IDLISTA = '  C7'"), 1);
}

TEST_P(ListasBase, LaGrabacionDelArticuloAgregaYQuitaMembresias)
{
    precio("   1", "V", kArt, ", PRECIO1", ", 11");
    precio("   3", "V", kOtro, ", CONIVA", ", 1");
    precio("   2", "C", kArt, ", IDARTICULOPROVEEDOR", ", 'PX-1'");
    Filas v = ListasPrecios::CargaVentas(db_, kArt, 2);
    Filas c = ListasPrecios::CargaCompras(db_, kArt, 2);
    v[0].marcada = false;   // out of list 1
    v[2].marcada = true;    // into list 3
    for (Fila& f : c)
        f.marcada = false;
    // Here a new row takes its prices from the item, not from the row of the view, whose prices
    // are blank for list 3.
    ListasPrecios::DatosArticulo a;
    a.articulo25 = kArt;
    // Read with the locale set in SetUp, where the dot groups thousands: "1.234,5" is stored as
    // 1234.5. The "x" in the third price is no number and is stored as 0.
    a.precios[0] = QStringLiteral("1.234,5");
    a.precios[2] = QStringLiteral("x");
    ASSERT_TRUE(EjecutaTodoONada(db_, ListasPrecios::SentenciasMembresias(db_, c, v, a), true));
    const QString art = " AND IDARTICULO = " + DB_Dll::Comillas(kArt);
    EXPECT_EQ(cuenta("IDLISTA = '   1'" + art), 0);
    EXPECT_EQ(cuenta("TIPOLISTA = 'C'" + art), 0);
    // CONIVA is 1 because the other item's row in list 3 has it, and the name is that of the
    // list's header.
    EXPECT_EQ(leer("SELECT CONIVA, PRECIO1, PRECIO3, NOMBRE, DESDETRIGGER FROM V_MA_PRECIOS WHERE IDLISTA = '   3'"
                   + art),
              "1|1234.5|0|VENTA 3|0");
}

INSTANTIATE_TEST_SUITE_P(Motores, ListasBase, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
