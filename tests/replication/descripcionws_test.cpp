// The item web service's description of a new code, against a loopback
// HTTP server and the configuration of a real database.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "../core/cfg_fixture.h"
#include "platform/archivoini.h"
#include "replication/descripcionws.h"
#include "servidorhttp.h"
#include "testsupport.h"

namespace {

using testsupport::ServidorHttp;

// Each test gets a SQLite base of its own and starts without Kestrum.INI. The file is removed
// before and after, so a SegundosTotal written by one test cannot change the time limit of
// another.
class DescripcionWS : public ::testing::Test {
protected:
    void SetUp() override
    {
        cfgtest::abreBase(Engine::SQLite, QStringLiteral("DESCWS"));
        QFile::remove(ArchivoIni::RutaArchivo(QStringLiteral("Kestrum.INI")));
    }
    void TearDown() override
    {
        QFile::remove(ArchivoIni::RutaArchivo(QStringLiteral("Kestrum.INI")));
        cfgtest::cierraBase();
    }
    static void cfg(const QString& clave, const QString& valor)
    {
        // The key's old row goes first, so setting a key twice leaves one value. The cache is
        // released last, because settings already read would otherwise hide the new row.
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ")
                                        + DB_Dll::SQLValue(clave));
        cfgtest::fila(clave, valor);
        ModGlobal::LiberaCacheCfg();
    }
};

TEST_F(DescripcionWS, RepliesAndSettingsAsATable)
{
    // The last path is percent-encoded on purpose: for the code AB/CD?EF#G, a bare "?" would start
    // a query and a bare "#" a fragment, and the service would be asked for another item.
    ServidorHttp srv({
        {"/ws/12345678", {200, R"({"descripcion":"Yerba mate 1 kg","descRubro":"Almacen"})"}},
        {"/ws/ARRAY0001", {200, R"([{"descripcion":"Azucar [refinada] 1 kg"}])"}},
        {"/ws/BLANCOS01", {200, R"({"descripcion":"    "})"}},
        {"/ws/LEADING01", {200, R"({"descripcion":"   Sal fina  "})"}},
        {"/ws/ANIDADO01", {200, R"({"item":{"descripcion":"no cuenta"}})"}},
        {"/ws/PAGINA001", {500, "<html><body>Error interno</body></html>"}},
        {"/ws/NUMERO001", {200, R"({"descripcion":12345})"}},
        {"/ws/AB%2FCD%3FEF%23G", {200, R"({"descripcion":"escapado"})"}},
    });
    const QString base = srv.base() + QStringLiteral("ws/");
    struct Caso {
        const char* permite;
        const char* ws;
        const char* codigo;
        const char* descripcion;
        bool pide;   // the service was asked
    };
    const std::string b = base.toStdString();
    // Only the exact text "SI" permits the request. The code's length counts after trimming: "
    // 1234567 " has nine characters but seven without blanks, and is not asked for, while eight
    // are enough. A null ws stands for the loopback address.
    const Caso casos[] = {
        {"SI", nullptr, "  12345678  ", "Yerba mate 1 kg", true},
        {"si", nullptr, "12345678", "", false},
        {"SI ", nullptr, "12345678", "", false},
        {nullptr, nullptr, "12345678", "", false},
        {"SI", nullptr, "1234567", "", false},
        {"SI", nullptr, " 1234567 ", "", false},
        {"SI", "", "12345678", "", false},
        {"SI", "   ", "12345678", "", false},
        {"SI", nullptr, "ARRAY0001", "Azucar refinada 1 kg", true},
        {"SI", nullptr, "BLANCOS01", "", true},
        {"SI", nullptr, "LEADING01", "   Sal fina  ", true},
        {"SI", nullptr, "ANIDADO01", "", true},
        {"SI", nullptr, "PAGINA001", "", true},
        {"SI", nullptr, "NUMERO001", "12345", true},
        {"SI", nullptr, "AB/CD?EF#G", "escapado", true},
        {"SI", nullptr, "NOEXISTE1", "", true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        if (k.permite)
            cfg(QStringLiteral("ArticulosPermitealtaAutomatica"), QLatin1String(k.permite));
        // The blanks belong to the null case only, so each case that reaches the server also shows
        // that blanks around the address do no harm.
        cfg(QStringLiteral("WSArticulos"), k.ws ? QLatin1String(k.ws) : QStringLiteral("  ") + base + "  ");
        ModGlobal::LiberaCacheCfg();
        // The server is shared by all cases, so the difference is what counts. An empty
        // description alone would not tell a request never made (1234567) from one with a useless
        // reply (BLANCOS01).
        const int antes = srv.pedidos;
        EXPECT_EQ(RT_ARTICULOS::ObtieneDescripcionWS(QLatin1String(k.codigo)), QString::fromUtf8(k.descripcion));
        EXPECT_EQ(srv.pedidos - antes, k.pide ? 1 : 0);
    }
}

TEST_F(DescripcionWS, AServiceThatDoesNotAnswerReleasesTheCaller)
{
    ServidorHttp srv({{"/ws/12345678", {200, R"({"descripcion":"tarde"})", 4000}}});
    cfg(QStringLiteral("ArticulosPermitealtaAutomatica"), QStringLiteral("SI"));
    cfg(QStringLiteral("WSArticulos"), srv.base() + QStringLiteral("ws/"));
    ASSERT_TRUE(ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("ProductInfo"),
                                      QStringLiteral("SegundosTotal"), QStringLiteral("1")));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(RT_ARTICULOS::ObtieneDescripcionWS(QStringLiteral("12345678")), QString());
    // The bound lies between the one second set in SegundosTotal and the 4000 ms of the reply: a
    // caller that waited for the answer would fail here, and a slow machine still has room.
    EXPECT_LT(t.elapsed(), 3000);
}

}  // namespace
