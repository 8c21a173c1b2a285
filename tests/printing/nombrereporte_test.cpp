// The report file of a voucher: the report table by station and by key,
// alternative and default forms, the remittance and electronic forms, and
// the local report cache.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

#include "../core/cfg_fixture.h"
#include "platform/sistema.h"
#include "printing/vouchers/nombrereporte.h"

using namespace ModGlobal;

namespace {

TEST(NombreCacheReporte, EjemplosDeCarpetas)
{
    const struct {
        const char* carpeta;
        const char* nombre;
    } casos[] = {
        {"abc", "ABC_0000FC4200016566"},
        {"C:\\", "C_00000857000009E9"},
        {"C:\\Sistema\\Reportes\\", "REPORTES_56FE4956054489C7"},
        {"  c:\\sistema\\reportes  ", "REPORTES_56FE4956054489C7"},
        {"C:/Sistema/Reportes/", "REPORTES_56FE4956054489C7"},
        {"\\\\server\\Reportes Ventas.2024", "REPORTES_VENTAS_2024_5277584B33B143C7"},
        {"", "RPT_0000000000000000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreCacheReporte(QString::fromUtf8(c.carpeta)), QString::fromUtf8(c.nombre)) << c.carpeta;
    EXPECT_TRUE(NombreCacheReporte(QStringLiteral("/x/ABCDEFGHIJKLMNOPQRSTUVWXY")).startsWith(
        QLatin1String("ABCDEFGHIJKLMNOPQRST_")));
}

class ArchivoReporte : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("IMPRRPT"));
        for (const char* t : {"TA_REPORTES", "V_TA_CPTE", "V_MV_CPTE", "V_MV_CPTE_ELECTRONICOS"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        raiz = std::make_unique<QTemporaryDir>();
        carpetas.programa = raiz->filePath(QStringLiteral("prog"));
        carpetas.temporal = raiz->filePath(QStringLiteral("temp"));
        QDir().mkpath(carpetas.programa);
        QDir().mkpath(carpetas.temporal);
        pc = Sistema::NombrePC().trimmed() + u'|' + Sistema::UsuarioWindows().trimmed();
    }
    void TearDown() override
    {
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    static void sql(const QString& s) { gDB().gCnn().Execute(s); }
    static QString q(const QString& s) { return s.isNull() ? QStringLiteral("NULL") : DB_Dll::SQLValue(s); }
    QString prog(const QString& n) const { return carpetas.programa + u'/' + n; }
    void archivo(const QString& ruta, const QByteArray& datos = "formulario") const
    {
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    static void reporte(const QString& nombre, const QString& a1, const QString& a2 = QString(),
                        const QString& a3 = QString(), const QString& a4 = QString())
    {
        sql(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES (%1, %2, "
                           "%3, %4, %5)")
                .arg(q(nombre), q(a1), q(a2), q(a3), q(a4)));
    }
    // The cached copies of the cache sub-folder of the program folder.
    QStringList cache() const
    {
        QDir d(carpetas.temporal + QStringLiteral("/ZMK_RPT_CACHE/") + NombreCacheReporte(carpetas.programa + u'/'));
        return d.entryList(QDir::Files, QDir::Name);
    }
    QString resuelve(const QString& a, const QString& clave) const
    {
        QString x = a;
        const QString r = ResuelveArchivoReporte(x, clave, carpetas);
        EXPECT_EQ(x, r);
        return r;
    }
    // A cached copy's source name: the name without "_stamp_size".
    static QString fuenteDe(const QString& copia)
    {
        const QFileInfo fi(copia);
        QString n = fi.completeBaseName();
        n.chop(n.size() - n.lastIndexOf(u'_'));
        n.chop(n.size() - n.lastIndexOf(u'_'));
        return n + u'.' + fi.suffix();
    }

    std::unique_ptr<QTemporaryDir> raiz;
    CarpetasReporte carpetas;
    QString pc;
};

TEST_P(ArchivoReporte, ResolucionYCopiaLocal)
{
    auto& op = testsupport::op();
    archivo(prog(QStringLiteral("FC-A.rpt")), "forma FC-A");
    archivo(prog(QStringLiteral("FC.RPT")), "forma FC");
    archivo(prog(QStringLiteral("FACTURA.rpt")), "forma factura");
    sql(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, SISTEMA) VALUES ('FCC', 'Factura compra', "
                       "'Compras')"));

    // Key with its own form; the form of the type; a bare name; the
    // purchase form; each served from the cache.
    const struct {
        const char* archivo;
        const char* clave;
        const char* fuente;
    } casos[] = {
        {"", "FC-A", "FC-A.rpt"},
        {"", "FC-B", "FC.RPT"},
        {"FACTURA", "FC-A", "FACTURA.rpt"},
        {"", "FCC-A", "CpteCompras.RPT"},
    };
    archivo(prog(QStringLiteral("CpteCompras.RPT")), "compras");
    for (const auto& c : casos) {
        const QString r = resuelve(QString::fromUtf8(c.archivo), QString::fromUtf8(c.clave));
        EXPECT_TRUE(r.startsWith(carpetas.temporal + QStringLiteral("/ZMK_RPT_CACHE/"))) << r.toStdString();
        EXPECT_EQ(fuenteDe(r), QString::fromUtf8(c.fuente)) << c.clave;
    }
    EXPECT_TRUE(op.prompts().empty());

    // A form of its own folder ending in ".Rpt" is used unchanged.
    archivo(raiz->filePath(QStringLiteral("otra/Propio.Rpt")));
    EXPECT_EQ(fuenteDe(resuelve(raiz->filePath(QStringLiteral("otra/Propio.Rpt")), QStringLiteral("FC-A"))),
              QStringLiteral("Propio.Rpt"));

    // Missing and blank forms: the message, then the key's default form.
    for (const QString& malo : {prog(QStringLiteral("NOHAY.rpt")), QStringLiteral("   ")}) {
        op.clear();
        const QString r = resuelve(malo, QStringLiteral("FC-A"));
        EXPECT_EQ(fuenteDe(r), QStringLiteral("FC-A.rpt"));
        ASSERT_EQ(op.prompts().size(), 1u);
        const QString esperado = malo.trimmed().isEmpty() ? prog(QStringLiteral("   .rpt")) : malo;
        EXPECT_EQ(op.prompts()[0].text,
                  QStringLiteral("No se encuentra el Archivo ") + esperado +
                      QStringLiteral(" (FC-A) por favor verifique la configuracion de Reportes\r\n Se tomara en su "
                                     "lugar el formulario ") +
                      prog(QStringLiteral("FC-A.rpt")));
        EXPECT_EQ(op.prompts()[0].title, QStringLiteral("Aviso al Operador"));
        EXPECT_EQ(op.prompts()[0].style, int(Msg::Critical));
    }
    op.clear();

    // Reuse, a rewritten source, a copy of the wrong length, a copy of FC
    // deleting the copies of FC_A.
    const QStringList antes = cache();
    resuelve(QString(), QStringLiteral("FC-A"));
    EXPECT_EQ(cache(), antes) << "an unchanged source is not copied again";
    QThread::msleep(1100);
    archivo(prog(QStringLiteral("FC-A.rpt")), "forma FC-A nueva");
    const QString nueva = resuelve(QString(), QStringLiteral("FC-A"));
    QFile n(nueva);
    ASSERT_TRUE(n.open(QIODevice::ReadOnly));
    EXPECT_EQ(n.readAll(), QByteArray("forma FC-A nueva"));
    EXPECT_EQ(cache().filter(QStringLiteral("FC-A_")).size(), 1) << "the older copy is deleted";
    archivo(nueva, "x");   // same name, wrong length
    EXPECT_EQ(QFileInfo(resuelve(QString(), QStringLiteral("FC-A"))).size(), qint64(16));

    archivo(prog(QStringLiteral("FC_A.rpt")), "forma FC_A");
    resuelve(prog(QStringLiteral("FC_A.rpt")), QStringLiteral("FC-A"));
    EXPECT_EQ(cache().filter(QStringLiteral("FC_A_")).size(), 1);
    QThread::msleep(1100);
    archivo(prog(QStringLiteral("FC.RPT")), "forma FC reescrita");
    resuelve(prog(QStringLiteral("FC.RPT")), QStringLiteral("FC-A"));
    EXPECT_EQ(cache().filter(QStringLiteral("FC_A_")).size(), 0) << "FC_*.RPT matches the copies of FC_A";

    // An empty source is never cached; " si " turns the cache off, and so
    // does a missing temporary folder.
    archivo(prog(QStringLiteral("VACIO.rpt")), QByteArray());
    EXPECT_EQ(resuelve(prog(QStringLiteral("VACIO.rpt")), QStringLiteral("X")), prog(QStringLiteral("VACIO.rpt")));
    cfgtest::fila(QStringLiteral("RPT_SinCache"), QStringLiteral(" si "));
    LiberaCacheCfg();
    EXPECT_EQ(resuelve(QString(), QStringLiteral("FC-A")), prog(QStringLiteral("FC-A.rpt")));
    sql(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    LiberaCacheCfg();
    CarpetasReporte sinTemporal = carpetas;
    sinTemporal.temporal.clear();
    QString x;
    EXPECT_EQ(ResuelveArchivoReporte(x, QStringLiteral("FC-A"), sinTemporal), prog(QStringLiteral("FC-A.rpt")));
    EXPECT_TRUE(op.prompts().empty());
}

// The cache is a folder of this user alone, and a copy is printed only while
// it holds the source's content: a layout someone left under the copy's
// name (same size, another content) is replaced before it is used.  A FIFO
// or a file too large for a report is no report file, and settles at once.
TEST_P(ArchivoReporte, UnaCopiaAjenaNuncaSeImprime)
{
    const QString fuente = prog(QStringLiteral("FC-A.rpt"));
    archivo(fuente, "forma buena");
    const QString primera = resuelve(QString(), QStringLiteral("FC-A"));
    const QString raizCache = carpetas.temporal + QStringLiteral("/ZMK_RPT_CACHE");
    ASSERT_TRUE(primera.startsWith(raizCache + u'/')) << primera.toStdString();
    for (const QString& c : {raizCache, QFileInfo(primera).absolutePath()})
        EXPECT_EQ(int(QFileInfo(c).permissions() & 0x0077), 0) << c.toStdString();

    archivo(primera, "forma mala!");   // the same size, another layout
    const QString segunda = resuelve(QString(), QStringLiteral("FC-A"));
    EXPECT_EQ(segunda, primera);
    QFile f(segunda);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("forma buena"));

    // A cache folder that is a link elsewhere is not used.
    CarpetasReporte otra = carpetas;
    otra.temporal = raiz->filePath(QStringLiteral("temp2"));
    QDir().mkpath(otra.temporal);
    const QString ajena = raiz->filePath(QStringLiteral("ajena"));
    QDir().mkpath(ajena);
    ASSERT_TRUE(QFile::link(ajena, otra.temporal + QStringLiteral("/ZMK_RPT_CACHE")));
    QString x;
    EXPECT_EQ(ResuelveArchivoReporte(x, QStringLiteral("FC-A"), otra), fuente);
    EXPECT_TRUE(QDir(ajena).isEmpty());

    auto& op = testsupport::op();
    const QString cola = prog(QStringLiteral("COLA.rpt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(cola).constData(), 0600), 0);
    const QString enorme = prog(QStringLiteral("ENORME.rpt"));
    {
        QFile g(enorme);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        ASSERT_TRUE(g.resize(qint64(2) << 30));
    }
    op.clear();
    EXPECT_EQ(fuenteDe(resuelve(cola, QStringLiteral("FC-A"))), QStringLiteral("FC-A.rpt"));
    ASSERT_EQ(op.prompts().size(), 1u);   // told as missing, the key's form taken
    EXPECT_TRUE(op.prompts()[0].text.startsWith(QStringLiteral("No se encuentra el Archivo ") + cola));
    EXPECT_EQ(resuelve(enorme, QStringLiteral("FC-A")), enorme);   // never copied
    EXPECT_TRUE(cache().filter(QStringLiteral("ENORME")).isEmpty());
    op.clear();
}

// A copy found good is served again without reading it, only while neither
// it nor its source has changed since: a copy or a source rewritten with
// the same size and last-write time is looked at again.
TEST_P(ArchivoReporte, UnaCopiaYaComprobadaSeMiraDeNuevoSiCambia)
{
    const QString fuente = prog(QStringLiteral("FC-A.rpt"));
    archivo(fuente, "forma buena");
    const QString copia = resuelve(QString(), QStringLiteral("FC-A"));
    ASSERT_NE(copia, fuente);
    QThread::msleep(2100);   // both old enough for their seals to be trusted
    EXPECT_EQ(resuelve(QString(), QStringLiteral("FC-A")), copia);

    // rewritten in place, its times put back to the nanosecond
    const auto reescribe = [](const QString& ruta, const QByteArray& datos) {
        const QByteArray nombre = QFile::encodeName(ruta);
        struct stat antes;
        ASSERT_EQ(::stat(nombre.constData(), &antes), 0);
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(datos);
        }
        const struct timespec tiempos[2] = {antes.st_atim, antes.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, nombre.constData(), tiempos, 0), 0);
    };
    const auto contenido = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    reescribe(copia, "forma mala!");
    EXPECT_EQ(resuelve(QString(), QStringLiteral("FC-A")), copia);
    EXPECT_EQ(contenido(copia), QByteArray("forma buena"));

    QThread::msleep(2100);
    EXPECT_EQ(resuelve(QString(), QStringLiteral("FC-A")), copia);
    reescribe(fuente, "forma nueva");
    EXPECT_EQ(resuelve(QString(), QStringLiteral("FC-A")), copia);   // the same name: same size and time
    EXPECT_EQ(contenido(copia), QByteArray("forma nueva"));
}

TEST_P(ArchivoReporte, EleccionDelFormularioYDeLasCopias)
{
    cfgtest::fila(QStringLiteral("RPT_SinCache"), QStringLiteral("SI"));
    LiberaCacheCfg();
    for (const char* n : {"PROPIO.rpt", "GENERAL.rpt", "FCE.rpt", "COPIA3.rpt", "OPG.rpt", "LIQ.rpt", "FC-A.rpt"})
        archivo(prog(QLatin1String(n)));
    reporte(pc + QStringLiteral("|FC-A"), QStringLiteral("PROPIO"));
    reporte(QStringLiteral("FC-A"), QStringLiteral("GENERAL"));
    reporte(QStringLiteral("FC-E"), QStringLiteral("FCE"));
    reporte(QStringLiteral("NC-A"), QStringLiteral("GENERAL"), QString(), QStringLiteral("COPIA3"));
    reporte(QStringLiteral("PG-X"), QStringLiteral("OPG"), QStringLiteral("LIQ"));

    const struct {
        const char* clave;
        const char* estacion;
        const char* principal;
        const char* copias[4];
    } casos[] = {
        {"FC-A", "", "PROPIO.rpt", {"PROPIO.rpt", "PROPIO.rpt", "PROPIO.rpt", "PROPIO.rpt"}},
        {"FC-A", "3", "GENERAL.rpt", {"GENERAL.rpt", "GENERAL.rpt", "GENERAL.rpt", "GENERAL.rpt"}},
        {"EEFC-E", "3", "FCE.rpt", {"FCE.rpt", "FCE.rpt", "FCE.rpt", "FCE.rpt"}},
        {"NC-A", "", "GENERAL.rpt", {"GENERAL.rpt", "GENERAL.rpt", "COPIA3.rpt", "COPIA3.rpt"}},
        {"liqopg", "", "OPG.rpt", {"OPG.rpt", "LIQ.rpt", "liqopg.rpt", "liqopg.rpt"}},
    };
    for (const auto& c : casos) {
        ArchivosCopias copias;
        const QString r = NombreReporte(QString::fromUtf8(c.clave), QString::fromUtf8(c.estacion), &copias, QString(),
                                        carpetas);
        EXPECT_EQ(QFileInfo(r).fileName(), QString::fromUtf8(c.principal)) << c.clave;
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(QFileInfo(copias[size_t(n)]).fileName(), QString::fromUtf8(c.copias[n - 1]))
                << c.clave << " copy " << n;
    }
    // "liqopg" has no form of its own: copies 3 and 4 fall back to it with
    // the message.
    EXPECT_EQ(testsupport::op().prompts().size(), 2u);
    testsupport::op().clear();

    // A key without "-": no electronic row is looked up, the default form.
    archivo(prog(QStringLiteral("STK5.rpt")));
    sql(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES ('', "
                       "'000100000001A', '2024-01-01T00:00:00')"));
    EXPECT_EQ(QFileInfo(NombreReporte(QStringLiteral("STK5"), QString(), nullptr, QStringLiteral("000100000001A"),
                                      carpetas))
                  .fileName(),
              QStringLiteral("STK5.rpt"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(ArchivoReporte, FormulariosDeRemitoYElectronicos)
{
    cfgtest::fila(QStringLiteral("RPT_SinCache"), QStringLiteral("SI"));
    const QString efact = raiz->filePath(QStringLiteral("efact"));
    const QString unidad = raiz->filePath(QStringLiteral("unidad"));
    archivo(efact + QStringLiteral("/eFC-A.RPT"));
    archivo(efact + QStringLiteral("/eFC-A_SINQR.RPT"));
    archivo(unidad + QStringLiteral("/RM-R.rpt"));
    archivo(unidad + QStringLiteral("/eFC-A.RPT"));
    archivo(prog(QStringLiteral("RM-R.rpt")));
    archivo(prog(QStringLiteral("FC-A.rpt")));
    cfgtest::fila(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), efact);
    cfgtest::fila(QStringLiteral("FechaInicioeFacQR"), QStringLiteral("05/03/2024"));
    LiberaCacheCfg();
    sql(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, DESCRIPCION, PDV, usaefc, ruta_reporte) VALUES "
                       "('   7', 'Sucursal', '0007', 1, %1)")
            .arg(q(unidad)));
    sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, UNegocio) VALUES ('RM', "
                       "'000100000009R', 0, '   7')"));

    // The remittance form of the business unit: the copies change, the
    // main form stays.
    ArchivosCopias copias;
    QString r = NombreReporte(QStringLiteral("RM-R"), QString(), &copias, QStringLiteral("000100000009R"), carpetas);
    EXPECT_EQ(r, prog(QStringLiteral("RM-R.rpt")));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(copias[size_t(n)], unidad + QStringLiteral("/RM-R.rpt"));

    // Electronic vouchers: the day before the QR start, on it, by a unit
    // that issues them, and with a station row but no unit row.
    const auto electronico = [&](const QString& id, const QString& fecha) {
        sql(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE, CAE) VALUES ('FC', "
                           "%1, '%2T00:00:00', '1')")
                .arg(q(id), fecha));
        ArchivosCopias c;
        const QString principal = NombreReporte(QStringLiteral("FC-A"), QString(), &c, id, carpetas);
        EXPECT_EQ(c[4], principal);
        return principal;
    };
    EXPECT_EQ(electronico(QStringLiteral("000100000001A"), QStringLiteral("2024-03-04")),
              efact + QStringLiteral("/eFC-A_SINQR.RPT"));
    EXPECT_EQ(electronico(QStringLiteral("000100000002A"), QStringLiteral("2024-03-05")),
              efact + QStringLiteral("/eFC-A.RPT"));
    EXPECT_EQ(electronico(QStringLiteral("000700000003A"), QStringLiteral("2024-03-05")),
              unidad + QStringLiteral("/eFC-A.RPT"));
    reporte(pc + QStringLiteral("|FC-A"), QStringLiteral("FC-A"));
    EXPECT_EQ(electronico(QStringLiteral("000100000004A"), QStringLiteral("2024-03-05")), prog(QStringLiteral("FC-A.rpt")))
        << "a station row and no unit row keep the table's form";
    sql(QStringLiteral("DELETE FROM TA_REPORTES"));
    sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'RUTA_FORMULARIOS_EFACTURA'"));
    LiberaCacheCfg();
    EXPECT_EQ(electronico(QStringLiteral("000100000005A"), QStringLiteral("2024-03-05")), prog(QStringLiteral("FC-A.rpt")))
        << "no folder anywhere";
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Motores, ArchivoReporte, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

}  // namespace
