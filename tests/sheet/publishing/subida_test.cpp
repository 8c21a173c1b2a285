#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTimer>

#include "data/ado.h"

#include "data/conexiontienda.h"
#include "tienda_fixture.h"

using QOLMySQL::Resultado;
using tiendatest::Tienda;
using tiendatest::VentanaPrueba;

namespace {

const QString kRubrosStore = QStringLiteral("SELECT idrubro, descripcion FROM rubros ORDER BY LENGTH(idrubro), idrubro");

QStringList rubrosDemo()
{
    return {"1|ALMACEN",  "2|BEBIDAS",    "3|LIMPIEZA",   "4|PERFUMERIA", "5|FIAMBRERIA",
            "6|PANADERIA", "7|VERDULERIA", "8|CONGELADOS", "9|GOLOSINAS",  "10|LIBRERIA"};
}

QStringList captionsDeRubros(int m)
{
    QStringList t{QStringLiteral("Enviando...")};
    for (int n = 1; n <= m; ++n)
        t << QStringLiteral("Procesando %1 de %2").arg(n).arg(m);
    t << QStringLiteral("Listo.");
    return t;
}

}  // namespace

// The mode "rubros" replaces the store's categories whole, whatever the
// catalogue number, writes its captions to the window's label of the given
// index and opens no busy window.
TEST_F(Tienda, TheModeRubrosReplacesTheStoresCategories)
{
    ASSERT_TRUE(enTiendaExec(QStringLiteral("INSERT INTO rubros VALUES ('99', 'VIEJO')")));
    ASSERT_TRUE(enTiendaExec(QStringLiteral("INSERT INTO vendedores VALUES ('9', 'OTRO', 'x')")));
    VentanaPrueba v;
    const Resultado r = envia(QStringLiteral("rubros"), &v, nullptr, QStringLiteral("  15 "), 2);

    EXPECT_EQ(r.fin, Resultado::Completa);
    EXPECT_TRUE(r.sinFallas());
    ASSERT_EQ(r.tablas.size(), 1u);
    EXPECT_EQ(r.tablas[0].tabla, QStringLiteral("rubros"));
    EXPECT_EQ(r.tablas[0].enviadas, 10);
    EXPECT_EQ(enTienda(kRubrosStore), rubrosDemo());
    EXPECT_EQ(enTienda(QStringLiteral("SELECT * FROM vendedores")), QStringList{"9|OTRO|x"});
    EXPECT_EQ(v.textos(), captionsDeRubros(10));
    for (const auto& [indice, texto] : v.info)
        EXPECT_EQ(indice, 2) << texto.toStdString();
    EXPECT_TRUE(v.grabado.isEmpty());
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// A mode that is no table name (here only by its case) with a blank
// catalogue runs every table with window captions; the empty price list
// becomes the setting, written back. Values arrive as the suite holds them:
// codes without leading blanks, a Null description as NULL, quotes and
// backslashes intact; sellers without a key stay out.
TEST_F(Tienda, AnotherModeSendsEveryTableAsTheSuiteHoldsIt)
{
    suite(QStringLiteral("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, pesable) VALUES ('  11', NULL, 0)"));
    suite(QStringLiteral("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, pesable) VALUES ('  12', 'D''ANGELO \"X\"', 0)"));
    suite(QStringLiteral("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, pesable) VALUES ('  13', '  CON BLANCOS', 0)"));
    suite(QStringLiteral(R"(INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, pesable) VALUES ('  14', 'C:\DIR\', 0))"));
    suite(QStringLiteral("INSERT INTO V_TA_VENDEDORES (idvendedor, NOMBRE, Clave) VALUES ('   3', 'SIN CLAVE', '')"));
    suite(QStringLiteral("INSERT INTO V_TA_VENDEDORES (idvendedor, NOMBRE, Clave) VALUES ('   4', 'O''BRIEN', '  k1 ')"));
    suite(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) "
                         "VALUES ('IDLISTA_ENVIAR_WEB', 'DATOS', '5', '')"));
    ASSERT_TRUE(enTiendaExec(QStringLiteral("INSERT INTO vendedores VALUES ('9', 'OTRO', 'x')")));

    VentanaPrueba v;
    // The sellers' last progress line, seen when the clients begin.
    QString lineaVendedores;
    v.alMostrar = [&](const QString& texto) {
        if (texto == QLatin1String("Enviando...") && v.textos().count(texto) == 2)
            lineaVendedores = ModGlobal::gDisplay().linea(0);
    };
    QString lista;
    const Resultado r = envia(QStringLiteral("Rubros"), &v, &lista, QStringLiteral("   "));

    EXPECT_EQ(r.fin, Resultado::Completa);
    EXPECT_TRUE(r.sinFallas()) << r.Fallas().join(u'\n').toStdString();
    EXPECT_EQ(lista, QStringLiteral("5"));
    QStringList esperados = rubrosDemo();
    esperados << "11|NULL" << "12|D'ANGELO \"X\"" << "13|  CON BLANCOS" << R"(14|C:\DIR\)";
    EXPECT_EQ(enTienda(kRubrosStore), esperados);
    EXPECT_EQ(enTienda(QStringLiteral("SELECT * FROM vendedores ORDER BY idvendedor")),
              (QStringList{"1|MARIA GOMEZ|mgomez", "4|O'BRIEN|k1 "}));
    // The categories, clients and prices write to the window; the sellers
    // and the items their progress only to the busy window, which the
    // procedure did not open in this mode. The list of the setting chooses
    // the items and prices sent.
    QStringList captions = captionsDeRubros(14);
    captions << "Enviando..." << "Procesando 1 de 2" << "Procesando 2 de 2" << "Listo." << "Enviando..." << "Listo.";
    captions << captionsDeRubros(10);
    EXPECT_EQ(v.textos(), captions);
    EXPECT_EQ(lineaVendedores, QStringLiteral("Enviando Vendedores, Procesando 2 de 2"));
    Dll_Display& cartel = ModGlobal::gDisplay();
    ASSERT_NE(cartel.ventana(), nullptr);
    EXPECT_FALSE(cartel.ventana()->isVisible());
    EXPECT_EQ(cartel.linea(0), QStringLiteral("Enviando Articulos, Procesando 10 de 10"));
    EXPECT_EQ(enTienda(QStringLiteral("SELECT idlista, COUNT(*) FROM precios GROUP BY idlista")), QStringList{"5|10"});
    QStringList tablas;
    for (const auto& t : r.tablas)
        tablas << t.tabla;
    EXPECT_EQ(tablas, (QStringList{"rubros", "vendedores", "clientes", "articulos", "precios"}));
}

// The busy window's cancel, pressed while the categories go: Yes ends the
// run with the table as it was and the later tables untouched; No sends the
// row and everything after it, with the busy window back.
TEST_F(Tienda, ACancelAnsweredYesKeepsTheTableAndNoGoesOn)
{
    for (int i = 15; i < 45; ++i)
        suite(QStringLiteral("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, pesable) VALUES ('%1', 'RUBRO %1', 0)")
                  .arg(i, 4));
    ASSERT_TRUE(enTiendaExec(QStringLiteral("INSERT INTO rubros VALUES ('OLD', 'VIEJO')")));
    ASSERT_TRUE(enTiendaExec(QStringLiteral("INSERT INTO vendedores VALUES ('9', 'OTRO', 'x')")));

    bool pulsado = false;
    QTimer reloj;
    reloj.setInterval(0);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        Dll_Display& cartel = ModGlobal::gDisplay();
        if (!pulsado && cartel.linea(0) == QLatin1String("Enviando Rubros, Procesando 3 de 40")) {
            pulsado = true;
            cartel.pulsaCancelar();
        }
    });
    reloj.start();

    testsupport::op().pushAnswer(Msg::Yes);
    Resultado r = envia(QString(), nullptr);
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(r.fin, Resultado::Cancelada);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    const OperatorPrompt p = testsupport::op().prompts().front();
    EXPECT_EQ(p.text, QStringLiteral("Seguro de cancelar"));
    EXPECT_EQ(p.title, QStringLiteral("Atencion"));
    EXPECT_EQ(p.style, int(Msg::YesNo) | Msg::Question);
    EXPECT_EQ(enTienda(kRubrosStore), QStringList{"OLD|VIEJO"});
    EXPECT_EQ(enTienda(QStringLiteral("SELECT * FROM vendedores")), QStringList{"9|OTRO|x"});
    ASSERT_NE(r.tabla(QStringLiteral("rubros")), nullptr);
    EXPECT_FALSE(r.tabla(QStringLiteral("rubros"))->confirmada);
    EXPECT_EQ(r.tabla(QStringLiteral("vendedores")), nullptr);
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);

    pulsado = false;
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);
    r = envia(QString(), nullptr);
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(r.fin, Resultado::Completa);
    EXPECT_TRUE(r.sinFallas());
    EXPECT_EQ(enTienda(QStringLiteral("SELECT COUNT(*) FROM rubros WHERE idrubro <> 'OLD'")), QStringList{"40"});
    EXPECT_EQ(enTienda(QStringLiteral("SELECT COUNT(*) FROM rubros")), QStringList{"40"});
    EXPECT_EQ(enTienda(QStringLiteral("SELECT * FROM vendedores")), QStringList{"1|MARIA GOMEZ|mgomez"});
    Dll_Display& cartel = ModGlobal::gDisplay();
    ASSERT_NE(cartel.ventana(), nullptr);
    EXPECT_TRUE(cartel.ventana()->isVisible());
    EXPECT_EQ(cartel.titulo(), QStringLiteral("Enviando informacion"));
    EXPECT_TRUE(cartel.cancelable());
    EXPECT_TRUE(cartel.linea(0).startsWith(QLatin1String("Enviando Precios, Procesando "))) << cartel.linea(0).toStdString();
    cartel.ventana()->grab().save(testsupport::capturaPath(QStringLiteral("tienda_enviando.png")));
}

// What the store refuses is counted per table with its first error, and
// the run goes on: a duplicate key leaves one row out of a table that still
// takes the others; a refused delete sends none of its table's rows.
TEST_F(Tienda, RefusalsAreCountedPerTableWithTheirFirstError)
{
    suite(QStringLiteral("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, pesable) VALUES ('7', 'SIETE BIS', 0)"));
    ASSERT_TRUE(enTiendaExec(QStringLiteral("DROP TABLE vendedores")));
    VentanaPrueba v;
    const Resultado r = envia(QStringLiteral("Rubros"), &v);

    EXPECT_EQ(r.fin, Resultado::Completa);
    EXPECT_FALSE(r.sinFallas());
    const QOLMySQL::ResultadoTabla* rubros = r.tabla(QStringLiteral("rubros"));
    ASSERT_NE(rubros, nullptr);
    EXPECT_EQ(rubros->fallidas, 1);
    EXPECT_EQ(rubros->enviadas, 10);
    EXPECT_TRUE(rubros->confirmada);
    EXPECT_TRUE(rubros->primerError.startsWith(QLatin1String("Duplicate entry '7"))) << rubros->primerError.toStdString();
    EXPECT_EQ(enTienda(QStringLiteral("SELECT COUNT(*) FROM rubros")), QStringList{"10"});
    const QOLMySQL::ResultadoTabla* vendedores = r.tabla(QStringLiteral("vendedores"));
    ASSERT_NE(vendedores, nullptr);
    EXPECT_EQ(vendedores->fallidas, 1);
    EXPECT_EQ(vendedores->enviadas, 0);
    EXPECT_FALSE(vendedores->confirmada);
    EXPECT_TRUE(vendedores->primerError.contains(QLatin1String("vendedores' doesn't exist")))
        << vendedores->primerError.toStdString();
    const QStringList fallas = r.Fallas();
    ASSERT_EQ(fallas.size(), 2);
    EXPECT_EQ(fallas[0], QStringLiteral("rubros: 1 filas (%1)").arg(rubros->primerError));
    EXPECT_TRUE(fallas[1].startsWith(QLatin1String("vendedores: no se guardo ninguna fila (Table ")));
    // Refusals are reported, not asked about.
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// A source the suite cannot read (the data layer has shown why): the table
// keeps its rows and the failure is counted. Without a window a single
// table is sent all the same, without captions.
TEST_F(Tienda, AnUnreadableSourceLeavesTheTableAsItWas)
{
    const Resultado r = envia(QStringLiteral("rubros"), nullptr);
    EXPECT_TRUE(r.sinFallas());
    EXPECT_EQ(enTienda(kRubrosStore), rubrosDemo());
    EXPECT_TRUE(testsupport::op().prompts().empty());

    QString error;
    ASSERT_TRUE(testsupport::renombraTabla(ModGlobal::gDB().gCnn().db(), QStringLiteral("V_TA_RUBROS"),
                                           QStringLiteral("V_TA_RUBROS_X"), &error))
        << error.toStdString();
    const Resultado sinOrigen = envia(QStringLiteral("rubros"), nullptr);
    EXPECT_EQ(sinOrigen.fin, Resultado::Completa);
    ASSERT_NE(sinOrigen.tabla(QStringLiteral("rubros")), nullptr);
    EXPECT_EQ(sinOrigen.tabla(QStringLiteral("rubros"))->fallidas, 1);
    EXPECT_FALSE(sinOrigen.tabla(QStringLiteral("rubros"))->confirmada);
    EXPECT_EQ(enTienda(kRubrosStore), rubrosDemo());
}

// The store's server stopped: opening asks through the error dialog with the
// driver's text; Retry after a restart connects, Ignore leaves it closed.
// The port is the station's setting.
TEST_F(Tienda, OpeningAStoppedStoreAsksAndRetryConnects)
{
    ASSERT_TRUE(maria->stop());
    testsupport::op().push([&](const OperatorPrompt& p, ModalRequest*) {
        EXPECT_TRUE(p.text.startsWith(QLatin1String("Ha ocurrido el Siguiente Error ("))) << p.text.toStdString();
        EXPECT_TRUE(p.text.contains(QLatin1String("connect"), Qt::CaseInsensitive)) << p.text.toStdString();
        EXPECT_TRUE(maria->start());
        return QVariant(int(Msg::Retry));
    });
    EXPECT_TRUE(QOLMySQL::ConectaMySQL(QStringLiteral("127.0.0.1"), tienda, tienda, tienda));
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(QOLMySQL::Conexion().isOpen());

    // Another port: nothing listens there.
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost, 0));
    const int otro = libre.serverPort();
    libre.close();
    tiendatest::iniPuerto(otro);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Ignore);
    EXPECT_FALSE(QOLMySQL::ConectaMySQL(QStringLiteral("127.0.0.1"), tienda, tienda, tienda));
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_FALSE(QOLMySQL::Conexion().isOpen());
    EXPECT_EQ(QOLMySQL::Conexion().datos().puerto, otro);

    tiendatest::iniPuerto(maria->port());
    testsupport::op().clear();
    EXPECT_TRUE(QOLMySQL::ConectaMySQL(QStringLiteral("127.0.0.1"), tienda, tienda, tienda));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// The connection lost while a table goes: the table keeps its previous
// rows. Ignore goes on without it; Retry, once the store is back, sends it
// whole; any other answer ends the upload.
TEST_F(Tienda, ALostConnectionLeavesTheTableAsItWas)
{
    ASSERT_TRUE(enTiendaExec(QStringLiteral("INSERT INTO rubros VALUES ('OLD', 'VIEJO')")));
    bool parado = false;
    VentanaPrueba v;
    v.alMostrar = [&](const QString& texto) {
        if (!parado && texto == QLatin1String("Procesando 3 de 10")) {
            parado = true;
            EXPECT_TRUE(maria->stop());
        }
    };
    auto reanudaY = [&](int respuesta) {
        testsupport::op().push([this, respuesta](const OperatorPrompt& p, ModalRequest*) {
            EXPECT_TRUE(p.text.startsWith(QLatin1String("Ha ocurrido el Siguiente Error ("))) << p.text.toStdString();
            EXPECT_TRUE(maria->start());
            return QVariant(respuesta);
        });
    };

    reanudaY(Msg::Ignore);
    Resultado r = envia(QStringLiteral("rubros"), &v);
    EXPECT_TRUE(parado);
    EXPECT_EQ(r.fin, Resultado::Completa);
    ASSERT_NE(r.tabla(QStringLiteral("rubros")), nullptr);
    EXPECT_EQ(r.tabla(QStringLiteral("rubros"))->fallidas, 1);
    EXPECT_FALSE(r.tabla(QStringLiteral("rubros"))->confirmada);
    EXPECT_EQ(enTienda(kRubrosStore), QStringList{"OLD|VIEJO"});

    ASSERT_TRUE(QOLMySQL::ConectaMySQL(QStringLiteral("127.0.0.1"), tienda, tienda, tienda));
    parado = false;
    v.info.clear();
    testsupport::op().clear();
    reanudaY(Msg::Retry);
    r = envia(QStringLiteral("rubros"), &v);
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(r.fin, Resultado::Completa);
    EXPECT_TRUE(r.sinFallas()) << r.Fallas().join(u'\n').toStdString();
    EXPECT_EQ(enTienda(kRubrosStore), rubrosDemo());
    EXPECT_EQ(v.textos().count(QStringLiteral("Enviando...")), 2);

    ASSERT_TRUE(QOLMySQL::ConectaMySQL(QStringLiteral("127.0.0.1"), tienda, tienda, tienda));
    ASSERT_TRUE(enTiendaExec(QStringLiteral("DELETE FROM rubros WHERE idrubro = '1'")));
    parado = false;
    testsupport::op().clear();
    reanudaY(Msg::Abort);
    r = envia(QStringLiteral("Rubros"), &v);
    EXPECT_EQ(r.fin, Resultado::Abandonada);
    EXPECT_EQ(r.tabla(QStringLiteral("rubros"))->fallidas, 1);
    EXPECT_EQ(r.tabla(QStringLiteral("vendedores")), nullptr);
    EXPECT_EQ(enTienda(QStringLiteral("SELECT COUNT(*) FROM rubros")), QStringList{"9"});
    // the summary counts what the store kept: none of the table's rows
    EXPECT_EQ(r.Fallas(), QStringList{QStringLiteral("rubros: no se guardo ninguna de sus 10 filas (%1)")
                                          .arg(r.tabla(QStringLiteral("rubros"))->primerError)});
}

// The catalogue run: the window's caption with the trimmed number; the
// categories and sellers are not sent by it.
TEST_F(Tienda, ACatalogueNumberRunsTheCatalogueRun)
{
    ASSERT_TRUE(enTiendaExec(QStringLiteral("INSERT INTO rubros VALUES ('OLD', 'VIEJO')")));
    VentanaPrueba v;
    QString lista;
    const Resultado r = envia(QString(), &v, &lista, QStringLiteral(" 15 "));
    EXPECT_EQ(r.fin, Resultado::Completa);
    EXPECT_EQ(v.grabado, QStringList{QStringLiteral("PREPARANDO INFORMACIÓN DE CATÁLOGO N° 15")});
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(enTienda(kRubrosStore), QStringList{"OLD|VIEJO"});
    EXPECT_EQ(ModGlobal::gDisplay().titulo(), QStringLiteral("Enviando informacion"));
}

// A database of the previous version gets the sellers' key and the view of
// the sellers the store receives.
TEST(EsquemaTienda, AnUpgradedDatabaseGetsTheSellersKeyAndView)
{
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("VEND6"), &error)) << error.toStdString();
    {
        QSqlDatabase c = testsupport::conexionSqlite(QStringLiteral("vend6"), QStringLiteral("VEND6"), &error);
        ASSERT_TRUE(c.isOpen()) << error.toStdString();
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec(QStringLiteral("DROP VIEW QueltaOnLineVendedores")));
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE V_TA_VENDEDORES DROP COLUMN Clave")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO V_TA_VENDEDORES (idvendedor, NOMBRE) VALUES ('   1', 'ANA')")));
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM VL_VERSIONESQUEMA")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO VL_VERSIONESQUEMA (VERSION, FECHA) VALUES (6, '2024-01-01T00:00:00')")));
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vend6"));
    AdoConnection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =vend6;"));
    ASSERT_EQ(Esquema::versionInstalada(cn), 6);
    ASSERT_TRUE(Esquema::instalar(cn, &error)) << error.toStdString();
    EXPECT_EQ(Esquema::versionInstalada(cn), Esquema::versionActual());
    cn.Execute(QStringLiteral("UPDATE V_TA_VENDEDORES SET Clave = 'k' WHERE idvendedor = '   1'"));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT IdVendedor, Nombre, Clave FROM QueltaOnLineVendedores where clave<>''"), &cn);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(rs.value(2).toString(), QStringLiteral("k"));
}
