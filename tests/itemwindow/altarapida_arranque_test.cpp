// The quick creation through the program's start-up: "CARGARAPIDA" of the
// item window opens the quick creation window, a demo barcode shows its
// stored item with price and margin, an unknown one asks the configured
// product service, and Esc returns with nothing accepted; with a master
// base configured, its answer makes the item with its rubro, brand and unit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "media/imagenesdemo.h"
#include "quickadd/altarapida.h"
#include "quickadd/frmartalta.h"
#include "quickadd/modeloalta.h"
#include "replication/modgruposemp.h"
#include "servidorhttp.h"
#include "filasventa.h"
#include "teclado_util.h"
#include "testsupport.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace {

using namespace ventanatest;
using testsupport::ServidorHttp;

const QString kBase = QStringLiteral("ARRANQUEALTA");

// The service's reply for an unknown barcode: two shops' prices.
const QByteArray kRespuesta = R"({"data": {"description": "Yerba mate suave 1 kg", "imageLinkToDownload": null,
 "imageName": "7790001000017.png", "descriptionBrand": "La Hoja", "descriptionUnitOfMeasurement": "Kg",
 "prices": [{"commerce": "Almacen Centro", "priceDate": "2024-03-05", "isAvailable": true, "availableQuantity": 12,
   "currentPrice": 1234.5, "url": "http://shop.example/a"},
  {"commerce": "Super Norte", "priceDate": "2023-12-31", "isAvailable": false, "availableQuantity": 0,
   "currentPrice": 999, "url": "http://shop.example/b"}]}})";

// The program started on `base` with the quick creation's state afresh;
// the item window it shows.
FrmTarmenoSuper* arrancaAlta(const QString& base)
{
    AltaRapida::reiniciaEstado();
    return arrancaPrograma(base);
}

// The program of `arrancaAlta` closed, its database gone and the quick
// creation's state reset.
void terminaAlta(FrmTarmenoSuper* w, const QString& base)
{
    cierraPrograma(*w);
    limpiaArranque(w, base);
    AltaRapida::reiniciaEstado();
}

// "CARGARAPIDA" of the item window's bar, the quick creation window it
// opens worked with `trabajo`, which leaves it.
void cargaRapida(FrmTarmenoSuper& w, const std::function<void(FrmArtAlta*)>& trabajo)
{
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        FrmArtAlta* a = FrmArtAlta::actual();
        EXPECT_TRUE(a);
        if (a)
            trabajo(a);
        return QVariant(0);
    });
    QString tag = QStringLiteral("CARGARAPIDA");
    w.UtilVel1_click(tag);
}

// The window's F2 stored the item.
void grabado(const FrmArtAlta* a)
{
    EXPECT_TRUE(a->LblProceso->text().startsWith(QStringLiteral("Se ha grabado correctamente el articulo ")))
        << a->LblProceso->text().toStdString();
}

// The base asks only the product service `srv` (no master base).
void soloServicioDeProductos(const QString& base, const ServidorHttp& srv)
{
    AdoConnection cn;
    cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
    cn.Execute("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('WSArticulos', 'WS_PRODUCTINFO_URL')");
    cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('WS_PRODUCTINFO_URL', 'DATOS', "
               + DB_Dll::Comillas(srv.base() + QStringLiteral("pi")) + ", '')");
    cn.Close();
}

// A box of the quick creation window clicked, its text typed over and
// Enter, as the clerk does.
void escribeEnAlta(FrmArtAlta& a, int indice, const QString& texto)
{
    QLineEdit* c = a.txtFields[indice];
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
    c->selectAll();
    QTest::keyClicks(c, texto);
    QTest::keyClick(c, Qt::Key_Return);
}

// The quick creation window shown: a new item of `descripcion` typed
// without a barcode (cost 100, margin 40) and F2.
void altaSinBarras(FrmArtAlta& a, const QString& descripcion)
{
    a.show();
    QApplication::setActiveWindow(&a);
    escribeEnAlta(a, AltaRapida::kDescripcion, descripcion);
    escribeEnAlta(a, AltaRapida::kCosto, QStringLiteral("100"));
    escribeEnAlta(a, AltaRapida::kUtl_P1, QStringLiteral("40"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &a, Qt::Key_F2);
}

TEST(ArranqueAltaRapida, CargaRapidaOpensTheQuickCreationWindow)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 30, &error)) << error.toStdString();
    ServidorHttp srv({{"/pi/ProductInfo/7790001000017?ApiKey=k", {200, kRespuesta}}});
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
        cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('WS_PRODUCTINFO_URL', 'DATOS', "
                   + DB_Dll::Comillas(srv.base() + QStringLiteral("pi")) + ", '')");
        cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('WS_PRODUCTINFO_API_KEY', "
                   "'DATOS', 'k', '')");
        // A master base out of reach: the product service answers instead.
        cn.Execute("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'WSArticulos'");
        cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('WSArticulos', "
                   "'DATOS', 'http://127.0.0.1:1/', '')");
        cn.Close();
    }
    FrmTarmenoSuper* w = arrancaAlta(kBase);
    ASSERT_TRUE(w);
    const QString barra = valor("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = '                        7'")
                              .toString()
                              .trimmed();
    ASSERT_FALSE(barra.isEmpty());
    w->txtFields[0]->setText(QStringLiteral("sin cambios"));

    bool abierta = false;
    op.push([&](const OperatorPrompt& p, ModalRequest*) {
        EXPECT_EQ(p.text, QStringLiteral("FrmArtAlta"));
        FrmArtAlta* a = FrmArtAlta::actual();
        EXPECT_TRUE(a);
        if (!a)
            return QVariant(0);
        abierta = true;
        // The stored item of a demo barcode with its list price and margin.
        a->txtFields[AltaRapida::kCodigo]->setText(barra);
        a->CampoValida(AltaRapida::kCodigo);
        EXPECT_EQ(a->txtFields[AltaRapida::kIdArticulo]->text().trimmed(), QStringLiteral("7"));
        EXPECT_FALSE(a->txtFields[AltaRapida::kDescripcion]->text().isEmpty());
        EXPECT_FALSE(a->txtFields[AltaRapida::kPrecio]->text().isEmpty());
        // the demo's sale class is 3 ("Minorista", 1,55 times the cost)
        EXPECT_EQ(a->txtFields[AltaRapida::kUtl_P1]->text(), QStringLiteral("55"));
        EXPECT_EQ(a->LblLista->text(), QStringLiteral("Lista:    1 LISTA GENERAL"));

        // An unknown barcode asks the configured service.
        a->txtFields[AltaRapida::kCodigo]->setText(QStringLiteral("7790001000017"));
        a->CampoValida(AltaRapida::kCodigo);
        EXPECT_EQ(a->txtFields[AltaRapida::kDescripcion]->text(), QStringLiteral("YERBA MATE SUAVE 1 KG"));
        EXPECT_EQ(a->ListView1->topLevelItemCount(), 2);
        a->show();
        QApplication::processEvents();
        a->grab().save(testsupport::capturaPath(QStringLiteral("quickadd_ventana.png")));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(a, &esc);
        return QVariant(0);
    });
    QString tag = QStringLiteral("CARGARAPIDA");
    w->UtilVel1_click(tag);
    EXPECT_TRUE(abierta);
    EXPECT_FALSE(AltaRapida::estado().pAceptar);
    EXPECT_EQ(FrmArtAlta::actual(), nullptr);
    // Nothing accepted: no item was loaded (the code box only shows the
    // code the window last held, as the quick-load command leaves it).
    EXPECT_EQ(w->txtFields[0]->text(), QStringLiteral("7"));
    EXPECT_FALSE(w->mModificacion);
    EXPECT_TRUE(op.messages().empty());

    // F2 on an unknown barcode answered by the service creates the item;
    // the window is then closed with its close box, and the item window
    // shows the new item.
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->txtFields[AltaRapida::kCodigo]->setText(QStringLiteral("7790001000017"));
        a->CampoValida(AltaRapida::kCodigo);
        a->txtFields[AltaRapida::kCosto]->setText(QStringLiteral("100"));
        a->CampoValida(AltaRapida::kCosto);
        a->txtFields[AltaRapida::kUtl_P1]->setText(QStringLiteral("50"));
        a->CampoValida(AltaRapida::kUtl_P1);
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(a, &f2);
        grabado(a);
        a->reject();
    });
    EXPECT_TRUE(AltaRapida::estado().pAceptar);
    EXPECT_EQ(AltaRapida::estado().CodArtNuevo, QStringLiteral("7790001000017"));
    EXPECT_TRUE(w->mModificacion);
    EXPECT_EQ(w->txtFields[1]->text(), QStringLiteral("YERBA MATE SUAVE 1 KG"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = (SELECT IDARTICULO FROM V_TARMENO "
                    "WHERE CODIGOBARRA = '            7790001000017')")
                  .toInt(),
              1);
    EXPECT_TRUE(op.messages().empty()) << op.messages().front().toStdString();

    terminaAlta(w, kBase);
}

// A stored barcode: once the product service has answered with the shops'
// prices, the status line still says that the item is stored.
TEST(ArranqueAltaRapida, AStoredBarcodeIsToldAsStoredAfterTheShopsPrices)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 30, &error)) << error.toStdString();
    QString barra;
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
        AdoRecordset rs;
        cn.Execute("SELECT CODIGOBARRA FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '7'", nullptr, &rs);
        ASSERT_TRUE(rs.isOpen() && !rs.EOF_());
        barra = rs.value(0).toString().trimmed();
        rs.Close();
        cn.Close();
    }
    ASSERT_FALSE(barra.isEmpty());
    ServidorHttp srv({{"/pi/ProductInfo/" + barra.toStdString() + "?ApiKey=k", {200, kRespuesta}}});
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
        for (const auto& [clave, v] : {std::pair{"WS_PRODUCTINFO_URL", srv.base() + QStringLiteral("pi")},
                                       std::pair{"WS_PRODUCTINFO_API_KEY", QStringLiteral("k")}})
            cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ("
                       + DB_Dll::Comillas(QString::fromLatin1(clave)) + ", 'DATOS', " + DB_Dll::Comillas(v) + ", '')");
        cn.Close();
    }
    FrmTarmenoSuper* w = arrancaAlta(kBase);
    ASSERT_TRUE(w);
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->txtFields[AltaRapida::kCodigo]->setText(barra);
        a->CampoValida(AltaRapida::kCodigo);
        EXPECT_EQ(a->txtFields[AltaRapida::kIdArticulo]->text().trimmed(), QStringLiteral("7"));
        EXPECT_EQ(a->ListView1->topLevelItemCount(), 2);
        EXPECT_EQ(a->LblProceso->text(), QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(a, &esc);
    });
    EXPECT_TRUE(op.messages().empty());
    terminaAlta(w, kBase);
}

// The product service refuses (its address answers 404): the status panel
// tells why in full, for a stored barcode (the item named as stored first)
// and for an unknown one: its heading, a blank line and the reason fit the
// panel's height and width, and the panel ends above the shops' prices.
TEST(ArranqueAltaRapida, TheServicesReasonFitsTheStatusPanel)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 30, &error)) << error.toStdString();
    ServidorHttp srv({});
    QString barra;
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
        AdoRecordset rs;
        cn.Execute("SELECT CODIGOBARRA FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '7'", nullptr, &rs);
        ASSERT_TRUE(rs.isOpen() && !rs.EOF_());
        barra = rs.value(0).toString().trimmed();
        rs.Close();
        cn.Close();
    }
    {
        // a master base out of reach: the product service is asked
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
        for (const auto& [clave, v] : {std::pair{"WS_PRODUCTINFO_URL", srv.base() + QStringLiteral("pi")},
                                       std::pair{"WS_PRODUCTINFO_API_KEY", QStringLiteral("k")},
                                       std::pair{"WSArticulos", QStringLiteral("http://127.0.0.1:1/")}}) {
            cn.Execute("DELETE FROM TA_CONFIGURACION WHERE CLAVE = " + DB_Dll::Comillas(QString::fromLatin1(clave)));
            cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ("
                       + DB_Dll::Comillas(QString::fromLatin1(clave)) + ", 'DATOS', " + DB_Dll::Comillas(v) + ", '')");
        }
        cn.Close();
    }
    FrmTarmenoSuper* w = arrancaAlta(kBase);
    ASSERT_TRUE(w);
    const struct Caso {
        const char* nombre;
        QString barra;
        const char* inicio;
    } casos[] = {
        {"stored", barra, "EL PRODUCTO YA EXISTE EN LA BASE DE DATOS\nNo se ha podido consultar el EAN"},
        {"unknown", QStringLiteral("7790009000018"), "No se ha podido consultar el EAN"},
    };
    int vistos = 0;
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->show();
        QApplication::setActiveWindow(a);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            QLineEdit* codigo = a->txtFields[AltaRapida::kCodigo];
            QTest::mouseClick(codigo, Qt::LeftButton, {}, QPoint(5, codigo->height() / 2));
            codigo->selectAll();
            QTest::keyClicks(codigo, c.barra);
            QTest::keyClick(codigo, Qt::Key_Return);
            QApplication::processEvents();
            QLabel* panel = a->LblProceso;
            const QString texto = panel->text();
            EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.inicio))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("404"))) << texto.toStdString();
            // every line of the text, wrapped at the panel's width, within
            // its height
            EXPECT_LE(panel->heightForWidth(panel->width()), panel->height()) << texto.toStdString();
            const QRect dentro = panel->contentsRect();
            const QRect ocupa = panel->fontMetrics().boundingRect(dentro, Qt::TextWordWrap | Qt::AlignLeft, texto);
            EXPECT_LE(ocupa.height(), dentro.height()) << texto.toStdString();
            // above the list, inside the window
            const QRect enVentana(panel->mapTo(a, QPoint(0, 0)), panel->size());
            EXPECT_LT(enVentana.bottom(), a->ListView1->mapTo(a, QPoint(0, 0)).y());
            EXPECT_TRUE(a->rect().contains(enVentana));
            a->grab().save(testsupport::capturaPath(QStringLiteral("quickadd_error_%1.png").arg(QLatin1String(c.nombre))));
            ++vistos;
            op.clear();
        }
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(a, &esc);
    });
    EXPECT_EQ(vistos, 2);
    terminaAlta(w, kBase);
}

TEST(ArranqueAltaRapida, MasterBaseAnswerMakesTheItemWithItsRubroBrandAndUnit)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("ARRANQUEMAESTRA");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
    ServidorHttp srv({
        {"/maestra/7790003000015",
         {200, QByteArray(R"([{"descripcion": "GASEOSA LIMA [LATA] 354", "descRubro": "GASEOSAS MAESTRA",
           "descMarca": "MARCA MAESTRA", "descFamilia": "BEBIDAS", "descUnidad": "LATA MAESTRA"}])")}},
        {"/pi/ProductInfo/7790003000015?ApiKey=k", {200, kRespuesta}},
    });
    // A point of sale made as a copy of the office.
    const QString punto = base + QStringLiteral("_PDV");
    QFile::remove(ConnString::sqliteFileFor(punto));
    ASSERT_TRUE(QFile::copy(ConnString::sqliteFileFor(base), ConnString::sqliteFileFor(punto)));
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
        cn.Execute("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES ('0001', "
                   "'SUCURSAL', 'sqlite', " + DB_Dll::Comillas(punto) + ", 0, 0)");
        for (const auto& [clave, v] : {std::pair{"WS_PRODUCTINFO_URL", srv.base() + QStringLiteral("pi")},
                                       std::pair{"WS_PRODUCTINFO_API_KEY", QStringLiteral("k")},
                                       std::pair{"WSArticulos", srv.base() + QStringLiteral("maestra/")}}) {
            cn.Execute("DELETE FROM TA_CONFIGURACION WHERE CLAVE = " + DB_Dll::Comillas(QString::fromLatin1(clave)));
            cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ("
                       + DB_Dll::Comillas(QString::fromLatin1(clave)) + ", 'DATOS', " + DB_Dll::Comillas(v) + ", '')");
        }
        cn.Close();
    }
    FrmTarmenoSuper* w = arrancaAlta(base);
    ASSERT_TRUE(w);
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->txtFields[AltaRapida::kCodigo]->setText(QStringLiteral("7790003000015"));
        a->CampoValida(AltaRapida::kCodigo);
        EXPECT_EQ(a->txtFields[AltaRapida::kDescripcion]->text(), QStringLiteral("GASEOSA LIMA [LATA] 354"));
        EXPECT_EQ(a->LblProceso->text(), QString());   // the product look-up's prices followed
        EXPECT_EQ(a->ListView1->topLevelItemCount(), 2);
        a->txtFields[AltaRapida::kPrecio]->setText(QStringLiteral("850"));
        a->CampoValida(AltaRapida::kPrecio);
        a->show();
        QApplication::processEvents();
        a->grab().save(testsupport::capturaPath(QStringLiteral("quickadd_basemaestra.png")));
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(a, &f2);
        grabado(a);
        a->reject();
    });
    EXPECT_TRUE(AltaRapida::estado().pAceptar);
    const QString donde = QStringLiteral(" FROM V_TARMENO WHERE CODIGOBARRA = '            7790003000015'");
    EXPECT_EQ(valor("SELECT DESCRIPCION" + donde).toString().trimmed(), QStringLiteral("GASEOSA LIMA [LATA] 354"));
    EXPECT_EQ(valor("SELECT R.DESCRIPCION FROM V_TA_RUBROS R WHERE R.IDRUBRO = (SELECT IDRUBRO" + donde + ")")
                  .toString()
                  .trimmed(),
              QStringLiteral("GASEOSAS MAESTRA"));
    EXPECT_EQ(valor("SELECT T.DESCRIPCION FROM V_TA_TipoArticulo T WHERE T.IDTIPO = (SELECT IDTIPO" + donde + ")")
                  .toString()
                  .trimmed(),
              QStringLiteral("MARCA MAESTRA"));
    EXPECT_EQ(valor("SELECT U.DESCRIPCION FROM V_TA_UNIDAD U WHERE U.IDUNIDAD = (SELECT IDUNIDAD" + donde + ")")
                  .toString()
                  .trimmed(),
              QStringLiteral("LATA MAESTRA"));
    EXPECT_TRUE(op.messages().empty()) << op.messages().front().toStdString();
    // The point has the item with the rubro and unit rows this save made,
    // as the office holds them; nothing waits.
    auto fila = [](const QString& en, const QString& sql) {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + en + ";");
        AdoRecordset rs;
        cn.Execute(sql, nullptr, &rs);
        const QString r = rs.isOpen() && !rs.EOF_() ? rs.value(0).toString() + u'|' + rs.value(1).toString()
                                                    : QString();
        rs.Close();
        cn.Close();
        return r;
    };
    for (const QString& sql :
         {QStringLiteral("SELECT IDRUBRO, DESCRIPCION FROM V_TA_RUBROS WHERE IDRUBRO = (SELECT IDRUBRO") + donde + u')',
          QStringLiteral("SELECT IDUNIDAD, DESCRIPCION FROM V_TA_UNIDAD WHERE IDUNIDAD = (SELECT IDUNIDAD") + donde
              + u')',
          QStringLiteral("SELECT IDARTICULO, DESCRIPCION") + donde}) {
        const QString oficina = fila(base, sql);
        EXPECT_FALSE(oficina.isEmpty()) << sql.toStdString();
        EXPECT_EQ(fila(punto, sql), oficina) << sql.toStdString();
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);

    ModGruposEmp::CierraDestino();
    cierraPrograma(*w);
    limpiaArranque(w, base);
    QFile::remove(ConnString::sqliteFileFor(punto));
    AltaRapida::reiniciaEstado();
}

// As a clerk types: a scanned barcode and Enter ask the master base once
// (its failure told once); then a click on the description, the text and
// Enter, and Enter in the cost and the margin, each validate their box and
// move on: no button of the window takes the Enter, nothing is emptied and
// the base is not asked again.
TEST(ArranqueAltaRapida, EnterValidatesTheBoxAndMovesOnWithOneLookUpPerScan)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("ARRANQUEENTER");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
    ServidorHttp srv({{"/maestra/7790001234568", {500, QByteArray("caido")}}});
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
        cn.Execute("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'WSArticulos'");
        cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('WSArticulos', 'DATOS', "
                   + DB_Dll::Comillas(srv.base() + QStringLiteral("maestra/")) + ", '')");
        cn.Close();
    }
    FrmTarmenoSuper* w = arrancaAlta(base);
    ASSERT_TRUE(w);
    op.clear();
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->show();
        QApplication::setActiveWindow(a);
        QLineEdit* const* caja = a->txtFields.data();
        auto escribe = [&](int indice, const QString& texto) {
            QLineEdit* c = caja[indice];
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
            EXPECT_EQ(QApplication::focusWidget(), c) << indice;
            c->selectAll();
            QTest::keyClicks(c, texto);
            QTest::keyClick(c, Qt::Key_Return);
        };
        escribe(AltaRapida::kCodigo, QStringLiteral("7790001234568"));
        EXPECT_EQ(srv.pedidos.load(), 1);
        EXPECT_EQ(QApplication::focusWidget(), caja[AltaRapida::kPrecio]);
        escribe(AltaRapida::kDescripcion, QStringLiteral("GALLETITAS PRUEBA C2"));
        EXPECT_EQ(caja[AltaRapida::kDescripcion]->text(), QStringLiteral("GALLETITAS PRUEBA C2"));
        EXPECT_EQ(caja[AltaRapida::kCodigo]->text(), QStringLiteral("7790001234568"));
        EXPECT_NE(QApplication::focusWidget(), caja[AltaRapida::kDescripcion]);
        escribe(AltaRapida::kCosto, QStringLiteral("100"));
        escribe(AltaRapida::kUtl_P1, QStringLiteral("50"));
        EXPECT_EQ(caja[AltaRapida::kDescripcion]->text(), QStringLiteral("GALLETITAS PRUEBA C2"));
        EXPECT_EQ(caja[AltaRapida::kCosto]->text(), QStringLiteral("100"));
        EXPECT_FALSE(caja[AltaRapida::kPrecio]->text().isEmpty());
        EXPECT_EQ(srv.pedidos.load(), 1);
        a->reject();
    });
    int errores = 0;
    for (const OperatorPrompt& p : op.prompts())
        if (p.kind != OperatorPrompt::Window && p.text.contains(QStringLiteral("HTTP Status = 500")))
            ++errores;
    EXPECT_EQ(errores, 1);
    terminaAlta(w, base);
}

// A new item typed into an empty window, its rubro, brand, supplier and
// codes left empty: those columns are stored NULL, as the item window
// stores empty boxes, and the price computed from cost and margin shows
// the window's two decimals.  Then a stored item whose cost and price carry
// four decimals: the boxes show two, and an F2 that touched neither keeps
// the stored amounts.
TEST(ArranqueAltaRapida, EmptyBoxesAreStoredNullAndAmountsShowTheWindowDecimals)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("ARRANQUENULOS");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaAlta(base);
    ASSERT_TRUE(w);
    op.clear();
    const QString clase = AltaRapida::ClasePrecioVenta();
    const QString k7 = QStringLiteral("'                        7'");
    const QString barra = valor("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = " + k7).toString().trimmed();
    ASSERT_FALSE(barra.isEmpty());
    ejecuta("UPDATE V_TARMENO SET COSTO = 109.2549 WHERE IDARTICULO = " + k7);
    ejecuta("UPDATE V_MA_PRECIOS SET COSTO = 109.2549, PRECIO" + clase
            + " = 169.3375 WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = " + k7);
    QString precioNuevo, precioGuardado, costoGuardado;
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->show();
        QApplication::setActiveWindow(a);
        auto escribe = [&](int indice, const QString& texto) { escribeEnAlta(*a, indice, texto); };
        const auto f2 = [&] {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : a, Qt::Key_F2);
            grabado(a);
        };
        escribe(AltaRapida::kDescripcion, QStringLiteral("ALTA SIN CLASIFICAR"));
        escribe(AltaRapida::kCosto, QStringLiteral("109,25"));
        escribe(AltaRapida::kUtl_P1, QStringLiteral("55"));
        precioNuevo = a->txtFields[AltaRapida::kPrecio]->text();
        f2();

        escribe(AltaRapida::kCodigo, barra);
        EXPECT_EQ(a->txtFields[AltaRapida::kIdArticulo]->text().trimmed(), QStringLiteral("7"));
        precioGuardado = a->txtFields[AltaRapida::kPrecio]->text();
        costoGuardado = a->txtFields[AltaRapida::kCosto]->text();
        f2();
        a->reject();
    });
    EXPECT_TRUE(op.messages().empty()) << op.messages().front().toStdString();

    // 109,25 and 55 % give 169,3375: shown and stored as the window shows it.
    EXPECT_EQ(precioNuevo, QStringLiteral("169,34"));
    const QString donde = QStringLiteral(" FROM V_TARMENO WHERE DESCRIPCION = 'ALTA SIN CLASIFICAR'");
    ASSERT_EQ(valor("SELECT COUNT(*)" + donde).toInt(), 1);
    for (const char* columna : {"IDRUBRO", "IDTIPO", "IDFAMILIA", "CUENTAPROVEEDOR", "CODIGOARTPROVEEDOR", "RUTAIMAGEN"})
        EXPECT_TRUE(valor(QStringLiteral("SELECT %1").arg(QLatin1String(columna)) + donde).isNull()) << columna;
    // An empty barcode is NULL, or the automatic one the site asks for.
    const QVariant codigoBarra = valor("SELECT CODIGOBARRA" + donde);
    EXPECT_TRUE(codigoBarra.isNull() || !codigoBarra.toString().trimmed().isEmpty());
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT PRECIO" + clase + donde)), Utilidades::TextoACur(precioNuevo));
    // Its row in the sale list is of the list's kind (prices without VAT in
    // the demo's list 1), so the item window reads the mark-up it stores.
    const QString filaNueva = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = "
                              "(SELECT IDARTICULO" + donde + ")";
    EXPECT_EQ(valor("SELECT CONIVA" + filaNueva).toInt(),
              valor("SELECT CONIVA FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = " + k7)
                  .toInt());
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT UTILIDAD" + filaNueva)), Currency(55));

    EXPECT_EQ(precioGuardado, QStringLiteral("169,34"));
    EXPECT_EQ(costoGuardado, QStringLiteral("109,25"));
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + k7)),
              Currency::fromString(QStringLiteral("109.2549")));
    const QString lista = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = " + k7;
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT PRECIO" + clase + lista)),
              Currency::fromString(QStringLiteral("169.3375")));
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT COSTO" + lista)), Currency::fromString(QStringLiteral("109.2549")));
    terminaAlta(w, base);
}

// A stored item's new cost typed in the quick creation reaches every sale
// list of the item, not only the window's own: each other list (with VAT
// or without) keeps its price and stores the new cost with the mark-up
// that price gives over it; the rows of other items are left alone.
TEST(ArranqueAltaRapida, ANewCostReachesEverySaleListOfTheItem)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("ARRANQUECOSTO");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaAlta(base);
    ASSERT_TRUE(w);
    op.clear();
    const QString k7 = QStringLiteral("'                        7'");
    const QString barra = valor("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = " + k7).toString().trimmed();
    ASSERT_FALSE(barra.isEmpty());
    const auto deLista = [&](const char* lista, const char* col) {
        return Utilidades::ValorACur(valor(QStringLiteral("SELECT %1 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND "
                                                          "IDLISTA = '   %2' AND IDARTICULO = ")
                                               .arg(QLatin1String(col), QLatin1String(lista))
                                           + k7));
    };
    const Currency venta4 = deLista("4", "PRECIO4"), venta5 = deLista("5", "PRECIO4");
    ASSERT_GT(venta4, Currency());
    ASSERT_GT(venta5, Currency());
    ASSERT_NE(deLista("4", "COSTO"), Currency(250));
    const QString otros = QStringLiteral("SELECT SUM(COSTO) + SUM(UTILIDAD) + SUM(PRECIO4) FROM V_MA_PRECIOS WHERE "
                                         "IDARTICULO <> ") + k7;
    const double otrosAntes = valor(otros).toDouble();
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->show();
        QApplication::setActiveWindow(a);
        auto escribe = [&](int indice, const QString& texto) { escribeEnAlta(*a, indice, texto); };
        escribe(AltaRapida::kCodigo, barra);
        EXPECT_EQ(a->txtFields[AltaRapida::kIdArticulo]->text().trimmed(), QStringLiteral("7"));
        escribe(AltaRapida::kCosto, QStringLiteral("250"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : a, Qt::Key_F2);
        grabado(a);
        a->reject();
    });
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + k7)), Currency(250));
    // The mark-up a price gives over 250, at two decimals; list 5's prices
    // include VAT (21 %): its net price first, unrounded.
    const auto margen = [](double precio) { return Currency::fromDouble(std::round((precio / 250 - 1) * 10000) / 100); };
    const double neto5 = venta5.toDouble() / 1.21;
    const struct {
        const char* lista;
        Currency precio, utilidad;
    } filas[] = {{"4", venta4, margen(venta4.toDouble())}, {"5", venta5, margen(neto5)}};
    for (const auto& f : filas) {
        SCOPED_TRACE(f.lista);
        EXPECT_EQ(deLista(f.lista, "COSTO"), Currency(250));
        EXPECT_EQ(deLista(f.lista, "PRECIO4"), f.precio);
        EXPECT_EQ(deLista(f.lista, "UTILIDAD"), f.utilidad);
    }
    EXPECT_EQ(deLista("1", "COSTO"), Currency(250));
    EXPECT_DOUBLE_EQ(valor(otros).toDouble(), otrosAntes);
    EXPECT_TRUE(op.messages().empty()) << op.messages().front().toStdString();
    terminaAlta(w, base);
}

}  // namespace

// A stored item's barcode, "Precio de venta" 200 and "Costo." 150 typed in
// either order, F2: the typed price is kept and stored, with the mark-up
// it gives over the new cost.
TEST(ArranqueAltaRapida, ATypedSalePriceIsKeptWhateverTheOrder)
{
    auto& op = testsupport::op();
    const QString k7 = QStringLiteral("'                        7'");
    for (const bool precioPrimero : {true, false}) {
        SCOPED_TRACE(precioPrimero ? "price, then cost" : "cost, then price");
        const QString base = precioPrimero ? QStringLiteral("ARRANQUEORDENP") : QStringLiteral("ARRANQUEORDENC");
        QString error;
        ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
        AltaRapida::reiniciaEstado();
        FrmTarmenoSuper* w = arrancaPrograma(base);
        ASSERT_TRUE(w);
        op.clear();
        const QString barra = valor("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = " + k7).toString().trimmed();
        ASSERT_FALSE(barra.isEmpty());
        const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
        QString precioMostrado;
        cargaRapida(*w, [&](FrmArtAlta* a) {
            a->show();
            QApplication::setActiveWindow(a);
            auto escribe = [&](int indice, const QString& texto) { escribeEnAlta(*a, indice, texto); };
            escribe(AltaRapida::kCodigo, barra);
            if (precioPrimero) {
                escribe(AltaRapida::kPrecio, QStringLiteral("200"));
                escribe(AltaRapida::kCosto, QStringLiteral("150"));
            } else {
                escribe(AltaRapida::kCosto, QStringLiteral("150"));
                escribe(AltaRapida::kPrecio, QStringLiteral("200"));
            }
            precioMostrado = a->txtFields[AltaRapida::kPrecio]->text();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : a, Qt::Key_F2);
            grabado(a);
            a->reject();
        });
        EXPECT_EQ(Utilidades::TextoACur(precioMostrado), Currency(200));
        EXPECT_EQ(Utilidades::ValorACur(valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + k7)), Currency(150));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND PRECIO4 = 200 AND COSTO = 150 "
                        "AND IDARTICULO = " + k7)
                      .toInt(),
                  1);
        EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join(u'\n').toStdString(), "");
        cierraPrograma(*w);
        limpiaArranque(w, base);
    }
    AltaRapida::reiniciaEstado();
}

// A stored item scanned, then an unknown barcode scanned over it: the window
// starts the new item empty, so the save with a typed description stores
// none of the stored item's code, supplier's code, rubro, cost or picture
// (a copied supplier's code made the stored item refuse its own saves).
TEST(ArranqueAltaRapida, AnUnknownBarcodeAfterAStoredItemStartsEmpty)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("ARRANQUEOTRA");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
    ServidorHttp srv({});
    soloServicioDeProductos(base, srv);
    FrmTarmenoSuper* w = arrancaAlta(base);
    ASSERT_TRUE(w);
    const QString donde7 = QStringLiteral(" FROM V_TARMENO WHERE IDARTICULO = '                        7'");
    const QString barra = valor("SELECT CODIGOBARRA" + donde7).toString().trimmed();
    const QString proveedor7 = valor("SELECT CODIGOARTPROVEEDOR" + donde7).toString().trimmed();
    ASSERT_FALSE(barra.isEmpty());
    ASSERT_FALSE(proveedor7.isEmpty());
    op.clear();
    const QString nueva = QStringLiteral("7790009999994");
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->show();
        QApplication::setActiveWindow(a);
        QLineEdit* const* caja = a->txtFields.data();
        auto escribe = [&](int indice, const QString& texto) {
            QLineEdit* c = caja[indice];
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
            c->selectAll();
            QTest::keyClicks(c, texto);
            QTest::keyClick(c, Qt::Key_Return);
        };
        escribe(AltaRapida::kCodigo, barra);
        EXPECT_EQ(caja[AltaRapida::kIdArticulo]->text().trimmed(), QStringLiteral("7"));
        EXPECT_EQ(caja[AltaRapida::kCodigoArtProveedor]->text().trimmed(), proveedor7);
        EXPECT_FALSE(caja[AltaRapida::kCosto]->text().isEmpty());

        escribe(AltaRapida::kCodigo, nueva);
        EXPECT_EQ(caja[AltaRapida::kCodigo]->text(), nueva);
        for (const int i : {AltaRapida::kIdArticulo, AltaRapida::kDescripcion, AltaRapida::kCodigoArtProveedor,
                            AltaRapida::kIdRubro, AltaRapida::kCosto, AltaRapida::kPrecio, AltaRapida::kRutaImagen})
            EXPECT_EQ(caja[i]->text(), QString()) << i;
        EXPECT_TRUE(a->imglogo->pixmap().isNull());
        for (const QLabel* l : a->lblDesc)
            EXPECT_EQ(l->text(), QString());

        escribe(AltaRapida::kDescripcion, QStringLiteral("PRODUCTO NUEVO"));
        QTest::keyClick(a, Qt::Key_F2);
        grabado(a);
        a->reject();
    });
    const QString donde = " FROM V_TARMENO WHERE CODIGOBARRA = '" + nueva.rightJustified(25) + "'";
    const QString codigo = valor("SELECT IDARTICULO" + donde).toString().trimmed();
    ASSERT_FALSE(codigo.isEmpty());
    EXPECT_NE(codigo, QStringLiteral("7"));
    EXPECT_EQ(valor("SELECT DESCRIPCION" + donde).toString().trimmed(), QStringLiteral("PRODUCTO NUEVO"));
    EXPECT_EQ(valor("SELECT COALESCE(CODIGOARTPROVEEDOR, '')" + donde).toString().trimmed(), QString());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE CODIGOARTPROVEEDOR = " + DB_Dll::Comillas(proveedor7)).toInt(),
              1);
    EXPECT_EQ(valor("SELECT COALESCE(RUTAIMAGEN, '')" + donde).toString().trimmed(), QString());
    terminaAlta(w, base);
}

// A stored item scanned and saved with F2 as shown writes nothing: not the
// mark-up its price gives over its cost, not its sale row's rubro, unit,
// currency or list name, not the item's own price column, not a default
// unit.  A typed description changes the description only; a typed price
// changes the price and, with it, the mark-up the window shows.
TEST(ArranqueAltaRapida, AStoredItemSavedAsShownKeepsEveryColumn)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("ARRANQUEINTACTO");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaAlta(base);
    ASSERT_TRUE(w);
    op.clear();
    const QString clase = AltaRapida::ClasePrecioVenta();
    const QString k7 = QStringLiteral("'                        7'");
    const QString fila = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = " + k7;
    const QString barra = valor("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = " + k7).toString().trimmed();
    ASSERT_FALSE(barra.isEmpty());
    ASSERT_EQ(valor("SELECT COUNT(*)" + fila).toInt(), 1);
    // What a save as shown used to rewrite: a mark-up other than the
    // price's, a row of another rubro, unit, currency and name, the item's
    // own price apart from its list's, no unit.
    ejecuta("UPDATE V_TARMENO SET COSTO = 100, PRECIO" + clase + " = 777, UTILIDAD = NULL, IDUNIDAD = NULL WHERE "
            "IDARTICULO = " + k7);
    ejecuta("UPDATE V_MA_PRECIOS SET COSTO = 100, PRECIO" + clase
            + " = 155, UTILIDAD = 40, RUBRO = NULL, IDUNIDAD = NULL, IDMONEDA = '   2', NOMBRE = 'OTRO NOMBRE' "
              "WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND IDARTICULO = " + k7);
    QStringList intacto, descripcion, precio;
    QString margen;
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->show();
        QApplication::setActiveWindow(a);
        auto escribe = [&](int indice, const QString& texto) { escribeEnAlta(*a, indice, texto); };
        const auto f2 = [&] {
            const QStringList antes = volcadotest::Volcado();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : a, Qt::Key_F2);
            grabado(a);
            // The search index follows the description by itself.
            QStringList r = volcadotest::Diferencias(antes, volcadotest::Volcado());
            r.removeIf([](const QString& f) { return f.mid(2).startsWith(QLatin1String("VL_")); });
            return r;
        };
        // Each save empties the window: the item is scanned again.
        const auto escanea = [&] {
            escribe(AltaRapida::kCodigo, barra);
            EXPECT_EQ(a->txtFields[AltaRapida::kIdArticulo]->text().trimmed(), QStringLiteral("7"));
        };
        escanea();
        EXPECT_EQ(a->txtFields[AltaRapida::kUtl_P1]->text(), QStringLiteral("55"));
        intacto = f2();
        escanea();
        escribe(AltaRapida::kDescripcion, QStringLiteral("DESCRIPCION CORREGIDA"));
        descripcion = f2();
        escanea();
        escribe(AltaRapida::kPrecio, QStringLiteral("160"));
        margen = a->txtFields[AltaRapida::kUtl_P1]->text();
        precio = f2();
        a->reject();
    });
    EXPECT_TRUE(op.messages().empty()) << op.messages().front().toStdString();
    EXPECT_TRUE(intacto.isEmpty()) << intacto.join(u'\n').toStdString();

    // The item row and its sale row, each once removed and once added.
    ASSERT_EQ(descripcion.size(), 4) << descripcion.join(u'\n').toStdString();
    for (const QString& d : descripcion)
        EXPECT_TRUE(d.startsWith(QLatin1String("- ")) || d.contains(QLatin1String("DESCRIPCION CORREGIDA")))
            << d.toStdString();
    EXPECT_EQ(valor("SELECT DESCRIPCIONARTICULO" + fila).toString().trimmed(), QStringLiteral("DESCRIPCION CORREGIDA"));

    ASSERT_EQ(precio.size(), 4) << precio.join(u'\n').toStdString();
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT PRECIO" + clase + fila)), Currency(160));
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT PRECIO" + clase + " FROM V_TARMENO WHERE IDARTICULO = " + k7)),
              Currency(160));
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT UTILIDAD" + fila)), Utilidades::TextoACur(margen));
    EXPECT_EQ(Utilidades::TextoACur(margen), Currency(60));
    for (const char* columna : {"RUBRO", "IDUNIDAD"})
        EXPECT_TRUE(valor(QStringLiteral("SELECT %1").arg(QLatin1String(columna)) + fila).isNull()) << columna;
    EXPECT_EQ(valor("SELECT IDMONEDA" + fila).toString(), QStringLiteral("   2"));
    EXPECT_EQ(valor("SELECT NOMBRE" + fila).toString(), QStringLiteral("OTRO NOMBRE"));
    EXPECT_TRUE(valor("SELECT IDUNIDAD FROM V_TARMENO WHERE IDARTICULO = " + k7).isNull());
    terminaAlta(w, base);
}

// An item made by the quick creation and saved unchanged in the item
// window: the item window's save finds nothing of its own to write.
TEST(ArranqueAltaRapida, AQuickItemSavedUnchangedInTheItemWindow)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("ARRANQUERAPIDOVENTANA");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaAlta(base);
    ASSERT_TRUE(w);
    op.clear();
    cargaRapida(*w, [&](FrmArtAlta* a) {
        altaSinBarras(*a, QStringLiteral("ALTA RAPIDA A REVISAR"));
        a->reject();
    });
    EXPECT_TRUE(op.messages().empty()) << op.messages().front().toStdString();
    const QString codigo =
        valor("SELECT IDARTICULO FROM V_TARMENO WHERE DESCRIPCION = 'ALTA RAPIDA A REVISAR'").toString().trimmed();
    ASSERT_FALSE(codigo.isEmpty());
    tecleaCodigo(*w, codigo);
    EXPECT_EQ(w->txtFields[1]->text().trimmed(), QStringLiteral("ALTA RAPIDA A REVISAR"));
    const QStringList antes = volcadotest::Volcado();
    grabaSinAvisos(*w, "item window F2");
    QStringList d = volcadotest::Diferencias(antes, volcadotest::Volcado());
    EXPECT_TRUE(d.isEmpty()) << d.join(u'\n').toStdString();
    terminaAlta(w, base);
}

// A new item being typed (code 5001, a description) when "Carga Rapida" is
// opened; an item saved there without a barcode, the window then left by
// its close box or by Esc: the item being typed keeps its code box, its
// title and its boxes, and F2 stores it under 5001.  The quick item stays
// stored.
TEST(ArranqueAltaRapida, TheItemBeingTypedKeepsItsCodeThroughAQuickCreation)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("ARRANQUERAPIDOENCURSO");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaAlta(base);
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    op.clear();
    tecleaCodigo(*w, QStringLiteral("5001"));
    ASSERT_TRUE(w->mAlta);
    reemplaza(w->Txt(QStringLiteral("descripcion")), QStringLiteral("EN CURSO"));
    const QString titulo = w->lbltitulo->text();
    const bool habilitada = w->txtFields[0]->isEnabled();
    ASSERT_TRUE(titulo.contains(QStringLiteral("5001"))) << titulo.toStdString();
    for (const bool conEsc : {false, true}) {
        SCOPED_TRACE(conEsc ? "Esc" : "close box");
        const QString otro = conEsc ? QStringLiteral("RAPIDO CON ESC") : QStringLiteral("RAPIDO CERRADO");
        cargaRapida(*w, [&](FrmArtAlta* a) {
            altaSinBarras(*a, otro);
            grabado(a);
            if (conEsc)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : a, Qt::Key_Escape);
            else
                a->reject();
        });
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(op.messages().empty()) << op.messages().front().toStdString();
        op.clear();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE DESCRIPCION = '" + otro + "'").toInt(), 1);
        EXPECT_TRUE(w->mAlta);
        EXPECT_EQ(w->txtFields[0]->text().trimmed(), QStringLiteral("5001"));
        EXPECT_EQ(w->txtFields[0]->isEnabled(), habilitada);
        EXPECT_EQ(w->lbltitulo->text(), titulo);
        EXPECT_EQ(w->Txt(QStringLiteral("descripcion"))->text(), QStringLiteral("EN CURSO"));
    }
    grabaSinAvisos(*w, "F2 on the item being typed");
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = '                     5001'").toString(),
              QStringLiteral("EN CURSO"));
    terminaAlta(w, base);
}

// A stored item's barcode scanned while the product service cannot be
// asked: the status line still says first that the item is stored; F2 with
// nothing changed writes nothing, not its picture as loaded either (it was
// stored again and its row stamped as changed).
TEST(ArranqueAltaRapida, AStoredItemSavedUnchangedWritesNothing)
{
    auto& op = testsupport::op();
    const QString base = QStringLiteral("ARRANQUERAPIDOINTACTO");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 30, &error)) << error.toStdString();
    ServidorHttp srv({});
    soloServicioDeProductos(base, srv);
    FrmTarmenoSuper* w = arrancaAlta(base);
    ASSERT_TRUE(w);
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
        ASSERT_EQ(ImagenesDemo::Crea(cn, ModGlobal::Cfg("RutaImagenes").trimmed(), {QStringLiteral("1")}, &error), 1)
            << error.toStdString();
        cn.Close();
    }
    const QString barra =
        valor("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = '                        1'").toString().trimmed();
    ASSERT_FALSE(barra.isEmpty());
    op.clear();
    cargaRapida(*w, [&](FrmArtAlta* a) {
        a->show();
        QApplication::setActiveWindow(a);
        escribeEnAlta(*a, AltaRapida::kCodigo, barra);
        EXPECT_EQ(a->txtFields[AltaRapida::kIdArticulo]->text().trimmed(), QStringLiteral("1"));
        EXPECT_TRUE(a->LblProceso->text().startsWith(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS\n")))
            << a->LblProceso->text().toStdString();
        EXPECT_TRUE(a->LblProceso->text().contains(QStringLiteral("No se ha podido consultar el EAN")))
            << a->LblProceso->text().toStdString();
        EXPECT_FALSE(a->imglogo->pixmap().isNull());
        // the whole database, and the trigger mark the dump leaves out
        const QString marca = QStringLiteral("SELECT DESDETRIGGER FROM V_TARMENO WHERE IDARTICULO = '") + QString(24, u' ')
                            + QStringLiteral("1'");
        const QStringList antes = volcadotest::Volcado();
        const int marcaAntes = valor(marca).toInt();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : a, Qt::Key_F2);
        EXPECT_TRUE(a->LblProceso->text().startsWith(QStringLiteral("Se ha grabado correctamente el articulo 1")))
            << a->LblProceso->text().toStdString();
        const QStringList d = volcadotest::Diferencias(antes, volcadotest::Volcado());
        EXPECT_TRUE(d.isEmpty()) << d.join(u'\n').toStdString();
        EXPECT_EQ(valor(marca).toInt(), marcaAntes);
        a->reject();
    });
    EXPECT_TRUE(op.messages().empty()) << op.messages().front().toStdString();
    terminaAlta(w, base);
}

