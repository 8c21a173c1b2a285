// The product-information client against a loopback HTTP server: the data
// reply and its prices, the error replies, time-outs, the two downloads,
// the escaping routines and where the address and key come from.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QUrl>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "../core/cfg_fixture.h"
#include "platform/archivoini.h"
#include "platform/utilidades.h"
#include "quickadd/productinfo.h"
#include "servidorhttp.h"
#include "testsupport.h"

namespace {

using testsupport::ServidorHttp;

// The canned replies are read from the source tree, so the tests don't depend on the working
// directory. A file that can't be opened is a non-fatal failure naming it; the function returns a
// value, which rules out ASSERT, and the test goes on with an empty body.
QByteArray respuesta(const char* nombre)
{
    QFile f(QStringLiteral(ARTICULOS_SOURCE_DIR "/tests/quickadd/respuestas/") + QLatin1String(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    return f.readAll();
}

// Encodes a small picture in memory, so the bytes the server sends can later be compared one for
// one with the file the client wrote.
QByteArray imagen(const char* formato)
{
    QImage i(16, 16, QImage::Format_ARGB32);
    i.fill(Qt::blue);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, formato);
    return b;
}

// The key holds "/", "+" and "=", which matter in a URL, so the expected paths show how each
// request writes them: the look-up and the picture send the key as it stands, the icon request
// turns its "+" into "%2B".
const QString kClave = QStringLiteral("k3y/AB+c=");
// Replies are found by path and query together, so a look-up with the key missing or written
// otherwise would not get its reply.
const std::string kRuta = "/api/v1/ProductInfo/7790001000017?ApiKey=k3y/AB+c=";

// The server's base address already ends in a slash, hence "api/v1" without a leading one. Setting
// the fields directly leaves CargaConfiguracion, and with it the database, out of these tests.
ClienteProductInfo cliente(const ServidorHttp& srv)
{
    ClienteProductInfo c;
    c.URL_SERVICE = srv.base() + QStringLiteral("api/v1");
    c.API_KEY = kClave;
    return c;
}

TEST(ProductInfo, DataReplyFillsResultsAndPricesInReplyOrder)
{
    ServidorHttp srv({{kRuta, {200, respuesta("dos_precios.json")}}});
    ClienteProductInfo c = cliente(srv);
    // A leftover error text, to show that a successful look-up clears it.
    c.ErrMessage = QStringLiteral("anterior");
    ASSERT_TRUE(c.GetProductInfo(QStringLiteral("7790001000017"))) << c.ErrMessage.toStdString();
    // Comparing the whole list also proves that a single request was made.
    EXPECT_EQ(srv.rutasPedidas(), std::vector<std::string>{kRuta});
    EXPECT_EQ(c.ErrMessage, QString());
    EXPECT_EQ(c.Description, QStringLiteral("Yerba mate suave 1 kg"));
    EXPECT_EQ(c.ImageLinkToDownload, QStringLiteral("http://img.example/7790001000017.png"));
    EXPECT_EQ(c.ImageName, QStringLiteral("7790001000017.png"));
    EXPECT_EQ(c.DescriptionBrand, QStringLiteral("La Hoja"));
    EXPECT_EQ(c.DescriptionUnitOfMeasurement, QString());   // null
    ASSERT_EQ(c.mPreciosReferencia.size(), 2u);
    const PrecioReferencia& a = c.mPreciosReferencia[0];
    EXPECT_EQ(a.commerce, QStringLiteral("Almacen Centro"));
    EXPECT_EQ(a.priceDate, QDate(2024, 3, 5));
    EXPECT_TRUE(a.isAvailable);
    EXPECT_EQ(a.availableQuantity, 12);
    EXPECT_EQ(a.currentPrice, Currency::fromRaw(12345678));
    EXPECT_EQ(a.url, QStringLiteral("http://shop.example/a"));
    const PrecioReferencia& b = c.mPreciosReferencia[1];
    EXPECT_EQ(b.commerce, QStringLiteral("Super Norte"));
    EXPECT_EQ(b.priceDate, QDate(2023, 12, 31));
    EXPECT_FALSE(b.isAvailable);
    EXPECT_EQ(b.currentPrice, Currency::fromRaw(999000));
}

// Each reply asked for once; the outcome, the error text, and what the
// results hold afterwards (a failure keeps the previous look-up).
TEST(ProductInfo, RepliesAsATable)
{
    // These three bodies are kept in variables because the client returns the entire reply as its
    // error text, so the table needs them again as expected values.
    const QByteArray html = respuesta("pagina.html");
    const QByteArray blanco = respuesta("blanco_antes_de_dospuntos.json");
    const QByteArray enBlanco = respuesta("mensaje_en_blanco.json");
    // Code 8 has no entry here on purpose: the server answers it with a 404, which gives that row
    // its error.
    ServidorHttp srv({
        {"/api/v1/ProductInfo/1?ApiKey=k3y/AB+c=", {200, respuesta("sin_precios.json")}},
        {"/api/v1/ProductInfo/2?ApiKey=k3y/AB+c=", {200, respuesta("data_mayusculas.json")}},
        {"/api/v1/ProductInfo/3?ApiKey=k3y/AB+c=", {200, blanco}},
        {"/api/v1/ProductInfo/4?ApiKey=k3y/AB+c=", {200, respuesta("no_encontrado.json")}},
        {"/api/v1/ProductInfo/5?ApiKey=k3y/AB+c=", {200, respuesta("otro_error.json")}},
        {"/api/v1/ProductInfo/6?ApiKey=k3y/AB+c=", {200, enBlanco}},
        {"/api/v1/ProductInfo/7?ApiKey=k3y/AB+c=", {200, html}},
        {"/api/v1/ProductInfo/9?ApiKey=k3y/AB+c=", {200, respuesta("precio_nulo.json")}},
        {"/api/v1/ProductInfo/10?ApiKey=k3y/AB+c=", {200, "Respuesta: {\"data\":{}}"}},
    });
    struct Caso {
        const char* codigo;
        bool ok;
        QString error;
        QString descripcion;   // Description afterwards
        size_t precios;
    };
    // The description left by code 2, the last look-up that succeeds; every later row fails and
    // must still find it.
    const QString previa = QStringLiteral("Arroz largo fino");
    // The order of the rows matters. Code 1 leaves "Fideos", code 2 succeeds and replaces it with
    // the text above and one price, and codes 3 to 10 fail and keep both. Moving a row changes
    // what the following ones should expect.
    const Caso casos[] = {
        {"1", true, {}, QStringLiteral("Fideos"), 1},
        {"2", true, {}, previa, 1},
        {"3", false, QString::fromUtf8(blanco), previa, 1},
        {"4", false, QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service"), previa, 1},
        {"5", false, QStringLiteral("Api key vencida"), previa, 1},
        {"6", false, QString::fromUtf8(enBlanco), previa, 1},
        {"7", false, QString::fromUtf8(html), previa, 1},
        {"8", false, QStringLiteral("HTTP Status = 404"), previa, 1},
        {"9", false, QStringLiteral("Uso no válido de Null"), previa, 1},
        {"10", false, QStringLiteral("Error parsing JSON"), previa, 1},
    };
    // One client serves all the rows; a new one for each would have no earlier results to keep.
    ClienteProductInfo c = cliente(srv);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        EXPECT_EQ(c.GetProductInfo(QLatin1String(k.codigo)), k.ok);
        EXPECT_EQ(c.ErrMessage, k.error);
        EXPECT_EQ(c.Description, k.descripcion);
        EXPECT_EQ(c.mPreciosReferencia.size(), k.precios);
        // Checked inside the loop, because the next successful row overwrites these results.
        if (QLatin1String(k.codigo) == QLatin1String("1")) {
            // No prices: one empty record.
            const PrecioReferencia& p = c.mPreciosReferencia[0];
            EXPECT_TRUE(p.commerce.isEmpty() && p.url.isEmpty() && !p.priceDate.isValid() && !p.isAvailable);
            EXPECT_EQ(p.currentPrice, Currency());
            EXPECT_EQ(c.ImageLinkToDownload, QString());
            EXPECT_EQ(c.DescriptionUnitOfMeasurement, QStringLiteral("Unidad"));
        }
        if (QLatin1String(k.codigo) == QLatin1String("2")) {
            // Another spelling of the members is read all the same.
            EXPECT_EQ(c.mPreciosReferencia[0].commerce, QStringLiteral("X"));
            EXPECT_EQ(c.mPreciosReferencia[0].priceDate, QDate(2024, 1, 2));
        }
    }
}

// The barcode is escaped as a single path segment: "/", "?", "=" and "#" become %2F, %3F, %3D and
// %23, so it can't climb to another path, start a query of its own or cut off the real key. This
// is stricter than URLEncode, which leaves "/" and "=" alone. The server knows no path, so the
// look-up fails, but the request is still recorded.
TEST(ProductInfo, ABarcodeCannotChangeTheRequest)
{
    ServidorHttp srv({});
    ClienteProductInfo c = cliente(srv);
    EXPECT_FALSE(c.GetProductInfo(QStringLiteral("77/../x?ApiKey=otra#f")));
    EXPECT_EQ(srv.rutasPedidas(),
              std::vector<std::string>{"/api/v1/ProductInfo/77%2F..%2Fx%3FApiKey%3Dotra%23f?ApiKey=k3y/AB+c="});
}

TEST(ProductInfo, AServiceThatDoesNotAnswerReleasesTheCallerInTime)
{
    // The reply is valid but held back for 4000 ms, so only the client's own limit can end the
    // call early.
    ServidorHttp srv({{kRuta, {200, respuesta("dos_precios.json"), 4000}}});
    ClienteProductInfo c = cliente(srv);
    c.SegundosTotal = 1;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(c.GetProductInfo(QStringLiteral("7790001000017")));
    // The limit is 1 second; 3000 ms leaves room for a slow machine and still falls short of the
    // 4000 ms delay, so a client that waited for the reply would fail here.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(c.ErrMessage, QStringLiteral("No respondió el servicio en 1 segundos"));
}

TEST(ProductInfo, NoServiceListeningIsAFailureWithoutTheAddress)
{
    // A server is started only to obtain a free port. The inner block destroys it, so nothing is
    // listening there when the client connects.
    int puerto = 0;
    {
        ServidorHttp srv({});
        puerto = QUrl(srv.base()).port();
    }
    ClienteProductInfo c;
    c.URL_SERVICE = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(puerto);
    c.API_KEY = QStringLiteral("secreta");
    EXPECT_FALSE(c.GetProductInfo(QStringLiteral("1")));
    EXPECT_EQ(c.ErrMessage, QStringLiteral("No se pudo conectar con el servicio"));
    QString error;
    EXPECT_FALSE(c.DownloadProductImage(QStringLiteral("1"), testsupport::scratchDir("pi") + "/x.jpg", error));
    // Error texts reach the operator, so neither the key nor the host may appear in them.
    EXPECT_FALSE(error.contains(QLatin1String("secreta")) || error.contains(QLatin1String("127.0.0.1")));
}

TEST(ProductInfo, DownloadsReplaceTheFileOnlyWithAPicture)
{
    const QByteArray jpg = imagen("JPG");
    const QByteArray ico = imagen("ICO");
    // "&format=" is present only when the caller passes a format, which is why the entry for 111
    // lacks it. Code 404 has no entry and gets the status of that number.
    ServidorHttp srv({
        {"/api/v1/ProductImage/7790001000017?ApiKey=k3y/AB+c=&format=JPG", {200, jpg}},
        {"/api/v1/ProductImage/111?ApiKey=k3y/AB+c=", {200, "<html>no</html>"}},
        {"/api/v1/CommerceFavIcon/Super%20Norte?ApiKey=k3y/AB%2Bc=&format=ICO", {200, ico}},
    });
    ClienteProductInfo c = cliente(srv);
    const QString dir = testsupport::scratchDir(QStringLiteral("productinfo"));
    const QString archivo = dir + QStringLiteral("/foto.jpg");
    // The marker tells a missing file from an empty one, which would otherwise both read as no
    // bytes.
    const auto contenido = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
    };
    {
        // The inner block closes the file, so its old content is on disk before the download
        // replaces it.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    QString error = QStringLiteral("x");
    EXPECT_TRUE(c.DownloadProductImage(QStringLiteral("7790001000017"), archivo, error, QStringLiteral("JPG")));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(contenido(archivo), jpg);

    struct Caso {
        const char* codigo;
        QString error;
    };
    // Two kinds of failure: an HTTP error status, and a status of 200 whose body is a web page.
    // The second shows that the content is checked, not just the status.
    for (const Caso& k : {Caso{"404", QStringLiteral("HTTP Status: 404")},
                          Caso{"111", QStringLiteral("La respuesta del servicio no es una imagen")}}) {
        EXPECT_FALSE(c.DownloadProductImage(QLatin1String(k.codigo), archivo, error)) << k.codigo;
        EXPECT_EQ(error, k.error);
        EXPECT_EQ(contenido(archivo), jpg) << "the earlier file stays";
    }
    // No partial or temporary file may remain after the failures. This has to run before the icon
    // is saved in the same folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("foto.jpg")});

    const QString icono = dir + QStringLiteral("/super.ico");
    EXPECT_TRUE(c.DownloadCommerceFavIcon(QStringLiteral("Super Norte"), icono, error, QStringLiteral("ICO")))
        << error.toStdString();
    EXPECT_EQ(contenido(icono), ico);

    // A link planted at the picture's name (a shared cache folder) is
    // replaced by the picture; its target is never written.
    const QString victima = dir + QStringLiteral("/victima.txt");
    const QString enlace = dir + QStringLiteral("/7790001000017.jpg");
    ASSERT_TRUE(testsupport::plantaEnlace(enlace, victima));
    EXPECT_TRUE(c.DownloadProductImage(QStringLiteral("7790001000017"), enlace, error, QStringLiteral("JPG")));
    EXPECT_EQ(contenido(victima), "no me toques");
    EXPECT_FALSE(QFileInfo(enlace).isSymLink());
    EXPECT_EQ(contenido(enlace), jpg);
    // In the commerce name "/" becomes %2F, so the name stays one path segment, while the "/" in
    // the key is left as it is.
    EXPECT_EQ(c.DireccionIcono(QStringLiteral("A/B+C"), false),
              c.URL_SERVICE + QStringLiteral("/CommerceFavIcon/A%2FB%2BC?ApiKey=k3y/AB%2Bc="));
}

TEST(ProductInfo, UrlEncodeAndDecode)
{
    struct Caso {
        QString texto;
        bool plus;
        QString codificado;
    };
    // Letters are escaped as single Latin-1 bytes, so "ñ" is %F1 and not the UTF-8 pair %C3%B1.
    // The plus form shows only after the "?" of an address: there "b c" becomes "b+c", while
    // "Super Norte" gives %20 in the path and also when encoded alone with the flag set. A literal
    // "+" becomes %2B, so it can't be mistaken for a space.
    const Caso casos[] = {
        {QStringLiteral("Super Norte"), false, QStringLiteral("Super%20Norte")},
        {QStringLiteral("Super Norte"), true, QStringLiteral("Super%20Norte")},
        {QStringLiteral("a+b 100%"), true, QStringLiteral("a%2Bb%20100%25")},
        {QStringLiteral("<x>\"{|}\\^[]`&"), false, QStringLiteral("%3Cx%3E%22%7B%7C%7D%5C%5E%5B%5D%60%26")},
        {QStringLiteral("ñandú/ok-._~*'()!$,;:=@"), false, QStringLiteral("%F1and%FA/ok-._~*'()!$,;:=@")},
        {QStringLiteral("a?b#c"), false, QStringLiteral("a%3Fb%23c")},
        // An address: the query keeps its form; the plus form then applies to all.
        {QStringLiteral("http://h:5712/api/v1/CommerceFavIcon/Super Norte?ApiKey=a+b c&format=ICO"), true,
         QStringLiteral("http://h:5712/api/v1/CommerceFavIcon/Super%20Norte?ApiKey=a%2Bb+c&format=ICO")},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(ClienteProductInfo::URLEncode(k.texto, k.plus), k.codificado) << k.texto.toStdString();
        if (!k.texto.startsWith(QLatin1String("http")))
            EXPECT_EQ(ClienteProductInfo::URLDecode(k.codificado, k.plus), k.texto) << k.texto.toStdString();
    }
    // Decoding is a single pass: "+" becomes a space, but the plus that comes out of %2B stays a
    // plus. Malformed escapes, such as %zz or a %4 cut short at the end, are kept as text.
    EXPECT_EQ(ClienteProductInfo::URLDecode(QStringLiteral("a+b%2Bc%zz%4"), true), QStringLiteral("a b+c%zz%4"));
    EXPECT_EQ(ClienteProductInfo::URLDecode(QStringLiteral("a+b"), false), QStringLiteral("a+b"));

    // The limit is inclusive: 2048 characters pass and 2049 throw.
    EXPECT_EQ(ClienteProductInfo::URLEncode(QString(2048, QLatin1Char('a')), false).size(), 2048);
    // Caught by hand instead of with EXPECT_THROW, because the number, origin and text of the
    // error are checked too.
    try {
        ClienteProductInfo::URLEncode(QString(2049, QLatin1Char('a')), false);
        ADD_FAILURE() << "no error";
    } catch (const ErrorUrl& e) {
        EXPECT_EQ(e.numero, 0x8004D700L);
        EXPECT_EQ(e.origen, QStringLiteral("URLUtility.URLEncode"));
        EXPECT_EQ(e.descripcion, QStringLiteral("URL parameter too long"));
    }
    // The same error raised within a download doesn't escape as an exception: the call returns
    // false and hands over the text.
    ClienteProductInfo c;
    c.URL_SERVICE = QStringLiteral("http://h");
    QString error;
    EXPECT_FALSE(c.DownloadCommerceFavIcon(QString(2100, QLatin1Char('a')), QStringLiteral("/tmp/x.ico"), error));
    EXPECT_EQ(error, QStringLiteral("URL parameter too long"));
}

// The station's settings are in a real INI file, so it is removed both before and after each test;
// a value left behind would hide the defaults.
class ConfiguracionProductInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        cfgtest::abreBase(Engine::SQLite, QStringLiteral("PRODINFO"));
        QFile::remove(ArchivoIni::RutaArchivo(QStringLiteral("Kestrum.INI")));
    }
    void TearDown() override
    {
        QFile::remove(ArchivoIni::RutaArchivo(QStringLiteral("Kestrum.INI")));
        cfgtest::cierraBase();
    }
    // Returns void because ASSERT_TRUE requires it; a failure leaves this helper but doesn't stop
    // the calling test.
    static void ini(const QString& clave, const QString& valor)
    {
        ASSERT_TRUE(ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("ProductInfo"), clave, valor));
    }
};

// The sources are added from weakest to strongest on one client: first none, then the INI file,
// then the database, with the INI values still present when the database ones win.
TEST_F(ConfiguracionProductInfo, DatabaseThenStationThenDefault)
{
    ClienteProductInfo c;
    c.CargaConfiguracion();
    EXPECT_EQ(c.URL_SERVICE, QStringLiteral("http://localhost:5712/api/v1"));
    EXPECT_EQ(c.API_KEY, QString());
    EXPECT_EQ(c.SegundosConexion, 10);
    EXPECT_EQ(c.SegundosTotal, 30);

    ini(QStringLiteral("Servidor"), QStringLiteral("http://precios.local:5712/api/v1"));
    // The key is stored encoded in the INI file and must come back in plain form after loading.
    ini(QStringLiteral("Clave"), Utilidades::Codifica(QStringLiteral("ABC+def/123=")));
    ini(QStringLiteral("SegundosConexion"), QStringLiteral("3"));
    // Text that is not a number falls back to the default of 30, while the valid "3" above
    // replaces the default of 10.
    ini(QStringLiteral("SegundosTotal"), QStringLiteral("cero"));
    c.CargaConfiguracion();
    EXPECT_EQ(c.URL_SERVICE, QStringLiteral("http://precios.local:5712/api/v1"));
    EXPECT_EQ(c.API_KEY, QStringLiteral("ABC+def/123="));
    EXPECT_EQ(c.SegundosConexion, 3);
    EXPECT_EQ(c.SegundosTotal, 30);

    // The spaces around both values must be trimmed on loading.
    cfgtest::fila(QStringLiteral("WS_PRODUCTINFO_URL"), QStringLiteral("  http://otro:1/v2  "));
    cfgtest::fila(QStringLiteral("WS_PRODUCTINFO_API_KEY"), QStringLiteral(" clave-de-la-base "));
    // The two earlier loads ran before these rows existed, so the configuration cache is released
    // to have the next load read them.
    ModGlobal::LiberaCacheCfg();
    c.CargaConfiguracion();
    EXPECT_EQ(c.URL_SERVICE, QStringLiteral("http://otro:1/v2"));
    EXPECT_EQ(c.API_KEY, QStringLiteral("clave-de-la-base"));
}

}  // namespace
