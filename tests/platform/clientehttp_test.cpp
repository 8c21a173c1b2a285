// The HTTP client's headers, its status line and its choice to follow a
// redirection or hand it back, against a server on loopback.
#include <gtest/gtest.h>

#include "platform/clientehttp.h"
#include "servidorhttp.h"

namespace {

using testsupport::ServidorHttp;

// The path goes without its leading slash, since base() already ends in one: "viejo" is asked for
// as /viejo. The time limits make a stalled exchange fail instead of holding up the run.
ClienteHttp::Pedido pedido(const ServidorHttp& s, const QString& ruta)
{
    ClienteHttp::Pedido p;
    p.direccion = s.base() + ruta;
    p.segundosConexion = 5;
    p.segundosTotal = 10;
    return p;
}

TEST(ClienteHttp, SendsItsHeadersInOrderAndReadsTheStatusReason)
{
    ServidorHttp s({{"/a", {404, "falta", 0, "", "Not Found"}}});
    ClienteHttp::Pedido p = pedido(s, "a");
    p.cabeceras = {{"Accept", "application/json"}, {"X-Uno", "1"}, {"X-Dos", "dos dos"}};
    const ClienteHttp::Respuesta r = ClienteHttp::Obtiene(p);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.textoEstado, "Not Found");
    EXPECT_EQ(r.cuerpo, "falta");
    ASSERT_EQ(s.cabecerasPedidas().size(), 1u);
    std::vector<std::string> propias;
    int accept = 0;
    // Copied by value, so the loop does not depend on how long the returned list lives.
    const auto cabeceras0 = s.cabecerasPedidas().at(0);
    for (const std::string& l : cabeceras0) {
        if (l.rfind("X-", 0) == 0 || l.rfind("Accept", 0) == 0)
            propias.push_back(l);
        // The prefix test yields a bool, which adds 1 for each Accept header sent.
        accept += l.rfind("Accept:", 0) == 0;
    }
    // The given Accept replaces the client's own.
    EXPECT_EQ(accept, 1);
    EXPECT_EQ(propias, (std::vector<std::string>{"Accept: application/json", "X-Uno: 1", "X-Dos: dos dos"}));
}

TEST(ClienteHttp, ARedirectionIsFollowedOnlyWhenAskedFor)
{
    ServidorHttp s({{"/viejo", {302, "", 0, "Location: /nuevo\r\n", "Found"}}, {"/nuevo", {200, "aqui"}}});
    // Redirections are followed by default here: the 302 leads the client to /nuevo, and the
    // caller sees only the final answer.
    ClienteHttp::Pedido p = pedido(s, "viejo");
    ClienteHttp::Respuesta r = ClienteHttp::Obtiene(p);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.cuerpo, "aqui");
    EXPECT_EQ(s.rutasPedidas(), (std::vector<std::string>{"/viejo", "/nuevo"}));

    // Handed back, a 302 is a normal result with no error text. The server's count goes from 2 to
    // 3, so /nuevo was not asked for again.
    p.sigueRedirecciones = false;
    r = ClienteHttp::Obtiene(p);
    EXPECT_EQ(r.status, 302);
    EXPECT_EQ(r.textoEstado, "Found");
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(s.rutasPedidas().size(), 3u);
}

TEST(ClienteHttp, AHeaderThatWouldSplitTheRequestIsRefusedUnsent)
{
    ServidorHttp s({{"/a", {200, "ok"}}});
    // The cases are a full line break and a lone LF in the value, an empty name, and a colon
    // inside the name.
    for (const auto& [nombre, valor] : std::vector<std::pair<QByteArray, QByteArray>>{
             {"X-Base", "DEMO\r\nX-Otra: 1"}, {"X-Base", "DEMO\nX"}, {"", "x"}, {"X:Y", "z"}}) {
        ClienteHttp::Pedido p = pedido(s, "a");
        p.cabeceras = {{nombre, valor}};
        const ClienteHttp::Respuesta r = ClienteHttp::Obtiene(p);
        EXPECT_EQ(r.status, 0) << nombre.constData();
        EXPECT_EQ(r.error, "Cabecera no valida en el pedido");
    }
    // Status 0 alone could also mean a failed exchange; the server's own count proves that nothing
    // was sent.
    EXPECT_EQ(s.pedidos.load(), 0);
}

}  // namespace
