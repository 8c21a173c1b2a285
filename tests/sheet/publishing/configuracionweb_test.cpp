// The online store's row of the points of sale and the QR code's plain
// parts, without the window: on a copy of the demo database (SQLite and
// PostgreSQL) and against an HTTP server on loopback.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/modglobal.h"
#include "pgserver.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "printing/vouchers/generadorqr.h"
#include "servidorhttp.h"
#include "sheet/publishing/codigoqr.h"
#include "sheet/publishing/configuracionweb.h"
#include "tienda_fixture.h"
#include "../../printing/qr_util.h"

namespace {

using namespace ConfiguracionWeb;

// Exercises the store's row in V_TA_TPV on both database engines, then the building blocks of the
// QR image: folder, file name, size, address and download. The fixture reopens a database copy
// before each test and reads the table back as text, so one set of expected rows serves both
// engines. The download test serves good and spoilt answers from a local HTTP server and requires
// that a file appears only for the good one. That test shortens the waiting time through a setting
// and resets it before the downloads that follow.
class FilaTiendaTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
            (void)pg;
        }
        tiendatest::abreCopiaSuite(QStringLiteral("FILATPV"), GetParam());
    }
    void TearDown() override { ModGlobal::liberarConexiones(); }
    static void sql(const QString& s) { ModGlobal::gDB().gCnn().Execute(s); }
    // Turns each row into trimmed fields joined by bars, ordered by code so that lists can be
    // compared directly. A null field shows as empty text between two bars.
    static QStringList filas()
    {
        QStringList r;
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(
            QStringLiteral("SELECT CODIGO, Sucursal, UNegocio, Descripcion, Server, Dbname, Usuario, Password, Puerto, "
                           "INTERNET FROM V_TA_TPV ORDER BY CODIGO"),
            rs);
        // A recordset that did not open yields an empty list instead of being read.
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.fieldCount(); ++i)
                c << Utilidades::ValorCampoTexto(rs.Fields(i).Value()).trimmed();
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_P(FilaTiendaTest, TheCodeCountsDownFrom9999PastTheCodesInUse)
{
    // The highest free code wins, not the one below the lowest in use: with only 9998 taken the
    // answer is 9999, and with 9999 and 9998 taken it is 9997.
    const struct {
        QStringList usados;
        const char* libre;
    } casos[] = {
        {{}, "9999"},
        {{QStringLiteral("9999"), QStringLiteral("9998")}, "9997"},
        {{QStringLiteral("9998")}, "9999"},
    };
    for (const auto& c : casos) {
        sql(QStringLiteral("DELETE FROM V_TA_TPV"));
        for (const QString& u : c.usados)
            sql(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Puerto, INTERNET, BAJA) VALUES ('%1', '1433', 0, 0)").arg(u));
        EXPECT_EQ(codigoSucursalTPV(ModGlobal::gDB()), QLatin1String(c.libre)) << c.usados.join(',').toStdString();
    }
}

TEST_P(FilaTiendaTest, OnlyFieldsThatDescribeTheStoreAddItsRowAndAnExistingRowStays)
{
    // Occupies the first code, so the row added later must take 9998. This row does not count as
    // the store's, since the later call still adds one.
    sql(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Puerto, INTERNET, BAJA) VALUES ('9999', '1433', 0, 0)"));
    DB_Dll& db = ModGlobal::gDB();
    // Emptied fields (the maker's servers box cleared) or another port.
    EXPECT_EQ(AgregaFilaTienda(db, {}, QStringLiteral("   1")), FilaTienda::NoEsTienda);
    // Differs from the accepted call in its port, and the next one has a blank server name, so
    // each shows that one field is enough to turn the row down.
    EXPECT_EQ(AgregaFilaTienda(db, {"127.0.0.1", "cat", "u", "p", "3307"}, QStringLiteral("   1")), FilaTienda::NoEsTienda);
    EXPECT_EQ(AgregaFilaTienda(db, {"  ", "cat", "u", "p", "3306"}, QStringLiteral("   1")), FilaTienda::NoEsTienda);
    EXPECT_EQ(filas().size(), 1);

    // The quote, semicolon and equals sign in the password must reach the table unchanged; pasted
    // straight into an SQL text, the quote would end the literal early.
    EXPECT_EQ(AgregaFilaTienda(db, {"127.0.0.1", "cat", "u", "D'Ar;=", "3306"}, QStringLiteral("   1")),
              FilaTienda::Agregada);
    const QStringList esperadas = {QStringLiteral("9998|9998|1|Tienda Catalogo|127.0.0.1|cat|u|D'Ar;=|3306|true"),
                                   QStringLiteral("9999||||||||1433|false")};
    EXPECT_EQ(filas(), esperadas) << filas().join('\n').toStdString();
    // Once a store row exists, different connection data neither adds a second row nor alters the
    // first, as the repeated comparison confirms.
    EXPECT_EQ(AgregaFilaTienda(db, {"otro", "x", "y", "z", "3306"}, QStringLiteral("   1")), FilaTienda::Existe);
    EXPECT_EQ(filas(), esperadas);
}

TEST_P(FilaTiendaTest, AnUnreadableTableIsAnErrorNotACode)
{
    ModGlobal::gDB().SinMensajes = true;
    sql(QStringLiteral("DROP TABLE V_TA_TPV"));
    // An empty table gives "9999", so a failed read must not look like one: it would hand out a
    // code that may be in use. EXPECT instead of ASSERT lets the flag below be reset even on
    // failure.
    EXPECT_THROW(codigoSucursalTPV(ModGlobal::gDB()), AdoException);
    ModGlobal::gDB().SinMensajes = false;
}

// The generator supplies the readable suffix of each test's name; GoogleTest accepts only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Motores, FilaTiendaTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

TEST(CodigoQR, FolderFileSizeAndAddress)
{
    const QString sistema = Utilidades::AgregaBarra(Sistema::CarpetaTemporal());
    // A null carpeta stands for the system's temporary folder, computed above with its closing
    // separator.
    const struct {
        const char *temp, *tmp, *carpeta;
    } carpetas[] = {
        {"/t", " /otra ", "/otra/"},   // TEMP set: the value of TMP, trimmed
        {"/t", "", nullptr},           // TEMP set, TMP not: the system's folder
        {"", "/otra", nullptr},        // TEMP empty: TMP is not read
    };
    for (const auto& c : carpetas)
        EXPECT_EQ(CodigoQR::CarpetaTemporal(QLatin1String(c.temp), QLatin1String(c.tmp)),
                  c.carpeta ? QLatin1String(c.carpeta) : sistema)
            << c.temp << "|" << c.tmp;
    // Hour, minute and second are zero-padded, so 14:05:09 becomes 140509. Two names made within
    // the same second are equal.
    EXPECT_EQ(CodigoQR::NombreArchivo(QStringLiteral("/q/"), QTime(14, 5, 9)), "/q/140509.png");
    EXPECT_EQ(CodigoQR::NombreArchivo(QStringLiteral("/q/"), QTime(9, 0, 0)), "/q/090000.png");
    EXPECT_EQ(CodigoQR::Medida(QString()), "300x300");
    EXPECT_EQ(CodigoQR::Medida(QStringLiteral(" ")), "300x300");
    EXPECT_EQ(CodigoQR::Medida(QStringLiteral("150x150")), "150x150");
    // The link's own "?", "&" and "=" must be escaped; left as they are, "&op=articulos" would be
    // read as a parameter of the image service instead of part of the data.
    EXPECT_EQ(CodigoQR::Direccion(QStringLiteral("https://api.qrserver.com/"), QStringLiteral("300x300"),
                                  QStringLiteral("https://tienda.example?catalogo=573&op=articulos&idrubro=ALL")),
              "https://api.qrserver.com/v1/create-qr-code/?size=300x300&data="
              "https%3A%2F%2Ftienda.example%3Fcatalogo%3D573%26op%3Darticulos%26idrubro%3DALL");
}

TEST(CodigoQR, OnlyAWholePngAnswerBecomesTheFile)
{
    const QString enlace = QStringLiteral("https://tienda.example?catalogo=573&op=articulos&idrubro=ALL");
    const QByteArray png = ModGlobal::GeneradorQR::ImagenQR(enlace);
    ASSERT_FALSE(png.isEmpty());
    // Each bad route fails for its own reason: "/500" sends a valid image under an error status,
    // "/html" a good status with no image, "/roto" half of the bytes, and "/lento" the right image
    // after three seconds.
    testsupport::ServidorHttp s({
        {"/png", {200, png}},
        {"/500", {500, png}},
        {"/html", {200, "<html><body>Too many requests</body></html>"}},
        {"/roto", {200, png.left(png.size() / 2)}},
        {"/lento", {200, png, 3000}},
    });
    // One second of waiting makes the three-second answer of "/lento" arrive too late.
    ASSERT_TRUE(ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("Catalogo"),
                                      QStringLiteral("SegundosQR"), QStringLiteral("1")));
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("120000.png"));
    // The held answer last: the server answers one request at a time.
    for (const char* ruta : {"500", "html", "roto", "lento"}) {
        QString motivo;
        EXPECT_FALSE(CodigoQR::Descarga(s.base() + QLatin1String(ruta), archivo, &motivo)) << ruta;
        EXPECT_FALSE(motivo.isEmpty()) << ruta;
        EXPECT_FALSE(QFile::exists(archivo)) << ruta;
    }
    ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("Catalogo"), QStringLiteral("SegundosQR"), QString());
    // The answer is good but the folder "no" does not exist, so this covers a failure to write. It
    // also shows that the reason argument may be left out.
    EXPECT_FALSE(CodigoQR::Descarga(s.base() + "png", dir.filePath(QStringLiteral("no/existe.png"))));
    ASSERT_TRUE(CodigoQR::Descarga(s.base() + "png", archivo));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Decodes the saved image and compares the link in it, which proves the content and not just
    // that a file exists.
    EXPECT_EQ(qrtest::leeQR(f.readAll()), enlace);
    // No leftover of the temporary name beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("120000.png")});
}

}  // namespace
