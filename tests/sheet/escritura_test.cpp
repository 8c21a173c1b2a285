// Writing an edited cell: the plan of each edit, its steps on each engine
// as one transaction, the re-costing of a retail item on the item window's
// recalculation, the copy to the variants, and Enter on a cell of the
// running program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "controls/grid/vldbgrid.h"
#include "filasventa.h"
#include "platform/controles.h"
#include "planilla_util.h"
#include "pgserver.h"
#include "plantilla.h"
#include "sheet/celdaplanilla.h"
#include "sheet/drafts/aplicacionborrador.h"
#include "sheet/escrituracelda.h"
#include "core/modglobal_fmt.h"
#include "item/camposarticulo.h"
#include "item/configventanaarticulo.h"
#include "item/estadoarticulo.h"
#include "item/recalculaprecios.h"

namespace {

using namespace planillatest;
using namespace CeldaPlanilla;

Ajustes ajustes(bool retail = false, const QString& venta = "3")
{
    Ajustes a;
    a.nombresClase = {"Lista", "Mayorista", "Minorista", "Distribuidor", "Oferta", "Sugerido", "Competencia", "Especial"};
    a.retail = retail;
    a.clasePrecioVenta = venta;
    a.usuario = "ADMIN";
    return a;
}

TEST(PlanCelda, ClassValueAndRouteOfEachColumn)
{
    struct Caso {
        const char* titulo;
        const char* texto;
        qint64 id;
        Ajustes a;
        Clase clase;
        const char* columna;
        const char* valor;
        const char* mensaje;
        Ruta ruta;
    };
    Ajustes costoComoClase = ajustes();
    costoComoClase.nombresClase[1] = "COSTO";
    Ajustes borrador = ajustes(true);
    borrador.borradorPrecios = true;
    const Caso casos[] = {
        {"Costo", "12,50", 7, ajustes(), Clase::Numerica, "Costo", "12.5", "", Ruta::Directa},
        {"Lista", "1.234,50", 7, ajustes(), Clase::Precio, "PRECIO1", "1234.5", "", Ruta::Directa},
        {"Especial", "", 7, ajustes(), Clase::Precio, "PRECIO8", "0", "", Ruta::Directa},
        {"Descripcion", " D'Angelo ", 7, ajustes(), Clase::Texto, "Descripcion", "'D''Angelo'", "", Ruta::Directa},
        {"Notas", "  ", 7, ajustes(), Clase::Texto, "Notas", "NULL", "", Ruta::Directa},
        {"PuntoPedido", "", 7, ajustes(), Clase::Numerica, "PuntoPedido", "0", "", Ruta::Directa},
        {"Kilos", "abc", 7, ajustes(), Clase::Numerica, "Kilos", "", "Debe ingresar un valor numérico.", Ruta::Rechazo},
        // discounts and surcharges are amounts, typed in the regional form
        {"Dto7", "12,5", 7, ajustes(), Clase::Numerica, "Dto7", "12.5", "", Ruta::Directa},
        {"REC3", "", 7, ajustes(), Clase::Numerica, "REC3", "0", "", Ruta::Directa},
        {"Dto8", "100000000000000000", 7, ajustes(), Clase::Numerica, "Dto8", "",
         "El valor ingresado en Dto8 está fuera del rango permitido.", Ruta::Rechazo},
        {"Lista", "1.000.000.000.000.000", 7, ajustes(), Clase::Precio, "PRECIO1", "",
         "El valor ingresado en PRECIO1 está fuera del rango permitido.", Ruta::Rechazo},
        {"CuentaProveedor", "1234567890123456", 7, ajustes(), Clase::Texto, "CuentaProveedor", "",
         "El valor ingresado en CuentaProveedor admite hasta 15 caracteres.", Ruta::Rechazo},
        {"UsaLote", "true", 7, ajustes(), Clase::SiNo, "UsaLote", "1", "", Ruta::Directa},
        {"UsaLote", "1", 7, ajustes(), Clase::SiNo, "UsaLote", "0", "", Ruta::Directa},
        {"IdRubro", "5", 7, ajustes(), Clase::Texto, "IdRubro", "'   5'", "", Ruta::Directa},
        {"CodigoBarra", "77", 7, ajustes(), Clase::Texto, "CodigoBarra", "'                       77'", "",
         Ruta::Directa},
        {"CodigoArtProveedor", "A-1", 7, ajustes(), Clase::Texto, "CodigoArtProveedor", "'A-1'", "", Ruta::Directa},
        {"ID", "3", 7, ajustes(), Clase::SoloLectura, "ID", "", "DATO NO EDITABLE, LOS CAMBIOS NO SE GRABAN",
         Ruta::Rechazo},
        {"Stock", "3", 0, ajustes(), Clase::SoloLectura, "Stock", "", "Mal Posicionamiento!!!, no se actualizará",
         Ruta::Rechazo},
        {"Costo", "3", 0, ajustes(), Clase::Numerica, "Costo", "", "Mal Posicionamiento!!!, no se actualizará",
         Ruta::Rechazo},
        {"CantOf1", "3", 7, ajustes(), Clase::Rechazada, "CantOf1", "",
         "Este campo solo se puede actualizar desde la opción de listas de precios de venta o desde el mestro de "
         "articulos",
         Ruta::Rechazo},
        {"Utilidad", "30", 7, ajustes(true), Clase::Rechazada, "Utilidad", "",
         "No se puede Actualizar el campo Utilidad", Ruta::Rechazo},
        {"Utilidad", "30", 7, ajustes(false, ""), Clase::Rechazada, "Utilidad", "",
         "No se puede Actualizar el campo Utilidad", Ruta::Rechazo},
        {"Utilidad", "30", 7, ajustes(), Clase::Numerica, "Utilidad", "30", "", Ruta::Directa},
        {"Marca", "x", 7, ajustes(), Clase::Rechazada, "Marca", "", "No se puede Actualizar el campo Marca",
         Ruta::Rechazo},
        {"Costo", "5", 7, costoComoClase, Clase::Numerica, "Costo", "5", "", Ruta::Directa},
        {"Lista", "5", 7, borrador, Clase::Precio, "PRECIO1", "5", "", Ruta::Borrador},
        {"Costo", "5", 7, borrador, Clase::Numerica, "Costo", "5", "", Ruta::Borrador},
        {"Distribuidor", "5", 7, borrador, Clase::Precio, "PRECIO4", "5", "", Ruta::Directa},
    };
    for (const Caso& k : casos) {
        const Plan p = Planifica(k.titulo, k.texto, k.id, k.a);
        const QString caso = QString("%1 <- \"%2\"").arg(k.titulo, k.texto);
        EXPECT_EQ(int(p.clase), int(k.clase)) << caso.toStdString();
        EXPECT_EQ(p.columna, k.columna) << caso.toStdString();
        EXPECT_EQ(p.valor, k.valor) << caso.toStdString();
        EXPECT_EQ(p.mensaje.texto, k.mensaje) << caso.toStdString();
        EXPECT_EQ(int(p.ruta), int(k.ruta)) << caso.toStdString();
        if (p.ruta == Ruta::Directa)
            EXPECT_TRUE(p.escritura.startsWith("UPDATE V_TARMENO SET " + p.columna + " = " + p.valor + ", DESDETRIGGER = 0, "
                                               "usuario = 'ADMIN' WHERE ID = 7"))
                << p.escritura.toStdString();
    }
    // Which steps follow the write.
    EXPECT_TRUE(Planifica("Costo", "5", 7, ajustes()).costo);
    EXPECT_TRUE(Planifica("Costo", "5", 7, ajustes()).margen);
    EXPECT_FALSE(Planifica("Costo", "5", 7, ajustes()).recosteo);
    EXPECT_TRUE(Planifica("Rec2", "5", 7, ajustes(true)).recosteo);
    EXPECT_FALSE(Planifica("Rec2", "5", 7, ajustes(true)).margen);
    EXPECT_TRUE(Planifica("CuentaProveedor", "P1", 7, ajustes()).cuentaProveedor);
    EXPECT_EQ(Planifica("CodigoBarra1", "5", 7, ajustes()).variantes, Variantes::Nada);
    EXPECT_EQ(Planifica("Descripcion", "5", 7, ajustes()).variantes, Variantes::Descripcion);
    EXPECT_EQ(Planifica("Notas", "5", 7, ajustes()).variantes, Variantes::Escritura);
}

// Every column the sheet writes takes the kind of its column in the item
// table: amounts and quantities as numbers, texts within their width, bit
// columns as 0 or 1.
TEST(PlanCelda, EveryWritableColumnTakesItsColumnsType)
{
    QFile f(":/db/schema.sql");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString ddl = QString::fromUtf8(f.readAll());
    const qsizetype desde = ddl.indexOf("CREATE TABLE V_TARMENO (");
    ASSERT_GE(desde, 0);
    const QString tabla = ddl.mid(desde, ddl.indexOf("\n)", desde) - desde);
    QHash<QString, QString> tipos;
    static const QRegularExpression linea(R"(^\s+(\w+)\s+(\w+)(\((\d+)\))?)",
                                          QRegularExpression::MultilineOption);
    for (auto m = linea.globalMatch(tabla); m.hasNext();) {
        const auto x = m.next();
        tipos.insert(x.captured(1).toUpper(), x.captured(2).toLower() + x.captured(3));
    }
    const char* columnas[] = {
        "PUNTOPEDIDO", "PUNTOMAXIMO", "COSTOINSUMOS", "KILOS", "M3", "COSTO", "IMPUESTOS", "TASAIVA", "UTILIDAD",
        "DESCRIPCION", "REC1", "REC2", "REC3", "DTO7", "DTO8", "DTO9", "CODIGOBARRA", "CODIGOBARRADUN",
        "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4", "CUENTAPROVEEDOR", "IDTIPO", "IDRUBRO",
        "IDUNIDAD", "NOTAS", "MONEDA", "CUENTACONTABLE", "CUENTACONTABLEC", "OBSERVACIONES", "IDFAMILIA", "UD_CPRA",
        "UD_STOCK", "UD_TTE", "DESCRIPABREV", "PRESENTACION", "IDPERCEPCION", "UMCB1", "UMCB2", "UMCB3", "UMCB4",
        "POLITICAPRECIOS", "UBICACION_HABITUAL", "USASERIE", "USALOTE", "EXENTO", "SUSPENDIDO", "SUSPENDIDOC",
        "SUSPENDIDOV", "PESABLE", "ACTUALIZACOSTO", "PERECEDERO", "CODIGOARTPROVEEDOR", "PROCEDENCIA"};
    for (const char* c : columnas) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(tipos.contains(c));
        const QString tipo = tipos.value(c);
        const Plan p = Planifica(c, "1", 7, ajustes());
        if (tipo == "money" || tipo == "float" || tipo == "int") {
            EXPECT_EQ(int(p.clase), int(Clase::Numerica)) << tipo.toStdString();
            EXPECT_EQ(p.valor, "1");
            EXPECT_EQ(int(Planifica(c, "x", 7, ajustes()).ruta), int(Ruta::Rechazo));
        } else if (tipo == "bit") {
            EXPECT_EQ(int(p.clase), int(Clase::SiNo)) << tipo.toStdString();
        } else if (tipo == "text") {
            EXPECT_EQ(int(p.clase), int(Clase::Texto)) << tipo.toStdString();
        } else {
            ASSERT_TRUE(tipo.startsWith("char(") || tipo.startsWith("varchar(")) << tipo.toStdString();
            EXPECT_EQ(int(p.clase), int(Clase::Texto)) << tipo.toStdString();
            const int ancho = tipo.section('(', 1).chopped(1).toInt();
            EXPECT_EQ(int(Planifica(c, QString(ancho, 'A'), 7, ajustes()).ruta), int(Ruta::Directa));
            EXPECT_EQ(int(Planifica(c, QString(ancho + 1, 'A'), 7, ajustes()).ruta), int(Ruta::Rechazo));
        }
    }
}

}  // namespace

namespace {

// The steps of a direct write on each engine, on item 12 of the sheet:
// cost 100, margin 40, sale class 3 at 140, VAT 21.
class EscrituraCelda : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(GetParam(), "celdapl");
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(base_.nombre.isEmpty());
        ejecuta("UPDATE V_TARMENO SET COSTO = 100, UTILIDAD = 40, PRECIO3 = 140, TASAIVA = 21 WHERE IDARTICULO = "
                + DB_Dll::Comillas(codigo("12")));
        id_ = valor("SELECT ID FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12"))).toLongLong();
    }
    void TearDown() override
    {
        cierraBase();
        ModGlobal::liberarConexiones();
    }
    Escritura escribe(const QString& titulo, const QString& texto, const Ajustes& a = ajustes(), bool conIva = false)
    {
        AjustesEscritura e;
        e.conIva = conIva;
        return Escribe(ModGlobal::gDB(), Planifica(titulo, texto, id_, a), a, e);
    }
    QString campo(const QString& c)
    {
        return Utilidades::ValorCampoTexto(valor("SELECT " + c + " FROM V_TARMENO WHERE ID = " + QString::number(id_)));
    }

    dbtest::BaseNueva base_;
    qint64 id_ = 0;
};

TEST_P(EscrituraCelda, CostSalePriceMarginAndVatKeepEachOtherInStep)
{
    Escritura r = escribe("Costo", "200");
    ASSERT_EQ(int(r.estado), int(Escritura::Estado::Grabado)) << r.mensaje.toStdString();
    EXPECT_EQ(campo("COSTO"), "200");
    EXPECT_EQ(campo("PRECIO3"), "280");
    EXPECT_EQ(valor("SELECT FHULTIMOCOSTO FROM V_TARMENO WHERE ID = " + QString::number(id_)).toDate(),
              ModGlobal::FechaServidor().date());
    EXPECT_EQ(Utilidades::ValorCampoTexto(r.precios[2]), "280");
    EXPECT_EQ(r.codigo.trimmed(), "12");

    r = escribe("Minorista", "350");
    EXPECT_EQ(campo("UTILIDAD"), "75");
    r = escribe("Utilidad", "50");
    EXPECT_EQ(campo("PRECIO3"), "300");
    EXPECT_EQ(Utilidades::ValorCampoTexto(r.utilidad), "50");
    // prices with VAT: 200 x 1.5 x 1.105
    r = escribe("TasaIVA", "10,5", ajustes(), true);
    EXPECT_EQ(campo("PRECIO3"), "331,5");

    // a sale price computed at 0 refuses the whole edit
    r = escribe("Costo", "0");
    EXPECT_EQ(int(r.estado), int(Escritura::Estado::Rechazado));
    EXPECT_EQ(r.mensaje, "El precio de venta del articulo 12 quedaria en 0,00; no se grabo el cambio.");
    EXPECT_EQ(campo("COSTO"), "200");
    EXPECT_EQ(campo("PRECIO3"), "331,5");

    // an item with a price policy follows only its margin
    ejecuta("UPDATE V_TARMENO SET PoliticaPrecios = '   1' WHERE ID = " + QString::number(id_));
    escribe("Costo", "100");
    EXPECT_EQ(campo("PRECIO3"), "331,5");
    escribe("Utilidad", "10");
    EXPECT_EQ(campo("PRECIO3"), "110");

    // the description as typed; another item's row is not touched
    escribe("Descripcion", "D'ANGELO");
    EXPECT_EQ(campo("DESCRIPCION"), "D'ANGELO");
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("100"))).toString(),
              "ARANDELA PARA TORNILLO");
}

TEST_P(EscrituraCelda, SupplierAccountPutsTheItemInItsCostList)
{
    const QString w = " WHERE TIPOLISTA = 'C' AND IDARTICULO = " + DB_Dll::Comillas(codigo("12"));
    ASSERT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS" + w).toInt(), 0);
    const Escritura r = escribe("CuentaProveedor", "P002");
    ASSERT_EQ(int(r.estado), int(Escritura::Estado::Grabado)) << r.mensaje.toStdString();
    EXPECT_EQ(campo("CUENTAPROVEEDOR"), "P002");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS" + w).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Motores, EscrituraCelda, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace

namespace {

// The demo's items (1 and the worked cost example) on SQLite, retail.
class RecosteoRetail : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        ASSERT_TRUE(creaDemo(Engine::SQLite, "celdaretail", base_));
        cfg("Retail", "SI");
    }
    void TearDown() override
    {
        Claves::setIteraciones(0);
        cierraBase();
        ModGlobal::liberarConexiones();
    }
    qint64 id(const QString& cod)
    {
        return valor("SELECT ID FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(cod))).toLongLong();
    }
    Escritura escribe(const QString& cod, const QString& titulo, const QString& texto)
    {
        const Ajustes a = ajustes(true, ModGlobal::Cfg("ClasePrecioVenta"));
        return Escribe(ModGlobal::gDB(), Planifica(titulo, texto, id(cod), a), a, {});
    }
    QString campo(const QString& cod, const QString& c)
    {
        return Utilidades::ValorCampoTexto(
            valor("SELECT " + c + " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(cod))));
    }
    // The item window's recalculation on the stored item's boxes.
    QString costoDeLaVentana(const QString& cod)
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT * FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(cod)),
                                        nullptr, &rs);
        CamposMapa c;
        for (int i = 0; i < rs.fieldCount(); ++i)
            c.escribe(rs.Fields(i).Name, Utilidades::ValorCampoTexto(rs.value(i)).trimmed());
        EstadoArticulo e;
        e.aplicaConfiguracion(ConfigCargaArticulo::lee());
        RecalculoPrecios r(c, e);
        r.RecalculaPrecios();
        return c.texto("Costo");
    }

    dbtest::BaseNueva base_;
};

TEST_F(RecosteoRetail, TheCostIsTheItemWindowsAndTheListsFollowIt)
{
    const QString lista = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = 'COSTO-EJEMPLO'";
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, COSTO, UTILIDAD, PRECIO4, CONIVA) VALUES "
            "('   1', 'V', 'COSTO-EJEMPLO', 91.09, 50, 1, 0), ('   2', 'V', 'COSTO-EJEMPLO', 91.09, NULL, 1, 1), "
            "('   3', 'V', 'COSTO-EJEMPLO', 91.09, 10, 1, 1)");
    const QString manana = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    struct Caso {
        const char* caso;
        const char* columna;
        const char* valor;
        QString antes;
    } casos[] = {
        {"list price 200", "Lista", "200", QString()},
        {"list price 100", "Lista", "100", QString()},
        {"dated discounts from tomorrow", "Lista", "200",
         "UPDATE V_TARMENO SET FhDtoDesde = '" + manana + "', FhDtoHasta = '" + manana + "'"},
        {"insurance 0 empties class 3", "Rec1", "0", "UPDATE V_TARMENO SET PorcSeguro = 0, PRECIO3 = 4"},
    };
    // the lists' sale price is their class 4
    cfg("ClasePrecioVenta", "4");
    for (const Caso& k : casos) {
        if (!k.antes.isEmpty())
            ejecuta(k.antes + " WHERE IDARTICULO = 'COSTO-EJEMPLO'");
        const Escritura r = escribe("COSTO-EJEMPLO", k.columna, k.valor);
        ASSERT_EQ(int(r.estado), int(Escritura::Estado::Grabado)) << k.caso << ": " << r.mensaje.toStdString();
        // what the item window shows for the stored item is what was stored
        const QString costo = campo("COSTO-EJEMPLO", "COSTO");
        EXPECT_EQ(Utilidades::TextoACur(costoDeLaVentana("COSTO-EJEMPLO")), Utilidades::TextoACur(costo)) << k.caso;
        // each list: the cost, class 3, and class 4 from its own margin
        EXPECT_EQ(valor("SELECT COUNT(*)" + lista + " AND COSTO = " + Utilidades::TextoACur(costo).toString()).toInt(), 3)
            << k.caso;
        const Currency c = Utilidades::TextoACur(costo);
        EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO4" + lista + " AND IDLISTA = '   1'")),
                  Currency::fromDouble(c.toDouble() * 1.5))
            << k.caso;
        // no margin in a list whose prices include VAT (its only row says
        // so): the cost with VAT
        EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO4" + lista + " AND IDLISTA = '   2'")),
                  Currency::fromDouble(c.toDouble() * 1.21))
            << k.caso;
        EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO3" + lista + " AND IDLISTA = '   3'")),
                  Currency::fromVariant(valor("SELECT PRECIO3 FROM V_TARMENO WHERE IDARTICULO = 'COSTO-EJEMPLO'")))
            << k.caso;
    }
    EXPECT_EQ(campo("COSTO-EJEMPLO", "PRECIO3"), "0");
    EXPECT_EQ(campo("COSTO-EJEMPLO", "PRECIO1"), "200");

    // with class 3 as the sale class, a class-3 price of 0 refuses the edit
    cfg("ClasePrecioVenta", "3");
    const Escritura r = escribe("COSTO-EJEMPLO", "Lista", "300");
    EXPECT_EQ(int(r.estado), int(Escritura::Estado::Rechazado));
    EXPECT_EQ(r.mensaje, "El precio de venta del articulo COSTO-EJEMPLO quedaria en 0,00; no se grabo el cambio.");
    EXPECT_EQ(campo("COSTO-EJEMPLO", "PRECIO1"), "200");
    EXPECT_EQ(valor("SELECT COUNT(*)" + lista + " AND PRECIO3 <> 0").toInt(), 0);
}

// A new cost re-prices each sale list of a retail item from its mark-up,
// every row stored as the pricing core builds it: in its list's VAT kind
// (a row stored without VAT in a list whose prices include it, with a
// mark-up of 0: the cost with VAT), DESDETRIGGER 0, agreeing with itself.
TEST_F(RecosteoRetail, EachListRowTakesItsListsVatKindAndAgreesWithItsPrice)
{
    cfg("ClasePrecioVenta", "4");
    const QString fila = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   5' AND IDARTICULO = "
                         + DB_Dll::Comillas(codigo("1"));
    ejecuta("UPDATE V_MA_PRECIOS SET CONIVA = 0, UTILIDAD = 0, DESDETRIGGER = 1 WHERE ID IN (SELECT ID" + fila + ")");
    const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    const Escritura r = escribe("1", "Lista", "120");
    ASSERT_EQ(int(r.estado), int(Escritura::Estado::Grabado)) << r.mensaje.toStdString();
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes), QStringList());
    EXPECT_EQ(filasventa::Tocadas(ModGlobal::gDB(), antes).size(), 3);   // lists 1, 4 and 5
    const Currency costo = Utilidades::TextoACur(campo("1", "COSTO"));
    EXPECT_EQ(Currency::fromVariant(valor("SELECT COSTO" + fila)), costo);
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO4" + fila)), Currency::fromDouble(costo.toDouble() * 1.21));
    EXPECT_EQ(valor("SELECT CONIVA" + fila).toInt(), 1);
    EXPECT_EQ(valor("SELECT DESDETRIGGER" + fila).toInt(), 0);
}

TEST_F(RecosteoRetail, ListPriceOfTheExample)
{
    const Escritura r = escribe("COSTO-EJEMPLO", "Lista", "200");
    ASSERT_EQ(int(r.estado), int(Escritura::Estado::Grabado)) << r.mensaje.toStdString();
    EXPECT_EQ(campo("COSTO-EJEMPLO", "COSTO"), "176,69");
    // item 1 sells in class 4 from its list's margin: a new list price
    // re-prices it
    const Escritura uno = escribe("1", "Lista", "200");
    ASSERT_EQ(int(uno.estado), int(Escritura::Estado::Grabado)) << uno.mensaje.toStdString();
    const QString lista = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = "
                          + DB_Dll::Comillas(codigo("1"));
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO4" + lista)), Currency::fromDouble(280));
    // a list whose margin takes the whole cost would sell it at 0: refused,
    // nothing changed
    ejecuta("UPDATE V_MA_PRECIOS SET UTILIDAD = -100 WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = "
            + DB_Dll::Comillas(codigo("1")));
    const Escritura cero = escribe("1", "Lista", "300");
    EXPECT_EQ(int(cero.estado), int(Escritura::Estado::Rechazado)) << cero.mensaje.toStdString();
    EXPECT_EQ(cero.mensaje, "El precio de venta del articulo 1 quedaria en 0,00; no se grabo el cambio.");
    EXPECT_EQ(campo("1", "PRECIO1"), "200");
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO4" + lista)), Currency::fromDouble(280));
}

}  // namespace

namespace {

using testsupport::BaseCopiada;

// The sheet's program on base_, driven as the operator drives it.
class PlanillaOperada {
protected:
    // The program started (again) and the sheet loaded.
    void arrancaYCarga()
    {
        if (w_)
            termina(w_);
        w_ = arranca(lineaComando(base_));
        ASSERT_TRUE(w_);
        w_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        testsupport::op().clear();
    }
    void cierra()
    {
        termina(w_);
        ModGlobal::liberarConexiones();
    }
    FlexGrid& g() { return *w_->mGrilla; }
    // The value typed on the cell and Enter.
    void teclea(int fila, const QString& titulo, const QString& texto)
    {
        const int c = w_->ColId(titulo);
        ASSERT_GT(c, 0) << titulo.toStdString();
        g().scrollTo(g().model()->index(fila, c));
        QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(fila, c)).center());
        QTest::keyClicks(&g(), texto.left(1));
        QTest::keyClicks(w_->mTxtEdit, texto.mid(1));
        QTest::keyClick(w_->mTxtEdit, Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    dbtest::BaseNueva base_;
    QPointer<Frm_PlanillaEdt> w_;
};

// The program on the sheet's database, with a point of sale holding the
// same items.
class EscrituraVentana : public ::testing::Test, protected PlanillaOperada {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        QString error;
        pdv_ = abrePuntoDeVenta("CELDAPDV", &error);
        ASSERT_FALSE(pdv_.nombre.isEmpty()) << error.toStdString();
        cierraBase();
        base_ = creaBase(Engine::SQLite, "CELDAPL");
        ASSERT_FALSE(base_.nombre.isEmpty());
        listaPuntoDeVenta(pdv_);
        ejecuta("UPDATE V_TARMENO SET COSTO = 100, UTILIDAD = 40, PRECIO4 = 140 WHERE IDARTICULO = "
                + DB_Dll::Comillas(codigo("12")));
        arrancaYCarga();
    }
    void TearDown() override { cierra(); }
    QString celda(int fila, const char* titulo) { return g().TextMatrix(fila, w_->ColId(titulo)); }

    BaseCopiada pdv_;
};

TEST_F(EscrituraVentana, EnterStoresTheCellAndSendsTheFinalRowToThePointOfSale)
{
    ASSERT_EQ(celda(1, "IdArticulo").trimmed(), "12");
    teclea(1, "Costo", "200");
    EXPECT_TRUE(testsupport::op().prompts().empty());
    const QString w = " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12"));
    EXPECT_EQ(valor("SELECT COSTO" + w).toDouble(), 200);
    // the sale class is 4
    EXPECT_EQ(valor("SELECT PRECIO4" + w).toDouble(), 280);
    EXPECT_EQ(celda(1, "Costo"), "200,00");
    EXPECT_EQ(Utilidades::TextoACur(celda(1, "Utilidad")), Currency(40));
    EXPECT_EQ(Utilidades::TextoACur(celda(1, "Minorista")), Currency(280));
    // the cells the write refreshed show as the sheet's load shows them
    const auto muestra = [&](const char* titulo) {
        return g().model()->data(g().model()->index(1, w_->ColId(titulo)), Qt::DisplayRole).toString();
    };
    const QStringList escritas{muestra("Costo"), muestra("Utilidad"), muestra("Minorista")};
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    EXPECT_EQ(escritas, (QStringList{muestra("Costo"), muestra("Utilidad"), muestra("Minorista")}));
    // the point of sale has the row after its re-pricing
    EXPECT_EQ(leeEn(pdv_, "SELECT PRECIO4" + w).toDouble(), 280);
    EXPECT_EQ(leeEn(pdv_, "SELECT COSTO" + w).toDouble(), 200);
    // no other item was sent
    EXPECT_TRUE(leeEn(pdv_, "SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("100"))).isNull());

    teclea(2, "Descripcion", "D'ANGELO");
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("100"))),
              "D'ANGELO");
}

// A new cost typed on the sheet (outside retail) reaches every sale list of
// the item, with VAT or without: each keeps its price and stores the new
// cost with the mark-up that price gives over it (net of VAT where its
// prices include it), here and at the point of sale.
TEST_F(EscrituraVentana, ANewCostReachesEverySaleListWithItsPriceAndMarkUpAgreeing)
{
    const QString k = DB_Dll::Comillas(codigo("12"));
    ejecuta("UPDATE V_TARMENO SET TASAIVA = 21, EXENTO = 0 WHERE IDARTICULO = " + k);
    ejecuta("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = " + k);
    for (const char* fila : {"'  81', 0, 150", "'  82', 1, 217.8"}) {
        const QStringList v = QString::fromLatin1(fila).split(", ");
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA, COSTO, UTILIDAD, PRECIO4) VALUES ("
                + v[0] + ", 'V', " + k + ", " + v[1] + ", 100, 50, " + v[2] + ")");
    }
    ASSERT_EQ(celda(1, "IdArticulo").trimmed(), "12");
    teclea(1, "Costo", "120");
    EXPECT_TRUE(testsupport::op().prompts().empty());
    const struct {
        const char* lista;
        double precio, utilidad;
    } filas[] = {{"  81", 150, 25}, {"  82", 217.8, 50}};   // 217,8 / 1,21 = 180 net
    for (const auto& f : filas) {
        SCOPED_TRACE(f.lista);
        const QString w = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '" + QString::fromLatin1(f.lista)
                          + "' AND IDARTICULO = " + k;
        EXPECT_EQ(valor("SELECT COSTO" + w).toDouble(), 120);
        EXPECT_EQ(valor("SELECT PRECIO4" + w).toDouble(), f.precio);
        EXPECT_EQ(valor("SELECT UTILIDAD" + w).toDouble(), f.utilidad);
        EXPECT_EQ(leeEn(pdv_, "SELECT COSTO" + w).toDouble(), 120);
        EXPECT_EQ(leeEn(pdv_, "SELECT UTILIDAD" + w).toDouble(), f.utilidad);
    }
}

// A point of sale that does not answer is told only after the pieces of
// every row the cell's write changed (the item and its sale lists) wait for
// it: a program ended while the message is open leaves none of them behind.
TEST_F(EscrituraVentana, EveryPieceWaitsBeforeAnUnreachablePointIsTold)
{
    const QString k = DB_Dll::Comillas(codigo("12"));
    ejecuta("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = " + k);
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA, COSTO, UTILIDAD, PRECIO4) VALUES ("
            "'  81', 'V', " + k + ", 0, 100, 50, 150)");
    const QString archivo = ConnString::sqliteFileFor(pdv_.nombre);
    ASSERT_TRUE(QFile::rename(archivo, archivo + ".fuera"));
    QStringList alAviso;
    for (int i = 0; i < 2; ++i)
        testsupport::op().push([&](const OperatorPrompt& p, ModalRequest*) {
            alAviso << p.text + ": " + pendientes();
            return QVariant(int(Msg::Ok));
        });
    teclea(1, "Costo", "120");
    ASSERT_TRUE(QFile::rename(archivo + ".fuera", archivo));
    EXPECT_EQ(valor("SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = " + k).toDouble(), 120);
    ASSERT_FALSE(alAviso.isEmpty());
    for (const QString& a : std::as_const(alAviso))
        EXPECT_EQ(a, "No se pudo conectar al Punto de ventas SUCURSAL 1: 0001 V_TARMENO, 0001 V_MA_PRECIOS");

    // the point back: the next write brings it level
    testsupport::op().clear();
    teclea(2, "Descripcion", "OTRA");
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(pendientes(), "");
    EXPECT_EQ(leeEn(pdv_, "SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + k).toDouble(), 120);
    EXPECT_EQ(leeEn(pdv_, "SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = " + k).toDouble(), 120);
}

// A sale price typed on the sheet's "Minorista" of item 12 and left every
// way a clerk leaves a cell: each stores what Enter stores (the price with
// the mark-up it gives) and shows it; a value that is no number, left by a
// click on another cell or box, is refused and (a click is the sheet's way out of a refused value: its Esc
// enters too): told, the cell keeping what is stored, nothing stored.
TEST_F(EscrituraVentana, APriceLeftAnyWayIsStoredAsEnterStoresIt)
{
    ASSERT_EQ(celda(1, "IdArticulo").trimmed(), "12");
    const QString w = " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12"));
    const QString repone = "UPDATE V_TARMENO SET COSTO = 100, UTILIDAD = 40, PRECIO4 = 140" + w.mid(w.indexOf(" WHERE"));
    enum class Salida { Enter, Tab, Abajo, OtraCelda, OtraCaja };
    const struct Caso {
        Salida salida;
        const char* nombre;
    } casos[] = {{Salida::Enter, "Enter"},
                 {Salida::Tab, "Tab"},
                 {Salida::Abajo, "Down"},
                 {Salida::OtraCelda, "a click on another cell"},
                 {Salida::OtraCaja, "a click on a filter box"}};
    const int col = w_->ColId(QStringLiteral("Minorista"));
    ASSERT_GT(col, 0);
    const auto tecleaYSale = [&](const QString& texto, Salida salida) {
        g().scrollTo(g().model()->index(1, col));
        QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(1, col)).center());
        QTest::keyClicks(&g(), texto.left(1));
        ASSERT_FALSE(w_->mTxtEdit->isHidden());
        QTest::keyClicks(w_->mTxtEdit, texto.mid(1));
        switch (salida) {
        case Salida::Enter:
            QTest::keyClick(w_->mTxtEdit, Qt::Key_Return);
            break;
        case Salida::Tab:
            QTest::keyClick(w_->mTxtEdit, Qt::Key_Tab);
            break;
        case Salida::Abajo:
            QTest::keyClick(w_->mTxtEdit, Qt::Key_Down);
            break;
        case Salida::OtraCelda: {
            const QModelIndex otra = g().model()->index(2, col - 1);
            QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(otra).center());
            break;
        }
        case Salida::OtraCaja: {
            QLineEdit* filtro = w_->findChild<QLineEdit*>(QStringLiteral("txtDescripcion"));
            if (!filtro)
                for (QLineEdit* e : w_->findChildren<QLineEdit*>())
                    if (!filtro && e != w_->mTxtEdit && e->isVisible() && e->isEnabled() && !e->isReadOnly())
                        filtro = e;
            ASSERT_TRUE(filtro);
            QTest::mouseClick(filtro, Qt::LeftButton, {}, filtro->rect().center());
            ASSERT_EQ(QApplication::focusWidget(), filtro);
            break;
        }
        }
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    auto& op = testsupport::op();
    // (each case from the item as stored again, the sheet loaded anew)
    const auto repuesto = [&] {
        ejecuta(repone);
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        repuesto();
        op.clear();
        ASSERT_NO_FATAL_FAILURE(tecleaYSale(QStringLiteral("168"), k.salida));
        EXPECT_TRUE(op.prompts().empty());
        // (Tab stores the cell and keeps the box over it)
        if (k.salida != Salida::Tab)
            EXPECT_TRUE(w_->mTxtEdit->isHidden());
        EXPECT_EQ(valor("SELECT PRECIO4" + w).toDouble(), 168);
        EXPECT_EQ(Utilidades::TextoACur(valor("SELECT UTILIDAD" + w).toString()), Currency(68));
        EXPECT_EQ(Utilidades::TextoACur(celda(1, "Minorista")), Currency(168));
    }
    repuesto();
    for (const Salida salida : {Salida::OtraCelda, Salida::OtraCaja}) {
        SCOPED_TRACE(salida == Salida::OtraCelda ? "refused, a click on another cell" : "refused, a click on a box");
        op.clear();
        op.pushAnswer(Msg::Ok);
        const QString antes = celda(1, "Minorista");
        ASSERT_NO_FATAL_FAILURE(tecleaYSale(QStringLiteral("1x8"), salida));
        EXPECT_EQ(op.messages(), std::vector<QString>{"Debe ingresar un valor numérico."});
        EXPECT_TRUE(w_->mTxtEdit->isHidden());
        EXPECT_EQ(valor("SELECT PRECIO4" + w).toDouble(), 140);
        EXPECT_EQ(celda(1, "Minorista"), antes);
    }
}

// A statement refused half-way through a retail edit: item and lists stay
// as they were, the operator reads one error, nothing reaches the point of
// sale.
TEST_F(EscrituraVentana, ARefusedListUpdateUndoesTheWholeEdit)
{
    const QString c = DB_Dll::Comillas(codigo("100"));
    ejecuta("UPDATE V_TARMENO SET PRECIO1 = 50, PorcSeguro = 1, COSTO = 50 WHERE IDARTICULO = " + c);
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, COSTO, UTILIDAD, PRECIO4, CONIVA) VALUES "
            "('   1', 'V', " + c + ", 50, 10, 55, 0), ('   2', 'V', " + c + ", 50, 20, 60, 0)");
    {
        QString error;
        QSqlDatabase cn = testsupport::conexionSqlite("trigger_celda", base_.nombre, &error);
        ASSERT_TRUE(cn.isOpen()) << error.toStdString();
        QSqlQuery q(cn);
        ASSERT_TRUE(q.exec("CREATE TRIGGER TRG_NO_PRECIO BEFORE UPDATE OF PRECIO4 ON V_MA_PRECIOS WHEN old.IDLISTA = "
                           "'   2' BEGIN SELECT RAISE(ABORT, 'lista protegida'); END"))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("trigger_celda");
    cfg("Retail", "SI");
    cfg("ClasePrecioVenta", "4");
    Ajustes a = ajustes(true, "4");
    const qint64 id = valor("SELECT ID FROM V_TARMENO WHERE IDARTICULO = " + c).toLongLong();
    const Escritura r = Escribe(ModGlobal::gDB(), Planifica("Lista", "80", id, a), a, {});
    EXPECT_EQ(int(r.estado), int(Escritura::Estado::Fallo));
    EXPECT_TRUE(r.mensaje.contains("lista protegida")) << r.mensaje.toStdString();
    EXPECT_EQ(valor("SELECT PRECIO1 FROM V_TARMENO WHERE IDARTICULO = " + c).toDouble(), 50);
    EXPECT_EQ(valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + c).toDouble(), 50);
    EXPECT_EQ(valor("SELECT SUM(PRECIO4) FROM V_MA_PRECIOS WHERE IDARTICULO = " + c).toDouble(), 115);
    EXPECT_EQ(valor("SELECT SUM(COSTO) FROM V_MA_PRECIOS WHERE IDARTICULO = " + c).toDouble(), 100);
    EXPECT_TRUE(leeEn(pdv_, "SELECT PRECIO1 FROM V_TARMENO WHERE IDARTICULO = " + c).isNull());
    EXPECT_TRUE(leeEn(pdv_, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = " + c).toInt() == 0);

    // without the trigger the final item and both list rows are sent
    ejecuta("DROP TRIGGER TRG_NO_PRECIO");
    const Escritura b = Escribe(ModGlobal::gDB(), Planifica("Lista", "80", id, a), a, {});
    ASSERT_EQ(int(b.estado), int(Escritura::Estado::Grabado)) << b.mensaje.toStdString();
    const double costo = valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + c).toDouble();
    EXPECT_NE(costo, 50);
    EXPECT_EQ(leeEn(pdv_, "SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + c).toDouble(), costo);
    EXPECT_EQ(leeEn(pdv_, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE COSTO = " + QString::number(costo)
                              + " AND IDARTICULO = " + c)
                  .toInt(),
              2);
}

// Every table of the session's database, row by row, sorted.
QStringList volcadoBase()
{
    QStringList out;
    QSqlDatabase db = ModGlobal::gDB().gCnn().db();
    for (const QString& tabla : db.tables(QSql::Tables)) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + tabla)) {
            ADD_FAILURE() << tabla.toStdString() << ": " << q.lastError().text().toStdString();
            continue;
        }
        while (q.next()) {
            QStringList fila{tabla};
            for (int i = 0; i < q.record().count(); ++i)
                fila << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << fila.join(u'|');
        }
    }
    out.sort();
    return out;
}

// The server ends the program's session while a cell of the sheet is
// written (the first and the third write of an item row): the clerk is told
// in Spanish that the value was not stored, with "Reintentar"; Retry
// connects again and stores the value, Cancel leaves every row as it was
// and the cell showing the stored text.
class EscrituraPostgreSQL : public ::testing::Test, protected PlanillaOperada {
protected:
    void TearDown() override { cierra(); }
};

TEST_F(EscrituraPostgreSQL, ALostConnectionIsToldAndRetryWritesTheCellAgain)
{
    PG_SERVER_OR_SKIP(pg);
    ModGlobal::liberarConexiones();
    base_ = creaBase(Engine::PostgreSQL, "celdacorte");
    ASSERT_FALSE(base_.nombre.isEmpty());
    const QString db = base_.nombre.toLower();
    ASSERT_TRUE(pg->adminExec("CREATE SEQUENCE corte_celda", db));
    ASSERT_TRUE(pg->adminExec("GRANT ALL ON SEQUENCE corte_celda TO PUBLIC", db));
    ASSERT_TRUE(pg->adminExec("CREATE FUNCTION corta_celda() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ "
                              "BEGIN IF nextval('corte_celda') IN (1, 3) THEN PERFORM "
                              "pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF; RETURN NULL; END $$",
                              db));
    ASSERT_TRUE(pg->adminExec("CREATE TRIGGER corte_celda AFTER UPDATE ON v_tarmeno FOR EACH ROW EXECUTE FUNCTION "
                              "corta_celda()",
                              db));
    ASSERT_NO_FATAL_FAILURE(arrancaYCarga());
    ASSERT_EQ(g().TextMatrix(1, w_->ColId("IdArticulo")).trimmed(), "12");
    const QString donde = " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12"));
    const QString antes = valor("SELECT DESCRIPCION" + donde).toString();
    QStringList dialogos;
    const auto responde = [&](int respuesta) {
        testsupport::op().push([&dialogos, respuesta](const OperatorPrompt& p, ModalRequest*) {
            dialogos << p.text;
            EXPECT_EQ(p.style & Msg::ButtonsMask, int(Msg::RetryCancel));
            return QVariant(respuesta);
        });
    };

    // Retry: connected again, the value is stored
    responde(Msg::Retry);
    teclea(1, "Descripcion", "TORNILLO NUEVO");
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith("Se perdio la conexion con el servidor de la base de datos: el valor TORNILLO "
                                       "NUEVO de Descripcion no se grabo"))
        << dialogos[0].toStdString();
    EXPECT_TRUE(dialogos[0].contains("Reintentar vuelve a conectar")) << dialogos[0].toStdString();
    EXPECT_FALSE(dialogos[0].contains("server")) << dialogos[0].toStdString();
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(valor("SELECT DESCRIPCION" + donde).toString(), "TORNILLO NUEVO");

    // Cancel: nothing changes, the cell shows what is stored
    const QStringList guardado = volcadoBase();
    testsupport::op().clear();
    dialogos.clear();
    responde(Msg::Cancel);
    const int c = w_->ColId("Descripcion");
    g().scrollTo(g().model()->index(1, c));
    QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(1, c)).center());
    QTest::keyClicks(&g(), "T");
    QTest::keyClicks(w_->mTxtEdit, "ORNILLO 2");
    QTest::keyClick(w_->mTxtEdit, Qt::Key_Enter, Qt::KeypadModifier);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains("no se grabo")) << dialogos[0].toStdString();
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(volcadoBase(), guardado);
    EXPECT_EQ(g().TextMatrix(1, c).trimmed(), "TORNILLO NUEVO");
    EXPECT_NE(antes, "TORNILLO NUEVO");
}

// Another station deletes an item while the sheet shows it: a cell typed on
// its row is told gone ("El articulo 100 ya no existe: no se grabo el
// cambio."), nothing is written anywhere (no piece for the points of sale),
// and the row leaves the sheet.  Filled down over a selection with such a
// row, the other rows are stored and the gone one told and removed.
class CeldaBorrada : public ::testing::TestWithParam<Engine>, protected PlanillaOperada {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(GetParam(), "celdaborrada");
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(base_.nombre.isEmpty());
        ASSERT_NO_FATAL_FAILURE(arrancaYCarga());
    }
    void TearDown() override { cierra(); }
    // The other station's deletion, on a connection of its own.
    void borraEnOtraEstacion(const char* cod)
    {
        AdoConnection otra;
        otra.Open(dbtest::cadena(base_));
        otra.Execute("DELETE FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(QLatin1String(cod))));
    }
    int filaDe(const char* cod)
    {
        return int(columna(g(), w_->ColId("IdArticulo")).indexOf(QLatin1String(cod))) + 1;
    }
    QStringList mensajes()
    {
        QStringList m;
        for (const QString& t : testsupport::op().messages())
            m << t;
        return m;
    }
};

TEST_P(CeldaBorrada, ACellOfADeletedItemIsToldAndTheRowLeavesTheSheet)
{
    ASSERT_GT(filaDe("100"), 0);
    const QLabel* total = w_->VlDbGrid1->etiquetaTotal();
    ASSERT_EQ(total->text().toStdString(), "Total Reg: 4");
    borraEnOtraEstacion("100");
    const QStringList antes = volcadoBase();
    teclea(filaDe("100"), "Descripcion", "OTRO FANTASMA");
    EXPECT_EQ(mensajes(), QStringList{"El articulo 100 ya no existe: no se grabo el cambio."});
    EXPECT_EQ(volcadoBase(), antes);
    EXPECT_EQ(columna(g(), w_->ColId("IdArticulo")), (QStringList{"12", "300", "1200"}));
    EXPECT_EQ(total->text().toStdString(), "Total Reg: 3");
    EXPECT_FALSE(columna(g(), w_->ColId("Descripcion")).contains("OTRO FANTASMA"));
    // numbered again, the current cell on the row that took its place
    EXPECT_EQ(columna(g(), 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(g().Row(), 2);

    // filled down from item 12 over 300 (deleted meanwhile) and 1200
    testsupport::op().clear();
    borraEnOtraEstacion("300");
    const int d = w_->ColId("Descripcion");
    const QString texto = g().TextMatrix(1, d);
    QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(1, d)).center());
    QTest::mouseClick(g().viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      g().visualRect(g().model()->index(3, d)).center());
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(mensajes().size(), 2) << mensajes().join('\n').toStdString();
    EXPECT_EQ(mensajes()[1], "El articulo 300 ya no existe: no se grabo el cambio.");
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("1200"))),
              texto);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("300"))).toInt(), 0);
    EXPECT_EQ(columna(g(), w_->ColId("IdArticulo")), (QStringList{"12", "1200"}));
    EXPECT_EQ(columna(g(), d), (QStringList{texto, texto}));
    EXPECT_EQ(total->text().toStdString(), "Total Reg: 2");
}

INSTANTIATE_TEST_SUITE_P(Motores, CeldaBorrada, dbtest::kMotores, dbtest::nombreMotor);

// Another station changes an item while the sheet shows it.  A cell typed
// on its row is compared, as the sheet loaded it and as stored now: a
// value the other station changed in a column the edit writes is asked
// about ("El articulo 12 fue modificado en otra estacion: ...", No the
// default, nothing written then and the row showing what is stored); a
// price or mark-up over a cost it moved is told with the cost stored now;
// a change elsewhere in the row is kept without a word.  The same for
// each row "Completar" writes.
class CeldaOtraEstacion : public ::testing::TestWithParam<Engine>, protected PlanillaOperada {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(GetParam(), "celdaotra");
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(base_.nombre.isEmpty());
        ejecuta("UPDATE V_TARMENO SET COSTO = 100, UTILIDAD = 40, PRECIO4 = 140 WHERE IDARTICULO = "
                + DB_Dll::Comillas(codigo("12")));
        ejecuta("UPDATE V_TARMENO SET COSTO = 50 WHERE IDARTICULO IN (" + DB_Dll::Comillas(codigo("100")) + ", "
                + DB_Dll::Comillas(codigo("300")) + ")");
        ASSERT_NO_FATAL_FAILURE(arrancaYCarga());
    }
    void TearDown() override { cierra(); }
    // Station B's statements, on a connection of its own.
    void estacionB(const QString& sql)
    {
        AdoConnection otra;
        otra.Open(dbtest::cadena(base_));
        otra.Execute(sql);
    }
    QString celda(int fila, const char* titulo) { return g().TextMatrix(fila, w_->ColId(titulo)); }
    static QString clave(const char* cod) { return " WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(QLatin1String(cod))); }
    static QString donde(const char* cod) { return " FROM V_TARMENO" + clave(cod); }
};

TEST_P(CeldaOtraEstacion, AValueChangedThereIsAskedAboutAndKeptByDefault)
{
    const QString sobre = "El articulo 12 fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la "
                          "otra estacion?";
    const QString costoMovido = "El costo del articulo 12 cambio en otra estacion: ahora es 120,00. En la lista "
                                "Minorista el precio 300,00 da una utilidad de ";
    struct Caso {
        const char* nombre;
        const char* otra;          // station B's SET on item 12
        const char* columna;
        const char* tecleado;
        QString pregunta;          // the start of the question; empty: none
        bool si;                   // answered Yes (else Enter: the default)
        const char* campo;         // a column of item 12 and what it stores after
        double queda;
    };
    const Caso casos[] = {
        {"cost changed there, kept", "COSTO = 150", "Costo", "200", sobre, false, "COSTO", 150},
        {"cost changed there, written over", "COSTO = 150", "Costo", "200", sobre, true, "COSTO", 200},
        {"description changed there", "DESCRIPCION = 'DE B'", "Costo", "200", QString(), false, "COSTO", 200},
        {"the same cost stored there", "COSTO = 200", "Costo", "200", QString(), false, "COSTO", 200},
        {"mark-up changed there", "UTILIDAD = 50, PRECIO4 = 150", "Utilidad", "60", sobre, false, "UTILIDAD", 50},
        {"price over a cost moved there", "COSTO = 120", "Minorista", "300", costoMovido, false, "PRECIO4", 140},
        {"price over a cost moved there, written", "COSTO = 120", "Minorista", "300", costoMovido, true, "PRECIO4",
         300},
        // the discount loaded 12,345 (shown "12,35"): a change there that
        // shows alike is a change all the same
        {"discount changed there within what shows", "DTO7 = 12.349", "Dto7", "20", sobre, false, "DTO7", 12.349},
        {"the same discount stored there", "DTO7 = 12.349", "Dto7", "12,349", QString(), false, "DTO7", 12.349},
        {"discount typed as it shows", "DTO7 = 12.345", "Dto7", "12,35", QString(), false, "DTO7", 12.35},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecuta("UPDATE V_TARMENO SET COSTO = 100, UTILIDAD = 40, PRECIO4 = 140, DTO7 = 12.345, "
                "DESCRIPCION = 'TORNILLO HEXAGONAL'"
                + clave("12"));
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        ASSERT_EQ(celda(1, "IdArticulo").trimmed(), "12");
        estacionB("UPDATE V_TARMENO SET " + QLatin1String(c.otra) + clave("12"));
        const QStringList antes = volcadoBase();
        testsupport::op().clear();
        if (c.si)
            testsupport::op().pushAnswer(Msg::Yes);
        else
            testsupport::op().pushEnter();
        teclea(1, c.columna, c.tecleado);
        const auto& p = testsupport::op().prompts();
        if (c.pregunta.isEmpty()) {
            EXPECT_TRUE(p.empty()) << p.front().text.toStdString();
        } else {
            ASSERT_EQ(p.size(), 1u);
            EXPECT_TRUE(p[0].text.startsWith(c.pregunta)) << p[0].text.toStdString();
            EXPECT_EQ(p[0].style, Msg::YesNo | Msg::Question | Msg::DefaultButton2);
        }
        EXPECT_EQ(valor("SELECT " + QLatin1String(c.campo) + donde("12")).toDouble(), c.queda);
        if (!c.pregunta.isEmpty() && !c.si) {
            // nothing written; the box closed and the row shows what is
            // stored now
            EXPECT_EQ(volcadoBase(), antes);
            EXPECT_TRUE(w_->mTxtEdit->isHidden());
            EXPECT_EQ(Utilidades::TextoACur(celda(1, "Costo")),
                      Currency::fromVariant(valor("SELECT COSTO" + donde("12"))));
            EXPECT_EQ(Utilidades::TextoACur(celda(1, "Utilidad")),
                      Currency::fromVariant(valor("SELECT UTILIDAD" + donde("12"))));
            EXPECT_EQ(Utilidades::TextoACur(celda(1, "Minorista")),
                      Currency::fromVariant(valor("SELECT PRECIO4" + donde("12"))));
        }
        if (QString::fromLatin1(c.otra).startsWith(QStringLiteral("DESCRIPCION")))
            EXPECT_EQ(valor("SELECT DESCRIPCION" + donde("12")).toString().trimmed(), "DE B");
    }
}

TEST_P(CeldaOtraEstacion, CompletarAsksForEachRowChangedThere)
{
    ASSERT_EQ(celda(3, "IdArticulo").trimmed(), "300");
    estacionB("UPDATE V_TARMENO SET COSTO = 55" + clave("300"));
    const int c = w_->ColId("Costo");
    QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(1, c)).center());
    QTest::mouseClick(g().viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      g().visualRect(g().model()->index(3, c)).center());
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    testsupport::op().pushEnter();
    QTest::mouseClick(w_->CmdCompletar, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const auto& p = testsupport::op().prompts();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].text, "El articulo 300 fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la "
                         "otra estacion?");
    EXPECT_EQ(valor("SELECT COSTO" + donde("100")).toDouble(), 100);
    EXPECT_EQ(valor("SELECT COSTO" + donde("300")).toDouble(), 55);
    EXPECT_EQ(Utilidades::TextoACur(celda(3, "Costo")), Currency::fromDouble(55));
    EXPECT_EQ(Utilidades::TextoACur(celda(2, "Costo")), Currency::fromDouble(100));
}

INSTANTIATE_TEST_SUITE_P(Motores, CeldaOtraEstacion, dbtest::kMotores, dbtest::nombreMotor);

// The server ends the program's idle session (a restarted server, a network
// cut): the first key on a cell finds it gone and the program connects again
// before it opens the box; what the clerk types meanwhile goes into the box
// after that key, and Enter stores all of it.
TEST_F(EscrituraPostgreSQL, KeysTypedWhileTheProgramConnectsAgainReachTheBox)
{
    PG_SERVER_OR_SKIP(pg);
    ModGlobal::liberarConexiones();
    base_ = creaBase(Engine::PostgreSQL, "celdateclas");
    ASSERT_FALSE(base_.nombre.isEmpty());
    ASSERT_NO_FATAL_FAILURE(arrancaYCarga());
    ASSERT_EQ(g().TextMatrix(1, w_->ColId("IdArticulo")).trimmed(), "12");
    const QString donde = " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("12"));
    const QString antes = valor("SELECT DESCRIPCION" + donde).toString();
    const QStringList guardado = volcadoBase();
    ASSERT_TRUE(pg->adminExec("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = '"
                              + base_.nombre.toLower() + "' AND pid <> pg_backend_pid()"));

    const int c = w_->ColId("Descripcion");
    g().scrollTo(g().model()->index(1, c));
    QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(1, c)).center());
    QTest::qWait(30);
    TecladoEnCola teclado;
    teclado.escribe("HARINA Q\n");
    ASSERT_NO_FATAL_FAILURE(teclado.termina());

    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(valor("SELECT DESCRIPCION" + donde).toString(), "HARINA Q");
    EXPECT_EQ(g().TextMatrix(1, c).trimmed(), "HARINA Q");
    // the item's row and its search row hold the new text; nothing else moved
    QStringList idas, nuevas;
    const QStringList ahora = volcadoBase();
    for (const QString& f : guardado)
        if (!ahora.contains(f))
            idas << f;
    for (const QString& f : ahora)
        if (!guardado.contains(f))
            nuevas << f;
    ASSERT_EQ(idas.size(), 2) << idas.join('\n').toStdString();
    ASSERT_EQ(nuevas.size(), 2) << nuevas.join('\n').toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(idas[i].split('|').contains(antes)) << idas[i].toStdString();
        EXPECT_TRUE(nuevas[i].split('|').contains("HARINA Q")) << nuevas[i].toStdString();
        EXPECT_EQ(nuevas[i].section('|', 0, 1), idas[i].section('|', 0, 1));
    }
}

}  // namespace

namespace {

// Sizes and colours of the catalogue, and variants of two parents whose
// codes differ only by a wildcard.
class VariantesCelda : public EscrituraCelda {
protected:
    void SetUp() override
    {
        EscrituraCelda::SetUp();
        RETURN_IF_SKIPPED_OR_FAILED();
        const auto catalogo = [](const QString& clave, const QString& nombre, const QString& cod) {
            ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, DESCRIPCION) VALUES (" + DB_Dll::Comillas(clave)
                    + ", 'DATOS', " + DB_Dll::Comillas(nombre) + ", " + DB_Dll::Comillas(codigo(cod)) + ")");
        };
        ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'TALLE!_ART!_%' ESCAPE '!' OR CLAVE LIKE 'COLOR!_ART!_%' "
                "ESCAPE '!'");
        catalogo("TALLE_ART_M", "M", "3");
        catalogo("COLOR_ART_AZUL", "AZUL", "7");
        articulo("1005", "REMERA LISA", ", CodigoBarra1, SexoDefault, Kilos, PuntoPedido",
                 ", '7790000000099', 'H', 2, NULL");
        articulo("10%5", "OTRA REMERA", "", "");
        for (const char* h : {"1005|H|3|7", "1005|M|9|7", "10%5|H|3|7"})
            articulo(QLatin1String(h), "VIEJA", ", TalleDefault, CodigoBarra1, PuntoPedido",
                     ", 'X', " + DB_Dll::Comillas(QString("BARRA-") + QLatin1String(h)) + ", 1");
        id_ = valor("SELECT ID FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("1005"))).toLongLong();
    }
    QString de(const char* hijo, const char* c)
    {
        return Utilidades::ValorCampoTexto(valor(QString("SELECT ") + c + " FROM V_TARMENO WHERE IDARTICULO = "
                                                 + DB_Dll::Comillas(QLatin1String(hijo))));
    }
};

TEST_P(VariantesCelda, TheDescriptionGoesToEachVariantWithItsSizeAndColour)
{
    const Escritura r = escribe("Descripcion", "REMERA LISA");
    ASSERT_EQ(int(r.estado), int(Escritura::Estado::Grabado)) << r.mensaje.toStdString();
    EXPECT_EQ(de("1005|H|3|7", "DESCRIPCION"), "REMERA LISA H M AZUL");
    // a size without a name leaves its place empty
    EXPECT_EQ(de("1005|M|9|7", "DESCRIPCION"), "REMERA LISA M  AZUL");
    // the variant keeps its own sex (its code names it)
    EXPECT_EQ(de("1005|H|3|7", "SexoDefault").trimmed(), "");
    EXPECT_EQ(de("1005|H|3|7", "Kilos"), "2");
    EXPECT_EQ(de("1005|H|3|7", "PuntoPedido"), "") << "a Null is copied as Null";
    // barcodes stay each variant's own; the other parent's variant is left alone
    EXPECT_EQ(de("1005|H|3|7", "CodigoBarra1").trimmed(), "BARRA-1005|H|3|7");
    EXPECT_EQ(de("10%5|H|3|7", "DESCRIPCION"), "VIEJA");

    // other columns: the variant write, exactly under this parent
    escribe("Notas", "nota'1");
    EXPECT_EQ(de("1005|M|9|7", "Notas"), "nota'1");
    EXPECT_EQ(de("10%5|H|3|7", "Notas"), "");
    // a barcode column ends the call
    escribe("CodigoBarra1", "7790000000105");
    EXPECT_EQ(de("1005|M|9|7", "CodigoBarra1").trimmed(), "BARRA-1005|M|9|7");
}

INSTANTIATE_TEST_SUITE_P(Motores, VariantesCelda, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace

namespace {

// Retail with price drafts: a class-1 or class-3 price goes through the
// hidden item window, which saves it by its own rules as the item's base
// draft; successive edits of the item add up in that draft, the item row
// stays as stored to the byte; class 4 is written straight away.
TEST_F(EscrituraVentana, RetailDraftsTakeTheItemWindowsRoute)
{
    cfg("Retail", "SI");
    cfg("PreciosArticulosPorBorrador", "SI");
    cfg("NOM_PCLASE3", "Seguro");
    arrancaYCarga();
    const QString c = DB_Dll::Comillas(codigo("12"));
    // Item 12 as the item window stores it: a 5% discount 7 makes its cost
    // 95% of its list price, and class 4 is its margin of 40% over the cost.
    ejecuta("UPDATE V_TARMENO SET PRECIO1 = 90, PRECIO4 = 119.7, COSTO = 85.5 WHERE IDARTICULO = " + c);
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);

    // the item window's own rules judge the change: an item without unit
    // is not saved, and the sheet writes nothing of its own
    teclea(1, "Lista", "123,5");
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "Debe Informar la Unidad!!!");
    EXPECT_EQ(valor("SELECT PRECIO1 FROM V_TARMENO WHERE IDARTICULO = " + c).toDouble(), 90);
    testsupport::op().clear();

    // Every column of the first row read, nulls told apart, untrimmed.
    const auto fila = [&](const QString& sql) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(sql, rs);
        QStringList r;
        for (int i = 0; rs.isOpen() && !rs.EOF_() && i < rs.fieldCount(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            r << (v.isNull() ? QString("<null>") : v.toString());
        }
        return r.join('|');
    };
    const QString vivo = "SELECT * FROM V_TARMENO WHERE IDARTICULO = " + c;
    const QString borrador = "SELECT COUNT(*), MAX(PRECIO1), MAX(PRECIO3), MAX(COSTO) FROM V_MA_PRECIOS_BORRADOR WHERE "
                             "TIPOLISTA = 'B' AND NOMBRE = 'Lista Base' AND IDARTICULO = " + c;
    // With its unit the item is saved as its base draft, one row, each edit
    // on top of the one before: the cost is 95% of the list price plus the
    // insurance (class 3, kept as a percentage of the list price).  The
    // draft holds what differs from the stored item, a column equal to it
    // null; back to the stored prices, the draft follows.
    ejecuta("UPDATE V_TARMENO SET IDUNIDAD = '   1', Moneda = '   1' WHERE IDARTICULO = " + c);
    const QString antes = fila(vivo);
    ASSERT_FALSE(antes.isEmpty());
    struct Paso {
        const char* columna;
        const char* texto;
        const char* draft;   // count, PRECIO1, PRECIO3, COSTO
    } pasos[] = {
        {"Lista", "123,5", "1|123.5|<null>|117.33"},
        {"Lista", "250", "1|250|<null>|237.5"},
        {"Seguro", "30", "1|250|30|267.5"},
        {"Lista", "300", "1|300|36|321"},
        {"Seguro", "0", "1|300|<null>|285"},
        {"Lista", "90", "1|<null>|<null>|<null>"},
    };
    for (const Paso& k : pasos) {
        teclea(1, k.columna, k.texto);
        const std::string caso = std::string(k.columna) + " " + k.texto;
        EXPECT_TRUE(testsupport::op().prompts().empty()) << caso;
        testsupport::op().clear();
        EXPECT_EQ(fila(vivo), antes) << caso;
        EXPECT_EQ(fila(borrador), QString(k.draft)) << caso;
    }

    teclea(1, "Minorista", "15");
    EXPECT_EQ(valor("SELECT PRECIO4 FROM V_TARMENO WHERE IDARTICULO = " + c).toDouble(), 15);
}

}  // namespace

namespace {

// Retail with price drafts: a discount 7 typed on the sheet reaches the
// item's base draft with the cost it gives, and the draft applied gives the
// item both, so that its cost chain agrees with its cost.
TEST_F(EscrituraVentana, ADraftCarriesTheDiscountItsCostComesFrom)
{
    cfg("Retail", "SI");
    cfg("PreciosArticulosPorBorrador", "SI");
    cfg("NOM_PCLASE3", "Seguro");
    arrancaYCarga();
    const QString c = DB_Dll::Comillas(codigo("12"));
    ejecuta("UPDATE V_TARMENO SET PRECIO1 = 90, PRECIO4 = 119.7, COSTO = 85.5, DTO7 = 5, IDUNIDAD = '   1', "
            "Moneda = '   1' WHERE IDARTICULO = " + c);
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    // Every column of the item's rows, nulls told apart.
    const auto filas = [&](const QString& tabla) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset("SELECT * FROM " + tabla + " WHERE IDARTICULO = " + c + " ORDER BY ID", rs);
        QStringList r;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.Fields(i).Value();
                r << rs.Fields(i).Name.toUpper() + "=" + (v.isNull() ? QString("<null>") : v.toString());
            }
        return r;
    };
    const QStringList item = filas("V_TARMENO"), listas = filas("V_MA_PRECIOS");
    teclea(1, "DTO7", "10");
    EXPECT_TRUE(testsupport::op().prompts().empty());
    const QString borrador = " FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B' AND IDARTICULO = " + c;
    ASSERT_EQ(valor("SELECT COUNT(*)" + borrador).toInt(), 1);
    // the logged user's draft, of what the save changed only
    EXPECT_EQ(valor("SELECT USUARIO" + borrador).toString().trimmed(), QStringLiteral("ADMIN"));
    EXPECT_DOUBLE_EQ(valor("SELECT DTO7" + borrador).toDouble(), 10);
    EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + borrador).toDouble(), 81);
    for (const char* nula : {"PORCSEGURO", "PRECIO1", "PRECIO5", "DTO1", "IMPUESTOS", "POLITICAPRECIOS", "REC1"})
        EXPECT_TRUE(valor(QStringLiteral("SELECT ") + nula + borrador).isNull()) << nula;
    // the live rows wait for the draft
    EXPECT_EQ(filas("V_TARMENO"), item);
    EXPECT_EQ(filas("V_MA_PRECIOS"), listas);

    const AplicacionBorrador::Resultado r = AplicacionBorrador::AplicaArticulo("12", "ADMIN");
    EXPECT_EQ(r.aplicados, 1);
    // the item's row changes in the drafted columns (the discount, the cost
    // and the mark-up the window works out over it) and its stamps only, its
    // nulls stay null; its sale lists take the new cost
    const QStringList despues = filas("V_TARMENO");
    ASSERT_EQ(despues.size(), item.size());
    QStringList cambiadas;
    for (int i = 0; i < item.size(); ++i)
        if (despues[i] != item[i])
            cambiadas << item[i].section('=', 0, 0);
    for (const QString& n : cambiadas)
        EXPECT_TRUE(QStringList({"COSTO", "DTO7", "UTILIDAD", "USUARIO", "DESDETRIGGER", "FHULTIMOCOSTO"}).contains(n))
            << n.toStdString();
    EXPECT_TRUE(cambiadas.contains("COSTO") && cambiadas.contains("DTO7"));
    EXPECT_DOUBLE_EQ(valor("SELECT DTO7 FROM V_TARMENO WHERE IDARTICULO = " + c).toDouble(), 10);
    EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + c).toDouble(), 81);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND COSTO <> 81 AND IDARTICULO = " + c)
                  .toInt(),
              0);
}

// Retail with price drafts: a cell that goes to the item's draft is
// compared as the sheet loaded it and as stored now (the item, and over it
// its pending draft), as a cell written straight away is.  A discount
// another station changed or drafted meanwhile is asked about (No the
// default: nothing written, and the same edit again goes over what is
// stored now); a draft pending before the load, or a change elsewhere in
// the row, is no question; this station's own draft edits add up unasked;
// an item deleted there is told and nothing is written.
TEST_F(EscrituraVentana, RetailDraftsAreComparedWithTheRowAsStoredNow)
{
    cfg("Retail", "SI");
    cfg("PreciosArticulosPorBorrador", "SI");
    arrancaYCarga();
    const QString c = DB_Dll::Comillas(codigo("12"));
    const QString donde = " WHERE IDARTICULO = " + c;
    const QString borrador = " FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B' AND IDARTICULO = " + c;
    const QString sobre = "El articulo 12 fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la "
                          "otra estacion?";
    const auto estacionB = [this](const QString& sql) {
        AdoConnection otra;
        otra.Open(dbtest::cadena(base_));
        otra.Execute(sql);
    };
    const auto dtoBorrador = [&] { return valor("SELECT MAX(DTO7)" + borrador); };
    // A base draft of item 12 carrying DTO7 = `dto`, as another station's
    // save leaves it.
    const auto borradorDe = [&](const char* dto) {
        return "INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, DTO7, USUARIO, "
               "DESDETRIGGER) VALUES ('', 'Lista Base', " + c + ", 'B', " + QLatin1String(dto) + ", 'OTRO', 0)";
    };
    const QString dto8 = "UPDATE V_TARMENO SET DTO7 = 8" + donde;
    struct Caso {
        const char* nombre;
        QString previa;         // stored before the sheet is loaded
        QString otra;           // station B's statement after the load
        bool pregunta;
        bool si;                // answered Yes (else Enter: the default)
        double vivo;            // the item's DTO7 after
        double enBorrador;      // the draft's DTO7 after (0: no draft)
    };
    const Caso casos[] = {
        {"discount changed there, kept", {}, dto8, true, false, 8, 0},
        {"discount changed there, drafted over", {}, dto8, true, true, 8, 10},
        {"discount drafted there, kept", {}, borradorDe("8"), true, false, 5, 8},
        {"discount drafted there, drafted over", {}, borradorDe("8"), true, true, 5, 10},
        {"discount drafted before the load", borradorDe("8"), {}, false, false, 5, 10},
        {"description changed there", {}, "UPDATE V_TARMENO SET DESCRIPCION = 'DE B'" + donde, false, false, 5, 10},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ejecuta("DELETE FROM V_MA_PRECIOS_BORRADOR" + donde);
        ejecuta("UPDATE V_TARMENO SET PRECIO1 = 90, PRECIO4 = 119.7, COSTO = 85.5, DTO7 = 5, IDUNIDAD = '   1', "
                "Moneda = '   1', DESCRIPCION = 'TORNILLO HEXAGONAL'" + donde);
        if (!k.previa.isEmpty())
            ejecuta(k.previa);
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        ASSERT_EQ(celda(1, "IdArticulo").trimmed(), "12");
        if (!k.otra.isEmpty())
            estacionB(k.otra);
        const QStringList antes = volcadoBase();
        testsupport::op().clear();
        if (k.si)
            testsupport::op().pushAnswer(Msg::Yes);
        else
            testsupport::op().pushEnter();
        teclea(1, "Dto7", "10");
        const auto& p = testsupport::op().prompts();
        if (k.pregunta) {
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p[0].text, sobre);
            EXPECT_EQ(p[0].style, Msg::YesNo | Msg::Question | Msg::DefaultButton2);
        } else {
            EXPECT_TRUE(p.empty()) << p.front().text.toStdString();
        }
        EXPECT_DOUBLE_EQ(valor("SELECT DTO7 FROM V_TARMENO" + donde).toDouble(), k.vivo);
        if (k.enBorrador == 0)
            EXPECT_TRUE(dtoBorrador().isNull());
        else
            EXPECT_DOUBLE_EQ(dtoBorrador().toDouble(), k.enBorrador);
        if (k.pregunta && !k.si) {
            EXPECT_EQ(volcadoBase(), antes);
            EXPECT_TRUE(w_->mTxtEdit->isHidden());
            // asked once: the same edit again goes over what is stored now
            testsupport::op().clear();
            teclea(1, "Dto7", "10");
            EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().prompts().front().text.toStdString();
            EXPECT_DOUBLE_EQ(dtoBorrador().toDouble(), 10);
        }
    }

    // This station's own draft edits of the row add up unasked.
    testsupport::op().clear();
    teclea(1, "Dto7", "12");
    EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().prompts().front().text.toStdString();
    EXPECT_DOUBLE_EQ(dtoBorrador().toDouble(), 12);
    teclea(1, "Lista", "100");
    EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().prompts().front().text.toStdString();
    EXPECT_DOUBLE_EQ(valor("SELECT MAX(PRECIO1)" + borrador).toDouble(), 100);
    EXPECT_DOUBLE_EQ(dtoBorrador().toDouble(), 12);
    EXPECT_DOUBLE_EQ(valor("SELECT DTO7 FROM V_TARMENO" + donde).toDouble(), 5);

    // Deleted there: told, nothing written, the row leaves the sheet.
    estacionB("DELETE FROM V_TARMENO" + donde);
    const QStringList antes = volcadoBase();
    testsupport::op().clear();
    teclea(1, "Dto7", "15");
    EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{"El articulo 12 ya no existe: no se grabo el cambio."});
    EXPECT_EQ(volcadoBase(), antes);
    EXPECT_FALSE(columna(g(), w_->ColId("IdArticulo")).contains("12"));
}

// The margin of a price over the item's stored cost (item 12: cost 100,
// VAT 21).
TEST_P(EscrituraCelda, MarginOverTheStoredCost)
{
    ejecuta("UPDATE V_TARMENO SET COSTO = 0 WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("100")));
    ejecuta("UPDATE V_TARMENO SET Exento = 1, COSTO = 80 WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("300")));
    struct Caso {
        const char* codigo;
        const char* precio;
        bool conIva;
        const char* margen;   // "" none
    } casos[] = {
        {"12", "150", false, "50"}, {"12", "121", true, "0"},   {"300", "121", true, "51.25"},
        {"100", "150", false, ""},  {"  ", "150", false, ""},
    };
    for (const Caso& k : casos) {
        QString c = QLatin1String(k.codigo);
        const auto m = CalculaUtilidadGrid(c, Currency::fromString(k.precio), k.conIva);
        EXPECT_EQ(m ? m->toString() : QString(), k.margen) << k.codigo << " " << k.precio;
        if (!c.trimmed().isEmpty())
            EXPECT_EQ(c, codigo(k.codigo));
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
    // a missing item goes to the error dialog
    testsupport::op().pushAnswer(Msg::Cancel);
    QString falta = "NOEXISTE";
    EXPECT_FALSE(CalculaUtilidadGrid(falta, Currency::fromString("10"), false));
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    testsupport::op().clear();
}

}  // namespace

namespace {

// The program on each engine: discounts and surcharges typed as an operator
// types them are stored as numbers; a value that is no number, or that the
// column cannot hold, is refused and the stored value stays.
class DescuentoVentana : public ::testing::TestWithParam<Engine>, protected PlanillaOperada {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(GetParam(), "dtopl");
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(base_.nombre.isEmpty());
        ASSERT_NO_FATAL_FAILURE(arrancaYCarga());
    }
    void TearDown() override { cierra(); }
    // The stored amount, and whether the engine holds it as a number.
    std::optional<Currency> importe(const QString& cod, const QString& columna)
    {
        const QVariant v = valor("SELECT " + columna + " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo(cod)));
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
            return std::nullopt;
        bool ok = false;
        const Currency c = Currency::fromVariant(v, &ok);
        return ok ? std::optional<Currency>(c) : std::nullopt;
    }
};

// The sheet's flag columns read alike on every engine: 1 or 0, whether
// the engine gives the column as a flag or as a number.
TEST_P(DescuentoVentana, FlagsReadOneOrZeroOnEveryEngine)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    int columnas = 0;
    for (const char* t : {"Exento", "Pesable", "Suspendido", "SuspendidoV", "SuspendidoC", "UsaSerie", "UsaLote",
                          "Perecedero", "ActualizaCosto"}) {
        const int c = w_->ColId(t);
        if (c <= 0)
            continue;
        ++columnas;
        for (int f = 1; f < g().Rows(); ++f) {
            const QString x = g().TextMatrix(f, c).trimmed();
            EXPECT_TRUE(x == "0" || x == "1") << t << ", row " << f << ": " << x.toStdString();
        }
    }
    EXPECT_GT(columnas, 0);
}

TEST_P(DescuentoVentana, DiscountsAndSurchargesAreStoredAsNumbers)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    ASSERT_EQ(g().TextMatrix(1, w_->ColId("IdArticulo")).trimmed(), "12");
    ASSERT_EQ(g().TextMatrix(2, w_->ColId("IdArticulo")).trimmed(), "100");
    // a point and a comma are both the decimal separator of the amount
    teclea(1, "DTO7", "12.5");
    teclea(2, "DTO7", "12,5");
    teclea(1, "Rec2", "3");
    EXPECT_TRUE(testsupport::op().messages().empty());
    EXPECT_EQ(importe("12", "DTO7"), Currency::fromDouble(12.5));
    EXPECT_EQ(importe("100", "DTO7"), Currency::fromDouble(12.5));
    EXPECT_EQ(importe("12", "REC2"), Currency(3));
    // the sum is done on the numbers
    EXPECT_DOUBLE_EQ(valor("SELECT SUM(DTO7) FROM V_TARMENO").toDouble(), 25);

    // refused with the reason, the stored value kept
    const struct {
        const char* columna;
        const char* texto;
        const char* mensaje;
    } rechazos[] = {
        {"DTO8", "abc", "Debe ingresar un valor numérico."},
        {"REC1", "100000000000000000", "El valor ingresado en Rec1 está fuera del rango permitido."},
    };
    for (const auto& r : rechazos) {
        SCOPED_TRACE(r.columna);
        // a refused value keeps the box open: each case on a new start
        ASSERT_NO_FATAL_FAILURE(arrancaYCarga());
        const auto antes = importe("12", r.columna);
        teclea(1, r.columna, r.texto);
        ASSERT_FALSE(testsupport::op().messages().empty());
        EXPECT_EQ(testsupport::op().messages().front(), QString::fromUtf8(r.mensaje));
        EXPECT_EQ(importe("12", r.columna), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, DescuentoVentana, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
