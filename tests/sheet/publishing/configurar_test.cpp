// The tab "Configurar" as the operator uses it through the program's own
// start-up on a demo copy: the maker's-servers box with and without the
// store's row, the saves of both frames, the central-catalogue box and a
// save the database refuses.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "publicar_fixture.h"
#include "sheet/publishing/transferencia.h"

namespace {

using namespace publicartest;

class Configurar : public ProgramaPublicar {
protected:
    FrmSubirWeb* abreConfigurar(const QString& adicional = QStringLiteral("3"))
    {
        FrmSubirWeb* w = arranca(adicional);
        if (w)
            QTest::mouseClick(w->SSTab1->tabBar(), Qt::LeftButton, {}, w->SSTab1->tabBar()->tabRect(1).center());
        return w;
    }
    // A click on the box's square.
    static void marca(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }
    QStringList filasTpv()
    {
        QStringList r;
        {
            QSqlDatabase c = testsupport::conexionSqlite(QStringLiteral("publicar_tpv"), base);
            QSqlQuery q(QStringLiteral("SELECT CODIGO, Sucursal, Descripcion, INTERNET, Server, Dbname, Usuario, "
                                       "Password, Puerto FROM V_TA_TPV ORDER BY CODIGO"),
                        c);
            while (q.next()) {
                QStringList f;
                for (int i = 0; i < 9; ++i)
                    f << q.value(i).toString().trimmed();
                r << f.join(u'|');
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("publicar_tpv"));
        return r;
    }
    int filasCfg() { return valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")).toInt(); }
    void esperaServidores(FrmSubirWeb* w, bool bloqueados)
    {
        for (const QString& c : FrmSubirWeb::CamposServidor()) {
            EXPECT_EQ(w->campo(c)->isEnabledTo(w->campo(c)->parentWidget()), !bloqueados) << c.toStdString();
            EXPECT_EQ(w->campo(c)->echoMode(), bloqueados ? QLineEdit::Password : QLineEdit::Normal) << c.toStdString();
        }
    }
};

TEST_F(Configurar, TheServersBoxStoresTheMakersServersAndAddsTheStoresRowOnce)
{
    ini(QStringLiteral("ServidoresCatalogo"), QStringLiteral("ServidorMySQL"), QStringLiteral("127.0.0.1"));
    cfg("SHOPCART_CARPETAIMG", "Imagenes\\Web");
    cfg("EMAIL_DE", "pedidos@example.com");
    FrmSubirWeb* w = abreConfigurar();
    ASSERT_TRUE(w);
    EXPECT_TRUE(filasTpv().isEmpty());

    marca(w->chkCfgServerQuelta);
    ASSERT_TRUE(w->chkCfgServerQuelta->isChecked());
    EXPECT_EQ(filasTpv(), QStringList{QStringLiteral(
                              "9999|9999|Tienda Catalogo|1|127.0.0.1|quelta_catalogo|catalogo||3306")});
    const struct {
        const char* clave;
        const char* valor;
    } guardadas[] = {
        {"CATALOGO_SERVER_QUELTA", "SI"}, {"SHOPCART_SERVER", "www.quelta.com.ar/catalogo"},
        {"SHOPCART_USER", "catalogo@quelta.com.ar"}, {"SHOPCART_PASS", ""},
        {"DIR_WEB_IMG", "catalogo/assets/images/"}, {"SHOPCART_CARPETAIMG", "Imagenes\\Web"},
        {"EMAIL_DE", "pedidos@example.com"}, {"FTP_CODIGOCTA", ""},
    };
    for (const auto& g : guardadas)
        EXPECT_EQ(cfgGuardada(QLatin1String(g.clave)).toString(), QLatin1String(g.valor)) << g.clave;
    EXPECT_EQ(w->LblGrabado_->text(), "Grabado correctamente!.");
    esperaServidores(w, true);
    EXPECT_EQ(QOLMySQL::gServidorFTP, "www.quelta.com.ar/catalogo");
    EXPECT_EQ(QOLMySQL::gUsuarioFTP, "catalogo@quelta.com.ar");
    // the maker's passwords stay in the station's settings, read from there
    EXPECT_EQ(QOLMySQL::gPasswordFTP, "Kebo6143");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE VALOR LIKE '%Kebo6143%' OR VALORAUX LIKE '%Kebo6143%'")
                  .toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TA_TPV WHERE Password = 'Tm8qLe2RbZs5Nx9K'").toInt(), 0);

    // Cleared: the nine fields open up empty and nothing is stored.
    const int antes = filasCfg();
    marca(w->chkCfgServerQuelta);
    esperaServidores(w, false);
    for (const QString& c : FrmSubirWeb::CamposServidor())
        EXPECT_EQ(w->campo(c)->text(), "") << c.toStdString();
    EXPECT_EQ(cfgGuardada(QStringLiteral("CATALOGO_SERVER_QUELTA")).toString(), "SI");
    EXPECT_EQ(filasCfg(), antes);

    // "Grabar" with the fields empty stores them and "NO"; the empty fields
    // are no store, so no second point of sale appears, now or later.
    sql(QStringLiteral("DELETE FROM V_TA_TPV"));
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(w->CmdGuardar, Qt::LeftButton);
    EXPECT_EQ(cfgGuardada(QStringLiteral("CATALOGO_SERVER_QUELTA")).toString(), "NO");
    EXPECT_EQ(cfgGuardada(QStringLiteral("SHOPCART_SERVER")).toString(), "");
    EXPECT_TRUE(filasTpv().isEmpty());
    EXPECT_EQ(w->LblGrabado_->text(), "Grabado correctamente!.");

    // With the store's row there, the box stores the settings and the row
    // keeps its own values.
    filaTienda(QStringLiteral("propio.example"), QStringLiteral("mia"), QStringLiteral("yo"), QStringLiteral("x"),
               QStringLiteral("3306"), QStringLiteral("9990"));
    const QStringList fila = filasTpv();
    marca(w->chkCfgServerQuelta);
    EXPECT_EQ(filasTpv(), fila);
    EXPECT_EQ(cfgGuardada(QStringLiteral("CATALOGO_SERVER_QUELTA")).toString(), "SI");
    EXPECT_EQ(w->campo(QStringLiteral("SERVER"))->text(), "127.0.0.1");
    esperaServidores(w, true);
    EXPECT_TRUE(avisos().isEmpty());
}

TEST_F(Configurar, OpeningWithTheMakersServersMasksTheStoredValuesAndStoresNothing)
{
    cfg("CATALOGO_SERVER_QUELTA", "si");
    cfg("SHOPCART_SERVER", "www.quelta.com.ar/catalogo");
    cfg("SHOPCART_CARPETAIMG", "Imagenes\\Web");
    filaTienda(QStringLiteral("10.0.0.5"), QStringLiteral("catalogo"), QStringLiteral("web"), QStringLiteral("x"),
               QStringLiteral("3306"));
    const int antes = filasCfg();
    FrmSubirWeb* w = abreConfigurar();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->chkCfgServerQuelta->isChecked());
    esperaServidores(w, true);
    EXPECT_EQ(w->campo(QStringLiteral("FTPSERVER"))->text(), "www.quelta.com.ar/catalogo");
    EXPECT_EQ(w->campo(QStringLiteral("SERVER"))->text(), "10.0.0.5");
    EXPECT_EQ(filasCfg(), antes);
    EXPECT_EQ(w->LblGrabado_->text(), "");
}

// An earlier version stored the maker's passwords in clear: the site's
// password and the store row's.  "Grabar" with the box ticked empties both;
// a password of the shop's own stays.
TEST_F(Configurar, GrabarEmptiesTheMakersPasswordsAnEarlierVersionStored)
{
    for (const bool delFabricante : {true, false}) {
        SCOPED_TRACE(delFabricante ? "the maker's" : "the shop's own");
        const QString ftp = delFabricante ? QStringLiteral("Kebo6143") : QStringLiteral("propia");
        const QString fila = delFabricante ? QStringLiteral("Tm8qLe2RbZs5Nx9K") : QStringLiteral("viejafila");
        sql(QStringLiteral("DELETE FROM V_TA_TPV"));
        sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('CATALOGO_SERVER_QUELTA', "
                           "'SHOPCART_SERVER', 'SHOPCART_PASS')"));
        cfg("CATALOGO_SERVER_QUELTA", "SI");
        cfg("SHOPCART_SERVER", "www.quelta.com.ar/catalogo");
        cfg("SHOPCART_PASS", ftp);
        filaTienda(QStringLiteral("10.0.0.5"), QStringLiteral("catalogo"), QStringLiteral("web"), fila,
                   QStringLiteral("3306"));
        FrmSubirWeb* w = abreConfigurar();
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->chkCfgServerQuelta->isChecked());
        QTest::mouseClick(w->CmdGuardar, Qt::LeftButton);
        EXPECT_EQ(w->LblGrabado_->text(), "Grabado correctamente!.");
        EXPECT_EQ(cfgGuardada(QStringLiteral("SHOPCART_PASS")).toString(), delFabricante ? QString() : ftp);
        EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(Password, '') FROM V_TA_TPV")).toString(),
                  delFabricante ? QString() : fila);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE VALOR LIKE '%Kebo6143%' OR VALORAUX LIKE "
                        "'%Kebo6143%'").toInt(), 0);
        // the upload still signs in with the maker's password
        EXPECT_EQ(QOLMySQL::gPasswordFTP, "Kebo6143");
        delete Publicar::actual();
        ModGlobal::FinDeSesion();
    }
}

TEST_F(Configurar, TheCentralCatalogueBoxCompletesOnlyEmptyFieldsAndItsFrameSaves)
{
    FrmSubirWeb* w = abreConfigurar();
    ASSERT_TRUE(w);
    QLineEdit* idBase = w->campo(QStringLiteral("IDBASE"));
    QLineEdit* ruta = w->campo(QStringLiteral("CATALOGOS-RutaWeb"));
    // Missing settings load as one blank, which is a text: not completed.
    marca(w->chkCfgCatalogoWeb);
    EXPECT_FALSE(w->FrmCatalogoWeb->isHidden());
    EXPECT_FALSE(w->Frame4->isHidden());
    EXPECT_TRUE(w->CmdPublicar->isHidden());
    EXPECT_EQ(idBase->text(), " ");
    EXPECT_EQ(ruta->text(), " ");
    avisos();
    marca(w->chkCfgCatalogoWeb);
    EXPECT_TRUE(w->FrmCatalogoWeb->isHidden());
    EXPECT_FALSE(w->CmdPublicar->isHidden());
    // Shop mode again: without the shop's site there is no link, the box
    // says what is missing.
    EXPECT_EQ(w->txtLink->text(), "");
    EXPECT_TRUE(w->txtLink->placeholderText().startsWith("Falta configurar el Sitio Web de la tienda"));

    // Emptied behind the edit code: the base id, then the path from it.
    marca(w->chkCfgCatalogoWeb);
    testsupport::op().pushText(QStringLiteral("Wirt@3906"));
    QTest::mouseClick(w->cmdEditar, Qt::LeftButton);
    ASSERT_EQ(w->cmdEditar->text(), "Bloquear edicion") << avisos().join("\n").toStdString();
    escribe(idBase, QString());
    escribe(ruta, QString());
    marca(w->chkCfgCatalogoWeb);
    marca(w->chkCfgCatalogoWeb);
    EXPECT_EQ(idBase->text(), "0");
    EXPECT_EQ(ruta->text(), "https://core.quelta.com.ar//0/");
    // Catalogue 3, but the path names no catalogue of the service.
    const QStringList sinEnlace = avisos();
    ASSERT_FALSE(sinEnlace.isEmpty());
    EXPECT_TRUE(sinEnlace.last().startsWith("Aviso|48|No se pudo determinar el Id")) << sinEnlace.last().toStdString();
    EXPECT_EQ(w->txtLink->text(), "");

    // The frame's "Grabar": its settings, the link rebuilt, the QR box
    // offered once the flag is stored.
    escribe(ruta, QStringLiteral("https://central.example/tienda/15/"));
    escribe(w->campo(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO")), QStringLiteral(" Mi tienda "));
    escribe(w->campo(QStringLiteral("CAT_CodigoQuelta")), QStringLiteral("0057 "));
    marca(w->chkCfgQrPredeterminado);
    EXPECT_TRUE(w->chkQrPredeterminado->isHidden());
    QTest::mouseClick(w->cmdGrabar, Qt::LeftButton);
    const struct {
        const char* clave;
        const char* valor;
    } guardadas[] = {
        {"CATALOGOS-NOMBRE-PUBLICO", "Mi tienda"}, {"CATALOGOS-RutaWeb", "https://central.example/tienda/15/"},
        {"CATALOGOS-ConfigurarWeb", "SI"}, {"CATALOGOS-QR-USAR-PRED", "SI"}, {"FTP_CODIGOCTA", "0057"},
        {"QUELTACORE_IDBASE", "0"},
    };
    for (const auto& g : guardadas)
        EXPECT_EQ(cfgGuardada(QLatin1String(g.clave)).toString(), QLatin1String(g.valor)) << g.clave;
    EXPECT_EQ(w->LblGrabado_->text(), "Grabado correctamente!.");
    EXPECT_FALSE(w->chkQrPredeterminado->isHidden());
    EXPECT_TRUE(w->chkQrPredeterminado->isChecked());
    // The link was asked of the central service, which is not this one's.
    const QStringList a = avisos();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a.last().contains("no es la del servicio central configurado")) << a.last().toStdString();

    // "Copiar" beside an empty link asks for it first and copies nothing.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    QTest::mouseClick(w->CmdCopiarLink, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "antes");
    EXPECT_EQ(avisos().size(), 1);
}

TEST_F(Configurar, ASaveTheDatabaseRefusesSaysSoInsteadOfSaved)
{
    FrmSubirWeb* w = abreConfigurar();
    ASSERT_TRUE(w);
    {
        QSqlDatabase c = testsupport::conexionSqlite(QStringLiteral("publicar_renombra"), base);
        QString error;
        ASSERT_TRUE(testsupport::renombraTabla(c, QStringLiteral("TA_CONFIGURACION"), QStringLiteral("TA_CFG_APARTE"),
                                               &error))
            << error.toStdString();
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("publicar_renombra"));
    escribe(w->campo(QStringLiteral("FTPSERVER")), QStringLiteral("sitio.example"));
    QTest::mouseClick(w->CmdGuardar, Qt::LeftButton);
    EXPECT_TRUE(w->LblGrabado_->text().startsWith("No se grabo la configuracion: ")) << w->LblGrabado_->text().toStdString();
    EXPECT_TRUE(w->LblGrabado_->text().contains("TA_CONFIGURACION", Qt::CaseInsensitive))
        << w->LblGrabado_->text().toStdString();
    marca(w->chkCfgCatalogoWeb);
    QTest::mouseClick(w->cmdGrabar, Qt::LeftButton);
    EXPECT_TRUE(w->LblGrabado_->text().startsWith("No se grabo la configuracion: "));
}

// Each frame shows what is stored when it is shown, and its "Grabar" stores
// only what the operator changed in it: the account code saved by the site
// frame survives the catalogue frame's save, the code typed in the
// catalogue frame reaches the site frame, and a save with nothing changed
// leaves the table as it was.
TEST_F(Configurar, EachFrameShowsTheStoredSettingsAndSavesOnlyWhatWasChanged)
{
    cfg("QUELTACORE_IDBASE", "15");
    cfg("CATALOGOS-RutaWeb", "https://central.example/tienda/15/");
    FrmSubirWeb* w = abreConfigurar();
    ASSERT_TRUE(w);
    const auto tabla = [this] {
        QStringList t;
        {
            QSqlDatabase c = testsupport::conexionSqlite(QStringLiteral("publicar_cfg"), base);
            QSqlQuery q(QStringLiteral("SELECT CLAVE, GRUPO, VALOR, VALORAUX FROM TA_CONFIGURACION ORDER BY CLAVE, GRUPO"), c);
            while (q.next())
                t << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString() + "|"
                         + q.value(3).toString();
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("publicar_cfg"));
        return t;
    };
    const auto cambios = [](const QStringList& antes, const QStringList& despues) {
        QStringList d;
        for (const QString& f : despues)
            if (!antes.contains(f))
                d << "+" + f;
        for (const QString& f : antes)
            if (!despues.contains(f))
                d << "-" + f;
        return d;
    };

    escribe(w->campo(QStringLiteral("codigoQuelta")), QStringLiteral("K72"));
    QTest::mouseClick(w->CmdGuardar, Qt::LeftButton);
    EXPECT_EQ(cfgGuardada(QStringLiteral("FTP_CODIGOCTA")).toString(), "K72");
    // Another program stores the base id meanwhile.
    sql(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '16' WHERE CLAVE = 'QUELTACORE_IDBASE'"));

    marca(w->chkCfgCatalogoWeb);
    EXPECT_EQ(w->campo(QStringLiteral("CAT_CodigoQuelta"))->text(), "K72");
    EXPECT_EQ(w->campo(QStringLiteral("IDBASE"))->text(), "16");
    QStringList antes = tabla();
    QTest::mouseClick(w->cmdGrabar, Qt::LeftButton);
    EXPECT_EQ(w->LblGrabado_->text(), "Grabado correctamente!.");
    EXPECT_EQ(cambios(antes, tabla()), QStringList{"+CATALOGOS-CONFIGURARWEB|DATOS|SI|"});

    // Typed in the catalogue frame, the code is the site frame's too.
    testsupport::op().pushText(QStringLiteral("Wirt@3906"));
    QTest::mouseClick(w->cmdEditar, Qt::LeftButton);
    escribe(w->campo(QStringLiteral("CAT_CodigoQuelta")), QStringLiteral("K73"));
    antes = tabla();
    QTest::mouseClick(w->cmdGrabar, Qt::LeftButton);
    EXPECT_EQ(cambios(antes, tabla()), (QStringList{"+FTP_CODIGOCTA|DATOS|K73|", "-FTP_CODIGOCTA|DATOS|K72|"}));
    marca(w->chkCfgCatalogoWeb);
    EXPECT_EQ(w->campo(QStringLiteral("codigoQuelta"))->text(), "K73");
    antes = tabla();
    QTest::mouseClick(w->CmdGuardar, Qt::LeftButton);
    EXPECT_EQ(w->LblGrabado_->text(), "Grabado correctamente!.");
    EXPECT_EQ(cambios(antes, tabla()), QStringList{});
}

}  // namespace
