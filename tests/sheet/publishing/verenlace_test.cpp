// "Ver Catalogo": the link the load composed or asked for, kept, rebuilt
// or refused with its warning, and opened, as the operator uses it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/archivoini.h"
#include "publicar_fixture.h"
#include "servidorhttp.h"

namespace {

using namespace publicartest;

// A suite name of its own over the shared fixture, with nothing added.
class VerEnlace : public ProgramaPublicar {};

TEST_F(VerEnlace, TheSpreadsheetsStartGivesTheCatalogueLinkWhichStaysUntilCleared)
{
    cfg("SHOPCART_SERVER", "tienda.example.com");
    cfg("FTP_CODIGOCTA", "0057");
    // The line the spreadsheet's "Publicar Lista" gives.
    FrmSubirWeb* w = arranca(QStringLiteral("0 |ModoCatalogo"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblTitulo->text(), "Publicar Catalogo Nro 0");
    // Account 0057 without its zeros and catalogue 0 give 570, and the mode adds the last
    // parameter. In shop mode 0 is thus a usable number, which the central mode refuses.
    const QString compuesto = QStringLiteral("https://tienda.example.com?catalogo=570&op=articulos&idrubro=ALL&modo=catalogo");
    EXPECT_EQ(w->txtLink->text(), compuesto);
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    // Openings and messages come back as text in one list, an opening as abre| and the address.
    // Each call returns just what was noted since the one before.
    EXPECT_EQ(avisos(), QStringList{"abre|" + compuesto});

    // A link typed by the operator is opened as it stands and is not composed again.
    escribe(w->txtLink, QStringLiteral("https://otro.example/mio"));
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("abre|https://otro.example/mio")});
    EXPECT_EQ(w->txtLink->text(), "https://otro.example/mio");

    // An empty box is the signal to compose the link anew from the settings.
    escribe(w->txtLink, QString());
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{"abre|" + compuesto});
}

TEST_F(VerEnlace, CentralModeWarnsWhatIsMissingAndOpensTheServicesLink)
{
    // The server knows this one path; another base, as in otra/15, gets a 404.
    testsupport::ServidorHttp s({{"/api/public-links/catalogo/tienda/15/4", {200, R"({"ok": true, "url": "https://x/c/4"})"}}});
    const QString base = EnlacePublico::RaizUrl(s.base());
    ini(QStringLiteral("QueltaCore"), QStringLiteral("Bases"), base);
    ini(QStringLiteral("QueltaCore"), QStringLiteral("Host"), QStringLiteral("catalogos.central.example"));
    cfg("CATALOGOS-ConfigurarWeb", "SI");
    cfg("CATALOGOS-RutaWeb", base + "/tienda/15");
    const QString enlace = QStringLiteral("https://catalogos.central.example/c/4");

    FrmSubirWeb* w = arranca(QStringLiteral("4"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtLink->text(), enlace);
    EXPECT_TRUE(avisos().isEmpty());
    // The path field is locked in central mode, so the edit lock has to be opened before anything
    // can be typed there.
    testsupport::op().pushText(QStringLiteral("wirt@3906"));
    QTest::mouseClick(w->cmdEditar, Qt::LeftButton);
    // Discards what unlocking noted, so that the next comparison sees the first click alone.
    avisos();
    QLineEdit* ruta = w->campo(QStringLiteral("CATALOGOS-RutaWeb"));
    const QString aviso = QStringLiteral("Aviso|48|");

    // A path without an IdWeb, then without an IdBase: the link stays.
    escribe(ruta, base + "/");
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{aviso + "No se pudo determinar el IdWeb a partir de la ruta publica configurada en "
                                            "CATALOGOS-RutaWeb."});
    // The last part of the path is taken as the IdWeb and the one before it as the IdBase. With
    // /tienda alone the IdWeb is found and the IdBase is missing, hence a different warning.
    escribe(ruta, base + "/tienda");
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{aviso + "No se pudo determinar el IdBase del catalogo. Verifique la configuracion IDBASE."});
    EXPECT_EQ(w->txtLink->text(), enlace);

    // The service does not know it: the box is left empty, nothing opens.
    escribe(ruta, base + "/otra/15");
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{aviso + "No se encontro el endpoint de enlaces publicos en QueltaCore (HTTP 404).\r\nno\r\n"
                                            "URL: " + base + "/api/public-links/catalogo/otra/15/4"});
    EXPECT_EQ(w->txtLink->text(), "");

    // The box is empty after the failure, so the right path must fill it again before the link
    // opens.
    escribe(ruta, base + "/tienda/15");
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{"abre|" + enlace});
    EXPECT_EQ(w->txtLink->text(), enlace);

    // No catalogue chosen.
    w->catalogo = QStringLiteral("0");
    // The number is refused before the link is touched, so the box keeps the good one.
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{aviso + "Debe seleccionar un catalogo valido antes de generar el enlace publico."});
    EXPECT_EQ(w->txtLink->text(), enlace);
    // Empties the two station settings, which pointed at this test's own server.
    for (const char* k : {"Bases", "Host"})
        ini(QStringLiteral("QueltaCore"), QLatin1String(k), QString());
}

}  // namespace
