// "Generar QR" as the operator uses it, through the program's own start-up
// on a demo copy, with the QR service on loopback: the address with the
// link encoded, the image fetched into the temporary folder, and each
// answer that is no image.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "printing/vouchers/generadorqr.h"
#include "publicar_fixture.h"
#include "servidorhttp.h"
#include "../../printing/qr_util.h"

namespace {

using namespace publicartest;

const char* const kErrorQR = "Aviso|16|Error al generar el QR.";

class GenerarQR : public ProgramaPublicar {
protected:
    QTemporaryDir temporal;
    QByteArray temp, tmp;

    void SetUp() override
    {
        ProgramaPublicar::SetUp();
        temp = qgetenv("TEMP");
        tmp = qgetenv("TMP");
        qputenv("TEMP", "x");
        qputenv("TMP", temporal.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("TEMP", temp);
        qputenv("TMP", tmp);
        for (const char* k : {"ServicioQR", "SegundosQR"})
            ini(QStringLiteral("Catalogo"), QLatin1String(k), QString());
        for (const char* k : {"Bases", "Host"})
            ini(QStringLiteral("QueltaCore"), QLatin1String(k), QString());
        ProgramaPublicar::TearDown();
    }
    static std::string ruta(const char* medida, const QString& enlace)
    {
        return "/v1/create-qr-code/?size=" + std::string(medida) + "&data=" + QUrl::toPercentEncoding(enlace).toStdString();
    }
    // The images in the temporary folder.
    QStringList imagenes() const { return QDir(temporal.path()).entryList({QStringLiteral("*.png")}, QDir::Files); }
};

TEST_F(GenerarQR, ShopModeEncodesTheLinkAndOnlyAnImageOpensTheAddress)
{
    const QString enlace = QStringLiteral("https://tienda.example?catalogo=573&op=articulos&idrubro=ALL");
    const QByteArray png = ModGlobal::GeneradorQR::ImagenQR(enlace);
    testsupport::ServidorHttp s({
        {ruta("300x300", enlace), {200, png}},
        {ruta("150x150", enlace), {500, "fallo"}},
        {ruta("200x200", enlace), {200, "<html><body>Limite excedido</body></html>"}},
        {ruta("500x500", enlace), {200, png, 2500}},
    });
    ini(QStringLiteral("Catalogo"), QStringLiteral("ServicioQR"), s.base());
    ini(QStringLiteral("Catalogo"), QStringLiteral("SegundosQR"), QStringLiteral("1"));
    cfg("SHOPCART_SERVER", "tienda.example");
    cfg("FTP_CODIGOCTA", "57");
    FrmSubirWeb* w = arranca(QStringLiteral("3"));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->txtLink->text(), enlace);
    avisos();

    QTest::mouseClick(w->cmdGenerarQR, Qt::LeftButton);
    const QString direccion = w->txtURLQR->text();
    EXPECT_TRUE(direccion.endsWith(
        "&data=https%3A%2F%2Ftienda.example%3Fcatalogo%3D573%26op%3Darticulos%26idrubro%3DALL"))
        << direccion.toStdString();
    EXPECT_EQ(avisos(), QStringList{"abre|" + direccion});
    // The image, named by the time, read back as the link.
    const QStringList hechas = imagenes();
    ASSERT_EQ(hechas.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}\\.png$")).match(hechas[0]).hasMatch()) << hechas[0].toStdString();
    QFile f(QDir(temporal.path()).filePath(hechas[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(qrtest::leeQR(f.readAll()), enlace);
    QFile::remove(f.fileName());

    // A failure, an HTML page and a held answer: the warning, the address
    // kept for copying, no image.
    for (int i : {0, 1, 3}) {
        QTest::mouseClick(w->optSizeQR[i], Qt::LeftButton);
        QTest::mouseClick(w->cmdGenerarQR, Qt::LeftButton);
        EXPECT_EQ(avisos(), QStringList{QLatin1String(kErrorQR)}) << i;
        EXPECT_TRUE(w->txtURLQR->text().contains("size=" + w->optSizeQR[i]->text())) << i;
        EXPECT_TRUE(imagenes().isEmpty()) << i;
    }

    // No option selected: 300x300.
    ini(QStringLiteral("Catalogo"), QStringLiteral("SegundosQR"), QString());
    for (QRadioButton* o : w->optSizeQR) {
        o->setAutoExclusive(false);
        o->setChecked(false);
    }
    QTest::mouseClick(w->cmdGenerarQR, Qt::LeftButton);
    EXPECT_EQ(w->txtURLQR->text(), direccion);
    EXPECT_EQ(avisos(), QStringList{"abre|" + direccion});

    // Without a link nothing happens.
    escribe(w->txtLink, QStringLiteral(" "));
    w->txtURLQR->clear();
    QTest::mouseClick(w->cmdGenerarQR, Qt::LeftButton);
    EXPECT_TRUE(avisos().isEmpty());
    EXPECT_EQ(w->txtURLQR->text(), "");
}

TEST_F(GenerarQR, TheDefaultCatalogueNeedsNoRequestToTheCentralService)
{
    testsupport::ServidorHttp central({});
    const QString base = EnlacePublico::RaizUrl(central.base());
    const QString enlace = base + "/tienda/15/catalogo/0";
    testsupport::ServidorHttp qr({{ruta("300x300", enlace), {200, ModGlobal::GeneradorQR::ImagenQR(enlace)}}});
    ini(QStringLiteral("Catalogo"), QStringLiteral("ServicioQR"), qr.base());
    ini(QStringLiteral("QueltaCore"), QStringLiteral("Bases"), base);
    cfg("CATALOGOS-ConfigurarWeb", "SI");
    cfg("CATALOGOS-QR-USAR-PRED", "SI");
    cfg("CATALOGOS-RutaWeb", base + "/tienda/15");
    // No catalogue chosen: the link cannot be asked for.
    FrmSubirWeb* w = arranca(QStringLiteral("0"));
    ASSERT_TRUE(w);
    // Once for every rebuild of the link during the load.
    const QStringList carga = avisos();
    EXPECT_FALSE(carga.isEmpty());
    EXPECT_EQ(carga.filter("Debe seleccionar un catalogo valido antes de generar el enlace publico.").size(), carga.size());
    ASSERT_TRUE(w->chkQrPredeterminado->isChecked());

    QTest::mouseClick(w->cmdGenerarQR, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{"abre|" + w->txtURLQR->text()});
    EXPECT_EQ(imagenes().size(), 1);
    EXPECT_EQ(central.pedidos.load(), 0);

    // The current link instead: asked for, refused, and no address made.
    QTest::mouseClick(w->chkQrPredeterminado, Qt::LeftButton, {}, QPoint(6, w->chkQrPredeterminado->height() / 2));
    avisos();
    w->txtURLQR->clear();
    QTest::mouseClick(w->cmdGenerarQR, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{"Aviso|48|Debe seleccionar un catalogo valido antes de generar el enlace publico."});
    EXPECT_EQ(w->txtURLQR->text(), "");

    // A path without its IdBase stops before anything is fetched.
    QTest::mouseClick(w->chkQrPredeterminado, Qt::LeftButton, {}, QPoint(6, w->chkQrPredeterminado->height() / 2));
    w->campo(QStringLiteral("CATALOGOS-RutaWeb"))->setText(base + "/tienda");
    w->campo(QStringLiteral("IDBASE"))->setText(QStringLiteral("0"));
    avisos();
    const int antes = qr.pedidos.load();
    QTest::mouseClick(w->cmdGenerarQR, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{"Aviso|48|No se pudo determinar el IdBase del catalogo. Verifique la configuracion IDBASE."});
    EXPECT_EQ(qr.pedidos.load(), antes);
}

}  // namespace
