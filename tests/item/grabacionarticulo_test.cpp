// The item save as one tagged statement list over the item's fields: the
// statements of a new item, a change, a deletion and the memberships; the
// class-1 price from the net price; the all-or-nothing run on each engine
// and the item and price scripts at the points of sale and the group.

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "../data/dbtest_util.h"
#include "../replication/replica_util.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/grabacionarticulo.h"
#include "item/pasosgrabacion.h"
#include "testsupport.h"

namespace {

using namespace GrabacionArticulo;

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

QStringList Filas(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.fieldCount(); ++i)
            campos << rs.Fields(i).Value().toString().trimmed();
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}
std::string Mensajes()
{
    QString r;
    for (const QString& m : testsupport::op().messages())
        r += m + QLatin1Char('\n');
    return r.toStdString();
}
int Cuenta(const QString& tabla, const QString& codigo)
{
    return Filas("SELECT COUNT(*) FROM " + tabla + " WHERE IDARTICULO = " + c25(codigo)).value(0).toInt();
}

// The class-1 price undoes the chain the recalculation applied.
TEST(GrabacionArticulo, ClassOnePriceFromTheNetPrice)
{
    struct Caso {
        const char* nombre;
        QString neto;
        std::vector<std::pair<QString, QString>> cajas;
        bool fechados;
        std::optional<QString> esperado;
    };
    const std::vector<Caso> casos = {
        {"nothing to undo", "100", {}, true, "100"},
        {"one discount", "100", {{"Dto1", "10"}}, true, "111.1111"},
        {"a surcharge", "110", {{"Rec1", "10"}}, true, "100"},
        {"taxes", "105", {{"Impuestos", "5"}}, true, "100"},
        {"the worked chain",
         "86.59",
         {{"Dto1", "10"}, {"Dto2", "5"}, {"Dto4", "3"}, {"Rec1", "2"}, {"Impuestos", "2"}},
         true,
         "99.9957"},
        {"dated discounts out of force", "97", {{"Dto4", "3"}}, false, "97"},
        {"negative values skipped", "100", {{"Dto1", "-5"}, {"Rec2", "-1"}}, true, "100"},
        {"a discount of 100", "100", {{"Dto2", "100"}}, true, std::nullopt},
        {"a dated discount of 100 out of force", "100", {{"Dto5", "100"}}, false, "100"},
    };
    for (const Caso& k : casos) {
        CamposMapa c;
        for (const auto& [campo, texto] : k.cajas)
            c.escribe(campo, texto);
        const auto p = PrecioClase1(c, Currency::fromString(k.neto), k.fechados);
        if (!k.esperado)
            EXPECT_FALSE(p) << k.nombre;
        else
            EXPECT_EQ(p.value_or(Currency(-1)), Currency::fromString(*k.esperado)) << k.nombre;
    }
}

TEST(GrabacionArticulo, ScriptsTakeTheStatementsOfTheirKind)
{
    const Lista l{{"A1", Replica::Articulo}, {"P1", Replica::Precios}, {"N1", Replica::Ninguna}, {"A2", Replica::Articulo}};
    EXPECT_EQ(Script(l, Replica::Articulo), "BEGIN TRANSACTION\rA1\rA2");
    EXPECT_EQ(Script(l, Replica::Precios), "BEGIN TRANSACTION\rP1");
    EXPECT_EQ(Textos(l), (QStringList{"A1", "P1", "N1", "A2"}));
}

class GrabacionBase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("GRAB39"));
        RETURN_IF_SKIPPED_OR_FAILED();
        ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
        e.mTabla = QStringLiteral("V_Tarmeno");
        e.mCategorias = QStringList{QString()};
        entrada.usuario = QStringLiteral("ADMIN");
    }
    void TearDown() override { ModGlobal::liberarConexiones(); }
    Lista construye()
    {
        QString campo;
        PasosGrabacion paso(e, [] { return QString(); });
        Lista l;
        EXPECT_TRUE(Construye(c, e, entrada, paso, campo, l));
        return l;
    }
    void nuevo(const QString& codigo)
    {
        c.escribe("IdArticulo", codigo);
        c.escribe("descripcion", "D'Angelo null");
        c.escribe("IdUnidad", "1");
        c.escribe("Costo", "10,5");
        e.mAlta = true;
    }
    void ejecuta(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }
    CamposMapa c;
    EstadoArticulo e;
    Entrada entrada;
};

INSTANTIATE_TEST_SUITE_P(Motores, GrabacionBase, dbtest::kMotores, dbtest::nombreMotor);

// A new item, then a change of it as shown: the change writes only what
// differs from the display, in one UPDATE keyed by the stored code form.
TEST_P(GrabacionBase, ANewItemAndAChangeOfIt)
{
    nuevo("T-39");
    e.mCategorias = QStringList{"", "1", " 1", "2", ""};   // a code twice is stored once
    const Resultado r = Graba(c, e, entrada);
    ASSERT_TRUE(r.ejecutada) << Mensajes();
    EXPECT_FALSE(e.mError);
    EXPECT_EQ(Filas("SELECT DESCRIPCION, COSTO, IDUNIDAD, Usuario FROM V_TARMENO WHERE IDARTICULO = " + c25("T-39")),
              QStringList{"D'Angelo null|10.5|1|ADMIN"});
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM V_TARMENO WHERE FhAlta IS NOT NULL AND FhUltimoCosto IS NOT NULL AND "
                    "IDARTICULO = " + c25("T-39")),
              QStringList{"1"});
    EXPECT_EQ(Filas("SELECT IDCATEGORIA FROM V_MA_ARTCATREL WHERE IDARTICULO = " + c25("T-39")
                    + " ORDER BY IDCATEGORIA"),
              (QStringList{"1", "2"}));
    EXPECT_EQ(Filas("SELECT IDUNIDAD, IDUNIDAD_EQUIV FROM S_TA_EQUIV WHERE IDARTICULO = " + c25("T-39")),
              QStringList{"1|1"});

    const MostradoArticulo mostrado = Recuerda(c, QString());
    entrada.mostrado = &mostrado;
    e.mAlta = false;
    e.mModificacion = true;
    c.escribe("descripcion", "OTRA");
    const Lista l = construye();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], (Sentencia{"UPDATE V_Tarmeno SET descripcion = 'OTRA', Usuario = 'ADMIN', DESDETRIGGER = 0 WHERE "
                               "IDARTICULO = " + c25("T-39"),
                               Replica::Articulo}));
    EXPECT_EQ(l[1], (Sentencia{"DELETE V_MA_ARTCATREL WHERE IDARTICULO = " + c25("T-39"), Replica::Articulo}));
    const Resultado r2 = Graba(c, e, entrada);
    ASSERT_TRUE(r2.ejecutada);
    EXPECT_EQ(Filas("SELECT DESCRIPCION, COSTO FROM V_TARMENO WHERE IDARTICULO = " + c25("T-39")),
              QStringList{"OTRA|10.5"});

    // An item with sizes: its default size, colour and sex (the entry's
    // last letter), written when chosen anew.
    c.marca("UsaTalle", 1);
    c.escribeControl("dpdTalle", "XL ");
    c.escribeControl("dpdColor", "ROJO");
    c.escribeControl("dpdSexo", "Femenino F");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Filas("SELECT TalleDefault, ColorDefault, SexoDefault FROM V_TARMENO WHERE IDARTICULO = " + c25("T-39")),
              QStringList{"XL|ROJO|F"});
}

// A deletion: an item with a stock movement is only suspended and keeps
// its rows; one without leaves nothing in the five tables.  Either way the
// request is spent.
TEST_P(GrabacionBase, DeletionOrSuspensionByTheStockMovements)
{
    const QStringList tablas{"V_TARMENO", "S_TA_EQUIV", "V_MA_PRECIOS", "V_MA_ARTCATREL", "V_MA_PRECIOS_BORRADOR"};
    for (const QString& codigo : {QStringLiteral("B-SIN"), QStringLiteral("B-CON")}) {
        nuevo(codigo);
        e.mCategorias = QStringList{"", "1"};
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada);
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1) VALUES ('   1', 'V', " + c25(codigo)
                + ", 5)");
        ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO) VALUES ('   1', 'V', "
                + c25(codigo) + ")");
    }
    ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD) VALUES "
            "('FC', 'X1', 0, 1, " + c25("B-CON") + ", 1)");
    for (const QString& codigo : {QStringLiteral("B-SIN"), QStringLiteral("B-CON")}) {
        c.escribe("IdArticulo", " " + codigo);
        e.mAlta = e.mModificacion = false;
        e.mBaja = true;
        const Resultado r = Graba(c, e, entrada);
        ASSERT_TRUE(r.ejecutada) << codigo.toStdString();
        EXPECT_FALSE(e.mBaja);
        EXPECT_FALSE(e.mError);
    }
    for (const QString& t : tablas) {
        EXPECT_EQ(Cuenta(t, "B-SIN"), 0) << t.toStdString();
        EXPECT_EQ(Cuenta(t, "B-CON"), 1) << t.toStdString();
    }
    EXPECT_EQ(Filas("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = " + c25("B-CON")), QStringList{"true"});
}

// A deletion the database refuses leaves every row in place; the request
// is spent, so the next save of the item deletes nothing.
TEST_P(GrabacionBase, ARefusedDeletionLeavesEveryRowAndIsNotRepeated)
{
    nuevo("B-REF");
    e.mCategorias = QStringList{"", "1"};
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada);
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO) VALUES ('   1', 'V', " + c25("B-REF") + ")");
    QSqlQuery q(ModGlobal::gDB().gCnn().db());
    if (GetParam() == Engine::SQLite) {
        ASSERT_TRUE(q.exec("CREATE TRIGGER no_borra BEFORE DELETE ON V_TARMENO BEGIN SELECT RAISE(ABORT, "
                           "'baja rechazada'); END"))
            << q.lastError().text().toStdString();
    } else {
        ASSERT_TRUE(q.exec("CREATE FUNCTION no_borra() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'baja rechazada'; "
                           "END $$ LANGUAGE plpgsql"))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec("CREATE TRIGGER no_borra BEFORE DELETE ON V_TARMENO FOR EACH ROW EXECUTE FUNCTION "
                           "no_borra()"))
            << q.lastError().text().toStdString();
    }
    e.mAlta = false;
    e.mBaja = true;
    const Resultado r = Graba(c, e, entrada);
    EXPECT_FALSE(r.ejecutada);
    EXPECT_TRUE(e.mError);
    EXPECT_FALSE(e.mBaja);
    for (const char* t : {"V_TARMENO", "S_TA_EQUIV", "V_MA_PRECIOS", "V_MA_ARTCATREL"})
        EXPECT_EQ(Cuenta(t, "B-REF"), 1) << t;
    e.mModificacion = true;
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Cuenta("V_TARMENO", "B-REF"), 1);
    EXPECT_EQ(Filas("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = " + c25("B-REF")), QStringList{"false"});
}

// A statement the database refuses in the middle of the list leaves every
// table as it was, one error row, the runner's message, the save failed,
// and nothing sent to the points of sale.
TEST_P(GrabacionBase, ARefusedCategoryLeavesEverythingAsItWas)
{
    nuevo("T-REF");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada);
    QSqlQuery q(ModGlobal::gDB().gCnn().db());
    if (GetParam() == Engine::SQLite) {
        ASSERT_TRUE(q.exec("CREATE TRIGGER rechaza BEFORE INSERT ON V_MA_ARTCATREL WHEN NEW.IDCATEGORIA = '   9' "
                           "BEGIN SELECT RAISE(ABORT, 'categoria rechazada'); END"))
            << q.lastError().text().toStdString();
    } else {
        ASSERT_TRUE(q.exec("CREATE FUNCTION rechaza() RETURNS trigger AS $$ BEGIN IF NEW.IDCATEGORIA = '   9' THEN "
                           "RAISE EXCEPTION 'categoria rechazada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec("CREATE TRIGGER rechaza BEFORE INSERT ON V_MA_ARTCATREL FOR EACH ROW EXECUTE FUNCTION "
                           "rechaza()"))
            << q.lastError().text().toStdString();
    }
    const int errores = Filas("SELECT COUNT(*) FROM AUX_ERR").value(0).toInt();
    const MostradoArticulo mostrado = Recuerda(c, QString());
    entrada.mostrado = &mostrado;
    e.mAlta = false;
    e.mModificacion = true;
    c.escribe("descripcion", "CAMBIADA");
    c.escribe("UD_CPRA", "2");
    c.escribe("CoefCpra", "6");
    e.mCategorias = QStringList{"", "1", "9"};
    testsupport::op().clear();
    const Resultado r = Graba(c, e, entrada);
    EXPECT_FALSE(r.ejecutada);
    EXPECT_TRUE(e.mError);
    EXPECT_FALSE(e.mCodigoDuplicado);
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso al Operador!");
    EXPECT_TRUE(testsupport::op().prompts()[0].text.contains("categoria rechazada"));
    EXPECT_EQ(Filas("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + c25("T-REF")),
              QStringList{"D'Angelo null"});
    EXPECT_EQ(Cuenta("V_MA_ARTCATREL", "T-REF"), 0);
    EXPECT_EQ(Cuenta("S_TA_EQUIV", "T-REF"), 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM AUX_ERR").value(0).toInt(), errores + 1);
}

// Ticks of the tab "Listas": a newly ticked sale list gets the item's row
// with its prices and policy, an unticked one loses it, a list already
// holding the item is left alone.
TEST_P(GrabacionBase, TheListMembershipsFollowTheTicks)
{
    nuevo("T-LIS");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada);
    ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  81', 'V', 'LISTA 81')");
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA) VALUES ('  81', 'V', 'OTRO', 1)");
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1) VALUES ('  82', 'V', " + c25("T-LIS")
            + ", 7)");
    ListasPrecios::Filas compras, ventas(3);
    // The views show list codes as stored; one typed without its blanks is
    // found all the same.
    ventas[0] = {true, "LISTA 81", "81", {}, {}};
    ventas[1] = {false, "LISTA 82", "82", {}, {}};
    ventas[2] = {true, "LISTA 83", "83", {}, {}};
    entrada.compras = &compras;
    entrada.ventas = &ventas;
    e.mAlta = false;
    e.mModificacion = true;
    c.escribe("Precio1", "12,5");
    c.escribe("Precio4", "3");
    c.escribe("PoliticaPrecios", "2");
    c.escribe("Dto1", "10");
    const Resultado r = Graba(c, e, entrada);
    ASSERT_TRUE(r.ejecutada);
    int precios = 0;
    for (const Sentencia& s : r.sentencias)
        if (s.texto.contains("V_MA_PRECIOS", Qt::CaseInsensitive)) {
            EXPECT_EQ(s.replica, Replica::Precios) << s.texto.toStdString();
            ++precios;
        }
    EXPECT_EQ(precios, 3);   // two INSERTs and one DELETE
    EXPECT_EQ(Filas("SELECT IDLISTA, CONIVA, PRECIO1, PRECIO4, POLITICAPRECIOS, ModificaPrecios, DTO1, DESCRIPCIONARTICULO "
                    "FROM V_MA_PRECIOS WHERE IDARTICULO = " + c25("T-LIS") + " ORDER BY IDLISTA"),
              (QStringList{"81|true|12.5|3|2|0123|10|D'Angelo null", "83|false|12.5|3|2|0123|10|D'Angelo null"}));
}

// An item of a supplier with a cost list of its own joins that list with
// its cost, once, at this database only; a supplier without one gets none.
TEST_P(GrabacionBase, TheItemJoinsItsSuppliersOwnCostList)
{
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA, idLista) VALUES ('PRLIS', "
            "'CON LISTA', 'CON LISTA', 'PR', '  77')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA) VALUES ('PRSIN', 'SIN LISTA', "
            "'SIN LISTA', 'PR')");
    for (const QString& cuenta : {QStringLiteral("PRLIS"), QStringLiteral("PRSIN")}) {
        nuevo("T-" + cuenta);
        c.escribe("CuentaProveedor", cuenta);
        c.escribe("CodigoArtProveedor", "X'1");
        const Resultado r = Graba(c, e, entrada);
        ASSERT_TRUE(r.ejecutada) << Mensajes();
        for (const Sentencia& s : r.sentencias)
            if (s.texto.contains("TipoLista='C'"))
                EXPECT_EQ(s.replica, Replica::Ninguna) << s.texto.toStdString();
        e.mAlta = false;
        e.mModificacion = true;
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    }
    EXPECT_EQ(Filas("SELECT IDLISTA, COSTO, IDARTICULOPROVEEDOR FROM V_MA_PRECIOS WHERE TIPOLISTA = 'C' AND "
                    "IDARTICULO = " + c25("T-PRLIS")),
              QStringList{"77|10.5|X'1"});
    EXPECT_EQ(Cuenta("V_MA_PRECIOS", "T-PRSIN"), 0);
}

// The sale-price grid as the price tab loads it, with offers by discount.
GrillaMemoria& GrillaVentas(CamposMapa& c, int filas)
{
    GrillaMemoria& g = c.agregaGrilla("MSFlexGrid6", filas + 1, 16);
    const QStringList titulos{"LISTA O GRUPO", "MKTEORICO", "MK REAL",   "Minorista", "Competencia", "Sugerido",
                              "Oferta",        "Oferta_Desde", "Oferta_Hasta", "Cant. 1", "% Desc. 1", "Cant. 2",
                              "% Desc. 2",     "ConIVA",    "",          "ID"};
    for (int k = 0; k < titulos.size(); ++k)
        g.setTextMatrix(0, k, titulos[k]);
    return g;
}

long IdPrecio(const QString& lista, const QString& codigo)
{
    return Filas("SELECT ID FROM V_MA_PRECIOS WHERE IDLISTA = '" + lista + "' AND IDARTICULO = " + c25(codigo))
        .value(0)
        .toLong();
}

// Each cell of a grid row the operator changed reaches the item's price
// row of that list, keyed by list, kind and item, at the precision typed;
// a price left as shown (rounded) and a mark-up the display recomputed are
// not written back; a group row reaches every sale list of its group, the
// lists it does not show taking the mark-up only with the sale price.
TEST_P(GrabacionBase, TheSaleGridRowsReachTheirPriceRows)
{
    nuevo("T-GRI");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada);
    ejecuta("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'OfertaPorDescuento'");
    ModGlobal::InicializaCacheCfg();
    for (const char* l : {"  91", "  92", "  93", "  94", "  95"})
        ejecuta(QString("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, MKTEORICO, PRECIO4) VALUES ('%1', "
                        "'V', ").arg(l) + c25("T-GRI") + ", 10, 100.1234)");
    for (const char* l : {"  93", "  94", "  95"})
        ejecuta(QString("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE, GRUPO) VALUES ('%1', 'V', 'L', "
                        "'GRUPO X')").arg(l));
    GrillaMemoria& g = GrillaVentas(c, 3);
    const auto fila = [&](int f, const QString& nombre, const QString& marca, long id) {
        g.setTextMatrix(f, 0, nombre);
        g.setTextMatrix(f, 1, "10,00");
        g.setTextMatrix(f, 3, "100,12");
        g.setTextMatrix(f, 14, marca);
        g.setTextMatrix(f, 15, QString::number(id));
    };
    fila(1, "LISTA 91", "L", IdPrecio("  91", "T-GRI"));
    fila(2, "LISTA 92", "L", IdPrecio("  92", "T-GRI"));
    fila(3, "GRUPO X", "G", IdPrecio("  93", "T-GRI"));
    // What the display recomputed: real mark-ups the rows do not store.
    g.setTextMatrix(1, 2, "855,61");
    g.setTextMatrix(3, 2, "853,44");
    const MostradoArticulo mostrado = Recuerda(c, QString());
    g.setTextMatrix(1, 9, "3");
    g.setTextMatrix(1, 10, "5");
    g.setTextMatrix(2, 3, "120,5");
    g.setTextMatrix(3, 6, "50");
    g.setTextMatrix(3, 7, "01/03/2025");
    entrada.mostrado = &mostrado;
    entrada.grillaVentas = true;
    e.mAlta = false;
    e.mModificacion = true;
    QStringList precios;
    for (const Sentencia& s : construye())
        if (s.texto.startsWith("UPDATE V_MA_PRECIOS")) {
            EXPECT_EQ(s.replica, Replica::Precios);
            precios.push_back(s.texto);
        }
    const QString clave = "' AND TIPOLISTA = 'V' AND IDARTICULO = " + c25("T-GRI");
    const QString grupo = "UPDATE V_MA_PRECIOS SET PRECIO5 = 50,FhOfertaDesde = '2025-03-01',DesdeTrigger = 0 WHERE "
                          "IDLISTA = '";
    EXPECT_EQ(precios, (QStringList{
                           "UPDATE V_MA_PRECIOS SET CantidadOf2 = 3,precio9 = 5,DesdeTrigger = 0 WHERE IDLISTA = '  91"
                               + clave,
                           "UPDATE V_MA_PRECIOS SET PRECIO4 = 120.5,DesdeTrigger = 0 WHERE IDLISTA = '  92" + clave,
                           grupo + "  93" + clave, grupo + "  94" + clave, grupo + "  95" + clave}));
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Filas("SELECT IDLISTA, PRECIO4, COALESCE(PRECIO5, 0), COALESCE(CantidadOf2, 0), COALESCE(precio9, 0) FROM V_MA_PRECIOS WHERE IDARTICULO = "
                    + c25("T-GRI") + " ORDER BY IDLISTA"),
              (QStringList{"91|100.1234|0|3|5", "92|120.5|0|0|0", "93|100.1234|50|0|0", "94|100.1234|50|0|0",
                           "95|100.1234|50|0|0"}));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE UTILIDAD IS NOT NULL AND IDARTICULO = " + c25("T-GRI")),
              QStringList{"0"});

    // Shown again (the sale class is 4); a new cost recomputes the group
    // row's mark-up alone: every list takes the cost, the group's own list
    // the grid's mark-up too, every other list the mark-up its own price
    // gives over the new cost (as the grid shows it).  Then the operator
    // types the group row's sale price, with its mark-up recomputed: every
    // list of the group takes both.
    e.mClasePrecioVenta = "4";
    e.mNombreClaseVenta = "Minorista";
    g.setTextMatrix(2, 3, "120,50");
    const MostradoArticulo otraVez = Recuerda(c, QString());
    entrada.mostrado = &otraVez;
    c.escribe("Costo", "12");
    g.setTextMatrix(3, 2, "734,36");
    precios.clear();
    for (const Sentencia& s : construye())
        if (s.texto.startsWith("UPDATE V_MA_PRECIOS"))
            precios.push_back(s.texto);
    // Each list's row as the pricing core builds it, in the grid's own
    // statement: the new cost with the mark-up its price gives (100,1234 /
    // 12; 120,5 / 12), and the list's VAT kind; no second statement.
    const auto costo = [&](const char* lista, const char* utilidad) {
        return "UPDATE V_MA_PRECIOS SET Costo = 12,DesdeTrigger = 0,UTILIDAD = " + QString::fromLatin1(utilidad)
               + ",CONIVA = 0 WHERE IDLISTA = '" + QString::fromLatin1(lista) + clave;
    };
    EXPECT_EQ(precios, (QStringList{costo("  91", "734.36"), costo("  92", "904.17"),
                                    "UPDATE V_MA_PRECIOS SET UTILIDAD = 734.36,Costo = 12,DesdeTrigger = 0,CONIVA = 0 "
                                    "WHERE IDLISTA = '  93" + clave,
                                    costo("  94", "734.36"), costo("  95", "734.36")}));
    g.setTextMatrix(3, 3, "110");
    g.setTextMatrix(3, 2, "816,67");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Filas("SELECT IDLISTA, COSTO, PRECIO4, COALESCE(UTILIDAD, -1) FROM V_MA_PRECIOS WHERE IDARTICULO = "
                    + c25("T-GRI") + " ORDER BY IDLISTA"),
              (QStringList{"91|12|100.1234|734.36", "92|12|120.5|904.17", "93|12|110|816.67", "94|12|110|816.67",
                           "95|12|110|816.67"}));
    c.escribe("Costo", "10,5");
    e.mClasePrecioVenta.clear();
    entrada.mostrado = &mostrado;

    // In draft mode the theoretical mark-up alone.
    e.pBorrador = true;
    g.setTextMatrix(2, 1, "12");
    g.setTextMatrix(2, 3, "130");
    precios.clear();
    for (const Sentencia& s : construye())
        if (s.texto.startsWith("UPDATE V_MA_PRECIOS"))
            precios.push_back(s.texto);
    EXPECT_EQ(precios, QStringList{"UPDATE V_MA_PRECIOS SET MKTEORICO = 12,DesdeTrigger = 0 WHERE IDLISTA = '  92"
                                            + clave});

    // An identifier that is no number stops the save before anything runs
    // (the rows as stored now taken as loaded: no other station here).
    e.pBorrador = false;
    entrada.mostrado = nullptr;
    g.setTextMatrix(2, 15, "x");
    testsupport::op().clear();
    const Resultado r = Graba(c, e, entrada);
    EXPECT_FALSE(r.construida);
    EXPECT_TRUE(e.mError);
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Error en conversion de datos");
    EXPECT_EQ(Filas("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE IDLISTA = '  92' AND IDARTICULO = " + c25("T-GRI")),
              QStringList{"120.5"});
}

// The points of sale and the group after a commit: the item script reaches
// the point that takes items and the group, the point excepted from items
// gets nothing of it; a refused run sends nothing.
class GrabacionReplica : public repltest::Grupo {};

TEST_F(GrabacionReplica, TheItemScriptReachesThePointsThatTakeItems)
{
    ASSERT_FALSE(local.nombre.isEmpty());
    const auto p1 = base(Engine::SQLite, "REPL_P1");
    const auto p2 = base(Engine::SQLite, "REPL_P2");
    const auto g = base(Engine::SQLite, "REPL_G");
    repltest::punto("   1", p1);
    repltest::punto("   2", p2, ", OL_ExceptoArticulos", ", 1");
    repltest::grupo(g, "V_TARMENO|S_TA_EQUIV|V_MA_ARTCATREL|");
    ModGlobal::InicializaCacheCfg();
    CamposMapa c;
    EstadoArticulo e;
    e.mTabla = "V_Tarmeno";
    e.mCategorias = QStringList{"", "1"};
    e.mAlta = true;
    c.escribe("IdArticulo", "R-39");
    c.escribe("descripcion", "REPLICADO");
    c.escribe("IdUnidad", "1");
    Entrada entrada;
    entrada.usuario = "ADMIN";
    const Resultado r = Graba(c, e, entrada);
    ASSERT_TRUE(r.ejecutada) << Mensajes();
    const QString sql = "SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + c25("R-39");
    EXPECT_EQ(repltest::leeEn(p1, sql).toString().trimmed(), "REPLICADO");
    EXPECT_FALSE(repltest::leeEn(p2, sql).isValid());
    EXPECT_EQ(repltest::leeEn(g, sql).toString().trimmed(), "REPLICADO");
    EXPECT_EQ(repltest::leeEn(g, "SELECT COUNT(*) FROM V_MA_ARTCATREL WHERE IDARTICULO = " + c25("R-39")).toInt(), 1);
}

// Draft mode: a changed sale-list row becomes one pending draft of its list
// (the cells typed; the others stay null) and the live row stays; a group
// row saved twice is one "G" draft.
TEST_P(GrabacionBase, ChangedSaleRowsBecomeDraftsInDraftMode)
{
    nuevo("T-BOR");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada);
    for (const char* l : {"  91", "  93"})
        ejecuta(QString("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, DESCRIPCIONARTICULO, PRECIO1, PRECIO3) "
                        "VALUES ('%1', 'V', ").arg(l) + c25("T-BOR") + ", 'D''A', 7, 100)");
    e.mClasePrecioVenta = "3";
    e.mClaseCompulsa = "7";
    e.mClaseSugerido = "6";
    e.mClaseOferta = "5";
    GrillaMemoria& g = GrillaVentas(c, 2);
    const auto fila = [&](int f, const QString& nombre, const QString& marca, const QString& lista) {
        g.setTextMatrix(f, 0, nombre);
        g.setTextMatrix(f, 3, "100,00");
        for (int k : {4, 5, 6, 9, 10, 11, 12})
            g.setTextMatrix(f, k, "0");
        g.setTextMatrix(f, 14, marca);
        g.setTextMatrix(f, 15, QString::number(IdPrecio(lista, "T-BOR")));
    };
    fila(1, "LISTA 91", "L", "  91");
    fila(2, "GRUPO X", "G", "  93");
    const MostradoArticulo mostrado = Recuerda(c, QString());
    entrada.mostrado = &mostrado;
    e.mAlta = false;
    e.mModificacion = true;
    e.pBorrador = true;
    // Nothing changed: no draft.
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Cuenta("V_MA_PRECIOS_BORRADOR", "T-BOR"), 0);

    g.setTextMatrix(1, 6, "80,5");   // the offer class, 5
    g.setTextMatrix(2, 4, "90");     // the competitor class, 7
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    // only the cell typed: the classes left alone stay null
    EXPECT_EQ(Filas("SELECT IDLISTA, TIPOLISTA, NOMBRE, COALESCE(PRECIO1, -1), COALESCE(PRECIO3, -1), "
                    "COALESCE(PRECIO5, -1), COALESCE(PRECIO7, -1), COALESCE(COSTO, -1), COALESCE(UTILIDAD, -1), "
                    "DESCRIPCIONARTICULO, USUARIO FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + c25("T-BOR")
                    + " ORDER BY IDLISTA"),
              (QStringList{"91|V|LISTA 91|-1|-1|80.5|-1|-1|-1|D'A|ADMIN",
                           "93|G|GRUPO X|-1|-1|-1|90|-1|-1|D'A|ADMIN"}));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE PRECIO3 = 100 AND COALESCE(PRECIO5, 0) = 0 AND "
                    "COALESCE(PRECIO7, 0) = 0 AND IDARTICULO = " + c25("T-BOR")),
              QStringList{"2"});
}

// Draft mode: a sale price shown rounded and left alone is no change of
// prices (no draft); the same price typed anew is.
TEST_P(GrabacionBase, APriceShownRoundedMakesNoDraftUntilTyped)
{
    nuevo("T-RED");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada);
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, UTILIDAD, PRECIO3) VALUES ('  91', 'V', "
            + c25("T-RED") + ", 40, 169.3375)");
    e.mClasePrecioVenta = "3";
    e.mClaseCompulsa = "7";
    e.mClaseSugerido = "6";
    e.mClaseOferta = "5";
    GrillaMemoria& g = GrillaVentas(c, 1);
    g.setTextMatrix(1, 0, "LISTA 91");
    g.setTextMatrix(1, 2, "55,61");
    g.setTextMatrix(1, 3, "170");
    g.setTextMatrix(1, 14, "L");
    g.setTextMatrix(1, 15, QString::number(IdPrecio("  91", "T-RED")));
    const MostradoArticulo mostrado = Recuerda(c, QString());
    entrada.mostrado = &mostrado;
    e.mAlta = false;
    e.mModificacion = true;
    e.pBorrador = true;
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Cuenta("V_MA_PRECIOS_BORRADOR", "T-RED"), 0);
    // A new cost: the display works the row's real mark-up out again, and
    // the price it shows rounded is still none the operator typed: the
    // item's own draft, no list draft.
    c.escribe("Costo", "130");
    g.setTextMatrix(1, 2, "30,26");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Filas("SELECT TIPOLISTA FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + c25("T-RED")),
              QStringList{"B"});
    g.setTextMatrix(1, 3, "171");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Filas("SELECT IDLISTA, PRECIO3, COSTO FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V' AND IDARTICULO = "
                    + c25("T-RED")),
              QStringList{"91|171|130"});
    EXPECT_EQ(Filas("SELECT UTILIDAD, PRECIO3 FROM V_MA_PRECIOS WHERE IDARTICULO = " + c25("T-RED")),
              QStringList{"40|169.3375"});
}

// A price row is keyed by list, kind and item at the points of sale too,
// where the same identifier belongs to another item's row.
TEST_F(GrabacionReplica, ThePriceScriptFindsTheItemsRowByItsKeyNotItsId)
{
    ASSERT_FALSE(local.nombre.isEmpty());
    const auto p1 = base(Engine::SQLite, "REPL_P1");
    repltest::punto("   1", p1);
    ModGlobal::InicializaCacheCfg();
    // the item the save updates is stored
    repltest::ejecutaLocal("INSERT INTO V_TARMENO (IDARTICULO) VALUES (" + c25("R-GRI") + ")");
    repltest::ejecutaLocal("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO4) VALUES ('  91', 'V', "
                           + c25("R-GRI") + ", 10)");
    const long id = repltest::leeLocal("SELECT ID FROM V_MA_PRECIOS WHERE IDARTICULO = " + c25("R-GRI")).toLongLong();
    ASSERT_TRUE(repltest::ejecutaEn(p1, QString("INSERT INTO V_MA_PRECIOS (ID, IDLISTA, TIPOLISTA, IDARTICULO, PRECIO4) "
                                                "VALUES (%1, '  91', 'V', 'OTRO', 10)").arg(id)));
    ASSERT_TRUE(repltest::ejecutaEn(p1, "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO4) VALUES "
                                        "('  91', 'V', " + c25("R-GRI") + ", 10)"));
    CamposMapa c;
    EstadoArticulo e;
    e.mTabla = "V_Tarmeno";
    e.mModificacion = true;
    c.escribe("IdArticulo", "R-GRI");
    GrillaMemoria& g = GrillaVentas(c, 1);
    g.setTextMatrix(1, 0, "LISTA 91");
    g.setTextMatrix(1, 3, "15");
    g.setTextMatrix(1, 14, "L");
    g.setTextMatrix(1, 15, QString::number(id));
    Entrada entrada;
    entrada.grillaVentas = true;
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(repltest::leeEn(p1, "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE IDARTICULO = " + c25("R-GRI")).toDouble(), 15);
    EXPECT_EQ(repltest::leeEn(p1, "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE IDARTICULO = 'OTRO'").toDouble(), 10);
}

// A shared supplier: the operator says for each changed list whether its
// draft goes to the other databases; only the one answered Yes gets there.
TEST_F(GrabacionReplica, ASharedSuppliersDraftGoesWhereTheOperatorSaid)
{
    ASSERT_FALSE(local.nombre.isEmpty());
    const auto p1 = base(Engine::SQLite, "REPL_P1");
    repltest::punto("   1", p1);
    ModGlobal::InicializaCacheCfg();
    repltest::ejecutaLocal("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('PRCOM', 'COMPARTIDO', "
                           "'PR')");
    repltest::ejecutaLocal("INSERT INTO MA_CUENTASADIC (CODIGO, ProveedorCompartido) VALUES ('PRCOM', 1)");
    repltest::ejecutaLocal("INSERT INTO V_TARMENO (IDARTICULO) VALUES (" + c25("R-BOR") + ")");
    for (const char* l : {"  91", "  92"})
        repltest::ejecutaLocal(QString("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO3) VALUES "
                                       "('%1', 'V', ").arg(l) + c25("R-BOR") + ", 10)");
    CamposMapa c;
    EstadoArticulo e;
    e.mTabla = "V_Tarmeno";
    e.mModificacion = true;
    e.pBorrador = true;
    e.mClasePrecioVenta = "3";
    e.mClaseCompulsa = "7";
    e.mClaseSugerido = "6";
    e.mClaseOferta = "5";
    c.escribe("IdArticulo", "R-BOR");
    c.escribe("CuentaProveedor", "PRCOM");
    GrillaMemoria& g = GrillaVentas(c, 2);
    int f = 1;
    for (const char* l : {"  91", "  92"}) {
        g.setTextMatrix(f, 0, QString("LISTA %1").arg(QString(l).trimmed()));
        g.setTextMatrix(f, 3, "12");
        g.setTextMatrix(f, 14, "L");
        g.setTextMatrix(f, 15, repltest::leeLocal(QString("SELECT ID FROM V_MA_PRECIOS WHERE IDLISTA = '%1'").arg(l))
                                   .toString());
        ++f;
    }
    testsupport::op().pushAnswer(Msg::Yes);
    testsupport::op().pushAnswer(Msg::No);
    Entrada entrada;
    entrada.usuario = "ADMIN";
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    ASSERT_EQ(testsupport::op().prompts().size(), 2u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "¿Desea actualizar la Empresa Compartida sobre la lista de precios   91?");
    EXPECT_EQ(testsupport::op().prompts()[0].title, "ATENCION");
    EXPECT_EQ(repltest::leeLocal("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 2);
    EXPECT_EQ(repltest::leeEn(p1, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDLISTA = '  91'").toInt(), 1);
    EXPECT_EQ(repltest::leeEn(p1, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDLISTA = '  92'").toInt(), 0);
}

}  // namespace
