// The QR row of a voucher's print: the stored QR image decoded with zbar
// gives the agency's address and the voucher's values; the agency image by
// date, the logo and the row replaced per voucher.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include "qr_util.h"
#include "testsupport.h"

#include "../core/cfg_fixture.h"
#include "platform/sistema.h"
#include "printing/vouchers/generaauxiliar.h"
#include "printing/vouchers/generadorqr.h"
#include "session/modglobal_sesion.h"

using namespace ModGlobal;
using namespace qrtest;

namespace {

// Encoding the same colour again gives the same bytes, so a test can compare a stored image with a
// fresh call instead of keeping a copy.
QByteArray png(QRgb color)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(color);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// Creates the folder if needed and overwrites an existing file. ASSERT_TRUE leaves only this
// function, which is why it returns void; the caller carries on after a failure.
void escribe(const QString& ruta, const QByteArray& datos)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// QDir::tempPath() follows TMPDIR, so two counts can be compared only while that variable keeps
// the same value.
int archivosQRTemporales()
{
    return int(QDir(QDir::tempPath()).entryList({QStringLiteral("QR_*.png")}, QDir::Files).size());
}

// Each test writes a voucher with comprobante(), runs the print preparation with prepara() and
// reads the resulting row with fila(). The parameter is the database engine, so the same steps and
// expectations hold on both.
class FilaQR : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("IMPRQR"));
        // fila() reads AUX_MV_CPTEQR without a filter, so rows left by an earlier test would spoil
        // its count.
        for (const char* t : {"AUX_MV_CPTE", "AUX_MV_CPTEQR", "V_MV_CPTE", "V_MV_CPTE_ELECTRONICOS"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // The station name ends up in the Usuario column of the prepared row, so it must be set
        // before prepara() runs.
        gEstacion = QStringLiteral("PC1|JUAN");
        // Red for AFIP and blue for ARCA: the bytes stored in the row tell which of the two files
        // was picked.
        escribe(Sistema::CarpetaPrograma() + QStringLiteral("/AFIP.PNG"), png(qRgb(255, 0, 0)));
        escribe(Sistema::CarpetaPrograma() + QStringLiteral("/ARCA.PNG"), png(qRgb(0, 0, 255)));
        cfgtest::fila(QStringLiteral("CUIT"), QStringLiteral("30-71234567-8"));
        cfgtest::fila(QStringLiteral("cfgFechaInicioeFacARCA"), QStringLiteral("01/12/2024"));
    }
    void TearDown() override
    {
        // Checked before the clear below, which would discard the prompts that should fail the
        // test.
        EXPECT_TRUE(testsupport::op().prompts().empty());
        testsupport::op().clear();
        gEstacion.clear();
        cfgtest::cierraBase();
    }
    static void sql(const QString& s) { gDB().gCnn().Execute(s); }
    static QString q(const QString& s) { return DB_Dll::SQLValue(s); }

    // The defaults describe a plain invoice, and each case changes only what it is about. The id
    // is fixed width: four digits of branch, eight of number and one letter, so 000300000012A is
    // branch 3, number 12, letter A. The importe goes into the SQL unquoted and must be a valid
    // number with a decimal point.
    struct Cpte {
        QString tc = QStringLiteral("FC");
        QString id = QStringLiteral("000300000012A");
        QString fecha = QStringLiteral("2024-03-05");
        QString moneda = QStringLiteral("   1");
        QString importe = QStringLiteral("1234.56");
        QString docTipo = QStringLiteral("80");
        QString docNumero = QStringLiteral("20-12345678-9");
        // With 0 the expected tipoCmp comes from type and letter (FC A gives 1, NC B gives 8);
        // another value, such as 201, is expected unchanged.
        int codAfip = 0;
        QString cae = QStringLiteral("74123456789012");
    };
    // The voucher is stamped 10:00, between the two exchange rates of 2024-03-05, so the rate case
    // shows which one is chosen.
    static void comprobante(const Cpte& c)
    {
        // The first arg() fills %1 to %7 in one pass and the second fills the remaining %8. The
        // date is placed inside quotes already in the text, so it is passed without q().
        sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Moneda, Importe, "
                           "documentotipo, DOCUMENTONUMERO, CodCpteAfip) VALUES (%1, %2, 0, '%3T10:00:00', %4, %5, "
                           "%6, %7, %8)")
                .arg(q(c.tc), q(c.id), c.fecha, q(c.moneda), c.importe, q(c.docTipo), q(c.docNumero))
                .arg(c.codAfip));
        // An empty cae leaves the voucher without its electronic row.
        if (!c.cae.isEmpty())
            sql(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE, CAE) VALUES "
                               "(%1, %2, '%3T00:00:00', %4)")
                    .arg(q(c.tc), q(c.id), c.fecha, q(c.cae)));
    }
    // Only the key is passed on, cut from the id by position: 0003, 00000012 and A. The other
    // values come from the database, so comprobante() has to store a voucher with that key first.
    static void prepara(const Cpte& c)
    {
        ParametrosFilasComprobante p;
        p.TC = c.tc;
        p.SucursalDesde = c.id.mid(0, 4);
        p.NumeroDesde = c.id.mid(4, 8);
        p.LetraDesde = c.id.mid(12, 1);
        p.ComplementoDesde = QStringLiteral("0");
        GeneraAuxiliarComprobantes(p).Ejecuta();
    }
    struct Fila {
        int filas = 0;
        QString usuario, logo;
        QByteArray qr, agencia, logoEmpresa;
    };
    // Returns the row count of the whole table and the values of its first row; on an empty table
    // the count is 0 and the rest stays empty. The logo code is trimmed so that blank padding does
    // not affect comparisons.
    static Fila fila()
    {
        Fila f;
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM AUX_MV_CPTEQR"), &gDB().gCnn());
        f.filas = int(rs.RecordCount());
        if (!rs.EOF_()) {
            f.usuario = rs.value(QStringLiteral("Usuario")).toString();
            f.logo = rs.value(QStringLiteral("muestra_logo")).toString().trimmed();
            f.qr = rs.value(QStringLiteral("QR_AFIP")).toByteArray();
            f.agencia = rs.value(QStringLiteral("IMG_AFIP")).toByteArray();
            f.logoEmpresa = rs.value(QStringLiteral("LOGO_EMPRESA")).toByteArray();
        }
        return f;
    }
};

TEST_P(FilaQR, ElQRLlevaLosDatosDelComprobanteQueLaAgenciaLee)
{
    // Two rates on the 5th and one on the 6th. The voucher of the 5th at 10:00 expects 980.5, the
    // last rate of its day, not the 900 already in force at that hour. The voucher of the 7th
    // expects 1, so the 1000 of the day before is not carried over.
    sql(QStringLiteral("DELETE FROM ta_Cotizacion"));
    sql(QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2) VALUES ('2024-03-05T09:00:00', 1, "
                       "900)"));
    sql(QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2) VALUES ('2024-03-05T18:30:00', 1, "
                       "980.5)"));
    sql(QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2) VALUES ('2024-03-06T08:00:00', 1, "
                       "1000)"));
    // Applies one change to a default Cpte, so a case in the table shows only its differences.
    const auto con = [](auto cambia) {
        Cpte c;
        cambia(c);
        return c;
    };
    const struct {
        const char* caso;
        Cpte cpte;
        const char* esperado;
    } casos[] = {
        {"FC A con CAE", Cpte(),
         R"({"ver":1,"fecha":"2024-03-05","cuit":30712345678,"ptoVta":3,"tipoCmp":1,"nroCmp":12,"importe":1234.56,
             "moneda":"PES","ctz":1,"tipoDocRec":80,"nroDocRec":20123456789,"tipoCodAut":"A","codAut":74123456789012})"},
        {"FCE de credito sin codigo", con([](Cpte& c) {
             // This case still stores the default CAE row, yet codAut is expected to be 0.
             c.tc = QStringLiteral("FCE");
             c.codAfip = 201;
         }),
         R"({"ver":1,"fecha":"2024-03-05","cuit":30712345678,"ptoVta":3,"tipoCmp":201,"nroCmp":12,"importe":1234.56,
             "moneda":"PES","ctz":1,"tipoDocRec":80,"nroDocRec":20123456789,"tipoCodAut":"A","codAut":0})"},
        {"NC B en dolares con cotizacion", con([](Cpte& c) {
             c.tc = QStringLiteral("NC");
             c.id = QStringLiteral("000300000012B");
             c.moneda = QStringLiteral("   2");
             c.importe = QStringLiteral("10.5");
             // A voucher without a document type is expected to come out as type 99 with number 0.
             c.docTipo = QString();
             c.docNumero = QStringLiteral("0");
         }),
         R"({"ver":1,"fecha":"2024-03-05","cuit":30712345678,"ptoVta":3,"tipoCmp":8,"nroCmp":12,"importe":10.5,
             "moneda":"DOL","ctz":980.5,"tipoDocRec":99,"nroDocRec":0,"tipoCodAut":"A","codAut":74123456789012})"},
        {"moneda 2 sin cotizacion del dia", con([](Cpte& c) {
             c.moneda = QStringLiteral("   2");
             c.fecha = QStringLiteral("2024-03-07");
         }),
         R"({"ver":1,"fecha":"2024-03-07","cuit":30712345678,"ptoVta":3,"tipoCmp":1,"nroCmp":12,"importe":1234.56,
             "moneda":"DOL","ctz":1,"tipoDocRec":80,"nroDocRec":20123456789,"tipoCodAut":"A","codAut":74123456789012})"},
        {"moneda 0", con([](Cpte& c) { c.moneda = QStringLiteral("   0"); }),
         R"({"ver":1,"fecha":"2024-03-05","cuit":30712345678,"ptoVta":3,"tipoCmp":1,"nroCmp":12,"importe":1234.56,
             "moneda":"PES","ctz":1,"tipoDocRec":80,"nroDocRec":20123456789,"tipoCodAut":"A","codAut":74123456789012})"},
        {"moneda vacia", con([](Cpte& c) { c.moneda = QString(); }),
         R"({"ver":1,"fecha":"2024-03-05","cuit":30712345678,"ptoVta":3,"tipoCmp":1,"nroCmp":12,"importe":1234.56,
             "moneda":"PES","ctz":1,"tipoDocRec":80,"nroDocRec":20123456789,"tipoCodAut":"A","codAut":74123456789012})"},
    };
    // The QR files go to a temporary folder of this process only: other
    // tests running beside it make and remove theirs in the shared one.
    const QByteArray tmpAntes = qgetenv("TMPDIR");
    // qgetenv gives an empty result both for an unset variable and for an empty one, so this flag
    // decides between restoring and unsetting.
    const bool habiaTmp = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", testsupport::scratchDir(QStringLiteral("tmpqr")).toLocal8Bit());
    // Counted after TMPDIR is changed, so that this count and the one after the loop look at the
    // same folder.
    const int temporales = archivosQRTemporales();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Most cases share the same type and id, so the previous voucher and its prepared row are
        // removed before the next is stored.
        sql(QStringLiteral("DELETE FROM V_MV_CPTE"));
        sql(QStringLiteral("DELETE FROM V_MV_CPTE_ELECTRONICOS"));
        sql(QStringLiteral("DELETE FROM AUX_MV_CPTEQR"));
        comprobante(c.cpte);
        prepara(c.cpte);
        const Fila f = fila();
        ASSERT_EQ(f.filas, 1);
        // Compared as JSON objects, so key order and spacing do not matter. The numbers are held
        // as doubles, which represent the fourteen digits of the CAE exactly.
        EXPECT_EQ(datosQR(leeQR(f.qr)), QJsonDocument::fromJson(c.esperado).object()) << leeQR(f.qr).toStdString();
    }
    EXPECT_EQ(archivosQRTemporales(), temporales) << "the QR file goes once its bytes are stored";
    if (habiaTmp)
        qputenv("TMPDIR", tmpAntes);
    else
        qunsetenv("TMPDIR");

    // A tax number with blanks and a slash.
    sql(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '30 71234567/8' WHERE CLAVE = 'CUIT'"));
    // The settings are cached and the UPDATE goes straight to the table, so the cache is dropped
    // for the new value to be read.
    LiberaCacheCfg();
    // The table still holds the voucher of the last case. It has the same type and id as the first
    // one, so this key finds it.
    prepara(casos[0].cpte);
    EXPECT_EQ(datosQR(leeQR(fila().qr)).value(QStringLiteral("cuit")).toDouble(), 30712345678.0);
}

// The three steps build on each other: settings and voucher rows left by one are used by the next,
// so their order matters.
TEST_P(FilaQR, ImagenDeLaAgenciaPorFechaLogoYFilaReemplazada)
{
    // The start date unset: it is stored, and the day before gets AFIP.
    sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'cfgFechaInicioeFacARCA'"));
    LiberaCacheCfg();
    Cpte antes;
    antes.fecha = QStringLiteral("2024-11-30");
    comprobante(antes);
    prepara(antes);
    EXPECT_EQ(fila().agencia, png(qRgb(255, 0, 0)));
    EXPECT_EQ(fila().logo, QStringLiteral("NO")) << "no logo file";
    EXPECT_EQ(cfgtest::filas(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'cfgFechaInicioeFacARCA'")),
              QStringList{QStringLiteral("01/12/2024")});

    // On the start date: ARCA; the logo printed where configured.
    sql(QStringLiteral("DELETE FROM V_MV_CPTE"));
    sql(QStringLiteral("DELETE FROM V_MV_CPTE_ELECTRONICOS"));
    Cpte desde;
    // The start date itself already counts as ARCA; the day before, 2024-11-30, still got the AFIP
    // image.
    desde.fecha = QStringLiteral("2024-12-01");
    comprobante(desde);
    const QString imagenes = Sistema::CarpetaPrograma() + QStringLiteral("/ImagenesQR/");
    // PNG bytes under a .jpg name: the test needs only a recognisable content, which is expected
    // back byte for byte in LOGO_EMPRESA.
    escribe(imagenes + QStringLiteral("logo.jpg"), png(qRgb(0, 255, 0)));
    cfgtest::fila(QStringLiteral("RutaImagenes"), imagenes);
    cfgtest::fila(QStringLiteral("PrintLogo_FC_NC_ND"), QStringLiteral("SI"));
    LiberaCacheCfg();
    prepara(desde);
    Fila f = fila();
    EXPECT_EQ(f.agencia, png(qRgb(0, 0, 255)));
    EXPECT_EQ(f.logo, QStringLiteral("CE"));
    EXPECT_EQ(f.logoEmpresa, png(qRgb(0, 255, 0)));
    EXPECT_EQ(f.usuario, QStringLiteral("PC1|JUAN"));

    // Another station prepares the same voucher: one row, its own.
    gEstacion = QStringLiteral("PC2|ANA");
    // PrintLogo_FC_NC_ND is still SI from the previous step, so the expected IZ shows that the
    // left position wins over CE.
    cfgtest::fila(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), QStringLiteral("SI"));
    LiberaCacheCfg();
    prepara(desde);
    f = fila();
    EXPECT_EQ(f.filas, 1);
    EXPECT_EQ(f.usuario, QStringLiteral("PC2|ANA"));
    EXPECT_EQ(f.logo, QStringLiteral("IZ"));
    // The logo is a file and not a row, so it is removed by hand; the first step of this test
    // expects that there is none.
    QFile::remove(imagenes + QStringLiteral("logo.jpg"));
}

INSTANTIATE_TEST_SUITE_P(Motores, FilaQR, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

// Both calls get the same thirteen values, so the only difference is crearArchivo(): before it the
// result is empty, after it OK.
TEST(GeneradorQR, SinArchivoNoEscribeNada)
{
    GeneradorQR g;
    QVariant v[13] = {1, "2024-03-05", "1", "1", "1", "1", "000000000000100", "PES", 1, 80, "1", "A", ""};
    EXPECT_TRUE(g.GenerarImagen(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12])
                    .isEmpty());
    const QString archivo = g.crearArchivo();
    EXPECT_EQ(g.GenerarImagen(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]),
              QStringLiteral("OK"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(leeQR(f.readAll()).startsWith(QLatin1String("https://www.afip.gob.ar/fe/qr/?p=")));
    f.close();
    // GenerarImagen leaves its file in place for the caller to read, so the test deletes it once
    // it has been decoded.
    QFile::remove(archivo);
}

}  // namespace
