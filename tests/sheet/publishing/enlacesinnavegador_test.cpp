// "Ver Catalogo" where the link cannot be made or opened: a shop without
// its site says the site is missing (never "https://?catalogo=..."), and a
// station where no browser opens says so with the link to copy.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "publicar_fixture.h"

namespace {

using namespace publicartest;

class EnlaceSinNavegador : public ProgramaPublicar {};

TEST_F(EnlaceSinNavegador, WithoutTheShopsSiteTheLinkSaysTheSiteIsMissing)
{
    sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'SHOPCART_SERVER'"));
    cfg("FTP_CODIGOCTA", "0057");
    FrmSubirWeb* w = arranca(QStringLiteral("0 |ModoCatalogo"));
    ASSERT_TRUE(w);
    avisos();
    EXPECT_EQ(w->txtLink->text(), "");
    EXPECT_TRUE(w->txtLink->placeholderText().startsWith("Falta configurar el Sitio Web de la tienda"))
        << w->txtLink->placeholderText().toStdString();
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{"Aviso|48|Falta configurar el Sitio Web de la tienda (SHOPCART_SERVER): el "
                                    "catalogo no tiene enlace publico."});
    EXPECT_EQ(w->txtLink->text(), "");
}

TEST_F(EnlaceSinNavegador, WhereNoBrowserOpensTheLinkIsShownToCopy)
{
    cfg("SHOPCART_SERVER", "tienda.example.com");
    cfg("FTP_CODIGOCTA", "0057");
    FrmSubirWeb* w = arranca(QStringLiteral("0 |ModoCatalogo"));
    ASSERT_TRUE(w);
    avisos();
    const QString enlace = QStringLiteral("https://tienda.example.com?catalogo=570&op=articulos&idrubro=ALL&modo=catalogo");
    ASSERT_EQ(w->txtLink->text(), enlace);
    testsupport::op().pushAnswer(0);   // no browser opened it
    QTest::mouseClick(w->CmdVerCatalogo, Qt::LeftButton);
    EXPECT_EQ(avisos(), (QStringList{"abre|" + enlace, "Aviso|48|No se pudo abrir un navegador en este equipo. Copie "
                                                       "el enlace del catalogo:\r\n" + enlace}));
    EXPECT_EQ(w->txtLink->selectedText(), enlace);
}

}  // namespace
