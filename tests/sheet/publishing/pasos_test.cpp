// The prices, items and clients steps of the store upload, from a copy of
// the demo to the test MariaDB server.

#include <gtest/gtest.h>

#include "data/ado.h"
#include "platform/utilidades.h"
#include "pgserver.h"
#include "tienda_fixture.h"

using QOLMySQL::Resultado;
using tiendatest::Tienda;
using tiendatest::VentanaPrueba;

namespace {

// One number read from the suite's database.
int cuentaSuite(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    return rs.isOpen() && !rs.EOF_() ? rs.value(0).toInt() : -1;
}

QStringList captions(const QString& primera, int m, const QString& ultima = QStringLiteral("Listo."))
{
    QStringList t{primera};
    for (int n = 1; n <= m; ++n)
        t << QStringLiteral("Procesando %1 de %2").arg(n).arg(m);
    t << ultima;
    return t;
}

// Rows compared as one text, so that a failure shows them.
std::string texto(const QStringList& filas) { return filas.join(u'\n').toStdString(); }

QStringList nombres(const Resultado& r)
{
    QStringList t;
    for (const auto& x : r.tablas)
        t << x.tabla;
    return t;
}

const QString kVentasSuite = QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V'");
const QString kActivosSuite = QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE suspendido = 0 AND suspendidoV = 0");

}  // namespace

class Pasos : public Tienda {
protected:
    // A row of the suite written with bound values (texts with line breaks).
    void suiteBind(const QString& sql, const QVariantList& valores)
    {
        QSqlQuery q(ModGlobal::gDB().gCnn().db());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores[i]);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
};

// The all-tables run fills the store's clients, items and prices with as
// many rows as their sources, in the procedure's order: net prices with
// their VAT, the offers' percentages as stored, supplier lists never;
// apostrophes intact; the demo's blocked customer left out.
TEST_F(Pasos, TheAllTablesRunSendsClientsItemsAndPrices)
{
    suite(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO1 = 99.99, PRECIO2 = NULL, PRECIO9 = 10, CONIVA = 0 "
                         "WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND LTRIM(IDARTICULO) = '1'"));
    suite(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'ACEITE D''ORO', Presentacion = NULL, "
                         "FHULTIMOCOSTO = '2024-03-05T10:00:00' WHERE LTRIM(IDARTICULO) = '2'"));
    // Rows of an earlier upload, which the run replaces.
    for (const char* viejo : {"INSERT INTO clientes (codigo) VALUES ('VIEJO')",
                              "INSERT INTO articulos (idarticulo) VALUES ('VIEJO')",
                              "INSERT INTO precios (idlista, idarticulo) VALUES ('1', 'VIEJO')"})
        ASSERT_TRUE(enTiendaExec(QLatin1String(viejo)));

    QString lista;
    const Resultado r = envia(QString(), nullptr, &lista);

    EXPECT_EQ(r.fin, Resultado::Completa);
    EXPECT_TRUE(r.sinFallas()) << r.Fallas().join(u'\n').toStdString();
    EXPECT_EQ(nombres(r), (QStringList{"rubros", "vendedores", "clientes", "articulos", "precios"}));
    const int ventas = cuentaSuite(kVentasSuite);
    const int activos = cuentaSuite(kActivosSuite);
    ASSERT_GT(ventas, 20);
    ASSERT_GT(activos, 20);
    EXPECT_EQ(r.tabla(QStringLiteral("precios"))->enviadas, ventas);
    EXPECT_EQ(r.tabla(QStringLiteral("articulos"))->enviadas, activos);
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT COUNT(*) FROM precios"))), texto(QStringList{QString::number(ventas)}));
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT COUNT(*) FROM articulos"))), texto(QStringList{QString::number(activos)}));
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT DISTINCT idlista FROM precios ORDER BY idlista"))), texto((QStringList{"1", "4", "5"})));
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT nombre, CAST(precio1 AS CHAR), CAST(precio2 AS CHAR), CAST(precio9 AS CHAR), "
                                      "CAST(precio10 AS CHAR) FROM precios "
                                      "WHERE idlista = '1' AND idarticulo = '1'"))), texto(QStringList{"LISTA GENERAL|120.9879|0.0000|10.0000|0.0000"}));
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT descripcion, idrubro, exento, CAST(precio8 AS CHAR), CAST(precio9 AS CHAR), idlista, "
                                      "fhultimocosto "
                                      "FROM articulos WHERE idarticulo = '2'"))), texto(QStringList{"ACEITE D'ORO |1|0|0.0000|0.0000||05/03/2024 10:00:00"}));
    // (The seller codes come as the suite's data layer reads them: in their
    // 4-character width; the store ignores trailing blanks.)
    EXPECT_EQ(texto(enTienda(QStringLiteral(
                  "SELECT codigo, codigoopcional, razon_social, calle, numero, piso, departamento, localidad, "
                  "numero_documento, iva, clase, CAST(descuento AS CHAR), RTRIM(idvendedor), telefono, mail, idlista, "
                  "RTRIM(idvendedor1), idvendedor6, clave FROM clientes ORDER BY codigo"))),
              texto({"CL0001||KIOSCO LA ESQUINA|AV. SAN MARTIN|1450|||ROSARIO|20123456789|5|1|0.0000|1|0341-4550123|"
                     "kiosco@example.com|   1|||kiosco",
                     "CL0002||CONSTRUCTORA NORTE S.R.L.|BELGRANO|320|2|B|SAN LORENZO|30712345678|1|2|5.0000|1||"
                     "compras@example.com|    |2||norte2024"}));
    EXPECT_EQ(lista, QStringLiteral(" "));
    EXPECT_EQ(ModGlobal::gDisplay().linea(0), QStringLiteral("Enviando Precios, Procesando %1 de %1").arg(ventas));
}

// The mode "precios" with a list sends that list only (its code in the
// suite's 4-character form), with the window's captions and no busy
// window; a list of blanks sends every sale list.
TEST_F(Pasos, ThePricesModeSendsTheGivenList)
{
    VentanaPrueba v;
    QString lista = QStringLiteral("1");
    Resultado r = envia(QStringLiteral("precios"), &v, &lista, QString(), 3);
    const int lista1 = cuentaSuite(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   1'"));
    ASSERT_GT(lista1, 0);
    EXPECT_TRUE(r.sinFallas()) << r.Fallas().join(u'\n').toStdString();
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT idlista, COUNT(*) FROM precios GROUP BY idlista"))), texto(QStringList{QStringLiteral("1|%1").arg(lista1)}));
    EXPECT_EQ(v.textos(), captions(QStringLiteral("Enviando..."), lista1));
    for (const auto& [indice, texto] : v.info)
        EXPECT_EQ(indice, 3) << texto.toStdString();
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);
    EXPECT_EQ(lista, QStringLiteral("1"));

    lista = QStringLiteral("   ");
    r = envia(QStringLiteral("precios"), nullptr, &lista);
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT COUNT(*) FROM precios"))), texto(QStringList{QString::number(cuentaSuite(kVentasSuite))}));
}

// The store refuses a row: it is counted with its error, the window says
// so, and the others go. It refuses the delete: nothing of the table is
// sent and the busy window closes, in both modes.
TEST_F(Pasos, RefusalsOfThePricesAreCountedAndShown)
{
    suite(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, PRECIO1) "
                         "SELECT '   4', 'V', IDARTICULO, 'OTRA VEZ', 1 FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '3'"));
    VentanaPrueba v;
    QString lista = QStringLiteral("4");
    Resultado r = envia(QStringLiteral("precios"), &v, &lista);
    const QOLMySQL::ResultadoTabla* precios = r.tabla(QStringLiteral("precios"));
    ASSERT_NE(precios, nullptr);
    EXPECT_EQ(precios->fallidas, 1);
    EXPECT_EQ(precios->enviadas, 10);
    EXPECT_TRUE(precios->confirmada);
    EXPECT_TRUE(precios->primerError.startsWith(QLatin1String("Duplicate entry '4-3'"))) << precios->primerError.toStdString();
    EXPECT_EQ(r.Fallas(), QStringList{QStringLiteral("precios: 1 filas (%1)").arg(precios->primerError)});
    EXPECT_EQ(v.textos().count(QStringLiteral("Error al insertar")), 1);
    EXPECT_EQ(v.textos().last(), QStringLiteral("Listo."));
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT COUNT(*) FROM precios"))), texto(QStringList{"10"}));

    ASSERT_TRUE(enTiendaExec(QStringLiteral("DROP TABLE precios")));
    v.info.clear();
    r = envia(QStringLiteral("precios"), &v, &lista);
    EXPECT_EQ(v.textos(), (QStringList{"Enviando...", "Error al borrar", "Listo."}));
    EXPECT_EQ(r.tabla(QStringLiteral("precios"))->enviadas, 0);
    EXPECT_EQ(r.tabla(QStringLiteral("precios"))->fallidas, 1);

    r = envia(QString(), nullptr);
    EXPECT_EQ(r.fin, Resultado::Completa);
    EXPECT_EQ(r.Fallas().size(), 1);
    EXPECT_TRUE(r.tabla(QStringLiteral("articulos"))->confirmada);
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// The items of a catalogue run: only theirs are deleted and sent, and each
// one's category joins the category filters, a repeated one again. A
// price list given as well chooses the items read; the delete stays the
// catalogue's. The progress goes to the busy window in every mode.
TEST_F(Pasos, TheItemsOfACatalogueGatherTheirCategories)
{
    suite(QStringLiteral("UPDATE V_TARMENO SET IDRUBRO = '  10' WHERE LTRIM(IDARTICULO) IN ('1', '2')"));
    suite(QStringLiteral("UPDATE V_TARMENO SET IDRUBRO = '   7' WHERE LTRIM(IDARTICULO) = '3'"));
    ASSERT_TRUE(enTiendaExec(QStringLiteral("INSERT INTO articulos (idarticulo, descripcion) VALUES ('1', 'VIEJO'), "
                                            "('99', 'OTRO')")));
    auto codigo = [](int n) { return Utilidades::FormateaCodigo(QString::number(n), 25); };
    VentanaPrueba v;
    QOLMySQL::Subida s;
    s.modo = QStringLiteral("articulos");
    s.ventana = &v;
    s.FiltroArticulos1 = QStringLiteral(" WHERE ( IDARTICULO='%1'  OR IDARTICULO='%2'  OR IDARTICULO='%3' )")
                             .arg(codigo(1), codigo(2), codigo(3));
    s.FiltroArticulos2 = QStringLiteral(" WHERE ( idarticulo='1'  OR idarticulo='2'  OR idarticulo='3' )");
    QOLMySQL::EnviaArticulos(s);

    EXPECT_TRUE(s.resultado.sinFallas()) << s.resultado.Fallas().join(u'\n').toStdString();
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT idarticulo, idrubro FROM articulos ORDER BY idarticulo"))), texto((QStringList{"1|10", "2|10", "3|7", "99|NULL"})));
    EXPECT_EQ(s.FiltroRubros1, QStringLiteral(" idrubro='  10'  or idrubro='  10'  or idrubro='   7' "));
    EXPECT_EQ(s.FiltroRubros2, QStringLiteral(" idrubro='10'  or idrubro='10'  or idrubro='7' "));
    EXPECT_EQ(v.textos(), (QStringList{"Enviando...", "Listo."}));
    EXPECT_EQ(ModGlobal::gDisplay().linea(0), QStringLiteral("Enviando Articulos, Procesando 3 de 3"));

    s.lista = QStringLiteral("4");
    s.FiltroRubros1.clear();
    s.FiltroRubros2.clear();
    QOLMySQL::EnviaArticulos(s);
    EXPECT_EQ(s.resultado.tabla(QStringLiteral("articulos"))->enviadas, 10);
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT COUNT(*) FROM articulos"))), texto(QStringList{"11"}));
    EXPECT_EQ(s.FiltroRubros2.count(QStringLiteral("idrubro=")), 10);
}

// The clients: cancelled, blocked and other accounts stay out; the source's
// defaults give the tax condition and class 1 and the discount 0; sellers
// lose their leading blanks; a line break in a name becomes a blank. The
// window gets its captions; with an empty mode the busy window its own.
TEST_F(Pasos, TheClientsAreTheActiveCustomers)
{
    const QString columnas = QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Razon_Social, TIPOVISTA, Dada_De_Baja, "
                                            "BLOQUEO, iva, clase, descuento, idvendedor, idvendedor5, clave) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant nulo;
    suiteBind(columnas, {"CL0010", "DE BAJA", "CL", 1, 0, nulo, nulo, nulo, nulo, nulo, nulo});
    suiteBind(columnas, {"CL0011", "SIN ESTADO", "CL", nulo, 0, nulo, nulo, nulo, nulo, nulo, nulo});
    suiteBind(columnas, {"CL0012", "BLOQUEADO", "CL", 0, 1, nulo, nulo, nulo, nulo, nulo, nulo});
    suiteBind(columnas, {"PR0012", "PROVEEDOR", "PR", 0, 0, nulo, nulo, nulo, nulo, nulo, nulo});
    suiteBind(columnas, {"CL0013", "D'ANGELO\nHNOS", "CL", 0, 0, nulo, nulo, nulo, "  V1", "   5", "  k "});

    VentanaPrueba v;
    const Resultado r = envia(QStringLiteral("clientes"), &v);
    EXPECT_TRUE(r.sinFallas()) << r.Fallas().join(u'\n').toStdString();
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT codigo FROM clientes ORDER BY codigo"))), texto((QStringList{"CL0001", "CL0002", "CL0013"})));
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT razon_social, calle, numero, iva, clase, CAST(descuento AS CHAR), "
                                      "RTRIM(idvendedor), RTRIM(idvendedor5), idvendedor6, clave FROM clientes "
                                      "WHERE codigo = 'CL0013'"))),
              texto(QStringList{"D'ANGELO HNOS||0|1|1|0.0000|V1|5||k "}));
    EXPECT_EQ(v.textos(), captions(QStringLiteral("Enviando..."), 3));
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);

    QOLMySQL::Subida s;
    QOLMySQL::EnviaClientes(s);
    EXPECT_EQ(s.resultado.tabla(QStringLiteral("clientes"))->enviadas, 3);
    EXPECT_EQ(ModGlobal::gDisplay().linea(0), QStringLiteral("Enviando clientes, Procesando 3 de 3"));
}

// The suite on PostgreSQL: the three steps' sources read there as on the
// embedded engine (a customer without discount or class included).
TEST_F(Pasos, TheAllTablesRunReadsAPostgresSuite)
{
    PG_SERVER_OR_SKIP(pg);
    abreSuite(Engine::PostgreSQL, QStringLiteral("SUBIDAPG"));
    if (HasFatalFailure())
        return;
    suite(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Razon_Social, TIPOVISTA, Dada_De_Baja, idvendedor) "
                         "VALUES ('CL0020', 'SIN DATOS', 'CL', 0, '  V1')"));

    QString lista;
    const Resultado r = envia(QString(), nullptr, &lista);
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.text.toStdString();
    EXPECT_TRUE(r.sinFallas()) << r.Fallas().join(u'\n').toStdString();
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT COUNT(*) FROM precios"))),
              texto({QString::number(cuentaSuite(kVentasSuite))}));
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT COUNT(*) FROM articulos"))),
              texto({QString::number(cuentaSuite(kActivosSuite))}));
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT codigo, iva, clase, CAST(descuento AS CHAR), RTRIM(idvendedor) "
                                            "FROM clientes ORDER BY codigo"))),
              texto({"CL0001|5|1|0.0000|1", "CL0002|1|2|5.0000|1", "CL0020|1|1|0.0000|V1"}));
    EXPECT_EQ(texto(enTienda(QStringLiteral("SELECT CAST(precio1 AS CHAR), fhultimocosto FROM articulos "
                                            "WHERE idarticulo = 'COSTO-EJEMPLO'"))),
              texto({"100.0000|"}));
}

namespace {

const char* const kColumnasClientes[] = {"calle",       "numero",      "piso",        "departamento", "localidad",
                                         "iva",         "clase",       "descuento",   "idvendedor",   "idvendedor1",
                                         "idvendedor2", "idvendedor3", "idvendedor4", "idvendedor5",  "TELEFONO",
                                         "mail",        "clave",       "BLOQUEO"};

// A database of the previous version: the accounts without the customers'
// store columns, the customers' view as it was, version 6.
void aVersion6(QSqlDatabase c, const QStringList& antes)
{
    QSqlQuery q(c);
    for (const QString& s : antes)
        ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
    for (const char* columna : kColumnasClientes)
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE MA_CUENTAS DROP COLUMN %1").arg(QLatin1String(columna))))
            << columna << ": " << q.lastError().text().toStdString();
    for (const char* s : {"CREATE VIEW VT_CLIENTES AS SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'CL'",
                          "DELETE FROM VL_VERSIONESQUEMA",
                          "INSERT INTO VL_VERSIONESQUEMA (VERSION, FECHA) VALUES (6, '2024-01-01T00:00:00')"})
        ASSERT_TRUE(q.exec(QLatin1String(s))) << s << ": " << q.lastError().text().toStdString();
}

// After the upgrade the customers' view carries the new columns, the block
// defaults to 0, and the clients' source reads.
void compruebaVersion7(AdoConnection& cn)
{
    QString error;
    ASSERT_EQ(Esquema::versionInstalada(cn), 6);
    ASSERT_TRUE(Esquema::instalar(cn, &error)) << error.toStdString();
    EXPECT_EQ(Esquema::versionInstalada(cn), Esquema::versionActual());
    cn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Razon_Social, TIPOVISTA, Dada_De_Baja, idvendedor, clave) "
                              "VALUES ('CL9', 'NUEVO', 'CL', 0, '   1', 'k')"));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT CODIGO, BLOQUEO, LTRIM(idvendedor) AS v, clave, ISNULL(descuento, '') AS d "
                           "FROM VT_CLIENTES WHERE dada_de_baja=0 and BLOQUEO=0 AND CODIGO = 'CL9'"),
            &cn);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("CL9"));
    EXPECT_EQ(rs.value(1).toInt(), 0);
    EXPECT_EQ(rs.value(2).toString(), QStringLiteral("1"));
    EXPECT_EQ(rs.value(3).toString(), QStringLiteral("k"));
    EXPECT_EQ(rs.moneda(QStringLiteral("d")), Currency(0));
}

}  // namespace

TEST(EsquemaClientes, AnUpgradedSqliteDatabaseGetsTheCustomersStoreColumns)
{
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("CLI6"), &error)) << error.toStdString();
    {
        QSqlDatabase c = testsupport::conexionSqlite(QStringLiteral("cli6"), QStringLiteral("CLI6"), &error);
        ASSERT_TRUE(c.isOpen()) << error.toStdString();
        aVersion6(c, {QStringLiteral("DROP TRIGGER MA_CUENTAS__vlfix_i"), QStringLiteral("DROP TRIGGER MA_CUENTAS__vlfix_u"),
                      QStringLiteral("DROP VIEW VT_CLIENTES")});
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cli6"));
    AdoConnection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =cli6;"));
    compruebaVersion7(cn);
}

// PostgreSQL keeps a view's columns as they were when it was made: the
// upgrade makes the customers' view again.
TEST(EsquemaClientes, AnUpgradedPostgresDatabaseGetsTheCustomersStoreColumns)
{
    PG_SERVER_OR_SKIP(pg);
    QString error;
    const testsupport::BaseCopiada b = testsupport::basePlantilla(Engine::PostgreSQL, QStringLiteral("CLI6PG"), &error);
    ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
    {
        QSqlDatabase c = testsupport::openPg(b.nombre, QStringLiteral("cli6pg"));
        ASSERT_TRUE(c.isOpen()) << c.lastError().text().toStdString();
        // (the suppliers' view, made after the columns, goes and comes back)
        aVersion6(c, {QStringLiteral("DROP VIEW VT_CLIENTES"), QStringLiteral("DROP VIEW VT_PROVEEDORES")});
        QSqlQuery q(c);
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE VIEW VT_PROVEEDORES AS SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'")));
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cli6pg"));
    AdoConnection cn;
    cn.Open(testsupport::cadenaConexion(b));
    compruebaVersion7(cn);
}
