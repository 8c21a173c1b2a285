// The quick creation window offscreen on a SQLite database with the
// scripted operator and a loopback product server: a stored barcode shows
// its item (price from the list or the row, margin, picture), an unknown
// one is filled from the service, a failing service is told in the status
// line, F7 asks again, the reset keeps or clears the values.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "../core/cfg_fixture.h"
#include "platform/archivoini.h"
#include "quickadd/altarapida.h"
#include "lookup/lib_frmcons3.h"
#include "quickadd/basemaestra.h"
#include "quickadd/frmartalta.h"
#include "servidorhttp.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"

namespace {

using namespace AltaRapida;
using testsupport::ServidorHttp;

const QString kClave = QStringLiteral("clave");
const std::string kBarraNueva = "7790001000017";

QByteArray respuesta(const char* nombre)
{
    QFile f(QStringLiteral(ARTICULOS_SOURCE_DIR "/tests/quickadd/respuestas/") + QLatin1String(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    return f.readAll();
}

QByteArray jpg(int ancho, int alto)
{
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(Qt::darkGreen);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "JPG");
    return b;
}

std::string ruta(const std::string& recurso, const std::string& codigo, const char* extra = "")
{
    return "/api/" + recurso + "/" + codigo + "?ApiKey=clave" + extra;
}

class VentanaAlta : public ::testing::Test {
protected:
    ServidorHttp srv{{
        {ruta("ProductInfo", kBarraNueva), {200, respuesta("dos_precios.json")}},
        {ruta("ProductImage", kBarraNueva, "&format=JPG"), {200, jpg(40, 30)}},
        {ruta("ProductInfo", "7790000000077"), {200, respuesta("sin_precios.json")}},
        {ruta("ProductInfo", "111"), {200, respuesta("no_encontrado.json")}},
    }};
    QString imagenes, cache;

    void SetUp() override
    {
        cfgtest::abreBase(Engine::SQLite, QStringLiteral("ALTARAPIDA"));
        reiniciaEstado();
        testsupport::op().clear();
        ModGlobal::gEstacion = QStringLiteral("PC1|prueba");
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        imagenes = testsupport::scratchDir(QStringLiteral("altarapida_img"));
        cache = testsupport::scratchDir(QStringLiteral("altarapida_cache"));
        QDir(imagenes).removeRecursively();
        QDir(cache).removeRecursively();
        QDir().mkpath(imagenes + QStringLiteral("/thumbs4"));
        QDir().mkpath(cache);
        for (const auto& [k, v] : std::map<QString, QString>{
                 {"WS_PRODUCTINFO_URL", srv.base() + QStringLiteral("api")},
                 {"WS_PRODUCTINFO_API_KEY", kClave},
                 {"PRODUCTINFO_CACHE_IMAGE_DIRECTORY", cache},
                 // (a master base out of reach: the product look-up answers)
                 {"WSArticulos", "http://127.0.0.1:1/"},
                 {"RutaImagenes", imagenes},
                 {"PIVA", "21"},
                 {"Pelk_ListaPR", "   1"},
                 {"ClasePrecioVenta", "1"},
                 {"TIPOEAN", "20CCCCPPPPPV"}})
            cfgtest::fila(k, v);
        ejecuta("DELETE FROM V_TARMENO");
        ejecuta("DELETE FROM V_MA_PRECIOS");
        ejecuta("DELETE FROM V_MA_PRECIOSCAB");
        ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('   1', 'V', 'LISTA GENERAL')");
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRA, IDRUBRO, IDTIPO, IDUNIDAD, COSTO, "
                "PRECIO1, TasaIVA, Exento, Pesable, RutaImagen) VALUES ('                       77', 'Yerba suave', "
                "'            7790000000077', '   1', '   2', '   1', 100, 140, 0, 0, 1, 'algo.jpg')");
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1) "
                "VALUES ('   1', 'V', '                       77', 150)");
        ModGlobal::InicializaCacheCfg();
    }
    void TearDown() override
    {
        testsupport::op().clear();
        reiniciaEstado();
        cfgtest::cierraBase();
    }
    static void ejecuta(const char* sql) { ModGlobal::gDB().gCnn().Execute(QString::fromUtf8(sql)); }
    static void valida(FrmArtAlta& w, const QString& codigo)
    {
        w.txtFields[kCodigo]->setText(codigo);
        w.CampoValida(kCodigo);
    }
    static void guardaJpg(const QString& archivo, int ancho, int alto)
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpg(ancho, alto));
    }
};

TEST_F(VentanaAlta, StoredBarcodeShowsItsItemWithListPriceMarginAndPicture)
{
    guardaJpg(imagenes + QStringLiteral("/77.jpg"), 50, 50);
    FrmArtAlta w;
    EXPECT_EQ(w.LblLista->text(), QStringLiteral("Lista:    1 LISTA GENERAL"));
    EXPECT_EQ(estado().mDigitosCodigoPesable, 4);
    EXPECT_TRUE(w.ChkBaseMaestra->isChecked());
    valida(w, QStringLiteral("7790000000077"));
    const Estado& e = estado();
    EXPECT_TRUE(e.mModificacion);
    EXPECT_FALSE(e.mAlta);
    EXPECT_EQ(w.txtFields[kIdArticulo]->text().trimmed(), QStringLiteral("77"));
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QStringLiteral("Yerba suave"));
    EXPECT_EQ(w.txtFields[kIdTipo]->text(), QStringLiteral("   2"));
    // the list's, not the row's 140; the window's two decimals
    EXPECT_EQ(w.txtFields[kPrecio]->text(), QStringLiteral("150,00"));
    EXPECT_EQ(w.txtFields[kUtl_P1]->text(), QStringLiteral("50"));
    EXPECT_EQ(e.mUtilidad, Currency(50));
    EXPECT_EQ(e.mPrecio, Currency(150));
    EXPECT_EQ(e.mCosto, Currency(100));
    // A rate of 0 becomes the default one, kept for the next item.
    EXPECT_EQ(w.txtFields[kTasaIVA]->text(), QStringLiteral("21"));
    EXPECT_EQ(e.mTasaIva, Currency(21));
    EXPECT_FALSE(w.ChkFields[0]->isChecked());
    EXPECT_TRUE(w.ChkFields[1]->isChecked());
    EXPECT_EQ(e.CodArtNuevo.trimmed(), QStringLiteral("77"));
    // No thumbnail: the stored picture, its path in the picture box.
    EXPECT_EQ(w.txtFields[kRutaImagen]->text(), imagenes + QStringLiteral("/77.jpg"));
    EXPECT_FALSE(w.imglogo->pixmap().isNull());
    EXPECT_EQ(w.imglogo->toolTip(), imagenes + QStringLiteral("/77.jpg"));
    // The reference prices of the barcode (a reply without prices): the
    // one empty row, and the status line freed.
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 1);
    QStringList vacia;
    for (int k = 0; k < 6; ++k)
        vacia << w.ListView1->topLevelItem(0)->text(k);
    EXPECT_EQ(vacia, (QStringList{"", "30/12/99", "$ 0,00", "0", "NO", ""}));
    EXPECT_EQ(w.Label9->property("Tag").toString(), QStringLiteral("7790000000077"));
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_F(VentanaAlta, StoredItemWithoutListTakesTheRowPriceAndTheThumbnail)
{
    ejecuta("UPDATE TA_CONFIGURACION SET VALOR = '' WHERE CLAVE = 'Pelk_ListaPR'");
    ModGlobal::InicializaCacheCfg();
    guardaJpg(imagenes + QStringLiteral("/thumbs4/77.jpg"), 30, 36);
    guardaJpg(imagenes + QStringLiteral("/77.jpg"), 50, 50);
    FrmArtAlta w;
    valida(w, QStringLiteral("7790000000077"));
    EXPECT_EQ(w.txtFields[kPrecio]->text(), QStringLiteral("140,00"));
    EXPECT_EQ(w.txtFields[kUtl_P1]->text(), QStringLiteral("40"));
    EXPECT_EQ(w.imglogo->toolTip(), imagenes + QStringLiteral("/thumbs4/77.jpg"));
    EXPECT_EQ(w.txtFields[kRutaImagen]->text(), QStringLiteral("algo.jpg"));   // the row's
}

TEST_F(VentanaAlta, UnknownBarcodeIsFilledFromTheService)
{
    FrmArtAlta w;
    w.txtFields[kDescripcion]->setText(QStringLiteral("anterior"));
    valida(w, QString::fromStdString(kBarraNueva));
    const Estado& e = estado();
    EXPECT_TRUE(e.mAlta);
    EXPECT_FALSE(e.mModificacion);
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QStringLiteral("YERBA MATE SUAVE 1 KG"));
    EXPECT_EQ(w.TxtDesc[1]->text(), QStringLiteral("LA HOJA"));
    EXPECT_EQ(w.TxtDesc[2]->text(), QString());
    EXPECT_EQ(e.pDescription, QStringLiteral("YERBA MATE SUAVE 1 KG"));
    EXPECT_EQ(e.pImageName, QStringLiteral("7790001000017.png"));
    EXPECT_EQ(w.txtFields[kCodigo]->text(), QString::fromStdString(kBarraNueva));
    // The picture downloaded into the cache folder as a jpg and shown.
    const QString archivo = cache + QStringLiteral("/7790001000017.jpg");
    EXPECT_TRUE(QFile::exists(archivo));
    EXPECT_EQ(w.txtFields[kRutaImagen]->text(), archivo);
    EXPECT_FALSE(w.imglogo->pixmap().isNull());
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(0), QStringLiteral("Almacen Centro"));
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(1), QStringLiteral("05/03/24"));
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(2), QStringLiteral("$ 1234,57"));
    EXPECT_EQ(w.ListView1->topLevelItem(1)->text(4), QStringLiteral("NO"));
    EXPECT_EQ(w.LblProceso->text(), QString());

    // F7 asks again for the same barcode; the typed description goes.
    const int antes = srv.pedidos;
    w.txtFields[kDescripcion]->setText(QStringLiteral("cambiada"));
    w.CmdMaestro_Click();
    EXPECT_EQ(srv.pedidos, antes + 1);   // the picture is in the cache already
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QStringLiteral("YERBA MATE SUAVE 1 KG"));
    EXPECT_EQ(w.txtFields[kCodigo]->text(), QString::fromStdString(kBarraNueva));
    w.grab().save(testsupport::capturaPath(QStringLiteral("quickadd_consulta.png")));

    // A double click opens the shop's page of the selected price; without a
    // selection the operator is told; an address that is no web page is
    // never opened.
    auto& op = testsupport::op();
    op.clear();
    w.ListView1->clearSelection();
    w.ListView1_DblClick();
    EXPECT_EQ(op.messages(),
              std::vector<QString>{QStringLiteral("Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo")});
    op.clear();
    w.ListView1->setCurrentItem(w.ListView1->topLevelItem(0));
    w.ListView1_DblClick();
    w.ListView1->topLevelItem(1)->setText(5, QStringLiteral("file:///etc/passwd"));
    w.ListView1->setCurrentItem(w.ListView1->topLevelItem(1));
    w.ListView1_DblClick();
    w.CmdGoogle_Click();
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].kind, OperatorPrompt::OpenExternal);
    EXPECT_EQ(op.prompts()[0].text, w.ListView1->topLevelItem(0)->text(5));
    EXPECT_TRUE(op.prompts()[1].text.contains(QStringLiteral("YERBA"))) << op.prompts()[1].text.toStdString();
    op.clear();
}

TEST_F(VentanaAlta, ServiceFailureIsToldInTheStatusLine)
{
    FrmArtAlta w;
    valida(w, QStringLiteral("111"));
    EXPECT_EQ(w.LblProceso->text(),
              QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: \n\n"
                             "No se ha encontrado el CODIGO de BARRAS en nuestro web service"));
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 0);
    valida(w, QStringLiteral("222"));   // not served: 404
    EXPECT_TRUE(w.LblProceso->text().endsWith(QStringLiteral("HTTP Status = 404"))) << w.LblProceso->text().toStdString();
    // "Mantener valores" ticked and no description: the operator is asked
    // for one, each time.
    EXPECT_EQ(testsupport::op().messages(),
              std::vector<QString>(2, QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!")));
    EXPECT_TRUE(estado().mAlta);
    // Unticked: the description box is emptied, nothing is said.
    testsupport::op().clear();
    w.ChkLimpiar->setChecked(false);
    w.txtFields[kDescripcion]->setText(QStringLiteral("vieja"));
    valida(w, QStringLiteral("111"));
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QString());
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// The master base answers first: a description with its rubro, brand and
// unit (codes made for the descriptions the tables lack), a barcode it
// holds without description (the product look-up fills the window), an
// empty answer, a garbled one, the option off and no address configured.
TEST_F(VentanaAlta, MasterBaseAnswersBeforeTheProductLookUp)
{
    ServidorHttp maestra{{
        {"/maestra/7790002000016",
         {200, QByteArray("[{\"descripcion\":\"ACEITE [GIRASOL] 1 L\",\"descRubro\":\"ALMACEN\",")
                   + "\"descMarca\":\"COCINERO\",\"descFamilia\":\"X\",\"descUnidad\":\"LITRO\"}]"}},
        {"/maestra/" + kBarraNueva, {200, QByteArray("{\"descripcion\":\"  \"}")}},
        {"/maestra/111", {200, QByteArray("  ")}},
        {"/maestra/333", {200, QByteArray("<html>error</html>")}},
    }};
    ejecuta("DELETE FROM V_TA_RUBROS");
    ejecuta("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('1000', 'ALMACEN')");
    ModGlobal::gDB().gCnn().Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ") +
                                    DB_Dll::Comillas(maestra.base() + QStringLiteral("maestra/")) +
                                    QStringLiteral(" WHERE CLAVE = 'WSArticulos'"));
    ModGlobal::InicializaCacheCfg();
    FrmArtAlta w;
    const QString noExiste = QStringLiteral("Actualmente el codigo informado no existe en la base maestra");

    valida(w, QStringLiteral("7790002000016"));
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QStringLiteral("ACEITE [GIRASOL] 1 L"));
    EXPECT_EQ(w.txtFields[kIdRubro]->text(), QStringLiteral("1000"));   // the stored row
    EXPECT_EQ(w.lblDesc[0]->text(), QStringLiteral("ALMACEN"));
    const QString marca = w.txtFields[kIdTipo]->text();
    EXPECT_FALSE(marca.trimmed().isEmpty());
    EXPECT_EQ(w.lblDesc[1]->text(), QStringLiteral("COCINERO"));
    EXPECT_EQ(cfgtest::filas(QStringLiteral("SELECT DESCRIPCION FROM V_TA_TipoArticulo WHERE IDTIPO = ")
                             + DB_Dll::Comillas(marca)),
              QStringList{QStringLiteral("COCINERO")});
    EXPECT_EQ(w.lblDesc[2]->text(), QStringLiteral("LITRO"));
    EXPECT_TRUE(estado().mAlta);
    EXPECT_TRUE(testsupport::op().messages().empty());

    // Known without a description: the product look-up fills the window,
    // its description stays, and the status line says the base lacks it.
    valida(w, QString::fromStdString(kBarraNueva));
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QStringLiteral("YERBA MATE SUAVE 1 KG"));
    EXPECT_EQ(w.LblProceso->text(), noExiste);
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 2);

    // An empty answer: no product request, the operator asked for a
    // description ("Mantener valores" ticked).
    const int pedidos = srv.pedidos;
    valida(w, QStringLiteral("111"));
    EXPECT_EQ(srv.pedidos, pedidos);
    EXPECT_EQ(w.LblProceso->text(), noExiste);
    EXPECT_EQ(testsupport::op().messages(),
              std::vector<QString>{QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!")});

    // A garbled answer goes to the error dialog: Retry asks again, Ignore
    // leaves with nothing found.
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Retry);
    testsupport::op().pushAnswer(Msg::Ignore);
    const int antes = maestra.pedidos;
    valida(w, QStringLiteral("333"));
    EXPECT_EQ(maestra.pedidos, antes + 2);
    ASSERT_GE(testsupport::op().messages().size(), 2u);
    EXPECT_TRUE(testsupport::op().messages()[0].contains(QStringLiteral("no es válida")));

    // The option off, then no address: nothing is asked.
    testsupport::op().clear();
    const int antes2 = maestra.pedidos;
    w.ChkBaseMaestra->setChecked(false);
    valida(w, QStringLiteral("7790002000016"));
    EXPECT_EQ(w.LblProceso->text(), QStringLiteral("Consultando Base Maestra DESACTIVADA..."));
    w.ChkBaseMaestra->setChecked(true);
    ejecuta("UPDATE TA_CONFIGURACION SET VALOR = '' WHERE CLAVE = 'WSArticulos'");
    ModGlobal::InicializaCacheCfg();
    valida(w, QStringLiteral("7790002000016"));
    EXPECT_EQ(w.LblProceso->text(), QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a "
                                                   "Utilidades, Configuracion del Sistema, Solapa Articulos"));
    EXPECT_EQ(maestra.pedidos, antes2);
    EXPECT_EQ(BaseMaestra::Direccion(QStringLiteral(" http://x/a/ "), QStringLiteral(" 12/?#3 ")),
              QStringLiteral("http://x/a/12%2F%3F%233"));
}

// The lowest current offer is marked, and so is every stale or unavailable
// price; a price of today that is not the lowest stays plain.
TEST(PreciosReferencia, LowestCurrentOfferAndStaleOnesAreMarked)
{
    const QDate hoy(2026, 12, 14);
    auto p = [](QDate f, double precio, bool disp, int cant) {
        PrecioReferencia r;
        r.priceDate = f;
        r.currentPrice = Currency(precio);
        r.isAvailable = disp;
        r.availableQuantity = cant;
        return r;
    };
    const std::vector<PrecioReferencia> precios = {
        p(hoy, 120, true, 3),               // current, not the lowest
        p(hoy.addDays(1), 100, true, 1),    // the lowest current offer
        p(hoy, 90, false, 3),               // unavailable
        p(hoy, 80, true, 0),                // no quantity
        p(hoy.addDays(-5), 70, true, 2),    // stale
        p(hoy.addDays(-4), 60, true, 2),    // neither current nor stale
    };
    using M = MarcaPrecio;
    EXPECT_EQ(MarcasPreciosReferencia(precios, hoy),
              (std::vector<M>{M::Ninguna, M::Mejor, M::Vencida, M::Vencida, M::Vencida, M::Ninguna}));
}

// "Descargar imagen ": an unknown barcode without picture fetches the
// picture server's, kept as the item's picture; a barcode the server lacks
// is told.
TEST_F(VentanaAlta, PictureServerGivesTheBarcodesPicture)
{
    QByteArray png;
    {
        QImage i(20, 10, QImage::Format_RGB32);
        i.fill(Qt::red);
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        i.save(&b, "PNG");
    }
    ServidorHttp imagenesSrv{{{"/img/UPC/" + kBarraNueva + ".png", {200, png}}}};
    ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("ProductInfo"), QStringLiteral("ServidorImagenes"),
                          imagenesSrv.base() + QStringLiteral("img"));
    // A link planted at the download's name: replaced, its target untouched.
    const QString archivo = imagenes + QStringLiteral("/TMP_.jpg");
    const QString victima = imagenes + QStringLiteral("/victima.txt");
    ASSERT_TRUE(testsupport::plantaEnlace(archivo, victima));
    FrmArtAlta w;
    w.ChkBaseMaestra->setChecked(false);
    w.ChkBuscarImagen->setChecked(true);
    valida(w, QString::fromStdString(kBarraNueva));
    EXPECT_EQ(w.lblMensaje->text(), QStringLiteral("Imagen descargada con exito..."));
    EXPECT_FALSE(QFileInfo(archivo).isSymLink());
    EXPECT_EQ(testsupport::contenido(victima), "no me toques");
    EXPECT_EQ(w.txtFields[kRutaImagen]->text(), archivo);
    EXPECT_EQ(QImage(archivo).size(), QSize(20, 10));
    EXPECT_FALSE(w.PicLogo->pixmap().isNull());

    w.txtFields[kCodigo]->setText(QStringLiteral(" 999 "));
    w.DescargarImagen();
    EXPECT_EQ(w.lblMensaje->text(), QStringLiteral("No se encontro la imagen para el Codigo 999"));
    EXPECT_EQ(w.txtFields[kCodigo]->text(), QStringLiteral("999"));
    ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("ProductInfo"), QStringLiteral("ServidorImagenes"),
                          QString());
}

TEST_F(VentanaAlta, FieldValidationKeepsPricesInStep)
{
    FrmArtAlta w;
    Estado& e = estado();
    w.txtFields[kCosto]->setText(QStringLiteral("100"));
    w.CampoValida(kCosto);
    EXPECT_EQ(e.mCosto, Currency(100));
    w.txtFields[kUtl_P1]->setText(QStringLiteral("30"));
    w.CampoValida(kUtl_P1);
    EXPECT_EQ(w.txtFields[kPrecio]->text(), QStringLiteral("130,00"));
    w.txtFields[kPrecio]->setText(QStringLiteral("150"));
    w.CampoValida(kPrecio);
    EXPECT_EQ(w.txtFields[kUtl_P1]->text(), QStringLiteral("50"));
    EXPECT_EQ(e.mPrecio, Currency(150));
    // A typed price is kept whatever is typed after it: a cost of 120 gives
    // the margin (25), not another price.
    w.txtFields[kCosto]->setText(QStringLiteral("120"));
    w.CampoValida(kCosto);
    EXPECT_EQ(w.txtFields[kPrecio]->text(), QStringLiteral("150"));
    EXPECT_EQ(w.txtFields[kUtl_P1]->text(), QStringLiteral("25"));
    // A margin typed makes the price a computed one again: 50 over 120,
    // then a cost of 200 with the margin 50 gives 300.
    w.txtFields[kUtl_P1]->setText(QStringLiteral("50"));
    w.CampoValida(kUtl_P1);
    EXPECT_EQ(w.txtFields[kPrecio]->text(), QStringLiteral("180,00"));
    w.txtFields[kCosto]->setText(QStringLiteral("200"));
    w.CampoValida(kCosto);
    EXPECT_EQ(w.txtFields[kPrecio]->text(), QStringLiteral("300,00"));

    // The same cost again recomputes nothing (the typed price stays).
    w.txtFields[kPrecio]->setText(QStringLiteral("310"));
    w.CampoValida(kCosto);
    EXPECT_EQ(w.txtFields[kPrecio]->text(), QStringLiteral("310"));

    // Over 10 characters: told, and the value stays as typed.
    w.txtFields[kCosto]->setText(QStringLiteral("12345678901"));
    w.CampoValida(kCosto);
    EXPECT_TRUE(e.mError);
    EXPECT_EQ(w.txtFields[kCosto]->text(), QStringLiteral("12345678901"));
    w.txtFields[kPrecio]->setText(QStringLiteral("12345678901"));
    w.CampoValida(kPrecio);
    EXPECT_EQ(testsupport::op().messages(),
              (std::vector<QString>{QStringLiteral("Verifique el campo COSTO, limite 10 caracteres"),
                                    QStringLiteral("Verifique el campo precio, limite 10 caracteres")}));
}

TEST_F(VentanaAlta, CodeBoxesShowTheirDescriptionsAndSuppliersAreChecked)
{
    ejecuta("DELETE FROM V_TA_RUBROS");
    ejecuta("DELETE FROM V_TA_TIPOARTICULO");
    ejecuta("DELETE FROM V_TA_UNIDAD");
    ejecuta("DELETE FROM MA_CUENTAS");
    ejecuta("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, Pesable) VALUES ('   1', 'FIAMBRES', 1)");
    ejecuta("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, Pesable) VALUES ('   3', 'ALMACEN', 0)");
    ejecuta("INSERT INTO V_TA_TIPOARTICULO (IdTipo, Descripcion) VALUES ('   2', 'LA HOJA')");
    ejecuta("INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('   1', 'KILO')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('PR0001', 'PROVEEDOR UNO', 'PR')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('CL0001', 'CLIENTE UNO', 'CL')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('BA0001', 'BANCO', 'BA')");
    ejecuta("UPDATE V_TARMENO SET CuentaProveedor = 'PR0001', CodigoArtProveedor = 'A-1'");

    // A stored barcode: its rubro, brand and unit descriptions in their
    // boxes, the item marked as loaded.
    FrmArtAlta w;
    w.show();
    valida(w, QStringLiteral("7790000000077"));
    EXPECT_TRUE(estado().mModificacion);
    EXPECT_EQ(w.TxtDesc[0]->text(), QStringLiteral("FIAMBRES"));
    EXPECT_EQ(w.TxtDesc[1]->text(), QStringLiteral("LA HOJA"));
    EXPECT_EQ(w.TxtDesc[2]->text(), QStringLiteral("KILO"));
    EXPECT_EQ(w.lblDesc[4]->text(), QStringLiteral("PROVEEDOR UNO"));

    // A rubro with its row: description and scale flag from it; without a
    // row the operator is sent to the description box, silently.
    w.txtFields[kIdRubro]->setText(QStringLiteral(" 3 "));
    w.CampoValida(kIdRubro);
    EXPECT_EQ(w.TxtDesc[0]->text(), QStringLiteral("ALMACEN"));
    EXPECT_FALSE(w.ChkFields[1]->isChecked());
    w.txtFields[kIdRubro]->setText(QStringLiteral("1"));
    w.CampoValida(kIdRubro);
    EXPECT_TRUE(w.ChkFields[1]->isChecked());
    w.txtFields[kIdRubro]->setText(QStringLiteral("99"));
    w.CampoValida(kIdRubro);
    EXPECT_FALSE(estado().mError);
    EXPECT_EQ(w.focusWidget(), w.TxtDesc[0]);
    EXPECT_EQ(w.txtFields[kIdRubro]->text(), QStringLiteral("99"));
    EXPECT_TRUE(testsupport::op().messages().empty());

    // Supplier accounts: suppliers and customers pass, others and unknown
    // codes are refused and stay as typed.
    struct Caso {
        const char* codigo;
        QString mensaje;
    } casos[] = {{"PR0001", QString()},
                 {"CL0001", QString()},
                 {"BA0001", QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor ")},
                 {"XX9999", QStringLiteral("El Codigo Ingresado es inexistente!!!")}};
    for (const auto& c : casos) {
        testsupport::op().clear();
        w.txtFields[kCuentaProveedor]->setText(QString::fromLatin1(c.codigo));
        w.CampoValida(kCuentaProveedor);
        EXPECT_EQ(estado().mError, !c.mensaje.isEmpty()) << c.codigo;
        EXPECT_EQ(testsupport::op().messages(),
                  c.mensaje.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.mensaje})
            << c.codigo;
        EXPECT_EQ(w.txtFields[kCuentaProveedor]->text(), QString::fromLatin1(c.codigo));
    }

    // The supplier's own code of another item: a notice for a new item only.
    const QString aviso = QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!\n"
                                         "Es solo un aviso, puede continuar");
    for (bool cargado : {true, false}) {
        testsupport::op().clear();
        estado().mModificacion = cargado;
        w.txtFields[kCuentaProveedor]->setText(QStringLiteral("PR0001"));
        w.txtFields[kCodigoArtProveedor]->setText(QStringLiteral("A-1"));
        w.CampoValida(kCodigoArtProveedor);
        EXPECT_FALSE(estado().mError);
        EXPECT_EQ(testsupport::op().messages(), cargado ? std::vector<QString>{} : std::vector<QString>{aviso});
    }
}

TEST_F(VentanaAlta, F5PicksACodeAndValidatesItAsTyped)
{
    ejecuta("DELETE FROM V_TA_RUBROS");
    ejecuta("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, Pesable) VALUES ('   1', 'FIAMBRES', 1)");
    FrmArtAlta w;
    w.show();
    // Boxes without a table open nothing.
    for (int i : {int(kPrecio), int(kCodigoArtProveedor)}) {
        w.txtFields[size_t(i)]->setFocus();
        QTest::keyClick(w.txtFields[size_t(i)], Qt::Key_F5);
    }
    EXPECT_TRUE(testsupport::op().messages().empty());
    // The rubro list: the picked code stands in the box, its description
    // is shown, the scale flag follows the rubro.
    const auto eligePrimera = [] {
        testsupport::op().push([](const OperatorPrompt&, ModalRequest* r) -> QVariant {
            auto* l = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>())
                        : nullptr;
            EXPECT_NE(l, nullptr);
            if (!l)
                return 0;
            l->seleccionaFila(0);
            l->Aceptar();
            return l->result();
        });
    };
    eligePrimera();
    w.txtFields[kIdRubro]->setFocus();
    QTest::keyClick(w.txtFields[kIdRubro], Qt::Key_F5);
    EXPECT_EQ(w.txtFields[kIdRubro]->text(), QStringLiteral("1"));
    EXPECT_EQ(w.TxtDesc[0]->text(), QStringLiteral("FIAMBRES"));
    EXPECT_TRUE(w.ChkFields[1]->isChecked());
    EXPECT_FALSE(estado().mError);

    // The item list from the item-code box: the picked item fills the
    // window, its barcode in both boxes, without a message.
    eligePrimera();
    w.txtFields[kIdArticulo]->setFocus();
    QTest::keyClick(w.txtFields[kIdArticulo], Qt::Key_F5);
    EXPECT_TRUE(estado().mModificacion);
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QStringLiteral("Yerba suave"));
    EXPECT_EQ(w.txtFields[kCodigo]->text().trimmed(), QStringLiteral("7790000000077"));
    EXPECT_EQ(w.txtFields[kIdArticulo]->text(), QStringLiteral("7790000000077"));
    EXPECT_EQ(w.TxtDesc[0]->text(), QStringLiteral("FIAMBRES"));
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_F(VentanaAlta, ResetKeepsOrClearsTheValues)
{
    FrmArtAlta w;
    auto llena = [&w] {
        w.txtFields[kIdArticulo]->setText(QStringLiteral("77"));
        w.txtFields[kDescripcion]->setText(QStringLiteral("Yerba"));
        w.txtFields[kCosto]->setText(QStringLiteral("100"));
        w.txtFields[kCodigo]->setText(QStringLiteral("779"));
        w.TxtDesc[0]->setText(QStringLiteral("ALMACEN"));
        w.ChkFields[1]->setChecked(true);
        w.txtFields[kTasaIVA]->setText(QStringLiteral("99"));
    };
    estado().mTasaIva = Currency::fromRaw(105000);
    llena();
    ASSERT_TRUE(w.ChkLimpiar->isChecked());
    w.Inicializa();
    EXPECT_EQ(w.txtFields[kIdArticulo]->text(), QString());
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QStringLiteral("Yerba"));
    EXPECT_EQ(w.txtFields[kCosto]->text(), QStringLiteral("100"));
    EXPECT_EQ(w.txtFields[kCodigo]->text(), QStringLiteral("779"));
    EXPECT_EQ(w.TxtDesc[0]->text(), QString());
    EXPECT_FALSE(w.ChkFields[1]->isChecked());
    EXPECT_EQ(w.txtFields[kTasaIVA]->text(), QStringLiteral("10,5"));

    llena();
    w.ChkLimpiar->setChecked(false);
    w.Inicializa();
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QString());
    EXPECT_EQ(w.txtFields[kCosto]->text(), QString());
    EXPECT_EQ(w.txtFields[kCodigo]->text(), QString());
    EXPECT_EQ(w.txtFields[kTasaIVA]->text(), QStringLiteral("10,5"));

    // The option is remembered per station by the unload.
    w.Form_Unload();
    EXPECT_EQ(ArchivoIni().LeeIni(QStringLiteral("Kestrum.INI"), QStringLiteral("PC1|pruebaLimpiarPantallaDeArticulos"),
                                  QStringLiteral("Valor")),
              QStringLiteral("0"));
    FrmArtAlta otra;
    EXPECT_FALSE(otra.ChkLimpiar->isChecked());
    otra.ChkLimpiar->setChecked(true);
    otra.Form_Unload();
}

TEST_F(VentanaAlta, OpenerContract)
{
    // Esc: pAceptar false, nothing else.
    testsupport::op().push([](const OperatorPrompt& p, ModalRequest*) {
        EXPECT_EQ(p.text, QStringLiteral("FrmArtAlta"));
        FrmArtAlta* w = FrmArtAlta::actual();
        EXPECT_TRUE(w);
        if (!w)
            return QVariant(0);
        EXPECT_TRUE(w->Label1->isHidden());
        w->cmdCancelar_Click();
        return QVariant(0);
    });
    estado().pAceptar = true;
    FrmArtAlta::Resultado r = FrmArtAlta::Muestra(true);
    EXPECT_FALSE(r.pAceptar);
    EXPECT_EQ(FrmArtAlta::actual(), nullptr);

    // From the code validation: the code is in the barcode box; F2 with a
    // blank description writes nothing, accepts and hands back the code
    // last looked up.
    testsupport::op().push([](const OperatorPrompt&, ModalRequest*) {
        FrmArtAlta* w = FrmArtAlta::actual();
        EXPECT_FALSE(w->Label1->isHidden());
        EXPECT_EQ(w->txtFields[kCodigo]->text(), QStringLiteral("111"));
        w->CampoValida(kCodigo);
        w->txtFields[kDescripcion]->clear();
        w->CmdAlta_Click();
        return QVariant(1);
    });
    r = FrmArtAlta::Muestra(false, QStringLiteral("111"));
    EXPECT_TRUE(r.pAceptar);
    EXPECT_EQ(r.CodArtNuevo, QStringLiteral("111"));

    // PonerCodigo hands the code to the barcode box once.
    FrmArtAlta w;
    estado().CodArtNuevo = QStringLiteral(" 55 ");
    w.PonerCodigo();
    EXPECT_EQ(w.txtFields[kCodigo]->text(), QStringLiteral("55"));
    EXPECT_EQ(estado().CodArtNuevo, QString());
}

TEST_F(VentanaAlta, PictureFileThatIsNoPictureIsTold)
{
    FrmArtAlta w;
    const QString roto = imagenes + QStringLiteral("/roto.jpg");
    QFile f(roto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una imagen");
    f.close();
    testsupport::op().pushText(roto);
    w.CmdBuscar1_Click();
    ASSERT_EQ(testsupport::op().prompts().size(), 2u);
    EXPECT_EQ(testsupport::op().prompts()[1].title, QStringLiteral("Aviso al operador!!!"));
    EXPECT_TRUE(w.imglogo->pixmap().isNull());
    w.AsignarFoto(imagenes + QStringLiteral("/no_hay.jpg"));
    EXPECT_EQ(w.imglogo->toolTip(), QStringLiteral("No existe el archivo..."));
}

// The window's size and the room of its status line: the look-up's error
// (a heading, a blank line and the reason) is not cut.
TEST_F(VentanaAlta, FixedSizeAndTheStatusLineHoldsTheWholeError)
{
    FrmArtAlta w;
    EXPECT_EQ(w.size(), QSize(746, 626));   // 11190 x 9390 twips
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    valida(w, QStringLiteral("111"));
    ASSERT_TRUE(w.LblProceso->text().contains(u'\n'));
    EXPECT_LE(w.LblProceso->heightForWidth(w.LblProceso->width()), w.LblProceso->height());
    EXPECT_LE(w.LblProceso->geometry().bottom(), w.ListView1->geometry().top());
    for (const QWidget* c : w.findChildren<QWidget*>())
        if (c->isVisibleTo(&w) && c->parentWidget() == &w)
            EXPECT_TRUE(w.rect().contains(c->geometry())) << c->objectName().toStdString();
    w.grab().save(testsupport::capturaPath(QStringLiteral("issue61-error.png")));
}

// The four options come back for the same user only, as each click left
// them; "Mantener valores" per station in the INI file.
TEST_F(VentanaAlta, OptionsAreKeptPerUser)
{
    ModGlobal::gUsuarioLogeado = QStringLiteral("ANA");
    {
        FrmArtAlta w;
        w.Form_Activate();
        EXPECT_FALSE(w.ChkOrdenDP->isChecked());
        w.ChkOrdenDP->click();
        w.ChkControlPrecios->click();
        w.ChkBuscarImagen->click();
        w.ChkBuscarImagen->click();   // and back
        w.ChkLimpiar->click();        // unticked
    }
    {
        FrmArtAlta w;
        w.Form_Activate();
        EXPECT_TRUE(w.ChkOrdenDP->isChecked());
        EXPECT_TRUE(w.ChkControlPrecios->isChecked());
        EXPECT_FALSE(w.ChkBuscarImagen->isChecked());
        EXPECT_FALSE(w.ChkLimpiar->isChecked());
        EXPECT_EQ(ArchivoIni().LeeIni(QStringLiteral("Kestrum.INI"), QStringLiteral("PC1|pruebaLimpiarPantallaDeArticulos"),
                                      QStringLiteral("Valor"), QString()),
                  QStringLiteral("0"));
        // The unload keeps the window as it is left.
        w.ChkOrdenDP->setChecked(false);
        w.ChkLimpiar->setChecked(true);
        w.Form_Unload();
    }
    {
        FrmArtAlta w;
        w.Form_Activate();
        EXPECT_FALSE(w.ChkOrdenDP->isChecked());
        EXPECT_TRUE(w.ChkControlPrecios->isChecked());
        EXPECT_TRUE(w.ChkLimpiar->isChecked());
    }
    ModGlobal::gUsuarioLogeado = QStringLiteral("LUIS");
    FrmArtAlta otro;
    otro.Form_Activate();
    EXPECT_FALSE(otro.ChkControlPrecios->isChecked());
    ModGlobal::gUsuarioLogeado.clear();
}

// Focus colours; in price-control mode every box hands the focus back to
// the barcode; "Descripcion y precio" takes Enter in the description
// straight to the price.
TEST_F(VentanaAlta, EntryBoxesFocusAndOrder)
{
    ModGlobal::gCFondo = 0x00FFFF;   // yellow, as the suite writes colours (BGR)
    FrmArtAlta w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* desc = w.txtFields[kDescripcion];
    desc->setText(QStringLiteral("ACEITE"));
    desc->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(desc->styleSheet().contains(QStringLiteral("#ffff00"))) << desc->styleSheet().toStdString();
    EXPECT_EQ(desc->selectedText(), QStringLiteral("ACEITE"));
    w.ChkOrdenDP->setChecked(true);
    QTest::keyClick(desc, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtFields[kPrecio]);
    EXPECT_TRUE(desc->styleSheet().contains(QStringLiteral("#ffffff")));
    w.ChkOrdenDP->setChecked(false);

    w.ChkControlPrecios->setChecked(true);
    desc->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.txtFields[kCodigo]);
    w.ChkControlPrecios->setChecked(false);
    ModGlobal::gCFondo = 16777215;
}

// The download folder without a cache folder, and a shop's icon: a file
// that is there is used, a missing one asked of the product service.
TEST_F(VentanaAlta, DownloadFolderAndShopIcons)
{
    const QByteArray tempAntes = qgetenv("Temp");
    const QString temp = testsupport::scratchDir(QStringLiteral("altarapida_temp"));
    qputenv("Temp", (temp + QStringLiteral("/")).toLocal8Bit());
    EXPECT_EQ(FrmArtAlta::CarpetaTemporalDescargas(), temp);
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PRODUCTINFO_CACHE_IMAGE_DIRECTORY'");
    cfgtest::fila(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY"), imagenes + QStringLiteral("/no_existe"));
    ModGlobal::InicializaCacheCfg();
    EXPECT_EQ(CarpetaCacheImagenes(LectorCfgDatos()), temp + QStringLiteral("/"));
    qunsetenv("Temp");
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/.temp");
    QDir(programa).removeRecursively();
    EXPECT_EQ(FrmArtAlta::CarpetaTemporalDescargas(), programa);
    EXPECT_TRUE(QFileInfo(programa).isDir());
    EXPECT_EQ(FrmArtAlta::CarpetaTemporalDescargas(), programa);   // already there
    if (!tempAntes.isEmpty())
        qputenv("Temp", tempAntes);

    QImage i(16, 16, QImage::Format_ARGB32);
    i.fill(Qt::red);
    QByteArray ico;
    QBuffer b(&ico);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(i.save(&b, "ICO"));
    ServidorHttp iconos({{"/api/CommerceFavIcon/Super%20Norte?ApiKey=clave&format=ICO", {200, ico}}});
    estado().cliente.URL_SERVICE = iconos.base() + QStringLiteral("api");
    estado().cliente.API_KEY = kClave;
    FrmArtAlta w;
    const QString archivo = temp + QStringLiteral("/super_norte.ico");
    QFile::remove(archivo);
    EXPECT_TRUE(w.TryGetFavIconCommerce(QStringLiteral("Super Norte"), archivo));
    EXPECT_TRUE(QFile::exists(archivo));
    EXPECT_EQ(iconos.pedidos, 1);
    EXPECT_TRUE(w.TryGetFavIconCommerce(QStringLiteral("Super Norte"), archivo));
    EXPECT_EQ(iconos.pedidos, 1);   // the file was there
    EXPECT_FALSE(w.TryGetFavIconCommerce(QStringLiteral("Otro"), temp + QStringLiteral("/otro.ico")));
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("/otro.ico")));
}

// The reference prices as the window shows them (stale offers red); a
// double click on the list away from any row
// with nothing selected tells the operator.
TEST_F(VentanaAlta, ReferencePricesAreHighlightedAndDoubleClickAnywhere)
{
    FrmArtAlta w;
    valida(w, QString::fromStdString(kBarraNueva));
    const auto& precios = estado().cliente.mPreciosReferencia;
    ASSERT_EQ(w.ListView1->topLevelItemCount(), int(precios.size()));
    // The reply's offers are dated long ago: stale, red, not bold.
    for (int f = 0; f < w.ListView1->topLevelItemCount(); ++f) {
        const QTreeWidgetItem* it = w.ListView1->topLevelItem(f);
        EXPECT_EQ(it->foreground(0).color(), QColor(255, 0, 0)) << f;
        EXPECT_FALSE(it->font(0).bold());
    }
    auto& op = testsupport::op();
    op.clear();
    w.ListView1->clearSelection();
    w.ListView1->setCurrentItem(nullptr);
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(5, w.ListView1->viewport()->height() - 3),
                      w.ListView1->viewport()->mapToGlobal(QPointF(5, w.ListView1->viewport()->height() - 3)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.ListView1->viewport(), &doble);
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(op.prompts()[0].style & 0xF0, int(Msg::Critical));
}

}  // namespace
