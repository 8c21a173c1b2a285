// The catalogue's public link: the path's parts, the central service's
// request (path, headers, no redirection, the key only to a configured
// base) and every kind of reply, against a server on loopback; and the
// shop mode's link.
#include <gtest/gtest.h>

#include <QTimer>

#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/utilidades.h"
#include "plantilla.h"
#include "servidorhttp.h"
#include "sheet/publishing/enlacepublico.h"
#include "testsupport.h"
#include "tienda_fixture.h"

namespace {

using testsupport::ServidorHttp;

// Takes EnlacePublico from a path and a base id to a public link or a warning text. The fixture
// opens a database copy for the stored settings and writes the service's settings to the INI,
// while ServidorHttp plays the central service, answering by path and recording what it was asked.
// A request leaves only when the root of the address is among the configured Bases, so a test
// calls permite before it expects an answer. The shop link at the end comes from static functions
// and needs neither database nor server.
const QString kHost = QStringLiteral("catalogos.central.example");

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper: the
// calling test goes on unless it asks HasFatalFailure.
void ini(const QString& seccion, const QString& clave, const QString& valor)
{
    ASSERT_TRUE(ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), seccion, clave, valor));
}

// Gives each test the same start, the host set and no key of the station. TearDown blanks the INI
// entries because they are not part of the database copy and would reach the next test.
class Enlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        tiendatest::abreCopiaSuite(QStringLiteral("ENLACE"));
        // A fatal failure inside abreCopiaSuite does not end SetUp by itself; without this check
        // the settings would be read with no database open.
        if (HasFatalFailure())
            return;
        ModGlobal::InicializaCacheCfg();
        ini(QStringLiteral("QueltaCore"), QStringLiteral("Host"), kHost);
        ini(QStringLiteral("QueltaCore"), QStringLiteral("ClaveApi"), QString());
    }
    void TearDown() override
    {
        for (const char* k : {"Bases", "Host", "ClaveApi"})
            ini(QStringLiteral("QueltaCore"), QLatin1String(k), QString());
        ModGlobal::liberarConexiones();
    }
    static void cfg(const QString& clave, const QString& valor) { ModGlobal::GrabaCfg(clave, valor); }
    // The server's base, the only one the key may go to.
    static QString permite(const ServidorHttp& s)
    {
        // Both the INI entry and the returned text are the root that RaizUrl gives, so paths built
        // on it match the configured base.
        const QString base = EnlacePublico::RaizUrl(s.base());
        ini(QStringLiteral("QueltaCore"), QStringLiteral("Bases"), base);
        return base;
    }
};

TEST_F(Enlace, ThePathGivesTheWebIdTheBaseIdAndTheServiceAddress)
{
    // A numeric last part is the base id and the part before it the web id; otherwise the last
    // part is the web id and the box gives the base id. So /tienda/15 gives tienda and 15 in spite
    // of the 99 in the box, but /15 alone is a web id and the base id is the box's 8. A box that
    // holds no number gives 0.
    const struct {
        const char* ruta;
        const char* idBaseCaja;
        const char* idWeb;
        int idBase;
        const char* raiz;
    } casos[] = {
        {"https://h.example/tienda/15", "99", "tienda", 15, "https://h.example"},
        {"https://h.example/tienda/15/", "99", "tienda", 15, "https://h.example"},
        // A query after the number: the number is not read from the path.
        {"https://h.example/tienda/15?x=1", "99", "tienda", 99, "https://h.example"},
        {"https://h.example/tienda/15#arriba", "", "tienda", 0, "https://h.example"},
        {"https://h.example/a/tienda", "7", "tienda", 7, "https://h.example"},
        {"https://h.example/15", "8", "15", 8, "https://h.example"},
        {"https://h.example", "3", "", 3, "https://h.example"},
        {"https://h.example/", "x", "", 0, "https://h.example"},
        // Without a scheme the whole text is the path and the base.
        {"tienda/15", "", "tienda", 15, "tienda/15"},
    };
    for (const auto& c : casos) {
        const EnlacePublico e({QLatin1String(c.ruta), QLatin1String(c.idBaseCaja), QString()});
        EXPECT_EQ(e.ObtenerIdWeb(), QLatin1String(c.idWeb)) << c.ruta;
        EXPECT_EQ(e.ObtenerIdBase(), c.idBase) << c.ruta;
        EXPECT_EQ(e.ObtenerUrlBaseQueltaCore(), QLatin1String(c.raiz)) << c.ruta;
    }
    // Blank boxes: the stored path and base id; without any path, the
    // statistics database's address, else the configured host.
    cfg(QStringLiteral("CATALOGOS-RutaWeb"), QStringLiteral("http://otro.example/mitienda/21/"));
    cfg(QStringLiteral("QUELTACORE_IDBASE"), QStringLiteral("44"));
    // The object is made once and still answers differently after the setting changes below, so
    // the stored values are read at each call and not kept from the constructor.
    EnlacePublico e({QStringLiteral("  "), QString(), QString()});
    EXPECT_EQ(e.ObtenerIdWeb(), "mitienda");
    // The stored path ends in 21, which wins over the stored base id 44.
    EXPECT_EQ(e.ObtenerIdBase(), 21);
    EXPECT_EQ(e.ObtenerUrlBaseQueltaCore(), "http://otro.example");
    cfg(QStringLiteral("CATALOGOS-RutaWeb"), QString());
    // With the path gone there is no number to read from it, so the stored 44 is used.
    EXPECT_EQ(e.ObtenerIdBase(), 44);
    EXPECT_EQ(e.ObtenerUrlBaseQueltaCore(), "https://" + kHost);
}

TEST_F(Enlace, TheRequestCarriesTheEncodedWebIdAndTheHeadersInOrder)
{
    // The web id must stay one part of the path: its blank becomes %20, its slash %2F, and ñ the
    // two UTF-8 bytes C3 B1. The reply names an inner host with a port to see both replaced.
    ServidorHttp s({{"/api/public-links/catalogo/mi%20tienda%2F%C3%B1/15/3",
                     {200, R"({"ok": true, "url": "http://interno:8080/c/abc?x=1"})"}}});
    const QString base = permite(s);
    // The INI holds the key encoded, while the header checked below must carry it in plain form.
    ini(QStringLiteral("QueltaCore"), QStringLiteral("ClaveApi"), Utilidades::Codifica(QStringLiteral("clave-de-prueba")));
    // The path names x, but the request must use the web id given in the call.
    const EnlacePublico e({base + QStringLiteral("/x/15"), QString(), QString()});
    // Starts with an old text, since a successful call has to clear it.
    QString mensaje = QStringLiteral("viejo");
    // The blanks around the web id are dropped before encoding; the one inside it is kept.
    const QString url = e.ObtenerUrlPublicaCatalogo(QStringLiteral(" mi tienda/ñ "), 15, 3, mensaje);
    // The returned link points at the public host, whatever host it named.
    EXPECT_EQ(url, "http://" + kHost + "/c/abc?x=1");
    EXPECT_TRUE(mensaje.isEmpty());
    // Stops the test here if nothing arrived, before the first entry is read.
    ASSERT_EQ(s.rutasPedidas().size(), 1u);
    std::vector<std::string> propias;
    // The copy keeps the lines alive through the loop even if the call returned a temporary.
    const auto cabeceras0 = s.cabecerasPedidas().at(0);
    // Leaves out the headers the HTTP client adds on its own. The prefix also lets any
    // Accept-Encoding line through, so the comparison below would notice one.
    for (const std::string& l : cabeceras0)
        if (l.rfind("Accept", 0) == 0 || l.rfind("X-", 0) == 0)
            propias.push_back(l);
    const std::string nombreBase = ModGlobal::gDB().gDBName.toStdString();
    EXPECT_EQ(propias, (std::vector<std::string>{"Accept: application/json", "X-Api-Key: clave-de-prueba",
                                                 "X-Quelta-Database: " + nombreBase}));

    // Without a key of the station the suite's own goes.
    ini(QStringLiteral("QueltaCore"), QStringLiteral("ClaveApi"), QString());
    // The cart's link differs from the catalogue's only in the resource type within the path.
    e.ObtenerUrlPublicaCarrito(QStringLiteral("mi tienda/ñ"), 15, 3, mensaje);
    ASSERT_EQ(s.rutasPedidas().size(), 2u);
    EXPECT_EQ(s.rutasPedidas()[1], "/api/public-links/carrito/mi%20tienda%2F%C3%B1/15/3");
    // Here it is enough that the line is present; the order was checked with the first request.
    bool hallada = false;
    const auto cabeceras1 = s.cabecerasPedidas().at(1);
    for (const std::string& l : cabeceras1)
        hallada = hallada || l == "X-Api-Key: Hq4Jm0LqHz2IwF9eZi0DzB1fTj4WnO4xEh1Pf8Vc+An=";
    EXPECT_TRUE(hallada);
}

TEST_F(Enlace, EachReplyGivesItsLinkOrItsWarning)
{
    const std::string ruta = "/api/public-links/catalogo/tienda/15/";
    // Longer than the 250 characters a warning quotes from a reply, so the case for 403 expects
    // 250 of them and then three dots.
    const std::string largo(300, 'z');
    // After the status and the body come the time the reply is held back, extra header lines and
    // the reason phrase. Only reply 12 is held, for the wait at the end of the test.
    ServidorHttp s({
        {ruta + "1", {200, R"( {"ok": "True", "url": " https://a.example/c/1 "} )"}},
        {ruta + "2", {200, R"({"ok": false, "error": "catalogo vencido"})"}},
        {ruta + "3", {200, R"({"ok": 0})"}},
        {ruta + "4", {200, "  "}},
        {ruta + "5", {200, "hola"}},
        {ruta + "6", {403, QByteArray::fromStdString(largo), 0, "", "Forbidden"}},
        {ruta + "7", {302, "", 0, "Location: /api/public-links/catalogo/tienda/15/1\r\n", "Found"}},
        {ruta + "8", {200, R"({"ok": null, "url": "https://a.example/c/8"})"}},
        {ruta + "9", {200, R"({"ok": true, "url": ""})"}},
        {ruta + "10", {200, R"({"ok": false, "message": "sin permiso", "error": "otro"})"}},
        {ruta + "11", {500, "boom"}},
        {ruta + "12", {200, R"({"ok": 1, "url": "https://a.example/c/12"})", 400}},
    });
    const QString base = permite(s);
    const EnlacePublico e({base + QStringLiteral("/tienda/15"), QString(), QString()});
    // Warnings about an HTTP status end with the full address asked for, so the expected texts are
    // built from it.
    const QString direccion = base + QStringLiteral("/api/public-links/catalogo/tienda/15/");
    // The value of "ok" may be a boolean, a number or a text: "True" counts as success and 0 as
    // failure. Null is neither, and gets its own warning even though a link came with it. When a
    // refusal has both texts, "message" goes before "error", as case 10 shows.
    const struct {
        int ref;
        QString url;
        QString mensaje;
    } casos[] = {
        {1, "https://" + kHost + "/c/1", {}},
        {2, {}, QStringLiteral("catalogo vencido")},
        {3, {}, QStringLiteral("QueltaCore no indico exito al obtener el enlace publico.")},
        {4, {}, QStringLiteral("QueltaCore respondio sin datos.")},
        {5, {}, QStringLiteral("QueltaCore devolvio un JSON invalido.")},
        {6, {},
         QStringLiteral("QueltaCore no autorizo este IdWeb/IdBase para el enlace publico (HTTP 403).\r\n")
             + QString(250, QLatin1Char('z')) + QStringLiteral("...\r\nURL: ") + direccion + QStringLiteral("6")},
        {7, {},
         QStringLiteral("No se pudo obtener el enlace publico del catalogo. HTTP 302 Found\r\nURL: ") + direccion
             + QStringLiteral("7")},
        {8, {},
         QStringLiteral("No se pudo obtener el enlace publico del catalogo.\r\nLa respuesta trae un valor de \"ok\" "
                        "que no es verdadero ni falso.")},
        {9, {}, QStringLiteral("QueltaCore no devolvio una URL publica valida.")},
        {10, {}, QStringLiteral("sin permiso")},
        {11, {},
         QStringLiteral("QueltaCore devolvio un error interno al generar el enlace publico (HTTP 500).\r\nboom\r\nURL: ")
             + direccion + QStringLiteral("11")},
    };
    // The reference number chooses the canned reply, as it is the last part of the path.
    for (const auto& c : casos) {
        QString mensaje;
        EXPECT_EQ(e.ObtenerUrlPublicaCatalogo(QStringLiteral("tienda"), 15, c.ref, mensaje), c.url) << c.ref;
        EXPECT_EQ(mensaje, c.mensaje) << c.ref;
    }
    // The redirection was not followed: one request per call.
    EXPECT_EQ(s.pedidos.load(), int(std::size(casos)));

    // A held reply: the caller's events run while it waits.
    bool atendido = false;
    // The timer can fire only if events are processed during the call. A call that blocked would
    // return with atendido still false.
    QTimer::singleShot(50, [&] { atendido = true; });
    QString mensaje;
    EXPECT_EQ(e.ObtenerUrlPublicaCatalogo(QStringLiteral("tienda"), 15, 12, mensaje), "https://" + kHost + "/c/12");
    EXPECT_TRUE(atendido);
}

TEST_F(Enlace, TheKeyGoesOnlyToTheConfiguredServiceAndAMissingOneIsNamed)
{
    // Needs no replies, because this server is there only to count requests that should not come.
    ServidorHttp s({});
    const QString base = EnlacePublico::RaizUrl(s.base());
    // Allows another address than the one in the path, which is what makes the next call refuse.
    ini(QStringLiteral("QueltaCore"), QStringLiteral("Bases"), QStringLiteral("https://") + kHost);
    const EnlacePublico e({base + QStringLiteral("/tienda/15"), QString(), QString()});
    QString mensaje;
    EXPECT_EQ(e.ObtenerUrlPublicaCatalogo(QStringLiteral("tienda"), 15, 3, mensaje), "");
    EXPECT_EQ(mensaje, QStringLiteral("La direccion ") + base
                           + QStringLiteral(" no es la del servicio central configurado. No se envio la clave."));
    // The refusal must come before any connection, not just leave out the key header.
    EXPECT_EQ(s.pedidos.load(), 0);

    // The arguments are checked before anything is sent.
    permite(s);
    // The base is allowed by now, so only the arguments can stop these calls. Each case spoils a
    // single one: a blank type, a blank web id, base id 0 and a negative reference.
    const struct {
        QString tipo, idWeb;
        int idBase, ref;
        const char* mensaje;
    } faltas[] = {
        {QStringLiteral(" "), QStringLiteral("t"), 1, 1, "Falta el tipo de recurso publico."},
        {QStringLiteral("catalogo"), QStringLiteral(" "), 1, 1, "Falta IdWeb para solicitar el enlace publico."},
        {QStringLiteral("catalogo"), QStringLiteral("t"), 0, 1, "Falta IdBase para solicitar el enlace publico."},
        {QStringLiteral("catalogo"), QStringLiteral("t"), 1, -2, "Falta Id de referencia para solicitar el enlace publico."},
    };
    for (const auto& f : faltas) {
        // mensaje is shared by all the cases, so each call must replace the text left by the one
        // before.
        EXPECT_EQ(e.ObtenerUrlPublica(f.tipo, f.idWeb, f.idBase, f.ref, mensaje), "");
        EXPECT_EQ(mensaje, QLatin1String(f.mensaje));
    }
    EXPECT_EQ(s.pedidos.load(), 0);

    // A service that does not answer: the client's reason.
    const QString muerta = QStringLiteral("http://127.0.0.1:1");
    // The dead address has to be allowed too, or the call would end with the refusal above and
    // never try to connect.
    ini(QStringLiteral("QueltaCore"), QStringLiteral("Bases"), muerta);
    const EnlacePublico sinServicio({muerta + QStringLiteral("/tienda/15"), QString(), QString()});
    EXPECT_EQ(sinServicio.ObtenerUrlPublicaCatalogo(QStringLiteral("tienda"), 15, 3, mensaje), "");
    EXPECT_EQ(mensaje, QStringLiteral("No se pudo obtener el enlace publico del catalogo.\r\nNo se pudo conectar con el servicio"));
}

TEST(EnlaceTienda, TheShopLinkJoinsTheAccountAndTheCatalogue)
{
    const QString s = QStringLiteral("tienda.example/shop");
    // Account and catalogue are joined as text, not added: "0057" and 3 give 573. An account of
    // digits loses its leading zeros but keeps at least one digit, so "000" and 5 give 05, and a
    // blank account counts as 0, which makes 012 with catalogue 12. Twenty digits stay whole, more
    // than a 64-bit integer holds. Catalogue 0 adds modo=catalogo even when the flag is off.
    const struct {
        const char* cuenta;
        int catalogo;
        bool modoCatalogo;
        const char* enlace;
    } casos[] = {
        {"0057", 3, false, "https://tienda.example/shop?catalogo=573&op=articulos&idrubro=ALL"},
        {"0057", 0, false, "https://tienda.example/shop?catalogo=570&op=articulos&idrubro=ALL&modo=catalogo"},
        {"57", 3, true, "https://tienda.example/shop?catalogo=573&op=articulos&idrubro=ALL&modo=catalogo"},
        {" ", 12, false, "https://tienda.example/shop?catalogo=012&op=articulos&idrubro=ALL"},
        // an account with letters as the store's rows and the picture
        // folder name it
        {"K7", 2, false, "https://tienda.example/shop?catalogo=K72&op=articulos&idrubro=ALL"},
        {" K71 ", 1, false, "https://tienda.example/shop?catalogo=K711&op=articulos&idrubro=ALL"},
        // only digits alone make a number: these are no exponents
        {"1E5", 1, false, "https://tienda.example/shop?catalogo=1E51&op=articulos&idrubro=ALL"},
        {"2D3", 4, false, "https://tienda.example/shop?catalogo=2D34&op=articulos&idrubro=ALL"},
        {"0x1A", 1, false, "https://tienda.example/shop?catalogo=0x1A1&op=articulos&idrubro=ALL"},
        {"000", 5, false, "https://tienda.example/shop?catalogo=05&op=articulos&idrubro=ALL"},
        {"12345678901234567890", 1, false,
         "https://tienda.example/shop?catalogo=123456789012345678901&op=articulos&idrubro=ALL"},
        // a stored account the settings window would refuse stays one value
        {"a&b", 1, false, "https://tienda.example/shop?catalogo=a%26b1&op=articulos&idrubro=ALL"},
    };
    // The address goes in with blanks around it and without a scheme; the link must come out
    // trimmed and with https in front.
    for (const auto& c : casos)
        EXPECT_EQ(EnlacePublico::EnlaceTienda(" " + s + " ", QLatin1String(c.cuenta), c.catalogo, c.modoCatalogo),
                  QLatin1String(c.enlace))
            << c.cuenta << " " << c.catalogo;
    // Blanks around the number are accepted. Whatever is not a number gives 0, and so does
    // 99999999999, which is beyond the 2147483647 an int can hold.
    EXPECT_EQ(EnlacePublico::Numero(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(EnlacePublico::Numero(QStringLiteral("")), 0);
    EXPECT_EQ(EnlacePublico::Numero(QStringLiteral("abc")), 0);
    EXPECT_EQ(EnlacePublico::Numero(QStringLiteral("99999999999")), 0);
}

}  // namespace
