// The catalogue step of the store upload, from a copy of the demo to the
// test MariaDB server: the account's row, the lines with their discount
// against the sale price, and the items and categories they name.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/modglobal.h"
#include "data/modglobal_fecha.h"
#include "servidorftp.h"
#include "sheet/publishing/transferencia.h"
#include "core/modglobal_cfg.h"
#include "platform/utilidades.h"
#include "sheet/publishing/catalogo.h"
#include "data/db_dll.h"
#include "tienda_fixture.h"

using tiendatest::Tienda;
using tiendatest::VentanaPrueba;

namespace {

// Seeds a copy of the demo database, runs the catalogue upload and reads the outcome back from the
// store's own tables. SetUp writes the account's settings, gives two items a known sale price and
// loads four lines into catalogue 9; catalogo() sends that catalogue, and enTienda() returns the
// store's rows as text with the fields joined by "|". Tests add their own settings or rows before
// sending, and a second catalogo() in one test works on what the first left in both databases. The
// address and name helpers are tested apart, without the fixture.
class EnviaCatalogo : public Tienda {
protected:
    void SetUp() override
    {
        Tienda::SetUp();
        // A fatal failure or a skip inside the base set-up returns only from that function, so
        // without this check the seeding would go on against a connection that may not exist.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Completes the column name PRECIO%1 in the update below, so the price of 100 lands in the
        // column of the configured price class.
        clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
        // The account code has spaces around it and the name an apostrophe: the store's row must
        // show the code trimmed and the name whole.
        for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{
                 {"FTP_CODIGOCTA", " A12 "}, {"NOMBRE", "ALMACEN D'ORO"}, {"TELEFONO", "341 555"},
                 {"EMAIL_DE", "pedidos@example.com"}, {"CALLE", "SAN MARTIN"}, {"NUMERO", "123"},
                 {"LOCALIDAD", "ROSARIO"}, {"CPOSTAL", "2000"}, {"DIR_WEB_IMG", "img"}})
            ModGlobal::GrabaCfg(QLatin1String(k), QLatin1String(v), QString(), false, QStringLiteral("DATOS"), false);
        // The sale price 100 in list 1 for items 1 and 4, taxes 25.
        suite(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO%1 = 100, IMPUESTOS = 25 WHERE IDLISTA = '   1' AND "
                             "TIPOLISTA = 'V' AND LTRIM(IDARTICULO) IN ('1', '4')")
                  .arg(clase));
        // An offer of 0 counts as no offer, so the price of 80 is what gets compared with the sale
        // price of 100.
        linea(QStringLiteral("1"), QStringLiteral("80"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("ACEITE D'ORO"));
        linea(QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("NULL"), QStringLiteral("||||"), QString());
        linea(QStringLiteral("3"), QStringLiteral("50"), QStringLiteral("NULL"), QStringLiteral("9"), QString());
        // Here the offer of 120 takes the place of the price: compared by its price of 100, this
        // line would give 0 and not -20.
        linea(QStringLiteral("4"), QStringLiteral("100"), QStringLiteral("120"), QStringLiteral("1"), QString());
        // Another catalogue's line stays out.
        suite(QStringLiteral("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo, PRECIO) SELECT 8, IDARTICULO, 1 FROM V_TARMENO "
                             "WHERE LTRIM(IDARTICULO) = '5'"));
    }
    // Adds one line to catalogue 9. The row is selected from V_TARMENO, so IdArticulo keeps the
    // form stored there, and an item that V_TARMENO lacks adds no line and raises no error here.
    // precio and oferta go in unquoted so that "NULL" can be passed; a null descripcion becomes
    // NULL.
    void linea(const QString& item, const QString& precio, const QString& oferta, const QString& lista,
               const QString& descripcion)
    {
        // The five values are replaced in a single arg() call, so a percent sign followed by a
        // digit inside a description is not taken for another placeholder.
        suite(QStringLiteral("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo, PRECIO, PrecioOferta, IdLista, "
                             "DescripcionArticulo, VigenciaDesde, VigenciaHasta, FINALIZADO) SELECT 9, IDARTICULO, %1, "
                             "%2, '%3', %4, '2026-03-05T10:00:00', '9999-12-31T00:00:00', 0 FROM V_TARMENO WHERE "
                             "LTRIM(IDARTICULO) = '%5'")
                  .arg(precio, oferta, lista,
                       descripcion.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(descripcion), item));
    }
    // A window is passed only where the test reads the progress texts it recorded.
    QOLMySQL::Resultado catalogo(VentanaPrueba* v = nullptr) { return envia(QString(), v, nullptr, QStringLiteral("9")); }
    QString clase;
};

// Sends the same catalogue twice, first against the plain sale price and then against the price
// with taxes, to show that the discount follows the PreciosFinales setting.
TEST_F(EnviaCatalogo, TheLinesCarryTheirDiscountAndNameTheItemsSent)
{
    VentanaPrueba v;
    const QOLMySQL::Resultado r = catalogo(&v);
    EXPECT_TRUE(r.sinFallas()) << r.Fallas().join('\n').toStdString();
    // The telephone fills the whatsapp column too, and the empty field at the end is the logo, as
    // this test provides no picture.
    EXPECT_EQ(enTienda(QStringLiteral("SELECT idcliente, nombre, telefono, email, whatsapp, direccion, logo FROM cuentas")),
              QStringList{QStringLiteral("A12|ALMACEN D'ORO|341 555|pedidos@example.com|341 555|SAN MARTIN 123, ROSARIO "
                                         "(2000)|")})
        << enTienda(QStringLiteral("SELECT * FROM cuentas")).join('\n').toStdString();
    // Offer 80 on 100: 20; no price row or the list "||||": 0; an offer
    // above the price: -20.
    EXPECT_EQ(enTienda(QStringLiteral("SELECT idArticulo, idCatalogo, idcliente, descripcion, idlista, precio, "
                                      "preciooferta, precio_original, porc_descuento, vigencia_desde, vigencia_hasta "
                                      "FROM catalogos WHERE idArticulo = '1'")),
              QStringList{"1|9|A12|ACEITE D'ORO|1|80|0|80|20|2026-03-05|9999-12-31"})
        << enTienda(QStringLiteral("SELECT * FROM catalogos")).join('\n').toStdString();
    EXPECT_EQ(enTienda(QStringLiteral("SELECT idArticulo, porc_descuento FROM catalogos ORDER BY idArticulo")),
              (QStringList{"1|20", "2|0", "3|0", "4|-20"}));
    // The exact list also proves that item 5, named only by catalogue 8, was not sent.
    EXPECT_EQ(enTienda(QStringLiteral("SELECT idarticulo FROM articulos ORDER BY idarticulo")),
              (QStringList{"1", "2", "3", "4"}));
    EXPECT_FALSE(enTienda(QStringLiteral("SELECT idrubro FROM rubros")).isEmpty());
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("DIR_WEB_IMG_TMP")), "img/logos");
    EXPECT_TRUE(v.grabado.contains("INSERTANDO ARTICULO 4")) << v.grabado.join('\n').toStdString();

    // Final prices: the sale price with its taxes, 125: 36.
    ModGlobal::GrabaCfg(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    // With the closing slash the logo folder must come out as before, without a doubled slash.
    ModGlobal::GrabaCfg(QStringLiteral("DIR_WEB_IMG"), QStringLiteral("img/"));
    EXPECT_TRUE(catalogo().sinFallas());
    // 100 plus taxes of 25 is 125, and (125 - 80) / 125 gives 36. One row expected means that the
    // second upload replaced the line and did not add another.
    EXPECT_EQ(enTienda(QStringLiteral("SELECT porc_descuento FROM catalogos WHERE idArticulo = '1'")),
              QStringList{QStringLiteral("36")});
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("DIR_WEB_IMG_TMP")), "img/logos");
}

// A catalogue of 5,000 lines more: the items are found through the
// catalogue's own lines (one OR term per line passed SQLite's expression
// depth); lines of items the master lacks send no item.
TEST_F(EnviaCatalogo, AFiveThousandLineCatalogueSendsItsItems)
{
    // Ten statements of 500 rows give the codes 900000 to 904999 with no duplicates; the last is
    // 900000 + 9 * 500 + 499.
    for (int bloque = 0; bloque < 10; ++bloque) {
        QStringList filas;
        for (int i = 0; i < 500; ++i)
            filas << "(9, " + DB_Dll::Comillas(Utilidades::FormateaCodigo(QString::number(900000 + bloque * 500 + i), 25))
                         + ", 1)";
        suite("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo, PRECIO) VALUES " + filas.join(", "));
    }
    const QOLMySQL::Resultado r = catalogo();
    const QOLMySQL::ResultadoTabla* articulos = r.tabla(QStringLiteral("articulos"));
    // The result for a table is a pointer, so it is checked for null with an ASSERT before its
    // fields are read.
    ASSERT_NE(articulos, nullptr);
    EXPECT_EQ(articulos->fallidas, 0) << articulos->primerError.toStdString();
    EXPECT_TRUE(articulos->confirmada);
    EXPECT_EQ(enTienda(QStringLiteral("SELECT idarticulo FROM articulos ORDER BY idarticulo")),
              (QStringList{"1", "2", "3", "4"}));
}

TEST_F(EnviaCatalogo, WithTheStoresPointOfSaleOnlyTheLinesGo)
{
    suite(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Puerto, INTERNET, BAJA) VALUES ('9999', '3306', 1, 0)"));
    // The first row shares both catalogue and account with the upload and must go. The other two
    // share only one of them and must stay.
    ASSERT_TRUE(enTiendaExec(QStringLiteral("INSERT INTO catalogos (idCatalogo, idcliente, idArticulo) VALUES "
                                            "(9, 'A12', 'VIEJO'), (9, 'OTRA', 'X'), (7, 'A12', 'X')")));
    EXPECT_TRUE(catalogo().sinFallas());
    // Four is the number of seeded lines; had the VIEJO row survived, the count would be 5.
    EXPECT_EQ(enTienda(QStringLiteral("SELECT COUNT(*) FROM catalogos WHERE idCatalogo = 9 AND idcliente = 'A12'")),
              QStringList{QStringLiteral("4")});
    EXPECT_EQ(enTienda(QStringLiteral("SELECT idCatalogo, idcliente, idArticulo FROM catalogos WHERE idArticulo = 'X' "
                                      "ORDER BY idCatalogo")),
              (QStringList{"7|A12|X", "9|OTRA|X"}));
    EXPECT_TRUE(enTienda(QStringLiteral("SELECT idarticulo FROM articulos")).isEmpty());
    EXPECT_TRUE(enTienda(QStringLiteral("SELECT idrubro FROM rubros")).isEmpty());
}

TEST_F(EnviaCatalogo, TheLogoGoesUnderItsDatedNameAndTheAccountRowNamesIt)
{
    testsupport::ServidorFtp ftp(QStringLiteral("web"), QStringLiteral("clave"));
    FTP_SERVER_OR_SKIP(ftp);
    // The port is known only once the test server runs, so it is written to the INI file after the
    // server is created and before the upload connects.
    ASSERT_TRUE(ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("TiendaOnline"),
                                      QStringLiteral("PuertoFTP"), QString::number(ftp.puerto())));
    QTemporaryDir carpeta;
    QDir(carpeta.path()).mkpath(QStringLiteral("thumbs3"));
    QDir(carpeta.path()).mkpath(QStringLiteral("thumbs4"));
    QImage logo(200, 240, QImage::Format_RGB32);
    logo.fill(Qt::green);
    ASSERT_TRUE(logo.save(carpeta.filePath(QStringLiteral("thumbs3/logo.bmp")), "BMP"));
    const QString nombre = QOLMySQL::NombreLogo(QStringLiteral("A12"), ModGlobal::FechaServidor().date());
    // An empty file already bears the logo's dated name in thumbs4. The upload must remove it
    // there, while thumbs3 receives the dated copy.
    QFile viejo(carpeta.filePath("thumbs4/" + nombre));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.close();
    ModGlobal::GrabaCfg(QStringLiteral("SHOPCART_CARPETAIMG"), carpeta.path());
    QOLMySQL::gServidorFTP = QStringLiteral("127.0.0.1/catalogo");
    QOLMySQL::gUsuarioFTP = QStringLiteral("web");
    QOLMySQL::gPasswordFTP = QStringLiteral("clave");

    EXPECT_TRUE(catalogo().sinFallas());
    EXPECT_EQ(enTienda(QStringLiteral("SELECT logo FROM cuentas")), QStringList{nombre});
    EXPECT_TRUE(QFile::exists(carpeta.filePath("thumbs3/" + nombre)));
    EXPECT_FALSE(QFile::exists(carpeta.filePath("thumbs4/" + nombre)));
    // The path after the host in gServidorFTP does not appear here: the logo is expected under
    // DIR_WEB_IMG's logos folder, straight below the server's root.
    EXPECT_TRUE(QFile::exists(ftp.raiz() + "/img/logos/" + nombre));
    // The file list and the port setting lie outside the temporary folder, so they are cleared by
    // hand to keep them from later tests.
    QFile::remove(QOLMySQL::RutaListaArchivos());
    ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("TiendaOnline"), QStringLiteral("PuertoFTP"),
                          QString());
}

TEST(Cuenta, AddressLogoNameAndLogoFolder)
{
    EXPECT_EQ(QOLMySQL::DireccionCuenta("MITRE", "5", "CORDOBA", "   "), "MITRE 5, CORDOBA");
    EXPECT_EQ(QOLMySQL::DireccionCuenta("MITRE", "5", "CORDOBA", "2000"), "MITRE 5, CORDOBA (2000)");
    // Day and month carry no leading zero: 5, 3 and 2026 after A12 give A12532026.
    EXPECT_EQ(QOLMySQL::NombreLogo("A12", QDate(2026, 3, 5)), "A12532026.bmp");
    // The slash becomes an underscore, so an account code cannot lead the file name into another
    // folder.
    EXPECT_EQ(QOLMySQL::NombreLogo("../x", QDate(2026, 12, 25)), ".._x25122026.bmp");
    EXPECT_EQ(QOLMySQL::CarpetaLogos("img"), "img/logos");
    EXPECT_EQ(QOLMySQL::CarpetaLogos("img/"), "img/logos");
    // An empty image folder stays empty; it does not turn into "/logos".
    EXPECT_EQ(QOLMySQL::CarpetaLogos(""), "");
}

}  // namespace
