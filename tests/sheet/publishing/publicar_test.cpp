// "PUBLICAR" and "PUBLICAR TODO" through the publishing program: the
// catalogue to a MariaDB store, its pictures and family pictures to an FTP
// server on loopback, the marks left in the suite's database, and the
// unattended run's end.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "core/modglobal_cfg.h"
#include "data/conexiontienda.h"
#include "mariaserver.h"
#include "publicar_fixture.h"
#include "servidorftp.h"
#include "sheet/publishing/comandopublicar.h"
#include "sheet/publishing/transferencia.h"
#include "tienda_fixture.h"

namespace {

using namespace publicartest;

const QString kUsuarioFtp = QStringLiteral("tienda");
const QString kClaveFtp = QStringLiteral("clave");

// The window as the command sees it, recording what the command shows.
class VentanaGrabadora : public ComandoPublicar::Ventana {
public:
    explicit VentanaGrabadora(FrmSubirWeb& w) : w_(w) {}
    QStringList eventos;   // "<label>" and "<percentage>% <bar's text>", in order
    void LblGrabado(const QString& t) override
    {
        eventos << t;
        w_.LblGrabado(t);
    }
    void PicMsg(double p, long, const QString& t) override { eventos << QString::number(p) + "% " + t; }
    void LblInfo(int, const QString&) override {}
    bool CrearCatalogo() override { return w_.CrearCatalogo(); }
    void LimpiaEnlace() override { w_.LimpiaEnlace(); }
    QString GeneraEnlace() override { return w_.GeneraEnlace(); }

private:
    FrmSubirWeb& w_;
};

class Publicacion : public ProgramaPublicar {
protected:
    testsupport::MariaServer* maria = nullptr;
    std::unique_ptr<testsupport::ServidorFtp> ftp;
    QTemporaryDir imagenes;
    QString tienda;

    void SetUp() override
    {
        base = QStringLiteral("PUBLICAR108");
        ProgramaPublicar::SetUp();
        if (HasFatalFailure())
            return;
        MARIA_SERVER_OR_SKIP(m);
        maria = m;
        tienda = maria->createDatabase(QStringLiteral("publicar"));
        ASSERT_FALSE(tienda.isEmpty()) << testsupport::MariaServer::lastError().toStdString();
        ASSERT_TRUE(maria->adminScript(Esquema::script(QStringLiteral("tienda.sql")), tienda));
        tiendatest::iniPuerto(maria->port());
        ftp = std::make_unique<testsupport::ServidorFtp>(kUsuarioFtp, kClaveFtp);
        FTP_SERVER_OR_SKIP(*ftp);
        ini(QStringLiteral("TiendaOnline"), QStringLiteral("PuertoFTP"), QString::number(ftp->puerto()));

        cfg("FTP_CODIGOCTA", "K7");
        cfg("DIR_WEB_IMG", "img/");
        cfg("PELK_ClasePr", valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CLASEPRECIOVENTA'").toString().trimmed());
        cfg("SHOPCART_SERVER", "127.0.0.1");
        cfg("SHOPCART_USER", kUsuarioFtp);
        cfg("SHOPCART_PASS", kClaveFtp);
        cfg("SHOPCART_CARPETAIMG", imagenes.path());
        filaTienda(QStringLiteral("127.0.0.1"), tienda, tienda, tienda, QStringLiteral(" 3306"));
        QDir(imagenes.path()).mkpath(QStringLiteral("thumbs3"));
        // Catalogue 1 holds items 1, 2, 3 and the combo; item 1 has an
        // extra picture 1 and item 3 an extra picture 2.
        sql(QStringLiteral("INSERT INTO V_TARMENO_REL (IDARTICULO, RUTA_ARCHIVO, OBSERVACIONES) VALUES "
                           "('                        1', 'x', '1'), ('                        3', 'x', '2')"));
        sql(QStringLiteral("UPDATE V_TARMENO SET ModificoImagen = 0"));
    }
    void TearDown() override
    {
        ini(QStringLiteral("TiendaOnline"), QStringLiteral("PuertoFTP"), QString());
        QFile::remove(QOLMySQL::RutaListaArchivos());
        ProgramaPublicar::TearDown();
        if (maria && !maria->isRunning())
            maria->start();
    }

    // A picture of the shop's thumbnail folder ("" for an empty file).
    void miniatura(const QString& nombre, bool vacia = false)
    {
        const QString ruta = QDir(imagenes.path()).filePath("thumbs3/" + nombre);
        if (vacia) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            return;
        }
        QImage i(40, 40, QImage::Format_RGB32);
        i.fill(Qt::blue);
        ASSERT_TRUE(i.save(ruta, "BMP"));
    }
    // The files the FTP server holds under a folder, sorted.
    QStringList enFtp(const QString& carpeta) const
    {
        QStringList l = QDir(ftp->raiz() + "/" + carpeta).entryList(QDir::Files);
        l.sort();
        return l;
    }
    int enTienda(const QString& consulta) { return tiendatest::filasTienda(tienda, consulta).value(0).toInt(); }
    int finalizados() { return valor("SELECT COUNT(*) FROM V_MV_INSERT WHERE IdInsert = 1 AND FINALIZADO = 1").toInt(); }
    int filasCatalogo() { return valor("SELECT COUNT(*) FROM V_MV_INSERT WHERE IdInsert = 1").toInt(); }
    QString marcas()
    {
        return valor("SELECT group_concat(LTRIM(IDARTICULO) || '=' || IFNULL(ModificoImagen, 'N'), ',') FROM (SELECT "
                     "IDARTICULO, ModificoImagen FROM V_TARMENO WHERE LTRIM(IDARTICULO) IN ('1','2','3') ORDER BY 1)")
            .toString();
    }
    static void pulsa(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The progress line under the label, as it is drawn.
    static QString avance(FrmSubirWeb* w)
    {
        QWidget* linea = w->findChild<QWidget*>("PicMsg");
        return linea ? linea->accessibleName() : QStringLiteral("<sin linea>");
    }
};

TEST_F(Publicacion, PublicarSendsTheChangedPicturesAndTodoEveryOne)
{
    for (const char* n : {"1.bmp", "2.bmp", "3.bmp", "1_1.bmp"})
        miniatura(QLatin1String(n));
    miniatura(QStringLiteral("3_2.bmp"), true);   // empty: never sent
    // Families: "ab" on two lines and "AB" on a third go once; the combo has
    // none and looks for "Rubro_.bmp".
    sql(QStringLiteral("UPDATE V_TARMENO SET IDRUBRO = 'ab' WHERE LTRIM(IDARTICULO) IN ('1', '3')"));
    sql(QStringLiteral("UPDATE V_TARMENO SET IDRUBRO = 'AB' WHERE LTRIM(IDARTICULO) = '2'"));
    sql(QStringLiteral("UPDATE V_TARMENO SET IDRUBRO = NULL WHERE IDARTICULO = 'COMBO-ASADO'"));
    miniatura(QStringLiteral("Rubro_ab.bmp"));
    miniatura(QStringLiteral("Rubro_.bmp"));

    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    avisos();
    pulsa(w->CmdPublicar);
    // Only the extra picture (its flag is no item's) goes.
    EXPECT_EQ(enFtp("img/K71"), QStringList{"1_1.bmp"});
    EXPECT_EQ(enFtp("img/K71/rubros"), (QStringList{"Rubro_.bmp", "Rubro_ab.bmp"}));
    EXPECT_EQ(ftp->ordenes().filter("STOR").filter("Rubro_ab", Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(cfgGuardada("DIR_WEB_IMG_TMP").toString(), "img/K71/rubros");
    EXPECT_GT(filasCatalogo(), 0);
    EXPECT_EQ(finalizados(), filasCatalogo());
    EXPECT_EQ(enTienda("SELECT COUNT(*) FROM catalogos WHERE idCatalogo = 1"), filasCatalogo());
    EXPECT_EQ(marcas(), "1=0,2=0,3=0");
    EXPECT_EQ(w->findChild<QLabel*>("LblGrabado")->text(), "FINALIZADO!");
    // The line under it counts the files sent: the picture and two families'.
    EXPECT_EQ(avance(w), "Leidos: 3 de 3 100%");
    const QStringList a = avisos();
    ASSERT_EQ(a.size(), 1) << a.join('\n').toStdString();
    EXPECT_TRUE(a[0].startsWith("abre|") && a[0].contains(w->txtLink->text())) << a[0].toStdString();
    EXPECT_FALSE(w->txtLink->text().isEmpty());

    // Item 2 changes its picture; item 3's flag is set without a file it
    // could send... it has one: "PUBLICAR TODO" sends every existing one.
    sql(QStringLiteral("UPDATE V_TARMENO SET ModificoImagen = 1 WHERE LTRIM(IDARTICULO) IN ('2', '3')"));
    QDir(ftp->raiz() + "/img/K71").removeRecursively();
    pulsa(w->cmdPublicarTodo);
    EXPECT_EQ(enFtp("img/K71"), (QStringList{"1.bmp", "1_1.bmp", "2.bmp", "3.bmp"}));
    EXPECT_EQ(avance(w), "Leidos: 6 de 6 100%");
    EXPECT_EQ(marcas(), "1=0,2=0,3=0");
    EXPECT_FALSE(w->mPublicarTodo);
    // The families' folder was taken from the catalogue's, not from its own
    // last value, and the rows stay marked.
    EXPECT_EQ(cfgGuardada("DIR_WEB_IMG_TMP").toString(), "img/K71/rubros");
    EXPECT_EQ(finalizados(), filasCatalogo());

    // Without DIR_WEB_IMG the catalogue's folder is the last one, not its
    // families' folder with one more "/rubros".
    sql(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '' WHERE CLAVE = 'DIR_WEB_IMG'"));
    sql(QStringLiteral("UPDATE V_TARMENO SET ModificoImagen = NULL WHERE LTRIM(IDARTICULO) = '2'"));
    QDir(ftp->raiz() + "/img/K71").removeRecursively();
    pulsa(w->CmdPublicar);
    EXPECT_EQ(cfgGuardada("DIR_WEB_IMG_TMP").toString(), "img/K71/rubros");
    EXPECT_EQ(enFtp("img/K71"), (QStringList{"1_1.bmp", "2.bmp"}));
    EXPECT_EQ(enFtp("img/K71/rubros"), (QStringList{"Rubro_.bmp", "Rubro_ab.bmp"}));
}

// The account typed in "Configurar" and saved, then "PUBLICAR": the store's
// rows, the picture folder and the shop's link all name it as stored.
TEST_F(Publicacion, TheLinkTheStoreAndThePictureFolderNameTheAccountAsTyped)
{
    miniatura(QStringLiteral("1_1.bmp"));
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    QTabBar* pestanas = w->SSTab1->tabBar();
    // "1E5" and "2D3" read as numbers in exponent form would be 100000 and 2000
    for (const char* cuenta : {"K71", "77", "1E5", "2D3"}) {
        SCOPED_TRACE(cuenta);
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
        escribe(w->campo(QStringLiteral("codigoQuelta")), QLatin1String(cuenta));
        pulsa(w->CmdGuardar);
        ASSERT_EQ(cfgGuardada("FTP_CODIGOCTA").toString(), QLatin1String(cuenta));
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        avisos();
        QDir(ftp->raiz() + "/img").removeRecursively();
        pulsa(w->CmdPublicar);
        const QString enCatalogo = QLatin1String(cuenta) + QLatin1Char('1');
        EXPECT_EQ(enFtp("img/" + enCatalogo), QStringList{"1_1.bmp"});
        // this run's rows (an earlier account's stay under their own)
        const QStringList store = tiendatest::filasTienda(
            tienda,
            QStringLiteral("SELECT CONCAT('cuentas ', idcliente) FROM cuentas WHERE idcliente = '%1' UNION ALL "
                           "SELECT DISTINCT CONCAT('catalogos ', idcliente) FROM catalogos WHERE idCatalogo = 1 "
                           "AND idcliente = '%1'")
                .arg(QLatin1String(cuenta)));
        EXPECT_EQ(store, (QStringList{"cuentas " + QLatin1String(cuenta), "catalogos " + QLatin1String(cuenta)}));
        EXPECT_EQ(w->txtLink->text(), "https://127.0.0.1?catalogo=" + enCatalogo + "&op=articulos&idrubro=ALL");
        const QStringList a = avisos();
        ASSERT_EQ(a.size(), 1) << a.join('\n').toStdString();
        EXPECT_EQ(a[0], "abre|" + w->txtLink->text());
    }
}

TEST_F(Publicacion, TheCataloguesFolderFollowsTheRemoteFolderSetting)
{
    const struct {
        const char *dirWebImg, *actual;
        const char* carpeta;
    } casos[] = {
        {"img/", "x", "img/K712"},
        {"img", "x", "img/K712"},
        {"imagenes/", "", "imagenes/K712"},
        {" ", "x", "/K712"},                  // no row: the setting reads as one blank
        {"", "img/K712/rubros/rubros", "img/K712"},
        {"", "otra", "otra"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ComandoPublicar::CarpetaCatalogo(c.dirWebImg, c.actual, QStringLiteral(" K7 "), 12), c.carpeta)
            << c.dirWebImg << " / " << c.actual;
    const struct {
        int i, n;
        double p;
    } porcentajes[] = {{0, 0, 0}, {3, 9, 100.0 / 3}, {9, 9, 100}};
    for (const auto& c : porcentajes)
        EXPECT_DOUBLE_EQ(ComandoPublicar::Porcentaje(c.i, c.n), c.p);
}

TEST_F(Publicacion, AStoppedTodoIsRememberedAndASinglePictureReadsOneOfOne)
{
    sql(QStringLiteral("DELETE FROM V_TARMENO_REL"));
    sql(QStringLiteral("DELETE FROM CATALOGOS_DETALLE WHERE LTRIM(IDARTICULO) <> '2'"));
    miniatura(QStringLiteral("2.bmp"));
    sql(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '' WHERE CLAVE = 'FTP_CODIGOCTA'"));
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    avisos();
    pulsa(w->cmdPublicarTodo);
    EXPECT_EQ(avisos(), QStringList{"Aviso|64|Debe configurar el codigo quelta para poder continuar."});
    EXPECT_TRUE(w->mPublicarTodo);
    EXPECT_EQ(finalizados(), 0);

    // The next "PUBLICAR" still sends every picture, and forgets it.
    sql(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'K7' WHERE CLAVE = 'FTP_CODIGOCTA'"));
    VentanaGrabadora v(*w);
    ComandoPublicar c(v, w->catalogo, w->mPublicarTodo, false, false);
    const ComandoPublicar::Resultado r = c.Ejecuta();
    EXPECT_TRUE(r.completo()) << r.Resumen().toStdString();
    EXPECT_EQ(r.imagenesEnviadas, QStringList{"2.bmp"});
    const qsizetype i = v.eventos.indexOf("CREANDO ARCHIVO 2");
    ASSERT_GE(i, 0);
    EXPECT_EQ(v.eventos.value(i + 1), "100% Leidos: 1 de 1");
    EXPECT_EQ(enFtp("img/K71"), QStringList{"2.bmp"});

    // Through the window the flag goes once the command reaches its end.
    pulsa(w->cmdPublicarTodo);
    EXPECT_FALSE(w->mPublicarTodo);
    pulsa(w->CmdPublicar);
    EXPECT_FALSE(w->mPublicarTodo);

    // A blank catalogue stops at once, in every run.
    w->catalogo = QStringLiteral(" ");
    avisos();
    pulsa(w->CmdPublicar);
    EXPECT_EQ(avisos(), QStringList{"Aviso|64|Debe seleccionar un catalogo!"});
}

TEST_F(Publicacion, ACancelAtTheFirstStepSendsNothing)
{
    miniatura(QStringLiteral("1.bmp"));
    sql(QStringLiteral("UPDATE V_TARMENO SET ModificoImagen = 1"));
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    VentanaGrabadora v(*w);
    ComandoPublicar c(v, w->catalogo, false, false, false);
    ASSERT_TRUE(c.Verifica());
    ASSERT_TRUE(c.Catalogo());
    ASSERT_TRUE(c.LeeTienda());
    ModGlobal::gDisplay().pulsaCancelar();
    EXPECT_FALSE(c.EnviaTienda());
    EXPECT_EQ(c.resultado().fin, ComandoPublicar::Resultado::Cancelado);
    EXPECT_FALSE(ModGlobal::gDisplay().ventana());
    EXPECT_EQ(enTienda("SELECT COUNT(*) FROM catalogos"), 0);
    EXPECT_EQ(finalizados(), 0);
    EXPECT_EQ(marcas(), "1=1,2=1,3=1");
    EXPECT_TRUE(enFtp("img/K71").isEmpty());
    EXPECT_EQ(c.resultado().Resumen(), "cancelado por el operador");
}

TEST_F(Publicacion, ARefusedPictureKeepsItsFlagAndTheRunEndsWithOne)
{
    miniatura(QStringLiteral("1.bmp"));
    miniatura(QStringLiteral("2.bmp"));
    sql(QStringLiteral("UPDATE V_TARMENO SET ModificoImagen = 1 WHERE LTRIM(IDARTICULO) IN ('1', '2')"));
    // The server cannot store 2.bmp: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(ftp->raiz() + "/img/K71/2.bmp"));
    EXPECT_THROW(arranca(QStringLiteral("1|AUTOMATICO")), ProgramaTerminado);
    EXPECT_EQ(fines, std::vector<int>{1});
    EXPECT_EQ(marcas(), "1=0,2=1,3=0");
    EXPECT_EQ(finalizados(), filasCatalogo());   // the store took the catalogue
    EXPECT_EQ(Publicar::actual()->findChild<QLabel*>("LblGrabado")->text(), "FINALIZADO CON ERRORES");
    EXPECT_EQ(avance(Publicar::actual()), "Leidos: 1 de 2 50%");
    const QStringList l = registro();
    ASSERT_GE(l.size(), 2);
    EXPECT_TRUE(l.filter("No se pudieron enviar a la tienda:").size() == 1) << l.join('\n').toStdString();
    EXPECT_TRUE(l.last().contains("Catalogo 1: publicado con errores (")) << l.last().toStdString();
    EXPECT_TRUE(l.last().contains("imagenes: 1 archivo no se envio por FTP")) << l.last().toStdString();
}

TEST_F(Publicacion, AStoppedStoreLeavesTheRowsUnmarkedAndEndsWithOne)
{
    maria->stop();
    EXPECT_THROW(arranca(QStringLiteral("1|AUTOMATICO")), ProgramaTerminado);
    EXPECT_EQ(fines, std::vector<int>{1});
    EXPECT_GT(filasCatalogo(), 0);
    EXPECT_EQ(finalizados(), 0);
    EXPECT_EQ(Publicar::actual()->findChild<QLabel*>("LblGrabado")->text(), "FINALIZADO CON ERRORES");
    const QStringList l = registro();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_TRUE(l.last().contains("Catalogo 1: no se publico (catalogos 0,")) << l.last().toStdString();
    EXPECT_TRUE(l.last().contains("tienda: sin conexion")) << l.last().toStdString();
    EXPECT_FALSE(l.join('\n').contains(tienda + "|")) << "no password in the log";
}

// The store lost once the upload has begun, answered "Anular": the run
// ends there with "FINALIZADO CON ERRORES" and its list, without going on
// to the pictures or asking again.
TEST_F(Publicacion, AnularOnALostStoreEndsTheRunAtOnce)
{
    miniatura(QStringLiteral("1.bmp"));
    sql(QStringLiteral("UPDATE V_TARMENO SET ModificoImagen = 1"));
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    VentanaGrabadora v(*w);
    ComandoPublicar c(v, w->catalogo, false, false, false);
    // the store stops at the first moment the upload lets events run with
    // its connection open
    QTimer parada;
    QObject::connect(&parada, &QTimer::timeout, [&] {
        if (QOLMySQL::Conexion().isOpen() && maria->isRunning()) {
            maria->stop();
            parada.stop();
        }
    });
    parada.start(0);
    testsupport::op().clear();
    int errores = 0;
    testsupport::op().push([&](const OperatorPrompt& p, ModalRequest*) {
        ++errores;
        EXPECT_TRUE(p.text.startsWith(QLatin1String("Ha ocurrido el Siguiente Error ("))) << p.text.toStdString();
        return QVariant(int(Msg::Abort));
    });
    const ComandoPublicar::Resultado r = c.Ejecuta();
    parada.stop();
    EXPECT_EQ(errores, 1);
    EXPECT_EQ(r.tienda.fin, QOLMySQL::Resultado::Abandonada);
    EXPECT_EQ(v.eventos.last(), "FINALIZADO CON ERRORES") << v.eventos.join('\n').toStdString();
    for (const QString& e : v.eventos)
        EXPECT_FALSE(e.contains("CREANDO") || e.contains("SUBIENDO")) << e.toStdString();
    const auto& p = testsupport::op().prompts();
    ASSERT_FALSE(p.empty());
    EXPECT_TRUE(p.back().text.startsWith("No se pudieron enviar a la tienda:\r\n")) << p.back().text.toStdString();
    EXPECT_TRUE(p.back().text.contains("tienda: envio interrumpido por un error")) << p.back().text.toStdString();
    EXPECT_EQ(finalizados(), 0);
    EXPECT_EQ(marcas(), "1=1,2=1,3=1");
    EXPECT_TRUE(enFtp("img/K71").isEmpty());
    for (const QOLMySQL::ResultadoTabla& t : r.tienda.tablas)
        if (!t.confirmada)
            EXPECT_EQ(t.Guardadas(), 0) << t.tabla.toStdString();
}

class PublicacionCompleta : public Publicacion {
protected:
    PublicacionCompleta() { articulos = 300; }
};

TEST_F(PublicacionCompleta, TheUnattendedRunPublishesCatalogueOneAndEndsWithZero)
{
    // The demo sells in its sale class (PELK_ClasePr above): list 1 gives
    // 301 priced rows there.
    EXPECT_THROW(arranca(QStringLiteral("1|AUTOMATICO")), ProgramaTerminado);
    EXPECT_EQ(fines, std::vector<int>{0});
    EXPECT_EQ(filasCatalogo(), 301);
    EXPECT_EQ(finalizados(), 301);
    EXPECT_EQ(enTienda("SELECT COUNT(*) FROM catalogos WHERE idCatalogo = 1"), 301);
    EXPECT_EQ(cfgGuardada("DIR_WEB_IMG_TMP").toString(), "img/K71/rubros");
    const QStringList l = registro();
    ASSERT_EQ(l.size(), 1) << l.join('\n').toStdString();
    EXPECT_TRUE(l[0].contains("Catalogo 1: publicado (catalogos 301, imagenes 0 de 0, rubros 0 de ")) << l[0].toStdString();
    EXPECT_FALSE(l[0].contains(tienda + "|"));
    EXPECT_FALSE(Publicar::actual()->isVisible());
}

}  // namespace
